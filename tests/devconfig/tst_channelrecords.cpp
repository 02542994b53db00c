// The channel record helpers the encoding, digital channel and overlay pages
// share: the resolution table, the choice of a channel's encode slot, the
// smart-encode level and bounded reads, with counts and channels a device
// may send outside the records' arrays.
#include "testregistry.h"

#include "devconfig/channels/channelrecords.h"

#include <QTest>
#include <cstring>
#include <memory>

namespace tst_channelrecords_cpp {

using namespace ChannelRecords;

namespace {

// The counts are stored exactly as given, negative or too large, because limiting them is the job
// of the helpers under test. The record lives on the heap, as it holds a whole block of encode
// slots for each digital channel.
std::unique_ptr<tagKestrin_EncodeMediaConfig> encodeRecord(int local, int digital)
{
    auto r = std::make_unique<tagKestrin_EncodeMediaConfig>();
    std::memset(static_cast<void *>(r.get()), 0, sizeof *r);
    r->nByChannelCount = local;
    r->nDigitChannelCount = digital;
    return r;
}

// Copies the raw byte, since assigning 2 to a bool would store true and lose the value. This lets
// the tests present flag bytes other than 0 and 1, as a device may send them.
void setByte(bool &field, unsigned char value)
{
    std::memcpy(&field, &value, 1);
}

} // namespace

class tst_ChannelRecords : public QObject
{
    Q_OBJECT

private slots:
    void resolutionTable_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name31");
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("pixels");
        QTest::addColumn<uint>("mask");
        // Format 0 is PAL and any other value NTSC, which changes the size of the older formats
        // only: D1 is 704 * 576 = 405504 pixels in PAL and 704 * 480 = 337920 in NTSC, while 960P
        // stays at 1280 * 960 in both.
        QTest::newRow("D1 PAL") << 0 << 0 << "4K_N" << "D1" << 405504u << 91u;
        QTest::newRow("D1 NTSC") << 1 << 0 << "4K_N" << "D1" << 337920u << 91u;
        QTest::newRow("any other format is NTSC") << -7 << 4 << "4K_N" << "QCIF" << 21120u << 16u;
        QTest::newRow("960H PAL") << 0 << 10 << "4K_N" << "960H" << 534528u << 91u;
        QTest::newRow("960H NTSC") << 2 << 10 << "4K_N" << "960H" << 445440u << 91u;
        QTest::newRow("720P") << 0 << 11 << "4K_N" << "720P" << 921600u << 18555u;
        QTest::newRow("960P, same in NTSC") << 1 << 12 << "4K_N" << "960P" << 1228800u << 91u;
        QTest::newRow("5M") << 0 << 18 << "4K_N" << "5M" << 4915200u << 91u;
        QTest::newRow("WSVGA, no limit given") << 0 << 26 << "4K_N" << "WSVGA" << 589824u << 0u;
        QTest::newRow("4K_N") << 0 << 31 << "4K_N" << "4K_N" << 4147200u << 73u;
        QTest::newRow("4KN on the snapshot page") << 0 << 31 << "4KN" << "4KN" << 4147200u << 73u;
    }
    void resolutionTable()
    {
        QFETCH(int, format);
        QFETCH(int, code);
        QFETCH(QString, name31);
        QFETCH(QString, name);
        QFETCH(uint, pixels);
        QFETCH(uint, mask);
        // The caller chooses the name of code 31, which differs between pages. The Latin-1
        // temporary ends with this statement and the name is read afterwards, so the table has to
        // hold the text itself.
        const ResolutionTable table = ChannelRecords::resolutionTable(format, name31.toLatin1().constData());
        const tagKestrin_Resolution &row = table[size_t(code)];
        QCOMPARE(latin1Field(row.text), name);
        QCOMPARE(row.dwSize, pixels);
        QCOMPARE(row.dsMask, mask);
    }

    void encodeSlot_data()
    {
        QTest::addColumn<int>("local");
        QTest::addColumn<int>("digital");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("flag"); // video flag byte of stDigAllCfg[channel][channel]
        // Block -1 is a real answer, the local slots in stEncodeCfgs, so a missing slot needs a
        // different mark, -2.
        QTest::addColumn<int>("block"); // -2: no slot
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("mirrorBlock"); // -2: no mirror
        QTest::newRow("local channel") << 4 << 4 << 2 << 1 << -1 << 2 << -2;
        QTest::newRow("no digital channels: beyond the local ones too") << 4 << 0 << 6 << 1 << -1 << 6 << -2;
        QTest::newRow("negative digital count") << 4 << -3 << 6 << 1 << -1 << 6 << -2;
        // With 4 local channels, channel 6 belongs to block 6 - 4 = 2. The slot in that block is 6
        // when the flag byte is exactly 1, otherwise 0.
        QTest::newRow("digital, flag 1 takes n = c") << 4 << 4 << 6 << 1 << 2 << 6 << 6;
        QTest::newRow("digital, flag 0 takes 0") << 4 << 4 << 6 << 0 << 2 << 0 << 6;
        QTest::newRow("digital, flag 2 is not 1") << 4 << 4 << 6 << 2 << 2 << 0 << 6;
        QTest::newRow("recorder without local channels") << 0 << 8 << 7 << 1 << 7 << 7 << 7;
        // The local count is held to 0..64 before it is used: 500 leaves channel 63 local, and -3
        // makes channel 0 the first digital one, in block 0.
        QTest::newRow("local count 500 stays within 64") << 500 << 8 << 63 << 1 << -1 << 63 << -2;
        QTest::newRow("local count -3 reads as 0") << -3 << 8 << 0 << 1 << 0 << 0 << 0;
        QTest::newRow("channel 64") << 0 << 64 << 64 << 1 << -2 << 0 << -2;
        QTest::newRow("channel -2") << 0 << 64 << -2 << 1 << -2 << 0 << -2;
    }
    void encodeSlot()
    {
        QFETCH(int, local);
        QFETCH(int, digital);
        QFETCH(int, channel);
        QFETCH(int, flag);
        QFETCH(int, block);
        QFETCH(int, slot);
        QFETCH(int, mirrorBlock);
        auto r = encodeRecord(local, digital);
        // The flag is looked up at [channel][channel], not in the block the slot ends up in: for
        // channel 6 that is block 6, while the slot lies in block 2. The check keeps the rows for
        // channels 64 and -2 from writing outside the array.
        if (channel >= 0 && channel < kMaxChannels)
            setByte(r->stDigAllCfg[channel].vEncodeConfigAll[channel].dstMainFmt[0].bVideoEnable, uchar(flag));
        const std::optional<SlotPlace> place = ChannelRecords::encodeSlot(*r, channel);
        QCOMPARE(place.has_value(), block != -2);
        if (place)
            QCOMPARE(*place, (SlotPlace{block, slot}));
        const std::optional<SlotPlace> mirror = mirrorSlot(*r, channel);
        QCOMPARE(mirror.has_value(), mirrorBlock != -2);
        // The mirror's slot is the channel itself whatever the flag says. With flag 0, channel 6
        // has its slot at {2, 0} and its mirror at {2, 6}; with flag 1 the two coincide. Local
        // channels have none.
        if (mirror)
            QCOMPARE(*mirror, (SlotPlace{mirrorBlock, channel}));
        // The place names the record's own slot.
        if (place) {
            tagKestrin_CONFIG_ENCODE &at = slotAt(*r, *place);
            at.dstMainFmt[0].vfFormat.nBitRate = 777;
            const tagKestrin_CONFIG_ENCODE &expected =
                block < 0 ? r->stEncodeCfgs.vEncodeConfigAll[slot] : r->stDigAllCfg[block].vEncodeConfigAll[slot];
            // Compares addresses, not contents: an edit through slotAt has to reach the record,
            // which a copy would not do.
            QCOMPARE(&at, &expected);
        }
    }

    void smartLevel_data()
    {
        // Level 1 needs the flag byte at exactly 1 with plus at 0, and level 2 needs plus at
        // exactly 1 with the flag at 0. Every other pair in these rows reads as 0.
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("plus");
        QTest::addColumn<int>("stream");
        QTest::addColumn<int>("level");
        QTest::newRow("off") << 0 << 0 << 0 << 0;
        QTest::newRow("level 1") << 1 << 0 << 0 << 1;
        QTest::newRow("level 2, extra stream") << 0 << 1 << 1 << 2;
        QTest::newRow("both set reads 0") << 1 << 1 << 0 << 0;
        QTest::newRow("flag byte 2 reads 0") << 2 << 0 << 1 << 0;
        QTest::newRow("plus 5 reads 0") << 0 << 5 << 0 << 0;
        QTest::newRow("no third stream") << 1 << 0 << 2 << 0;
    }
    void smartLevel()
    {
        QFETCH(int, flag);
        QFETCH(int, plus);
        QFETCH(int, stream);
        QFETCH(int, level);
        Kestrin_SmartH264V2 smart{};
        // Both streams get the same values, so the 0 expected for stream 2 can only come from the
        // limit on the stream number.
        for (int s = 0; s < 2; ++s) {
            setByte(smart.Smart264V2[s].SmartH264, uchar(flag));
            smart.Smart264PlusV2[s].SmartH264Plus = plus;
        }
        QCOMPARE(ChannelRecords::smartLevel(smart, stream), level);
    }

    void countsWithinTheArrays()
    {
        auto channels = std::make_unique<tagKestrin_DigitalChannelConfig>();
        // Each pair is the count sent and the count to be used: 500 is cut to the 64 entries of
        // the array, -3 becomes 0, and values from 0 to 64 pass unchanged.
        for (const auto &[sent, used] : QList<QPair<int, int>>{{500, 64}, {-3, 0}, {64, 64}, {8, 8}}) {
            channels->nDigCount = sent;
            QCOMPARE(describedChannels(*channels), used);
        }
    }

    // A resolution name filling its field ends at the field.
    void fieldsReadNoFurther()
    {
        tagKestrin_NetDecorderChnStatus e;
        // No zero byte is left anywhere in the record, so a read that looked only for a terminator
        // would run past the 50 bytes of the field and return a longer text.
        std::memset(&e, 'A', sizeof e);
        std::memset(e.pCurResName, 'B', sizeof e.pCurResName);
        QCOMPARE(latin1Field(e.pMaxResName), QString(50, QLatin1Char('A')));
        QCOMPARE(latin1Field(e.pCurResName), QString(50, QLatin1Char('B')));
        // Six bytes are copied, the zero in the middle included. The text must stop there,
        // although "zz" and the old 'A' bytes still follow inside the field.
        std::memcpy(e.pMaxResName, "0x0\0zz", 6);
        QCOMPARE(latin1Field(e.pMaxResName), QString("0x0"));
    }
};

ZORVIK_TEST(tst_ChannelRecords)

} // namespace tst_channelrecords_cpp
#include "tst_channelrecords.moc"
