// The pane's inner surface: layout of the drawing surface, the centred
// message, PTZ by mouse, region selection and pane drags.
#include "testregistry.h"

#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/qsubwidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace tst_qsubwidget_cpp {

namespace {
// Height of the title strip that the expected rectangles below are built on; makeSurface() checks
// it against the widget, so a changed strip shows up there first.
constexpr int kStripPx = 22;
constexpr int kRegionWaitMs = 2000;

using Command = QPair<int, int>; // direction, 0 start / 1 stop

// Turns the recorded signals into a plain list, so one comparison covers the directions, the start
// and stop flags, their order and their number.
QList<Command> commands(const QSignalSpy &spy)
{
    QList<Command> list;
    for (const QList<QVariant> &args : spy)
        list << Command(args.at(0).toInt(), args.at(1).toInt());
    return list;
}
} // namespace

// Each test builds its own surface with makeSurface(), sets a state or a mouse function, sends
// mouse events straight to the surface and reads the outcome from its geometry or from signal
// spies.
class tst_QSubWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_host;
    // Not owned here: the surface is a child of m_host and is deleted with it.
    QSubWidget *m_surface = nullptr;

    // Has to run before anything else touches m_surface, which is null between tests. Host and
    // surface get the same size, so positions in the two agree.
    void makeSurface(QSize size)
    {
        m_host = std::make_unique<QWidget>();
        // The 3 is the number the surface reports back in its double click signal;
        // doubleClickAndRightButton() relies on it.
        m_surface = new QSubWidget(m_host.get(), 3);
        m_surface->resize(size);
        m_host->resize(size);
        // Mouse handling works from the geometry the surface was shown with.
        m_host->show();
        QCOMPARE(m_surface->titleHeight(), kStripPx);
    }

private slots:
    void cleanup()
    {
        // Deletes the surface too, as the host's child; the raw pointer is cleared next so that it
        // does not dangle. This runs after each data row, not just after each test function.
        m_host.reset();
        m_surface = nullptr;
    }

    // States 0 and 1 leave the strip's 22 rows free, so 300 - 22 = 278 rows remain; state 2 gives
    // the whole height to the drawing surface. Fractions are cut off, not rounded.
    void drawingSurfaceLayout_data()
    {
        QTest::addColumn<QSize>("surface");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("strip, no aspect") << QSize(400, 300) << 1 << false << 16.0 / 9 << QRect(0, 22, 400, 278);
        // A ratio of 0 means no ratio: the surface fills the room even with aspect keeping
        // switched on.
        QTest::newRow("strip, ratio 0 fills") << QSize(400, 300) << 1 << true << 0.0 << QRect(0, 22, 400, 278);
        // The numbers follow from the full 400 x 300: 400 / (16/9) = 225 rows, starting at (300 -
        // 225) / 2 = 37. The strip then takes 22 rows off the top, giving 37 + 22 = 59 and 225 -
        // 22 = 203.
        QTest::newRow("strip, 16:9 too wide") << QSize(400, 300) << 1 << true << 16.0 / 9 << QRect(0, 59, 400, 203);
        // Here the height below the strip decides: 278 * 4/3 = 370 columns, starting at (640 -
        // 370) / 2 = 135.
        QTest::newRow("strip, 4:3 pillarbox") << QSize(640, 300) << 1 << true << 4.0 / 3 << QRect(135, 22, 370, 278);
        // 300 * 16/9 = 533 columns, starting at (640 - 533) / 2 = 53.
        QTest::newRow("no strip, 16:9 pillarbox") << QSize(640, 300) << 2 << true << 16.0 / 9 << QRect(53, 0, 533, 300);
        QTest::newRow("no strip, 16:9 letterbox") << QSize(400, 300) << 2 << true << 16.0 / 9 << QRect(0, 37, 400, 225);
        QTest::newRow("no strip, no aspect") << QSize(400, 300) << 2 << false << 16.0 / 9 << QRect(0, 0, 400, 300);
        // The strip is hidden when idle, yet its 22 rows stay free, so the drawing surface does
        // not move when state 1 brings the strip in.
        QTest::newRow("idle keeps the strip's room") << QSize(400, 300) << 0 << false << 0.0 << QRect(0, 22, 400, 278);
    }

    void drawingSurfaceLayout()
    {
        QFETCH(QSize, surface);
        QFETCH(int, state);
        QFETCH(bool, keep);
        QFETCH(double, ratio);
        QFETCH(QRect, frame);
        makeSurface(surface);
        m_surface->SetWndStatus(state);
        m_surface->setWndProportionEnable(keep);
        m_surface->setWndProportion(ratio);
        QCOMPARE(m_surface->videoFrame()->geometry(), frame);
        QPoint global;
        // The returned rectangle is relative to the surface, while the point passed in receives
        // the screen position of the frame's top left corner.
        QCOMPARE(m_surface->GetFrameRect(&global), frame);
        QCOMPARE(global, m_surface->videoFrame()->mapToGlobal(QPoint(0, 0)));
    }

    void realRatioFollowsTheStream()
    {
        makeSurface(QSize(640, 300));
        m_surface->SetWndStatus(2);
        m_surface->setWndProportionEnable(true);
        m_surface->setWndRealProportion(16.0 / 9); // remembered, not yet in force
        // Aspect keeping is on, but no ratio was given through setWndProportion(), so the frame
        // still fills the surface.
        QCOMPARE(m_surface->videoFrame()->geometry(), QRect(0, 0, 640, 300));
        m_surface->setWndRealProportionEnable(true);
        QCOMPARE(m_surface->videoFrame()->geometry(), QRect(53, 0, 533, 300));
        m_surface->setWndRealProportion(4.0 / 3);
        // Once enabled, a new stream ratio takes effect at once: 300 * 4/3 = 400 columns, starting
        // at (640 - 400) / 2 = 120.
        QCOMPARE(m_surface->videoFrame()->geometry(), QRect(120, 0, 400, 300));
    }

    void stateDecidesStripAndSurfaceType_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<int>("frameType");
        QTest::newRow("idle") << 0 << false << false << 0;
        QTest::newRow("playing") << 1 << true << true << 0;
        QTest::newRow("playing without strip") << 2 << true << false << 0;
        QTest::newRow("still picture") << 3 << true << false << 1;
    }

    void stateDecidesStripAndSurfaceType()
    {
        QFETCH(int, state);
        QFETCH(bool, playing);
        QFETCH(bool, strip);
        QFETCH(int, frameType);
        makeSurface(QSize(200, 150));
        // Every row starts from the still picture state, whose frame type is 1, so the rows that
        // expect 0 prove that the type is set back and not merely left at its default.
        m_surface->SetWndStatus(3);
        m_surface->SetWndStatus(state);
        QCOMPARE(m_surface->isPlaying(), playing);
        // isHidden() tells the strip's own show or hide state, whether or not its parents are
        // visible.
        QCOMPARE(!m_surface->titleWidget()->isHidden(), strip);
        QCOMPARE(m_surface->videoFrame()->type(), frameType);
        // Activation shows the strip only where the state allows it.
        m_surface->setActive(true, true);
        QCOMPARE(!m_surface->titleWidget()->isHidden(), strip);
    }

    // The sizes fit one point per 25 pixels of width: 400 / 25 = 16 and 100 / 25 = 4. At 24 the
    // division gives 0, which is no valid font size, so 1 is the floor.
    void messageFontSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("points");
        QTest::newRow("400") << 400 << 16;
        QTest::newRow("100") << 100 << 4;
        QTest::newRow("24: at least one point") << 24 << 1;
    }

    void messageFontSize()
    {
        QFETCH(int, width);
        QFETCH(int, points);
        makeSurface(QSize(width, 100));
        QCOMPARE(m_surface->messagePointSize(), points);
        // Painting a narrow surface with a message must not fail.
        m_surface->SetMessage(QStringLiteral("No Video"));
        QVERIFY(!m_host->grab().isNull());
    }

    void messageIsPaintedCentredInWhite()
    {
        makeSurface(QSize(400, 300));
        m_host->resize(400, 300);
        // On a black background, bright pixels in the middle can be put down to the message.
        QImage black(8, 8, QImage::Format_RGB32);
        black.fill(Qt::black);
        m_surface->setBackgroundImage(black);
        const QImage before = m_host->grab().toImage();
        m_surface->SetMessage(QStringLiteral("WWWW"));
        const QImage after = m_host->grab().toImage();
        int white = 0;
        // Scans the 100 x 100 square around the centre (200, 150); over 20 bright pixels are
        // enough, as the exact glyphs depend on the font.
        for (int y = 100; y < 200; ++y)
            for (int x = 150; x < 250; ++x)
                white += qGray(after.pixel(x, y)) > 200 ? 1 : 0;
        QVERIFY(white > 20);
        // A pixel in the corner, far from the text, has to stay as it was: the message does not
        // repaint the background differently.
        QCOMPARE(after.pixel(10, 10), before.pixel(10, 10));
    }

    // Offsets are taken from the centre, with y growing downwards. The dead zone reaches 40 and 30
    // pixels to each side: (230, 170) is 30 and 20 away and still inside, while (300, 160) is 100
    // to the right and counts as right. The axis rows have an offset of 0 in x or y, where a slope
    // could not be divided out.
    void directionOfMouse_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<int>("direction");
        // 400 x 300: centre (200, 150), dead zone 40 x 30.
        QTest::newRow("dead zone") << QPoint(230, 170) << int(QSubWidget::center);
        QTest::newRow("right") << QPoint(300, 160) << int(QSubWidget::goRight);
        QTest::newRow("right down") << QPoint(300, 250) << int(QSubWidget::goRightDown);
        QTest::newRow("down") << QPoint(210, 290) << int(QSubWidget::goDown);
        QTest::newRow("left down") << QPoint(100, 250) << int(QSubWidget::goLeftDown);
        QTest::newRow("left") << QPoint(20, 140) << int(QSubWidget::goLeft);
        QTest::newRow("left up") << QPoint(100, 50) << int(QSubWidget::goLeftUp);
        QTest::newRow("up") << QPoint(190, 5) << int(QSubWidget::goUp);
        QTest::newRow("right up") << QPoint(300, 50) << int(QSubWidget::goRightUp);
        QTest::newRow("axis below") << QPoint(200, 290) << int(QSubWidget::goDown);
        QTest::newRow("axis above") << QPoint(200, 10) << int(QSubWidget::goUp);
        QTest::newRow("axis right") << QPoint(390, 150) << int(QSubWidget::goRight);
    }

    void directionOfMouse()
    {
        QFETCH(QPoint, cursor);
        QFETCH(int, direction);
        makeSurface(QSize(400, 300));
        // Mouse function 1 is PTZ by mouse; 2, used in regionSelection(), is the selection of a
        // region.
        m_surface->RectangleOrSimulate(1);
        QSignalSpy ptz(m_surface, &QSubWidget::sig_sendPtzCommand);
        QTest::mousePress(m_surface, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(m_surface, cursor);
        QTest::mouseRelease(m_surface, Qt::LeftButton, {}, cursor);
        // The press in the centre sends a start with direction 0. Moving to the right then gives
        // (4, 0) and the release (4, 1). Inside the dead zone no further start comes, and the
        // release sends (0, 1).
        QList<Command> expected{Command(0, 0)};
        if (direction != QSubWidget::center)
            expected << Command(direction, 0);
        expected << Command(direction, 1);
        QCOMPARE(commands(ptz), expected);
    }

    void ptzStopsTheLastDirectionBeforeTheNext()
    {
        makeSurface(QSize(400, 300));
        m_surface->RectangleOrSimulate(1);
        QSignalSpy ptz(m_surface, &QSubWidget::sig_sendPtzCommand);
        QSignalSpy drag(m_surface, &QSubWidget::sig_startDrag);
        QTest::mousePress(m_surface, Qt::LeftButton, {}, QPoint(200, 150));
        // Traced: (300, 160) starts 4; (305, 162) is the same direction and sends nothing; (300,
        // 250) stops 4 and starts 8; (210, 290) stops 8 and starts 2; (230, 170) is in the dead
        // zone and only stops 2. The release then sends the stop for direction 0.
        for (const QPoint &p : {QPoint(300, 160), QPoint(305, 162), QPoint(300, 250), QPoint(210, 290), QPoint(230, 170)})
            QTest::mouseMove(m_surface, p);
        QTest::mouseRelease(m_surface, Qt::LeftButton, {}, QPoint(230, 170));
        const QList<Command> expected{Command(0, 0), Command(4, 0), Command(4, 1), Command(8, 0), Command(8, 1),
                                      Command(2, 0), Command(2, 1), Command(0, 1)};
        QCOMPARE(commands(ptz), expected);
        // The moves go far beyond the drag distance, so this shows that PTZ by mouse keeps a pane
        // drag from starting.
        QCOMPARE(drag.count(), 0);
    }

    void ptzLeavingTheSurfaceStops()
    {
        makeSurface(QSize(400, 300));
        m_surface->RectangleOrSimulate(1);
        QSignalSpy ptz(m_surface, &QSubWidget::sig_sendPtzCommand);
        QTest::mousePress(m_surface, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(m_surface, QPoint(390, 150));
        // x = 420 is outside the 400 wide surface. The stop has to come from this move already, so
        // the commands are compared before the button is released.
        QTest::mouseMove(m_surface, QPoint(420, 150));
        QCOMPARE(commands(ptz), (QList<Command>{Command(0, 0), Command(4, 0), Command(4, 1)}));
        QTest::mouseRelease(m_surface, Qt::LeftButton, {}, QPoint(420, 150));
    }

    void withoutAButtonPtzOnlyFollowsTheCursor()
    {
        makeSurface(QSize(400, 300));
        m_surface->RectangleOrSimulate(1);
        QSignalSpy ptz(m_surface, &QSubWidget::sig_sendPtzCommand);
        for (const QPoint &p : {QPoint(300, 160), QPoint(300, 250)}) {
            // Built by hand so that the event carries no button at all, which is what a plain
            // hover looks like.
            QMouseEvent move(QEvent::MouseMove, p, m_surface->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(m_surface, &move);
        }
        QVERIFY(ptz.isEmpty());
        // The direction under the cursor starts with the next press.
        QTest::mousePress(m_surface, Qt::LeftButton, {}, QPoint(300, 250));
        QCOMPARE(commands(ptz), QList<Command>{Command(8, 0)});
        QTest::mouseRelease(m_surface, Qt::LeftButton, {}, QPoint(300, 250));
    }

    // The points are in surface coordinates; the signals report them relative to the drawing
    // surface, 22 rows lower, so (50, 60) arrives as (50, 38). Both ends have to lie on the
    // drawing surface for a region to count.
    void regionSelection_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("selected");
        // Playing with the strip: the drawing surface is at (0, 22), 400 x 278.
        QTest::newRow("rectangle") << QPoint(50, 60) << QPoint(150, 160) << true;
        QTest::newRow("3 x 4 is a click") << QPoint(50, 60) << QPoint(53, 64) << false;
        QTest::newRow("ends on the strip") << QPoint(50, 100) << QPoint(150, 10) << false;
        QTest::newRow("starts on the strip") << QPoint(50, 5) << QPoint(150, 100) << false;
    }

    void regionSelection()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, selected);
        makeSurface(QSize(400, 300));
        m_surface->SetWndStatus(1);
        m_surface->RectangleOrSimulate(2);
        QVERIFY(m_surface->isLocalRange());
        QSignalSpy region(m_surface, &QSubWidget::sig_selectRegion);
        QSignalSpy rectangle(m_surface, &QSubWidget::sig_RectanglePoint);
        QSignalSpy drag(m_surface, &QSubWidget::sig_startDrag);
        QTest::mousePress(m_surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(m_surface, to);
        // The rectangle follows the cursor on the surface's 10 ms timer.
        QVERIFY(rectangle.wait(kRegionWaitMs));
        const QPoint frameOrigin(0, kStripPx);
        // The rectangle follows the cursor even in the rows that end without a region. A start on
        // the strip at (50, 5) is reported as (50, -17).
        QCOMPARE(rectangle.last().at(1).toPoint(), from - frameOrigin);
        QCOMPARE(rectangle.last().at(2).toPoint(), to - frameOrigin);
        // Emptied so that the counts below hold just what the release brings about.
        rectangle.clear();
        QTest::mouseRelease(m_surface, Qt::LeftButton, {}, to);
        // Selecting a region must not start a pane drag as well, though the mouse moves with the
        // left button down.
        QCOMPARE(drag.count(), 0);
        if (!selected) {
            QCOMPARE(region.count(), 0);
            QCOMPARE(rectangle.count(), 0);
            return;
        }
        QCOMPARE(region.count(), 1);
        const QList<QVariant> args = region.takeFirst();
        // The region goes out with the handle of the drawing surface and its size, 400 x (300 -
        // 22) = 278, the frame the two points are relative to.
        QCOMPARE(args.at(0).value<void *>(), m_surface->GetFrameHWND());
        QCOMPARE(args.at(1).toPoint(), from - frameOrigin);
        QCOMPARE(args.at(2).toPoint(), to - frameOrigin);
        QCOMPARE(args.at(3).toInt(), 400);
        QCOMPARE(args.at(4).toInt(), 278);
        // The drawn rectangle is cleared once.
        QCOMPARE(rectangle.count(), 1);
        // Clearing is a rectangle whose two corners are the same point.
        QCOMPARE(rectangle.first().at(1).toPoint(), rectangle.first().at(2).toPoint());
    }

    void paneDragStartsBeyondTheDragDistance()
    {
        makeSurface(QSize(400, 300));
        QSignalSpy drag(m_surface, &QSubWidget::sig_startDrag);
        QSignalSpy active(m_surface, &QSubWidget::action);
        // The distance is an application setting, so the positions are derived from it. With 10, a
        // move to x = 109 does nothing and one to x = 110 starts the drag: reaching the distance
        // is enough.
        const int distance = QApplication::startDragDistance();
        QTest::mousePress(m_surface, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(active.count(), 1);
        QTest::mouseMove(m_surface, QPoint(100 + distance - 1, 100));
        QCOMPARE(drag.count(), 0);
        QTest::mouseMove(m_surface, QPoint(100 + distance, 100));
        QCOMPARE(drag.count(), 1);
        QTest::mouseRelease(m_surface, Qt::LeftButton, {}, QPoint(100 + distance, 100));
        // With the button up, even a long move must not start a second drag.
        QTest::mouseMove(m_surface, QPoint(200, 200));
        QCOMPARE(drag.count(), 1);
    }

    void refreshSwitchesTheMouseFunctionOff()
    {
        makeSurface(QSize(400, 300));
        m_surface->RectangleOrSimulate(1);
        QVERIFY(m_surface->GetAVWndSimulateInfo());
        m_surface->Refresh();
        QVERIFY(!m_surface->GetAVWndSimulateInfo());
        QVERIFY(!m_surface->isLocalRange());
        QSignalSpy ptz(m_surface, &QSubWidget::sig_sendPtzCommand);
        // (300, 160) lies outside the dead zone, so with PTZ by mouse still on this press would
        // send a start.
        QTest::mousePress(m_surface, Qt::LeftButton, {}, QPoint(300, 160));
        QTest::mouseRelease(m_surface, Qt::LeftButton, {}, QPoint(300, 160));
        QVERIFY(ptz.isEmpty());
    }

    void doubleClickAndRightButton()
    {
        makeSurface(QSize(200, 150));
        QSignalSpy dbl(m_surface, &QSubWidget::DoubleClickVideoWidget);
        QSignalSpy right(m_surface, &QSubWidget::sig_rightBtnClick);
        QSignalSpy active(m_surface, &QSubWidget::action);
        QTest::mouseDClick(m_surface, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(dbl.count(), 1);
        // The number given to the constructor in makeSurface().
        QCOMPARE(dbl.first().at(0).toInt(), 3);
        // The signal comes with the press; it is counted before the button is released.
        QTest::mousePress(m_surface, Qt::RightButton, {}, QPoint(50, 50));
        QCOMPARE(right.count(), 1);
        QTest::mouseRelease(m_surface, Qt::RightButton, {}, QPoint(50, 50));
    }
};

ZORVIK_TEST(tst_QSubWidget)

} // namespace tst_qsubwidget_cpp
#include "tst_qsubwidget.moc"
