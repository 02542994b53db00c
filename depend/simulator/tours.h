// A running tour: the tours of a group (or all) in turn, each for its stay
// time, in the live windows from a base window on.  Each step tells the
// program the window count to split to, then opens the tour's channels.
#pragma once

#include "kestrinclient.h"

#include <QList>

namespace KestrinSim {

class Library;

class TourRunner
{
public:
    explicit TourRunner(Library &lib);

    int start(int baseWnd, int groupId);
    int stop();
    bool isTouring() const { return m_running; }
    void shutdown() { stop(); }

private:
    void step(quint64 session, int index);

    Library &m_lib;
    bool m_running = false;
    quint64 m_session = 0;
    int m_base = 0;
    QList<tagKestrin_ProjectInfo> m_tours;
};

} // namespace KestrinSim
