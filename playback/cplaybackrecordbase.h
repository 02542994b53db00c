// The common base of the playback page's record views.  The page sends the
// tool bar's commands to whichever view is current through these seven
// virtual operations; the base does nothing with them.
//
// Two conventions for the argument: onPlayOrPause, onPlayRecord,
// onPlaybackFasted and onPlaybackSlowed take a pane index counted from the
// view's first window; StopPlayback, onPreFrame and onNextFrame take the
// absolute window number.
#pragma once

#include <QWidget>

class CPlaybackRecordBase : public QWidget
{
    Q_OBJECT
public:
    CPlaybackRecordBase(int nWndBaseIndex, QWidget *parent = nullptr);

    int GetWindowBaseIndex() const { return m_nWndBaseIndex; }

    virtual void onPlayOrPause(int) {}
    virtual void StopPlayback(int) {}
    virtual void onPreFrame(int) {}
    virtual void onNextFrame(int) {}
    virtual void onPlayRecord(int) {}
    virtual void onPlaybackFasted(int) {}
    virtual void onPlaybackSlowed(int) {}

protected:
    int m_nWndBaseIndex;
};
