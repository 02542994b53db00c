#include "lprfunctionexchange.h"

#include "core/cgloballogic.h"
#include "shell/fancymessagebox.h"

#include <QByteArray>
#include <cstring>

LprFunctionExchange::LprFunctionExchange(int type, void *record, int size)
    : m_type(type), m_record(record), m_size(size)
{
}

LprFunctionExchange::~LprFunctionExchange() = default;

void LprFunctionExchange::setTarget(long device, int channel)
{
    m_device = device;
    m_channel = channel;
}

void LprFunctionExchange::onExpired(QObject *context, const std::function<void(bool)> &handler)
{
    QObject::connect(&m_wait, &CAnswerWait::expired, context,
                     [handler](const CAnswerWait::Request &r) { handler(r.write); });
}

void LprFunctionExchange::onExpiredNotice(QObject *context, const QString &getFailed, const QString &setFailed)
{
    const auto show = [](const QString &notice) {
        if (!notice.isEmpty())
            FancyMessageBox::showMessage(notice);
    };
    onExpired(context, [getFailed, setFailed, show](bool write) { show(write ? setFailed : getFailed); });
    QObject::connect(&m_wait, &CAnswerWait::settled, context, [this, setFailed, show](const CAnswerWait::Request &r) {
        if (r.write && !m_writesSettledByPage)
            show(setFailed);
    });
}

void LprFunctionExchange::onSettled(QObject *context, const std::function<void(long, int, int)> &handler)
{
    m_wait.setReadBack({[](const CAnswerWait::Request &write, char *buffer) {
                            return CGlobalLogic::Instance()->getDeviceConfigByFunction(
                                write.device, write.channel, write.type, buffer, 0, 0, nullptr);
                        },
                        {}});
    m_writesSettledByPage = true;
    QObject::connect(&m_wait, &CAnswerWait::settled, context,
                     [handler](const CAnswerWait::Request &write, int result) {
                         if (write.write)
                             handler(write.device, write.channel, result);
                     });
}

bool LprFunctionExchange::read()
{
    // A read still out keeps its buffer until its answer; this one gets its own.
    m_wait.forgetReads();
    const CAnswerWait::Request request{m_device, m_channel, m_type, m_size, false};
    return m_wait.read(request, nullptr, [this](char *buffer) {
               return CGlobalLogic::Instance()->getDeviceConfigByFunction(m_device, m_channel, m_type, buffer, 0, 0,
                                                                          nullptr);
           })
        > 0;
}

LprFunctionExchange::Answer LprFunctionExchange::takeReadAnswer(long device, int channel, int type, int result)
{
    // One read waits at a time (read() lets the older go); its answer names
    // what was asked, and its buffer must be the one answered: an answer of
    // another page's read of the same camera leaves this read waiting.
    // A read-back of a write is the wait's own.
    if (m_wait.takeReadBack(device, channel, type, result))
        return Answer::NotOurs;
    // The answer names no buffer: one of an older read that ended is let
    // go.
    if (!m_wait.ownReadAnswer(device, channel, type, result))
        return Answer::NotOurs;
    if (result <= 0)
        return Answer::Failed;
    char *buffer = nullptr;
    CAnswerWait::Request asked;
    if (!m_wait.latestRead(&buffer, &asked) || asked.device != device || asked.channel != channel
        || asked.type != type)
        return Answer::NotOurs;
    QByteArray answer;
    if (!m_wait.takeRead(buffer, &asked, &answer))
        return Answer::NotOurs;
    std::memcpy(m_record, answer.constData(), size_t(m_size));
    m_asRead = answer.left(m_size);
    m_recordRead = true;
    m_recordDevice = asked.device;
    m_recordChannel = asked.channel;
    return Answer::Loaded;
}

bool LprFunctionExchange::holdsRecordOfTarget() const
{
    return m_recordRead && m_recordDevice == m_device && m_recordChannel == m_channel;
}

bool LprFunctionExchange::write()
{
    const CAnswerWait::Request request{m_device, m_channel, m_type, 0, true};
    // The library copies the record during the call; so does the wait, for
    // a read-back.
    const QByteArray sent(static_cast<const char *>(m_record), m_size);
    return m_wait.write(
               request,
               [device = m_device, channel = m_channel, type = m_type, record = sent]() mutable {
                   return CGlobalLogic::Instance()->setDeviceConfigByFunction(device, channel, type, record.data(),
                                                                              0, 0, nullptr);
               },
               sent, holdsRecordOfTarget() ? m_asRead : QByteArray())
        > 0;
}

bool LprFunctionExchange::takeWriteAnswer(long device, int channel, int type, int *result)
{
    return m_wait.takeWrite(result, nullptr, [device, channel, type](const CAnswerWait::Request &r) {
        return r.device == device && r.channel == channel && r.type == type;
    });
}
