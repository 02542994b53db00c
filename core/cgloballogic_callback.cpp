// The library's message and position callbacks.  They run on the library's
// threads: they copy what the library's pointers point to, emit signals (the
// automatic connections deliver them on the GUI thread), call the log-row
// writers (which only queue a row) and never touch a widget.
#include "cgloballogic.h"
#include "core/guihandover.h"
#include "core/answerbuffers.h"
#include "core/answerwait.h"
#include "core/globaldata.h"

#include "core/liverequests.h"
#include "core/localtext.h"
#include "core/ini/cmainini.h"
#include "core/splitanswers.h"
#include "shell/fancymessagebox.h"
#include "shell/startupnotices.h"

#include <QDateTime>
#include <QMetaMethod>
#include <cstring>

namespace {
long packWindowAnswer(int deviceId, int channel)
{
    return long((uint32_t(channel) << 24) | (uint32_t(deviceId) & 0xFFFFFFu));
}

QString textAt(intptr_t p)
{
    return p ? LocalText::fromLocal8(reinterpret_cast<const char *>(p)) : QString();
}

bool alarmKindEnabled(int kind)
{
    switch (kind) {
    case AlarmType_Loss: return CMainIni::isEnableVideoLoss();
    case AlarmType_Sensor: return CMainIni::isEnableIOAlarm();
    case AlarmType_Motion: return CMainIni::isEnableMotionDetect();
    case AlarmType_VideoAnalyse: return CMainIni::isEnableVAalarm();
    case AlarmType_Blind: return CMainIni::isEnableBlindDetect();
    case AlarmType_DiskFull: return CMainIni::isEnableDFalarm();
    case AlarmType_DiskError: return CMainIni::isEnableDEalarm();
    case AlarmType_HumanDetect: return CMainIni::isEnableHumanDetect();
    case AlarmType_FaceDetectAlarm: return CMainIni::isEnableFDalarm();
    default: return false; // blur checks, face recognition and later kinds never pass
    }
}
} // namespace

void KESTRIN_CALL CGlobalLogic::ClientMsgCallback(int type, int event, int p1, int p2, int p3, intptr_t d1,
                                                   intptr_t d2, intptr_t d3, void *user)
{
    auto *self = static_cast<CGlobalLogic *>(user);
    if (!self)
        return;
    switch (type) {
    case Msg_DeviceControl:
        self->dispatchDeviceControl(event, p1, p2, p3, d1);
        break;
    case Msg_ChannelControl:
        self->dispatchChannelControl(event, p1, p2, p3, d3);
        break;
    case Msg_VideoWindowControl:
        self->dispatchVideoWindowControl(event, p1, p2, p3, d1, d2, d3);
        break;
    case Msg_DeviceRemoteConfig:
        self->dispatchRemoteConfig(event, p1, p2, p3, d1, d2, d3);
        break;
    case Msg_AppError:
        if (event == 1 && d1)
            StartupNotices::post(textAt(d1));
        break;
    case Msg_Alarm:
        self->dispatchAlarm(event, p1, p2, p3, d1);
        break;
    default:
        break;
    }
}

void CGlobalLogic::dispatchDeviceControl(int event, int p1, int p2, int p3, intptr_t d1)
{
    const auto emitDeviceRecord = [&] {
        Kestrin_DeviceInfo info;
        if (getDeviceInfo(p1, &info) > 0)
            emit updateDeviceInfo(info);
    };
    switch (event) {
    case DeviceControlEvent_ModifyDevice:
        emitDeviceRecord();
        break;
    case DeviceControlEvent_Connect:
        emit updateDeviceStatus(p1, p3 > 0 ? 1 : p3);
        emitDeviceRecord();
        break;
    case DeviceControlEvent_Disconnent:
        emit updateDeviceStatus(p1, 0);
        // No late answer comes over a connection that went: what waited
        // for one goes on, at the door and in every page's wait.
        GuiHandOver::post(this, [this, p1] {
            m_requests->dropped(p1);
            CAnswerWait::deviceDropped(p1);
        });
        break;
    case DeviceControlEvent_StartTalk:
        // 0 is a failure too: only a talk that started is logged.  The
        // answer goes to the start's wait on the GUI thread.
        if (p3 > 0)
            onUpdateTalkStatus(p1, p2, 1);
        GuiHandOver::post(this, [this, p1, p2, p3] { CLiveRequests::of(this)->talkStartAnswered(p1, p2, p3); });
        break;
    case DeviceControlEvent_StopTalk:
        // 0 is a failure too: only a talk that ended is logged.
        if (p3 > 0 || p3 == -100)
            onUpdateTalkStatus(p1, p2, 0);
        // The answer of a stop still waiting, on the GUI thread.  Else a
        // failure is a talk the library ended (its device's connection
        // went): the talk mark goes and the operator is told.  A stop of a
        // talk no longer marked is not told.
        GuiHandOver::post(
            this,
            [this, p1, p2, p3] {
                if (m_requests->answer({CGatewayRequests::TalkStop, p1, p2}, p3) || CRequestEnd::good(p3))
                    return;
                const CGlobalData *data = CGlobalData::Instance();
                if (data->GetTalkingDeviceID() == p1 && data->GetTalkingDeviceChn() == p2)
                    onOpenTalkFail(p1, p2, p3);
            });
        break;
    case DeviceControlEvent_Reboot:
        emit notifyRebootResult(p1, p3);
        answerLater(CGatewayRequests::Reboot, p1, 0, p3);
        break;
    case DeviceControlEvent_SynSystemTime:
        answerLater(CGatewayRequests::ClockSync, p1, 0, p3);
        break;
    case DeviceControlEvent_QueryDeviceLog: {
        // Entries of a search answered, or its refusal (below 0, no entry):
        // the door says on the GUI thread whether they are the waiting
        // search's.
        Kestrin_LogInfo log;
        std::memset(&log, 0, sizeof log);
        if (d1)
            std::memcpy(&log, reinterpret_cast<const void *>(d1), sizeof log);
        const long device = p1;
        const int count = p3;
        GuiHandOver::post(
            this,
            [this, device, log, count] {
                if (count < 0)
                    logPageEnd(device, 0, 0, count);
                else
                    logPagePart(device, log, count);
            });
        break;
    }
    case DeviceControlEvent_QueryDeviceLog_GetBtnState: {
        const long device = p1;
        const int previous = p2;
        const int next = p3;
        GuiHandOver::post(this, [this, device, previous, next] { logPageEnd(device, previous, next, 1); });
        break;
    }
    case DeviceControlEvent_QueryDeviceRecord: {
        Kestrin_RecordInfo record;
        std::memset(&record, 0, sizeof record);
        if (d1)
            std::memcpy(&record, reinterpret_cast<const void *>(d1), sizeof record);
        // The search it belongs to is known on the GUI thread.
        GuiHandOver::post(this, [this, p1, p2, p3, record] { recordSearchAnswer(p1, p2, record, p3); });
        break;
    }
    case DeviceControlEvent_GetStartRecordLogInfo:
        updateStartOrStopRecordLogInfo(p1, p2, 7, p3);
        break;
    case DeviceControlEvent_GetStopRecordLogInfo:
        updateStartOrStopRecordLogInfo(p1, p2, 8, p3);
        break;
    case DeviceControlEvent_GetAutoGetAddressInfo:
        emit updateGetAutoGetAddressInfo(p1, p3);
        break;
    case DeviceControlEvent_UpdateModifyDeviceIPResult:
        emit updateModifyDeviceIPResult(p1, p3);
        emit updateModifyDeviceIPResultOnTableView(p1, p3);
        break;
    case DeviceControlEvent_ClearLog:
        emit notifyClearLogResult(p1, p3);
        answerLater(CGatewayRequests::ClearLog, p1, 0, p3);
        break;
    default:
        break;
    }
}

void CGlobalLogic::dispatchChannelControl(int event, int p1, int p2, int p3, intptr_t d3)
{
    switch (event) {
    case ChannelControlEvent_Connect:
        emit updateRealPlayStatus(p1, p2, int(d3) < 0 ? -1 : p3);
        answerLater(CGatewayRequests::Preview, p1, p2, int(d3));
        break;
    case ChannelControlEvent_DisConnect:
        emit updateRealPlayStatus(p1, p2, 2);
        break;
    case ChannelControlEvent_DisConnectByDevice:
        emit closeVideoByDeviceDisConnect(p1, p2, p3, int(d3));
        break;
    case ChannelControlEvent_DevSubDisconnect:
        emit deviceSubDisconnect(p1, p2);
        break;
    default:
        break;
    }
}

void CGlobalLogic::advancePlaybackLogState(int d3)
{
    if (nOnePlayBack == 0)
        nOnePlayBack = 1;
    if (d3 == 0)
        nOnePlayBack = 2;
}

void CGlobalLogic::dispatchVideoWindowControl(int event, int p1, int p2, int p3, intptr_t d1, intptr_t d2,
                                              intptr_t d3)
{
    switch (event) {
    case VideoWindowControlEvent_ShowVideo:
        emit showVideoRsp(p3, packWindowAnswer(p1, p2));
        emit showFishEyeEnable(p3, p1, p2);
        break;
    case VideoWindowControlEvent_CloseVideo:
        emit closeVideoRsp(p3);
        emit showFishEyeEnable(p3, p1, p2);
        break;
    case VideoWindowControlEvent_Caputure: {
        // A capture for a pane or a channel goes to the door on the GUI
        // thread, which hands it to the request whose answer it is (a
        // channel's by its kind, d3); no path: no picture.
        const QString path = d1 ? textAt(d1) : QString();
        if (p3 >= 0) {
            GuiHandOver::post(this, [this, p1, p2, p3, path] { answerSnapshot(p1, p2, p3, path); });
            break;
        }
        GuiHandOver::post(this,
                          [this, p1, p2, kind = int(d3), path] { answerChannelCapture(p1, p2, kind, path); });
        if (int(d3) == 0)
            emit capturePictureByDeviceConfig(p1, p2, p3, path);
        else
            emit capturePictureByPlateFunction(p1, p2, p3, path);
        break;
    }
    case VideoWindowControlEvent_RecordStart:
        emit updateRecordStatus(p1, p2, p3, d1 != 0);
        break;
    case VideoWindowControlEvent_RecordStop:
        emit updateRecordStatus(p1, p2, p3, d1 == 0);
        break;
    case VideoWindowControlEvent_VideoChangeSize:
        emit resolutionChanged(p1, p2, p3);
        break;
    case VideoWindowControlEvent_OpenPlayBackVideo:
        // Shown only for the start its pane waits for.
        GuiHandOver::post(
            this,
            [this, p1, p2, window = p3] {
                // Held (and run later) while a late answer may be owed.
                m_requests->part(playbackKey(window),
                                 [this, p1, p2, window] { emit openPlaybackRsp(window, packWindowAnswer(p1, p2)); });
            });
        break;
    case VideoWindowControlEvent_ClosePlayBackVideo:
        emit closePlayBackRsp(p3);
        break;
    case VideoWindowControlEvent_GetDownloadFilePos:
        setDownloadPos(p1, p2, p3, reinterpret_cast<const char *>(d1), reinterpret_cast<const char *>(d2), long(d3));
        break;
    case VideoWindowControlEvent_DownloadByTimePos:
        setDownloadByTimePos(p1, p2, p3, reinterpret_cast<const char *>(d2), reinterpret_cast<const char *>(d1),
                             long(d3));
        break;
    case VideoWindowControlEvent_UpdateDownloadState: {
        // The download it ends is known on the GUI thread.
        const QByteArray name = d1 ? QByteArray(reinterpret_cast<const char *>(d1)) : QByteArray();
        GuiHandOver::post(
            this,
            [this, p1, p2, p3, name, named = d1 != 0] {
                downloadEnded(CGatewayRequests::DownloadFile, p1, p2, name, p3, [&] {
                    HeldBytes text(this, name);
                    emit updateDownloadFileState(p1, p2, named ? text.data() : nullptr, p3);
                });
            });
        break;
    }
    case VideoWindowControlEvent_DownloadByTimeState: {
        const QByteArray name = d1 ? QByteArray(reinterpret_cast<const char *>(d1)) : QByteArray();
        GuiHandOver::post(
            this,
            [this, p1, p2, p3, name] {
                downloadEnded(CGatewayRequests::DownloadTime, p1, p2, name, p3,
                              [&] { emit downloadByTimeState(p1, p2, LocalText::fromLocal8(name), p3); });
            });
        break;
    }
    case VideoWindowControlEvent_PlaybackPaused:
        advancePlaybackLogState(int(d3));
        break;
    case VideoWindowControlEvent_ChangeBtnState: {
        // d1: the result the report came with.  A pane playing, or one
        // refused, answers the start its pane waits for (a late answer is
        // let go); a stop with a failure that answers no start was not
        // asked for (its device's connection went) and is told.
        const int window = int(d2);
        const int result = int(d1);
        const bool stopped = p3 != 0;
        if (stopped && CRequestEnd::good(result)) {
            emit playbackStoped(true, p1, p2, window);
        } else {
            GuiHandOver::post(
                this,
                [this, p1, p2, window, result, stopped] {
                    const auto report = [this, p1, p2, window, stopped] {
                        emit playbackStoped(stopped, p1, p2, window);
                    };
                    if (m_requests->waiting(playbackKey(window)) || m_requests->owes(playbackKey(window))) {
                        // Its start's answer, or the late answer of a start
                        // that ended (let go).
                        m_requests->answer(playbackKey(window), result, report);
                    } else if (!m_requests->answer(playbackKey(window), result) && stopped) {
                        report();
                        emit playbackFailed(window, result);
                    }
                });
        }
        emit emitChangedPausedStyle(p3 == 0);
        updatePlaybackState(p1, p2, p3, int(d3));
        advancePlaybackLogState(int(d3));
        break;
    }
    case VideoWindowControlEvent_SetChanegdPlayBackSpeed:
        emit playbackFastedSpeed(p3);
        emit playbackSlowedSpeed(p3);
        break;
    case VideoWindowControlEvent_ChangeSplit:
        // The pages set and clear the tour and alarm-link pointers on the GUI
        // thread: they are read there too, when the change is handled.  A
        // change the library sends as soon as a tour starts is handled after
        // the page that started it has stored itself.
        GuiHandOver::post(
            this,
            [this, mode = p3] {
                if (_widgetPlayTour)
                    emit tourChangeWindowMode(mode);
                if (_widgetAlarmLink)
                    emit alarmLinkChangeWindowMode(mode);
            });
        break;
    case VideoWindowControlEvent_GetPtzControlResult: {
        const int result = int(d1);
        emit updatePtzCtrResult(p3, result);
        updatePtzControlResult(p1, p2, p3, result);
        // Told once the command's wait hands it over (GUI thread).
        GuiHandOver::post(this, [this, p1, p2, p3, result] { answerPtz(p1, p2, p3, result); });
        break;
    }
    case VideoWindowControlEvent_GetSoundState:
        updateSoundResult(p1, p2, p3, int(d1));
        break;
    case VideoWindowControlEvent_GetVideoColor:
        updateVideoColorResult(p1, p2, p3);
        break;
    case VideoWindowControlEvent_GetLoginLogInfo:
        updateLoginLogInfo();
        break;
    case VideoWindowControlEvent_GetRemoveViewLogInfo:
        updateRemoveViewLoginfo(reinterpret_cast<const tagKestrin_ViewProjectInfo *>(d1));
        break;
    case VideoWindowControlEvent_ShowVideoPicture: {
        const auto size = ulong(d3);
        if (!d1 || size == 0) {
            emit showVideoPicture(p1, nullptr, size, p2, int(d2), p3);
            break;
        }
        HeldBytes picture(this, QByteArray(reinterpret_cast<const char *>(d1), qsizetype(size)));
        emit showVideoPicture(p1, picture.data(), size, p2, int(d2), p3);
        break;
    }
    case VideoWindowControlEvent_ShowPlateVideoPicture: {
        int window = 0;
        for (int w = 0; w < kPlateWindowSearchEnd; ++w) {
            long device = 0;
            int channel = 0;
            if (getWindowChannelInfo(w, &device, &channel) > 0 && device == p1 && channel == p2) {
                window = w;
                break;
            }
        }
        if (!d2) {
            emit showPlatePicture(p1, p2, window, textAt(d1), nullptr, textAt(d3));
            break;
        }
        HeldBytes data(this, QByteArray(reinterpret_cast<const char *>(d2)));
        emit showPlatePicture(p1, p2, window, textAt(d1), data.data(), textAt(d3));
        break;
    }
    case VideoWindowControlEvent_ConverFinish: {
        // The end of the oldest conversion waiting, or of one that ended
        // unanswered (let go).
        const QString text = textAt(d1);
        const int result = p3;
        GuiHandOver::post(
            this,
            [this, text, result] {
                m_requests->answer(kConvertKey, result, [this, text, result] {
                    if (!CRequestEnd::good(result))
                        return;
                    if (!text.isEmpty())
                        emit emitRemoveConverFile(text);
                    emit emitConverSuccess();
                });
            });
        break;
    }
    case VideoWindowControlEvent_ChangedPlayProportion:
        emit changeVideoProportion(p3, p2 != 0);
        emit resolutionChanged(p1, p2, p3);
        break;
    default:
        break;
    }
}

void CGlobalLogic::dispatchRemoteConfig(int event, int p1, int p2, int p3, intptr_t d1, intptr_t d2, intptr_t d3)
{
    // Configuration answers are written into the buffer the requesting page
    // passed with its request, so their pointers are the page's own and are
    // passed on as they are.
    constexpr int kTypeOutputMode = 42;
    constexpr int kTypeDigitalChannels = 63;
    constexpr int kTypeAlarmOutput = 343;
    constexpr int kTypeJsonByName = 355;
    switch (event) {
    case DeviceRemoteConfig_GetConfig:
        CAnswerBuffers::answer(reinterpret_cast<const char *>(d1), [&] {
            emit deviceConfigUpdated(p1, p2, p3, reinterpret_cast<const char *>(d1), int(d2), int(d3));
        });
        // Behind the signal's deliveries: a read of the door's own takes it.
        GuiHandOver::post(this, [this, buffer = reinterpret_cast<const void *>(d1), size = int(d2),
                                 result = int(d3)] { doorReadAnswered(buffer, size, result); });
        break;
    case DeviceRemoteConfig_SetConfig: {
        const int result = int(d1);
        if (result > 0 && (p3 == kTypeOutputMode || p3 == kTypeDigitalChannels))
            emit outputModeConfigChanged(p1, p2);
        if (p3 == kTypeAlarmOutput) {
            emit devAlarmOutResult(result);
            answerLater(CGatewayRequests::AlarmOut, p1, 0, result);
        } else if (p3 == kTypeJsonByName) {
            // d2: the requester's block, kept for it like a reply buffer.
            CAnswerBuffers::answer(reinterpret_cast<const char *>(d2), [&] {
                emit deviceJsonConfigSaved(p1, p2, p3, reinterpret_cast<const char *>(d2), int(d3), result);
            });
        } else {
            emit deviceConfigSaved(p1, p2, p3, result);
            if (p3 == DeviceConfig_LOG_STORAGE)
                answerLater(CGatewayRequests::LogStorage, p1, 0, result);
            else if (p3 == DeviceConfig_DigitalChannel_SetIP)
                answerLater(CGatewayRequests::FoundDeviceAddress, p1, p2, result);
        }
        break;
    }
    case DeviceRemoteConfig_GetQualifiedRate:
        emit getQualifiedRate(p1, p2, int(d3), reinterpret_cast<char *>(d1));
        break;
    case DeviceRemoteConfig_GetConfigEncodeBitRateValue: {
        // d1: the list (none when refused, d3 then the result), the
        // library's only during this call; d3 with a list: the rate chosen.
        constexpr int kBitRateListBytes = 6 * int(sizeof(int));
        const QByteArray list = d1 ? QByteArray(reinterpret_cast<const char *>(d1), kBitRateListBytes) : QByteArray();
        const int result = d1 ? 1 : int(d3);
        GuiHandOver::post(
            this,
            [this, p1, p2, p3, d3, list, result] {
                m_requests->answer(bitRatesKey(p1, p2, p3), result, [this, p1, p2, p3, d3, list] {
                    if (!list.isEmpty())
                        emit deviceConfigGetEncodeBitRateValue(p1, p2, p3, list, int(d3));
                });
            });
        break;
    }
    case DeviceRemoteConfig_GetChannelNameByDevice:
    case DeviceRemoteConfig_GetDecoderStatusByDevice: {
        // The answer hands the buffer to the listener, who claims and frees
        // it (claimAnswerBuffer); until then it stays held, so an answer still
        // queued when the gateway goes is freed with the others.  With no
        // listener it is freed here.
        auto *buffer = reinterpret_cast<char *>(d1);
        const bool names = event == DeviceRemoteConfig_GetChannelNameByDevice;
        const bool heard = names ? isSignalConnected(QMetaMethod::fromSignal(&CGlobalLogic::updateChannelNames))
                                 : isSignalConnected(QMetaMethod::fromSignal(&CGlobalLogic::updateDecoderStatus));
        if (!heard) {
            if (CAnswerBuffers::take(buffer))
                delete[] buffer;
            break;
        }
        CAnswerBuffers::answer(buffer, [&] {
            if (names)
                emit updateChannelNames(p1, buffer, p3);
            else
                emit updateDecoderStatus(p1, buffer, p3);
        });
        break;
    }
    case DeviceRemoteConfig_GetFishEyeEnableByDevice:
        emit updateFishEyeEnable(p1, int(d3) != 0, p2, p3);
        break;
    case DeviceRemoteConfig_GetOemDeviceStatusInfo: {
        // Read here, on the library's thread, for the models to take (only
        // when the answer is its request's own).
        const bool taken = CRequestEnd::good(p3);
        if (taken)
            rememberOemStatus(p1);
        GuiHandOver::post(
            this,
            [this, p1, p3, taken] {
                m_requests->answer({CGatewayRequests::OemStatus, p1, 0}, p3, [this, p1, taken] {
                    if (taken)
                        emit updateOemDeviceStatusInfo(p1);
                });
            });
        break;
    }
    case DeviceRemoteConfig_GetConfigByFunction: {
        const int r = int(d3);
        // d1: the buffer the answer was written into, kept for its asker.
        CAnswerBuffers::answer(reinterpret_cast<const void *>(d1), [&] {
        switch (p3) {
        case 0: emit updateGetDeviceConfigByFunction_LPRLightControl(p1, p2, p3, r); break;
        case 3: emit updateGetDeviceConfigByFunction_LPRLedSetConfig(p1, p2, p3, r); break;
        case 4: emit updateGetDeviceConfigByFunction_LPRRecognizeMode(p1, p2, p3, r); break;
        case 5: emit updateGetDeviceConfigByFunction_LPRBlackWhiteListMode(p1, p2, p3, r); break;
        case 6: emit updateGetDeviceConfigByFunction_LPRAutoControlGateConfig(p1, p2, p3, r); break;
        case 7: emit updateGetDeviceConfigByFunction_LPRBlackWhiteImportExportConfig(p1, p2, p3, r); break;
        case 8: emit updateGetDeviceConfigByFunction_LPRLedShowConfig(p1, p2, p3, r); break;
        case 10: emit updateGetDeviceConfigByFunction_LPREntryExitSetConfig(p1, p2, p3, r); break;
        case 12: emit updateGetDeviceConfigByFunction_LPRAreaSetConfig(p1, p2, p3, r); break;
        default: break;
        }
        });
        break;
    }
    case DeviceRemoteConfig_SetConfigByFunction: {
        const int r = int(d3);
        switch (p3) {
        case 0: emit updateSetDeviceConfigByFunction_LPRLightControl(p1, p2, p3, r); break;
        case 1: emit updateSetDeviceConfigByFunction_LPRForceTrigRecognize(p1, p2, p3, r); break;
        case 3: emit updateSetDeviceConfigByFunction_LPRLedSetConfig(p1, p2, p3, r); break;
        case 4: emit updateSetDeviceConfigByFunction_LPRRecognizeMode(p1, p2, p3, r); break;
        case 5: emit updateSetDeviceConfigByFunction_LPRBlackWhiteListMode(p1, p2, p3, r); break;
        case 6: emit updateSetDeviceConfigByFunction_LPRAutoControlGateConfig(p1, p2, p3, r); break;
        case 8: emit updateSetDeviceConfigByFunction_LPRLedShowConfig(p1, p2, p3, r); break;
        case 10: emit updateSetDeviceConfigByFunction_LPREntryExitSetConfig(p1, p2, p3, r); break;
        case 11: emit updateSetDeviceConfigByFunction_LPROpenGateConfig(p1, p2, p3, r); break;
        case 12: emit updateSetDeviceConfigByFunction_LPRAreaSetConfig(p1, p2, p3, r); break;
        case 13: emit CSplitAnswers::instance()->answered(p1, p2, p3, r); break;
        default: break;
        }
        break;
    }
    case DeviceRemoteConfig_Upgrade: {
        // Each report belongs to the upgrade still waiting, or is let go.
        const long a = long(int(d3));
        const int state = int(d1);
        const int result = int(d2);
        GuiHandOver::post(
            this, [this, p1, a, p2, p3, state, result] { upgradeReported(p1, a, p2, p3, state, result); });
        break;
    }
    default:
        break;
    }
}

void CGlobalLogic::dispatchAlarm(int event, int p1, int p2, int p3, intptr_t d1)
{
    if (!alarmKindEnabled(event))
        return;
    Kestrin_LogInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = LogTypeAlarm;
    info.subType = event;
    const QDateTime t = QDateTime::fromSecsSinceEpoch(p3);
    info.time.year = t.date().year();
    info.time.month = t.date().month();
    info.time.day = t.date().day();
    info.time.hour = t.time().hour();
    info.time.minute = t.time().minute();
    info.time.second = t.time().second();
    info.lDevID = p1;
    info.nChannel = p2;
    info.nNo = -1;
    info.DescrType = int(d1);
    emit alarmInfo(info);
}

// ===========================================================================
// Position callback of playback and file downloads
// ===========================================================================
void KESTRIN_CALL CGlobalLogic::PlayEndCallBack(long a, long pos, long c, long, void *user)
{
    auto *self = static_cast<CGlobalLogic *>(user);
    if (!self)
        return;
    self->emitPlaybackTimePos(a, pos, c);
    if (pos != -1)
        return;
    if (self->nOnePlayBack == 2) {
        self->updatePlaybackState(self->nPlayBack_DeviceID, self->nPlayBack_ChannelNo, 1, 0);
    } else if (self->nOnePlayBack == 1) {
        self->updatePlaybackState(self->nPlayBack_DeviceID, self->nPlayBack_ChannelNo, 1, 1);
        self->nOnePlayBack = 0;
    }
}

void CGlobalLogic::emitPlaybackTimePos(long a, long pos, long c)
{
    emit playbackTimePos(a, pos, c);
}
