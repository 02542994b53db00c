/*
 * Runs the live-view plate panel against a simulated camera playing in one preview window, and
 * checks which requests its controls send and how their outcomes are told. Making that window
 * active gives the panel its device and starts the light and trigger reads; filling the boxes from
 * the answers must not write, while the operator's own choices must. Failures are produced by
 * refusing calls or dropping answers under a shortened time limit. Dialogs the panel opens are
 * modal and would hold up the test, so a timer that closes them is started before the click.
 */
#include "testregistry.h"

#include "lprworld.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "lpr/clprconfigdialog.h"
#include "lpr/clprplateareasetdialog.h"
#include "lpr/clprrealplayconfigwidget.h"
#include "records/lprconfig.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ui_clprconfigdialog.h"
#include "ui_clprrealplayconfigwidget.h"

namespace tst_clprrealplayconfigwidget_cpp {

using namespace LprTest;

namespace {

// Window creation, preview, activation and stop must all use this number: the panel finds its
// device through the preview running in the window it is told about.
constexpr int kWindow = 3;

template <typename Record>
QByteArray bytes(const Record &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

// Nothing ties the record type to the function number, so the caller must pass a pair that belongs
// together. A read that fills nothing returns zeros.
template <typename Record>
Record stored(long device, int type)
{
    Record r{};
    KestrinSim_ReadFunctionRecord(device, 0, type, reinterpret_cast<char *>(&r), int(sizeof r));
    return r;
}

template <typename Record>
bool seed(long device, int type, const Record &r)
{
    return KestrinSim_SeedFunctionRecord(device, 0, type, reinterpret_cast<const char *>(&r), int(sizeof r)) > 0;
}

bool noticeShown(const char *text)
{
    return QTest::qWaitFor([text] { return TestSeam::recordedNotices().contains(QString::fromLatin1(text)); }, kWaitMs);
}

// Closes the next modal window as soon as it runs and remembers what it was.
struct ModalProbe {
    // Becomes null by itself if the window is destroyed, so a test never compares a dangling
    // pointer.
    QPointer<QWidget> seen;
    bool wasModal = false;
    // Must be called before the click that opens the window, because a modal dialog runs its own
    // event loop and the timer fires inside it. The timers capture this object, so it has to live
    // until a window has been caught.
    void arm()
    {
        QTimer::singleShot(0, [this] { check(); });
    }
    void check()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            // The window may come later, for example after a snapshot has arrived, so the check
            // repeats every 10 ms until one is there.
            QTimer::singleShot(10, [this] { check(); });
            return;
        }
        seen = w;
        // Noted before reject(), which hides the dialog and would make this false.
        wasModal = w->isModal() && w->isVisible();
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    }
};

} // namespace

class tst_CLPRRealPlayConfigWidget : public QObject
{
    Q_OBJECT

    World m_world;
    std::unique_ptr<QWidget> m_pane;
    std::unique_ptr<CLPRRealPlayConfigWidget> m_panel;

    Ui::CLPRRealPlayConfigWidget *ui() const { return m_panel->form(); }

    bool playCamera()
    {
        m_pane = std::make_unique<QWidget>();
        m_pane->resize(320, 240);
        m_pane->show();
        // The preview draws into this native window, so it has to be on screen before its handle
        // is passed on.
        if (!QTest::qWaitForWindowExposed(m_pane.get()))
            return false;
        // The library now holds the pane's window handle, so the pane must outlive the preview;
        // cleanup() stops the preview first.
        if (Kestrin_Client_CreatePlayWindow(kWindow, reinterpret_cast<void *>(m_pane->winId()), 0) != 1)
            return false;
        return Kestrin_Client_StartPreview(m_world.camera, kWindow, 0, StreamType_Main, false) == 1;
    }
    // Waits for the two reads the panel sends when the pane becomes active.
    bool activate()
    {
        m_panel->SetActiveWnd(kWindow);
        KestrinSim_WaitIdle(kWaitMs);
        // Answers may still sit in the event queue after the simulator falls idle. Callers that
        // depend on a particular value wait for that value as well.
        QCoreApplication::processEvents();
        return m_panel->deviceId() == m_world.camera;
    }
    // Keys are used because setCurrentIndex() does not emit activated(), which follows user action
    // only. Each row passed on the way counts as a choice of its own. The loops end only when the
    // row is reached, so the box must be enabled and have that row.
    void choose(QComboBox *box, int index)
    {
        // As the operator does: the box's popup list, one step at a time.
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        m_panel = std::make_unique<CLPRRealPlayConfigWidget>();
        m_panel->show();
    }
    void cleanup()
    {
        m_panel.reset();
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        // The camera is set only when setUp() succeeded; otherwise there is no preview to stop.
        if (m_world.camera > 0)
            Kestrin_Client_StopPreviewByWnd(kWindow, 0);
        m_pane.reset();
        m_world.tearDown();
    }

    void layoutAndStart()
    {
        QCOMPARE(m_panel->objectName(), QStringLiteral("BoxDialog_CLPRRealPlayConfigWidget"));
        QCOMPARE(m_panel->width(), 330);
        QCOMPARE(ui()->groupBoxIP->title(), QStringLiteral("Device Name"));
        QCOMPARE(ui()->comboBoxLightMode->currentText(), QStringLiteral("Close"));
        // The level can be changed only while the light mode is "Open", and the panel starts with
        // "Close".
        QVERIFY(!ui()->comboBoxLightLevel->isEnabled());
        QCOMPARE(ui()->labelData->text(), QStringLiteral("Free parking"));
        QCOMPARE(ui()->lineEditInterval->text(), QStringLiteral("10"));
        // No request goes out until a window has been made active.
        QCOMPARE(lastRequest(m_world.camera).sent, -1);
    }

    void lightAnswerIsShownNotWritten()
    {
        QVERIFY(playCamera());
        // The 7 and 9 have no control on the panel; they are there to show whether a write built
        // the record anew instead of keeping what was read.
        QVERIFY(seed(m_world.camera, DeviceConfigByFunction_LPRLigthControl, tagKestrin_LPRLigthControl{1, 5, {7, 9}}));
        QVERIFY(seed(m_world.camera, DeviceConfigByFunction_LPRRecognizeMode, tagKestrin_LPRRecognizeTriggerMode{2, {}}));
        QVERIFY(activate());
        QVERIFY(ui()->groupBoxIP->title() != QStringLiteral("Device Name"));
        QVERIFY(QTest::qWaitFor([this] { return ui()->comboBoxLightLevel->currentText() == QStringLiteral("5"); }, kWaitMs));
        QCOMPARE(ui()->comboBoxLightMode->currentText(), QStringLiteral("Open"));
        QVERIFY(ui()->comboBoxLightLevel->isEnabled());
        QCOMPARE(ui()->comboBoxRecognizeMode->currentText(), QStringLiteral("Auto"));
        // Filling a box changes its index, which could itself set off a write. Waiting here gives
        // such a write time to appear before the last request is checked.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        // Only reads went out; the camera keeps every byte.
        QCOMPARE(lastRequest(m_world.camera).write, 0);
        QCOMPARE(bytes(stored<tagKestrin_LPRLigthControl>(m_world.camera, DeviceConfigByFunction_LPRLigthControl)),
                 bytes(tagKestrin_LPRLigthControl{1, 5, {7, 9}}));
    }

    // A light mode, level or trigger no item stands for is shown with none
    // chosen, never as the camera's answer before; the operator's choice of
    // the other box writes it, the unknown one as read.
    void valuesNoItemStandsForStayAsRead()
    {
        QVERIFY(playCamera());
        // Values with items come first, so the boxes hold real choices that the second answer must
        // clear.
        QVERIFY(seed(m_world.camera, DeviceConfigByFunction_LPRLigthControl, tagKestrin_LPRLigthControl{1, 5, {7, 9}}));
        QVERIFY(seed(m_world.camera, DeviceConfigByFunction_LPRRecognizeMode, tagKestrin_LPRRecognizeTriggerMode{2, {}}));
        QVERIFY(activate());
        QVERIFY(QTest::qWaitFor([this] { return ui()->comboBoxLightLevel->currentText() == QStringLiteral("5"); }, kWaitMs));
        // Neither level 40 nor trigger 9 below has an item.
        QVERIFY(seed(m_world.camera, DeviceConfigByFunction_LPRLigthControl, tagKestrin_LPRLigthControl{1, 40, {7, 9}}));
        QVERIFY(seed(m_world.camera, DeviceConfigByFunction_LPRRecognizeMode, tagKestrin_LPRRecognizeTriggerMode{9, {}}));
        // Activating the same window again repeats the reads, which is how the new records reach
        // the panel.
        QVERIFY(activate());
        QVERIFY(QTest::qWaitFor([this] { return ui()->comboBoxLightLevel->currentIndex() == -1; }, kWaitMs));
        QCOMPARE(ui()->comboBoxLightMode->currentText(), QStringLiteral("Open"));
        QCOMPARE(ui()->comboBoxRecognizeMode->currentIndex(), -1);
        choose(ui()->comboBoxLightMode, 2);
        KestrinSim_WaitIdle(kWaitMs);
        // Only the mode becomes 2; level 40 and the two extra bytes go back as they were read.
        QCOMPARE(bytes(stored<tagKestrin_LPRLigthControl>(m_world.camera, DeviceConfigByFunction_LPRLigthControl)),
                 bytes(tagKestrin_LPRLigthControl{2, 40, {7, 9}}));
    }

    void operatorChoicesWrite_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("levelOn");
        QTest::newRow("Open") << 1 << true;
        QTest::newRow("Auto Adjust") << 2 << false;
    }
    void operatorChoicesWrite()
    {
        QFETCH(int, mode);
        QFETCH(bool, levelOn);
        QVERIFY(playCamera());
        // Nothing is seeded here: this is the record the simulated camera starts with, and its
        // level is checked further down.
        const auto before = stored<tagKestrin_LPRLigthControl>(m_world.camera, DeviceConfigByFunction_LPRLigthControl);
        QVERIFY(activate());
        choose(ui()->comboBoxLightMode, mode);
        // The level box follows the chosen mode at once, without waiting for the camera's answer.
        QCOMPARE(ui()->comboBoxLightLevel->isEnabled(), levelOn);
        // A write of the record goes once the one before it is answered.
        QTRY_COMPARE_WITH_TIMEOUT(
            int(stored<tagKestrin_LPRLigthControl>(m_world.camera, DeviceConfigByFunction_LPRLigthControl).workMode),
            mode, kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        const auto light = stored<tagKestrin_LPRLigthControl>(m_world.camera, DeviceConfigByFunction_LPRLigthControl);
        QCOMPARE(int(light.workMode), mode);
        // The camera's level 0 has no item: it goes back as read.
        QCOMPARE(int(before.lighteness), 0);
        QCOMPARE(ui()->comboBoxLightLevel->currentIndex(), -1);
        QCOMPARE(int(light.lighteness), 0);
        if (levelOn) {
            // Each step a write; each goes once the one before is answered.
            choose(ui()->comboBoxLightLevel, 4);
            QTRY_COMPARE_WITH_TIMEOUT(
                int(stored<tagKestrin_LPRLigthControl>(m_world.camera, DeviceConfigByFunction_LPRLigthControl)
                        .lighteness),
                5, kWaitMs);
        }
        // The trigger has a record of its own, so this write does not depend on the light writes
        // before it.
        choose(ui()->comboBoxRecognizeMode, 1);
        KestrinSim_WaitIdle(kWaitMs);
        QCOMPARE(int(stored<tagKestrin_LPRRecognizeTriggerMode>(m_world.camera, DeviceConfigByFunction_LPRRecognizeMode)
                         .triggerMode),
                 1);
    }

    void gateAndLedNotices()
    {
        QVERIFY(playCamera());
        QVERIFY(activate());
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonOpenGate, Qt::LeftButton);
        QVERIFY(noticeShown("Open Gate Config Success"));
        const Request gate = lastRequest(m_world.camera, 8);
        QCOMPARE(gate.type, int(DeviceConfigByFunction_LPROpenGate));
        QCOMPARE(gate.data, bytes(tagKestrin_PlateDetectLiftBar{true, {}, 0}));
        // A forced recognition the camera takes shows nothing.
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonRecognize, Qt::LeftButton);
        KestrinSim_WaitIdle(kWaitMs);
        // A notice that must not appear cannot be waited for, so a short pause gives a wrong one
        // time to show.
        QTest::qWait(50);
        QCOMPARE(TestSeam::recordedNotices(), QStringList());

        // A camera that has no gate to lift answers with a failure.
        const long plain = ZorvikTest::SimWorld::addDevice(0, "10.0.0.20");
        QVERIFY(plain > 0);
        // The new camera takes over the same window. The panel follows only when the window is
        // made active again, which the deviceId() check confirms.
        Kestrin_Client_StopPreviewByWnd(kWindow, 0);
        QCOMPARE(Kestrin_Client_StartPreview(plain, kWindow, 0, StreamType_Main, false), 1);
        m_panel->SetActiveWnd(kWindow);
        QCOMPARE(m_panel->deviceId(), plain);
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonOpenGate, Qt::LeftButton);
        QVERIFY(noticeShown("Open Gate Config Failed"));
        QVERIFY(!TestSeam::recordedNotices().contains(QStringLiteral("Open Gate Config Success")));
        // So does a forced recognition: its refusal is told.
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonRecognize, Qt::LeftButton);
        QVERIFY(noticeShown("Force Recognize Failed"));
    }

    // A gate, LED or forced recognition command that gets no answer ends
    // with its failure notice after the configuration window's time limit.
    void unansweredCommandsFailAfterTheTimeLimit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("notice");
        // The buttons are given by name because this function runs before init() has built the
        // panel.
        QTest::newRow("gate") << "toolButtonOpenGate" << "Open Gate Config Failed";
        QTest::newRow("LED") << "toolButtonSave" << "Set Led Show Config Failed";
        QTest::newRow("forced recognition") << "toolButtonRecognize" << "Force Recognize Failed";
    }
    void unansweredCommandsFailAfterTheTimeLimit()
    {
        QFETCH(QString, button);
        QFETCH(QString, notice);
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        QVERIFY(playCamera());
        QVERIFY(activate());
        World::clearNotices();
        // Dropped only after activate(), so the panel is in its normal state and just the command
        // stays unanswered.
        KestrinSim_DropAnswers("SetDeviceConfigByFunction", 1);
        QTest::mouseClick(button == "toolButtonOpenGate" ? ui()->toolButtonOpenGate
                          : button == "toolButtonSave"   ? ui()->toolButtonSave
                                                         : ui()->toolButtonRecognize,
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(notice), kWaitMs);
        // Joining the notices lets one search find "Success" inside any of them, whatever the
        // command.
        QVERIFY(!TestSeam::recordedNotices().join(QLatin1Char('|')).contains(QStringLiteral("Success")));
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
    }

    void ledIntervalTakesZeroTo127()
    {
        QVERIFY(playCamera());
        QVERIFY(activate());
        ui()->lineEditInterval->clear();
        QTest::keyClicks(ui()->lineEditInterval, QStringLiteral("300"));
        // The third digit would make 300, above 127, so it is not accepted.
        QCOMPARE(ui()->lineEditInterval->text(), QStringLiteral("30"));
        choose(ui()->comboBoxShowType, 1);
        QCOMPARE(ui()->labelData2->text(), QStringLiteral("yuan"));
        ui()->lineEditData->setText(QStringLiteral("12"));
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonSave, Qt::LeftButton);
        QVERIFY(noticeShown("Set Led Show Config Success"));
        // The line number was never touched, so the 1 is the panel's starting choice; type,
        // interval and data are the ones entered above.
        QCOMPARE(bytes(stored<tagKestrin_LprLedShow>(m_world.camera, DeviceConfigByFunction_LPRLedShow)),
                 bytes(tagKestrin_LprLedShow{1, 1, 30, 0, 12}));
    }

    void plateRows_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("plate");
        // Underscores split the file name: the third part is the time, the fourth the plate. Of
        // 20240102030405678 the first 14 digits give 2024-01-02 03:04:05 and the last three, 678,
        // are not shown.
        QTest::newRow("full name") << QString::fromUtf8("/pics/x_y_20240102030405678_粤B12345.jpg")
                                   << "2024-01-02 03:04:05" << QString::fromUtf8("粤B12345");
        QTest::newRow("two parts") << "a_b.jpg" << "" << "";
        QTest::newRow("three parts") << "/p/a_b_20240102030405678.jpg" << "2024-01-02 03:04:05" << "";
        QTest::newRow("short") << "x" << "" << "";
        // An unreadable time leaves its cell blank but does not cost the row its plate.
        QTest::newRow("bad time") << "a_b_tomorrow_A1.jpg" << "" << "A1";
    }
    void plateRows()
    {
        QFETCH(QString, path);
        QFETCH(QString, time);
        QFETCH(QString, plate);
        // An older row goes in first, to show that new rows are put on top: OLD ends up in row 1.
        m_panel->addPlateInfo(7, QStringLiteral("/p/old_x_20230101000000000_OLD.jpg"));
        m_panel->addPlateInfo(7, path);
        QStandardItemModel *model = m_panel->plateModel();
        QCOMPARE(model->rowCount(), 2);
        // Device number 7 is not in the simulated world, so the panel shows this text, spelled as
        // here, instead of a name.
        QCOMPARE(model->item(0, 0)->text(), QStringLiteral("Unkown"));
        QCOMPARE(model->item(0, 1)->text(), time);
        QCOMPARE(model->item(0, 2)->text(), plate);
        QCOMPARE(model->item(1, 2)->text(), QStringLiteral("OLD"));
    }

    void thousandRowsAtMost()
    {
        // Adds P0 to P1000, one more than fits. New rows enter at the top, so P0, the oldest at
        // the bottom, is dropped and P1 becomes the last row.
        for (int i = 0; i < CLPRRealPlayConfigWidget::kMaxPlateRows + 1; ++i)
            m_panel->addPlateInfo(m_world.camera, QStringLiteral("/p/a_b_20240102030405678_P%1.jpg").arg(i));
        QStandardItemModel *model = m_panel->plateModel();
        QCOMPARE(model->rowCount(), CLPRRealPlayConfigWidget::kMaxPlateRows);
        QCOMPARE(model->item(0, 2)->text(), QStringLiteral("P1000"));
        QCOMPARE(model->item(model->rowCount() - 1, 2)->text(), QStringLiteral("P1"));
        QVERIFY(model->item(0, 0)->text() != QStringLiteral("Unkown"));
    }

    void setAreaOpensTheAreaDialogOnTheSnapshot()
    {
        QVERIFY(playCamera());
        QVERIFY(activate());
        ModalProbe probe;
        probe.arm();
        QTest::mouseClick(ui()->toolButtonSetArea, Qt::LeftButton);
        // The dialog waits for the snapshot, which may arrive after the click has returned, so the
        // probe's result is waited for.
        QVERIFY(QTest::qWaitFor([&probe] { return !probe.seen.isNull(); }, kWaitMs));
        QVERIFY(probe.wasModal);
        QCOMPARE(probe.seen.data(), static_cast<QWidget *>(m_panel->areaDialog()));
        // Closing with reject() only hides the dialog; the panel keeps it and must use the same
        // one next time.
        CLPRPlateAreaSetDialog *first = m_panel->areaDialog();
        // Twice: the same dialog again.
        ModalProbe again;
        again.arm();
        QTest::mouseClick(ui()->toolButtonSetArea, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&again] { return !again.seen.isNull(); }, kWaitMs));
        QCOMPARE(m_panel->areaDialog(), first);
    }

    // The light and trigger reads the panel sends when its pane becomes
    // active, and the light and trigger writes of the operator's choices:
    // refused at once, or without an answer within the window's time limit,
    // each ends with its failure told, and no box is left disabled.
    void lightAndTriggerRequestsEndTold_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("notices");
        // Written in alphabetical order, because the notices are sorted before they are compared.
        const QStringList reads{"Get Light Control Config Failed", "Get Recognize Mode Config Failed"};
        QTest::newRow("reads refused") << "reads" << true << reads;
        QTest::newRow("reads kept") << "reads" << false << reads;
        QTest::newRow("light write refused") << "light" << true << QStringList{"Set Light Control Config Failed"};
        QTest::newRow("light write kept") << "light" << false << QStringList{"Set Light Control Config Failed"};
        QTest::newRow("trigger write refused") << "trigger" << true
                                               << QStringList{"Set Recognize Mode Config Failed"};
        QTest::newRow("trigger write kept") << "trigger" << false << QStringList{"Set Recognize Mode Config Failed"};
    }
    void lightAndTriggerRequestsEndTold()
    {
        QFETCH(QString, what);
        QFETCH(bool, refused);
        QFETCH(QStringList, notices);
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        QVERIFY(playCamera());
        const char *function = what == "reads" ? "GetDeviceConfigByFunction" : "SetDeviceConfigByFunction";
        // For a write the reads must succeed first, so that their notices are not mixed in. For
        // the reads, activation is the action under test and waits until the fault is set.
        if (what != "reads")
            QVERIFY(activate());
        World::clearNotices();
        if (refused)
            KestrinSim_ForceResult(function, -3, 2);
        else
            KestrinSim_DropAnswers(function, 2);
        if (what == "reads")
            m_panel->SetActiveWnd(kWindow);
        else
            choose(what == "light" ? ui()->comboBoxLightMode : ui()->comboBoxRecognizeMode, 1);
        // The result is kept and checked later, because a failed check returns at once and would
        // skip the simulator's reset.
        const bool told = QTest::qWaitFor(
            [&notices] { return TestSeam::recordedNotices().size() >= notices.size(); }, 300 + 4000);
        QTest::qWait(400); // a second notice would be in
        KestrinSim_ForceResult(function, 0, 0);
        KestrinSim_DropAnswers(function, 0);
        QVERIFY(told);
        // The two reads can end in either order, so the list is sorted first.
        QStringList shown = TestSeam::recordedNotices();
        shown.sort();
        QCOMPARE(shown, notices);
        // A box locked while its request was pending must be usable again after a failure, or the
        // operator could not retry.
        QVERIFY(ui()->comboBoxLightMode->isEnabled());
        QVERIFY(ui()->comboBoxRecognizeMode->isEnabled());
    }

    // "Set Area" whose snapshot the library refuses, or whose picture does
    // not come within the window's time limit, says so and opens nothing;
    // a forced recognition the library refuses says so too.
    void refusedOrUnansweredSnapshotIsTold_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused at once") << true;
        QTest::newRow("picture kept") << false;
    }
    void refusedOrUnansweredSnapshotIsTold()
    {
        QFETCH(bool, refused);
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        QVERIFY(playCamera());
        QVERIFY(activate());
        World::clearNotices();
        if (refused)
            KestrinSim_ForceResult("CaptureByChannel", -1, 1);
        else
            KestrinSim_DropAnswers("CaptureByChannel", 1);
        QStringList opened; // dialogs that opened, closed at once
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&opened] {
            // An unexpected dialog would block in its own event loop, so it is recorded by class
            // name and closed; the check below then fails instead of hanging.
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened << dialog->metaObject()->className();
                dialog->reject();
            }
        });
        watch.start(10);
        QTest::mouseClick(ui()->toolButtonSetArea, Qt::LeftButton);
        const bool told = QTest::qWaitFor([] { return !TestSeam::recordedNotices().isEmpty(); }, 300 + 4000);
        // Leaves time for a late dialog or a second notice after the first one.
        QTest::qWait(300);
        KestrinSim_ForceResult("CaptureByChannel", 0, 0);
        KestrinSim_DropAnswers("CaptureByChannel", 0);
        QVERIFY(told);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Capture Failed!"});
        QCOMPARE(opened, QStringList{});
        // The area dialog is created only once a snapshot has succeeded, so none exists yet.
        QVERIFY(!m_panel->areaDialog());

        World::clearNotices();
        KestrinSim_ForceResult("SetDeviceConfigByFunction", -3, 1);
        QTest::mouseClick(ui()->toolButtonRecognize, Qt::LeftButton);
        // Reset straight after the click, as the refusal has already been reported by then; the
        // notice is therefore checked without waiting.
        KestrinSim_ForceResult("SetDeviceConfigByFunction", 0, 0);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Force Recognize Failed"});
    }

    // A snapshot whose picture comes after the pane has gone to another
    // camera opens no area dialog: it would set that camera's area on the
    // first one's picture.
    void lateSnapshotOfAnotherCameraOpensNothing()
    {
        QVERIFY(playCamera());
        QVERIFY(activate());
        const long plain = ZorvikTest::SimWorld::addDevice(0, "10.0.0.20");
        QVERIFY(plain > 0);
        // Long enough for the preview to change cameras between the request and its picture.
        KestrinSim_SetAnswerDelay("CaptureByChannel", 800);
        QStringList opened; // dialogs that opened, closed at once
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened << dialog->metaObject()->className();
                dialog->reject();
            }
        });
        watch.start(10);
        // The request is made for the first camera; the lines after it switch the window while
        // that picture is still pending.
        QTest::mouseClick(ui()->toolButtonSetArea, Qt::LeftButton);
        Kestrin_Client_StopPreviewByWnd(kWindow, 0);
        QCOMPARE(Kestrin_Client_StartPreview(plain, kWindow, 0, StreamType_Main, false), 1);
        m_panel->SetActiveWnd(kWindow);
        QCOMPARE(m_panel->deviceId(), plain);
        // Goes on for 500 ms after the picture is due, so a dialog opened by it would have been
        // recorded.
        QTest::qWait(800 + 500);
        KestrinSim_WaitIdle(kWaitMs);
        KestrinSim_SetAnswerDelay("CaptureByChannel", 0);
        QCoreApplication::processEvents();
        QCOMPARE(opened, QStringList{});
        QVERIFY(!m_panel->areaDialog());
    }

    void lprConfigOpensPlateConfig()
    {
        QVERIFY(playCamera());
        QVERIFY(activate());
        ModalProbe probe;
        probe.arm();
        QTest::mouseClick(ui()->toolButtonLedConfig, Qt::LeftButton);
        // Unlike the area dialog, this one needs no snapshot: the click itself does not return
        // until the probe has closed the dialog, so the result is ready here.
        QVERIFY(probe.wasModal);
        CLprConfigDialog *dialog = m_panel->configDialog();
        // Makes sure the window the probe closed was the panel's own configuration dialog and not
        // another modal one.
        QCOMPARE(probe.seen.data(), static_cast<QWidget *>(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Plate Config"));
        QCOMPARE(dialog->size(), QSize(750, 520));
        QCOMPARE(dialog->form()->tabWidgetLPRConfig->count(), 5);
    }
};

ZORVIK_TEST(tst_CLPRRealPlayConfigWidget)

} // namespace tst_clprrealplayconfigwidget_cpp
#include "tst_clprrealplayconfigwidget.moc"
