// The library's asynchronous entry points: the exported functions whose
// outcome comes after the call returned, through the message callback or a
// per-purpose callback.  The list in asynccalls.cpp is the one place that
// says which they are.  Each of them enters through asyncEntry()
// (library.h), which refuses a name not in the list, and only such a call
// can send an answer (MessageBus::answer and its kin); every other message
// the library sends is a notice whose tag is in the notice list beside it.
// So a function that answers later and is not listed sends nothing, which
// its first test shows.
//
// A call is followed from its entry to the end it meets, counted per entry
// point for tests (KestrinSim_GetEntryFates), and it carries the refusal a
// test set for its answers (KestrinSim_RefuseAnswers).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace KestrinSim {

struct Message;
class FaultTable;

namespace AsyncCalls {

struct Entry;

// How a call ended: refused at once (by its immediate result), or by its
// final answer: taken, refused in it, never sent (a dropped answer) or sent
// late (a delayed answer, whatever it carried).
enum class Fate { RefusedNegative, RefusedZero, Answered, RefusedInAnswer, Kept, Late, Count };

struct Counts {
    int called = 0;
    int fates[int(Fate::Count)] = {};
};

// The entry point of that name (without the function prefix); null when
// the function is none.
const Entry *find(QByteArrayView name);
const char *nameOf(const Entry &entry);
// Every entry point's name, one a line.
QByteArray names();
// Tags of the messages that answer no call: connection events, alarms and
// what a call that did its work at once tells besides its result.
bool isNotice(QByteArrayView tag);

// What an answer's messages say: whether they hold the call's final answer
// and, if so, its result (above 0 or -100 taken, else refused).
struct Outcome {
    bool final = false;
    int result = 0;
};
Outcome read(const Entry &entry, const std::vector<Message> &messages);
inline bool taken(int result)
{
    return result > 0 || result == -100;
}

// Counts of one entry point since they were last cleared; false for a name
// that is no entry point.  Not cleared by KestrinSim_Reset: a walk that
// resets the world between its steps keeps its tally.
bool counts(QByteArrayView name, Counts *out);
void clearCounts();
void countCall(const Entry &entry);
void countFate(const Entry &entry, Fate fate);

} // namespace AsyncCalls

// One call of an asynchronous entry point, from its entry to its end.
class PendingCall
{
public:
    explicit PendingCall(const AsyncCalls::Entry &entry);

    const AsyncCalls::Entry &entry() const { return m_entry; }
    QByteArray tag() const;
    // The refusal a test set for this call's tag, taken from the fault
    // table the first time it is asked and the same for every later answer
    // of the call; empty when the call is answered as the device would.
    std::optional<int> refusal(FaultTable &faults);
    // The first end a call meets is its fate; later ones are not counted.
    void settle(AsyncCalls::Fate fate);
    // The end the immediate result gives: a result of 0 or below (other
    // than -100) refuses the call at once.
    int returned(int result);
    // The end these messages give, sent in time or late.
    void answered(const std::vector<Message> &messages, bool late, const std::optional<int> &refusal);
    // The end these messages would have given, never sent.
    void dropped(const std::vector<Message> &messages);

private:
    const AsyncCalls::Entry &m_entry;
    std::mutex m_mutex;
    bool m_refusalTaken = false;
    std::optional<int> m_refusal;
    std::atomic<bool> m_settled{false};
};
using CallRef = std::shared_ptr<PendingCall>;

// The call of an asynchronous entry point running on this thread; null
// outside one.
CallRef currentCall();

// Makes a call current for its lifetime and counts it; a name that is no
// entry point makes no call (and is logged).
class CallScope
{
public:
    explicit CallScope(const char *function);
    ~CallScope();
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;

    int returned(int result) { return m_call ? m_call->returned(result) : result; }

private:
    CallRef m_call;
    CallRef m_outer;
};

} // namespace KestrinSim
