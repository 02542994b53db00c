// Paints the simulated video into the program's panes.  Lives on the GUI
// thread: it finds the pane widget by its native handle, repaints it at the
// stream's frame rate from its own paint events and hands the open painter to
// the pane grid's draw callback after each frame.
#pragma once

#include "kestrinclient.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QRectF>
#include <QString>
#include <qwindowdefs.h>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;
class QWidget;
class QWindow;

namespace KestrinSim {

class PaneRenderer : public QObject
{
public:
    struct Pane {
        int wnd = -1;
        void *handle = nullptr;
        QString label;
        bool extra = false;
        int fps = 25;
        QSize pictureSize;
        int bitRateKbps = 0;
        int seed = 0;
        bool enabled = true;
        // The clock the picture shows (ms since 1970); null: the wall clock.
        // A playback moves it; a paused playback holds it, and so the picture.
        std::shared_ptr<std::atomic<qint64>> clockMs;
        // Part of the picture shown enlarged (0..1 of each side); empty: all.
        QRectF region;
    };

    // The simulated camera picture: also what captures save.
    static void paintPattern(QPainter &p, const QRect &r, int seed, bool extra, qint64 nowMs,
                             const QString &label, const QFont *font);

    PaneRenderer();
    ~PaneRenderer() override;

    void startPane(const Pane &pane);
    void stopPane(int wnd);
    void moveWindow(int wnd, void *handle);
    void setEnabled(int wnd, bool enabled);
    void setRegion(int wnd, const QRectF &region);
    void stopAll();

    // Hands an operation over from any thread while the renderer lives.  It
    // runs on the renderer's thread after every operation handed over before
    // it; on that thread it runs at once, after those still waiting.  The
    // hand-over goes through a standard mutex, so what the library thread
    // built is seen whole by the thread that runs it.
    void post(std::function<void(PaneRenderer &)> op);

    // Draw callbacks are kept per group of 64 windows and outlive renderers.
    static void setDrawCallback(int index, fKestrinDrawCallback callback, void *user);
    static void clearDrawCallbacks();
    static void *drawCallbackUser(int index);
    static int stats(int wnd, int64_t *painted, int64_t *dropped, int *playing);
    // Time from a frame falling due to its painting, over every pane since
    // the last reset: samples and the 50th, 99th percentile and largest, in
    // microseconds.
    static void latency(int64_t *samples, int *p50Us, int *p99Us, int *maxUs);
    static void resetLatency();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    void runPosted();

    std::mutex m_postedMutex;
    std::vector<std::function<void(PaneRenderer &)>> m_posted;

    struct Live {
        Pane pane;
        QPointer<QWidget> widget;
        int timerId = 0;
        bool pending = false;
        qint64 framesDue = 0;
        qint64 dueNs = 0; // when the latest frame fell due, on `clock`
        QElapsedTimer clock;
        QFont font;
        int fontForHeight = -1;
        // The native windows the pane's window lies in when it was given,
        // from its own up, with their handles then.
        QList<QPair<QPointer<QWindow>, WId>> windowChain;
    };

    static bool reachesWindow(const Live &live);
    void attach(Live &live);
    void detach(Live &live);
    void paintFrame(Live &live);

    QHash<int, Live> m_panes;
    QHash<QWidget *, int> m_byWidget;
    QHash<int, int> m_byTimer;
};

} // namespace KestrinSim
