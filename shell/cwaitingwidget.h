// A frameless countdown dialog: a message, the seconds left and a cancel
// button.  It counts down once per second after start() and reports the end
// with sig_timeout; Cancel ends the count silently.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CWaitingWidget;
}

class CWaitingWidget : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;

    CWaitingWidget(int seconds, const QString &text, QWidget *parent = nullptr);
    ~CWaitingWidget() override;

    void setContent(const QString &text);
    // Counts from the full length again; does not refresh the labels.
    bool start();
    // Ends the count without hiding.
    bool stop();

    bool isRunning() const { return _timerid != 0; }
    int remainingSeconds() const { return _curTime; }

    // Test seam: the length of one "second".
    void setTickIntervalMs(int ms) { m_tickMs = ms; }

signals:
    void sig_timeout();

public slots:
    void onCancel();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void showRemaining();

    std::unique_ptr<Ui::CWaitingWidget> ui;
    int _time;
    int _curTime;
    int _timerid = 0;
    int m_tickMs = kTickMs;
};
