// What the channel mode page shows of a channel mode record and which custom
// splits it allows, without widgets: the columns of the mode table, the
// column width rule, the playback numbers, the channel counts a mode offers,
// the rule that keeps the analog positions one block in front of the digital
// block, and where each channel tile of a count goes in the tile grid.
//
// Everything reads the record defensively: counts of modes, mode indexes and
// positions that a device may send out of range are held to the record.
#pragma once

#include "records/channelmode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace ChannelModeRules {

// One column of the mode table: its header and the count of one resolution
// in a mode's analog or digital side.
struct Column {
    const char *header;
    uint8_t tagKestrin_HVRChnCapV2::*count;
};

// The analog columns (headers translated) and the digital columns (headers
// shown as they are), each in table order.
const std::array<Column, 16> &analogColumns();
const std::array<Column, 15> &digitalColumns();

// The channel counts of the custom split, in the order of their buttons.
inline constexpr std::array<int, 15> kCounts = {1, 2, 3, 4, 6, 8, 9, 10, 12, 16, 20, 24, 25, 32, 64};

// The modes the record lists (nHVRCap within 0 to 32).
int modeCount(const tagKestrin_ChannelModeConfig &config);
// The mode in use, or -1 when the record's index lies outside 0 to 31.
int currentModeInRange(const tagKestrin_ChannelModeConfig &config);

// What the mode table shows: the catalogue columns some mode has a count in.
struct Table {
    QList<int> analog;  // indexes into analogColumns()
    QList<int> digital; // indexes into digitalColumns()
    int rows = 0;

    bool isAnalog() const { return !analog.isEmpty(); }
    bool isDigital() const { return !digital.isEmpty(); }
    // The check column (or the digital separator, which carries the check
    // when no analog column is shown) comes first; the separator follows
    // the analog columns.
    int columnCount() const;
    // Header texts, " " for the check column and the separator.
    QStringList headers() const;
    // The text of a cell (row, column) for the mode record: the count, or
    // "." for 0; empty for the check column and the separator.
    QString cellText(const tagKestrin_ChannelModeConfig &config, int row, int column) const;
    // The column that carries the check boxes.
    int checkColumn() const { return 0; }
};
Table table(const tagKestrin_ChannelModeConfig &config);

// Width of each of `columns` columns in a table `tableWidth` wide: an even
// share when it is above 50, else 50.
int columnWidth(int tableWidth, int columns);

// The analog channels of a mode's analog side (every resolution but the 4K
// count, the playback default and the digital count).
int analogTotal(const tagKestrin_HVRChnCapV2 &cap);

// The playback numbers of mode `mode`: whether they show, and whether the
// default shows beside the maximum.
struct Playback {
    bool shown = false;
    bool defaultShown = false;
    int maximum = 0;
    int byDefault = 0;
};
Playback playback(const tagKestrin_ChannelModeConfig &config, int mode);

// Whether the custom split of mode `mode` offers channel count `count`.
// The count equal to the analog total of the mode in use is withheld while
// the mode list's entry after its last mode names digital channels (an
// entry the full list does not have counts as none).
bool countOffered(const tagKestrin_ChannelModeConfig &config, int mode, int count);
// Whether mode `mode` may be given offered counts at all (0 to nCustomMode).
bool customModeInRange(const tagKestrin_ChannelModeConfig &config, int mode);
// The custom ability of mode `mode` (a zero one outside the list).
tagKestrin_CustomModeAbilty ability(const tagKestrin_ChannelModeConfig &config, int mode);
// Channel positions of mode `mode`: its TotalChnMax held to 0..64.
int positions(const tagKestrin_ChannelModeConfig &config, int mode);

// Whether the tile at position `n` may switch kind.  kinds[p - 1] is the
// kind of the tile at position p (1 analog, anything else digital) for the
// tiles that exist; `count` is the chosen channel count.
bool canSwitch(const QList<int> &kinds, int count, int n, int analogMax, int digitalMax);

// Where the tiles of a count of `n` positions go in the grid.
struct Place {
    int position;
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
    bool operator==(const Place &o) const
    {
        return position == o.position && row == o.row && column == o.column && rowSpan == o.rowSpan
            && columnSpan == o.columnSpan;
    }
};
QList<Place> layout(int n);

} // namespace ChannelModeRules
