/*
 * Loads the installed program's version records from version.txt, asks on a worker thread at
 * intervals whether a newer release exists, and hands an accepted update to a separate updater
 * process. The constructor fills the current records before the thread starts, and the checks then
 * read them without a lock. A check's answer is stored under m_mutex and announced with
 * appUpdated(true); startUpdateApp() later picks it up from there. Starting the updater ends the
 * checking, and a check still under way then drops its answer.
 */
#include "cappversioninfo.h"
#include "threadjoin.h"
#include "debuglog.h"

#include "core/cgloballogic.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/cmessagebox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>
#include <QStringList>
#include <limits>

namespace AppVersion {

namespace {
constexpr int kVersionParts = 5;

// Bad input becomes 0: an empty text, "abc" and "-1" fail to parse, and 4294967295 parses as uint
// but does not fit an int.
int unsignedPart(const QString &text)
{
    // A number beyond the int range reads as unreadable, as text does.
    bool ok = false;
    const uint value = text.toUInt(&ok);
    return ok && value <= uint(std::numeric_limits<int>::max()) ? int(value) : 0;
}

// Text that does not match the pattern gives an invalid QDateTime, so test isValid() before using
// the date.
QDateTime releaseDate(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyyMMdd"));
}

void readGroup(const CIniFile &ini, const QString &group, VersionInfo &info, bool withTechSupport)
{
    const auto key = [&group](const char *name) { return group + QLatin1Char('/') + QLatin1String(name); };
    info.version = ini.stringValue(key("version"));
    applyVersionNumbers(info, info.version);
    info.releaseDateTime = releaseDate(ini.stringValue(key("releasedate")));
    info.email = ini.stringValue(key("email"));
    info.homepage = ini.stringValue(key("homepage"));
    info.whatsnew = ini.stringValue(key("whatsnew"));
    // A file without this key counts as not updatable, which keeps run() from announcing updates.
    info.bUpdatable = ini.boolValue(key("updatable"), false);
    if (withTechSupport)
        info.techSupport = ini.stringValue(key("techSupport"));
    info.strAppName = ini.stringValue(key("appname"));
}
} // namespace

// "V2.1.3.4.567" gives 2, 1, 3, 4 and 567. With fewer than five parts all numbers keep their
// previous values; parts after the fifth are ignored. Only a capital V is stripped, so "v2" reads
// as 0.
void applyVersionNumbers(VersionInfo &info, const QString &versionText)
{
    const QStringList parts = versionText.split(QLatin1Char('.'));
    if (parts.size() < kVersionParts)
        return;
    QString first = parts.at(0);
    if (first.startsWith(QLatin1Char('V')))
        first.remove(0, 1);
    info.nOEMValue = unsignedPart(first);
    info.nProductType = unsignedPart(parts.at(1));
    info.nPrimaryVer = unsignedPart(parts.at(2));
    info.nSecondaryVer = unsignedPart(parts.at(3));
    info.nSVNVerNo = unsignedPart(parts.at(4));
}

VersionFile readVersionFile(const QString &path)
{
    VersionFile file;
    file.exists = QFileInfo::exists(path);
    if (!file.exists)
        return file;
    const CIniFile ini(path);
    readGroup(ini, QStringLiteral("info"), file.current, true);
    readGroup(ini, QStringLiteral("RecordPlanInfo"), file.recordPlan, false);
    // The program names are stored in GB2312; the INI reader would take
    // their bytes for UTF-8.
    file.current.strAppName = LocalText::decode(ini.rawBytes(QStringLiteral("info/appname")), "GB2312");
    file.recordPlan.strAppName = LocalText::decode(ini.rawBytes(QStringLiteral("RecordPlanInfo/appname")), "GB2312");
    return file;
}

// The first number goes out one lower than stored and the product type is the fixed one, not the
// installed one: a stored 2.x.3.4 is sent as 1, the fixed type, 3, 4. The subtraction is done in
// 64 bits so that it cannot overflow an int.
QByteArray updateRequestVersion(const VersionInfo &current)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(qint64(current.nOEMValue) - 1)
        .arg(kFixedProductType)
        .arg(current.nPrimaryVer)
        .arg(current.nSecondaryVer)
        .toLatin1();
}

// Only the third and fourth parts of the reply's version are used, 0 where missing; the first
// number comes from the installed version. With 2 installed, a reply ending in ".5.6" as its third
// and fourth parts yields "V2.", the fixed type, then ".5.6".
VersionInfo updateRecordFromReply(const VersionInfo &current, const tagKestrin_AppUpdateInfo &reply)
{
    VersionInfo update;
    const QStringList parts = LocalText::readField(reply.APPVision).split(QLatin1Char('.'));
    update.nOEMValue = current.nOEMValue;
    update.nProductType = kFixedProductType;
    update.nPrimaryVer = parts.size() > 2 ? unsignedPart(parts.at(2)) : 0;
    update.nSecondaryVer = parts.size() > 3 ? unsignedPart(parts.at(3)) : 0;
    update.downloadUrl = LocalText::readField(reply.APPDownloadPath);
    update.whatsnew = LocalText::readField(reply.APPUpdateTip);
    update.version = QStringLiteral("V%1.%2.%3.%4")
                         .arg(update.nOEMValue)
                         .arg(kFixedProductType)
                         .arg(update.nPrimaryVer)
                         .arg(update.nSecondaryVer);
    return update;
}

} // namespace AppVersion

// ---------------------------------------------------------------------------

CAppVersionInfo *CAppVersionInfo::s_this = nullptr;

CAppVersionInfo *CAppVersionInfo::Instance()
{
    if (!s_this)
        s_this = new CAppVersionInfo(Options{});
    return s_this;
}

void CAppVersionInfo::Uninstance()
{
    delete s_this;
    s_this = nullptr;
}

// Does not create the instance just to stop it. The object stays, so its version records can still
// be read.
void CAppVersionInfo::StopUpdateCheck()
{
    if (s_this)
        s_this->stopAndWait();
}

CAppVersionInfo::CAppVersionInfo(Options options)
    : m_options(std::move(options))
{
    ThreadJoin::announceEnd(this);
    m_programDir = m_options.programDir.isEmpty() ? CMainIni::programDir() : m_options.programDir;
    if (!m_options.checker) {
        // Runs on the update thread: it must never make the gateway there
        // (between a release and the end of the process, it would come back).
        m_options.checker = [](tagKestrin_AppUpdateInfo *info) { return CGlobalLogic::checkAppUpdate(info); };
    }
    if (!m_options.failureNotice) {
        m_options.failureNotice = [](const QString &text) {
            CMessageBox::warning(nullptr, QCoreApplication::translate("CAppVersionInfo", "Prompt"), text,
                                 QCoreApplication::translate("CAppVersionInfo", "OK"));
        };
    }
    // Sets how soon the first check comes: with a start of 8 and checkAtCount 10, it runs on the
    // third pass.
    m_passCounter = m_options.startCount;

    const AppVersion::VersionFile file =
        AppVersion::readVersionFile(m_programDir + QLatin1String("/version.txt"));
    _bHasVersionInfo = file.exists;
    _currentVerInfo = file.current;
    _currentRecordPlanVerInfo = file.recordPlan;

    // Must stay last: the thread uses the checker, the counter and the current records set above.
    if (m_options.startChecking)
        start();
}

CAppVersionInfo::~CAppVersionInfo()
{
    // Never terminate(): a check may be inside the client library.
    stopAndWait();
}

VersionInfo CAppVersionInfo::updateVersionInfo() const
{
    QMutexLocker lock(&m_mutex);
    return _updateVerInfo;
}

bool CAppVersionInfo::hasUpdate() const
{
    QMutexLocker lock(&m_mutex);
    return _bHasUpdated;
}

QString CAppVersionInfo::updaterPath() const
{
    return m_programDir + QLatin1String("/Tolvane");
}

bool CAppVersionInfo::checkAppUpdate()
{
    tagKestrin_AppUpdateInfo reply{};
    const QByteArray request = AppVersion::updateRequestVersion(_currentVerInfo);
    // The same field carries the request out and the offered version back.
    LocalText::writeField(reply.APPVision, sizeof reply.APPVision, request);
    // The library call may block for a long time: no lock held across it.
    const bool newer = m_options.checker(&reply);
    const VersionInfo update = AppVersion::updateRecordFromReply(_currentVerInfo, reply);

    QMutexLocker lock(&m_mutex);
    // The updater started while the library was asked: this answer is too late.
    if (_bUpdateStarted)
        return false;
    // Flag and record change under one lock, so startUpdateApp() cannot pair a new flag with an
    // old record.
    _bHasUpdated = newer;
    _updateVerInfo = update;
    return newer;
}

// Uses up the pending update whether or not the updater launches: afterwards the flag is cleared
// and checking has ended, so a second call returns false.
bool CAppVersionInfo::startUpdateApp()
{
    VersionInfo update;
    {
        QMutexLocker lock(&m_mutex);
        if (!_bHasUpdated)
            return false;
        // Copied so that the notice and the process start run without the lock.
        update = _updateVerInfo;
    }
    qCDebug(lcCore) << "start run update";
    const QString updatesDir = m_programDir + QLatin1String("/updates/");
    QDir().mkdir(updatesDir);

    const QString updater = updaterPath();
    bool started = false;
    if (!QFileInfo(updater).isExecutable()) {
        m_options.failureNotice(
            QCoreApplication::translate("CAppVersionInfo", "The updater %1 is not in the program folder.")
                .arg(QFileInfo(updater).fileName()));
    } else {
        // Detached, so the updater outlives this process. The arguments are positional: download
        // address, updates folder, application name, program folder.
        started = QProcess::startDetached(
            updater, {update.downloadUrl, updatesDir, QCoreApplication::applicationName(), m_programDir});
        if (!started)
            m_options.failureNotice(
                QCoreApplication::translate("CAppVersionInfo", "The updater %1 could not be started.")
                    .arg(QFileInfo(updater).fileName()));
    }

    {
        QMutexLocker lock(&m_mutex);
        _bHasUpdated = false;
        _bUpdateStarted = true;
    }
    stop(); // no further checks in this process
    // Emitted with the mutex released, because a directly connected slot may call hasUpdate(),
    // which locks it.
    emit appUpdated(false);
    return started;
}

void CAppVersionInfo::start()
{
    // Set before the thread begins, or run() could see false and leave at once.
    _bRunCheck = true;
    QThread::start(QThread::InheritPriority);
}

void CAppVersionInfo::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        // Changed under the mutex so the wake-up cannot fall between the test and the wait in
        // sleepOnePass() and be lost.
        _bRunCheck = false;
    }
    m_wake.wakeAll();
}

void CAppVersionInfo::stopAndWait()
{
    stop();
    // The check thread cannot wait for its own end, so a call from it only requests the stop.
    if (QThread::currentThread() != this)
        ThreadJoin::wait(this);
}

bool CAppVersionInfo::sleepOnePass()
{
    QMutexLocker lock(&m_mutex);
    if (!_bRunCheck)
        return false;
    // Releases the mutex while waiting, so stop() can get in. An early wake-up without a stop
    // merely shortens this pass.
    m_wake.wait(&m_mutex, QDeadlineTimer(m_options.passMs));
    return _bRunCheck;
}

// The counter restarts at 0 after a check, so checks lie checkAtCount + 1 sleeps apart: with 3,
// the passes count 0, 1, 2, 3.
void CAppVersionInfo::run()
{
    while (_bRunCheck) {
        const int old = m_passCounter++;
        if (old == m_options.checkAtCount) {
            // The check runs and stores its result even when the installation is not updatable;
            // only the signal is held back.
            if (checkAppUpdate() && _currentVerInfo.bUpdatable)
                emit appUpdated(true);
            m_passCounter = 0;
        }
        if (!sleepOnePass())
            break;
    }
}
