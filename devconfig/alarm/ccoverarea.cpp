#include "ccoverarea.h"

#include "core/ini/cmainini.h"
#include "devconfig/system/cconfigpagebase.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kInitialSide = 100;
constexpr int kLabelOffset = 2;
constexpr double kBand = 3.0;
const QColor kFrameColour(0, 240, 0, 255);

} // namespace

CCoverArea::CCoverArea(const QRect &containerArea, QWidget *parent, const QString &text)
    : QWidget(parent), m_containerArea(containerArea)
{
    setMouseTracking(true);
    setObjectName(QStringLiteral("CCoverArea"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(text, this);
    m_label->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(containerArea.x(), containerArea.y(), CConfigPageBase::scaled(kInitialSide),
                CConfigPageBase::scaled(kInitialSide));
}

CCoverArea::~CCoverArea() = default;

QString CCoverArea::text() const
{
    return m_label->text();
}

void CCoverArea::onClose()
{
    close();
}

Qt::CursorShape CCoverArea::getCursorShape(const QPoint &pos)
{
    // The bands are 3 pixels at the GUI scale, compared unrounded.
    m_position = RectDrag::zoneAt(pos, size(), kBand * double(CMainIni::GetGuiScale()));
    return RectDrag::cursorOf(m_position);
}

void CCoverArea::wndMove(QMouseEvent *event)
{
    const QPoint delta = event->globalPosition().toPoint() - m_clickPos;
    move(RectDrag::moved(QRect(m_sourcePos, size()), delta, m_containerArea).topLeft());
}

void CCoverArea::wndResize(QMouseEvent *event)
{
    const QPoint delta = event->globalPosition().toPoint() - m_clickPos;
    setGeometry(RectDrag::resized(m_position, m_sourceArea, delta, m_containerArea));
}

// The gesture is chosen by the last hover before the press: its cursor
// says move or resize, its zone which edge.
void CCoverArea::mousePressEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_bLeftBtnState = true;
    m_sourcePos = pos();
    m_clickPos = event->globalPosition().toPoint();
    m_sourceArea = geometry();
    QWidget::mousePressEvent(event);
}

void CCoverArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bLeftBtnState) {
        if (m_CursorShape == Qt::SizeAllCursor)
            wndMove(event);
        else
            wndResize(event);
    } else {
        m_CursorShape = getCursorShape(event->position().toPoint());
        setCursor(m_CursorShape);
    }
    QWidget::mouseMoveEvent(event);
}

void CCoverArea::mouseReleaseEvent(QMouseEvent *event)
{
    m_bLeftBtnState = false;
    setCursor(Qt::ArrowCursor);
    m_CursorShape = Qt::ArrowCursor;
    m_sourceArea = geometry();
    QWidget::mouseReleaseEvent(event);
}

void CCoverArea::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void CCoverArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setPen(kFrameColour);
    const int r = width() - 1;
    const int b = height() - 1;
    painter.drawLine(0, 0, r, 0);
    painter.drawLine(0, 0, 0, b);
    painter.drawLine(r, 0, r, b);
    painter.drawLine(0, b, r, b);
    painter.end();
    QWidget::paintEvent(event);
}

void CCoverArea::resizeEvent(QResizeEvent *event)
{
    m_label->move(CConfigPageBase::scaled(kLabelOffset), CConfigPageBase::scaled(kLabelOffset));
    QWidget::resizeEvent(event);
}
