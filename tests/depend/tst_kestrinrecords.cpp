// The records are a byte contract with the library and with devices: sizes and
// offsets must match the documented layout exactly.
#include "kestrinclient.h"
#include "testregistry.h"

#include <QTest>
#include <cstring>

namespace tst_kestrinrecords_cpp {

// Pins the memory layout and the default values of the records that callers share with the client
// library. The layout test is driven by a table of sizes and member offsets worked out by the
// compiler, each set beside the number it must equal, so a failing row names the record or member
// that moved. The other tests build records with their default constructors and compare the
// members, and in one case each byte, with the expected start values. No library call is made, so
// no fixture or start-up is needed.
class tst_KestrinRecords : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void deviceInfoDefaults();
    void otherDefaults();
};

void tst_KestrinRecords::layout_data()
{
    // sizeof and offsetof give unsigned values; both columns use qsizetype so that QFETCH finds
    // one type and QCOMPARE compares like with like.
    QTest::addColumn<qsizetype>("actual");
    QTest::addColumn<qsizetype>("expected");

    // A size alone misses two members that swapped places, and an offset alone misses growth at
    // the end, so the larger records are checked for both.
    QTest::newRow("Kestrin_DeviceInfo size") << qsizetype(sizeof(Kestrin_DeviceInfo)) << qsizetype(500);
    QTest::newRow("Kestrin_DeviceInfo port") << qsizetype(offsetof(Kestrin_DeviceInfo, port)) << qsizetype(364);
    QTest::newRow("Kestrin_DeviceInfo pDevStatusInfo")
        << qsizetype(offsetof(Kestrin_DeviceInfo, pDevStatusInfo)) << qsizetype(424);
    // The next member starts at 424 + 4, so pDevStatusInfo has four bytes. A 64-bit pointer would
    // not fit there and would shift all that follows.
    QTest::newRow("Kestrin_DeviceInfo sHardWare")
        << qsizetype(offsetof(Kestrin_DeviceInfo, sHardWare)) << qsizetype(428);
    QTest::newRow("Kestrin_DeviceInfo bRemove") << qsizetype(offsetof(Kestrin_DeviceInfo, bRemove)) << qsizetype(496);
    QTest::newRow("Kestrin_LanDeviceInfo size") << qsizetype(sizeof(Kestrin_LanDeviceInfo)) << qsizetype(424);
    QTest::newRow("Kestrin_LanDeviceInfo TCPPort")
        << qsizetype(offsetof(Kestrin_LanDeviceInfo, TCPPort)) << qsizetype(208);
    QTest::newRow("Kestrin_DeviceGroupInfo size") << qsizetype(sizeof(Kestrin_DeviceGroupInfo)) << qsizetype(68);
    QTest::newRow("Kestrin_TourGroupInfo size") << qsizetype(sizeof(Kestrin_TourGroupInfo)) << qsizetype(68);
    QTest::newRow("tagKestrin_Time size") << qsizetype(sizeof(tagKestrin_Time)) << qsizetype(32);
    QTest::newRow("tagKestrin_LogInfo size") << qsizetype(sizeof(tagKestrin_LogInfo)) << qsizetype(376);
    // 372 plus a four-byte member makes the 376 of the row above, so DescrType must stay last.
    QTest::newRow("tagKestrin_LogInfo DescrType")
        << qsizetype(offsetof(tagKestrin_LogInfo, DescrType)) << qsizetype(372);
    QTest::newRow("tagKestrin_RecordInfo size") << qsizetype(sizeof(tagKestrin_RecordInfo)) << qsizetype(160);
    QTest::newRow("tagKestrin_RecordInfo stBeginTime")
        << qsizetype(offsetof(tagKestrin_RecordInfo, stBeginTime)) << qsizetype(144);
    QTest::newRow("tagKestrin_TimeRecordInfo size") << qsizetype(sizeof(tagKestrin_TimeRecordInfo)) << qsizetype(144);
    QTest::newRow("tagKestrin_TimeRecordInfo stBeginTime")
        << qsizetype(offsetof(tagKestrin_TimeRecordInfo, stBeginTime)) << qsizetype(16);
    QTest::newRow("Kestrin_UserInfo size") << qsizetype(sizeof(Kestrin_UserInfo)) << qsizetype(144);
    QTest::newRow("tagKestrin_ColorInfo size") << qsizetype(sizeof(tagKestrin_ColorInfo)) << qsizetype(16);
    QTest::newRow("RecordPlanUnit size") << qsizetype(sizeof(RecordPlanUnit)) << qsizetype(24);
    QTest::newRow("RecordPlanUnit _nBeginTime") << qsizetype(offsetof(RecordPlanUnit, _nBeginTime)) << qsizetype(8);
    QTest::newRow("tagKestrin_ProjectVideoInfo size")
        << qsizetype(sizeof(tagKestrin_ProjectVideoInfo)) << qsizetype(16);
    QTest::newRow("tagKestrin_ViewProjectInfo size")
        << qsizetype(sizeof(tagKestrin_ViewProjectInfo)) << qsizetype(1100);
    QTest::newRow("tagKestrin_ProjectInfo size") << qsizetype(sizeof(tagKestrin_ProjectInfo)) << qsizetype(1104);
    // nWindowMode begins at 1100, exactly the size of tagKestrin_ViewProjectInfo, and its four
    // bytes complete the 1104. A member added to the view record has to be added here as well.
    QTest::newRow("tagKestrin_ProjectInfo nWindowMode")
        << qsizetype(offsetof(tagKestrin_ProjectInfo, nWindowMode)) << qsizetype(1100);
    QTest::newRow("tagKestrin_OemGetInfo size") << qsizetype(sizeof(tagKestrin_OemGetInfo)) << qsizetype(232);
    QTest::newRow("tagKestrin_AIFaceInfo_CV_Face size")
        << qsizetype(sizeof(tagKestrin_AIFaceInfo_CV_Face)) << qsizetype(4764);
    QTest::newRow("tagKestrin_AIFaceInfo_CV_Face feature")
        << qsizetype(offsetof(tagKestrin_AIFaceInfo_CV_Face, feature)) << qsizetype(668);
    QTest::newRow("tagKestrin_NetDecorderChnStatusAll size")
        << qsizetype(sizeof(tagKestrin_NetDecorderChnStatusAll)) << qsizetype(13696);
    QTest::newRow("tagKestrin_RecordPlanDevice size")
        << qsizetype(sizeof(tagKestrin_RecordPlanDevice)) << qsizetype(456);
    QTest::newRow("tagKestrin_RecordPlanTime size") << qsizetype(sizeof(tagKestrin_RecordPlanTime)) << qsizetype(540);
    QTest::newRow("AlarmSettings size") << qsizetype(sizeof(AlarmSettings)) << qsizetype(3352);
}

void tst_KestrinRecords::layout()
{
    QFETCH(qsizetype, actual);
    QFETCH(qsizetype, expected);
    QCOMPARE(actual, expected);
}

void tst_KestrinRecords::deviceInfoDefaults()
{
    // Default-initialised with no braces, so the values below come from the record's own
    // initialisers.
    const Kestrin_DeviceInfo d;
    QCOMPARE(QByteArray(d.username), QByteArray("admin"));
    QCOMPARE(d.port, 34567);
    QCOMPARE(d.devcType, int(DeviceType_IPC));
    QCOMPARE(d.atomicInt, 1);
    QCOMPARE(d.pDevStatusInfo, 0u);
    QVERIFY(!d.devStatusInfo());

    // Every byte but the defaults is zero: the record goes to the library as is.
    Kestrin_DeviceInfo expected;
    // memset also clears padding between members, which the memcmp at the end compares too.
    // Assigning the members one by one would leave padding undefined.
    std::memset(&expected, 0, sizeof expected);
    // Copies the five letters only; the terminator is already there from the memset.
    std::memcpy(expected.username, "admin", 5);
    expected.port = 34567;
    expected.devcType = DeviceType_IPC;
    expected.atomicInt = 1;
    QCOMPARE(std::memcmp(&d, &expected, sizeof d), 0);
}

void tst_KestrinRecords::otherDefaults()
{
    const Kestrin_LanDeviceInfo lan;
    QCOMPARE(lan.TCPPort, 34567);
    QCOMPARE(lan.name[0], '\0');

    const RecordPlanUnit plan;
    QCOMPARE(plan._bDaysOfWeek, int16_t(1));
    // 24 * 3600 - 1, the last second of a day, so an untouched plan runs to midnight.
    QCOMPARE(plan._nEndTime, 86399);
    QVERIFY(!plan._bEnabled);
    QVERIFY(plan._bDaysWeek && plan._bMon && plan._bSun);

    const AlarmSettings alarms;
    // Entry 7 stands for the array: its type equals its index, so the entries are numbered on
    // construction and do not all share one default.
    QCOMPARE(alarms._alarm[7]._type, 7);
    QVERIFY(alarms._alarm[7]._bSound);
    QCOMPARE(alarms._alarm[7]._nIgnoredSecond, 5);
    QCOMPARE(alarms._alarm[7]._nEndTime, 86399);
}

ZORVIK_TEST(tst_KestrinRecords)

} // namespace tst_kestrinrecords_cpp
#include "tst_kestrinrecords.moc"
