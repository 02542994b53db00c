/*
 * Checks how CMainIni loads, corrects, derives and stores the program's settings, and how CIniFile
 * changes single keys without disturbing the rest of a file. A test typically writes a config.ini
 * into its temporary folder, loads it through initData or a getter, and compares the values or the
 * bytes left in the file. CMainIni keeps its state in statics, so init and cleanup reset it
 * together with the overrides for the program folder, the screen and the caption height. Overrides
 * and files have to be in place before initData, because scale and sizes are worked out from them
 * during the load.
 */
#include "testregistry.h"

#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/platform/platformmetrics.h"
#include "core/testseam.h"
#include "shell/fancymessagebox.h"
#include "shell/startupnotices.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <thread>

namespace tst_cmainini_cpp {

// QTest calls init and cleanup around each row of a data-driven test, so rows do not see the files
// or settings of the row before.
class tst_CMainIni : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString iniPath() const { return m_dir->path() + "/config.ini"; }
    // Without a path the program's own config.ini is replaced. QFile creates no folders, so a test
    // that writes a user's file makes the folder first. The file is closed on return, and the
    // caller can load it at once.
    void writeFile(const QByteArray &content, const QString &path = {})
    {
        QFile f(path.isEmpty() ? iniPath() : path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // An absent file gives the same empty result as an empty one, so tests that care about the
    // difference ask QFile::exists. The file is opened without text mode, which keeps the bytes of
    // the line ends as they are.
    QByteArray readFile() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Group/key pairs in the file, lower-cased.
    QStringList keysInFile() const
    {
        // QSettings serves as an independent reader of what CIniFile wrote. The keys are
        // lower-cased because the spelling of the groups varies, and sorted so that two lists can
        // be compared directly.
        QSettings s(iniPath(), QSettings::IniFormat);
        QStringList keys;
        for (const QString &k : s.allKeys())
            keys << k.toLower();
        keys.sort();
        return keys;
    }

private slots:
    void init()
    {
        // Assigning the new folder destroys the previous test's QTemporaryDir and with it that
        // folder's files.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        // A fixed screen and caption make the results independent of the machine. At 1920x1080 the
        // automatic scale is 1.0, so tests that set no other screen see sizes without scaling.
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1920, 1080));
        PlatformMetrics::setCaptionHeightOverride(0);
    }
    void cleanup()
    {
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
        PlatformMetrics::setCaptionHeightOverride(0);
    }

    // initData is not called here: the getters load the settings on first use. That load also
    // fills the members read directly, such as _CloudName, which is empty before it and "CloudID"
    // after it.
    void defaultsWithoutFile()
    {
        QCOMPARE(CMainIni::currentThemeName(), QString("default"));
        QCOMPARE(CMainIni::_nSearchDeviceTime, 6);
        QCOMPARE(CMainIni::GetAutoCaptureTime(), 60);
        QCOMPARE(CMainIni::DeviceDefaultPort(), QString("34567"));
        QCOMPARE(CMainIni::DeviceDefaultVendor(), QString("Qelt"));
        QCOMPARE(CMainIni::DeviceDefaultUser(), QString("admin"));
        QCOMPARE(CMainIni::currentLanguage(), QLocale::system().name());
        QCOMPARE(CMainIni::currentGUIFont(), QString("Microsoft YaHei"));
        QCOMPARE(CMainIni::currentGUIFontSize(), 10);
        QCOMPARE(CMainIni::minimizeSize(), QSize(1080, 720));
        QCOMPARE(CMainIni::lastSize(), QSize(0, 0)); // no stored size: the start-up chooses
        QVERIFY(CMainIni::isShowTheme());
        QVERIFY(CMainIni::isShowWizard());
        QVERIFY(!CMainIni::isHasFrame());
        QVERIFY(CMainIni::isShowAlarmTips());
        QCOMPARE(CMainIni::_CloudName, QString("CloudID"));
        QCOMPARE(CMainIni::GetModifyStartIp(), 101);
        QCOMPARE(CMainIni::GetModifyEndIp(), 255);
        QCOMPARE(CMainIni::GetFluencyLevel(), 4);
        QCOMPARE(CMainIni::GetAlarmInfoNum(), 30000);
        QCOMPARE(CMainIni::GetRecordPlanFilePacketTime(), 60);
        QVERIFY(CMainIni::GetRecordPlanOverWrite());
        sUserinfo user;
        CMainIni::currentUser(user);
        QCOMPARE(user.username, QString("admin"));
        QCOMPARE(user.accountType, 0);
        // Reading never creates a file.
        QVERIFY(!QFile::exists(iniPath()));
        QVERIFY(!QFile::exists(m_dir->path() + "/data"));
    }

    // A damaged program settings file is kept aside whole, the settings
    // start from their defaults and the operator is told in a box that
    // waits for the main window and stays until acknowledged (not in a
    // passing strip over the login); a sound file with comments, a
    // byte-order mark and a continued value is read as it is.
    void damagedProgramFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("damaged");
        // The length is given because the content holds a zero byte, at which a constructor taking
        // only the pointer would stop after two bytes. It is 4 + 19 + 1 + 16 + 1 = 41 for the odd
        // bytes, the group line, its line end, the key line and its line end.
        QTest::addRow("bytes no editor writes")
            << QByteArray("\x13\x9c\x00\xfe[DefaultDeviceInfo]\nDefaultPort=8000\n", 41) << true;
        QTest::addRow("control bytes in a line")
            << QByteArray("\x8f\xa2\x11\xc3 garbage\n[DefaultDeviceInfo]\nDefaultPort=8000\n") << true;
        // These are the features that could be mistaken for damage: a byte-order mark, both
        // comment signs and a value continued after a backslash.
        QTest::addRow("sound, written by hand")
            << QByteArray("\xEF\xBB\xBF; made by hand\n# note\n[DefaultDeviceInfo]\nDefaultPort=8000\n"
                          "[AlarmGlobal]\nAlarmSet=one,\\\n two\n")
            << false;
    }
    void damagedProgramFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, damaged);
        writeFile(content);
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        StartupNotices::reset();
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        // A failed check returns from the test at once. The guard still clears the queues and the
        // environment variable, which would otherwise answer boxes in later tests.
        const auto stopRecording = qScopeGuard([] {
            TestSeam::clearQueues();
            StartupNotices::reset();
            qunsetenv("ZORVIK_TEST_AUTOANSWER");
        });
        CMainIni::initData();
        const QStringList aside = QDir(m_dir->path()).entryList({"config.ini.damaged-*"}, QDir::Files);
        if (!damaged) {
            QVERIFY(aside.isEmpty());
            QCOMPARE(readFile(), content);
            QCOMPARE(CMainIni::DeviceDefaultPort(), QString("8000"));
            // A notice could still be waiting in the event queue, so events are processed before
            // the list is expected to be empty.
            QCoreApplication::processEvents();
            QCOMPARE(TestSeam::recordedNotices(), QStringList());
            return;
        }
        QCOMPARE(aside.size(), 1);
        const QString copy = m_dir->path() + "/" + aside.first();
        {
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
        // The file was moved, not copied. The port is the default although the damaged content
        // holds a readable DefaultPort=8000: nothing is picked out of a damaged file.
        QVERIFY(!QFile::exists(iniPath()));
        QCOMPARE(CMainIni::DeviceDefaultPort(), QString("34567"));
        QTRY_COMPARE(TestSeam::recordedNotices().size(), 1);
        const QString told = TestSeam::recordedNotices().first();
        // The notice has to name the settings file and its copy, so that the operator can find the
        // old settings, and say that defaults are in use.
        QVERIFY2(told.contains(iniPath()) && told.contains(aside.first()) && told.contains("defaults"),
                 qPrintable(told));
        // Nothing passes over the login dialog meanwhile.
        QCoreApplication::processEvents();
        QVERIFY(!FancyMessageBox::Instance()->isVisible());
        QCOMPARE(TestSeam::recordedNotices().size(), 1);
        {
            QWidget mainWindow;
            mainWindow.show();
            StartupNotices::showOver(&mainWindow);
            // The same text is recorded twice: first when the notice is raised during the load,
            // and again as a warning box once a main window is there to show it over.
            QTRY_COMPARE(TestSeam::recordedNotices().size(), 2);
            QCOMPARE(TestSeam::recordedNotices().last(), "warning: [Prompt] " + told);
        }
        // The next save starts a new file; the copy stays as it was.
        CMainIni::saveData();
        QVERIFY(QFile::exists(iniPath()));
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }

    void startValuesBeforeLoad()
    {
        // Members read directly before any load still hold the start values.
        CMainIni::resetForTest();
        QCOMPARE(CMainIni::_CloudName, QString());
        QCOMPARE(CMainIni::userDir(), m_dir->path() + "/data/users/admin");
    }

    // The whole key list is compared, so a key too many fails as well as one too few. A setting
    // newly added to saveData has to be added here and to the count: 15 keys for the window and
    // language plus 25 for alarms make 40. Settings that are read but not saved this way, such as
    // the font, must not appear.
    void saveWritesExactlyTheSavedKeys()
    {
        CMainIni::initData();
        CMainIni::saveData();
        const QStringList expected = [] {
            QStringList k{"gui/showtheme", "gui/theme", "gui/width", "gui/height", "gui/hasframe",
                          "gui/windowstatus", "local/language", "gui/showwizard", "gui/wizardwaittime",
                          "gui/showbitrate", "gui/forbidchange", "gui/autocapture", "gui/autocapturetime",
                          "gui/customzoom", "gui/zoommultiple"};
            for (const char *a : {"MotionDetect", "SoundMD", "VideoLoss", "SoundVL", "BlindDetect", "SoundBD",
                                  "IOAlarm", "SoundIOAlarm", "VAalarm", "SoundVA", "DiskFull", "FaceDetect",
                                  "SoundDF", "SoundFD", "SoundDE", "DiskError", "HumanDetect", "SoundHumanDetect",
                                  "SoundFileMD", "SoundFileVL", "SoundFileBD", "SoundFileIOAlarm",
                                  "SoundFileVAalarm", "AlarmRecord", "PreRecordTime"})
                k << QString("alarmglobal/%1").arg(a).toLower();
            k.sort();
            return k;
        }();
        QCOMPARE(expected.size(), 40);
        QCOMPARE(keysInFile(), expected);
        const QByteArray text = readFile();
        QVERIFY(text.contains("showtheme=true"));
        QVERIFY(text.contains("hasframe=false"));
        // One [GUI] group even though the first key saved is spelled "Gui/".
        QCOMPARE(text.count("[GUI]"), 1);
        QVERIFY(!text.contains("[Gui]"));
    }

    void caseInsensitiveLookupKeepsSpelling()
    {
        // Group and keys are spelled unlike the program's own spelling. They have to be found all
        // the same, and the later write has to replace the THEME line where it stands instead of
        // adding a second key or group.
        writeFile("[gui]\nTHEME=night\nSHOWTHEME=false\n[LOCAL]\nLANGUAGE=SimpChinese\n");
        QCOMPARE(CMainIni::currentThemeName(), QString("night"));
        QVERIFY(!CMainIni::isShowTheme());
        QCOMPARE(CMainIni::currentLanguage(), QString("SimpChinese"));
        QCOMPARE(CMainIni::currentLocal().language(), QLocale::Chinese);
        CMainIni::setThemeName("day");
        const QByteArray text = readFile();
        QVERIFY2(text.contains("THEME=day"), text);
        QVERIFY(!text.contains("theme=day"));
        QCOMPARE(text.count("[gui]"), 1);
        QVERIFY(!text.contains("[GUI]"));
    }

    // saveData is never called: the setters write to the file themselves, and the second load
    // proves it. Step 3 gives a scale of 1 + 3 * 0.25 = 1.75.
    void setterWritesThroughAndReloadSees()
    {
        CMainIni::SetAutoCaptureTime(45);
        CMainIni::EnableCustomZoom(true);
        CMainIni::SetCustomZoom(3);
        QCOMPARE(CMainIni::GetAutoCaptureTime(), 45);
        CMainIni::initData();
        QCOMPARE(CMainIni::GetAutoCaptureTime(), 45);
        QCOMPARE(CMainIni::GetGuiScale(), 1.75f);
        QVERIFY(readFile().contains("CustomZoom=true"));
    }

    // The settings treat bad values differently. The fluency level is clamped to 1 to 7. A search
    // time outside 3 to 10 falls back to the default 6. An alarm count of 0 or less becomes 30000
    // and has no upper limit at 60000. The capture time does both: values above 6000 are cut to
    // 6000, values of 0 or less become 60.
    void normalisations_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("fluency 9") << "fluency" << 9 << 7;
        QTest::newRow("fluency 7") << "fluency" << 7 << 7;
        QTest::newRow("fluency 0") << "fluency" << 0 << 1;
        QTest::newRow("fluency -3") << "fluency" << -3 << 1;
        QTest::newRow("fluency 6") << "fluency" << 6 << 6;
        QTest::newRow("search 2") << "search" << 2 << 6;
        QTest::newRow("search 11") << "search" << 11 << 6;
        QTest::newRow("search 3") << "search" << 3 << 3;
        QTest::newRow("search 10") << "search" << 10 << 10;
        QTest::newRow("alarms -5") << "alarms" << -5 << 30000;
        QTest::newRow("alarms 0") << "alarms" << 0 << 30000;
        QTest::newRow("alarms 60000") << "alarms" << 60000 << 60000;
        QTest::newRow("capture 3000000") << "capture" << 3000000 << 6000;
        QTest::newRow("capture 6000") << "capture" << 6000 << 6000;
        QTest::newRow("capture 30") << "capture" << 30 << 30;
        QTest::newRow("capture 0") << "capture" << 0 << 60;
        QTest::newRow("capture -7") << "capture" << -7 << 60;
    }
    void normalisations()
    {
        QFETCH(QString, which);
        QFETCH(int, stored);
        QFETCH(int, expected);
        if (which == "fluency") {
            writeFile(QByteArray("[Local]\nFluencyLevel=") + QByteArray::number(stored) + "\n");
            QCOMPARE(CMainIni::GetFluencyLevel(), expected);
        } else if (which == "search") {
            writeFile(QByteArray("[Local]\nSearchDeviceTime=") + QByteArray::number(stored) + "\n");
            // The search time is read as a plain member, which loads nothing by itself, so the
            // load is asked for here.
            CMainIni::initData();
            QCOMPARE(CMainIni::_nSearchDeviceTime, expected);
        } else if (which == "capture") {
            writeFile(QByteArray("[GUI]\nAutoCaptureTime=") + QByteArray::number(stored) + "\n");
            CMainIni::initData();
            QCOMPARE(CMainIni::GetAutoCaptureTime(), expected);
        } else {
            // The alarm count comes from the user's file and not from the program's, so the folder
            // of the default user "admin" is needed first.
            QDir().mkpath(m_dir->path() + "/data/users/admin");
            writeFile(QByteArray("[System]\nMaxAlarmInfoNum=") + QByteArray::number(stored) + "\n",
                      m_dir->path() + "/data/users/admin/config.ini");
            QCOMPARE(CMainIni::GetAlarmInfoNum(), expected);
        }
    }

    // Each step adds a quarter to the scale, from step 0 for 1.0 to step 4 for 2.0. Without custom
    // zoom the step follows from the screen and a stored one is ignored; with it the stored step
    // counts, clamped to 0 to 4, so 8 gives 2.0 and -4 gives 1.0.
    void scale_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("storedStep");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("step");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << false << 0 << 1.0f << 0;
        QTest::newRow("2560x1440") << QSize(2560, 1440) << false << 0 << 1.5f << 2;
        QTest::newRow("3840x2160") << QSize(3840, 2160) << false << 0 << 2.0f << 4;
        QTest::newRow("2880x1800") << QSize(2880, 1800) << false << 0 << 2.0f << 4;
        QTest::newRow("1366x768") << QSize(1366, 768) << false << 0 << 1.0f << 0;
        QTest::newRow("auto overrides stored step") << QSize(1920, 1080) << false << 3 << 1.0f << 0;
        QTest::newRow("custom 3") << QSize(1920, 1080) << true << 3 << 1.75f << 3;
        QTest::newRow("custom 8 clamped") << QSize(1920, 1080) << true << 8 << 2.0f << 4;
        QTest::newRow("custom -4 clamped") << QSize(1920, 1080) << true << -4 << 1.0f << 0;
    }
    void scale()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, custom);
        QFETCH(int, storedStep);
        QFETCH(float, scale);
        QFETCH(int, step);
        PlatformMetrics::setPrimaryScreenSizeOverride(screen);
        writeFile(QByteArray("[GUI]\nCustomZoom=") + (custom ? "true" : "false") + "\nZoomMultiple="
                  + QByteArray::number(storedStep) + "\n");
        CMainIni::initData();
        QCOMPARE(CMainIni::GetGuiScale(), scale);
        QCOMPARE(CMainIni::GetStyleScale(), scale);
        QCOMPARE(CMainIni::GetZoomMultiple(), step);
    }

    // The base values are a font of 10, a title height of 35 and a minimum window of 1080x720,
    // each multiplied by the scale with the fraction cut off. The stored window size is scaled in
    // the same way and then held against the screen.
    void derivedSizes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("caption");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("titleHeight");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("last");
        // The title is 35 * 1.25 = 43.75, cut to 43, and the minimum 1080 * 1.25 = 1350 by 720 *
        // 1.25 = 900. The font is 11 and not the 12 that 10 * 1.25 alone would give: a caption
        // higher than 22 makes it smaller.
        QTest::newRow("font 10, caption 23, 1.25")
            << QByteArray("[GUI]\nCustomZoom=true\nZoomMultiple=1\nFontSize=10\n") << QSize(1920, 1080) << 23
            << 11 << 43 << QSize(1350, 900) << QSize(0, 0);
        QTest::newRow("font 10, caption 22, 1.0") << QByteArray("[GUI]\nFontSize=10\n") << QSize(1920, 1080) << 22
                                                  << 10 << 35 << QSize(1080, 720) << QSize(0, 0);
        QTest::newRow("caption 0 means 22") << QByteArray("[GUI]\nFontSize=10\n") << QSize(1920, 1080) << 0 << 10
                                            << 35 << QSize(1080, 720) << QSize(0, 0);
        // The fractions are cut, not rounded: 10 * 1.75 = 17.5 gives 17 and 35 * 1.75 = 61.25
        // gives 61.
        QTest::newRow("title 35 at 1.75")
            << QByteArray("[GUI]\nCustomZoom=true\nZoomMultiple=3\n") << QSize(3840, 2160) << 22 << 17 << 61
            << QSize(1890, 1260) << QSize(0, 0);
        // At 2.0 the minimum would be 2160x1440, more than the screen has. Three quarters of the
        // screen are used instead: 1920 * 0.75 = 1440 and 1080 * 0.75 = 810.
        QTest::newRow("minimum too big at 2.0")
            << QByteArray("[GUI]\nCustomZoom=true\nZoomMultiple=4\n") << QSize(1920, 1080) << 22 << 20 << 70
            << QSize(1440, 810) << QSize(0, 0);
        // The file holds the size without the scale, so 1280x800 becomes 1280 * 1.5 = 1920 by 800
        // * 1.5 = 1200. The factor 1.5 comes from the 2560x1440 screen.
        QTest::newRow("last 1280x800 at 1.5")
            << QByteArray("[GUI]\nwidth=1280\nheight=800\n") << QSize(2560, 1440) << 22 << 15 << 52
            << QSize(1620, 1080) << QSize(1920, 1200);
        // Only the width of 3000 exceeds the screen, yet both dimensions change: the result is the
        // whole screen, with the height going from 800 to 1080.
        QTest::newRow("last larger than screen")
            << QByteArray("[GUI]\nwidth=3000\nheight=800\n") << QSize(1920, 1080) << 22 << 10 << 35
            << QSize(1080, 720) << QSize(1920, 1080);
        // The stored fractions are cut before the scaling: 1097 * 1.75 = 1919.75 gives 1919 and
        // 685 * 1.75 = 1198.75 gives 1198, where the full fractions would have given 1920 and
        // 1200.
        QTest::newRow("fractional width at 1.75")
            << QByteArray("[GUI]\nCustomZoom=true\nZoomMultiple=3\nwidth=1097.14285714286\nheight=685.714285714286\n")
            << QSize(3840, 2160) << 22 << 17 << 61 << QSize(1890, 1260) << QSize(1919, 1198);
    }
    void derivedSizes()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, screen);
        QFETCH(int, caption);
        QFETCH(int, fontSize);
        QFETCH(int, titleHeight);
        QFETCH(QSize, minimum);
        QFETCH(QSize, last);
        PlatformMetrics::setPrimaryScreenSizeOverride(screen);
        PlatformMetrics::setCaptionHeightOverride(caption);
        writeFile(file);
        CMainIni::initData();
        QCOMPARE(CMainIni::currentGUIFontSize(), fontSize);
        QCOMPARE(CMainIni::_guiBoxDialogTitleHeight, titleHeight);
        QCOMPARE(CMainIni::minimizeSize(), minimum);
        QCOMPARE(CMainIni::lastSize(), last);
    }

    void lastSizeRoundTripsAtFractionalScale()
    {
        writeFile("[GUI]\nCustomZoom=true\nZoomMultiple=1\n");
        CMainIni::initData();
        // The setter writes the size to the file itself; the load that follows has no other source
        // for it.
        CMainIni::setLastSize(QSize(1367, 901));
        CMainIni::initData();
        // 1367 / 1.25 = 1093.6 is stored; reading it back as an integer would
        // give 0 and lose the size.
        QVERIFY(CMainIni::lastSize().width() >= 1366);
        // A pixel may be lost on the way: 901 / 1.25 = 720.8 is cut to 720 when read, and 720 *
        // 1.25 = 900. That is why the checks ask for at least one pixel less and not for equality.
        QVERIFY(CMainIni::lastSize().height() >= 900);
    }

    // Names are matched exactly, including their case, and a name without an entry gives English.
    // That holds for "Brazilian", "Suomi" and "Farsi" and also for locale names such as "de_DE".
    void languages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QLocale::Language>("language");
        QTest::newRow("English") << "English" << QLocale::English;
        QTest::newRow("SimpChinese") << "SimpChinese" << QLocale::Chinese;
        QTest::newRow("Portugal") << "Portugal" << QLocale::Portuguese;
        QTest::newRow("Brazilian") << "Brazilian" << QLocale::English;
        QTest::newRow("Suomi") << "Suomi" << QLocale::English;
        QTest::newRow("Farsi") << "Farsi" << QLocale::English;
        QTest::newRow("de_DE") << "de_DE" << QLocale::English;
        QTest::newRow("case matters") << "german" << QLocale::English;
    }
    void languages()
    {
        QFETCH(QString, name);
        QFETCH(QLocale::Language, language);
        QCOMPARE(CMainIni::languageOf(name), language);
    }

    // A sound path is kept only if its file exists at load time. The dropped path does not come
    // back from the old file either: the save writes the emptied value.
    void soundFilesThatAreMissingAreDropped()
    {
        const QString present = m_dir->path() + "/bell.wav";
        writeFile("");
        QFile bell(present);
        QVERIFY(bell.open(QIODevice::WriteOnly));
        bell.close();
        writeFile(QByteArray("[AlarmGlobal]\nSoundFileMD=") + present.toUtf8() + "\nSoundFileVL=" +
                  m_dir->path().toUtf8() + "/gone.wav\n");
        CMainIni::initData();
        QCOMPARE(CMainIni::GetSoundFileMD(), present);
        QCOMPARE(CMainIni::GetSoundFileVL(), QString());
        CMainIni::saveData();
        CIniFile ini(iniPath());
        // The default "x" tells an empty value from an absent key: an empty result means that the
        // key is in the file with nothing after it.
        QCOMPARE(ini.stringValue("AlarmGlobal/SoundFileVL", "x"), QString());
    }

    void alarmIdIsNotLoaded()
    {
        writeFile("[AlarmGlobal]\nAlarmID=42\n");
        CMainIni::initData();
        QCOMPARE(CMainIni::GetAlarmID(), QString());
    }

    void userRecordRoundTrip()
    {
        CMainIni::setUser("operator", "A1B2C3", 1);
        sUserinfo user;
        CMainIni::currentUser(user);
        QCOMPARE(user.username, QString("operator"));
        QCOMPARE(user.password, QString("A1B2C3"));
        QCOMPARE(user.accountType, 1);
        // The file is read directly, without saveData in between, so this shows that setUser
        // stores the three values at once.
        CIniFile ini(iniPath());
        QCOMPARE(ini.stringValue("Login/username"), QString("operator"));
        QCOMPARE(ini.stringValue("Login/password"), QString("A1B2C3"));
        QCOMPARE(ini.intValue("Login/type", 0), 1);
        // The per-user file follows the new user.
        QCOMPARE(CMainIni::userIniPath(), m_dir->path() + "/data/users/operator/config.ini");
    }

    // A user name becomes the name of a folder, so separators and the dot names have to be
    // replaced by something that stays one level below the users folder.
    void userNamesStayInsideTheUsersFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "../../etc";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("backslash") << "a\\..\\b";
    }
    void userNamesStayInsideTheUsersFolder()
    {
        QFETCH(QString, name);
        CMainIni::setUser(name, {}, 0);
        // This write creates the user's folder and file. It has to come before the paths are
        // compared, because Qt returns an empty canonical path for something that does not exist.
        CMainIni::SetMaxAlarmInfoNum(60000);
        const QString users = QDir(m_dir->path() + "/data/users").canonicalPath();
        const QString folder = QFileInfo(CMainIni::userDir()).canonicalFilePath();
        // The slash at the end matters: without it the users folder itself, or a neighbour whose
        // name merely begins the same way, would pass. The next check adds that the folder lies
        // directly in it.
        QVERIFY2(folder.startsWith(users + "/"), qPrintable(folder));
        QCOMPARE(QFileInfo(folder).dir().canonicalPath(), users);
        // Reading the value back shows that the getter maps the name to the same folder as the
        // setter. An ordinary name such as "alice" is used unchanged.
        QCOMPARE(CMainIni::GetAlarmInfoNum(), 60000);
        QCOMPARE(CMainIni::userDir("alice"), m_dir->path() + "/data/users/alice");
    }

    // An empty entry means the log folder below the user's folder, and asking for it also creates
    // it. The entry in the file stays empty, so the path is worked out anew and follows the
    // program folder and the user.
    void emptyLogExportPathGivesUserLogFolder()
    {
        QDir().mkpath(m_dir->path() + "/data/users/admin");
        writeFile("[Local]\nLogExportPath=\n", m_dir->path() + "/data/users/admin/config.ini");
        const QString path = CMainIni::GetLogExportPath();
        QCOMPARE(path, m_dir->path() + "/data/users/admin/log");
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(CIniFile(m_dir->path() + "/data/users/admin/config.ini").stringValue("Local/LogExportPath", "x"),
                 QString());
    }

    void fontFamilyInLocalCodePageDecodedOnce()
    {
        const QString family = QString::fromUtf8("微软雅黑");
        writeFile(QByteArray("[GUI]\nFont=") + LocalText::toLocal8(family) + "\n");
        CMainIni::initData();
        QCOMPARE(CMainIni::currentGUIFont(), family);
        // Asking again must not decode a second time.
        QCOMPARE(CMainIni::currentGUIFont(), family);
    }

    void writesChangeOnlyTheWrittenKeys_data()
    {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CRLF") << QByteArray("\r\n");
    }
    void writesChangeOnlyTheWrittenKeys()
    {
        QFETCH(QByteArray, eol);
        const QByteArray legacyFont = LocalText::toLocal8(QString::fromUtf8("宋体"));
        // The lines mix what a rewrite tends to lose: comments, a blank line, a line without any
        // key, a group the program does not know, spaces around the equals sign and a font name
        // that is not UTF-8.
        const QList<QByteArray> lines{"; desk settings, kept by hand",
                                      "[GUI]",
                                      "Font=" + legacyFont,
                                      "theme=night",
                                      "this line means nothing to the parser",
                                      "# another comment",
                                      "",
                                      "[Login]",
                                      "username=old",
                                      "autologin=true",
                                      "",
                                      "[Custom]",
                                      "Odd Key = spaced value"};
        // The joined text gets a line end after its last line as well, so the search below can
        // look for each line together with its end.
        writeFile(lines.join(eol) + eol);
        CMainIni::initData();
        // A login that remembers its password, then a normal close.
        CMainIni::setUser("op1", "A1B2C3", 0);
        CMainIni::setSavePassword(true);
        CMainIni::saveData();
        const QByteArray after = readFile();

        // Every line the program did not write is still there, byte for
        // byte and in its order; new keys only come in between.
        qsizetype from = 0;
        for (const QByteArray &line : lines) {
            if (line == "username=old")
                continue;
            const qsizetype at = after.indexOf(line + eol, from);
            QVERIFY2(at >= 0, line.constData());
            from = at + line.size() + eol.size();
        }
        // The line end in front keeps "showtheme=", which the save adds, from being counted as a
        // theme line.
        QCOMPARE(after.count(eol + "theme="), 1);
        QCOMPARE(after.count("[GUI]"), 1);
        QVERIFY(!after.contains("\n\n\n"));
        // Equal counts mean that each line end is a CRLF pair, so the lines added by the program
        // took over the style of the file.
        if (eol == "\r\n")
            QCOMPARE(after.count("\n"), after.count("\r\n"));
        CIniFile ini(iniPath());
        QCOMPARE(ini.stringValue("Login/username"), QString("op1"));
        QCOMPARE(ini.stringValue("Login/password"), QString("A1B2C3"));
        QVERIFY(ini.boolValue("Login/savepassword", false));
        QCOMPARE(ini.intValue("AlarmGlobal/PreRecordTime", -1), CMainIni::GetPreRecordTime());
        CMainIni::initData();
        // The font line was never rewritten, and its 8-bit bytes still decode to the same name
        // after the save.
        QCOMPARE(CMainIni::currentGUIFont(), QString::fromUtf8("宋体"));

        // Saving again with nothing changed changes nothing.
        CMainIni::saveData();
        QCOMPARE(readFile(), after);
    }

    // A value ending in an escaped backslash ("D:\\" is written "D:\\\\")
    // ends its line: the next key is a key of its own, to be replaced or
    // removed where it stands.  An odd backslash does join the next line.
    void keysAfterAnEscapedBackslash_data()
    {
        // In the file the first text ends in two backslashes, which stand for one, and the line is
        // complete. The third ends in a single one, which continues the value: S/path then reads
        // as "D:next=7" and the file has no key named next.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("joinedValue"); // what S/path reads when the line joins, else empty
        QTest::newRow("escaped backslash") << QByteArray("[S]\npath=D:\\\\\nnext=7\nlast=1\n") << QString();
        QTest::newRow("escaped, CRLF") << QByteArray("[S]\r\npath=D:\\\\\r\nnext=7\r\nlast=1\r\n") << QString();
        QTest::newRow("joined line") << QByteArray("[S]\npath=D:\\\nnext=7\nlast=1\n") << QString("D:next=7");
    }
    void keysAfterAnEscapedBackslash()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, joinedValue);
        writeFile(text);
        if (!joinedValue.isEmpty()) {
            // "next" belongs to the line before: writing it adds a line.
            QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("S/path").toString(), joinedValue);
            {
                // The object lives in a block of its own so that its change has reached the file
                // before QSettings opens it.
                CIniFile ini(iniPath());
                ini.setValue("S/next", 8);
            }
            QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("S/path").toString(), joinedValue);
            QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("S/next").toInt(), 8);
            return;
        }
        {
            CIniFile ini(iniPath());
            ini.setValue("S/next", 8);
        }
        QByteArray after = readFile();
        // One occurrence means that the old line was replaced; a writer that took the line for a
        // continuation would have added a second.
        QCOMPARE(after.count("next="), 1);
        QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value("S/next").toInt(), 8);
        {
            CIniFile ini(iniPath());
            // The key is given in upper case while the file spells it "next"; removal ignores case
            // just as reading does.
            ini.remove("S/NEXT");
            ini.setValue("S/last", 2);
        }
        after = readFile();
        QVERIFY2(!after.contains("next="), after.constData());
        QSettings s(iniPath(), QSettings::IniFormat);
        QVERIFY(!s.contains("S/next"));
        QCOMPARE(s.value("S/path").toString(), QString("D:\\"));
        QCOMPARE(s.value("S/last").toInt(), 2);
        // The removed line is gone together with its line end, and "last" was replaced where it
        // stood, so four line ends become three.
        QCOMPARE(after.count("\n"), text.count("\n") - 1);
    }

    // Many keys written at once into a file of many lines (the settings'
    // own save) land where a write of each alone would put them.
    void manyWritesInOneSync()
    {
        QByteArray text = "; kept\n[A]\n";
        for (int i = 0; i < 200; ++i)
            text += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
        text += "[B]\nx=1\n";
        writeFile(text);
        {
            // The changes are all made on one object, and the file is read after its block has
            // ended. They touch even keys, an odd one, the ends of two existing groups and a group
            // that is new.
            CIniFile ini(iniPath());
            for (int i = 0; i < 200; i += 2)
                ini.setValue(QString("a/K%1").arg(i), i * 10); // another case: the file's spelling stays
            ini.remove("A/k1");
            ini.setValue("B/y", 2);
            ini.setValue("C/z", 3);
            ini.setValue("C/w", 4);
            ini.setValue("A/new", 5);
        }
        const QByteArray after = readFile();
        QSettings s(iniPath(), QSettings::IniFormat);
        for (int i = 0; i < 200; ++i) {
            // Key 1 was removed and gives the default -1, even keys hold ten times their number,
            // and the other odd keys keep their old value: 4 gives 40, 5 gives 5.
            const int want = i == 1 ? -1 : i % 2 == 0 ? i * 10 : i;
            QCOMPARE(s.value(QString("A/k%1").arg(i), -1).toInt(), want);
        }
        QVERIFY(after.startsWith("; kept\n[A]\nk0=0\nk2=20\nk3=3\n"));
        // New keys go behind the last key of their group and not to the end of the file: "new"
        // follows k199 and stands before [B].
        QVERIFY(after.contains("k199=199\nnew=5\n[B]\nx=1\ny=2\n"));
        // A new group is appended after a blank line. Its keys come out in alphabetical order, w
        // before z, although z was set first.
        QVERIFY2(after.endsWith("y=2\n\n[C]\nw=4\nz=3\n"), after.right(40).constData());
        QCOMPARE(after.count("[A]"), 1);
        QCOMPARE(after.count("[C]"), 1);
    }

    // Settings files are read and written on more than one thread (the
    // library's callback thread reads the user's file after a login).  A
    // value written here reads back although another thread read or wrote
    // the same file meanwhile; each round races on a file not there yet.
    void writeBesideAnotherThread_data()
    {
        QTest::addColumn<bool>("otherWrites");
        QTest::addColumn<int>("rounds"); // a write lasts long and is met more often
        QTest::newRow("another thread reads") << false << 200;
        QTest::newRow("another thread writes another key") << true << 20;
    }
    void writeBesideAnotherThread()
    {
        QFETCH(bool, otherWrites);
        QFETCH(int, rounds);
        for (int round = 0; round < rounds; ++round) {
            // A fresh path for each round keeps the moment in which the file is first created
            // within the race.
            const QString path = m_dir->path() + QString("/round%1.ini").arg(round);
            std::atomic<int> passes{0};
            std::atomic<bool> stop{false};
            std::thread other([&] {
                // Each pass works with a temporary object that ends within the statement, so the
                // file is opened anew every time. The counter goes up only after the pass is
                // complete.
                while (!stop.load()) {
                    if (otherWrites)
                        CIniFile(path).setValue("Other/Pass", passes.load());
                    else
                        CIniFile(path).boolValue("Monitor/AutoStream", false);
                    ++passes;
                }
            });
            // Called at the end of the round and again by the guard, so it joins only a thread
            // that can still be joined.
            const auto finish = [&] {
                stop = true;
                if (other.joinable())
                    other.join();
            };
            // A failed check leaves the function at once, and destroying a std::thread that is
            // still joinable ends the whole program. The guard is declared after the thread and
            // therefore runs before its destructor.
            const auto finishOnFailure = qScopeGuard(finish);
            // Some passes before the write and some after it.
            const auto waitPasses = [&passes](int count) {
                // The limit of ten seconds turns a stuck thread into a failed check instead of a
                // test that never ends.
                QDeadlineTimer deadline(10000);
                while (passes.load() < count && !deadline.hasExpired())
                    QThread::yieldCurrentThread();
                return passes.load() >= count;
            };
            QVERIFY(waitPasses(1));
            CIniFile(path).setValue("Monitor/AutoStream", true);
            // One more pass would not be enough, because the pass running now may have begun
            // before the write. The second one lies wholly after it: with the count at 5, pass 6
            // may overlap and pass 7 cannot.
            QVERIFY(waitPasses(passes.load() + 2));
            finish();
            const CIniFile ini(path);
            QVERIFY2(ini.boolValue("Monitor/AutoStream", false), qPrintable(QString("round %1").arg(round)));
            // With a writing thread both keys must be present, so neither writer may drop the
            // other's key. With a reading one the key must be absent.
            QCOMPARE(ini.contains("Other/Pass"), otherWrites);
        }
    }

    // The file does not say how its bytes are encoded, so UTF-8 and the local 8-bit encoding both
    // have to be recognised from the bytes alone.
    void fontFamilyFromFile_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("family");
        QTest::newRow("UTF-8 with accents") << QString::fromUtf8("Liberation Sérif").toUtf8()
                                            << QString::fromUtf8("Liberation Sérif");
        QTest::newRow("UTF-8 Chinese") << QString::fromUtf8("微软雅黑").toUtf8() << QString::fromUtf8("微软雅黑");
        QTest::newRow("legacy 8-bit Chinese") << LocalText::toLocal8(QString::fromUtf8("宋体"))
                                              << QString::fromUtf8("宋体");
        QTest::newRow("ASCII") << QByteArray("DejaVu Sans") << QString("DejaVu Sans");
    }
    void fontFamilyFromFile()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, family);
        writeFile("[GUI]\nFont=" + raw + "\n");
        CMainIni::initData();
        QCOMPARE(CMainIni::currentGUIFont(), family);
        // The second call has to return the same name: the decoding happens once, and decoding an
        // already decoded name again would spoil it.
        QCOMPARE(CMainIni::currentGUIFont(), family);
    }

    void settingsFilesAndUserFolderAreOwnerOnly()
    {
        writeFile("[GUI]\ntheme=night\n");
        // The file starts out readable by group and others, so the check below shows that a write
        // narrows the rights of an existing file and not just those of a new one.
        QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                      | QFile::ReadOther));
        CMainIni::setThemeName("day");
        // Creates the user's file together with the folders above it, whose rights are checked
        // below.
        CMainIni::SetMaxAlarmInfoNum(100);
        const QString userFolder = m_dir->path() + "/data/users/admin";
        // Qt reports the rights of the current user in separate flags beside those of the owner.
        // They are masked out, so that the rest can be compared exactly and any right of group or
        // others makes it fail.
        const auto ownerOnly = [](const QString &path) {
            return QFileInfo(path).permissions()
                   & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        };
        QCOMPARE(ownerOnly(iniPath()), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(ownerOnly(userFolder + "/config.ini"), QFile::ReadOwner | QFile::WriteOwner);
        // Folders need the execute right in addition, because without it the owner could not enter
        // them. The call for the log export path is in the list because it creates the log folder
        // when asked.
        for (const QString &folder : {m_dir->path() + "/data", m_dir->path() + "/data/users", userFolder,
                                      CMainIni::GetLogExportPath()})
            QCOMPARE(ownerOnly(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(CMainIni::currentThemeName(), QString("day"));
    }
};

ZORVIK_TEST(tst_CMainIni)

} // namespace tst_cmainini_cpp
#include "tst_cmainini.moc"
