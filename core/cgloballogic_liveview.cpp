// Live view: windows, streams, sound, talk, local recording and the slots
// that follow the library's live-view reports.  The run-time lists of
// CGlobalData are kept in step with every library call made here: an entry
// is removed before a stream stops and written before one starts.
#include "cgloballogic.h"
#include "debuglog.h"

#include <QDir>
#include <QFileInfo>

#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/liverequests.h"
#include "core/localtext.h"
#include "core/oplogrow.h"
#include "devices/cmodelmanager.h"
#include "shell/fancymessagebox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTimer>
#include <utility>

namespace {
// How a window's stream was stopped, as the library is told: by the
// operator (or the program for them), or because its device went away.
constexpr int kStopByOperator = 0;
constexpr int kStopByDeviceDrop = 1;
constexpr int kOpStartPreview = 5;
constexpr int kOpStopPreview = 6;
constexpr int kOpStartTalk = 14;
constexpr int kOpStopTalk = 15;
constexpr int kPtzAddPoint = 17;
constexpr int kPtzDelPoint = 18;
constexpr int kPtzAddPointToLoop = 26;
constexpr int kPtzDelPointFromLoop = 27;
constexpr int kPtzDelLoop = 30;
constexpr int kTalkNotSupported = -4;
constexpr int kConvertedFileRemoveDelayMs = 2000;

int channelCount(const Kestrin_DeviceInfo &info)
{
    return info.channelCount();
}

bool channelAvailable(long deviceId, int channel)
{
    return CModelManager::Instance()->getDecoderStatusByIDAndChannelNo(deviceId, channel) != 0;
}

// The end of a live request handed to its caller: a caller without its own
// teller has the operator told a failure with `text`; `refusalTold` tells
// the device's own refusal whoever asked.
CGatewayRequests::Told failuresTold(QObject *context, CGatewayRequests::Told told,
                                    std::function<QString(int result)> text, bool refusalTold = false)
{
    return [tell = !told, told = CGatewayRequests::whileAlive(context, std::move(told)), text = std::move(text),
            refusalTold](const CRequestEnd &end) {
        if ((tell && !end.taken()) || (refusalTold && end.fate == CRequestEnd::RefusedInAnswer))
            FancyMessageBox::showMessage(text(end.result));
        if (told)
            told(end);
    };
}
// A picture whose request ended before it came: nobody shows it, and it
// does not stay in the folder it was written to.
void removeLetGoPicture(const QString &path)
{
    if (!QFile::remove(path) && QFileInfo::exists(path))
        qWarning("picture that came too late not removed: %s", qPrintable(path));
}
} // namespace

// ===========================================================================
// Streams
// ===========================================================================
quint64 CGlobalLogic::startRealPlay(long deviceId, int channel, int window, int stream, QObject *context,
                                    CGatewayRequests::Told told)
{
    CGlobalData *data = CGlobalData::Instance();
    data->RemoveRealPlayingDevice(window);
    data->InsertRealPlayingDevice(deviceId, channel, window, stream, false, false);
    return sendPreview(deviceId, channel, window, stream, false, context, std::move(told));
}

// A pane's stream, answered by its device and channel.  A start not taken
// leaves the pane not marked playing; one refused in its answer closes the
// pane (its picture and title go, as for any closed stream); one not
// answered is closed as a stream its device lost, so that the reconnect
// opens it again.  Nothing is told: the pane shows it.
quint64 CGlobalLogic::sendPreview(long deviceId, int channel, int window, int stream, bool batch, QObject *context,
                                  CGatewayRequests::Told told)
{
    return sendPaneStart(
        window, {CGatewayRequests::Preview, deviceId, channel},
        [=] { return Kestrin_Client_StartPreview(deviceId, window, channel, stream, batch); },
        [=, this](const CRequestEnd &end) {
            REAL_PLAY_INFO held;
            if (end.taken() || !CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(window, held)
                || held.lDeviceID != deviceId || held.nChannel != channel)
                return;
            if (end.fate == CRequestEnd::NotAnswered)
                onCloseVideoByDeviceDisConnect(deviceId, channel, window, stream);
            else if (end.fate == CRequestEnd::RefusedAtOnce)
                CGlobalData::Instance()->RemoveRealPlayingDevice(window); // the library started nothing
            else
                stopRealPlayByWnd(window, 0);
        },
        CGatewayRequests::whileAlive(context, std::move(told)));
}

// A pane (a library window, live or playback) waits for its own start
// alone: a newer start or a stop of the pane ends the one it waited for,
// untold.  `ended` is the gateway's own part of an end, before `told`.
quint64 CGlobalLogic::sendPaneStart(int window, const CGatewayRequests::Key &key, const std::function<int()> &call,
                                    CGatewayRequests::Told ended, CGatewayRequests::Told told)
{
    endPaneStart(window);
    auto number = std::make_shared<quint64>(0); // 0 while sending: refused at once
    *number = m_requests->send(key, call, nullptr, [=, this](const CRequestEnd &end) {
        if (*number != 0 && m_paneStarts.value(window) == *number)
            m_paneStarts.remove(window);
        ended(end);
        if (told)
            told(end);
    });
    if (*number != 0)
        m_paneStarts.insert(window, *number);
    return *number;
}

void CGlobalLogic::endPaneStart(int window)
{
    if (const quint64 number = m_paneStarts.take(window))
        m_requests->end(number);
}

int CGlobalLogic::stopRealPlayByWnd(int window, int source)
{
    endPaneStart(window);
    CGlobalData *data = CGlobalData::Instance();
    data->RemoveRealPlayingDevice(window);
    // Closed by the operator (or given other content): no longer a window
    // its device's drop closed, so it stays closed when the device returns.
    // A drop's own close (source 1) puts it on the list after this.
    if (source == kStopByOperator)
        data->RemoveRealPlayReconnectWindow(window);
    return Kestrin_Client_StopPreviewByWnd(window, source);
}

int CGlobalLogic::stopRealPlay(long deviceId, int channel)
{
    CGlobalData *data = CGlobalData::Instance();
    REAL_PLAY_INFO playing;
    if (data->GetRealPlayingDeviceInfo(deviceId, channel, playing))
        endPaneStart(playing.nWndNo);
    data->RemoveRealPlayingDevice(deviceId, channel);
    return Kestrin_Client_StopPreview(deviceId, channel);
}

int CGlobalLogic::playDevice(long deviceId, int firstWindow, int windowBase, int maxCount, int stream,
                             int windowCount)
{
    Kestrin_DeviceInfo info;
    const int read = getDeviceInfo(deviceId, &info);
    if (read < 1)
        return read;
    const int channels = channelCount(info);
    const int windowEnd = windowBase + windowCount;
    for (int j = 0; j < channels; ++j) {
        stopRealPlay(deviceId, j);
        if (firstWindow + j >= windowEnd)
            break;
        stopRealPlayByWnd(firstWindow + j, 0);
    }
    CGlobalData *data = CGlobalData::Instance();
    int opened = 0;
    for (int k = 0; k < channels && firstWindow + opened < windowEnd; ++k) {
        if (!channelAvailable(deviceId, k))
            continue;
        const int window = firstWindow + opened;
        data->RemoveRealPlayingDevice(window);
        data->InsertRealPlayingDevice(deviceId, k, window, stream, false, false);
        sendPreview(deviceId, k, window, stream, true, nullptr, {});
        if (++opened >= maxCount)
            break;
        // Opening many channels at once must not freeze the window.
        QCoreApplication::processEvents();
    }
    return opened;
}

int CGlobalLogic::stopDevice(long deviceId)
{
    Kestrin_DeviceInfo info;
    const int read = getDeviceInfo(deviceId, &info);
    if (read <= 0)
        return read;
    CGlobalData *data = CGlobalData::Instance();
    for (int i = 0; i < channelCount(info); ++i)
        stopRealPlay(deviceId, i);
    return read;
}

int CGlobalLogic::resumeLoggedInPreview()
{
    CGlobalData *data = CGlobalData::Instance();
    if (!data->IsResumePreview())
        return 0;
    int opened = 0;
    for (const REAL_PLAY_INFO &wanted : data->NeedResumePreviewList()) {
        Kestrin_DeviceInfo info;
        if (getDeviceInfo(wanted.lDeviceID, &info) <= 0 || info.loginHandle <= 0)
            continue; // resumed when it connects
        if (!channelAvailable(wanted.lDeviceID, wanted.nChannel))
            continue;
        int window = -1;
        int stream = -1;
        if (!data->NeedResumePreview(wanted.lDeviceID, wanted.nChannel, &window, &stream, nullptr, nullptr))
            continue;
        if (!IsWindowPlaying(window) && startRealPlay(wanted.lDeviceID, wanted.nChannel, window, stream) > 0)
            ++opened;
    }
    return opened;
}

void CGlobalLogic::onDeviceConnected(long deviceId)
{
    Kestrin_DeviceInfo info;
    if (getDeviceInfo(deviceId, &info) <= 0)
        return;
    CGlobalData *data = CGlobalData::Instance();
    bool startedFromReconnect = false;
    for (int i = 0; i < channelCount(info); ++i) {
        if (!channelAvailable(deviceId, i))
            continue;
        int window = -1;
        int stream = -1;
        if (data->IsResumePreview() && data->NeedResumePreview(deviceId, i, &window, &stream, nullptr, nullptr)) {
            qCDebug(lcCore) << "resume preview: device" << deviceId << "channel" << i << "window" << window;
            if (!IsWindowPlaying(window))
                startRealPlay(deviceId, i, window, stream);
        } else if (data->IsRealPlayReconnectItem(deviceId, i, &window, &stream)) {
            data->RemoveRealPlayReconnectItem(deviceId, i);
            if (IsWindowPlaying(window)) {
                qCDebug(lcCore) << "reconnect skipped, window in use: device" << deviceId << "channel" << i << "window"
                         << window;
            } else {
                qCDebug(lcCore) << "reconnect: device" << deviceId << "channel" << i << "window" << window;
                startedFromReconnect = true;
                startRealPlay(deviceId, i, window, stream);
            }
        }
    }
    if (!startedFromReconnect && CMainIni::isAutoRealPlay())
        emit autoRealPlay(deviceId);
}

// ===========================================================================
// Slots that follow the library's live-view reports (GUI thread)
// ===========================================================================
void CGlobalLogic::onUpdateDeviceStatus(long deviceId, int status)
{
    if (status == 1) {
        emit deviceConnected(deviceId);
        onDeviceConnected(deviceId);
    } else {
        emit deviceDisconected(deviceId);
    }
    emit updateDeviceDisconnectStatus(deviceId, status);
}

void CGlobalLogic::onUpdateRealPlayStatus(long deviceId, int channel, int status)
{
    if (status == 0 || status == 1) {
        emit realPlayStarted(deviceId, channel, status);
        // Not translated: the log keeps one language.
        const QString stream = status == 0 ? QStringLiteral("Main Stream") : QStringLiteral("Sub Stream");
        OpLogRow::write(kOpStartPreview, deviceId, channel, QStringLiteral("Stream Type:") + stream);
    } else if (status == 2) {
        emit realPlayStoped(deviceId, channel);
        OpLogRow::write(kOpStopPreview, deviceId, channel);
    }
}

void CGlobalLogic::onDevSubDisconnect(long deviceId, long channel)
{
    REAL_PLAY_INFO info;
    if (!CGlobalData::Instance()->GetRealPlayingDeviceInfo(deviceId, int(channel), info))
        return;
    startRealPlay(deviceId, int(channel), info.nWndNo, info.nStream);
    qCDebug(lcCore) << "start real play window no = " << info.nWndNo;
}

void CGlobalLogic::onCloseVideoByDeviceDisConnect(long deviceId, int channel, int window, int stream)
{
    stopRealPlayByWnd(window, kStopByDeviceDrop);
    CGlobalData::Instance()->AddRealPlayReconnectItem(REAL_PLAY_INFO{deviceId, channel, window, stream, false, false});
}

int CGlobalLogic::onUpdateTalkStatus(long deviceId, int channel, int status)
{
    // Also called on library threads: it only builds a row and queues it.
    if (status == 1)
        OpLogRow::write(kOpStartTalk, deviceId, channel);
    else if (status == 0)
        OpLogRow::write(kOpStopTalk, deviceId, channel);
    return status;
}

void CGlobalLogic::onOpenTalkFail(long deviceId, int, int result)
{
    CGlobalData *data = CGlobalData::Instance();
    DEVICE_INFO *device = data->GetDevice(deviceId);
    if (!device)
        return;
    device->bTalking = false;
    data->SetTalkingDeviceID(-1);
    data->SetTalkingDeviceChn(-1);
    FancyMessageBox::showMessage(result == kTalkNotSupported ? tr("Not Support Talk") : tr("Open Talk Failed"));
}

// The result of a PTZ command of the live view, as its wait hands it over
// (CLiveRequests): every failure is told, 0 included; of the successes
// those of the preset and tour edits.
void CGlobalLogic::onUpdatePtzCtrResult(int command, int result)
{
    if (result <= 0 && result != -100) {
        FancyMessageBox::showMessage(parseError(result));
        return;
    }
    QString success;
    switch (command) {
    case kPtzAddPoint: success = tr("Add Point Success"); break;
    case kPtzDelPoint: success = tr("Delete Point Success"); break;
    case kPtzAddPointToLoop: success = tr("Add preset succeed"); break;
    case kPtzDelPointFromLoop: success = tr("Delete preset succeed"); break;
    case kPtzDelLoop: success = tr("Delete Tour Success"); break;
    default: return;
    }
    FancyMessageBox::showMessage(success);
}

void CGlobalLogic::onRemoveConverFile(QString path)
{
    // Only a file the program made for a conversion; never one the user chose.
    if (!m_convertSourcesToRemove.removeOne(QDir::cleanPath(QFileInfo(path).absoluteFilePath())))
        return;
    // The converter may still hold the file for a moment; remove it a little
    // later without stalling the interface.
    QTimer::singleShot(kConvertedFileRemoveDelayMs, this, [path] { QFile::remove(path); });
}

// ===========================================================================
// Local recording and sound
// ===========================================================================
int CGlobalLogic::startRecordByWnd(int window)
{
    RecordPlanUnit unit;
    Kestrin_Client_GetRecordPlan(window, &unit);
    unit._nChannel = window;
    unit._bEnabled = true;
    return Kestrin_Client_SetRecordPlan(&unit);
}

int CGlobalLogic::stopRecordByWnd(int window)
{
    qCDebug(lcCore) << "CGlobalLogic::stopRecordByWnd";
    RecordPlanUnit unit;
    Kestrin_Client_GetRecordPlan(window, &unit);
    unit._nChannel = window;
    unit._bEnabled = false;
    return Kestrin_Client_SetRecordPlan(&unit);
}

int CGlobalLogic::toggleRecord(int window)
{
    return isRecording(window) ? stopRecordByWnd(window) : startRecordByWnd(window);
}

int CGlobalLogic::toggleSound(int window)
{
    if (!Kestrin_Client_isSounding(window))
        return openSoundByWnd(window) > 0 ? 1 : 0;
    const int result = closeSoundByWnd(window);
    return result > 0 ? 0 : result;
}

int CGlobalLogic::setPlaySDKRender(int firstWindow, int lastWindow, bool show)
{
    return Kestrin_Client_SetPlayRenderStatus(firstWindow, lastWindow, show);
}

// ===========================================================================
// Pass-throughs
// ===========================================================================
int CGlobalLogic::createPlayWindow(int window, void *nativeHandle, int type)
{
    return Kestrin_Client_CreatePlayWindow(window, nativeHandle, type);
}

int CGlobalLogic::getWindowChannelInfo(int window, long *deviceId, int *channel)
{
    return Kestrin_Client_GetWndChannelInfo(window, deviceId, channel);
}

bool CGlobalLogic::IsWindowPlaying(int window)
{
    return Kestrin_Client_IsWindowPlaying(window);
}

int CGlobalLogic::displayRegion(int window, QPoint start, QPoint end, int width, int height, bool enable)
{
    return Kestrin_Client_DisplayRegion(window, start, end, width, height, enable);
}

int CGlobalLogic::getVideoSize(int window, int *width, int *height)
{
    return Kestrin_Client_GetVideoSize(window, width, height);
}

// A start waits for the device's answer; a refusal in it or no answer is
// told and ends the talk (CLiveRequests).
int CGlobalLogic::startTalk(long deviceId, int channel)
{
    return CLiveRequests::of(this)->startTalk(deviceId, channel);
}

// The talk mark is the caller's: a talk's end clears it whatever the device
// answers.  Only the answer of the stop is waited for here.  A talk whose
// start is still unanswered is given up: the operator has moved on.
void CGlobalLogic::stopTalk(long deviceId, int channel, QObject *context, CGatewayRequests::Told told)
{
    if (CLiveRequests::of(this)->endTalkStart() && !told)
        told = CLiveRequests::givenUp(deviceId, channel);
    m_requests->send({CGatewayRequests::TalkStop, deviceId, channel},
                     [deviceId, channel] { return Kestrin_Client_StopTalk(deviceId, channel); }, nullptr,
                     failuresTold(context, std::move(told), &CGlobalLogic::parseError));
}

int CGlobalLogic::openAudioRecord(fKestrinAudioDataCallback callback, int bitsPerSample, int samplesPerSecond,
                                  int length, int reserved, void *user, int vendor)
{
    return Kestrin_CLient_OpenAudioRecord(callback, bitsPerSample, samplesPerSecond, length, reserved, user, vendor);
}

int CGlobalLogic::closeAudioRecord(int vendor)
{
    return Kestrin_CLient_CloseAudioRecord(vendor);
}

int CGlobalLogic::openTalk(int port, bool open)
{
    return Kestrin_Client_OpenTalk(port, open);
}

int CGlobalLogic::inputAudioData(int port, char *data, int size)
{
    return Kestrin_CLient_InputAudioData(port, data, size);
}

// Keyed by the pane, as its answer names it.  A device that answers
// without a picture is told so whoever asked; the picture itself is shown
// only for the snapshot still waiting (answerSnapshot).
void CGlobalLogic::captureByWnd(int window, int format, const QString &path, QObject *context,
                                CGatewayRequests::Told told)
{
    long deviceId = 0;
    int channel = 0;
    Kestrin_Client_GetWndChannelInfo(window, &deviceId, &channel);
    const QByteArray local = LocalText::toLocal8(path);
    m_requests->send({CGatewayRequests::Snapshot, deviceId, window},
                     [window, format, local] { return Kestrin_Client_CaptureByWnd(window, format, local.constData()); },
                     nullptr, failuresTold(context, std::move(told), [](int) { return tr("Capture Failed!"); }, true));
}

void CGlobalLogic::answerSnapshot(long deviceId, int channel, int window, const QString &path)
{
    if (path.isEmpty()) {
        m_requests->answer({CGatewayRequests::Snapshot, deviceId, window}, -1);
        return;
    }
    if (!m_requests->answer({CGatewayRequests::Snapshot, deviceId, window}, 1,
                            [this, deviceId, channel, window, path] {
                                emit capturePicture(deviceId, channel, window, path);
                            }))
        removeLetGoPicture(path);
}

quint64 CGlobalLogic::captureByChannel(long deviceId, int channel, int format, int kind, QObject *context,
                                       PictureTold told)
{
    // No path: the picture goes to the library's capture folder.
    return m_requests->send(
        {CGatewayRequests::ChannelCapture, deviceId, channel, kind},
        [=] { return Kestrin_Client_CaptureByChannel(deviceId, channel, format, nullptr, kind); }, nullptr,
        [this, context = QPointer<QObject>(context), hasContext = context != nullptr,
         told = std::move(told)](const CRequestEnd &end) {
            const QString path = end.taken() ? std::exchange(m_channelPicture, QString()) : QString();
            if (told && (!hasContext || context))
                told(end, path);
        });
}

// Only the capture whose answer it is gets the picture; one let go (its
// request ended) is removed, as is a picture nobody waits for.
void CGlobalLogic::answerChannelCapture(long deviceId, int channel, int kind, const QString &path)
{
    const CGatewayRequests::Key key{CGatewayRequests::ChannelCapture, deviceId, channel, kind};
    if (path.isEmpty()) {
        m_requests->answer(key, -1);
        return;
    }
    if (!m_requests->answer(key, 1, [this, path] { m_channelPicture = path; }))
        removeLetGoPicture(path);
}

bool CGlobalLogic::isRecording(int window)
{
    return Kestrin_Client_isRecording(window);
}

int CGlobalLogic::openSoundByWnd(int window)
{
    return Kestrin_Client_OpenSound(window);
}

int CGlobalLogic::closeSoundByWnd(int window)
{
    return Kestrin_Client_CloseSound(window);
}

int CGlobalLogic::setVideoColorByWnd(int window, tagKestrin_ColorInfo *color)
{
    return color ? Kestrin_Client_SetColorInfo(window, color) : -1;
}

int CGlobalLogic::getVideoColorByWnd(int window, tagKestrin_ColorInfo *color)
{
    return color ? Kestrin_Client_GetColorInfo(window, color) : -1;
}

// Sent, the command waits for the camera's answer at the door, which is
// told (CLiveRequests); a refusal at once is the caller's to tell.
int CGlobalLogic::ptzControl(int window, int command, int step, int param)
{
    return CLiveRequests::of(this)->sendPtz(window, command, step, param);
}

// The camera answers an order as it answers a pane's command, naming its
// device, channel and command: the pane's commands and the orders wait at
// the door under that one key, each for its own answer.
void CGlobalLogic::ptzAlarmControl(long deviceId, int channel, int command, int param, int step, QObject *context,
                                   CGatewayRequests::Told told)
{
    m_requests->send({CGatewayRequests::PtzOrder, deviceId, channel, command},
                     [=] { return Kestrin_Client_SendPTZCtrl(deviceId, channel, command, param, step); }, nullptr,
                     failuresTold(context, std::move(told), &CGlobalLogic::parseError));
}

void CGlobalLogic::answerPtz(long deviceId, int channel, int command, int result)
{
    m_requests->answer({CGatewayRequests::PtzOrder, deviceId, channel, command}, result);
}

int CGlobalLogic::setFishEyeMode(int window, int mode)
{
    long deviceId = 0;
    int channel = 0;
    Kestrin_Client_GetWndChannelInfo(window, &deviceId, &channel);
    return Kestrin_Client_SetFishEyeMode(deviceId, channel, mode);
}

int CGlobalLogic::RegisterAllCallback(int type, fKestrinDrawCallback callback, void *user, int index)
{
    return Kestrin_Client_RegisterAllCallback(type, index, callback, user);
}

int CGlobalLogic::setAiFaceInfo(int window, Kestrin_AIFaceInfo_CV_Face *face, unsigned char *picture, int a, int b)
{
    emit emitSetAiFaceInfo(window, face, picture, a, b);
    return 0;
}

void CGlobalLogic::closeAllVideo(int firstWindow)
{
    emit closeAllVideoByClose(firstWindow);
}

int CGlobalLogic::closeAllPlayBackVideo()
{
    return Kestrin_Client_StopAllPlayback();
}

int CGlobalLogic::setFluencyLevel(int level)
{
    return Kestrin_Client_SetFluencylevel(level);
}

int CGlobalLogic::isSupportOpenGL()
{
    return Kestrin_Client_IsSupportOpenGL();
}

bool CGlobalLogic::loginDevice(long deviceId)
{
    return Kestrin_Client_DeviceLoginOrLogout(deviceId, true) != 0;
}

bool CGlobalLogic::logoutDevice(long deviceId)
{
    return Kestrin_Client_DeviceLoginOrLogout(deviceId, false) != 0;
}
