/*
 * Tests the log page, above all its device tab, against simulated devices. Most tests open the
 * device tab, choose a device and let everything come to rest with settle() before they act and
 * look. Log pages are sent by hand: the simulator's answer to a search is dropped, then inject()
 * delivers rows and button states as the test needs them. The devices are added once and shared by
 * the class, while the page is new for each test. The last test cuts a shared device off, so the
 * order of the tests matters.
 */
#include "testregistry.h"
#include "logpagefixture.h"

#include "logs/cloginfodevice.h"
#include "logs/cloginfowidget.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <cstring>

namespace tst_cloginfowidget_cpp {

using namespace LogPageFixture;

// The log page with its device tab over simulated devices: the list of
// logged-in devices, device log pages as a device sends them, clearing a
// device's log and the "Set" button of devices that keep log storage.
class tst_CLogInfoWidget : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CLogInfoWidget> m_page;
    long m_ipc = 0;     // "dev 10.0.0.20"
    long m_offline = 0; // "dev 10.0.0.30", its network cut
    long m_nvr = 0;     // "dev 10.0.0.10"
    long m_keeper = 0;  // "dev 10.0.0.40", keeps log storage settings

    CLogInfoDevice *tab() const { return m_page->deviceTab(); }
    QComboBox *devices() const { return tab()->deviceNameComboBox(); }
    QComboBox *types() const { return tab()->findChildren<QComboBox *>().at(0); }
    QTableView *table() const { return tab()->findChild<QTableView *>(); }
    QDateTimeEdit *endEdit() const { return tab()->findChildren<QDateTimeEdit *>().at(1); }
    QToolButton *button(const QString &text) const
    {
        for (QToolButton *b : tab()->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QList<long> listedIds() const
    {
        QList<long> ids;
        for (int i = 0; i < devices()->count(); ++i)
            ids << devices()->itemData(i, Qt::UserRole).toInt();
        return ids;
    }
    // Choosing the entry that is already current changes no index and so sends no change signal; a
    // test that wants the page to react has to come from another device.
    void selectDevice(long id) { devices()->setCurrentIndex(devices()->findData(int(id), Qt::UserRole)); }
    void showDeviceTab() { m_page->tabWidget()->setCurrentWidget(tab()); }
    // The order counts: the simulator first finishes what it has to send, then the event loop
    // hands over what was queued for this thread. A check made after the first step alone could
    // read the page before the answers reached it.
    static void settle()
    {
        QVERIFY(KestrinSim_WaitIdle(kWaitMs) == 1);
        QCoreApplication::processEvents();
    }
    // p2 and p3 depend on the event. With a log row p3 is the number of rows in the page, with
    // GetBtnState the two values switch the paging buttons, and with ClearLog p3 carries the
    // result, such as -3 for a failure. Without a log the size passed is 0.
    static void inject(int event, long device, int p2, int p3, const Kestrin_LogInfo *log = nullptr)
    {
        QVERIFY(KestrinSim_InjectMessage(Msg_DeviceControl, event, int(device), p2, p3, log,
                                         log ? int(sizeof *log) : 0, 0, 0) >= 0);
    }
    // The entry is cleared first, so fields not set here are zero. strcpy copies the texts, so
    // content must fit DescrInfo together with its closing zero. The time is shown as 2026-03-04
    // 05:06:07; the fourth and the last value don't appear in that text.
    static Kestrin_LogInfo deviceEntry(int subType, int descrType, const char *content)
    {
        Kestrin_LogInfo e;
        std::memset(&e, 0, sizeof e);
        e.subType = subType;
        e.DescrType = descrType;
        e.time = tagKestrin_Time{2026, 3, 4, 0, 5, 6, 7, 0};
        std::strcpy(e.UserName, "admin");
        std::strcpy(e.DescrInfo, content);
        return e;
    }
    // A search whose answer never comes, so a test sends the page itself.
    void searchWithoutAnswer()
    {
        // Has to come before the click: it drops one answer, and the click is what asks for it.
        KestrinSim_DropAnswers("QueryDeviceLogInfo", 1);
        QTest::mouseClick(button("Search"), Qt::LeftButton);
        settle();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(setUpWithKeeper(m_world));
        m_ipc = ZorvikTest::SimWorld::addDevice(0, "10.0.0.20");
        m_offline = ZorvikTest::SimWorld::addDevice(0, "10.0.0.30");
        m_nvr = ZorvikTest::SimWorld::addDevice(0, "10.0.0.10", "secret");
        m_keeper = ZorvikTest::SimWorld::addDevice(0, "10.0.0.40");
        // The list test needs ids that rise in the order of adding, so this is checked once here.
        // m_ipc gets a lower id than m_nvr although its name sorts after it, which lets that test
        // tell the two orders apart.
        QVERIFY(m_ipc > 0 && m_offline > m_ipc && m_nvr > m_offline && m_keeper > m_nvr);
        QVERIFY(KestrinSim_CutConnection("10.0.0.30", ZorvikTest::SimWorld::kPort) >= 0);
        settle();
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }
    void init()
    {
        m_page = std::make_unique<CLogInfoWidget>();
        m_page->resize(1100, 700);
        m_page->show();
        settle();
        recordNotices();
    }
    void cleanup()
    {
        m_page.reset();
        settle();
        // A test that stops at a failed check can leave a delay set. cleanup() runs even then, so
        // the next test starts without one.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        TestSeam::clearQueues();
    }

    void listsLoggedInDevicesByAscendingId()
    {
        QCOMPARE(m_page->objectName(), QString("MainWidget_CLogInfoWidget"));
        QCOMPARE(m_page->tabWidget()->tabText(0), QString("Client"));
        QCOMPARE(m_page->tabWidget()->tabText(1), QString("Device"));
        // m_offline was added like the others but is left out, because its connection is cut.
        QCOMPARE(listedIds(), (QList<long>{m_ipc, m_nvr, m_keeper}));
        QCOMPARE(devices()->itemText(0), QString("dev 10.0.0.20"));
        QCOMPARE(devices()->itemText(1), QString("dev 10.0.0.10"));

        // Every tab change rebuilds the list, announced before and after.
        QSignalSpy phases(m_page.get(), &CLogInfoWidget::updateDevicesInfo);
        showDeviceTab();
        m_page->tabWidget()->setCurrentIndex(0);
        // Two tab changes with two signals each: 0 before the rebuild and 1 after it.
        QCOMPARE(phases.count(), 4);
        QCOMPARE(phases.at(0).at(0).toInt(), 0);
        QCOMPARE(phases.at(1).at(0).toInt(), 1);
        QCOMPARE(phases.at(3).at(0).toInt(), 1);
    }

    void rebuildKeepsTheSelectedDevice()
    {
        showDeviceTab();
        selectDevice(m_nvr);
        settle();
        QCOMPARE(tab()->currentDeviceId(), m_nvr);
        m_page->tabWidget()->setCurrentIndex(0);
        showDeviceTab();
        // Both are checked, since a rebuild could restore the entry in the list and still leave
        // the tab with another device, or the other way round.
        QCOMPARE(devices()->currentData(Qt::UserRole).toInt(), int(m_nvr));
        QCOMPARE(tab()->currentDeviceId(), m_nvr);
    }

    void emptyPageShowsOneNotice()
    {
        showDeviceTab();
        selectDevice(m_ipc);
        settle();
        searchWithoutAnswer();
        // A page without rows: no entry is passed and the count is 0. Together with the button
        // state that follows it must give one notice, not two.
        inject(DeviceControlEvent_QueryDeviceLog, m_ipc, 0, 0);
        inject(DeviceControlEvent_QueryDeviceLog_GetBtnState, m_ipc, 0, 0);
        settle();
        QCOMPARE(notices(), QStringList{"No logs"});
        QCOMPARE(table()->model()->rowCount(), 0);
    }

    void pageRowsAndTheSameQueryRule()
    {
        showDeviceTab();
        selectDevice(m_ipc);
        settle();
        searchWithoutAnswer();
        // The numbers choose the texts checked below: 4 with 17 gives AlarmEvent and "[Event
        // Stop]Alarm Manual2 Channel", where the 2 comes from the content. For 5 with 0 the remark
        // is a fixed text and the content x doesn't appear.
        const Kestrin_LogInfo entries[] = {deviceEntry(1, 1, "TimeChanged"), deviceEntry(4, 17, "2"),
                                           deviceEntry(5, 0, "x")};
        // Each message carries the count of the whole page, 3, and not the position of its own
        // row.
        for (const Kestrin_LogInfo &e : entries)
            inject(DeviceControlEvent_QueryDeviceLog, m_ipc, 0, 3, &e);
        inject(DeviceControlEvent_QueryDeviceLog_GetBtnState, m_ipc, 1, 1);
        settle();
        QCOMPARE(table()->model()->rowCount(), 3);
        QCOMPARE(cell(table(), 2, CLogInfoDevice::Column_No), QString("3"));
        QCOMPARE(cell(table(), 0, CLogInfoDevice::Column_Time), QString("2026-03-04 05:06:07"));
        QCOMPARE(cell(table(), 0, CLogInfoDevice::Column_UserName), QString("admin"));
        QCOMPARE(cell(table(), 1, CLogInfoDevice::Column_Type), QString("AlarmEvent"));
        QCOMPARE(cell(table(), 1, CLogInfoDevice::Column_Remark), QString("[Event Stop]Alarm Manual2 Channel"));
        QCOMPARE(cell(table(), 2, CLogInfoDevice::Column_Remark), QString("[Record]Manual Record"));
        QVERIFY(button("Previous Page")->isEnabled());
        QVERIFY(button("Next Page")->isEnabled());

        // The paging buttons belong to the query last sent. Another type turns them off and the
        // old type turns them on again, so the reported state has to be kept and not lost at the
        // first change. A shift of the end time by one second counts as another query too.
        types()->setCurrentIndex(4);
        QVERIFY(!button("Previous Page")->isEnabled());
        QVERIFY(!button("Next Page")->isEnabled());
        types()->setCurrentIndex(0);
        QVERIFY(button("Previous Page")->isEnabled());
        QVERIFY(button("Next Page")->isEnabled());
        endEdit()->setDateTime(endEdit()->dateTime().addSecs(-1));
        QVERIFY(!button("Previous Page")->isEnabled());
        QVERIFY(!button("Next Page")->isEnabled());
        // Put back so that Next Page is on for the click below.
        endEdit()->setDateTime(endEdit()->dateTime().addSecs(1));

        // A page request turns both off until the device reports again.
        KestrinSim_DropAnswers("QueryDeviceLogInfo", 1);
        QTest::mouseClick(button("Next Page"), Qt::LeftButton);
        // Checked before settle(): the old rows go with the click itself, so they can't stand
        // beside those of the next page.
        QCOMPARE(table()->model()->rowCount(), 0);
        QVERIFY(!button("Previous Page")->isEnabled());
        QVERIFY(!button("Next Page")->isEnabled());
        settle();
    }

    void searchWithoutDeviceSaysSo()
    {
        // Built on its own, outside the log page, the tab has an empty device list although the
        // simulator has devices.
        CLogInfoDevice alone;
        alone.show();
        QToolButton *search = nullptr;
        for (QToolButton *b : alone.findChildren<QToolButton *>())
            if (b->text() == "Search")
                search = b;
        QTest::mouseClick(search, Qt::LeftButton);
        QCOMPARE(notices(), QStringList{"There is no device!"});
    }

    void clearAsksFirst_data()
    {
        // The answer is a position: 0 is yes, 1 is no. An empty outcome means that nothing may
        // follow the question.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("yes") << 0 << "Clear device log success";
        QTest::newRow("no") << 1 << QString();
    }
    void clearAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(QString, outcome);
        showDeviceTab();
        selectDevice(m_nvr);
        settle();
        recordNotices();
        // The answer must be waiting before the click that brings up the question.
        TestSeam::queueQuestionAnswers({answer});
        QTest::mouseClick(button("Clear"), Qt::LeftButton);
        settle();
        QStringList expected{"question: [Prompt] Do you want to clear the device log?"};
        if (!outcome.isEmpty())
            expected << outcome;
        QCOMPARE(notices(), expected);
    }

    void clearFailureNamesTheError()
    {
        showDeviceTab();
        selectDevice(m_nvr);
        settle();
        recordNotices();
        // The device's own answer is dropped so that the injected result is the only one. Its p3
        // of -3 is what the notice names as Offline.
        KestrinSim_DropAnswers("ClearDevLog", 1);
        TestSeam::queueQuestionAnswers({0});
        QTest::mouseClick(button("Clear"), Qt::LeftButton);
        settle();
        inject(DeviceControlEvent_ClearLog, m_nvr, 0, -3);
        settle();
        QCOMPARE(notices(), (QStringList{"question: [Prompt] Do you want to clear the device log?",
                                         "Clear device log error,Offline"}));
    }

    void setButtonFollowsTheSelectedDevice()
    {
        showDeviceTab();
        selectDevice(m_keeper);
        settle();
        QVERIFY(button("Set")->isVisible());
        selectDevice(m_ipc);
        QVERIFY(!button("Set")->isVisible()); // at once, before any answer
        settle();
        QVERIFY(!button("Set")->isVisible());

        // The answer for the device left behind comes after the new one's.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 300);
        selectDevice(m_keeper);
        // Back to 0 before the next device is asked, so only the keeper's answer is late. It then
        // arrives when m_nvr is selected, and must not bring the button back for a device it
        // doesn't belong to.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        selectDevice(m_nvr);
        settle();
        QVERIFY(!button("Set")->isVisible());
        QCOMPARE(tab()->currentDeviceId(), m_nvr);
    }

    // The library writes a capability answer whenever it comes: into a
    // buffer that is still there after the page that asked has gone (the
    // sanitizer build reports a write into freed memory otherwise).
    void answerAfterThePageIsGone()
    {
        showDeviceTab();
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 150);
        selectDevice(m_keeper);
        // The page goes while its request still has an answer to come, delayed by 150 ms; the wait
        // that follows lets that answer arrive with no page there.
        m_page.reset();
        QCOMPARE(KestrinSim_WaitIdle(5000), 1);
        settle();
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        // A new page asks again and reads its answer.
        init();
        showDeviceTab();
        // Choosing another device first makes the choice of the keeper a change of index, so the
        // new page has a reason to ask. cleanup() later removes this second page as it would the
        // first.
        selectDevice(m_ipc);
        settle();
        selectDevice(m_keeper);
        settle();
        QVERIFY(button("Set")->isVisible());
    }

    // Last: cuts a device off.
    void deviceGoneFromTheListSelectsTheFirst()
    {
        // Qt Test runs the slots in the order they are declared, so a test added after this one
        // would find m_nvr gone from the list.
        showDeviceTab();
        selectDevice(m_nvr);
        settle();
        searchWithoutAnswer();
        // One row is put into the table first, so that the empty table at the end proves the rows
        // were removed along with their device.
        const Kestrin_LogInfo e = deviceEntry(6, 1, "x");
        inject(DeviceControlEvent_QueryDeviceLog, m_nvr, 0, 1, &e);
        settle();
        QCOMPARE(table()->model()->rowCount(), 1);
        QVERIFY(KestrinSim_CutConnection("10.0.0.10", ZorvikTest::SimWorld::kPort) >= 0);
        settle();
        // The list is rebuilt on a tab change, so the test leaves the device tab and comes back to
        // see the cut take effect. The selected device is no longer there to be restored, and the
        // first entry takes its place.
        m_page->tabWidget()->setCurrentIndex(0);
        showDeviceTab();
        QCOMPARE(listedIds(), (QList<long>{m_ipc, m_keeper}));
        QCOMPARE(devices()->currentIndex(), 0);
        QCOMPARE(table()->model()->rowCount(), 0);
    }
};

ZORVIK_TEST(tst_CLogInfoWidget)

} // namespace tst_cloginfowidget_cpp
#include "tst_cloginfowidget.moc"
