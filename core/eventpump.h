// A long loop on the GUI thread (removing or importing many devices) keeps
// the window responsive by letting the pending events run now and then: at
// most once a slice of time, not once a step.  Each run repaints what the
// steps changed, which costs more than a step itself, so a run after every
// step made such a loop many times slower than its own work.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

class EventPump
{
public:
    static constexpr int kSliceMs = 40;

    EventPump() { m_since.start(); }

    // Runs the pending events when a slice has passed since the last run.
    void step()
    {
        if (m_since.elapsed() < kSliceMs)
            return;
        QCoreApplication::processEvents();
        m_since.restart();
    }

private:
    QElapsedTimer m_since;
};
