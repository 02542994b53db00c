/*
 * Drives the log page's device tab with mouse clicks and compares what it tells, writes and stores
 * with exact values. One simulated world with two devices serves the whole class, while the page
 * is built for each test and destroyed after it, so what a test sets on the simulator lasts into
 * the next unless it is put back. A typical test sets a period or seeds a two-byte storage record,
 * clicks, lets the simulator go idle and the queued events run, then reads the notices and the
 * export file or the device's record. One test works on the export jobs directly, without the
 * page's controls.
 */
#include "testregistry.h"
#include "logpagefixture.h"

#include "logs/clogcsvwriter.h"
#include "logs/cloginfodevice.h"
#include "logs/cloginfowidget.h"
#include "logs/clogstorage.h"
#include "logs/devicelogexport.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QDateTimeEdit>
#include <QFile>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>

namespace tst_devicelogexport_cpp {

using namespace LogPageFixture;

// The device tab's export of a device's log to CSV and its log storage
// dialog, over simulated devices.
class tst_DeviceLogExport : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    // Built by init and reset by cleanup. Widgets found through tab() belong to the current page,
    // so a pointer to one must not be kept across a reset.
    std::unique_ptr<CLogInfoWidget> m_page;
    long m_ipc = 0;    // "dev 10.0.0.20"
    long m_keeper = 0; // "dev 10.0.0.40", keeps log storage settings

    static constexpr int64_t kEntryPeriodS = 1800; // the simulated devices log every half hour

    CLogInfoDevice *tab() const { return m_page->deviceTab(); }
    QComboBox *devices() const { return tab()->deviceNameComboBox(); }
    QList<QDateTimeEdit *> edits() const { return tab()->findChildren<QDateTimeEdit *>(); }
    // Gives the first button with exactly this text, or null. Most callers pass the result
    // straight to a click, so a changed label shows up there.
    QToolButton *button(QWidget *in, const QString &text) const
    {
        for (QToolButton *b : in->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QCheckBox *box(const QString &text) const
    {
        for (QCheckBox *b : tab()->logStorageDialog()->findChildren<QCheckBox *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // An id that is not in the box makes findData return -1, which leaves no device chosen instead
    // of failing here.
    void selectDevice(long id) { devices()->setCurrentIndex(devices()->findData(int(id), Qt::UserRole)); }
    static void settle()
    {
        // The order matters: the simulator finishes its work first, then the events this left in
        // the queue are handled. A failed QVERIFY returns from settle alone, so the calling test
        // is marked failed but runs on.
        QVERIFY(KestrinSim_WaitIdle(kWaitMs) == 1);
        QCoreApplication::processEvents();
    }
    void setPeriod(const QDateTime &begin, const QDateTime &end)
    {
        // Relies on the order in which findChildren gives the two edits: begin first, end second.
        edits().at(0)->setDateTime(begin);
        edits().at(1)->setDateTime(end);
    }
    static QList<QByteArray> lines(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // A file that ends in a line feed gives one empty piece after its last line, so the sizes
        // compared in the tests are one more than the number of lines. A file that cannot be
        // opened gives an empty list.
        return f.readAll().split('\n');
    }
    // Waits until every export has ended and its end has reached the page.
    void waitForExports()
    {
        QTRY_COMPARE_WITH_TIMEOUT(DeviceLogExport::pending(), 0, kWaitMs);
        settle();
    }
    static QByteArray storage(long device)
    {
        // Filled with 0x7f, which no test expects, so a byte that the read left untouched cannot
        // pass for a stored 0 or 1.
        QByteArray record(2, '\x7f');
        if (KestrinSim_ReadConfigRecord(device, -1, DeviceConfig_LOG_STORAGE, record.data(), 2) != 1)
            return "unreadable";
        return record;
    }
    static void sendMouse(QWidget *w, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The local position is worked out anew for each event, because the widget may have moved
        // under the pointer since the last one.
        QMouseEvent event(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    static void drag(QWidget *w, QPoint from, QPoint by)
    {
        // Fixed in global coordinates before the press: the later points must not shift with the
        // widget that is being dragged.
        const QPoint start = w->mapToGlobal(from);
        sendMouse(w, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        sendMouse(w, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // Qt gives a move no button of its own; the held one goes in the set of buttons instead.
        sendMouse(w, QEvent::MouseMove, start + by, Qt::NoButton, Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::NoButton);
    }
    // Opens the storage dialog of the keeper through "Set".
    void openStorage(const QByteArray &record)
    {
        // The record is seeded before the device is chosen and "Set" is pressed, so the dialog's
        // read finds it.
        QVERIFY(KestrinSim_SeedConfigRecord(m_keeper, -1, DeviceConfig_LOG_STORAGE, record.constData(), 2) == 1);
        selectDevice(m_keeper);
        settle();
        QToolButton *set = button(tab(), "Set");
        QVERIFY(set && set->isVisible());
        QTest::mouseClick(set, Qt::LeftButton);
        settle();
        QTRY_VERIFY_WITH_TIMEOUT(tab()->logStorageDialog()->isVisible(), kWaitMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(setUpWithKeeper(m_world));
        m_ipc = ZorvikTest::SimWorld::addDevice(0, "10.0.0.20");
        m_keeper = ZorvikTest::SimWorld::addDevice(0, "10.0.0.40");
        QVERIFY(m_ipc > 0 && m_keeper > m_ipc);
        settle();
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }
    void init()
    {
        m_page = deviceLogPage(m_world.path() + "/export");
        settle();
        // Choosing the device can itself cause requests, so these settle before the recording of
        // notices starts. The exact lists in the tests then hold what their own clicks told.
        selectDevice(m_ipc);
        settle();
        recordNotices();
    }
    void cleanup()
    {
        // The page goes first, so answers still on their way arrive with no page there. The
        // storage result is then put back to 1, since saveFailureSaysItsCode leaves it at -3 and
        // the simulator outlives the test.
        m_page.reset();
        settle();
        KestrinSim_SetConfigResult(DeviceConfig_LOG_STORAGE, 1, 1);
        TestSeam::clearQueues();
    }

    void tenEntries()
    {
        // Ten half hours well in the past: one entry in each.
        const int64_t first = (QDateTime::currentSecsSinceEpoch() / kEntryPeriodS - 40) * kEntryPeriodS;
        // The end lies 600 s into the tenth half hour: 9 * 1800 + 600 = 16800 s after the begin,
        // while the eleventh starts at 18000 s. Slots 0 to 9 are covered and the next one is not.
        setPeriod(QDateTime::fromSecsSinceEpoch(first), QDateTime::fromSecsSinceEpoch(first + 9 * kEntryPeriodS + 600));
        QTest::mouseClick(button(tab(), "Export"), Qt::LeftButton);
        waitForExports();
        QCOMPARE(notices(), QStringList{"Device log info export success"});
        const QString path = tab()->exportFilePath();
        QVERIFY2(QFileInfo(path).fileName().startsWith("Device_Log_"), qPrintable(path));
        const QList<QByteArray> all = lines(path);
        QCOMPARE(all.size(), 12); // 11 lines, each with CR LF
        QCOMPARE(all.first(), CLogCsvWriter::deviceLogHeader() + "\r");
        QVERIFY(all.at(1).startsWith("\"1\",\""));
        QVERIFY(all.at(10).startsWith("\"10\",\""));
        for (int i = 1; i <= 10; ++i) {
            QVERIFY(all.at(i).endsWith("\"\r"));
            // Five quoted columns have four separators between them.
            QCOMPARE(all.at(i).count("\",\""), 4);
        }
        QVERIFY(all.last().isEmpty());

        // Each row carries its own entry's texts.  The simulated device logs
        // these in turn, one every half hour.
        const QList<QByteArrayList> turn{
            {"System", "SystemManager", "[Save System State]Running"},
            {"admin", "UserManager", "[Login]Log In"},
            {"admin", "ConfigOperation", "[Save Config]Encode"},
            {"System", "RecordOperation", "[Record]Manual Record"},
            {"System", "AlarmEvent", "[Event Start]Motion Detect1 Channel"},
            {"System", "AlarmEvent", "[Event Stop]Motion Detect1 Channel"},
            {"System", "StorageManager", "[Disk Changed]Disk1"},
            {"admin", "UserManager", "Logout"},
            {"admin", "ConfigOperation", "[Save Config]NetCommon"},
            {"admin", "SystemManager", "[Set Time]Set Time"},
            {"admin", "FileAccess", "[File Access Error]Playback"},
            {"System", "RecordOperation", "[Record]Timing Record"},
        };
        // User, type and remark of line i.
        const auto texts = [&](int i) { return all.at(i).chopped(2).mid(1).replace("\",\"", "\x1f").split('\x1f').mid(2); };
        // To get the texts, the closing quote and CR are cut off the end and the opening quote off
        // the front, then the separators become one character that split can take; mid(2) drops
        // the first two columns. The period moves with the clock, so the first row can stand
        // anywhere in the turn. Its twelve entries all differ, so the place found is unambiguous,
        // and the rows wrap from there: with start 9, row 4 is (9 + 4 - 1) % 12 = 0.
        const qsizetype start = turn.indexOf(texts(1));
        QVERIFY2(start >= 0, all.at(1).constData());
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(texts(i), turn.at((start + i - 1) % turn.size()));
    }

    // The library reports an empty period with -100 and then -200: the
    // export ends at the first.
    void emptyPeriodSaysNoLogsAlone()
    {
        const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
        setPeriod(tomorrow, tomorrow.addSecs(3600));
        QTest::mouseClick(button(tab(), "Export"), Qt::LeftButton);
        waitForExports();
        QCOMPARE(notices(), QStringList{"No logs"});
        // The file is kept although no entry came, with the header as its one line.
        QFile f(tab()->exportFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), CLogCsvWriter::deviceLogHeader() + "\r\n");
    }

    void beginEqualToEnd()
    {
        const QDateTime at = QDateTime::currentDateTime().addDays(-1);
        setPeriod(at, at);
        QTest::mouseClick(button(tab(), "Export"), Qt::LeftButton);
        // Checked straight after the click, without waiting: the period is refused before an
        // export is started. The file with its header has been made all the same.
        QCOMPARE(DeviceLogExport::pending(), 0);
        settle();
        QCOMPARE(notices(), QStringList{"Begin time more than end time"});
        QFile f(tab()->exportFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), CLogCsvWriter::deviceLogHeader() + "\r\n");
    }

    void unwritableFolder()
    {
        // A plain file stands where the export path needs a folder, so the folder cannot be
        // created, whatever rights the user running the tests has.
        QFile blocker(m_world.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CMainIni::SetLogExportPath(blocker.fileName() + "/export");
        QTest::mouseClick(button(tab(), "Export"), Qt::LeftButton);
        QCOMPARE(DeviceLogExport::pending(), 0);
        settle();
        QCOMPARE(notices().size(), 1);
        QVERIFY2(notices().first().startsWith("Device log info export failed: "), qPrintable(notices().first()));
    }

    // Entries keep coming after the page is gone: they go to the export's
    // own file, and nothing reaches the freed page.
    void pageClosedDuringTheExport()
    {
        const int64_t first = (QDateTime::currentSecsSinceEpoch() / kEntryPeriodS - 100) * kEntryPeriodS;
        // Fifty entries, each half hour's wherever it falls in its first ten
        // minutes, and none of the next half hour.
        setPeriod(QDateTime::fromSecsSinceEpoch(first),
                  QDateTime::fromSecsSinceEpoch(first + 49 * kEntryPeriodS + 600));
        // Holds the entries back long enough for the page to be destroyed before they arrive. It
        // is set to 0 again below because cleanup does not do that.
        KestrinSim_SetAnswerDelay("ExportDeviceLogInfo", 100);
        QTest::mouseClick(button(tab(), "Export"), Qt::LeftButton);
        // Read now, since the tab is destroyed with the page.
        const QString path = tab()->exportFilePath();
        m_page.reset();
        waitForExports();
        KestrinSim_SetAnswerDelay("ExportDeviceLogInfo", 0);
        // The header, fifty rows and the empty piece after the last line feed.
        QCOMPARE(lines(path).size(), 52);
        QVERIFY(notices().isEmpty());
        init();
    }

    // A second export of the same name takes the file over: the first one's
    // later entries are dropped, not written into the second's file.
    void sameNameTakesTheFileOver()
    {
        const QString path = m_world.path() + "/same.csv";
        const std::shared_ptr<DeviceLogExport::Job> first = DeviceLogExport::makeJob();
        QVERIFY(first->writer.open(path, CLogCsvWriter::deviceLogHeader()));
        // The key stands for the first job in the callback calls below. The second job is never
        // added, so pending() counts the first alone and falls to 0 when that one is done.
        void *key = DeviceLogExport::add(first);
        // Has to come before the second open: it takes the file from the first job, whose callback
        // below then has nowhere to write its entry.
        DeviceLogExport::releaseFile(path);
        const std::shared_ptr<DeviceLogExport::Job> second = DeviceLogExport::makeJob();
        QVERIFY(second->writer.open(path, CLogCsvWriter::deviceLogHeader()));
        Kestrin_LogInfo entry{};
        DeviceLogExport::callback(&entry, 0, key);
        QVERIFY(second->writer.writeRow({"a", "b", "c", "d"}));
        QVERIFY(second->writer.close());
        DeviceLogExport::callback(nullptr, DeviceLogExport::kResultDone, key);
        QCOMPARE(DeviceLogExport::pending(), 0);
        // The header, the second job's row and the empty end. A row from the first job would make
        // it four. The writer puts the row number in front itself, as the four values passed do
        // not contain it.
        QCOMPARE(lines(path).size(), 3);
        QVERIFY(lines(path).at(1).startsWith("\"1\",\"a\""));
    }

    void storageShowsTheRecord()
    {
        // The length is given because a C string would end at the leading zero. The first byte is
        // Memory and the second Flash.
        openStorage(QByteArray("\x00\x01", 2));
        CLogStorage *dialog = tab()->logStorageDialog();
        QCOMPARE(dialog->objectName(), QString("BoxDialog_LogStorageDlg"));
        QCOMPARE(dialog->windowTitle(), QString("Log Storage Ctrl"));
        QCOMPARE(dialog->size(), QSize(340, 200));
        QCOMPARE(dialog->deviceId(), m_keeper);
        QVERIFY(!box("Memory")->isChecked());
        QVERIFY(box("Flash")->isChecked());
        QVERIFY(!box("Flash")->isEnabled());

        // Saved unchanged: the same two bytes; the dialog closes once the
        // device has taken them.
        QTest::mouseClick(button(dialog, "Save"), Qt::LeftButton);
        settle();
        QVERIFY(!dialog->isVisible());
        // Flash was checked but disabled, and its 1 is still sent back rather than being cleared
        // by the save.
        QCOMPARE(storage(m_keeper), QByteArray("\x00\x01", 2));
        QCOMPARE(notices(), QStringList{"Save Success !"});
    }

    // A storage answer that comes after another device was chosen belongs
    // to the device no longer shown: no dialog opens for it.
    void lateAnswerOfThePreviousDeviceOpensNothing()
    {
        QVERIFY(KestrinSim_SeedConfigRecord(m_keeper, -1, DeviceConfig_LOG_STORAGE, "\x01\x00", 2) == 1);
        selectDevice(m_keeper);
        settle();
        QToolButton *set = button(tab(), "Set");
        QVERIFY(set && set->isVisible());
        // Set after the device's own requests have settled, so the delay meets the read that "Set"
        // starts. The other device is chosen while that answer is still out.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 300);
        QTest::mouseClick(set, Qt::LeftButton);
        selectDevice(m_ipc);
        settle();
        // Gives a dialog that opens late the time to appear before its absence is checked.
        QTest::qWait(100);
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        QVERIFY(!tab()->logStorageDialog()->isVisible());
    }

    void memoryRulesFlash()
    {
        openStorage(QByteArray("\x01\x01", 2));
        QVERIFY(box("Flash")->isEnabled());
        // Taking Memory off clears and locks Flash. Putting it back unlocks Flash without
        // restoring its check, so 1,1 is saved as 1,0.
        QTest::mouseClick(box("Memory"), Qt::LeftButton);
        QVERIFY(!box("Flash")->isChecked());
        QVERIFY(!box("Flash")->isEnabled());
        QTest::mouseClick(box("Memory"), Qt::LeftButton);
        QVERIFY(box("Flash")->isEnabled());
        QVERIFY(!box("Flash")->isChecked());
        QTest::mouseClick(button(tab()->logStorageDialog(), "Save"), Qt::LeftButton);
        settle();
        QCOMPARE(storage(m_keeper), QByteArray("\x01\x00", 2));
    }

    void cancelSendsNothing()
    {
        openStorage(QByteArray("\x01\x00", 2));
        // Makes the dialog differ from the record, so an unwanted save would show as 1,1.
        QTest::mouseClick(box("Flash"), Qt::LeftButton);
        QTest::mouseClick(button(tab()->logStorageDialog(), "Cancel"), Qt::LeftButton);
        QVERIFY(!tab()->logStorageDialog()->isVisible());
        settle();
        QCOMPARE(storage(m_keeper), QByteArray("\x01\x00", 2));
        QVERIFY(notices().isEmpty());
    }

    void saveFailureSaysItsCode()
    {
        openStorage(QByteArray("\x01\x00", 2));
        KestrinSim_SetConfigResult(DeviceConfig_LOG_STORAGE, 1, -3);
        QTest::mouseClick(button(tab()->logStorageDialog(), "Save"), Qt::LeftButton);
        settle();
        QCOMPARE(notices(), QStringList{"Save Fail nRet=-3"});
    }

    void firstRecordOfADevice()
    {
        // No test here seeds or saves this device's record, so this is the one it starts with:
        // Memory on, Flash off.
        QCOMPARE(storage(m_ipc), QByteArray("\x01\x00", 2));
    }

    void dragsByAnEmptySpotOnly()
    {
        openStorage(QByteArray("\x01\x00", 2));
        CLogStorage *dialog = tab()->logStorageDialog();
        QToolButton *save = button(dialog, "Save");
        const QPoint start = dialog->pos();
        // The same 40 by 30 movement as the drag below, but begun on a button: the dialog must
        // stay where it is.
        QTest::mousePress(save, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseMove(save, QPoint(45, 35));
        QTest::mouseRelease(save, Qt::LeftButton, Qt::NoModifier, QPoint(45, 35));
        QCOMPARE(dialog->pos(), start);
        // This point is in the middle of the 340 wide dialog, near its top edge. The events go to
        // the dialog itself, and it must follow by exactly the pointer's movement.
        drag(dialog, QPoint(170, 10), QPoint(40, 30));
        QCOMPARE(dialog->pos(), start + QPoint(40, 30));
        dialog->close();
    }
};

ZORVIK_TEST(tst_DeviceLogExport)

} // namespace tst_devicelogexport_cpp
#include "tst_devicelogexport.moc"
