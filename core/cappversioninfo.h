// The program's own version and that of the record-plan program, read once
// from <program folder>/version.txt, and the background check for a newer
// client that asks the client library about every ten minutes.
#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QThread>
#include "cwaitcondition.h"
#include <atomic>
#include <functional>

struct tagKestrin_AppUpdateInfo;

struct VersionInfo
{
    QString strAppName;
    QString version;       // as written: an optional "V" and five numbers
    int nOEMValue = 0;
    int nProductType = 0;
    int nPrimaryVer = 0;
    int nSecondaryVer = 0;
    int nSVNVerNo = 0;     // the build number
    QDateTime releaseDateTime;
    QString email;
    QString homepage;
    QString downloadUrl;   // only in the update record
    QString techSupport;
    QString whatsnew;
    bool bUpdatable = false;
};

namespace AppVersion {

constexpr int kFixedProductType = 20;

// Sets the five numbers from a version text with at least five parts
// separated by "."; a first part may start with "V".  Fewer parts leave the
// numbers as they are.  A part that is not an unsigned decimal gives 0.
void applyVersionNumbers(VersionInfo &info, const QString &versionText);

struct VersionFile
{
    bool exists = false;
    VersionInfo current;    // group "info"
    VersionInfo recordPlan; // group "RecordPlanInfo"
};
// Reads the whole file; a missing file gives empty records.
VersionFile readVersionFile(const QString &path);

// "%d.%d.%d.%d" from the current record, as the update service expects it:
// the first number lowered by one and the fixed product number 20.
QByteArray updateRequestVersion(const VersionInfo &current);
// The update record built from the library's reply.
VersionInfo updateRecordFromReply(const VersionInfo &current, const tagKestrin_AppUpdateInfo &reply);

} // namespace AppVersion

class CAppVersionInfo : public QThread
{
    Q_OBJECT
public:
    // Asks whether a newer client exists; fills the record and answers true
    // when the library answered above 0.  Runs on the update thread.
    using UpdateChecker = std::function<bool(tagKestrin_AppUpdateInfo *)>;
    // Tells the operator that the updater could not be started.
    using FailureNotice = std::function<void(const QString &text)>;

    struct Options
    {
        QString programDir;       // empty: the program's folder
        UpdateChecker checker;    // empty: the gateway's checkAppUpdate
        FailureNotice failureNotice; // empty: a warning box
        // One pass of the update loop; the first check runs when the pass
        // counter, starting at startCount, reaches checkAtCount, later checks
        // every checkAtCount + 1 passes.
        int passMs = 100;
        int startCount = 5990;
        int checkAtCount = 6000;
        bool startChecking = true;
    };

    static CAppVersionInfo *Instance();
    static void Uninstance();
    // Stops the update thread and waits for it, without creating the object.
    // Must run before the gateway goes, or a late check would bring it back.
    static void StopUpdateCheck();

    explicit CAppVersionInfo(Options options);
    ~CAppVersionInfo() override;

    const VersionInfo &versionInfo() const { return _currentVerInfo; }
    const VersionInfo &recordPlanVersionInfo() const { return _currentRecordPlanVerInfo; }
    bool hasVersionInfo() const { return _bHasVersionInfo; }
    // A copy taken under the lock: the update thread may be writing it.
    VersionInfo updateVersionInfo() const;
    bool hasUpdate() const;

    bool checkAppUpdate();
    bool startUpdateApp();

    void start();
    // Ends the update loop at its next pass; does not wait.
    void stop();
    // stop() and wait until the thread has ended (a check in progress
    // finishes first).
    void stopAndWait();

    QString updaterPath() const;

signals:
    void appUpdated(bool);

protected:
    void run() override;

private:
    bool sleepOnePass();

    Options m_options;
    QString m_programDir;
    VersionInfo _currentVerInfo;
    VersionInfo _updateVerInfo;
    VersionInfo _currentRecordPlanVerInfo;
    bool _bHasVersionInfo = false;
    bool _bHasUpdated = false;
    bool _bUpdateStarted = false; // the updater was started: later answers are dropped
    std::atomic<bool> _bRunCheck{false};
    int m_passCounter = 0;

    mutable QMutex m_mutex; // guards _updateVerInfo, _bHasUpdated, _bUpdateStarted and the wake-up
    CWaitCondition m_wake;

    static CAppVersionInfo *s_this;
};
