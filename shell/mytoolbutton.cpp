/*
 * Draws a button from state pictures and ties its checked state to the visibility of another
 * widget. setImage cuts the pictures out; from then on the mouse, hover and check handlers put one
 * of them into a single brush, and paintEvent fills the button with that brush and draws the text
 * over it. Until a normal picture has loaded, painting is left to QToolButton.
 */
#include "mytoolbutton.h"

#include <QBitmap>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace {
constexpr int kTextGapPx = 10;

QPixmap cut(const QString &path, const QRect &part)
{
    const QPixmap whole(path);
    if (whole.isNull() || !part.isValid())
        return whole;
    return whole.copy(part);
}
} // namespace

CMyToolButton::CMyToolButton(const QString &text, QWidget *parent) : QToolButton(parent)
{
    setText(text);
    setObjectName(QStringLiteral("DeviceTreeTitleButton"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CMyToolButton::setWidget(QWidget *widget)
{
    // The old connection has to go before m_widget is overwritten, since it is found through that
    // pointer. clicked carries the checked state, so it can drive setVisible directly.
    if (m_widget)
        disconnect(this, &QToolButton::clicked, m_widget, &QWidget::setVisible);
    m_widget = widget;
    if (m_widget)
        connect(this, &QToolButton::clicked, m_widget, &QWidget::setVisible);
}

void CMyToolButton::setImage(const QString &normal, const QString &press, const QString &over,
                             const QString &disable, const QRect &part)
{
    if (normal.isEmpty())
        return;
    m_back = cut(normal, part);
    if (m_back.isNull())
        return;
    m_backBrush = QBrush(m_back);
    // A picture that does not load leaves its member as it was, null at first, and setFill then
    // keeps the brush already in use.
    if (const QPixmap p = cut(over, part); !p.isNull())
        m_back_over = p;
    if (const QPixmap p = cut(press, part); !p.isNull())
        m_back_press = p;
    if (const QPixmap p = cut(disable, part); !p.isNull())
        m_back_disable = p;
    m_bImageable = true;
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMask(m_back.mask());
}

void CMyToolButton::setFill(const QPixmap &picture)
{
    if (!picture.isNull())
        m_backBrush = QBrush(picture);
}

// Qt calls this for setChecked() but not while a click toggles the button, which is why setWidget
// connects clicked as well.
void CMyToolButton::checkStateSet()
{
    QToolButton::checkStateSet();
    if (m_widget)
        m_widget->setVisible(isChecked());
    if (m_bImageable)
        setFill(isChecked() ? m_back_press : m_back);
}

void CMyToolButton::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    if (m_bImageable) {
        setFill(m_back_press);
        update();
    }
}

void CMyToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first because it toggles the check on release, and isChecked() below has
    // to give the new state.
    QToolButton::mouseReleaseEvent(event);
    if (m_bImageable && !isChecked()) {
        setFill(m_back);
        update();
    }
}

void CMyToolButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    if (m_bImageable) {
        setFill(m_back_over);
        update();
    }
}

void CMyToolButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    if (m_bImageable) {
        setFill(isChecked() ? m_back_press : m_back);
        update();
    }
}

void CMyToolButton::paintEvent(QPaintEvent *event)
{
    if (!isEnabled())
        setFill(m_back_disable);
    if (!m_bImageable) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), m_backBrush);
    const QRect area = contentsRect();
    const QSize icon = iconSize();
    if (toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
        // The text starts below the icon's height and the gap: with an icon 16 high in an area 60
        // high from 0, it starts at 26 and has 34 left.
        const QRect textRect(area.left(), area.top() + icon.height() + kTextGapPx, area.width(),
                             area.height() - icon.height() - kTextGapPx);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, text());
    } else {
        const QRect textRect(area.left() + icon.width() + kTextGapPx, area.top(),
                             area.width() - icon.width() - kTextGapPx, area.height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}
