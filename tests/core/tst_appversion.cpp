/*
 * Checks three layers: reading version.txt and its numbers, building the update request and
 * turning the reply into a record, and the looping thread that does both and signals the result.
 * The data tests call AppVersion directly; the thread tests build a CAppVersionInfo on a fresh
 * folder, mostly with a fake checker and very short passes. The checker runs on the update thread,
 * so what it shares with the test goes through atomics, semaphores or queued signals, or is read
 * after a wait. A checker must be declared before the CAppVersionInfo that calls it, so that it is
 * destroyed later.
 */
#include "testregistry.h"
#include "queuedspy.h"
#include "core/threadjoin.h"

#include "core/cappversioninfo.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "kestrinclient.h"

#include <QCoreApplication>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>

namespace tst_appversion_cpp {

namespace {
// A stand-in for an external program: records its arguments, one per line
// (NUL-separated, so line feeds inside arguments survive), beside itself.
bool writeRecordingProgram(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The arguments go to a .tmp file that is then renamed. Tests poll for the .args file, and the
    // rename means they can't find it half written.
    f.write("#!/bin/sh\n"
            "out=\"$0.args\"\n"
            "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
    f.close();
    // Without the execute bit the script could not be started as a program.
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// Reads back what the script wrote. A missing file gives an empty list, the same as a run without
// arguments, so callers first wait for the file to exist.
QStringList recordedArguments(const QString &program)
{
    QFile f(program + ".args");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
    // The script ends each argument with a NUL, so splitting leaves one empty piece too many: a
    // NUL b NUL gives "a", "b" and "". Just that one is dropped, so an argument that is itself
    // empty survives even in last place.
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

// A checker that answers like the library: fills the reply and counts calls.
struct FakeChecker
{
    // Counts finished answers, not started ones, as it is raised at the end of the function. A
    // test that sees the count rise knows the reply has been filled, but the caller may still be
    // working on it.
    std::atomic<int> calls{0};
    std::atomic<bool> newer{false};
    QByteArray lastRequest; // written on the update thread, read after the wait
    // The returned function keeps a pointer to this object, so the object has to outlive every
    // CAppVersionInfo that holds the function.
    CAppVersionInfo::UpdateChecker function()
    {
        return [this](tagKestrin_AppUpdateInfo *info) {
            // The same field carries the request in and the reply out, so the request must be
            // copied before the next line overwrites it.
            lastRequest = QByteArray(info->APPVision);
            LocalText::writeField(info->APPVision, QStringLiteral("1.20.7.8"));
            LocalText::writeField(info->APPDownloadPath, QStringLiteral("http://updates.example/zorvik.tar"));
            LocalText::writeField(info->APPUpdateTip, QStringLiteral("Faster start"));
            const bool answer = newer;
            ++calls;
            return answer;
        };
    }
};
} // namespace

// Every test has its own program folder in m_dir: version.txt and the updater Tolvane are put
// there, and the updater's output is looked for there. The test object is also the context of
// recorded signals, so they are delivered on the thread that runs the tests.
class tst_CAppVersionInfo : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Filled by the failureNotice function from options(); a test expects it empty when the
    // updater started and one text long when it could not.
    QStringList m_notices;

    void writeVersionFile(const QByteArray &content)
    {
        // The file is closed, and so flushed, when f goes out of scope. The content is therefore
        // on disk before the caller builds a CAppVersionInfo.
        QFile f(m_dir->path() + "/version.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // The update thread emits; a queued connection brings each value here.
    static std::shared_ptr<QList<bool>> record(CAppVersionInfo &info, QObject *context)
    {
        // The list is shared between the caller and the connected lambda, so it stays valid
        // whichever goes first. Values are appended only while the context's thread handles
        // events, which is why tests spin with QTRY or call processEvents before reading it, and
        // why no lock is needed.
        auto values = std::make_shared<QList<bool>>();
        QObject::connect(&info, &CAppVersionInfo::appUpdated, context, [values](bool v) { values->append(v); },
                         Qt::QueuedConnection);
        return values;
    }

    // Common settings for the thread tests, which then change single fields. The start and check
    // counts keep their defaults here, so a test that wants an early check has to set them itself.
    CAppVersionInfo::Options options(FakeChecker &checker)
    {
        CAppVersionInfo::Options o;
        o.programDir = m_dir->path();
        o.checker = checker.function();
        o.failureNotice = [this](const QString &text) { m_notices << text; };
        o.passMs = 1;
        return o;
    }

private slots:
    // Runs before each test and each data row, so no version file, updates folder or notice
    // carries over from the one before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_notices.clear();
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("numbers"); // empty: none set

        QTest::newRow("with V") << "V2.20.1.3.45" << QList<int>{2, 20, 1, 3, 45};
        QTest::newRow("without V") << "2.20.1.3.45" << QList<int>{2, 20, 1, 3, 45};
        QTest::newRow("four parts") << "V2.20.1.3" << QList<int>{};
        QTest::newRow("empty") << "" << QList<int>{};
        QTest::newRow("sixth part ignored") << "V2.20.1.3.45.9" << QList<int>{2, 20, 1, 3, 45};
        // Splitting at the dots gives 2, x, 1, an empty part and 45. That is still five parts, so
        // the numbers are set, with 0 for the two that can't be read; too few parts leave all five
        // fields alone instead.
        QTest::newRow("not a number gives 0") << "V2.x.1..45" << QList<int>{2, 0, 1, 0, 45};
        QTest::newRow("lower-case v is no prefix") << "v2.20.1.3.45" << QList<int>{0, 20, 1, 3, 45};
        QTest::newRow("negative is not unsigned") << "V-2.20.1.3.45" << QList<int>{0, 20, 1, 3, 45};
        // 2147483648 is one more than the largest int, and 4294967295 would fit an unsigned 32-bit
        // number but not an int. Both become 0 rather than wrapping to a negative value, while the
        // parts around them are kept.
        QTest::newRow("beyond int reads as 0") << "V2147483648.20.1.4294967295.45" << QList<int>{0, 20, 1, 0, 45};
        QTest::newRow("largest int kept") << "V2147483647.20.1.3.45" << QList<int>{2147483647, 20, 1, 3, 45};
    }
    void versionNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, numbers);
        // A value that no row contains, and not 0, because 0 is what an unreadable part gives. It
        // tells "left alone" apart from "set to 0".
        const int untouched = 77;
        VersionInfo info;
        info.nOEMValue = info.nProductType = info.nPrimaryVer = info.nSecondaryVer = info.nSVNVerNo = untouched;
        AppVersion::applyVersionNumbers(info, text);
        const QList<int> got{info.nOEMValue, info.nProductType, info.nPrimaryVer, info.nSecondaryVer, info.nSVNVerNo};
        QCOMPARE(got, numbers.isEmpty() ? QList<int>(5, untouched) : numbers);
    }

    void readsBothRecords()
    {
        // The name is encoded here because the version file holds GB2312 bytes while this source
        // is UTF-8. An empty result would leave nothing to compare, so it fails at once.
        const QByteArray gb2312Name = LocalText::encode(QString::fromUtf8("监控客户端"), "GB2312");
        QVERIFY(!gb2312Name.isEmpty());
        // Both sections use the same keys with different values, so a value read from the wrong
        // section shows up in the compares below.
        writeVersionFile("[info]\n"
                         "appname=" + gb2312Name + "\n"
                         "VERSION=V3.20.4.5.678\n" // keys match without regard to case
                         "releasedate=20240229\n"
                         "email=help@example.org\n"
                         "homepage=www.example.org\n"
                         "whatsnew=Faster start\n"
                         "techSupport=call us\n"
                         "updatable=true\n"
                         "[RecordPlanInfo]\n"
                         "appname=Planvale\n"
                         "version=2.20.0.1.9\n"
                         "releasedate=2024-02-29\n"
                         "updatable=false\n");
        const AppVersion::VersionFile file = AppVersion::readVersionFile(m_dir->path() + "/version.txt");
        QVERIFY(file.exists);
        QCOMPARE(file.current.strAppName, QString::fromUtf8("监控客户端"));
        QCOMPARE(file.current.version, QStringLiteral("V3.20.4.5.678"));
        QCOMPARE(file.current.nOEMValue, 3);
        QCOMPARE(file.current.nSVNVerNo, 678);
        QCOMPARE(file.current.releaseDateTime.date(), QDate(2024, 2, 29));
        QCOMPARE(file.current.email, QStringLiteral("help@example.org"));
        QCOMPARE(file.current.homepage, QStringLiteral("www.example.org"));
        QCOMPARE(file.current.whatsnew, QStringLiteral("Faster start"));
        QCOMPARE(file.current.techSupport, QStringLiteral("call us"));
        QVERIFY(file.current.bUpdatable);

        QCOMPARE(file.recordPlan.strAppName, QStringLiteral("Planvale"));
        // 2.20.0.1.9 puts 0 in nPrimaryVer, 1 in nSecondaryVer and 9 in nSVNVerNo. The version has
        // no V here, which is accepted just the same.
        QCOMPARE(file.recordPlan.nSecondaryVer, 1);
        QCOMPARE(file.recordPlan.nSVNVerNo, 9);
        QVERIFY(!file.recordPlan.releaseDateTime.isValid()); // not "yyyyMMdd"
        QVERIFY(!file.recordPlan.bUpdatable);
        QVERIFY(file.recordPlan.techSupport.isEmpty());
    }

    void missingFileGivesEmptyRecordsAndAsksWithMinusOne()
    {
        const AppVersion::VersionFile file = AppVersion::readVersionFile(m_dir->path() + "/version.txt");
        QVERIFY(!file.exists);
        QVERIFY(file.current.version.isEmpty());
        QCOMPARE(file.current.nOEMValue, 0);
        QVERIFY(!file.current.releaseDateTime.isValid());
        // With no file the first number is 0, and the request lowers it by one, giving -1. The 20
        // is fixed and the other two numbers stay 0.
        QCOMPARE(AppVersion::updateRequestVersion(file.current), QByteArray("-1.20.0.0"));
    }

    void updateRequest_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("request");
        // From V2.31.1.3.45 the 2 becomes 1, the 31 is replaced by 20, 1 and 3 are copied and 45
        // is left out.
        QTest::newRow("first lowered, product fixed") << "V2.31.1.3.45" << QByteArray("1.20.1.3");
        QTest::newRow("build number not sent") << "5.20.10.11.999" << QByteArray("4.20.10.11");
        QTest::newRow("largest first number") << "V2147483647.20.1.3.4" << QByteArray("2147483646.20.1.3");
        // 2147483648 is read as 0 and then lowered, so the request starts with -1. The row above
        // shows the largest number that still counts.
        QTest::newRow("first number beyond int") << "V2147483648.20.1.3.4" << QByteArray("-1.20.1.3");
    }
    void updateRequest()
    {
        QFETCH(QString, version);
        QFETCH(QByteArray, request);
        VersionInfo info;
        AppVersion::applyVersionNumbers(info, version);
        QCOMPARE(AppVersion::updateRequestVersion(info), request);
    }

    void updateReply_data()
    {
        QTest::addColumn<QByteArray>("vision");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("secondary");
        QTest::newRow("four parts") << QByteArray("1.20.7.8") << "V2.20.7.8" << 7 << 8;
        QTest::newRow("missing parts give 0") << QByteArray("1.20") << "V2.20.0.0" << 0 << 0;
        QTest::newRow("empty reply") << QByteArray() << "V2.20.0.0" << 0 << 0;
    }
    void updateReply()
    {
        QFETCH(QByteArray, vision);
        QFETCH(QString, version);
        QFETCH(int, primary);
        QFETCH(int, secondary);
        VersionInfo current;
        AppVersion::applyVersionNumbers(current, QStringLiteral("V2.31.1.3.45"));
        tagKestrin_AppUpdateInfo reply{};
        LocalText::writeField(reply.APPVision, sizeof reply.APPVision, vision);
        LocalText::writeField(reply.APPDownloadPath, QStringLiteral("http://u.example/f"));
        LocalText::writeField(reply.APPUpdateTip, QString::fromUtf8("更快"));
        const VersionInfo update = AppVersion::updateRecordFromReply(current, reply);
        QCOMPARE(update.version, version);
        QCOMPARE(update.nOEMValue, 2);
        QCOMPARE(update.nProductType, 20);
        QCOMPARE(update.nPrimaryVer, primary);
        QCOMPARE(update.nSecondaryVer, secondary);
        QCOMPARE(update.downloadUrl, QStringLiteral("http://u.example/f"));
        QCOMPARE(update.whatsnew, QString::fromUtf8("更快"));
    }

    void firstCheckComesSoonAndSendsTheRequestVersion()
    {
        writeVersionFile("[info]\nversion=V4.20.1.2.3\nupdatable=true\n");
        FakeChecker checker;
        checker.newer = true;
        CAppVersionInfo info(options(checker)); // counter starts at 5990: ten passes
        const auto updated = record(info, this);
        QTRY_COMPARE_WITH_TIMEOUT(*updated, QList<bool>{true}, 5000);
        QCOMPARE(checker.lastRequest, QByteArray("3.20.1.2"));
        QVERIFY(info.hasUpdate());
        QCOMPARE(info.updateVersionInfo().version, QStringLiteral("V4.20.7.8"));
        QCOMPARE(info.updateVersionInfo().downloadUrl, QStringLiteral("http://updates.example/zorvik.tar"));
    }

    void announcesOnlyNewerForUpdatable_data()
    {
        QTest::addColumn<bool>("updatable");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<bool>("announced");
        QTest::newRow("updatable, newer") << true << true << true;
        QTest::newRow("updatable, nothing newer") << true << false << false;
        // Here the update is still recorded, as the hasUpdate check at the end shows;
        // updatable=false holds back only the announcement.
        QTest::newRow("not updatable, newer") << false << true << false;
    }
    void announcesOnlyNewerForUpdatable()
    {
        QFETCH(bool, updatable);
        QFETCH(bool, newer);
        QFETCH(bool, announced);
        writeVersionFile(QByteArray("[info]\nversion=V2.20.1.3.45\nupdatable=") + (updatable ? "true" : "false") + "\n");
        FakeChecker checker;
        checker.newer = newer;
        CAppVersionInfo::Options o = options(checker);
        o.startCount = 0; // a check every third pass
        o.checkAtCount = 2;
        o.startChecking = false; // listened to before the first check
        CAppVersionInfo info(o);
        const auto updated = record(info, this);
        info.start();
        // Two checks done: whatever the first would emit has been emitted.
        QTRY_VERIFY_WITH_TIMEOUT(checker.calls >= 2, 5000);
        // After this the thread can emit nothing more, so the processEvents that follows delivers
        // whatever is still queued and the list is final. Without that order a late signal could
        // be missed.
        info.stopAndWait();
        QCoreApplication::processEvents();
        // More than two checks may have run by now, so the test asks whether true came at all, not
        // how often.
        QCOMPARE(updated->contains(true), announced);
        QCOMPARE(info.hasUpdate(), newer);
    }

    void startUpdateAppRunsTheUpdaterOnceAndEndsTheChecks()
    {
        writeVersionFile("[info]\nversion=V2.20.1.3.45\nupdatable=false\n");
        const QString updater = m_dir->path() + "/Tolvane";
        QVERIFY(writeRecordingProgram(updater));
        FakeChecker checker;
        CAppVersionInfo::Options o = options(checker);
        o.startCount = 0;
        o.checkAtCount = 2;
        CAppVersionInfo info(o);

        // Starting is refused until a check has reported something newer, even though the updater
        // is already in place.
        QVERIFY(!info.startUpdateApp()); // nothing reported yet
        QVERIFY(!QFile::exists(updater + ".args"));

        checker.newer = true;
        // A call already under way may have read newer as false and still raise the count, so one
        // more call would prove nothing. With before at 4, the wait ends at 6.
        const int before = checker.calls;
        QTRY_VERIFY_WITH_TIMEOUT(checker.calls > before + 1, 5000);
        QVERIFY(info.hasUpdate());

        QueuedSpy updated(&info, &CAppVersionInfo::appUpdated);
        QVERIFY(info.startUpdateApp()); // not updatable, but reported: it still starts
        QCOMPARE(updated.size(), 1);
        QCOMPARE(updated.first().first().toBool(), false);
        QVERIFY(!info.hasUpdate());
        QTRY_VERIFY_WITH_TIMEOUT(info.isFinished(), 5000); // no further checks
        // Read once the loop has finished and compared again at the end, after the wait for the
        // updater, to show that no check ran in between.
        const int afterStop = checker.calls;

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(updater + ".args"), 5000);
        const QStringList args = recordedArguments(updater);
        // The updater gets four arguments in this order: download address, target folder with a
        // trailing slash, application name and program folder.
        QCOMPARE(args, (QStringList{"http://updates.example/zorvik.tar", m_dir->path() + "/updates/",
                                    QCoreApplication::applicationName(), m_dir->path()}));
        QVERIFY(QFileInfo(m_dir->path() + "/updates").isDir());
        QVERIFY(m_notices.isEmpty());
        QCOMPARE(checker.calls.load(), afterStop);
    }

    // A check still asking the library when the updater starts answers too
    // late: its answer neither brings the update back nor announces it again.
    void answerOfACheckInFlightWhenTheUpdaterStartsIsDropped()
    {
        writeVersionFile("[info]\nversion=V2.20.1.3.45\nupdatable=true\n");
        QVERIFY(writeRecordingProgram(m_dir->path() + "/Tolvane"));
        FakeChecker checker;
        checker.newer = true;
        QSemaphore inSecondCheck;
        QSemaphore answerSecondCheck;
        CAppVersionInfo::Options o = options(checker);
        // Copied before o.checker is replaced, because the new function passes its calls on to the
        // old one. Everything it captures by reference is declared before info.
        const CAppVersionInfo::UpdateChecker answer = o.checker;
        o.checker = [&](tagKestrin_AppUpdateInfo *info) {
            // The count goes up only when an answer is given, so 1 means that one check is
            // complete and this is the second. It is held here until the test lets it go.
            if (checker.calls == 1) {
                inSecondCheck.release();
                answerSecondCheck.acquire();
            }
            return answer(info);
        };
        o.startCount = 0; // a check every pass
        o.checkAtCount = 0;
        o.startChecking = false; // listened to before the first check
        CAppVersionInfo info(o);
        const auto updated = record(info, this);
        info.start();

        QVERIFY(inSecondCheck.tryAcquire(1, 5000));
        // No wait is needed: the second check has begun, so the result of the first has been taken
        // in.
        QVERIFY(info.hasUpdate());
        QVERIFY(info.startUpdateApp());
        // The held check now answers "newer" although the updater has started. It must also be let
        // go before the wait below, since the thread can't finish while it is blocked in acquire.
        answerSecondCheck.release();
        QTRY_VERIFY_WITH_TIMEOUT(info.isFinished(), 5000);
        QCOMPARE(checker.calls.load(), 2);
        QCoreApplication::processEvents();
        QVERIFY(!info.hasUpdate());
        // Exactly two values: true from the first check and false from the start of the updater. A
        // third would mean the late answer had been announced.
        QCOMPARE(*updated, (QList<bool>{true, false}));
    }

    void missingUpdaterIsReportedAndStillClearsTheFlags()
    {
        writeVersionFile("[info]\nversion=V2.20.1.3.45\nupdatable=true\n");
        FakeChecker checker;
        checker.newer = true;
        CAppVersionInfo::Options o = options(checker);
        o.startCount = o.checkAtCount; // check at once
        CAppVersionInfo info(o);
        QTRY_VERIFY_WITH_TIMEOUT(info.hasUpdate(), 5000);

        QueuedSpy updated(&info, &CAppVersionInfo::appUpdated);
        // No Tolvane was written to the folder, so the start fails after an update was reported.
        // Unlike a start refused because nothing is reported, this gives a notice, clears the flag
        // and ends the loop.
        QVERIFY(!info.startUpdateApp());
        QCOMPARE(m_notices.size(), 1);
        QVERIFY2(m_notices.first().contains("Tolvane"), qPrintable(m_notices.first()));
        QCOMPARE(updated.size(), 1);
        QCOMPARE(updated.first().first().toBool(), false);
        QVERIFY(!info.hasUpdate());
        QTRY_VERIFY_WITH_TIMEOUT(info.isFinished(), 5000);
    }

    void stopWaitsForACheckInProgress()
    {
        QSemaphore entered, release;
        std::atomic<bool> returned{false};
        CAppVersionInfo::Options o;
        o.programDir = m_dir->path();
        o.passMs = 60'000; // a stop must not wait for a pass to end
        o.startCount = o.checkAtCount;
        o.checker = [&](tagKestrin_AppUpdateInfo *) {
            entered.release();
            release.acquire();
            // Set just before the checker returns, so finding it true after stopAndWait proves
            // that the stop waited for the checker.
            returned = true;
            return false;
        };
        CAppVersionInfo info(o);
        QVERIFY(entered.tryAcquire(1, 5000));
        // The GUI thread blocks in the wait, so the check is let go from a
        // helper a moment later.
        std::unique_ptr<QThread> helper(QThread::create([&release] {
            QThread::msleep(20);
            release.release();
        }));
        // Done before start and paired with ThreadJoin::wait below, in both tests that use a
        // helper thread. The wait also keeps the QThread from being destroyed while it runs.
        ThreadJoin::announceEnd(helper.get());
        helper->start();
        info.stopAndWait();
        ThreadJoin::wait(helper.get());
        QVERIFY(returned);
        QVERIFY(info.isFinished());
    }

    // The check runs on the update thread, which outlives the gateway at
    // shutdown: asking the library must not bring a gateway into being there.
    void defaultCheckNeverMakesTheGateway()
    {
        // Earlier tests may have left a gateway behind, so it is removed first. Then exists() can
        // only report one made during this check.
        CGlobalLogic::Uninstance();
        // No checker is set, so checkAppUpdate uses the default one, and with startChecking off
        // the worker below makes the only call.
        CAppVersionInfo::Options o;
        o.programDir = m_dir->path();
        o.startChecking = false;
        CAppVersionInfo info(o);
        std::unique_ptr<QThread> worker(QThread::create([&info] { info.checkAppUpdate(); }));
        ThreadJoin::announceEnd(worker.get());
        worker->start();
        ThreadJoin::wait(worker.get());
        const bool made = CGlobalLogic::exists();
        // Removed before the QVERIFY, which returns on failure and would otherwise leave the
        // gateway for later tests.
        CGlobalLogic::Uninstance();
        QVERIFY(!made);
    }

    void stopEndsAnIdleLoopAtOnce()
    {
        FakeChecker checker;
        CAppVersionInfo::Options o = options(checker);
        o.passMs = 600'000;
        CAppVersionInfo info(o);
        // The loop has to be running first, or the stop would not show that a sleeping loop is
        // woken.
        QTRY_VERIFY_WITH_TIMEOUT(info.isRunning(), 5000);
        info.stopAndWait(); // with a ten-minute pass this hangs unless the stop wakes the loop
        QVERIFY(info.isFinished());
        // The start count is left at its default, so the first pass is not yet due for a check and
        // the stop must not cause one.
        QCOMPARE(checker.calls.load(), 0);
    }
};

ZORVIK_TEST(tst_CAppVersionInfo)

} // namespace tst_appversion_cpp
#include "tst_appversion.moc"
