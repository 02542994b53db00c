/*
 * Tests the batch upgrade page against simulated devices: a firmware file is chosen, rows are
 * ticked, Upgrade is clicked and the reports are followed to the end of the run. The rows live in
 * the shared ModelType_BatchUpgrade model, not in the page, and the static helpers read and tick
 * them there by device id. The Upgrade button tells the state of a run: disabled while one is
 * open, enabled once it has ended. Tests that need a failure drop, delay, refuse or force the
 * library's answers before the click, and cleanup takes all of that back.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "managerfixture.h"

#include "core/answerwait.h"
#include "core/cfuncwidgetmanager.h"
#include "devices/upgrade/cbatchupgradewidget.h"
#include "playback/citemprocessbardelegate.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace tst_cbatchupgradewidget_cpp {

using namespace ManagerFixture;
using DeviceModelFixture::model;

// World is started before and stopped after each test, so every test adds the devices it needs;
// the folder of firmware files is the one thing kept for the whole class.
class tst_CBatchUpgradeWidget : public QObject
{
    Q_OBJECT
    World m_world;
    QTemporaryDir m_files;

    static QStandardItemModel *rows() { return model(ModelType_BatchUpgrade); }
    // Looks the row up anew on each call, because showing the page again rebuilds the list and a
    // kept row number could go stale; -1 stands for a device not in the list.
    static int rowOf(long id)
    {
        const QStandardItem *item = DeviceModelFixture::models()->findDeviceItem(ModelType_BatchUpgrade, id);
        return item ? item->row() : -1;
    }
    // The device must be in the list: for row -1 the model gives a null item, which the callers
    // would dereference.
    static QStandardItem *cell(long id, int column) { return rows()->item(rowOf(id), column); }
    static void tick(long id, bool on = true)
    {
        cell(id, UpgradeColumn_Check)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    static QAbstractButton *upgradeButton(QWidget *page) { return buttonWithText(page, "Upgrade"); }
    static QLineEdit *pathField(QWidget *page) { return child<QLineEdit>(page, "lineEditUpgradeFilePath"); }
    static QCheckBox *selectAll(QWidget *page) { return child<QCheckBox>(page, "checkBoxSelectAll"); }
    static QComboBox *groups(QWidget *page) { return child<QComboBox>(page, "comboBoxGroup"); }
    static QTableView *table(QWidget *page) { return child<QTableView>(page, "tableViewDeviceUpgrade"); }

    // Writes a file and gives its path, or an empty path if it could not be written in full. The
    // file is closed when f goes out of scope, so its content is on disk before the page reads it.
    // A name used again replaces the earlier file.
    QString firmware(const QString &name, const QByteArray &content)
    {
        const QString path = m_files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return {};
        return path;
    }
    static void choose(CBatchUpgradeWidget *page, const QString &path)
    {
        // Queued before the click, because Browse asks for its file while the click is being
        // handled; an empty path plays the user who cancels.
        TestSeam::queueFileChoices({path});
        QTest::mouseClick(buttonWithText(page, "Browse"), Qt::LeftButton);
    }
    // Waits for the end-of-run report to reach the page.
    static bool waitRunEnd(CBatchUpgradeWidget *page)
    {
        // Means something only after a run has started: on an idle page the button is enabled
        // already and this returns at once. That is why several tests first check that the click
        // disabled it.
        return QTest::qWaitFor([page] { return upgradeButton(page)->isEnabled(); }, 20000);
    }

private slots:
    void initTestCase() { QVERIFY(m_files.isValid()); }
    void init()
    {
        QVERIFY(m_world.start());
        KestrinSimPace pace{0, 0, 0, 5, 0};
        KestrinSim_SetPace(&pace);
    }
    void cleanup()
    {
        // The time limit and the answer rules belong to the process, not to a page, so they would
        // reach into the next test. Qt Test runs cleanup after a failed test as well, so they are
        // taken back here rather than at the end of each test.
        CAnswerWait::setTimeoutMs(0);
        for (const char *tag : {"StartDeviceBatchUpgrade", "StartDeviceUpgrade"}) {
            KestrinSim_ForceResult(tag, 0, 0);
            KestrinSim_RefuseAnswers(tag, 0, 0);
            KestrinSim_DropAnswers(tag, 0);
            KestrinSim_SetAnswerDelay(tag, 0);
        }
        m_world.stop();
    }

    void formAndPageManager()
    {
        auto *page = qobject_cast<CBatchUpgradeWidget *>(
            CFuncWidgetManager::Instance()->getFuncWidget(Widget_BatchUpgrade));
        QVERIFY(page);
        QCOMPARE(page->objectName(), QString("MainWidget_CBatchUpgradeWidget"));
        QVERIFY(!pathField(page)->isEnabled());
        QCOMPARE(upgradeButton(page)->objectName(), QString("CommonToolButton"));
        QCOMPARE(buttonWithText(page, "Browse")->objectName(), QString("CommonToolButton"));
        page->show();
        // isHidden() holds for a child that was hidden itself, not for one that is merely off
        // screen along with its parent.
        for (const char *hidden : {"checkBoxSelectAllIPC", "checkBoxSelectAllDVR", "checkBoxSelectAllNVR", "label_2"})
            QVERIFY2(child<QWidget>(page, hidden)->isHidden(), hidden);
        QCOMPARE(table(page)->model(), rows());
        QCOMPARE(groups(page)->itemText(groups(page)->count() - 1), QString("All"));
        QCOMPARE(groups(page)->itemText(0), QString("Default Group"));
        // "All" stands last and is chosen at the start, so its index grows with each group added.
        QCOMPARE(groups(page)->currentIndex(), groups(page)->count() - 1);
        QVERIFY(qobject_cast<CItemProcessbarDelegate *>(table(page)->itemDelegateForColumn(UpgradeColumn_Progress)));
        // The seven widths add up to 950, 30 less than the 980 passed in.
        QCOMPARE(CBatchUpgradeWidget::columnWidths(980), (QList<int>{30, 200, 150, 100, 100, 250, 120}));
        delete page; // pages belong to the window that shows them; here there is none
    }

    // Each row leaves out just one of the two things a run needs, so the notice shows which check
    // stopped it.
    void badInput_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("withTick");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no file") << false << true << "Please select one upgrade file";
        QTest::newRow("no device") << true << false << "Please select one device";
    }
    void badInput()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, withTick);
        QFETCH(QString, notice);
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CBatchUpgradeWidget page;
        page.show();
        if (withFile)
            choose(&page, firmware("fw.bin", "firmware"));
        if (withTick)
            tick(id);
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        // Read straight after the click, with no wait: the input is checked before anything is
        // sent.
        QCOMPARE(lastNotice(), notice);
        QVERIFY(upgradeButton(&page)->isEnabled());
        // Nothing was marked for a run.
        QCOMPARE(cell(id, UpgradeColumn_Progress)->text(), QString());
        QVERIFY(page.upgradeDevices().isEmpty());
    }

    void pathChoice()
    {
        CBatchUpgradeWidget page;
        const QString good = firmware("fw.bin", "firmware");
        choose(&page, good);
        QCOMPARE(pathField(&page)->text(), good);
        // Cancelling must not wipe the path chosen before.
        choose(&page, QString()); // a cancelled dialog
        QCOMPARE(pathField(&page)->text(), good);
        // The slash counts too: one slash and kMaxPathChars - 1 letters make exactly the limit,
        // while the path tried below is one character over it. No such file exists, so the choice
        // is judged by its length here, not by opening it.
        const QString fits = "/" + QString(CBatchUpgradeWidget::kMaxPathChars - 1, 'a');
        choose(&page, fits);
        QCOMPARE(pathField(&page)->text(), fits);
        choose(&page, "/" + QString(CBatchUpgradeWidget::kMaxPathChars, 'a'));
        QCOMPARE(lastNotice(), QString("The upgrade file path is too long!"));
        // A refused path leaves the last accepted one in place.
        QCOMPARE(pathField(&page)->text(), fits);
    }

    // A whole run of one recorder, from a file whose name is not ASCII (the
    // library reads the path by its byte length).
    void upgradeSucceeds()
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CBatchUpgradeWidget page;
        page.show();
        cell(id, UpgradeColumn_Result)->setText("Invalid Format"); // left by an earlier run
        QStringList seen;
        // The passing states are gone by the end of the run, so they are noted as the cell
        // changes. Progress may change while the text stays the same, hence a text is added only
        // when it differs from the last one noted.
        connect(rows(), &QStandardItemModel::dataChanged, this, [&](const QModelIndex &from) {
            if (from.column() == UpgradeColumn_Progress && from.row() == rowOf(id)) {
                const QString text = from.data().toString();
                if (seen.isEmpty() || seen.last() != text)
                    seen << text;
            }
        });
        choose(&page, firmware(QString::fromUtf8("固件升级.bin"), "firmware image"));
        tick(id);
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        QVERIFY(!upgradeButton(&page)->isEnabled());
        QCOMPARE(page.upgradeDevices(), QList<long>{id});
        QVERIFY(waitRunEnd(&page));
        // The first text comes from the page itself, which marks the ticked rows before the device
        // reports anything.
        QCOMPARE(seen.first(), QString("Waiting For Upgrade"));
        for (const char *state : {"Start Upgrade", "SendData", "Upgrading", "Upgrade Success"})
            QVERIFY2(seen.contains(state), state);
        QCOMPARE(seen.last(), QString("Upgrade Success"));
        // The bar's value is in thousandths, so 1000 is a finished upgrade.
        QCOMPARE(cell(id, UpgradeColumn_Progress)->data(Qt::UserRole).toInt(), 1000);
        // A new run must clear the reason an earlier one left, or a success would stand beside an
        // old error.
        QCOMPARE(cell(id, UpgradeColumn_Result)->text(), QString());
        QVERIFY(TestSeam::recordedNotices().contains(QString("Device:%1 Upgrade Success").arg(kRecorder)));
    }

    void emptyFirmwareFails()
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CBatchUpgradeWidget page;
        page.show();
        // The page takes an empty file as a valid choice; the fault comes out only in the run.
        choose(&page, firmware("empty.bin", QByteArray()));
        tick(id);
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        QVERIFY(waitRunEnd(&page));
        QCOMPARE(cell(id, UpgradeColumn_Progress)->text(), QString("Upgrade Failed"));
        // The role that otherwise holds the progress in thousandths holds a marker for a failed
        // row, so the delegate reads both from one place.
        QCOMPARE(cell(id, UpgradeColumn_Progress)->data(Qt::UserRole).toInt(), CItemProcessbarDelegate::kFailed);
        QCOMPARE(cell(id, UpgradeColumn_Result)->text(), QString("Invalid Format"));
        QVERIFY(TestSeam::recordedNotices().contains(QString("Device:%1 Upgrade Failed").arg(kRecorder)));
    }

    // A progress report as the device sends it: 37 % while downloading.
    void progressReport()
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CBatchUpgradeWidget page;
        page.show();
        // A run whose own reports never come.
        choose(&page, firmware("fw.bin", "firmware"));
        tick(id);
        // The number says how many answers to drop. A device sends many progress reports, so the
        // count is set far above them; the end-of-run report comes once.
        KestrinSim_DropAnswers("StartDeviceUpgrade", 1000);
        KestrinSim_DropAnswers("StartDeviceBatchUpgrade", 1);
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        KestrinSim_InjectMessage(Msg_DeviceRemoteConfig, DeviceRemoteConfig_Upgrade, int(id), UpgradeType_BatchUpgrade,
                                 37, nullptr, UpgradeState_Downloading, UpgradeResult_Success, 0);
        QVERIFY(QTest::qWaitFor([id] { return cell(id, UpgradeColumn_Progress)->text() == "Downloading"; }, kWaitMs));
        // The report's 37 percent is stored times ten, giving 370; cellText turns 370 back into
        // "37%" for display.
        QCOMPARE(cell(id, UpgradeColumn_Progress)->data(Qt::UserRole).toInt(), 370);
        QCOMPARE(CItemProcessbarDelegate::cellText("Downloading", 370), QString("Downloading(37%)"));
        // An unknown state changes nothing; a device not in the list is dropped.
        KestrinSim_InjectMessage(Msg_DeviceRemoteConfig, DeviceRemoteConfig_Upgrade, int(id), UpgradeType_BatchUpgrade,
                                 50, nullptr, 9, UpgradeResult_Success, 0);
        // 9999 is an id that was never added; were the report not dropped, its failed state would
        // bring up a failure notice.
        KestrinSim_InjectMessage(Msg_DeviceRemoteConfig, DeviceRemoteConfig_Upgrade, 9999, UpgradeType_BatchUpgrade,
                                 50, nullptr, UpgradeState_Failed, UpgradeResult_Success, 0);
        // To show that nothing changed, both reports must have been handled first: the library has
        // to run dry, then the events it queued have to be delivered. A value of 500 afterwards
        // would mean the unknown state had been taken.
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        QCoreApplication::processEvents();
        QCOMPARE(cell(id, UpgradeColumn_Progress)->data(Qt::UserRole).toInt(), 370);
        QVERIFY(!lastNotice().contains("Upgrade Failed"));
    }

    void runEnds_data()
    {
        QTest::addColumn<QString>("lost"); // the reports that never come
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("notices");
        const QString success = QString("Device:%1 Upgrade Success").arg(kRecorder);
        QTest::newRow("every report") << "" << "Upgrade Success" << "" << QStringList{success};
        QTest::newRow("end-of-run report lost") << "end" << "Upgrade Success" << "" << QStringList{success};
        // A timeout is told once for the run, without a device address; the reason stands in the
        // row's Result cell.
        QTest::newRow("no report at all") << "all" << "Upgrade Failed" << "Timeout" << QStringList{"Upgrade Failed"};
        QTest::newRow("every report late") << "late" << "Upgrade Failed" << "Timeout" << QStringList{"Upgrade Failed"};
    }
    // Upgrade comes back once every device of the run has its final state,
    // with or without the end-of-run report; a run with neither within a
    // time limit is told and its open rows fail.  Reports that come after the
    // run ended change nothing, and the next run is followed as the first.
    void runEnds()
    {
        QFETCH(QString, lost);
        QFETCH(QString, state);
        QFETCH(QString, result);
        QFETCH(QStringList, notices);
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CBatchUpgradeWidget page;
        page.show();
        choose(&page, firmware("fw.bin", "firmware"));
        tick(id);
        // A short limit.  The device is back from its reboot at once, for
        // the next run.
        constexpr int kLimitMs = 200;
        // Must be set before the click, so that the wait of this run already uses the short limit.
        CAnswerWait::setTimeoutMs(kLimitMs);
        KestrinSimPace pace{0, 0, 1, 5, 0};
        KestrinSim_SetPace(&pace);
        // The two tags are steered apart: "StartDeviceBatchUpgrade" carries the end-of-run report,
        // "StartDeviceUpgrade" the reports of the single devices. Dropping only the first leaves
        // the page to find the end from the row states.
        if (lost == "end" || lost == "all")
            KestrinSim_DropAnswers("StartDeviceBatchUpgrade", 1);
        if (lost == "all")
            KestrinSim_DropAnswers("StartDeviceUpgrade", 1000);
        if (lost == "late") {
            // 4000 ms is twenty times the limit of 200 ms, so these reports come when the run has
            // long been given up.
            KestrinSim_SetAnswerDelay("StartDeviceUpgrade", 4000);
            KestrinSim_SetAnswerDelay("StartDeviceBatchUpgrade", 4000);
        }
        // Recording is switched on again to start from an empty list, so the exact comparison
        // below sees the notices of this run alone.
        TestSeam::recordNotices(true);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        QVERIFY(!upgradeButton(&page)->isEnabled());
        QVERIFY(waitRunEnd(&page));
        // A run without a word ends after one limit, whatever its size.
        QVERIFY2(clock.elapsed() < 10 * kLimitMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(cell(id, UpgradeColumn_Progress)->text(), state);
        QCOMPARE(cell(id, UpgradeColumn_Result)->text(), result);
        QCOMPARE(TestSeam::recordedNotices(), notices);
        // Whatever still comes of this run (its end-of-run report included).
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        QTest::qWait(50);
        QCoreApplication::processEvents();
        // The same three checks as before the wait: a late success must neither turn the failed
        // row round nor add a second notice.
        QCOMPARE(cell(id, UpgradeColumn_Progress)->text(), state);
        QCOMPARE(cell(id, UpgradeColumn_Result)->text(), result);
        QCOMPARE(TestSeam::recordedNotices(), notices);

        // The next run: every report, each of its own.
        KestrinSim_DropAnswers("StartDeviceBatchUpgrade", 0);
        KestrinSim_DropAnswers("StartDeviceUpgrade", 0);
        KestrinSim_SetAnswerDelay("StartDeviceUpgrade", 0);
        KestrinSim_SetAnswerDelay("StartDeviceBatchUpgrade", 0);
        CAnswerWait::setTimeoutMs(0);
        // The tick and the chosen file are still there from the first run, so one click starts the
        // next.
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        QVERIFY(!upgradeButton(&page)->isEnabled());
        QVERIFY(waitRunEnd(&page));
        QCOMPARE(cell(id, UpgradeColumn_Progress)->text(), QString("Upgrade Success"));
        QCOMPARE(cell(id, UpgradeColumn_Result)->text(), QString());
    }

    // A run whose reports are all lost is told "Timeout"; what it owed is let
    // go once at most, never held against the runs after it: the next run,
    // refused in its answer, is told its own refusal, and the one after that
    // its own success.
    void lostRunSpoilsNoLaterRun()
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CBatchUpgradeWidget page;
        page.show();
        choose(&page, firmware("fw.bin", "firmware"));
        tick(id);
        // Short, because the first run ends only by running out of time.
        CAnswerWait::setTimeoutMs(200);
        KestrinSimPace pace{0, 0, 1, 5, 0};
        KestrinSim_SetPace(&pace);
        KestrinSim_DropAnswers("StartDeviceBatchUpgrade", 1);
        KestrinSim_DropAnswers("StartDeviceUpgrade", 1000);
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        QVERIFY(waitRunEnd(&page));
        QCOMPARE(cell(id, UpgradeColumn_Result)->text(), QString("Timeout"));
        // The lost run must be over in the library too before the rules are lifted; otherwise its
        // remaining reports would get through and mix with those of the next run.
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        KestrinSim_DropAnswers("StartDeviceBatchUpgrade", 0);
        KestrinSim_DropAnswers("StartDeviceUpgrade", 0);

        // The start itself is accepted here and the refusal comes later, in the answer. The count
        // of 1 spends the rule on this run, so the third run needs no reset to succeed.
        KestrinSim_RefuseAnswers("StartDeviceBatchUpgrade", -11807, 1);
        TestSeam::recordNotices(true);
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        QVERIFY(waitRunEnd(&page));
        QCOMPARE(cell(id, UpgradeColumn_Progress)->text(), QString("Upgrade Failed"));
        // The row shows the reason for this run's own refusal; "Timeout" here would mean the lost
        // run had been charged to it.
        QCOMPARE(cell(id, UpgradeColumn_Result)->text(), QString("Invalid hardware"));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Upgrade Failed"});

        // Cleared again, so that the refusal told just before does not count against the third
        // run.
        TestSeam::recordNotices(true);
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        QVERIFY(waitRunEnd(&page));
        QCOMPARE(cell(id, UpgradeColumn_Progress)->text(), QString("Upgrade Success"));
        QCOMPARE(cell(id, UpgradeColumn_Result)->text(), QString());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QString("Device:%1 Upgrade Success").arg(kRecorder)});
    }

    void refusedStart_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("invalid") << -1 << "Invalid Param";
        QTest::newRow("offline") << -3 << "Offline";
        // Zero counts as a refusal as well, though it has no reason of its own and is told with
        // the general text.
        QTest::newRow("zero") << 0 << "Unknow Error";
    }
    // A start the library refuses sends no report: the page ends the run,
    // with the library's reason.
    void refusedStart()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CBatchUpgradeWidget page;
        page.show();
        choose(&page, firmware("fw.bin", "firmware"));
        tick(id);
        // Sets what the start call returns, unlike RefuseAnswers, which lets the start through and
        // fails its answer.
        KestrinSim_ForceResult("StartDeviceBatchUpgrade", code, 1);
        TestSeam::recordNotices(true);
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        // No waitRunEnd here: the run must have ended within the click, as no report will come to
        // end it.
        QVERIFY(upgradeButton(&page)->isEnabled());
        // The notice is the reason itself, whereas a run refused in its answer is told as "Upgrade
        // Failed".
        QCOMPARE(TestSeam::recordedNotices(), QStringList{reason});
        QCOMPARE(cell(id, UpgradeColumn_Progress)->text(), QString("Upgrade Failed"));
        QCOMPARE(cell(id, UpgradeColumn_Progress)->data(Qt::UserRole).toInt(), CItemProcessbarDelegate::kFailed);
        QCOMPARE(cell(id, UpgradeColumn_Result)->text(), reason);
    }

    // "Select All" works on the shown group; hidden ticks stay and are upgraded.
    void groupFilterAndSelectAll()
    {
        auto *g = CGlobalLogic::Instance();
        // Added before the page is made, so the page's group box is filled with it from the start.
        const int other = g->addGroup("Second");
        QVERIFY(other > 0);
        const long recorder = DeviceModelFixture::addDevice(0, kRecorder);
        const long camera = DeviceModelFixture::addDevice(other, kCamera);
        CBatchUpgradeWidget page;
        page.show();
        QComboBox *box = groups(&page);
        // "Default Group", "Second" and "All".
        QCOMPARE(box->count(), 3);
        const int second = box->findText("Second");
        QVERIFY(second >= 0);

        box->setCurrentIndex(second);
        // The filter hides rows in the table only; the model keeps them, and with them their
        // ticks.
        QVERIFY(table(&page)->isRowHidden(rowOf(recorder)));
        QVERIFY(!table(&page)->isRowHidden(rowOf(camera)));
        QVERIFY(!selectAll(&page)->isChecked());
        // Only the camera's row is shown now, so only that one may be ticked; the recorder's is
        // checked to be untouched.
        QTest::mouseClick(selectAll(&page), Qt::LeftButton);
        QCOMPARE(cell(camera, 0)->checkState(), Qt::Checked);
        QCOMPARE(cell(recorder, 0)->checkState(), Qt::Unchecked);

        // A group with an unticked row unchecks the box and leaves the ticks.
        box->setCurrentIndex(box->findText("Default Group"));
        QVERIFY(!selectAll(&page)->isChecked());
        QCOMPARE(cell(camera, 0)->checkState(), Qt::Checked);
        // Ticked by hand while its group is shown, so that one tick is out of sight when "Second"
        // is chosen next.
        tick(recorder);
        box->setCurrentIndex(second);
        // The box follows the rows shown: every row of this group is ticked, so it is checked
        // without a click.
        QVERIFY(selectAll(&page)->isChecked());
        // Showing the page again rebuilds the list and keeps the position.
        page.hide();
        page.show();
        QCOMPARE(box->currentIndex(), second);
        // The rebuilt list has to carry the ticks over, for hidden rows too.
        QCOMPARE(cell(recorder, 0)->checkState(), Qt::Checked);

        choose(&page, firmware("fw.bin", "firmware"));
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        // The table shows the camera alone, yet both ticked devices go into the run.
        QCOMPARE(page.upgradeDevices().size(), 2);
        QVERIFY(page.upgradeDevices().contains(recorder));
        QVERIFY(waitRunEnd(&page));
        QCOMPARE(cell(recorder, UpgradeColumn_Progress)->text(), QString("Upgrade Success"));
    }

    // More ticked rows than the first id buffer holds: every row is
    // upgraded, none is left "Waiting For Upgrade".
    void runTakesEveryTickedRow()
    {
        CBatchUpgradeWidget page;
        // Six rows more than kMaxRunDevices, so one buffer of that size cannot take the whole run.
        constexpr int kRows = CBatchUpgradeWidget::kMaxRunDevices + 6;
        // Ids chosen high so as to stand apart from those of added devices.
        constexpr long kFirstId = 100000;
        // The rows added below start at this index, whatever the list held before.
        const int base = rows()->rowCount();
        for (int i = 0; i < kRows; ++i) {
            // The first column carries both the tick and the device id under NIDRole; the other
            // cells may be empty but must exist, since the page writes progress and result into
            // them. The model takes ownership of the items on appendRow.
            auto *first = new QStandardItem;
            first->setCheckable(true);
            first->setCheckState(Qt::Checked);
            first->setData(qlonglong(kFirstId + i), NIDRole);
            QList<QStandardItem *> row{first};
            for (int c = 1; c < UpgradeColumn_Count; ++c)
                row << new QStandardItem;
            rows()->appendRow(row);
        }
        choose(&page, firmware("fw.bin", "firmware"));
        // Listening must begin before the click, or the earliest reports would be missed.
        QueuedSpy reports(CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceBatchUpgradeProgress);
        QTest::mouseClick(upgradeButton(&page), Qt::LeftButton);
        QCOMPARE(page.upgradeDevices().size(), kRows);
        QVERIFY(waitRunEnd(&page));
        QSet<long> reported;
        // Id -1 belongs to no device row and is left out. A device reports more than once, so the
        // ids are gathered in a set and counted once each.
        for (const QList<QVariant> &r : reports)
            if (r.at(0).toLongLong() != -1)
                reported.insert(long(r.at(0).toLongLong()));
        QCOMPARE(reported.size(), kRows);
        // The last id, 100000 + kRows - 1, lies past the first kMaxRunDevices entries and is the
        // one a cut-off list would lose.
        QVERIFY(reported.contains(kFirstId + kRows - 1));
        // Asks only that each row has left the waiting state, not how its upgrade ended.
        for (int row = base; row < base + kRows; ++row)
            QVERIFY2(rows()->item(row, UpgradeColumn_Progress)->text() != QString("Waiting For Upgrade"),
                     qPrintable(QString::number(row)));
    }
};

ZORVIK_TEST(tst_CBatchUpgradeWidget)

} // namespace tst_cbatchupgradewidget_cpp
#include "tst_cbatchupgradewidget.moc"
