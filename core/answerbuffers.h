// Request buffers the client library writes its answer into.  The library
// may write a buffer at any time until it reports the answer (or until it
// stops), also after the page that asked has gone; so a buffer is kept here
// from the request on, and only the side that comes last frees it:
//
//     char *buffer = CAnswerBuffers::make(sizeof(Record));
//     if (CGlobalLogic::Instance()->getDeviceConfig(id, -1, type, buffer, size, -1) <= 0
//         && CAnswerBuffers::take(buffer))
//         delete[] buffer;                  // refused: no answer will come
//
//     // the answer slot, on the GUI thread, for data == buffer:
//     if (CAnswerBuffers::claim(buffer)) { read it; delete[] buffer; }
//
//     // the page goes first (its destructor):
//     CAnswerBuffers::drop(buffer);         // freed once answered, or when the library stops
//
// The gateway reports every answer around the signal that carries it
// (answer) and frees what is still kept once the library has stopped
// (freeAll).  All functions are thread-safe.
#pragma once

#include <utility>

class CAnswerBuffers
{
public:
    // A zero-filled buffer of `size` bytes (new[]), kept from now on.
    static char *make(int size);
    // Keeps a buffer made with new[]; false when it is null or kept already.
    static bool hold(char *buffer);
    // A request that was refused: the buffer goes back to its owner, who
    // frees it (true), or was not kept (false).
    static bool take(char *buffer);
    // The library reports the answer written into `buffer` (gateway, on the
    // library's thread): from here on the owner may claim it; a buffer whose
    // owner has gone is freed behind the deliveries of the signal.
    template <typename Emit>
    static void answer(const void *buffer, Emit &&emitSignal)
    {
        arrived(buffer);
        std::forward<Emit>(emitSignal)();
        delivered(buffer);
    }
    // The owner takes its answered buffer back to read and free it (true).
    // False when it must leave it untouched: freed already when the library
    // stopped, or not answered yet (a signal naming it came early), in
    // which case the library's own answer frees it.
    static bool claim(char *buffer);
    // As claim, for an answer that other listeners of its signal may still
    // read: on true the owner reads it and leaves it here, and it is freed
    // behind the signal's deliveries (or when the library stops).
    static bool claimShared(char *buffer);
    // The owner goes first: the buffer is freed once its answer has been
    // delivered, or when the library stops.
    static void drop(char *buffer);
    // The library has stopped: everything still kept is freed.
    static void freeAll();
    // A new library session: answers of an earlier one can no longer come.
    static void forgetFreed();
    // Buffers kept now (not yet answered, or answered and not yet claimed).
    static int count();
    // Whether the library has answered into `buffer`, still kept (its owner
    // may have dropped it): an answer naming what the buffer was asked for
    // is that buffer's.
    static bool hasAnswer(const char *buffer);

private:
    static void arrived(const void *buffer);
    static void delivered(const void *buffer);
};
