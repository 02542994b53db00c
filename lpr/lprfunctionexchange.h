// The reads and writes of one plate settings record through the function
// channel, for a page that holds the record.  A read goes into a buffer of
// its own that is kept until its answer (the library may write it after the
// page has gone); a successful answer is copied into the page's record, and
// the record then stands for the camera and channel that were asked.  A page
// writes only once its record stands for the camera and channel it shows.
#pragma once

class LprFunctionExchange
{
public:
    LprFunctionExchange(int type, void *record, int size);
    ~LprFunctionExchange();
    LprFunctionExchange(const LprFunctionExchange &) = delete;
    LprFunctionExchange &operator=(const LprFunctionExchange &) = delete;

    void setTarget(long device, int channel);
    // Sends a read; false when the library refused it (no answer follows).
    bool read();
    enum class Answer { NotOurs, Failed, Loaded };
    // A read answer of the function: NotOurs when this exchange's read is
    // not what it answers; Loaded when the record now holds the answer.
    Answer takeReadAnswer(int result);
    // The record stands for the camera and channel set last.
    bool holdsRecordOfTarget() const;
    // Writes the record; false when the library refused it.
    bool write();
    // A write answer of the function: true when it answers this exchange's write.
    bool takeWriteAnswer();

private:
    int m_type;
    void *m_record;
    int m_size;
    long m_device = 0;
    int m_channel = 0;
    char *m_readBuffer = nullptr;
    long m_readDevice = 0;
    int m_readChannel = 0;
    bool m_recordRead = false;
    long m_recordDevice = 0;
    int m_recordChannel = 0;
    bool m_writePending = false;
};
