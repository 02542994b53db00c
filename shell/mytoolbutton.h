// A tool button that can open and close a bound widget with its checked
// state, hold per-key data, and paint itself from four state pictures.
#pragma once

#include <QBrush>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVariant>

class CMyToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CMyToolButton(const QString &text = QString(), QWidget *parent = nullptr);

    // The bound widget follows the checked state and the button's clicks.
    // Not owned; binding another (or none) releases the previous one.
    void setWidget(QWidget *widget);
    QWidget *widget() const { return m_widget; }

    QVariant data(int key) const { return m_data.value(key); }
    void setData(int key, const QVariant &value) { m_data.insert(key, value); }

    // Cuts part out of each picture; an empty normal path does nothing, a
    // normal picture that does not load leaves the button unpictured.
    void setImage(const QString &normal, const QString &press, const QString &over, const QString &disable,
                  const QRect &part);
    bool isImageable() const { return m_bImageable; }
    QBrush fillBrush() const { return m_backBrush; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void checkStateSet() override;

private:
    void setFill(const QPixmap &picture);

    Qt::Orientation m_contextDirection = Qt::Horizontal;
    QPointer<QWidget> m_widget;
    QMap<int, QVariant> m_data;
    bool m_bImageable = false;
    QPixmap m_back;
    QPixmap m_back_over;
    QPixmap m_back_press;
    QPixmap m_back_disable;
    QBrush m_backBrush;
};
