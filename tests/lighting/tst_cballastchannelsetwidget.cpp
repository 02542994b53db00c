/*
 * Drives one lighting channel panel without a controller or page: records go in through
 * updateDevInfo(), and labels, buttons and emitted signals are checked. A power button emits a
 * polling stop and then the changed record. The Set button first asks for a refresh, and the next
 * record passed in opens the modal dialog, whose result is emitted as a change. The clock watch is
 * stepped by calling blinkStatus() directly, so no timer is awaited.
 */
#include "lightingrecords.h"
#include "testregistry.h"

#include "lighting/cballastchannelsetwidget.h"
#include "lighting/lightingcolors.h"
#include "lighting/clightcontroldialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace tst_cballastchannelsetwidget_cpp {

namespace {
Kestrin_EBM_Cfg channel(uint32_t runMode, int powerGear)
{
    return LightingTest::channelRecord(runMode, 25, powerGear);
}

// WindowText is the palette role a label draws its text with.
QColor textColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}
} // namespace

class tst_CBallastChannelSetWidget : public QObject
{
    Q_OBJECT
private slots:
    void startsEmptyAndDisabled()
    {
        // The constructor takes the channel number counted from 1, as the title shows it. Signals
        // carry the index counted from 0, so channel 4 reports 3.
        CBallastChannelSetWidget panel(nullptr, 3);
        QCOMPARE(panel.ui.label_title->text(), QStringLiteral("3Control bus"));
        QCOMPARE(panel.ui.label_channelStatus->text(), QStringLiteral("channelAbnormal"));
        QVERIFY(!panel.ui.btnA->isEnabled());
        QVERIFY(!panel.ui.horizontalSlider->isEnabled());
        // isHidden() is used because the panel itself is never shown; isVisible() would be false
        // for every button here.
        QVERIFY(panel.ui.btnRefresh->isHidden());
    }

    void powerIsShown_data()
    {
        QTest::addColumn<int>("powerGear");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("checked");
        // PowerGear is in hundredths of a percent and the label drops the fraction: 8050 / 100
        // gives 80, which equals PowerB and checks btnB. 6600 gives 66, which is none of 100, 80,
        // 50 or 20, so no button is checked. Both 0 and 255 count as off.
        QTest::addRow("8050") << 8050 << "80 %" << "btnB";
        QTest::addRow("5000") << 5000 << "50 %" << "btnC";
        QTest::addRow("no gear") << 6600 << "66 %" << "";
        QTest::addRow("off 0") << 0 << "OFF" << "btnOpen";
        QTest::addRow("off 255") << 255 << "OFF" << "btnOpen";
    }
    void powerIsShown()
    {
        QFETCH(int, powerGear);
        QFETCH(QString, status);
        QFETCH(QString, checked);
        CBallastChannelSetWidget panel(nullptr, 1);
        // Created before the record is passed in, so a change emitted while merely showing it
        // would be caught.
        QSignalSpy changes(&panel, &CBallastChannelSetWidget::ballastCfgChange);
        panel.updateDevInfo(channel(5, powerGear));
        QCOMPARE(panel.ui.label_status->text(), status);
        const bool off = status == QLatin1String("OFF");
        QCOMPARE(textColor(panel.ui.label_status), off ? LightingColors::fault() : QColor(16, 177, 8));
        QCOMPARE(panel.ui.label_14->text(), off ? QStringLiteral("0 %") : status);
        const QMap<QString, QToolButton *> buttons{{"btnA", panel.ui.btnA}, {"btnB", panel.ui.btnB},
                                                   {"btnC", panel.ui.btnC}, {"btnD", panel.ui.btnD},
                                                   {"btnOpen", panel.ui.btnOpen}};
        // An empty name in the row matches no key, so it demands that all five buttons are
        // unchecked.
        for (auto it = buttons.cbegin(); it != buttons.cend(); ++it)
            QVERIFY2(it.value()->isChecked() == (it.key() == checked), qPrintable(it.key()));
        // Showing a record never changes it: an OFF channel stays off.
        QCOMPARE(panel.m_channelSet->vBallastCfg[0].PowerGear, powerGear);
        QVERIFY(changes.isEmpty());
        QVERIFY(panel.ui.btnA->isEnabled());
        QCOMPARE(panel.ui.label_bootTime->text(), QStringLiteral("18:30"));
        QCOMPARE(panel.ui.label_runstatus->text(), QStringLiteral("RemoteC+ TempC"));
    }

    void controlModes_data()
    {
        QTest::addColumn<uint>("runMode");
        QTest::addColumn<QString>("runStatus");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("clockWatch");
        // RunMode is a set of bits: 1 remote, 2 time, 4 temperature, 8 illuminance, 16 Fahrenheit.
        // So 6 is 2 + 4, 9 is 1 + 8, and 21 is 1 + 4 + 16, where the record's 25 degrees become 25
        // * 9 / 5 + 32 = 77.
        QTest::addRow("2") << 2u << "TimeC" << "25 " << "cc" << false;
        QTest::addRow("6") << 6u << "TimeC+ TempC" << "25 " << "C" << true;
        QTest::addRow("9") << 9u << "RemoteC+ illC" << "350 " << "Lux" << true;
        QTest::addRow("21") << 21u << "RemoteC+ TempC" << "77 " << "F" << true;
    }
    void controlModes()
    {
        QFETCH(uint, runMode);
        QFETCH(QString, runStatus);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(bool, clockWatch);
        CBallastChannelSetWidget panel(nullptr, 1);
        panel.updateDevInfo(channel(runMode, 8000));
        QCOMPARE(panel.ui.label_runstatus->text(), runStatus);
        QCOMPARE(panel.ui.label_tempcontrol->text(), value);
        QCOMPARE(panel.ui.label_3->text(), unit);
        QCOMPARE(panel.bTimeControl, clockWatch);
        // The remote bit decides the colour of the switching time: green for 9 and 21, yellow for
        // 2 and 6.
        QCOMPARE(textColor(panel.ui.label_bootTime), (runMode & 1) ? QColor(16, 177, 8) : QColor(Qt::yellow));
    }

    void abnormalChannelDisablesPower()
    {
        CBallastChannelSetWidget panel(nullptr, 2);
        // A good record comes first, because a new panel starts disabled and would pass the checks
        // below without reacting to anything.
        panel.updateDevInfo(channel(5, 8000));
        QVERIFY(panel.ui.btnA->isEnabled());
        // Run mode 0 alone makes the channel abnormal; its power value is still a valid 80 %.
        panel.updateDevInfo(channel(0, 8000));
        QCOMPARE(panel.ui.label_channelStatus->text(), QStringLiteral("channelAbnormal"));
        QCOMPARE(textColor(panel.ui.label_channelStatus), LightingColors::fault());
        QVERIFY(panel.m_bChanBlink);
        for (QWidget *w : {static_cast<QWidget *>(panel.ui.btnSet), static_cast<QWidget *>(panel.ui.btnA),
                           static_cast<QWidget *>(panel.ui.btnOpen), static_cast<QWidget *>(panel.ui.horizontalSlider)})
            QVERIFY(!w->isEnabled());
    }

    void gearClickPausesPollingThenReports()
    {
        CBallastChannelSetWidget panel(nullptr, 2);
        // An arbitrary clock offset in seconds, there to be recognised in the change signal.
        panel.m_timeSec = 42;
        panel.updateDevInfo(channel(5, 0));
        QStringList order;
        int gear = -1;
        // Both signals write into one list, since two separate spies could not tell which came
        // first.
        connect(&panel, &CBallastChannelSetWidget::ballastStatusThreadControl, this,
                [&](bool run) { order << QStringLiteral("poll %1").arg(run); });
        connect(&panel, &CBallastChannelSetWidget::ballastCfgChange, this,
                [&](Kestrin_EBM_Cfg *cfg, int index, int timeSec, int source) {
                    order << QStringLiteral("change %1 %2 %3").arg(index).arg(timeSec).arg(source);
                    gear = cfg->PowerGear;
                });
        QTest::mouseClick(panel.ui.btnA, Qt::LeftButton);
        // Polling is told to stop before the change goes out. The change then carries index 1 for
        // channel 2, the offset 42, and source 1 for a power button; a save from the dialog has
        // source 0.
        QCOMPARE(order, (QStringList{"poll 0", "change 1 42 1"}));
        // Gear A is 100 percent in the record, so 100 * 100 is written.
        QCOMPARE(gear, 10000);
        QVERIFY(panel.ui.btnA->isChecked() && !panel.ui.btnOpen->isChecked());

        order.clear();
        QTest::mouseClick(panel.ui.btnOpen, Qt::LeftButton);
        QCOMPARE(order, (QStringList{"poll 0", "change 1 42 1"}));
        // OFF writes 0, although a received 255 is shown as off too.
        QCOMPARE(gear, 0);
        QCOMPARE(panel.ui.label_status->text(), QStringLiteral("OFF"));
        QCOMPARE(panel.ui.label_14->text(), QStringLiteral("0 %"));
    }

    // Set asks for a fresh record first; that record opens the dialog, and
    // what the dialog saves goes to the page.
    void setOpensTheDialogOnTheFreshRecord()
    {
        CBallastChannelSetWidget panel(nullptr, 4);
        QSignalSpy refresh(&panel, &CBallastChannelSetWidget::refreshBtnClicked);
        QSignalSpy changes(&panel, &CBallastChannelSetWidget::ballastCfgChange);
        panel.updateDevInfo(channel(5, 8000));
        QTest::mouseClick(panel.ui.btnSet, Qt::LeftButton);
        // The click only asks for the record of index 3; the dialog waits for the next
        // updateDevInfo().
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(refresh.at(0).at(0).toInt(), 3);
        bool shown = false;
        // The dialog blocks updateDevInfo() until it is closed. The timer is therefore queued
        // beforehand and fires inside the dialog's event loop, where it edits the fields and
        // saves.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<CLightControlDialog *>(QApplication::activeModalWidget());
            shown = dialog != nullptr;
            if (!dialog)
                return;
            dialog->ui.lineEdit_A->setText(QStringLiteral("90"));
            QTest::mouseClick(dialog->ui.checkBox_time, Qt::LeftButton);
            QTest::mouseClick(dialog->ui.BtnSet, Qt::LeftButton);
        });
        panel.updateDevInfo(channel(5, 8000));
        QVERIFY(shown);
        QCOMPARE(changes.count(), 1);
        const auto *saved = changes.at(0).at(0).value<Kestrin_EBM_Cfg *>();
        QCOMPARE(saved->PowerA, 90);
        // Choosing time control replaces the remote bit and keeps temperature: 5 - 1 + 2 = 6.
        QCOMPARE(saved->RunMode, 6u);
        // Only gear A's percentage was edited, so a channel running at gear B's 80 % keeps its
        // power.
        QCOMPARE(saved->PowerGear, 8000);
        QCOMPARE(changes.at(0).at(3).toInt(), 0);
        QCOMPARE(panel.ui.label_runstatus->text(), QStringLiteral("TimeC+ TempC"));
    }

    void clockWatchAsksAtTheSwitchMinute()
    {
        CBallastChannelSetWidget panel(nullptr, 1);
        Kestrin_EBM_Cfg r = channel(6, 8000);
        // The switch-on time lies an hour ahead of the local clock. QTime wraps at midnight, so
        // 23:30 gives 0:30, and only hour and minute go into the record.
        const QTime now = QTime::currentTime().addSecs(3600);
        r.OpenTime[0] = char(now.hour());
        r.OpenTime[1] = char(now.minute());
        panel.updateDevInfo(r);
        // Connected after the record is shown, so only requests from blinkStatus() are counted.
        QSignalSpy refresh(&panel, &CBallastChannelSetWidget::refreshBtnClicked);
        panel.blinkStatus();
        QVERIFY(refresh.isEmpty());
        panel.m_timeSec = 3600; // the controller runs an hour ahead
        panel.blinkStatus();
        panel.blinkStatus();
        // With the offset added, the controller's time matches the switch-on minute, and each call
        // asks again: two calls, two requests.
        QCOMPARE(refresh.count(), 2);
    }
};

ZORVIK_TEST(tst_CBallastChannelSetWidget)

} // namespace tst_cballastchannelsetwidget_cpp
#include "tst_cballastchannelsetwidget.moc"
