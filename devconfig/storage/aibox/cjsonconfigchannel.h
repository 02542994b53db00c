// Configurations a device addresses by name, as JSON texts (configuration
// type 355, channel -1).  A request goes out as a DeviceJsonConfigRequest
// block: the name, a command id and either the text to write or the buffer
// the reply is written into; the library hands the same block back with the
// outcome, and the name in it tells the replies apart.
//
// Every request goes through the shared wait: a block with its reply buffer
// (a get) or its text copy (a set) is kept from the request until its
// outcome, take() hands the outcome over once and frees what went with it,
// blocks it never sent are not its own (false), and what is still
// outstanding when the channel goes is freed once the library is done with
// it (or when the library stops).  A request with no outcome within the
// configuration window's time limit ends as a failure through the handler
// given to onNoAnswer; its late outcome is then no longer the channel's.
#pragma once

#include "core/answerwait.h"

#include <QByteArray>
#include <QHash>
#include <functional>

namespace Json {
class Value;
}

class CJsonConfigChannel
{
public:
    // Command ids.
    static constexpr int kCmdSystemInfo = 1020;
    static constexpr int kCmdSetConfig = 1040;
    static constexpr int kCmdGetConfig = 1042;
    static constexpr int kCmdSystemFunction = 1360;
    // Reply buffer sizes: the local network search can be long.
    static constexpr int kReplyBytes = 10240;
    static constexpr int kSearchReplyBytes = 131072;
    // A device's success in "Ret".
    static constexpr int kRetOk = 100;

    CJsonConfigChannel();
    ~CJsonConfigChannel();
    CJsonConfigChannel(const CJsonConfigChannel &) = delete;
    CJsonConfigChannel &operator=(const CJsonConfigChannel &) = delete;

    // Asks the device for the named configuration.  The gateway's result:
    // when it refuses (0 or less) no outcome will come and the request is
    // released at once.
    int get(long device, const QByteArray &name, int cmdId, int replyBytes);
    // Writes the text (local 8-bit JSON) under the name.
    int set(long device, const QByteArray &name, const QByteArray &text, int cmdId = kCmdSetConfig);

    struct Outcome {
        QByteArray name;   // as the block holds it
        QByteArray reply;  // a get's reply text: up to its first NUL, within the buffer
        bool isSet = false;
    };
    // The outcome of one of this channel's requests, by its block: fills
    // `out` and releases the request (true); false for a block that is not
    // this channel's (answered already, ended for lack of an answer, not
    // answered yet, or someone else's).
    bool take(const char *block, Outcome *out);

    // Called on the GUI thread for each request that had no outcome within
    // the time limit (its name, and whether it was a set); it is over.
    void onNoAnswer(std::function<void(const Outcome &)> handler);

    int outstanding() const;

    // Reads a reply text into `root` (null when it does not parse) and gives
    // its "Ret": 0 when absent or not a number.
    static int parse(const QByteArray &reply, Json::Value *root);
    // The styled text of a value, as sent.
    static QByteArray write(const Json::Value &value);

private:
    struct Request {
        char *memory = nullptr; // the block, then the reply buffer or the text
        QByteArray name;
        quint64 tag = 0;
        bool isSet = false;
        bool ended = false; // a set ended unanswered: its block waits for its late outcome
    };
    void expired(const CAnswerWait::Request &request);

    CAnswerWait m_wait;
    std::function<void(const Outcome &)> m_noAnswer;
    QHash<const void *, Request> m_requests; // by block
    QHash<quint64, const void *> m_blocks;    // by the wait's tag
    quint64 m_nextTag = 1;
};
