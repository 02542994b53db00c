// The client's top-level window: the main tab bar on top and a stack of
// function pages below it.  The one main window is built after the login;
// sub windows appear when a tab is dragged out where no tab bar takes it.
// The pages themselves exist once (the page manager keeps them) and move
// between windows.
#pragma once

#include "shell/czorvikmainbackwidget.h"
#include "shell/maintabbar.h"

#include <QMap>
#include <QSystemTrayIcon>

class CHomeWidget;
class QStackedLayout;

enum Zorvik_MainWidgetType {
    Zorvik_MainWidgetType_Main = 0,
    Zorvik_MainWidgetType_Sub = 1,
};

class CZorvikMainWidget : public CZorvikMainBackWidget
{
    Q_OBJECT
public:
    enum Direction { UP = 0, DOWN, LEFT, RIGHT, LEFTTOP, LEFTBOTTOM, RIGHTBOTTOM, RIGHTTOP, NONE };
    static constexpr int kFirstLivePageFunction = 2;
    static constexpr int kStartupSearchMs = 4000;

    // Queues the operator's logout row; the close confirmed by the operator
    // writes it, and so does a shutdown asked for by a signal.
    static void writeLogoutRow();

    CZorvikMainWidget(QWidget *parent, Qt::WindowFlags flags, Zorvik_MainWidgetType type);
    ~CZorvikMainWidget() override;

    int addFunction(int id, const QString &name, const QIcon &icon, bool addTabNow, bool canClose);
    int addFunctionWidget(QWidget *page, const QString &name, const QIcon &icon, bool addTabNow, bool canClose,
                          int id);

    Zorvik_MainWidgetType getCurrentWidgetType() const { return m_nMainWidgetType; }
    // 0: a sub window (no question); 1: the operator declined; 2: confirmed.
    int isMainWidgetAndNeedClose();
    void showWndStatus(int state);
    void region(const QPoint &globalPos);
    Direction direction() const { return dir; }
    void setuiByOEM() {}

    CMainTabBar *tabBar() const { return m_tabBar; }
    CHomeWidget *homeWidget() const { return m_homeWidget; }
    QStackedLayout *pageStack() const { return m_centerLayout; }
    bool isRegistered(int id) const { return m_mapTabInfo.contains(id); }
    QWidget *currentPage() const;

public slots:
    void onSelectedFuction(int id);
    void onDropWidget(sTabInfo tab, int type);
    void onWidgetRemoved(int position);
    void onConfig(long deviceId);
    void OnSystemTrayClicked(QSystemTrayIcon::ActivationReason reason);
    void onCommand(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void registerFunctions();

    CMainTabBar *m_tabBar = nullptr;
    QStackedLayout *m_centerLayout = nullptr;
    QMap<int, sTabInfo> m_mapTabInfo;
    CHomeWidget *m_homeWidget = nullptr;
    QMap<int, int> m_mapWidgetTransfer;
    Direction dir = NONE;
    Zorvik_MainWidgetType m_nMainWidgetType;
};
