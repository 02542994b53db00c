/*
 * Checks the geometry and mouse handling behind rule drawing without showing a widget. Free
 * functions turn stored coordinates, which run to 8192 over the picture's width or height, into
 * label pixels and back, and measure, orient and decorate lines. A ShapeEditor built by editorWith
 * is then driven as a mouse would drive it: press decides what is grabbed, move shifts it and
 * reports success, release lets go. That order matters, since a move acts on what the last press
 * took hold of. The expected values are exact and include the truncation, so changed rounding
 * shows up here.
 */
#include "testregistry.h"

#include "devconfig/analysis/ruledrawing.h"
#include "kestrinclient.h"

#include <QTest>

using namespace RuleDrawing;

// Test data columns hold their values as metatypes; this lets regularPolygons_data keep a list of
// corners in one column.
Q_DECLARE_METATYPE(QVector<QPoint>)

namespace {

const QSize kLabel(800, 450);

// The casts are needed because the fields are 16 bits wide and brace initialisation refuses to
// narrow an int variable.
tagKestrin_URP_LINE_S lineOf(int x1, int y1, int x2, int y2)
{
    return {{qint16(x1), qint16(y1)}, {qint16(x2), qint16(y2)}};
}

// An editor of an 800 × 450 label holding a line or a polygon, in pixels.
ShapeEditor editorWith(Mode mode, const QVector<QPointF> &corners, Traits traits = {})
{
    // The corners are set last, by index, once area, mode and count are known. An empty list gives
    // a count of 0, which is enough for testing clampCursor alone.
    ShapeEditor e(traits);
    e.setArea(kLabel);
    e.setMode(mode, corners.size());
    e.setSelectionCount(int(corners.size()));
    for (int i = 0; i < corners.size(); ++i)
        e.setCorner(i, corners.at(i));
    return e;
}

} // namespace

class tst_RuleDrawing : public QObject
{
    Q_OBJECT

private slots:
    void lineEndsAreExactAndCornersTruncate()
    {
        // Line ends: (4000, 0) → (4000, 8000) on 800 × 450, and back unchanged.
        QCOMPARE(linePixel(4000, 800), 390.625);
        // 8000 × 450 / 8192 = 439.453125: line ends keep their fraction, which is why the way back
        // gives exactly 8000.
        QCOMPARE(linePixel(8000, 450), 439.453125);
        QCOMPARE(toNormalised(390.625, 800), 4000);
        QCOMPARE(toNormalised(439.453125, 450), 8000);
        // Corners: whole pixels, each way truncated.
        QCOMPARE(cornerPixel(4001, 800), 390);
        // 4001 × 450 / 8192 = 219.78 is cut to 219, and 219 × 8192 / 450 = 3986.77 to 3986. A
        // corner can therefore drift down by several units in one round trip.
        QCOMPARE(cornerPixel(4001, 450), 219);
        QCOMPARE(toNormalised(390, 800), 3993);
        QCOMPARE(toNormalised(219, 450), 3986);
        // Nothing to divide by: no picture, nothing stored.
        QCOMPARE(toNormalised(100, 0), 0);
    }

    void counts_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        QTest::newRow("negative") << -3 << 0;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("five") << 5 << 5;
        QTest::newRow("eight") << 8 << 8;
        // A stored count may lie outside the range; it is cut to 0 to 8, so it can serve as a loop
        // bound over eight corners.
        QTest::newRow("twelve") << 12 << 8;
    }
    void counts()
    {
        QFETCH(int, stored);
        QFETCH(int, used);
        QCOMPARE(clampedCount(stored), used);
    }

    void pointToLine_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<int>("distance");
        const QPointF top(390.625, 0), bottom(390.625, 439.453125);
        // The gap is 390.625 − 386 = 4.625, cut to 4. The next row has 5.625, cut to 5, which is
        // just too far for a press to grab the line.
        QTest::newRow("vertical, 4 left") << QPointF(386, 200) << top << bottom << 4;
        QTest::newRow("vertical, 5 left") << QPointF(385, 200) << top << bottom << 5;
        QTest::newRow("vertical, 4 right") << QPointF(395, 200) << top << bottom << 4;
        QTest::newRow("beyond the end") << QPointF(390.625, 450) << top << bottom << 10;
        // Past an end the distance is taken to that end. The offsets are 10.625 and 6, whose exact
        // distance is about 12.2; the expected 11 fits cutting the first offset to 10, as the root
        // of 136 is 11.66.
        QTest::newRow("before the start") << QPointF(380, -6) << top << bottom << 11;
        QTest::newRow("level") << QPointF(50, 14) << QPointF(0, 10) << QPointF(100, 10) << 4;
        // Less than a pixel of rise counts as level: the slope is never 0.
        QTest::newRow("almost level") << QPointF(100, 14) << QPointF(10, 10) << QPointF(200, 10.6) << 4;
        // Treated as vertical at x = 100, the gap is 104 − 100 = 4. Measured against the true
        // slanted line it would be about 3.65 and come out as 3.
        QTest::newRow("almost vertical") << QPointF(104, 50) << QPointF(100, 0) << QPointF(100.7, 100) << 4;
        // A slope of one half: an integer slope would be 0.
        QTest::newRow("slope 1/2") << QPointF(50, 30) << QPointF(0, 0) << QPointF(100, 50) << 4;
    }
    void pointToLine()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(int, distance);
        QCOMPARE(RuleDrawing::pointToLine(p, a, b), distance);
    }

    void arrowsPointClockwiseOfTravel()
    {
        // The arrow crosses the line at its middle, (390.625, 219.7265625), reaching 15 px to each
        // side. The two head strokes end 10 px back from the tip and 10 px to either side of the
        // shaft. With y growing downwards, clockwise of a downward line is the viewer's left, so
        // the tip is at 390.625 − 15.
        const Arrow down = arrowOf({390.625, 0}, {390.625, 439.453125});
        QCOMPARE(down.tip, QPointF(375.625, 219.7265625));
        QCOMPARE(down.tail, QPointF(405.625, 219.7265625));
        QCOMPARE(down.head1, QPointF(385.625, 229.7265625));
        QCOMPARE(down.head2, QPointF(385.625, 209.7265625));
        const Arrow up = arrowOf({390.625, 439.453125}, {390.625, 0});
        QCOMPARE(up.tip, QPointF(405.625, 219.7265625));
        // Left to right: the arrow below the line.
        QCOMPARE(arrowOf({0, 100}, {200, 100}).tip, QPointF(100, 115));
    }

    void sides_data()
    {
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("y2");
        QTest::addColumn<bool>("left");
        QTest::newRow("downward") << 4000 << 0 << 4000 << 8000 << true;
        QTest::newRow("upward") << 4000 << 8000 << 4000 << 0 << false;
        // On a level line the y values are equal, so the direction along x has to decide the side.
        QTest::newRow("leftward") << 6000 << 300 << 1000 << 300 << true;
        QTest::newRow("rightward") << 1000 << 300 << 6000 << 300 << false;
        QTest::newRow("down and left") << 6000 << 100 << 1000 << 200 << true;
        QTest::newRow("up and right") << 1000 << 200 << 6000 << 100 << false;
    }
    void sides()
    {
        QFETCH(int, x1);
        QFETCH(int, y1);
        QFETCH(int, x2);
        QFETCH(int, y2);
        QFETCH(bool, left);
        const tagKestrin_URP_LINE_S line = lineOf(x1, y1, x2, y2);
        QCOMPARE(sideOf(line) == Side::L, left);
        // The side it is on changes nothing; the other side swaps the ends,
        // and a second press of the same side changes nothing again.
        for (Side side : {Side::L, Side::R}) {
            tagKestrin_URP_LINE_S oriented = line;
            orient(oriented, side);
            QCOMPARE(sideOf(oriented), side);
            const bool same = (side == Side::L) == left;
            // One X and one Y are compared, so a swap shows on a vertical line through Y and on a
            // level line through X.
            QCOMPARE(oriented.stStartPt.X, qint16(same ? x1 : x2));
            QCOMPARE(oriented.stEndPt.Y, qint16(same ? y2 : y1));
            const tagKestrin_URP_LINE_S once = oriented;
            orient(oriented, side);
            QCOMPARE(std::memcmp(&once, &oriented, sizeof once), 0);
        }
    }

    void regularPolygons_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("base");
        QTest::addColumn<QVector<QPoint>>("corners");
        QTest::newRow("area square") << 4 << kAreaBaseAngle
                                     << QVector<QPoint>{{2930, 1785}, {5050, 1770}, {5060, 4950}, {2940, 4965}};
        // The same four corners as in the area square, but beginning with that list's last one.
        // The order counts, because corners are addressed by index.
        QTest::newRow("object square") << 4 << kObjectBaseAngle
                                       << QVector<QPoint>{{2940, 4965}, {2930, 1785}, {5050, 1770}, {5060, 4950}};
    }
    void regularPolygons()
    {
        QFETCH(int, n);
        QFETCH(int, base);
        QFETCH(QVector<QPoint>, corners);
        QCOMPARE(regularPolygon(n, kLabel, 1.0, base), corners);
        // At another scale and for each allowed number of corners, just the size of the result is
        // checked.
        for (int k = 3; k <= 8; ++k)
            QCOMPARE(regularPolygon(k, kLabel, 1.25, base).size(), k);
    }

    void pressGrabsLineWithinFourPixels()
    {
        ShapeEditor e = editorWith(Mode::Line, {{390.625, 0}, {390.625, 439.453125}});
        // The distance is 4.625, cut to 4, so the line is taken. The move is measured from the
        // press: 406 − 386 = 20, added to both ends with their fractions kept.
        e.press({386, 200});
        QVERIFY(e.shapeGrabbed());
        QVERIFY(e.move({406, 200}));
        QCOMPARE(e.corner(0), QPointF(410.625, 0));
        QCOMPARE(e.corner(1), QPointF(410.625, 439.453125));
        e.release(Qt::LeftButton);

        ShapeEditor far = editorWith(Mode::Line, {{390.625, 0}, {390.625, 439.453125}});
        far.press({385, 200});
        QVERIFY(!far.shapeGrabbed());
        QVERIFY(!far.move({405, 210}));
        QCOMPARE(far.corner(0), QPointF(390.625, 0));
        // A line the record marks as in use everywhere is not picked up.
        ShapeEditor locked = editorWith(Mode::Line, {{390.625, 0}, {390.625, 439.453125}});
        locked.setLineSelectable(false);
        locked.press({390, 200});
        QVERIFY(!locked.shapeGrabbed());
    }

    void highestOverlappingCornerIsGrabbed()
    {
        ShapeEditor e = editorWith(Mode::Area, {{100, 100}, {110, 100}, {300, 300}});
        // The point is 5 px from both corner 0 and corner 1, inside both grip squares; the higher
        // index wins.
        e.press({105, 100});
        QCOMPARE(e.grabbedCorner(), 1);
        // Square edges count: 15 px from the corner still grabs it.
        e.release(Qt::LeftButton);
        e.press({315, 315});
        QCOMPARE(e.grabbedCorner(), 2);
        e.release(Qt::RightButton);
        QCOMPARE(e.grabbedCorner(), -1);
    }

    void cursorClampsToThePicture_data()
    {
        QTest::addColumn<QPointF>("cursor");
        QTest::addColumn<QPointF>("corner");
        // The default margin is 4 px, so the limits are 800 − 4 = 796 to the right and 450 − 4 =
        // 446 at the bottom.
        QTest::newRow("beyond the right") << QPointF(900, 100) << QPointF(796, 100);
        QTest::newRow("negative x") << QPointF(-30, 100) << QPointF(4, 100);
        QTest::newRow("below") << QPointF(100, 470) << QPointF(100, 446);
        // The top rows of the picture are reachable.
        QTest::newRow("near the top") << QPointF(100, 10) << QPointF(100, 10);
    }
    void cursorClampsToThePicture()
    {
        QFETCH(QPointF, cursor);
        QFETCH(QPointF, corner);
        ShapeEditor e = editorWith(Mode::Area, {{200, 200}, {300, 200}, {300, 300}});
        e.press({200, 200});
        QVERIFY(e.move(cursor));
        QCOMPARE(e.corner(0), corner);
        // The grip follows its corner as a 30 px square centred on it, and may stick out of the
        // picture.
        QCOMPARE(e.grips().at(0), QRectF(corner.x() - 15, corner.y() - 15, 30, 30));
    }

    void humanoidMarginIsUnscaled()
    {
        Traits scaled;
        scaled.scale = 1.25;
        scaled.negativeClamp = scaled.insideShift = 5;
        Traits humanoid = scaled;
        humanoid.negativeClamp = humanoid.insideShift = 4;
        // The far limit comes from the scaled height: 450 × 1.25 − 5 = 557.5. The near limit is
        // the negative clamp as given, with no scaling.
        QCOMPARE(editorWith(Mode::Area, {}, scaled).clampCursor({-1, 900}), QPointF(5, 557.5));
        QCOMPARE(editorWith(Mode::Area, {}, humanoid).clampCursor({-1, -1}), QPointF(4, 4));
    }

    void wholeDragStopsAtTheFirstCornerLeaving()
    {
        ShapeEditor e = editorWith(Mode::Area, {{400, 100}, {780, 100}, {500, 300}});
        // The point lies inside the triangle and more than 15 px from each corner, so the press
        // takes the whole shape and not a grip.
        e.press({550, 160});
        QVERIFY(e.shapeGrabbed());
        // Corners are moved one after another in index order. The first that would leave ends the
        // drag: move returns false, the grab is dropped, and corners already moved are not put
        // back.
        QVERIFY(!e.move({570, 160}));
        // Corner 0 moved, corner 1 would leave (780 + 20 + 4 > 800), 2 stayed.
        QCOMPARE(e.corner(0), QPointF(420, 100));
        QCOMPARE(e.corner(1), QPointF(780, 100));
        QCOMPARE(e.corner(2), QPointF(500, 300));
        QVERIFY(!e.shapeGrabbed());
    }

    void outlineClosesAndStopsAtRepeats()
    {
        QVector<QPointF> eight;
        for (int i = 0; i < 8; ++i)
            eight << QPointF(100 + 20 * i, 100 + (i % 2) * 30);
        const QVector<QLineF> closed = editorWith(Mode::Area, eight).outline();
        QCOMPARE(closed.size(), 8);
        QCOMPARE(closed.last(), QLineF(eight.last(), eight.first()));
        // Three corners, the third repeated in the next entry: two edges.
        ShapeEditor repeated = editorWith(Mode::Area, {{10, 10}, {50, 10}, {0, 0}});
        // A closed triangle would have three edges; the repeat leaves one fewer.
        QCOMPARE(repeated.outline().size(), 2);
        QCOMPARE(editorWith(Mode::Line, {{1, 2}, {3, 4}}).outline(), QVector<QLineF>{QLineF(1, 2, 3, 4)});
    }
};

// The class has Q_OBJECT in a source file, so the moc output is included below, after the full
// class definition it needs.
ZORVIK_TEST(tst_RuleDrawing)
#include "tst_ruledrawing.moc"
