/*
 * Swaps a table's horizontal header for one that shortens long titles before the style paints
 * them. install copies the old header's settings to the new one; at painting,
 * initStyleOptionForIndex compares each title with the width from titleRoom.
 */
#include "elidingheader.h"

#include <QStyleOptionHeader>
#include <QTableView>

CElidingHeader::CElidingHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    setTextElideMode(Qt::ElideRight);
}

CElidingHeader *CElidingHeader::install(QTableView *table)
{
    // The settings must be read before setHorizontalHeader, which deletes the old header.
    QHeaderView *old = table->horizontalHeader();
    auto *header = new CElidingHeader(Qt::Horizontal, table);
    header->setObjectName(old->objectName());
    header->setSectionsClickable(old->sectionsClickable());
    header->setHighlightSections(old->highlightSections());
    header->setStretchLastSection(old->stretchLastSection());
    header->setDefaultAlignment(old->defaultAlignment());
    header->setMinimumSectionSize(old->minimumSectionSize());
    header->setDefaultSectionSize(old->defaultSectionSize());
    // isHidden is asked because isVisible is also false while the table itself is not yet shown.
    header->setVisible(!old->isHidden());
    table->setHorizontalHeader(header);
    return header;
}

int CElidingHeader::titleRoom(const QHeaderView *header, int logicalIndex)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = header->orientation();
    option.section = logicalIndex;
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logicalIndex)
        option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                  : QStyleOptionHeader::SortUp;
    // With no text or content, the style returns only what it adds around a title: 12 in a section
    // of 100 leaves 88.
    const int around = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
    return header->sectionSize(logicalIndex) - around;
}

void CElidingHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (option->text.isEmpty())
        return;
    const int room = titleRoom(this, logicalIndex);
    // A very narrow section can give a negative room, which is raised to 0.
    if (option->fontMetrics.horizontalAdvance(option->text) > room)
        option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, qMax(0, room));
}
