// What the program does to a live window besides opening it: sound, colour,
// PTZ, fish-eye, digital zoom, captures, and talk with its microphone.
#pragma once

#include "alarms/talksink.h"
#include "audiocapture.h"
#include "kestrinclient.h"
#include "messagebus.h"

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QSet>

namespace KestrinSim {

class Library;

class LiveControls
{
public:
    explicit LiveControls(Library &lib);

    // ---- sound: one window sounds at a time
    int openSound(int wnd);
    int closeSound(int wnd);
    bool isSounding(int wnd) const;

    // ---- picture
    int setColor(int wnd, const tagKestrin_ColorInfo &color);
    int color(int wnd, tagKestrin_ColorInfo *out) const;
    int displayRegion(int wnd, QPoint start, QPoint end, int width, int height, bool enable);
    int setFishEye(int device, int channel, int mode);

    // ---- PTZ
    int ptzByWindow(int wnd, int command, int step, int param);
    int ptz(int device, int channel, int command, int param, int step);

    // ---- captures (the file is written before the answer names it)
    int captureByWindow(int wnd, int format, const QByteArray &path);
    int captureByChannel(int device, int channel, int format, const QByteArray &path, int kind);

    // ---- talk
    int startTalk(int device, int channel);
    int stopTalk(int device, int channel);
    int openTalk(int port, bool open);
    int inputAudio(int port, const char *data, int size);
    int openAudioRecord(fKestrinAudioDataCallback callback, int bits, int rate, int length, void *user);
    int closeAudioRecord();

    void windowStopped(int wnd);
    // A device's connection went: its talk ends; the stop report to send.
    Messages deviceLost(int device);
    void stopAudioThread() { m_audio.close(); }
    const TalkSink &talkSink() const { return m_talkSink; }
    void shutdown();

private:
    struct Talk {
        int device = 0;
        int channel = -1;
    };
    // What a capture pictures: a live stream at this moment, or a record
    // played back at the moment its pane shows.
    struct Shot {
        int device = 0;
        int channel = 0;
        int stream = StreamType_Main;
        std::optional<qint64> atMs; // none: now
        QString label;              // none: the channel's name
    };
    int capture(const Shot &shot, int wnd, int format, const QByteArray &path, int kind);
    Messages soundMessages(int wnd, bool open) const;

    Library &m_lib;
    int m_soundWnd = -1;
    QHash<int, tagKestrin_ColorInfo> m_colors;
    QHash<quint64, int> m_fishEye; // device << 32 | channel -> mode
    std::optional<Talk> m_talk;
    QSet<int> m_talkPorts;
    AudioCapture m_audio;
    TalkSink m_talkSink;
};

} // namespace KestrinSim
