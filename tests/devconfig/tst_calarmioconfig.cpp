/*
 * Drives the alarm input and output settings against a simulated device and checks what the
 * simulator ends up storing. One test takes the tab container alone, shows it twice and presses
 * its OK and Apply. The other clicks through the main window, saving an input record for one
 * channel and an output record for the whole device. Both wait for canSave() before they edit, and
 * poll the simulator after a save, since the stored record may change only after the click has
 * returned.
 */
#include "alarmiorecords.h"
#include "maintenancepages.h"
#include "testregistry.h"

#include "devconfig/alarm/calarminputconfig.h"
#include "devconfig/alarm/calarmioconfig.h"
#include "devconfig/alarm/calarmoutputconfig.h"
#include "devconfig/system/capabilityrules.h"
#include "ui_calarminputconfig.h"
#include "ui_calarmoutputconfig.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace tst_calarmioconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;
using namespace CapabilityRules;

class tst_CAlarmIOConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // Each show builds the two tabs afresh; the pages of the last show go.
    void tabsOfEachShow()
    {
        auto *io = new CAlarmIOConfig;
        PageHarness::window()->addConfigPage(io);
        QCOMPARE(io->objectName(), QString("DeviceConfigWidget_CAlarmIOConfig"));
        m_h.bind(1);
        PageHarness::window()->show();
        PageHarness::window()->showConfigPage(io);
        io->show();
        QCOMPARE(io->tabView()->count(), 2);
        QCOMPARE(io->tabView()->tabText(0), QString("Alarm Input"));
        QCOMPARE(io->tabView()->tabText(1), QString("Alarm Output"));
        QCOMPARE(io->tabView()->currentIndex(), 0);
        // QPointer turns null when its object is destroyed, which is how the test sees the first
        // show's pages go. The later check polls, so the event loop runs and a deferred delete can
        // take place.
        QPointer<CAlarmInputConfig> firstInput = io->inputPage();
        QPointer<CAlarmOutputConfig> firstOutput = io->outputPage();
        QTRY_VERIFY_WITH_TIMEOUT(firstInput->canSave(), PageHarness::kWaitMs);

        io->hide();
        io->show();
        QCOMPARE(io->tabView()->count(), 2);
        QVERIFY(io->inputPage() != firstInput);
        QTRY_VERIFY(!firstInput && !firstOutput);
        QCOMPARE(io->findChildren<CAlarmInputConfig *>().size(), 1);

        // Apply saves the current tab; OK also goes back when its page
        // refused the save.
        CAlarmInputConfig *input = io->inputPage();
        QTRY_VERIFY_WITH_TIMEOUT(input->canSave(), PageHarness::kWaitMs);
        // The page refuses a delay of 5 and accepts 50. So OK gives one return and no saveConfig,
        // and Apply afterwards gives the one save.
        input->form()->lineEditRecordDelay->setText("5");
        QSignalSpy back(io, &CConfigTabContainer::returnToMainPanel);
        QSignalSpy sent(input, &CConfigPageBase::saveConfig);
        QTest::mouseClick(io->okButton(), Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(sent.count(), 0);
        input->form()->lineEditRecordDelay->setText("50");
        QTest::mouseClick(io->applyButton(), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_h.stored<tagKestrin_AlarmInputConfig>(50, 1).stInputConfig.hEvent.iRecordLatch,
                                  50, PageHarness::kWaitMs);
    }

    // The operator's road: a recorder from catalogue text, "Device Config",
    // its first channel in the device tree, "Alarm Input", the alarm on,
    // "Normal Open", Apply; then the whole device, "Alarm Output", output 2
    // "Manual", OK.
    void fromTheMainWindow()
    {
        // init() has already set up the harness with its defaults, so that is undone before
        // setting up with other arguments. cleanup() then tears down this second set-up.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        const long recorder = addSimDevice("[device]\nname = Road Recorder\naddress = 10.0.0.86\ntype = NVS\n"
                                           "analog = 4\ndigital = 4\nalarmIn = 4\nalarmOut = 2\n",
                                           "10.0.0.86");
        QVERIFY(recorder > 0);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, recorder, GroupAlarm, Func_AlarmInput, "Alarm Input",
                                        3 * PageHarness::kWaitMs, 0);
        // A failed check inside the helper returns from the helper only. Without this test the
        // function would go on with a page that was never opened.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        auto *input = qobject_cast<CAlarmInputConfig *>(w->stack()->currentWidget());
        QVERIFY(input);
        QTRY_VERIFY_WITH_TIMEOUT(input->canSave(), 3 * PageHarness::kWaitMs);
        QByteArray asked;
        QCOMPARE(PageHarness::lastSent(recorder, &asked), QString("GetDeviceConfig"));
        // The first channel in the tree is channel 0 to the device, and 50 is the type of the
        // input record; storedInput reads with the same pair.
        QVERIFY2(asked.contains("channel=0;type=50;subtype=0"), asked.constData());
        QCOMPARE(comboTexts(input->form()->comboBoxAlarmType), QStringList{"Local Alarm"});
        QCheckBox *enable = input->form()->checkBoxEnable;
        // Clicks near the left edge, on the box itself: the centre of a wide check box can lie
        // beyond its text, where a click does not toggle it.
        QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
        QComboBox *type = input->form()->comboBoxType;
        QVERIFY(type->isEnabled());
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentText(), QString("Normal Open"));
        QTest::mouseClick(input->form()->toolButtonApply, Qt::LeftButton);
        // QTRY_COMPARE evaluates its expression again on each poll, so a lambda that reads the
        // record afresh is needed; a value read once would never change.
        const auto storedInput = [&] {
            QByteArray out(int(sizeof(tagKestrin_AlarmInputConfig)), '\0');
            KestrinSim_ReadConfigRecord(recorder, 0, 50, out.data(), int(out.size()));
            return recordOf<tagKestrin_AlarmInputConfig>(out).stInputConfig;
        };
        QTRY_COMPARE_WITH_TIMEOUT(storedInput().iSensorType, 1, 3 * PageHarness::kWaitMs);
        QVERIFY(CConfigPageBase::flagOf(storedInput().bEnable));
        QTest::mouseClick(input->form()->toolButtonCancel, Qt::LeftButton);

        // The whole device: its row in the tree, then "Alarm Output".
        QStandardItem *item = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, recorder);
        QVERIFY(item);
        CDeviceTreeView *view = w->treeWidget()->deviceTree()->treeView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item->index()).center());
        // -1 stands for the whole device, and storedOutput reads under the same -1.
        QCOMPARE(w->boundChannel(), -1);
        QAbstractButton *button = w->configPanel()->group(GroupAlarm)->buttons()->button(Func_AlarmOutput);
        QVERIFY(button);
        // A click on a disabled button would open no page, so wait until it can take one.
        QTRY_VERIFY_WITH_TIMEOUT(button->isVisible() && button->isEnabled(), 3 * PageHarness::kWaitMs);
        QCOMPARE(button->whatsThis(), QString("Alarm Output"));
        QTest::mouseClick(button, Qt::LeftButton);
        auto *output = qobject_cast<CAlarmOutputConfig *>(w->stack()->currentWidget());
        QVERIFY(output);
        QTRY_VERIFY_WITH_TIMEOUT(output->canSave(), 3 * PageHarness::kWaitMs);
        QVERIFY(output->form()->radioButton2_2->isVisible());
        // The first digit is the output and the second the mode, both counted from 1, so 2_2 is
        // stored in entry [1] as nAlarmOutType 1.
        QTest::mouseClick(output->form()->radioButton2_2, Qt::LeftButton);
        QTest::mouseClick(output->form()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
        const auto storedOutput = [&] {
            tagKestrin_AlarmOutputConfig out{};
            KestrinSim_ReadConfigRecord(recorder, -1, 51, reinterpret_cast<char *>(&out), int(sizeof out));
            return out;
        };
        QTRY_COMPARE_WITH_TIMEOUT(storedOutput().stOutputConfig.stOutputConfigs[1].nAlarmOutType, 1,
                                  3 * PageHarness::kWaitMs);
        // Checked after the wait above has seen the new record, so a 0 here means output 1 was
        // left alone, not that the save is still on its way.
        QCOMPARE(storedOutput().stOutputConfig.stOutputConfigs[0].nAlarmOutType, 0);
    }
};

ZORVIK_TEST(tst_CAlarmIOConfig)

} // namespace tst_calarmioconfig_cpp
#include "tst_calarmioconfig.moc"
