/*
 * Follows a number in an ini file through the record-plan page: a poller reads it and passes it on
 * by signals, and from these come the run line, the button's icon and whether the tabs can be
 * used. In the other direction a click writes 7 into the file or starts the program. The tests
 * play the program's part, by writing the number themselves or by installing a small script that
 * does. Poll results arrive through the event loop, so the expected texts are waited for. The last
 * tests cover the record texts and the version tab.
 */
#include "testregistry.h"
#include "userfixture.h"

#include "core/cappversioninfo.h"
#include "core/ini/cinifile.h"
#include "core/localtext.h"
#include "settings/recordplan/crecordplandevicesetwidget.h"
#include "settings/recordplan/crecordplandisksetwidget.h"
#include "settings/recordplan/crecordplantimesetwidget.h"
#include "settings/recordplan/crecordplanversionwidget.h"
#include "settings/recordplan/crecordplanwidget.h"

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <memory>

namespace tst_crecordplanwidget_cpp {

// The record-plan page and the record-plan program meeting in the status
// file: the run line and the tabs follow what the program writes, the button
// starts the program or asks it to stop.
class tst_CRecordPlanWidget : public QObject
{
    Q_OBJECT
    UserTest::Fixture m_fixture;
    std::unique_ptr<CRecordPlanWidget> m_page;
    static constexpr int kWaitMs = 10000;

    static QString programDir() { return CMainIni::programDir(); }
    static QString argsFile() { return programDir() + "/planvale-args.txt"; }

    static void writeStatus(int value)
    {
        CIniFile ini(CRecordPlanWidget::statusFilePath());
        ini.setValue("RecordPlan/RunStatus", value);
        ini.sync();
    }
    // -1 marks a missing value, apart from 0, which is a real status.
    static int readStatus() { return CIniFile(CRecordPlanWidget::statusFilePath()).intValue("RecordPlan/RunStatus", -1); }

    // A stand-in record-plan program: records its arguments one a line and
    // reports itself running.
    // A stand-in for the plan program: it notes its arguments and reports
    // itself running, each file put in place whole (a reader never meets
    // one half written).
    static void installProgram()
    {
        QFile f(CRecordPlanWidget::planProgramPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The arguments are written before the status, so once the page shows running the argument
        // file is there. Both files go next to the script, found through $0.
        f.write("#!/bin/sh\n"
                "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/planvale-args.tmp\"\n"
                "mv \"$(dirname \"$0\")/planvale-args.tmp\" \"$(dirname \"$0\")/planvale-args.txt\"\n"
                "printf '[RecordPlan]\\nRunStatus=5\\n' > \"$(dirname \"$0\")/config.ini.tmp\"\n"
                "mv \"$(dirname \"$0\")/config.ini.tmp\" \"$(dirname \"$0\")/config.ini\"\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    bool waitRunLine(const QString &text)
    {
        // qWaitFor() keeps the event loop turning, which lets the poller's signals reach the page;
        // a plain sleep would wait in vain.
        return QTest::qWaitFor([&] { return m_page->runLine()->text() == text; }, kWaitMs);
    }
    bool editingEnabled() const
    {
        return m_page->tabWidget()->isEnabled() && m_page->deviceSetWidget()->isEnabled()
               && m_page->diskSetWidget()->isEnabled() && m_page->timeSetWidget()->isEnabled();
    }
    // Not the negation of editingEnabled(): here the four widgets must be off together, so a page
    // that is half switched fails both.
    bool editingDisabled() const
    {
        return !m_page->tabWidget()->isEnabled() && !m_page->deviceSetWidget()->isEnabled()
               && !m_page->diskSetWidget()->isEnabled() && !m_page->timeSetWidget()->isEnabled();
    }

private slots:
    void init()
    {
        QVERIFY(m_fixture.setUp());
        // Without the file the page reports not started, the state most tests here wait for first.
        QFile::remove(CRecordPlanWidget::statusFilePath());
    }
    void cleanup()
    {
        // Destroying the page ends its poller before the fixture is taken down.
        m_page.reset();
        // Drops the version data kept by the singleton, so that the next test does not see this
        // one's.
        CAppVersionInfo::Uninstance();
        m_fixture.tearDown();
    }

    void pageHasItsTabsAndStartsWithTheInitialRunLine()
    {
        m_page = std::make_unique<CRecordPlanWidget>();
        // Before the first poll has come in.
        QCOMPARE(m_page->runLine()->text(), QStringLiteral("Running"));
        // Nothing before waitRunLine() turns the event loop, so these checks see the page as it
        // was built.
        QCOMPARE(m_page->objectName(), QStringLiteral("MainWidget_CRecordPlanWidget"));
        QTabWidget *tabs = m_page->tabWidget();
        QCOMPARE(tabs->count(), 4);
        const QStringList titles{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3)};
        QCOMPARE(titles, (QStringList{"Device Set", "Disk Set", "Time Set", "Version"}));
        QCOMPARE(tabs->widget(0), m_page->deviceSetWidget());
        QCOMPARE(tabs->widget(3), m_page->versionWidget());
        QVERIFY(m_page->runButton()->styleSheet().contains("Status_Off.png"));
        // No status file: not started.
        QVERIFY(waitRunLine("Run status is not started"));
        QVERIFY(!m_page->runState());
        QVERIFY(editingEnabled());
    }

    void runStateFollowsTheStatusFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("running");
        // Of these values just 0 and 7 count as not running. A failed login or an unknown number
        // still counts as running and keeps editing locked; the unknown number is shown as it is.
        QTest::newRow("1 start") << 1 << "Run status start" << true;
        QTest::newRow("2 logging in") << 2 << "Run status logging in" << true;
        QTest::newRow("3 login failed") << 3 << "Run status login failed" << true;
        QTest::newRow("4 no power") << 4 << "Run status is running(no power)" << true;
        QTest::newRow("5 running") << 5 << "Run status is running" << true;
        QTest::newRow("6 stopping") << 6 << "Run status is stopping" << true;
        QTest::newRow("7 stopped") << 7 << "Run status has stopped" << false;
        QTest::newRow("0 not started") << 0 << "Run status is not started" << false;
        QTest::newRow("unknown 42") << 42 << "Run status 42" << true;
    }
    void runStateFollowsTheStatusFile()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        QFETCH(bool, running);
        m_page = std::make_unique<CRecordPlanWidget>();
        // The first poll is let through before the file is written, so the new value reaches the
        // page as a change.
        QVERIFY(waitRunLine("Run status is not started"));
        writeStatus(status);
        QVERIFY2(waitRunLine(line), qPrintable(m_page->runLine()->text()));
        QCOMPARE(m_page->runState(), running);
        QVERIFY(running ? editingDisabled() : editingEnabled());
        // The version tab is never switched by name; it goes with the tabs.
        QCOMPARE(m_page->versionWidget()->isEnabled(), !running);
        const QString sheet = m_page->runButton()->styleSheet();
        QVERIFY(sheet.startsWith(QStringLiteral("QToolButton{border:0px;border-image:url(%1/icons/%2)}")
                                     .arg(CStyleManager::styleDir(), running ? "Status_On.png" : "Status_Off.png")));
        // isVisibleTo() gives an answer for a page that is not shown, where isVisible() would be
        // false in any case.
        QVERIFY(!m_page->recordLine()->isVisibleTo(m_page.get()));
        // And back.
        writeStatus(7);
        QVERIFY(waitRunLine("Run status has stopped"));
        QVERIFY(editingEnabled());
    }

    // The poller posts the state and the run line one after the other. Hold
    // it between the two: the run line must never show a status whose state
    // the buttons and tabs do not follow yet.
    void runLineNeverRunsAheadOfTheState()
    {
        // Written before the page exists, so the first poll already finds the program running.
        writeStatus(5);
        m_page = std::make_unique<CRecordPlanWidget>();
        // A direct connection runs the lambda in the thread that emits, so the sleep holds the
        // poller while the page goes on. What was posted before the sleep is handled in the gap,
        // and there waitRunLine() would catch a run line that came too early.
        connect(m_page.get(), &CRecordPlanWidget::setRecordStatus, m_page.get(),
                [] { QThread::msleep(150); }, Qt::DirectConnection);
        connect(m_page.get(), &CRecordPlanWidget::setRunStatusStyle, m_page.get(),
                [] { QThread::msleep(150); }, Qt::DirectConnection);
        QVERIFY(waitRunLine("Run status is running"));
        QVERIFY(m_page->runState());
        QVERIFY(editingDisabled());
    }

    void startRunsTheProgramWithNameAndPassword()
    {
        // Letters outside ASCII show that the arguments arrive in the local encoding, in which
        // they are read back below.
        const QString name = QString::fromUtf8("Jürgen");
        const QString password = QString::fromUtf8("Pässwort1");
        QVERIFY(UserTest::addOperator(name, password) > 0);
        // The program is given the name and password of the user who is logged in, so the login
        // comes first.
        QCOMPARE(CGlobalLogic::Instance()->userLogin(name, password, 0, nullptr), 1);
        installProgram();
        m_page = std::make_unique<CRecordPlanWidget>();
        m_page->show();
        // A click starts or stops depending on the run state, so the state is settled first.
        QVERIFY(waitRunLine("Run status is not started"));
        QTest::mouseClick(m_page->runButton(), Qt::LeftButton);
        // The script moves the finished file into place, so it can be read as soon as it exists.
        QVERIFY(QTest::qWaitFor([] { return QFile::exists(argsFile()); }, kWaitMs));
        QFile args(argsFile());
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(args.readAll()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{name, password}));
        // The program reports itself running; the page follows.
        QVERIFY(waitRunLine("Run status is running"));
        QVERIFY(editingDisabled());
        QVERIFY(UserTest::takeNotices().isEmpty());
    }

    void clickWhileRunningAsksForAStopAndStartsNothing()
    {
        // Installed so that a wrong start would be noticed: the script would leave its argument
        // file and set the status back to 5.
        installProgram();
        writeStatus(5);
        m_page = std::make_unique<CRecordPlanWidget>();
        m_page->show();
        QVERIFY(waitRunLine("Run status is running"));
        QVERIFY(editingDisabled());
        QTest::mouseClick(m_page->runButton(), Qt::LeftButton);
        // Read straight after the click, so the page has to write the 7 itself and not leave it to
        // a later poll.
        QCOMPARE(readStatus(), 7);
        QVERIFY(editingEnabled()); // at once, before the next poll
        QVERIFY(waitRunLine("Run status has stopped"));
        // Several polls later it is still stopped and nothing was started.
        for (int i = 0; i < 3; ++i) {
            // A new spy sees just the signals from here on, so each round waits for a further
            // poll.
            QSignalSpy polled(m_page.get(), &CRecordPlanWidget::setRunText);
            QVERIFY(polled.wait(kWaitMs));
        }
        QVERIFY(editingEnabled());
        QVERIFY(!QFile::exists(argsFile()));
        QCOMPARE(readStatus(), 7);
    }

    void missingProgramIsNamedAndTheTabsComeBack()
    {
        QFile::remove(CRecordPlanWidget::planProgramPath());
        m_page = std::make_unique<CRecordPlanWidget>();
        m_page->show();
        QVERIFY(waitRunLine("Run status is not started"));
        UserTest::takeNotices();
        QTest::mouseClick(m_page->runButton(), Qt::LeftButton);
        const QStringList notices = UserTest::takeNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains("Planvale"), qPrintable(notices.first()));
        // The notice is there when the click returns, but the state and the tabs are given time to
        // settle.
        QVERIFY(QTest::qWaitFor([&] { return editingEnabled() && !m_page->runState(); }, kWaitMs));
    }

    void destroyingThePageEndsThePoller()
    {
        // Pages made and dropped at once, while the poller runs and emits.
        for (int i = 0; i < 5; ++i) {
            auto page = std::make_unique<CRecordPlanWidget>();
            // Waiting for a signal makes sure that the poller is at work when the page is dropped.
            QSignalSpy polled(page.get(), &CRecordPlanWidget::setRunText);
            QVERIFY(polled.wait(kWaitMs));
            page.reset();
            // Handles what is still queued once the page is gone. No value is checked here; an
            // error would show as a hang or a crash.
            QCoreApplication::processEvents();
        }
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("text");
        // 0 and 1 share a text, while 6 and -1, just outside the known values, give an empty one.
        QTest::newRow("0") << 0 << "Record function is not started";
        QTest::newRow("1") << 1 << "Record function is not started";
        QTest::newRow("2") << 2 << "Record function is starting";
        QTest::newRow("3") << 3 << "Record function is recording";
        QTest::newRow("4") << 4 << "Record function is stopping";
        QTest::newRow("5") << 5 << "Record function has stopped";
        QTest::newRow("6") << 6 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void statusTexts()
    {
        QFETCH(int, record);
        QFETCH(QString, text);
        QCOMPARE(CRecordPlanWidget::recordText(record), text);
    }

    void versionTabShowsTheRecordPlanProgram_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        // The [info] group has keys of the same names, so this row also shows that the right group
        // is read. The file is built as bytes because the name in it is GB2312.
        QTest::newRow("gb2312 name")
            << QByteArray("[info]\nappname=Zorvik\nversion=V1.0.0.0.1\n[RecordPlanInfo]\nappname=")
                   + LocalText::encode(QString::fromUtf8("录像计划"), "GB2312") + "\nversion=2.1 beta\n"
            << QString::fromUtf8("录像计划") << "2.1 beta";
        // A missing group leaves both fields empty; the values of [info] do not step in.
        QTest::newRow("no group") << QByteArray("[info]\nappname=Zorvik\nversion=V1.0.0.0.1\n") << QString()
                                  << QString();
    }
    void versionTabShowsTheRecordPlanProgram()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, version);
        // Dropped before the new file is written, so the tab made below reads it and not values
        // kept from earlier.
        CAppVersionInfo::Uninstance();
        QFile f(programDir() + "/version.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        CRecordPlanVersionWidget tab;
        QCOMPARE(tab.findChild<QLabel *>("labelName2")->text(), name);
        QCOMPARE(tab.findChild<QLabel *>("labelVersion2")->text(), version);
        // The same in both rows, so this number does not depend on the file.
        QCOMPARE(tab.findChild<QLabel *>("labelMaxSupportChannels2")->text(), QStringLiteral("36"));
        QCOMPARE(tab.findChild<QLabel *>("labelMaxSupportChannels")->text(), QStringLiteral("Max Support Channels"));
    }
};

ZORVIK_TEST(tst_CRecordPlanWidget)

} // namespace tst_crecordplanwidget_cpp
#include "tst_crecordplanwidget.moc"
