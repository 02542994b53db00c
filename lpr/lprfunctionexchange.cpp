#include "lprfunctionexchange.h"

#include "core/answerbuffers.h"
#include "core/cgloballogic.h"

#include <cstring>
#include <memory>

LprFunctionExchange::LprFunctionExchange(int type, void *record, int size)
    : m_type(type), m_record(record), m_size(size)
{
}

LprFunctionExchange::~LprFunctionExchange()
{
    // The library may still write an outstanding read: the buffer goes once
    // its answer is in.
    if (m_readBuffer)
        CAnswerBuffers::drop(m_readBuffer);
}

void LprFunctionExchange::setTarget(long device, int channel)
{
    m_device = device;
    m_channel = channel;
}

bool LprFunctionExchange::read()
{
    // A read still out keeps its buffer until its answer; this one gets its own.
    if (m_readBuffer)
        CAnswerBuffers::drop(m_readBuffer);
    m_readBuffer = CAnswerBuffers::make(m_size);
    m_readDevice = m_device;
    m_readChannel = m_channel;
    if (CGlobalLogic::Instance()->getDeviceConfigByFunction(m_device, m_channel, m_type, m_readBuffer, 0, 0, nullptr)
        > 0)
        return true;
    if (CAnswerBuffers::take(m_readBuffer))
        delete[] m_readBuffer;
    m_readBuffer = nullptr;
    return false;
}

LprFunctionExchange::Answer LprFunctionExchange::takeReadAnswer(int result)
{
    // Other pages' reads leave their answers in their own buffers.
    if (!m_readBuffer || !CAnswerBuffers::claim(m_readBuffer))
        return Answer::NotOurs;
    const std::unique_ptr<char[]> answer(m_readBuffer);
    m_readBuffer = nullptr;
    if (result <= 0)
        return Answer::Failed;
    std::memcpy(m_record, answer.get(), size_t(m_size));
    m_recordRead = true;
    m_recordDevice = m_readDevice;
    m_recordChannel = m_readChannel;
    return Answer::Loaded;
}

bool LprFunctionExchange::holdsRecordOfTarget() const
{
    return m_recordRead && m_recordDevice == m_device && m_recordChannel == m_channel;
}

bool LprFunctionExchange::write()
{
    m_writePending = true;
    // The library copies the record during the call.
    if (CGlobalLogic::Instance()->setDeviceConfigByFunction(m_device, m_channel, m_type, static_cast<char *>(m_record),
                                                            0, 0, nullptr)
        > 0)
        return true;
    m_writePending = false;
    return false;
}

bool LprFunctionExchange::takeWriteAnswer()
{
    const bool ours = m_writePending;
    m_writePending = false;
    return ours;
}
