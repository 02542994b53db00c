// A table header whose titles too long for their sections end with an
// ellipsis inside the room the style leaves them (its padding and sort
// indicator kept), never cut at both ends.
#pragma once

#include <QHeaderView>

class QTableView;

class CElidingHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit CElidingHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Puts an eliding header in place of the table's horizontal header,
    // keeping what the table had set on it.
    static CElidingHeader *install(QTableView *table);

    // The room a header's style leaves a section's title: the section less
    // the padding, borders and (where it stands) the sort indicator.
    static int titleRoom(const QHeaderView *header, int logicalIndex);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
};
