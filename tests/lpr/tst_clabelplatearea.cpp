/*
 * Checks the widget on which a detection area, a level gate line and sample plates are edited over
 * a picture. Records hold positions on a scale of 8192 across the widget's width and height, and
 * the tests compare the pixels they map to, the part picked under the mouse, the limits a drag
 * meets and the record written back. Nearly all tests start from one record, loaded through
 * editor(), and move the mouse with hover() and drag(). The picture is made once, before the first
 * test, and shared by them.
 */
#include "testregistry.h"

#include "lpr/clabelplatearea.h"
#include "records/platedetect.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

namespace tst_clabelplatearea_cpp {

class tst_CLabelPlateArea : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_picture; // 1920 x 1080

    // Area (leftX, topY, width, height) and a level gate line at lineY, in
    // device values; plate widths 160 and 100.
    static tagKestrin_PlateDetectCfg record(int leftX, int topY, int width, int height, int lineY, int maxWidth = 160)
    {
        // Fields not set here stay zero. The line runs the full width of the area, from leftX to
        // leftX + width, with both ends at lineY.
        tagKestrin_PlateDetectCfg c{};
        c.astLpRect[0] = tagKestrin_RECT_S{leftX, topY, width, height};
        c.stGateSplitLine = tagKestrin_LprGateSplitLine{leftX, lineY, leftX + width, lineY};
        c.iMaxWidth = maxWidth;
        c.iMinWidth = 100;
        return c;
    }

    // Callers mostly pass a temporary that is gone after the call, so the widget has to take what
    // it needs from the record during InitData.
    std::unique_ptr<CLabelPlateArea> editor(const tagKestrin_PlateDetectCfg &c)
    {
        auto e = std::make_unique<CLabelPlateArea>();
        // The height of 200 deliberately does not fit the picture: at 640 wide, 1920 x 1080 needs
        // 640 * 1080 / 1920 = 360, which InitData has to set.
        e->resize(640, 200);
        e->InitData(&c, m_picture);
        e->show(); // mouse moves reach shown widgets only
        return e;
    }

    // Hover to pick the part under the mouse, then drag it by (dx, dy) in
    // single-pixel steps.
    // Presses apart in time: one row's press is no double click with the last.
    static constexpr int kPressApartMs = 2000;

    // The mouse comes from elsewhere: a move to where it already is is no move.
    static void hover(CLabelPlateArea *e, QPoint at)
    {
        // (5, 5) lies well outside the area and line the tests use, so the second move is a real
        // one and nothing stays picked from before.
        QTest::mouseMove(e, QPoint(5, 5));
        QTest::mouseMove(e, at);
    }

    // Single-pixel steps matter at the limits: the edge follows up to the last allowed pixel,
    // where one big jump would be refused as a whole.
    static void drag(CLabelPlateArea *e, QPoint from, QPoint by)
    {
        hover(e, from);
        QTest::mousePress(e, Qt::LeftButton, {}, from, kPressApartMs);
        // The longer axis sets the number of steps and the other is scaled to it: (20, 20) gives
        // 20 diagonal steps, (0, -60) gives 60 upward ones. The last step lands exactly on from +
        // by.
        const int steps = std::max(std::abs(by.x()), std::abs(by.y()));
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(e, from + QPoint(by.x() * i / steps, by.y() * i / steps));
        QTest::mouseRelease(e, Qt::LeftButton, {}, from + by);
    }

private slots:
    void initTestCase()
    {
        // The directory must exist before the picture is saved; both last as long as the test
        // object, which removes them when it is destroyed.
        QVERIFY(m_dir.isValid());
        m_picture = m_dir.filePath(QStringLiteral("snap.png"));
        QImage image(1920, 1080, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QVERIFY(image.save(m_picture));
    }

    void pictureSizesTheEditorAndTheShapes()
    {
        // Worked through: x 4096 * 640 / 8192 = 320 and y 2048 * 360 / 8192 = 90 for the start,
        // 6144 on both axes giving (480, 270) for the end. The expected plates are half their
        // recorded widths, 160 to 80 and 100 to 50, and a third of that high, rounded down to 26
        // and 16.
        const auto e = editor(record(4096, 2048, 2048, 4096, 5120));
        QCOMPARE(e->size(), QSize(640, 360));
        QVERIFY(e->hasPicture());
        QCOMPARE(e->areaStart(), QPoint(320, 90));
        QCOMPARE(e->areaEnd(), QPoint(480, 270));
        QCOMPARE(e->maxPlateSize(), QSize(80, 26));
        QCOMPARE(e->minPlateSize(), QSize(50, 16));
        // The largest plate stands on the middle of the line.
        QCOMPARE(e->lineStart(), QPoint(320, 225));
        // The line's middle is (320 + 480) / 2 = 400, so a plate 80 wide begins 40 to the left;
        // its bottom is on the line, its top 26 above.
        QCOMPARE(e->maxPlateStart(), QPoint(400 - 40, 225 - 26));
        QCOMPARE(e->maxPlateEnd(), QPoint(440, 225));
    }

    void unloadablePictureKeepsTheSize()
    {
        CLabelPlateArea e;
        // Already the size the picture would give, so the area maps to the same pixels as with it.
        e.resize(640, 360);
        const tagKestrin_PlateDetectCfg c = record(4096, 2048, 2048, 4096, 5120);
        e.InitData(&c, m_dir.filePath(QStringLiteral("missing.png")));
        QCOMPARE(e.size(), QSize(640, 360));
        QVERIFY(!e.hasPicture());
        QCOMPARE(e.areaStart(), QPoint(320, 90));
        // No size at all: nothing is divided by it.
        CLabelPlateArea empty;
        empty.resize(0, 0);
        empty.InitData(&c, QString());
        tagKestrin_PlateDetectCfg out{};
        empty.getAreaConfig(&out);
        // Pixels of a widget without size cannot be scaled back to 4096, so the value has to come
        // from the record it was given.
        QCOMPARE(out.astLpRect[0].leftX, 4096);
    }

    // The points lie on the edges or a pixel or two off them, to fix how far each part can be
    // picked. Corners are tried where two edges meet, and the line inside the area.
    void hitTests_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("direction");
        // Area (320, 90) - (480, 270); line at y 225 from x 320 to 480.
        QTest::newRow("top-left corner") << QPoint(321, 91) << int(PlateMoveDirection_LeftTop);
        QTest::newRow("bottom-right corner") << QPoint(480, 272) << int(PlateMoveDirection_RightBottom);
        QTest::newRow("bottom-left corner") << QPoint(318, 270) << int(PlateMoveDirection_LeftBottom);
        QTest::newRow("top-right corner") << QPoint(480, 89) << int(PlateMoveDirection_RightTop);
        QTest::newRow("left edge") << QPoint(319, 150) << int(PlateMoveDirection_Left);
        QTest::newRow("right edge") << QPoint(482, 150) << int(PlateMoveDirection_Right);
        QTest::newRow("top edge") << QPoint(400, 92) << int(PlateMoveDirection_Top);
        QTest::newRow("bottom edge") << QPoint(400, 269) << int(PlateMoveDirection_Bottom);
        QTest::newRow("line") << QPoint(400, 226) << int(PlateMoveDirection_InLine);
        // x 320 is on the left edge as well, so this row fixes that the line wins over the edge
        // there.
        QTest::newRow("line end") << QPoint(320, 224) << int(PlateMoveDirection_InLine);
        QTest::newRow("inside") << QPoint(400, 150) << int(PlateMoveDirection_Null);
        QTest::newRow("outside") << QPoint(100, 100) << int(PlateMoveDirection_Null);
        // Two pixels left of the edge is too far for the edge, though the bottom-left corner row
        // above is picked at the same x.
        QTest::newRow("left of the edge band") << QPoint(318, 150) << int(PlateMoveDirection_Null);
    }
    void hitTests()
    {
        QFETCH(QPoint, point);
        QFETCH(int, direction);
        const auto e = editor(record(4096, 2048, 2048, 4096, 5120));
        // No button is pressed: the move alone has to pick the part, which a later press then
        // drags.
        hover(e.get(), point);
        QCOMPARE(e->hoverDirection(), direction);
    }

    // Limits are strict. Pulling the left edge in by 100 would reach 420, but at 400 the area
    // would be just 80 wide, as wide as the largest plate, so the edge stops at 399 with 81 left.
    void dragSteps_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QPoint>("areaStart");
        QTest::addColumn<QPoint>("areaEnd");
        QTest::addColumn<int>("lineY");
        // Area (320, 90) - (480, 270), 160 wide; the largest plate 80 x 26.
        QTest::newRow("left edge out") << QPoint(320, 150) << QPoint(-40, 0) << QPoint(280, 90) << QPoint(480, 270) << 225;
        // Stops while the area would be no wider than the largest plate.
        QTest::newRow("left edge to 80 wide") << QPoint(320, 150) << QPoint(100, 0) << QPoint(399, 90) << QPoint(480, 270)
                                              << 225;
        QTest::newRow("right edge in") << QPoint(480, 150) << QPoint(-30, 0) << QPoint(320, 90) << QPoint(450, 270) << 225;
        // The top stays above the largest plate (its top at 199).
        QTest::newRow("top edge down") << QPoint(400, 90) << QPoint(0, 150) << QPoint(320, 198) << QPoint(480, 270) << 225;
        // The bottom edge may pass the line: it ends at 210 while the line stays at 225.
        QTest::newRow("bottom edge up past the line")
            << QPoint(400, 270) << QPoint(0, -60) << QPoint(320, 90) << QPoint(480, 210) << 225;
        QTest::newRow("corner") << QPoint(480, 270) << QPoint(20, 20) << QPoint(320, 90) << QPoint(500, 290) << 225;
        // The line keeps the largest plate below the top and stays above
        // the bottom.
        QTest::newRow("line up") << QPoint(400, 225) << QPoint(0, -150) << QPoint(320, 90) << QPoint(480, 270) << 117;
        // Moving down by 80 would put the line at 305; it stops at 269, one above the bottom at
        // 270. In the row before it stops at 117, where the plate's top, 117 - 26 = 91, is still
        // one below the area's top.
        QTest::newRow("line down") << QPoint(400, 225) << QPoint(0, 80) << QPoint(320, 90) << QPoint(480, 270) << 269;
    }
    void dragSteps()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, by);
        QFETCH(QPoint, areaStart);
        QFETCH(QPoint, areaEnd);
        QFETCH(int, lineY);
        // A new editor for each row, so that no row starts from the shape the last one left.
        const auto e = editor(record(4096, 2048, 2048, 4096, 5120));
        drag(e.get(), from, by);
        QCOMPARE(e->areaStart(), areaStart);
        QCOMPARE(e->areaEnd(), areaEnd);
        QCOMPARE(e->lineStart().y(), lineY);
        QCOMPARE(e->lineEnd().y(), lineY);
        // The line's ends follow the area's sides, the plate its middle.
        QCOMPARE(e->lineStart().x(), areaStart.x());
        QCOMPARE(e->lineEnd().x(), areaEnd.x());
        QCOMPARE(e->maxPlateEnd().y(), lineY);
    }

    // Uses one large move instead of drag(), whose small steps would never ask for so much at
    // once. The refused move must not shift the point that distances are counted from: were it
    // 450, the move to 330 would count as -120 and put the edge at 200.
    void refusedDistanceCountsAgain()
    {
        const auto e = editor(record(4096, 2048, 2048, 4096, 5120));
        hover(e.get(), QPoint(320, 150));
        QTest::mousePress(e.get(), Qt::LeftButton, {}, QPoint(320, 150), kPressApartMs);
        QTest::mouseMove(e.get(), QPoint(450, 150)); // would leave 30: refused
        QCOMPARE(e->areaStart().x(), 320);
        QTest::mouseMove(e.get(), QPoint(330, 150)); // 10 from the last accepted point
        QCOMPARE(e->areaStart().x(), 330);
        QTest::mouseRelease(e.get(), Qt::LeftButton, {}, QPoint(330, 150));
    }

    void areaConfigWritesOnlyAreaAndLine()
    {
        tagKestrin_PlateDetectCfg c = record(4096, 2048, 2048, 4096, 5120);
        // Values in the fields around the area and line, all different from the filler below, so
        // that copying the whole record would show.
        c.iDefaultL = 4;
        c.iDefaultP = 6;
        c.chPlateType = 0x2a;
        c.iSceneMode = 3;
        const auto e = editor(c);

        // Untouched, the values go back as they came.
        QByteArray out(int(sizeof c), '\x5a');
        auto *rec = reinterpret_cast<tagKestrin_PlateDetectCfg *>(out.data());
        e->getAreaConfig(rec);
        // Bytes 16 to 47 are the area and the line; everything outside them has to keep the filler
        // 0x5a, as checked after the drag.
        QCOMPARE(out.mid(16, 32), QByteArray(reinterpret_cast<const char *>(&c), int(sizeof c)).mid(16, 32));

        // The left edge goes from 320 to 256, which leaves a width of 480 - 256 = 224.
        drag(e.get(), QPoint(320, 150), QPoint(-64, 0));
        out.fill('\x5a');
        e->getAreaConfig(rec);
        QCOMPARE(out.left(16), QByteArray(16, '\x5a'));
        QCOMPARE(out.mid(48), QByteArray(int(sizeof c) - 48, '\x5a'));
        // Integer division rounds down: 256 * 8192 / 640 is 3276 and 224 * 8192 / 640 is 2867.
        QCOMPARE(rec->astLpRect[0].leftX, 256 * 8192 / 640);
        QCOMPARE(rec->astLpRect[0].width, 224 * 8192 / 640);
        QCOMPARE(rec->astLpRect[0].topY, 2048);
        QCOMPARE(rec->stGateSplitLine.iLeftX, 256 * 8192 / 640);
        // The right end stays at 6144; adding the rounded left and width instead would give 6143.
        QCOMPARE(rec->stGateSplitLine.iRightX, 4096 + 2048);
        QCOMPARE(rec->stGateSplitLine.iLeftY, 5120);
    }

    void nullRecordChangesNothing()
    {
        const auto e = editor(record(4096, 2048, 2048, 4096, 5120));
        // Neither the missing record nor the empty path may undo what the first InitData loaded,
        // so both the area and the size set by the picture are checked.
        e->InitData(nullptr, QString());
        QCOMPARE(e->areaStart(), QPoint(320, 90));
        QCOMPARE(e->size(), QSize(640, 360));
    }
};

ZORVIK_TEST(tst_CLabelPlateArea)

} // namespace tst_clabelplatearea_cpp
#include "tst_clabelplatearea.moc"
