/*
 * Works out what a mode table shows and which custom splits are possible, straight from a channel
 * mode record. table() scans the listed modes and keeps the catalogue columns that have a count;
 * the Table's column count, headers and cell texts then share one layout of check column, analog
 * columns, separator and digital columns. countOffered() decides which channel counts a mode has,
 * canSwitch() whether one tile may change kind, and layout() where the tiles sit. A Table does not
 * hold the record, so cellText() should get the one the Table was built from.
 */
#include "channelmoderules.h"

#include "core/recordflag.h"

#include <QCoreApplication>
#include <QtMath>
#include <algorithm>

namespace ChannelModeRules {

namespace {

using Cap = tagKestrin_HVRChnCapV2;

int countAt(const Cap &cap, uint8_t Cap::*count)
{
    return int(cap.*count);
}

// An index outside the array reads the nearest entry instead of failing, so callers that need to
// tell "no such mode" apart test modeInList() first.
const tagKestrin_CaptrureHVRCapV2 &mode(const tagKestrin_ChannelModeConfig &config, int m)
{
    return config.stChannelModeCfg.HVRTotalCap.HVRCap[std::clamp(m, 0, kKestrinChannelModes - 1)];
}

bool modeInList(int m)
{
    return m >= 0 && m < kKestrinChannelModes;
}

} // namespace

// Table::analog stores positions in this array, and the member pointers let one column be read
// from whichever mode is asked for. The macro just marks the headers for translation; headers()
// looks them up under the same context name, so the two must stay equal.
const std::array<Column, 16> &analogColumns()
{
    static const std::array<Column, 16> columns = {{
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "AHDH"), &Cap::n1080PChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "1080N"), &Cap::n1080NChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "AHDM"), &Cap::n720PChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "AHDL"), &Cap::n960HChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "D1"), &Cap::nD1Chn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "HD1"), &Cap::nHD1Chn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "CIF"), &Cap::nCIFChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "4M"), &Cap::n4MChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "720N"), &Cap::n720NChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "3M"), &Cap::n3MChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "5M"), &Cap::n5MChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "4K"), &Cap::n4KChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "3M_N"), &Cap::n3M_NChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "4M_N"), &Cap::n4M_NChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "5M_N"), &Cap::n5M_NChn},
        {QT_TRANSLATE_NOOP("CChannelModeConfig", "4K_N"), &Cap::n4K_NChn},
    }};
    return columns;
}

const std::array<Column, 15> &digitalColumns()
{
    static const std::array<Column, 15> columns = {{
        {"1080P", &Cap::n1080PChn}, {"960P", &Cap::n960PChn}, {"720P", &Cap::n720PChn},
        {"960H", &Cap::n960HChn},   {"D1", &Cap::nD1Chn},     {"3M", &Cap::n3MChn},
        {"5M", &Cap::n5MChn},       {"1080N", &Cap::n1080NChn}, {"4M", &Cap::n4MChn},
        {"720N", &Cap::n720NChn},   {"4K", &Cap::n4KChn},     {"3M_N", &Cap::n3M_NChn},
        {"4M_N", &Cap::n4M_NChn},   {"5M_N", &Cap::n5M_NChn}, {"4K_N", &Cap::n4K_NChn},
    }};
    return columns;
}

int modeCount(const tagKestrin_ChannelModeConfig &config)
{
    return std::clamp(int(config.stChannelModeCfg.HVRTotalCap.nHVRCap), 0, kKestrinChannelModes);
}

// The index is held to the array, not to the listed modes: with 4 modes listed, a current mode of
// 10 is still returned.
int currentModeInRange(const tagKestrin_ChannelModeConfig &config)
{
    const int current = config.stChannelModeCfg.HVRCurCapMode;
    return modeInList(current) ? current : -1;
}

// A side that is shown costs one column more than its counts: 3 analog and 2 digital columns give
// 4 + 3 = 7, while 2 digital columns alone give 3.
int Table::columnCount() const
{
    return (isAnalog() ? 1 + int(analog.size()) : 0) + (isDigital() ? 1 + int(digital.size()) : 0);
}

QStringList Table::headers() const
{
    QStringList out;
    if (isAnalog()) {
        out << QStringLiteral(" ");
        for (int c : analog)
            out << QCoreApplication::translate("CChannelModeConfig", analogColumns()[c].header);
    }
    if (isDigital()) {
        out << QStringLiteral(" ");
        for (int c : digital)
            out << QString::fromLatin1(digitalColumns()[c].header);
    }
    return out;
}

QString Table::cellText(const tagKestrin_ChannelModeConfig &config, int row, int column) const
{
    if (row < 0 || row >= rows || column < 0)
        return QString();
    const tagKestrin_CaptrureHVRCapV2 &m = mode(config, row);
    // -1 marks a cell without a count, which stays empty, while a real count of 0 is drawn as a
    // dot.
    int count = -1;
    if (isAnalog()) {
        if (column == 0)
            return QString();
        if (column <= analog.size())
            count = countAt(m.AnalogCap, analogColumns()[analog[column - 1]].count);
        // Moves the column into the digital side's own numbering. With 3 analog columns, column 4
        // becomes 0, the separator, and column 5 becomes 1, the first digital column. Without an
        // analog side nothing is subtracted, and column 0 is the check column.
        column -= 1 + int(analog.size());
    }
    if (count < 0 && isDigital() && column > 0 && column <= digital.size())
        count = countAt(m.DigitalCap, digitalColumns()[digital[column - 1]].count);
    if (count < 0)
        return QString();
    return count == 0 ? QStringLiteral(".") : QString::number(count);
}

Table table(const tagKestrin_ChannelModeConfig &config)
{
    Table t;
    t.rows = modeCount(config);
    // One listed mode with a count above 0 is enough to show a column for all rows. With no listed
    // modes both lists stay empty and the table has no columns.
    const auto shown = [&](uint8_t Cap::*count, bool analogSide) {
        for (int m = 0; m < t.rows; ++m) {
            const tagKestrin_CaptrureHVRCapV2 &entry = mode(config, m);
            if (countAt(analogSide ? entry.AnalogCap : entry.DigitalCap, count) > 0)
                return true;
        }
        return false;
    };
    for (int c = 0; c < int(analogColumns().size()); ++c)
        if (shown(analogColumns()[c].count, true))
            t.analog << c;
    for (int c = 0; c < int(digitalColumns().size()); ++c)
        if (shown(digitalColumns()[c].count, false))
            t.digital << c;
    return t;
}

int columnWidth(int tableWidth, int columns)
{
    if (columns > 0 && tableWidth / columns > 50)
        return tableWidth / columns;
    return 50;
}

int analogTotal(const tagKestrin_HVRChnCapV2 &cap)
{
    // The counts are added as int, so a sum above 255 does not wrap.
    return cap.nD1Chn + cap.n960HChn + cap.n720PChn + cap.n1080PChn + cap.nCIFChn + cap.nHD1Chn + cap.n960PChn
        + cap.n3MChn + cap.n5MChn + cap.nWUXGAChn + cap.n1080NChn + cap.n4MChn + cap.n720NChn + cap.nWSVGAChn
        + cap.n3M_NChn + cap.n4M_NChn + cap.n5M_NChn + cap.n4K_NChn;
}

Playback playback(const tagKestrin_ChannelModeConfig &config, int m)
{
    Playback p;
    if (!modeInList(m))
        return p;
    // The maximum is kept in the digital side's playback field and the default in the analog
    // side's. With the show flag set, 16 and 8 show both, 16 and 16 show the maximum alone, and a
    // maximum of 0 shows neither.
    p.maximum = mode(config, m).DigitalCap.nPlayChn;
    p.byDefault = mode(config, m).AnalogCap.nPlayChn;
    p.shown = recordFlag(config.bShowMaxNum) && p.maximum != 0;
    p.defaultShown = p.shown && p.byDefault != p.maximum;
    return p;
}

bool customModeInRange(const tagKestrin_ChannelModeConfig &config, int m)
{
    return m >= 0 && m <= config.stCustomModeAbility.nCustomMode;
}

tagKestrin_CustomModeAbilty ability(const tagKestrin_ChannelModeConfig &config, int m)
{
    if (!modeInList(m))
        return tagKestrin_CustomModeAbilty{};
    return config.stCustomModeAbility.CustomMode[m];
}

int positions(const tagKestrin_ChannelModeConfig &config, int m)
{
    return std::clamp(int(ability(config, m).TotalChnMax), 0, kKestrinCustomPositions);
}

bool countOffered(const tagKestrin_ChannelModeConfig &config, int m, int count)
{
    // The count is also the index into SplitMsk, so it must be within 1 to 64 before the last line
    // reads count - 1.
    if (!modeInList(m) || count < 1 || count > kKestrinCustomPositions)
        return false;
    const tagKestrin_CaptureTotalHVRCapV2 &list = config.stChannelModeCfg.HVRTotalCap;
    const int current = currentModeInRange(config);
    // -1 can never equal a count that passed the test above, so an unknown current mode withholds
    // nothing. If the current mode has 8 analog channels and the entry after the list names
    // digital ones, 8 is refused and 4 is still decided by the mask.
    const int analogOfCurrent = current < 0 ? -1 : analogTotal(list.HVRCap[current].AnalogCap);
    // The entry after the last listed mode; a full list has none.
    const int after = list.nHVRCap;
    const int digitalAfter = modeInList(after) ? list.HVRCap[after].DigitalCap.nDigiTalChn : 0;
    if (count == analogOfCurrent && digitalAfter != 0)
        return false;
    return config.stCustomModeAbility.CustomMode[m].SplitMsk[count - 1] == 1;
}

// Two conditions must hold: the tile lies where the analog and digital blocks meet, and the kind
// it would become has room left. With kinds 1, 1, 0, 0 tiles 2 and 3 pass the position test,
// because their neighbours differ; tiles 1 and 4 fail, since switching them would split a block.
bool canSwitch(const QList<int> &kinds, int count, int n, int analogMax, int digitalMax)
{
    const int tiles = int(kinds.size());
    const auto exists = [tiles](int p) { return p >= 1 && p <= tiles; };
    const auto kind = [&kinds](int p) { return kinds[p - 1]; };
    if (n < 1 || n > count || !exists(n))
        return false;
    // A side without channels leaves nothing to switch to, even for a single tile.
    if (analogMax == 0 || digitalMax == 0)
        return false;
    if (count == 1)
        return true;

    bool position = false;
    if (n > 1 && n < count) {
        // kind() indexes the list unchecked, so the exists() tests have to come first.
        position = exists(n - 1) && exists(n + 1) && kind(n - 1) != kind(n + 1);
    } else if (n == count) {
        if (!exists(n - 1) || kind(n - 1) == 0) {
            position = false;
        } else if (kind(n) != kind(n - 1)) {
            position = true;
        } else {
            // The last tile and the one before it are both analog here. It may open a digital
            // block if the tiles before them are analog too: 1, 1, 1, 1 can become 1, 1, 1, 0.
            position = true;
            for (int p = count - 2; p >= 2; --p)
                if (!exists(p) || kind(p) != kind(n - 1))
                    position = false;
        }
    } else { // n == 1
        if (!exists(2) || kind(2) == 1) {
            position = false;
        } else if (kind(1) != kind(2)) {
            position = true;
        } else {
            // Positions up to the count's last but one must all be there:
            // a count past the tiles (a device may send any) fails without
            // walking up to it.
            position = count - 1 <= tiles;
            for (int p = 3; position && p <= count - 1; ++p)
                if (kind(p) != kind(2))
                    position = false;
        }
    }

    // The totals describe the state before the switch, hence the "at or above the limit" tests.
    // With kinds 1, 1, 0, 0 and a digital limit of 2, tile 2 is refused; with an analog limit of
    // 3, tile 3 may still become analog.
    int analog = 0;
    int digital = 0;
    for (int p = 1; p <= std::min(count, tiles); ++p)
        (kind(p) == 1 ? analog : digital) += 1;
    if (kind(n) == 1 && digital >= digitalMax)
        return false;
    if (kind(n) != 1 && analog >= analogMax)
        return false;
    return position;
}

QList<Place> layout(int n)
{
    QList<Place> out;
    switch (n) {
    case 2:
        return {{1, 0, 0}, {2, 0, 1}};
    case 3:
        return {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}};
    case 5:
        return {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 1, 0, 1, 4}};
    case 6:
        // The large tile fills the top left, and the rest run down the right side and then
        // leftwards along the bottom, which reads 6, 5, 4. The case of 8 does the same around a 3
        // by 3 tile.
        return {{1, 0, 0, 2, 2}, {2, 0, 2}, {3, 1, 2}, {6, 2, 0}, {5, 2, 1}, {4, 2, 2}};
    case 8:
        return {{1, 0, 0, 3, 3}, {2, 0, 3}, {3, 1, 3}, {4, 2, 3}, {8, 3, 0}, {7, 3, 1}, {6, 3, 2}, {5, 3, 3}};
    case 20:
        out = {{1, 0, 0, 3, 3}, {2, 0, 3, 3, 3}};
        // The 18 small tiles fill three rows of six below the two large ones: tile 9 goes to row
        // 4, column 0, and tile 20 to row 5, column 5.
        for (int i = 3; i <= 20; ++i)
            out.append({i, 3 + (i - 3) / 6, (i - 3) % 6});
        return out;
    default:
        break;
    }
    if (n <= 0)
        return out;
    // The rounded-down root is the number of columns, and extra tiles add rows: 10 gives 3 columns
    // with tile 10 alone in row 3, and 24 gives 4 columns in 6 rows.
    const int k = qMax(1, int(std::sqrt(double(n))));
    for (int i = 1; i <= n; ++i)
        out.append({i, (i - 1) / k, (i - 1) % k});
    return out;
}

} // namespace ChannelModeRules
