// Every method runs with the library lock held by its caller; steps take it
// themselves.
#include "tours.h"

#include "library.h"
#include "preview.h"
#include "results.h"

namespace KestrinSim {

namespace {
// The shifted value lies above the 32-bit range, so no key that fits in 32 bits can equal it.
constexpr int64_t kTourKey = int64_t(3) << 32;
constexpr int kWindowsPerPage = 64;
constexpr int kMinStayMs = 1000;
} // namespace

TourRunner::TourRunner(Library &lib) : m_lib(lib) {}

int TourRunner::start(int baseWnd, int groupId)
{
    // The base must be the first window of a page: 0, 64 and 128 pass, 70 is refused.
    if (baseWnd < 0 || baseWnd % kWindowsPerPage != 0)
        return Result::InvalidParam;
    const QList<tagKestrin_ProjectInfo> tours = m_lib.views().toursOf(groupId);
    if (tours.isEmpty())
        return groupId >= 0 && !m_lib.views().groupExists(groupId) ? Result::GroupNotExist : Result::InvalidParam;
    // Comes after the checks, so a refused start leaves a running tour going.
    stop();
    m_running = true;
    m_base = baseWnd;
    m_tours = tours;
    const quint64 session = ++m_session;
    m_lib.bus().tick(kTourKey, m_lib.bus().latency(), [this, session] { step(session, 0); });
    return Result::Success;
}

// Cancels no tick: raising the session number makes a step already scheduled return without
// scheduling another.
int TourRunner::stop()
{
    ++m_session;
    m_running = false;
    m_tours.clear();
    return Result::Success;
}

void TourRunner::step(quint64 session, int index)
{
    // Filled under the lock but delivered after the inner block has released it.
    Messages split;
    {
        auto guard = m_lib.lock();
        if (!m_lib.initialized() || session != m_session || m_tours.isEmpty())
            return;
        // The index keeps growing and the remainder wraps it: with 3 tours, index 4 shows the
        // second one.
        const tagKestrin_ProjectInfo tour = m_tours.at(index % m_tours.size());
        const int count = qBound(1, tour.nWindowMode, kWindowsPerPage);
        split.push_back(Message{Msg_VideoWindowControl, VideoWindowControlEvent_ChangeSplit, 0, 0, count});
        // The windows switch to the tour's channels; those it leaves empty
        // close.  Panes that are not registered yet are left alone.
        for (int i = 0; i < kWindowsPerPage; ++i) {
            const int wnd = m_base + i;
            const auto state = m_lib.preview().windowState(wnd);
            if (!state)
                continue;
            const tagKestrin_ProjectVideoInfo &v = tour.videoList[i];
            if (i < count && v.bValid) {
                // A pane already playing this very stream is not restarted.
                if (!state->playing || state->device != v.lDevID || state->channel != v.nChannel
                    || state->stream != v.nStream)
                    m_lib.preview().start(v.lDevID, wnd, v.nChannel, v.nStream, PreviewService::Opener::Tour);
            } else if (state->playing) {
                m_lib.preview().stopByWindow(wnd, 0);
            }
        }
        // A positive pace setting overrides the tour's own stay time, which is multiplied into
        // milliseconds: 5 gives 5000, 0 is raised to 1000.
        const int stayMs = m_lib.pace().tourStepMs > 0 ? m_lib.pace().tourStepMs
                                                       : qMax(kMinStayMs, tour.nStayTime * 1000);
        m_lib.bus().tick(kTourKey, stayMs, [this, session, index] { step(session, index + 1); });
    }
    m_lib.bus().deliver(split);
}

} // namespace KestrinSim
