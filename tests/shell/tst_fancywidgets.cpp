/*
 * Checks the shell's style helper, tool button, action bar and dimming dialog by drawing into
 * images or grabbing widgets, then reading single pixels, sizes and cache entries. Two helpers
 * supply the input: one makes an icon with a solid square in the middle, the other paints it with
 * a shadow on a white canvas, so the pixel positions in the tests follow from their fixed
 * geometry. The shadow tests share the global pixmap cache, which has to be emptied before a test
 * starts. Tests of animation or window placement poll for the result, since it arrives through the
 * event loop.
 */
#include "testregistry.h"

#include "shell/cstylemanager.h"
#include "shell/cwindow.h"
#include "shell/fancyactionbar.h"
#include "shell/fancydialog.h"
#include "shell/stylehelper.h"

#include <QAction>
#include <QBitmap>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmapCache>
#include <QTest>

namespace tst_fancywidgets_cpp {

namespace {

// With the default side of 32 the coloured square covers 8..23 in both directions and the rest
// stays transparent. That border leaves room for a shadow to show beside the square.
QIcon solidIcon(QColor colour, int side = 32)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(QRect(side / 4, side / 4, side / 2, side / 2), colour);
    // The painter has to let go of the pixmap before the icon takes a copy of it.
    p.end();
    return QIcon(pixmap);
}

// The icon rectangle covers 16..47 of the canvas, so the square of a default solidIcon() lands on
// 24..39. Callers rely on this when they pick pixels such as (32, 32). The offset (1, -2) is fixed
// here, and a test that compares with this image must pass the same one.
QImage paintShadowed(const QIcon &icon, QIcon::Mode mode, int radius, QColor shadow = QColor(0, 0, 0, 130))
{
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    Utils::StyleHelper::drawIconWithShadow(icon, QRect(16, 16, 32, 32), &p, mode, radius, shadow, QPoint(1, -2));
    return canvas;
}

} // namespace

class tst_FancyWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. Without it, a shadow left by
    // an earlier test could satisfy or spoil the cache lookups below.
    void init() { QPixmapCache::clear(); }

    // --- style helper --------------------------------------------------------------

    void fixedFigures()
    {
        QCOMPARE(Utils::StyleHelper::sidebarFontSize(), 10.0);
        QCOMPARE(Utils::StyleHelper::navigationWidgetHeight(), 24);
        QVERIFY(Utils::StyleHelper::usePixmapCache());
        QCOMPARE(Utils::StyleHelper::panelTextColor(true), QColor(Qt::black));
        QCOMPARE(Utils::StyleHelper::panelTextColor(false), QColor(Qt::white));
    }

    void mergedColors_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<int>("factor");
        QTest::addColumn<QColor>("merged");
        // Factor is the percentage of a: 200 * 50 % + 0 * 50 % = 100, 100 * 50 % + 50 * 50 % = 75,
        // and 0 + 100 * 50 % = 50.
        QTest::newRow("half") << QColor(200, 100, 0) << QColor(0, 50, 100) << 50 << QColor(100, 75, 50);
        QTest::newRow("all a") << QColor(1, 2, 3) << QColor(9, 9, 9) << 100 << QColor(1, 2, 3);
        // 255 * 33 / 100 is 84.15, and the expected 84 pins the result to whole numbers.
        QTest::newRow("integer steps") << QColor(255, 255, 255) << QColor(0, 0, 0) << 33 << QColor(84, 84, 84);
    }
    void mergedColors()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(int, factor);
        QFETCH(QColor, merged);
        QCOMPARE(Utils::StyleHelper::mergedColors(a, b, factor), merged);
    }

    // The key is built from icon, mode and height, not from the position. The sequence is a miss,
    // a draw that fills the entry, and a second draw elsewhere that must leave the same pixmap in
    // place. A new height then needs an entry of its own.
    void shadowIsCachedPerIconModeAndHeight()
    {
        const QIcon icon = solidIcon(Qt::red);
        QImage canvas(80, 80, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&canvas);
        QPixmap cached;
        const QString key = Utils::StyleHelper::shadowCacheKey(icon, QIcon::Normal, 32);
        QVERIFY(!QPixmapCache::find(key, &cached));
        Utils::StyleHelper::drawIconWithShadow(icon, QRect(0, 0, 32, 32), &p, QIcon::Normal);
        QVERIFY(QPixmapCache::find(key, &cached));
        // A QPixmap's cacheKey() identifies its contents, so an equal key after the second draw
        // shows that the shadow was not rendered and stored again.
        const qint64 first = cached.cacheKey();
        Utils::StyleHelper::drawIconWithShadow(icon, QRect(20, 20, 32, 32), &p, QIcon::Normal);
        QVERIFY(QPixmapCache::find(key, &cached));
        QCOMPARE(cached.cacheKey(), first);

        const QString taller = Utils::StyleHelper::shadowCacheKey(icon, QIcon::Normal, 40);
        QVERIFY(!QPixmapCache::find(taller, &cached));
        Utils::StyleHelper::drawIconWithShadow(icon, QRect(0, 0, 40, 40), &p, QIcon::Normal);
        QVERIFY(QPixmapCache::find(taller, &cached));
    }

    void disabledIconIsGrey()
    {
        const QIcon icon = solidIcon(Qt::red);
        const QImage normal = paintShadowed(icon, QIcon::Normal, 3);
        const QImage disabled = paintShadowed(icon, QIcon::Disabled, 3);
        // (32, 32) lies inside the square at 24..39, so the sample is pure icon colour without any
        // shadow in it.
        const QColor centreNormal = normal.pixelColor(32, 32);
        const QColor centreDisabled = disabled.pixelColor(32, 32);
        QCOMPARE(centreNormal, QColor(Qt::red));
        QCOMPARE(centreDisabled.red(), centreDisabled.green());
        QCOMPARE(centreDisabled.green(), centreDisabled.blue());
        // qGray() weighs red by 11/32, so full red gives 255 * 11 / 32 = 87 on all three channels.
        QCOMPARE(centreDisabled.red(), qGray(qRgb(255, 0, 0)));
    }

    void radiusZeroShadowIsTheSilhouette()
    {
        const QIcon icon = solidIcon(Qt::red);
        const QString key = Utils::StyleHelper::shadowCacheKey(icon, QIcon::Normal, 32);
        const QImage shot = paintShadowed(icon, QIcon::Normal, 0, QColor(0, 0, 255));
        QPixmap cached;
        QVERIFY(QPixmapCache::find(key, &cached));
        // The stored pixmap has just the icon's size, so radius 0 adds no margin for a blur.
        QCOMPARE(cached.size(), QSize(32, 32));
        // The icon square spans 24..39 on the canvas; its shadow lies at
        // -offset = (-1, +2), so just below the icon the shadow shows blue.
        QCOMPARE(shot.pixelColor(32, 32), QColor(Qt::red));
        // The shadow covers rows 26..41 and the icon ends at row 39, so row 40 is shadow alone.
        // Blue stays at 255 over white, while red and green fall together as the shadow covers the
        // canvas.
        const QColor shadow = shot.pixelColor(30, 40);
        QCOMPARE(shadow.blue(), 255);
        QVERIFY2(shadow.red() < 100 && shadow.red() == shadow.green(), qPrintable(shadow.name()));
        QCOMPARE(shot.pixelColor(45, 45), QColor(Qt::white));
    }

    void styleManagerForwards()
    {
        const QIcon icon = solidIcon(Qt::green);
        QImage viaManager(64, 64, QImage::Format_ARGB32_Premultiplied);
        viaManager.fill(Qt::white);
        {
            QPainter p(&viaManager);
            // These arguments must stay equal to those in paintShadowed(), including its default
            // shadow colour, or the two images would differ for reasons unrelated to the
            // forwarding.
            CStyleManager::drawIconWithShadow(icon, QRect(16, 16, 32, 32), &p, QIcon::Normal, 3,
                                              QColor(0, 0, 0, 130), QPoint(1, -2));
        }
        QCOMPARE(viaManager, paintShadowed(icon, QIcon::Normal, 3));
    }

    // --- fancy tool button and action bar ---------------------------------------------

    void plainButtonShowsOnlyTheIcon()
    {
        QAction action(solidIcon(Qt::red), "Act", nullptr);
        FancyToolButton button;
        button.setDefaultAction(&action);
        QCOMPARE(button.sizeHint(), QSize(64, 38));
        QCOMPARE(button.minimumSizeHint(), QSize(8, 8));
        button.resize(64, 64);
        // grab() renders the widget without it being shown.
        const QImage shot = button.grab().toImage();
        QCOMPARE(shot.pixelColor(32, 32), QColor(Qt::red));
    }

    // The size depends on dynamic properties of the action, read anew at each sizeHint() call. A
    // heading adds 10 pixels plus one line with 2 pixels below it, and a subtitle adds a second
    // such line. With a line height of 16 that is 38 + 10 + 18 = 66, then 84.
    void titledButtonGrowsAndElides()
    {
        QAction action(solidIcon(Qt::red), "Act", nullptr);
        action.setProperty("titledAction", true);
        action.setProperty("heading", "Head");
        FancyToolButton button;
        button.setDefaultAction(&action);
        QFont bold = button.font();
        // The expected sizes hold only if this font matches the one the button measures with:
        // bold, 10 points.
        bold.setPointSizeF(10);
        bold.setBold(true);
        const QFontMetrics fm(bold);
        QCOMPARE(button.sizeHint(), QSize(64, 38 + 10 + fm.height() + 2));

        const QString longText = QString("A very long subtitle that will not fit anywhere").repeated(2);
        action.setProperty("subtitle", longText);
        const QSize hint = button.sizeHint();
        // The subtitle's width counts only above 70 pixels, and 20 pixels are added in either
        // case.
        QCOMPARE(hint.width(), qMax(fm.horizontalAdvance(longText), 70) + 20);
        QCOMPARE(hint.height(), 38 + 10 + 2 * (fm.height() + 2));

        // Painted narrower than the text: still paints without trouble.
        button.resize(90, hint.height());
        QVERIFY(!button.grab().isNull());
    }

    void actionVisibilityDrivesTheButton()
    {
        FancyActionBar bar;
        QCOMPARE(bar.objectName(), QString("actionbar"));
        QCOMPARE(bar.contentsMargins(), QMargins(0, 2, 0, 0));
        // Declared after the bar, the actions are destroyed before it, while its buttons still
        // exist.
        QAction first(solidIcon(Qt::red), "one", nullptr);
        QAction second(solidIcon(Qt::blue), "two", nullptr);
        QAction third(solidIcon(Qt::green), "three", nullptr);
        bar.addProjectSelector(&first);
        bar.addProjectSelector(&second);
        // Inserting at 0 shifts the other two, so the buttons stand in the order third, first,
        // second, and the indices below follow that.
        bar.insertAction(0, &third);
        QCOMPARE(bar.actionsLayout()->count(), 3);
        auto button = [&](int i) { return static_cast<FancyToolButton *>(bar.actionsLayout()->itemAt(i)->widget()); };
        QCOMPARE(button(0)->defaultAction(), &third);
        QCOMPARE(button(2)->defaultAction(), &second);
        bar.show();

        first.setVisible(false);
        // isHidden() reports the button's own state, whereas isVisible() would also depend on the
        // bar being shown.
        QVERIFY(button(1)->isHidden());
        first.setVisible(true);
        QVERIFY(!button(1)->isHidden());

        // Once forced, the button must stay although its action goes invisible.
        button(2)->forceVisible(true);
        second.setVisible(false);
        QVERIFY(!button(2)->isHidden());
        QCOMPARE(bar.minimumSizeHint(), bar.sizeHint());
    }

    void hoverFadesInAndOut()
    {
        QAction action(solidIcon(Qt::red), "Act", nullptr);
        FancyToolButton button;
        button.setDefaultAction(&action);
        button.resize(64, 64);
        QEvent enter(QEvent::Enter);
        // The button starts its fade but must report the event as not consumed. The same holds for
        // the leave event.
        QVERIFY(!button.event(&enter));
        QTRY_COMPARE_WITH_TIMEOUT(button.fader(), 1.0f, 2000);
        // Highlighted: the top edge stays clear, the middle is lighter.
        const QImage lit = button.grab().toImage();
        QEvent leave(QEvent::Leave);
        QVERIFY(!button.event(&leave));
        QTRY_COMPARE_WITH_TIMEOUT(button.fader(), 0.0f, 2000);
        const QImage dark = button.grab().toImage();
        // (3, 32) is near the left edge beside the icon's square, so a difference there comes from
        // the highlight and not from the icon.
        QVERIFY(lit.pixelColor(3, 32) != dark.pixelColor(3, 32));
    }

    // --- fancy dialog -----------------------------------------------------------------

    void fancyDialogCentresARoundedBox()
    {
        CFancyDialog dialog;
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        // Stored in 8 bits by the window system.
        QVERIFY(qAbs(dialog.windowOpacity() - 0.5) < 0.01);
        QCOMPARE(dialog.box()->size(), QSize(400, 300));
        dialog.move(50, 60);
        dialog.resize(800, 600);
        dialog.show();
        QTRY_VERIFY(dialog.box()->isVisible());
        // The box is placed in global coordinates: (800 - 400) / 2 = 200 and (600 - 300) / 2 = 150
        // from the dialog's corner. Polling allows for a window system that applies moves late.
        QTRY_COMPARE(dialog.box()->pos(), dialog.pos() + QPoint(200, 150));
        QTRY_VERIFY(!dialog.box()->mask().isEmpty());
        const QRegion mask = dialog.box()->mask();
        // The mask is in the box's own coordinates: its corner is cut away, and its centre (200,
        // 150) is kept.
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(mask.contains(QPoint(200, 150)));
    }
};

ZORVIK_TEST(tst_FancyWidgets)

} // namespace tst_fancywidgets_cpp
#include "tst_fancywidgets.moc"
