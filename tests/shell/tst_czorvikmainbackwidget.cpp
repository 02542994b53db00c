/*
 * Resizes a frameless window by its edges with synthesised mouse events and checks region codes,
 * cursor shapes and the resulting geometry. makeWindow() writes the minimum sizes to config.ini in
 * the directory set up by init() and only then builds the window. A drag goes through dragFrom():
 * a hover that sets the current region, a press, then moves measured from the press point, with no
 * release at the end. The window stores its size when it is destroyed, so cleanup() has to destroy
 * it before lifting the directory override.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/czorvikmainbackwidget.h"

#include <QTemporaryDir>
#include <QTest>

namespace tst_czorvikmainbackwidget_cpp {

class tst_CZorvikMainBackWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Sole owner of the window. The raw pointers handed out by makeWindow() are invalid once this
    // is reset, which destructionStoresTheSize() does in mid-test.
    std::unique_ptr<CZorvikMainBackWidget> m_window;

    // Writes to the directory that init() made the program directory. A failed open ends only this
    // helper, not the calling test.
    void writeConfig(const QByteArray &content)
    {
        QFile f(m_dir->path() + "/config.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // 400 x 300 at (100, 100); the stored minimum width is 300, the window's
    // own minimum none, so only the left-edge check limits a drag.
    CZorvikMainBackWidget *makeWindow()
    {
        writeConfig("[GUI]\nminimizewidth=300\nminimizeheight=100\n");
        m_window = std::make_unique<CZorvikMainBackWidget>(nullptr, Qt::FramelessWindowHint);
        // Qt does not deliver moves without a held button to a widget that lacks mouse tracking,
        // even when they are sent with sendEvent(). Without this line the hover steps would not
        // reach the window.
        m_window->setMouseTracking(true);
        m_window->setGeometry(100, 100, 400, 300);
        m_window->show();
        return m_window.get();
    }

    static void sendMouse(QWidget *w, QEvent::Type type, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons held)
    {
        // Dragging the left edge shifts the window's origin, so the local position is derived
        // again from the global one for every event.
        QMouseEvent event(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    // Hover to the grip, press, then move through the offsets in turn.
    static void dragFrom(QWidget *w, QPoint local, const QList<QPoint> &offsets)
    {
        // Fixed once for the whole drag: the offsets count from this point, not from the previous
        // step.
        const QPoint start = w->mapToGlobal(local);
        // No button is held here, so this is a plain hover. It lets the window work out the region
        // under the pointer before the press arrives.
        sendMouse(w, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        sendMouse(w, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        for (const QPoint &offset : offsets)
            sendMouse(w, QEvent::MouseMove, start + offset, Qt::NoButton, Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
    }
    void cleanup()
    {
        // Destroying the window writes its size to the settings, so this must happen while they
        // still point at the temporary directory.
        m_window.reset();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    // The window is 400 x 300, so local coordinates run to 399 and 299. Codes 2 to 5 are the edges
    // and 6 to 9 the corners. The left grip covers x = 0 to 3: the rows at 3 and 4 pin that limit,
    // and (3, 3), which lies in both the left and the top grip, must count as the corner.
    void regionUnderPointer_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("region");
        QTest::addColumn<int>("cursor");
        QTest::newRow("inside") << QPoint(200, 150) << 0 << int(Qt::ArrowCursor);
        QTest::newRow("left edge") << QPoint(1, 150) << 2 << int(Qt::SizeHorCursor);
        QTest::newRow("left edge, inclusive end") << QPoint(3, 150) << 2 << int(Qt::SizeHorCursor);
        QTest::newRow("right edge") << QPoint(398, 150) << 3 << int(Qt::SizeHorCursor);
        QTest::newRow("top edge") << QPoint(200, 0) << 4 << int(Qt::SizeVerCursor);
        QTest::newRow("bottom edge") << QPoint(200, 298) << 5 << int(Qt::SizeVerCursor);
        QTest::newRow("top-left") << QPoint(0, 0) << 6 << int(Qt::SizeFDiagCursor);
        QTest::newRow("corner wins at (3, 3)") << QPoint(3, 3) << 6 << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left") << QPoint(1, 299) << 7 << int(Qt::SizeBDiagCursor);
        QTest::newRow("top-right") << QPoint(399, 1) << 8 << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-right") << QPoint(399, 299) << 9 << int(Qt::SizeFDiagCursor);
        QTest::newRow("just inside the grip") << QPoint(4, 150) << 0 << int(Qt::ArrowCursor);
    }
    void regionUnderPointer()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, region);
        QFETCH(int, cursor);
        CZorvikMainBackWidget *w = makeWindow();
        // The region is checked twice, first by asking for it directly and then through a real
        // hover event, which must also set the matching cursor.
        QCOMPARE(w->IsInRegularRect(pos), region);
        sendMouse(w, QEvent::MouseMove, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton);
        QCOMPARE(w->currentRegion(), region);
        QCOMPARE(int(w->cursor().shape()), cursor);
    }

    void cursorOfRegion_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<int>("cursor");
        // Region 1 has its own cursor, although no row of regionUnderPointer_data() produces it.
        // Region 10, beyond the corner codes, falls back to the arrow.
        QTest::newRow("1") << 1 << int(Qt::SizeAllCursor);
        QTest::newRow("0") << 0 << int(Qt::ArrowCursor);
        QTest::newRow("10") << 10 << int(Qt::ArrowCursor);
    }
    void cursorOfRegion()
    {
        QFETCH(int, region);
        QFETCH(int, cursor);
        CZorvikMainBackWidget *w = makeWindow();
        w->setCursorType(region);
        QCOMPARE(int(w->cursor().shape()), cursor);
    }

    void dragResizes_data()
    {
        QTest::addColumn<QPoint>("grip");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRect>("geometry");
        // An edge follows one axis only: the width grows by 50 to 450 and the vertical 40 is
        // ignored.
        QTest::newRow("right edge") << QPoint(398, 150) << QPoint(50, 40) << QRect(100, 100, 450, 300);
        QTest::newRow("bottom edge") << QPoint(200, 298) << QPoint(50, 40) << QRect(100, 100, 400, 340);
        QTest::newRow("bottom-right") << QPoint(399, 299) << QPoint(50, 40) << QRect(100, 100, 450, 340);
        // Moving the left edge changes both position and width, so that the right edge stays put:
        // x goes from 100 to 50 and the width from 400 to 450, leaving the right side at 500.
        QTest::newRow("left edge") << QPoint(1, 150) << QPoint(-50, 40) << QRect(50, 100, 450, 300);
        // Here the left edge moves inwards, giving x = 130 and a width of 370, while the bottom
        // edge adds 40 to the height.
        QTest::newRow("bottom-left") << QPoint(1, 299) << QPoint(30, 40) << QRect(130, 100, 370, 340);
        QTest::newRow("top edge does nothing") << QPoint(200, 0) << QPoint(30, -40) << QRect(100, 100, 400, 300);
        QTest::newRow("top-right does nothing") << QPoint(399, 0) << QPoint(30, -40) << QRect(100, 100, 400, 300);
        QTest::newRow("inside does nothing") << QPoint(200, 150) << QPoint(30, 40) << QRect(100, 100, 400, 300);
    }
    void dragResizes()
    {
        QFETCH(QPoint, grip);
        QFETCH(QPoint, offset);
        QFETCH(QRect, geometry);
        CZorvikMainBackWidget *w = makeWindow();
        // Two half steps: every accepted step moves the reference point.
        dragFrom(w, grip, {offset / 2, offset});
        // For the right edge the steps are 25 and then 50 from the press point. Since the
        // reference moves along, the second adds only 25 and the width ends at 450; with a fixed
        // reference it would reach 475.
        QCOMPARE(w->geometry(), geometry);
    }

    void leftEdgeRefusesStepsBelowTheStoredMinimum()
    {
        CZorvikMainBackWidget *w = makeWindow();
        QCOMPARE(w->miniSize().width(), 300);
        // 400 - 50 = 350 is still above the stored minimum of 300, so this step is accepted. The
        // button stays down, and the moves below continue the same drag.
        dragFrom(w, QPoint(1, 150), {QPoint(50, 0)});
        QCOMPARE(w->geometry(), QRect(150, 100, 350, 300));

        // 350 - 70 = 280 would fall below 300: refused, reference kept at +50.
        const QPoint start = w->mapToGlobal(QPoint(1, 150)) - QPoint(50, 0);
        sendMouse(w, QEvent::MouseMove, start + QPoint(120, 0), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(w->geometry(), QRect(150, 100, 350, 300));

        // Measured from the last accepted step (+50), not the refused one.
        sendMouse(w, QEvent::MouseMove, start + QPoint(90, 0), Qt::NoButton, Qt::LeftButton);
        // 90 - 50 = 40, so x becomes 150 + 40 = 190 and the width 350 - 40 = 310. Had the refused
        // step at +120 become the reference, the edge would have moved 30 to the left instead.
        QCOMPARE(w->geometry(), QRect(190, 100, 310, 300));
    }

    void bottomLeftKeepsWidthButStillGrows()
    {
        CZorvikMainBackWidget *w = makeWindow();
        dragFrom(w, QPoint(1, 299), {QPoint(150, 20)});
        // 400 - 150 = 250 is below 300, so the horizontal part is refused and both x and width
        // stay. The vertical part is judged separately and still adds 20.
        QCOMPARE(w->geometry(), QRect(100, 100, 400, 320));
    }

    void releaseEndsTheDrag()
    {
        CZorvikMainBackWidget *w = makeWindow();
        dragFrom(w, QPoint(398, 150), {QPoint(10, 0)});
        QVERIFY(w->isResizing());
        // The release happens over the middle of the window, so the region is expected to be 0 and
        // the cursor an arrow afterwards.
        const QPoint end = w->mapToGlobal(QPoint(200, 150));
        sendMouse(w, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!w->isResizing());
        QCOMPARE(w->currentRegion(), 0);
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        sendMouse(w, QEvent::MouseMove, end + QPoint(40, 0), Qt::NoButton, Qt::NoButton);
        // Still the 410 reached by the drag: a move after the release must not add its 40.
        QCOMPARE(w->size(), QSize(410, 300));
    }

    void rightButtonStartsNoDrag()
    {
        CZorvikMainBackWidget *w = makeWindow();
        const QPoint start = w->mapToGlobal(QPoint(398, 150));
        // The hover puts the pointer on the right grip first, so only the choice of button can
        // keep the drag from starting.
        sendMouse(w, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        sendMouse(w, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
        QVERIFY(!w->isResizing());
    }

    void destructionStoresTheSize()
    {
        CZorvikMainBackWidget *w = makeWindow();
        w->resize(640, 420);
        // This runs the destructor, which stores the size, and leaves w dangling. The reset in
        // cleanup() then finds an empty pointer and does nothing.
        m_window.reset();
        QCOMPARE(CMainIni::lastSize(), QSize(640, 420));
    }
};

ZORVIK_TEST(tst_CZorvikMainBackWidget)

} // namespace tst_czorvikmainbackwidget_cpp
#include "tst_czorvikmainbackwidget.moc"
