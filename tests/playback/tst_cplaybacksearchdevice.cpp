/*
 * Presses the search button of the device search panel and reads, from its signals, what one
 * search sends. An accepted search announces itself, reports its record code, then sends a marker
 * query followed by one query per checked channel, all with the same code, stream and search
 * number. A refused search sends no query and leaves a notice. The world is shared by the tests,
 * while each test gets a new panel and starts with no channel checked, so the channels are set up
 * before the click.
 */
#include "testregistry.h"
#include "playbackworld.h"

#include "devices/cdevicetreewidget.h"
#include "playback/cplaybacksearchdevice.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

namespace tst_cplaybacksearchdevice_cpp {

using namespace PlaybackWorld;

// The device search panel: the checks before a search, the batch marker and
// the per-channel queries with their codes, streams and search numbers.
class tst_CPlaybackSearchDevice : public QObject
{
    Q_OBJECT
    World m_w;
    // A new panel per test also starts its search numbers at 0 again.
    std::unique_ptr<CPlaybackSearchDevice> m_panel;

    // The whole numbers of one queryRecord signal. The begin and end times, arguments 2 and 3, are
    // left out and read from the spy where they matter.
    struct Query
    {
        long device;
        int channel;
        int code;
        int number;
        int stream;
    };
    // Turns the recorded signals into queries in the order they were sent, so index 0 is the
    // marker.
    static QList<Query> queries(const QSignalSpy &spy)
    {
        QList<Query> out;
        for (const QList<QVariant> &args : spy)
            out << Query{args.at(0).value<long>(), args.at(1).toInt(), args.at(4).toInt(), args.at(5).toInt(),
                         args.at(6).toInt()};
        return out;
    }
    // The spies are read right after the click, without a wait, so the panel has to emit its
    // signals while the click is handled.
    void search() { QTest::mouseClick(m_panel->searchButton(), Qt::LeftButton); }

private slots:
    void initTestCase() { QVERIFY(m_w.start()); }
    void cleanupTestCase() { m_w.stop(); }
    void init() { m_panel = shownPanel<CPlaybackSearchDevice>(); }
    void cleanup()
    {
        m_panel.reset();
        // Checked channels outlive the panel and would count in the next test's search.
        World::uncheckAll();
    }

    // Three recorder channels and the camera make 4 channels, and the marker brings the queries to
    // 5.
    void firstSearchSendsMarkerThenEveryChannel()
    {
        m_w.checkRecorderChannels(3);
        m_w.checkCamera();
        QSignalSpy order(m_panel.get(), &CPlaybackSearchDevice::preSearchRecord);
        QSignalSpy types(m_panel.get(), &CPlaybackSearchDevice::recordTypeSearch);
        QSignalSpy sent(m_panel.get(), &CPlaybackSearchDevice::queryRecord);
        QSignalSpy opened(m_panel.get(), &CPlaybackSearchDevice::noticeHasSelectedChannels);
        m_panel->recordTypeCombo()->setCurrentIndex(3); // "Regular"
        search();
        QCOMPARE(order.size(), 1);
        QCOMPARE(types.size(), 1);
        QCOMPARE(types.at(0).at(0).toInt(), 3);
        const QList<Query> q = queries(sent);
        QCOMPARE(q.size(), 5);
        // The marker carries kBatchMark where a device number would stand and opens the batch.
        QCOMPARE(q.at(0).device, CPlaybackSearchDevice::kBatchMark);
        QCOMPARE(q.at(0).channel, 0);
        // Queries follow the order of the tree's selection. The marker holds place 0, so query i
        // belongs to tree entry i - 1.
        const QList<SELECT_CHANNEL> tree = m_panel->tree()->getSelectedChannels();
        QCOMPARE(tree.size(), 4);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(q.at(i).number, 0);
            QCOMPARE(q.at(i).code, 3);
            QCOMPARE(q.at(i).stream, 0);
            if (i > 0) {
                QCOMPARE(q.at(i).device, tree.at(i - 1).lDeviceID);
                QCOMPARE(q.at(i).channel, tree.at(i - 1).nChannel);
            }
        }
        // Untouched time fields cover the whole current day, to its last second.
        QCOMPARE(sent.at(1).at(2).toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0, 0)));
        QCOMPARE(sent.at(1).at(3).toDateTime(), QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
        QVERIFY(!opened.isEmpty());
        QVERIFY(opened.last().at(0).toBool());
    }

    // Each search sends the marker and two channel queries under one number. The eleventh search
    // gets 0 again, so a number identifies a batch only among the last ten.
    void searchNumbersRunZeroToNine()
    {
        m_w.checkRecorderChannels(2);
        QSignalSpy sent(m_panel.get(), &CPlaybackSearchDevice::queryRecord);
        QList<int> numbers;
        for (int s = 0; s < 11; ++s) {
            // Emptied each time, so the queries below belong to this search alone.
            sent.clear();
            search();
            const QList<Query> q = queries(sent);
            QCOMPARE(q.size(), 3);
            QCOMPARE(q.at(1).number, q.at(0).number);
            QCOMPARE(q.at(2).number, q.at(0).number);
            numbers << q.at(0).number;
        }
        QCOMPARE(numbers, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    }

    // For the video rows the code equals the item's index. For pictures it differs: item 0 gives
    // 7, 5 gives 12 and 6 gives 14, so no single offset turns one into the other.
    void codesAndStreams_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("extra");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("stream");
        QTest::newRow("regular video, main") << 3 << false << false << 3 << 0;
        QTest::newRow("manual video, extra") << 4 << true << false << 4 << 1;
        QTest::newRow("all pictures") << 0 << false << true << 7 << 0;
        QTest::newRow("key pictures") << 5 << false << true << 12 << 0;
        // The extra stream is chosen before pictures, and the query must still ask for stream 0.
        QTest::newRow("video analyse pictures after extra") << 6 << true << true << 14 << 0;
    }
    void codesAndStreams()
    {
        QFETCH(int, item);
        QFETCH(bool, extra);
        QFETCH(bool, picture);
        QFETCH(int, code);
        QFETCH(int, stream);
        m_w.checkRecorderChannels(1);
        m_panel->recordTypeCombo()->setCurrentIndex(item);
        // Has to come before the switch to pictures, which hides the stream buttons.
        if (extra)
            QTest::mouseClick(m_panel->extraStream(), Qt::LeftButton);
        if (picture)
            QTest::mouseClick(m_panel->pictureRadio(), Qt::LeftButton);
        QCOMPARE(m_panel->extraStream()->isVisible(), !picture);
        // The kind also renames items: entry 5 reads "Key" for video and "IdximgPic" for pictures,
        // at the same index.
        QCOMPARE(m_panel->recordTypeCombo()->itemText(5), picture ? QString("IdximgPic") : QString("Key"));
        QSignalSpy types(m_panel.get(), &CPlaybackSearchDevice::recordTypeSearch);
        QSignalSpy sent(m_panel.get(), &CPlaybackSearchDevice::queryRecord);
        search();
        QCOMPARE(types.size(), 1);
        QCOMPARE(types.at(0).at(0).toInt(), code);
        const QList<Query> q = queries(sent);
        QCOMPARE(q.size(), 2);
        // The marker is checked as well, since it carries the same code and stream as the channel
        // query.
        for (const Query &one : q) {
            QCOMPARE(one.code, code);
            QCOMPARE(one.stream, stream);
        }
    }

    // The stream choice sits above the record kind, one button per column,
    // each with room for its whole text.
    void choicesLieApartInColumns()
    {
        // The layout sets the widths only after the panel is shown, so the test waits for them
        // first.
        QTRY_VERIFY(m_panel->mainStream()->width() > 0);
        const QList<QRadioButton *> radios{m_panel->mainStream(), m_panel->extraStream(), m_panel->videoRadio(),
                                           m_panel->pictureRadio()};
        // The inner loop starts at i + 1, so each of the 6 pairs of the 4 buttons is compared
        // once. The geometries are relative to the parent, which the buttons must share for this
        // to mean anything.
        for (int i = 0; i < radios.size(); ++i) {
            QVERIFY2(radios[i]->width() >= radios[i]->sizeHint().width(), qPrintable(radios[i]->text()));
            for (int j = i + 1; j < radios.size(); ++j)
                QVERIFY2(!radios[i]->geometry().intersects(radios[j]->geometry()),
                         qPrintable(radios[i]->text() + " / " + radios[j]->text()));
        }
        QCOMPARE(m_panel->mainStream()->x(), m_panel->videoRadio()->x());
        QCOMPARE(m_panel->extraStream()->x(), m_panel->pictureRadio()->x());
    }

    // Type 2 switches the panel to face mode, which fixes the code to kFaceCode, disables the type
    // box and hides pictures. Exactly one channel may be checked: with two, not even the marker is
    // sent.
    void faceModeSendsMarkerAndOneQuery()
    {
        m_panel->onChangeRecordPannelType(2);
        QVERIFY(!m_panel->recordTypeCombo()->isEnabled());
        QVERIFY(m_panel->pictureRadio()->isHidden());
        m_w.checkRecorderChannels(1);
        QSignalSpy sent(m_panel.get(), &CPlaybackSearchDevice::queryRecord);
        search();
        const QList<Query> q = queries(sent);
        QCOMPARE(q.size(), 2);
        QCOMPARE(q.at(0).device, CPlaybackSearchDevice::kBatchMark);
        QCOMPARE(q.at(0).code, CPlaybackSearchDevice::kFaceCode);
        QCOMPARE(q.at(1).device, m_w.recorder);
        QCOMPARE(q.at(1).code, CPlaybackSearchDevice::kFaceCode);

        m_w.checkRecorderChannels(2);
        sent.clear();
        search();
        QCOMPARE(sent.size(), 0);
        QCOMPARE(World::notice(), QString("Select One Channel Please!"));
    }

    // Refusals: the notice, whether the page was already told (the panes
    // stopped), and no query.
    void refusals_data()
    {
        // Both channel count refusals come after the announcement; the other four come before it
        // and leave the running panes alone.
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("announced");
        QTest::newRow("17 channels") << 17 << QString() << "the selected channel is too much, the selected channel "
                                                           "cann't more the 16"
                                     << true;
        QTest::newRow("no channel") << 0 << QString() << "Select Some Channels Please!" << true;
        QTest::newRow("begin = end") << 1 << "same time" << "The begin time should be earlier than the end time!"
                                     << false;
        QTest::newRow("downloading") << 1 << "downloading" << "Some record is downloading, please wait" << false;
        QTest::newRow("searching") << 1 << "searching" << "Some record is searching, please wait" << false;
        QTest::newRow("by time, pictures") << 1 << "time pictures" << "Time mode can only search record!" << false;
    }
    void refusals()
    {
        QFETCH(int, channels);
        QFETCH(QString, condition);
        QFETCH(QString, text);
        QFETCH(bool, announced);
        m_w.checkRecorderChannels(channels);
        if (condition == "same time")
            m_panel->endEdit()->setDateTime(m_panel->beginEdit()->dateTime());
        // The panel asks through a signal and reads the answer from the bool reference, so the
        // lambda must run before the emit returns, as a direct connection in one thread does.
        if (condition == "downloading")
            connect(m_panel.get(), &CPlaybackSearchDevice::isDownloading, this, [](bool &b) { b = true; });
        if (condition == "searching")
            connect(m_panel.get(), &CPlaybackSearchDevice::isSearching, this, [](bool &b) { b = true; });
        if (condition == "time pictures") {
            QTest::mouseClick(m_panel->pictureRadio(), Qt::LeftButton);
            m_panel->onChangeRecordPannelType(1);
            // Switching to by-time mode turns pictures off; the check still
            // holds when they are chosen again by other means.
            m_panel->pictureRadio()->setChecked(true);
        }
        QSignalSpy told(m_panel.get(), &CPlaybackSearchDevice::preSearchRecord);
        QSignalSpy sent(m_panel.get(), &CPlaybackSearchDevice::queryRecord);
        // An announced refusal uses up a search number although no query follows; the others leave
        // it as it was.
        const int before = m_panel->searchNumber();
        search();
        QCOMPARE(World::notice(), text);
        QCOMPARE(told.size(), announced ? 1 : 0);
        QCOMPARE(m_panel->searchNumber(), announced ? before + 1 : before);
        QCOMPARE(sent.size(), 0);
        disconnect(m_panel.get(), nullptr, this, nullptr);
    }

    // Entering by-time mode moves the end onto the begin's day and keeps its time of day: 05:06:07
    // two days ahead becomes 05:06:07 today. It also falls back to video and hides the picture
    // choice.
    void byTimeModeKeepsOneDay()
    {
        m_panel->endEdit()->setDateTime(QDateTime(QDate::currentDate().addDays(2), QTime(5, 6, 7)));
        m_panel->onChangeRecordPannelType(1);
        QCOMPARE(m_panel->endEdit()->dateTime(), QDateTime(QDate::currentDate(), QTime(5, 6, 7)));
        QVERIFY(m_panel->pictureRadio()->isHidden());
        QVERIFY(m_panel->videoRadio()->isChecked());
    }
};

ZORVIK_TEST(tst_CPlaybackSearchDevice)

} // namespace tst_cplaybacksearchdevice_cpp
#include "tst_cplaybacksearchdevice.moc"
