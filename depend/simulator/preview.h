// Panes registered by their native window and the live previews shown in
// them.  Which pane shows what lives here; the pixels are the renderer's.
#pragma once

#include "kestrinclient.h"
#include "messagebus.h"
#include "panerenderer.h"

struct KestrinSimWindowInfo;

#include <QHash>
#include <QPointer>
#include <QString>
#include <optional>

namespace KestrinSim {

class Library;

class PreviewService
{
public:
    explicit PreviewService(Library &lib);
    ~PreviewService();

    int createWindow(int wnd, void *handle, int type);
    // A stream a call asked for answers that call; one a tour opens is the
    // tour's own.
    enum class Opener { Call, Tour };
    int start(int device, int wnd, int channel, int stream, Opener opener = Opener::Call);
    int stopByWindow(int wnd, int source);
    int stopChannel(int device, int channel);
    int windowChannel(int wnd, long *device, int *channel) const;
    bool isPlaying(int wnd) const;
    int playStatus(int wnd, int *status) const;
    int videoSize(int wnd, int *width, int *height) const;
    int setRender(int first, int last, bool show);
    int registerDraw(int type, int index, fKestrinDrawCallback callback, void *user);

    // The device's connection is gone: its panes stop and the answers
    // telling the program so are returned for the caller to send.
    Messages deviceLost(int device);
    Messages deviceRemoved(int device);
    void shutdown();

    int frameStats(int wnd, int64_t *painted, int64_t *dropped, int *playing) const;
    // The registration and render state of a window, for the test control.
    int windowInfo(int wnd, KestrinSimWindowInfo *info) const;

    // What a window shows, for the services that act on windows.
    struct WindowState {
        void *handle = nullptr;
        bool playing = false; // a live stream is open in it
        int device = 0;
        int channel = -1;
        int stream = StreamType_Main;
    };
    std::optional<WindowState> windowState(int wnd) const;
    QList<int> playingWindows() const;

    // Pictures that are not live streams (playbacks) in registered panes.
    void showPicture(const PaneRenderer::Pane &pane);
    void hidePicture(int wnd);
    void setRegion(int wnd, const QRectF &region);
    // The pane description of a live window, as the renderer shows it.
    PaneRenderer::Pane livePane(int wnd) const;

private:
    enum class State { Idle, Connecting, Playing };
    struct Window {
        void *handle = nullptr;
        int type = 0;
        State state = State::Idle;
        int device = 0;
        int channel = -1;
        int stream = StreamType_Main;
        quint64 session = 0;
        bool render = true;
        QRectF region;
        int registrations = 0;
    };

    struct Start {
        int wnd = -1;
        int device = 0;
        int channel = 0;
        int stream = StreamType_Main;
        quint64 session = 0;
    };
    Messages completeStart(const Start &start, std::optional<int> refusal);
    void stopWindow(int wnd, Window &w);
    PaneRenderer *renderer();

    Library &m_lib;
    QHash<int, Window> m_windows;
    QPointer<PaneRenderer> m_renderer;
};

} // namespace KestrinSim
