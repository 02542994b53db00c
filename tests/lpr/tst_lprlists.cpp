/*
 * Drives the plate-list seek page and the import/export page against a simulated camera, and
 * checks the requests that reach it, the rows and files that result, and the notices told. Before
 * a test runs, the world is set up and a page is made for channel 0 of its camera; afterwards the
 * page goes before the world it talks to. Helpers seed or read the camera's lists directly, so an
 * expectation does not depend on the page being tested. Answers arrive asynchronously: a test
 * clicks, looks at the last request, then waits for a notice or a row. Where a late or repeated
 * answer matters, it also lets the simulator go idle and runs the event loop before comparing
 * again.
 */
#include "testregistry.h"
#include "core/answerwait.h"

#include "core/ini/cmainini.h"
#include "lprworld.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "lpr/clprblacklistopertionwidget.h"
#include "lpr/clprblackwhitelistimportorexportwidget.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTest>

#include "ui_clprblacklistopertionwidget.h"
#include "ui_clprblackwhitelistimportorexportwidget.h"

namespace tst_lprlists_cpp {

using namespace LprTest;

namespace {

// Reads channel 0's list straight from the simulator: the buffer starts at the full list size and
// is then cut to the count the read returns.
QList<tagKestrin_LprBlackWhiteList> storedList(long device, int list)
{
    QList<tagKestrin_LprBlackWhiteList> entries(kKestrinLprListEntries);
    const int n = KestrinSim_ReadPlateList(device, 0, list, reinterpret_cast<char *>(entries.data()),
                                           kKestrinLprListEntries);
    // A negative return, say -3, becomes 0 here, so resize never gets a negative size and the
    // caller sees an empty list.
    entries.resize(std::max(0, n));
    return entries;
}

// True only when the simulator reports exactly as many entries as were given, so a partly seeded
// list stops the test at its QVERIFY rather than in a later comparison.
bool seedList(long device, int list, const QList<tagKestrin_LprBlackWhiteList> &entries)
{
    return KestrinSim_SeedPlateList(device, 0, list, reinterpret_cast<const char *>(entries.data()),
                                    int(entries.size()))
           == entries.size();
}

QString plateOf(const tagKestrin_LprBlackWhiteList &e) { return LocalText::readField(e.pPlateCode); }

} // namespace

// The seek page: what a seek sends, and what it lists of the answer.
class tst_CLPRBlackListOpertionWidget : public QObject
{
    Q_OBJECT

    World m_world;
    // Made anew in init(). A test may destroy it early; the reset in cleanup() then does nothing.
    std::unique_ptr<CLPRBlackListOpertionWidget> m_page;
    // Usable only while m_page is held: after a reset there is no form to reach.
    Ui::CLPRBlackListOpertionWidget *ui() const { return m_page->form(); }

    // Collects column 0 from top to bottom, so comparing the result checks the number and order of
    // the rows as well as their plates.
    QStringList listedPlates() const
    {
        QStringList plates;
        for (int r = 0; r < m_page->listModel()->rowCount(); ++r)
            plates << m_page->listModel()->item(r, 0)->text();
        return plates;
    }

private slots:
    // The page is shown because isVisible() on a child widget is true only when its window is
    // shown too; the visibility checks below would otherwise fail.
    void init()
    {
        QVERIFY(m_world.setUp());
        m_page = std::make_unique<CLPRBlackListOpertionWidget>();
        m_page->initData(m_world.camera, 0);
        m_page->show();
    }
    void cleanup()
    {
        m_page.reset();
        m_world.tearDown();
    }

    // Checks the opening state, then goes to date mode and back: the plate box is hidden in
    // between, and its text must survive that.
    void opensInPlateModeOnTheWhiteList()
    {
        QCOMPARE(ui()->comboBoxBlackWhiteList->currentText(), QStringLiteral("White List"));
        QCOMPARE(ui()->labelPlate->text(), QStringLiteral("Plate"));
        QVERIFY(ui()->lineEditPlate->isVisible());
        QVERIFY(!ui()->dateEditBegin->isVisible());
        ui()->lineEditPlate->setText(QStringLiteral("B1"));
        ui()->comboBoxSeekMode->setCurrentIndex(1);
        QCOMPARE(ui()->labelPlate->text(), QStringLiteral("Date"));
        QVERIFY(!ui()->lineEditPlate->isVisible());
        QVERIFY(ui()->dateEditEnd->isVisible());
        ui()->comboBoxSeekMode->setCurrentIndex(0);
        QCOMPARE(ui()->lineEditPlate->text(), QStringLiteral("B1"));
        QCOMPARE(m_page->listModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("End Time"));
    }

    void emptyPlateSendsNothing()
    {
        QTest::mouseClick(ui()->toolButtonSeek, Qt::LeftButton);
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Empty Plate Code")));
        // The tests read three values of `sent`: -1 when no request went out, 0 for a request with
        // a null buffer, 1 for one that carried a record.
        QCOMPARE(lastRequest(m_world.camera).sent, -1);
    }

    // Looks at the raw bytes of a date seek. The condition travels in the first entry of the list
    // record: plate at 0 (20 bytes), begin date at 20 and end date at 44 (24 bytes each), 68 in
    // all.
    void blackListByDate()
    {
        ui()->lineEditPlate->setText(QString::fromUtf8("粤B12345")); // ignored in date mode
        ui()->comboBoxBlackWhiteList->setCurrentIndex(1);
        ui()->comboBoxSeekMode->setCurrentIndex(1);
        ui()->dateEditBegin->setDate(QDate(2024, 5, 1));
        ui()->dateEditEnd->setDate(QDate(2024, 4, 1)); // sent as it is
        QTest::mouseClick(ui()->toolButtonSeek, Qt::LeftButton);
        // Asks for the whole record, entries times 68 bytes plus 4; at 512 entries that is 34820.
        // A shorter copy would leave the last check below blind to the tail.
        const Request r = lastRequest(m_world.camera, kKestrinLprListEntries * 68 + 4);
        QCOMPARE(r.type, 7);
        // The black list's sub-types lie 6 above the white list's: seek is 3 and 9, import 4 and
        // 10, export 5 and 11.
        QCOMPARE(r.subType, 9);
        QCOMPARE(r.length, 512);
        QCOMPARE(r.sent, 1);
        QCOMPARE(r.data.left(20), QByteArray(20, '\0'));
        // Building a QByteArray from a char pointer stops at the first zero byte, so this also
        // proves the date is terminated inside its field.
        QCOMPARE(QByteArray(r.data.constData() + 20), QByteArray("2024-05-01"));
        QCOMPARE(QByteArray(r.data.constData() + 44), QByteArray("2024-04-01"));
        // Past the first entry the record must be zero, so nothing left over in memory goes out
        // with the seek.
        QCOMPARE(r.data.mid(68), QByteArray(r.data.size() - 68, '\0'));
    }

    // The plate field has 20 bytes. Keeping one for the terminator leaves 19, which would split
    // the tenth two-byte character, so the cut falls after nine: 18 bytes of text and 2 of zero.
    void longPlateIsCutAtACharacter()
    {
        // 12 two-byte characters, then a digit: 25 bytes.
        const QString plate = QString::fromUtf8("粤粤粤粤粤粤粤粤粤粤粤粤1");
        // Makes sure the local encoding really uses two bytes for this character. In UTF-8 the
        // plate would take 12 * 3 + 1 = 37 bytes and the cut expected below would be wrong.
        QCOMPARE(LocalText::toLocal8(plate).size(), 25);
        ui()->lineEditPlate->setText(plate);
        QTest::mouseClick(ui()->toolButtonSeek, Qt::LeftButton);
        const Request r = lastRequest(m_world.camera, 68);
        QCOMPARE(r.subType, 3);
        QCOMPARE(r.data.left(20), LocalText::toLocal8(plate).left(18) + QByteArray(2, '\0'));
    }

    void seekListsTheMatchingEntries()
    {
        // Two plates share the prefix sought below and one does not; the validity dates are chosen
        // so that the date seek afterwards picks precisely the other one.
        QVERIFY(seedList(m_world.camera, KESTRIN_LPR_LIST_WHITE,
                         {entry("粤B12345", "2024-01-01", "2024-12-31"), entry("京A88888", "2024-03-01", "2025-02-28"),
                          entry("粤B99999", "2023-01-01", "2023-06-30")}));
        ui()->lineEditPlate->setText(QString::fromUtf8("粤B"));
        QTest::mouseClick(ui()->toolButtonSeek, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(listedPlates(), QStringList({QString::fromUtf8("粤B12345"), QString::fromUtf8("粤B99999")}),
                                  kWaitMs);
        QCOMPARE(m_page->listModel()->item(0, 2)->text(), QStringLiteral("2024-12-31"));

        // By dates: the entries valid on some day of the range.
        ui()->comboBoxSeekMode->setCurrentIndex(1);
        // Against January 2025, the first entry ended a day too early (2024-12-31) and the third
        // in 2023; the second runs from 2024-03-01 to 2025-02-28 and covers the whole range.
        ui()->dateEditBegin->setDate(QDate(2025, 1, 1));
        ui()->dateEditEnd->setDate(QDate(2025, 1, 31));
        QTest::mouseClick(ui()->toolButtonSeek, Qt::LeftButton);
        QCOMPARE(m_page->listModel()->rowCount(), 0); // emptied on sending
        QTRY_COMPARE_WITH_TIMEOUT(listedPlates(), QStringList({QString::fromUtf8("京A88888")}), kWaitMs);
    }

    void answersAreReadWithinTheRecord()
    {
        // Every entry used and every plate filling its field: 512 rows of
        // 20-byte plates, nothing read beyond.
        auto list = std::make_unique<tagKestrin_LprBlackWhiteListAll>();
        // Leaves no zero byte anywhere in the record, so a field read up to a terminator would run
        // on into its neighbours and come out longer than 20 or 24 characters.
        std::memset(list.get(), 'A', sizeof *list);
        const auto rows = CLPRBlackListOpertionWidget::rowsOf(*list);
        QCOMPARE(rows.size(), 512);
        // The last row is the telling one: reading past its fields would leave the array of
        // entries.
        QCOMPARE(rows.last().plate, QString(20, QLatin1Char('A')));
        QCOMPARE(rows.last().end, QString(24, QLatin1Char('A')));
        // A count beyond the entries is held to them.
        QCOMPARE(CLPRBlackListOpertionWidget::rowsOf(*list, 100000).size(), 512);
        // An empty plate ends the list.
        std::memset(list->stblackWhiteList[3].pPlateCode, 0, 20);
        // Entry 3 is the fourth, so rows 0 to 2 remain, although the entries after it are still
        // filled.
        QCOMPARE(CLPRBlackListOpertionWidget::rowsOf(*list).size(), 3);
    }

    // A seek tells its own outcome once; one answered after the time limit
    // is told failed then, and its late answer lists and tells nothing.
    void seekTellsItsOwnOutcome_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("plates"); // a camera that keeps plate lists
        QTest::addColumn<bool>("late");
        QTest::addColumn<QString>("notice");
        // The expected notice is three parts joined without spaces: the action, the list's name
        // and the outcome.
        QTest::newRow("white list") << 0 << true << false << "SeekWhite ListSuccess";
        QTest::newRow("black list, camera without lists") << 1 << false << false << "SeekBlack ListFailed";
        QTest::newRow("answered after the time limit") << 0 << true << true << "SeekWhite ListFailed";
        // The test body finds this row by its tag to force the refusal, so the tag and the
        // comparison there must change together.
        QTest::newRow("refused at once") << 1 << true << false << "SeekBlack ListFailed";
    }
    // One body serves the four rows: it prepares the camera, the delay or the refusal, seeks once,
    // and compares the full list of notices twice, before and after the simulator has gone idle.
    void seekTellsItsOwnOutcome()
    {
        QFETCH(int, list);
        QFETCH(bool, plates);
        QFETCH(bool, late);
        QFETCH(QString, notice);
        QVERIFY(seedList(m_world.camera, KESTRIN_LPR_LIST_WHITE, {entry("B1", "2024-01-01", "2024-12-31")}));
        if (!plates) {
            // Adds a second device, which has no plate lists, and points the same page at it by
            // calling initData() again.
            const long plain = ZorvikTest::SimWorld::addDevice(0, "10.0.0.20");
            QVERIFY(plain > 0);
            m_page->initData(plain, 0);
        }
        if (late) {
            // The failure is due at about 300 ms and the answer at about 700 ms, so the answer
            // surely finds a seek already told as failed.
            CDeviceConfigWidget::setAnswerTimeoutMs(300);
            KestrinSim_SetAnswerDelay("GetDeviceConfigByFunction", 700);
        }
        ui()->comboBoxBlackWhiteList->setCurrentIndex(list);
        ui()->lineEditPlate->setText(QStringLiteral("B"));
        // The whole list of notices is compared below, so anything told before the click has to go
        // first.
        World::clearNotices();
        if (QByteArray(QTest::currentDataTag()) == "refused at once")
            KestrinSim_ForceResult("GetDeviceConfigByFunction", -3, 1);
        QTest::mouseClick(ui()->toolButtonSeek, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{notice}, kWaitMs);
        // Waiting for idle lets a delayed answer leave the simulator, and running the event loop
        // hands it to the page; the second comparison then shows that it added no notice.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        // Only a seek told a success lists what it found.
        const bool found = notice.endsWith(QLatin1String("Success"));
        QCOMPARE(listedPlates(), found ? QStringList{QStringLiteral("B1")} : QStringList());
        // The limit is a static setting that outlives the page; 0 brings back the usual one for
        // the tests that follow.
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
    }

    void pageGoesBeforeItsAnswer()
    {
        // Keeps the answer outstanding while the page is destroyed. Without the delay it could
        // arrive first, and the test would prove nothing.
        KestrinSim_SetAnswerDelay("GetDeviceConfigByFunction", 200);
        ui()->lineEditPlate->setText(QStringLiteral("B"));
        QTest::mouseClick(ui()->toolButtonSeek, Qt::LeftButton);
        m_page.reset(); // the library still writes the answer into the kept record
        QVERIFY(KestrinSim_WaitIdle(kWaitMs) > 0);
        KestrinSim_SetAnswerDelay("GetDeviceConfigByFunction", 0);
    }
};

// The import and export page: the requests it sends, the files the camera
// writes, the model copies and the notices of the list channel.
class tst_CLPRBlackWhiteListImportOrExportWidget : public QObject
{
    Q_OBJECT

    World m_world;
    std::unique_ptr<CLPRBlackWhiteListImportOrExportWidget> m_page;
    Ui::CLPRBlackWhiteListImportOrExportWidget *ui() const { return m_page->form(); }

    // Makes a folder of that name below the world's own path. mkpath() also succeeds when the
    // folder exists, so a name may be asked for again.
    QString folder(const QString &name) const
    {
        const QString path = m_world.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        m_page = std::make_unique<CLPRBlackWhiteListImportOrExportWidget>();
        m_page->initData(m_world.camera, 0);
        m_page->show();
    }
    // Runs after a failed check too, so a test that stops halfway cannot pass its short time limit
    // on to the next one.
    void cleanup()
    {
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        m_page.reset();
        m_world.tearDown();
    }

    void pathsComeFromBrowseOnly()
    {
        QVERIFY(!ui()->lineEditImportPathWhite->isEnabled());
        QVERIFY(!ui()->lineEditExportPathBlack->isEnabled());
        QVERIFY(!ui()->toolButtonApply->isVisible());
        // Browse takes its answers from this queue in order instead of opening a dialog. The empty
        // second answer stands for a cancelled choice, which must leave the first path in the box.
        TestSeam::queueFileChoices({QStringLiteral("/tmp/a.csv"), QString()});
        QTest::mouseClick(ui()->toolButtonImportBrowseWhite, Qt::LeftButton);
        QCOMPARE(ui()->lineEditImportPathWhite->text(), QStringLiteral("/tmp/a.csv"));
        QTest::mouseClick(ui()->toolButtonImportBrowseWhite, Qt::LeftButton); // cancelled
        QCOMPARE(ui()->lineEditImportPathWhite->text(), QStringLiteral("/tmp/a.csv"));
    }

    void whiteExportWritesTheFile()
    {
        QVERIFY(seedList(m_world.camera, KESTRIN_LPR_LIST_WHITE, {entry("粤B12345", "2024-01-01", "2024-12-31")}));
        const QString out = folder(QStringLiteral("out"));
        TestSeam::queueFileChoices({out});
        QTest::mouseClick(ui()->toolButtonExportBrowseWhite, Qt::LeftButton);
        QTest::mouseClick(ui()->toolButtonExportWhite, Qt::LeftButton);
        const Request r = lastRequest(m_world.camera);
        QCOMPARE(r.type, 7);
        QCOMPARE(r.subType, 5);
        QCOMPARE(r.sent, 0); // a null buffer
        // The operator chooses only a folder; the page adds the file name, and the path goes to
        // the camera as UTF-8 text.
        QCOMPARE(QString::fromUtf8(r.text), out + QStringLiteral("/WhiteList.csv"));
        // The camera writes the file on its own time, so the file is opened only once success has
        // been told.
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Export White ListSuccess")),
                                 kWaitMs);
        QFile file(out + QStringLiteral("/WhiteList.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Unlike the path, the contents are in the local 8-bit encoding, with CRLF line ends and a
        // header line.
        QCOMPARE(file.readAll(), QByteArray("Plate,Begin Time,End Time\r\n") + LocalText::toLocal8(QString::fromUtf8("粤B12345"))
                                     + QByteArray(",2024-01-01,2024-12-31\r\n"));
    }

    void blackImportReadsTheChosenFile()
    {
        // The shipped model is a list the camera takes.
        const QString model = QCoreApplication::applicationDirPath() + QStringLiteral("/PlateModel/BlackList.csv");
        QVERIFY(QFile::exists(model));
        TestSeam::queueFileChoices({model});
        QTest::mouseClick(ui()->toolButtonImportBrowseBlack, Qt::LeftButton);
        QTest::mouseClick(ui()->toolButtonImportBlack, Qt::LeftButton);
        const Request r = lastRequest(m_world.camera);
        QCOMPARE(r.subType, 10);
        QCOMPARE(r.sent, 0);
        QCOMPARE(QString::fromUtf8(r.text), model);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Import Black ListSuccess")),
                                 kWaitMs);
        const auto stored = storedList(m_world.camera, KESTRIN_LPR_LIST_BLACK);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(plateOf(stored[0]), QString::fromUtf8("沪C54321"));
        // The white list must stay empty, which shows that the import went to the black list
        // alone.
        QCOMPARE(storedList(m_world.camera, KESTRIN_LPR_LIST_WHITE).size(), 0);
    }

    void badImportKeepsTheList()
    {
        QVERIFY(seedList(m_world.camera, KESTRIN_LPR_LIST_WHITE, {entry("粤B12345", "2024-01-01", "2024-12-31")}));
        const QString bad = m_world.path() + QStringLiteral("/bad.csv");
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The row has two fields where the header names three, so the import has to be refused.
        file.write("Plate,Begin Time,End Time\r\nB1,2024-01-01\r\n");
        // Closing flushes the text to disk before the camera opens the file by its path.
        file.close();
        TestSeam::queueFileChoices({bad});
        QTest::mouseClick(ui()->toolButtonImportBrowseWhite, Qt::LeftButton);
        QTest::mouseClick(ui()->toolButtonImportWhite, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Import White ListFailed")),
                                 kWaitMs);
        // The entry seeded at the start is still there: a refused import neither empties nor
        // changes the number of entries.
        QCOMPARE(storedList(m_world.camera, KESTRIN_LPR_LIST_WHITE).size(), 1);
    }

    // An import or export that gets no answer is told failed after the
    // configuration window's time limit, once.
    void unansweredTransfersFailAfterTheTimeLimit()
    {
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        const QString model = QCoreApplication::applicationDirPath() + QStringLiteral("/PlateModel/WhiteList.csv");
        // Taken in click order: the model file answers the white import's browse, the folder the
        // black export's.
        TestSeam::queueFileChoices({model, folder(QStringLiteral("out"))});
        QTest::mouseClick(ui()->toolButtonImportBrowseWhite, Qt::LeftButton);
        QTest::mouseClick(ui()->toolButtonExportBrowseBlack, Qt::LeftButton);
        // Import and export both go through this one call, so two lost answers cover the two
        // clicks below.
        KestrinSim_DropAnswers("GetDeviceConfigByFunction", 2);
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonImportWhite, Qt::LeftButton);
        QTest::mouseClick(ui()->toolButtonExportBlack, Qt::LeftButton);
        // Compares order as well as text: the import was sent first, so its time runs out first.
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(),
                                  (QStringList{QStringLiteral("Import White ListFailed"),
                                               QStringLiteral("Export Black ListFailed")}),
                                  kWaitMs);
        // While the lost answer may still come (one more limit), the next
        // export of that list waits for its turn; then the lost answer is
        // taken as lost, and the export goes and is told its own success,
        // once (under the usual limit: it is not used up while it waits).
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QTest::mouseClick(ui()->toolButtonExportBlack, Qt::LeftButton);
        // Two failures from before plus this export's success make three.
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices().size(), 3, kWaitMs);
        QCOMPARE(TestSeam::recordedNotices().last(), QStringLiteral("Export Black ListSuccess"));
        // The short limit is set again so that the pause below, a multiple of the limit plus 100
        // ms, stays short.
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        // Once no lost answer is awaited, the page tells the answer alone
        // (under the usual limit again: a busy machine's answer is in time).
        QTest::qWait(CLateWrites<CAnswerWait::Request>::kLateKeepFactor * CAnswerWait::timeoutMs() + 100);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QTest::mouseClick(ui()->toolButtonExportBlack, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Export Black ListSuccess")), kWaitMs);
        QTest::qWait(400);
        // Two failures and two successes; the pause before this leaves time for a repeated notice
        // to show itself.
        QCOMPARE(TestSeam::recordedNotices().size(), 4);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
    }

    void modelCopiesNeverOverwrite()
    {
        const QString models = CMainIni::programDir() + QStringLiteral("/PlateModel");
        QDir().mkpath(models);
        // Puts the model under the program folder, where the page takes its copies from.
        // QFile::copy() refuses to overwrite, so the target must not be there yet.
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/PlateModel/WhiteList.csv"),
                            models + QStringLiteral("/WhiteList.csv")));
        const QString out = folder(QStringLiteral("models"));
        TestSeam::queueFileChoices({out});
        QTest::mouseClick(ui()->toolButtonExportBrowseWhite, Qt::LeftButton);
        QTest::mouseClick(ui()->toolButtonExportModelWhite, Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices().last(), QStringLiteral("Export model success."));
        QVERIFY(QFile::exists(out + QStringLiteral("/WhiteList.csv")));
        // The folder now holds WhiteList.csv from the first click, so the same copy must fail and
        // leave that file alone.
        QTest::mouseClick(ui()->toolButtonExportModelWhite, Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices().last(), QStringLiteral("Export model failed."));
        // Copying a model is purely local work.
        QCOMPARE(lastRequest(m_world.camera).sent, -1); // nothing went to the camera
    }

    void emptyBoxesAskForAPath()
    {
        // Fills only the black import box. Exporting the black model still has to ask for a path,
        // which shows that it goes by the export box.
        TestSeam::queueFileChoices({QStringLiteral("/tmp/a.csv")});
        QTest::mouseClick(ui()->toolButtonImportBrowseBlack, Qt::LeftButton);
        QTest::mouseClick(ui()->toolButtonExportModelBlack, Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices().last(), QStringLiteral("Please select a path."));
        QTest::mouseClick(ui()->toolButtonExportWhite, Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices().last(), QStringLiteral("Please select a path."));
        // An import needs a file and an export a folder, hence the different wording.
        QTest::mouseClick(ui()->toolButtonImportWhite, Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices().last(), QStringLiteral("Please select a file."));
        QCOMPARE(lastRequest(m_world.camera).sent, -1);
    }

    // Answers of list requests this page did not send (another page's seek,
    // add or delete, or sub-types no list has) tell nothing here; its own
    // export behind them is told alone.
    void answersOfOtherRequestsTellNothing_data()
    {
        QTest::addColumn<int>("subType");
        QTest::addColumn<int>("result");
        QTest::newRow("black seek") << 9 << 1;
        QTest::newRow("white import failed") << 4 << 0;
        // The hardest row: this is the very sub-type the page's own export uses below, so the
        // sub-type alone cannot tell the page whose answer it is.
        QTest::newRow("black export") << 11 << 5;
        QTest::newRow("white add failed") << 0 << -3;
        QTest::newRow("sub-type 14") << 14 << 1;
        QTest::newRow("sub-type -1") << -1 << 1;
    }
    // Injects an answer while the page has no request out and expects silence, then sends a real
    // black export and expects just its one notice.
    void answersOfOtherRequestsTellNothing()
    {
        QFETCH(int, subType);
        QFETCH(int, result);
        TestSeam::queueFileChoices({folder(QStringLiteral("out"))});
        QTest::mouseClick(ui()->toolButtonExportBrowseBlack, Qt::LeftButton);
        World::clearNotices();
        // The message names the page's own camera and the plate-list function, so it gets as close
        // to a real answer as one can without a request behind it.
        QVERIFY(KestrinSim_InjectMessage(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfigByFunction,
                                         int(m_world.camera), subType, DeviceConfigByFunction_LPRBlackWhiteList,
                                         nullptr, 0, 0, result)
                > 0);
        // Handled before the page sends anything of its own.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        QTest::mouseClick(ui()->toolButtonExportBlack, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!TestSeam::recordedNotices().isEmpty(), kWaitMs);
        // The first notice ends the wait above; this gives a second one the chance to appear
        // before the exact comparison.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Export Black ListSuccess")});
    }
};

// Both classes use Q_OBJECT inside a source file, so the .moc include has to stay below them.
ZORVIK_TEST(tst_CLPRBlackListOpertionWidget)
ZORVIK_TEST(tst_CLPRBlackWhiteListImportOrExportWidget)

} // namespace tst_lprlists_cpp
#include "tst_lprlists.moc"
