// The record-plan store that the record-plan program records from: 36 slots
// by number, one week plan per device channel, kept over a restart.
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QTest>
#include <cstring>

namespace tst_kestrinrecordplan_cpp {

using namespace KestrinTest;

namespace {

// Exercises the record-plan calls of the client library: device records kept by slot number, and
// week plans kept by device and channel. Small builders make the records, and listing() turns the
// library's answer into (slot, device, channel) triples that can be compared at a glance. Each
// test starts from a fresh fixture, writes through the library and reads back through it, in one
// case after a restart. Slots and week plans are independent of each other, and the tests rely on
// that.
constexpr int kSlots = 36;

tagKestrin_RecordPlanDevice slotRecord(int slot, int device, int channel)
{
    // Zeroed first, so members not set here are the same in each record.
    tagKestrin_RecordPlanDevice d{};
    d.lID = slot;
    d.lDeviceID = device;
    d.nChannel = channel;
    std::snprintf(d.szDeviceName, sizeof d.szDeviceName, "dev%d", device);
    d.nAlarmRecordLen = 10;
    d.nRecordLen = 60;
    return d;
}

tagKestrin_RecordPlanDevice emptySlot(int slot)
{
    tagKestrin_RecordPlanDevice d{};
    d.lID = slot;
    // Device and channel both at -1 mark the record as a request to clear. With only one of them
    // at -1 the write is refused, as refusedSlotWrites() shows.
    d.lDeviceID = -1;
    d.nChannel = -1;
    return d;
}

// (slot, device, channel) of what the listing returns into a full buffer.
QList<QList<int>> listing(int count = kSlots)
{
    // Four entries more than there are slots, so an answer that ran slightly past 36 would still
    // land inside the array and show up in the comparison.
    tagKestrin_RecordPlanDevice buffer[kSlots + 4] = {};
    const int n = Kestrin_Client_GetAllRecordPlanDevices(buffer, count);
    QList<QList<int>> out;
    // A refusal gives n = -1, so the loop does not run and the result is an empty list, the same
    // as for an empty store.
    for (int i = 0; i < n; ++i)
        out << QList<int>{buffer[i].lID, buffer[i].lDeviceID, buffer[i].nChannel};
    return out;
}

// Fills a single period of a single day and leaves the rest zero; startSec is what tells two plans
// for the same channel apart.
tagKestrin_RecordPlanTime weekOf(int device, int channel, int startSec)
{
    tagKestrin_RecordPlanTime t{};
    t.lDevID = device;
    t.nChannel = channel;
    t.stRecordPanInfo[1].nPeriodNum = 1;
    t.stRecordPanInfo[1].stRecordPlanInfoDay[0] = {4, startSec, 43200};
    return t;
}

} // namespace

class tst_KestrinRecordPlan : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fx.start()); }
    void cleanup() { m_fx.stop(); }

    void slotsAreReplacedAndListedInSlotOrder()
    {
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(3, 7, 1)), 1);
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(1, 5, 0)), 1);
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(2, 5, 2)), 1);
        QCOMPARE(listing(), (QList<QList<int>>{{1, 5, 0}, {2, 5, 2}, {3, 7, 1}}));

        // A slot takes what it is given, even a channel another slot names.
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(2, 7, 1)), 1);
        QCOMPARE(listing(), (QList<QList<int>>{{1, 5, 0}, {2, 7, 1}, {3, 7, 1}}));

        // The empty record clears its slot.
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(emptySlot(3)), 1);
        // Clearing a slot that holds nothing is answered with 1 as well, so callers need not check
        // first.
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(emptySlot(30)), 1);
        QCOMPARE(listing(), (QList<QList<int>>{{1, 5, 0}, {2, 7, 1}}));

        // At most the count asked for; none for a count of 0.
        QCOMPARE(listing(1), (QList<QList<int>>{{1, 5, 0}}));
        QCOMPARE(listing(0), QList<QList<int>>{});
        tagKestrin_RecordPlanDevice one{};
        // A negative count and a null buffer are errors, unlike a count of 0, which is a valid
        // request for nothing.
        QCOMPARE(Kestrin_Client_GetAllRecordPlanDevices(&one, -1), -1);
        QCOMPARE(Kestrin_Client_GetAllRecordPlanDevices(nullptr, 36), -1);
    }

    void refusedSlotWrites_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("channel");
        // Together with slot 37 this fixes the valid range at 1 to 36.
        QTest::newRow("slot 0") << 0 << 5 << 0;
        QTest::newRow("slot 37") << 37 << 5 << 0;
        QTest::newRow("negative slot") << -1 << 5 << 0;
        QTest::newRow("no channel") << 1 << 5 << -1;
        QTest::newRow("no device") << 1 << -1 << 0;
        QTest::newRow("device 0") << 1 << 0 << 0;
    }

    void refusedSlotWrites()
    {
        QFETCH(int, slot);
        QFETCH(int, device);
        QFETCH(int, channel);
        // Slot 1 is filled first because three of the rows aim at it: a refused write must leave
        // the old record there, not clear it.
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(1, 9, 9)), 1);
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(slot, device, channel)), -1);
        QCOMPARE(listing(), (QList<QList<int>>{{1, 9, 9}}));
    }

    void allSlotsFillAndPersist()
    {
        for (int slot = 1; slot <= kSlots; ++slot)
            QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(slot, 100 + slot, slot % 4)), 1);
        // Belongs to slot 1, which the loop gave device 100 + 1 and channel 1 % 4 = 1.
        const tagKestrin_RecordPlanTime plan = weekOf(101, 1, 28800);
        QCOMPARE(Kestrin_Client_AddRecordPlanTime(&plan), 1);
        m_fx.restartLibrary();
        QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
        QCOMPARE(listing().size(), kSlots);
        // Slot 36 has device 100 + 36 = 136 and channel 36 % 4 = 0.
        QCOMPARE(listing().last(), (QList<int>{36, 136, 0}));
        tagKestrin_RecordPlanTime back{};
        QCOMPARE(Kestrin_Client_GetRecordPlanTimeByIDandChannel(&back, 101, 1), 1);
        // Compares the whole record, so a change in any entry of the week would show, not only in
        // the one that was set.
        QCOMPARE(std::memcmp(&back, &plan, sizeof back), 0);
    }

    void oneWeekPlanPerChannelAndRemovalKeepsTheSlot()
    {
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(1, 5, 2)), 1);
        const tagKestrin_RecordPlanTime first = weekOf(5, 2, 0);
        const tagKestrin_RecordPlanTime second = weekOf(5, 2, 3600);
        QCOMPARE(Kestrin_Client_AddRecordPlanTime(&first), 1);
        QCOMPARE(Kestrin_Client_AddRecordPlanTime(&second), 1);
        tagKestrin_RecordPlanTime back{};
        QCOMPARE(Kestrin_Client_GetRecordPlanTimeByIDandChannel(&back, 5, 2), 1);
        // 3600 comes from the second plan: adding one for the same device and channel replaces the
        // first.
        QCOMPARE(back.stRecordPanInfo[1].stRecordPlanInfoDay[0].nStartTime, 3600);
        QCOMPARE(Kestrin_Client_GetRecordPlanTimeByIDandChannel(&back, 5, 3), 0);

        QCOMPARE(Kestrin_Client_RemoveRecordPlanTime(5, 2), 1);
        QCOMPARE(Kestrin_Client_GetRecordPlanTimeByIDandChannel(&back, 5, 2), 0);
        // Returns 0 when there is no plan to remove, while the slot for that channel stays listed.
        QCOMPARE(Kestrin_Client_RemoveRecordPlanTime(5, 2), 0);
        QCOMPARE(listing(), (QList<QList<int>>{{1, 5, 2}}));
    }

    void forcedRefusals()
    {
        KestrinSim_ForceResult("AddRecordPlanDevice", -4, 1);
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(1, 5, 0)), -4);
        // A forced refusal replaces the work as well as the answer, so nothing may have been
        // stored.
        QCOMPARE(listing(), QList<QList<int>>{});
        KestrinSim_ForceResult("AddRecordPlanTime", 0, 1);
        const tagKestrin_RecordPlanTime plan = weekOf(5, 0, 0);
        QCOMPARE(Kestrin_Client_AddRecordPlanTime(&plan), 0);
        tagKestrin_RecordPlanTime back{};
        QCOMPARE(Kestrin_Client_GetRecordPlanTimeByIDandChannel(&back, 5, 0), 0);
    }

private:
    Fixture m_fx;
};

ZORVIK_TEST(tst_KestrinRecordPlan)

} // namespace tst_kestrinrecordplan_cpp
#include "tst_kestrinrecordplan.moc"
