// A main-window title strip built around a hidden tab bar of its own: skin
// and about buttons and the window buttons, with tab dragging prepared but
// never run.  Nothing in the program builds it; the main windows use
// CMainTabBar.
#pragma once

#include "shell/ctitlebar.h"

#include <QPoint>

class CMainTab;
class CMainTabBar;
class QButtonGroup;
class QHBoxLayout;

class CNewTitle : public CTitleBar
{
    Q_OBJECT
public:
    explicit CNewTitle(QWidget *parent);

    CMainTabBar *tabBar() const { return m_bar; }

public slots:
    void onClose() override;
    void onMaxNormal(bool b = false) override;
    void onMinimal() override;
    void onAbout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QHBoxLayout *m_hLayout = nullptr;
    QPoint m_dragStartPosition;
    CMainTabBar *m_bar = nullptr;
    CMainTab *m_move = nullptr;
    QButtonGroup *m_bg = nullptr;
};
