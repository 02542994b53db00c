/*
 * Builds a window from a tab bar and a stack of pages, and keeps the two in step through
 * m_mapTabInfo, which files a name, an icon and perhaps a page under a function id. Construction
 * registers the functions but creates only the home page. Choices made in the tab bar, on the home
 * page or in a live page end in onSelectedFuction, which checks the user's power, fetches the page
 * and shows it. A dropped tab carries its page into another window, and the stack it leaves
 * reports the removal to onWidgetRemoved. Closing runs through closeEvent, which may ask first.
 */
#include "czorvikmainwidget.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "core/oplogrow.h"
#include "core/testseam.h"
#include "shell/chomewidget.h"
#include "shell/cmessagebox.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "shell/framelesswidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cstring>

namespace {
constexpr int kTabBarHeightPx = 80;
constexpr int kEdgeMarginPx = 5;
constexpr int kOpLogout = 2;
constexpr int kDeviceConfigFunction = 13;
// The four monitor pages have the ids 2 to 5. Taking kFirstLive off an id gives the zero-based
// page number, so id 4 is page 2.
constexpr int kFirstLive = 2;
constexpr int kLastLive = 5;

// One row of the table that registerFunctions walks. A row whose condition fails for the current
// user gets neither a home button nor a map entry.
struct Registration
{
    int id;
    // Only marked for translation here; registerFunctions passes it through tr() at run time,
    // because the table is set up before a translator can be installed.
    const char *text;
    // Goes through CStyleManager::picturePath for the tab; the home button's icon is built from
    // styleDir and picture instead.
    const char *icon;
    int group;     // home-page group, -1 for none
    int buttonId;  // id the home button sends
    const char *picture;
    // LocalUserType needs a user type of 0, LocalAccount an account type of 0.
    enum Condition { Always, LocalUserType, LocalAccount } condition;
};

// Order of registration: the home page shows the buttons in this order.
const Registration kRegistrations[] = {
    {6, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Device Manager"), "/buttons/DeviceManager.png", 0, 6, "DeviceManager", Registration::Always},
    {7, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Playback"), "/buttons/PlayBack.png", 0, 7, "PlayBack", Registration::Always},
    {8, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Record Settings"), "/buttons/RecordSettings.png", 0, 8, "RecordSettings", Registration::Always},
    {9, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Log"), "/buttons/Log.png", 0, 9, "Log", Registration::Always},
    {12, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Alarm Info"), "/buttons/AlarmInfo.png", 0, 12, "AlarmInfo", Registration::Always},
    {13, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Device Config"), "/buttons/DeviceConfig.png", 1, 13, "DeviceConfig", Registration::Always},
    {14, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Alarm Config"), "/buttons/AlarmConfig.png", 1, 14, "AlarmConfig", Registration::Always},
    {10, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Tour Config"), "/buttons/TourConfig.png", 1, 10, "TourConfig", Registration::Always},
    {15, QT_TRANSLATE_NOOP("CZorvikMainWidget", "User Manager"), "/buttons/UserManager.png", 1, 15, "UserManager", Registration::LocalUserType},
    {11, QT_TRANSLATE_NOOP("CZorvikMainWidget", "System Config"), "/buttons/SystemConfig.png", 1, 11, "SystemConfig", Registration::Always},
    {50, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Map"), "/buttons/Map.png", 2, 50, "Map", Registration::Always},
    {47, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Decoder"), "/buttons/decoder.png", 2, 47, "decoder", Registration::Always},
    {46, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Backup"), "/buttons/Backup.png", 2, 46, "Backup", Registration::LocalAccount},
    {48, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Batch Upgrade"), "/buttons/BatchUpgrade.png", 2, 48, "BatchUpgrade", Registration::Always},
    {49, QT_TRANSLATE_NOOP("CZorvikMainWidget", "Record Plan"), "/buttons/RecordPlan.png", 2, 49, "RecordPlan", Registration::Always},
};

QIcon skinIcon(const char *path)
{
    return QIcon(CStyleManager::picturePath(QLatin1String(path)));
}

bool isLive(int id)
{
    return id >= kFirstLive && id <= kLastLive;
}
} // namespace

CZorvikMainWidget::CZorvikMainWidget(QWidget *parent, Qt::WindowFlags flags, Zorvik_MainWidgetType type)
    : CZorvikMainBackWidget(parent, flags), m_nMainWidgetType(type)
{
    setObjectName(QStringLiteral("MainWindow"));
    setMouseTracking(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("MainTop"));
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    m_tabBar = new CMainTabBar(this);
    m_tabBar->setTitle(QString());
    // Scaling cuts the height to whole pixels: a scale of 1.25 gives 100, and 1.33 gives 106 from
    // 106.4.
    m_tabBar->setFixedHeight(int(float(kTabBarHeightPx) * CMainIni::GetGuiScale()));
    connect(m_tabBar, &CMainTabBar::dropWidget, this, &CZorvikMainWidget::onDropWidget);
    topLayout->addWidget(m_tabBar);
    outer->addWidget(top);

    auto *centre = new QVBoxLayout;
    // The side margins equal kBorderPx and the bottom one exceeds it, so a press on those edges
    // reaches the window, which resizes, and not a page.
    centre->setContentsMargins(3, 0, 3, 10);
    m_centerLayout = new QStackedLayout;
    m_centerLayout->setContentsMargins(0, 0, 0, 0);
    centre->addLayout(m_centerLayout);
    outer->addLayout(centre);

    m_homeWidget = new CHomeWidget(this);
    m_homeWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Needs the tab bar, the stack and the home page built above. The connections below come
    // later, so signals sent while registering do not reach their slots.
    registerFunctions();

    connect(m_tabBar, &CMainTabBar::selectedFunction, this, &CZorvikMainWidget::onSelectedFuction);
    // An emptied tab bar closes the window by way of closeEvent, so the main window still asks its
    // question.
    connect(m_tabBar, &CMainTabBar::tabIsEmpty, this, &QWidget::close);
    connect(m_centerLayout, &QStackedLayout::widgetRemoved, this, &CZorvikMainWidget::onWidgetRemoved);
    connect(m_homeWidget, &CHomeWidget::selectedFuction, this, &CZorvikMainWidget::onSelectedFuction);
    connect(CGlobalLogic::Instance(), &CGlobalLogic::config, this, &CZorvikMainWidget::onConfig);

    // A sub window does not start the search again.
    if (m_nMainWidgetType == Zorvik_MainWidgetType_Main)
        CFuncWidgetManager::Instance()->startSearchDevicesThread(TestSeam::startupSearchMs(kStartupSearchMs), 0);
}

CZorvikMainWidget::~CZorvikMainWidget()
{
    // Pages belong to the page manager, which hands them to whichever window
    // shows them next; take them out of this window before it goes.
    while (m_centerLayout->count() > 0) {
        // Removing a page shifts the rest down, so index 0 is taken until the stack is empty.
        QWidget *page = m_centerLayout->widget(0);
        m_centerLayout->removeWidget(page);
        // A page left as a child would be deleted with this window while the page manager still
        // keeps it. The home page belongs to this window and goes with it.
        if (page && page != m_homeWidget)
            page->setParent(nullptr);
    }
}

// Fills the home page and m_mapTabInfo for the current user. Only Home gets a tab at once; the
// other entries hold no page until onSelectedFuction opens them.
void CZorvikMainWidget::registerFunctions()
{
    Kestrin_UserInfo user;
    std::memset(&user, 0, sizeof user);
    CGlobalLogic::Instance()->getCurrentUser(&user);

    addFunction(0, tr("Home"), skinIcon("/buttons/Home.png"), true, false);

    const QString monitor = tr("Monitor");
    m_homeWidget->appendButton(0, monitor, monitor, skinIcon("/buttons/Monitor.png"), 1, QStringLiteral("Monitor"));
    // Page 0 becomes id 2 with the name "Monitor(1)", page 3 becomes id 5 with "Monitor(4)".
    for (int page = 0; page < 4; ++page)
        addFunction(kFirstLive + page, monitor + QStringLiteral("(%1)").arg(page + 1), skinIcon("/buttons/Monitor.png"),
                    false, true);

    for (const Registration &r : kRegistrations) {
        if (r.condition == Registration::LocalUserType && user.type != 0)
            continue;
        if (r.condition == Registration::LocalAccount && user.accountType != 0)
            continue;
        const QString text = tr(r.text);
        const QIcon icon = skinIcon(r.icon);
        m_homeWidget->appendButton(r.group, text, text,
                                   QIcon(CStyleManager::styleDir + QLatin1String("/buttons/") + QLatin1String(r.picture)
                                         + QLatin1String(".png")),
                                   r.buttonId, QString::fromLatin1(r.picture));
        addFunction(r.id, text, icon, false, true);
    }
}

// Files an entry for a function and returns the number it is filed under. Except for the home page
// at id 0 the entry has no page yet. Without addTabNow neither the tab bar nor the stack is
// touched.
int CZorvikMainWidget::addFunction(int id, const QString &name, const QIcon &icon, bool addTabNow, bool canClose)
{
    sTabInfo info;
    info.index = id;
    info.name = name;
    info.icon = icon;
    info.bCanClose = canClose;
    info.widgetContent = id == 0 ? m_homeWidget : nullptr;
    int index = id;
    if (addTabNow) {
        index = m_tabBar->addTab(name, icon, canClose, info.widgetContent, id);
        if (info.widgetContent)
            m_centerLayout->addWidget(info.widgetContent);
    }
    // With a tab added, the number the tab bar returned becomes the key, and selections must use
    // that number.
    info.index = index;
    m_mapTabInfo.insert(index, info);
    return index;
}

// Like addFunction, but for a page that already exists, as when a tab arrives from another window.
// The insert at the end replaces the pageless entry that registerFunctions filed under the same
// key.
int CZorvikMainWidget::addFunctionWidget(QWidget *page, const QString &name, const QIcon &icon, bool addTabNow,
                                         bool canClose, int id)
{
    sTabInfo info;
    info.index = id;
    info.name = name;
    info.icon = icon;
    info.bCanClose = canClose;
    info.widgetContent = page;
    // The page manager counts live pages from 0, so id 5 is reported as 3.
    if (isLive(id))
        CFuncWidgetManager::Instance()->SetRealPlayWidgetShowed(id - kFirstLive, true);
    int index = id;
    // Adding the page to this stack also makes it a child of this window and takes it out of the
    // stack it was in.
    if (addTabNow) {
        index = m_tabBar->addTab(name, icon, canClose, page, id);
        if (page)
            m_centerLayout->addWidget(page);
    }
    info.index = index;
    m_mapTabInfo.insert(index, info);
    return index;
}

QWidget *CZorvikMainWidget::currentPage() const
{
    return m_centerLayout->currentWidget();
}

// Brings the function's page to the front, opening its tab if needed. An unregistered id or a
// missing power ends the call before any page is fetched.
void CZorvikMainWidget::onSelectedFuction(int id)
{
    if (isMinimized())
        showNormal();
    if (m_tabBar->tabCount() == 0)
        hide();
    auto it = m_mapTabInfo.find(id);
    if (it == m_mapTabInfo.end())
        return;
    CFuncWidgetManager *pages = CFuncWidgetManager::Instance();
    if (!pages->GetUserPower(id)) {
        FancyMessageBox::showMessage(tr("No Power!"));
        return;
    }
    m_tabBar->setCurrentIndex(id);
    // Fetched on the first selection and kept in the entry, so later selections reuse the same
    // page.
    if (!it->widgetContent)
        it->widgetContent = pages->getFuncWidget(id);
    if (!m_tabBar->hasTab(id))
        m_tabBar->addTab(it->name, it->icon, true, it->widgetContent, id);
    if (QWidget *page = it->widgetContent) {
        // A page that has moved to another window is not in this stack any more; adding it brings
        // it back here.
        if (m_centerLayout->indexOf(page) < 0)
            m_centerLayout->addWidget(page);
        m_centerLayout->setCurrentWidget(page);
        // onWidgetRemoved is told only a stack position, so the id shown there is noted for it.
        m_mapWidgetTransfer.insert(m_centerLayout->indexOf(page), id);
        if (isLive(id)) {
            // Connected once from this window; other windows that showed the
            // page keep their own connection.
            const int signalIndex = page->metaObject()->indexOfSignal("emitGotoFunctionWidget(int)");
            // The page is known here only as a QWidget, so the signal is looked up by name; one
            // without it is left unconnected.
            if (signalIndex >= 0) {
                // Dropping the old connection first keeps just one. Otherwise, after three
                // selections, one signal would run the slot three times.
                disconnect(page, SIGNAL(emitGotoFunctionWidget(int)), this, SLOT(onSelectedFuction(int)));
                connect(page, SIGNAL(emitGotoFunctionWidget(int)), this, SLOT(onSelectedFuction(int)));
            }
        }
    }
}

// Type 0 opens a new sub window for the tab; type 1 takes the tab into this window.
void CZorvikMainWidget::onDropWidget(sTabInfo tab, int type)
{
    if (type == 0) {
        // The page, name and icon come from this window's own entry, not from the tab passed in;
        // an unknown index opens nothing.
        const auto it = m_mapTabInfo.constFind(tab.index);
        if (it == m_mapTabInfo.constEnd())
            return;
        const sTabInfo entry = *it;
        const bool hasFrame = CMainIni::isHasFrame();
        auto *window = new CZorvikMainWidget(nullptr,
                                             hasFrame ? Qt::WindowFlags() : Qt::WindowFlags(Qt::FramelessWindowHint),
                                             Zorvik_MainWidgetType_Sub);
        CFuncWidgetManager::Instance()->addZorvikMainWidget(window);
        window->setWindowTitle(QCoreApplication::applicationName());
        window->setMinimumSize(CMainIni::minimizeSize());
        // The window's top left corner goes to the pointer. The last size is used unless its width
        // or height is zero or less, in which case the minimum applies.
        window->setGeometry(QRect(QCursor::pos(), CMainIni::lastSize().isEmpty() ? CMainIni::minimizeSize()
                                                                                  : CMainIni::lastSize()));
        window->showNormal();
        // The tab and page must be in the new window before the selection, which makes the page
        // current and fetches one if the entry had none.
        const int id = window->addFunctionWidget(entry.widgetContent, entry.name, entry.icon, true, true, tab.index);
        window->onSelectedFuction(id);
    } else if (type == 1) {
        if (!m_tabBar->isDropOnMine())
            return;
        // Here the page is taken from the tab itself, since this window's own entry may hold none.
        const int id = addFunctionWidget(tab.widgetContent, tab.name, tab.icon, true, true, tab.index);
        m_tabBar->dropedTab(id);
    }
}

// Closes the tab of a page that left the stack. A position with no noted id, or one already
// cleared, is ignored.
void CZorvikMainWidget::onWidgetRemoved(int position)
{
    const int id = m_mapWidgetTransfer.value(position, -1);
    if (id < 0)
        return;
    m_tabBar->closeTab(id, false);
    // Clearing the note keeps a second removal at this position from closing the same tab again.
    m_mapWidgetTransfer[position] = -1;
}

// Each window listens to the same global signal, so only the active one answers; otherwise they
// would all open the page.
void CZorvikMainWidget::onConfig(long deviceId)
{
    if (QApplication::activeWindow() != this)
        return;
    onSelectedFuction(kDeviceConfigFunction);
    // The call goes by name because the page's class is not known here; the page must offer an
    // invokable selectDevice taking a long.
    if (QWidget *page = CFuncWidgetManager::Instance()->getFuncWidget(kDeviceConfigFunction))
        QMetaObject::invokeMethod(page, "selectDevice", Q_ARG(long, deviceId));
}

// Other activations, such as the one for the context menu, are left alone.
void CZorvikMainWidget::OnSystemTrayClicked(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
        activateWindow();
        showNormal();
    }
}

// Value 0 sends the windows their close events, so the operator can still decline in the main
// window.
void CZorvikMainWidget::onCommand(int value)
{
    if (value == 0)
        QApplication::closeAllWindows();
}

int CZorvikMainWidget::isMainWidgetAndNeedClose()
{
    if (m_nMainWidgetType == Zorvik_MainWidgetType_Sub)
        return CMainTabBar::kCloseSubWindow;
    const QString app = CAppVersionInfo::Instance()->versionInfo().strAppName;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the translated text
    // is not replaced in turn.
    const int answer = CMessageBox::question(this, tr("Prompt"),
                                             QStringLiteral("%1 %2?").arg(tr("Do you want to close"), app),
                                             tr("Yes"), tr("No"));
    // Only "Yes" confirms: a box closed without an answer keeps the window.
    return answer == 0 ? CMainTabBar::kCloseConfirmed : CMainTabBar::kCloseDeclined;
}

void CZorvikMainWidget::writeLogoutRow()
{
    CSqlLogManager::Instance()->writeLog(OpLogRow::operation(kOpLogout, -1, -1));
}

// Declining keeps the window open and its tabs untouched. Otherwise the tab bar learns the answer
// before the event is accepted.
void CZorvikMainWidget::closeEvent(QCloseEvent *event)
{
    const int r = isMainWidgetAndNeedClose();
    if (r == CMainTabBar::kCloseDeclined) {
        event->ignore();
        return;
    }
    // Only the main window can return this value, so closing a sub window writes no logout row.
    if (r == CMainTabBar::kCloseConfirmed)
        writeLogoutRow();
    m_tabBar->onCloseZorvikMainWidget(r);
    event->accept();
}

// States 1, 2 and 4 go through the tab bar's setMaxWindow; others, such as 0, show the window at
// its normal size.
void CZorvikMainWidget::showWndStatus(int state)
{
    if (!m_tabBar)
        return;
    if (state == 1 || state == 2 || state == 4) {
        m_tabBar->setMaxWindow(true);
        show();
    } else {
        showNormal();
    }
}

// Sets dir and the cursor for a pointer given in screen coordinates. Each band is six pixels wide,
// both ends included: a window 800 wide starting at x 100 ends at 899, so its bands are 100 to 105
// and 894 to 899.
void CZorvikMainWidget::region(const QPoint &globalPos)
{
    const QPoint tl = mapToGlobal(rect().topLeft());
    const QPoint rb = mapToGlobal(rect().bottomRight());
    const int x = globalPos.x();
    const int y = globalPos.y();
    const auto near = [](int v, int from, int to) { return v >= from && v <= to; };
    const bool nearLeft = near(x, tl.x(), tl.x() + kEdgeMarginPx);
    const bool nearRight = near(x, rb.x() - kEdgeMarginPx, rb.x());
    const bool nearTop = near(y, tl.y(), tl.y() + kEdgeMarginPx);
    const bool nearBottom = near(y, rb.y() - kEdgeMarginPx, rb.y());
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Corners are tested before edges, because a point in a corner also matches both of its edges
    // and would otherwise count as just one.
    if (nearLeft && nearTop) {
        dir = LEFTTOP;
        shape = Qt::SizeFDiagCursor;
    } else if (nearRight && nearBottom) {
        dir = RIGHTBOTTOM;
        shape = Qt::SizeFDiagCursor;
    } else if (nearLeft && nearBottom) {
        dir = LEFTBOTTOM;
        shape = Qt::SizeBDiagCursor;
    } else if (nearRight && nearTop) {
        dir = RIGHTTOP;
        shape = Qt::SizeBDiagCursor;
    } else if (nearLeft) {
        dir = LEFT;
        shape = Qt::SizeHorCursor;
    } else if (nearRight) {
        dir = RIGHT;
        shape = Qt::SizeHorCursor;
    } else if (nearTop) {
        dir = UP;
        shape = Qt::SizeVerCursor;
    } else if (nearBottom) {
        dir = DOWN;
        shape = Qt::SizeVerCursor;
    } else {
        dir = NONE;
    }
    setCursor(shape);
}

void CZorvikMainWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setBrush(Qt::transparent);
    painter.setPen(CStyleManager::color(3));
    // The rectangle is one pixel larger on each side, so its straight lines fall outside the
    // window and only the corner arcs can show.
    painter.drawRoundedRect(rect().adjusted(-1, -1, 1, 1), 5, 5);
    QWidget::paintEvent(event);
}

void CZorvikMainWidget::resizeEvent(QResizeEvent *event)
{
    // A mask does not follow the window's size, so it is set anew on each resize; a window with a
    // system frame gets none.
    if (!CMainIni::isHasFrame())
        BoxDialog::applyRoundedMask(this, CMainIni::currentZorvikMainWidgetArcR());
    QWidget::resizeEvent(event);
}
