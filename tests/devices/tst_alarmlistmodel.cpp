/*
 * Feeds hand-made alarm records straight into the shared model manager and reads back the rows of
 * its alarm model. Each test starts from an empty list, because init clears it and sets the row
 * limit to 30000. Tests of the unprocessed count attach a spy to updateUnprocessedAlarmNum and
 * compare the announced pair, total rows first and unprocessed rows second. The limit is a static
 * of CMainIni that the whole process shares, so it is saved before the first test and restored
 * after the last.
 */
#include "testregistry.h"

#include "devices/cmodelmanager.h"
#include "core/ini/cmainini.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace tst_alarmlistmodel_cpp {

namespace {
// Fields not set here stay zero. The time is fixed so that its cell can be compared as text: 2026,
// 3, 4 and 5, 6, 7 must read "2026-03-04 05:06:07".
Kestrin_LogInfo alarm(int type, int state, int device = 0, int channel = 0)
{
    Kestrin_LogInfo info{};
    info.subType = type;
    info.DescrType = state;
    info.lDevID = device;
    info.nChannel = channel;
    info.time = {2026, 3, 4, 0, 5, 6, 7, 0};
    return info;
}

CModelManager *models()
{
    return CModelManager::Instance();
}
QStandardItemModel *alarms()
{
    return CModelManager::Instance()->getModel(ModelType_AlarmInfo);
}
// Takes the last announcement, so after several the final state counts. Without an announcement
// the list is empty and differs from an expected pair, so the comparison fails instead of reading
// past the end.
QList<int> counts(const QSignalSpy &spy)
{
    return spy.isEmpty() ? QList<int>() : QList<int>{spy.last()[0].toInt(), spy.last()[1].toInt()};
}
} // namespace

// The alarm list: rows, texts, the limit and the unprocessed count.
class tst_AlarmListModel : public QObject
{
    Q_OBJECT
    int m_savedLimit = 0;

private slots:
    void initTestCase() { m_savedLimit = CMainIni::_nAlarmInfoNum; }
    void init()
    {
        // fullListStartsAgain lowers the limit to 3; without this line the tests after it would
        // inherit that limit.
        CMainIni::_nAlarmInfoNum = 30000;
        models()->onClearList();
    }
    void cleanupTestCase()
    {
        CMainIni::_nAlarmInfoNum = m_savedLimit;
        CModelManager::Uninstance();
    }

    // The text is the type's name followed by the event's wording, compared with every blank. The
    // sensor counts its states the other way round: 0 is its stop and 1 its start, while for
    // motion 0 is the start.
    void typeAndEventTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("motion starts") << int(AlarmType_Motion) << 0 << "Motion Detect Happen ";
        QTest::newRow("motion ends") << int(AlarmType_Motion) << 1 << "Motion Detect Stop";
        QTest::newRow("sensor ends") << int(AlarmType_Sensor) << 0 << "Exteranl Stop";
        QTest::newRow("sensor starts") << int(AlarmType_Sensor) << 1 << "Exteranl Happen";
        QTest::newRow("disk full") << int(AlarmType_DiskFull) << 0 << "Disk  Full Happen ";
        QTest::newRow("face recognition") << int(AlarmType_FaceRecognitionAlarm) << 0 << " Happen ";
        // A type without a name adds nothing, so the text begins with the blank before the event.
        // A state other than 0 or 1 likewise leaves the name and one blank.
        QTest::newRow("type past the table") << 11 << 0 << " Happen ";
        QTest::newRow("negative type") << -1 << 1 << " Stop";
        QTest::newRow("sensor state past the table") << int(AlarmType_Sensor) << 2 << "Exteranl ";
        QTest::newRow("negative state") << int(AlarmType_Motion) << -5 << "Motion Detect ";
    }
    void typeAndEventTexts()
    {
        QFETCH(int, type);
        QFETCH(int, state);
        QFETCH(QString, text);
        models()->onAlarmInfo(alarm(type, state));
        QCOMPARE(alarms()->item(0, AlarmColumn_Type)->text(), text);
    }

    // The first two alarms differ in the channel alone: -1 leaves the channel cell empty and 0
    // shows "1", as the cell counts from one.
    void rowCells()
    {
        QSignalSpy announced(models(), &CModelManager::updateUnprocessedAlarmNum);
        models()->onAlarmInfo(alarm(AlarmType_Motion, 0, 0, -1));
        models()->onAlarmInfo(alarm(AlarmType_Motion, 0, 0, 0));
        QCOMPARE(counts(announced), (QList<int>{2, 2}));
        QCOMPARE(alarms()->item(0, AlarmColumn_No)->text(), QString("1"));
        QCOMPARE(alarms()->item(1, AlarmColumn_No)->text(), QString("2"));
        QCOMPARE(alarms()->item(0, AlarmColumn_Channel)->text(), QString());
        QCOMPARE(alarms()->item(1, AlarmColumn_Channel)->text(), QString("1"));
        QCOMPARE(alarms()->item(0, AlarmColumn_Device)->text(), QString());
        QCOMPARE(alarms()->item(0, AlarmColumn_Time)->text(), QString("2026-03-04 05:06:07"));
        const QStandardItem *status = alarms()->item(0, AlarmColumn_Status);
        QCOMPARE(status->text(), QString("Unprocess"));
        QCOMPARE(status->data(MyDataRole).toBool(), false);
        QCOMPARE(status->foreground().color(), QColor(Qt::white));
        QCOMPARE(status->background().color(), QColor(Qt::red));
        QVERIFY(!status->isEditable());
        QCOMPARE(alarms()->item(0, AlarmColumn_Type)->textAlignment(), Qt::AlignCenter);
        // An unknown device still gets its row, with an empty device cell.
        models()->onAlarmInfo(alarm(AlarmType_Loss, 0, 424242, 3));
        QCOMPARE(alarms()->item(2, AlarmColumn_Device)->text(), QString());
        QCOMPARE(alarms()->item(2, AlarmColumn_Channel)->text(), QString("4"));
    }

    // The list does not drop its oldest row when full. With a limit of 3 the fourth alarm first
    // empties it, announcing 0 and 0, and is then added as row number 1, announcing 1 and 1.
    void fullListStartsAgain()
    {
        CMainIni::_nAlarmInfoNum = 3;
        for (int i = 0; i < 3; ++i)
            models()->onAlarmInfo(alarm(AlarmType_Motion, 0));
        QSignalSpy announced(models(), &CModelManager::updateUnprocessedAlarmNum);
        models()->onAlarmInfo(alarm(AlarmType_Motion, 0));
        QCOMPARE(announced.count(), 2);
        QCOMPARE(announced[0], (QVariantList{0, 0}));
        QCOMPARE(announced[1], (QVariantList{1, 1}));
        QCOMPARE(alarms()->rowCount(), 1);
        QCOMPARE(alarms()->item(0, AlarmColumn_No)->text(), QString("1"));
        QCOMPARE(models()->unprocessedAlarmNum(), 1);
    }

    // Row -1 stands for all rows. Of three unprocessed alarms, marking all leaves 0 and marking
    // row 1 leaves 2; marking the same rows again must not subtract a second time.
    void processingChangesTheCountOnce_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("afterFirst");
        QTest::addColumn<QList<int>>("afterSecond");
        QTest::newRow("all rows") << -1 << QList<int>{3, 0} << QList<int>{3, 0};
        QTest::newRow("one row") << 1 << QList<int>{3, 2} << QList<int>{3, 2};
        QTest::newRow("row past the end") << 7 << QList<int>{3, 3} << QList<int>{3, 3};
    }
    void processingChangesTheCountOnce()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, afterFirst);
        QFETCH(QList<int>, afterSecond);
        for (int i = 0; i < 3; ++i)
            models()->onAlarmInfo(alarm(AlarmType_Motion, 0));
        QSignalSpy announced(models(), &CModelManager::updateUnprocessedAlarmNum);
        models()->onProcessSatusChanged(row, true);
        // Row 7 does not exist, yet an announcement is still expected: without one counts() would
        // be empty and not 3 and 3.
        QCOMPARE(counts(announced), afterFirst);
        models()->onProcessSatusChanged(row, true);
        QCOMPARE(counts(announced), afterSecond);
        if (row >= 0 && row < 3) {
            const QStandardItem *status = alarms()->item(row, AlarmColumn_Status);
            QCOMPARE(status->text(), QString("Processed"));
            QCOMPARE(status->data(MyDataRole).toBool(), true);
            QCOMPARE(status->background().color(), QColor(219, 221, 225));
            QCOMPARE(status->foreground().color(), QColor(Qt::black));
        }
        // And back.
        models()->onProcessSatusChanged(-1, false);
        // In the one-row case two rows are unprocessed already and must not be counted again: 2 +
        // 1 gives 3, not 5.
        QCOMPARE(counts(announced), (QList<int>{3, 3}));
        QCOMPARE(alarms()->item(0, AlarmColumn_Status)->background().color(), QColor(Qt::red));
    }

    // ClearAlarmList depends on the limit and leaves a single row alone at 30000, while
    // onClearList empties the list at that size too.
    void clearAnnouncesNothingLeft()
    {
        models()->onAlarmInfo(alarm(AlarmType_Motion, 0));
        QSignalSpy announced(models(), &CModelManager::updateUnprocessedAlarmNum);
        models()->ClearAlarmList(); // not full: nothing happens
        QCOMPARE(announced.count(), 0);
        models()->onClearList();
        QCOMPARE(counts(announced), (QList<int>{0, 0}));
        QCOMPARE(alarms()->rowCount(), 0);
    }
};

ZORVIK_TEST(tst_AlarmListModel)

} // namespace tst_alarmlistmodel_cpp
#include "tst_alarmlistmodel.moc"
