// The log a device keeps: entries at a steady pace with deterministic
// contents per device, read a page at a time, exported whole, cleared.
#pragma once

#include "kestrinclient.h"
#include "messagebus.h"

#include <QByteArray>
#include <QHash>
#include <QList>

namespace KestrinSim {

class Library;

class DeviceLogService
{
public:
    explicit DeviceLogService(Library &lib);

    int query(const QByteArray &deviceName, int channel, int type, int64_t begin, int64_t end, int searchType);
    int exportLog(const QByteArray &deviceName, int channel, int type, int64_t begin, int64_t end,
                  fKestrinLogExportCallback callback, void *user);
    int clear(const QByteArray &deviceName);

    // The entries of a device in a period, oldest first; type 0 is all.
    QList<tagKestrin_LogInfo> entries(int device, int channel, int type, int64_t begin, int64_t end) const;

private:
    struct Paging {
        int type = 0;
        int64_t begin = 0;
        int64_t end = 0;
        int page = 0;
    };
    // The messages that answer one page: its entries (or one report of an
    // empty page), then whether a previous and a next page exist.
    Messages pageMessages(int device, int channel, const Paging &paging);

    Library &m_lib;
    QHash<int, int64_t> m_clearedAt; // device -> time of its last clearing
    QHash<int, Paging> m_paging; // device -> the page last answered
};

} // namespace KestrinSim
