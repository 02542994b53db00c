/*
 * Drives the client log page against a real log database and reads back the files it exports. The
 * log rows are written up front and waited for, since an export reads only what is stored. The
 * tests then share that database but each gets a fresh page, picks its rows by operation kind and
 * compares file bytes, notices and button state. Exports started by the Export button run on after
 * the click, so most tests go through one helper that clicks and waits. The last tests cover the
 * plain text export and the conversion of a single row without a page.
 */
#include "testregistry.h"
#include "logpagefixture.h"

#include "core/localtext.h"
#include "logs/clientlogexport.h"
#include "logs/clogcsvwriter.h"
#include "logs/cloginfoclient.h"
#include "logs/logform.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

namespace tst_clientlogexport_cpp {

using namespace LogPageFixture;

// The client log export over the real log database: the file's bytes, the
// whole selection rather than the page shown, Export off while the file is
// written, and a folder that cannot be written.
class tst_ClientLogExport : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    // Built anew in init() and dropped in cleanup(). The closing test drops it earlier, which the
    // second reset tolerates.
    std::unique_ptr<CLogInfoClient> m_page;
    long m_device = 0;

    // Stored rows stay for the whole run, so each kind belongs to one set of rows. Writing more
    // rows of a kind elsewhere would break the exact counts expected below.
    static constexpr int kKind = 17;      // "Change Video Color": the rows of the three-entry export
    static constexpr int kManyKind = 18;  // "Save View": more rows than a page
    static constexpr int kFormulaKind = 19; // "Remove View": texts a spreadsheet would run

    // Matches the caption exactly and gives nullptr when no tool button of the page carries it.
    QToolButton *button(const QString &text) const
    {
        for (QToolButton *b : m_page->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Relies on the order of the page's child widgets: a combo box inserted ahead of the second
    // one would shift this index.
    QComboBox *subTypes() const { return m_page->findChildren<QComboBox *>().at(1); }
    // Looks the kind up by item data, not by caption. A kind missing from the list gives index -1,
    // which clears the selection.
    void selectKind(int subType) { subTypes()->setCurrentIndex(subTypes()->findData(subType)); }
    QString exportFolder() const { return m_world.path() + "/export"; }

    // An empty user is stored as such; it is the export that puts a name in its place.
    static Kestrin_LogInfo row(int subType, long device, int channel, const QString &user, const QString &remark)
    {
        Kestrin_LogInfo log = OpLogRow::operation(subType, device, channel, remark);
        LocalText::writeField(log.UserName, user);
        return log;
    }
    // Splitting at LF leaves the CR on each line and adds an empty last element after the final
    // line end. A file that cannot be opened gives an empty list.
    static QList<QByteArray> lines(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> out = f.readAll().split('\n');
        return out;
    }
    // Clicks Export and waits for its notice.
    void exportAndWait()
    {
        // A failed check in here returns from this helper only, so the calling test carries on
        // with its next statement.
        QToolButton *exportButton = button("Export");
        QVERIFY(exportButton->isEnabled());
        QTest::mouseClick(exportButton, Qt::LeftButton);
        // Off until the file is complete.
        QVERIFY(!exportButton->isEnabled());
        // Even a short or empty selection must still count as exporting here, so the export may
        // not finish inside the click. The wait below runs the event loop that lets it end.
        QVERIFY(m_page->isExporting());
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isExporting(), kWaitMs);
        QVERIFY(exportButton->isEnabled());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        // The device has to exist before the first row is written, because that row carries its
        // id.
        m_device = ZorvikTest::SimWorld::addDevice(0, "10.0.0.20");
        QVERIFY(m_device > 0);
        CMainIni::SetLogExportPath(exportFolder());
        CSqlLogManager *logs = CSqlLogManager::Instance();
        // These three rows cover a known device with channel 0, an unknown device with neither
        // channel nor user, and a non-Latin user name with a quote in the remark.
        logs->writeLog(row(kKind, m_device, 0, "op", "first"));
        logs->writeLog(row(kKind, 9999, -1, "", "Sub stream"));
        logs->writeLog(row(kKind, 0, 2, QString::fromUtf8("张三"), "a\"b"));
        for (int i = 1; i <= 300; ++i)
            logs->writeLog(row(kManyKind, -1, -1, "op", QStringLiteral("row %1").arg(i)));
        // Polls until the rows can be read back, so no test starts on a partly filled log.
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(kKind), 3, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(kManyKind), 300, kWaitMs);
    }
    void cleanupTestCase() { m_world.tearDown(); }
    void init()
    {
        // Set again for each test because unwritableFolder() points this setting elsewhere and it
        // outlives the page.
        CMainIni::SetLogExportPath(exportFolder());
        m_page = std::make_unique<CLogInfoClient>();
        m_page->resize(1000, 600);
        m_page->show();
        recordNotices();
    }
    void cleanup()
    {
        // The page goes first, so that anything its end still puts into the test queues is cleared
        // as well.
        m_page.reset();
        TestSeam::clearQueues();
    }

    void threeEntries()
    {
        selectKind(kKind);
        exportAndWait();
        QCOMPARE(notices(), QStringList{"Client log info export success"});
        QCOMPARE(m_page->findChild<QLabel *>("ExportStatusLabel")->text(), QString("Exported 3 entries"));
        const QString path = m_page->exportFilePath();
        QVERIFY2(QFileInfo(path).fileName().startsWith("Client_Operation_Log_"), qPrintable(path));
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(exportFolder()).absoluteFilePath());

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The header's 50 bytes plus CR LF make 52. A header of another length fails here even if
        // the file and clientLogHeader() agree.
        QCOMPARE(bytes.left(52), CLogCsvWriter::clientLogHeader() + "\r\n");
        const QList<QByteArray> all = bytes.split('\n');
        QCOMPARE(all.size(), 5); // four lines, each ending in CR LF
        QVERIFY(all.last().isEmpty());
        for (int i = 0; i < 4; ++i)
            QVERIFY(all.at(i).endsWith('\r'));
        const auto fields = [&](int line) {
            QByteArray l = all.at(line);
            l.chop(1);
            return l;
        };
        // The number field "1" with its quotes and comma takes 4 bytes, and the time takes 19
        // characters plus two quotes, 21 in all. The moment of writing is not known beforehand, so
        // its form is checked and the text reused in the expected line.
        const QByteArray time = fields(1).mid(4, 21);
        QVERIFY2(QDateTime::fromString(QString::fromLatin1(time).mid(1, 19), "yyyy-MM-dd hh:mm:ss").isValid(),
                 time.constData());
        QCOMPARE(fields(1), "\"1\"," + time + ",\"op\",\"Change Video Color\",\"dev 10.0.0.20\",\"1\",\"first\"");
        // No user name: the user logged in now; an unknown device: empty; channel -1: "0".
        QVERIFY(fields(2).startsWith("\"2\","));
        // The remark is not copied as stored: "Sub stream" comes out with a label and a capital S.
        QVERIFY(fields(2).endsWith(",\"admin\",\"Change Video Color\",\"\",\"0\",\"Stream Type:Sub Stream\""));
        QVERIFY(fields(3).startsWith("\"3\","));
        // The two characters of the user name take two bytes each, as in GBK, where UTF-8 would
        // need six. The quote inside the remark is doubled, and channel 2 is written as 3.
        QVERIFY(fields(3).endsWith(",\"\xD5\xC5\xC8\xFD\",\"Change Video Color\",\"\",\"3\",\"a\"\"b\""));
    }

    // The whole selection, not the page shown.
    void everyEntryOfTheSelection()
    {
        selectKind(kManyKind);
        QTest::mouseClick(button("Search"), Qt::LeftButton);
        // The table holds one full page only, which shows that the 300 rows exported next do not
        // come from it.
        QCOMPARE(m_page->findChild<QTableView *>()->model()->rowCount(), CLogInfoClient::kPageRows);
        exportAndWait();
        const QList<QByteArray> all = lines(m_page->exportFilePath());
        // One header, 300 rows and the empty piece after the last line end. Index 0 is the header,
        // so row 300 sits at index 300.
        QCOMPARE(all.size(), 302);
        QVERIFY(all.at(300).startsWith("\"300\","));
        QVERIFY(all.at(300).endsWith(",\"row 300\"\r"));
    }

    // Device names, user names and remarks that a spreadsheet would run as a
    // formula are written as text: a leading apostrophe, which a spreadsheet
    // does not show.  A text that begins with an apostrophe itself keeps it.
    void formulaTextsAreWrittenAsText()
    {
        // Each text serves as user name, device name and remark at once. None contains LF, so
        // splitting the file at LF still gives one piece per row, even for the text that starts
        // with CR.
        const QStringList texts{"=HYPERLINK(\"http://x\",\"y\")", "+1+cmd|' /C calc'!A0", "-2+3", "@SUM(1+1)",
                                "\tTAB", "\rCR", "'quoted", "plain"};
        for (int i = 0; i < texts.size(); ++i) {
            const QString address = QStringLiteral("10.0.1.%1").arg(i + 1);
            const int device = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, address, ZorvikTest::SimWorld::kPort, {},
                                                                   "admin", "", texts.at(i), 0, 0, 0, 0);
            QVERIFY2(device > 0, qPrintable(texts.at(i)));
            CSqlLogManager::Instance()->writeLog(row(kFormulaKind, device, 0, texts.at(i), texts.at(i)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(kFormulaKind), int(texts.size()), kWaitMs);
        selectKind(kFormulaKind);
        exportAndWait();
        QFile f(m_page->exportFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> all = f.readAll().split('\n');
        QCOMPARE(all.size(), texts.size() + 2);
        for (int i = 0; i < texts.size(); ++i) {
            const QString &text = texts.at(i);
            QString cell = text;
            cell.replace("\"", "\"\"");
            // All but the plain text gain an apostrophe, so -2+3 becomes '-2+3 and 'quoted becomes
            // ''quoted with two.
            const QString expected = text == "plain" ? cell : "'" + cell;
            // user, type, device, channel, remark
            const QByteArray tail = ",\"" + expected.toLatin1() + "\",\"Remove View\",\"" + expected.toLatin1()
                                    + "\",\"1\",\"" + expected.toLatin1() + "\"\r";
            QVERIFY2(all.at(i + 1).endsWith(tail), all.at(i + 1).constData());
        }
    }

    void emptySelectionGivesTheHeaderAlone()
    {
        QList<QDateTimeEdit *> edits = m_page->findChildren<QDateTimeEdit *>();
        // Moves the start 60 seconds past the end, a range no row can fall into. That counts as a
        // successful export, not as an error.
        edits.at(0)->setDateTime(edits.at(1)->dateTime().addSecs(60));
        exportAndWait();
        QCOMPARE(notices(), QStringList{"Client log info export success"});
        QFile f(m_page->exportFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), CLogCsvWriter::clientLogHeader() + "\r\n");
    }

    void unwritableFolder()
    {
        // A plain file stands where a parent folder would be needed, so the export folder cannot
        // be created, whatever rights the user running the test has.
        QFile blocker(m_world.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CMainIni::SetLogExportPath(blocker.fileName() + "/export");
        selectKind(kKind);
        // Clicked directly, not through exportAndWait(), because this failure must be reported
        // before the click returns and the page never counts as exporting.
        QTest::mouseClick(button("Export"), Qt::LeftButton);
        QVERIFY(!m_page->isExporting());
        QVERIFY(button("Export")->isEnabled());
        QCOMPARE(notices().size(), 1);
        QVERIFY2(notices().first().startsWith("Client log info export failed: "), qPrintable(notices().first()));
        QVERIFY(!notices().contains("Client log info export success"));
    }

    // A log database that cannot be read ends the export with the failure
    // notice, never with success over a file that holds only the header.
    void unreadableDatabaseIsReported()
    {
        const QString database = m_world.path() + "/logs.db";
        QVERIFY(QFile::exists(database));
        // Renaming the table lets the database still open while reading the log from it fails.
        const auto renameTable = [&database](const char *from, const char *to) {
            bool ok = false;
            {
                // The inner block ends the life of the connection object before removeDatabase(),
                // which must not be called while one is still in use. The busy timeout lets the
                // rename wait up to 10 seconds for another connection's lock.
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "export_break");
                db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
                db.setDatabaseName(database);
                ok = db.open() && QSqlQuery(db).exec(QStringLiteral("alter table %1 rename to %2").arg(from, to));
                db.close();
            }
            QSqlDatabase::removeDatabase("export_break");
            return ok;
        };
        QVERIFY(renameTable("operateLogInfo", "operateLogInfoAway"));
        selectKind(kKind);
        exportAndWait();
        // The table gets its name back before the notices are checked, so a failed check there
        // does not leave the later tests without it.
        QVERIFY(renameTable("operateLogInfoAway", "operateLogInfo"));
        QCOMPARE(notices().size(), 1);
        QCOMPARE(notices().first(), QString("Client log info export failed: The log database could not be read"));
    }

    // A page closed while its export runs stops it and waits for it.
    void closingThePageStopsItsExport()
    {
        selectKind(kManyKind);
        QTest::mouseClick(button("Export"), Qt::LeftButton);
        QVERIFY(m_page->isExporting());
        // The path has to be read now, as the page that knows it is destroyed on the next line.
        const QString path = m_page->exportFilePath();
        m_page.reset();
        QVERIFY(QFile::exists(path));
        // Where the export stops depends on timing, so only the upper limit is fixed: the 302
        // pieces of a complete file.
        QVERIFY(lines(path).size() <= 302);
    }

    // The rows shown, appended to a text file of the export folder.
    void textExportOfThePageShown()
    {
        // Nothing has been searched yet, so the table is empty and the export answers with a
        // notice instead of a file.
        m_page->onExportClientLogInfo();
        QCOMPARE(notices(), QStringList{"No logs"});
        selectKind(kKind);
        QTest::mouseClick(button("Search"), Qt::LeftButton);
        QCOMPARE(m_page->findChild<QTableView *>()->model()->rowCount(), 3);
        // Starts a new record, so the list compared below holds the second notice alone.
        recordNotices();
        m_page->onExportClientLogInfo();
        QCOMPARE(notices(), QStringList{"Client log info export success"});
        const QStringList files = QDir(exportFolder()).entryList({"Client Log(Operation)-*.txt"}, QDir::Files);
        // The text export appends, so the exact counts here rely on this being the only test that
        // writes such a file.
        QCOMPARE(files.size(), 1);
        QFile f(exportFolder() + "/" + files.first());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> all = f.readAll().split('\n');
        QCOMPARE(all.size(), 5); // three rows, the empty line, nothing after its CR LF
        QVERIFY(all.at(0).startsWith("No:1\t Time:"));
        QVERIFY(all.at(0).endsWith("\t User Name:op\t Type:Change Video Color\t Device:dev 10.0.0.20\t Channel:1\t "
                                   "Remark:first\t\r"));
        QCOMPARE(all.at(3), QByteArray("\r"));
        QVERIFY(all.at(4).isEmpty());
    }

    void rowFieldsOfOneEntry_data()
    {
        // Channels count from 0 and are written one higher: 0 gives "1", 3 gives "4" and -1 gives
        // "0".
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("fields"); // user, type, device, channel, remark
        QTest::newRow("channel 0") << 0 << "op" << "cam" << QStringList{"op", "Login", "cam", "1", "r"};
        QTest::newRow("no channel") << -1 << "op" << "" << QStringList{"op", "Login", "", "0", "r"};
        QTest::newRow("no user") << 3 << "" << "" << QStringList{"now", "Login", "", "4", "r"};
    }
    void rowFieldsOfOneEntry()
    {
        QFETCH(int, channel);
        QFETCH(QString, user);
        QFETCH(QString, device);
        const Kestrin_LogInfo log = row(1, 0, channel, user, "r");
        // The second argument stands in for an empty user name, hence "now" in the last data row.
        const QStringList fields = CClientLogExport::rowFields(log, "now", device);
        QCOMPARE(fields.size(), 6);
        // The time comes from the row just built, so it is compared here and left out of the data
        // table; mid(1) then drops it from the rest.
        QCOMPARE(fields.first(), LogForm::timeText(log.time));
        QTEST(fields.mid(1), "fields");
    }
};

ZORVIK_TEST(tst_ClientLogExport)

} // namespace tst_clientlogexport_cpp
#include "tst_clientlogexport.moc"
