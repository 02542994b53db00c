/*
 * Exercises the general settings page from its widgets down to the two ini files, the library and
 * the autostart entry. A test writes the files first and then calls showPage(), because the page
 * loads its values when it is shown; afterwards it works the widgets, found by object name, and
 * reads the files and the recorded notices back. Settings for the whole program lie in config.ini
 * of the program folder, those of a user in that user's own ini file. Answers to questions and
 * folder choices are queued in TestSeam before the step that asks for them, and
 * KestrinSim_ForceResult() makes chosen library calls give a set answer. Apply stores the form,
 * while Default resets the form but stores only a few values.
 */
#include "sysconfigfixture.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/ini/cinifile.h"
#include "core/localtext.h"
#include "core/platform/autostart.h"
#include "core/security.h"
#include "settings/csysbaseconfig.h"
#include "kestrinsim.h"
#include "shell/maintabbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace tst_csysbaseconfig_cpp {

using namespace SysConfigTest;

namespace {
const QString kSuccess = QStringLiteral("Success!");
const QString kRestartQuestion = QStringLiteral("question: [Prompt] Do you want to restart this application immediately?");
// Ends with a line break so that further sections can be appended. English is offered even when
// there are no translation files, so the stored language is found in the list.
const QByteArray kEnglish = "[Local]\nlanguage=English\n";
} // namespace

class tst_CSysBaseConfig : public QObject
{
    Q_OBJECT

    Fixture m_fixture;
    std::unique_ptr<CSysBaseConfig> m_page;

    // Looks a widget up by type and object name. The callers use the pointer without checking it,
    // so the warning is what names the missing widget. With QWidget as the type it finds a widget
    // of whatever class, as the visibility test needs.
    template <class T>
    T *part(const char *name) const
    {
        T *w = m_page->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("no %s on the page", name);
        return w;
    }
    QCheckBox *box(const char *name) const { return part<QCheckBox>(name); }
    // The buttons are told apart by their text, because six of them share the object name
    // "CommonToolButton". Gives null when no button carries the text.
    QToolButton *button(const QString &text) const
    {
        for (QToolButton *b : m_page->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Name under which the autostart entry is set, read and removed.
    static QString app() { return QCoreApplication::applicationName(); }

    // Builds a new page and shows it, which loads the stored values. Files written after this call
    // are not seen until the page is hidden and shown again.
    void showPage()
    {
        m_page = std::make_unique<CSysBaseConfig>();
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    void apply()
    {
        // Starts a new list of notices before the click, so recordedNotices() afterwards holds
        // those of the latest Apply only, even when a test applies several times.
        TestSeam::recordNotices(true);
        QTest::mouseClick(button("Apply"), Qt::LeftButton);
    }
    // The states of the boxes, in the order given, as "1" and "0".
    QString states(const QStringList &names) const
    {
        QString s;
        for (const QString &name : names)
            s += box(name.toLatin1().constData())->isChecked() ? '1' : '0';
        return s;
    }

    // After a QCoreApplication::exit() the thread refuses to run event loops
    // until an application loop has run once.
    static void clearPendingQuit()
    {
        // The exit is queued before the loop starts, because exec() blocks. The loop therefore
        // returns as soon as it runs, and the thread accepts event loops again.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        // The page is destroyed while the fixture's folders and user still exist.
        m_page.reset();
        m_fixture.tearDown();
    }

    // --- the form ----------------------------------------------------------------------

    void languageList_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("languages");
        // A translation of Qt itself is known by its name, either the ending "_Qt" or the
        // beginning "qt_", and is not offered as a language.
        QTest::newRow("Qt files left out")
            << QStringList{"English.qm", "SimpChinese.qm", "SimpChinese_Qt.qm", "qt_ru.qm"}
            << QStringList{"English", "SimpChinese"};
        // The names come out sorted, Russian before SimpChinese, whatever the order of the files.
        // English has no file here and is added at the end; in the row above it has one and takes
        // its sorted place.
        QTest::newRow("English added last") << QStringList{"SimpChinese.qm", "Russian.qm", "QT_de.qm"}
                                            << QStringList{"Russian", "SimpChinese", "English"};
        QTest::newRow("no translations") << QStringList{} << QStringList{"English"};
        QTest::newRow("other files ignored") << QStringList{"notes.txt"} << QStringList{"English"};
    }
    void languageList()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, languages);
        for (const QString &f : files)
            QVERIFY(Fixture::writeFile(Fixture::programDir() + "/translations/" + f, "x"));
        // A folder that is named like a translation file. No row expects "Folder", so only real
        // files may become languages.
        QDir().mkpath(Fixture::programDir() + "/translations/Folder.qm");
        showPage();
        QComboBox *list = part<QComboBox>("comboBoxLanguage");
        QStringList data;
        // The item's data holds the file name without its ending; that is compared, not the text
        // shown to the user.
        for (int i = 0; i < list->count(); ++i)
            data << list->itemData(i).toString();
        QCOMPARE(data, languages);
    }

    void hiddenRowsStayHidden()
    {
        showPage();
        // These widgets exist and still carry values although they are not visible:
        // lineEditStartIp, for one, is filled from the program file in valuesLoadFromTheirFiles().
        for (const char *name : {"checkBoxStartRealplay", "checkBoxForbidChange", "lineEditStartIp", "lineEditEndIp",
                                 "lineEditAlarmRecordPath", "lineEditPlatePicturePath", "checkAutoUpload",
                                 "lineEditIpAdress", "toolButtonShowWizard"})
            QVERIFY2(!part<QWidget>(name)->isVisible(), name);
        for (const char *name : {"checkBoxAutoStartApp", "checkBoxShowWizard", "lineEditPicturePath",
                                 "lineEditDownloadPath", "lineEditLogPath"})
            QVERIFY2(part<QWidget>(name)->isVisible(), name);
        // The picture folder cannot be typed in; it changes through the chooser.
        QVERIFY(!part<QLineEdit>("lineEditPicturePath")->isEnabled());
        QCOMPARE(part<QSpinBox>("lineEditAutoCapture")->minimum(), 30);
        QCOMPARE(part<QSpinBox>("lineEditAutoCapture")->maximum(), 6000);
        QCOMPARE(m_page->findChildren<QToolButton *>("CommonToolButton").size(), 6);
    }

    void wizardBoxHiddenForACloudLogin()
    {
        // The value type=1 under [Login] is what hides the box here.
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini",
                                   kEnglish + "[Login]\nusername=admin\ntype=1\n[GUI]\nshowwizard=false\n"));
        showPage();
        QVERIFY(!box("checkBoxShowWizard")->isVisible());
        QVERIFY(!box("checkBoxShowWizard")->isChecked());
        // Hidden does not mean ignored: a change made to the box in code is still stored by Apply.
        box("checkBoxShowWizard")->setChecked(true);
        apply();
        // The fallback given to boolValue() is the opposite of the expected value, so a missing
        // key fails the check as well. The other tests of stored switches do the same.
        QVERIFY(CIniFile(Fixture::programDir() + "/config.ini").boolValue("GUI/showwizard", false));
    }

    // --- loading -----------------------------------------------------------------------

    // Loading sets the boxes in a fixed order and the dependent boxes follow
    // each step, so the stored combination decides what shows.
    void loadedStates_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<QString>("states"); // autostart, autologin, remember, resume, autoconnect

        // With empty files only auto connect is on, so that is the one box whose default is
        // checked.
        QTest::newRow("nothing stored") << QByteArray() << QByteArray() << false << "00001";
        // The entry alone would check autostart, auto login and remember password. autologin=false
        // takes auto login and autostart away again, and remember password stays: 00101.
        QTest::newRow("entry, autologin off") << QByteArray("[Login]\nautologin=false\nsavepassword=true\n")
                                              << QByteArray() << true << "00101";
        QTest::newRow("entry, autologin and password")
            << QByteArray("[Login]\nautologin=true\nsavepassword=true\n") << QByteArray() << true << "11101";
        // A password that is not saved rules out auto login, and with it autostart, so an existing
        // entry and autologin=true still give 00001.
        QTest::newRow("entry, password not saved")
            << QByteArray("[Login]\nautologin=true\nsavepassword=false\n") << QByteArray() << true << "00001";
        // Auto connect being off unchecks resume, so the stored ResumePreview=true does not show.
        // In the next row auto connect is on by default and both boxes stay checked.
        QTest::newRow("resume without auto connect")
            << QByteArray("[Local]\nautoConnectDevice=false\n") << QByteArray("[Monitor]\nResumePreview=true\n")
            << false << "00000";
        QTest::newRow("resume with auto connect") << QByteArray() << QByteArray("[Monitor]\nResumePreview=true\n")
                                                  << false << "00011";
    }
    void loadedStates()
    {
        QFETCH(QByteArray, program);
        QFETCH(QByteArray, user);
        QFETCH(bool, entry);
        QFETCH(QString, states);
        // Both files are written in every row, empty where the row has nothing, so that the result
        // depends on the row alone.
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", program));
        QVERIFY(Fixture::writeFile(Fixture::userIni(), user));
        if (entry)
            QVERIFY(AutoStart::set(app(), AutoStart::programCommand()));
        showPage();
        // The fetched variable "states" hides the member function of the same name, hence the
        // explicit this.
        QCOMPARE(this->states({"checkBoxAutoStartApp", "checkBoxAutoLogin", "checkBoxRememberPassword",
                               "checkBoxResumeLastPreviewStatus", "checkBoxAutoConnect"}),
                 states);
    }

    void autostartEntryMustMatchExactly_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("checked");
        const QString path = QCoreApplication::applicationFilePath();
        // Only the program's own path in double quotes, with nothing after it, counts as the entry
        // of this program. Missing quotes, an added argument or other slashes leave the box
        // unchecked.
        QTest::newRow("quoted path") << '"' + path + '"' << true;
        QTest::newRow("without quotes") << path << false;
        QTest::newRow("with an argument") << '"' + path + "\" -x" << false;
        QTest::newRow("backslashes") << '"' + QString(path).replace('/', '\\') + '"' << false;
    }
    void autostartEntryMustMatchExactly()
    {
        QFETCH(QString, command);
        QFETCH(bool, checked);
        // Auto login and the saved password are switched on, since either one being off would
        // uncheck autostart and hide the effect of the command.
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini",
                                   "[Login]\nautologin=true\nsavepassword=true\n"));
        QVERIFY(AutoStart::set(app(), command));
        showPage();
        QCOMPARE(box("checkBoxAutoStartApp")->isChecked(), checked);
    }

    void valuesLoadFromTheirFiles()
    {
        // kEnglish already opens a [Local] section, so the file has two of them, and the keys
        // under the second must be read too.
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini",
                                   kEnglish + "[Local]\nFluencyLevel=6\nRecordFormat=1\nPlaybackDownFormat=1\n"
                                              "[GUI]\nAutoCapture=true\nAutoCaptureTime=90\nShowBitRate=true\n"
                                              "[ModifyIp]\nStartIp=20\nEndIp=40\n"));
        QVERIFY(Fixture::writeFile(Fixture::userIni(), "[System]\nLogSavingdays=90\nMaxAlarmInfoNum=60000\n"
                                                       "[Local]\nLogExportPath=/srv/logs\n"
                                                       "[Monitor]\nAutoStream=true\n"));
        // The picture folder is loaded from the library through the gateway and not from an ini
        // file, so it is set there.
        CGlobalLogic::Instance()->setCapturePath("/srv/pictures");
        showPage();
        QCOMPARE(part<QComboBox>("comboBoxLogRetentionTime")->currentText(), QString("90days"));
        QCOMPARE(part<QComboBox>("comboBoxAlarmInfoNum")->currentText(), QString("60000"));
        QCOMPARE(part<QComboBox>("comboBoxFluencyLevel")->currentData().toInt(), 6);
        QCOMPARE(part<QComboBox>("comboBoxRecordFormat")->currentText(), QString("H264"));
        QCOMPARE(part<QComboBox>("comboBoxPlaybackDownFormat")->currentText(), QString("AVI"));
        QVERIFY(box("checkBoxAutoCapture")->isChecked());
        QVERIFY(part<QSpinBox>("lineEditAutoCapture")->isEnabled());
        QCOMPARE(part<QSpinBox>("lineEditAutoCapture")->value(), 90);
        QVERIFY(box("checkBoxBitRate")->isChecked());
        QVERIFY(box("checkBoxAutoSelectStream")->isChecked());
        QCOMPARE(part<QLineEdit>("lineEditStartIp")->text(), QString("20"));
        QCOMPARE(part<QLineEdit>("lineEditLogPath")->text(), QString("/srv/logs"));
        QCOMPARE(part<QLineEdit>("lineEditPicturePath")->text(), QString("/srv/pictures"));
        // Nothing is stored for the custom zoom, so its box is off and the list beside it is
        // disabled.
        QVERIFY(!part<QComboBox>("comboBoxCustomZoom")->isEnabled());
    }

    void outOfListValuesShowTheFirstItem()
    {
        // 45 days and 12345 entries are not among the choices of their lists, and neither 7 nor -2
        // is an item of the format lists.
        QVERIFY(Fixture::writeFile(Fixture::userIni(), "[System]\nLogSavingdays=45\nMaxAlarmInfoNum=12345\n"));
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini",
                                   kEnglish + "[Local]\nPlaybackDownFormat=7\nRecordFormat=-2\n"));
        showPage();
        QCOMPARE(part<QComboBox>("comboBoxPlaybackDownFormat")->currentIndex(), 0);
        QCOMPARE(part<QComboBox>("comboBoxRecordFormat")->currentIndex(), 0);
        apply();
        // Apply writes what the form shows: the stored 7 is replaced by 0, the index of the first
        // item. The fallback -1 would show a missing key.
        QCOMPARE(CIniFile(Fixture::programDir() + "/config.ini").intValue("Local/PlaybackDownFormat", -1), 0);
        QCOMPARE(part<QComboBox>("comboBoxLogRetentionTime")->currentIndex(), 0);
        QCOMPARE(part<QComboBox>("comboBoxAlarmInfoNum")->currentIndex(), 0);
        // With no LogExportPath stored, the log folder is the "log" folder of the logged-in user.
        QCOMPARE(part<QLineEdit>("lineEditLogPath")->text(), CMainIni::userDir("admin") + "/log");
    }

    void showingAgainDropsUnsavedEdits()
    {
        showPage();
        box("checkBoxBitRate")->setChecked(true);
        // Every showing loads the stored values again, so an edit without Apply is lost.
        m_page->hide();
        m_page->show();
        QVERIFY(!box("checkBoxBitRate")->isChecked());
    }

    // --- dependent boxes ---------------------------------------------------------------

    void dependentBoxes_data()
    {
        QTest::addColumn<QString>("before"); // autostart, autologin, remember, resume, autoconnect
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("after");
        // Autostart pulls auto login and remember password along, while auto login on its own,
        // three rows further down, changes neither neighbour.
        QTest::newRow("autostart checks login boxes") << "00001" << "checkBoxAutoStartApp" << "11101";
        // The rules run in the other direction when a box is cleared: without the password there
        // is no auto login, and without auto login no autostart. Clearing auto login leaves the
        // password box alone.
        QTest::newRow("password off unchecks both") << "11101" << "checkBoxRememberPassword" << "00001";
        QTest::newRow("autologin off unchecks autostart") << "11101" << "checkBoxAutoLogin" << "00101";
        QTest::newRow("autologin alone") << "00001" << "checkBoxAutoLogin" << "01001";
        QTest::newRow("resume checks auto connect") << "00000" << "checkBoxResumeLastPreviewStatus" << "00011";
        QTest::newRow("auto connect off unchecks resume") << "00011" << "checkBoxAutoConnect" << "00000";
        QTest::newRow("resume off alone") << "00011" << "checkBoxResumeLastPreviewStatus" << "00001";
    }
    void dependentBoxes()
    {
        QFETCH(QString, before);
        QFETCH(QString, click);
        QFETCH(QString, after);
        const QStringList names{"checkBoxAutoStartApp", "checkBoxAutoLogin", "checkBoxRememberPassword",
                                "checkBoxResumeLastPreviewStatus", "checkBoxAutoConnect"};
        showPage();
        // Set without the rules, so each row starts from exactly its states.
        for (int i = 0; i < names.size(); ++i) {
            QCheckBox *b = box(names[i].toLatin1().constData());
            // The blocker lives for one turn of the loop, so the boxes send their signals again by
            // the time of the click.
            const QSignalBlocker blocker(b);
            b->setChecked(before[i] == '1');
        }
        // Clicks near the left edge, on the box or its text. The centre of a stretched check box
        // may lie beyond its text, where a click does nothing.
        QTest::mouseClick(box(click.toLatin1().constData()), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(states(names), after);
    }

    void captureAndZoomBoxesEnableTheirFields()
    {
        showPage();
        QSpinBox *seconds = part<QSpinBox>("lineEditAutoCapture");
        QComboBox *zoom = part<QComboBox>("comboBoxCustomZoom");
        // Both fields start disabled because their boxes are off by default. They follow the boxes
        // at once, without Apply.
        QVERIFY(!seconds->isEnabled());
        QVERIFY(!zoom->isEnabled());
        box("checkBoxAutoCapture")->setChecked(true);
        box("checkBoxCustomZoom")->setChecked(true);
        QVERIFY(seconds->isEnabled());
        QVERIFY(zoom->isEnabled());
        box("checkBoxCustomZoom")->setChecked(false);
        QVERIFY(!zoom->isEnabled());
    }

    // --- folders -----------------------------------------------------------------------

    void downloadFolderLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("taken");
        // The chooser's limit counts characters: 170 is the last length taken.
        QTest::newRow("170 characters") << 170 << true;
        QTest::newRow("171 characters") << 171 << false;
    }
    void downloadFolderLength()
    {
        QFETCH(int, length);
        QFETCH(bool, taken);
        showPage();
        QLineEdit *field = part<QLineEdit>("lineEditDownloadPath");
        const QString before = field->text();
        // The slash counts too, so length - 1 letters follow it.
        const QString folder = "/" + QString(length - 1, 'd');
        TestSeam::queueFileChoices({folder});
        TestSeam::recordNotices(true);
        m_page->onOpenDownloadFilePath();
        // A folder that is too long is dropped with a notice, and the field keeps the folder it
        // showed before.
        QCOMPARE(field->text(), taken ? folder : before);
        QCOMPARE(TestSeam::recordedNotices(),
                 taken ? QStringList() : QStringList{"Download path is too long, please reset the download path"});
    }

    // The library keeps a folder in 512 bytes of local text with its
    // terminator: a longer picture or download folder is refused at Apply,
    // nothing of the form is stored and no "Success!" is told; one that fits
    // is read back whole.
    void libraryFoldersAreStoredWholeOrRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("refusal"); // empty: stored
        const QString picture = "Picture path is too long, please reset the picture path";
        // Chosen by hand (the field is disabled), the download folder may
        // still come from the library itself longer than its chooser allows.
        const QString download = "Download path is too long, please reset the download path";
        // 511 bytes and the terminator fill the 512 exactly; one byte more is refused.
        QTest::newRow("picture, 511 bytes") << "lineEditPicturePath" << "/" + QString(510, 'p') << QString();
        QTest::newRow("picture, 512 bytes") << "lineEditPicturePath" << "/" + QString(511, 'p') << picture;
        QTest::newRow("picture, 600 characters") << "lineEditPicturePath" << "/" + QString(599, 'p') << picture;
        // The limit counts bytes, not characters. In UTF-8 this letter takes two bytes, so 301
        // characters become 601 bytes. In an encoding with one byte per letter the folder would
        // fit, and the row is left out.
        const QString wide = QString(300, QChar(0x00e9));
        if (LocalText::toLocal8(wide).size() > 511)
            QTest::newRow("picture, 301 characters over 511 bytes") << "lineEditPicturePath" << "/" + wide << picture;
        QTest::newRow("download, 512 bytes") << "lineEditDownloadPath" << "/" + QString(511, 'd') << download;
    }
    void libraryFoldersAreStoredWholeOrRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, folder);
        QFETCH(QString, refusal);
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        CGlobalLogic *gateway = CGlobalLogic::Instance();
        const QString pictureBefore = gateway->getCapturePath();
        const QString downloadBefore = gateway->getDownloadPath();
        showPage();
        part<QLineEdit>(qPrintable(field))->setText(folder);
        // Serves as a witness: had Apply stored other settings before it refused the folder,
        // ShowBitRate would be found in the program file.
        box("checkBoxBitRate")->setChecked(true);
        apply();
        // Only the row for the picture folder of 511 bytes has no refusal, so the stored case
        // compares the picture folder alone.
        if (refusal.isEmpty()) {
            QCOMPARE(TestSeam::recordedNotices(), QStringList{kSuccess});
            QCOMPARE(gateway->getCapturePath(), folder);
            return;
        }
        QCOMPARE(TestSeam::recordedNotices(), QStringList{refusal});
        QCOMPARE(gateway->getCapturePath(), pictureBefore);
        QCOMPARE(gateway->getDownloadPath(), downloadBefore);
        QVERIFY(!CIniFile(Fixture::programDir() + "/config.ini").boolValue("GUI/ShowBitRate", false));
    }

    // A folder the library does not take is told, and "Success!" is not.
    void folderTheLibraryRefusesIsTold()
    {
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        showPage();
        // Makes one call of SetCapturePath answer 0. It is cleared again after Apply, so that an
        // unused answer cannot affect a later test.
        KestrinSim_ForceResult("SetCapturePath", 0, 1);
        apply();
        KestrinSim_ForceResult("SetCapturePath", 0, 0);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Could not store the Picture Path"});
    }

    void cancelledChooserKeepsTheFolder()
    {
        showPage();
        QLineEdit *field = part<QLineEdit>("lineEditPicturePath");
        const QString before = field->text();
        // An empty choice stands for a cancelled chooser. The second choice below shows that the
        // same call does change the field otherwise.
        TestSeam::queueFileChoices({QString()});
        m_page->onOpenFilePath();
        QCOMPARE(field->text(), before);
        TestSeam::queueFileChoices({"/srv/new pictures"});
        m_page->onOpenFilePath();
        QCOMPARE(field->text(), QString("/srv/new pictures"));
    }

    void foldersReachTheLibraryWithForwardSlashes()
    {
        showPage();
        // The choices are used up one per chooser, so their order must match the three calls that
        // follow.
        TestSeam::queueFileChoices({"C:\\shots\\a", "D:\\down\\b", "E:\\logs\\c"});
        m_page->onOpenFilePath();
        m_page->onOpenDownloadFilePath();
        m_page->onOpenLogFilePath();
        apply();
        CGlobalLogic *gateway = CGlobalLogic::Instance();
        QCOMPARE(gateway->getCapturePath(), QString("C:/shots/a"));
        QCOMPARE(gateway->getDownloadPath(), QString("D:/down/b"));
        // The log folder goes to the user's file and not to the library, and it keeps the
        // backslashes it was chosen with.
        QCOMPARE(CIniFile(Fixture::userIni()).stringValue("Local/LogExportPath"), QString("E:\\logs\\c"));
    }

    // --- Apply -------------------------------------------------------------------------

    void applyWithoutRestart()
    {
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        showPage();
        // Connected after the page has been shown, so the single signal counted below is the one
        // from Apply.
        QSignalSpy capture(m_page.get(), &CSysBaseConfig::sig_autoCapture);
        box("checkBoxBitRate")->setChecked(true);
        apply();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{kSuccess});
        QVERIFY(CIniFile(Fixture::programDir() + "/config.ini").boolValue("GUI/ShowBitRate", false));
        QCOMPARE(capture.size(), 1);
        // The signal carries the state of the capture box and the seconds, here off and the
        // default of 60.
        QCOMPARE(capture.at(0), (QVariantList{false, 60}));
        // The retention time also reaches the log manager right away, not just the user's file.
        QCOMPARE(CSqlLogManager::Instance()->logMaxSaveDays(), 30);
        QCOMPARE(CIniFile(Fixture::userIni()).intValue("System/MaxAlarmInfoNum", 0), 30000);
    }

    void alarmTipsAskForARestart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << 1;
        QTest::newRow("Yes") << 0;
    }
    void alarmTipsAskForARestart()
    {
        QFETCH(int, answer);
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        QVERIFY(Fixture::writeFile(Fixture::userIni(), "[Monitor]\nResumePreview=true\n"));
        // Removed beforehand, so that a file found at the end can only have been written by the
        // restart.
        QFile::remove(CMainIni::userDir("admin") + "/preview.xml");
        showPage();
        QVERIFY(box("checkBoxShowAlarmTips")->isChecked());
        QVERIFY(box("checkBoxResumeLastPreviewStatus")->isChecked());
        box("checkBoxShowAlarmTips")->setChecked(false);
        TestSeam::queueQuestionAnswers({answer});
        if (answer == 0) {
            clearPendingQuit(); // a page closed earlier may have asked the application to quit
            QEventLoop loop;
            // A restart ends with an exit code that only a running loop can receive. Apply is
            // therefore posted to run inside the loop; called before exec(), its exit would be
            // lost.
            QTimer::singleShot(0, m_page.get(), [this] { apply(); });
            QTimer guard; // fails the test instead of hanging it
            guard.setSingleShot(true);
            // The code -2 differs from the restart code, so a timeout fails the comparison below.
            connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(-2); });
            guard.start(10'000);
            const int code = loop.exec();
            // Cleared at once, because the exit would otherwise keep later tests from running
            // their event loops.
            clearPendingQuit();
            QCOMPARE(code, CMainTabBar::kRestartExitCode);
            QVERIFY(QFile::exists(CMainIni::userDir("admin") + "/preview.xml"));
        } else {
            apply();
            // After "No" the program goes on running, so no preview is written; the changed
            // setting is stored all the same, as the last check of this test shows.
            QVERIFY(!QFile::exists(CMainIni::userDir("admin") + "/preview.xml"));
            QVERIFY(!box("checkBoxShowAlarmTips")->isChecked());
        }
        // The question takes the place of "Success!" with either answer.
        QCOMPARE(TestSeam::recordedNotices(), QStringList{kRestartQuestion});
        QVERIFY(!CIniFile(Fixture::programDir() + "/config.ini").boolValue("AlarmGlobal/showAlarmTips", true));
    }

    // The restart shared with the skin menu: without a logged-in user there
    // is no user folder, so no preview file is written anywhere.
    void restartWithoutAUserWritesNoPreview()
    {
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        QVERIFY(Fixture::writeFile(Fixture::userIni(), "[Monitor]\nResumePreview=true\n"));
        // The folders are listed before and after, so a user folder created under whatever name
        // would show up.
        const QStringList folders = QDir(Fixture::programDir() + "/data/users").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The count -1 makes every call of GetLoginedUser answer -8 until it is reset; a single
        // forced answer might be used up before the restart asks.
        KestrinSim_ForceResult("GetLoginedUser", -8, -1);
        clearPendingQuit();
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [] { MainTabBar::restartApplication(); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(-2); });
        guard.start(10'000);
        const int code = loop.exec();
        clearPendingQuit();
        // Reset before the checks, since a failed check returns at once and would leave later
        // tests without a user.
        KestrinSim_ForceResult("GetLoginedUser", 0, 0);
        QCOMPARE(code, CMainTabBar::kRestartExitCode);
        QCOMPARE(QDir(Fixture::programDir() + "/data/users").entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
        QVERIFY(!QFile::exists(CMainIni::userDir("admin") + "/preview.xml"));
    }

    void autostartEntryFollowsTheBox()
    {
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        showPage();
        box("checkBoxAutoStartApp")->setChecked(true);
        apply();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{kSuccess});
        // The command is the quoted program path, the one form that loads back as checked. The
        // entry file must hold the same command as a whole Exec line, with line breaks on both
        // sides.
        QCOMPARE(AutoStart::command(app()), '"' + QCoreApplication::applicationFilePath() + '"');
        QVERIFY(Fixture::readFile(AutoStart::entryPath(app())).contains(
            "\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));

        // Showing again reads the box back from the entry just written, not from what the form
        // held before.
        m_page->hide();
        m_page->show();
        QVERIFY(box("checkBoxAutoStartApp")->isChecked());
        box("checkBoxAutoStartApp")->setChecked(false);
        apply();
        // Clearing the box removes the entry file itself.
        QVERIFY(!QFile::exists(AutoStart::entryPath(app())));
        apply(); // nothing left to remove
        QCOMPARE(TestSeam::recordedNotices(), QStringList{kSuccess});
    }

    void unwritableAutostartEntryIsReported()
    {
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        // A plain file stands where the autostart folder belongs, so the entry cannot be created
        // below it.
        QVERIFY(Fixture::writeFile(m_fixture.configHome() + "/autostart", "a file, not a folder"));
        showPage();
        box("checkBoxAutoStartApp")->setChecked(true);
        apply();
        const QStringList notices = TestSeam::recordedNotices();
        QCOMPARE(notices.size(), 1);
        // The notice names the entry's path, and it takes the place of "Success!".
        QVERIFY2(notices.first().contains(AutoStart::entryPath(app())), qPrintable(notices.first()));
        QVERIFY(!notices.contains(kSuccess));
    }

    void fluencyLevel_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("libraryCalled");
        // The stored and the chosen level are compared first, and the library is called only when
        // they differ. The program file ends up with the chosen level in both rows.
        QTest::newRow("same level") << 5 << 5 << false;
        QTest::newRow("other level") << 5 << 2 << true;
    }
    void fluencyLevel()
    {
        QFETCH(int, stored);
        QFETCH(int, chosen);
        QFETCH(bool, libraryCalled);
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini",
                                   kEnglish + "[Local]\nFluencyLevel=" + QByteArray::number(stored) + "\n"));
        showPage();
        QComboBox *levels = part<QComboBox>("comboBoxFluencyLevel");
        levels->setCurrentIndex(levels->findData(chosen));
        // A call made by the page would use up the one forced answer.
        constexpr int kMarker = -77;
        KestrinSim_ForceResult("SetFluencylevel", kMarker, 1);
        apply();
        // Calls the library directly to see whether the forced answer is still there. Getting the
        // marker back means that the page made no call of its own.
        const bool markerLeft = Kestrin_Client_SetFluencylevel(chosen) == kMarker;
        // Clears the forced answer whether or not it was used.
        KestrinSim_ForceResult("SetFluencylevel", 0, 0);
        QCOMPARE(!markerLeft, libraryCalled);
        QCOMPARE(CIniFile(Fixture::programDir() + "/config.ini").intValue("Local/FluencyLevel", 0), chosen);
    }

    void rememberedLoginIsStoredEnciphered()
    {
        // The login to be remembered is that of the logged-in user, so the test logs in as
        // "keeper" with a known password first.
        QVERIFY(UserTest::addOperator("keeper", "s3cret") > 0);
        QCOMPARE(CGlobalLogic::Instance()->userLogin("keeper", "s3cret", 0, nullptr), 1);
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        showPage();
        box("checkBoxRememberPassword")->setChecked(true);
        apply();
        const CIniFile ini(Fixture::programDir() + "/config.ini");
        // Comparing with a second encryption of the same text works because the same password
        // gives the same text each time.
        const std::optional<QString> expected = encryptPasswordText("s3cret");
        QVERIFY(expected);
        QCOMPARE(ini.stringValue("Login/password"), *expected);
        QVERIFY(!ini.stringValue("Login/password").contains("s3cret"));
        QCOMPARE(ini.stringValue("Login/username"), QString("keeper"));
        QVERIFY(ini.boolValue("Login/savepassword", false));
        // The user's own file must not hold the readable password either.
        QVERIFY(!Fixture::readFile(Fixture::userIni("keeper")).contains("s3cret"));
    }

    void unrememberedLoginLeavesTheSavedOne()
    {
        // The saved login belongs to another user than the one logged in. Clearing the box changes
        // only savepassword; name, password and type have to stay as they were.
        const QByteArray saved = "[Login]\nusername=other\npassword=ABCDEF0123456789\ntype=0\nsavepassword=true\n";
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish + saved));
        showPage();
        box("checkBoxRememberPassword")->setChecked(false);
        apply();
        const CIniFile ini(Fixture::programDir() + "/config.ini");
        QVERIFY(!ini.boolValue("Login/savepassword", true));
        QCOMPARE(ini.stringValue("Login/username"), QString("other"));
        QCOMPARE(ini.stringValue("Login/password"), QString("ABCDEF0123456789"));
        QCOMPARE(ini.intValue("Login/type", -1), 0);
    }

    void shortCaptureIntervalStopsApply()
    {
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        showPage();
        // Below the spin box's range only through a stored value of another tool.
        QSpinBox *seconds = part<QSpinBox>("lineEditAutoCapture");
        // The range starts at 30, so the minimum is lowered first; otherwise setValue(10) would be
        // raised to 30.
        seconds->setMinimum(0);
        seconds->setValue(10);
        // Two changes that lie on either side of the interval check inside Apply: one is stored
        // before it, the other would be stored after it.
        box("checkBoxBitRate")->setChecked(true);
        box("checkBoxAutoSyncSystemTime")->setChecked(false);
        apply();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Auto capture time interval must be more than 30 seconds"});
        const CIniFile ini(Fixture::programDir() + "/config.ini");
        // Apply stops part way here and does not take back what it has stored: ShowBitRate is in
        // the file, while AutoSyncSystemTime was not reached. A library folder that is too long,
        // by contrast, is refused before anything is stored.
        QVERIFY(ini.boolValue("GUI/ShowBitRate", false));
        QVERIFY(ini.boolValue("Local/AutoSyncSystemTime", true));
    }

    void noLoggedInUserTouchesNoUserFile()
    {
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        // Holds a value that differs from the form's default, so the unchecked box below shows
        // that the file was not read.
        QVERIFY(Fixture::writeFile(Fixture::userIni(), "[Monitor]\nAutoStream=true\n"));
        const QByteArray before = Fixture::readFile(Fixture::userIni());
        QDir users(Fixture::programDir() + "/data/users");
        const QStringList folders = users.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Forced for every call, because showing, Apply and Default may each ask for the user. It
        // is reset before the file checks, so that a failed one cannot leave it in place.
        KestrinSim_ForceResult("GetLoginedUser", -8, -1);
        showPage();
        QVERIFY(!box("checkBoxAutoSelectStream")->isChecked());
        apply();
        m_page->onSettingDefault();
        KestrinSim_ForceResult("GetLoginedUser", 0, 0);
        QCOMPARE(users.entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
        QCOMPARE(Fixture::readFile(Fixture::userIni()), before);
        // Nothing may be written under another folder in place of the missing user; "admin" is
        // excepted because this test gave it a file itself.
        for (const QString &folder : folders)
            QVERIFY2(folder == "admin" || !QFile::exists(users.filePath(folder) + "/config.ini"), qPrintable(folder));
    }

    // --- Default -----------------------------------------------------------------------

    void defaultStoresFourValuesAtOnce()
    {
        // Every value here differs from its default, including ShowBitRate and AutoStream, which
        // Default must leave untouched in the files.
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini",
                                   kEnglish + "[Local]\nFluencyLevel=6\nAutoSyncSystemTime=false\n"
                                              "[GUI]\nShowBitRate=true\n"));
        QVERIFY(Fixture::writeFile(Fixture::userIni(), "[System]\nLogSavingdays=90\nMaxAlarmInfoNum=90000\n"
                                                       "[Monitor]\nAutoStream=true\n"));
        showPage();
        // Read after the showing, so whatever the page may write while loading is not counted as a
        // change made by Default.
        QMap<QString, QString> program = Fixture::keys(Fixture::programDir() + "/config.ini");
        QMap<QString, QString> user = Fixture::keys(Fixture::userIni());
        // Moved away from 30, so that the check after the click sees Default change it.
        CSqlLogManager::Instance()->SetLogMaxSaveDays(90);

        QTest::mouseClick(button("Default"), Qt::LeftButton);

        // The expected result is the earlier content with four keys replaced. Whole maps are
        // compared, so a fifth key written by Default would fail the test.
        program["Local/FluencyLevel"] = "4";
        program["Local/AutoSyncSystemTime"] = "true";
        user["System/LogSavingdays"] = "30";
        user["System/MaxAlarmInfoNum"] = "30000";
        QCOMPARE(Fixture::keys(Fixture::programDir() + "/config.ini"), program);
        QCOMPARE(Fixture::keys(Fixture::userIni()), user);
        QCOMPARE(CSqlLogManager::Instance()->logMaxSaveDays(), 30);

        // The form shows the defaults until the next showing.
        QVERIFY(!box("checkBoxBitRate")->isChecked());
        QVERIFY(!box("checkBoxAutoSelectStream")->isChecked());
        QCOMPARE(part<QLineEdit>("lineEditDownloadPath")->text(), CMainIni::userDir("admin") + "/downloads");
        QCOMPARE(part<QLineEdit>("lineEditLogPath")->text(), CMainIni::userDir("admin") + "/log");
        QCOMPARE(part<QSpinBox>("lineEditAutoCapture")->value(), 60);
        QCOMPARE(part<QComboBox>("comboBoxFluencyLevel")->currentText(), QString("Middle"));
        // The next showing separates the two kinds: bit rate and stream selection come back from
        // the files as checked, while the retention time stays at the 30 days Default has stored.
        m_page->hide();
        m_page->show();
        QVERIFY(box("checkBoxBitRate")->isChecked());
        QVERIFY(box("checkBoxAutoSelectStream")->isChecked());
        QCOMPARE(part<QComboBox>("comboBoxLogRetentionTime")->currentText(), QString("30days"));
    }

    void defaultChoosesSimplifiedChinese()
    {
        // Both languages must be on offer: Default moves the list to SimpChinese although English
        // is the stored one.
        for (const char *f : {"English.qm", "SimpChinese.qm"})
            QVERIFY(Fixture::writeFile(Fixture::programDir() + "/translations/" + f, "x"));
        QVERIFY(Fixture::writeFile(Fixture::programDir() + "/config.ini", kEnglish));
        showPage();
        QCOMPARE(part<QComboBox>("comboBoxLanguage")->currentData().toString(), QString("English"));
        m_page->onSettingDefault();
        QCOMPARE(part<QComboBox>("comboBoxLanguage")->currentData().toString(), QString("SimpChinese"));
    }
};

ZORVIK_TEST(tst_CSysBaseConfig)

} // namespace tst_csysbaseconfig_cpp
#include "tst_csysbaseconfig.moc"
