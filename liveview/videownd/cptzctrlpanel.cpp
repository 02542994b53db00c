/*
 * Builds the PTZ panel and turns mouse and list actions into command numbers. A CCommandButton
 * reports its command with 1 on press and 0 on release; the pad forwards that unchanged, and the
 * panel emits it as ptzContral alongside the speed, preset and tour commands, so what the value
 * means depends on the command. Tour edits take a separate path, from the tour dialog through
 * cruiseControl. The panel also leads an optional extension window, which follows it when it
 * moves, shows or hides. Events can reach the panel while its constructor still runs, so the
 * handlers test the tour dialog and the extension for null.
 */
#include "cptzctrlpanel.h"

#include "cpointtourdialog.h"
#include "panelplacement.h"
#include "panescale.h"
#include "core/ini/cmainini.h"
#include "core/testseam.h"
#include "shell/cstylemanager.h"
#include "shell/ctitlebar.h"
#include "shell/ownedwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr double kPi = 3.1415927;
constexpr int kCirclePoints = 16;
constexpr int kLastZoomLevel = 4;
constexpr int kItems = 255;
constexpr int kDefaultSpeed = 5;

// Each sheet squares all corners first and then rounds the outer two, left for minus and right for
// plus, so that a row of minus, label and plus reads as one strip. The general radius has to come
// first, or it would undo the rounded corners.
const char *const kMinusSheet =
    "CCommandButton{border-radius:0px;border-top-left-radius:3px;border-bottom-left-radius:3px;}";
const char *const kPlusSheet =
    "CCommandButton{border-radius:0px;border-top-right-radius:3px;border-bottom-right-radius:3px;}";

// Picks points by index and joins them in the order given. Every index must lie inside the list.
QPolygon polygonOf(const QList<QPoint> &points, std::initializer_list<int> indices)
{
    QPolygon polygon;
    for (int i : indices)
        polygon << points.at(i);
    return polygon;
}

// Three outer points, then the same three inner points in reverse order.
QPolygon sector(const QList<QPoint> &outer, const QList<QPoint> &inner, int a, int b, int c)
{
    // Going back along the inner ring in reverse closes the outline without crossing itself. For
    // 13, 0, 1 the path is outer 13, 0, 1 and then inner 1, 0, 13. The edges are straight lines
    // between points, not arcs.
    return polygonOf(outer, {a, b, c}) + polygonOf(inner, {c, b, a});
}

} // namespace

// --- command button ----------------------------------------------------------------------

CCommandButton::CCommandButton(QWidget *parent)
    : QToolButton(parent)
{
    setStyleSheet(QStringLiteral("border-radius:0px;"));
}

void CCommandButton::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    // The press is reported at once instead of waiting for a full click, so the receiver can act
    // for as long as the button is held.
    if (event->button() == Qt::LeftButton)
        emit clicked(m_nCommand, 1);
}

void CCommandButton::mouseReleaseEvent(QMouseEvent *event)
{
    QToolButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // This runs after the base class has handled the release, because that is where a checkable
    // button toggles; the state sent is then the new one. A plain button sends 0, also when the
    // mouse was dragged off it before the release, since the pressed widget keeps the mouse until
    // then.
    emit clicked(m_nCommand, isCheckable() && isChecked() ? 1 : 0);
}

void CCommandButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!m_bOnOff)
        return;
    QPainter p(this);
    p.setPen(isChecked() ? Qt::green : Qt::red);
    p.drawText(rect(), Qt::AlignCenter, isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// --- direction pad ------------------------------------------------------------------------

QSize CPTZButtons::padSize(int zoomLevel)
{
    // One entry for each level from 0 to kLastZoomLevel; the two must change together. Level 7
    // gives 188 x 188 and level -1 gives 94 x 91.
    static constexpr QSize kSizes[] = {{94, 91}, {116, 116}, {140, 140}, {164, 164}, {188, 188}};
    return kSizes[qBound(0, zoomLevel, kLastZoomLevel)];
}

// Indices 0, 4, 8 and 12 are top, right, bottom and left. Between them the numbers do not run
// clockwise throughout: each k from 1 to 3 is mirrored into the four quadrants, so 5, 6, 7 climb
// from near the bottom towards the right, and 13, 14, 15 go from near the top down towards the
// left. The sector lists in the constructor rely on this numbering.
QList<QPoint> CPTZButtons::getPointFormCircle(int centre, int r)
{
    const int n = kCirclePoints / 2;
    const double step = kPi / n;
    QList<QPoint> points(kCirclePoints);
    const int m = centre;
    // The four axis points are set directly, so they need no rounding.
    points[0] = QPoint(m, m - r);
    points[4] = QPoint(m + r, m);
    points[8] = QPoint(m, m + r);
    points[12] = QPoint(m - r, m);
    for (int k = 1; k <= 3; ++k) {
        // Example with centre and r both 46 and k = 1 (22.5 degrees): dx = 17.6, rounded to 18,
        // and dy = 42.498, rounded to 42. That gives point 1 at (64, 4), 5 at (64, 88), 9 at (28,
        // 88) and 13 at (28, 4).
        const int dx = int(std::lround(r * std::sin(k * step)));
        const int dy = int(std::lround(r * std::cos(k * step)));
        points[k] = QPoint(m + dx, m - dy);
        points[4 + k] = QPoint(m + dx, m + dy);
        points[8 + k] = QPoint(m - dx, m + dy);
        points[12 + k] = QPoint(m - dx, m - dy);
    }
    return points;
}

CPTZButtons::CPTZButtons(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("PtzButtons"));
    m_buttonSize = padSize(CMainIni::GetZoomMultiple());
    m_outRadius = PaneScale::px(46);
    m_insRadius = PaneScale::px(20);
    setFixedSize(m_buttonSize);

    // Both rings take m_outRadius as their centre, which makes them concentric and lets the outer
    // one touch the left and top edges of the pad. Only the radius differs.
    const QList<QPoint> outer = getPointFormCircle(m_outRadius, m_outRadius);
    const QList<QPoint> inner = getPointFormCircle(m_outRadius, m_insRadius);
    m_TopBtn = createButton(sector(outer, inner, 13, 0, 1), PTZ_UP);
    m_TopRightBtn = createButton(sector(outer, inner, 1, 2, 3), PTZ_RIGHTUP);
    // Neighbouring sectors share their border points. This one ends at 7, which lies at 112.5
    // degrees, and the next one starts there and runs over 6 to 5.
    m_RightBtn = createButton(sector(outer, inner, 3, 4, 7), PTZ_RIGHT);
    m_BottomRightBtn = createButton(sector(outer, inner, 7, 6, 5), PTZ_RIGHTDOWN);
    m_BottomBtn = createButton(sector(outer, inner, 5, 8, 9), PTZ_DOWN);
    m_BottomLeftBtn = createButton(sector(outer, inner, 9, 10, 11), PTZ_LEFTDOWN);
    m_LeftBtn = createButton(sector(outer, inner, 11, 12, 15), PTZ_LEFT);
    m_TopLeftBtn = createButton(sector(outer, inner, 13, 14, 15), PTZ_LEFTUP);
    // The index order walks the whole inner ring clockwise, allowing for the two quadrants that
    // are numbered backwards.
    m_CenterBtn = createButton(polygonOf(inner, {0, 1, 2, 3, 4, 7, 6, 5, 8, 9, 10, 11, 12, 15, 14, 13}), 0);
    // Command 0 is also PTZ_UP, so the centre must stay disabled or it would steer up. Enabling
    // the pad as a whole does not change this, because Qt keeps a child disabled that was disabled
    // by itself.
    m_CenterBtn->setEnabled(false);
}

CCommandButton *CPTZButtons::createButton(const QPolygon &region, int command)
{
    auto *button = new CCommandButton(this);
    button->setObjectName(QStringLiteral("PtzButtons"));
    // Every button covers the whole pad and they all lie on top of each other at its origin. This
    // keeps the mask in pad coordinates, and the mask leaves each button drawn and clickable in
    // its own region alone.
    button->setFixedSize(m_buttonSize);
    button->setMask(QRegion(region));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCommand(command);
    // This is the signal with command and state that CCommandButton declares; it hides the
    // inherited clicked(bool).
    connect(button, &CCommandButton::clicked, this, &CPTZButtons::clicked);
    return button;
}

QList<CCommandButton *> CPTZButtons::directionButtons() const
{
    // Clockwise from the top; the centre button is not included.
    return {m_TopBtn,    m_TopRightBtn,   m_RightBtn, m_BottomRightBtn,
            m_BottomBtn, m_BottomLeftBtn, m_LeftBtn,  m_TopLeftBtn};
}

// --- panel --------------------------------------------------------------------------------

CPtzCtrlPanel::CPtzCtrlPanel(QWidget *parent)
    : QDialog(parent)
{
    using PaneScale::px;
    m_vLayAll = new QVBoxLayout(this);
    m_vLayAll->setContentsMargins(0, 0, 0, 0);
    m_vLayAll->setSpacing(0);
    // The layout sets the window's smallest and largest size, so a later resize() is held within
    // what the contents allow.
    m_vLayAll->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_vLayAll->setAlignment(Qt::AlignTop);

    m_title = PanelPlacement::makeTitle(this, tr("PTZ"));
    m_vLayAll->addWidget(m_title);

    m_lbDevName = new QLabel(this);
    m_lbDevName->hide();
    m_vLayAll->addWidget(m_lbDevName);

    m_hLayPTZBtn = new QHBoxLayout;
    m_hLayPTZBtn->setContentsMargins(0, 3, 0, 3);
    m_hLayPTZBtn->setSpacing(2);
    m_btnDirections = new CPTZButtons(this);
    m_hLayPTZBtn->addWidget(m_btnDirections);
    m_gridLayCamera = new QGridLayout;
    m_gridLayCamera->setContentsMargins(0, 0, 0, 0);
    m_gridLayCamera->setHorizontalSpacing(2);
    m_gridLayCamera->setVerticalSpacing(5);
    m_btnZoomDel = cameraButton(PTZ_REDUCE_ZOOM, tr("ZoomReduce"), QStringLiteral("/icons/image_narrow.png"), true);
    m_btnZoomAdd = cameraButton(PTZ_ADD_ZOOM, tr("ZoomAdd"), QStringLiteral("/icons/image_enlarg.png"), false);
    m_btnApeDel = cameraButton(PTZ_REDUCE_APERTURE, tr("IrisReduce"), QStringLiteral("/icons/iris_narrow.png"), true);
    m_btnAptAdd = cameraButton(PTZ_ADD_APERTURE, tr("IrisAdd"), QStringLiteral("/icons/iris_enlarg.png"), false);
    m_btnFocDel = cameraButton(PTZ_REDUCE_FOCUS, tr("FocusReduce"), QStringLiteral("/icons/focus_narrow.png"), true);
    m_btnFocAdd = cameraButton(PTZ_ADD_FOCUS, tr("FocusAdd"), QStringLiteral("/icons/focus_enlarg.png"), false);
    m_btnZoomDel->setFixedSize(px(24), px(24));
    // The focus-minus button only has its largest size set.
    m_btnFocDel->setMinimumSize(0, 0);
    m_btnFocDel->setMaximumSize(px(26), px(24));
    m_lbzoom = new QLabel(tr("Zoom"), this);
    m_lbaperture = new QLabel(tr("Iris"), this);
    m_lbfocuse = new QLabel(tr("Focus"), this);
    // Each entry becomes one grid row: minus in column 0, the label in column 1, plus in column 2.
    const QList<std::tuple<CCommandButton *, QLabel *, CCommandButton *>> rows = {
        {m_btnZoomDel, m_lbzoom, m_btnZoomAdd},
        {m_btnApeDel, m_lbaperture, m_btnAptAdd},
        {m_btnFocDel, m_lbfocuse, m_btnFocAdd}};
    for (int row = 0; row < rows.size(); ++row) {
        auto [minus, label, plus] = rows.at(row);
        label->setFixedSize(px(60), px(24));
        label->setAlignment(Qt::AlignCenter);
        m_gridLayCamera->addWidget(minus, row, 0);
        m_gridLayCamera->addWidget(label, row, 1);
        m_gridLayCamera->addWidget(plus, row, 2);
    }
    m_hLayPTZBtn->addLayout(m_gridLayCamera);
    m_vLayAll->addLayout(m_hLayPTZBtn);

    m_hLaySpeed = new QHBoxLayout;
    m_hLaySpeed->setContentsMargins(6, 0, 6, 4);
    m_hLaySpeed->setSpacing(3);
    m_lbSpeed = new QLabel(tr("Step"), this);
    m_sliderSpeed = new QSlider(Qt::Horizontal, this);
    m_sliderSpeed->setFixedHeight(px(22));
    m_sliderSpeed->setRange(1, 8);
    m_sliderSpeed->setPageStep(1);
    // The value is set before valueChanged is connected further down, so building the panel sends
    // no PTZ_SPEED. The number label therefore gets its first text by hand.
    m_sliderSpeed->setValue(kDefaultSpeed);
    m_lbSpeedNum = new QLabel(QString::number(kDefaultSpeed), this);
    m_btnExtend = new QToolButton(this);
    m_btnExtend->setCheckable(true);
    m_btnExtend->setIcon(QIcon(CStyleManager::styleDir + QLatin1String("/icons/extend.png")));
    m_btnExtend->setFixedSize(px(26), px(24));
    m_hLaySpeed->addWidget(m_lbSpeed);
    m_hLaySpeed->addWidget(m_sliderSpeed);
    m_hLaySpeed->addWidget(m_lbSpeedNum);
    m_hLaySpeed->addWidget(m_btnExtend);
    m_vLayAll->addLayout(m_hLaySpeed);

    auto *gap = new QFrame(this);
    gap->setFixedHeight(20);
    m_vLayAll->addWidget(gap);

    auto *choices = new QVBoxLayout;
    choices->setSpacing(px(10));
    m_combPreset = new QComboBox(this);
    m_combCruise = new QComboBox(this);
    for (QComboBox *box : {m_combPreset, m_combCruise}) {
        box->setFixedHeight(px(20));
        // Lets eventFilter see the list's style changes, after which its height has to be set
        // again.
        box->installEventFilter(this);
        // The item text is the number itself and the handlers read it back with toInt(): the first
        // entry, index 0, stands for number 1.
        for (int i = 1; i <= kItems; ++i)
            box->addItem(QString::number(i));
    }
    QToolButton *jump = rowButton(QStringLiteral("PresetJump"), tr("Jump Preset"), QStringLiteral("/buttons/preset_jump.png"));
    QToolButton *add = rowButton(QStringLiteral("PresetAdd"), tr("Add Preset"), QStringLiteral("/buttons/plus.png"));
    QToolButton *del = rowButton(QStringLiteral("PresetDelete"), tr("Reduce Preset"), QStringLiteral("/buttons/reduce.png"));
    QToolButton *start = rowButton(QStringLiteral("TourStart"), tr("Start Tour"), QStringLiteral("/buttons/ptz_start.png"));
    QToolButton *stop = rowButton(QStringLiteral("TourStop"), tr("Stop Tour"), QStringLiteral("/buttons/ptz_stop.png"));
    QToolButton *edit = rowButton(QStringLiteral("TourEdit"), tr("Set Tour"), QStringLiteral("/buttons/config.png"));
    connect(jump, &QToolButton::clicked, this, &CPtzCtrlPanel::onGotoBtnClicked);
    connect(add, &QToolButton::clicked, this, &CPtzCtrlPanel::onAddBtnClicked);
    connect(del, &QToolButton::clicked, this, &CPtzCtrlPanel::onDelBtnClicked);
    connect(start, &QToolButton::clicked, this, &CPtzCtrlPanel::onStartBtnClicked);
    connect(stop, &QToolButton::clicked, this, &CPtzCtrlPanel::onStopBtnClicked);
    connect(edit, &QToolButton::clicked, this, &CPtzCtrlPanel::onEditBtnClicked);
    choices->addLayout(choiceRow(tr("Preset:"), m_combPreset, {jump, add, del}));
    choices->addLayout(choiceRow(tr("Cruise:"), m_combCruise, {start, stop, edit}));
    m_vLayAll->addLayout(choices);

    // Made once and kept as a child of the panel, so it lives as long as the panel and remembers
    // its last entries.
    m_pCruiseDlg = new CPointTourDialog(this);
    connect(m_pCruiseDlg, &CPointTourDialog::cruiseControl, this, &CPtzCtrlPanel::cruiseControl);

    // Signal to signal: the button state becomes the value. Pressing and releasing the up sector
    // emits ptzContral(0, 1) and then ptzContral(0, 0).
    connect(m_btnDirections, &CPTZButtons::clicked, this, &CPtzCtrlPanel::ptzContral);
    for (CCommandButton *b : {m_btnZoomAdd, m_btnZoomDel, m_btnApeDel, m_btnAptAdd, m_btnFocDel, m_btnFocAdd})
        connect(b, &CCommandButton::clicked, this, &CPtzCtrlPanel::ptzContral);
    connect(m_sliderSpeed, &QSlider::valueChanged, m_lbSpeedNum, qOverload<int>(&QLabel::setNum));
    connect(m_sliderSpeed, &QSlider::valueChanged, this, &CPtzCtrlPanel::onSpeedValueChange);
    connect(m_btnExtend, &QToolButton::clicked, this, &CPtzCtrlPanel::onShowExtend);
    // Hidden explicitly, so showing the panel does not bring the button back.
    m_btnExtend->hide();

    setObjectName(QStringLiteral("PtzCtrlPanel"));
    // A top-level window of its own that belongs to the pane grid's window:
    // as a tool window the window system learns whose it is and keeps it
    // above that window (a plain window is tied to nothing and may be
    // stacked under the main window).
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    OwnedWindow::keepAboveOwner(this);
    resize(px(220), px(180));
}

CCommandButton *CPtzCtrlPanel::cameraButton(int command, const QString &toolTip, const QString &icon, bool minus)
{
    using PaneScale::px;
    auto *button = new CCommandButton(this);
    button->setCommand(command);
    button->setToolTip(toolTip);
    button->setIcon(QIcon(CStyleManager::styleDir + icon));
    button->setIconSize(QSize(px(16), px(16)));
    button->setFixedSize(px(26), px(24));
    button->setFocusPolicy(Qt::NoFocus);
    // This replaces the sheet set in the CCommandButton constructor, which is why both sheets
    // repeat the zero radius.
    button->setStyleSheet(QLatin1String(minus ? kMinusSheet : kPlusSheet));
    return button;
}

QToolButton *CPtzCtrlPanel::rowButton(const QString &name, const QString &toolTip, const QString &icon)
{
    using PaneScale::px;
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    // The common look pads text buttons; these small picture buttons keep
    // their picture and their size.
    button->setStyleSheet(QStringLiteral("padding:0px;min-height:0px;"));
    // All row buttons share one object name for the common style; this property is what tells them
    // apart.
    button->setProperty("role", name);
    button->setToolTip(toolTip);
    button->setIcon(QIcon(CStyleManager::styleDir + icon));
    button->setIconSize(QSize(px(16), px(16)));
    button->setFixedSize(px(20), px(20));
    return button;
}

// The returned row has no parent until the caller adds it to another layout, while its widgets
// already belong to the panel.
QHBoxLayout *CPtzCtrlPanel::choiceRow(const QString &label, QComboBox *box, const QList<QToolButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    row->addWidget(new QLabel(label, this));
    row->addWidget(box);
    for (QToolButton *b : buttons)
        row->addWidget(b);
    return row;
}

void CPtzCtrlPanel::onSpeedValueChange(int value)
{
    // A slider tracks by default, so dragging from 5 to 8 can send a command for each step passed,
    // not just for the last one.
    emit ptzContral(PTZ_SPEED, value);
}

void CPtzCtrlPanel::onShowExtend(bool show)
{
    // Connected to clicked, so it follows the user's clicks; calling setChecked() on the button
    // does not come through here.
    if (m_extendWidget)
        m_extendWidget->setVisible(show);
}

void CPtzCtrlPanel::onGotoBtnClicked()
{
    emit ptzContral(PTZ_PRESET_GO, m_combPreset->currentText().toInt());
}

void CPtzCtrlPanel::onAddBtnClicked()
{
    emit ptzContral(PTZ_PRESET_ADD, m_combPreset->currentText().toInt());
}

void CPtzCtrlPanel::onDelBtnClicked()
{
    emit ptzContral(PTZ_PRESET_DEL, m_combPreset->currentText().toInt());
}

void CPtzCtrlPanel::onStartBtnClicked()
{
    emit ptzContral(PTZ_TOUR_START, m_combCruise->currentText().toInt());
}

void CPtzCtrlPanel::onStopBtnClicked()
{
    emit ptzContral(PTZ_TOUR_STOP, m_combCruise->currentText().toInt());
}

void CPtzCtrlPanel::onEditBtnClicked()
{
    // The tour is handed over before each opening, since the kept dialog would otherwise still
    // show the previous one.
    m_pCruiseDlg->initDlg(m_combCruise->currentText().toInt());
    // exec() would block until someone closes the dialog, so with automatic answers the opening is
    // reported and skipped.
    if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("dialog", m_pCruiseDlg->windowTitle(), QString());
        return;
    }
    m_pCruiseDlg->exec();
}

// Switches the pad, the six camera buttons and the speed slider; the preset and cruise rows stay
// as they are. It hides QWidget::setEnabled, which is not virtual, so a call through a QWidget
// pointer acts on the whole panel instead.
void CPtzCtrlPanel::setEnabled(bool enabled)
{
    m_btnDirections->setEnabled(enabled);
    for (CCommandButton *b : {m_btnZoomAdd, m_btnZoomDel, m_btnApeDel, m_btnAptAdd, m_btnFocDel, m_btnFocAdd})
        b->setEnabled(enabled);
    m_sliderSpeed->setEnabled(enabled);
}

void CPtzCtrlPanel::setExtendWidget(QWidget *widget)
{
    // Null detaches the extension: the previous widget is not deleted or hidden here, it just
    // stops following the panel.
    m_extendWidget = widget;
    if (!widget)
        return;
    widget->setParent(this);
    widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Setting the parent and the window flags both hide a widget, so its visibility has to be
    // decided after them.
    widget->setVisible(m_btnExtend->isChecked());
    // The narrower of the two is asked to take the other's width. With a panel of 220, an
    // extension of 150 is widened to 220, while one of 300 makes the panel ask for 300.
    if (widget->width() < width())
        widget->resize(width(), widget->height());
    else if (widget->width() > width())
        resize(widget->width(), height());
}

void CPtzCtrlPanel::placeExtension()
{
    // Needs an extension; the callers check for it. Both are windows, so the position is in screen
    // coordinates. QRect counts its bottom as the last row inside: a panel at (100, 50) with
    // height 180 puts the extension at (100, 229), overlapping by one row.
    m_extendWidget->move(geometry().bottomLeft());
}

// The style sheet gives the lists the common padding and least height when
// it dresses them (first shown, or dressed anew), over the height the panel
// gives them; once dressed they get the panel's height back, so the layout
// makes room for what is drawn.
void CPtzCtrlPanel::keepDesignHeight(QObject *child)
{
    // The pointer is compared before the cast, so any other child passes through untouched.
    if (child == m_combPreset || child == m_combCruise)
        static_cast<QWidget *>(child)->setFixedHeight(PaneScale::px(20));
}

bool CPtzCtrlPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::StyleChange)
        keepDesignHeight(watched);
    // The event is only observed; the list still gets it unless the base class filters it.
    return QDialog::eventFilter(watched, event);
}

bool CPtzCtrlPanel::event(QEvent *event)
{
    // The first dressing of a list shows up here as a polished child; later style changes come
    // through eventFilter.
    if (event->type() == QEvent::ChildPolished)
        keepDesignHeight(static_cast<QChildEvent *>(event)->child());
    // The tour dialog edits the camera the panel steers: it closes with it.
    if (event->type() == QEvent::Hide && m_pCruiseDlg && m_pCruiseDlg->isVisible())
        m_pCruiseDlg->reject();
    if (m_extendWidget) {
        switch (event->type()) {
        case QEvent::Move:
            placeExtension();
            break;
        case QEvent::Show:
            // The extension comes back with the panel only if the extend button is checked, but it
            // is placed in either case, so it is in position when shown later.
            if (m_btnExtend->isChecked())
                m_extendWidget->show();
            placeExtension();
            break;
        case QEvent::Hide:
            m_extendWidget->hide();
            break;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void CPtzCtrlPanel::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Runs after every resize, including those caused by the layout. If it moves the panel, the
    // resulting Move event takes the extension along.
    PanelPlacement::centre(this);
}
