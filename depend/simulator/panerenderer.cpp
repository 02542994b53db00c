#include "panerenderer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QMutex>
#include <QPainter>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace KestrinSim {

namespace {

constexpr int kWindowsPerGroup = 64;
constexpr int kSweepPeriodMs = 4000;
constexpr int kBounceMs = 2600;

struct DrawCallback {
    fKestrinDrawCallback callback = nullptr;
    void *user = nullptr;
};

struct FrameCount {
    int64_t painted = 0;
    int64_t dropped = 0;
    bool playing = false;
};

// Held while a draw callback runs, so clearing the callbacks (at UnInit, on
// any thread) waits for a running one and no callback starts afterwards.
QMutex g_drawMutex;
QHash<int, DrawCallback> g_draw;
QMutex g_statsMutex;
QHash<int, FrameCount> g_stats;

// Frame latencies in steps of 50 us up to half a second; later ones share
// the last step.  Guarded by g_statsMutex.
constexpr int kLatencyStepUs = 50;
constexpr int kLatencySteps = 10000;
struct LatencyHistogram {
    std::vector<int64_t> counts = std::vector<int64_t>(kLatencySteps, 0);
    int64_t samples = 0;
    int64_t maxUs = 0;

    void add(int64_t us)
    {
        ++counts[size_t(std::clamp<int64_t>(us / kLatencyStepUs, 0, kLatencySteps - 1))];
        ++samples;
        maxUs = qMax(maxUs, us);
    }

    int percentile(int p) const
    {
        if (samples == 0)
            return 0;
        const int64_t rank = (samples * p + 99) / 100;
        int64_t seen = 0;
        for (int i = 0; i < kLatencySteps; ++i) {
            seen += counts[size_t(i)];
            if (seen >= rank)
                return int(qMin<int64_t>(maxUs, int64_t(i + 1) * kLatencyStepUs));
        }
        return int(maxUs);
    }
};
LatencyHistogram g_latency;

// The handle of a window's native window; 0 while it has none (asked
// without making one).
WId platformId(const QWindow *window)
{
    return window && window->handle() ? window->winId() : 0;
}

} // namespace

PaneRenderer::PaneRenderer() = default;

PaneRenderer::~PaneRenderer()
{
    stopAll();
}

void PaneRenderer::post(std::function<void(PaneRenderer &)> op)
{
    if (QThread::currentThread() == thread()) {
        runPosted();
        op(*this);
        return;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        wake = m_posted.empty();
        m_posted.push_back(std::move(op));
    }
    // The wake-up carries nothing: what it wakes for lies in the list.
    if (wake)
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

void PaneRenderer::customEvent(QEvent *)
{
    runPosted();
}

void PaneRenderer::runPosted()
{
    std::vector<std::function<void(PaneRenderer &)>> ops;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        ops.swap(m_posted);
    }
    for (auto &op : ops)
        op(*this);
}

void PaneRenderer::setDrawCallback(int index, fKestrinDrawCallback callback, void *user)
{
    QMutexLocker lock(&g_drawMutex);
    if (callback)
        g_draw.insert(index, DrawCallback{callback, user});
    else
        g_draw.remove(index);
}

void PaneRenderer::clearDrawCallbacks()
{
    QMutexLocker lock(&g_drawMutex);
    g_draw.clear();
}

void *PaneRenderer::drawCallbackUser(int index)
{
    QMutexLocker lock(&g_drawMutex);
    return g_draw.value(index).user;
}

int PaneRenderer::stats(int wnd, int64_t *painted, int64_t *dropped, int *playing)
{
    QMutexLocker lock(&g_statsMutex);
    int64_t p = 0, d = 0;
    int n = 0;
    for (auto it = g_stats.cbegin(); it != g_stats.cend(); ++it) {
        if (wnd >= 0 && it.key() != wnd)
            continue;
        p += it->painted;
        d += it->dropped;
        n += it->playing ? 1 : 0;
    }
    if (painted)
        *painted = p;
    if (dropped)
        *dropped = d;
    if (playing)
        *playing = n;
    return 1;
}

void PaneRenderer::latency(int64_t *samples, int *p50Us, int *p99Us, int *maxUs)
{
    QMutexLocker lock(&g_statsMutex);
    if (samples)
        *samples = g_latency.samples;
    if (p50Us)
        *p50Us = g_latency.percentile(50);
    if (p99Us)
        *p99Us = g_latency.percentile(99);
    if (maxUs)
        *maxUs = int(g_latency.maxUs);
}

void PaneRenderer::resetLatency()
{
    QMutexLocker lock(&g_statsMutex);
    g_latency = LatencyHistogram{};
}

void PaneRenderer::startPane(const Pane &pane)
{
    stopPane(pane.wnd);
    Live &live = m_panes[pane.wnd];
    live.pane = pane;
    {
        QMutexLocker lock(&g_statsMutex);
        g_stats[pane.wnd].playing = true;
    }
    attach(live);
}

void PaneRenderer::stopPane(int wnd)
{
    auto it = m_panes.find(wnd);
    if (it == m_panes.end())
        return;
    detach(*it);
    m_panes.erase(it);
    QMutexLocker lock(&g_statsMutex);
    g_stats[wnd].playing = false;
}

void PaneRenderer::moveWindow(int wnd, void *handle)
{
    auto it = m_panes.find(wnd);
    if (it == m_panes.end())
        return;
    detach(*it);
    it->pane.handle = handle;
    attach(*it);
}

void PaneRenderer::setEnabled(int wnd, bool enabled)
{
    auto it = m_panes.find(wnd);
    if (it == m_panes.end() || it->pane.enabled == enabled)
        return;
    detach(*it);
    it->pane.enabled = enabled;
    attach(*it);
}

void PaneRenderer::setRegion(int wnd, const QRectF &region)
{
    auto it = m_panes.find(wnd);
    if (it == m_panes.end())
        return;
    it->pane.region = region;
    if (it->widget)
        it->widget->update();
}

void PaneRenderer::stopAll()
{
    const QList<int> windows = m_panes.keys();
    for (int wnd : windows)
        stopPane(wnd);
    QMutexLocker lock(&g_statsMutex);
    g_stats.clear();
    g_latency = LatencyHistogram{};
}

void PaneRenderer::attach(Live &live)
{
    live.widget = QWidget::find(reinterpret_cast<WId>(live.pane.handle));
    if (!live.widget || !live.pane.enabled)
        return;
    live.windowChain.clear();
    for (QWindow *w = live.widget->windowHandle(); w; w = w->parent())
        live.windowChain.append({QPointer<QWindow>(w), platformId(w)});
    m_byWidget.insert(live.widget, live.pane.wnd);
    live.widget->installEventFilter(this);
    live.clock.start();
    live.framesDue = 0;
    live.dueNs = 0;
    live.pending = true;
    live.timerId = startTimer(qMax(1, 1000 / live.pane.fps), Qt::PreciseTimer);
    m_byTimer.insert(live.timerId, live.pane.wnd);
    live.widget->update();
}

void PaneRenderer::detach(Live &live)
{
    if (live.timerId) {
        killTimer(live.timerId);
        m_byTimer.remove(live.timerId);
        live.timerId = 0;
    }
    if (live.widget) {
        live.widget->removeEventFilter(this);
        m_byWidget.remove(live.widget);
        // Give the pane back its own painting.
        live.widget->update();
    }
    live.widget.clear();
}

void PaneRenderer::timerEvent(QTimerEvent *event)
{
    const int wnd = m_byTimer.value(event->timerId(), -1);
    auto it = m_panes.find(wnd);
    if (it == m_panes.end())
        return;
    Live &live = *it;
    if (!live.widget) {
        detach(live); // the pane was destroyed under us
        return;
    }
    // Frames that fell due since the last tick; a late tick (a busy GUI
    // thread) or a frame not yet painted counts the frames lost.
    const qint64 due = live.clock.elapsed() * live.pane.fps / 1000;
    const qint64 fresh = due - live.framesDue;
    if (fresh <= 0)
        return;
    live.framesDue = due;
    live.dueNs = due * 1000000000 / live.pane.fps;
    if (!reachesWindow(live)) {
        // The window the library was given is gone: every frame is lost.
        QMutexLocker lock(&g_statsMutex);
        g_stats[wnd].dropped += fresh;
        live.pending = false;
        return;
    }
    int64_t lost = fresh - 1;
    if (live.pending && live.widget->isVisible())
        ++lost;
    if (lost > 0) {
        QMutexLocker lock(&g_statsMutex);
        g_stats[wnd].dropped += lost;
    }
    live.pending = true;
    live.widget->update();
}

bool PaneRenderer::reachesWindow(const Live &live)
{
    // The library draws into the native window it was given, as a real one
    // does.  That window is gone once it, or any window it lies in, was
    // destroyed or made anew (a window system destroys the windows inside a
    // window with it), even where the toolkit still names the old handle.
    if (!live.widget || live.widget->internalWinId() != reinterpret_cast<WId>(live.pane.handle))
        return false;
    for (const auto &[window, id] : live.windowChain)
        if (platformId(window) != id)
            return false;
    return true;
}

bool PaneRenderer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    const int wnd = m_byWidget.value(static_cast<QWidget *>(watched), -1);
    auto it = m_panes.find(wnd);
    if (it == m_panes.end() || !reachesWindow(*it))
        return QObject::eventFilter(watched, event);
    paintFrame(*it);
    return true;
}

void PaneRenderer::paintPattern(QPainter &p, const QRect &r, int seed, bool extra, qint64 nowMs, const QString &label,
                                const QFont *font)
{
    // A quiet colour per channel so neighbouring panes are told apart.
    const QColor background = QColor::fromHsv((seed * 47) % 360, 90, 60);
    const QColor accent = QColor::fromHsv((seed * 47 + 180) % 360, 120, 200);
    // Each channel runs its own phase, as real cameras are never in step.
    const qint64 phaseMs = nowMs + qint64(seed) * 373;
    p.fillRect(r, background);

    // A bar sweeping across the picture: motion that a screenshot or a frame
    // comparison can see, for the price of two rectangle fills.
    const int barW = qMax(4, r.width() / 10);
    const int x = int((phaseMs % kSweepPeriodMs) * (r.width() + barW) / kSweepPeriodMs) - barW;
    p.fillRect(QRect(r.left() + x, r.top(), barW, r.height()), accent);
    if (!extra) {
        // The main stream carries a little more detail than the extra one.
        const int phase = int(phaseMs % (2 * kBounceMs));
        const int travel = qMax(1, r.height() - r.height() / 8);
        const int y = (phase < kBounceMs ? phase : 2 * kBounceMs - phase) * travel / kBounceMs;
        p.fillRect(QRect(r.left(), r.top() + y, r.width(), qMax(2, r.height() / 8)), accent.darker(150));
    }
    // Text needs fonts, which need a GUI application.
    if (!font)
        return;
    p.setFont(*font);
    p.setPen(Qt::white);
    const QRect text = r.adjusted(6, 4, -6, -4);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop, label);
    p.drawText(text, Qt::AlignRight | Qt::AlignBottom,
               QDateTime::fromMSecsSinceEpoch(nowMs).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void PaneRenderer::paintFrame(Live &live)
{
    QWidget *w = live.widget;
    const QRect r = w->rect();
    const qint64 nowMs = live.pane.clockMs ? live.pane.clockMs->load() : QDateTime::currentMSecsSinceEpoch();
    QPainter p(w);
    const int fontPx = qBound(8, r.height() / 12, 28);
    if (live.fontForHeight != fontPx) {
        live.font = w->font();
        live.font.setPixelSize(fontPx);
        live.fontForHeight = fontPx;
    }
    QRect picture = r;
    const QRectF &region = live.pane.region;
    if (!region.isEmpty()) {
        // The chosen part fills the pane: paint the whole picture enlarged
        // and shifted so that part lands on the pane.
        const qreal sx = 1.0 / region.width();
        const qreal sy = 1.0 / region.height();
        picture = QRect(int(-region.left() * sx * r.width()), int(-region.top() * sy * r.height()),
                        int(r.width() * sx), int(r.height() * sy));
        p.fillRect(r, Qt::black);
        p.setClipRect(r);
    }
    paintPattern(p, picture, live.pane.seed, live.pane.extra, nowMs, live.pane.label, &live.font);
    p.setClipping(false);

    if (live.pending) {
        live.pending = false;
        const int64_t latencyUs = (live.clock.nsecsElapsed() - live.dueNs) / 1000;
        QMutexLocker lock(&g_statsMutex);
        ++g_stats[live.pane.wnd].painted;
        g_latency.add(latencyUs);
    }

    QMutexLocker lock(&g_drawMutex);
    const DrawCallback draw = g_draw.value(live.pane.wnd / kWindowsPerGroup);
    if (draw.callback) {
        p.save();
        draw.callback(live.pane.wnd, &p, live.pane.handle, live.pane.pictureSize.width(),
                      live.pane.pictureSize.height(), live.pane.fps, live.pane.bitRateKbps, draw.user);
        p.restore();
    }
}

} // namespace KestrinSim
