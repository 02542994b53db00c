/*
 * Shows the two area-selection dialogs and the voice dialog once per skin row, grabs them as
 * images and measures what was painted. Each test applies its skin first and builds the dialog
 * afterwards, then hands it to whole() for the general layout and contrast checks and to
 * keepShot() for an optional saved picture. areaSelection() goes further and compares single
 * pixels with the picture's colour and the skin's. The skin world is set up once for the class, so
 * a row must apply its own theme and not rely on the row before.
 */
#include "areaselectfixture.h"
#include "pagelookworld.h"
#include "shippedskin.h"
#include "xtest.h"

#include "../look/pixelmeasure.h"
#include "core/ini/cmainini.h"
#include "devconfig/alarm/csetsoundplaytype.h"
#include "shell/cstylemanager.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace tst_motionregionlook_cpp {

using namespace ZorvikTest::AreaSelect;

// The motion region dialogs over a picture and the voice dialog under the
// shipped style sheet, in every skin: the band titled, every text whole and
// readable, every child inside its parent.
class tst_MotionRegionLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

    // ZORVIK_LOOK_SHOTS=<folder>: each dialog looked at is saved there too.
    static void keepShot(QWidget *top, const QString &theme)
    {
        // An unset variable reads as an empty string and nothing is saved. The folder must already
        // exist, since saving a pixmap does not create it.
        const QString folder = qEnvironmentVariable("ZORVIK_LOOK_SHOTS");
        if (!folder.isEmpty())
            top->grab().save(QString("%1/%2-%3.png").arg(folder, top->objectName(), theme));
    }

    // A failed check returns from this function only, so the caller still goes on to keepShot()
    // and the picture of a failing dialog is kept.
    static void whole(QWidget *top)
    {
        const QImage shot = top->grab().toImage();
        const int band = CMainIni::currentBoxDialogTitleHeight();
        // Looks at the middle half of the band, 4 pixels in from its top and bottom: a 400 pixel
        // wide dialog with a band of 30 gives x 100 to 299 and y 4 to 25.
        const PixelMeasure::Text title = PixelMeasure::textIn(shot, QRect(top->width() / 4, 4, top->width() / 2, band - 8));
        QVERIFY2(title.contrast >= 3.0, qPrintable(QString::number(title.contrast)));
        QVERIFY(title.pixels > 20);
        for (QWidget *w : top->findChildren<QWidget *>()) {
            // A child that is a window of its own has its geometry in screen coordinates, which
            // cannot be compared with its parent's rect.
            if (!w->isVisible() || w->isWindow())
                continue;
            const QByteArray what = top->objectName().toLatin1() + ": " + w->objectName().toLatin1();
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), what.constData());
        }
        for (QAbstractButton *b : top->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || b->text().isEmpty())
                continue;
            const QByteArray what = top->objectName().toLatin1() + ": " + b->text().toLatin1();
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width(), what.constData());
            const QImage image = b->grab().toImage();
            QVERIFY2(PixelMeasure::textIn(image, image.rect().adjusted(0, 0, -1, -1)).contrast >= 3.0, what.constData());
        }
        for (QLabel *l : top->findChildren<QLabel *>()) {
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            const QByteArray what = top->objectName().toLatin1() + ": " + l->text().toLatin1();
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(), what.constData());
            // Cut from the whole dialog's picture, because the background behind a label may be
            // painted by an ancestor and the contrast depends on it.
            const QImage image = top->grab(QRect(l->mapTo(top, QPoint(0, 0)), l->size())).toImage();
            QVERIFY2(PixelMeasure::textIn(image, image.rect().adjusted(0, 0, -1, -1)).contrast >= 3.0, what.constData());
        }
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void areaSelection_data() { ZorvikTest::addThemeRows(); }
    void areaSelection()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        const QString picture = m_world.path() + "/capture.png";
        QImage image(352, 288, QImage::Format_RGB32);
        // One flat colour, stored without loss as PNG, stays the same at any scaling, so a single
        // pixel can be compared exactly.
        image.fill(QColor(200, 40, 160));
        QVERIFY(image.save(picture));

        CAreaSelect dialog;
        dialog.setBackImg(picture);
        Masks masks{};
        masks[2] = 0x3Cu; // columns 2 to 5
        QVERIFY(open(dialog, Grid{12, 16, masks}));
        whole(&dialog);
        keepShot(&dialog, theme);
        const QImage shot = dialog.grab().toImage();
        const QPoint origin = dialog.area()->pos();
        // Bit 3 of 0x3C is set, so row 2, column 3 is in the mask and shows the picture. Row 6 has
        // an empty mask, so its cell has style colour 36.
        QCOMPARE(shot.pixelColor(origin + centre(dialog.area(), 2, 3)), QColor(200, 40, 160));
        QCOMPARE(shot.pixelColor(origin + centre(dialog.area(), 6, 6)), CStyleManager::color(36));
        QStringList texts;
        for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            texts << b->text();
        texts.sort();
        QCOMPARE(texts, QStringList({"Cancel", "OK", "Select All"}));
        QCOMPARE(dialog.findChild<QLabel *>("labelSelect")->text(), QString("UnSelect"));
        QVERIFY(dialog.colorSample()->isVisible());
        const QImage sample = dialog.colorSample()->grab().toImage();
        QCOMPARE(sample.pixelColor(sample.rect().center()), CStyleManager::color(36));

        CVellAreaSelect vell;
        vell.setBackImg(picture);
        QVERIFY(open(vell, Grid{12, 16, masks}));
        whole(&vell);
        keepShot(&vell, theme);
    }

    void soundSet_data() { ZorvikTest::addThemeRows(); }
    void soundSet()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CSetSoundPlayType dialog;
        dialog.show();
        // whole() skips invisible children, so a dialog that never appeared would leave them
        // unchecked.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        whole(&dialog);
        keepShot(&dialog, theme);
    }
};

ZORVIK_XTEST(tst_MotionRegionLook)

} // namespace tst_motionregionlook_cpp
#include "tst_motionregionlook.moc"
