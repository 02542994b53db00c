// The top strip of every main window: the product logo, one tab per open
// function page, the button for tabs that no longer fit, the update,
// alarm-tip, skin, about and help controls and the window buttons.
//
// The bar never creates pages: it reports the chosen function id and the
// main window and the page manager do the rest.  Tabs can be dragged out of
// the window (the page then opens in a further main window) and dropped on
// another main window's bar (the page moves there).
#pragma once

#include "shell/ctitlebar.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QButtonGroup;
class QDrag;
class QHBoxLayout;
class QMenu;
class QMimeData;
class QSignalMapper;
class QToolButton;

// One registered function, also what a dragged tab carries.
struct sTabInfo
{
    int index = 0;                    // the function id
    QString name;                     // as shown, line break included
    QIcon icon;
    bool bCanClose = false;           // has a close button and can be dragged out
    QWidget *widgetContent = nullptr; // the page; not owned, may be null
};
Q_DECLARE_METATYPE(sTabInfo)

namespace MainTabBar {

// MIME format and bytes of a dragged tab.
inline constexpr char kTabMimeType[] = "Type";
inline constexpr char kTabMimeBytes[] = "123456";

// A name longer than 14 characters breaks once, before its first whitespace
// at position 5 or later (the space stays, after the break).  Returns whether
// it broke.
bool wrapTabName(QString &name, int minLength = 15, int minBreakPos = 5);

// What the bar needs of the page manager, which the main window brings.
// Unset entries do nothing (a live page then counts as not shown).
struct PageHooks
{
    std::function<void(int functionId)> resetFuncWidget;
    std::function<bool(int livePage)> isRealPlayWidgetShowed;
    // Number of panes the live-view page shows.
    std::function<int(int livePage)> realPreviewWndCount;
    std::function<void()> closeAlarmPreviewFrame;
    std::function<void()> closeAllSubZorvikMainWidget;
};
void setPageHooks(PageHooks hooks);
const PageHooks &pageHooks();

// Before a restart, or when a window closes: which live-view pages were open
// and how many panes each showed, for the next start.
void recordLivePages();

// Ends the event loop with the exit code that start-up answers by starting
// the program again, after recording the live pages and, when the logged-in
// user resumes the last preview, writing that user's preview file.
void restartApplication();

// Runs a menu at a screen position and returns the chosen action, as
// QMenu::exec does (the chosen action is triggered).  Tests put their own in
// place so no menu ever waits for a person.
using MenuRunner = std::function<QAction *(QMenu *menu, const QPoint &globalPos)>;
void setMenuRunner(MenuRunner runner); // empty: QMenu::exec
QAction *runMenu(QMenu *menu, const QPoint &globalPos);

// Runs a tab drag and returns its result, as QDrag::exec does.  Tests put
// their own in place: offscreen has no real drag.
using DragRunner = std::function<Qt::DropAction(QDrag *drag)>;
void setDragRunner(DragRunner runner); // empty: QDrag::exec with all actions

} // namespace MainTabBar

class CMainTab : public QWidget
{
    Q_OBJECT
public:
    explicit CMainTab(QWidget *parent = nullptr);

    void setTabInfo(const sTabInfo &info, bool wrapped);
    sTabInfo tabInfo() const { return m_tabInfo; }
    QToolButton *button() const { return btn; }
    QToolButton *closeButton() const { return btnClose; }
    void setChecked(bool checked);

    // The bar the tab was dropped on tells the tab how it took it, so the
    // tab can tell a drop on a bar from a drop on the desktop whatever the
    // platform's drag reports.
    void noteDropAnswer(Qt::DropAction action) { m_dropAnswer = action; }

    // The end of a drag of this tab: a drop where nothing took it, or a
    // plain move, detaches the page into a new main window.
    void finishDrag(Qt::DropAction result);

signals:
    void clicked(bool checked);
    void closed(QToolButton *button);
    void dropWidget(sTabInfo info, int type);

public slots:
    void onClosed();
    void onToggled(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool wantsDrag(const QPoint &pos, Qt::MouseButtons buttons) const;
    void startDrag();
    bool faceHolds(const QFont &font) const;
    void fitText();

    QToolButton *btn = nullptr;
    QToolButton *btnClose = nullptr;
    QPoint m_dragStartPosition;
    sTabInfo m_tabInfo;
    std::optional<Qt::DropAction> m_dropAnswer;
};

class CMainTabBar : public CTitleBar
{
    Q_OBJECT
public:
    // The main window's close handler passes how the close went.
    static constexpr int kCloseSubWindow = 0;
    static constexpr int kCloseDeclined = 1;
    static constexpr int kCloseConfirmed = 2;
    // Exit code of the event loop that start-up turns into a restart.
    static constexpr int kRestartExitCode = 799;

    explicit CMainTabBar(QWidget *parent);

    int addTab(QString tabName, QIcon icon = QIcon(), bool bClose = false, QWidget *grabWidget = nullptr,
               int id = -1);
    void closeTab(int id, bool reset);
    bool hasTab(int id) const { return m_buttons.contains(id); }
    int tabCount() const { return int(m_buttons.size()); }
    bool isDropOnMine() const { return m_bIsDropOnMine; }
    void setDropOnMine(bool b) { m_bIsDropOnMine = b; }
    bool dropedTab(int id);
    void setMaxWindow(bool b);

    // How the bar answers a drop of this data from this source: the drop
    // action, or nothing when it leaves the drop unaccepted.  A tab taken
    // from another bar is announced through dropWidget(info, 1).
    std::optional<Qt::DropAction> answerDrop(const QMimeData *data, QObject *source, Qt::DropAction proposed);

    CMainTab *tab(int id) const { return m_buttons.value(id); }
    QList<CMainTab *> shownTabs() const { return m_showItems; }
    QList<CMainTab *> hiddenTabs() const { return m_hideItems; }
    QToolButton *moreButton() const { return m_btnMoreFunction; }
    QToolButton *updateButton() const { return m_btnUpdate; }
    QToolButton *skinButton() const { return m_btnSkin; }
    QToolButton *aboutButton() const { return m_btnAbout; }
    QToolButton *helpButton() const { return m_btnHelp; }
    int unUserItemLength() const { return m_nUnUserItemLength; }
    QWidget *dropSource() const { return m_widgetDropSource; }

signals:
    void dropWidget(sTabInfo info, int type);
    void selectedFunction(int id);
    void tabIsEmpty();
    void updateApp();
    void appUpdate(bool);
    void closeZorvikMainWidget(int);

public slots:
    void setCurrentIndex(int id);
    void onShowHidenTab();
    void onSkin();
    void onSelectSkin(const QString &name);
    void onHelp();
    void onUpdate();
    void onAbout();
    void onMinimal() override;
    void onMaxNormal(bool b = false) override;
    void onClose() override;
    void onCloseZorvikMainWidget(int nType);

private slots:
    void onClosed(QToolButton *btn);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    int tabWidth() const;
    int freeWidth() const;
    int layoutPosition(const CMainTab *tab) const;
    void updateMoreButton();

    int m_index = 0;
    QButtonGroup *m_bg = nullptr;
    QHBoxLayout *m_hLayout = nullptr;
    QWidget *m_spacer = nullptr;
    QMap<int, CMainTab *> m_buttons;
    int m_nShowItemLenth = 0;
    int m_nUnUserItemLength = 0;
    QList<CMainTab *> m_showItems;
    QList<CMainTab *> m_hideItems;
    bool m_bIsDropOnMine = false;
    QWidget *m_widgetDropSource = nullptr;
    QToolButton *m_btnMoreFunction = nullptr;
    QSignalMapper *m_signalMapper = nullptr;

    QToolButton *m_btnUpdate = nullptr;
    QToolButton *m_btnSkin = nullptr;
    QToolButton *m_btnAbout = nullptr;
    QToolButton *m_btnHelp = nullptr;
};
