// The record-plan tabs on the simulated library: plan channels written
// straight into the library's slots, week plans read back from it, and the
// period dialog answered while it runs modally.
#pragma once

#include "userfixture.h"

#include "core/localtext.h"
#include "kestrinclient.h"
#include "settings/recordplan/crecordplanperiodwidget.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace RecordPlanTest {

using Periods = QList<QList<int>>; // {type, start, end}

inline tagKestrin_RecordPlanDevice slotRecord(int slot, long device, int channel, const QString &deviceName,
                                              const QString &channelName, int stream = 0)
{
    tagKestrin_RecordPlanDevice d{};
    d.lID = slot;
    d.lDeviceID = device;
    d.nChannel = channel;
    LocalText::writeField(d.szDeviceName, deviceName);
    LocalText::writeField(d.szChannelName, channelName);
    d.nStreamType = stream;
    d.nAlarmRecordLen = 10;
    d.nRecordLen = 60;
    return d;
}

inline bool addSlot(int slot, long device, int channel, const QString &deviceName, const QString &channelName)
{
    return Kestrin_Client_AddRecordPlanDevice(slotRecord(slot, device, channel, deviceName, channelName)) == 1;
}

// (slot, device, channel) of every filled slot.
inline QList<QList<int>> storedSlots()
{
    tagKestrin_RecordPlanDevice buffer[36] = {};
    const int n = Kestrin_Client_GetAllRecordPlanDevices(buffer, 36);
    QList<QList<int>> out;
    for (int i = 0; i < n; ++i)
        out << QList<int>{buffer[i].lID, buffer[i].lDeviceID, buffer[i].nChannel};
    return out;
}

inline std::optional<tagKestrin_RecordPlanTime> storedPlan(long device, int channel)
{
    tagKestrin_RecordPlanTime plan{};
    if (Kestrin_Client_GetRecordPlanTimeByIDandChannel(&plan, device, channel) != 1)
        return std::nullopt;
    return plan;
}

inline Periods periodsOf(const tagKestrin_RecordPlanTimeInfo &day)
{
    Periods out;
    for (int i = 0; i < day.nPeriodNum && i < 6; ++i)
        out << QList<int>{day.stRecordPlanInfoDay[i].nRecordType, day.stRecordPlanInfoDay[i].nStartTime,
                          day.stRecordPlanInfoDay[i].nEndTime};
    return out;
}

inline tagKestrin_RecordPlanTimeInfo dayOf(const Periods &periods)
{
    tagKestrin_RecordPlanTimeInfo day{};
    day.nPeriodNum = int(periods.size());
    for (int i = 0; i < periods.size() && i < 6; ++i)
        day.stRecordPlanInfoDay[i] = {periods[i][0], periods[i][1], periods[i][2]};
    return day;
}

// Runs `fill` on the period dialog as soon as it runs modally, then presses
// its OK (or Cancel when `ok` is false).  Keeps looking until one appears.
inline void answerPeriodDialog(const std::function<void(CRecordPlanPeriodWidget *)> &fill, bool ok = true)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fill, ok] {
        auto *dialog = qobject_cast<CRecordPlanPeriodWidget *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        fill(dialog);
        const auto buttons = dialog->findChildren<QToolButton *>(QStringLiteral("CommonToolButton"));
        buttons.value(ok ? 0 : 1)->click();
    });
    timer->start();
}

} // namespace RecordPlanTest
