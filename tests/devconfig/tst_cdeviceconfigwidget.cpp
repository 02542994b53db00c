/*
 * Drives the device configuration window against a simulated device and checks where it sends
 * answers. Replies and save results are fed straight into the window's slots, a recorder notes the
 * signals that come out and in what order, and recorded notices show what the user would be told.
 * Other tests go through the harness window and the simulator, so that a real request, save or
 * reboot runs its full course. Binding comes first in nearly every test, because the bound device
 * and channel decide which replies are accepted. Simulator results, queued answers and notice
 * recording are set up before the call that uses them.
 */
#include "gatewayanswers.h"
#include "pageharness.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/testseam.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "kestrinsim.h"
#include "shell/chomewidget.h"
#include "shell/cbuttonpanel.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace tst_cdeviceconfigwidget_cpp {

using ZorvikTest::PageHarness;
using ZorvikTest::ProbePage;

namespace {

// Device id for windows bound without a simulated device. Replies in the dispatch tests carry this
// id, apart from the row that uses 6 to show a foreign device being dropped.
constexpr long kBound = 5;
constexpr int kChannel = 2;

// Writes down, in order, every signal the window hands an answer on with.
class Routes : public QObject
{
public:
    // The recorder is the context object of these connections, so they end with it. It must be
    // attached after binding and after earlier traffic has drained, or signals from those steps
    // would land in the list that the test compares as a whole.
    explicit Routes(CDeviceConfigWidget *w)
    {
        using W = CDeviceConfigWidget;
        connect(w, &W::updateConfig, this, [this](int, long, int, char *, int r) { note("updateConfig", r); });
        connect(w, &W::notifyUpdateConfigResult, this, [this](int, int r) { note("notifyUpdateConfigResult", r); });
        connect(w, &W::notifySaveConfigResult, this, [this](int, int r) { note("notifySaveConfigResult", r); });
        // Noted without a number, since this signal carries the record and no result.
        connect(w, &W::getSeviceWifiDevices, this, [this](char *) { seen << "getSeviceWifiDevices"; });
        connect(w, &W::updateNetPMSClearPhoneInfoNum, this, [this](int r) { note("updateNetPMSClearPhoneInfoNum", r); });
        connect(w, &W::updateUserManagerResult, this,
                [this](long, int, int, int r) { note("updateUserManagerResult", r); });
        connect(w, &W::updateUserManagerInfo, this,
                [this](long, int, int, char *, int r) { note("updateUserManagerInfo", r); });
        connect(w, &W::updateNetEmailTestResult, this, [this](long, int, int r) { note("updateNetEmailTestResult", r); });
        connect(w, &W::updateNetFtpTestResult, this, [this](long, int, int r) { note("updateNetFtpTestResult", r); });
        connect(w, &W::updateDigRemoteChannelConfig, this,
                [this](long, int, int, char *, int r) { note("updateDigRemoteChannelConfig", r); });
        // Notes the size, not the result, so the rows can prove that the reply's length reaches
        // the receiver unchanged.
        connect(w, &W::updateDigRemoteChannelSearchDevice, this,
                [this](long, int, int, char *, int, int size) { note("updateDigRemoteChannelSearchDevice", size); });
        connect(w, &W::updateDigitalChannelModifyDeviceIP, this,
                [this](long, int, int, int r) { note("updateDigitalChannelModifyDeviceIP", r); });
        connect(w, &W::updateDeviceExportConfig, this,
                [this](long, int, int, char *, int r) { note("updateDeviceExportConfig", r); });
        connect(w, &W::updateDeviceExportIpcLog, this,
                [this](long, int, int, char *, int r) { note("updateDeviceExportIpcLog", r); });
        connect(w, &W::updateDeviceImportConfigResult, this,
                [this](long, int, int, int r) { note("updateDeviceImportConfigResult", r); });
        connect(w, &W::updateSaveOpertionStorageInfoResult, this,
                [this](long, int, int, int r) { note("updateSaveOpertionStorageInfoResult", r); });
        connect(w, &W::updateDDNSStatus, this, [this](long, int, int, char *, int r) { note("updateDDNSStatus", r); });
    }
    // Builds entries such as "updateConfig:1" or "notifyUpdateConfigResult:-3". The expected lists
    // in the data tables must use exactly this form.
    void note(const char *name, int value) { seen << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(value); }
    QStringList seen;
};

} // namespace

// Runs on a harness that is set up before and torn down after each test function and each data
// row. Some tests build their own window and call its slots directly, others use the harness
// window with its simulated device.
class tst_CDeviceConfigWidget : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // Each row is one reply to a window bound to device 5, channel 2, with the signals it must
    // cause in order. An empty list means the reply is dropped without a signal. The sizes are
    // part of the rule under test: for many types a successful reply of another length is dropped.
    void replyDispatch_data()
    {
        QTest::addColumn<long>("device");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("record");
        QTest::addColumn<QStringList>("routes");
        const QStringList none;
        const QStringList delivered{"updateConfig:1"};
        // A failed read gives two signals in this order: the first keeps the reply's code, the
        // second tells the receiver 0. A code of -3 therefore arrives as
        // "notifyUpdateConfigResult:-3" and then "updateConfig:0".
        const QStringList failedRead{"notifyUpdateConfigResult:0", "updateConfig:0"};
        QTest::newRow("other channel") << kBound << 3 << 39 << 8812 << 1 << true << none;
        QTest::newRow("other device") << 6L << kChannel << 39 << 8812 << 1 << true << none;
        // The same type and result pass or fail by length alone: 222 bytes are dropped, 229 in the
        // next row are delivered.
        QTest::newRow("older capability record") << kBound << kChannel << 0 << 222 << 1 << true << none;
        QTest::newRow("capability record") << kBound << kChannel << 0 << 229 << 1 << true << delivered;
        // One byte short of the 8812 that the type requires is enough for the reply to be dropped.
        QTest::newRow("wrong size") << kBound << kChannel << 39 << 8811 << 1 << true << none;
        // A reply that claims success but brings no record is dropped silently, unlike a failed
        // read without a record, which the last row expects to be reported.
        QTest::newRow("no record") << kBound << kChannel << 39 << 8812 << 1 << false << none;
        QTest::newRow("human detection") << kBound << kChannel << 302 << 164628 << 1 << true << delivered;
        QTest::newRow("human detection short") << kBound << kChannel << 302 << 164000 << 1 << true << none;
        // Type 344 is delivered at 17 bytes, so its length is not checked. The guard page test
        // below relies on this to get an oversized reply past the dispatch.
        QTest::newRow("face detection any size") << kBound << kChannel << 344 << 17 << 1 << true << delivered;
        QTest::newRow("no check above the table") << kBound << kChannel << 309 << 3 << 1 << true << delivered;
        // On success the search goes out on its own signal in place of updateConfig; on failure,
        // in the next row, it takes the common failure route.
        QTest::newRow("wifi search") << kBound << kChannel << 22 << 4484 << 1 << true
                                     << QStringList{"getSeviceWifiDevices"};
        QTest::newRow("wifi search failed") << kBound << kChannel << 22 << 4484 << -3 << true
                                            << QStringList{"notifyUpdateConfigResult:-3", "updateConfig:0"};
        // Channel 7 is passed on although the window is bound to channel 2. For this type, as for
        // the device search and the exports below, the channel filter does not apply.
        QTest::newRow("remote channel, any channel") << kBound << 7 << 64 << 216 << 1 << true
                                                     << QStringList{"updateDigRemoteChannelConfig:1"};
        // Type 65 has two accepted lengths, 72000 here and 143364 in the next row, and both must
        // come out as they went in.
        QTest::newRow("device search, whole device") << kBound << -1 << 65 << 72000 << 1 << true
                                                     << QStringList{"updateDigRemoteChannelSearchDevice:72000"};
        QTest::newRow("device search, digital channel") << kBound << 9 << 65 << 143364 << 1 << true
                                                        << QStringList{"updateDigRemoteChannelSearchDevice:143364"};
        // The failure code travels on the type's own signal, and the common failure pair is not
        // sent as well.
        QTest::newRow("ddns status failed") << kBound << kChannel << 9 << 44 << -3 << true
                                            << QStringList{"updateDDNSStatus:-3"};
        QTest::newRow("user refresh") << kBound << kChannel << 62 << 721972 << 1 << true
                                      << QStringList{"updateUserManagerInfo:1"};
        QTest::newRow("camera log") << kBound << 0 << 350 << 65604 << 1 << true
                                    << QStringList{"updateDeviceExportIpcLog:1"};
        QTest::newRow("export by capability") << kBound << 0 << 353 << 65604 << -3 << true
                                              << QStringList{"updateDeviceExportConfig:-3"};
        // A successful export is told twice, first on its own signal and then through
        // updateConfig. When it fails, the next row expects the first signal alone, with the code
        // kept.
        QTest::newRow("export") << kBound << kChannel << 69 << 65604 << 1 << true
                                << QStringList{"updateDeviceExportConfig:1", "updateConfig:1"};
        QTest::newRow("export failed") << kBound << kChannel << 69 << 65604 << -3 << true
                                       << QStringList{"updateDeviceExportConfig:-3"};
        // For type 50 a result of -1 with a record counts as success and reaches the receiver as
        // 1. The next two rows pin the exception to that one value: 0 and -2 are failures.
        QTest::newRow("alarm inputs -1") << kBound << kChannel << 50 << 166952 << -1 << true << delivered;
        QTest::newRow("alarm inputs 0") << kBound << kChannel << 50 << 166952 << 0 << true << failedRead;
        QTest::newRow("alarm inputs -2") << kBound << kChannel << 50 << 166952 << -2 << true
                                         << QStringList{"notifyUpdateConfigResult:-2", "updateConfig:0"};
        QTest::newRow("read failed") << kBound << kChannel << 39 << 8812 << 0 << false << failedRead;
    }
    // Calls the slot directly, so the route is checked without a request or a simulated answer in
    // between.
    void replyDispatch()
    {
        QFETCH(long, device);
        QFETCH(int, channel);
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(int, result);
        QFETCH(bool, record);
        QFETCH(QStringList, routes);
        CDeviceConfigWidget w;
        // Binding precedes the recorder, so the list holds nothing but what the reply causes.
        w.onBindDeviceChannel(kBound, kChannel);
        Routes seen(&w);
        // The buffer really is as long as the reply claims, so the window may read the full size.
        QByteArray buffer(size, '\x21');
        w.onDeviceConfigUpdate(device, channel, type, record ? buffer.constData() : nullptr, size, result);
        QCOMPARE(seen.seen, routes);
    }

    // The library's refusal of an alarm input read is a failure whatever its
    // code: only a device's -1 comes with the record.
    void refusedAlarmInputReadFails()
    {
        // The window is shown and its traffic drained before the recorder is attached; otherwise
        // answers to earlier requests could make the list non-empty and end the wait below too
        // soon.
        m_h.bind(0);
        PageHarness::window()->show();
        QVERIFY(KestrinSim_WaitIdle(PageHarness::kWaitMs));
        QCoreApplication::processEvents();
        Routes seen(PageHarness::window());
        QByteArray record(166952, '\x21');
        // Here -1 comes back from the read call itself. The dispatch table expects the same number
        // to be a success when it arrives in a device's reply, so the window has to tell the two
        // sources apart.
        KestrinSim_ForceResult("GetDeviceConfig", -1, 1);
        PageHarness::window()->onGetDeviceConfig(50, record.data(), int(record.size()));
        QTRY_VERIFY_WITH_TIMEOUT(!seen.seen.isEmpty(), PageHarness::kWaitMs);
        QCOMPARE(seen.seen, QStringList({"notifyUpdateConfigResult:-1", "updateConfig:0"}));
    }

    void replyCopyHoldsTheRecord()
    {
        CDeviceConfigWidget w;
        w.onBindDeviceChannel(kBound, kChannel);
        // The record is followed by as many zero bytes, so a copy taken from the wrong offset
        // would differ from the 8812 bytes of 0x11.
        const QByteArray record = QByteArray(8812, '\x11') + QByteArray(8812, '\x00');
        QByteArray copy;
        // The bytes are taken while the signal is being delivered, so the test does not depend on
        // how long the pointer stays valid.
        connect(&w, &CDeviceConfigWidget::updateConfig, this,
                [&](int, long, int, char *p, int) { copy = QByteArray(p, 8812); });
        w.onDeviceConfigUpdate(kBound, kChannel, 39, record.constData(), 8812, 1);
        QCOMPARE(copy, record.left(8812));
    }

    // Checks that the copy is bounded by the size asked for, not by the size the reply states.
    void replyNeverCopiedPastTheRequest()
    {
        // The request's buffer ends where the memory ends: a copy of what the
        // reply claims would read into the guard page.
        const long page = sysconf(_SC_PAGESIZE);
        // Two pages are mapped and the second is then made inaccessible, so touching its first
        // byte stops the test with a fault instead of passing unnoticed.
        void *area = mmap(nullptr, size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(area != MAP_FAILED);
        QCOMPARE(mprotect(static_cast<char *>(area) + page, size_t(page), PROT_NONE), 0);
        // With 4096-byte pages the buffer starts at offset 4080 and its 16 bytes end exactly at
        // 4096, where the guard page begins.
        char *buffer = static_cast<char *>(area) + page - 16;
        std::memset(buffer, '\x44', 16);

        m_h.bind(kChannel);
        // A genuine request of 16 bytes has to come first, since that is where the window learns
        // how long the buffer is.
        PageHarness::window()->onGetDeviceConfig(344, buffer, 16);
        QByteArray copy;
        connect(PageHarness::window(), &CDeviceConfigWidget::updateConfig, this,
                [&](int, long, int, char *p, int) { copy = QByteArray(p, 16); });
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        // The simulator's own answer may already have filled the copy, so it is emptied to make
        // the comparison depend on the next reply.
        copy.clear();
        // The reply claims two pages, 8192 bytes with 4096-byte pages, for a 16-byte buffer.
        // Reading more than the requested 16 would run into the guard page.
        PageHarness::window()->onDeviceConfigUpdate(m_h.device(), kChannel, 344, buffer, 2 * int(page), 1);
        QCOMPARE(copy, QByteArray(16, '\x44'));
        munmap(area, size_t(2 * page));
    }

    // Each row gives a save's type and result, the signals expected and the notices shown. The
    // common notifySaveConfigResult comes first with the unchanged code, and some types then add a
    // signal of their own. Signals and notices are recorded separately, so their order relative to
    // each other is not checked.
    void saveDispatch_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QStringList>("notices");
        // The form in which the restart question is recorded among the notices. The rows with
        // result -100 expect it last, after the wording of the page or dialog.
        const QString question =
            "question: [Prompt] Save ConfigSuccess,Take effect affter reboot device,Whether to restart immediately?";
        QTest::newRow("push numbers") << 25 << 1 << QStringList{"notifySaveConfigResult:1", "updateNetPMSClearPhoneInfoNum:1"}
                                      << QStringList{};
        // The camera page tells the debug texts' results while it waits for
        // them: a result no page waits for (here, none sent one) is nobody's.
        QTest::newRow("debug text sent") << 348 << 1 << QStringList{"notifySaveConfigResult:1"} << QStringList{};
        QTest::newRow("debug saved") << 349 << 1 << QStringList{"notifySaveConfigResult:1"} << QStringList{};
        QTest::newRow("debug not saved") << 349 << 0 << QStringList{"notifySaveConfigResult:0"} << QStringList{};
        // A failed test mail passes its code to both signals, and the window shows no notice for
        // it.
        QTest::newRow("mail test") << 6 << -3 << QStringList{"notifySaveConfigResult:-3", "updateNetEmailTestResult:-3"}
                                   << QStringList{};
        QTest::newRow("ftp test") << 347 << 1 << QStringList{"notifySaveConfigResult:1", "updateNetFtpTestResult:1"}
                                  << QStringList{};
        // The modify user dialog words the result, also when it is closed.
        QTest::newRow("user modified") << 57 << 1 << QStringList{"notifySaveConfigResult:1", "updateUserManagerResult:1"}
                                       << QStringList{"Modify User Success!"};
        QTest::newRow("user modified, reboot")
            << 57 << -100 << QStringList{"notifySaveConfigResult:-100", "updateUserManagerResult:-100"}
            << QStringList{"Modify User Failed!", question};
        QTest::newRow("ddns applied") << 10 << 1 << QStringList{"notifySaveConfigResult:1", "updateDDNSStatus:1"}
                                      << QStringList{};
        QTest::newRow("channel address") << 66 << 1
                                         << QStringList{"notifySaveConfigResult:1", "updateDigitalChannelModifyDeviceIP:1"}
                                         << QStringList{};
        // The overlay page's base notice first, then the window's own.
        QTest::newRow("channel name too long") << 42 << -40 << QStringList{"notifySaveConfigResult:-40"}
                                               << QStringList{" Save Config Unknow Error", "channel name is too long"};
        // The storage page's base notice; its own follows for its bound device only.
        QTest::newRow("disks") << 36 << 1
                               << QStringList{"notifySaveConfigResult:1", "updateSaveOpertionStorageInfoResult:1"}
                               << QStringList{" Save Config Success"};
        // The maintenance page words import results itself.
        QTest::newRow("import") << 69 << 1 << QStringList{"notifySaveConfigResult:1", "updateDeviceImportConfigResult:1"}
                                << QStringList{"Import Config Success!"};
        // An import answered with -100 is worded as a success, because it takes effect with the
        // restart that the question then offers.
        QTest::newRow("import until reboot")
            << 354 << -100 << QStringList{"notifySaveConfigResult:-100", "updateDeviceImportConfigResult:-100"}
            << QStringList{"Import Config Success!", question};
        // The window's general settings page names its own result first.
        QTest::newRow("system until reboot")
            << 39 << -100 << QStringList{"notifySaveConfigResult:-100"}
            << QStringList{"System Save Config Success,Take effect affter reboot device", question};
        QTest::newRow("system saved") << 39 << 1 << QStringList{"notifySaveConfigResult:1"}
                                      << QStringList{"System Save Config Success"};
    }
    // Runs on a window of its own bound to device 5, which is not a simulated device. That is why
    // pages that act for their own bound device add no notice here.
    void saveDispatch()
    {
        QFETCH(int, type);
        QFETCH(int, result);
        QFETCH(QStringList, routes);
        QFETCH(QStringList, notices);
        CDeviceConfigWidget w;
        w.onBindDeviceChannel(kBound, kChannel);
        Routes seen(&w);
        // Queued before the save because the question is asked while the result is being handled.
        // Answering "No" also keeps the rows with -100 from going on to a reboot.
        TestSeam::queueQuestionAnswers({1}); // "No"
        TestSeam::recordNotices(true);
        w.onDeviceConfigSaved(kBound, kChannel, type, result);
        QCOMPARE(seen.seen, routes);
        QCOMPARE(TestSeam::recordedNotices(), notices);
    }

    // This window is never bound in the test, yet the order of the two notices must hold: the
    // page's general wording first, the window's specific one after it.
    void pageNoticeComesBeforeTheWindowsOwn()
    {
        // The window's own overlay page is a page of type 42.
        CDeviceConfigWidget w;
        TestSeam::recordNotices(true);
        w.onDeviceConfigSaved(kBound, kChannel, 42, -40);
        QCOMPARE(TestSeam::recordedNotices(),
                 QStringList({" Save Config Unknow Error", "channel name is too long"}));
    }

    // An answer of 0 means yes and 1 means no. The fate says how the simulated reboot ends and the
    // code is the result it ends with. In the "no" row the arranged fate must leave no trace,
    // since no reboot is asked for.
    void rebootAfterSave_data()
    {
        using ZorvikTest::RebootFate;
        QTest::addColumn<int>("answer"); // to the restart question
        QTest::addColumn<int>("fate");
        QTest::addColumn<int>("code");
        QTest::newRow("no") << 1 << int(RebootFate::Answered) << 1;
        QTest::newRow("yes") << 0 << int(RebootFate::Answered) << 1;
        QTest::newRow("yes, kept") << 0 << int(RebootFate::Kept) << 0;
        QTest::newRow("yes, refused in its answer") << 0 << int(RebootFate::RefusedInAnswer) << -15;
        QTest::newRow("yes, refused at once") << 0 << int(RebootFate::RefusedAtOnce) << -3;
        // A 0 returned at once is a refusal too, so it must be told like one and must not take the
        // device offline.
        QTest::newRow("yes, refused at once with 0") << 0 << int(RebootFate::RefusedAtOnce) << 0;
    }
    // A save the device takes until a reboot asks to restart it; the reboot
    // is told however it ends, and only one the device took takes it
    // offline.  The page is usable again whatever the reboot's end.
    void rebootAfterSave()
    {
        QFETCH(int, answer);
        QFETCH(int, fate);
        QFETCH(int, code);
        m_h.bind(-1);
        auto *page = qobject_cast<CConfigPageBase *>(PageHarness::window()->pageOf(CapabilityRules::Func_System));
        QVERIFY(page);
        QVERIFY(PageHarness::show(page));
        // Makes the simulator answer the save of type 39 with -100, the result that leads to the
        // restart question.
        KestrinSim_SetConfigResult(39, 1, -100);
        TestSeam::queueQuestionAnswers({answer});
        TestSeam::recordNotices(true);
        // Shortens the wait for an answer, so a reboot that gets none ends well within the test.
        CAnswerWait::setTimeoutMs(300);
        const long device = m_h.device();
        // A failing QCOMPARE or QVERIFY returns from the function at once. The guard still resets
        // the timeout and the forced reboot result, which would otherwise carry over into later
        // tests.
        const auto restore = qScopeGuard([] {
            CAnswerWait::setTimeoutMs(0);
            KestrinSim_ForceResult("RebootDevice", 0, 0);
        });
        // The reboot's fate and the offline counter must be in place before the save, because the
        // save itself can lead through the question to the reboot.
        ZorvikTest::arrangeReboot(device, ZorvikTest::RebootFate(fate), code);
        const ZorvikTest::GatewayOfflines offline(device);
        QCOMPARE(PageHarness::save(page), -100);
        QStringList told{"System Save Config Success,Take effect affter reboot device",
                         "question: [Prompt] Save ConfigSuccess,Take effect affter reboot device,"
                         "Whether to restart immediately?"};
        // Only a "yes" adds a third notice, the one that tells how the reboot ended.
        if (answer == 0)
            told << ZorvikTest::rebootNotice(ZorvikTest::RebootFate(fate), code);
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), told, PageHarness::kWaitMs);
        QCOMPARE(KestrinSim_WaitIdle(PageHarness::kWaitMs), 1);
        // The list has already matched once. The idle check and this pause give a surplus notice
        // time to appear, which the second comparison would then catch.
        QTest::qWait(50);
        QCOMPARE(TestSeam::recordedNotices(), told);
        // Of the rows, just "yes" with an answered reboot expects one offline event; the others
        // expect none.
        const bool rebooted = answer == 0 && ZorvikTest::RebootFate(fate) == ZorvikTest::RebootFate::Answered;
        QCOMPARE(offline.count(), rebooted ? 1 : 0);
        // The page is checked for being enabled where the device stayed online. After a reboot
        // that was taken the device is offline, so nothing is claimed about the page there.
        if (!rebooted)
            QVERIFY(page->isEnabled());
    }

    // The subtype expected in an alarm input read depends on the device and channel. The hybrid
    // has 4 analog and 4 digital channels, so channel 5 lies past the analog ones and gives 5 - 4
    // = 1, while channel 2 is analog and gives -1. The first device expects 0 and the camera -1.
    void alarmInputSubType_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("subType");
        QTest::newRow("alarm inputs") << "10.0.0.10" << 0 << 0;
        QTest::newRow("digital channel") << "10.0.0.40" << 5 << 1;
        QTest::newRow("analog channel") << "10.0.0.40" << 2 << -1;
        QTest::newRow("camera") << "10.0.0.20" << 0 << -1;
    }
    void alarmInputSubType()
    {
        QFETCH(QString, address);
        QFETCH(int, channel);
        QFETCH(int, subType);
        QVERIFY(KestrinSim_AddDevices("[device]\nname = Hybrid\naddress = 10.0.0.40\ntype = NVS\nanalog = 4\n"
                                      "digital = 4\n") == 1);
        // The first address is the device the harness already holds; the others are added here,
        // after the hybrid has been made known to the simulator.
        const long device = address == "10.0.0.10" ? m_h.device()
                                                   : ZorvikTest::SimWorld::addDevice(0, qPrintable(address));
        QVERIFY(device > 0);
        CDeviceConfigWidget *w = PageHarness::window();
        QByteArray record(166952, '\0');
        // Unbound, nothing is sent.
        w->onBindDeviceChannel(0, 0);
        w->onGetDeviceConfig(50, record.data(), int(record.size()));
        // Looks at the last command sent to this very device, so a read that slipped out while
        // unbound would show up.
        QVERIFY(PageHarness::lastSent(device) != "GetDeviceConfig");

        w->onBindDeviceChannel(device, channel);
        w->onGetDeviceConfig(50, record.data(), int(record.size()));
        QByteArray payload;
        QCOMPARE(PageHarness::lastSent(device, &payload), QString("GetDeviceConfig"));
        // The whole payload is compared. For the digital channel row it reads
        // "channel=5;type=50;subtype=1;size=166952".
        QCOMPARE(payload, QStringLiteral("channel=%1;type=50;subtype=%2;size=166952")
                                      .arg(channel)
                                      .arg(subType)
                                      .toLatin1());
        // The request was handed the buffer of the local record, so the answer is waited for while
        // that record still exists.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
    }

    // Binding must announce the change once and fill the common information that the configuration
    // pages share.
    void bindingFillsCommonInfo()
    {
        CDeviceConfigWidget *w = PageHarness::window();
        QSignalSpy changed(w, &CDeviceConfigWidget::deviceChanged);
        w->onBindDeviceChannel(m_h.device(), 3);
        QCOMPARE(changed.count(), 1);
        // QVariant has no conversion to long, so the id is read and compared as qlonglong.
        QCOMPARE(changed[0][0].toLongLong(), qlonglong(m_h.device()));
        QCOMPARE(changed[0][1].toInt(), 3);
        QCOMPARE(w->boundDevice(), m_h.device());
        QCOMPARE(w->boundChannel(), 3);
        // A static member, reached without a page object, so the binding just made has replaced
        // whatever an earlier test left in it.
        const DeviceConfigCommonInfo &info = CConfigPageBase::_commonInfo;
        QCOMPARE(info.lDeviceID, m_h.device());
        QCOMPARE(info.nChannelNo, 3);
        // These counts describe the harness device, so they have to change along with its
        // description in the simulator.
        QCOMPARE(info.nDigChanNum, 8);
        QCOMPARE(info.nAlarmInNum, 4);
        QCOMPARE(info.nAlarmOutNum, 2);
        QCOMPARE(info.nAudioInNum, 0);
    }

    // Follows the user's way in: a real click on the home page button must bring up the
    // configuration window as the current page.
    void homePageOpensTheWindow()
    {
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1200, 800);
        // The window is sized and shown first, so the button has a place on screen when the click
        // is sent to it.
        mainWindow.show();
        QAbstractButton *button = mainWindow.homeWidget()->panel(1)->buttons()->button(Widget_DeviceConfig);
        // QButtonGroup returns null for an id it does not hold, so this stops the test before the
        // click if the panel lacks the button.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(mainWindow.currentPage());
        QCOMPARE(mainWindow.currentPage()->objectName(), QString("MainWidget_CDeviceConfigWidget"));
        // Compares pointers, not just names: the page opened from home must be the same window
        // object that the harness hands out.
        QCOMPARE(mainWindow.currentPage(), PageHarness::window());
    }
};

ZORVIK_TEST(tst_CDeviceConfigWidget)

} // namespace tst_cdeviceconfigwidget_cpp
#include "tst_cdeviceconfigwidget.moc"
