// The reads and writes of one plate settings record through the function
// channel, for a page that holds the record.  A read goes into a buffer of
// its own that is kept until its answer (the library may write it after the
// page has gone); a successful answer is copied into the page's record, and
// the record then stands for the camera and channel that were asked.  A page
// writes only once its record stands for the camera and channel it shows.
// A read or write with no answer within the configuration window's time
// limit ends as a failure (CAnswerWait): the page's expiry handler runs.
// A page that saves a record it can read again (onSettled) has a write
// that cannot tell its answer from an older write's late one settled by
// reading the record back: what the camera holds is what is told.
#pragma once

#include "core/answerwait.h"

#include <QByteArray>
#include <QString>
#include <functional>

class LprFunctionExchange
{
public:
    LprFunctionExchange(int type, void *record, int size);
    ~LprFunctionExchange();
    LprFunctionExchange(const LprFunctionExchange &) = delete;
    LprFunctionExchange &operator=(const LprFunctionExchange &) = delete;

    void setTarget(long device, int channel);
    long device() const { return m_device; }
    int channel() const { return m_channel; }
    // What runs, on the GUI thread while `context` lives, when a read (false)
    // or write (true) of this exchange had no answer in time.
    void onExpired(QObject *context, const std::function<void(bool write)> &handler);
    // The same with the page's failure notices (an empty one shows nothing);
    // also told for a write that ended with a failure it kept, unless
    // onSettled tells it.
    void onExpiredNotice(QObject *context, const QString &getFailed, const QString &setFailed);
    // What runs, on the GUI thread while `context` lives, when a write was
    // settled by reading the record back (see above), or ended with a
    // failure it kept, with what to tell; the page tells it as it tells a
    // write's answer.  Without it no write of this exchange is read back.
    void onSettled(QObject *context, const std::function<void(long device, int channel, int result)> &handler);
    // Sends a read; false when the library refused it (no answer follows).
    bool read();
    enum class Answer { NotOurs, Failed, Loaded };
    // A read answer of the function, which names the camera, channel and
    // function it is for: NotOurs when this exchange's read is not what it
    // answers (another page's read, or this read's answer not in yet);
    // Loaded when the record now holds the answer.
    Answer takeReadAnswer(long device, int channel, int type, int result);
    // The record stands for the camera and channel set last.
    bool holdsRecordOfTarget() const;
    // Writes the record; false when the library refused it.
    bool write();
    // A write answer, which names the camera, channel and function it is
    // for, with its result in *result: true when it ends this exchange's
    // write (*result is then what to tell).  False for another page's
    // write, for the late answer of a write that ended, and while a write
    // that cannot tell its answer from such a late one waits for both:
    // nothing is told then.
    bool takeWriteAnswer(long device, int channel, int type, int *result);
    bool readPending() const { return m_wait.readPending(); }
    bool writePending() const { return m_wait.writePending(); }

private:
    int m_type;
    void *m_record;
    int m_size;
    long m_device = 0;
    int m_channel = 0;
    CAnswerWait m_wait;
    bool m_writesSettledByPage = false; // onSettled given
    bool m_recordRead = false;
    long m_recordDevice = 0;
    int m_recordChannel = 0;
    // The record as the last good read brought it.
    QByteArray m_asRead;
};
