/*
 * Runs the tab over a fixed list of volumes whose sizes are made up but whose folders really exist
 * in a temporary directory. Each test builds its own tab, reads the table model and the boxes,
 * presses OK and then looks at the user's ini file. The tab reads volumes and settings when it is
 * shown, so both must be set before that. Whether OK saves at once or asks first depends on the
 * reserve compared with the largest free space.
 */
#include "testregistry.h"
#include "userfixture.h"

#include "core/ini/cinifile.h"
#include "core/platform/volumeprobe.h"
#include "settings/recordplan/crecordplandisksetwidget.h"

#include <QCheckBox>
#include <QDir>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tst_crecordplandisksetwidget_cpp {

// The record-plan "Disk Set" tab over stand-in volumes: which volumes it
// offers, their sizes, and the five settings it stores.
class tst_CRecordPlanDiskSetWidget : public QObject
{
    Q_OBJECT
    UserTest::Fixture m_fixture;
    // The folders must exist on disk because the probe creates a folder in each volume to see
    // whether it can be written to.
    std::unique_ptr<QTemporaryDir> m_root;
    // Held in 64 bits so that products such as 50 * kGiB do not overflow an int.
    static constexpr quint64 kGiB = quint64(1) << 30;

    // The trailing slash is part of the volume's name and turns up again in the table and in the
    // stored setting.
    QString volume(const QString &name) const { return m_root->path() + "/" + name + "/"; }

    // "big" 10 GB with 3 free, "small" 3 GB with 1 free, the system volume
    // 20 GB with 10 free, and volumes that get no row or are not offered.
    void installVolumes()
    {
        // The name with a comma is there because the chosen volumes are stored as one
        // comma-separated string, where it could not be told from two names.
        for (const char *name : {"big", "tiny", "unreadable", "small", "system", "taken", "odd,name"})
            QVERIFY(QDir().mkpath(m_root->path() + "/" + name));
        QVERIFY(QDir().mkpath(m_root->path() + "/taken/vodarezi")); // the probe folder already stands there
        // Each entry gives path, total bytes, free bytes and, where needed, an error flag; the
        // last argument names the system volume. "taken" and "odd,name" have the most free space,
        // so wrongly offering them would also change the reserve question.
        CVolumeProbe::setFakeVolumesForTest({{volume("big"), 10 * kGiB, 3 * kGiB},
                                             {volume("tiny"), kGiB / 2, kGiB / 4},
                                             {volume("unreadable"), 0, 0, true},
                                             {volume("small"), 3 * kGiB, kGiB + kGiB / 2},
                                             {volume("system"), 20 * kGiB, 10 * kGiB},
                                             {volume("taken"), 50 * kGiB, 50 * kGiB},
                                             {volume("odd,name"), 50 * kGiB, 50 * kGiB}},
                                            volume("system"));
    }

    static QStringList column(QStandardItemModel *model, int c)
    {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->item(r, c)->text();
        return out;
    }
    // Opens the ini file anew on each call, so the value comes from what was written and not from
    // the tab.
    static QString stored(const QString &key) { return CIniFile(CMainIni::userIniPath()).stringValue(key); }

private slots:
    void init()
    {
        // The user fixture comes first, since the settings are read from and written to the ini
        // file of its user.
        QVERIFY(m_fixture.setUp());
        m_root = std::make_unique<QTemporaryDir>();
        installVolumes();
    }
    void cleanup()
    {
        // The fake volumes are withdrawn before the folders they point to are deleted.
        CVolumeProbe::clearFakeVolumesForTest();
        m_root.reset();
        m_fixture.tearDown();
    }

    void offersWritableVolumesWithTheirSizes()
    {
        CRecordPlanDiskSetWidget tab;
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        // Every probed volume is kept, the unreadable one marked; only the
        // readable ones of at least 1 GB get a row.
        QCOMPARE(tab.diskInfo().size(), 5);
        // Of the seven volumes, "taken" and "odd,name" are dropped. The rest keep their order: big
        // 0, tiny 1, unreadable 2, small 3, system 4.
        QVERIFY(tab.diskInfo().at(2).bError);
        QVERIFY(tab.diskInfo().at(4).bSystemDisk);
        QStandardItemModel *model = tab.model();
        QCOMPARE(column(model, 1), (QStringList{volume("big"), volume("small"), volume("system")}));
        QCOMPARE(column(model, 2), (QStringList{"10", "3", "20"}));
        // Used space is the total minus the free space in whole GB. "small" has 1.5 GB free, shown
        // as 1, so 3 - 1 = 2 is used and the two columns add up to the total.
        QCOMPARE(column(model, 3), (QStringList{"7", "2", "10"}));
        QCOMPARE(column(model, 4), (QStringList{"3", "1", "10"}));
        // The free share in percent comes from the same whole numbers: 1 of 3 gives 33 for
        // "small", although 1.5 of 3 would be 50.
        QCOMPARE(column(model, 5), (QStringList{"30", "33", "50"}));
        QVERIFY(model->item(0, 0)->isCheckable() && model->item(0, 0)->isEnabled());
        // The system volume has a row for information, but its check box is disabled.
        QVERIFY(!model->item(2, 0)->isEnabled());
        QCOMPARE(model->item(1, 3)->textAlignment(), Qt::Alignment(Qt::AlignCenter));
        QVERIFY(!model->item(1, 4)->isEditable());
        // The probe leaves nothing behind.
        QVERIFY(!QFileInfo::exists(volume("big") + "vodarezi"));
    }

    void savesTheChosenVolumesAndSettings()
    {
        CMainIni::SetRecordPlanDiskNo(volume("system")); // never offered as a choice
        CRecordPlanDiskSetWidget tab;
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        // The stored setting names the system volume, and its row still stays unticked.
        QCOMPARE(tab.model()->item(2, 0)->checkState(), Qt::Unchecked);
        // The defaults of a user without settings.
        QCOMPARE(tab.reserveBox()->value(), 5);
        QCOMPARE(tab.packetBox()->value(), 60);
        QCOMPARE(tab.alarmBox()->value(), 10);
        QVERIFY(tab.overwriteBox()->isChecked());

        // Ticked from the bottom up, to show that the stored list follows the rows and not the
        // order of the clicks.
        tab.model()->item(1, 0)->setCheckState(Qt::Checked);
        tab.model()->item(0, 0)->setCheckState(Qt::Checked);
        tab.reserveBox()->setValue(2);
        tab.packetBox()->setValue(30);
        tab.alarmBox()->setValue(120);
        tab.overwriteBox()->setChecked(false);
        UserTest::takeNotices();
        QTest::mouseClick(tab.okButton(), Qt::LeftButton);
        // A reserve of 2 GB is below the largest free space, so no question comes before the
        // success notice.
        QCOMPARE(UserTest::takeNotices(), QStringList{"Save Success"});
        QCOMPARE(stored("RecordPlan/DiskNo"), volume("big") + "," + volume("small"));
        QCOMPARE(CMainIni::GetRecordPlanDiskReserveSpace(), 2);
        QCOMPARE(CMainIni::GetRecordPlanFilePacketTime(), 30);
        QCOMPARE(CMainIni::GetRecordPlanAlarmRecordDelayTime(), 120);
        QVERIFY(!CMainIni::GetRecordPlanOverWrite());

        // Shown again, the choice comes back from the setting.
        tab.hide();
        tab.show();
        // Hiding and showing makes the tab read the setting again, so these ticks are restored
        // from the ini file.
        QCOMPARE(tab.model()->item(0, 0)->checkState(), Qt::Checked);
        QCOMPARE(tab.model()->item(1, 0)->checkState(), Qt::Checked);
        QCOMPARE(tab.model()->item(2, 0)->checkState(), Qt::Unchecked);
    }

    void storedValuesOutsideTheRangesAreShownAndSavedAtTheBounds()
    {
        CMainIni::SetRecordPlanFilePacketTime(5);
        CMainIni::SetRecordPlanDiskReserveSpace(600);
        CMainIni::SetRecordPlanAlarmRecordDelayTime(500);
        CRecordPlanDiskSetWidget tab;
        tab.show();
        // The boxes limit what they are given: 5 is raised to 10, 600 is cut to 500 and the alarm
        // value 500 is cut to 120.
        QCOMPARE(tab.packetBox()->value(), 10);
        QCOMPARE(tab.reserveBox()->value(), 500);
        QCOMPARE(tab.alarmBox()->value(), 120);
        TestSeam::queueQuestionAnswers({0}); // 500 GB is more than any volume has free: "Yes"
        QTest::mouseClick(tab.okButton(), Qt::LeftButton);
        // OK writes what the boxes show, so the stored values are replaced by the limited ones
        // even though nobody edited them.
        QCOMPARE(CMainIni::GetRecordPlanFilePacketTime(), 10);
        QCOMPARE(CMainIni::GetRecordPlanDiskReserveSpace(), 500);
        QCOMPARE(CMainIni::GetRecordPlanAlarmRecordDelayTime(), 120);
    }

    void reserveAboveEveryFreeSpaceAsksFirst_data()
    {
        QTest::addColumn<int>("reserve");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        // The largest free space is the 10 GB of the system volume, which counts here although it
        // cannot be chosen. With 9 no question is asked, and the queued "No" has no effect.
        QTest::newRow("below one volume's free space") << 9 << 1 << false << true;
        // Equal already counts as too much: a reserve of 10 against 10 GB free asks.
        QTest::newRow("equal to the largest free space, no") << 10 << 1 << true << false;
        QTest::newRow("above all, yes") << 11 << 0 << true << true;
        QTest::newRow("above all, no") << 11 << 1 << true << false;
    }
    void reserveAboveEveryFreeSpaceAsksFirst()
    {
        QFETCH(int, reserve);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        CRecordPlanDiskSetWidget tab;
        tab.show();
        tab.reserveBox()->setValue(reserve);
        TestSeam::queueQuestionAnswers({answer});
        UserTest::takeNotices();
        QTest::mouseClick(tab.okButton(), Qt::LeftButton);
        const QStringList notices = UserTest::takeNotices();
        // The recorded notice has more text around the question, so it is matched as a substring.
        QCOMPARE(notices.filter("The space is more than every disk space!Sure to Save?").size(), asked ? 1 : 0);
        QCOMPARE(notices.contains("Save Success"), saved);
        // The key is missing for a new user, so its presence shows that a save took place; after
        // "No" nothing is written.
        QCOMPARE(CIniFile(CMainIni::userIniPath()).contains("RecordPlan/DiskReserveSpace"), saved);
    }

    void noVolumeAtAllAsksBeforeSaving()
    {
        // Replaces the list from init() with an empty one before the tab reads it.
        CVolumeProbe::setFakeVolumesForTest({}, volume("system"));
        CRecordPlanDiskSetWidget tab;
        tab.show();
        QCOMPARE(tab.model()->rowCount(), 0);
        // Even the smallest reserve asks here, because without volumes there is no free space
        // above 0.
        tab.reserveBox()->setValue(0);
        TestSeam::queueQuestionAnswers({1});
        UserTest::takeNotices();
        QTest::mouseClick(tab.okButton(), Qt::LeftButton);
        QCOMPARE(UserTest::takeNotices().filter("Sure to Save?").size(), 1);
        QVERIFY(!CIniFile(CMainIni::userIniPath()).contains("RecordPlan/DiskNo"));
    }
};

ZORVIK_TEST(tst_CRecordPlanDiskSetWidget)

} // namespace tst_crecordplandisksetwidget_cpp
#include "tst_crecordplandisksetwidget.moc"
