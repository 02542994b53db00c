/*
 * Packs items into rows from first to last and opens a new row when the next one does not fit.
 * arrange() holds these rules: heightForWidth() and rowCount() run it dry to measure,
 * setGeometry() runs it again to move the items, so the height promised and the rows placed agree.
 * sizeHint() and minimumSize() measure on their own, for a single row. Items that report
 * themselves empty, such as hidden widgets, are skipped, yet they still count in the push index.
 */
#include "cwrapstriplayout.h"

#include <QWidget>
#include <algorithm>

CWrapStripLayout::CWrapStripLayout(QWidget *parent, int spacing, int pushGap)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_pushGap(pushGap)
{
}

// The layout owns its items, so they are deleted here; a widget behind an item belongs to its
// parent widget and is not deleted with it.
CWrapStripLayout::~CWrapStripLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void CWrapStripLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *CWrapStripLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// Ownership passes to the caller. Null past the end is what stops loops that drain the layout,
// such as the one in the destructor. Later items move down one place while the push index stays as
// it was.
QLayoutItem *CWrapStripLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

// The width includes the margins, which arrange() takes off. The result is 0 when no item is
// shown.
int CWrapStripLayout::rowCount(int width) const
{
    int rows = 0;
    arrange(QRect(0, 0, width, 0), false, &rows);
    return rows;
}

int CWrapStripLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize CWrapStripLayout::minimumSize() const
{
    // The widest item alone in a row; the height of one row (the height
    // for a width says how many more it takes).
    int width = 0;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), sizeHint().height());
}

QSize CWrapStripLayout::sizeHint() const
{
    // Every shown item in one row.
    int width = 0;
    int height = 0;
    int shown = 0;
    bool pushed = false;
    bool before = false;
    for (int i = 0; i < m_items.size(); ++i) {
        QLayoutItem *item = m_items.at(i);
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const bool push = m_pushIndex >= 0 && i >= m_pushIndex;
        // The wide gap counts once, between the last unpushed and the first pushed item. With
        // spacing 6, push gap 30, push index 1 and widths 100, 50 and 40, the sum is 100 + 30 + 50
        // + 6 + 40 = 226.
        if (shown > 0)
            width += push && !pushed && before ? std::max(m_spacing, m_pushGap) : m_spacing;
        // Both flags change only after the gap was chosen, so the first pushed item still finds
        // pushed false.
        pushed = pushed || push;
        before = before || !push;
        width += hint.width();
        height = std::max(height, hint.height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void CWrapStripLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// First sorts the items into rows, then walks the rows for their heights and, with apply, their
// positions. In a width of 200 without margins, the widths 100, 50 and 40 from the example in
// sizeHint() give two rows: 100 + 30 + 50 = 180 fits, 180 + 6 + 40 = 226 does not. Rows 30 and 20
// high then return 30 + 6 + 20 = 56.
int CWrapStripLayout::arrange(const QRect &rect, bool apply, int *rows) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Row
    {
        QList<int> items;
        int height = 0;
    };
    QList<Row> laid;
    int x = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        QLayoutItem *item = m_items.at(i);
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const bool push = m_pushIndex >= 0 && i >= m_pushIndex;
        int gap = m_spacing;
        if (!laid.isEmpty() && !laid.last().items.isEmpty()) {
            const int last = laid.last().items.last();
            if (push && !(m_pushIndex >= 0 && last >= m_pushIndex))
                gap = std::max(m_spacing, m_pushGap);
        }
        // A new row when the item does not fit behind the last one; an
        // item wider than the strip stands alone in its row.
        if (laid.isEmpty() || (!laid.last().items.isEmpty() && x + gap + hint.width() > area.width())) {
            laid.append(Row{});
            x = 0;
        } else if (!laid.last().items.isEmpty()) {
            x += gap;
        }
        laid.last().items.append(i);
        laid.last().height = std::max(laid.last().height, hint.height());
        x += hint.width();
    }

    int y = area.top();
    for (const Row &row : std::as_const(laid)) {
        if (apply) {
            // The items before the push index from the left, the rest from
            // the right end when the row holds both.
            int left = area.left();
            QList<QPair<int, int>> placed; // item, x
            int firstPushed = -1;
            for (int k = 0; k < row.items.size(); ++k)
                if (m_pushIndex >= 0 && row.items.at(k) >= m_pushIndex) {
                    firstPushed = k;
                    break;
                }
            // A row without pushed items (-1) or with nothing else (0) is laid from the left as a
            // whole; only a mixed row is split.
            const int pushedFrom = firstPushed > 0 ? firstPushed : int(row.items.size());
            for (int k = 0; k < pushedFrom; ++k) {
                QLayoutItem *item = m_items.at(row.items.at(k));
                if (k > 0)
                    left += m_spacing;
                placed.append({row.items.at(k), left});
                left += item->sizeHint().width();
            }
            // QRect::right() is the last pixel inside, hence the 1: an area from 0 with width 200
            // gives 200, and a last item 50 wide starts at 150. Going backwards makes that item
            // touch the edge.
            int right = area.right() + 1;
            for (int k = int(row.items.size()) - 1; k >= pushedFrom; --k) {
                QLayoutItem *item = m_items.at(row.items.at(k));
                right -= item->sizeHint().width();
                placed.append({row.items.at(k), right});
                right -= m_spacing;
            }
            for (const auto &[index, itemX] : std::as_const(placed)) {
                QLayoutItem *item = m_items.at(index);
                // An item fills the row's height unless its own maximum is lower; then it is
                // centred, so 30 in a row of 40 starts 5 lower.
                const int height = std::min(row.height, item->maximumSize().height());
                item->setGeometry(QRect(itemX, y + (row.height - height) / 2, item->sizeHint().width(), height));
            }
        }
        y += row.height + m_spacing;
    }
    // Takes back the spacing added behind the last row; with no rows, just the margins remain as
    // the height.
    if (!laid.isEmpty())
        y -= m_spacing;
    if (rows)
        *rows = int(laid.size());
    const QMargins m = contentsMargins();
    return y - area.top() + m.top() + m.bottom();
}
