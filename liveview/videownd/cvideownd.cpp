/*
 * Builds the panes of a video grid, puts them on a page and passes commands and user actions
 * between them and the owner. Init has to come first: it creates the page, the first pane and the
 * two control panels. SetShowWndNum then creates further panes as larger splits ask for them and
 * hands them to the page. Commands find their pane by native window handle or by position, and do
 * nothing when there is none. In the other direction, pane signals arrive in the slots, which
 * adjust the shared active handle or page mode where needed and emit the grid's own signals.
 */
#include "cvideownd.h"

#include "ccolorcontrolwidget.h"
#include "cmonitorwidget.h"
#include "cplaybackviewwidget.h"
#include "cplayviewwidget.h"
#include "cptzctrlpanel.h"
#include "ctourviewwidget.h"
#include "cvideoframe.h"
#include "cvideowindow.h"
#include "core/cgloballogic.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/cstylemanager.h"

#include <QStackedWidget>
#include <QVBoxLayout>
#include <cstring>

namespace {

constexpr int kTourPaneStyleLevel = 5;
constexpr int kChannelShift = 24;
constexpr long kDeviceMask = 0xFFFFFF;

// Has to accept the same types as the switch in CreateWidget, since Init relies on it to turn a
// type away before any page or pane exists.
bool hasPaneClass(int type)
{
    switch (type) {
    case Monitor_Wnd:
    case Playback_Wnd:
    case Decoder_Wnd:
    case Map_Wnd:
    case DevcieConfig_RealPlay_Wnd:
    case TourConfig_Wnd:
        return true;
    default:
        return false;
    }
}

// The logged-in user's own setting: a double click may switch the stream.
bool autoStreamOn()
{
    Kestrin_UserInfo user;
    std::memset(&user, 0, sizeof user);
    // Without a current user there is no settings file to look in, so the option counts as off.
    if (CGlobalLogic::Instance()->getCurrentUser(&user) <= 0)
        return false;
    // The name as every other caller reads it (local 8-bit text); userDir
    // keeps every name inside data/users.
    const QString dir = CMainIni::userDir(LocalText::readField(user.name));
    return CIniFile(dir + QLatin1String("/config.ini")).boolValue(QStringLiteral("Monitor/AutoStream"), false);
}

} // namespace

// --- private data -------------------------------------------------------------------

CVideoWndPrivate::CVideoWndPrivate(CVideoWnd *grid)
    : _this(grid)
{
}

CVideoWidget *CVideoWndPrivate::CreateWidget()
{
    CVideoWidget *pane = nullptr;
    // The number of panes made so far becomes the new pane's own index, so the first one gets 0.
    // The counter goes up only at the end, once the pane is registered.
    const int index = m_nWndCount;
    switch (m_nWndType) {
    case Monitor_Wnd:
    case DevcieConfig_RealPlay_Wnd:
        pane = new CMonitorWidget(_this, index, m_nSysVersion);
        break;
    case Playback_Wnd:
        pane = new CPlayBackViewWidget(_this, index, m_nSysVersion, Playback_Wnd);
        break;
    case Decoder_Wnd:
    case Map_Wnd:
        pane = new CPlayViewWidget(_this, index, m_nSysVersion, m_nWndType);
        break;
    case TourConfig_Wnd:
        pane = new CTourViewWidget(_this, index, kTourPaneStyleLevel, TourConfig_Wnd);
        break;
    default:
        return nullptr;
    }
    // A new pane stays out of sight in m_HideVideoWidgets until SetShowWndNum puts it on the page.
    pane->hide();
    if (m_imageBackgroud)
        pane->GetSubWidget()->setBackgroundImage(*m_imageBackgroud);
    pane->connectToGrid(_this);
    QObject::connect(pane, &CVideoWidget::sig_ChangeProtortion, _this, &CVideoWnd::slot_OnChangeProtortion);
    QObject::connect(pane, &CVideoWidget::sig_ChangeFishMode, _this, &CVideoWnd::slot_OnChangeFishMode);
    // DevcieConfig_RealPlay_Wnd also builds a CMonitorWidget but gets none of these connections.
    // The cast holds because Monitor_Wnd takes the CMonitorWidget branch above.
    if (m_nWndType == Monitor_Wnd) {
        auto *live = static_cast<CMonitorWidget *>(pane);
        QObject::connect(live, &CMonitorWidget::sig_onPtzClicked, _this, &CVideoWnd::sig_onPtzClicked);
        QObject::connect(_this, &CVideoWnd::showPtzWidget, live, &CMonitorWidget::onShowPtzWidget);
        QObject::connect(live, &CMonitorWidget::sig_onSetRender, _this, &CVideoWnd::sig_onSetRender);
    }
    // Carries over a choice made before this pane existed, because setWndProportionEnable reaches
    // only the panes already in the map.
    pane->setWndProportionEnable(m_bKeepWnd);
    if (m_evnetFilter) {
        pane->setAcceptDrops(true);
        pane->installEventFilter(m_evnetFilter);
    }
    // winId() makes Qt create the native window if there is none yet. Its id is the key under
    // which pane() finds the widget, so a handle passed in by a caller must be that of this inner
    // frame, not of the pane around it.
    void *handle = reinterpret_cast<void *>(pane->GetWndFrame()->winId());
    m_videoWidgetMap.insert(handle, pane);
    m_HideVideoWidgets.append(pane);
    ++m_nWndCount;
    return pane;
}

bool CVideoWndPrivate::appendTab(int index)
{
    // Pages are numbered without gaps: with one page present only index 1 is accepted, and a
    // second request for 0 returns false.
    if (index != m_nPageCount)
        return false;
    auto *page = new CVideoWindow(_this);
    m_pageWndList.append(page);
    ++m_nPageCount;
    page->hide();
    m_stackWidget->addWidget(page);
    ++m_nShowPageCount;
    return true;
}

CVideoWidget *CVideoWndPrivate::GetVideoWidget(int index) const
{
    // The first limit counts the panes created, the second those placed in the list. A pane still
    // waiting in m_HideVideoWidgets has no position and cannot be reached here.
    if (index < 0 || index >= m_nWndCount || index >= m_VideoWidgetList.size())
        return nullptr;
    return m_VideoWidgetList.at(index);
}

// --- set-up ---------------------------------------------------------------------------

CVideoWnd::CVideoWnd(QWidget *parent)
    : QFrame(parent)
    , d(std::make_unique<CVideoWndPrivate>(this))
{
    setFocusPolicy(Qt::ClickFocus);
    d->m_mainLayout = new QVBoxLayout(this);
    d->m_mainLayout->setContentsMargins(0, 0, 0, 0);
    d->m_mainLayout->setSpacing(0);
    d->m_mainLayout->setAlignment(Qt::AlignTop);
    d->m_stackWidget = new QStackedWidget(this);
    d->m_mainLayout->addWidget(d->m_stackWidget);
    setObjectName(QStringLiteral("CVideoWnd"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    CStyleManager::loadStyles();
}

CVideoWnd::~CVideoWnd()
{
    // The panes and panels go while the grid they report to is still whole.
    delete m_pPtzControl;
    delete m_pColorControl;
    // The pointers are copied out and the containers emptied before the deletion, so a call that
    // comes back from a dying pane finds no widget through pane() and no active handle.
    const QList<CVideoWidget *> panes = d->m_videoWidgetMap.values();
    d->m_videoWidgetMap.clear();
    d->m_VideoWidgetList.clear();
    d->m_HideVideoWidgets.clear();
    d->m_hActiveWnd = nullptr;
    qDeleteAll(panes);
}

// Only panes created after this call get the filter. Init already creates the first pane, so the
// filter has to be set before Init to reach them all.
void CVideoWnd::setEventFilter(QObject *filter)
{
    d->m_evnetFilter = filter;
}

void CVideoWnd::Init(int wndType, int maxWndCount, int sysVersion)
{
    if (!hasPaneClass(wndType)) {
        qWarning("Video pane grid: window type %d has no pane class; the grid stays empty", wndType);
        return;
    }
    if (!d->m_pageWndList.isEmpty())
        return; // built once
    // Image, type, limit and version are stored first because SetShowWndNum(1) below already runs
    // CreateWidget, which reads them. With a maxWndCount below 1 that call would create nothing.
    m_imageBackgroud = std::make_unique<QImage>(CStyleManager::styleDir + QLatin1String("/icons/wnd_backgroud.png"));
    d->m_imageBackgroud = m_imageBackgroud.get();
    d->m_nWndType = _WND_TYPE(wndType);
    d->m_nMaxWndCount = maxWndCount;
    d->m_nSysVersion = sysVersion;
    d->appendTab(0);
    d->m_pageWndList.first()->show();
    SetShowWndNum(1);

    m_pPtzControl = new CPtzCtrlPanel(this);
    m_pColorControl = new CColorControlWidget(this);
    connect(m_pColorControl, &CColorControlWidget::colorChanged, this, &CVideoWnd::colorChanged);
    connect(m_pColorControl, &CColorControlWidget::colorDefault, this, &CVideoWnd::colorDefault);
    connect(m_pColorControl, &CColorControlWidget::defaultColor, this, &CVideoWnd::defaultColor);
    connect(m_pPtzControl, &CPtzCtrlPanel::ptzContral, this, &CVideoWnd::ptzContral);
    connect(m_pPtzControl, &CPtzCtrlPanel::cruiseControl, this, &CVideoWnd::cruiseControl);
}

// Panes are created on demand and then kept. Going from 1 to 4 gives diff 3 and need 4, so three
// panes are built and placed at positions 1 to 3. Going back to 1 gives diff -3, which skips the
// creation block and only hides three panes; the next request for 4 finds diff 0 and shows them
// again.
void CVideoWnd::SetShowWndNum(int nNum)
{
    if (nNum < 0 || nNum > kMaxShownPanes || d->m_pageWndList.isEmpty())
        return;
    CVideoWindow *page = d->m_pageWndList.first();
    const int diff = nNum - page->wndCount();
    if (diff > 0) {
        const int need = d->m_nShowWndCount + diff;
        // Refused before anything has changed, so the present split stays as it is.
        if (d->m_nMaxWndCount < need)
            return;
        while (d->m_nWndCount < need) {
            if (!d->CreateWidget())
                return;
        }
        for (int moved = 0; moved < diff && !d->m_HideVideoWidgets.isEmpty(); ++moved) {
            CVideoWidget *pane = d->m_HideVideoWidgets.takeFirst();
            // Inserting at m_nShowWndCount puts the pane behind those already placed, which keeps
            // grid positions in step with the page's own order.
            d->m_VideoWidgetList.insert(d->m_nShowWndCount, pane);
            page->appendWidget(pane);
            ++d->m_nShowWndCount;
        }
    }
    d->m_nDefaultWndCount = nNum;
    // The count has to be stored before updateLayout, which reads it to choose the cells and
    // decide which panes are visible.
    page->SetShowWndNum(nNum);
    page->updateLayout();
}

void CVideoWnd::setWndProportionEnable(bool b)
{
    if (b == d->m_bKeepWnd)
        return;
    // The map also holds panes that are hidden, so one shown later already has the setting.
    for (CVideoWidget *pane : std::as_const(d->m_videoWidgetMap))
        pane->setWndProportionEnable(b);
    d->m_bKeepWnd = b;
}

// --- handles and positions ------------------------------------------------------------

CVideoWidget *CVideoWnd::pane(void *hWnd) const
{
    // Shared lookup of the calls that take a handle. An unknown handle gives null, which the
    // callers turn into no action or a neutral result such as 0, false or an empty rectangle.
    return d->m_videoWidgetMap.value(hWnd, nullptr);
}

CVideoWindow *CVideoWnd::currentPage() const
{
    return GetVideoWindow(d->m_nCurrentPage);
}

void *CVideoWnd::GetHWND(int index) const
{
    CVideoWidget *w = d->GetVideoWidget(index);
    return w ? w->GetFrameHWND() : nullptr;
}

void *CVideoWnd::HandleFromeIndex(int index) const
{
    return GetHWND(index);
}

int CVideoWnd::IndexFromHandle(void *hWnd) const
{
    CVideoWidget *w = pane(hWnd);
    // indexOf also gives -1 for a pane that exists but has not been placed on the page yet.
    return w ? int(d->m_VideoWidgetList.indexOf(w)) : -1;
}

CVideoWidget *CVideoWnd::GetVideoWidget(void *hWnd) const
{
    return pane(hWnd);
}

QMap<void *, CVideoWidget *> CVideoWnd::GetAllWnd() const
{
    // The caller gets a map of its own, but the widgets in it still belong to the grid.
    return d->m_videoWidgetMap;
}

int CVideoWnd::GetWndCount() const
{
    // Counts the panes placed on the page, which does not drop with a smaller split: after a split
    // of 4 and then of 1 this still returns 4, while GetWndCount(0) returns 1.
    return d->m_nShowWndCount;
}

int CVideoWnd::GetWndCount(int page) const
{
    CVideoWindow *w = GetVideoWindow(page);
    return w ? w->showWndNum() : 0;
}

int CVideoWnd::GetPageCount() const
{
    return d->m_nShowPageCount;
}

CVideoWindow *CVideoWnd::GetVideoWindow(int page) const
{
    if (page < 0 || page >= d->m_nShowPageCount || page >= d->m_pageWndList.size())
        return nullptr;
    return d->m_pageWndList.at(page);
}

void *CVideoWnd::GetCurrentWnd() const
{
    return d->m_hActiveWnd;
}

int CVideoWnd::currentIndex() const
{
    return d->m_hActiveWnd ? IndexFromHandle(d->m_hActiveWnd) : -1;
}

bool CVideoWnd::IsCurrentWndPlaying() const
{
    CVideoWidget *w = pane(d->m_hActiveWnd);
    return w && w->IsPlaying();
}

bool CVideoWnd::IsChannelPlaying(long lDevId, int nChannel) const
{
    const int shown = GetWndCount(d->m_nCurrentPage);
    for (int i = 0; i < shown; ++i) {
        CVideoWidget *w = d->GetVideoWidget(i);
        if (!w || !w->IsPlaying())
            continue;
        // The device id sits in the low 24 bits and the channel above them: 0x02000005 is device
        // 5, channel 2. An lDevId above 0xFFFFFF can therefore never match.
        const long param = w->GetWndParam();
        if ((param & kDeviceMask) == lDevId && (param >> kChannelShift) == nChannel)
            return true;
    }
    return false;
}

// --- active pane ------------------------------------------------------------------------

void CVideoWnd::SetActiveWnd(void *hWnd, bool bSend)
{
    CVideoWidget *next = pane(hWnd);
    if (!next || hWnd == d->m_hActiveWnd)
        return;
    next->OnActive(true, false);
    void *old = d->m_hActiveWnd;
    d->m_hActiveWnd = hWnd;
    // bSend holds back these two signals only. soundWndChanged goes out either way, with a null
    // old handle if no pane was active before.
    if (bSend) {
        emit sig_activeWnd(hWnd);
        emit activeWnd(next->GetWinIndex());
    }
    if (CVideoWidget *previous = pane(old))
        previous->OnActive(false, false);
    emit soundWndChanged(old, hWnd);
}

void CVideoWnd::SetActiveWnd(int index)
{
    // Positions beyond the placed panes are ignored. Passing false means that sig_activeWnd and
    // activeWnd stay quiet for a change made by position.
    if (index >= 0 && index < d->m_nShowWndCount)
        SetActiveWnd(GetHWND(index), false);
}

void CVideoWnd::slot_setActiveWnd(void *hWnd)
{
    CVideoWidget *next = pane(hWnd);
    if (!next || hWnd == d->m_hActiveWnd)
        return;
    void *old = d->m_hActiveWnd;
    // Here, unlike in SetActiveWnd, the new handle is stored before OnActive runs, and the signals
    // leave only after both panes have been told.
    d->m_hActiveWnd = hWnd;
    next->OnActive(true, true);
    if (CVideoWidget *previous = pane(old))
        previous->OnActive(false, false);
    emit sig_activeWnd(hWnd);
    emit activeWnd(next->GetWinIndex());
    emit soundWndChanged(old, hWnd);
}

void CVideoWnd::ActiveNext(bool)
{
    CVideoWindow *page = currentPage();
    // With one pane enlarged the others are hidden, so stepping on would activate a pane that
    // cannot be seen.
    if (page && page->showMode() == MULTI_WND_ONE_EX)
        return;
    CVideoWidget *current = pane(d->m_hActiveWnd);
    if (!current) {
        if (d->m_videoWidgetMap.isEmpty())
            return;
        current = d->m_videoWidgetMap.first();
    }
    const int i = int(d->m_VideoWidgetList.indexOf(current));
    // Wraps at the requested split, not at the number of placed panes: with 4 shown, position 3
    // goes to 0. A pane without a position gives i = -1 and leads to 0 as well.
    const int next = i + 1 < d->m_nDefaultWndCount ? i + 1 : 0;
    SetActiveWnd(GetHWND(next), true);
}

// --- per-pane forwarding ------------------------------------------------------------------

void CVideoWnd::updateWnd(void *hWnd)
{
    if (CVideoWidget *w = pane(hWnd))
        w->updateWnd();
}

void CVideoWnd::resetWnd(void *hWnd)
{
    if (CVideoWidget *w = pane(hWnd))
        w->ResetWindow();
}

void CVideoWnd::SetWndStatus(void *hWnd, int nStatus)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetWndStatus(nStatus);
}

void CVideoWnd::SetWndParam(void *hWnd, long param)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetWndParam(param);
}

long CVideoWnd::GetWndParam(void *hWnd) const
{
    CVideoWidget *w = pane(hWnd);
    return w ? w->GetWndParam() : 0;
}

void CVideoWnd::SetWndTitle(void *hWnd, const QString &title)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetWndTitle(title);
}

void CVideoWnd::SetMessage(void *hWnd, const QString &text)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetWndMessage(Mes_Error, 0, text);
}

void CVideoWnd::SetWndRecord(void *hWnd, bool on)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetBtnCheck(Btn_Record_EX, on);
}

void CVideoWnd::SetWndAudio(void *hWnd, bool on)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetBtnCheck(Btn_Audio_EX, on);
}

void CVideoWnd::SetWndPlay(void *hWnd, bool on)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetBtnCheck(Btn_Play_EX, on);
}

void CVideoWnd::SetWndBtnState(void *hWnd, Btn_Type_EX type, int nState)
{
    if (!hWnd)
        return;
    // Only the record and audio buttons are handled; a call with another type has no effect.
    if (type == Btn_Record_EX)
        SetWndRecord(hWnd, nState != 0);
    else if (type == Btn_Audio_EX)
        SetWndAudio(hWnd, nState != 0);
}

void CVideoWnd::SetSoundState(void *hWnd, bool on)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetSoundState(on);
}

bool CVideoWnd::SoundState(void *hWnd) const
{
    CVideoWidget *w = pane(hWnd);
    return w && w->SoundState();
}

void CVideoWnd::SetSpeedInfo(void *hWnd, int speed)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetWndMessage(Mes_SPeed, speed, QString());
}

void CVideoWnd::SetProgressValue(void *hWnd, int value)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetWndMessage(Mes_Sliderpose, value, QString());
}

void CVideoWnd::SetFishEyeEnable(void *hWnd, bool b, int n)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetFishEyeEnable(b, n);
}

void CVideoWnd::SetFunctionParam(void *hWnd, int n)
{
    if (CVideoWidget *w = pane(hWnd))
        w->SetFunctionParam(n);
}

QRect CVideoWnd::GetFrameRect(void *hWnd, QPoint *pt) const
{
    CVideoWidget *w = pane(hWnd);
    // When the handle is unknown, pt is left untouched, so an empty rectangle tells the caller not
    // to use it.
    return w ? w->GetFrameRect(pt) : QRect(0, 0, 0, 0);
}

QRect CVideoWnd::GetFrameRect(int index, QPoint *pt) const
{
    CVideoWidget *w = d->GetVideoWidget(index);
    return w ? w->GetFrameRect(pt) : QRect(0, 0, 0, 0);
}

void CVideoWnd::setWndProportion(void *hWnd, double proportion)
{
    if (CVideoWidget *w = pane(hWnd))
        w->setWndProportion(proportion);
}

void CVideoWnd::setWndProportion(int index, double proportion)
{
    if (CVideoWidget *w = d->GetVideoWidget(index))
        w->setWndProportion(proportion);
}

void CVideoWnd::setWndRealProportion(int index, double proportion)
{
    if (CVideoWidget *w = d->GetVideoWidget(index))
        w->setWndRealProportion(proportion);
}

void CVideoWnd::setWndRealProportionEnable(void *hWnd, bool b)
{
    if (CVideoWidget *w = pane(hWnd))
        w->setWndRealProportionEnable(b);
}

bool CVideoWnd::ShowPlaybackPicture(void *hWnd, const QString &path)
{
    CVideoWidget *w = pane(hWnd);
    return w && w->ShowPlaybackPictrue(path);
}

bool CVideoWnd::isWndFloating(void *hWnd) const
{
    CVideoWidget *w = pane(hWnd);
    return w && w->isFloating();
}

void CVideoWnd::setWndFloating(void *hWnd, bool floating)
{
    if (CVideoWidget *w = pane(hWnd))
        w->setSubFloating(floating);
}

void CVideoWnd::moveAnyBar()
{
    if (CVideoWidget *w = pane(d->m_hActiveWnd))
        w->moveTitlebar();
}

void CVideoWnd::StartPicture(void *hWnd, const QString &path)
{
    if (CVideoWidget *w = pane(hWnd))
        w->StatPicture(path);
}

void CVideoWnd::StopPicture(void *hWnd)
{
    if (CVideoWidget *w = pane(hWnd))
        w->StopPicture();
}

bool CVideoWnd::ShowPlatePictrue(void *hWnd, const QString &saveFile, int n, const QString &msg, const QString &file,
                                 bool show)
{
    CVideoWidget *w = pane(hWnd);
    return w && w->ShowPlatePictrue(saveFile, n, msg, file, show);
}

void CVideoWnd::SetPTZExtendWidget(QWidget *widget)
{
    // The panel exists only once Init has accepted the window type.
    if (m_pPtzControl)
        m_pPtzControl->setExtendWidget(widget);
}

void CVideoWnd::UnsetPTZExtendWidget()
{
    if (m_pPtzControl)
        m_pPtzControl->setExtendWidget(nullptr);
}

void CVideoWnd::setCurrentColor(int brightness, int contrast, int saturation, int hue)
{
    if (m_pColorControl)
        m_pColorControl->setCurrentColor(brightness, contrast, saturation, hue);
}

void CVideoWnd::hideFunctionTool(bool b)
{
    emit hideFunction(b);
}

void CVideoWnd::onRealResolutionChanged(int index, int width, int height)
{
    // A height of 0 would make the division meaningless, so the old ratio is kept. The casts
    // preserve the fraction: 1920 by 1080 gives about 1.78, where integers would give 1.
    if (height != 0)
        setWndRealProportion(index, double(width) / double(height));
}

void CVideoWnd::onChangeVideoProportion(int index, bool b)
{
    CVideoWidget *w = d->GetVideoWidget(index);
    // Only true has an effect; false does not undo an earlier call.
    if (w && b)
        w->OnChangeProportion(1);
}

// --- relays of the panes ---------------------------------------------------------------------

void CVideoWnd::slot_OnWndBtnClicked(void *hWnd, Btn_Type_EX btnType)
{
    // The pane is told to flip its sound before the signal goes out, so the owner's handler runs
    // after the change and need not toggle it again.
    if (btnType == Btn_Audio_EX) {
        if (CVideoWidget *w = pane(hWnd))
            w->SetSoundState(!w->SoundState());
    }
    emit wndBtnClicked(hWnd, btnType);
}

void CVideoWnd::slot_OnWndBtnClicked(Btn_Type_EX btnType)
{
    // A button that names no pane counts for the active one. The handle is null while none is
    // active, and the sound state is not flipped on this path.
    emit wndBtnClicked(d->m_hActiveWnd, btnType);
}

void CVideoWnd::slot_dbWndClick(void *hWnd)
{
    CVideoWindow *page = currentPage();
    if (!page)
        return;
    const bool autoStream = autoStreamOn();
    page->changeShowMode(hWnd);
    // Both signals carry the mode reached by the switch, so they have to follow changeShowMode. A
    // Decoder_Wnd pane can raise both on one double click.
    if (autoStream)
        emit sig_DoubleClickChangedStreamType(hWnd, page->showMode());
    CVideoWidget *w = pane(hWnd);
    if (w && w->getWndType() == Decoder_Wnd)
        emit sig_DoubleClickChangedWndType(hWnd, page->showMode());
}

void CVideoWnd::slot_OnRightMouseClick(void *hWnd)
{
    emit sig_OnRightMouseClick(hWnd);
}

void CVideoWnd::slot_OnChangeProtortion(void *hWnd, int type)
{
    CVideoWidget *w = pane(hWnd);
    if (!w)
        return;
    // Each fixed ratio first switches the real one off, and type 1 switches it back on. The
    // divisions use doubles because 4 / 3 in integers would be 1. An unknown type changes nothing.
    switch (type) {
    case 0:
        w->setWndRealProportionEnable(false);
        w->setWndProportion(0);
        break;
    case 1:
        w->setWndRealProportionEnable(true);
        break;
    case 2:
        w->setWndRealProportionEnable(false);
        w->setWndProportion(4.0 / 3.0);
        break;
    case 3:
        w->setWndRealProportionEnable(false);
        w->setWndProportion(16.0 / 9.0);
        break;
    default:
        break;
    }
}

void CVideoWnd::slot_OnChangeFishMode(void *hWnd, int mode)
{
    emit sig_ChangeFishMode(hWnd, mode);
}

void CVideoWnd::slot_OnOpenVideoByDrag(void *hWnd, long lDevId, int nChannel)
{
    emit sig_onOpenVideoByDrag(hWnd, lDevId, nChannel);
}

void CVideoWnd::slot_OnChangeVideoByDrag(void *hWnd, int nDragWndNo)
{
    emit sig_on_ChangeWndByDrag(hWnd, nDragWndNo);
}

void CVideoWnd::slot_OnStartDragFrame(void *hWnd)
{
    emit sig_onDragFrameStart(hWnd);
}

void CVideoWnd::slot_ColorBtnClicked()
{
    if (m_pColorControl)
        m_pColorControl->show();
}

void CVideoWnd::slot_PtzBtnClicked()
{
    if (m_pPtzControl)
        m_pPtzControl->show();
}

void CVideoWnd::slot_SliderMoved(int value)
{
    // The slider reports a value without a handle, so the active pane is taken as its target.
    emit sig_SliderMoved(d->m_hActiveWnd, value);
}

// An empty handler leaves the event accepted, so Qt does not pass the key on to the parent widget
// as QWidget's own handler would.
void CVideoWnd::keyPressEvent(QKeyEvent *) {}

void CVideoWnd::keyReleaseEvent(QKeyEvent *) {}
