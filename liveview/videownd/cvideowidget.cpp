/*
 * Wraps the inner surface in a bordered pane with a title strip. Surface signals carry no pane
 * identity, so the slots here send them on with the native handle, in several cases after
 * announcing the pane as active. Requests from the owner go the other way: some call the surface
 * directly, while reset, button check and messages pass through the pane's own signals to virtual
 * slots. The constructor builds strip, layouts and handle in that order, and derived constructors
 * depend on all three.
 */
#include "cvideowidget.h"

#include "cvideoframe.h"
#include "shell/cstylemanager.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kTranslucentFromStyleLevel = 6;
constexpr qreal kTranslucentTitleOpacity = 0.5;
constexpr int kActiveBorderColourId = 25;
constexpr int kBorderColourId = 26;
constexpr int kTitleInsetPx = 4;
} // namespace

CVideoWidget::CVideoWidget(QWidget *parent, int index, int sysVersion, _WND_TYPE wndType)
    : QFrame(parent)
    , m_nWndIndex(index)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setObjectName(QStringLiteral("CVideoWidget"));

    m_vLayout = new QVBoxLayout(this);
    m_vLayout->setSpacing(1);
    m_vLayout->setContentsMargins(0, 0, 0, 0);
    m_frame = new QSubWidget(this, index);
    m_TitleWidget = m_frame->titleWidget();
    // Events of the strip thereby pass through eventFilter, where a pane class can step in.
    m_TitleWidget->installEventFilter(this);
    m_TitleWidget->hide();
    m_frame->setWndType(wndType);

    if (wndType == TourConfig_Wnd)
        m_frame->SetMessage(tr("Unbinding Channel"));

    if (sysVersion >= kTranslucentFromStyleLevel) {
        m_TitleWidget->setAttribute(Qt::WA_TranslucentBackground);
        m_TitleWidget->setWindowOpacity(kTranslucentTitleOpacity);
    }

    // Pane classes append their buttons to this layout after the title label.
    m_hLayout = new QHBoxLayout(m_TitleWidget);
    m_hLayout->setSpacing(1);
    m_hLayout->setContentsMargins(0, 0, 0, 0);
    m_lbTitle = new QLabel(m_TitleWidget);
    m_lbTitle->setStyleSheet(QStringLiteral("QLabel{color:white;background:rgba(0,0,0,0)}"));
    // A long title is cut, never pushed under the strip's controls: the
    // label takes the room they leave, down to nothing.
    m_lbTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_hLayout->addWidget(m_lbTitle);
    lay = new QVBoxLayout;
    // Keeps the surface off the outermost pixel on each side, where paintEvent draws the border;
    // without the margin the surface would cover it.
    lay->setContentsMargins(1, 1, 1, 1);
    lay->addWidget(m_frame);
    m_vLayout->addLayout(lay);

    // Read once and then used as the pane's identity in the signals, so an owner can match it
    // against GetFrameHWND. This class does not refresh it later.
    m_hWnd = m_frame->GetFrameHWND();

    connect(m_frame, &QSubWidget::action, this, &CVideoWidget::slot_onMousePress);
    connect(m_frame, &QSubWidget::sig_sendPtzCommand, this, &CVideoWidget::slot_sendPtzCommand);
    connect(m_frame, &QSubWidget::sig_rightBtnClick, this, &CVideoWidget::slot_OnMouseRightClick);
    connect(m_frame, &QSubWidget::floatingChanged, this, &CVideoWidget::slot_OnFloatingChanged);
    connect(m_frame, &QSubWidget::sig_openVideoByDrag, this, &CVideoWidget::slot_OnOpenVideoByDrag);
    connect(m_frame, &QSubWidget::sig_changeWndByDrag, this, &CVideoWidget::slot_OnChangeWndByDrag);
    connect(m_frame, &QSubWidget::sig_startDrag, this, &CVideoWidget::slot_OnStartDrag);
    // Through the signals, so that a pane class's override runs.
    connect(this, &CVideoWidget::sig_setBtnCheck, this, &CVideoWidget::slot_setBtnCheck);
    connect(this, &CVideoWidget::sig_resetWnd, this, &CVideoWidget::slot_resetWnd);
    connect(this, &CVideoWidget::sig_wndMesInfo, this, &CVideoWidget::slot_wndMesInfo);
}

CVideoWidget::~CVideoWidget() = default;

// The result belongs to the inner surface; callers must not delete it.
CVideoFrame *CVideoWidget::GetWndFrame() const
{
    return m_frame->videoFrame();
}

// --- virtual operations ------------------------------------------------------------

void CVideoWidget::clicked(Btn_Type_EX button)
{
    emit sig_activWnd(m_hWnd);
    emit sig_OnBtnClick(m_hWnd, button);
}

void CVideoWidget::OnActive(bool bActive, bool bShow)
{
    // A repeated call for the same state ends here, so a different bShow alone never reaches the
    // surface.
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    m_frame->setActive(bActive, bShow);
    // Only the border changes.
    update(QRegion(rect()).subtracted(QRegion(rect().adjusted(1, 1, -1, -1))));
}

// Drops are taken by the video frame, which covers the pane, so the switch is applied there.
// QWidget's function of this name is not virtual: a call through a QWidget pointer changes the
// pane itself instead.
void CVideoWidget::setAcceptDrops(bool on)
{
    GetWndFrame()->setAcceptDrops(on);
}

// Here too the target is the video frame: the filter sees the events of the drawing surface, not
// those of the pane. A call through a QObject pointer does not come here.
void CVideoWidget::installEventFilter(QObject *filter)
{
    GetWndFrame()->installEventFilter(filter);
}

void CVideoWidget::SetFishEyeEnable(bool, int) {}

void CVideoWidget::OnChangeProportion(int) {}

void CVideoWidget::SetWndTitle(const QString &title)
{
    m_lbTitle->setText(title);
    // The label cuts a long title, so the tool tip keeps the full text readable.
    m_lbTitle->setToolTip(title);
}

// The base strip has no buttons to check; a pane class with checkable buttons overrides this.
void CVideoWidget::slot_setBtnCheck(Btn_Type_EX, bool) {}

void CVideoWidget::slot_resetWnd()
{
    m_frame->Refresh();
    m_lbTitle->setText(QString());
}

// A title goes to the strip and an error onto the surface. Other message types are ignored here,
// as is the number, so a pane class that needs them has to override this.
void CVideoWidget::slot_wndMesInfo(WndMessage_type type, int, QString strParam2)
{
    if (type == Mes_Title)
        m_lbTitle->setText(strParam2);
    else if (type == Mes_Error)
        m_frame->SetMessage(strParam2);
}

// --- plain operations ----------------------------------------------------------------

void CVideoWidget::ResetWindow()
{
    // With Qt's automatic connection the slot runs before this returns if the caller is in the
    // pane's thread. From another thread it is queued, and the reset is then still to come on
    // return.
    emit sig_resetWnd();
}

void CVideoWidget::RefreshWnd()
{
    update();
}

void CVideoWidget::updateWnd()
{
    // Repaints the inner surface, whereas RefreshWnd schedules the pane with its border.
    m_frame->update();
}

void CVideoWidget::SetBtnCheck(Btn_Type_EX type, bool check)
{
    emit sig_setBtnCheck(type, check);
}

void CVideoWidget::SetWndMessage(WndMessage_type type, int nParam1, const QString &strParam2)
{
    emit sig_wndMesInfo(type, nParam1, strParam2);
}

void CVideoWidget::SetFunctionParam(int n)
{
    if (m_frame)
        m_frame->RectangleOrSimulate(n);
}

void CVideoWidget::StatPicture(const QString &path)
{
    if (m_frame)
        m_frame->StatPicture(path);
}

void CVideoWidget::StopPicture()
{
    if (m_frame)
        m_frame->StopPicture();
}

bool CVideoWidget::ShowPlaybackPictrue(const QString &path)
{
    return m_frame->ShowPlaybackPicture(path);
}

bool CVideoWidget::ShowPlatePictrue(const QString &saveFile, int n, const QString &msg, const QString &file,
                                    bool show)
{
    return m_frame->ShowPlatePicture(saveFile, n, msg, file, show);
}

// Puts the strip at the top left of the surface. A strip that is a window needs screen
// coordinates, a child strip those of its parent. With the surface at (100,200) on the screen, a
// window strip goes to (102,201); with the surface at (1,1) in the strip's parent, a child strip
// goes to (3,2). An inactive pane's strip is not moved.
void CVideoWidget::moveTitlebar()
{
    if (!m_bActive)
        return;
    const QPoint corner(2, 1);
    m_TitleWidget->move(m_TitleWidget->isWindow() ? m_frame->mapToGlobal(corner)
                                                  : m_frame->mapTo(m_TitleWidget->parentWidget(), corner));
}

// --- slots from the inner surface --------------------------------------------------

void CVideoWidget::slot_onMousePress(QSubWidget *)
{
    emit sig_activWnd(m_hWnd);
}

void CVideoWidget::slot_sendPtzCommand(int nCommand, int nType)
{
    emit sig_sendPtzCommand(m_hWnd, nCommand, nType);
}

void CVideoWidget::slot_RectanglePoint(QPoint p1, QPoint p2)
{
    emit sig_RectanglePoint(m_hWnd, p1, p2);
}

void CVideoWidget::slot_OnFloatingChanged(bool b)
{
    emit floatingChanged(m_hWnd, b);
}

// The flag works once: the first report after it was set clears it, and the next one counts as a
// click again. The proportion itself is reported in both cases.
void CVideoWidget::slot_OnChangeProtortion(int n)
{
    // A proportion the owner set as a channel opened is no click on the pane.
    if (m_bChangeProportionByOpen)
        m_bChangeProportionByOpen = false;
    else
        emit sig_activWnd(m_hWnd);
    emit sig_ChangeProtortion(m_hWnd, n);
    setFocus();
}

void CVideoWidget::slot_OnChangeFishMode(int n)
{
    emit sig_activWnd(m_hWnd);
    emit sig_ChangeFishMode(m_hWnd, n);
    setFocus();
}

// The pane is activated before the request goes out, so an owner that opens channels in the active
// pane uses the one dropped on.
void CVideoWidget::slot_OnOpenVideoByDrag(long lDevId, int nChannel)
{
    emit sig_activWnd(m_hWnd);
    emit sig_openVideoByDrag(m_hWnd, lDevId, nChannel);
}

// The handle names the pane dropped on, the number the pane the drag came from. Unlike opening a
// channel, this does not activate the pane.
void CVideoWidget::slot_OnChangeWndByDrag(int nDragWndNo)
{
    emit sig_changeWndByDrag(m_hWnd, nDragWndNo);
}

void CVideoWidget::slot_OnStartDrag()
{
    emit sig_startDragFrame(m_hWnd);
}

void CVideoWidget::slot_OnMouseRightClick()
{
    emit sig_activWnd(m_hWnd);
    emit sig_OnMouseRightBtnClick(m_hWnd);
}

void CVideoWidget::slot_dbVideoWidget()
{
    emit sig_dbWndclick(m_hWnd);
}

void CVideoWidget::setSubFloating(bool floating)
{
    m_frame->setFloating(floating);
}

// --- events ------------------------------------------------------------------------------

void CVideoWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(CStyleManager::color(m_bActive ? kActiveBorderColourId : kBorderColourId));
    // drawRect with a one-pixel pen covers one pixel more than the given size, so a pane 100 wide
    // needs 99 to keep the right edge visible.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void CVideoWidget::showEvent(QShowEvent *event)
{
    // Puts a docked surface back if it is no longer in the layout. The index test prevents a
    // second entry, and a floating surface is left where it is.
    if (!m_frame->isFloating() && lay->indexOf(m_frame) < 0)
        lay->addWidget(m_frame);
    QFrame::showEvent(event);
}

void CVideoWidget::hideEvent(QHideEvent *event)
{
    // The strip may be a window of its own, which would stay on screen when the pane is hidden.
    // The base showEvent does not bring it back.
    m_TitleWidget->hide();
    QFrame::hideEvent(event);
}

void CVideoWidget::resizeEvent(QResizeEvent *event)
{
    // The strip follows the pane's width and keeps its height: a pane 400 wide gives a strip of
    // 396.
    m_TitleWidget->setFixedSize(width() - kTitleInsetPx, m_TitleWidget->height());
    QFrame::resizeEvent(event);
}

void CVideoWidget::closeEvent(QCloseEvent *event)
{
    // A pane shown as a window of its own docks its surface instead of closing.
    if (isWindow()) {
        if (m_frame->isFloating())
            m_frame->setFloating(false);
        // Refuses the close even when the surface was already docked, so a pane that is a window
        // stays open.
        event->ignore();
        return;
    }
    QFrame::closeEvent(event);
}

bool CVideoWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Adds nothing to the base filter, which lets the strip's events through.
    return QFrame::eventFilter(watched, event);
}
