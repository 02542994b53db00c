/*
 * Checks the alarm settings page: which clicks in the device tree load a channel, how the loaded
 * record spreads over the tabs, and what Apply writes back. A click reads one AlarmSettings
 * record, each tab edits its own unit of it, and Apply sends the whole record, so an edit in one
 * tab must not disturb the others. init() stores a known record for channel 1 and withdraws forced
 * results, and each test builds its own page on that state. Results are read from the recorded
 * notices, the enabled state of the settings frame and the record stored at the device.
 */
#include "testregistry.h"

#include "alarmworld.h"

#include "alarms/calarmlinkwidget.h"
#include "alarms/calarmsetwidget.h"
#include "core/testseam.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "playback/ctabwidget.h"

#include <QFrame>
#include <QStandardItem>
#include <QTest>
#include <cstring>

namespace tst_calarmsetwidget_cpp {

class tst_CALarmSetWidget : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    // Ids of the recorder, whose channel 1 holds the seeded record, and of a device of another
    // vendor, which the page refuses.
    long m_nvr = 0;
    long m_onvif = 0;

    // A record that differs from the defaults in every unit, stored for
    // channel 1 of the recorder.
    AlarmSettings m_seeded;

    // Emits the tree's signal directly, which also allows targets that no row offers, such as
    // device 9999. pressesInTheTree() covers the way from a real mouse press.
    static void click(CALarmSetWidget &w, long device, int channel)
    {
        emit w.deviceTree()->channelClicked(device, channel);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        // The device trees follow the devices.
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        m_nvr = AlarmTest::addDevice("10.0.0.10", QStringLiteral("Test NVR"), "secret");
        m_onvif = AlarmTest::addDevice("10.0.0.20", QStringLiteral("Test IPC"), "", DeviceVendor_Onvif);
        QVERIFY(m_nvr > 0 && m_onvif > 0);
        Kestrin_DeviceInfo info;
        // Makes sure the library kept the vendor. The refusals of another vendor and of an unknown
        // device show the same notice, so a lost entry would otherwise go unnoticed.
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(m_onvif, &info) > 0);
        QCOMPARE(info.vendorType, int(DeviceVendor_Onvif));
    }
    void cleanupTestCase()
    {
        // The models mirror the simulated devices, so they are dropped before that world is torn
        // down.
        CModelManager::Uninstance();
        m_world.tearDown();
    }
    void init()
    {
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        m_seeded = AlarmSettings();
        // Gives each unit its own numbers, so a tab wired to the wrong unit shows a wrong value:
        // unit 2 gets a show time of 102 and 2 ignored seconds.
        for (int t = 0; t < AlarmTypeNum; ++t) {
            m_seeded._alarm[t]._nShowTime = 100 + t;
            m_seeded._alarm[t]._nIgnoredSecond = t;
            m_seeded._alarm[t]._bEnabled = true;
        }
        AlarmTest::storeSettings(m_nvr, 1, m_seeded);
        // A count of 0 withdraws a forced result that the previous test did not use up.
        KestrinSim_ForceResult("GetDeviceAlarmSettingConfig", 0, 0);
        KestrinSim_ForceResult("SetDeviceAlarmSettingConfig", 0, 0);
    }
    void cleanup() { TestSeam::clearQueues(); }

    void tabsInOrderWithTheirTypes()
    {
        CALarmSetWidget w;
        const QStringList texts{"Video Loss",  "Exteranl",   "Motion Detect", "Video Analyse", "Video Blind",
                                "Disk Full",   "Disk Error", "Human Detect",  "Face Detect"};
        // Tab position and alarm type part after index 6. Type 7 has no tab, so tab 7 holds type 8
        // and tab 8 holds type 9; code that needs a unit must go by getType() and not by the
        // position.
        const QList<int> types{0, 1, 2, 3, 4, 5, 6, 8, 9};
        QCOMPARE(w.tabWidget()->count(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(w.tabWidget()->tabText(i), texts.at(i));
            auto *form = qobject_cast<CAlarmLinkWidget *>(w.tabWidget()->widget(i));
            QVERIFY(form);
            QCOMPARE(int(form->getType()), types.at(i));
        }
        // A type without a tab yields null, so callers of linkWidget() have to check.
        QVERIFY(!w.linkWidget(7) && !w.linkWidget(10));
        QVERIFY(!w.alarmSetFrame()->isEnabled());
        QCOMPARE(w.alarmSetFrame()->objectName(), QStringLiteral("MainFrame"));
        QCOMPARE(w.deviceTree()->maximumWidth(), 200);
        // No record exists until a channel has been picked.
        QVERIFY(!w.settings());
    }

    void refusedClicks_data()
    {
        QTest::addColumn<int>("which"); // 0 group, 1 recorder row, 2 other vendor, 3 unknown device, 4 failed read
        QTest::addColumn<QString>("notice");
        QTest::newRow("group row") << 0 << "Please select an available channel!";
        QTest::newRow("recorder row") << 1 << "Please select an available channel!";
        QTest::newRow("vendor 1") << 2 << "Device does not support!";
        QTest::newRow("unknown device") << 3 << "Device does not support!";
        QTest::newRow("failed read") << 4 << "Get channel alarm configuration failed!";
    }
    void refusedClicks()
    {
        QFETCH(int, which);
        QFETCH(QString, notice);
        CALarmSetWidget w;
        // Loads a good channel first, so the test sees the frame being disabled and not one that
        // was never enabled.
        click(w, m_nvr, 1);
        QVERIFY(w.alarmSetFrame()->isEnabled()); // loaded before
        TestSeam::recordNotices(true);
        switch (which) {
        case 0: click(w, 0, -1); break;
        case 1: click(w, m_nvr, -1); break;
        case 2: click(w, m_onvif, 0); break;
        case 3: click(w, 9999, 0); break;
        default:
            KestrinSim_ForceResult("GetDeviceAlarmSettingConfig", -1, 1);
            click(w, m_nvr, 1);
            break;
        }
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(!w.alarmSetFrame()->isEnabled());
        if (which == 4) {
            // After a failed read the record is all zero bytes, and not the values of the channel
            // loaded before, which could otherwise be written to the wrong place.
            const QByteArray bytes(reinterpret_cast<const char *>(w.settings()), sizeof(AlarmSettings));
            QCOMPARE(bytes, QByteArray(int(sizeof(AlarmSettings)), '\0'));
        }
    }

    void pressesInTheTree()
    {
        CModelManager *models = CModelManager::Instance();
        // The tree model fills while events run, so the channel's item is awaited before its row
        // can be located on screen.
        QTRY_VERIFY_WITH_TIMEOUT(models->findChannelItem(ModelType_DeviceTreeNormal, m_nvr, 1), 10000);
        CALarmSetWidget w;
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        CDeviceTreeView *view = w.deviceTree()->deviceTree()->treeView();
        const QModelIndex channel = models->findChannelItem(ModelType_DeviceTreeNormal, m_nvr, 1)->index();
        view->scrollTo(channel);
        QTRY_VERIFY(view->visualRect(channel).isValid());
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(channel).center());
        QTRY_VERIFY(w.alarmSetFrame()->isEnabled());
        QCOMPARE(w.channel(), 1);
        // 102 is 100 plus unit 2, the motion unit, as seeded by init().
        QCOMPARE(w.linkWidget(AlarmType_Motion)->form()->lineEditShowTime->text(), QStringLiteral("102"));

        // The recorder's own row is no channel. Pressing it must lock the form again, although a
        // channel was loaded a moment ago.
        const QModelIndex device = models->findDeviceItem(ModelType_DeviceTreeNormal, m_nvr)->index();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(device).center());
        QTRY_VERIFY(!w.alarmSetFrame()->isEnabled());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Please select an available channel!")});
    }

    void loadFillsEveryTab()
    {
        CALarmSetWidget w;
        click(w, m_nvr, 1);
        QVERIFY(w.alarmSetFrame()->isEnabled());
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        // 7 and 10 are skipped because they have no tab to read from.
        for (int t : {0, 1, 2, 3, 4, 5, 6, 8, 9})
            QCOMPARE(w.linkWidget(t)->form()->lineEditShowTime->text(), QString::number(100 + t));
        QCOMPARE(w.deviceId(), m_nvr);
        QCOMPARE(w.channel(), 1);
    }

    void applyWritesTheWholeRecordWithOnlyThatUnitChanged()
    {
        CALarmSetWidget w;
        click(w, m_nvr, 1);
        CAlarmLinkWidget *motion = w.linkWidget(AlarmType_Motion);
        motion->form()->lineEditShowTime->setText(QStringLiteral("55"));
        QTest::mouseClick(motion->form()->toolButtonApply, Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Save Success!")});

        // The seeded record with one field altered is what the device must hold now. Comparing the
        // bytes of whole units also catches a change in a field that no form shows; the message
        // names the unit that differs.
        AlarmSettings expected = m_seeded;
        expected._alarm[2]._nShowTime = 55;
        AlarmSettings stored = AlarmTest::storedSettings(m_nvr, 1);
        for (int t = 0; t < AlarmTypeNum; ++t)
            QVERIFY2(std::memcmp(&stored._alarm[t], &expected._alarm[t], sizeof(AlarmUnit)) == 0,
                     qPrintable(QString::number(t)));

        // A second tab's Apply carries both changes; 7 and 10 stay as read.
        CAlarmLinkWidget *loss = w.linkWidget(AlarmType_Loss);
        loss->form()->lineEditShowTime->setText(QStringLiteral("66"));
        QTest::mouseClick(loss->form()->toolButtonApply, Qt::LeftButton);
        expected._alarm[0]._nShowTime = 66;
        stored = AlarmTest::storedSettings(m_nvr, 1);
        for (int t = 0; t < AlarmTypeNum; ++t)
            QVERIFY2(std::memcmp(&stored._alarm[t], &expected._alarm[t], sizeof(AlarmUnit)) == 0,
                     qPrintable(QString::number(t)));
    }

    void saveResultNotice_data()
    {
        // Success means a result above 0, not just 0 as in many interfaces: 0 and -2 both give the
        // failure notice, while 2 counts as saved.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("notice");
        QTest::newRow("0") << 0 << "Save Failed!";
        QTest::newRow("device gone") << -2 << "Save Failed!";
        QTest::newRow("2") << 2 << "Save Success!";
    }
    void saveResultNotice()
    {
        QFETCH(int, code);
        QFETCH(QString, notice);
        CALarmSetWidget w;
        click(w, m_nvr, 1);
        CAlarmLinkWidget *motion = w.linkWidget(AlarmType_Motion);
        motion->form()->lineEditShowTime->setText(QStringLiteral("77"));
        // Forces the next write only, so the read done by the click above has already succeeded.
        KestrinSim_ForceResult("SetDeviceAlarmSettingConfig", code, 1);
        motion->onBtnApply();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        // The record and the form keep their values either way.
        QCOMPARE(w.settings()->_alarm[2]._nShowTime, 77);
        QCOMPARE(motion->form()->lineEditShowTime->text(), QStringLiteral("77"));
    }
};

ZORVIK_TEST(tst_CALarmSetWidget)

} // namespace tst_calarmsetwidget_cpp
#include "tst_calarmsetwidget.moc"
