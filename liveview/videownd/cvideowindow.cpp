/*
 * Lays out a page's panes in a grid and switches between the split and one enlarged pane. The
 * ordered pane list drives it: a pane's index picks its cell through cellOf, and the first
 * m_nShowNum entries are the visible ones. Changing the list or the count does not rebuild the
 * layout, so appendWidget and SetShowWndNum need a call to updateLayout after them. changeShowMode
 * works on visibility alone.
 */
#include "cvideowindow.h"

#include "cvideowidget.h"

#include <QGridLayout>
#include <cmath>

namespace {

struct Cell
{
    int row;
    int column;
    int rows = 1;
    int columns = 1;
};

// Where pane i of an n-pane split goes.
Cell cellOf(int n, int i)
{
    switch (n) {
    case 5:
        // Four small panes on top, pane 0 across the bottom.
        return i == 0 ? Cell{1, 0, 1, 4} : Cell{0, i - 1};
    case 6:
        if (i == 0)
            return Cell{0, 0, 2, 2};
        if (i <= 2)
            return Cell{i - 1, 2};
        return Cell{2, i - 3};
    case 8:
        if (i == 0)
            return Cell{0, 0, 3, 3};
        if (i <= 3)
            return Cell{i - 1, 3};
        return Cell{3, i - 4};
    case 13: {
        // Pane 0 in the centre, the twelve others around it.
        static constexpr Cell kRing[] = {{1, 1, 2, 2}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 3},
                                         {2, 0},       {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
        return kRing[i];
    }
    // Two 3x3 panes fill the top of a six-column grid and the other eighteen follow in rows 3 to
    // 5. Pane 9 has (9 - 2) / 6 = 1 and (9 - 2) % 6 = 1, so it lands in row 4, column 1.
    case 20:
        if (i <= 1)
            return Cell{0, 3 * i, 3, 3};
        return Cell{3 + (i - 2) / 6, (i - 2) % 6};
    default: {
        // The root is cut to a whole number and rows are added as needed: n = 7 gives 2 columns,
        // so pane 6 sits in row 3, column 0.
        const int columns = qMax(1, int(std::sqrt(double(n))));
        return Cell{i / columns, i % columns};
    }
    }
}

} // namespace

CVideoWindow::CVideoWindow(QWidget *parent)
    : CVideoWindow(parent, nullptr)
{
}

CVideoWindow::CVideoWindow(QWidget *parent, std::unique_ptr<CVideoWindowPrivate> data)
    : QFrame(parent)
    , d(data ? std::move(data) : std::make_unique<CVideoWindowPrivate>())
{
}

CVideoWindow::~CVideoWindow() = default;

void CVideoWindow::appendWidget(CVideoWidget *pane)
{
    if (pane && !d->m_listWnd.contains(pane))
        d->m_listWnd.append(pane);
}

int CVideoWindow::wndCount() const
{
    return int(d->m_listWnd.size());
}

int CVideoWindow::showWndNum() const
{
    return d->m_nShowNum;
}

__WND_SHOW_MODE CVideoWindow::showMode() const
{
    return d->m_ShowMode;
}

void CVideoWindow::SetShowWndNum(int nNum)
{
    // Asking for 9 with 4 panes in the list stores 4, and the stored count is also what picks the
    // split.
    const int n = qMin(nNum, wndCount());
    if (n == d->m_nShowNum)
        return;
    d->m_nShowNum = n;
    d->m_ShowMode = n == 1 ? SINGLE_WND_EX : MUTLI_WND_EX;
}

void CVideoWindow::updateLayout()
{
    updatePages(true);
}

void CVideoWindow::placePanes(QGridLayout *layout, int n) const
{
    for (int i = 0; i < n && i < d->m_listWnd.size(); ++i) {
        const Cell c = cellOf(n, i);
        layout->addWidget(d->m_listWnd.at(i), c.row, c.column, c.rows, c.columns);
    }
}

void CVideoWindow::updatePages(bool install)
{
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    // A widget takes one layout at a time, so the old one has to go before the new one is
    // installed. Deleting a layout leaves its widgets alive.
    delete m_displayLayout;
    m_displayLayout = install ? new QGridLayout(this) : new QGridLayout;
    m_displayLayout->setContentsMargins(0, 0, 0, 0);
    m_displayLayout->setSpacing(0);

    const int n = d->m_nShowNum;
    placePanes(m_displayLayout, n);
    for (int i = 0; i < d->m_listWnd.size(); ++i)
        d->m_listWnd.at(i)->setVisible(i < n);
    if (wasVisible)
        show();
}

void CVideoWindow::changeShowMode(void *hWnd)
{
    hide();
    // Hidden widgets take no room in a grid layout, so the one pane left visible fills the page
    // without a rebuild. In SINGLE_WND_EX neither branch runs and the mode stays.
    if (d->m_ShowMode == MUTLI_WND_EX) {
        for (CVideoWidget *pane : std::as_const(d->m_listWnd))
            pane->setVisible(pane->GetFrameHWND() == hWnd);
        d->m_ShowMode = MULTI_WND_ONE_EX;
    } else if (d->m_ShowMode == MULTI_WND_ONE_EX) {
        const int shown = qMax(1, d->m_nShowNum);
        for (int i = 0; i < d->m_listWnd.size() && i < shown; ++i)
            d->m_listWnd.at(i)->show();
        d->m_ShowMode = MUTLI_WND_EX;
    }
    show();
}

int CVideoWindow::removeWidgets(int count, CVideoWidget **first)
{
    if (count <= 0 || d->m_listWnd.isEmpty())
        return 0;
    const int n = qMin(count, wndCount());
    if (first)
        *first = d->m_listWnd.first();
    d->m_listWnd.remove(0, n);
    return n;
}

void CVideoWindow::removeWidget(CVideoWidget *pane)
{
    d->m_listWnd.removeOne(pane);
}

void CVideoWindow::insetWidgets(int index, CVideoWidget *pane)
{
    if (pane && index >= 0 && index < wndCount())
        d->m_listWnd.insert(index, pane);
}

int CVideoWindow::removeLast(int count, CVideoWidget **last)
{
    int removed = 0;
    while (removed < count && !d->m_listWnd.isEmpty()) {
        CVideoWidget *pane = d->m_listWnd.takeLast();
        pane->hide();
        // Overwritten on each turn, so it ends as the pane nearest the front: taking 2 from A, B,
        // C leaves B here.
        if (last)
            *last = pane;
        ++removed;
    }
    return removed;
}

void *CVideoWindow::GetHWND(int index) const
{
    // The removal methods shorten the list without lowering m_nShowNum, so both limits are
    // checked.
    if (index < 0 || index >= d->m_nShowNum || index >= wndCount())
        return nullptr;
    return d->m_listWnd.at(index)->GetFrameHWND();
}

CVideoWidget *CVideoWindow::getVideoWidget(int index) const
{
    // A negative index counts back from the shown panes: with 4 shown, -1 becomes 3.
    if (index < 0)
        index += d->m_nShowNum;
    if (index < 0 || index >= d->m_nShowNum || index >= wndCount())
        return nullptr;
    return d->m_listWnd.at(index);
}

int CVideoWindow::heightForWidth(int w)
{
    return w * 3 / 4;
}

void CVideoWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
}
