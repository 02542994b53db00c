// What reaches the library's local talk ports: each port counts the frames
// and keeps the bytes played on it since it was last opened (up to a bound),
// so tests can hear what the program played.  Kept after the port closes.
#pragma once

#include <QByteArray>
#include <QHash>

namespace KestrinSim {

class TalkSink
{
public:
    static constexpr int kKeptBytes = 1 << 20;

    struct Port {
        bool open = false;
        int frames = 0;
        qint64 bytes = 0;
        QByteArray kept; // the first kKeptBytes bytes
    };

    void opened(int port);
    void closed(int port);
    void received(int port, const char *data, int size);
    // Null for a port never opened.
    const Port *port(int port) const;
    void clear() { m_ports.clear(); }

private:
    QHash<int, Port> m_ports;
};

} // namespace KestrinSim
