// A simulated LED screen of a plate camera: two lines in red on black, a
// line wider than the screen running leftwards 2 pixels every 50 ms.
#pragma once

#include <QLabel>
#include <QRect>

class CLprLedScreenLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CLprLedScreenLabel(QWidget *parent = nullptr);
    ~CLprLedScreenLabel() override;

    void setData(const QString &firstLine, const QString &secondLine);
    void startTimerEvent();
    void stopTimerEvent();
    QRect getNextRect(const QRect &current, int textWidth) const;

    QString firstLine() const { return _strFirstLine; }
    QString secondLine() const { return _strSecondLine; }
    QRect firstRect() const { return m_rectFirst; }
    QRect secondRect() const { return m_rectSecond; }
    bool isRunning() const { return m_ntimerId != 0; }

    static constexpr int kTickMs = 50;
    static constexpr int kStep = 2;
    static constexpr int kPointSize = 25;

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QString _strFirstLine;
    QString _strSecondLine;
    int m_ntimerId = 0;
    int m_strFirstWidth = 0;
    int m_strSecondWidth = 0;
    QRect m_rectFirst;
    QRect m_rectSecond;
};
