/*
 * Drives the disk page against the simulated recorder, from the stored record to the table and
 * from a button back to the request. The usual path is to build a record with disks(), open() the
 * page on it, click a row and press an operation button; the last request and the recorded notices
 * then tell what happened. Forced results, queued answers and timers for the modal partition
 * dialog have to be in place before the click that needs them. Answers come back through the event
 * loop, so their effects are waited for.
 */
#include "gatewayanswers.h"
#include "maintenancepages.h"
#include "queuedspy.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/storage/cdiskconfig.h"
#include "devconfig/storage/cdiskpartitionwidget.h"
#include "shell/czorvikmainwidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <memory>

namespace tst_cdiskconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

constexpr int kType = 36;
// The control part is the last 32 bytes of the record: 5576 + 8 * 4 = 5608. sentControl() reads
// those eight numbers and gives nothing for a request of another size.
constexpr int kSize = 5608;
constexpr int kControl = 5576;

tagKestrin_DriverInformation part(int type, quint32 total, quint32 free, int status = 0)
{
    tagKestrin_DriverInformation p;
    std::memset(&p, 0, sizeof p);
    p.iDriverType = type;
    p.uiTotalSpace = total;
    p.uiRemainSpace = free;
    p.iStatus = status;
    // The fourth value does not appear in the table: this time shows as 2025-02-03 04:05:06. The
    // impossible end day is shown as it stands, 2025-02-30 01:02:03.
    p.tmStartTimeNew = tagKestrin_Time{2025, 2, 3, 0, 4, 5, 6, 0};
    p.tmEndTimeNew = tagKestrin_Time{2025, 2, 30, 0, 1, 2, 3, 0}; // no such day
    return p;
}

// Disk 0 is physical disk 1 with four partitions of every kind; disk 1 is
// physical disk 0 with one snapshot partition.
std::unique_ptr<tagKestrin_DeviceStorageInfo> disks()
{
    auto s = std::make_unique<tagKestrin_DeviceStorageInfo>();
    std::memset(s.get(), 0, sizeof *s);
    s->bSupportSnap = true;
    s->bSupportHardDiskOpertion = true;
    tagKestrin_DeviceStorageInfoAll &all = s->stDeviceStorageInfoAll;
    all.iDiskNumber = 2;
    // Physical number and list position differ here, so a mix-up of the two shows. Row names use
    // the physical number plus one and the partition's position plus one, which makes the first
    // partition of disk 0 "2-1"; requests name this disk by its list position 0.
    all.vStorageDeviceInfoAll[0].iPhysicalNo = 1;
    all.vStorageDeviceInfoAll[0].iPartNumber = 4;
    all.vStorageDeviceInfoAll[0].diPartitions[0] = part(FileSystemDriverType_ReadWrite, 1023, 1000);
    all.vStorageDeviceInfoAll[0].diPartitions[1] = part(FileSystemDriverType_Unused, 5000, 5000);
    all.vStorageDeviceInfoAll[0].diPartitions[2] = part(FileSystemDriverType_Event, 1024, 512, 3);
    all.vStorageDeviceInfoAll[0].diPartitions[3] = part(FileSystemDriverType_Redundant, 1536, 1536);
    all.vStorageDeviceInfoAll[1].iPhysicalNo = 0;
    all.vStorageDeviceInfoAll[1].iPartNumber = 1;
    all.vStorageDeviceInfoAll[1].diPartitions[0] = part(FileSystemDriverType_Snapshot, 4096, 2048);
    return s;
}

QStringList rowTexts(const QStandardItemModel *m, int row)
{
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->index(row, c).data().toString();
    return out;
}

QStringList column0(const QStandardItemModel *m)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString();
    return out;
}

// Clicks the first row whose first column equals number. The click goes to the viewport at the
// row's second cell, so the row must be scrolled into view. If no row matches, QFAIL leaves only
// this helper: the test is marked failed but runs on.
void clickRow(CDiskConfig *page, const QString &number)
{
    QStandardItemModel *m = page->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() != number)
            continue;
        QTableView *view = page->table();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(m->index(r, 1)).center());
        return;
    }
    QFAIL(qPrintable("no row " + number));
}

// The control part of the last record sent.
QList<int> sentControl(long device)
{
    // An empty list comes back when the last request was something else or has another size, so
    // the caller's comparison fails instead of reading past the data. Otherwise the first number
    // is the operation, the second the disk's list position, and the fifth and sixth the record
    // and picture sizes when partitioning.
    const QByteArray sent = lastRecord(device);
    if (PageHarness::lastSent(device) != "SetDeviceConfig" || sent.size() != kSize)
        return {};
    QList<int> out;
    for (int i = 0; i < 8; ++i)
        out << intAt(sent, kControl + 4 * i);
    return out;
}

} // namespace

class tst_CDiskConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CDiskConfig *page() { return windowPage<CDiskConfig>(CapabilityRules::Func_Disk); }

    bool open(const tagKestrin_DeviceStorageInfo &record)
    {
        return m_h.seed(kType, -1, record) && m_h.open(page(), -1);
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // Some tests force a result for saving, chosen by the 1 in the middle; it goes back to
        // success here even when a check has ended the test early.
        KestrinSim_SetConfigResult(kType, 1, 1);
        m_h.tearDown();
    }

    void tableFromTheRecord()
    {
        auto record = disks();
        record->bSupportSnap = false;
        QVERIFY(open(*record));
        const QStandardItemModel *m = page()->model();
        // The "All" row sums the four listed partitions: 7679 MB / 1024 is 7.499, shown as 7.50GB,
        // and the free 1000 + 512 + 1536 + 2048 = 5096 MB gives 4.98GB.
        QCOMPARE(m->rowCount(), 5); // "All", three partitions of disk 0, one of disk 1
        // 1023 + 1024 + 1536 + 4096 MB; the unused partition is not counted.
        QCOMPARE(rowTexts(m, 0), QStringList({"All", "--", "", "7.50GB", "4.98GB", "", ""}));
        QCOMPARE(rowTexts(m, 1), QStringList({"2-1", "Read/Wirte", "Normal", "1023MB", "1000MB",
                                              "2025-02-03 04:05:06", "2025-02-30 01:02:03"}));
        // The unused partition keeps its number although it has no row, so "2-3" follows "2-1".
        // The event partition has no name of its own here and reads "Unknow"; its status 3 reads
        // "Error".
        QCOMPARE(rowTexts(m, 2).mid(0, 5), QStringList({"2-3", "Unknow", "Error", "1.00GB", "512MB"}));
        QCOMPARE(rowTexts(m, 3).mid(0, 4), QStringList({"2-4", "Redundant", "Normal", "1.50GB"}));
        QCOMPARE(rowTexts(m, 4).mid(0, 2), QStringList({"1-1", "Snapshot"}));
        // The roles hold zero-based positions in the record, not the printed numbers: "2-4" is
        // disk 0, partition 3.
        QCOMPARE(m->index(3, 0).data(CDiskConfig::kDiskRole).toInt(), 0);
        QCOMPARE(m->index(3, 0).data(CDiskConfig::kPartRole).toInt(), 3);
        QCOMPARE(m->index(4, 0).data(CDiskConfig::kDiskRole).toInt(), 1);
        QVERIFY(page()->snapshotButton()->isHidden());
        QVERIFY(page()->formatButton()->isEnabled());
        QCOMPARE(m->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(!(m->item(1, 1)->flags() & Qt::ItemIsEditable));

        // "All" selects nothing.
        clickRow(page(), "All");
        QTest::mouseClick(page()->recoverButton(), Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices().last(), QString("Please select a storage!"));
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
    }

    // A use below every known one is listed as unknown and not counted in
    // the device's totals, nor in the parts the partition dialog starts from.
    void negativeUseIsUnknown()
    {
        auto record = disks();
        record->stDeviceStorageInfoAll.vStorageDeviceInfoAll[1].iPartNumber = 2;
        record->stDeviceStorageInfoAll.vStorageDeviceInfoAll[1].diPartitions[1] = part(-7, 2048, 1024);
        QVERIFY(open(*record));
        const QStandardItemModel *m = page()->model();
        QCOMPARE(m->rowCount(), 6);
        QCOMPARE(rowTexts(m, 5).mid(0, 5), QStringList({"1-2", "Unknow", "Normal", "2.00GB", "1.00GB"}));
        QCOMPARE(rowTexts(m, 0).mid(3, 2), QStringList({"7.50GB", "4.98GB"}));

        clickRow(page(), "1-2");
        QList<int> shown;
        // The click below opens a modal dialog and returns only when it is closed. A timer started
        // first fires inside the dialog's own event loop, where it can read the values and close
        // it. If no dialog comes, shown stays empty and the comparison fails.
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<CDiskPartitionWidget *>(QApplication::activeModalWidget())) {
                shown = {dialog->m_nRecord, dialog->m_nSnap, dialog->m_nTotal,
                         dialog->recordField()->text().toInt()};
                dialog->reject();
            }
        });
        QTest::mouseClick(page()->partitionButton(), Qt::LeftButton);
        // Record part, picture part, total and the record field. The unknown 2048 MB is left out;
        // counting it would make the total 6144.
        QCOMPARE(shown, (QList<int>{0, 4096, 4096, 0}));
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
    }

    // Counts past the record's room are read no further than the record.
    void countsBeyondTheRecord_data()
    {
        QTest::addColumn<int>("diskNumber");
        QTest::addColumn<int>("partNumber");
        QTest::addColumn<int>("rows");
        // Eight disks of four partitions are the most the record holds: 32 rows and "All". A
        // negative count is taken as none, which leaves "All" alone.
        QTest::newRow("20 disks") << 20 << 4 << 1 + 8 * 4;
        QTest::newRow("9 partitions") << 8 << 9 << 1 + 8 * 4;
        QTest::newRow("-1 partitions") << 8 << -1 << 1;
        QTest::newRow("-1 disks") << -1 << 4 << 1;
    }
    void countsBeyondTheRecord()
    {
        QFETCH(int, diskNumber);
        QFETCH(int, partNumber);
        QFETCH(int, rows);
        auto record = disks();
        record->stDeviceStorageInfoAll.iDiskNumber = diskNumber;
        // All partitions are filled, so entries beyond a count would show if they were listed.
        // Disks 1 to 7 share physical number 0, so "1-4" occurs seven times in the full table;
        // clickRow() takes the first, on disk 1.
        for (tagKestrin_StorageDisk &d : record->stDeviceStorageInfoAll.vStorageDeviceInfoAll) {
            d.iPartNumber = partNumber;
            for (tagKestrin_DriverInformation &p : d.diPartitions)
                p = part(FileSystemDriverType_ReadWrite, 2048, 1024);
        }
        QVERIFY(open(*record));
        QCOMPARE(page()->model()->rowCount(), rows);
        if (rows == 1)
            return;
        // The partition dialog adds up no more than four partitions.
        clickRow(page(), "1-4");
        int total = -1;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<CDiskPartitionWidget *>(QApplication::activeModalWidget())) {
                total = dialog->m_nTotal;
                dialog->reject();
            }
        });
        QTest::mouseClick(page()->partitionButton(), Qt::LeftButton);
        QCOMPARE(total, 4 * 2048);
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
    }

    // Format on the first partition of the list, "Yes": the request names the
    // disk by its list position; the refreshed table shows it empty.
    void formatAndRefresh()
    {
        QVERIFY(open(*disks()));
        clickRow(page(), "2-1");
        // Answer 0 is "Yes" and 1 is "No". The question comes up during the click, so its answer
        // has to be queued first.
        TestSeam::queueQuestionAnswers({0});
        QTest::mouseClick(page()->formatButton(), Qt::LeftButton);
        QCOMPARE(sentControl(m_h.device()), (QList<int>{3, 0, 0, 0, 0, 0, 0, 0}));
        QVERIFY(TestSeam::recordedNotices().contains(
            "During formatting, please be patient and do not perform other operations"));
        // Column 4 is the free space. It is 1000MB before and reaches the full 1023MB only when
        // the page has read the disk again, so waiting for it makes the checks after it see the
        // refreshed table.
        QTRY_COMPARE_WITH_TIMEOUT(page()->model()->index(1, 4).data().toString(), QString("1023MB"),
                                  PageHarness::kWaitMs);
        QVERIFY(TestSeam::recordedNotices().contains("Save success"));
        QCOMPARE(page()->model()->index(1, 5).data().toString(), QString("0000-00-00 00:00:00"));
        // "No" sends nothing.
        clickRow(page(), "1-1");
        TestSeam::queueQuestionAnswers({1});
        QTest::mouseClick(page()->redundantButton(), Qt::LeftButton);
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
    }

    // Results of an operation: only 1 or more is a success.
    void operationResults_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        QTest::newRow("0") << 0 << "Save config failed!";
        QTest::newRow("no power") << -15 << "No power";
        QTest::newRow("refused") << -1 << "Save config failed!";
    }
    void operationResults()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        QVERIFY(open(*disks()));
        KestrinSim_SetConfigResult(kType, 1, result);
        clickRow(page(), "1-1");
        QTest::mouseClick(page()->readOnlyButton(), Qt::LeftButton);
        QCOMPARE(sentControl(m_h.device()), (QList<int>{0, 1, 0, 1, 0, 0, 0, 0}));
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(notice), PageHarness::kWaitMs);
        // A wrong success notice or a second read could still be on its way. The simulated
        // recorder is left to finish and its answers are delivered before checking that neither
        // happened.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        QVERIFY(!TestSeam::recordedNotices().contains("Save success"));
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("SetDeviceConfig")); // not read again
    }

    // Each row is one way the reboot request can end, with its code; only the first takes the
    // device offline. A refusal at once is tried with -15 and with 0, since neither means that the
    // reboot was taken.
    void partitionNeedsAReboot_data()
    {
        using ZorvikTest::RebootFate;
        QTest::addColumn<int>("fate");
        QTest::addColumn<int>("code");
        QTest::newRow("reboot answered") << int(RebootFate::Answered) << 1;
        QTest::newRow("reboot kept") << int(RebootFate::Kept) << 0;
        QTest::newRow("reboot refused in its answer") << int(RebootFate::RefusedInAnswer) << -15;
        QTest::newRow("reboot refused at once") << int(RebootFate::RefusedAtOnce) << -15;
        QTest::newRow("reboot refused at once with 0") << int(RebootFate::RefusedAtOnce) << 0;
    }
    // Partitioning through the dialog; the device's -100 reboots it once,
    // without a further question.  The reboot is told however it ends; only
    // one the device took takes it offline, and the page stays usable
    // otherwise.
    void partitionNeedsAReboot()
    {
        QFETCH(int, fate);
        QFETCH(int, code);
        const auto rebootFate = ZorvikTest::RebootFate(fate);
        const bool rebooted = rebootFate == ZorvikTest::RebootFate::Answered;
        // A short answer wait lets a reboot that gets no answer end within the test. The guard
        // puts this and the forced reboot result back, as both outlive the test function and a
        // failed check returns early.
        CAnswerWait::setTimeoutMs(300);
        const auto restore = qScopeGuard([] {
            CAnswerWait::setTimeoutMs(0);
            KestrinSim_ForceResult("RebootDevice", 0, 0);
        });
        QVERIFY(open(*disks()));
        KestrinSim_SetConfigResult(kType, 1, -100);
        ZorvikTest::arrangeReboot(m_h.device(), rebootFate, code);
        clickRow(page(), "1-1"); // 4096 MB, all of it the picture part
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CDiskPartitionWidget *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The starting values are taken before the field is changed. Entering 3072 of the 4096
            // MB for recording leaves 1024 for pictures, which the request then carries.
            shown = dialog->m_nTotal == 4096 && dialog->m_nSnap == 4096 && dialog->m_nRecord == 0;
            dialog->recordField()->setText("3072");
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        const ZorvikTest::GatewayOfflines offline(m_h.device());
        QTest::mouseClick(page()->partitionButton(), Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(sentControl(m_h.device()), (QList<int>{2, 1, 0, 0, 3072, 1024, 0, 0}));
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains("Partition success,Need to reboot!"),
                                 PageHarness::kWaitMs);
        const QString told = ZorvikTest::rebootNotice(rebootFate, code);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(told), PageHarness::kWaitMs);
        // Leaves time for a repeated notice or a second reboot to come in; without it the counts
        // below would be checked too early to rule them out.
        QCOMPARE(KestrinSim_WaitIdle(PageHarness::kWaitMs), 1);
        QTest::qWait(50);
        QCOMPARE(TestSeam::recordedNotices().count(told), 1);
        QCOMPARE(offline.count(), rebooted ? 1 : 0);
        if (!rebooted) {
            QVERIFY(page()->isEnabled());
            QVERIFY(page()->partitionButton()->isEnabled());
        }
        // The window asks no second time.
        for (const QString &n : TestSeam::recordedNotices())
            QVERIFY2(!n.contains("Whether to restart immediately?"), qPrintable(n));
        // The device divided the disk as asked.
        const auto held = std::make_unique<tagKestrin_DeviceStorageInfo>(
            m_h.stored<tagKestrin_DeviceStorageInfo>(kType, -1));
        // List position 1 is the disk clicked as "1-1". The forced -100 did not stop the change:
        // its single snapshot partition has become two, recording first and pictures second.
        const tagKestrin_StorageDisk &disk = held->stDeviceStorageInfoAll.vStorageDeviceInfoAll[1];
        QCOMPARE(disk.iPartNumber, 2);
        QCOMPARE((QList<int>{disk.diPartitions[0].iDriverType, int(disk.diPartitions[0].uiTotalSpace),
                             disk.diPartitions[1].iDriverType, int(disk.diPartitions[1].uiTotalSpace)}),
                 (QList<int>{FileSystemDriverType_ReadWrite, 3072, FileSystemDriverType_Snapshot, 1024}));
    }

    // A read-only partition on the disk refuses partitioning; without the
    // device's support no operation button is usable.
    void refusedOperations()
    {
        auto record = disks();
        // The read-only partition is "2-4" while the click goes to "2-1": the whole disk is looked
        // at, not only the selected row.
        record->stDeviceStorageInfoAll.vStorageDeviceInfoAll[0].diPartitions[3].iDriverType = FileSystemDriverType_Read;
        QVERIFY(open(*record));
        clickRow(page(), "2-1");
        QTest::mouseClick(page()->partitionButton(), Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices().last(), QString("Just read the disk can not be partitioned"));
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));

        record->bSupportHardDiskOpertion = false;
        QVERIFY(open(*record));
        for (QToolButton *b : page()->operationButtons())
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        QVERIFY(page()->cancelButton()->isEnabled());
    }

    // The operator's way: the home tile, "Test NVR", "Disk Manager".
    void fromTheMainWindow()
    {
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupStorage,
                                        CapabilityRules::Func_Disk, "Disk Manager");
        if (QTest::currentTestFailed())
            return;
        CDiskConfig *p = page();
        QCOMPARE(PageHarness::window()->stack()->currentWidget(), static_cast<QWidget *>(p));
        // Nothing is seeded here: the rows come from the recorder's own record, once its answer
        // has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(column0(p->model()), QStringList({"All", "1-1", "2-1"}), PageHarness::kWaitMs);
        QCOMPARE(rowTexts(p->model(), 1).mid(1, 4), QStringList({"Read/Wirte", "Normal", "976.56GB", "390.63GB"}));
        clickRow(p, "1-1");
        // No answer is queued and the format still goes ahead, so an unqueued question counts as
        // "Yes".
        QTest::mouseClick(p->formatButton(), Qt::LeftButton); // "Yes"
        QTRY_COMPARE_WITH_TIMEOUT(p->model()->index(1, 4).data().toString(), QString("976.56GB"),
                                  PageHarness::kWaitMs);
        // The other disk keeps its free space, so only the selected one was formatted.
        QCOMPARE(p->model()->index(2, 4).data().toString(), QString("390.63GB"));
    }
};

ZORVIK_TEST(tst_CDiskConfig)

} // namespace tst_cdiskconfig_cpp
#include "tst_cdiskconfig.moc"
