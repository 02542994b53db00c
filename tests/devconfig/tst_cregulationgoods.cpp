/*
 * Drives the dialog that edits a goods rule by drawing a polygon on a camera picture, and checks
 * the record it hands back. The records are filled with a byte pattern first, so a comparison over
 * the whole structure reveals any byte the dialog changes without being asked. A test opens the
 * dialog with a rule, waits for the picture where it needs one, drags corners or picks a shape,
 * and confirms. The picture is taken over on a later turn of the event loop, so tests have to wait
 * for it before they touch the label.
 */
#include "pageharness.h"
#include "ruledialogfixture.h"
#include "testregistry.h"

#include "devconfig/analysis/cregulationgoods.h"
#include "devconfig/analysis/cruledrawinglabel.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_cregulationgoods_cpp {

using namespace ZorvikTest;

namespace {

// Byte offset of the first stranded goods corner within the rule. Saved rules are held as byte
// arrays, so single coordinates are read by offset: X here and Y two bytes later.
constexpr int kStranded = int(offsetof(tagKestrin_OSC_RULE_S, stObjAbandumRulePara.astSpclRgs[0].stOscRg.astPoint));
constexpr int kNoParking = int(offsetof(tagKestrin_OSC_RULE_S, stNoParkingRulePara.astSpclRgs[0].stOscRg.astPoint));
constexpr int kPointBytes = 32;

// Returns a reference to the first region of a rule block, so callers can change the polygon in
// place as well as read it.
tagKestrin_URP_POLYGON_REGION_S &regionOf(tagKestrin_URP_OSC_RULE_PARA_S &block)
{
    return block.astSpclRgs[0].stOscRg;
}

// Recognisable bytes everywhere; the kinds enabled as given, goods
// stranded's polygon of `count` points as given.
tagKestrin_OSC_RULE_S rule(bool stranded, bool stolen, bool parking, int count, const QVector<QPoint> &points)
{
    tagKestrin_OSC_RULE_S r;
    auto *bytes = reinterpret_cast<unsigned char *>(&r);
    // Must come before the named fields, as it overwrites the whole record. Since 11 is odd, 256
    // neighbouring bytes all differ, so shifted data shows up as well as cleared data.
    for (size_t i = 0; i < sizeof r; ++i)
        bytes[i] = static_cast<unsigned char>(i * 11 + 5);
    r.iAbandumEnable = stranded;
    r.iStolenEnable = stolen;
    r.iNoParkingEnable = parking;
    tagKestrin_URP_POLYGON_REGION_S &region = regionOf(r.stObjAbandumRulePara);
    // The count is set apart from the list of points, so that a test can claim more corners than
    // it stores. The points themselves have to fit the array.
    region.iPointNum = count;
    for (int i = 0; i < points.size(); ++i)
        region.astPoint[i] = {qint16(points[i].x()), qint16(points[i].y())};
    // The pattern would leave a meaningless count here, and some tests open the dialog on this
    // polygon.
    regionOf(r.stNoParkingRulePara).iPointNum = 4;
    return r;
}

// The count comes from the record and may be larger than the array, so it is clamped before it
// limits the loop.
QVector<QPoint> pointsOf(const tagKestrin_URP_POLYGON_REGION_S &region)
{
    QVector<QPoint> out;
    for (int i = 0; i < RuleDrawing::clampedCount(region.iPointNum); ++i)
        out << QPoint(region.astPoint[i].X, region.astPoint[i].Y);
    return out;
}

// Corners a 800 × 450 label shows and reads back exactly.
const QVector<QPoint> kExact{{1024, 0}, {7168, 0}, {7168, 4096}, {1024, 4096}};

} // namespace

// Tests of the goods dialog. Several open the same dialog twice, because a rule loaded later must
// not pick up anything from the one before it.
class tst_CRegulationGoods : public QObject
{
    Q_OBJECT
    RuleDialogFixture m_f;
    std::unique_ptr<CRegulationGoods> m_dialog;

    // Finds the button by object name and gives null for an unknown one, which callers do not
    // check. Renaming a widget in the dialog therefore breaks these tests.
    QRadioButton *radio(const char *name) { return m_dialog->findChild<QRadioButton *>(QLatin1String(name)); }
    // The number in the name is the number of corners the button stands for: 4 picks a
    // four-cornered shape and 5 a five-cornered one.
    QToolButton *shape(int n)
    {
        return m_dialog->findChild<QToolButton *>(QStringLiteral("toolButton%1").arg(n));
    }
    CRuleGoodsMyLabel *label() { return m_dialog->label(); }
    // Opens the dialog up to the point where the polygon can be dragged. With the default ability
    // of 3 the illegal parking choice stays hidden; 4 shows it.
    void openWithPicture(const tagKestrin_OSC_RULE_S &r, int ability = 3)
    {
        m_dialog->setGainGoodsDataValue(&r, ability);
        m_dialog->show();
        const QString picture = m_f.picture();
        emit m_dialog->updateCapturePic(picture);
        // Waits, since the picture is not set while the signal is being sent. A failure here only
        // leaves this helper, and the calling test goes on.
        QTRY_COMPARE(label()->pictureFile(), picture);
    }
    // Returns the saved rule as bytes, or an empty array if the dialog was not accepted. An empty
    // array equals no rule, so a missing OK cannot pass for an unchanged record.
    QByteArray confirm(const std::function<void()> &user = {})
    {
        const bool accepted = RuleDialogFixture::confirm(m_dialog.get(), &CRegulationGoods::getStrPuleOSC, user);
        return accepted ? bytesOf(*m_dialog->regulation()) : QByteArray();
    }

private slots:
    void init()
    {
        m_f.setUp();
        m_dialog = std::make_unique<CRegulationGoods>();
    }
    void cleanup()
    {
        m_dialog.reset();
        m_f.tearDown();
    }

    void form()
    {
        QCOMPARE(m_dialog->objectName(), QString("BoxDialog_RegulationGoods"));
        QCOMPARE(m_dialog->size(), QSize(820, 680));
        QCOMPARE(label()->size(), QSize(800, 450));
        QCOMPARE(shape(8)->size(), QSize(48, 48));
        const auto common = m_dialog->findChildren<QPushButton *>("CommonToolButton");
        QCOMPARE(common.size(), 3);
        QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
        // A child of a window not yet shown is never visible, so the two checks below would prove
        // nothing before this call.
        m_dialog->show();
        QVERIFY(!common.at(1)->isVisible()); // Clear
        QVERIFY(!radio("radioButtonIllegalPark")->isVisible());
        // The picture area never drags the dialog; the margin does.
        const QPoint start = m_dialog->pos();
        QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(label(), QPoint(350, 320));
        QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(350, 320));
        QCOMPARE(m_dialog->pos(), start);
        // Five pixels from the left edge is outside the label. The pointer goes from (5, 300) to
        // (25, 310), and the window has to follow by the same 20 and 10 pixels.
        QTest::mousePress(m_dialog.get(), Qt::LeftButton, {}, QPoint(5, 300));
        QTest::mouseMove(m_dialog.get(), QPoint(25, 310));
        QTest::mouseRelease(m_dialog.get(), Qt::LeftButton, {}, QPoint(25, 310));
        QCOMPARE(m_dialog->pos(), start + QPoint(20, 10));
    }

    void illegalParkingByAbility()
    {
        const tagKestrin_OSC_RULE_S parkingOnly = rule(false, false, true, 4, kExact);
        m_dialog->setGainGoodsDataValue(&parkingOnly, 3);
        m_dialog->show();
        QVERIFY(!radio("radioButtonIllegalPark")->isVisible());
        // Nothing shows the kind: untouched, OK keeps it as the device sent
        // it.
        const QByteArray kept = confirm();
        QCOMPARE(intAt(kept, 1500), 1);
        // The empty list allows no byte to differ, and an empty text means that none did.
        QCOMPARE(changedOutside(bytesOf(parkingOnly), kept, {}), QString());
        // The same rule in the same dialog, now with ability 4: the button has to appear and
        // already be checked.
        m_dialog->setGainGoodsDataValue(&parkingOnly, 4);
        m_dialog->show();
        QVERIFY(radio("radioButtonIllegalPark")->isVisible());
        QVERIFY(radio("radioButtonIllegalPark")->isChecked());
    }

    void shapesAndTheLoadedPolygon()
    {
        const QVector<QPoint> five{{1000, 1000}, {3000, 900}, {3500, 3000}, {2000, 4000}, {800, 3000}};
        const tagKestrin_OSC_RULE_S r = rule(true, false, false, 5, five);
        m_dialog->setGainGoodsDataValue(&r, 3);
        m_dialog->show();
        QVERIFY(radio("radioButtonGoodsStrabded")->isChecked());
        QTest::mouseClick(shape(4), Qt::LeftButton);
        const auto working = [&]() -> const tagKestrin_URP_POLYGON_REGION_S & {
            return m_dialog->workingBlock()->astSpclRgs[0].stOscRg;
        };
        // These are rule coordinates, not label pixels. The ready-made shape replaces the loaded
        // polygon in the working block at once, before any OK.
        QCOMPARE(pointsOf(working()), QVector<QPoint>({{2940, 4965}, {2930, 1785}, {5050, 1770}, {5060, 4950}}));
        // The fifth corner had X 800 before. It is cleared, so no remains of the larger polygon
        // stay behind the four that count.
        QCOMPARE(working().astPoint[4].X, qint16(0));
        // The loaded polygon had five corners, so choosing that shape again brings it back exactly
        // instead of a ready-made one.
        QTest::mouseClick(shape(5), Qt::LeftButton);
        QCOMPARE(pointsOf(working()), five);
    }

    void pictureComesOnALaterTurn()
    {
        const tagKestrin_OSC_RULE_S r = rule(true, false, false, 4, kExact);
        m_dialog->setGainGoodsDataValue(&r, 3);
        const QString picture = m_f.picture();
        emit m_dialog->updateCapturePic(picture);
        // Directly after the signal the label must still be empty; the next line then lets the
        // event loop run until the picture is there.
        QVERIFY(label()->pictureFile().isEmpty());
        QTRY_COMPARE(label()->pictureFile(), picture);
        // Corner 1 is stored as (7168, 0), and 7168 * 800 / 8192 is 700 on the label.
        QCOMPARE(label()->editor().corner(1), QPointF(700, 0));
    }

    // A polygon not moved goes back exactly as the device sent it, however
    // the picture maps onto the label and however often OK is pressed.
    void untouchedOkGivesTheRuleBack_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<QPoint>>("points");
        QTest::newRow("exact corners") << 4 << kExact;
        // 4001 * 800 / 8192 is 390.7, which falls between two pixels, so a value read back from
        // the screen would differ from the one sent.
        QTest::newRow("off-pixel corners") << 4 << QVector<QPoint>{{100, 100}, {4001, 4001}, {7168, 4096}, {1024, 4096}};
        // Covers negative corners and 32767, the largest value a qint16 holds. Pulling them onto
        // the picture for display must not reach the record.
        QTest::newRow("off the picture") << 4 << QVector<QPoint>{{-100, -100}, {9000, 0}, {32767, 32767}, {0, 9000}};
        // Nine claimed: eight shown and stored, the count as sent.
        QVector<QPoint> eight;
        // Two rows of four corners. The added 1 is about a tenth of a pixel, so these corners too
        // would be lost if they were read back from the label.
        for (int i = 0; i < 8; ++i)
            eight << QPoint(1024 * (i % 4) + 1, 4096 * (i / 4) + 1);
        QTest::newRow("nine points") << 9 << eight;
    }
    void untouchedOkGivesTheRuleBack()
    {
        QFETCH(int, count);
        QFETCH(QVector<QPoint>, points);
        const tagKestrin_OSC_RULE_S r = rule(true, false, false, count, points);
        openWithPicture(r);
        const QByteArray after = confirm();
        QVERIFY(!after.isEmpty());
        QCOMPARE(changedOutside(bytesOf(r), after, {}), QString());
        // The page hands the rule back at the next opening: OK again.
        openWithPicture(recordOf<tagKestrin_OSC_RULE_S>(after));
        QCOMPARE(changedOutside(bytesOf(r), confirm(), {}), QString());
    }

    void draggedCornerIsStored()
    {
        openWithPicture(rule(true, false, false, 4, kExact));
        const QByteArray after = confirm([&] {
            QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(100, 0));
            QTest::mouseMove(label(), QPoint(200, 100));
            QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(200, 100));
        });
        // The corner was dropped at (200, 100): 200 * 8192 / 800 is 2048, and 100 * 8192 / 450 =
        // 1820.4 is cut to 1820.
        QCOMPARE(valueAt<qint16>(after, kStranded), qint16(2048));
        QCOMPARE(valueAt<qint16>(after, kStranded + 2), qint16(1820));
    }

    // A dragged corner is read from its new place; the corners not moved
    // keep the device's values.
    void movedCornerIsConvertedTheOthersKept()
    {
        const tagKestrin_OSC_RULE_S r =
            rule(true, false, false, 4, {{100, 100}, {4001, 4001}, {32767, 9000}, {-100, 4096}});
        openWithPicture(r);
        const QByteArray after = confirm([&] {
            // The first corner stands at about (9.8, 5.5) on the label, so the press at (9, 5) is
            // close enough to take hold of it.
            QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(9, 5));
            QTest::mouseMove(label(), QPoint(200, 100));
            QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(200, 100));
        });
        QCOMPARE(valueAt<qint16>(after, kStranded), qint16(2048));
        QCOMPARE(valueAt<qint16>(after, kStranded + 2), qint16(1820));
        // Only the four bytes of the first corner, two for X and two for Y, may differ. The other
        // corners, among them 32767 and -100, must be the device's own.
        QCOMPARE(changedOutside(bytesOf(r), after, {{kStranded, 4}}), QString());
    }

    // A later opening whose rule enables no kind: the label still shows the
    // earlier polygon and its button stays checked, and an untouched OK
    // stores neither: the rule goes back as the device sent it.
    void okKeepsTheLoadedShapeOfANewOpening()
    {
        openWithPicture(rule(false, false, true, 4, kExact), 4);
        QVERIFY(!confirm().isEmpty());
        tagKestrin_OSC_RULE_S next = rule(false, false, false, 4, kExact);
        // Known numbers that differ from the polygon the label still shows, so storing the old
        // drawing by mistake would overwrite the 500 checked at the end.
        regionOf(next.stNoParkingRulePara).astPoint[0] = {500, 600};
        m_dialog->setGainGoodsDataValue(&next, 4);
        const QByteArray after = confirm();
        QVERIFY(radio("radioButtonIllegalPark")->isChecked());
        QCOMPARE(intAt(after, 1500), 0);
        QCOMPARE(changedOutside(bytesOf(next), after, {}), QString());
        QCOMPARE(valueAt<qint16>(after, kNoParking), qint16(500));
    }

    void pictureThatDoesNotLoad()
    {
        const tagKestrin_OSC_RULE_S r = rule(true, false, false, 4, kExact);
        m_dialog->setGainGoodsDataValue(&r, 3);
        emit m_dialog->updateCapturePic(m_f.path("missing.bmp"));
        // Gives the delayed loading its turn. Without it the label would have no picture simply
        // because nothing had been tried yet.
        QCoreApplication::processEvents();
        QVERIFY(!label()->hasPicture());
        // Equal bytes also prove that OK was accepted without a picture, because a refused dialog
        // gives an empty array.
        QCOMPARE(confirm(), bytesOf(r));
    }
};

ZORVIK_TEST(tst_CRegulationGoods)

} // namespace tst_cregulationgoods_cpp
#include "tst_cregulationgoods.moc"
