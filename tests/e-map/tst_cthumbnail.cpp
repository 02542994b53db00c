/*
 * Checks the small overview of a map: how its size follows the view's shape, how points convert
 * between thumbnail and map, and where the visible-area frame and the item dots land. The expanded
 * thumbnail is 200 pixels wide, so with a picture set the scale is the picture's width divided by
 * 200, and most expected numbers follow from that. Zoom, centre and items are fed in by setters,
 * and translateto carries a clicked map point back out.
 */
#include "testregistry.h"

#include "e-map/cthumbnail.h"

#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <limits>

namespace tst_cthumbnail_cpp {

class tst_CThumbnail : public QObject
{
    Q_OBJECT

    static QPixmap picture(int w, int h)
    {
        QPixmap p(w, h);
        p.fill(Qt::blue);
        return p;
    }

private slots:
    void startsCollapsed()
    {
        CThumbnail thumb;
        QCOMPARE(thumb.size(), QSize(15, 15));
        QVERIFY(thumb.toggleButton());
        QVERIFY(!thumb.toggleButton()->isChecked());
        QVERIFY(thumb.toggleButton()->styleSheet().contains(QLatin1String(":/images/topleft.png")));
        // Loads the images themselves, because a style sheet naming a missing resource would still
        // pass the check above.
        QVERIFY(!QPixmap(QStringLiteral(":/images/topleft.png")).isNull());
        QVERIFY(!QPixmap(QStringLiteral(":/images/bottomright.png")).isNull());
    }

    // A click names the map point under it.
    void clickNamesTheMapPoint()
    {
        CThumbnail thumb;
        thumb.setPixmap(picture(1000, 750));
        // Expands the thumbnail through its button; collapsed, it is only 15 x 15 and the point
        // clicked below would lie outside.
        thumb.toggleButton()->click();
        thumb.show();
        QSignalSpy target(&thumb, &CThumbnail::translateto);
        QTest::mouseClick(&thumb, Qt::LeftButton, {}, QPoint(100, 75));
        QCOMPARE(target.size(), 1);
        // 1000 / 200 makes one thumbnail pixel 5 map units, so (100, 75) becomes (500, 375).
        QCOMPARE(target.first().first().toPoint(), QPoint(500, 375));
        QTest::mouseClick(&thumb, Qt::RightButton, {}, QPoint(100, 75));
        QCOMPARE(target.size(), 1);
    }

    void frameFollowsZoomAndCentre_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QSize>("field");
        QTest::addColumn<QPoint>("offset");
        // 200 x 150 picture, so one map unit is one thumbnail pixel.
        QTest::newRow("zoom 2") << 2.0 << QPoint(100, 75) << QSize(100, 75) << QPoint(50, 38);
        // The field is 200 / 2 by 150 / 2, and the offset is the centre less half the field: 10 -
        // 50 = -40 and 10 - 37.5 = -27.5, given as -27. The frame may reach outside the picture
        // and is not pushed back in.
        QTest::newRow("zoom 2 near the edge") << 2.0 << QPoint(10, 10) << QSize(100, 75) << QPoint(-40, -27);
        // Half zoom would need a field of 400 x 300. It is held to the thumbnail's own size, and
        // the offset is then 0 whatever the centre.
        QTest::newRow("zoom 0.5") << 0.5 << QPoint(150, 120) << QSize(200, 150) << QPoint(0, 0);
        QTest::newRow("zoom 1") << 1.0 << QPoint(100, 75) << QSize(200, 150) << QPoint(0, 0);
    }
    void frameFollowsZoomAndCentre()
    {
        QFETCH(double, zoom);
        QFETCH(QPoint, centre);
        QFETCH(QSize, field);
        QFETCH(QPoint, offset);
        CThumbnail thumb;
        thumb.setPixmap(picture(200, 150));
        thumb.scaled(zoom);
        thumb.translate(centre);
        QCOMPARE(thumb.fieldSize(), field);
        QCOMPARE(thumb.offset(), offset);
    }

    void viewShapeSetsTheHeight()
    {
        CThumbnail thumb;
        thumb.sethwscale(0.5);
        // The ratio is height by width: 0.5 * 200 = 100. The widget is one pixel larger each way,
        // hence 201 x 101.
        QCOMPARE(thumb.fixHeight(), 100);
        thumb.showHide(true);
        QCOMPARE(thumb.size(), QSize(201, 101));
        // Expanded already: the size waits for the next toggle.
        thumb.sethwscale(0.75);
        QCOMPARE(thumb.size(), QSize(201, 101));
        thumb.showHide(false);
        thumb.showHide(true);
        QCOMPARE(thumb.size(), QSize(201, 151));
    }

    // A view that is not laid out yet gives no usable ratio.
    void unusableRatiosAreIgnored_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("0 high") << 0.0;
        QTest::newRow("negative") << -1.0;
        // Infinity is greater than 0 and NaN fails every ordered comparison, so a plain check for
        // a positive ratio does not cover all these rows.
        QTest::newRow("0 wide") << std::numeric_limits<double>::infinity();
        QTest::newRow("0 by 0") << std::nan("");
    }
    void unusableRatiosAreIgnored()
    {
        QFETCH(double, ratio);
        CThumbnail thumb;
        thumb.sethwscale(ratio);
        // The default height of 150 stays in force.
        QCOMPARE(thumb.fixHeight(), 150);
        thumb.setPixmap(picture(400, 300));
        thumb.showHide(true);
        QSignalSpy target(&thumb, &CThumbnail::translateto);
        QTest::mouseClick(&thumb, Qt::LeftButton, {}, QPoint(100, 75));
        QCOMPARE(target.first().first().toPoint(), QPoint(200, 150));
    }

    // The thumbnail sits in the view's bottom-right corner, expanded or not.
    void keepsToTheViewCorner()
    {
        QGraphicsView view;
        view.resize(400, 300);
        auto *thumb = new CThumbnail(&view);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The viewport's geometry is in the view's coordinates, the same as those of the
        // thumbnail, its child, so the corners compare directly.
        const QRect viewport = view.viewport()->geometry();
        thumb->showHide(true);
        QTRY_COMPARE(thumb->geometry().bottomRight(), viewport.bottomRight());
        thumb->showHide(false);
        QTRY_COMPARE(thumb->geometry().bottomRight(), viewport.bottomRight());
        QCOMPARE(thumb->size(), QSize(15, 15));
    }

    void itemsBecomeDots()
    {
        CThumbnail thumb;
        thumb.setPixmap(picture(400, 300));
        QGraphicsWidget a, b;
        a.setPos(100.4, 60.6);
        b.setPos(398, 0);
        QMap<QString, QGraphicsWidget *> items{{"a", &a}, {"b", &b}, {"c", nullptr}};
        thumb.setItems(items);
        // Scale 2 turns (100.4, 60.6) into (50, 30) and 398 into 199. The null entry gives no
        // point, and the order is that of the map's keys.
        QCOMPARE(thumb.itemPoints(), QList<QPoint>({QPoint(50, 30), QPoint(199, 0)}));

        thumb.showHide(true);
        const QImage shot = thumb.grab().toImage();
        QCOMPARE(QColor(shot.pixel(50, 33)), QColor(Qt::red));
        QCOMPARE(QColor(shot.pixel(100, 100)), QColor(Qt::blue));
        // Column 200 is the last of the 201, so the extra pixel is what leaves room for the
        // frame's edge.
        QCOMPARE(QColor(shot.pixel(200, 100)), QColor(Qt::green)); // the frame's right edge

        // No map: collapsed again, scale 1.
        thumb.setPixmap(QPixmap());
        QCOMPARE(thumb.size(), QSize(15, 15));
        QVERIFY(thumb.itemPoints().isEmpty());
        // With scale 1 a point maps to itself, so the scale of the earlier picture must not
        // remain.
        QCOMPARE(thumb.mapToScene(QPoint(7, 9)), QPoint(7, 9));
    }
};

ZORVIK_TEST(tst_CThumbnail)

} // namespace tst_cthumbnail_cpp
#include "tst_cthumbnail.moc"
