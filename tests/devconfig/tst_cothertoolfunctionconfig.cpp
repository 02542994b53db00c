/*
 * Runs the maintenance page inside the device configuration window against a simulated device
 * library and checks what comes of real clicks. A typical test adds a simulated device, seeds its
 * record, binds it, shows the page, queues the answers to file choosers and then clicks. The
 * outcome is read from four places: the page's widgets, the record the simulator stored or was
 * last sent, the files in a temporary folder, and the list of recorded notices. Simulator settings
 * and time limits are shared by the whole process, so they have to be put back before the next
 * test starts.
 */
#include "gatewayanswers.h"
#include "maintenancepages.h"
#include "testregistry.h"

#include "core/answerbuffers.h"
#include "core/answerwait.h"
#include "core/localtext.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "shell/cbuttonpanel.h"
#include "shell/czorvikmainwidget.h"
#include "core/testseam.h"
#include "devconfig/system/cothertoolfunctionconfig.h"
#include "shell/ccheckgroupwidget.h"
#include "ui_cothertoolfunctionconfig.h"
#include "kestrinsim.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QStandardItem>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <cstring>
#include <memory>
#include <utility>
#include <sys/inotify.h>
#include <unistd.h>

namespace tst_cothertoolfunctionconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

// Type number under which the simulator keeps the record this page reads and saves; used with
// kSize wherever a record is seeded or read back.
constexpr int kType = 68;
// Transfers, camera logs and the whole main window run here; under the
// sanitizers on a busy two-core machine they take far longer than a page's
// read. A wide bound costs nothing when the answer comes.
constexpr int kWaitMs = 20000;
// Length in bytes of the record of type kType. Reads, seeds and stored copies use the same length,
// so a byte comparison of two copies covers the whole record.
constexpr int kSize = 3084;
// Length of an import or export record: 68 bytes ahead of the data and 65536 bytes of data, 65604
// together. The import tests look for the data at offset 68 for this reason.
constexpr int kTransferSize = 65604;
// The moment the page takes for now. Configuration file names carry it to the minute,
// 202403011205, and camera log names to the second, 20240301120530.
const QDateTime kExportTime(QDate(2024, 3, 1), QTime(12, 5, 30));

// Devices of these tests, beside the catalogue's "Test NVR" (10.0.0.10).
const char *const kVersionOne = R"([device]
name = Version One
address = 10.0.0.71
type = NVS
digital = 4
version = V1
capabilities = ipclog
offlineChannels = 3
)";
// Forty channels are more than one row of channel buttons takes; cameraGridOfTwoRows() needs that.
// The ipclog capability brings up the camera log group.
const char *const kWideRecorder = R"([device]
name = Wide Recorder
address = 10.0.0.76
type = NVS
digital = 40
version = V1
capabilities = ipclog
)";
// With filetransfer the transfer record names a file and the device reads or writes it; without it
// the record carries the configuration itself.
const char *const kFileMover = R"([device]
name = File Mover
address = 10.0.0.72
type = NVS
digital = 2
version = V2
capabilities = filetransfer
)";
// The offered version is dated after buildDate, so it counts as newer until a test changes the
// date. The page shows the part of its name after the underscore, V4.02.R11.
const char *const kCloudCam = R"([device]
name = Cloud Cam
address = 10.0.0.73
type = IPC
buildDate = 2021-03-05
cloudUpgrade = true
cloudVersions = x_V4.02.R11@2021-04-01
)";
// This board with this build date gets no local upgrade row, and no cloud upgrade is named here
// either, so the page has nothing left to show in its upgrade group.
const char *const kLockedBoard = R"([device]
name = Locked Board
address = 10.0.0.74
type = IPC
hardware = ZRVK-CAM-BOARD-S39
buildDate = 2014-09-26
)";
// A version text that would lead out of the chosen folder if it went into a file name as it
// stands.
const char *const kDottedVersion = R"([device]
name = Dotted
address = 10.0.0.75
type = NVS
digital = 1
version = ../x
)";

// Gives a view into the array's own bytes, not a copy, so writing through it changes the array.
// The pointer holds while the array lives and is not resized. A temporary cannot be passed, which
// is why the tests keep the stored record in a named variable first.
tagKestrin_OtherToolFunctionConfig *recordOf(QByteArray &bytes)
{
    return reinterpret_cast<tagKestrin_OtherToolFunctionConfig *>(bytes.data());
}

// A file that cannot be opened reads as empty, the same as an empty file, so callers compare the
// content and do not take an empty result for success.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. A short or failed write counts as failure, as the byte count
// then differs.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Tells how a file was opened while watched: the kernel reports every
// close, and whether the file had been open for writing.  A read-only file
// cannot tell this for a process that may write any file (root).
class OpenWatch
{
public:
    // The descriptor does not block, so closes() can read until nothing is left and return at
    // once. If the path cannot be watched the descriptor is closed again and set to -1; tests
    // check isValid() before they rely on the counts.
    explicit OpenWatch(const QString &path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0
            && inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    // Closing the descriptor also ends its watch in the kernel.
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    bool isValid() const { return m_fd >= 0; }
    // The closes seen since the last call: reads, writes.
    QPair<int, int> closes()
    {
        QPair<int, int> seen{0, 0};
        // The bytes are read as inotify_event structures, so the buffer needs that type's
        // alignment; a plain char array does not promise it.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            // With a descriptor that does not block, an empty queue gives -1 here, the normal way
            // out of the loop.
            if (n <= 0)
                return seen;
            // One read may bring several events of different lengths: a fixed head followed by len
            // bytes of name. Stepping by the head's size alone would land inside the name of an
            // event that has one.
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->mask & IN_CLOSE_NOWRITE)
                    ++seen.first;
                if (event->mask & IN_CLOSE_WRITE)
                    ++seen.second;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd = -1;
};

// Runs `before` as `widget` is shown, ahead of the widget's own handling
// (the panel asks the device again once shown).
class BeforeShow : public QObject
{
public:
    // An event filter sees the event before the widget does, so the action runs ahead of the
    // widget's own show handling. The widget is held by plain pointer and must outlive this
    // object, whose destructor still uses it.
    BeforeShow(QWidget *widget, std::function<void()> before) : m_widget(widget), m_before(std::move(before))
    {
        widget->installEventFilter(this);
    }
    ~BeforeShow() override { m_widget->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The action is taken out of the member before it is called, so it runs once even if the
        // widget is shown again, also from within the action itself.
        if (event->type() == QEvent::Show && m_before)
            std::exchange(m_before, {})();
        // False lets the event go on to the widget; true would swallow it and the widget would
        // miss its show handling.
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_before;
};

} // namespace

// Qt Test calls init() and cleanup() around each test and each data row. A failing QVERIFY or
// QCOMPARE returns from the test at once, so settings that must not leak are put back in
// cleanup(), by a scope guard, or before the first check that could fail. As the class is declared
// in a source file, its generated moc code has to be included at the end.
class tst_COtherToolFunctionConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    std::unique_ptr<QTemporaryDir> m_temp; // a fresh folder for every test

    QString dir() const { return m_temp->path(); }

    // Looked up in the window at each call, so no pointer to the page is kept from one test to the
    // next.
    COtherToolFunctionConfig *page() const
    {
        return windowPage<COtherToolFunctionConfig>(CapabilityRules::Func_More);
    }
    Ui::COtherToolFunctionConfig *ui() const { return page()->form(); }

    // Brings the page up for a device in the order the page needs: fixed clock, device bound and
    // its capabilities answered, then the page shown and its record read. Anything the page should
    // read has to be seeded before this call, as openWith() does. False means one of the steps got
    // no answer.
    bool open(long device)
    {
        page()->setClock([] { return kExportTime; });
        // Generous: eight test programs may share the machine.
        if (!bindAndAnswer(device, -1)) {
            qWarning() << "no capability answer for" << device;
            return false;
        }
        return PageHarness::showRead(page());
    }
    // The device's record with `change` applied, seeded before showing.
    bool openWith(long device, const std::function<void(tagKestrin_OtherToolFunctionConfig *)> &change)
    {
        // Starts from the record the device already has, so fields the change does not touch keep
        // the device's values and are not zeroed.
        QByteArray record(kSize, '\0');
        if (KestrinSim_ReadConfigRecord(device, -1, kType, record.data(), kSize) != 1)
            return false;
        change(recordOf(record));
        // Has to come before open(): the page reads the record as it is shown, and a later seed
        // would not reach the widgets.
        if (KestrinSim_SeedConfigRecord(device, -1, kType, record.constData(), kSize) != 1)
            return false;
        return open(device);
    }
    // Runs the event loop while it waits, which is what lets answers reach the page. It looks for
    // the exact text anywhere in the list and passes over other notices; tests that must rule out
    // extra ones compare the whole list afterwards.
    bool waitForNotice(const QString &text)
    {
        return QTest::qWaitFor([&] { return TestSeam::recordedNotices().contains(text); }, kWaitMs);
    }

    // A camera's page shown with a short window limit, and a small
    // configuration file to import; empty when either failed.
    QString openWithAFileToImport()
    {
        const long dev = addSimDevice(kVersionOne, "10.0.0.71");
        if (dev <= 0 || !open(dev))
            return {};
        // Shortened after the page has been read, so that a slow first read is not cut off by the
        // 200 ms. The caller or cleanup() sets the usual limit again.
        CDeviceConfigWidget::setAnswerTimeoutMs(200);
        const QString file = dir() + "/in.cfg";
        return writeFile(file, "[DeviceConfiguration]\nName=Kept\n") ? file : QString();
    }
    // The file choice has to be queued before the click, because the page asks for the file while
    // it handles the click.
    bool importAndWaitFor(const QString &file, const QString &notice)
    {
        TestSeam::queueFileChoices({file});
        QTest::mouseClick(ui()->toolButtonImportConfig, Qt::LeftButton);
        return waitForNotice(notice);
    }

private slots:
    // Each test starts with a freshly set up harness, an empty folder and an empty list of
    // notices. recordNotices(true) also empties the list, and several tests call it again half way
    // to forget what came earlier.
    void init()
    {
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        TestSeam::recordNotices(true);
    }
    // Runs after failed tests too, so an import delay, a dropped answer or a short limit does not
    // carry over. The settings of GetDeviceConfig and StartDeviceUpgrade are not touched here: the
    // tests that change them put them back themselves.
    void cleanup()
    {
        page()->setClock({});
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        m_h.tearDown();
    }

    // Several widgets share one object name, such as CommonToolButton, so a lookup by name would
    // be ambiguous. The tests reach widgets through the form's members instead.
    void formAndNames()
    {
        QVERIFY(open(m_h.device()));
        QCOMPARE(page()->objectName(), QString("DeviceConfigWidget_COtherToolFunctionConfig"));
        // The list index is the device's day value: nine entries cover 0 to 8, and 9, used by
        // later tests, is the first value without an entry.
        QCOMPARE(ui()->comboBoxAutoReboot->count(), 9);
        // One entry for each hour, so the index is the hour: index 23 reads 23:00.
        QCOMPARE(ui()->comboBoxAtTime->count(), 24);
        QCOMPARE(ui()->comboBoxAtTime->itemText(23), QString("23:00"));
        QCOMPARE(ui()->toolButtonOK->objectName(), QString("CommonToolButton"));
        QCOMPARE(ui()->btnExportIpcLog->objectName(), QString("CommonToolButton"));
        QCOMPARE(ui()->groupBoxUpgrade->objectName(), QString("ButtonPanelGroup"));
        QCOMPARE(ui()->groupBoxExportIpcLog->objectName(), QString("groupBoxExportIpcLog"));
        QVERIFY(!ui()->toolButtonApply->isVisible());
        QVERIFY(!ui()->toolButtonExportLog->isVisible());
        QVERIFY(ui()->lineEditFileName->text().startsWith("Log_IPC_"));
        // The recorder of the catalogue: every day at 02:00, nothing deleted,
        // no camera logs, no cloud.
        QCOMPARE(ui()->comboBoxAutoReboot->currentText(), QString("Everyday"));
        QCOMPARE(ui()->comboBoxAtTime->currentText(), QString("02:00"));
        QVERIFY(!ui()->groupBoxExportIpcLog->isVisible());
        QVERIFY(ui()->groupBoxUpgrade->isVisible());
        QVERIFY(!ui()->labelUpgradeOnlineUpgrade->isVisible());
        QVERIFY(!ui()->checkBoxAutoUpgrade->isVisible());
    }

    // Day 0 hides the hour, and a day above 8 leaves the list without a selection but keeps the
    // hour shown. A delete age of 0 or below selects the first entry, and the hidden days box then
    // holds 1, its smallest value: -4 gives index 0 and "1", while 30 gives index 1 and "30".
    void fillsTheMaintenanceRows_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("deleteDays");
        QTest::addColumn<QString>("dayText");
        QTest::addColumn<bool>("atShown");
        QTest::addColumn<int>("deleteIndex");
        QTest::addColumn<QString>("daysText");
        QTest::newRow("never") << 0 << 0 << "Never" << false << 0 << "1";
        QTest::newRow("wednesday, 30 days") << 5 << 30 << "Wednesday" << true << 1 << "30";
        QTest::newRow("no such day") << 9 << -4 << "" << true << 0 << "1";
    }
    // Seeds the three maintenance values and checks what the page makes of them. The hour is 17 in
    // each row, and the last check expects 17:00 even where the hour box is hidden: hiding it must
    // not lose the device's hour, which would otherwise be saved wrongly.
    void fillsTheMaintenanceRows()
    {
        QFETCH(int, day);
        QFETCH(int, deleteDays);
        QFETCH(QString, dayText);
        QFETCH(bool, atShown);
        QFETCH(int, deleteIndex);
        QFETCH(QString, daysText);
        QVERIFY(openWith(m_h.device(), [&](tagKestrin_OtherToolFunctionConfig *r) {
            r->stAutoMaintainConfigInfo.stAutoMaintainConfig.iAutoRebootDay = day;
            r->stAutoMaintainConfigInfo.stAutoMaintainConfig.iAutoRebootHour = 17;
            r->stAutoMaintainConfigInfo.stAutoMaintainConfig.iAutoDeleteFilesDays = deleteDays;
        }));
        QCOMPARE(ui()->comboBoxAutoReboot->currentText(), dayText);
        QCOMPARE(ui()->labelAt->isVisible(), atShown);
        QCOMPARE(ui()->comboBoxAtTime->isVisible(), atShown);
        QCOMPARE(ui()->comboBoxAutoDelete->currentIndex(), deleteIndex);
        // The days box belongs to the second entry of the list, and with the first one it has no
        // meaning.
        QCOMPARE(ui()->lineEditDaysAgo->isVisible(), deleteIndex == 1);
        QCOMPARE(ui()->lineEditDaysAgo->text(), daysText);
        QCOMPARE(ui()->comboBoxAtTime->currentText(), QString("17:00"));
    }

    // A day the list cannot show goes back as the device sent it.
    void saveKeepsAValueTheListCannotShow()
    {
        QVERIFY(openWith(m_h.device(), [](tagKestrin_OtherToolFunctionConfig *r) {
            r->stAutoMaintainConfigInfo.stAutoMaintainConfig.iAutoRebootDay = 9;
            // Hour 30 is outside the list's 0 to 23 as well, whereas 12 days can be shown. One
            // save so covers both a value kept from the record and one taken from a widget.
            r->stAutoMaintainConfigInfo.stAutoMaintainConfig.iAutoRebootHour = 30;
            r->stAutoMaintainConfigInfo.stAutoMaintainConfig.iAutoDeleteFilesDays = 12;
        }));
        QCOMPARE(ui()->comboBoxAutoReboot->currentIndex(), -1);
        QCOMPARE(PageHarness::save(page()), 1);
        QByteArray stored = m_h.stored(kType, -1, kSize);
        // Refers into the stored array, which therefore has to stay alive and unchanged while the
        // three values are compared.
        const auto &m = recordOf(stored)->stAutoMaintainConfigInfo.stAutoMaintainConfig;
        QCOMPARE(m.iAutoRebootDay, 9);
        QCOMPARE(m.iAutoRebootHour, 30);
        QCOMPARE(m.iAutoDeleteFilesDays, 12);
    }

    // Changes all three maintenance settings by hand, saves, and reads the result from the
    // simulator's record and not from the page, so that a value shown but not sent would be
    // noticed. A second save covers the switch back to no deletion.
    void editAndSave()
    {
        QVERIFY(open(m_h.device()));
        // Taken before any edit, to compare the rest of the record after the save.
        const QByteArray before = m_h.stored(kType, -1, kSize);
        ui()->comboBoxAutoReboot->setCurrentIndex(3);
        ui()->comboBoxAtTime->setCurrentIndex(23);
        ui()->comboBoxAutoDelete->setCurrentIndex(1);
        QVERIFY(ui()->lineEditDaysAgo->isVisible());
        // Selects the present text so that the typed digits replace it. Otherwise they would be
        // added to it, giving for instance 145 and not 45.
        ui()->lineEditDaysAgo->selectAll();
        QTest::keyClicks(ui()->lineEditDaysAgo, "45");
        QCOMPARE(ui()->lineEditDaysAgo->text(), QString("45"));
        QCOMPARE(PageHarness::save(page()), 1);
        QByteArray stored = m_h.stored(kType, -1, kSize);
        const auto &m = recordOf(stored)->stAutoMaintainConfigInfo.stAutoMaintainConfig;
        QCOMPARE(m.iAutoRebootDay, 3);
        QCOMPARE(m.iAutoRebootHour, 23);
        QCOMPARE(m.iAutoDeleteFilesDays, 45);
        // What the page does not edit goes back unchanged.
        QCOMPARE(stored.mid(16), before.mid(16));

        // "DeleteNever" saves 0 whatever the hidden box holds.
        ui()->comboBoxAutoDelete->setCurrentIndex(0);
        // The hidden box may still hold 45, so the saved 0 has to come from the list entry and not
        // from the text.
        QVERIFY(!ui()->lineEditDaysAgo->isVisible());
        QCOMPARE(PageHarness::save(page()), 1);
        stored = m_h.stored(kType, -1, kSize);
        QCOMPARE(recordOf(stored)->stAutoMaintainConfigInfo.stAutoMaintainConfig.iAutoDeleteFilesDays, 0);
    }

    // The box keeps its number between 1 and 255. Typing 0 or emptying it gives 1, so that a shown
    // box does not yield the 0 that stands for deleting nothing.
    void daysBoxStaysWithinItsRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << "0" << "1";
        QTest::newRow("emptied") << "" << "1";
        QTest::newRow("in range") << "200" << "200";
    }
    void daysBoxStaysWithinItsRange()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QVERIFY(open(m_h.device()));
        ui()->comboBoxAutoDelete->setCurrentIndex(1);
        QLineEdit *days = ui()->lineEditDaysAgo;
        days->selectAll();
        // An empty text would send no key at all and leave the box unchanged, so the emptied row
        // presses Delete on the selected text.
        if (typed.isEmpty())
            QTest::keyClick(days, Qt::Key_Delete);
        else
            QTest::keyClicks(days, typed);
        QCOMPARE(days->text(), shown);
        // Set from code, past the keyboard, 300 is still brought down to 255: the upper bound
        // holds however the text got there.
        days->setText("300");
        QCOMPARE(days->text(), QString("255"));
    }

    // The rows go through the page's decisions in turn. A failed query wins even though a version
    // is listed; a list of length 0 offers nothing whatever date its first entry holds; a version
    // of the device's own build day, 2021-03-05, is not newer; one of 2021-04-01 is, and brings
    // its name and the button.
    void onlineUpgradeRow_data()
    {
        QTest::addColumn<int>("queryResult");
        QTest::addColumn<int>("versions");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("button");
        QTest::newRow("query failed") << -1 << 1 << "2021-04-01" << "Online Failed" << false;
        QTest::newRow("nothing offered") << 1 << 0 << "2021-04-01" << "Online Version New" << false;
        QTest::newRow("same day") << 1 << 1 << "2021-03-05" << "Online Version New" << false;
        QTest::newRow("newer") << 1 << 1 << "2021-04-01" << "V4.02.R11" << true;
    }
    // The query result, the number of versions and the first version's date are overwritten in the
    // record. The version's name stays as the device gave it, so the label in the last row comes
    // from the kCloudCam text.
    void onlineUpgradeRow()
    {
        QFETCH(int, queryResult);
        QFETCH(int, versions);
        QFETCH(QString, date);
        QFETCH(QString, label);
        QFETCH(bool, button);
        const long cam = addSimDevice(kCloudCam, "10.0.0.73");
        QVERIFY(cam > 0);
        QVERIFY(openWith(cam, [&](tagKestrin_OtherToolFunctionConfig *r) {
            r->stUpgradeConfig.nGetConfigResult = queryResult;
            r->stUpgradeConfig.stCloudUpgradeList.num = versions;
            LocalText::writeField(r->stUpgradeConfig.stCloudUpgradeList.versions[0].date, date);
        }));
        QVERIFY(ui()->labelOnlineUpgradeVersion->isVisible());
        QCOMPARE(ui()->labelOnlineUpgradeVersion->text(), label);
        QCOMPARE(ui()->toolButtonOnlineUpgrade->isVisible(), button);
        // The automatic upgrade switch of a cloud device.
        QVERIFY(ui()->checkBoxAutoUpgrade->isVisible());
    }

    void cloudLoginHidesTheUpgradeGroup()
    {
        // Made before the device is added, so a connection that comes quickly is not missed.
        QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
        const int cam = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_CloudSN, QString(), kPort,
                                                            QStringLiteral("TESTSN0001"), QStringLiteral("admin"),
                                                            QString(), QStringLiteral("cloud cam"), 0, 0, 0, 0);
        QVERIFY(cam > 0);
        // Three times the usual wait, up to 60 seconds, for the device to connect.
        QVERIFY(QTest::qWaitFor([&] { return !connected.isEmpty(); }, 3 * kWaitMs));
        QVERIFY(open(cam));
        QVERIFY(!ui()->groupBoxUpgrade->isVisible());
        QVERIFY(ui()->groupBoxAutoMaintenance->isVisible());
    }

    // The locked board's early firmware has no local upgrade; the next
    // device has it again.
    void lockedBoardHidesTheLocalRowForItselfOnly()
    {
        const long locked = addSimDevice(kLockedBoard, "10.0.0.74");
        QVERIFY(locked > 0);
        QVERIFY(open(locked));
        QVERIFY(!ui()->toolButtonLocalUpgrade->isVisible());
        QVERIFY(!ui()->lineEditFilePath->isVisible());
        // With the local row hidden and no cloud version to offer, an empty group would be left,
        // so the group goes as a whole.
        QVERIFY(!ui()->groupBoxUpgrade->isVisible());
        // The same page now shows another device, so whatever was hidden for the board has to be
        // shown again and not merely left alone.
        QVERIFY(open(m_h.device()));
        QVERIFY(ui()->groupBoxUpgrade->isVisible());
        QVERIFY(ui()->toolButtonLocalUpgrade->isVisible());
        QVERIFY(ui()->labelLocalUpgrade->isVisible());
    }

    // The limit is 256 bytes, inclusive. The base has 10 characters, so 246 more make the longest
    // path taken and 247 one too many. The last row has 140 characters, well below 256, and is
    // refused because each wide character takes more than one byte: at two bytes each the path
    // comes to 270.
    void upgradePathLength_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("taken");
        const QString base = QStringLiteral("/firmware/"); // only chosen, never opened
        QTest::newRow("256 bytes") << base + QString(256 - base.size(), 'a') << true;
        QTest::newRow("257 bytes") << base + QString(257 - base.size(), 'a') << false;
        // 100 characters, 200 bytes of local 8-bit text: the bytes count.
        QTest::newRow("wide characters") << base + QString(130, QChar(0x56FA)) << false;
    }
    // An earlier path is put in first, so a refused choice can be seen to leave it in place and
    // not empty the box. A taken path raises no notice at all.
    void upgradePathLength()
    {
        QFETCH(QString, path);
        QFETCH(bool, taken);
        QVERIFY(open(m_h.device()));
        ui()->lineEditFilePath->setText("/old.bin");
        TestSeam::queueFileChoices({path});
        QTest::mouseClick(ui()->toolButtonBrowse, Qt::LeftButton);
        QCOMPARE(ui()->lineEditFilePath->text(), taken ? path : QString("/old.bin"));
        QCOMPARE(TestSeam::recordedNotices(),
                 taken ? QStringList{} : QStringList{"The upgrade filepath is too long!"});
    }

    // Follows a local upgrade from the click to the device's last report. The first click, without
    // a file, has to stop at a notice and emit nothing; the second, after a file is chosen, has to
    // hand over the path, switch to the panel and pass through the states in order.
    void localUpgradeReachesTheDevice()
    {
        QVERIFY(open(m_h.device()));
        QSignalSpy upgrade(page(), &COtherToolFunctionConfig::startUpgrade);
        QTest::mouseClick(ui()->toolButtonLocalUpgrade, Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Please select a upgrade file!"});
        QCOMPARE(upgrade.count(), 0);

        KestrinSimPace pace{0, 0, 0, 5, 0};
        QCOMPARE(KestrinSim_SetPace(&pace), 1);
        // A name outside ASCII shows that the length and the bytes handed over are those of the
        // local 8-bit path; counting characters would give a smaller number and cut the path
        // short.
        const QString firmware = dir() + QString::fromUtf8("/固件.bin");
        QVERIFY(writeFile(firmware, "firmware image"));
        TestSeam::queueFileChoices({firmware});
        QTest::mouseClick(ui()->toolButtonBrowse, Qt::LeftButton);
        QueuedSpy progress(CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceUpgradeProgress);
        // Read as the upgrade is handed over: the panel, shown next, asks
        // the device again.
        QString function;
        QByteArray sent;
        BeforeShow reading(PageHarness::window()->configPanel(),
                           [&] { function = PageHarness::lastSent(m_h.device(), &sent); });
        QTest::mouseClick(ui()->toolButtonLocalUpgrade, Qt::LeftButton);
        QCOMPARE(upgrade.count(), 1);
        QCOMPARE(upgrade.at(0).at(1).toInt(), int(LocalText::toLocal8(firmware).size()));
        QCOMPARE(upgrade.at(0).at(2).toInt(), 0);
        // The panel shows the progress.
        QCOMPARE(PageHarness::window()->stack()->currentWidget(),
                 static_cast<QWidget *>(PageHarness::window()->configPanel()));
        QCOMPARE(function, QString("StartDeviceUpgrade"));
        // The library is given the path of the firmware and not its content.
        QCOMPARE(sent, LocalText::toLocal8(firmware));
        // Lists the states reported for this device with repeats in a row folded together, since
        // one state may be reported many times as the percentage grows: Started, SendingData,
        // SendingData, Upgrading gives three entries. Reports for other devices are left out.
        const auto states = [&] {
            QList<int> s;
            for (const QList<QVariant> &p : progress)
                if (p.at(0).value<long>() == m_h.device() && (s.isEmpty() || s.last() != p.at(4).toInt()))
                    s << p.at(4).toInt();
            return s;
        };
        QVERIFY(waitForNotice("Device:10.0.0.10 Upgrade Success"));
        QCOMPARE(states(), QList<int>({UpgradeState_Started, UpgradeState_SendingData, UpgradeState_Upgrading}));
    }

    // The fate chooses how the simulator treats the start call. A number is the result the call
    // itself returns, so no upgrade starts and the page stays; in the other rows the call is taken
    // and the end comes by report or by time limit.
    void upgradeEnds_data()
    {
        QTest::addColumn<QString>("fate");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("started"); // the page gave way to the panel
        QTest::newRow("answered") << "answered" << "Device:10.0.0.10 Upgrade Success" << true;
        QTest::newRow("refused at once") << "-3" << "Device:10.0.0.10 Upgrade Failed,Offline" << false;
        QTest::newRow("refused at once with 0") << "0" << "Device:10.0.0.10 Upgrade Failed,Unknow Error" << false;
        QTest::newRow("refused in answer")
            << "refused" << "Device:10.0.0.10 Upgrade Failed,Invalid hardware" << true;
        QTest::newRow("kept") << "kept" << "Device:10.0.0.10 Upgrade Failed,Timeout" << true;
        QTest::newRow("late") << "late" << "Device:10.0.0.10 Upgrade Failed,Timeout" << true;
    }
    // Every end of an upgrade started from the page is told within the time
    // limit; the page gives way to the panel only for an upgrade that
    // started, and the panel's groups, which its reports took, come back.
    // What comes of it after its end changes nothing.
    void upgradeEnds()
    {
        QFETCH(QString, fate);
        QFETCH(QString, notice);
        QFETCH(bool, started);
        constexpr int kLimitMs = 300;
        CAnswerWait::setTimeoutMs(kLimitMs);
        KestrinSimPace pace{0, 0, 0, 5, 0};
        QCOMPARE(KestrinSim_SetPace(&pace), 1);
        // Put back by a guard because a failed check leaves the function early, and the limit and
        // forced results would then reach the next row.
        const auto restore = qScopeGuard([] {
            CAnswerWait::setTimeoutMs(0);
            KestrinSim_ForceResult("StartDeviceUpgrade", 0, 0);
            KestrinSim_DropAnswers("StartDeviceUpgrade", 0);
            KestrinSim_SetAnswerDelay("StartDeviceUpgrade", 0);
        });
        QVERIFY(open(m_h.device()));
        const QString firmware = dir() + "/fw.bin";
        // A firmware the device refuses (it does not reboot) where its
        // reports are to come, refused or late.
        const bool refusedFirmware = fate == "refused" || fate == "late";
        QVERIFY(writeFile(firmware, refusedFirmware ? "hardware=NOT-THIS-BOARD image" : "firmware image"));
        TestSeam::queueFileChoices({firmware});
        QTest::mouseClick(ui()->toolButtonBrowse, Qt::LeftButton);
        if (fate == "-3" || fate == "0")
            KestrinSim_ForceResult("StartDeviceUpgrade", fate.toInt(), 1);
        else if (fate == "kept")
            KestrinSim_ForceResult("StartDeviceUpgrade", 1, 1); // taken, never reported
        else if (fate == "late")
            KestrinSim_SetAnswerDelay("StartDeviceUpgrade", 3 * kLimitMs);
        CDeviceConfigPanel *panel = PageHarness::window()->configPanel();
        // The groups' own state (the panel itself is disabled while its
        // read of the device is on its way).
        const auto groupsEnabled = [panel] {
            // Asks for the enabled state up to the panel and not beyond it. isEnabled() would also
            // be false while the panel itself is disabled for its read, and would say nothing
            // about the groups.
            for (int g : {CapabilityRules::GroupGeneral, CapabilityRules::GroupAlarm, CapabilityRules::GroupStorage,
                          CapabilityRules::GroupSystemTools})
                if (!panel->group(g)->isEnabledTo(panel))
                    return false;
            return true;
        };
        // Forgets the notices so far, so that what is told from here on comes after the start.
        TestSeam::recordNotices(true);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(ui()->toolButtonLocalUpgrade, Qt::LeftButton);
        // Taken straight after the click, before the event loop runs again, so it shows what the
        // click itself decided and not what a later report changed.
        QWidget *shown = PageHarness::window()->stack()->currentWidget();
        QCOMPARE(shown, started ? static_cast<QWidget *>(panel) : static_cast<QWidget *>(page()));
        // What the upgrade told (a device rebooting into its new firmware
        // fails the panel's reads of it besides).
        const auto told = [] {
            // Keeps the notices that mention an upgrade, so the comparisons below can demand
            // exactly one of them.
            QStringList upgrade;
            for (const QString &n : TestSeam::recordedNotices())
                if (n.contains("Upgrade"))
                    upgrade << n;
            return upgrade;
        };
        QVERIFY(waitForNotice(notice));
        // Four limits, 1200 ms, leave room for a slow machine and still catch an upgrade that
        // waits for the usual, much longer limit.
        QVERIFY2(clock.elapsed() < 4 * kLimitMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(told(), QStringList{notice});
        QVERIFY(!panel->upgradeProgressBar()->isVisible());
        // A device that took its new firmware reboots: the window lets it go
        // until it is back.
        if (fate != "answered")
            QVERIFY(groupsEnabled());
        // Lets a late answer, held back for 900 ms, leave the simulator, and the short wait after
        // it lets queued signals be delivered. The checks are then made again to show that nothing
        // was told twice and no progress bar came back.
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        QTest::qWait(50);
        QCOMPARE(told(), QStringList{notice});
        QVERIFY(!panel->upgradeProgressBar()->isVisible());
        if (fate != "answered")
            QVERIFY(groupsEnabled());
    }

    // Follows an online upgrade: the offered version goes to the device as a record and not as a
    // path, and the states have to include a download.
    void cloudUpgradeSendsTheOfferedVersion()
    {
        KestrinSimPace pace{0, 0, 0, 5, 0};
        QCOMPARE(KestrinSim_SetPace(&pace), 1);
        const long cam = addSimDevice(kCloudCam, "10.0.0.73");
        QVERIFY(cam > 0);
        QVERIFY(open(cam));
        QVERIFY(ui()->toolButtonOnlineUpgrade->isVisible());
        QueuedSpy progress(CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceUpgradeProgress);
        QString function;
        QByteArray sent;
        BeforeShow reading(PageHarness::window()->configPanel(), [&] { function = PageHarness::lastSent(cam, &sent); });
        QTest::mouseClick(ui()->toolButtonOnlineUpgrade, Qt::LeftButton);
        QCOMPARE(function, QString("StartDeviceUpgrade"));
        // The record is 144 bytes: the version's name from byte 0 and its date from byte 128. The
        // comparisons below build their arrays from a plain pointer, which stops at the first zero
        // byte, so the padding of the fields does not matter.
        QCOMPARE(sent.size(), 144);
        // The full name is sent, with the part before the underscore that the label leaves out.
        QCOMPARE(QByteArray(sent.constData()), QByteArray("x_V4.02.R11"));
        QCOMPARE(QByteArray(sent.constData() + 128), QByteArray("2021-04-01"));
        const auto saw = [&](int state) {
            for (const QList<QVariant> &p : progress)
                if (p.at(4).toInt() == state)
                    return true;
            return false;
        };
        QVERIFY(waitForNotice("Device:10.0.0.73 Upgrade Success"));
        QVERIFY(saw(UpgradeState_Downloading));
    }

    // Byte 220 clear: the configuration comes in the record and the page
    // writes the file; a second export in the same minute replaces it.
    void exportInTheRecord()
    {
        const long dev = addSimDevice(kVersionOne, "10.0.0.71");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        // Made of the device's version and the fixed clock to the minute; the clock's 30 seconds
        // do not show. Both rounds so arrive at the same name.
        const QString file = dir() + "/Cfg_V1_202403011205.cfg";
        for (int round = 0; round < 2; ++round) {
            TestSeam::recordNotices(true);
            TestSeam::queueFileChoices({dir()});
            QTest::mouseClick(ui()->toolButtonExportConfig, Qt::LeftButton);
            QVERIFY(waitForNotice("Export Config Success!"));
            const QByteArray written = readFile(file);
            QVERIFY(written.startsWith("[DeviceConfiguration]\n"));
            QVERIFY(written.contains("Name=Version One\n"));
            // A single section head shows that the second export replaced the file and did not
            // append to it.
            QCOMPARE(written.count("[DeviceConfiguration]"), 1);
        }
        // One file after two exports also means that no temporary file was left beside it.
        QCOMPARE(QDir(dir()).entryList(QDir::Files), QStringList{"Cfg_V1_202403011205.cfg"});
        // The exported configuration must be readable by its owner but not by the group or others.
        QCOMPARE(QFile::permissions(file) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions{});
    }

    void exportNameStaysInTheFolder()
    {
        const long dev = addSimDevice(kDottedVersion, "10.0.0.75");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        // The export goes into a subfolder, so a name that climbed up by ".." would land in the
        // outer folder, which the last line requires to hold no files.
        QDir(dir()).mkdir("out");
        TestSeam::queueFileChoices({dir() + "/out"});
        QTest::mouseClick(ui()->toolButtonExportConfig, Qt::LeftButton);
        QVERIFY(waitForNotice("Export Config Success!"));
        QCOMPARE(QDir(dir() + "/out").entryList(QDir::Files), QStringList{"Cfg___x_202403011205.cfg"});
        QCOMPARE(QDir(dir()).entryList(QDir::Files), QStringList{});
    }

    // Two dots together become one underscore and each slash, backslash or control character
    // another, so "../x" turns into "__x". Single dots stay, as version numbers need them.
    void fileNamePart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::newRow("plain") << "V4.02.R11" << "V4.02.R11";
        QTest::newRow("parent") << "../x" << "__x";
        QTest::newRow("backslash") << "a\\b" << "a_b";
        QTest::newRow("control") << QString("a\tb\x01") << "a_b_";
    }
    void fileNamePart()
    {
        QFETCH(QString, text);
        QFETCH(QString, part);
        QCOMPARE(COtherToolFunctionConfig::fileNamePart(text), part);
    }

    // Byte 220 set: the record names the file and the device writes it.
    void exportByPath()
    {
        const long dev = addSimDevice(kFileMover, "10.0.0.72");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        // The folder ends in a slash here, and the file still has to turn up under its usual path.
        TestSeam::queueFileChoices({dir() + "/"});
        QTest::mouseClick(ui()->toolButtonExportConfig, Qt::LeftButton);
        QByteArray sent;
        QCOMPARE(PageHarness::lastSent(dev, &sent), QString("GetDeviceConfig"));
        // A device that moves files itself is asked with type 353; one that sends the
        // configuration in the record is asked with 69.
        QVERIFY(sent.contains("type=353"));
        QVERIFY(waitForNotice("Export Config Success!"));
        const QByteArray written = readFile(dir() + "/Cfg_V2_202403011205.cfg");
        QVERIFY(written.contains("Name=File Mover\n"));
    }

    void importInTheRecord()
    {
        const long dev = addSimDevice(kVersionOne, "10.0.0.71");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        const QByteArray configuration = "[DeviceConfiguration]\nName=Imported\n";
        const QString file = dir() + "/in.cfg";
        QVERIFY(writeFile(file, configuration));
        QFile::setPermissions(file, QFile::ReadOwner); // read-only files import too
        // Set up after the test has written the file, so the test's own close for writing is not
        // counted.
        OpenWatch watch(file);
        QVERIFY(watch.isValid());
        TestSeam::queueFileChoices({file});
        QTest::mouseClick(ui()->toolButtonImportConfig, Qt::LeftButton);
        // Opened to read only, however many times.
        const QPair<int, int> closes = watch.closes();
        QCOMPARE(closes.second, 0);
        QVERIFY(closes.first > 0);
        QVERIFY(waitForNotice("Import Config Success!"));
        const QByteArray record = lastRecord(dev);
        QCOMPARE(record.size(), kTransferSize);
        // The record's first four bytes are the length of the data. They are copied out, because a
        // byte array promises neither the type nor the alignment of an integer.
        quint32 length = 0;
        std::memcpy(&length, record.constData(), 4);
        QCOMPARE(int(length), configuration.size());
        QCOMPARE(record.mid(68, configuration.size()), configuration);

        // The device exports what it took.
        TestSeam::queueFileChoices({dir()});
        QTest::mouseClick(ui()->toolButtonExportConfig, Qt::LeftButton);
        QVERIFY(waitForNotice("Export Config Success!"));
        // What the device gives back has to equal the imported bytes exactly, which covers both
        // directions of the transfer.
        QCOMPARE(readFile(dir() + "/Cfg_V1_202403011205.cfg"), configuration);
    }

    // A file of 70000 bytes does not fit the record's 65536 bytes of data; the other row names a
    // file that was never written.
    void importRefusals_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("notice");
        QTest::newRow("larger than a record") << 70000 << true << "The config file is too large to import!";
        QTest::newRow("missing") << 0 << false << "Open File Failed";
    }
    void importRefusals()
    {
        QFETCH(int, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, notice);
        QVERIFY(open(m_h.device()));
        const QString file = dir() + "/big.cfg";
        if (exists)
            QVERIFY(writeFile(file, QByteArray("[DeviceConfiguration]\n").leftJustified(bytes, 'x')));
        TestSeam::queueFileChoices({file});
        QTest::mouseClick(ui()->toolButtonImportConfig, Qt::LeftButton);
        // Compared without waiting, as both refusals are told during the click. Since the whole
        // list is compared, a second notice would fail too.
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        // The refusal has to come before anything is sent, or the device could take part of a
        // configuration.
        QVERIFY(PageHarness::lastSent(m_h.device()) != QString("SetDeviceConfig"));
    }

    // Answer 0 is yes and 1 is no. The fate is what becomes of the restart call, and the code is
    // its result where it is refused; both are used when the expected notice is built.
    void importByPathThenRestart_data()
    {
        using ZorvikTest::RebootFate;
        QTest::addColumn<int>("answer"); // to the restart question
        QTest::addColumn<int>("fate");
        QTest::addColumn<int>("code");
        QTest::newRow("yes") << 0 << int(RebootFate::Answered) << 1;
        QTest::newRow("no") << 1 << int(RebootFate::Answered) << 1;
        QTest::newRow("yes, kept") << 0 << int(RebootFate::Kept) << 0;
        QTest::newRow("yes, refused in its answer") << 0 << int(RebootFate::RefusedInAnswer) << -15;
        QTest::newRow("yes, refused at once") << 0 << int(RebootFate::RefusedAtOnce) << -15;
        QTest::newRow("yes, refused at once with 0") << 0 << int(RebootFate::RefusedAtOnce) << 0;
    }
    // An import the device takes until a reboot, then the restart asked for:
    // the reboot is told however it ends; only one the device took takes it
    // offline and the page back to the panel.
    void importByPathThenRestart()
    {
        QFETCH(int, answer);
        QFETCH(int, fate);
        QFETCH(int, code);
        // A restart both agreed to and taken by the device is the single case in which it goes
        // offline and the page returns to the panel.
        const bool rebooted = answer == 0 && ZorvikTest::RebootFate(fate) == ZorvikTest::RebootFate::Answered;
        const long dev = addSimDevice(kFileMover, "10.0.0.72");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        const QString file = dir() + "/large.cfg";
        // Larger than a record could carry, which does not matter here: the device reads the file
        // itself, and the record holds the length and the path.
        QVERIFY(writeFile(file, QByteArray("[DeviceConfiguration]\n").leftJustified(70000, 'x')));
        QFile::setPermissions(file, QFile::ReadOwner);
        // Makes the import, type 354, come back with -100. The page tells this as a success and
        // then asks whether to restart.
        KestrinSim_SetConfigResult(354, 1, -100);
        // Queued before the click, since the question follows from the import's answer without
        // another step of the test.
        TestSeam::queueQuestionAnswers({answer});
        CAnswerWait::setTimeoutMs(300);
        const auto restore = qScopeGuard([] {
            CAnswerWait::setTimeoutMs(0);
            KestrinSim_ForceResult("RebootDevice", 0, 0);
        });
        ZorvikTest::arrangeReboot(dev, ZorvikTest::RebootFate(fate), code);
        QSignalSpy back(page(), &CConfigPageBase::returnToMainPanel);
        const ZorvikTest::GatewayOfflines offline(dev);
        OpenWatch watch(file);
        QVERIFY(watch.isValid());
        TestSeam::queueFileChoices({file});
        QTest::mouseClick(ui()->toolButtonImportConfig, Qt::LeftButton);
        // The size is taken without opening the file for writing.
        const QPair<int, int> closes = watch.closes();
        QCOMPARE(closes.second, 0);
        QVERIFY(closes.first > 0);
        const QByteArray record = lastRecord(dev);
        QCOMPARE(record.size(), kTransferSize);
        quint32 length = 0;
        std::memcpy(&length, record.constData(), 4);
        QCOMPARE(length, 70000u);
        // Where importInTheRecord() finds the configuration, the path stands here, while the
        // length in front is still that of the file: 70000.
        QCOMPARE(QByteArray(record.constData() + 68), LocalText::toLocal8(file));
        QStringList told{"Import Config Success!",
                         "question: [Prompt] Save ConfigSuccess,Take effect affter reboot device,"
                         "Whether to restart immediately?"};
        if (answer == 0)
            told << ZorvikTest::rebootNotice(ZorvikTest::RebootFate(fate), code);
        // Waits until the whole list matches, so both the order and the number of notices count:
        // success, question, then the outcome of the restart if it was agreed to.
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), told, kWaitMs);
        // Once the simulator is idle and queued signals have had time to arrive, the list must
        // still be the same; a second notice from the restart would show here.
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        QTest::qWait(50);
        QCOMPARE(TestSeam::recordedNotices(), told);
        QCOMPARE(offline.count(), rebooted ? 1 : 0);
        QCOMPARE(back.count(), rebooted ? 1 : 0);
    }

    void cameraLogs()
    {
        const long dev = addSimDevice(kVersionOne, "10.0.0.71");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        QVERIFY(ui()->groupBoxExportIpcLog->isVisible());
        CCheckGroupWidget *channels = ui()->channelFrame;
        QCOMPARE(channels->channelCount(), 4);

        // Nothing checked: nothing asked, nothing said.
        const QString before = PageHarness::lastSent(dev);
        TestSeam::queueFileChoices({dir()});
        QTest::mouseClick(ui()->btnExportIpcLog, Qt::LeftButton);
        QCOMPARE(PageHarness::lastSent(dev), before);
        QCOMPARE(page()->outstandingLogRequests(), 0);

        channels->channelButton(0)->setChecked(true);
        channels->channelButton(2)->setChecked(true);
        TestSeam::queueFileChoices({dir()});
        QTest::mouseClick(ui()->btnExportIpcLog, Qt::LeftButton);
        QVERIFY(waitForNotice("Export IPC Log Success!"));
        // The entries come sorted by name, so the log of the first camera is at 0 and that of the
        // third at 1.
        const QStringList files = QDir(dir()).entryList({"Log_*"}, QDir::Files);
        QCOMPARE(files.size(), 2);
        // File names count cameras from 1: button 0 gives Log_01 and button 2 gives Log_03. The
        // time is the fixed clock with its seconds.
        QVERIFY(files.at(0).startsWith("Log_01_20240301120530") && files.at(0).endsWith("_.zip"));
        QVERIFY(files.at(1).startsWith("Log_03_") && files.at(1).endsWith("_.zip"));
        // The content has to come from the camera the name tells, so answers that arrive close
        // together must not be mixed up.
        QVERIFY(readFile(dir() + "/" + files.at(1)).contains("CAM03"));
        QCOMPARE(page()->outstandingLogRequests(), 0);
    }

    // The fourth camera is not connected: its answer fails, and the one
    // notice after the last answer says so.
    void cameraLogFailure()
    {
        // The device text names offline channel 3, counted from 0, which is the fourth button.
        const long dev = addSimDevice(kVersionOne, "10.0.0.71");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        CCheckGroupWidget *channels = ui()->channelFrame;
        channels->channelButton(3)->setEnabled(true); // asked for although its camera is away
        channels->channelButton(3)->setChecked(true);
        channels->channelButton(1)->setChecked(true);
        TestSeam::queueFileChoices({dir()});
        QTest::mouseClick(ui()->btnExportIpcLog, Qt::LeftButton);
        QVERIFY(waitForNotice("Export IPC Log Failed!"));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Export IPC Log Failed!"});
        // The second camera's log is kept although the run as a whole is told as failed.
        QCOMPARE(QDir(dir()).entryList({"Log_02_*"}, QDir::Files).size(), 1);
    }

    // An import and camera logs that get no answer end after the window's
    // time limit with their failure told once; a late import result
    // changes nothing.
    void unansweredTransfersAreTold()
    {
        const QString file = openWithAFileToImport();
        // The helper has set the limit to 200 ms, so the 600 ms delay below brings the result well
        // after the import was told as failed.
        QVERIFY(!file.isEmpty());
        // Its result comes after the limit.
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 600);
        const bool importTold = importAndWaitFor(file, "Import Config Failed!");
        // Waits for the late result and has it delivered before the logs are asked for, so that
        // any effect it had would show in the list of notices.
        KestrinSim_WaitIdle(kWaitMs); // the late result
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        QCoreApplication::processEvents();

        CCheckGroupWidget *channels = ui()->channelFrame;
        channels->channelButton(0)->setChecked(true);
        channels->channelButton(2)->setChecked(true);
        // Two answers are lost, one for each checked camera, and still a single failure is
        // expected for the run.
        KestrinSim_DropAnswers("GetDeviceConfig", 2);
        TestSeam::queueFileChoices({dir()});
        QTest::mouseClick(ui()->btnExportIpcLog, Qt::LeftButton);
        const bool logTold = waitForNotice("Export IPC Log Failed!");
        // The limits and drops are put back before the first check, because a failed check would
        // leave the function at once. The outcomes are held in variables until then.
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        KestrinSim_DropAnswers("GetDeviceConfig", 0);
        QVERIFY(importTold);
        QVERIFY(logTold);
        QCOMPARE(TestSeam::recordedNotices(), (QStringList{"Import Config Failed!", "Export IPC Log Failed!"}));
        QCOMPARE(page()->outstandingLogRequests(), 0);
    }

    // An import whose result never comes is told failed at the limit; the
    // next import is told its own result, not the lost one's.
    void aLostImportResultSpoilsNoLaterImport()
    {
        const QString file = openWithAFileToImport();
        QVERIFY(!file.isEmpty());
        // Loses one answer, that of the first import; the device answers the second as usual.
        KestrinSim_DropAnswers("SetDeviceConfig", 1);
        const bool lostTold = importAndWaitFor(file, "Import Config Failed!");
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        // The next import waits its turn for one more limit of the first
        // (its answer may still come): its own limit is the usual one.
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        // Forgets the first import's failure, so that the final comparison concerns the second
        // import alone.
        TestSeam::recordNotices(true);
        const bool ownTold = importAndWaitFor(file, "Import Config Success!");
        // Waits 800 ms, four of the short limits, so a failure still pending for the lost import
        // would be told by now and spoil the list.
        QTest::qWait(4 * 200);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QVERIFY(lostTold);
        QVERIFY(ownTold);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Import Config Success!"});
    }

    // An answer of an earlier run that comes after a new run started is
    // neither counted nor written into the new run's folder.
    void cameraLogRunsKeepTheirAnswers()
    {
        const long dev = addSimDevice(kVersionOne, "10.0.0.71");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        QDir(dir()).mkdir("first");
        QDir(dir()).mkdir("second");
        CCheckGroupWidget *channels = ui()->channelFrame;
        channels->channelButton(0)->setChecked(true);
        // Two folders are queued at once, and each click takes the next: the first run gets
        // "first" and the second "second".
        TestSeam::queueFileChoices({dir() + "/first", dir() + "/second"});
        QTest::mouseClick(ui()->btnExportIpcLog, Qt::LeftButton); // its answer waits in the queue
        // Set after the first request has gone out, so it holds back the second run's answer. The
        // first answer is delivered once the event loop runs, which is after the second click.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 300);
        channels->channelButton(0)->setChecked(false);
        channels->channelButton(1)->setChecked(true);
        QTest::mouseClick(ui()->btnExportIpcLog, Qt::LeftButton);
        // The count spans both runs: the earlier request is still out, although its answer will
        // not belong to the new run.
        QCOMPARE(page()->outstandingLogRequests(), 2);
        QVERIFY(waitForNotice("Export IPC Log Success!"));
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Export IPC Log Success!"});
        QCOMPARE(QDir(dir() + "/second").entryList(QDir::Files).size(), 1);
        QVERIFY(QDir(dir() + "/second").entryList(QDir::Files).at(0).startsWith("Log_02_"));
        // The earlier run was given up by the new one, so its answer must write nothing, not even
        // into its own folder.
        QCOMPARE(QDir(dir() + "/first").entryList(QDir::Files).size(), 0);
        QCOMPARE(page()->outstandingLogRequests(), 0);
    }

    // Forty cameras take two rows of channel buttons: each button shows
    // whole, none over another, all inside the group.
    void cameraGridOfTwoRows()
    {
        const long dev = addSimDevice(kWideRecorder, "10.0.0.76");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        QVERIFY(ui()->groupBoxExportIpcLog->isVisible());
        CCheckGroupWidget *channels = ui()->channelFrame;
        QCOMPARE(channels->channelCount(), 40);
        // Has pending layout work done now; until then the buttons may still have their old places
        // and the rectangles below would be wrong.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget *group = ui()->groupBoxExportIpcLog;
        QList<QRect> shown;
        for (int i = 0; i < channels->channelCount(); ++i) {
            QToolButton *button = channels->channelButton(i);
            QVERIFY(button && button->isVisible());
            // Moved into the group's coordinates, so buttons can be compared with each other and
            // with the group in one system.
            const QRect r(button->mapTo(group, QPoint(0, 0)), button->size());
            QVERIFY2(channels->rect().contains(button->geometry()), qPrintable(button->text()));
            QVERIFY2(group->rect().contains(r), qPrintable(button->text()));
            // Each button is compared with those before it, which covers all 780 pairs of the
            // forty.
            for (const QRect &other : std::as_const(shown))
                QVERIFY2(!other.intersects(r), qPrintable(button->text()));
            shown << r;
        }
    }

    // A configuration export that fails ends within the window's time limit
    // with its failure told once, whichever way it fails: refused at once,
    // its answer kept, a failed answer, or an answer that came after another
    // device was bound (the window hands it to no page).  Nothing is
    // written, and the buffer the library was lent goes.
    void exportFailuresAreTold_data()
    {
        // Two ways of export times four ways to fail gives eight rows, each named after both.
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<QString>("how");
        for (const char *device : {"in the record", "by path"}) {
            const QByteArray kind(device);
            for (const char *how : {"refused", "kept", "failed", "another device bound"})
                QTest::newRow(qPrintable(kind + ", " + how)) << kind << QString(how);
        }
    }
    // Arranges one failure, starts the export and waits for its notice, then waits on to see that
    // nothing follows. The simulator is put back before the checks, which use values saved
    // earlier.
    void exportFailuresAreTold()
    {
        QFETCH(QByteArray, device);
        QFETCH(QString, how);
        const bool byPath = device == "by path";
        const long dev = byPath ? addSimDevice(kFileMover, "10.0.0.72") : addSimDevice(kVersionOne, "10.0.0.71");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        // The answers to showing the page have to be in first, or a buffer lent for them would be
        // counted below and the final comparison would not hold.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        const int lent = CAnswerBuffers::count();
        const int type = byPath ? 353 : 69;
        // The one short limit serves all failures. The delayed answer of the last case comes at
        // 300 ms, inside the limit, so there the answer is lost to the other device and not to
        // time.
        CDeviceConfigWidget::setAnswerTimeoutMs(400);
        if (how == "refused")
            KestrinSim_ForceResult("GetDeviceConfig", -3, 1);
        else if (how == "kept")
            KestrinSim_DropAnswers("GetDeviceConfig", 1);
        else if (how == "failed")
            KestrinSim_SetConfigResult(type, 0, -3);
        else
            KestrinSim_SetAnswerDelay("GetDeviceConfig", 300);
        TestSeam::recordNotices(true);
        TestSeam::queueFileChoices({dir()});
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(ui()->toolButtonExportConfig, Qt::LeftButton);
        // Done right after the click, with no event loop between, so the export is surely still
        // under way when the other device is bound.
        if (how == "another device bound")
            m_h.bind(-1); // the catalogue's recorder
        const bool told = waitForNotice("Export Config Failed!");
        const qint64 took = clock.elapsed();
        KestrinSim_WaitIdle(kWaitMs);
        // Longer than the 400 ms limit, so a second notice raised by the limit would be in the
        // list by then.
        QTest::qWait(500); // a late answer, or a second notice, would be in
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        KestrinSim_DropAnswers("GetDeviceConfig", 0);
        KestrinSim_ForceResult("GetDeviceConfig", 0, 0);
        KestrinSim_SetConfigResult(type, 0, 1);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QVERIFY(told);
        // The limit plus four seconds of slack for a busy machine; an export left to a much longer
        // wait would go beyond it.
        QVERIFY2(took < 400 + 4000, qPrintable(QString::number(took)));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Export Config Failed!"});
        if (!byPath) // by path the device may have written the file before its answer was lost
            QCOMPARE(QDir(dir()).entryList(QDir::Files), QStringList{});
        // The page must no longer hold the buffer, or it could take a late answer for that of a
        // new export.
        QVERIFY(!page()->waitingExport());
        if (how != "kept") // a kept answer's buffer stays for the library
            QVERIFY(QTest::qWaitFor([&] { return CAnswerBuffers::count() == lent; }, kWaitMs));
        QVERIFY(ui()->toolButtonExportConfig->isEnabled());
    }

    // Camera logs asked for before another device is bound: their answers no
    // longer reach the page, yet the records go, the run ends and says it
    // failed, and nothing lands in the folder.
    void cameraLogRecordsGoAfterAnotherDeviceIsBound()
    {
        const long dev = addSimDevice(kVersionOne, "10.0.0.71");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        // The count belongs to the class and not to one page, so the test compares with the value
        // before its own requests.
        const int held = COtherToolFunctionConfig::heldTransferRecords();
        CCheckGroupWidget *channels = ui()->channelFrame;
        channels->channelButton(0)->setChecked(true);
        channels->channelButton(1)->setChecked(true);
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 300);
        TestSeam::queueFileChoices({dir()});
        QTest::mouseClick(ui()->btnExportIpcLog, Qt::LeftButton);
        // One record is held for each checked camera while the library may still write into it.
        QCOMPARE(COtherToolFunctionConfig::heldTransferRecords(), held + 2);
        // Binds the catalogue's recorder while both answers are held back for 300 ms, so they come
        // when the page no longer belongs to the device they are about.
        m_h.bind(-1);
        QVERIFY(QTest::qWaitFor([&] { return COtherToolFunctionConfig::heldTransferRecords() == held; },
                                kWaitMs));
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        QCOMPARE(page()->outstandingLogRequests(), 0);
        QVERIFY(waitForNotice("Export IPC Log Failed!"));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Export IPC Log Failed!"});
        QCOMPARE(QDir(dir()).entryList(QDir::Files), QStringList{});
    }

    // The whole way an operator goes: the program's window, "Test NVR" in
    // the configuration window's device tree, "More", an export into a
    // folder and the exported file imported back.
    void exportAndImportBackFromTheMainWindow()
    {
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        QApplication::setActiveWindow(&mainWindow);
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        mainWindow.onConfig(m_h.device());
        QCOMPARE(mainWindow.currentPage(), PageHarness::window());

        QStandardItem *nvr = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, m_h.device());
        QVERIFY(nvr);
        CDeviceTreeView *view = PageHarness::window()->treeWidget()->deviceTree()->treeView();
        // Watches from before the click, so an answer that comes at once is counted.
        QSignalSpy answers(PageHarness::window(), &CDeviceConfigWidget::updateConfig);
        // A row scrolled out of sight has a rectangle outside the viewport, and the click would
        // miss it.
        view->scrollTo(nvr->index());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(nvr->index()).center());
        QVERIFY(QTest::qWaitFor([&] { return !answers.isEmpty(); }, kWaitMs));
        // The panel lays out its buttons again with each of the binding's
        // answers: take the button once the last one is in.
        QVERIFY(KestrinSim_WaitIdle(kWaitMs));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The panel's buttons are found by their function number in the group's QButtonGroup; the
        // answer is null if the device has no such button, so it is checked before use.
        QAbstractButton *more =
            PageHarness::window()->configPanel()->group(CapabilityRules::GroupSystemTools)->buttons()->button(
                CapabilityRules::Func_More);
        QVERIFY(more && more->isVisible());
        // This test does not go through open(), so the clock has to be set here for the file name
        // to be known beforehand.
        page()->setClock([] { return kExportTime; });
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(page()->isVisible());
        // The page is disabled until its record has been read, and clicks on a disabled page would
        // do nothing.
        QVERIFY(QTest::qWaitFor([&] { return page()->isEnabled(); }, kWaitMs));

        TestSeam::queueFileChoices({dir()});
        QTest::mouseClick(ui()->toolButtonExportConfig, Qt::LeftButton);
        QVERIFY(waitForNotice("Export Config Success!"));
        // The dots of the version stay in the name, as single dots are harmless there.
        const QString file = dir() + "/Cfg_V9.9.9.TEST_202403011205.cfg";
        QVERIFY(readFile(file).contains("Name=Test NVR\n"));

        TestSeam::queueFileChoices({file});
        QTest::mouseClick(ui()->toolButtonImportConfig, Qt::LeftButton);
        QVERIFY(waitForNotice("Import Config Success!"));
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"Export Config Success!", "Import Config Success!"}));
    }

    // An answer that claims more data than its record holds is a failure;
    // the same answer with its true length is written.
    void oversizedAnswerIsAFailure()
    {
        const long dev = addSimDevice(kVersionOne, "10.0.0.71");
        QVERIFY(dev > 0);
        QVERIFY(open(dev));
        // 65537 is one byte more than the record has room for; 5 is the true length of the data
        // put in below. The rest of the answer is the same in both rounds, so the length alone
        // decides.
        for (const uint32_t length : {65537u, 5u}) {
            TestSeam::recordNotices(true);
            // The simulator's own answer is dropped, so the page keeps waiting and the test can
            // answer in its place with a record of its own making.
            KestrinSim_DropAnswers("GetDeviceConfig", 1);
            TestSeam::queueFileChoices({dir()});
            QTest::mouseClick(ui()->toolButtonExportConfig, Qt::LeftButton);
            QVERIFY(KestrinSim_WaitIdle(kWaitMs));
            KestrinSim_DropAnswers("GetDeviceConfig", 0);
            // The device's answer, as the library would write and report it.
            char *lent = page()->waitingExport();
            QVERIFY(lent);
            auto *r = reinterpret_cast<tagKestrin_DeviceImportAndExportConfig *>(lent);
            // Clears the whole transfer record, so no leftover bytes can end up in the result.
            std::memset(r, 0, kTransferSize);
            r->dwLen = length;
            std::strcpy(r->sVersion, "V1");
            std::memcpy(r->pConfigBuf, "abcde", 5);
            // Hands the buffer back as answered and calls the page with result 1. The call itself
            // reports success, so a failure can come from the length alone.
            CAnswerBuffers::answer(lent, [&] { page()->onUpdateExportDeviceConfig(dev, -1, 69, lent, 1); });
            QVERIFY(!page()->waitingExport());
            QCOMPARE(TestSeam::recordedNotices(), QStringList{length > 65536 ? "Export Config Failed!"
                                                                             : "Export Config Success!"});
        }
        // Exactly the five bytes: the page writes as many as the length says and not the whole
        // data field.
        QCOMPARE(readFile(dir() + "/Cfg_V1_202403011205.cfg"), QByteArray("abcde"));
    }

    // Uses a page of its own, outside the window and without a device, since the style sheet and
    // the size are what matter here.
    void buttonTextsFitUnderTheShippedStyleSheet()
    {
        ShippedStyle style;
        QVERIFY(!style.sheet().isEmpty());
        COtherToolFunctionConfig styled;
        styled.setStyleSheet(style.sheet());
        styled.resize(895, 667);
        styled.show();
        // Sizes count once the page is on screen, when the style sheet has been applied and the
        // layout has run.
        QVERIFY(QTest::qWaitForWindowExposed(&styled));
        const QStringList cut = cutButtonTexts(&styled);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        // The expected width goes through the same scaling as the page, so the check holds at
        // other display scales too.
        QCOMPARE(styled.form()->toolButtonExportConfig->width(), CConfigPageBase::scaled(100));
    }
};

ZORVIK_TEST(tst_COtherToolFunctionConfig)

} // namespace tst_cothertoolfunctionconfig_cpp
#include "tst_cothertoolfunctionconfig.moc"
