/*
 * Checks the search panel for local records: which searches it refuses and in what order an
 * accepted one runs. A refused search shows a notice and emits neither the announcement nor a
 * query. An accepted one announces itself once, then asks channel by channel, and each query must
 * deliver its end result before the next is sent. The world is shared by the tests, while the
 * panel and the checked channels start fresh each time.
 */
#include "testregistry.h"
#include "playbackworld.h"

#include "playback/cplaybacksearchlocal.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QToolButton>
#include <memory>

namespace tst_cplaybacksearchlocal_cpp {

using namespace PlaybackWorld;

// The local search panel: its refusals and one synchronous query per channel.
class tst_CPlaybackSearchLocal : public QObject
{
    Q_OBJECT
    World m_w;
    // Made anew in init(), so changed times, type and panel mode end with the test.
    std::unique_ptr<CPlaybackSearchLocal> m_panel;

    void search() { QTest::mouseClick(m_panel->searchButton(), Qt::LeftButton); }

private slots:
    void initTestCase() { QVERIFY(m_w.start()); }
    void cleanupTestCase() { m_w.stop(); }
    void init() { m_panel = shownPanel<CPlaybackSearchLocal>(); }
    void cleanup()
    {
        m_panel.reset();
        // The checked channels are not part of the panel and would stay for the next test.
        World::uncheckAll();
    }

    // The endAfter column is what the end field must show after the refusal. Three rows leave it
    // alone; the by-time row moves 02:00 of the next day to 02:00 of the begin's day, which is
    // then earlier than the begin at 22:00.
    void refusals_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("panelType");
        QTest::addColumn<QDateTime>("begin");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("endAfter");
        const QDate d = QDate::currentDate();
        const QDateTime dayStart(d, QTime(0, 0)), dayEnd(d, QTime(23, 59, 59));
        QTest::newRow("17 channels") << 17 << 0 << dayStart << dayEnd << "Maximum 16 channels playback is supported"
                                     << dayEnd;
        QTest::newRow("no channel") << 0 << 0 << dayStart << dayEnd << "Select Some Channels Please!" << dayEnd;
        QTest::newRow("begin = end") << 1 << 0 << dayStart << dayStart
                                     << "The begin time should be earlier than the end time!" << dayStart;
        QTest::newRow("by time over midnight")
            << 1 << 1 << QDateTime(d, QTime(22, 0)) << QDateTime(d.addDays(1), QTime(2, 0))
            << "Time mode can only search a day of record!" << QDateTime(d, QTime(2, 0));
    }
    void refusals()
    {
        QFETCH(int, channels);
        QFETCH(int, panelType);
        QFETCH(QDateTime, begin);
        QFETCH(QDateTime, end);
        QFETCH(QString, text);
        QFETCH(QDateTime, endAfter);
        m_w.checkRecorderChannels(channels);
        m_panel->beginEdit()->setDateTime(begin);
        m_panel->endEdit()->setDateTime(end);
        // The times are set before the switch, so the first check covers the correction made by
        // switching and the final one the correction made by the refused search.
        if (panelType == 1) {
            // Switching moves the end onto the begin's day at once; put the
            // span back over midnight as an operator could.
            m_panel->onChangeRecordPannelType(1);
            QCOMPARE(m_panel->endEdit()->dateTime(), endAfter);
            m_panel->endEdit()->setDateTime(end);
        }
        QSignalSpy told(m_panel.get(), &CPlaybackSearchLocal::preSearchRecord);
        QSignalSpy sent(m_panel.get(), &CPlaybackSearchLocal::queryRecord);
        search();
        QCOMPARE(World::notice(), text);
        // No refusal is announced here, not even one for the channel count.
        QCOMPARE(told.size(), 0);
        QCOMPARE(sent.size(), 0);
        QCOMPARE(m_panel->endEdit()->dateTime(), endAfter);
    }

    // Each query runs to its end before the next channel is asked.
    void oneSynchronousQueryPerChannel()
    {
        m_w.checkRecorderChannels(2);
        m_panel->setCurrentRecordType(2);
        QCOMPARE(m_panel->recordTypeCombo()->currentText(), QString("Smart alert"));
        // One list takes the entries of all three lambdas, so its order shows how announcement,
        // queries and results interleave.
        QStringList events;
        connect(m_panel.get(), &CPlaybackSearchLocal::preSearchRecord, this, [&] { events << "announce"; });
        connect(m_panel.get(), &CPlaybackSearchLocal::queryRecord, this,
                [&](long device, int channel, const QDateTime &b, const QDateTime &e, int type) {
                    events << QString("query %1 type %2").arg(channel).arg(type);
                    // Runs the query inside the panel's signal. Its results arrive before the call
                    // returns, so "end 0" stands before "query 1".
                    CGlobalLogic::Instance()->queryLocalRecordByChannel(device, channel, b, e, type);
                });
        connect(CGlobalLogic::Instance(), &CGlobalLogic::recordSearched, this,
                [&](long, long channel, Kestrin_RecordInfo, int result) {
                    // Found records come with a positive result and are skipped; zero or less
                    // closes the channel's query.
                    if (result <= 0)
                        events << QString("end %1").arg(channel);
                });
        search();
        // The logic object outlives this test, and its lambda refers to the local list, so the
        // connection must be cut before the list is gone.
        disconnect(CGlobalLogic::Instance(), nullptr, this, nullptr);
        QCOMPARE(events, (QStringList{"announce", "query 0 type 2", "end 0", "query 1 type 2", "end 1"}));
    }

    // The type is looked up in the item data, not taken as an index. Type 4 exists there; 5 does
    // not, so the choice falls back to the first item and does not stay on 4.
    void unknownTypeSelectsFirstItem()
    {
        m_panel->setCurrentRecordType(4);
        QCOMPARE(m_panel->recordTypeCombo()->currentData().toInt(), 4);
        m_panel->setCurrentRecordType(5);
        QCOMPARE(m_panel->recordTypeCombo()->currentIndex(), 0);
    }
};

ZORVIK_TEST(tst_CPlaybackSearchLocal)

} // namespace tst_cplaybacksearchlocal_cpp
#include "tst_cplaybacksearchlocal.moc"
