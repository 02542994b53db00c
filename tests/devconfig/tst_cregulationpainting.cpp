/*
 * Drives the rule dialog with mouse input and signals, then checks what it draws and what it hands
 * back, often byte for byte. A helper builds a rule over patterned bytes, load() or
 * openWithPicture() passes it in, clicks and drags act on the buttons or the label, and copy() or
 * confirm() reads the result. Device coordinates use a scale of 8192 across the 800 x 450 label,
 * so expected values appear either in device units or in label pixels. Every test gets a fresh
 * fixture and dialog, and a rule is loaded before its picture is announced.
 */
#include "pageharness.h"
#include "ruledialogfixture.h"
#include "testregistry.h"

#include "devconfig/analysis/cregulationpainting.h"
#include "devconfig/analysis/cruledrawinglabel.h"

#include <QBitmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_cregulationpainting_cpp {

using namespace ZorvikTest;

namespace {

// Taken from the struct itself, so it follows the layout if fields before the line change. The
// line is four 16-bit values, so the start point fills the first 4 bytes from here and the end
// point the next 4.
constexpr int kLineStart = int(offsetof(tagKestrin_PEA_RULE_S, stTripwireRulePara.astLines[0].stLine));
// Offset and length of the corner array in the rule: 32 bytes at 4 bytes a corner is room for
// eight. These are plain numbers, unlike kLineStart, and must be kept in step with the struct by
// hand.
constexpr ByteRange kCorners{52, 32};

// Recognisable bytes everywhere; a rule of the given mode that a device
// could send, its other fields left with those bytes.
tagKestrin_PEA_RULE_S patterned(bool tripwire)
{
    // Left uninitialised on purpose of the loop below, which writes every byte, padding included.
    // That makes whole-struct byte comparisons meaningful.
    tagKestrin_PEA_RULE_S r;
    auto *bytes = reinterpret_cast<unsigned char *>(&r);
    // The step of 7 is odd, so the pattern only repeats after 256 bytes and neighbouring bytes
    // always differ. A field that is shifted, zeroed or copied from the wrong place therefore
    // shows up in a comparison.
    for (size_t i = 0; i < sizeof r; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    // Exactly one of the two modes is on. The fields set after this get definite values because
    // pattern bytes would be meaningless there as flags or a mode.
    r.iPerimeterEnable = tripwire ? 0 : 1;
    r.iTripWireEnable = tripwire ? 1 : 0;
    r.stPerimeterRulePara.iMode = 1;
    r.stTripwireRulePara.astLines[0].iIsDoubleDirection = 0;
    r.stTripwireRulePara.astLines[3].iValid = 0;
    return r;
}

// Coordinates are narrowed to 16 bits, so callers must stay within -32768 to 32767. The order of
// the two points matters: it decides which side the direction arrow is on.
tagKestrin_PEA_RULE_S tripwire(int x1, int y1, int x2, int y2, int doubleDirection = 0)
{
    tagKestrin_PEA_RULE_S r = patterned(true);
    r.stTripwireRulePara.astLines[0].iIsDoubleDirection = doubleDirection;
    r.stTripwireRulePara.astLines[0].stLine = {{qint16(x1), qint16(y1)}, {qint16(x2), qint16(y2)}};
    return r;
}

// The count is separate from the list so that a test can state a count that disagrees with the
// corners given. Corners beyond the list keep their pattern bytes, and the list must not be longer
// than the eight places in the array.
tagKestrin_PEA_RULE_S area(int count, const QVector<QPoint> &corners)
{
    tagKestrin_PEA_RULE_S r = patterned(false);
    r.stPerimeterRulePara.stLimitPara.stBoundary.iBoundaryPtNum = count;
    for (int i = 0; i < corners.size(); ++i)
        r.stPerimeterRulePara.stLimitPara.stBoundary.astBoundaryPts[i] = {qint16(corners[i].x()),
                                                                           qint16(corners[i].y())};
    return r;
}

// Start x, start y, end x, end y, returned by value so the result outlives the rule it was read
// from.
QVector<int> lineOf(const tagKestrin_PEA_RULE_S *r)
{
    const tagKestrin_URP_LINE_S &l = r->stTripwireRulePara.astLines[0].stLine;
    return {l.stStartPt.X, l.stStartPt.Y, l.stEndPt.X, l.stEndPt.Y};
}

// The stored count may be out of range, as in cornerCountsOutOfRange, so it is clamped before it
// is used as a loop bound on the array.
QVector<QPoint> cornersOf(const tagKestrin_PEA_RULE_S *r)
{
    const tagKestrin_URP_PERIMETER_LIMIT_BOUNDARY_S &b = r->stPerimeterRulePara.stLimitPara.stBoundary;
    QVector<QPoint> out;
    for (int i = 0; i < RuleDrawing::clampedCount(b.iBoundaryPtNum); ++i)
        out << QPoint(b.astBoundaryPts[i].X, b.astBoundaryPts[i].Y);
    return out;
}

// True when some pixel within 2 px of `at` has the colour.
bool colourNear(const QImage &image, QPoint at, const QColor &colour)
{
    // Looks at a 5 x 5 square, which absorbs rounding of fractional positions such as 390.625. The
    // colour must match exactly, so a blended edge pixel does not count. Points should lie at
    // least 2 px inside the image.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (image.pixelColor(at + QPoint(dx, dy)) == colour)
                return true;
    return false;
}

} // namespace

// init() builds the fixture before the dialog and cleanup() removes the dialog first, so a dialog
// never outlives the fixture whose picture files it works with. Since this happens around each
// data row too, no shape or picture carries over between rows.
class tst_CRegulationPainting : public QObject
{
    Q_OBJECT
    RuleDialogFixture m_f;
    std::unique_ptr<CRegulationPainting> m_dialog;

    // Yields null when no child has that name and type, so a renamed widget shows up as a null
    // pointer in the test that uses it.
    template <typename T>
    T *child(const char *name)
    {
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    // The temporary strings behind qPrintable live until the whole expression ends, which covers
    // the lookup in child().
    QToolButton *tool(int i) { return child<QToolButton>(qPrintable(QStringLiteral("toolButton_%1").arg(i))); }
    CRegulationPaintMyLabel *label() { return m_dialog->label(); }
    // Read again after each click: the tests rely on it showing a button's effect at once, without
    // OK being pressed.
    const tagKestrin_PEA_RULE_S *copy() { return m_dialog->regulation(); }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Passes the rule without a picture, which is enough for the tests that press buttons and read
    // copy(). Dragging needs openWithPicture(), since the label takes up the shape when its
    // picture comes.
    void load(const tagKestrin_PEA_RULE_S &rule) { m_dialog->setGainDataValue(&rule); }
    void openWithPicture(const tagKestrin_PEA_RULE_S &rule)
    {
        m_dialog->setGainDataValue(&rule);
        m_dialog->show();
        emit m_dialog->updateCapturePic(m_f.picture());
        // A failure here is recorded but only leaves this helper; the calling test carries on with
        // its next line.
        QVERIFY(label()->hasPicture());
    }
    // OK in a modal run, as the user presses it; the copy OK handed over.
    QByteArray confirm(const std::function<void()> &user = {})
    {
        // The callback, if given, acts as the user while the dialog is running modally. An empty
        // array means the run was not accepted, which is why several tests check for that before
        // they compare bytes.
        const bool accepted = RuleDialogFixture::confirm(m_dialog.get(), &CRegulationPainting::getStrRulePea, user);
        return accepted ? bytesOf(*copy()) : QByteArray();
    }

private slots:
    void init()
    {
        m_f.setUp();
        m_dialog = std::make_unique<CRegulationPainting>();
    }
    void cleanup()
    {
        m_dialog.reset();
        m_f.tearDown();
    }

    void form()
    {
        QCOMPARE(m_dialog->objectName(), QString("BoxDialog_RregulationPainting"));
        QCOMPARE(m_dialog->windowTitle(), QString("CRegulationPainting"));
        QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(m_dialog->size(), QSize(820, 680));
        QCOMPARE(label()->size(), QSize(800, 450));
        QCOMPARE(tool(7)->size(), QSize(48, 48));
        QCOMPARE(tool(7)->iconSize(), QSize(48, 48));
        const auto common = m_dialog->findChildren<QPushButton *>("CommonToolButton");
        QCOMPARE(common.size(), 2);
        QCOMPARE(common.at(0)->text(), QString("OK"));
        QCOMPARE(common.at(0)->size(), QSize(75, 25));
        // Centred by the constructor, and showing does not move it.
        const QRect screen = m_dialog->screen()->geometry();
        const QPoint centre(screen.x() + (screen.width() - 820) / 2, screen.y() + (screen.height() - 680) / 2);
        QCOMPARE(m_dialog->pos(), centre);
        // The offset of (30, 20) makes the next check telling: if showing centred the dialog
        // again, the position would jump back.
        m_dialog->move(centre + QPoint(30, 20));
        m_dialog->show();
        QCOMPARE(m_dialog->pos(), centre + QPoint(30, 20));
        // The very corner lies outside the window mask while a point 10 px in lies inside it, so
        // the dialog has cut corners.
        QVERIFY(!m_dialog->mask().contains(QPoint(0, 0)));
        QVERIFY(m_dialog->mask().contains(QPoint(10, 10)));
    }

    void dragsByFreeSpotsOnly()
    {
        m_dialog->show();
        const QPoint start = m_dialog->pos();
        // The bottom margin: no child there.
        QTest::mousePress(m_dialog.get(), Qt::LeftButton, {}, QPoint(400, 670));
        // The pointer goes from (400, 670) to (450, 690), so the dialog should follow by (50, 20).
        // By the time of the release the same local point is another 50 and 20 px further on the
        // screen, so the expected position also shows that releasing does not move the dialog.
        QTest::mouseMove(m_dialog.get(), QPoint(450, 690));
        QTest::mouseRelease(m_dialog.get(), Qt::LeftButton, {}, QPoint(450, 690));
        QCOMPARE(m_dialog->pos(), start + QPoint(50, 20));
        // The picture never drags the dialog.
        const QPoint moved = m_dialog->pos();
        QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(label(), QPoint(260, 240));
        QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(260, 240));
        QCOMPARE(m_dialog->pos(), moved);
    }

    void tripwireIsDrawnAndReadBack()
    {
        // A vertical line running down. 4000 * 800 / 8192 gives x = 390.625 and 8000 * 450 / 8192
        // gives y = 439.453125. The arrow starts at the middle, y = 219.7265625, and its tip is 15
        // px to the left, at 375.625.
        const tagKestrin_PEA_RULE_S rule = tripwire(4000, 0, 4000, 8000);
        openWithPicture(rule);
        const RuleDrawing::ShapeEditor &e = label()->editor();
        QCOMPARE(e.corner(0), QPointF(390.625, 0));
        QCOMPARE(e.corner(1), QPointF(390.625, 439.453125));
        QCOMPARE(e.arrows().size(), 1);
        QCOMPARE(e.arrows().at(0).tip, QPointF(375.625, 219.7265625));
        const QImage shot = label()->grab().toImage();
        // A point far from the line still has the picture's own grey, so the shape is drawn over
        // the picture and does not replace it.
        QCOMPARE(shot.pixelColor(100, 100), RuleDialogFixture::kPictureGrey);
        QVERIFY(colourNear(shot, QPoint(390, 100), RuleDialogFixture::kBlue));
        QVERIFY(colourNear(shot, QPoint(380, 219), RuleDialogFixture::kYellow));
        // The head on the left of the line.
        QVERIFY(colourNear(shot, QPoint(381, 225), RuleDialogFixture::kYellow));
        QVERIFY(!colourNear(shot, QPoint(400, 225), RuleDialogFixture::kYellow));
        // Nothing was dragged, so OK has to return the whole rule, pattern bytes included.
        QCOMPARE(confirm(), bytesOf(rule));
    }

    void swappedEndsPutTheArrowRight()
    {
        // The same line with its ends exchanged. The tip moves to the other side, 390.625 + 15 =
        // 405.625, so the order of the points carries the direction and must survive loading,
        // drawing and OK.
        const tagKestrin_PEA_RULE_S rule = tripwire(4000, 8000, 4000, 0);
        openWithPicture(rule);
        QCOMPARE(label()->editor().arrows().at(0).tip, QPointF(405.625, 219.7265625));
        const QImage shot = label()->grab().toImage();
        QVERIFY(colourNear(shot, QPoint(400, 225), RuleDialogFixture::kYellow));
        QVERIFY(!colourNear(shot, QPoint(381, 225), RuleDialogFixture::kYellow));
        QCOMPARE(confirm(), bytesOf(rule));
    }

    void lineDirections()
    {
        // No line: loading tells R (not downward), whose default runs upward.
        load(tripwire(0, 0, 0, 0));
        m_dialog->show();
        QCOMPARE(lineOf(copy()), QVector<int>({4000, 8000, 4000, 0}));
        click(tool(1));
        QCOMPARE(lineOf(copy()), QVector<int>({4000, 0, 4000, 8000}));
        // A second press of the same direction must change nothing; a button that merely swapped
        // the ends would turn the line upward here.
        click(tool(1));
        QCOMPARE(lineOf(copy()), QVector<int>({4000, 0, 4000, 8000}));
        click(tool(2));
        QCOMPARE(lineOf(copy()), QVector<int>({4000, 8000, 4000, 0}));
        // The two-way button leaves the ends as they are and only sets the flag.
        click(tool(3));
        QCOMPARE(lineOf(copy()), QVector<int>({4000, 8000, 4000, 0}));
        QCOMPARE(copy()->stTripwireRulePara.astLines[0].iIsDoubleDirection, 1);

        // Both ways, no line: the downward default.
        load(tripwire(0, 0, 0, 0, 1));
        QCOMPARE(lineOf(copy()), QVector<int>({4000, 0, 4000, 8000}));

        // From an area rule without a line, "Cordon" applies L.
        load(area(4, {}));
        QVERIFY(tool(7)->isVisible() && !tool(1)->isVisible());
        // area() leaves pattern bytes in the line, and those would count as a line the device had
        // sent. Zeroing it gives the case of no line, in which the default has to be supplied.
        tagKestrin_PEA_RULE_S noLine = area(4, {});
        noLine.stTripwireRulePara.astLines[0].stLine = {};
        m_dialog->setGainDataValue(&noLine);
        click(child<QRadioButton>("radioButtonCordon"));
        QVERIFY(tool(1)->isVisible() && !tool(7)->isVisible());
        QCOMPARE(copy()->iTripWireEnable, 1);
        QCOMPARE(copy()->iPerimeterEnable, 0);
        QCOMPARE(lineOf(copy()), QVector<int>({4000, 0, 4000, 8000}));
    }

    void draggedEndsSurviveADirection()
    {
        openWithPicture(tripwire(4000, 0, 4000, 8000));
        // A press on the end's square, a drag to (500, 300).
        QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(391, 430));
        QTest::mouseMove(label(), QPoint(500, 300));
        QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(500, 300));
        click(tool(2));
        // Upward now: the dragged end first.
        QCOMPARE(lineOf(copy()), QVector<int>({5120, 5461, 4000, 0}));
    }

    void linePickedUpWithinFourPixels_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("moves");
        // The line is at x = 390.625, so the real distances are 4.625 and 4.375 px for the rows
        // that pick it up, 5.625 and 5.375 px for those that do not.
        QTest::newRow("4 px left") << 386 << true;
        QTest::newRow("5 px left") << 385 << false;
        QTest::newRow("4 px right") << 395 << true;
        QTest::newRow("5 px right") << 396 << false;
    }
    void linePickedUpWithinFourPixels()
    {
        QFETCH(int, x);
        QFETCH(bool, moves);
        openWithPicture(tripwire(4000, 0, 4000, 8000));
        // Height 200 is far from both ends, so the press can only take the line as a whole.
        QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(x, 200));
        QTest::mouseMove(label(), QPoint(x + 40, 200));
        QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(x + 40, 200));
        QCOMPARE(label()->editor().corner(0).x(), moves ? 430.625 : 390.625);
        // A shift of 40 px gives 430.625, and 430.625 * 8192 / 800 = 4409.6, which is cut to 4409,
        // not rounded up. The heights stay at 0 and 8000 because the drag is purely sideways.
        const QVector<int> expected = moves ? QVector<int>{4409, 0, 4409, 8000} : QVector<int>{4000, 0, 4000, 8000};
        QCOMPARE(lineOf(reinterpret_cast<const tagKestrin_PEA_RULE_S *>(confirm().constData())), expected);
    }

    void cornersReachTheWholePicture()
    {
        // The label sits 40 px down the dialog; its top rows are still reachable.
        openWithPicture(area(4, {{1024, 2048}, {4096, 2048}, {4096, 6144}, {1024, 6144}}));
        const QPoint corner = label()->editor().corner(0).toPoint();
        QTest::mousePress(label(), Qt::LeftButton, {}, corner);
        QTest::mouseMove(label(), QPoint(100, 10));
        QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(label()->editor().corner(0), QPointF(100, 10));
        QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(100, 10));
        QTest::mouseMove(label(), QPoint(900, 10));
        QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(900, 10));
        // The pointer went to x = 900 on a label 800 px wide. The corner stops at 796, 4 px short
        // of the right edge, while its height is still taken from the pointer.
        QCOMPARE(label()->editor().corner(0), QPointF(796, 10));
    }

    // A shape dragged as a whole past the top or the left edge stops there:
    // what OK hands over lies within the picture, as it was before.
    void wholeDragStopsAtTheTopAndLeft_data()
    {
        QTest::addColumn<bool>("line");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("by");
        // The area's left edge is at 1024 * 800 / 8192 = 100 px, so a shift of -102 would put it
        // at -2. The line at 100 is at about 9.8 px and would end just below 0 after -10. The
        // upward rows start from 0 and would end at -2.
        QTest::newRow("area left") << false << QPoint(200, 100) << QPoint(-102, 0);
        QTest::newRow("area up") << false << QPoint(200, 100) << QPoint(0, -2);
        QTest::newRow("line left") << true << QPoint(10, 200) << QPoint(-10, 0);
        QTest::newRow("line up") << true << QPoint(10, 200) << QPoint(0, -2);
    }
    void wholeDragStopsAtTheTopAndLeft()
    {
        QFETCH(bool, line);
        QFETCH(QPoint, press);
        QFETCH(QPoint, by);
        const tagKestrin_PEA_RULE_S rule =
            line ? tripwire(100, 0, 100, 8000) : area(4, {{1024, 0}, {4096, 0}, {4096, 4096}, {1024, 4096}});
        openWithPicture(rule);
        const QByteArray after = confirm([&] {
            QTest::mousePress(label(), Qt::LeftButton, {}, press);
            QTest::mouseMove(label(), press + by);
            QTest::mouseRelease(label(), Qt::LeftButton, {}, press + by);
        });
        QVERIFY(!after.isEmpty());
        // With no ranges listed, no byte may differ. A drag that would cross the edge therefore
        // leaves the shape where it was; it is not moved part of the way up to the edge.
        const QString changed = changedOutside(bytesOf(rule), after, {});
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
    }

    // A shape not moved goes back exactly as the device sent it, however the
    // picture maps onto the label and however often OK is pressed.
    void untouchedOkGivesTheShapeBack_data() { RuleDialogFixture::addShapesOffThePixels(); }
    void untouchedOkGivesTheShapeBack()
    {
        QFETCH(bool, isLine);
        QFETCH(QVector<QPoint>, points);
        // Line rows need two points, start and end; area rows use as many corners as they list.
        const tagKestrin_PEA_RULE_S rule = isLine ? tripwire(points[0].x(), points[0].y(), points[1].x(), points[1].y())
                                                : area(int(points.size()), points);
        openWithPicture(rule);
        const QByteArray after = confirm();
        QCOMPARE(changedOutside(bytesOf(rule), after, {}), QString());
        // The page hands the rule back at the next opening: OK again.
        openWithPicture(recordOf<tagKestrin_PEA_RULE_S>(after));
        // Going through pixels and back can lose a unit, since the conversion cuts fractions. The
        // second round starts from the first result, so a loss that builds up with each OK would
        // show here.
        QCOMPARE(changedOutside(bytesOf(rule), confirm(), {}), QString());
    }

    // A dragged corner is read from its new place; the others keep the
    // device's values.
    void movedCornerIsConvertedTheOthersKept()
    {
        const tagKestrin_PEA_RULE_S rule = area(4, {{100, 100}, {4001, 4001}, {32767, 9000}, {-100, 4096}});
        openWithPicture(rule);
        const QByteArray after = confirm([&] {
            // Corner 1, at 4001, 4001, is drawn at about (390.7, 219.8). Corners 2 and 3 lie
            // outside the label, as 32767 is about 3200 px across and -100 is about -10 px, and
            // they still have to come back unchanged.
            QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(390, 219));
            QTest::mouseMove(label(), QPoint(200, 100));
            QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(200, 100));
        });
        QCOMPARE(cornersOf(reinterpret_cast<const tagKestrin_PEA_RULE_S *>(after.constData())),
                 QVector<QPoint>({{100, 100}, {2048, 1820}, {32767, 9000}, {-100, 4096}}));
        // Corner 1 starts 4 bytes into the corner array and is 4 bytes long, so it is the one
        // place allowed to differ. Its new value is 200 * 10.24 = 2048 and 100 * 8192 / 450 =
        // 1820.4, cut to 1820.
        QCOMPARE(changedOutside(bytesOf(rule), after, {{kCorners.offset + 4, 4}}), QString());
    }

    void alertAreaAndLoadedCorners()
    {
        load(tripwire(4000, 0, 4000, 8000));
        m_dialog->show();
        // The tripwire rule has pattern bytes where corners and count belong, and that count is
        // far above eight. Choosing the area still has to give the default four corners.
        click(child<QRadioButton>("radioButtonalertArea"));
        QCOMPARE(copy()->iPerimeterEnable, 1);
        QCOMPARE(copy()->iTripWireEnable, 0);
        QCOMPARE(cornersOf(copy()), QVector<QPoint>({{2930, 1785}, {5050, 1770}, {5060, 4950}, {2940, 4965}}));

        // A loaded pentagon comes back by its own count after another shape.
        const QVector<QPoint> five{{1000, 1000}, {3000, 900}, {3500, 3000}, {2000, 4000}, {800, 3000}};
        load(area(5, five));
        QCOMPARE(cornersOf(copy()), five);
        // The four-cornered shape must not overwrite the loaded pentagon, since the next button is
        // expected to bring back those same five corners and not a default.
        click(tool(5));
        QCOMPARE(cornersOf(copy()).size(), 4);
        click(tool(6));
        QCOMPARE(cornersOf(copy()), five);
    }

    void okInTripwireModeTakesOnlyTheLine()
    {
        const tagKestrin_PEA_RULE_S rule = tripwire(4000, 0, 4000, 8000);
        openWithPicture(rule);
        const QByteArray after = confirm([&] {
            QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(391, 2));
            QTest::mouseMove(label(), QPoint(200, 100));
            QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(200, 100));
        });
        QVERIFY(!after.isEmpty());
        // Bytes 16 to 83 end with the last corner, 52 + 32 = 84, and include the count at 48.
        // Dragging a line must leave this part of the rule alone.
        QCOMPARE(after.mid(16, 68), bytesOf(rule).mid(16, 68));
        QCOMPARE(valueAt<qint16>(after, kLineStart), qint16(2048));
        // Only the start point's 4 bytes may change: its x becomes 200 * 8192 / 800 = 2048, and
        // the end that was not dragged keeps its values.
        QCOMPARE(changedOutside(bytesOf(rule), after, {{kLineStart, 4}}), QString());
    }

    void cornerCountsOutOfRange_data()
    {
        QTest::addColumn<int>("count");
        // One count above the eight corners that fit, and one below zero.
        QTest::newRow("12") << 12;
        QTest::newRow("-3") << -3;
    }
    void cornerCountsOutOfRange()
    {
        QFETCH(int, count);
        const tagKestrin_PEA_RULE_S rule = area(count, {{1024, 0}, {2048, 4096}, {1024, 4096}});
        openWithPicture(rule);
        QCOMPARE(label()->editor().sideCount(), RuleDrawing::clampedCount(count));
        const QByteArray after = confirm();
        QVERIFY(!after.isEmpty());
        // The editor works with the clamped count, but the rule has to go back with the count the
        // device sent. The corner bytes are the only ones allowed to differ in this test.
        QCOMPARE(intAt(after, 48), count);
        QCOMPARE(changedOutside(bytesOf(rule), after, {kCorners}), QString());
    }

    void pictureThatDoesNotLoad()
    {
        const tagKestrin_PEA_RULE_S rule = area(4, {{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 3000}});
        m_dialog->setGainDataValue(&rule);
        QFile junk(m_f.path("junk.bmp"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        // Closed before the signal so that the text is on disk when the dialog tries to read it.
        // The file exists but holds no image; the second signal names a file that does not exist.
        junk.close();
        emit m_dialog->updateCapturePic(junk.fileName());
        emit m_dialog->updateCapturePic(m_f.path("missing.bmp"));
        QVERIFY(!label()->hasPicture());
        QVERIFY(label()->pictureFile().isEmpty());
        QCOMPARE(confirm(), bytesOf(rule));
    }

    // After Cancel the label holds nothing of the next rule until its
    // picture comes: OK then keeps the loaded shape, not an earlier one.
    void okBeforeThePictureKeepsTheLoadedShape()
    {
        openWithPicture(area(4, {{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 3000}}));
        RuleDialogFixture::runModal(m_dialog.get(), [&] {
            // Index 1 is Cancel; form() shows that index 0 is OK.
            QTest::mouseClick(m_dialog->findChildren<QPushButton *>("CommonToolButton").at(1), Qt::LeftButton);
        });
        const tagKestrin_PEA_RULE_S next = area(3, {{5000, 5000}, {7000, 5000}, {6000, 7000}});
        m_dialog->setGainDataValue(&next);
        QCOMPARE(confirm(), bytesOf(next));
        // Changes the mode as well as the shape, so neither the earlier area nor its mode may leak
        // into the line.
        const tagKestrin_PEA_RULE_S line = tripwire(100, 200, 300, 400);
        m_dialog->setGainDataValue(&line);
        QCOMPARE(confirm(), bytesOf(line));
    }

    void pictureFilesAreTheLabels()
    {
        const QString first = m_f.picture();
        const QString second = m_f.picture();
        load(tripwire(4000, 0, 4000, 8000));
        emit m_dialog->updateCapturePic(first);
        QVERIFY(QFile::exists(first));
        // Two calls of picture() have to give two different files. Taking the second one deletes
        // the first, so a caller must not rely on a picture file once a newer one has been
        // announced.
        emit m_dialog->updateCapturePic(second);
        QVERIFY(!QFile::exists(first));
        QVERIFY(QFile::exists(second));
        // Destroying the dialog removes the last file. The reset in cleanup() then finds an empty
        // pointer and does nothing.
        m_dialog.reset();
        QVERIFY(!QFile::exists(second));
    }
};

ZORVIK_TEST(tst_CRegulationPainting)

} // namespace tst_cregulationpainting_cpp
#include "tst_cregulationpainting.moc"
