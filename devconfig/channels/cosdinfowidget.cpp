/*
 * Paints text lines from a private copy of the channel's record and lets the mouse drag the box
 * within limits. setPicRect supplies the record, the line count and the limits, and must be called
 * again after a resize, because the limits are worked out from the size at that moment. A press
 * stores the cursor and the box position, moves are measured from there, and a release ends the
 * drag. The box does not write its position to the record; its owner reads it.
 */
#include "cosdinfowidget.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "records/overlay.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>

namespace {

constexpr int kLineRows = 24;
constexpr int kFontPoints = 15;

// Raw 8-bit bytes, so that setPicRect can compare lengths in bytes; they become text only when
// shown.
QByteArray lineBytes(const Kestrin_OSDInfoConfig &info, int line)
{
    return LocalText::readFieldBytes(info.ppInfo[line], kKestrinOsdLineBytes);
}

} // namespace

COsdInfoWidget::COsdInfoWidget(QWidget *parent)
    : QWidget(parent), m_osdInfo(std::make_unique<Kestrin_OSDInfoConfig>())
{
    std::memset(static_cast<void *>(m_osdInfo.get()), 0, sizeof *m_osdInfo);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(pal);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label = new QLabel(this);
    m_label->setFont(lineFont());
    layout->addWidget(m_label, 0, 0);
    m_label->hide();
}

COsdInfoWidget::~COsdInfoWidget() = default;

QFont COsdInfoWidget::lineFont()
{
    // SimSun, named in the program's 8-bit code page.
    static const QString family = LocalText::fromLocal8(QByteArray("\xCB\xCE\xCC\xE5"));
    // Truncated to whole points: a scale of 1.5 gives 22.
    return QFont(family, int(kFontPoints * CMainIni::GetGuiScale()));
}

void COsdInfoWidget::setPicRect(int x, int y, int w, int h, int lines, const Kestrin_OSDInfoConfig *info)
{
    // Without a record the earlier copy stays in use, and only the line count and limits are
    // renewed.
    if (info)
        std::memcpy(static_cast<void *>(m_osdInfo.get()), info, sizeof *m_osdInfo);
    m_nOsdNum = qBound(0, lines, kKestrinOsdLines);
    QByteArray longest;
    for (int i = 0; i < m_nOsdNum; ++i) {
        const QByteArray line = lineBytes(*m_osdInfo, i);
        if (line.size() > longest.size())
            longest = line;
    }
    m_label->setText(LocalText::fromLocal8(longest));
    m_nMinWidth = x;
    m_nMinHeight = y;
    // The largest left edge that keeps the box inside: x 20, w 550 and a box 150 wide give 20 +
    // 550 - 150 = 420.
    m_nMaxWidth = x + w - width();
    m_nMaxHeight = y + h - height();
    m_curRect = geometry();
    m_curPos = m_curRect.topLeft();
    update();
}

QStringList COsdInfoWidget::lines() const
{
    QStringList out;
    for (int i = 0; i < m_nOsdNum; ++i)
        out << LocalText::fromLocal8(lineBytes(*m_osdInfo, i));
    return out;
}

void COsdInfoWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_bPress)
        return;
    m_bPress = true;
    // Global coordinates, since local ones would shift with the box while it is dragged.
    m_curPos = event->globalPosition().toPoint();
    m_curRect = geometry();
}

void COsdInfoWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bPress)
        return;
    const QPoint wanted = m_curRect.topLeft() + (event->globalPosition().toPoint() - m_curPos);
    QPoint p = wanted;
    if (p.x() < m_nMinWidth)
        p.setX(m_nMinWidth);
    if (wanted.x() > m_nMaxWidth)
        p.setX(m_nMaxWidth);
    if (p.y() < m_nMinHeight)
        p.setY(m_nMinHeight);
    if (wanted.y() > m_nMaxHeight)
        p.setY(m_nMaxHeight);
    move(p);
}

void COsdInfoWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_bPress = false;
    m_curRect = geometry();
    m_curPos = m_curRect.topLeft();
}

void COsdInfoWidget::enterEvent(QEnterEvent *)
{
    setCursor(Qt::SizeAllCursor);
}

void COsdInfoWidget::leaveEvent(QEvent *)
{
    setCursor(Qt::ArrowCursor);
}

void COsdInfoWidget::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends the painter before the base class handles the event.
        QPainter painter(this);
        painter.setPen(Qt::black);
        const QFont font = lineFont();
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int rows = int(kLineRows * CMainIni::GetGuiScale());
        for (int i = 0; i < m_nOsdNum; ++i) {
            const QString line = LocalText::fromLocal8(lineBytes(*m_osdInfo, i));
            // Rounded up to a multiple of 8, so an advance of 50 gives 56.
            const int w = (metrics.horizontalAdvance(line) + 7) / 8 * 8;
            painter.drawText(QRect(0, rows * i, w, rows), Qt::AlignLeft | Qt::AlignVCenter, line);
        }
    }
    QWidget::paintEvent(event);
}
