// Alarm handling: the alarm log row and sound of every alarm report, alarm
// recording, the client-side linkage of a channel and the manual alarm
// output of a device.
#include "cgloballogic.h"
#include "core/guihandover.h"

#include <QThread>

#include "core/alarmphase.h"
#include "core/alarmsound.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/fancymessagebox.h"

#include <QDateTime>
#include <QTimer>
#include <cstring>

namespace {
constexpr int kPathBytes = 512;
constexpr int kAlarmRecordSeconds = 15;
constexpr int kAlarmOutputType = 343;
constexpr int kSnapshotGapMs = 100;
constexpr int kAlarmPictureFormat = 0;
// The kind the configuration window's captures have too: one queue.
constexpr int kAlarmCaptureKind = 0;

struct SoundRow
{
    bool (*enabled)();
    const char *file;
};

// Index = alarm type; types without a row never sound.
const SoundRow kSounds[] = {
    {&CMainIni::isEnableSoundVL, "lost.wav"},
    {&CMainIni::isEnableSoundIOAlarm, "outAlarm.wav"},
    {&CMainIni::isEnableSoundMD, "motion.wav"},
    {&CMainIni::isEnableSoundVAalarm, "analyze.wav"},
    {&CMainIni::isEnableSoundBD, "cover.wav"},
    {&CMainIni::isEnableSoundDF, "diskfull.wav"},
    {&CMainIni::isEnableSoundDE, "diskerror.wav"},
    {nullptr, nullptr}, // blur checks
    {&CMainIni::isEnableSoundHumanDetect, "humanDetect.wav"},
    {&CMainIni::isEnableSoundFD, "facedetect.wav"},
};
} // namespace

void CGlobalLogic::onAlarmInfo(Kestrin_LogInfo info)
{
    // Motion alarms are too frequent for the journal.
    if (info.subType != AlarmType_Motion) {
        LocalText::writeField(info.UserName, CGlobalData::_User);
        CSqlLogManager::Instance()->writeLog(info);
    }
    if (AlarmPhase::ends(info))
        return;
    if (info.subType < 0 || info.subType >= int(std::size(kSounds)))
        return;
    const SoundRow &row = kSounds[info.subType];
    if (!row.enabled || !row.enabled())
        return;
    std::unique_ptr<CAlarmSound> &sound = _alarmSound[size_t(info.subType)];
    if (!sound)
        sound = CAlarmSound::create(CGlobalData::Instance()->GetSoundPath() + QLatin1String(row.file));
    // A sound still playing is not restarted.
    if (sound->isFinished())
        sound->play();
}

const CAlarmSound *CGlobalLogic::alarmSound(int alarmType) const
{
    if (alarmType < 0 || alarmType >= kAlarmSoundSlots)
        return nullptr;
    return _alarmSound[size_t(alarmType)].get();
}

// The snapshots an alarm's linkage asks for.  They wait at the door, which
// is the GUI thread's: a report handled on a library thread hands them over.
// Each goes a moment after the one before, without holding the thread.
void CGlobalLogic::onAlarmCapture(Kestrin_LogInfo info)
{
    if (AlarmPhase::ends(info))
        return;
    AlarmSettings settings;
    getDeviceAlarmSettingConfig(info.lDevID, info.nChannel, &settings);
    if (info.subType < 0 || info.subType >= int(std::size(settings._alarm)))
        return;
    const AlarmUnit &unit = settings._alarm[info.subType];
    if (!unit._bCatchPicEnable || unit._nCatchPicNum <= 0)
        return;
    const long device = info.lDevID;
    const int channel = info.nChannel;
    const int count = unit._nCatchPicNum;
    // Sent in the order the alarms came: at once on the GUI thread, else
    // handed to it.
    if (QThread::currentThread() == thread())
        alarmCapture(device, channel, count);
    else
        GuiHandOver::post(this, [this, device, channel, count] { alarmCapture(device, channel, count); });
}

// Nobody watches an alarm's snapshot: its picture stays in the capture
// folder, its failure is logged.
void CGlobalLogic::alarmCapture(long deviceId, int channel, int remaining)
{
    captureByChannel(deviceId, channel, kAlarmPictureFormat, kAlarmCaptureKind, nullptr,
                     [deviceId, channel](const CRequestEnd &end, const QString &) {
                         if (!end.taken())
                             qWarning("alarm capture of device %ld channel %d failed: %d", deviceId, channel,
                                      end.result);
                     });
    if (remaining > 1)
        QTimer::singleShot(kSnapshotGapMs, this,
                           [this, deviceId, channel, remaining] { alarmCapture(deviceId, channel, remaining - 1); });
}

void CGlobalLogic::onDevAlarmOutResult(int result)
{
    FancyMessageBox::showMessage(result >= 1 ? tr("Manual alarm success")
                                             : tr("Manual alarm failed") + QLatin1Char(',') + parseError(result));
}

int CGlobalLogic::startDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int nSeconds, int nWndNo)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return Kestrin_Client_StartDevAlarmRecord(lDeviceID, nChannel, nAlarmType, now - CMainIni::GetPreRecordTime(),
                                              now + nSeconds, nWndNo);
}

int CGlobalLogic::stopDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int nWndNo)
{
    return Kestrin_Client_StopDevAlarmRecord(lDeviceID, nChannel, nAlarmType, nWndNo);
}

int CGlobalLogic::startAlarmRecord(long lDeviceID, int nChannel, int nAlarmType)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return Kestrin_Client_StartAlarmRecord(lDeviceID, nChannel, nAlarmType, now - CMainIni::GetPreRecordTime(),
                                           now + kAlarmRecordSeconds);
}

int CGlobalLogic::stopAlarmRecord(long lDeviceID, int nChannel, int nAlarmType)
{
    return Kestrin_Client_StopAlarmRecord(lDeviceID, nChannel, nAlarmType, 0, 0);
}

int CGlobalLogic::getDeviceAlarmSettingConfig(long lDeviceID, int nChannel, AlarmSettings *settings)
{
    return Kestrin_Client_GetDeviceAlarmSettingConfig(lDeviceID, nChannel, settings);
}

int CGlobalLogic::setDeviceAlarmSettingConfig(long lDeviceID, int nChannel, AlarmSettings *settings)
{
    return Kestrin_Client_SetDeviceAlarmSettingConfig(lDeviceID, nChannel, settings);
}

int CGlobalLogic::settingAlarmConfig(int nWndNo, AlarmSettings *settings)
{
    return Kestrin_Client_SetAlarmSettings(nWndNo, settings);
}

int CGlobalLogic::getAlarmArmConfig(long lDeviceID, int nChannel, int type, Kestrin_AlarmArmConfig *config)
{
    return Kestrin_Client_GetAlarmArmConfig(lDeviceID, nChannel, type, config);
}

int CGlobalLogic::setAlarmArmConfig(long lDeviceID, int nChannel, int type, Kestrin_AlarmArmConfig *config)
{
    return Kestrin_Client_SetAlarmArmConfig(lDeviceID, nChannel, type, config);
}

void CGlobalLogic::deviceAlarmOut(long lDeviceID, int nState, QObject *context, CGatewayRequests::Told told)
{
    // One record reused by every request: the library copies it during the
    // call.
    _manualAlarmOut.fill('\0');
    auto *record = reinterpret_cast<tagKestrin_AlarmOutputConfig *>(_manualAlarmOut.data());
    record->nAlarmOutCount = nState;
    m_requests->send(
        {CGatewayRequests::AlarmOut, lDeviceID, 0},
        [this, lDeviceID] {
            return Kestrin_Client_SetDeviceConfig(lDeviceID, -1, kAlarmOutputType, _manualAlarmOut.constData(),
                                                  int(sizeof(tagKestrin_AlarmOutputConfig)));
        },
        nullptr, [this, told = CGatewayRequests::whileAlive(context, std::move(told))](const CRequestEnd &end) {
            if (end.fate == CRequestEnd::RefusedAtOnce)
                FancyMessageBox::showMessage(parseError(end.result));
            else
                onDevAlarmOutResult(end.result);
            if (told)
                told(end);
        });
}

int CGlobalLogic::setAlarmRecordPath(const QString &path)
{
    QByteArray bytes = LocalText::toLocal8(path);
    return Kestrin_Client_AlarmRecordPath(bytes.data(), true);
}

QString CGlobalLogic::getDevAlarmRecordPath()
{
    char buffer[kPathBytes] = {};
    Kestrin_Client_AlarmRecordPath(buffer, false);
    return LocalText::readField(buffer);
}
