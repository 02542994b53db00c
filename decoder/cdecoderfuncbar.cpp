/*
 * Three child buttons come from one helper, and their clicks are chained straight to the bar's own
 * signals. The button side is fixed at construction, while the x offsets take the GUI scale anew
 * whenever placeButtons runs, at construction and on each resize.
 */
#include "cdecoderfuncbar.h"

#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
constexpr int kPlateWidth = 300;
constexpr int kPlateHeight = 52;
constexpr int kButton = 42;
// Left edges at scale 1. With a side of 42 the gaps are equal: 50 + 42 = 92, then 37 units to 129.
constexpr int kButtonX[] = {50, 129, 208};

QToolButton *pictureButton(QWidget *parent, const char *picture, int side)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setFixedSize(side, side);
    button->setIconSize(QSize(side, side));
    button->setIcon(QIcon(CStyleManager::picturePath(QLatin1String(picture))));
    return button;
}
} // namespace

CDecoderFuncBar::CDecoderFuncBar(QWidget *parent) : QFrame(parent)
{
    const int side = int(kButton * CMainIni::GetGuiScale());
    m_btnPreProgramSave = pictureButton(this, "/icon/PreProgramSave.png", side);
    m_btnPreProgramResave = pictureButton(this, "/icon/PreProgramResave.png", side);
    m_btnAddTourPlan = pictureButton(this, "/icon/AddTourPlan.png", side);
    connect(m_btnPreProgramSave, &QToolButton::clicked, this, &CDecoderFuncBar::savePreProgram);
    connect(m_btnPreProgramResave, &QToolButton::clicked, this, &CDecoderFuncBar::saveAsPreProgram);
    connect(m_btnAddTourPlan, &QToolButton::clicked, this, &CDecoderFuncBar::addTourPlan);
    resize(kPlateWidth, kPlateHeight);
    // A widget not yet shown gets its resize event only later, so the first placement is made by
    // hand.
    placeButtons();
}

QSize CDecoderFuncBar::minimumSizeHint() const
{
    return {kPlateWidth, kPlateHeight};
}

void CDecoderFuncBar::placeButtons()
{
    const double s = CMainIni::GetGuiScale();
    QToolButton *buttons[] = {m_btnPreProgramSave, m_btnPreProgramResave, m_btnAddTourPlan};
    for (int i = 0; i < 3; ++i)
        buttons[i]->move(int(kButtonX[i] * s), 0);
}

void CDecoderFuncBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeButtons();
}

void CDecoderFuncBar::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Angles run counter-clockwise from three o'clock, and arcTo first draws a line to the arc's
    // start. The outline goes left along the top, down to (20, 45), along the foot and round to
    // (280, 45); closeSubpath adds the right slope.
    QPainterPath plate(QPointF(265, 25));
    plate.arcTo(QRectF(245, 20.5, 20, 10), 0, 90);
    plate.lineTo(45, 21);
    plate.arcTo(QRectF(35, 20, 20, 10), 90, 90);
    plate.lineTo(20, 45);
    plate.arcTo(QRectF(20, 40, 10, 10), 180, 90);
    plate.lineTo(275, 50);
    plate.arcTo(QRectF(270, 40, 10, 10), 270, 90);
    plate.closeSubpath();
    QLinearGradient fill(0, 0, 0, kPlateHeight);
    fill.setColorAt(0, QColor(42, 68, 63));
    fill.setColorAt(1, QColor(25, 25, 25));
    p.setBrush(fill);
    p.setPen(QPen(Qt::red, 2));
    p.drawPath(plate);
    QFrame::paintEvent(event);
}
