/*
 * Keeps the tally in a hash by port: opening starts a port's entry afresh, closing only lowers its
 * flag, and data for an unknown port is dropped.
 */
#include "talksink.h"

namespace KestrinSim {

void TalkSink::opened(int port)
{
    m_ports[port] = Port{true, 0, 0, {}};
}

void TalkSink::closed(int port)
{
    auto it = m_ports.find(port);
    if (it != m_ports.end())
        it->open = false;
}

void TalkSink::received(int port, const char *data, int size)
{
    auto it = m_ports.find(port);
    if (it == m_ports.end() || !data || size <= 0)
        return;
    ++it->frames;
    it->bytes += size;
    // Counting goes on when the buffer is full; only the part that fits is kept.
    const int room = kKeptBytes - int(it->kept.size());
    if (room > 0)
        it->kept.append(data, qMin(room, size));
}

const TalkSink::Port *TalkSink::port(int port) const
{
    auto it = m_ports.constFind(port);
    return it == m_ports.constEnd() ? nullptr : &*it;
}

} // namespace KestrinSim
