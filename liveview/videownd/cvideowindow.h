// One page of the video pane grid: it holds the panes the grid hands it, in
// order, and lays out the first n of them in the split that n stands for
// (a few irregular splits give one or two panes a larger cell).  A double
// click switches between the split and one pane shown alone.  The page never
// creates or destroys panes.
#pragma once

#include <QFrame>
#include <QList>
#include <memory>

class CVideoWidget;
class QGridLayout;

enum __WND_SHOW_MODE {
    MUTLI_WND_EX = 0,             // the split
    SINGLE_WND_EX = 1,            // a split of one pane
    MULTI_WND_ONE_EX = 2,         // one pane of the split shown alone
    SINGLE_FULLSCREEN_WND_EX = 3, // never taken by a page
    MUTLI_FULLSCREEN_WND_EX = 4,  // never taken by a page
};

struct CVideoWindowPrivate
{
    int m_nShowNum = 0;
    int m_nActiveWndNo = -1;
    QList<CVideoWidget *> m_listWnd;
    __WND_SHOW_MODE m_ShowMode = MUTLI_WND_EX;
};

class CVideoWindow : public QFrame
{
    Q_OBJECT

public:
    explicit CVideoWindow(QWidget *parent);
    // Takes the private data from the caller (null: fresh data).
    CVideoWindow(QWidget *parent, std::unique_ptr<CVideoWindowPrivate> data);
    ~CVideoWindow() override;

    void appendWidget(CVideoWidget *pane);
    int wndCount() const;
    int showWndNum() const;
    __WND_SHOW_MODE showMode() const;
    QGridLayout *displayLayout() const { return m_displayLayout; }

    int removeWidgets(int count, CVideoWidget **first);
    void removeWidget(CVideoWidget *pane);
    void insetWidgets(int index, CVideoWidget *pane);
    int removeLast(int count, CVideoWidget **last);
    void *GetHWND(int index) const;
    CVideoWidget *getVideoWidget(int index) const;
    // 4:3; the widget's own height-for-width stays as it is.
    int heightForWidth(int w);

public slots:
    void SetShowWndNum(int nNum);
    virtual void updateLayout();
    virtual void updatePages(bool install);
    void changeShowMode(void *hWnd);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placePanes(QGridLayout *layout, int n) const;

    QGridLayout *m_displayLayout = nullptr;
    std::unique_ptr<CVideoWindowPrivate> d;
};
