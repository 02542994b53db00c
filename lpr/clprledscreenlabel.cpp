/*
 * Paints two lines of text and scrolls the ones too wide for the label. setData measures the texts
 * and resets both rectangles, a timer shifts the rectangles, and painting draws the texts wherever
 * these stand. The label needs its final size before setData, which takes the line areas from it.
 */
#include "clprledscreenlabel.h"

#include "core/ini/cmainini.h"

#include <QPainter>
#include <QTimerEvent>

CLprLedScreenLabel::CLprLedScreenLabel(QWidget *parent) : QLabel(parent) {}

CLprLedScreenLabel::~CLprLedScreenLabel() { stopTimerEvent(); }

void CLprLedScreenLabel::setData(const QString &firstLine, const QString &secondLine)
{
    _strFirstLine = firstLine;
    _strSecondLine = secondLine;
    // The width at the screen's 25 points, from the width in the label's font.
    const int guiPoints = qMax(1, CMainIni::currentGUIFontSize());
    const QFontMetrics metrics(font());
    m_strFirstWidth = metrics.horizontalAdvance(firstLine) * kPointSize / guiPoints;
    m_strSecondWidth = metrics.horizontalAdvance(secondLine) * kPointSize / guiPoints;
    m_rectFirst = QRect(0, 0, width(), height() / 2);
    m_rectSecond = QRect(0, height() / 2, width(), height() / 2);
}

void CLprLedScreenLabel::startTimerEvent()
{
    if (m_ntimerId == 0)
        m_ntimerId = startTimer(kTickMs);
}

void CLprLedScreenLabel::stopTimerEvent()
{
    if (m_ntimerId != 0) {
        killTimer(m_ntimerId);
        m_ntimerId = 0;
    }
}

QRect CLprLedScreenLabel::getNextRect(const QRect &current, int textWidth) const
{
    if (textWidth <= width())
        return current;
    QRect next = current;
    // On a screen 150 wide a text of 200 runs from 0 to -62, where its end, 138, is below 140, and
    // then starts again at 0.
    if (current.left() + textWidth < width() - 10)
        next.moveLeft(0);
    else
        next.moveLeft(current.left() - kStep);
    // As wide as the text, so centred drawing starts at the rectangle's left edge.
    next.setWidth(textWidth);
    return next;
}

void CLprLedScreenLabel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_ntimerId) {
        QLabel::timerEvent(event);
        return;
    }
    // Only schedules the repaint, which therefore sees the rectangles moved below.
    update();
    m_rectFirst = getNextRect(m_rectFirst, m_strFirstWidth);
    m_rectSecond = getNextRect(m_rectSecond, m_strSecondWidth);
}

void CLprLedScreenLabel::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLabel opens its own on the same widget.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        QFont screenFont = font();
        screenFont.setPointSize(kPointSize);
        screenFont.setBold(false);
        painter.setFont(screenFont);
        painter.setPen(Qt::red);
        if (!_strFirstLine.isEmpty())
            painter.drawText(m_rectFirst, Qt::AlignCenter, _strFirstLine);
        if (!_strSecondLine.isEmpty())
            painter.drawText(m_rectSecond, Qt::AlignCenter, _strSecondLine);
    }
    QLabel::paintEvent(event);
}
