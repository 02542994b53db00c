// The decoders' answers to screen splits (CGlobalLogic::setDevScreenDiv),
// passed on by the gateway's message callback on a library thread: the
// device, the channel and function number of the request, and the result
// (1 or more: the decoder took the split).  Receivers on the GUI thread get
// them queued.
#pragma once

#include <QObject>

class CSplitAnswers : public QObject
{
    Q_OBJECT
public:
    static CSplitAnswers *instance();

signals:
    void answered(long deviceId, int channel, int type, int result);

private:
    CSplitAnswers() = default;
};
