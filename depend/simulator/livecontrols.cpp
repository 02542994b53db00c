// Every method runs with the library lock held by its caller.
#include "livecontrols.h"

#include "devices.h"
#include "library.h"
#include "localtext.h"
#include "mediafiles.h"
#include "playback.h"
#include "preview.h"
#include "results.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRectF>
#include <cstring>

namespace KestrinSim {

namespace {

// ptz() accepts commands from 0 up to and including this one.
constexpr int kLastPtzCommand = PTZControlType_Reset;
constexpr int kMaxFishEyeMode = 15;
constexpr int kCaptureKindWindow = 0;
constexpr int kRegionSpace = 8192; // digital zoom corners: the whole picture is 0..8192

// Anything that is not JPG gets .bmp; capture() lets only BMP and JPG through before this is
// called.
QString pictureSuffix(int format)
{
    return format == PictureFormat_JPG ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
}

} // namespace

LiveControls::LiveControls(Library &lib) : m_lib(lib) {}

// ---------------------------------------------------------------------------
// Sound

Messages LiveControls::soundMessages(int wnd, bool open) const
{
    // The window may no longer be known when its sound is switched off. The messages are still
    // built then, with device 0 and channel -1.
    const auto w = m_lib.preview().windowState(wnd);
    const int device = w ? w->device : 0;
    const int channel = w ? w->channel : -1;
    // Each change gives two messages: the open or close event, then the resulting state. The
    // window number follows the channel in the first; in the second that place holds the state, 1
    // or 0, and the window number comes after it.
    return {Message{Msg_VideoWindowControl, open ? VideoWindowControlEvent_OpenSound : VideoWindowControlEvent_CloseSound,
                    device, channel, wnd},
            Message{Msg_VideoWindowControl, VideoWindowControlEvent_GetSoundState, device, channel, open ? 1 : 0,
                    wnd}};
}

// Moves the sound to a playing window. m_soundWnd holds the only sounding window, or -1, so
// opening a second one also reports the first as closed.
int LiveControls::openSound(int wnd)
{
    const auto w = m_lib.preview().windowState(wnd);
    if (!w || !w->playing)
        return Result::InvalidParam;
    // Opening the window that already sounds succeeds without sending its messages again.
    if (m_soundWnd == wnd)
        return Result::Success;
    Messages messages;
    if (m_soundWnd >= 0) {
        // The speakers follow one window: the one sounding before goes quiet.
        messages = soundMessages(m_soundWnd, false);
    }
    m_soundWnd = wnd;
    const Messages opened = soundMessages(wnd, true);
    // The close messages of the earlier window stand before the open ones. If window 2 sounded and
    // window 5 opens, the bus gets close 2, state 0, open 5, state 1 in a single notification.
    messages.insert(messages.end(), opened.begin(), opened.end());
    m_lib.bus().notify("OpenSound", w->device, std::move(messages));
    return Result::Success;
}

// Only the window that holds the sound can close it, so a late close for a window that has already
// lost it is refused and leaves the current one sounding.
int LiveControls::closeSound(int wnd)
{
    if (m_soundWnd < 0 || m_soundWnd != wnd)
        return Result::InvalidParam;
    const auto w = m_lib.preview().windowState(wnd);
    m_lib.bus().notify("CloseSound", w ? w->device : 0, soundMessages(wnd, false));
    m_soundWnd = -1;
    return Result::Success;
}

bool LiveControls::isSounding(int wnd) const
{
    // The test for wnd >= 0 matters because m_soundWnd is -1 while nothing sounds; without it,
    // asking about window -1 would answer true.
    return wnd >= 0 && m_soundWnd == wnd;
}

// ---------------------------------------------------------------------------
// Picture

int LiveControls::setColor(int wnd, const tagKestrin_ColorInfo &color)
{
    const auto w = m_lib.preview().windowState(wnd);
    if (!w || !w->playing)
        return Result::InvalidParam;
    // Only negative values are turned down here; no upper limit is checked.
    if (color.nBrightness < 0 || color.nContrast < 0 || color.nSatuation < 0 || color.nHue < 0)
        return Result::InvalidParam;
    // A second call for the same window replaces the first. The values stay until windowStopped()
    // or shutdown() drops them.
    m_colors.insert(wnd, color);
    m_lib.bus().notify("SetColorInfo", w->device,
                       {Message{Msg_VideoWindowControl, VideoWindowControlEvent_GetVideoColor, w->device, w->channel,
                                Result::Success}});
    return Result::Success;
}

// Hands back what setColor() stored for the window. out is written only when there is an entry,
// and must then point to a valid structure.
int LiveControls::color(int wnd, tagKestrin_ColorInfo *out) const
{
    const auto it = m_colors.constFind(wnd);
    if (it == m_colors.constEnd())
        return 0; // nothing set: the caller keeps its own values
    *out = *it;
    return Result::Success;
}

// Turns two dragged corners into fractions of the picture and gives them to the preview as the
// zoom region.
int LiveControls::displayRegion(int wnd, QPoint start, QPoint end, int width, int height, bool enable)
{
    const auto w = m_lib.preview().windowState(wnd);
    if (!w || !w->playing)
        return Result::InvalidParam;
    // Switching the zoom off needs neither corners nor a window size, so this comes before those
    // checks; a null rectangle takes the place of the region.
    if (!enable) {
        m_lib.preview().setRegion(wnd, QRectF());
        return Result::Success;
    }
    // The corners lie in the picture's 0..8192 space whatever the window's
    // size; the size only tells which window the selection was made on.
    if (width <= 0 || height <= 0)
        return Result::InvalidParam;
    const QRectF whole(0, 0, 1, 1);
    // The corners may come in any order and may lie partly outside the picture. Start (6144, 4096)
    // with end (2048, 8192) gives 0.75 to 0.25 across and 0.5 to 1 down; normalized() turns that
    // into x 0.25, y 0.5, width 0.5, height 0.5, and intersected() cuts off what goes beyond 0..1.
    const QRectF region = QRectF(QPointF(qreal(start.x()) / kRegionSpace, qreal(start.y()) / kRegionSpace),
                                 QPointF(qreal(end.x()) / kRegionSpace, qreal(end.y()) / kRegionSpace))
                              .normalized()
                              .intersected(whole);
    // A click without a drag, or a selection wholly outside the picture, leaves no area to show.
    // The region set before stays in force.
    if (region.width() <= 0 || region.height() <= 0)
        return Result::InvalidParam;
    m_lib.preview().setRegion(wnd, region);
    return Result::Success;
}

// The checks run from the device to the arguments, so a caller learns that a device is unknown,
// offline or without fish-eye before its channel or mode is judged.
int LiveControls::setFishEye(int device, int channel, int mode)
{
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim)
        return Result::Offline;
    if (!sim->has(QStringLiteral("fisheye")))
        return Result::NotSupported;
    if (channel < 0 || channel >= sim->channelCount() || mode < 0 || mode > kMaxFishEyeMode)
        return Result::InvalidParam;
    // The device fills the upper 32 bits and the channel the lower ones: device 5, channel 2
    // becomes 5 * 4294967296 + 2 = 21474836482. The device must be widened before the shift, as a
    // 32-bit value cannot be shifted by 32.
    m_fishEye.insert(quint64(device) << 32 | quint32(channel), mode);
    m_lib.faults().recordSent(device, "SetFishEyeMode", QByteArray::number(mode));
    return Result::Success;
}

// ---------------------------------------------------------------------------
// PTZ

int LiveControls::ptzByWindow(int wnd, int command, int step, int param)
{
    const auto w = m_lib.preview().windowState(wnd);
    if (!w || !w->playing)
        return Result::InvalidParam;
    // ptz() takes param before step, the reverse of this method's own order. All are plain ints,
    // so the compiler would not notice a swap.
    return ptz(w->device, w->channel, command, param, step);
}

// Success here means only that the command was sent. Whether the device carried it out is told by
// the GetPtzControlResult message.
int LiveControls::ptz(int device, int channel, int command, int param, int step)
{
    if (command < 0 || command > kLastPtzCommand)
        return Result::InvalidParam;
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim)
        return Result::Offline;
    m_lib.faults().recordSent(device, "SendPTZCommand",
                              QStringLiteral("channel=%1;command=%2;step=%3;param=%4")
                                  .arg(channel).arg(command).arg(step).arg(param).toLatin1());
    // The device takes the command and answers; one without a PTZ head
    // answers that it cannot.
    const int result = m_lib.bus().refusal().value_or(sim->has(QStringLiteral("ptz")) ? Result::Success
                                                                                        : Result::NotSupported);
    m_lib.bus().answer(device, {Message{Msg_VideoWindowControl, VideoWindowControlEvent_GetPtzControlResult, device,
                                        channel, command, result}});
    return Result::Success;
}

// ---------------------------------------------------------------------------
// Captures

int LiveControls::captureByWindow(int wnd, int format, const QByteArray &path)
{
    const auto w = m_lib.preview().windowState(wnd);
    if (!w)
        return Result::InvalidParam;
    // A live window is pictured at the present moment: no time and no label are given, and
    // capture() fills both in.
    if (w->playing)
        return capture({w->device, w->channel, w->stream, std::nullopt, {}}, wnd, format, path, kCaptureKindWindow);
    // A pane playing a record back pictures the moment it shows.
    const auto played = m_lib.playback().shown(wnd);
    if (!played)
        return Result::InvalidParam;
    // The record's own clock and label go along, so the picture shows the moment on the pane and
    // not the current time.
    return capture({played->device, played->channel, StreamType_Main, played->clockMs, played->label}, wnd, format,
                   path, kCaptureKindWindow);
}

int LiveControls::captureByChannel(int device, int channel, int format, const QByteArray &path, int kind)
{
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim)
        return Result::Offline;
    if (channel < 0 || channel >= sim->channelCount())
        return Result::InvalidParam;
    // Window -1 marks a capture asked for by channel. capture() then records it under the other
    // command name and puts kind into the answer.
    return capture({device, channel, StreamType_Main, std::nullopt, {}}, -1, format, path, kind);
}

// Checks the request and gathers all that depends on library state, then leaves rendering and
// writing to an answer that runs later. Success means the capture was accepted; the Caputure
// message tells how it ended.
int LiveControls::capture(const Shot &shot, int wnd, int format, const QByteArray &path, int kind)
{
    if (format != PictureFormat_BMP && format != PictureFormat_JPG)
        return Result::InvalidParam;
    const int device = shot.device;
    const int channel = shot.channel;
    const SimDevice *sim = m_lib.devices().simFor(device);
    // A live picture needs its device; a local record plays from its file.
    if (!sim && !shot.atMs)
        return Result::Offline;
    Kestrin_DeviceInfo info;
    // The result of info() is not tested, so the structure is zeroed first and the name field can
    // be read even if nothing was filled in.
    std::memset(&info, 0, sizeof info);
    m_lib.devices().info(device, &info);

    // Where the picture goes: the caller's file, the caller's folder, or the
    // library's capture folder; a new name each time in a folder.
    const QString given = LocalText::fromLocal8(path);
    QString folder;
    QString file;
    // Just one of folder and file gets set. A trailing slash marks a folder even when it does not
    // exist yet; without the slash, only an existing folder counts as one and anything else is
    // taken as a file name.
    if (given.isEmpty())
        folder = LocalText::fromLocal8(m_lib.client().capturePath());
    else if (given.endsWith(QLatin1Char('/')) || QFileInfo(given).isDir())
        folder = given;
    else
        file = given;
    // Channels count from 0 inside and from 1 in file names, so channel 0 gives "_1_". The
    // milliseconds keep quick captures apart.
    const QString base = MediaFiles::fileSafe(LocalText::readField(info.name)) + QStringLiteral("_%1_").arg(channel + 1)
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));

    const bool extra = shot.stream == StreamType_Extra;
    const QString label = !shot.label.isEmpty() ? shot.label : sim ? sim->channelName(channel) : QString();
    // With the device gone, a played record is drawn at the default main size of a fresh
    // SimDevice.
    const QSize size = !sim ? SimDevice().mainSize : extra ? sim->extraSize : sim->mainSize;
    // The same device and channel give the same seed each time: device 3, channel 2 gives 3 * 131
    // + 2 = 395.
    const int seed = device * 131 + channel;
    const std::optional<qint64> atMs = shot.atMs;
    m_lib.faults().recordSent(device, wnd >= 0 ? "CaptureByWnd" : "CaptureByChannel",
                              QStringLiteral("channel=%1;format=%2").arg(channel).arg(format).toLatin1());
    // The values are captured by copy because the lambda outlives this call and runs without the
    // lock. It must not look into the device list or the window states itself.
    m_lib.bus().runAnswer(device, [this, device, channel, wnd, kind, format, folder, file, base, label, size, seed,
                                   extra, atMs](std::optional<int> refusal) {
        // The last field carries the caller's kind for a capture by channel and 0 for one by
        // window. This message also serves as the start of the successful answer.
        const Message failed{Msg_VideoWindowControl, VideoWindowControlEvent_Caputure, device, channel, wnd, 0, 0,
                             wnd >= 0 ? 0 : kind};
        if (refusal)
            return Messages{failed}; // turned down: no picture
        // Rendered and written here, off the caller's thread and without
        // the library lock: a picture takes a moment.
        QString target = file;
        if (target.isEmpty())
            target = MediaFiles::uniqueFile(folder, base, pictureSuffix(format));
        else
            QFileInfo(target).dir().mkpath(QStringLiteral("."));
        const QImage picture =
            MediaFiles::renderPicture(label, seed, size, extra, atMs.value_or(QDateTime::currentMSecsSinceEpoch()));
        // If no file name could be found or the write fails, the message goes out exactly like a
        // refused one; only a written picture puts its path into d1.
        Message written = failed;
        if (!target.isEmpty() && MediaFiles::writePicture(target, picture, format))
            written.d1 = intptr_t(m_lib.bus().keepBuffer(LocalText::toLocal8(target)));
        return Messages{written};
    });
    return Result::Success;
}

// ---------------------------------------------------------------------------
// Talk

int LiveControls::startTalk(int device, int channel)
{
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim)
        return Result::Offline;
    m_lib.faults().recordSent(device, "StartTalk", QStringLiteral("channel=%1").arg(channel).toLatin1());
    const std::optional<int> refusal = m_lib.bus().refusal();
    Messages messages;
    // A refused request leaves the running talk alone, and asking again for the same device and
    // channel reports no stop in between.
    if (!refusal && m_talk && (m_talk->device != device || m_talk->channel != channel)) {
        // One talk at a time: the earlier one ends first.
        messages.push_back(Message{Msg_DeviceControl, DeviceControlEvent_StopTalk, m_talk->device, m_talk->channel,
                                   Result::Success});
        m_talk.reset();
    }
    int result = Result::Success;
    if (refusal)
        result = *refusal;
    else if (sim->has(QStringLiteral("talk")))
        m_talk = Talk{device, channel};
    else
        result = Result::Timeout; // the device never opens its audio channel
    messages.push_back(Message{Msg_DeviceControl, DeviceControlEvent_StartTalk, device, channel, result});
    m_lib.bus().answer(device, std::move(messages));
    return Result::Success;
}

int LiveControls::stopTalk(int device, int channel)
{
    // Only the running talk can be stopped, by the same device and channel that started it.
    if (!m_talk || m_talk->device != device || m_talk->channel != channel)
        return Result::InvalidParam;
    const std::optional<int> refusal = m_lib.bus().refusal();
    // A refused stop keeps the talk, so the caller can try again.
    if (!refusal)
        m_talk.reset();
    m_lib.bus().answer(device, {Message{Msg_DeviceControl, DeviceControlEvent_StopTalk, device, channel,
                                        refusal.value_or(Result::Success)}});
    return Result::Success;
}

int LiveControls::openTalk(int port, bool open)
{
    if (port < 0)
        return Result::InvalidParam;
    // Opening an open port again succeeds, while closing one that is not open is an error. The set
    // is settled first, so the sink hears of a close only for a port that was open.
    if (open)
        m_talkPorts.insert(port);
    else if (!m_talkPorts.remove(port))
        return Result::InvalidParam;
    if (open)
        m_talkSink.opened(port);
    else
        m_talkSink.closed(port);
    return Result::Success;
}

int LiveControls::inputAudio(int port, const char *data, int size)
{
    // Audio is taken only between openTalk(port, true) and openTalk(port, false).
    if (!m_talkPorts.contains(port) || !data || size <= 0)
        return Result::InvalidParam;
    m_talkSink.received(port, data, size);
    return Result::Success;
}

int LiveControls::openAudioRecord(fKestrinAudioDataCallback callback, int bits, int rate, int length, void *user)
{
    int pace = 1;
    {
        // The guard lasts only for reading the pace factor; it is released before m_audio.open()
        // runs.
        auto guard = m_lib.lock();
        pace = m_lib.pace().audioFactor;
    }
    return m_audio.open(callback, bits, rate, length, user, pace);
}

int LiveControls::closeAudioRecord()
{
    return m_audio.close();
}

// ---------------------------------------------------------------------------

void LiveControls::windowStopped(int wnd)
{
    // The sound ends without close messages here, unlike in closeSound(). Clearing it keeps a
    // later stream in the same window from counting as sounding.
    if (m_soundWnd == wnd)
        m_soundWnd = -1;
    m_colors.remove(wnd);
}

Messages LiveControls::deviceLost(int device)
{
    // A talk with another device goes on, and the empty list means there is nothing to report.
    if (!m_talk || m_talk->device != device)
        return {};
    // The talk goes with the connection, as a stop the device could not
    // answer.
    const Message ended{Msg_DeviceControl, DeviceControlEvent_StopTalk, device, m_talk->channel, Result::Offline};
    m_talk.reset();
    return {ended};
}

void LiveControls::shutdown()
{
    // Only state is dropped and no message is sent. The microphone capture is not closed here;
    // stopAudioThread() does that.
    m_soundWnd = -1;
    m_colors.clear();
    m_fishEye.clear();
    m_talk.reset();
    m_talkPorts.clear();
    m_talkSink.clear();
}

} // namespace KestrinSim
