/*
 * Runs the alarm configuration page against a fixture that holds its own settings file, sound log
 * and simulated devices. Settings travel from CMainIni into the form when it is shown and back
 * only when Apply is clicked, so tests store values before showPage() and read keys after apply().
 * One table, kRows, ties each form row to its widgets, sound file and keys, and its index is also
 * used for labels and Play buttons.
 */
#include "alarmsfixture.h"
#include "queuedspy.h"
#include "testregistry.h"

#include "alarms/calarmconfigwidget.h"
#include "alarms/calarmglobalconfigwidget.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "kestrinsim.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace tst_calarmconfigwidget_cpp {

using namespace AlarmsTest;

namespace {
// type, sound, file, browse and play are names of widgets; the two keys are entries below
// AlarmGlobal/ in the settings file, and fileName is the sound without its folder.
struct RowNames
{
    const char *type, *sound, *file, *browse, *play, *fileName, *receptionKey, *soundKey;
};
// The order is part of the data: index i must be the same row here, in kLabels and among the
// form's Play buttons. Nothing checks this at compile time, so a new row has to go to the same
// place in each.
const RowNames kRows[] = {
    {"checkBoxEnableMotionDetect", "checkBoxEnableMDSound", "lineEditSoundFileMD", "toolButtonBrowseMotion",
     "toolButtonPlayMDSound", "motion.wav", "MotionDetect", "SoundMD"},
    {"checkBoxBlindDetect", "checkBoxBDSound", "lineEditSoundFileBD", "toolButtonBrowseMasking",
     "toolButtonPlayBDSound", "cover.wav", "BlindDetect", "SoundBD"},
    {"checkBoxEnableVideoLoss", "checkBoxEnableVLSound", "lineEditSoundFileVL", "toolButtonBrowseVideoLoss",
     "toolButtonPlayVLSound", "lost.wav", "VideoLoss", "SoundVL"},
    {"checkBoxEnableIOAlarm", "checkBoxEnableIOASound", "lineEditSoundFileIOA", "toolButtonBrowseIOAlarm",
     "toolButtonPlayIOASound", "outAlarm.wav", "IOAlarm", "SoundIOAlarm"},
    {"checkBoxEnableVideoAnalyse", "checkBoxEnableVASound", "lineEditSoundFileVA", "toolButtonBrowseVAAlarm",
     "toolButtonPlayVASound", "analyze.wav", "VAalarm", "SoundVA"},
    {"checkBoxEnableHumanDetect", "checkBoxEnableHumanDetectSound", "lineEditSoundFileHumanDetect",
     "toolButtonBrowseHumanDetect", "toolButtonPlayHumanDetectSound", "humanDetect.wav", "HumanDetect",
     "SoundHumanDetect"},
    {"checkBoxEnableFaceDetect", "checkBoxEnableFDSound", "lineEditSoundFileFD", "toolButtonBrowseFDAlarm",
     "toolButtonPlayFDSound", "facedetect.wav", "FaceDetect", "SoundFD"},
    {"checkBoxEnableDiskFull", "checkBoxEnableDFSound", "lineEditSoundFileDF", "toolButtonBrowseDFAlarm",
     "toolButtonPlayDFSound", "diskfull.wav", "DiskFull", "SoundDF"},
    {"checkBoxEnableDiskError", "checkBoxEnableDESound", "lineEditSoundFileDE", "toolButtonBrowseDEAlarm",
     "toolButtonPlayDESound", "diskerror.wav", "DiskError", "SoundDE"},
};
const QStringList kLabels = {"Motion Detect", "Camera Masking", "Video Loss",  "IO Alarm",  "Video Analyse",
                             "Human Detect",  "Face Detect",    "Disk Full",   "Disk Error"};
} // namespace

// The alarm configuration page: its one tab, the switches it loads on show
// and writes on Apply, and the sounds it plays.
class tst_CAlarmConfigWidget : public QObject
{
    Q_OBJECT
    Fixture m_fixture;
    // Held by pointer so that a test can destroy the page and build another one on the same
    // settings.
    std::unique_ptr<CAlarmConfigWidget> m_page;

    CAlarmGlobalConfigWidget *global() const { return m_page->globalConfig(); }
    // Searches by object name at any depth and gives null for an unknown name, which
    // formRowsAndHiddenFields checks first for the type boxes.
    QCheckBox *box(const char *name) const { return global()->findChild<QCheckBox *>(QLatin1String(name)); }
    QLineEdit *field(const char *name) const { return global()->findChild<QLineEdit *>(QLatin1String(name)); }
    // The form's buttons carry the style sheet's common name; the row order is
    // the form's (Browse, then Play, per row).
    QToolButton *playButton(int row) const
    {
        return findButton(QStringLiteral("Play"), row);
    }
    // Counts the buttons with this text in the order of the form's children, hidden ones included,
    // so a row number does not shift with visibility. An index past the end gives null.
    QToolButton *findButton(const QString &text, int index = 0) const
    {
        QList<QToolButton *> found;
        for (QToolButton *b : global()->findChildren<QToolButton *>())
            if (b->text() == text)
                found << b;
        return found.value(index);
    }
    void showPage()
    {
        // Replaces a page that is still there. The form takes its values when it is shown, so
        // settings a test wants to see must be stored before this call.
        m_page = std::make_unique<CAlarmConfigWidget>();
        m_page->resize(1100, 700);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    void apply()
    {
        // Clicks the real button, so the test covers the way from the button to the settings file.
        QTest::mouseClick(findButton("Apply"), Qt::LeftButton);
    }

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        // The page goes first, while the fixture it works on still stands.
        m_page.reset();
        m_fixture.tearDown();
    }

    void pageHoldsOneTab()
    {
        showPage();
        QCOMPARE(m_page->objectName(), QString("MainWidget_AlarmConfigWidget"));
        QTabWidget *tabs = m_page->tabWidget();
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("Global Config"));
        QCOMPARE(tabs->widget(0), global());
        QCOMPARE(global()->objectName(), QString("AlarmGlobal"));
        QCOMPARE(m_page->layout()->contentsMargins(), QMargins(20, 10, 20, 10));
    }

    void formRowsAndHiddenFields()
    {
        showPage();
        for (int i = 0; i < 9; ++i) {
            QCheckBox *type = box(kRows[i].type);
            QVERIFY2(type, kRows[i].type);
            QCOMPARE(type->text(), kLabels[i]);
            QCOMPARE(box(kRows[i].sound)->text(), QString("Sound"));
            QLineEdit *file = field(kRows[i].file);
            QVERIFY(file->isReadOnly());
            QCOMPARE(file->size(), QSize(400, 25));
            // The folder is the same for the nine rows; only the file name comes from the table.
            QCOMPARE(file->text(), QString("/sound/English/") + kRows[i].fileName);
            QToolButton *play = playButton(i);
            QVERIFY(play->isVisible());
            QCOMPARE(play->size(), QSize(80, 25));
            QCOMPARE(play->objectName(), QString("CommonToolButton"));
        }
        // Nine Browse buttons, none shown; alarm recording is not offered.
        QList<QToolButton *> browse;
        for (QToolButton *b : global()->findChildren<QToolButton *>())
            if (b->text() == "Browse")
                browse << b;
        QCOMPARE(browse.size(), 9);
        for (QToolButton *b : browse)
            QVERIFY(b->isHidden());
        for (const char *name : {"checkBoxAlarmRecord"})
            QVERIFY(box(name)->isHidden());
        for (const char *name : {"lineEditPreRecord", "lineEditAlarmAddress", "lineEditAlarmID"})
            QVERIFY(field(name)->isHidden());
        // Disabled here because alarm recording is off;
        // storedPreRecordAndAlarmRecordAreWrittenBack finds it enabled once that is on.
        QVERIFY(!field("lineEditPreRecord")->isEnabled());
        QVERIFY(global()->findChild<QFrame *>("LinkFrame")->isHidden());
        for (const char *name : {"label", "label_2", "label_AlarmAdd", "label_AlarmID"})
            QVERIFY(global()->findChild<QLabel *>(name)->isHidden());
        QCOMPARE(findButton("Apply")->size(), QSize(80, 30));
    }

    void noKeysShowUntickedAndApplyWritesFalse()
    {
        // Makes sure the key is really absent, so the unticked boxes below come from the default
        // and not from a stored false.
        QVERIFY(!m_fixture.programKeys().contains("AlarmGlobal/MotionDetect"));
        showPage();
        for (const QCheckBox *b : global()->findChildren<QCheckBox *>())
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        // Recording must be on before Apply, or the notice would not be in the list compared next.
        TestSeam::recordNotices(true);
        apply();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Success!"});
        const QMap<QString, QString> keys = m_fixture.programKeys();
        int switches = 0;
        for (const RowNames &row : kRows) {
            // Each row must have written both of its keys. An absent key would read as an empty
            // text, so contains() is checked first to name the one that is missing.
            for (const char *key : {row.receptionKey, row.soundKey}) {
                const QString name = QString("AlarmGlobal/") + key;
                QVERIFY2(keys.contains(name), qPrintable(name));
                QCOMPARE(keys.value(name), QString("false"));
                ++switches;
            }
        }
        // Nine rows with two keys each; the count guards against a table that has lost a row.
        QCOMPARE(switches, 18);
        QCOMPARE(keys.value("AlarmGlobal/AlarmRecord"), QString("false"));
        QCOMPARE(keys.value("AlarmGlobal/PreRecordTime"), QString("0"));
    }

    void applyWritesEachRowToItsOwnKeys_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("sound");
        // Two cases per row, one for receiving the alarm and one for its sound, named after the
        // file, such as "cover.wav sound".
        for (int i = 0; i < 9; ++i) {
            QTest::addRow("%s reception", kRows[i].fileName) << i << false;
            QTest::addRow("%s sound", kRows[i].fileName) << i << true;
        }
    }
    void applyWritesEachRowToItsOwnKeys()
    {
        QFETCH(int, row);
        QFETCH(bool, sound);
        showPage();
        // Ticks a single box of the eighteen. Exactly one key may then be true, so two rows with
        // swapped or shared keys are caught, which ticking all of them would hide.
        box(sound ? kRows[row].sound : kRows[row].type)->setChecked(true);
        apply();
        const QMap<QString, QString> keys = m_fixture.programKeys();
        for (int i = 0; i < 9; ++i) {
            // For row 2 with sound set, SoundVL must be true, VideoLoss false, and both keys of
            // each other row false.
            const bool on = i == row;
            QCOMPARE(keys.value(QString("AlarmGlobal/") + kRows[i].receptionKey),
                     QString(on && !sound ? "true" : "false"));
            QCOMPARE(keys.value(QString("AlarmGlobal/") + kRows[i].soundKey), QString(on && sound ? "true" : "false"));
        }
        // A fresh read of the file shows the same on the next page.
        CMainIni::resetForTest();
        // Names the world's folder again after the reset, so that the new read goes to the file
        // Apply has just written.
        CMainIni::setProgramDirOverride(m_fixture.world().path());
        m_page.reset();
        showPage();
        QVERIFY(box(sound ? kRows[row].sound : kRows[row].type)->isChecked());
        QVERIFY(!box(sound ? kRows[row].type : kRows[row].sound)->isChecked());
    }

    void storedPreRecordAndAlarmRecordAreWrittenBack()
    {
        // Both values are stored before the page exists. Their widgets are hidden, but they are
        // still loaded, and Apply writes them back, so a stored 7 must not turn into 0.
        CMainIni::EnableAlarmRecord(true);
        CMainIni::SetPreRecordTime(7);
        showPage();
        QVERIFY(box("checkBoxAlarmRecord")->isChecked());
        QVERIFY(field("lineEditPreRecord")->isEnabled());
        QCOMPARE(field("lineEditPreRecord")->text(), QString("7"));
        apply();
        QVERIFY(CMainIni::isEnableAlarmRecord());
        QCOMPARE(CMainIni::GetPreRecordTime(), 7);
        QCOMPARE(m_fixture.programKeys().value("AlarmGlobal/PreRecordTime"), QString("7"));
        // The field takes 0 to 10 seconds.
        field("lineEditPreRecord")->setText("10");
        // setText() takes a text whatever the validator says, so the range shows only in
        // hasAcceptableInput(): 10 is the last value accepted, 11 the first refused.
        QVERIFY(field("lineEditPreRecord")->hasAcceptableInput());
        field("lineEditPreRecord")->setText("11");
        QVERIFY(!field("lineEditPreRecord")->hasAcceptableInput());
    }

    void changesWithoutApplyAreLostOnTheNextShow()
    {
        CMainIni::EnableMotionDetect(true);
        showPage();
        QVERIFY(box("checkBoxEnableMotionDetect")->isChecked());
        box("checkBoxEnableMotionDetect")->setChecked(false);
        // Hiding and showing the tabs gives the form a new show event, and with it a fresh load of
        // the settings, while the page object stays the same.
        m_page->tabWidget()->hide(); // the operator leaves the page
        m_page->tabWidget()->show();
        // The setting is still true, so unticking alone wrote nothing, and the box ticked again
        // below was loaded from it.
        QVERIFY(CMainIni::isEnableMotionDetect());
        QVERIFY(box("checkBoxEnableMotionDetect")->isChecked());
    }

    void tickingMotionLetsMotionAlarmsIn()
    {
        // init has already set up a world; it is taken down so that this test can start again with
        // the test catalogue, before a page exists.
        m_fixture.tearDown();
        QVERIFY(m_fixture.setUp(ZorvikTest::SimWorld::TestCatalogue));
        const long nvr = ZorvikTest::SimWorld::addDevice(0, "10.0.0.10", "secret");
        QVERIFY(nvr > 0);
        showPage();
        QStandardItemModel *list = alarmModel();

        // Off: the alarm never reaches the list.  An alarm of a type that is
        // on behind it shows the first has been dropped, not delayed.
        CMainIni::EnableBlindDetect(true);
        // The motion alarm is raised first and the blind one second, so the arrival of the second
        // marks the point by which the first should have come.
        QVERIFY(KestrinSim_RaiseAlarm(nvr, 0, AlarmType_Motion, 0, 0) >= 0);
        QVERIFY(KestrinSim_RaiseAlarm(nvr, 0, AlarmType_Blind, 0, 0) >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 1, 10000);
        QCOMPARE(list->item(0, 2)->text(), QString("Video Blind Happen "));

        box("checkBoxEnableMotionDetect")->setChecked(true);
        box("checkBoxBDSound")->setChecked(false);
        // Ticking alone changes nothing for incoming alarms; the switch counts from Apply on, so
        // the alarm is raised after it.
        apply();
        QVERIFY(KestrinSim_RaiseAlarm(nvr, 0, AlarmType_Motion, 0, 0) >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 2, 10000);
        // Row 1, because the new alarm goes below the blind one. Column 2 holds the event and
        // column 4 the device it came from.
        QCOMPARE(list->item(1, 2)->text(), QString("Motion Detect Happen "));
        QCOMPARE(list->item(1, 4)->text(), QString("dev 10.0.0.10"));
    }

    void playSoundsTheRowsFileWhateverTheSoundBox()
    {
        showPage();
        // Confirms that the sound switch is off, so the sound that follows owes nothing to it. Row
        // 2 is Video Loss.
        QVERIFY(!box("checkBoxEnableVLSound")->isChecked());
        QTest::mouseClick(playButton(2), Qt::LeftButton);
        QCOMPARE(m_fixture.sounds, QStringList{"play /sound/English/lost.wav"});

        // Every row plays its own file.
        m_fixture.sounds.clear();
        QStringList expected;
        for (int i = 0; i < 9; ++i) {
            QTest::mouseClick(playButton(i), Qt::LeftButton);
            expected << QString("play /sound/English/") + kRows[i].fileName;
        }
        // The Video Loss row was sounding: its second press restarts it.
        expected.insert(2, "stop /sound/English/lost.wav");
        // Eight rows add one "play" each. Row 2 adds "stop" and then "play", and since rows 0 and
        // 1 come before it, its "stop" stands at index 2. Starting another row's sound stops none
        // that is already playing.
        QCOMPARE(m_fixture.sounds, expected);
    }

    void browseChoosesAFileUntilTheNextShow()
    {
        showPage();
        // Each Browse takes one answer from the front of the queue. The empty one stands for a
        // cancelled dialog and must leave the field as it was.
        TestSeam::queueFileChoices({QString(), "/mine/bell.wav"});
        // The slot is called by name because its button is hidden and cannot be clicked. The
        // result is checked, as a renamed slot would fail only at run time.
        QVERIFY(QMetaObject::invokeMethod(global(), "onBrowseSoundDE"));
        QCOMPARE(field("lineEditSoundFileDE")->text(), QString("/sound/English/diskerror.wav")); // cancelled
        QVERIFY(QMetaObject::invokeMethod(global(), "onBrowseSoundDE"));
        QCOMPARE(field("lineEditSoundFileDE")->text(), QString("/mine/bell.wav"));
        // Row 8 is Disk Error: Play uses the text now in the field, not the file the row started
        // with.
        QTest::mouseClick(playButton(8), Qt::LeftButton);
        QCOMPARE(m_fixture.sounds, QStringList{"play /mine/bell.wav"});
        // Showing the form again reloads the field, and the standard file returns: a chosen file
        // lasts only while the form stays shown.
        global()->hide();
        global()->show();
        QCOMPARE(field("lineEditSoundFileDE")->text(), QString("/sound/English/diskerror.wav"));
    }
};

ZORVIK_TEST(tst_CAlarmConfigWidget)

} // namespace tst_calarmconfigwidget_cpp
#include "tst_calarmconfigwidget.moc"
