// Every method runs with the library lock held by its caller.
#include "preview.h"

#include "kestrinsim.h"

#include "devices.h"
#include "library.h"
#include "livecontrols.h"
#include "localrecorder.h"
#include "playback.h"
#include "panerenderer.h"
#include "results.h"

#include <QApplication>
#include <QThread>
#include <algorithm>

namespace KestrinSim {

namespace {
// The nominal bit rates livePane hands the renderer, picked by stream; frame rate and picture size
// come from the device instead.
constexpr int kMainBitRateKbps = 4096;
constexpr int kExtraBitRateKbps = 512;
// The one draw type registerDraw accepts; other types get NotSupported.
constexpr int kDrawCallbackType = 0;
} // namespace

PreviewService::PreviewService(Library &lib) : m_lib(lib) {}

PreviewService::~PreviewService() = default;

// Creates the renderer on first need. Callers must allow for null, which means there is no widget
// application. The member is a QPointer, so a renderer destroyed elsewhere reads as null and the
// next call makes a new one.
PaneRenderer *PreviewService::renderer()
{
    if (m_renderer)
        return m_renderer;
    // Panes are widgets: without a widget application there is nothing to
    // paint on, and previews run without pictures.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto *r = new PaneRenderer;
    // The renderer belongs to the thread that created it, which may be a worker. Widgets may only
    // be touched on the application's thread, so it moves there before anything is posted to it.
    if (QThread::currentThread() != app->thread())
        r->moveToThread(app->thread());
    m_renderer = r;
    return r;
}

// Registering a known number again keeps its stream, region and render flag; only the handle, the
// type and the count change.
int PreviewService::createWindow(int wnd, void *handle, int type)
{
    // Logged before the checks, so refused calls show up in the window log too.
    m_lib.faults().logWindowCall(wnd, QByteArray("create type=") + QByteArray::number(type));
    if (wnd < 0 || !handle)
        return Result::InvalidParam;
    Window &w = m_windows[wnd];
    // Compared before the handle is overwritten. A first registration has a null handle and does
    // not count as a move.
    const bool moved = w.handle && w.handle != handle;
    w.handle = handle;
    w.type = type;
    ++w.registrations;
    // Only a playing window has a picture to move. One still connecting picks up the new handle
    // when completeStart calls livePane.
    if (moved && w.state == State::Playing) {
        if (PaneRenderer *r = renderer())
            r->post([wnd, handle](PaneRenderer &pr) { pr.moveWindow(wnd, handle); });
    }
    return Result::Success;
}

// Success only means the request was accepted: the outcome comes later as a Connect message from
// completeStart. Whether the device is online and has this channel is checked there, not here.
int PreviewService::start(int device, int wnd, int channel, int stream, Opener opener)
{
    m_lib.faults().logWindowCall(wnd, QStringLiteral("start device=%1;channel=%2;stream=%3")
                                          .arg(device).arg(channel).arg(stream).toLatin1());
    auto it = m_windows.find(wnd);
    if (it == m_windows.end())
        return Result::InvalidParam;
    if (stream != StreamType_Main && stream != StreamType_Extra)
        return Result::InvalidParam;
    if (channel < 0)
        return Result::InvalidParam;
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    Window &w = *it;
    // A window still connecting is closed here as well; its pending answer then no longer matches
    // the session.
    if (w.state != State::Idle) {
        // The window changes channel: the old stream closes first.
        const Message closed{Msg_ChannelControl, ChannelControlEvent_DisConnect, w.device, w.channel};
        const int oldDevice = w.device;
        stopWindow(wnd, w);
        m_lib.bus().notify("StopPreviewByWnd", oldDevice, {closed});
    }
    w.state = State::Connecting;
    w.device = device;
    w.channel = channel;
    w.stream = stream;
    // The session number ties the later answer to this start. A new window's first start gets 1, a
    // stop raises it to 2 and the next start to 3, so a late answer carrying 1 is recognised as
    // stale. The values are copied because the window may have changed by then.
    const Start started{wnd, device, channel, stream, ++w.session};
    m_lib.faults().recordSent(device, "StartPreview",
                              QStringLiteral("channel=%1;stream=%2;window=%3").arg(channel).arg(stream).arg(wnd).toLatin1());
    // No call waits for a tour's stream, so its completion is queued as a notification and has no
    // refusal to pass on.
    if (opener == Opener::Tour) {
        m_lib.bus().notifyLater("Tour", device, [this, started] {
            auto guard = m_lib.lock();
            return completeStart(started, std::nullopt);
        });
        return Result::Success;
    }
    m_lib.bus().answerLater(device, [this, started](std::optional<int> refusal) {
        // This runs after start has returned and its caller's lock may be gone, so the lock is
        // taken again for completeStart.
        auto guard = m_lib.lock();
        return completeStart(started, refusal);
    });
    return Result::Success;
}

// The second half of start, run when the answer is due. The library, the window and the device may
// all have changed in between, so each is looked up afresh; the returned messages are the answer.
Messages PreviewService::completeStart(const Start &start, std::optional<int> refusal)
{
    if (!m_lib.initialized())
        return {};
    const int wnd = start.wnd;
    const auto it = m_windows.find(wnd);
    if (it == m_windows.end())
        return {};
    if (it->session != start.session || it->state != State::Connecting) {
        // Stopped before it connected: its start ends failed (a device
        // whose connection went has told its panes already).
        if (!m_lib.devices().isOnline(start.device))
            return {};
        // Built from the start's own values, since the window may already belong to another device
        // or channel. A refusal keeps its code; without one the result is Timeout.
        return {Message{Msg_ChannelControl, ChannelControlEvent_Connect, start.device, start.channel, start.stream, 0,
                        0, refusal.value_or(Result::Timeout)}};
    }
    Window &w = *it;
    const SimDevice *sim = m_lib.devices().simFor(w.device);
    std::optional<int> failure;
    // The order matters: the device must be known to be there before its channels are asked for,
    // and a refusal outranks the channel check. Channels count from 0, so with four of them
    // channel 4 is refused.
    if (!sim)
        failure = Result::Offline;
    else if (refusal)
        failure = refusal;
    else if (w.channel >= sim->channelCount() || !sim->channelConnected(w.channel))
        failure = Result::InvalidParam;
    if (failure) {
        // Nothing was shown or recorded yet, so going back to Idle is enough and stopWindow is not
        // needed.
        w.state = State::Idle;
        return {Message{Msg_ChannelControl, ChannelControlEvent_Connect, w.device, w.channel, w.stream, 0, 0,
                        *failure}};
    }
    // Set before the picture and the recorder start, so that windowState already reports an open
    // stream to them.
    w.state = State::Playing;
    showPicture(livePane(wnd));
    // A window whose record plan says so records as soon as it plays.
    Messages recording = m_lib.recorder().windowStarted(wnd);
    Messages out{Message{Msg_ChannelControl, ChannelControlEvent_Connect, w.device, w.channel, w.stream, 0, 0,
                         Result::Success},
                 Message{Msg_VideoWindowControl, VideoWindowControlEvent_ShowVideo, w.device, w.channel, wnd}};
    // Recording messages come last: the program hears of the connection and the picture first.
    out.insert(out.end(), recording.begin(), recording.end());
    return out;
}

// An unregistered window gives a default pane. When the device cannot be reached, label, frame
// rate and size keep their defaults.
PaneRenderer::Pane PreviewService::livePane(int wnd) const
{
    PaneRenderer::Pane pane;
    const auto it = m_windows.constFind(wnd);
    if (it == m_windows.constEnd())
        return pane;
    const Window &w = *it;
    pane.wnd = wnd;
    pane.handle = w.handle;
    pane.extra = w.stream == StreamType_Extra;
    // Gives each channel its own seed: device 2, channel 3 yields 265. Seeds stay distinct between
    // devices while channels are below 131.
    pane.seed = w.device * 131 + w.channel;
    pane.enabled = w.render;
    pane.region = w.region;
    if (const SimDevice *sim = m_lib.devices().simFor(w.device)) {
        pane.label = sim->channelName(w.channel);
        pane.fps = pane.extra ? sim->extraFps : sim->mainFps;
        pane.pictureSize = pane.extra ? sim->extraSize : sim->mainSize;
    }
    pane.bitRateKbps = pane.extra ? kExtraBitRateKbps : kMainBitRateKbps;
    return pane;
}

// Creates the renderer if need be, whereas hidePicture does not: without a renderer there is no
// picture to hide.
void PreviewService::showPicture(const PaneRenderer::Pane &pane)
{
    PaneRenderer *r = renderer();
    if (!r)
        return;
    r->post([pane](PaneRenderer &pr) { pr.startPane(pane); });
}

void PreviewService::hidePicture(int wnd)
{
    if (!m_renderer)
        return;
    m_renderer->post([wnd](PaneRenderer &pr) { pr.stopPane(wnd); });
}

void PreviewService::setRegion(int wnd, const QRectF &region)
{
    const auto it = m_windows.find(wnd);
    if (it == m_windows.end())
        return;
    // Kept even without a renderer, because livePane and windowInfo read it. stopWindow resets it,
    // so a new stream starts with the whole picture.
    it->region = region;
    if (!m_renderer)
        return;
    m_renderer->post([wnd, region](PaneRenderer &pr) { pr.setRegion(wnd, region); });
}

// No value means the window is not registered. Device and channel keep the last start's values
// after a stop, so check `playing` before using them.
std::optional<PreviewService::WindowState> PreviewService::windowState(int wnd) const
{
    const auto it = m_windows.constFind(wnd);
    if (it == m_windows.constEnd())
        return std::nullopt;
    WindowState s;
    s.handle = it->handle;
    s.playing = it->state == State::Playing;
    s.device = it->device;
    s.channel = it->channel;
    s.stream = it->stream;
    return s;
}

QList<int> PreviewService::playingWindows() const
{
    QList<int> out;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it)
        if (it->state == State::Playing)
            out << it.key();
    // QHash iterates in no fixed order; sorting gives callers ascending window numbers.
    std::sort(out.begin(), out.end());
    return out;
}

// Ends a stream without sending anything: callers build the messages. Device and channel stay in
// place for them. A window that was only connecting has no picture or recording, so it just goes
// idle.
void PreviewService::stopWindow(int wnd, Window &w)
{
    const bool wasPlaying = w.state == State::Playing;
    if (wasPlaying)
        hidePicture(wnd);
    w.state = State::Idle;
    w.region = QRectF();
    // Makes an answer still under way for this window stale; see completeStart.
    ++w.session;
    if (wasPlaying) {
        m_lib.live().windowStopped(wnd);
        m_lib.recorder().windowStopped(wnd);
    }
}

// `source` is only logged. A registered window that never started anything still reports its
// close, with the default device 0 and channel -1.
int PreviewService::stopByWindow(int wnd, int source)
{
    m_lib.faults().logWindowCall(wnd, QByteArray("stop source=") + QByteArray::number(source));
    const auto it = m_windows.find(wnd);
    if (it == m_windows.end())
        return Result::InvalidParam;
    Window &w = *it;
    Messages messages;
    if (w.state != State::Idle) {
        messages.push_back(Message{Msg_ChannelControl, ChannelControlEvent_DisConnect, w.device, w.channel});
        stopWindow(wnd, w);
    }
    // The pane hears that it is closed even when the stream had already gone
    // with its device, so it can clear its title and state.
    messages.push_back(Message{Msg_VideoWindowControl, VideoWindowControlEvent_CloseVideo, w.device, w.channel, wnd});
    m_lib.bus().notify("StopPreviewByWnd", w.device, std::move(messages));
    return Result::Success;
}

int PreviewService::stopChannel(int device, int channel)
{
    // Collected first, so the walk over m_windows is over before stopByWindow changes its entries.
    // Finding no window still counts as success.
    QList<int> windows;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it)
        if (it->state != State::Idle && it->device == device && it->channel == channel)
            windows << it.key();
    for (int wnd : windows)
        stopByWindow(wnd, 0);
    return Result::Success;
}

// Returns 0 and leaves both outputs alone when the window is unknown or shows neither a stream nor
// a playback. A connecting stream counts, and either pointer may be null.
int PreviewService::windowChannel(int wnd, long *device, int *channel) const
{
    const auto it = m_windows.constFind(wnd);
    if (it == m_windows.constEnd())
        return 0;
    int shownDevice = it->device;
    int shownChannel = it->channel;
    if (it->state == State::Idle) {
        // A pane playing a record back shows that record's channel.
        const auto played = m_lib.playback().shown(wnd);
        if (!played)
            return 0;
        shownDevice = played->device;
        shownChannel = played->channel;
    }
    if (device)
        *device = shownDevice;
    if (channel)
        *channel = shownChannel;
    return Result::Success;
}

// Counts a window that is still connecting, unlike playStatus and windowState, which require the
// stream to be open.
bool PreviewService::isPlaying(int wnd) const
{
    const auto it = m_windows.constFind(wnd);
    return it != m_windows.constEnd() && it->state != State::Idle;
}

int PreviewService::playStatus(int wnd, int *status) const
{
    const auto it = m_windows.constFind(wnd);
    if (it == m_windows.constEnd() || !status)
        return Result::InvalidParam;
    *status = it->state == State::Playing ? 1 : 0;
    return Result::Success;
}

int PreviewService::videoSize(int wnd, int *width, int *height) const
{
    const auto it = m_windows.constFind(wnd);
    if (it == m_windows.constEnd() || it->state != State::Playing || !width || !height)
        return Result::InvalidParam;
    const SimDevice *sim = m_lib.devices().simFor(it->device);
    if (!sim)
        return Result::Offline;
    const QSize size = it->stream == StreamType_Extra ? sim->extraSize : sim->mainSize;
    *width = size.width();
    *height = size.height();
    return Result::Success;
}

int PreviewService::windowInfo(int wnd, KestrinSimWindowInfo *info) const
{
    const auto it = m_windows.constFind(wnd);
    if (it == m_windows.constEnd())
        return Result::DeviceNotExist;
    info->handle = reinterpret_cast<intptr_t>(it->handle);
    info->type = it->type;
    info->registrations = it->registrations;
    info->rendering = it->render ? 1 : 0;
    info->playing = it->state != State::Idle ? 1 : 0;
    // Without a region the zoom fields are not written, so the caller must have initialised them.
    if (!it->region.isEmpty()) {
        // Region coordinates are scaled to whole numbers: an edge at 0.25 becomes 2048, one at 0.5
        // becomes 4096.
        constexpr qreal kRegionSpace = 8192;
        info->zoomLeft = qRound(it->region.left() * kRegionSpace);
        info->zoomTop = qRound(it->region.top() * kRegionSpace);
        info->zoomRight = qRound(it->region.right() * kRegionSpace);
        info->zoomBottom = qRound(it->region.bottom() * kRegionSpace);
    }
    return Result::Success;
}

int PreviewService::setRender(int first, int last, bool show)
{
    if (first < 0)
        return Result::InvalidParam;
    // Both ends are included. A last number below the first means just the first window: 4 and 0
    // affect window 4 only.
    if (last < first)
        last = first;
    QList<int> playing;
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (it.key() < first || it.key() > last)
            continue;
        // Set on idle windows too; livePane passes it on when they next play. Only playing ones
        // need the renderer told now.
        it->render = show;
        if (it->state == State::Playing)
            playing << it.key();
    }
    if (m_renderer && !playing.isEmpty()) {
        m_renderer->post([playing, show](PaneRenderer &pr) {
            for (int wnd : playing)
                pr.setEnabled(wnd, show);
        });
    }
    return Result::Success;
}

int PreviewService::registerDraw(int type, int index, fKestrinDrawCallback callback, void *user)
{
    if (type != kDrawCallbackType)
        return Result::NotSupported;
    if (index < 0)
        return Result::InvalidParam;
    // Callbacks are held by the PaneRenderer class, not an instance, so they can be registered
    // before any picture is shown.
    PaneRenderer::setDrawCallback(index, callback, user);
    return Result::Success;
}

Messages PreviewService::deviceLost(int device)
{
    Messages messages;
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (it->state == State::Idle || it->device != device)
            continue;
        // Built before the window is stopped. Connecting windows are told here as well, which is
        // why completeStart stays silent for a device that is offline.
        messages.push_back(Message{Msg_ChannelControl, ChannelControlEvent_DisConnectByDevice, device, it->channel,
                                   it.key(), 0, 0, it->stream});
        stopWindow(it.key(), *it);
    }
    return messages;
}

// Unlike deviceLost, this also closes each pane, with the same pair of messages stopByWindow sends
// for an open stream.
Messages PreviewService::deviceRemoved(int device)
{
    Messages messages;
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (it->state == State::Idle || it->device != device)
            continue;
        messages.push_back(Message{Msg_ChannelControl, ChannelControlEvent_DisConnect, device, it->channel});
        messages.push_back(Message{Msg_VideoWindowControl, VideoWindowControlEvent_CloseVideo, device, it->channel,
                                   it.key()});
        stopWindow(it.key(), *it);
    }
    return messages;
}

void PreviewService::shutdown()
{
    // Answers still under way find no window afterwards and end without a message.
    m_windows.clear();
    // No draw callback may run once UnInit has returned.
    PaneRenderer::clearDrawCallbacks();
    if (PaneRenderer *r = m_renderer) {
        m_renderer.clear();
        // On its own thread the renderer can be stopped and deleted at once. From another thread
        // deletion is left to its own event loop, since a QObject must not be destroyed while its
        // thread may be using it.
        if (QThread::currentThread() == r->thread()) {
            r->stopAll();
            delete r;
        } else {
            r->deleteLater();
        }
    }
}

int PreviewService::frameStats(int wnd, int64_t *painted, int64_t *dropped, int *playing) const
{
    return PaneRenderer::stats(wnd, painted, dropped, playing);
}

} // namespace KestrinSim
