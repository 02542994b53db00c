#include "cjsonconfigchannel.h"

#include "core/answerbuffers.h"
#include "core/cgloballogic.h"
#include "kestrinclient.h"
#include "core/localtext.h"

#include <QTimer>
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

CJsonConfigChannel::~CJsonConfigChannel()
{
    for (const Request &r : std::as_const(m_requests)) {
        if (r.isSet)
            delete[] r.memory; // the library copied the text when it was asked
        else
            CAnswerBuffers::drop(r.memory); // the library may still write the reply
    }
}

int CJsonConfigChannel::get(long device, const QByteArray &name, int cmdId, int replyBytes)
{
    replyBytes = qMax(replyBytes, 1);
    char *memory = CAnswerBuffers::make(kBlockBytes + replyBytes);
    auto *block = reinterpret_cast<DeviceJsonConfigRequest *>(memory);
    fillName(block, name);
    block->nCmdId = cmdId;
    block->nInLen = 0;
    block->pInData = nullptr;
    block->pOutBuf = memory + kBlockBytes;
    block->nOutLen = replyBytes;
    m_requests.insert(memory, Request{memory, replyBytes, false});
    const int sent = CGlobalLogic::Instance()->getDeviceConfig(device, -1, kTypeJsonByName, memory, kBlockBytes, -1);
    if (sent <= 0) {
        m_requests.remove(memory);
        if (CAnswerBuffers::take(memory))
            delete[] memory;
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
    m_requests.insert(memory, Request{memory, 0, true});
    const int sent = CGlobalLogic::Instance()->saveDeviceConfig(device, -1, kTypeJsonByName, memory, kBlockBytes);
    if (sent <= 0) {
        m_requests.remove(memory);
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
    m_requests.erase(it);
    if (!r.isSet && !CAnswerBuffers::claim(r.memory)) {
        // Not ours to read any more: the library frees it.
        *out = Outcome{};
        return true;
    }
    const auto *request = reinterpret_cast<const DeviceJsonConfigRequest *>(r.memory);
    out->name = LocalText::readFieldBytes(request->szName, sizeof request->szName);
    out->isSet = r.isSet;
    out->reply.clear();
    if (!r.isSet) {
        // Within the buffer we lent, whatever the block says now.
        const char *reply = r.memory + kBlockBytes;
        out->reply = QByteArray(reply, qsizetype(qstrnlen(reply, size_t(r.replyBytes))));
    }
    releaseLater(r.memory);
    return true;
}

void CJsonConfigChannel::releaseLater(char *memory)
{
    QTimer::singleShot(0, [memory] { delete[] memory; });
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
