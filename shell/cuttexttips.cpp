/*
 * Shows the full text of a cut-off cell or column title as a tool tip. Tips is an event filter on
 * the viewports of the view and, for a table, of its horizontal header; it picks the tool tip
 * events and passes them to cellTip or titleTip. Both look up what lies under the pointer, give
 * way to a tip from the model, and measure the text against its room. Returning false leaves the
 * event to the normal handling, true ends it here.
 */
#include "cuttexttips.h"

#include "elidingheader.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolTip>

namespace {

// Whether a cell's text is wider than the room the view's style gives it.
bool cellCut(const QAbstractItemView *view, const QModelIndex &index, const QString &text)
{
    // The option must describe the cell as it is drawn: the style takes the room for a check box
    // and an icon out of the text rectangle, so a missing feature flag would make the text seem to
    // fit.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    const QVariant font = index.data(Qt::FontRole);
    // A model without a font of its own returns an empty variant, which cannot convert, so the
    // view's font is measured.
    option.font = font.canConvert<QFont>() ? font.value<QFont>() : view->font();
    option.fontMetrics = QFontMetrics(option.font);
    if (index.data(Qt::CheckStateRole).isValid())
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    if (!index.data(Qt::DecorationRole).isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        // A view without an icon size of its own is measured with 16 by 16.
        option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
    }
    QStyle *style = view->style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    // Qt's common style insets item text by this margin on both sides. With a room of 100 and a
    // margin of 3, a text 94 wide fits and one 95 wide is cut.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return option.fontMetrics.horizontalAdvance(text) > room.width() - 2 * margin;
}

class Tips : public QObject
{
public:
    // The view is the QObject parent and deletes the filter with itself, so m_view needs no null
    // check.
    explicit Tips(QAbstractItemView *view) : QObject(view), m_view(view)
    {
        view->viewport()->installEventFilter(this);
        if (auto *table = qobject_cast<QTableView *>(view))
            table->horizontalHeader()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *help = static_cast<QHelpEvent *>(event);
        auto *table = qobject_cast<QTableView *>(m_view);
        if (table && watched == table->horizontalHeader()->viewport())
            return titleTip(table->horizontalHeader(), help);
        if (watched == m_view->viewport())
            return cellTip(help);
        return false;
    }

private:
    bool cellTip(QHelpEvent *help)
    {
        const QModelIndex index = m_view->indexAt(help->pos());
        // The model's own tip, or a cell widget's, is shown as the view does.
        if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty() || m_view->indexWidget(index))
            return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty() || !cellCut(m_view, index, text))
            return false;
        QToolTip::showText(help->globalPos(), text, m_view->viewport(), m_view->visualRect(index));
        return true;
    }

    static bool titleTip(QHeaderView *header, QHelpEvent *help)
    {
        // Negative when the pointer is beyond the last column.
        const int logical = header->logicalIndexAt(help->pos());
        if (logical < 0 || !header->model())
            return false;
        if (!header->model()->headerData(logical, header->orientation(), Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QString title = header->model()->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
        if (title.isEmpty()
            || header->fontMetrics().horizontalAdvance(title) <= CElidingHeader::titleRoom(header, logical))
            return false;
        // The tip goes away once the pointer leaves this rectangle, so moving to the next title
        // can bring up that title's own tip.
        const QRect section(header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                            header->height());
        QToolTip::showText(help->globalPos(), title, header->viewport(), section);
        return true;
    }

    QAbstractItemView *m_view;
};

} // namespace

void CutTextTips::install(QAbstractItemView *view)
{
    if (view)
        new Tips(view);
}
