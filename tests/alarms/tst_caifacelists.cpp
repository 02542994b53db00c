/*
 * Checks what the two face lists show and which cut-out files reach the disk. Faces go in by two
 * routes: feed() calls the shared CGlobalLogic object on the test's own thread and the rows are
 * there when it returns, while SetInfo hands the frame to a display thread whose emitSetAiFaceInfo
 * signal reaches the lists through the GUI thread's queue, so those tests poll. Files come last,
 * from the right list's writer thread, so a test that reads them after a feed first waits on
 * cutOutWriter(). CGlobalLogic is one object for all tests, which is why init sets its capture
 * path each time.
 */
#include "aifaceworld.h"
#include "queuedspy.h"
#include "shippedskin.h"
#include "simworld.h"
#include "testregistry.h"

#include "alarms/aiface/caifaceleftinfowidget.h"
#include "alarms/aiface/caifacerightinfowidget.h"
#include "alarms/aiface/caifacetipwidget.h"
#include "core/cgloballogic.h"
#include "core/threadjoin.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <atomic>
#include <climits>
#include <memory>
#include <thread>

namespace tst_caifacelists_cpp {

using namespace AiFaceTest;

namespace {

// Reads the rows from top to bottom and leaves hidden ones out, so the result can be shorter than
// list->count(). Tests that care about hidden rows compare count() as well.
QStringList texts(QListWidget *list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            all << list->item(i)->text();
    return all;
}

// An icon hands out at most the size asked for and is not enlarged, so a 16 x 12 cut-out asked for
// at 16 comes back as 16 x 12. The fixed format makes a comparison depend on pixels, not on how
// each picture was stored.
QImage iconImage(const QListWidgetItem *item, int size)
{
    return item->icon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A picture file as an icon shows it.
QImage asShown(const QString &path)
{
    return QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The two face lists on the gateway's face feed, and the right list's
// display thread and cut-outs.
class tst_CAiFaceLists : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

    QString capture() const { return m_world.path() + QStringLiteral("/capture"); }
    // The number is the face's index in the array that was fed, not its row in the list. With ages
    // 0, 40, -3, 41 the files are numbered 1 and 3 although the rows are 1 and 0.
    QString cutOut(int id) const { return capture() + QStringLiteral("/face_image_%1.png").arg(id); }
    // Passes the arrays straight to CGlobalLogic, without the display thread and its queue. count
    // is passed as given, also when it is out of range, because one test depends on that.
    static void feed(int count, std::vector<Kestrin_AIFaceInfo_CV_Face> &faces, std::vector<unsigned char> &pixels,
                     int width, int height)
    {
        CGlobalLogic::Instance()->setAiFaceInfo(count, faces.data(), pixels.data(), width, height);
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        // The path is kept in an object that outlives the test, so it has to be set again after
        // each setUp; otherwise cutOut() and the lists could mean different folders.
        QVERIFY(CGlobalLogic::Instance()->setCapturePath(capture()) > 0);
        QCOMPARE(CGlobalLogic::Instance()->getCapturePath(), capture());
    }
    void cleanup()
    {
        // Only shippedLook applies a skin, but a failed check returns from that function at once,
        // so dropping the skin here is what keeps it from the tests that follow.
        ZorvikTest::dropShippedSkin();
        m_world.tearDown();
    }

    void theAttributePicturesExist()
    {
        // Walks the sixteen combinations of four bits. The name is the number in binary, padded to
        // four digits: 5 gives 0101.png and 8 gives 1000.png, the picture expected later for a man
        // with no other attribute set.
        for (int bits = 0; bits < 16; ++bits) {
            const QString name = QStringLiteral("%1.png").arg(bits, 4, 2, QLatin1Char('0'));
            const QImage picture(QCoreApplication::applicationDirPath() + QStringLiteral("/face/") + name);
            QVERIFY2(!picture.isNull(), qPrintable(name));
            QCOMPARE(picture.size(), QSize(75, 75));
        }
    }

    // SetInfo feeds the display thread, which feeds both lists.
    void aFaceReachesBothLists()
    {
        CAiFaceLeftInfoWidget left;
        CAiFaceRightInfoWidget right;
        // A height of 110 is room for exactly one row on the right list.
        right.resize(300, 110);
        auto faces = noFaces();
        // Age 30, male, then left 8, top 8, right 24, bottom 20. Right and bottom lie just outside
        // the face, so the cut-out is 24 - 8 = 16 wide and 20 - 8 = 12 high, and its last pixel is
        // frame pixel (23, 19).
        setFace(faces[0], 30, 1, 8, 8, 24, 20);
        auto pixels = frame(64, 48);
        QVERIFY(right.SetInfo(1, faces.data(), pixels.data(), 64, 48, 1));

        // The row arrives through another thread and the event queue, so it has to be polled for.
        // It says nothing about the file, which needs the wait below.
        QTRY_COMPARE_WITH_TIMEOUT(right.listWidget()->count(), 1, 10000);
        QCOMPARE(texts(right.listWidget()), QStringList{QStringLiteral("Male 30")});
        QVERIFY(ThreadJoin::wait(right.cutOutWriter()));
        const QImage cut(cutOut(0));
        QCOMPARE(cut.size(), QSize(16, 12));
        QCOMPARE(cut.pixel(0, 0), cutOutColour(8, 8));
        QCOMPARE(cut.pixel(15, 11), cutOutColour(23, 19));
        // The icon and the file must hold the same pixels, though the file is written separately
        // from the row.
        QCOMPARE(iconImage(right.listWidget()->item(0), 16), asShown(cutOut(0)));
        QCOMPARE(right.listWidget()->item(0)->sizeHint(), QSize(98, 105));
        // The mask keeps just the read bits of group and others; both must be off, so other
        // accounts cannot read a face picture.
        QCOMPARE(QFile::permissions(cutOut(0)) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        QTRY_COMPARE_WITH_TIMEOUT(left.listWidget()->count(), 1, 10000);
        QCOMPARE(texts(left.listWidget()), QStringList{QStringLiteral("30")});
        // The first digit stands for male. The remaining attributes of this face are off, hence
        // 1000.
        const QString male = QCoreApplication::applicationDirPath() + QStringLiteral("/face/1000.png");
        QCOMPARE(iconImage(left.listWidget()->item(0), 75), asShown(male));
        QCOMPARE(left.listWidget()->item(0)->sizeHint(), QSize(90, 90));
    }

    void countsOutsideOneTo29ChangeNeitherList_data()
    {
        // Taken from both sides of the accepted range: 0 and -1 below it, 30 as the first value
        // above it and 31 beyond that.
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("thirty") << 30;
        QTest::newRow("more") << 31;
    }
    void countsOutsideOneTo29ChangeNeitherList()
    {
        QFETCH(int, count);
        CAiFaceLeftInfoWidget left;
        CAiFaceRightInfoWidget right;
        right.resize(300, 330);
        auto faces = noFaces();
        setFace(faces[0], 30, 1);
        auto pixels = frame(64, 48);
        feed(1, faces, pixels, 64, 48);
        QVERIFY(ThreadJoin::wait(right.cutOutWriter()));
        // Takes away the file the accepted feed wrote. Without this step the last check could not
        // tell an old cut-out from one written by the refused feed.
        QVERIFY(QFile::remove(cutOut(0)));

        // Turns every face into a woman of 50, so a face that slipped through would change the
        // texts instead of looking like the row already there.
        for (auto &face : faces)
            setFace(face, 50, 0);
        feed(count, faces, pixels, 64, 48);
        // A cut-out wrongly taken would be written late; waiting here makes it visible to the
        // check below.
        QVERIFY(ThreadJoin::wait(right.cutOutWriter()));
        QCOMPARE(texts(left.listWidget()), QStringList{QStringLiteral("30")});
        QCOMPARE(left.listWidget()->count(), 1);
        QCOMPARE(texts(right.listWidget()), QStringList{QStringLiteral("Male 30")});
        QVERIFY(!QFile::exists(cutOut(0)));
    }

    // Faces with an age, at most one per 110 pixels of height, the newest on
    // top; a cut-out for each face with an age.
    void rightListShowsFacesWithAnAge_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("ages");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<int>>("cutOuts");
        // 109 / 110 is 0 in whole numbers, so there is no row, yet the cut-out is still written:
        // the room in the list does not limit the files.
        QTest::newRow("lower than a face") << 109 << QList<int>{30} << QStringList{} << QList<int>{0};
        // Within one feed the first faces win the room. With one row, 21 stays and 22 and 23 get
        // files only. This differs from separate feeds, where the newer face pushes the older out.
        QTest::newRow("one of three") << 110 << QList<int>{21, 22, 23} << QStringList{"Male 21"}
                                      << QList<int>{0, 1, 2};
        // 330 / 110 gives three rows. 21, 22 and 23 go in one after the other, each on top of the
        // last, so they read 23, 22, 21; faces 3 and 4 appear as files alone.
        QTest::newRow("three of five") << 330 << QList<int>{21, 22, 23, 24, 25}
                                       << QStringList{"Male 23", "Female 22", "Male 21"} << QList<int>{0, 1, 2, 3, 4};
        // Zero and negative ages both count as no age: such a face takes neither a row nor a file,
        // and the others keep their own index in the file name.
        QTest::newRow("ageless skipped") << 330 << QList<int>{0, 40, -3, 41}
                                         << QStringList{"Female 41", "Female 40"} << QList<int>{1, 3};
        QTest::newRow("nobody has an age") << 330 << QList<int>{0, 0} << QStringList{} << QList<int>{};
    }
    void rightListShowsFacesWithAnAge()
    {
        QFETCH(int, height);
        QFETCH(QList<int>, ages);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, cutOuts);
        CAiFaceRightInfoWidget right;
        right.resize(300, height);
        auto faces = noFaces();
        // Even indices are men, odd ones women. Each face is 8 x 8 and starts 4 pixels right of
        // the one before, so index 4 covers 16 to 24 and lies well inside the 64 x 48 frame; a
        // missing file then cannot be the result of clipping.
        for (int i = 0; i < ages.size(); ++i)
            setFace(faces[i], ages.at(i), i % 2 == 0 ? 1 : 0, 4 * i, 0, 4 * i + 8, 8);
        auto pixels = frame(64, 48);
        feed(int(ages.size()), faces, pixels, 64, 48);

        // The capacity is compared only for feeds that hold a face with an age.
        if (!cutOuts.isEmpty())
            QCOMPARE(right.maxShowFaceInfoNum(), height / 110);
        QCOMPARE(texts(right.listWidget()), shown);
        QVERIFY(ThreadJoin::wait(right.cutOutWriter()));
        QList<int> written;
        // Looks at every index from 0 to 29, not just those fed, so a file under a wrong number is
        // found too.
        for (int i = 0; i < 30; ++i)
            if (QFile::exists(cutOut(i)))
                written << i;
        QCOMPARE(written, cutOuts);
    }

    // The list shows its faces at once; the cut-out files are written on
    // the list's writer thread, never while the GUI thread waits.
    void cutOutsAreWrittenBesideTheWindow()
    {
        CAiFaceRightInfoWidget right;
        right.resize(300, 330);
        QSemaphore gate;
        QThread *writer = nullptr;
        // Occupies the writer with a job that blocks on the gate. The cut-outs asked for below
        // have to queue behind it, which leaves time to look at the list before a file can exist.
        ThreadJoin::start(right.cutOutWriter(), [&gate, &writer] {
            writer = QThread::currentThread();
            gate.acquire();
        });
        auto faces = noFaces();
        setFace(faces[0], 30, 1, 8, 8, 24, 20);
        setFace(faces[1], 40, 0, 0, 0, 16, 16);
        auto pixels = frame(64, 48);
        // Makes the later exists checks speak of this call alone. The results are ignored because
        // there may be nothing to remove.
        QFile::remove(cutOut(0));
        QFile::remove(cutOut(1));
        // Called directly on the GUI thread, so the rows must be complete on return, with no
        // events run in between.
        right.SetAllAiFaceInfo(2, faces.data(), pixels.data(), 64, 48);
        QCOMPARE(texts(right.listWidget()), (QStringList{"Female 40", "Male 30"}));
        // Row 1 is face 0, since face 1 went on top of it. Its icon is there while the file is
        // not, so it must come from the pixels in memory.
        QVERIFY(!right.listWidget()->item(1)->icon().isNull());
        QVERIFY(!QFile::exists(cutOut(0)));
        QVERIFY(!QFile::exists(cutOut(1)));
        // The gate has to open before the wait, which would otherwise have to sit behind a blocked
        // job.
        gate.release();
        QVERIFY(ThreadJoin::wait(right.cutOutWriter()));
        // The wait also orders this read after the writer thread's assignment, which is why a
        // plain pointer is enough.
        QVERIFY(writer && writer != QThread::currentThread());
        QCOMPARE(QImage(cutOut(0)).size(), QSize(16, 12));
        QCOMPARE(iconImage(right.listWidget()->item(1), 16), asShown(cutOut(0)));
        QCOMPARE(QImage(cutOut(1)).size(), QSize(16, 16));
    }

    // A list that goes while its writer is stuck says so, waits for it, and
    // the cut-outs it had taken are still written.
    void aStuckWriterIsReportedAndWaitedFor()
    {
        // Static because a message handler is a plain function pointer: its lambda cannot capture
        // locals. Statics keep their value between runs, hence the reset of reported.
        static QSemaphore gate;
        static std::atomic<bool> reported{false};
        reported = false;
        auto right = std::make_unique<CAiFaceRightInfoWidget>();
        right->resize(300, 110);
        ThreadJoin::start(right->cutOutWriter(), [] { gate.acquire(); });
        auto faces = noFaces();
        setFace(faces[0], 30, 1, 8, 8, 24, 20);
        auto pixels = frame(64, 48);
        QFile::remove(cutOut(0));
        right->SetAllAiFaceInfo(1, faces.data(), pixels.data(), 64, 48);

        static QtMessageHandler previous = nullptr;
        // Swallows the one expected warning and opens the gate from inside it, so the writer can
        // finish and the destructor below can return. Every other message goes on to the handler
        // that was installed before.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type == QtWarningMsg && text.contains(QLatin1String("still writing face cut-outs"))) {
                reported = true;
                gate.release();
                return;
            }
            previous(type, context, text);
        });
        // Should the notice never come, the gate opens anyway and the test
        // fails instead of hanging.
        QSemaphore finished;
        // Leaves at once when finished is released; only after 30 seconds without that does it
        // open the gate itself, and reported then stays false.
        std::thread rescue([&finished] {
            if (!finished.tryAcquire(1, 30000))
                gate.release();
        });
        // The setting is static and so holds for other lists as well. It is shortened just before
        // the list goes and set to 0 straight after.
        CAiFaceRightInfoWidget::setWriterNoticeMs(50);
        // The destructor blocks here: the writer holds its first job until the notice appears and
        // the handler releases the gate.
        right.reset();
        CAiFaceRightInfoWidget::setWriterNoticeMs(0);
        // Ends the rescue thread early. Without it, join() would sit out the rest of the 30
        // seconds.
        finished.release();
        rescue.join();
        // Restored before the checks, because a failing check returns at once and would leave this
        // handler installed for later tests.
        qInstallMessageHandler(previous);
        QVERIFY(reported);
        QCOMPARE(QImage(cutOut(0)).size(), QSize(16, 12));
    }

    void laterFacesPushTheOldestOut()
    {
        CAiFaceRightInfoWidget right;
        // 220 / 110 gives two rows: 40 goes above 30, then 50 goes on top and 30 drops off the
        // end.
        right.resize(300, 220);
        auto faces = noFaces();
        auto pixels = frame(64, 48);
        for (int age : {30, 40, 50}) {
            setFace(faces[0], age, 1);
            feed(1, faces, pixels, 64, 48);
        }
        QCOMPARE(texts(right.listWidget()), (QStringList{"Male 50", "Male 40"}));
    }

    // The cut-out is clipped to the frame and is a multiple of 4 wide;
    // nothing left of it writes no file.
    void cutOutIsClippedToTheFrame_data()
    {
        QTest::addColumn<QRect>("face"); // left, top, right - left, bottom - top
        QTest::addColumn<QRect>("taken"); // empty: no file
        QTest::newRow("inside") << QRect(8, 8, 16, 12) << QRect(8, 8, 16, 12);
        // 11 is cut to the next lower multiple of 4, which is 8. By the same rule a width of 3
        // becomes 0, and no file is written.
        QTest::newRow("width rounded down") << QRect(8, 8, 11, 12) << QRect(8, 8, 8, 12);
        QTest::newRow("narrower than 4") << QRect(8, 8, 3, 12) << QRect();
        QTest::newRow("no height") << QRect(8, 8, 16, 0) << QRect();
        QTest::newRow("upside down") << QRect(8, 20, 16, -12) << QRect();
        QTest::newRow("right of the frame") << QRect(100, 8, 40, 12) << QRect();
        QTest::newRow("above the frame") << QRect(-50, -50, 40, 40) << QRect();
        QTest::newRow("over the bottom right") << QRect(56, 40, 24, 20) << QRect(56, 40, 8, 8);
        // The face spans -6 to 10 across and -3 to 8 down. Clipping leaves 0 to 10 and 0 to 8, and
        // only then is the width of 10 rounded down to 8. Rounding first would keep 16 and leave
        // 10 after the clip, no multiple of 4.
        QTest::newRow("over the top left") << QRect(-6, -3, 16, 11) << QRect(0, 0, 8, 8);
        // Starting at half of INT_MIN keeps left + width inside int: -1073741824 + 2147483647 =
        // 1073741823. The width itself is the largest an int can hold.
        QTest::newRow("whole range") << QRect(INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX) << QRect(0, 0, 64, 48);
    }
    void cutOutIsClippedToTheFrame()
    {
        QFETCH(QRect, face);
        QFETCH(QRect, taken);
        CAiFaceRightInfoWidget right;
        auto faces = noFaces();
        // Uses index 3, with the faces before it left empty, so both the lookup and the file
        // number must follow the ID. x + width is the edge just past the face, unlike
        // QRect::right(), which is the last pixel inside and is used for the corner check below.
        setFace(faces[3], 30, 1, face.x(), face.y(), face.x() + face.width(), face.y() + face.height());
        // The frame alone in a buffer of its size, so reading past it is seen.
        auto pixels = frame(64, 48);
        // Called directly, this writes the file before it returns, so the test needs no wait on
        // the writer. The result tells whether there was anything to write.
        QCOMPARE(right.GetImageByID(3, faces.data(), pixels.data(), 64, 48), !taken.isEmpty());
        if (taken.isEmpty()) {
            QVERIFY(!QFile::exists(cutOut(3)));
            return;
        }
        const QImage cut(cutOut(3));
        QCOMPARE(cut.size(), taken.size());
        QCOMPARE(cut.pixel(0, 0), cutOutColour(taken.left(), taken.top()));
        QCOMPARE(cut.pixel(cut.width() - 1, cut.height() - 1), cutOutColour(taken.right(), taken.bottom()));
    }

    void largerFramesAreRefused_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("taken");
        // Both limits are reached at once here; the next two rows exceed one of them by a single
        // pixel each.
        QTest::newRow("largest") << 4096 << 2048 << true;
        QTest::newRow("too wide") << 4097 << 2048 << false;
        QTest::newRow("too high") << 4096 << 2049 << false;
        QTest::newRow("negative width") << -64 << 48 << false;
        QTest::newRow("negative height") << 64 << -48 << false;
    }
    void largerFramesAreRefused()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, taken);
        CAiFaceRightInfoWidget right;
        right.resize(300, 110);
        QueuedSpy fed(CGlobalLogic::Instance(), &CGlobalLogic::emitSetAiFaceInfo);
        auto faces = noFaces();
        // Puts a 16 x 12 face in the bottom right corner, so its last pixel is the frame's very
        // last, (4095, 2047) for the largest frame. A frame that was not copied whole would show
        // there.
        setFace(faces[0], 30, 1, width - 16, height - 12, width, height);
        // Negative sizes are raised to 1 so that the buffer can be built; SetInfo still gets the
        // original values.
        auto pixels = frame(qMax(width, 1), qMax(height, 1));
        QCOMPARE(right.SetInfo(1, faces.data(), pixels.data(), width, height, 1), taken);
        if (!taken)
            return;
        QTRY_COMPARE_WITH_TIMEOUT(right.listWidget()->count(), 1, 10000);
        // Arguments 3 and 4 of the signal are width and height, after the count and the two
        // pointers.
        QCOMPARE(fed.first().at(3).toInt(), width);
        QCOMPARE(fed.first().at(4).toInt(), height);
        QVERIFY(ThreadJoin::wait(right.cutOutWriter())); // the file is written beside the window
        QCOMPARE(QImage(cutOut(0)).pixel(15, 11), cutOutColour(width - 1, height - 1));
    }

    void setInfoWithoutPixelsIsRefused()
    {
        CAiFaceRightInfoWidget right;
        auto faces = noFaces();
        // Each call leaves out one pointer and keeps the other, so a check for only one of them
        // would fail here.
        QVERIFY(!right.SetInfo(1, faces.data(), nullptr, 64, 48, 1));
        auto pixels = frame(64, 48);
        QVERIFY(!right.SetInfo(1, nullptr, pixels.data(), 64, 48, 1));
    }

    // What a list reads is what the display thread sent, even when new faces
    // came in between.
    void deliveredFacesAreNotOverwritten()
    {
        std::atomic<int> sent{0};
        CAiFaceRightInfoWidget right;
        right.resize(300, 220);
        QObject guard;
        // A direct connection runs the counter in the display thread at the moment of sending. A
        // queued one would wait for the event loop, which the loop below does not run. guard is
        // declared after sent, so it goes first and takes the connection with it.
        connect(CGlobalLogic::Instance(), &CGlobalLogic::emitSetAiFaceInfo, &guard,
                [&sent](int, Kestrin_AIFaceInfo_CV_Face *, unsigned char *, int, int) { ++sent; },
                Qt::DirectConnection);
        auto faces = noFaces();
        auto pixels = frame(64, 48);
        setFace(faces[0], 30, 1);
        QVERIFY(right.SetInfo(1, faces.data(), pixels.data(), 64, 48, 1));
        // The thread has sent the first face; the GUI thread has not had it.
        QDeadlineTimer deadline(10000);
        // msleep runs no events, so the first delivery stays in the queue while the second face is
        // handed over. A wait that ran events would deliver it and lose the case under test.
        while (sent.load() == 0 && !deadline.hasExpired())
            QThread::msleep(1);
        QCOMPARE(sent.load(), 1);
        // Reuses the same array on purpose. If the queued delivery pointed at storage that this
        // call overwrites, 40 would appear in place of 30.
        setFace(faces[0], 40, 0);
        QVERIFY(right.SetInfo(1, faces.data(), pixels.data(), 64, 48, 1));

        QTRY_COMPARE_WITH_TIMEOUT(right.listWidget()->count(), 2, 10000);
        QCOMPARE(texts(right.listWidget()), (QStringList{"Female 40", "Male 30"}));
    }

    // A GUI thread that takes the deliveries straight from its queue, before
    // its event loop has been woken (as a busy one does), reads each
    // hand-over only after the display thread made it whole: the thread
    // sanitizer sees no unordered access, and both lists show every face.
    void handOversTakenStraightFromTheQueue()
    {
        CAiFaceLeftInfoWidget left;
        CAiFaceRightInfoWidget right;
        right.resize(300, 220);
        auto faces = noFaces();
        auto pixels = frame(64, 48);
        for (const int age : {30, 41, 52}) {
            // Odd ages are men, so 30, 41 and 52 give Female, Male, Female and neighbouring rounds
            // differ in both parts of the text.
            const int male = age % 2;
            setFace(faces[0], age, male);
            QVERIFY(right.SetInfo(1, faces.data(), pixels.data(), 64, 48, 1));
            // The left list must hold this age alone, as each feed replaces its content, while the
            // right one keeps older faces below the newest. value(0) of an empty list is an empty
            // string, so this is false until a row exists.
            const auto shown = [&] {
                const QString sex = QLatin1String(male ? "Male" : "Female");
                const QString top = QStringLiteral("%1 %2").arg(sex).arg(age);
                return texts(left.listWidget()) == QStringList{QString::number(age)}
                       && texts(right.listWidget()).value(0) == top;
            };
            QDeadlineTimer deadline(10000);
            while (!shown() && !deadline.hasExpired()) {
                // Delivers what is already queued without entering the event loop, so the delivery
                // can be taken before any wake-up.
                QCoreApplication::sendPostedEvents();
                QThread::msleep(1);
            }
            QVERIFY2(shown(), qPrintable(texts(left.listWidget()).join(',') + " / "
                                         + texts(right.listWidget()).join(',')));
        }
        QCOMPARE(texts(right.listWidget()), (QStringList{"Female 52", "Male 41"}));
        QVERIFY(ThreadJoin::wait(right.cutOutWriter()));
    }

    // Stopping the display thread, as the list does when it goes, waits
    // until the thread has ended, however long it takes.
    void stoppingWaitsForTheDisplayThread()
    {
        std::atomic<bool> inside{false};
        std::atomic<bool> returned{false};
        CAiFaceLeftInfoWidget left;
        auto *right = new CAiFaceRightInfoWidget;
        QObject guard;
        // Holds the display thread inside its own signal for 400 ms. returned is set last, so it
        // is still false if stopping comes back before the thread is through.
        connect(CGlobalLogic::Instance(), &CGlobalLogic::emitSetAiFaceInfo, &guard,
                [&](int, Kestrin_AIFaceInfo_CV_Face *, unsigned char *, int, int) {
                    inside = true;
                    QThread::msleep(400);
                    returned = true;
                },
                Qt::DirectConnection);
        auto faces = noFaces();
        setFace(faces[0], 30, 1);
        auto pixels = frame(64, 48);
        QVERIFY(right->SetInfo(1, faces.data(), pixels.data(), 64, 48, 1));
        QDeadlineTimer deadline(10000);
        // Stopping must begin while the thread is in the slot; otherwise the test would pass
        // without any waiting.
        while (!inside.load() && !deadline.hasExpired())
            QThread::msleep(1);
        QVERIFY(inside.load());
        right->StopShowAiFaceInfoThread();
        QVERIFY(returned.load());
        delete right;
        // The delivery still queued for the other list reads a copy that
        // outlives the list that sent it.
        QTRY_COMPARE_WITH_TIMEOUT(left.listWidget()->count(), 1, 10000);
        QCOMPARE(texts(left.listWidget()), QStringList{QStringLiteral("30")});
    }

    // Under the shipped style sheet the lists and the tip show their pictures.
    void shippedLook()
    {
        // The link makes the skin folder beside the program appear under the world's path, which
        // is the path given to applyShippedSkin.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            m_world.path() + QStringLiteral("/skin")));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), QStringLiteral("default")).isEmpty());

        QWidget window;
        auto *left = new CAiFaceLeftInfoWidget(&window);
        auto *right = new CAiFaceRightInfoWidget(&window);
        left->setGeometry(0, 0, 300, 220);
        right->setGeometry(300, 0, 200, 220);
        window.resize(500, 220);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto faces = noFaces();
        setFace(faces[0], 30, 1, 0, 0, 64, 48);
        setFace(faces[1], 25, 0, 0, 0, 64, 48);
        faces[1].attr.smiling = 1;
        auto pixels = frame(64, 48);
        feed(2, faces, pixels, 64, 48);
        // The left list keeps the order of the feed, the right one reverses it.
        QCOMPARE(texts(left->listWidget()), (QStringList{"30", "25"}));
        QCOMPARE(texts(right->listWidget()), (QStringList{"Female 25", "Male 30"}));
        // The icons are painted: many colours where each first item stands.
        for (QListWidget *list : {left->listWidget(), right->listWidget()}) {
            // Grabs just the first item's area and counts distinct colours. A plain background or
            // a missing icon would give few, while a picture gives more than 20.
            const QRect itemRect = list->visualItemRect(list->item(0));
            QVERIFY(!itemRect.isEmpty());
            const QImage shot = list->viewport()->grab(itemRect).toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    colours.insert(shot.pixel(x, y));
            QVERIFY2(colours.size() > 20, qPrintable(list->parent()->metaObject()->className()));
        }

        CAIFaceTipWidget *tip = new CAIFaceTipWidget(0, 1);
        QPointer<CAIFaceTipWidget> guard(tip);
        // A tip of type 1 starts without its age label, so the visible label checked below is the
        // result of this call.
        tip->setFaceInfo(0, 1, 0, 0, 30, 0, 0);
        tip->show();
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        QCOMPARE(tip->size(), QSize(112, 80));
        // The mask cuts the corner (0, 0) out of the window and keeps the centre, which for 112 x
        // 80 is (56, 40).
        QVERIFY(!tip->mask().isEmpty());
        QVERIFY(!tip->mask().contains(QPoint(0, 0)));
        QVERIFY(tip->mask().contains(QPoint(56, 40)));
        QVERIFY(!tip->closeButton()->icon().isNull());
        QVERIFY(tip->faceLabel()->geometry().right() < tip->ageLabel()->geometry().left());
        QCOMPARE(tip->ageLabel()->text(), QStringLiteral("30"));
        QVERIFY(tip->ageLabel()->isVisible());
        // Closing deletes the tip, but not within this call, so the guarded pointer is polled
        // until it turns null.
        tip->close();
        QTRY_VERIFY(guard.isNull());
    }
};

ZORVIK_TEST(tst_CAiFaceLists)

} // namespace tst_caifacelists_cpp
#include "tst_caifacelists.moc"
