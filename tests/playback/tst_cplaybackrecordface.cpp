/*
 * Drives the face picture view with searches that the simulated device answers, plus a few results
 * handed to it directly. One world serves the whole class, while each test gets a new view,
 * connected to the gateway in init(). A search tells the view the range first and then queries the
 * device; the results come back through recordSearched, and waitPage() runs the event loop until
 * the view has closed the page. When the view asks for its next page, the test takes the part of
 * the surrounding page and sends the query. The picture files on disk are checked too, as their
 * life is tied to the view's buttons and stored pages.
 */
#include "testregistry.h"
#include "playbackworld.h"

#include "playback/cplaybackrecordface.h"
#include "playback/cplaybacksearchdevice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstring>
#include <memory>

using namespace PlaybackWorld;

// Lets a QVariant hold the list, which is how QSignalSpy stores the argument of playRecords. It
// has to stand outside any class and before the first use of the type.
Q_DECLARE_METATYPE(QList<tagKestrin_TimeRecordInfo>)

// The picture view over the simulated face search: pages of 6, paging from
// memory, asking for the next page, playing a picture's time and the
// picture files the buttons own.
class tst_CPlaybackRecordFace : public QObject
{
    Q_OBJECT
    World m_w;
    // Created in init() and destroyed in cleanup(), or earlier by tests that check what its
    // destruction removes.
    std::unique_ptr<CPlaybackRecordFace> m_view;
    int m_asked = 0; // next-page queries sent
    const QDateTime m_begin = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    const QDateTime m_end = QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59));

    // The channel holds face pictures at these hours of the day.
    void holdPictures(const QList<int> &hours)
    {
        QList<tagKestrin_RecordInfo> records;
        for (int h : hours)
            records << record(m_w.recorder, 0, m_begin.addSecs(h * 3600), m_begin.addSecs(h * 3600), 16);
        QCOMPARE(KestrinSim_SetDeviceRecords(m_w.recorder, 0, records.data(), int(records.size())), 1);
    }
    // What the page does with a face query: tell the view, ask the device.
    void query(long device, int channel, const QDateTime &b, const QDateTime &e, int type, int number, int stream)
    {
        CGlobalLogic::Instance()->queryDeviceRecordByChannel(device, channel, b, e, type, number, stream);
    }
    // Results arrive through the event loop, so the test has to keep it running. The count must
    // match exactly; a page too many makes the wait run out and return false.
    bool waitPage(int pages)
    {
        return QTest::qWaitFor([&] { return m_view->receivedPages() == pages; }, kWaitMs);
    }
    // The view has to know the range before the first result arrives, as it drops results outside
    // it. The same values therefore go to the view first and to the device second.
    void search()
    {
        m_view->onClearRecordList();
        m_view->onQueryDeviceRecord(m_w.recorder, 0, m_begin, m_end, 16, 3, 0);
        query(m_w.recorder, 0, m_begin, m_end, 16, 3, 0);
    }
    QList<QDateTime> shownTimes() const
    {
        QList<QDateTime> out;
        for (CPlaybcakRecordFaceBtn *b : m_view->shownButtons())
            out << b->getDate();
        return out;
    }
    // Both ends are included: hours(1, 6) gives six times, a full page.
    QList<QDateTime> hours(int from, int to) const
    {
        QList<QDateTime> out;
        for (int h = from; h <= to; ++h)
            out << m_begin.addSecs(h * 3600);
        return out;
    }
    // Real clicks rather than slot calls, so the buttons' connections are tested as well; a
    // disabled button would ignore the click.
    void down() { QTest::mouseClick(m_view->downPageButton(), Qt::LeftButton); }
    void up() { QTest::mouseClick(m_view->upPageButton(), Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<tagKestrin_TimeRecordInfo>>();
        QVERIFY(m_w.start());
    }
    void cleanupTestCase() { m_w.stop(); }
    // Connections made here end with the view, which is receiver of the first and sender of the
    // second. They do not pile up from test to test.
    void init()
    {
        m_view = std::make_unique<CPlaybackRecordFace>(kBaseWindow);
        m_view->resize(1000, 150);
        m_view->show();
        m_asked = 0;
        connect(CGlobalLogic::Instance(), &CGlobalLogic::recordSearched, m_view.get(),
                &CPlaybackRecordFace::onRecordSearched);
        // Takes the part of the surrounding page: the view only asks, and someone else has to send
        // the query.
        connect(m_view.get(), &CPlaybackRecordFace::searchNextPageRecord, this,
                [this](long d, int c, const QDateTime &b, const QDateTime &e, int t, int n, int s) {
                    ++m_asked;
                    // A failed comparison leaves just this lambda, so the query is not sent and
                    // the test's wait for the next page fails as well.
                    QCOMPARE(n, 3);
                    query(d, c, b, e, t, n, s);
                });
        World::clearNotice();
    }
    // The view goes first, so results still on their way have no receiver. Then the device's
    // pictures are replaced and the library is left to finish before the next test.
    void cleanup()
    {
        m_view.reset();
        KestrinSim_SetDeviceRecords(m_w.recorder, 0, nullptr, -1);
        KestrinSim_WaitIdle(kWaitMs);
    }

    // A page counts as the last when it holds fewer than 6 pictures. With exactly 6 the view
    // cannot know that nothing follows, so "6" is not the last page.
    void firstPageFullness_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<bool>("last");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("5") << 5 << true;
        QTest::newRow("6") << 6 << false;
        QTest::newRow("9") << 9 << false;
    }
    void firstPageFullness()
    {
        QFETCH(int, pictures);
        QFETCH(bool, last);
        QList<int> at;
        for (int h = 1; h <= pictures; ++h)
            at << h;
        holdPictures(at);
        search();
        QVERIFY(waitPage(1));
        QCOMPARE(m_view->currentPage(), 0);
        QCOMPARE(m_view->shownButtons().size(), qMin(pictures, 6));
        QCOMPARE(m_view->isLastPage(), last);
        // On page 0 the up button gives just a notice. It is cleared afterwards, so the next check
        // sees what the down button does.
        up();
        QCOMPARE(World::notice(), QString("First Page"));
        World::clearNotice();
        down();
        if (last) {
            QCOMPARE(World::notice(), QString("Last Page"));
            QCOMPARE(m_asked, 0);
        } else {
            // With 6 pictures the query finds nothing, and yet page 2 has to be received as an
            // empty page without a notice.
            QCOMPARE(m_asked, 1);
            QVERIFY(waitPage(2));
            QVERIFY(World::notice().isEmpty());
        }
    }

    // 14 pictures make pages of 6, 6 and 2. The walk goes to the end, back to the start and
    // forward again, and the number of queries shows when memory was used.
    void pagingFromMemoryAndAskingForMore()
    {
        holdPictures({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
        search();
        QVERIFY(waitPage(1));
        QCOMPARE(shownTimes(), hours(1, 6));
        for (CPlaybcakRecordFaceBtn *b : m_view->shownButtons()) {
            // Names use forward slashes, and the file has to exist by the time its button is on
            // screen.
            QVERIFY(!b->fileName().contains('\\'));
            QVERIFY2(QFileInfo(b->fileName()).isFile(), qPrintable(b->fileName()));
        }
        // Past the last page received: the next page from its last picture + 1 s.
        QSignalSpy asks(m_view.get(), &CPlaybackRecordFace::searchNextPageRecord);
        down();
        QCOMPARE(asks.size(), 1);
        // The sixth picture is at 06:00:00, so the query starts at 06:00:01 and does not find it a
        // second time. The end of the range stays as searched.
        QCOMPARE(asks.at(0).at(2).toDateTime(), m_begin.addSecs(6 * 3600 + 1));
        QCOMPARE(asks.at(0).at(3).toDateTime(), m_end);
        // The old page leaves the screen with the click, before results for the new one arrive.
        QVERIFY(m_view->shownButtons().isEmpty());
        QVERIFY(waitPage(2));
        QCOMPARE(m_view->currentPage(), 1);
        QCOMPARE(shownTimes(), hours(7, 12));

        // Back and forward again: from memory, nothing asked.
        up();
        QCOMPARE(shownTimes(), hours(1, 6));
        QVERIFY(m_view->isFirstPage());
        down();
        QCOMPARE(asks.size(), 1);
        QCOMPARE(shownTimes(), hours(7, 12));
        // On the last stored page the mark follows its fullness: 6, so more.
        QVERIFY(!m_view->isLastPage());
        down();
        QCOMPARE(asks.size(), 2);
        QVERIFY(waitPage(3));
        QCOMPARE(shownTimes(), hours(13, 14));
        QVERIFY(m_view->isLastPage());
        // Two pages up and two down over three stored pages. The count of queries stays at 2, and
        // the short third page is still known as the last.
        up();
        up();
        down();
        down();
        QCOMPARE(asks.size(), 2);
        QCOMPARE(shownTimes(), hours(13, 14));
        QVERIFY(m_view->isLastPage());
    }

    // A picture has no length of its own, so playback runs from its time to the end of the search:
    // here from 04:00:00 to 23:59:59, passed on as seconds since the epoch.
    void doubleClickPlaysToTheSearchedEnd()
    {
        holdPictures({3, 4});
        search();
        QVERIFY(waitPage(1));
        QSignalSpy play(m_view.get(), &CPlaybackRecordFace::playRecords);
        CPlaybcakRecordFaceBtn *second = m_view->shownButtons().at(1);
        QTest::mouseDClick(second, Qt::LeftButton);
        QCOMPARE(play.size(), 1);
        const auto ranges = play.at(0).at(0).value<QList<tagKestrin_TimeRecordInfo>>();
        QCOMPARE(ranges.size(), 1);
        // The cast is needed because the field is an int while the recorder's id is a long, and
        // QCOMPARE wants one type.
        QCOMPARE(ranges.at(0).lDevID, int(m_w.recorder));
        QCOMPARE(ranges.at(0).nChannelNo, 0);
        QCOMPARE(ranges.at(0).nType, 16);
        QCOMPARE(ranges.at(0).stBeginTime, m_begin.addSecs(4 * 3600).toSecsSinceEpoch());
        QCOMPARE(ranges.at(0).stEndTime, m_end.toSecsSinceEpoch());
    }

    // The buttons own their pictures: files shown go with the view, files of
    // buttons taken off screen go when the pages are forgotten, and a file
    // shown again from memory stays while a button shows it.
    void pictureFilesGoWithTheirButtons()
    {
        holdPictures({1, 2, 3, 4, 5, 6, 7, 8});
        search();
        QVERIFY(waitPage(1));
        QStringList firstPage;
        for (CPlaybcakRecordFaceBtn *b : m_view->shownButtons())
            firstPage << b->fileName();
        down();
        QVERIFY(waitPage(2));
        QStringList secondPage;
        for (CPlaybcakRecordFaceBtn *b : m_view->shownButtons())
            secondPage << b->fileName();
        QCOMPARE(secondPage.size(), 2);
        // Page 2 leaves the screen here, but its files have to stay as long as the page is stored,
        // or paging down again would find no pictures.
        up();
        for (const QString &f : firstPage + secondPage)
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));

        // A new search forgets the pages: the second page's files go, the
        // first page's stay while its buttons show them.
        m_view->onQueryDeviceRecord(m_w.recorder, 0, m_begin, m_end, 16, 4, 0);
        for (const QString &f : secondPage)
            QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
        for (const QString &f : firstPage)
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        // Now the buttons on screen go as well, and with them the last users of the first page's
        // files.
        m_view.reset();
        for (const QString &f : firstPage)
            QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
    }

    // Turning pages back and forth keeps only the buttons on screen alive.
    static int livingButtons()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            n += qobject_cast<CPlaybcakRecordFaceBtn *>(w) ? 1 : 0;
        return n;
    }
    void pageTurnsLeaveNoButtonsBehind()
    {
        holdPictures({1, 2, 3, 4, 5, 6, 7, 8});
        search();
        QVERIFY(waitPage(1));
        down();
        QVERIFY(waitPage(2));
        // Each round builds both pages again. Were old buttons kept, five rounds would leave many
        // more than the 2 of the page shown at the end.
        for (int i = 0; i < 5; ++i) {
            up();
            down();
        }
        QCOMPARE(m_view->shownButtons().size(), 2);
        QCOMPARE(livingButtons(), 2);
        up();
        QCOMPARE(livingButtons(), 6);
        for (CPlaybcakRecordFaceBtn *b : m_view->shownButtons())
            QVERIFY2(QFileInfo::exists(b->fileName()), qPrintable(b->fileName()));
    }

    // A record may name any file: only files in the program's snapshot or
    // download folder are deleted with their buttons.
    void onlyProgramFilesAreDeleted()
    {
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.path() + "/keep.jpg";
        const QString inside = CGlobalLogic::Instance()->getCapturePath() + "/face_own.jpg";
        // Opening a file for writing does not create its folder, so the capture folder is made
        // first in case it is not there yet.
        QDir().mkpath(CGlobalLogic::Instance()->getCapturePath());
        for (const QString &path : {outside, inside}) {
            QFile f(path);
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
            f.write("jpg");
        }
        // The search is announced to the view alone, and the results are then passed to its slot
        // by hand. That way the records can name files of the test's choosing.
        m_view->onQueryDeviceRecord(m_w.recorder, 0, m_begin, m_end, 16, 0, 0);
        for (const QString &path : {outside, inside}) {
            tagKestrin_RecordInfo r = record(m_w.recorder, 0, m_begin.addSecs(60), m_begin.addSecs(60), 16);
            // Clears the name that record() put in, so nothing of it remains behind the path and
            // the path ends in a zero byte.
            std::memset(r.sFileName, 0, sizeof r.sFileName);
            const QByteArray name = QFile::encodeName(path);
            std::memcpy(r.sFileName, name.constData(), size_t(name.size()));
            m_view->onRecordSearched(m_w.recorder, 0, r, 1);
        }
        // The end mark -1 closes the page, as it does at the end of a real search.
        m_view->onRecordSearched(m_w.recorder, 0, {}, -1);
        // Both pictures get a button. The folder decides about deletion, not about whether a
        // picture is shown.
        QCOMPARE(m_view->shownButtons().size(), 2);
        m_view.reset();
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(!QFileInfo::exists(inside));
    }

    // One second past the end is already outside: the range closes at 23:59:59 and the late
    // picture lies at midnight. The other record is in range but has an empty name. With both
    // dropped, the end mark closes an empty page, which counts as the last.
    void resultsOutsideTheRangeOrWithoutFileAreSkipped()
    {
        m_view->onQueryDeviceRecord(m_w.recorder, 0, m_begin, m_end, 16, 0, 0);
        tagKestrin_RecordInfo late = record(m_w.recorder, 0, m_end.addSecs(1), m_end.addSecs(1), 16);
        tagKestrin_RecordInfo unnamed = record(m_w.recorder, 0, m_begin, m_begin, 16);
        unnamed.sFileName[0] = '\0';
        m_view->onRecordSearched(m_w.recorder, 0, late, 1);
        m_view->onRecordSearched(m_w.recorder, 0, unnamed, 1);
        QVERIFY(m_view->shownButtons().isEmpty());
        m_view->onRecordSearched(m_w.recorder, 0, unnamed, -1);
        QVERIFY(m_view->isLastPage());
    }
};

ZORVIK_TEST(tst_CPlaybackRecordFace)
#include "tst_cplaybackrecordface.moc"
