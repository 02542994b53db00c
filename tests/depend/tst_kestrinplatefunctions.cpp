// A plate camera's records by function: sized by their function whatever
// length the caller names, and the black and white lists of function 7
// (seek, import from and export to CSV files, the sub-type in the answer).
#include "kestrintestkit.h"
#include "testregistry.h"

#include "records/lprlists.h"
#include "records/platedetect.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <cstring>

namespace tst_kestrinplatefunctions_cpp {

using namespace KestrinTest;

namespace {

// Devices and list files hold GB18030 text.
QByteArray gb(const QString &text)
{
    // The call on the encoder yields only a lazy result; it becomes bytes in the return, while the
    // encoder still lives.
    QStringEncoder encode("GB18030");
    return encode(text);
}
QString fromGb(const char *field, int size)
{
    QStringDecoder decode("GB18030");
    // The length is bounded by size, so a field filled to its last byte with no ending zero is not
    // read past.
    return decode(QByteArray(field, int(::strnlen(field, size_t(size)))));
}
// Fills a fixed text field. N comes from the array itself, so this takes real arrays, not
// pointers. Longer text is cut to N - 1 bytes: a field of 20 keeps at most 19 and its ending zero.
// The cut counts bytes, so it can split a two-byte character.
template <std::size_t N>
void put(char (&field)[N], const QByteArray &bytes)
{
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), std::min<size_t>(N - 1, size_t(bytes.size())));
}

// Builds one list record. The plate is given in UTF-8 and stored as GB18030; the dates are plain
// ASCII (yyyy-MM-dd) and go in as they are.
tagKestrin_LprBlackWhiteList entry(const char *plateUtf8, const char *begin, const char *end)
{
    tagKestrin_LprBlackWhiteList e{};
    put(e.pPlateCode, gb(QString::fromUtf8(plateUtf8)));
    put(e.pStartTime, begin);
    put(e.pEndTime, end);
    return e;
}

} // namespace

// Each test works on a camera that init() adds and waits for, so requests go out only after the
// connect answer. Reads go through ask(), which turns the later answer message into a return
// value. For function 7 the sub-type picks list and action: 3, 4 and 5 seek, import and export the
// white list, and 9, 10 and 11 do the same for the black list. KestrinSim_ calls seed or inspect
// the lists without going through those requests.
class tst_KestrinPlateFunctions : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    // Handle from the add call in init(); above 0 once a test runs.
    int m_camera = 0;

    // A read by function and its answer: the answer's second value and result.
    std::optional<Received> ask(int type, char *param, int subType, int length, const char *text)
    {
        // The log is emptied before the request goes out, so the first match below belongs to this
        // call and not to an earlier read of the same kind. Clearing after the call could drop the
        // answer itself.
        m_fx.log.clear();
        // A return other than 1 means the request was not taken, so there is no answer to wait
        // for.
        if (Kestrin_Client_GetDeviceConfigByFunction(m_camera, 0, type, param, subType, length,
                                                     const_cast<char *>(text))
            != 1)
            return std::nullopt;
        std::optional<Received> answer;
        // No answer leaves it empty: the caller's check fails.
        (void)QTest::qWaitFor([&] {
            // Polled until the message shows up or 5 seconds pass. The match is on message, kind
            // and camera, not on function or sub-type, so requests must run one at a time.
            answer = m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfigByFunction, m_camera);
            return answer.has_value();
        }, 5000);
        return answer;
    }

    // Writes a list file into the data folder and imports it into the black
    // list of channel 0.
    std::optional<Received> importBlack(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A short write counts as a failure, so a cut file is never imported as if it were whole.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return std::nullopt;
        // Closing flushes the bytes to disk before the camera opens the file by its path.
        file.close();
        // The path travels as GB18030 too. The temporary holding it lives until the full
        // expression ends, which covers the whole wait inside ask().
        return ask(7, nullptr, 10, 0, gb(path).constData());
    }

private slots:
    void init()
    {
        QVERIFY(m_fx.start());
        // The simulated device has to exist before the client adds it, and both use the same
        // address.
        QCOMPARE(KestrinSim_AddDevices("[device]\nname = Plates\naddress = 10.0.0.65\ntype = IPC\ncapabilities = lpr\n"), 1);
        m_camera = Kestrin_Client_AddDeviceByIP("10.0.0.65", kPort, "admin", "", 0, nullptr, 0, 0, DeviceType_IPC, 0);
        QVERIFY(m_camera > 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(m_camera).has_value(), 5000);
    }
    void cleanup() { m_fx.stop(); }

    // Each row pairs a function number with its record size in bytes. Function 7 has tests of its
    // own below.
    void recordsAreSizedByFunction_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("light") << 0 << 4;
        QTest::newRow("trigger") << 1 << 1;
        QTest::newRow("led") << 3 << 3972;
        QTest::newRow("gate") << 6 << 2;
        QTest::newRow("entry/exit") << 10 << 25;
        QTest::newRow("area") << 12 << 2740;
        QTest::newRow("open gate") << 11 << 8;
    }
    void recordsAreSizedByFunction()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        // Written with a length of 0, as the plate pages pass it: all of it is kept.
        QByteArray set(size, '\0');
        // The pattern runs from 1 to 200 and starts over (i = 199 gives 200, i = 200 gives 1). No
        // byte is zero, so a tail that was dropped and read back as zeros fails the comparison.
        for (int i = 0; i < size; ++i)
            set[i] = char(i % 200 + 1);
        // ask() only reads, so the write clears the log and waits for its own kind of answer.
        m_fx.log.clear();
        QCOMPARE(Kestrin_Client_SetDeviceConfigByFunction(m_camera, 0, type, set.data(), 0, 0, nullptr), 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfigByFunction, m_camera),
                                 5000);
        QCOMPARE(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfigByFunction, m_camera)->d3,
                 intptr_t(1));
        // Read with a length of 0: the whole record, and not a byte more.
        QByteArray got(size + 8, '\x77');
        const auto answer = ask(type, got.data(), 0, 0, nullptr);
        QVERIFY(answer);
        QCOMPARE(answer->d3, intptr_t(1));
        // The eight bytes behind the record must still hold 0x77. For the one-byte trigger record,
        // that is one pattern byte followed by eight untouched ones.
        QCOMPARE(got, set + QByteArray(8, '\x77'));
    }

    void unansweredFunctionsAreRefused()
    {
        char buffer[8] = {};
        // The refusal is the return value of the call itself, so these go straight to the client
        // without ask() and its wait.
        QCOMPARE(Kestrin_Client_GetDeviceConfigByFunction(m_camera, 0, 2, buffer, 0, 8, nullptr), -25);
        QCOMPARE(Kestrin_Client_GetDeviceConfigByFunction(m_camera, 0, 9, buffer, 0, 8, nullptr), -25);
    }

    void areaRecordStartsFromTheCameraDefaults()
    {
        // The record starts zeroed, so the values checked below can only come from the camera's
        // answer.
        tagKestrin_PlateDetectConfig r{};
        QVERIFY(ask(DeviceConfigByFunction_LPRPlateAreaSet, reinterpret_cast<char *>(&r), 0, 0, nullptr));
        QCOMPARE(r.stPlateDetectConfig.stPlateParam.iMaxWidth, 160);
        QCOMPARE(r.stPlateDetectConfig.stPlateParam.iMinWidth, 100);
        QVERIFY(r.stPlateDetectConfig.stPlateParam.astLpRect[0].width > 0);
    }

    void seekFillsTheMatchingEntries()
    {
        const tagKestrin_LprBlackWhiteList list[] = {entry("粤B12345", "2024-01-01", "2024-12-31"),
                                                     entry("京A88888", "2025-01-01", "2025-12-31")};
        QCOMPARE(KestrinSim_SeedPlateList(m_camera, 0, KESTRIN_LPR_LIST_BLACK, reinterpret_cast<const char *>(list), 2), 2);
        auto all = std::make_unique<tagKestrin_LprBlackWhiteListAll>();
        // Filled with a non-zero byte so that the zeroed entry after the last match is shown to be
        // written by the seek, not left over.
        std::memset(all.get(), 0x55, sizeof *all);
        // Entry 0 carries the question in and the first match out. Its plate is left empty and its
        // two times give the period sought.
        std::memset(&all->stblackWhiteList[0], 0, sizeof(tagKestrin_LprBlackWhiteList));
        // The period lies inside the second entry (2025-01-01 to 2025-12-31) and after the end of
        // the first (2024-12-31), so one plate comes back.
        put(all->stblackWhiteList[0].pStartTime, "2025-06-01");
        put(all->stblackWhiteList[0].pEndTime, "2025-06-02");
        const auto answer = ask(7, reinterpret_cast<char *>(all.get()), 9, 512, nullptr);
        QVERIFY(answer);
        QCOMPARE(answer->p2, 9); // the sub-type, not the channel
        QCOMPARE(answer->d3, intptr_t(1));
        QCOMPARE(fromGb(all->stblackWhiteList[0].pPlateCode, 20), QString::fromUtf8("京A88888"));
        QCOMPARE(QByteArray(all->stblackWhiteList[1].pPlateCode, 20), QByteArray(20, '\0')); // the end
        // The white list holds nothing.
        const auto white = ask(7, reinterpret_cast<char *>(all.get()), 3, 512, nullptr);
        QVERIFY(white);
        // Entry 0 still held the plate from the black list seek, so a zero here shows that an
        // empty result overwrites it.
        QCOMPARE(all->stblackWhiteList[0].pPlateCode[0], '\0');
    }

    void importAndExportFiles()
    {
        const QString folder = m_fx.dataFolder() + QStringLiteral("/lists");
        QVERIFY(QDir().mkpath(folder));
        const QString in = folder + QStringLiteral("/in.csv");
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Plate,Begin Time,End Time\r\n" + gb(QString::fromUtf8("粤B12345"))
                   + ",2024-01-01,2024-12-31\r\nB2,2024-02-01,2024-03-01\r\n");
        file.close();
        const QByteArray inPath = gb(in);
        auto answer = ask(7, nullptr, 4, 0, inPath.constData());
        QVERIFY(answer);
        QCOMPARE(answer->p2, 4);
        QCOMPARE(answer->d3, intptr_t(1));
        // With no buffer and room for 0 the call just returns the count. The file has three lines
        // but the heading is not an entry, hence 2.
        QCOMPARE(KestrinSim_ReadPlateList(m_camera, 0, KESTRIN_LPR_LIST_WHITE, nullptr, 0), 2);

        const QByteArray outPath = gb(folder + QStringLiteral("/WhiteList.csv"));
        answer = ask(7, nullptr, 5, 0, outPath.constData());
        QVERIFY(answer);
        QCOMPARE(answer->d3, intptr_t(1));
        QFile out(folder + QStringLiteral("/WhiteList.csv"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        // The export matches the imported file byte for byte: same heading, row order, line ends
        // and GB18030 plate.
        QCOMPARE(out.readAll(), QByteArray("Plate,Begin Time,End Time\r\n") + gb(QString::fromUtf8("粤B12345"))
                                    + ",2024-01-01,2024-12-31\r\nB2,2024-02-01,2024-03-01\r\n");
    }

    // Plates a spreadsheet would run as a formula are exported as text (a
    // leading apostrophe), and the camera reads its own file back unchanged,
    // a plate that begins with an apostrophe included.
    void exportedPlatesOpenAsTextAndReadBack()
    {
        const QString folder = m_fx.dataFolder() + QStringLiteral("/lists");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray dates = ",2024-01-01,2024-12-31\r\n";
        // Four plates start with a formula character, one with an apostrophe, and B2 is the plain
        // case that must stay as it is.
        const QList<QByteArray> plates{"=1+1", "+B1", "-A1", "@A2", "'q", "B2"};
        QByteArray written = "Plate,Begin Time,End Time\r\n";
        // Import strips one leading apostrophe, so the plate 'q has to be written as ''q to
        // survive. The formula plates go in bare, which import accepts as well.
        for (const QByteArray &plate : plates)
            written += (plate.startsWith('\'') ? "'" + plate : plate) + dates;
        const auto imported = importBlack(folder + QStringLiteral("/in.csv"), written);
        QVERIFY(imported);
        QCOMPARE(imported->d3, intptr_t(1));

        const QString exported = folder + QStringLiteral("/BlackList.csv");
        const auto answer = ask(7, nullptr, 11, 0, gb(exported).constData());
        QVERIFY(answer);
        QCOMPARE(answer->d3, intptr_t(1));
        QFile out(exported);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QByteArray expected = "Plate,Begin Time,End Time\r\n";
        // Export puts an apostrophe before all but B2: =1+1 becomes '=1+1 and 'q becomes ''q.
        for (const QByteArray &plate : plates)
            expected += (plate == "B2" ? plate : "'" + plate) + dates;
        QCOMPARE(out.readAll(), expected);
        out.close();

        // The exported file, imported again, holds the same plates.
        const auto again = ask(7, nullptr, 4, 0, gb(exported).constData());
        QVERIFY(again);
        QCOMPARE(again->d3, intptr_t(1));
        tagKestrin_LprBlackWhiteList held[8]{};
        QCOMPARE(KestrinSim_ReadPlateList(m_camera, 0, KESTRIN_LPR_LIST_WHITE, reinterpret_cast<char *>(held), 8),
                 int(plates.size()));
        for (int i = 0; i < plates.size(); ++i)
            QCOMPARE(QByteArray(held[i].pPlateCode), plates.at(i));
    }

    // Rows are read as the camera reads them: GB18030, or the encoding a
    // byte-order mark names, with the plates kept as GB18030.
    void importReadsEachEncoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QString text = QString::fromUtf8("Plate,Begin Time,End Time\r\n粤B12345,2024-01-01,2024-12-31\r\n");
        // These encoders write no byte-order mark by default, so the rows below put it in front by
        // hand.
        QStringEncoder le(QStringConverter::Utf16LE);
        QStringEncoder be(QStringConverter::Utf16BE);
        QTest::newRow("GB18030") << gb(text);
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("UTF-16LE with its mark") << QByteArray("\xFF\xFE") + QByteArray(le(text));
        QTest::newRow("UTF-16BE with its mark") << QByteArray("\xFE\xFF") + QByteArray(be(text));
    }
    void importReadsEachEncoding()
    {
        QFETCH(QByteArray, file);
        const auto answer = importBlack(m_fx.dataFolder() + QStringLiteral("/encoded.csv"), file);
        QVERIFY(answer);
        QCOMPARE(answer->d3, intptr_t(1));
        tagKestrin_LprBlackWhiteList held[2]{};
        // There is room for two entries where one is expected, and the heading must be recognised
        // in every encoding to get a count of 1.
        QCOMPARE(KestrinSim_ReadPlateList(m_camera, 0, KESTRIN_LPR_LIST_BLACK, reinterpret_cast<char *>(held), 2), 1);
        QCOMPARE(fromGb(held[0].pPlateCode, sizeof held[0].pPlateCode), QString::fromUtf8("粤B12345"));
        QCOMPARE(QByteArray(held[0].pEndTime), QByteArray("2024-12-31"));
    }

    // A refused file changes nothing, and the camera says which row it
    // refused first and why.
    void badListFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("why");
        // Rows are counted from the first line of the file, heading included: without one the bad
        // entry is row 1, with one it is row 2.
        QTest::newRow("two cells") << QByteArray("B1,2024-01-01\r\n")
                                   << "row 1: 2 cells where a plate, a begin and an end time belong";
        QTest::newRow("not a date") << QByteArray("Plate,Begin Time,End Time\r\nB1,2024-13-01,2024-12-31\r\n")
                                    << "row 2: the begin time is not a date (yyyy-MM-dd)";
        QTest::newRow("plate of 20 bytes") << QByteArray("ABCDEFGHIJKLMNOPQRST,2024-01-01,2024-12-31\r\n")
                                           << "row 1: the plate takes 20 bytes, more than 19";
        // The literal is split after \xFF because the hex escape would otherwise swallow the B1
        // that follows. The good first row must not be kept either.
        QTest::newRow("not GB18030") << QByteArray("B0,2024-01-01,2024-12-31\r\n\xFF""B1,2024-01-01,2024-12-31\r\n")
                                     << "row 2: not GB18030 text";
        QByteArray many;
        // Rows B0 to B511 with no heading make 512 entries, so row 512 is the first one over the
        // limit of 511.
        for (int i = 0; i < 512; ++i)
            many += "B" + QByteArray::number(i) + ",2024-01-01,2024-12-31\r\n";
        QTest::newRow("512 rows") << many << "row 512: more than 511 entries";
    }
    void badListFilesAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        const QString path = m_fx.dataFolder() + QStringLiteral("/bad.csv");
        // The expected warning must be announced before the import that causes it. If it never
        // comes, or its wording differs, the test fails.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("plate list import of %1 refused: %2").arg(path, why)));
        const auto answer = importBlack(path, text);
        QVERIFY(answer);
        QVERIFY(answer->d3 < 1);
        // The list was empty before, so a count of 0 shows that good rows ahead of the refused one
        // were not kept.
        QCOMPARE(KestrinSim_ReadPlateList(m_camera, 0, KESTRIN_LPR_LIST_BLACK, nullptr, 0), 0);
        // A file that is not there.
        QTest::ignoreMessage(QtWarningMsg,
                             "plate list import of /nonexistent/list.csv refused: the file cannot be read");
        // Asked directly, since importBlack() would first try to create the file.
        const auto missing = ask(7, nullptr, 10, 0, "/nonexistent/list.csv");
        QVERIFY(missing && missing->d3 < 1);
    }
};

ZORVIK_TEST(tst_KestrinPlateFunctions)

} // namespace tst_kestrinplatefunctions_cpp
#include "tst_kestrinplatefunctions.moc"
