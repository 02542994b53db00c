/*
 * Builds the tab strip of a main window and lets tabs move between windows by drag and drop.
 * CMainTab shows one function, shrinks its text to fit and turns a mouse drag into signals.
 * CMainTabBar keeps the tabs by function id and splits them into a shown and a hidden list, with
 * m_nShowItemLenth tracking the width the shown ones take. User choices leave the bar as signals
 * such as selectedFunction and dropWidget, while page state is queried and reset through hooks
 * shared by the whole process. The hooks therefore have to be set before a bar closes tabs or
 * records live pages.
 */
#include "maintabbar.h"

#include "core/cappversioninfo.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/userpath.h"
#include "devices/cmodelmanager.h"
#include "shell/caboutdialog.h"
#include "shell/windowplacement.h"
#include "shell/cdesktopinfotipwidget.h"
#include "shell/cmessagebox.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QBitmap>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QPainter>
#include <QSignalMapper>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kTabFaceHeightPx = 75;
constexpr int kTabCloseSidePx = 20;
constexpr int kWrappedIconSidePx = 35;
// A tab name too long for its tab takes a smaller font, down to these.
constexpr qreal kSmallestTabFontPt = 6.5;
constexpr qreal kTabFontStepPt = 0.5;
constexpr int kSmallestTabFontPx = 9;
constexpr int kBarTopMarginPx = 5;            // unscaled
constexpr int kBarRightMarginPx = 90;         // room for the window buttons
constexpr int kMoreButtonWidthPx = 20;
constexpr int kMoreButtonHeightPx = 40;
constexpr int kMenuLeftShiftPx = 40;
constexpr int kUpdateButtonSidePx = 22;
constexpr int kSmallButtonSidePx = 20;
constexpr int kSmallIconSidePx = 18;
constexpr int kWindowButtonSidePx = 18;
constexpr QSize kGapFrameSize{15, 20};        // unscaled
constexpr QSize kDragPictureSize{320, 180};
constexpr int kDragIconSidePx = 50;
constexpr int kMainTitleBeginColorId = 11;
constexpr int kMainTitleEndColorId = 12;

// Function ids with their own video to stop when their tab goes.
constexpr int kFirstLivePageId = 2;
constexpr int kLastLivePageId = 5;
constexpr int kPlaybackId = 7;

// The help button is created only while the current language has this name.
const char *const kHelpLanguage = "SimpChinese";

// Formats of device-tree, record-list and video-window drags: never a tab.
const char *const kForeignFormats[] = {"application/x-qabstractitemmodeldatalist", "recordChannel_id",
                                       "realplayChannel_id", "exchangeChannel_id"};

// The product is cut to whole pixels, not rounded: 75 at a GUI scale of 1.25 is 93.75 and gives
// 93.
int scaled(int designPx)
{
    return int(float(designPx) * CMainIni::GetGuiScale());
}

QSize scaledSquare(int designPx)
{
    const int side = scaled(designPx);
    return QSize(side, side);
}

QString skinPicture(const char *relative)
{
    return CStyleManager::picturePath(QLatin1String(relative));
}

// The hooks and the two runners are function-local statics, so they come into being at first use
// and may be set before a bar exists. One instance serves the whole process, and setting it
// replaces the earlier value for all bars at once.
MainTabBar::PageHooks &hooks()
{
    static MainTabBar::PageHooks h;
    return h;
}

MainTabBar::MenuRunner &menuRunner()
{
    static MainTabBar::MenuRunner r;
    return r;
}

MainTabBar::DragRunner &dragRunner()
{
    static MainTabBar::DragRunner r;
    return r;
}

Qt::DropAction runDrag(QDrag *drag)
{
    // Link and target-move are offered besides copy and move because a receiving bar answers a tab
    // with one of these two, which finishDrag leaves alone.
    if (!dragRunner())
        return drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction | Qt::TargetMoveAction);
    const Qt::DropAction result = dragRunner()(drag);
    drag->deleteLater(); // as the real drag does
    return result;
}

} // namespace

// --- shared pieces ------------------------------------------------------------------

namespace MainTabBar {

// With the default limits "Remote Configuration" (20 characters) breaks at its space at position
// 6. "View Configuration" stays whole, since its only space is at position 4, before the first
// position tried. The result also tells setTabInfo to use the smaller icon.
bool wrapTabName(QString &name, int minLength, int minBreakPos)
{
    if (name.size() < minLength)
        return false;
    for (qsizetype i = minBreakPos; i < name.size(); ++i) {
        if (name.at(i).isSpace()) {
            name.insert(i, QLatin1Char('\n'));
            return true;
        }
    }
    return false;
}

void setPageHooks(PageHooks h)
{
    hooks() = std::move(h);
}

const PageHooks &pageHooks()
{
    return hooks();
}

void recordLivePages()
{
    CGlobalData *data = CGlobalData::Instance();
    for (int page = 0; page < CGlobalData::kLivePages; ++page) {
        const bool shown = hooks().isRealPlayWidgetShowed && hooks().isRealPlayWidgetShowed(page);
        data->SetRealWidgetShowed(page, shown);
        // The pane count is asked for and stored only for a page that is shown; for the others
        // just the shown flag is written.
        if (shown)
            data->SetRealWidgetPlayWndCount(page, hooks().realPreviewWndCount ? hooks().realPreviewWndCount(page) : 0);
    }
}

// The live pages are recorded first, before the event loop is told to end. QCoreApplication::exit
// returns to its caller, so code after a call to this function still runs.
void restartApplication()
{
    recordLivePages();
    Kestrin_UserInfo user{};
    // Without a logged-in user there is no user folder to write into.
    if (CGlobalLogic::Instance()->getCurrentUser(&user) > 0) {
        const QString userDir = UserPath::userFolder(CMainIni::programDir(), LocalText::readField(user.name));
        // A missing setting counts as false, and then no preview file is written.
        if (CIniFile(userDir + QLatin1String("/config.ini")).boolValue(QStringLiteral("Monitor/ResumePreview"), false))
            save_resume_preview(userDir);
    }
    QCoreApplication::exit(CMainTabBar::kRestartExitCode);
}

void setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}

QAction *runMenu(QMenu *menu, const QPoint &globalPos)
{
    if (menuRunner())
        return menuRunner()(menu, globalPos);
    return menu->exec(globalPos);
}

void setDragRunner(DragRunner runner)
{
    dragRunner() = std::move(runner);
}

} // namespace MainTabBar

// --- CMainTab -----------------------------------------------------------------------

CMainTab::CMainTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainTab"));
    // With drops refused here, a drag over a tab is offered to the bar behind it, which is where
    // answerDrop decides.
    setAcceptDrops(false);
    setCursor(Qt::PointingHandCursor);

    btn = new QToolButton(this);
    btn->setCheckable(true);
    btn->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btn->setFixedHeight(scaled(kTabFaceHeightPx));
    btn->setObjectName(QStringLiteral("MainTapButton"));
    // The face covers the whole tab, so the tab watches its presses and
    // moves to start a drag.
    btn->installEventFilter(this);

    // The close button stays out of the layout so that it can lie over the face; resizeEvent
    // places it in the top right corner.
    btnClose = new QToolButton(this);
    btnClose->setObjectName(QStringLiteral("TabCloseButton"));
    btnClose->setFixedSize(scaledSquare(kTabCloseSidePx));
    btnClose->setIcon(QIcon(skinPicture("/buttons/tab_close.png")));
    btnClose->setIconSize(scaledSquare(kTabCloseSidePx));
    btnClose->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(btn);

    connect(btn, &QToolButton::clicked, this, &CMainTab::clicked);
    connect(btn, &QToolButton::toggled, this, &CMainTab::onToggled);
    connect(btnClose, &QToolButton::clicked, this, &CMainTab::onClosed);
}

// Text, icon and icon size go to the face before fitText, which measures exactly these. A wrapped
// name gets the smaller icon so that two lines of text find room under it.
void CMainTab::setTabInfo(const sTabInfo &info, bool wrapped)
{
    btn->setText(info.name);
    btn->setIcon(info.icon);
    const int iconSide = wrapped ? scaled(kWrappedIconSidePx) : CMainIni::currentMainTabBarFunctionButtonIconSize();
    btn->setIconSize(QSize(iconSide, iconSide));
    m_tabInfo = info;
    fitText();
}

// Whether the face shows its text whole in `font`: every line as wide as the
// face allows, the lines under the icon as high as it allows (the style's
// frame and padding around them).
bool CMainTab::faceHolds(const QFont &font) const
{
    const QFontMetrics metrics(font);
    const QStringList lines = btn->text().split(QLatin1Char('\n'));
    int textWidth = 0;
    for (const QString &line : lines)
        textWidth = qMax(textWidth, metrics.horizontalAdvance(line));
    const int textHeight = metrics.size(Qt::TextShowMnemonic, btn->text()).height();
    QStyleOptionToolButton option;
    option.initFrom(btn);
    option.font = font;
    option.text = btn->text();
    option.icon = btn->icon();
    option.iconSize = btn->iconSize();
    option.toolButtonStyle = btn->toolButtonStyle();
    // Icon and text are stacked, so the wider one sets the width and the heights add up. A 35
    // pixel icon over a text block 28 high needs 35 + 4 + 28 = 67, which leaves 8 of an unscaled
    // 75 pixel face for what the style adds.
    const QSize content(qMax(textWidth, option.iconSize.width()), option.iconSize.height() + 4 + textHeight);
    const QSize needed = btn->style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, btn);
    return needed.width() <= width() && needed.height() <= btn->height();
}

void CMainTab::fitText()
{
    // Without a width or a text there is nothing to measure; resizeEvent calls again once the
    // width changes.
    if (width() <= 0 || btn->text().isEmpty())
        return;
    btn->ensurePolished();
    // Start from the font the face has without our help.
    btn->setAttribute(Qt::WA_SetFont, false);
    // An earlier call may have set a smaller font. Unless that is dropped first, a tab that was
    // once shrunk could not get its larger text back after being widened or renamed.
    btn->setFont(QFont());
    QFont font = btn->font();
    // A QFont holds its size either in pixels or in points and reports -1 for the other, so each
    // kind is stepped down in its own unit.
    if (font.pixelSize() > 0) {
        while (!faceHolds(font) && font.pixelSize() > kSmallestTabFontPx)
            font.setPixelSize(font.pixelSize() - 1);
    } else {
        // The test looks one step ahead: 7 pt may still go to 6.5, but 6.5 stops because 6.0 would
        // be under the limit. If the text does not fit even then, the smallest size reached is
        // used anyway.
        while (!faceHolds(font) && font.pointSizeF() - kTabFontStepPt >= kSmallestTabFontPt)
            font.setPointSizeF(font.pointSizeF() - kTabFontStepPt);
    }
    if (font != btn->font())
        btn->setFont(font);
}

void CMainTab::setChecked(bool checked)
{
    btn->setChecked(checked);
}

void CMainTab::onClosed()
{
    emit closed(btn);
}

void CMainTab::onToggled(bool) {}

void CMainTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The face height is fixed, so only a new width can change which font fits.
    if (event->size().width() != event->oldSize().width())
        fitText();
    btnClose->move(width() - scaled(kTabCloseSidePx), -1);
    // The button overlaps the face and has to stay above it to be seen and clicked.
    btnClose->raise();
}

void CMainTab::enterEvent(QEnterEvent *event)
{
    // The close button shows only while the pointer is over a closable tab; leaveEvent hides it
    // again.
    if (m_tabInfo.bCanClose)
        btnClose->show();
    QWidget::enterEvent(event);
}

void CMainTab::leaveEvent(QEvent *event)
{
    if (m_tabInfo.bCanClose)
        btnClose->hide();
    QWidget::leaveEvent(event);
}

void CMainTab::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void CMainTab::mouseMoveEvent(QMouseEvent *event)
{
    if (!wantsDrag(event->position().toPoint(), event->buttons())) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    startDrag();
}

// Presses are only noted and passed on, so the face still handles them as a normal click. The move
// that starts a drag is swallowed, because the drag has already run to its end when startDrag
// returns. Positions are mapped to the tab's coordinates, the same ones mousePressEvent stores, so
// both paths can share m_dragStartPosition.
bool CMainTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != btn)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            m_dragStartPosition = btn->mapTo(this, mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (wantsDrag(btn->mapTo(this, mouse->position().toPoint()), mouse->buttons())) {
            startDrag();
            return true;
        }
    }
    return false;
}

// The distance is the sum of both axes: with a start distance of 10, a move of 6 right and 4 down
// is enough. Below that the press remains a click.
bool CMainTab::wantsDrag(const QPoint &pos, Qt::MouseButtons buttons) const
{
    // Only the current tab of a closable page leaves its window.
    return (buttons & Qt::LeftButton) && m_tabInfo.bCanClose && btn->isChecked()
           && (pos - m_dragStartPosition).manhattanLength() >= QApplication::startDragDistance();
}

void CMainTab::startDrag()
{
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(MainTabBar::kTabMimeType), QByteArray(MainTabBar::kTabMimeBytes));
    drag->setMimeData(mime);
    // With a page at hand, the drag picture is its whole window squeezed to a fixed size, ignoring
    // the aspect ratio; without one it is the tab's icon.
    if (m_tabInfo.widgetContent) {
        drag->setPixmap(m_tabInfo.widgetContent->window()->grab().scaled(kDragPictureSize, Qt::IgnoreAspectRatio,
                                                                         Qt::FastTransformation));
    } else {
        drag->setPixmap(btn->icon().pixmap(QSize(kDragIconSidePx, kDragIconSidePx), QIcon::Normal, QIcon::Off));
    }

    // A receiving bar fills this in through noteDropAnswer while runDrag is still running. It has
    // to be cleared first, or the answer to an earlier drag would decide this one.
    m_dropAnswer.reset();
    const Qt::DropAction result = runDrag(drag);
    // The drag swallowed the release the face waits for.
    btn->setDown(false);
    // Some platforms report a drop another bar took as a plain move; the
    // receiving bar's own answer is what counts.
    finishDrag(m_dropAnswer.value_or(result));
}

// Link (dropped on its own bar) and target-move (taken by another bar) leave the tab as it is
// here. Move and ignore detach the page.
void CMainTab::finishDrag(Qt::DropAction result)
{
    if (result != Qt::MoveAction && result != Qt::IgnoreAction)
        return;
    // The info is copied before the signals go out, so what the slots of closed do to the tab
    // cannot change what dropWidget carries.
    const sTabInfo info = m_tabInfo;
    // The order matters: closed makes the bar remove the tab and reset the page, and only then
    // does dropWidget announce the page with type 0, as opposed to type 1 for a tab another bar
    // took.
    emit closed(btn);
    emit dropWidget(info, 0);
}

// --- CMainTabBar ----------------------------------------------------------------------

CMainTabBar::CMainTabBar(QWidget *parent)
    : CTitleBar(parent)
{
    setAcceptDrops(true);
    m_bg = new QButtonGroup(this);
    m_spacer = new QWidget(this);
    m_spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_hLayout = new QHBoxLayout(this);
    m_hLayout->setContentsMargins(0, kBarTopMarginPx, scaled(kBarRightMarginPx), 0);
    m_hLayout->setSpacing(0);

    // The logo takes layout index 0 and the spacer follows it. The fixed insert positions 1 and 2
    // in addTab and setCurrentIndex count on the logo being first, so a widget added before it
    // would shift the tabs.
    auto *logo = new QFrame(this);
    const QPixmap logoPicture(skinPicture("/logos/logo_top_main.png"));
    logo->setFixedSize(logoPicture.size());
    QPalette palette = logo->palette();
    palette.setBrush(logo->backgroundRole(), QBrush(logoPicture));
    logo->setPalette(palette);
    // A picture without transparency yields a null mask, and the logo then keeps its full
    // rectangle.
    const QBitmap logoMask = logoPicture.mask();
    if (!logoMask.isNull())
        logo->setMask(logoMask);
    logo->setAutoFillBackground(true);
    m_hLayout->addWidget(logo);
    m_hLayout->addWidget(m_spacer);

    m_btnMoreFunction = new QToolButton(this);
    m_btnMoreFunction->setFixedSize(scaled(kMoreButtonWidthPx), scaled(kMoreButtonHeightPx));
    m_btnMoreFunction->setIcon(QIcon(skinPicture("/buttons/arrowdown.png")));
    m_btnMoreFunction->setIconSize(scaledSquare(kSmallButtonSidePx));
    m_btnMoreFunction->setObjectName(QStringLiteral("BtnHidenTabs"));
    m_hLayout->addWidget(m_btnMoreFunction);

    m_btnUpdate = new QToolButton(this);
    m_btnUpdate->setFixedSize(scaledSquare(kUpdateButtonSidePx));
    m_btnUpdate->setIcon(QIcon(skinPicture("/buttons/update.png")));
    m_btnUpdate->setIconSize(scaledSquare(kSmallButtonSidePx));
    m_btnUpdate->setObjectName(QStringLiteral("BtnUpdate"));
    m_btnUpdate->setToolTip(tr("Application of a new version is released, click to download"));
    m_btnUpdate->hide();
    m_hLayout->addWidget(m_btnUpdate);

    auto *gap = new QFrame(this);
    gap->setFixedSize(kGapFrameSize);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hLayout->addWidget(gap);

    auto *alarmTip = new CDesktopInfoTipWidget(this);
    // A hidden alarm tip is still created and connected below, so the connections need no null
    // check.
    if (!CMainIni::isShowAlarmTips())
        alarmTip->hide();
    m_hLayout->addWidget(alarmTip);

    m_btnSkin = new QToolButton(this);
    m_btnSkin->setFixedSize(scaledSquare(kSmallButtonSidePx));
    m_btnSkin->setIcon(QIcon(skinPicture("/buttons/skin.png")));
    m_btnSkin->setIconSize(scaledSquare(kSmallIconSidePx));
    m_btnSkin->setObjectName(QStringLiteral("BtnSkin"));
    m_btnSkin->setToolTip(tr("Change skin"));
    m_btnSkin->setAutoRaise(true);
    if (!CMainIni::isShowTheme())
        m_btnSkin->hide();
    m_hLayout->addWidget(m_btnSkin);

    m_btnAbout = new QToolButton(this);
    m_btnAbout->setObjectName(QStringLiteral("BtnAbout"));
    m_btnAbout->setText(tr("About"));
    // Without version information the button exists but is hidden, in no layout and not connected;
    // aboutButton() still returns it.
    if (CAppVersionInfo::Instance()->hasVersionInfo()) {
        m_hLayout->addWidget(m_btnAbout);
        connect(m_btnAbout, &QToolButton::clicked, this, &CMainTabBar::onAbout);
    } else {
        m_btnAbout->hide();
    }

    // Otherwise m_btnHelp stays null, so callers of helpButton() have to allow for that.
    if (CMainIni::_bShowZorvikHelp && CMainIni::currentLanguage() == QLatin1String(kHelpLanguage)) {
        m_btnHelp = new QToolButton(this);
        m_btnHelp->setFixedSize(scaledSquare(kSmallButtonSidePx));
        m_btnHelp->setIcon(QIcon(skinPicture("/buttons/sys_help.png")));
        m_btnHelp->setIconSize(scaledSquare(kSmallIconSidePx));
        m_btnHelp->setObjectName(QStringLiteral("BtnSkin")); // dressed like the skin button
        m_btnHelp->setToolTip(tr("Help"));
        m_btnHelp->setAutoRaise(true);
        m_hLayout->addWidget(m_btnHelp);
        connect(m_btnHelp, &QToolButton::clicked, this, &CMainTabBar::onHelp);
    }

    m_btnSize = scaledSquare(kWindowButtonSidePx);
    for (QToolButton *button : {m_btnMinimal, m_btnMaxNormal, m_btnClose}) {
        button->setFixedSize(m_btnSize);
        button->setAutoRaise(true);
        button->setIconSize(m_btnSize);
    }
    initUI(CStyleManager::styleDir());
    setObjectName(QStringLiteral("MainTabBar"));

    // One mapper serves two menus: hidden tabs map to an int and skins to a string, so each choice
    // reaches only the slots connected to its own signal.
    m_signalMapper = new QSignalMapper(this);
    // A button group reports clicks by the user but not setChecked from code. That is why closeTab
    // and dropedTab emit selectedFunction themselves.
    connect(m_bg, &QButtonGroup::idClicked, this, &CMainTabBar::selectedFunction);
    connect(m_btnMoreFunction, &QToolButton::clicked, this, &CMainTabBar::onShowHidenTab);
    // Slots run in the order they were connected, so a tab chosen from the menu is brought into
    // view before its function is announced.
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &CMainTabBar::setCurrentIndex);
    connect(m_signalMapper, &QSignalMapper::mappedInt, this, &CMainTabBar::selectedFunction);
    connect(m_signalMapper, &QSignalMapper::mappedString, this, &CMainTabBar::onSelectSkin);
    // The updateApp signal goes out before onUpdate starts the update.
    connect(m_btnUpdate, &QToolButton::clicked, this, &CMainTabBar::updateApp);
    connect(m_btnUpdate, &QToolButton::clicked, this, &CMainTabBar::onUpdate);
    connect(m_btnSkin, &QToolButton::clicked, this, &CMainTabBar::onSkin);
    // Emitted on the update-check thread; the automatic connection queues it.
    connect(CAppVersionInfo::Instance(), &CAppVersionInfo::appUpdated, m_btnUpdate, &QWidget::setVisible);
    connect(alarmTip, &CDesktopInfoTipWidget::showFunction, this, &CMainTabBar::selectedFunction);
    connect(CModelManager::Instance(), &CModelManager::updateUnprocessedAlarmNum, alarmTip,
            &CDesktopInfoTipWidget::onUpdateUnprocessedInfoNum);

    // Everything that is not a tab, plus one tab of slack; the alarm tip and
    // the help button are left out.
    m_nUnUserItemLength = logo->width() + m_btnMoreFunction->width() + m_btnUpdate->width() + gap->width()
                          + m_btnSkin->width() + m_btnAbout->width() + m_btnMinimal->width()
                          + m_btnMaxNormal->width() + m_btnClose->width() + tabWidth();
}

int CMainTabBar::tabWidth() const
{
    return CMainIni::currentMainTabBarFunctionButtonSize();
}

// The reserved length already holds one tab, so a shown length below this value means that one
// more tab fits. With 320 for other items, tabs of 80 and a bar of 1000, this gives 1000 - 400 =
// 600: seven tabs take 560, and the eighth brings them to 640 of the 680 really left. The result
// is negative on a very narrow bar.
int CMainTabBar::freeWidth() const
{
    return width() - m_nUnUserItemLength;
}

void CMainTabBar::updateMoreButton()
{
    m_btnMoreFunction->setVisible(!m_hideItems.isEmpty());
}

// Adding an id that already has a tab only selects that tab; the name, icon, page and closable
// flag passed in are then ignored. The id used is returned, which a caller passing -1 needs in
// order to address the tab later.
int CMainTabBar::addTab(QString tabName, QIcon icon, bool bClose, QWidget *grabWidget, int id)
{
    if (id == -1)
        id = m_index++;
    const bool wrapped = MainTabBar::wrapTabName(tabName);

    if (!m_buttons.contains(id)) {
        auto *tab = new CMainTab(this);
        // The width is fixed before setTabInfo, since fitText measures the name against it.
        tab->setFixedWidth(tabWidth());
        connect(tab, &CMainTab::dropWidget, this, &CMainTabBar::dropWidget);
        sTabInfo info;
        info.index = id;
        info.name = tabName;
        info.icon = icon;
        info.bCanClose = bClose;
        info.widgetContent = grabWidget;
        if (bClose)
            tab->setToolTip(tr("Drag Out of the window"));
        tab->setTabInfo(info, wrapped);
        tab->show();
        m_bg->addButton(tab->button(), id);
        m_buttons.insert(id, tab);
        // Right of the logo, and a closable tab right of Home, so the newest
        // page stands first.
        m_hLayout->insertWidget(bClose ? 2 : 1, tab);

        // Before the bar is visible its width says little, so tabs are just counted as shown and
        // resizeEvent sorts out the surplus later.
        if (m_nShowItemLenth < freeWidth() || !isVisible()) {
            m_nShowItemLenth += tabWidth();
        } else if (!m_showItems.isEmpty()) {
            // On a full bar the new tab takes the place of the last shown one, so the shown length
            // stays the same.
            CMainTab *last = m_showItems.takeLast();
            last->hide();
            m_hideItems.append(last);
        }
        // The list mirrors the layout without the logo: index 0 for a fixed tab, 1 for a closable
        // one. The minimum keeps the index valid while the list is still empty.
        m_showItems.insert(qMin<qsizetype>(bClose ? 1 : 0, m_showItems.size()), tab);
        connect(tab, &CMainTab::closed, this, &CMainTabBar::onClosed);
    }

    setCurrentIndex(id);
    updateMoreButton();
    return id;
}

// Selects a tab without announcing it; an unknown id is ignored. The button group is exclusive, so
// checking one face unchecks the previous one.
void CMainTabBar::setCurrentIndex(int id)
{
    CMainTab *tab = m_buttons.value(id);
    if (!tab)
        return;
    // isHidden() is true only after an explicit hide, so tabs of a window that is not yet shown do
    // not count as hidden.
    if (tab->isHidden()) {
        const bool closable = tab->tabInfo().bCanClose;
        m_hLayout->removeWidget(tab);
        m_hLayout->insertWidget(closable ? 2 : 1, tab);
        tab->show();
        m_hideItems.removeOne(tab);
        m_showItems.insert(qMin<qsizetype>(closable ? 1 : 0, m_showItems.size()), tab);
        // The swap keeps the number of shown tabs, so neither the shown length nor the more button
        // needs an update. With Home, A, B shown and C hidden, choosing C gives Home, C, A and
        // hides B.
        CMainTab *last = m_showItems.takeLast();
        last->hide();
        m_hideItems.append(last);
    }
    tab->setChecked(true);
}

// The reset hook runs first, while the tab is still registered, and is called even if the id has
// no tab. Passing false for reset leaves the page's state alone.
void CMainTabBar::closeTab(int id, bool reset)
{
    if (reset && hooks().resetFuncWidget)
        hooks().resetFuncWidget(id);

    if (CMainTab *tab = m_buttons.value(id)) {
        if (id >= 0 && id <= kLastLivePageId)
            CGlobalLogic::Instance()->closeAllVideo((id - kFirstLivePageId) * CGlobalData::kWindowsPerPage);
        else if (id == kPlaybackId)
            CGlobalLogic::Instance()->closeAllPlayBackVideo();

        tab->hide();
        m_buttons.remove(id);
        // Only pages with a tab are reset when the window closes; a page that
        // moved on to another window must keep its state there.
        m_bg->removeButton(tab->button());
        if (m_hideItems.removeOne(tab)) {
            // It took no room, and a closed tab must never come back from
            // the hidden list.
        } else {
            m_showItems.removeOne(tab);
            // A hidden tab fills the gap, one width for another, so the shown length drops only
            // when no tab is hidden.
            if (!m_hideItems.isEmpty()) {
                CMainTab *back = m_hideItems.takeLast();
                if (back->isHidden()) {
                    back->show();
                    m_showItems.append(back);
                }
            } else {
                m_nShowItemLenth -= tabWidth();
            }
        }

        if (m_buttons.isEmpty()) {
            emit tabIsEmpty();
        } else if (!m_showItems.isEmpty()) {
            // The first shown tab becomes current whichever tab was closed. It is announced
            // explicitly, since setCurrentIndex emits nothing.
            const int next = m_buttons.key(m_showItems.first(), -1);
            if (next >= 0) {
                setCurrentIndex(next);
                emit selectedFunction(next);
            }
        }
        --m_index;
    }
    updateMoreButton();
}

void CMainTabBar::onClosed(QToolButton *btn)
{
    if (btn)
        closeTab(m_bg->id(btn), true);
}

// The signal is needed besides the selection, because checking a tab from code does not count as a
// click.
bool CMainTabBar::dropedTab(int id)
{
    setCurrentIndex(id);
    emit selectedFunction(id);
    return true;
}

// The menu lives only for this call. The chosen action is triggered while the menu runs, and the
// mapper then selects the tab and announces its function.
void CMainTabBar::onShowHidenTab()
{
    QMenu menu;
    for (CMainTab *tab : std::as_const(m_hideItems)) {
        const sTabInfo info = tab->tabInfo();
        QAction *action = menu.addAction(info.icon, info.name);
        // The mapper drops a mapping when its action is destroyed, so repeated openings leave no
        // stale entries behind.
        m_signalMapper->setMapping(action, info.index);
        connect(action, &QAction::triggered, m_signalMapper, qOverload<>(&QSignalMapper::map));
    }
    const QPoint corner = m_btnMoreFunction->mapToGlobal(QPoint(0, m_btnMoreFunction->height()));
    MainTabBar::runMenu(&menu, corner - QPoint(scaled(kMenuLeftShiftPx), 0));
}

void CMainTabBar::onSkin()
{
    QMenu menu;
    const QDir skins(CMainIni::programDir() + QLatin1String("/skin/"));
    const QString current = CMainIni::currentThemeName();
    for (const QString &name : skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        // "default_1.25" and the like are the scaled variants of a skin.
        if (name.contains(QLatin1Char('_')))
            continue;
        // The menu shows the translated name, while the mapping below carries the plain folder
        // name, which is what setThemeName stores.
        QAction *action = menu.addAction(tr(name.toUtf8().constData()));
        if (name == current) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        m_signalMapper->setMapping(action, name);
        connect(action, &QAction::triggered, m_signalMapper, qOverload<>(&QSignalMapper::map));
    }
    MainTabBar::runMenu(&menu, QCursor::pos());
}

void CMainTabBar::onSelectSkin(const QString &name)
{
    if (name == CMainIni::currentThemeName())
        return;
    // Stored before asking: declining only postpones the new skin to the
    // next start.
    CMainIni::setThemeName(name);
    const int answer = CMessageBox::question(QApplication::activeWindow(), tr("Prompt"),
                                             tr("Do you want to restart this application immediately?"),
                                             tr("Yes"), tr("No"));
    // The answer is the index of the button, so 0 stands for "Yes".
    if (answer != 0)
        return;

    MainTabBar::restartApplication();
}

void CMainTabBar::onHelp()
{
    // The file name itself is translated, so the PDF in the program folder has to match the text
    // of the loaded translation.
    const QString path = CMainIni::programDir() + QLatin1Char('/') + tr("Zorvik help document") + QLatin1String(".pdf");
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CMainTabBar::onUpdate()
{
    CAppVersionInfo::Instance()->startUpdateApp();
}

void CMainTabBar::onAbout()
{
    CAboutDialog dialog;
    BoxDialog::centreOver(&dialog, this);
    dialog.exec();
}

void CMainTabBar::onMinimal()
{
    if (m_parentWidget)
        m_parentWidget->showMinimized();
}

void CMainTabBar::onMaxNormal(bool)
{
    toggleMaxNormal(CStyleManager::styleDir());
}

// Only asks the main window to close; the outcome comes back through onCloseZorvikMainWidget.
void CMainTabBar::onClose()
{
    if (m_parentWidget)
        m_parentWidget->close();
}

void CMainTabBar::setMaxWindow(bool b)
{
    m_btnMaxNormal->setChecked(b);
    onMaxNormal(b);
}

void CMainTabBar::onCloseZorvikMainWidget(int nType)
{
    // A declined close changes nothing, and neither does a bar without a parent window.
    if (!m_parentWidget || (nType != kCloseSubWindow && nType != kCloseConfirmed))
        return;
    if (nType == kCloseConfirmed)
        CGlobalLogic::Instance()->stopAllRecord();
    // Recorded before the pages are reset below, so that the hooks are asked about the pages as
    // the user left them.
    MainTabBar::recordLivePages();
    if (hooks().resetFuncWidget) {
        for (QAbstractButton *face : m_bg->buttons())
            hooks().resetFuncWidget(m_bg->id(face));
    }
    // Closing a further window leaves the alarm preview and the other windows open; only a
    // confirmed close takes them along.
    if (nType == kCloseConfirmed) {
        if (hooks().closeAlarmPreviewFrame)
            hooks().closeAlarmPreviewFrame();
        if (hooks().closeAllSubZorvikMainWidget)
            hooks().closeAllSubZorvikMainWidget();
    }
    close();
}

// The second loop may bring back what the first just hid. At a free width of 600 with eight tabs
// of 80, the first goes from 640 to 560 and the second returns to 640, so as many tabs stay as
// really fit. At a free width of zero or less, the first loop hides them all and the second does
// nothing.
void CMainTabBar::resizeEvent(QResizeEvent *event)
{
    while (m_nShowItemLenth >= freeWidth() && !m_showItems.isEmpty()) {
        CMainTab *last = m_showItems.takeLast();
        last->hide();
        m_nShowItemLenth -= tabWidth();
        m_hideItems.append(last);
    }
    while (m_nShowItemLenth < freeWidth() && !m_hideItems.isEmpty()) {
        // The tab hidden last returns first. Hidden tabs keep their place in the layout, so this
        // restores the former order.
        CMainTab *back = m_hideItems.takeLast();
        back->show();
        m_showItems.append(back);
        m_nShowItemLenth += tabWidth();
    }
    updateMoreButton();
    CTitleBar::resizeEvent(event);
}

void CMainTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, CStyleManager::color(kMainTitleBeginColorId));
    gradient.setColorAt(1, CStyleManager::color(kMainTitleEndColorId));
    painter.fillRect(rect(), gradient);
}

void CMainTabBar::enterEvent(QEnterEvent *event)
{
    // The window shows resize cursors at its edges; the bar never does.
    setCursor(Qt::ArrowCursor);
    CTitleBar::enterEvent(event);
}

void CMainTabBar::dragEnterEvent(QDragEnterEvent *event)
{
    // The drag is let in whatever it carries; the contents are judged only at the drop, in
    // answerDrop.
    if (event->source() != this)
        event->acceptProposedAction();
}

void CMainTabBar::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this)
        event->acceptProposedAction();
}

void CMainTabBar::dropEvent(QDropEvent *event)
{
    // The action is set explicitly because it may differ from the proposed one. An ignored drop
    // leaves the tab without an answer, and startDrag then goes by the drag's own result.
    if (const auto action = answerDrop(event->mimeData(), event->source(), event->proposedAction())) {
        event->setDropAction(*action);
        event->accept();
    } else {
        event->ignore();
    }
}

std::optional<Qt::DropAction> CMainTabBar::answerDrop(const QMimeData *data, QObject *source,
                                                      Qt::DropAction proposed)
{
    if (!data || source == this)
        return std::nullopt;
    // Only a tab carries the tab format; anything else, from this program
    // or from another, is not ours to take.
    if (!data->hasFormat(QLatin1String(MainTabBar::kTabMimeType)) || !data->data(QStringLiteral("id")).isEmpty())
        return std::nullopt;
    for (const char *format : kForeignFormats) {
        if (data->hasFormat(QLatin1String(format)))
            return std::nullopt;
    }
    // Qt gives no source object for a drag from another program, so there is no tab to notify and
    // no dropWidget to emit.
    if (!source)
        return proposed;
    auto *tab = qobject_cast<CMainTab *>(source);
    if (!tab)
        return std::nullopt;
    // A tab dropped on its own bar stays put: the link answer keeps finishDrag from detaching it.
    if (tab->parent() == this) {
        tab->noteDropAnswer(Qt::LinkAction);
        return Qt::LinkAction;
    }
    // The answer, the source and the flag are set before dropWidget goes out, so a slot can
    // already read them through dropSource() and isDropOnMine(). The flag is not cleared here;
    // that takes a call to setDropOnMine(false).
    tab->noteDropAnswer(Qt::TargetMoveAction);
    m_widgetDropSource = tab;
    m_bIsDropOnMine = true;
    emit dropWidget(tab->tabInfo(), 1);
    return Qt::TargetMoveAction;
}
