// Builds the rows of the client's own operation log: zeroed, the current
// local time, the device and channel, the operator's name and at most 64
// bytes of description, all in the local 8-bit code page.
#pragma once

#include "kestrinclient.h"

#include <QDateTime>
#include <QString>

namespace OpLogRow {

constexpr int kDescriptionBytes = 64;

// Fills a record's time fields from a local date and time.
void setTime(tagKestrin_Time &t, const QDateTime &when);

Kestrin_LogInfo operation(int subType, long deviceId, int channel, const QString &description = {},
                          const QDateTime &when = QDateTime::currentDateTime());

// Builds the row and queues it to the log writer.
void write(int subType, long deviceId, int channel, const QString &description = {});

} // namespace OpLogRow
