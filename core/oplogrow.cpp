/*
 * Turns an operator action into a log record stamped with time and user, and hands it to the log
 * manager.
 */
#include "oplogrow.h"

#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/localtext.h"

#include <cstring>

namespace OpLogRow {

void setTime(tagKestrin_Time &t, const QDateTime &when)
{
    t.year = when.date().year();
    t.month = when.date().month();
    t.day = when.date().day();
    t.hour = when.time().hour();
    t.minute = when.time().minute();
    t.second = when.time().second();
    t.wday = 0;
    t.isdst = 0;
}

Kestrin_LogInfo operation(int subType, long deviceId, int channel, const QString &description, const QDateTime &when)
{
    Kestrin_LogInfo row;
    // Clears the text fields too, so an empty description leaves DescrInfo all zeros.
    std::memset(&row, 0, sizeof row);
    row.type = LogTypeOperation;
    row.subType = subType;
    setTime(row.time, when);
    // Narrows to 32 bits; where long has 64, higher bits are dropped.
    row.lDevID = int32_t(deviceId);
    row.nChannel = channel;
    row.nNo = -1;
    LocalText::writeField(row.UserName, CGlobalData::_User);
    if (!description.isEmpty())
        LocalText::writeField(row.DescrInfo, kDescriptionBytes, description, false);
    return row;
}

void write(int subType, long deviceId, int channel, const QString &description)
{
    // No time is passed, so the default argument stamps the row at this call.
    CSqlLogManager::Instance()->writeLog(operation(subType, deviceId, channel, description));
}

} // namespace OpLogRow
