// Requests to a device whose answers come later as gateway signals, for the
// pages that talk to the gateway themselves (the plate pages' function
// channel, the lighting records).  A read hands the library a buffer of its
// own, kept (core/answerbuffers.h) from the request on, since the library
// may write it at any time until its answer, also after the asker has gone;
// the answer is taken by that buffer.  A write waits for its answer too.
//
// A request that has no answer within the configuration window's time limit
// (CDeviceConfigWidget::answerTimeoutMs) ends as a failure: `expired` is
// emitted on the GUI thread, and the buffer of a read is left to the
// library, which frees it with its late answer.  So an asker shows its
// failure notice then, never a loading picture or a disabled control for
// good.
//
// Reads may be sent from any thread; everything else runs on the GUI thread.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <functional>
#include <map>

class QTimer;

class CAnswerWait : public QObject
{
    Q_OBJECT
public:
    // What was asked; kept with the request and handed back with its answer.
    struct Request {
        long device = 0;
        int channel = 0;
        int type = 0;
        int size = 0; // bytes of a read's buffer; 0 for a write
        bool write = false;
        quint64 tag = 0; // the asker's own number for it, handed back with it
    };
    // The result an expired request ends with, as the window's.
    static constexpr int kTimeoutResult = -4;

    explicit CAnswerWait(QObject *parent = nullptr);
    ~CAnswerWait() override;

    // A read into a buffer of `request.size` bytes, a copy of `from` (zeros
    // without it): `call` makes the library call with it and returns the
    // library's result.  Above 0 the read waits for its answer; otherwise
    // its buffer is freed at once and the result returned.
    int read(const Request &request, const void *from, const std::function<int(char *)> &call);
    // A write: `call` sends it (the library copies the record during the
    // call).  Above 0 it waits for its answer.
    int write(const Request &request, const std::function<int()> &call);

    // The newest read still waiting: its buffer and request; false when none.
    bool latestRead(char **buffer, Request *request = nullptr) const;
    // The answer that names `buffer`: true when it is a read waiting here
    // whose buffer the library has answered; then *request is what was
    // asked and *bytes the buffer's bytes (the buffer is freed).  False for
    // a buffer this wait does not know, and for one not answered yet, which
    // goes on waiting for its own answer.
    bool takeRead(const char *buffer, Request *request = nullptr, QByteArray *bytes = nullptr);
    // The answer to a write: the oldest write waiting ends (true), or none
    // waits (false).  With `which`, the oldest write it accepts.
    bool takeWrite(Request *request = nullptr, const std::function<bool(const Request &)> &which = {});
    // Stops waiting for every read (a newer one replaces them); their
    // buffers go once answered.
    void forgetReads();

    bool readPending() const;
    bool writePending() const;
    // Buffers of reads still waiting.
    QList<const char *> readsWaiting() const;

signals:
    // No answer within the time limit; the request is over.
    void expired(const CAnswerWait::Request &request);

private:
    struct Waiting {
        Request request;
        char *buffer = nullptr; // reads only
        qint64 deadline = 0;
    };
    quint64 add(const Request &request, char *buffer);
    void remove(quint64 number);
    void arm();
    void onTimer();

    mutable QMutex m_mutex;
    std::map<quint64, Waiting> m_waiting; // by request number, oldest first
    quint64 m_next = 1;
    QElapsedTimer m_clock;
    QTimer *m_timer = nullptr;
};

Q_DECLARE_METATYPE(CAnswerWait::Request)
