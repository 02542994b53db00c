#include "cjsonconfigchannel.h"

#include "core/answerbuffers.h"
#include "core/cgloballogic.h"
#include "kestrinclient.h"
#include "core/localtext.h"

#include <algorithm>
#include <cstring>
#include <json/json.h>
#include <exception>
#include <memory>
#include <string>

namespace {

constexpr int kTypeJsonByName = 355;
constexpr int kBlockBytes = int(sizeof(DeviceJsonConfigRequest));
// Replies nest a few levels; deeper texts are refused.
constexpr int kNestingLimit = 32;

void fillName(DeviceJsonConfigRequest *block, const QByteArray &name)
{
    std::memcpy(block->szName, name.constData(), size_t(qMin<qsizetype>(name.size(), sizeof block->szName)));
}

} // namespace

CJsonConfigChannel::CJsonConfigChannel()
{
    // Each answer names the block it answers.
    m_wait.setAnswersNameTheirWrites(true);
    QObject::connect(&m_wait, &CAnswerWait::expired, &m_wait,
                     [this](const CAnswerWait::Request &request) { expired(request); });
}

CJsonConfigChannel::~CJsonConfigChannel()
{
    // The reads' buffers go with the wait, once the library is done with
    // them; so do the sets' blocks.
    for (const Request &r : std::as_const(m_requests))
        if (r.isSet)
            CAnswerBuffers::drop(r.memory);
}

int CJsonConfigChannel::get(long device, const QByteArray &name, int cmdId, int replyBytes)
{
    replyBytes = qMax(replyBytes, 1);
    CAnswerWait::Request asked{device, -1, kTypeJsonByName, kBlockBytes + replyBytes, false};
    asked.tag = m_nextTag++;
    char *sentBlock = nullptr;
    const int sent = m_wait.read(asked, nullptr, [&](char *memory) {
        sentBlock = memory;
        auto *block = reinterpret_cast<DeviceJsonConfigRequest *>(memory);
        fillName(block, name);
        block->nCmdId = cmdId;
        block->nInLen = 0;
        block->pInData = nullptr;
        block->pOutBuf = memory + kBlockBytes;
        block->nOutLen = replyBytes;
        m_requests.insert(memory, Request{memory, LocalText::readFieldBytes(block->szName, sizeof block->szName),
                                          asked.tag, false, false});
        m_blocks.insert(asked.tag, memory);
        return CGlobalLogic::Instance()->getDeviceConfig(device, -1, kTypeJsonByName, memory, kBlockBytes, -1);
    });
    if (sent <= 0) {
        // The wait has freed the block.
        m_requests.remove(sentBlock);
        m_blocks.remove(asked.tag);
    }
    return sent;
}

int CJsonConfigChannel::set(long device, const QByteArray &name, const QByteArray &text, int cmdId)
{
    const int textBytes = int(text.size()) + 1;
    char *memory = new char[size_t(kBlockBytes + textBytes)]();
    auto *block = reinterpret_cast<DeviceJsonConfigRequest *>(memory);
    fillName(block, name);
    block->nCmdId = cmdId;
    block->pInData = memory + kBlockBytes;
    std::memcpy(block->pInData, text.constData(), size_t(text.size()));
    block->nInLen = textBytes;
    block->pOutBuf = nullptr;
    block->nOutLen = 0;
    // Kept like a reply buffer: freed behind its outcome, or when the
    // library stops.
    CAnswerBuffers::hold(memory);
    CAnswerWait::Request asked{device, -1, kTypeJsonByName, 0, true};
    asked.tag = m_nextTag++;
    m_requests.insert(memory, Request{memory, LocalText::readFieldBytes(block->szName, sizeof block->szName),
                                      asked.tag, true, false});
    m_blocks.insert(asked.tag, memory);
    // The block is kept until its outcome: a call made at its turn finds it.
    const int sent = m_wait.write(asked, [device, memory] {
        return CGlobalLogic::Instance()->saveDeviceConfig(device, -1, kTypeJsonByName, memory, kBlockBytes);
    });
    if (sent <= 0) {
        m_requests.remove(memory);
        m_blocks.remove(asked.tag);
        if (CAnswerBuffers::take(memory))
            delete[] memory;
    }
    return sent;
}

bool CJsonConfigChannel::take(const char *block, Outcome *out)
{
    const auto it = m_requests.find(block);
    if (it == m_requests.end())
        return false;
    const Request r = it.value();
    if (r.isSet) {
        m_requests.erase(it);
        m_blocks.remove(r.tag);
        // Other listeners of the signal may still look at the block: it
        // goes behind the signal's deliveries, or when the library stops.
        CAnswerBuffers::drop(r.memory);
        if (r.ended)
            return false; // ended as unanswered: told already
        m_wait.dropWrite([&r](const CAnswerWait::Request &w) { return w.tag == r.tag; });
        *out = Outcome{r.name, QByteArray(), true};
        return true;
    }
    CAnswerWait::Request asked;
    QByteArray bytes;
    // Not answered yet (a signal named it early): its own answer follows.
    if (!m_wait.takeRead(r.memory, &asked, &bytes))
        return false;
    m_requests.erase(it);
    m_blocks.remove(r.tag);
    const auto *request = reinterpret_cast<const DeviceJsonConfigRequest *>(bytes.constData());
    out->name = LocalText::readFieldBytes(request->szName, sizeof request->szName);
    out->isSet = false;
    // Within the buffer we lent, whatever the block says now.
    const char *reply = bytes.constData() + kBlockBytes;
    out->reply = QByteArray(reply, qsizetype(qstrnlen(reply, size_t(asked.size - kBlockBytes))));
    return true;
}

void CJsonConfigChannel::onNoAnswer(std::function<void(const Outcome &)> handler)
{
    m_noAnswer = std::move(handler);
}

int CJsonConfigChannel::outstanding() const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(), [](const Request &r) { return !r.ended; }));
}

void CJsonConfigChannel::expired(const CAnswerWait::Request &request)
{
    const void *block = m_blocks.take(request.tag);
    const auto it = block ? m_requests.find(block) : m_requests.end();
    if (it == m_requests.end())
        return;
    const Outcome outcome{it->name, QByteArray(), it->isSet};
    if (it->isSet)
        it->ended = true; // the library may use its block until its late outcome
    else
        m_requests.erase(it); // the wait left its buffer to the library
    if (m_noAnswer)
        m_noAnswer(outcome);
}

int CJsonConfigChannel::parse(const QByteArray &reply, Json::Value *root)
{
    *root = Json::Value();
    Json::CharReaderBuilder builder;
    builder.settings_["collectComments"] = true;
    builder.settings_["stackLimit"] = kNestingLimit;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        if (!reader->parse(reply.constData(), reply.constData() + reply.size(), root, &errors))
            *root = Json::Value();
    } catch (const std::exception &) {
        *root = Json::Value(); // nested deeper than any reply
    }
    if (!root->isObject())
        return 0;
    const Json::Value &ret = (*root)["Ret"];
    return ret.isInt() ? ret.asInt() : 0;
}

QByteArray CJsonConfigChannel::write(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder.settings_["indentation"] = "   ";
    builder.settings_["emitUTF8"] = true; // strings are local 8-bit bytes, passed as they are
    return QByteArray::fromStdString(Json::writeString(builder, value)) + '\n';
}
