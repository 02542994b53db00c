/*
 * Pages are built on demand: getFuncWidget looks an id up in a map of guarded pointers, calls
 * createPage when the entry is empty, and answers later requests from the map. Pages start
 * parentless and are taken in by the window that shows them, so one without a parent is the
 * manager's to delete. Four flags, kept apart from the map, record which live view pages are in
 * use. The constructor ties gateway signals, tray icon and tab bar hooks to this object; the
 * destructor withdraws the hooks and ends the search before it deletes windows, then leftover
 * pages.
 */
#include "cfuncwidgetmanager.h"
#include "core/threadjoin.h"

#include "alarms/calarmpreviewframe.h"
#include "alarms/calarmconfigwidget.h"
#include "alarms/calarminfowidget.h"
#include "core/cappversioninfo.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "decoder/cdeccofingpanel.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devices/cmodelmanager.h"
#include "devices/csearchdevicethread.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "devices/upgrade/cbatchupgradewidget.h"
#include "e-map/cemapwidget.h"
#include "liveview/ccapturedialog.h"
#include "liveview/tour/ctourinfolist.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "settings/cbackupwidget.h"
#include "settings/crecordsettings.h"
#include "settings/csystemconfigwidget.h"
#include "settings/recordplan/crecordplanwidget.h"
#include "settings/cusermanagewidget.h"
#include "logs/cloginfowidget.h"
#include "playback/cplaybackwidget.h"
#include "shell/cdesktopinfotipwidget.h"
#include "shell/cmycloudwidget.h"
#include "shell/cplaceholderpage.h"
#include "shell/cstylemanager.h"
#include "shell/czorvikmainwidget.h"
#include "shell/fancymessagebox.h"
#include "shell/maintabbar.h"

#include <QAction>
#include <QFile>
#include <QMenu>

CFuncWidgetManager *CFuncWidgetManager::s_this = nullptr;

namespace {
// The live ids must stay consecutive and as many as kLivePages: an id minus kFirstLivePage indexes
// the shown flags directly, so Widget_Monitor3 (4) is page 2. Widget_Monitor (1) is outside the
// range and stands for whichever live page is free.
constexpr int kFirstLivePage = Widget_Monitor1;
constexpr int kLastLivePage = Widget_Monitor4;
constexpr int kRightEmap = 7; // the map right sits between alarm config and client config

bool isLivePage(int id)
{
    return id >= kFirstLivePage && id <= kLastLivePage;
}

// Titles of the pages that stand in for subsystems not in this build.
QString placeholderTitle(int id)
{
    switch (id) {
    case Widget_RecordSettings: return CFuncWidgetManager::tr("Record Settings");
    case Widget_TourConfig: return CFuncWidgetManager::tr("Tour Config");
    case Widget_SystemConfig: return CFuncWidgetManager::tr("System Config");
    case Widget_UserManager: return CFuncWidgetManager::tr("User Manager");
    case Widget_Backup: return CFuncWidgetManager::tr("Backup");
    case Widget_DecodeTVWall: return CFuncWidgetManager::tr("Decoder");
    case Widget_RecordPlan: return CFuncWidgetManager::tr("Record Plan");
    case Widget_Map: return CFuncWidgetManager::tr("Map");
    case Widget_AlarmPreviewFrame: return CFuncWidgetManager::tr("Alarm Preview");
    default: return {};
    }
}
} // namespace

// ===========================================================================
// Life
// ===========================================================================
CFuncWidgetManager *CFuncWidgetManager::Instance()
{
    if (!s_this)
        s_this = new CFuncWidgetManager;
    return s_this;
}

void CFuncWidgetManager::Uninstance()
{
    // s_this is cleared after the delete, so code that calls Instance() during the teardown
    // reaches this object instead of creating a second one.
    delete s_this;
    s_this = nullptr;
}

CFuncWidgetManager::CFuncWidgetManager()
{
    _captureDialog = new CCaptureDialog(nullptr);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::capturePicture, this, &CFuncWidgetManager::onPictureCaptured);
    connect(gateway, &CGlobalLogic::showVideoPicture, this, &CFuncWidgetManager::onShowVideoPicture);

    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/icons/zorvik.png"))));
    m_trayIcon->setToolTip(CAppVersionInfo::Instance()->versionInfo().strAppName);
    m_trayMenu = new QMenu;
    // Read once, at construction. With alarm tips off the action is never made and its pointer
    // stays null, which onSetActionText checks. The menu actions are connected signal to signal:
    // the manager only passes them on to its listeners.
    if (CMainIni::isShowAlarmTips()) {
        m_actionHideAlarmTip = m_trayMenu->addAction(tr("Hide alarm tip"));
        connect(m_actionHideAlarmTip, &QAction::triggered, this, &CFuncWidgetManager::setAlarmTipWidget);
    }
    QAction *quit = m_trayMenu->addAction(tr("Quit"));
    connect(quit, &QAction::triggered, this, &CFuncWidgetManager::closeAllWidget);
    m_trayIcon->setContextMenu(m_trayMenu);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &CFuncWidgetManager::activated);

    // The tab bar closes and resets pages through the manager.
    MainTabBar::PageHooks hooks;
    hooks.resetFuncWidget = [](int id) { CFuncWidgetManager::Instance()->resetFuncWidget(id); };
    hooks.isRealPlayWidgetShowed = [](int page) { return CFuncWidgetManager::Instance()->IsRealPlayWidgetShowed(page); };
    // The tab bar counts pages from 0, so page 2 becomes id 4. existingFuncWidget is used so that
    // counting previews does not build the page; one not made yet counts as 0.
    hooks.realPreviewWndCount = [](int page) {
        const auto *live =
            qobject_cast<CRealPlayWidget *>(CFuncWidgetManager::Instance()->existingFuncWidget(kFirstLivePage + page));
        return live ? live->GetRealPreviewWndCount() : 0;
    };
    hooks.closeAlarmPreviewFrame = [] { CFuncWidgetManager::Instance()->closeAlarmPreviewFrame(); };
    hooks.closeAllSubZorvikMainWidget = [] { CFuncWidgetManager::Instance()->closeAllSubZorvikMainWidget(); };
    MainTabBar::setPageHooks(std::move(hooks));
}

CFuncWidgetManager::~CFuncWidgetManager()
{
    // The hooks call Instance(), which creates a manager when there is none, so they have to be
    // withdrawn before this one goes.
    MainTabBar::setPageHooks({});
    // The thread is a child, deleted by QObject after this body. Qt aborts the program when a
    // running QThread is destroyed, so it must have ended by then.
    stopSearchThread();
    qDeleteAll(m_subMainWidgetList);
    m_subMainWidgetList.clear();
    // Pages still in a window go with that window.  The capture dialog and
    // the menu have no parent.
    releasePages();
    delete _captureDialog;
    delete m_trayMenu;
}

// ===========================================================================
// Pages
// ===========================================================================
QWidget *CFuncWidgetManager::createPage(int id)
{
    switch (id) {
    case Widget_Monitor1:
    case Widget_Monitor2:
    case Widget_Monitor3:
    case Widget_Monitor4:
        // Gives each live page its own range of window numbers: page 0 starts at 0,
        // Widget_Monitor3 at 2 * kWindowsPerPage.
        return new CRealPlayWidget(nullptr, (id - kFirstLivePage) * CRealPlayWidget::kWindowsPerPage);
    case Widget_MyCloud:
        return new CMyCloudWidget(nullptr);
    case Widget_DeviceConfig:
        return new CDeviceConfigWidget(nullptr);
    case Widget_UserManager:
        return new CUserManageWidget(nullptr);
    case Widget_SystemConfig:
        return new CSystemConfigWidget(nullptr);
    case Widget_LogManager:
        return new CLogInfoWidget(nullptr);
    case Widget_Backup:
        return new CBackupWidget(nullptr);
    case Widget_RecordPlan:
        return new CRecordPlanWidget(nullptr);
    case Widget_RecordSettings:
        return new CRecordSettings(nullptr);
    case Widget_DeviceManager:
        return new CDeviceManagerWidget(nullptr);
    case Widget_BatchUpgrade:
        return new CBatchUpgradeWidget(nullptr);
    case Widget_Map:
        return new CEMapWidget(nullptr);
    case Widget_DecodeTVWall:
        return new CDecCofingPanel(nullptr);
    case Widget_TourConfig:
        return new CTourInfoList(nullptr);
    case Widget_AlarmPreviewFrame:
        return new CAlarmPreviewFrame(nullptr, 1);
    case Widget_Playback:
        return new CPlaybackWidget(nullptr, CDisplayWidget::kPlaybackBase);
    case Widget_AlarmInfo:
        return new CAlarmInfoWidget(nullptr);
    case Widget_AlarmConfig:
        return new CAlarmConfigWidget(nullptr);
    case Widget_DesktopAlarmTip: {
        auto *tip = new CDesktopInfoTipWidget(nullptr);
        connect(CModelManager::Instance(), &CModelManager::updateUnprocessedAlarmNum, tip,
                &CDesktopInfoTipWidget::onUpdateUnprocessedInfoNum);
        return tip;
    }
    default: {
        const QString title = placeholderTitle(id);
        if (title.isEmpty())
            return nullptr;
        return new CPlaceholderPage(id, title, nullptr);
    }
    }
}

QWidget *CFuncWidgetManager::getFuncWidget(int functionId)
{
    // Set even when the page already exists: one freed earlier by resetFuncWidget is in use again
    // as soon as it is asked for.
    if (isLivePage(functionId))
        _bRealPlayWidgetShown[size_t(functionId - kFirstLivePage)] = true;
    // operator[] inserts an empty pointer for a new id. A QPointer turns null when its widget is
    // destroyed, so a page that went with its window is made afresh here instead of being returned
    // dangling.
    QPointer<QWidget> &page = m_pages[functionId];
    if (!page) {
        page = createPage(functionId);
        if (!page) {
            // Takes back the entry just inserted, so ids without a page do not pile up. The
            // reference is dead from here on and must not be used.
            m_pages.remove(functionId);
            return nullptr;
        }
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The desktop tip needs the alarm list behind it.
        if (functionId == Widget_DesktopAlarmTip && !m_pages.value(Widget_AlarmInfo)) {
            // Recurses once, for a different id. QMap leaves existing nodes in place on insertion,
            // so the reference held above stays valid. The list is hidden because only the tip was
            // asked for.
            if (QWidget *alarms = getFuncWidget(Widget_AlarmInfo))
                alarms->hide();
        }
    }
    return page;
}

void CFuncWidgetManager::releasePages()
{
    // The alarm preview is a window of its own that no window shows; the
    // other pages are parentless once the windows that showed them closed.
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        // The delete nulls the QPointer but leaves the map entry, so the loop is undisturbed and a
        // later getFuncWidget builds a new page.
        if (QWidget *page = it.value(); page && !page->parent())
            delete page;
    }
}

QWidget *CFuncWidgetManager::existingFuncWidget(int functionId) const
{
    return m_pages.value(functionId);
}

// Finds and reserves a free live page in one step, answering its index and not a function id. With
// pages 0 and 1 shown it returns 2 and marks it; the next call gives 3, the one after that -1.
int CFuncWidgetManager::getUserfulFuncWidget(int functionId)
{
    if (functionId != Widget_Monitor)
        return -1;
    for (int i = 0; i < kLivePages; ++i)
        if (!_bRealPlayWidgetShown[size_t(i)]) {
            _bRealPlayWidgetShown[size_t(i)] = true;
            return i;
        }
    return -1;
}

// Frees only the flag, so getUserfulFuncWidget can hand the page out again; the widget stays in
// the map. The id comes back unchanged.
int CFuncWidgetManager::resetFuncWidget(int functionId)
{
    if (isLivePage(functionId))
        _bRealPlayWidgetShown[size_t(functionId - kFirstLivePage)] = false;
    return functionId;
}

// Takes a page index from 0 to 3, not a function id. Other values are ignored here and count as
// not shown in IsRealPlayWidgetShowed.
void CFuncWidgetManager::SetRealPlayWidgetShowed(int page, bool shown)
{
    if (page >= 0 && page < kLivePages)
        _bRealPlayWidgetShown[size_t(page)] = shown;
}

bool CFuncWidgetManager::IsRealPlayWidgetShowed(int page) const
{
    return page >= 0 && page < kLivePages && _bRealPlayWidgetShown[size_t(page)];
}

int CFuncWidgetManager::requiredRight(int functionId)
{
    // Ids 1 to 5, the general monitor entry and the four live pages, share one right. Ids without
    // a case below give -1, which GetUserPower grants without asking the gateway.
    if (functionId >= Widget_Monitor && functionId <= kLastLivePage)
        return UserRight_MonitorProj;
    switch (functionId) {
    case Widget_DeviceManager: return UserRight_DeviceManger;
    case Widget_Playback: return UserRight_Playback;
    case Widget_RecordSettings: return UserRight_Record;
    case Widget_LogManager: return UserRight_ClientLog;
    case Widget_SystemConfig: return UserRight_ClientConfig;
    case Widget_DeviceConfig: return UserRight_DeviceConfig;
    case Widget_AlarmConfig: return UserRight_AlarmConfig;
    case Widget_Map: return kRightEmap;
    default: return -1;
    }
}

bool CFuncWidgetManager::GetUserPower(int functionId)
{
    const int right = requiredRight(functionId);
    return right < 0 || CGlobalLogic::Instance()->getUserPower(right);
}

// ===========================================================================
// Windows
// ===========================================================================
bool CFuncWidgetManager::addZorvikMainWidget(CZorvikMainWidget *window)
{
    m_subMainWidgetList.append(window);
    return true;
}

bool CFuncWidgetManager::closeAllSubZorvikMainWidget()
{
    // Only windows of the sub type are deleted. One of another type stays alive but leaves the
    // list, so the destructor will not delete it either.
    for (CZorvikMainWidget *w : std::as_const(m_subMainWidgetList))
        if (w && w->getCurrentWidgetType() == Zorvik_MainWidgetType_Sub)
            delete w;
    m_subMainWidgetList.clear();
    return true;
}

bool CFuncWidgetManager::closeAlarmPreviewFrame()
{
    // Closing the preview as its title bar does stops every busy pane.
    if (auto *preview = qobject_cast<CAlarmPreviewFrame *>(existingFuncWidget(Widget_AlarmPreviewFrame)))
        preview->on_closed_slots();
    // Looked up, not requested, so that closing pop-ups never creates the map page; qobject_cast
    // passes a null on.
    if (auto *map = qobject_cast<CEMapWidget *>(existingFuncWidget(Widget_Map)))
        map->closeAllPopWidget();
    return true;
}

// ===========================================================================
// LAN search
// ===========================================================================
CSearchDeviceThread *CFuncWidgetManager::getSearchThread()
{
    if (!m_threadSearchDevice)
        m_threadSearchDevice = new CSearchDeviceThread(this);
    return m_threadSearchDevice;
}

bool CFuncWidgetManager::startSearchDevicesThread(int timeoutMs, int searchType)
{
    CSearchDeviceThread *thread = getSearchThread();
    thread->exit(0);
    thread->setTimeOut(timeoutMs);
    thread->setSearchType(static_cast<tagKestrin_SearchDeviceType>(searchType));
    thread->start(QThread::InheritPriority);
    return true;
}

void CFuncWidgetManager::stopSearchThread()
{
    if (m_threadSearchDevice)
        ThreadJoin::wait(m_threadSearchDevice);
}

// ===========================================================================
// Snapshots
// ===========================================================================
void CFuncWidgetManager::onPictureCaptured(long deviceId, int channel, int value, const QString &path)
{
    // A snapshot arriving while the dialog is already open for another one is
    // kept without asking; asking again would throw it away.
    if (_captureDialog->isVisible())
        return;
    if (_captureDialog->setImage(deviceId, channel, value, path) < 0) {
        FancyMessageBox::showMessage(tr("load picture failed"));
        if (!path.isEmpty())
            QFile::remove(path);
        return;
    }
    // exec() runs its own event loop, so another snapshot can enter this slot while the dialog is
    // open; hence the visibility test at the top. Accepting keeps the file, any other way of
    // closing deletes it.
    if (_captureDialog->exec() != QDialog::Accepted && !path.isEmpty())
        QFile::remove(path);
}

void CFuncWidgetManager::onShowVideoPicture(int, char *, ulong, int, int, int) {}

void CFuncWidgetManager::onSetActionText(const QString &text)
{
    if (m_actionHideAlarmTip)
        m_actionHideAlarmTip->setText(text);
}
