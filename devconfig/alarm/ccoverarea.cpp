/*
 * Draws a green frame one pixel wide around a see-through widget and keeps a short text near its
 * top-left corner. Dragging and resizing are left to the base class, which gets the picture area
 * and the band width on construction.
 */
#include "ccoverarea.h"

#include "core/ini/cmainini.h"
#include "devconfig/system/cconfigpagebase.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kInitialSide = 100;
constexpr int kLabelOffset = 2;
constexpr double kBand = 3.0;
const QColor kFrameColour(0, 240, 0, 255);

} // namespace

// The bands are 3 pixels at the GUI scale, compared unrounded.
CCoverArea::CCoverArea(const QRect &containerArea, QWidget *parent, const QString &text)
    : CFramelessWidget(containerArea, parent, false, kBand * double(CMainIni::GetGuiScale()),
                       CConfigPageBase::scaled(kInitialSide))
{
    setObjectName(QStringLiteral("CCoverArea"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(text, this);
    m_label->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    setAttribute(Qt::WA_TranslucentBackground);
}

CCoverArea::~CCoverArea() = default;

QString CCoverArea::text() const
{
    return m_label->text();
}

void CCoverArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setPen(kFrameColour);
    // The last column and row: a widget 100 pixels wide has its right edge at x = 99, and a line
    // at 100 would be clipped.
    const int r = width() - 1;
    const int b = height() - 1;
    painter.drawLine(0, 0, r, 0);
    painter.drawLine(0, 0, 0, b);
    painter.drawLine(r, 0, r, b);
    painter.drawLine(0, b, r, b);
    painter.end();
    CFramelessWidget::paintEvent(event);
}

void CCoverArea::resizeEvent(QResizeEvent *event)
{
    // The label is not in the layout, so it is placed by hand.
    m_label->move(CConfigPageBase::scaled(kLabelOffset), CConfigPageBase::scaled(kLabelOffset));
    CFramelessWidget::resizeEvent(event);
}
