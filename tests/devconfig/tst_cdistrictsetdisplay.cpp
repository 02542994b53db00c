#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "devconfig/alarm/ccoverarea.h"
#include "devconfig/alarm/cdistrictsetdisplay.h"
#include "devconfig/alarm/parkingregion.h"
#include "records/parking.h"
#include "shell/rectdrag.h"
#include "ui_cdistrictsetdisplay.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

namespace tst_cdistrictsetdisplay_cpp {

using namespace ParkingRegion;

namespace {

tagKestrin_PgsDetectParam params(int count, std::initializer_list<tagKestrin_RECT_S> regions)
{
    tagKestrin_PgsDetectParam p{};
    p.iDefaultL = 3;
    p.iDefaultP = 9;
    p.iPlateType = 2;
    p.iMaxWidth = 160;
    p.iMinWidth = 100;
    p.iParkingLotNum = count;
    int i = 0;
    for (const tagKestrin_RECT_S &r : regions)
        p.stPgsRect[i++] = r;
    for (; i < kKestrinPgsRegions; ++i)
        p.stPgsRect[i] = tagKestrin_RECT_S{100 * i, 200 * i, 300, 400};
    return p;
}

QByteArray bytes(const tagKestrin_RECT_S &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

// A mouse event as the window system delivers it to `w` at `local`.
void mouse(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A drag on the rectangle: hover at `from`, press, move by `by` (in the
// coordinates of the press, as the mouse travels on the screen), release.
void drag(CCoverArea *area, const QPoint &from, const QPoint &by)
{
    mouse(area, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    mouse(area, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const QPoint globalFrom = area->mapToGlobal(from);
    const QPoint local = area->mapFromGlobal(globalFrom + by);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(globalFrom + by), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(globalFrom + by), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
}

} // namespace

class tst_CDistrictSetDisplay : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString picture(int width, int height)
    {
        const QString path = m_dir.filePath(QStringLiteral("%1x%2.png").arg(width).arg(height));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        return image.save(path) ? path : QString();
    }

private slots:
    // Region values over a 630 x 360 area: placed with products in 64 bits
    // and truncated; back as (pixels x 8192) / side, kept within 0..8192.
    void conversions_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("pixel");
        QTest::addColumn<int>("back");
        QTest::newRow("1000") << 1000 << 76 << 988;
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("4096") << 4096 << 315 << 4096;
        QTest::newRow("8192") << 8192 << 630 << 8192;
        QTest::newRow("-5") << -5 << 0 << 0;
        QTest::newRow("20000") << 20000 << 1538 << 8192;
        QTest::newRow("INT_MAX") << INT_MAX << 165150719 << 8192;
    }
    void conversions()
    {
        QFETCH(int, value);
        QFETCH(int, pixel);
        QFETCH(int, back);
        const QRect area(10, 40, 630, 360);
        const QRect r = toPixels(tagKestrin_RECT_S{value, 0, value, 4096}, area);
        QCOMPARE(r.x(), 10 + pixel);
        QCOMPARE(r.width(), pixel);
        QCOMPARE(r.height(), 180);
        tagKestrin_RECT_S out{};
        QVERIFY(fromPixels(r, area, &out));
        QCOMPARE(out.leftX, back);
        QCOMPARE(out.width, back);
        QCOMPARE(out.height, 4096);
        tagKestrin_RECT_S kept{1, 2, 3, 4};
        QVERIFY(!fromPixels(r, QRect(10, 40, 0, 360), &kept));
        QCOMPARE(bytes(kept), bytes(tagKestrin_RECT_S{1, 2, 3, 4}));
    }

    // The zones of a 100 x 60 rectangle with 3-pixel bands, compared
    // unrounded with bounds included; the top-left corner moves.
    void zones_data()
    {
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<int>("zone");
        QTest::newRow("inside") << QPointF(50, 30) << int(RectDrag::Inside);
        QTest::newRow("left band edge") << QPointF(3, 30) << int(RectDrag::Left);
        QTest::newRow("just inside") << QPointF(3.5, 30) << int(RectDrag::Inside);
        QTest::newRow("right") << QPointF(97, 3) << int(RectDrag::Right);
        QTest::newRow("top") << QPointF(50, 0) << int(RectDrag::Top);
        QTest::newRow("left band, lowest") << QPointF(3, 57) << int(RectDrag::Left);
        QTest::newRow("bottom middle") << QPointF(40, 59) << int(RectDrag::Bottom);
        QTest::newRow("top-left corner") << QPointF(1, 1) << int(RectDrag::Inside);
        QTest::newRow("bottom-right corner") << QPointF(99, 59) << int(RectDrag::RightBottom);
        QTest::newRow("bottom-left corner") << QPointF(1, 59) << int(RectDrag::LeftBottom);
        QTest::newRow("top-right corner") << QPointF(99, 1) << int(RectDrag::RightTop);
    }
    void zones()
    {
        QFETCH(QPointF, pos);
        QFETCH(int, zone);
        QCOMPARE(int(RectDrag::zoneAt(pos, QSize(100, 60), 3.0)), zone);
    }

    // Drags on a rectangle of the dialog: the left edge stops 25 pixels
    // left of the right edge it had at the press, shrinking stops at 25 x 25,
    // the top-left corner moves, the bottom-left corner resizes, a move stays
    // in the picture area, a right-button drag does nothing.
    void drags()
    {
        CDistrictSetDisplay dialog;
        tagKestrin_PgsDetectParam p = params(3, {{2048, 2048, 2048, 2048}});
        dialog.initPlateInfo(&p, QString());
        CCoverArea *area = dialog.region(0);
        QVERIFY(area && area->isVisibleTo(&dialog));
        const QRect k = area->containerArea();
        QCOMPARE(k, QRect(10, 40, 630, 360));
        const QRect start = area->geometry();
        QCOMPARE(start, QRect(10 + 157, 40 + 90, 157, 90));

        drag(area, QPoint(1, 45), QPoint(1000, 0));
        QCOMPARE(area->position(), RectDrag::Left);
        QCOMPARE(area->x(), start.right() - 25);
        QCOMPARE(area->width(), 25);

        area->setArea(start);
        drag(area, QPoint(start.width() - 1, start.height() - 1), QPoint(-1000, -1000));
        QCOMPARE(area->size(), QSize(25, 25));
        QCOMPARE(area->pos(), start.topLeft());

        area->setArea(start);
        drag(area, QPoint(1, 1), QPoint(20, 10));
        QCOMPARE(area->geometry(), start.translated(20, 10));

        area->setArea(start);
        drag(area, QPoint(1, start.height() - 1), QPoint(-30, 40));
        QCOMPARE(area->geometry(), QRect(start.x() - 30, start.y(), start.width() + 30, start.height() + 40));

        area->setArea(start);
        drag(area, QPoint(50, 50), QPoint(5000, 5000));
        QCOMPARE(area->geometry().bottomRight(), QPoint(k.right() - 1, k.bottom() - 1));
        drag(area, QPoint(50, 50), QPoint(-5000, -5000));
        QCOMPARE(area->pos(), k.topLeft());

        area->setArea(start);
        mouse(area, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::NoButton);
        mouse(area, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::RightButton);
        mouse(area, QEvent::MouseMove, QPoint(90, 80), Qt::NoButton, Qt::RightButton);
        QCOMPARE(area->geometry(), start);
    }

    // The count: "1" after "3" hides regions 2 and 3 and OK writes region 1
    // only; a count of 0 shows nothing and stores 0; a count the selector
    // lacks (4 to 7) shows that many and is kept; regions not moved go back
    // as read, also values outside 0..8192.
    void countAndOK()
    {
        CDistrictSetDisplay dialog;
        QCOMPARE(dialog.windowTitle(), QString("Regional Settings"));
        QCOMPARE(comboItems(dialog.form()->comboBox), (QStringList{"1", "2", "3"}));
        QVERIFY(!dialog.region(0)); // made when first placed

        tagKestrin_PgsDetectParam p = params(3, {{1000, 0, 4096, 8192}, {-5, 20000, 20000, -5}, {10, 10, 10, 10}});
        const tagKestrin_PgsDetectParam seeded = p;
        dialog.initPlateInfo(&p, QString());
        QCOMPARE(dialog.region(0)->text(), QString::fromUtf8("左"));
        QCOMPARE(dialog.region(1)->text(), QString::fromUtf8("中"));
        QCOMPARE(dialog.region(2)->text(), QString::fromUtf8("右"));
        QCOMPARE(dialog.form()->comboBox->currentText(), QString("3"));
        QVERIFY(dialog.region(2)->isVisibleTo(&dialog));
        QVERIFY(!dialog.region(3)->isVisibleTo(&dialog));
        QCOMPARE(dialog.region(0)->x(), 10 + 76);
        dialog.form()->comboBox->setCurrentIndex(0);
        QVERIFY(!dialog.region(1)->isVisibleTo(&dialog));
        dialog.form()->btnOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        tagKestrin_PgsDetectParam out{};
        QCOMPARE(dialog.getPlateInfo(&out), 1);
        QCOMPARE(out.iParkingLotNum, 1);
        QCOMPARE(bytes(out.stPgsRect[0]), bytes(tagKestrin_RECT_S{1000, 0, 4096, 8192}));
        for (int i = 1; i < kKestrinPgsRegions; ++i)
            QCOMPARE(bytes(out.stPgsRect[i]), bytes(seeded.stPgsRect[i]));
        QCOMPARE(out.iDefaultP, 9);
        QCOMPARE(out.iMaxWidth, 160);

        // Out-of-range values not moved come back as read.
        dialog.initPlateInfo(&p, QString());
        dialog.form()->comboBox->setCurrentIndex(1);
        dialog.onOK();
        dialog.getPlateInfo(&out);
        QCOMPARE(bytes(out.stPgsRect[1]), bytes(tagKestrin_RECT_S{-5, 20000, 20000, -5}));

        p = params(0, {});
        dialog.initPlateInfo(&p, QString());
        QCOMPARE(dialog.form()->comboBox->currentIndex(), -1);
        for (int i = 0; i < kKestrinPgsRegions; ++i)
            QVERIFY(!dialog.region(i)->isVisibleTo(&dialog));
        dialog.onOK();
        dialog.getPlateInfo(&out);
        QCOMPARE(out.iParkingLotNum, 0);
        QCOMPARE(bytes(out.stPgsRect[0]), bytes(p.stPgsRect[0]));
        dialog.form()->comboBox->setCurrentIndex(1);
        QVERIFY(dialog.region(1)->isVisibleTo(&dialog));

        p = params(5, {{8192, 8192, 8192, 8192}});
        dialog.initPlateInfo(&p, QString());
        QCOMPARE(dialog.form()->comboBox->currentIndex(), -1);
        QVERIFY(dialog.region(4)->isVisibleTo(&dialog));
        QVERIFY(!dialog.region(5)->isVisibleTo(&dialog));
        dialog.onOK();
        dialog.getPlateInfo(&out);
        QCOMPARE(out.iParkingLotNum, 5);
        QCOMPARE(bytes(out.stPgsRect[0]), bytes(tagKestrin_RECT_S{8192, 8192, 8192, 8192}));
    }

    // Regions not moved go back as read whatever picture the label shows,
    // and again at a second OK.
    void untouchedRegionsGoBack_data()
    {
        QTest::addColumn<QSize>("captured"); // empty: no picture
        QTest::newRow("no picture") << QSize();
        QTest::newRow("640 x 480") << QSize(640, 480);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
        QTest::newRow("3 x 10000") << QSize(3, 10000);
    }
    void untouchedRegionsGoBack()
    {
        QFETCH(QSize, captured);
        CDistrictSetDisplay dialog;
        tagKestrin_PgsDetectParam p =
            params(3, {{1024, 1024, 2048, 2048}, {4000, 3000, 1500, 2500}, {6144, 6144, 1024, 1024}});
        const QByteArray read(reinterpret_cast<const char *>(&p), int(sizeof p));
        const QString image = captured.isEmpty() ? QString() : picture(captured.width(), captured.height());
        for (int opening = 0; opening < 2; ++opening) {
            dialog.initPlateInfo(&p, image);
            dialog.form()->btnOK->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            dialog.getPlateInfo(&p);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&p), int(sizeof p)), read);
        }
    }

    // A region the operator moved is read from where it now stands over the
    // picture the label shows (480 x 360 for a 4 : 3 picture); the others
    // go back as read.
    void movedRegionIsReadOverThePicture()
    {
        CDistrictSetDisplay dialog;
        tagKestrin_PgsDetectParam p = params(2, {{1024, 1024, 2048, 2048}, {4000, 3000, 1500, 2500}});
        dialog.initPlateInfo(&p, picture(640, 480));
        const QRect a = dialog.getVideoArea();
        QCOMPARE(a.size(), QSize(480, 360));
        CCoverArea *region = dialog.region(0);
        QCOMPARE(region->geometry(), QRect(a.x() + 60, a.y() + 45, 120, 90));
        drag(region, QPoint(1, 1), QPoint(20, 10));
        QCOMPARE(region->geometry(), QRect(a.x() + 80, a.y() + 55, 120, 90));
        dialog.form()->btnOK->click();
        tagKestrin_PgsDetectParam out{};
        dialog.getPlateInfo(&out);
        QCOMPARE(bytes(out.stPgsRect[0]), bytes(tagKestrin_RECT_S{1365, 1251, 2048, 2048}));
        QCOMPARE(bytes(out.stPgsRect[1]), bytes(p.stPgsRect[1]));
    }

    // A count the selector has no item for shows no item and the regions
    // up to it (none below 1, all seven past 7); OK keeps it as read.
    void countsOutsideTheSelector_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shown");
        QTest::newRow("INT_MIN") << INT_MIN << 0;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("8") << 8 << CDistrictSetDisplay::kRegions;
        QTest::newRow("INT_MAX") << INT_MAX << CDistrictSetDisplay::kRegions;
    }
    void countsOutsideTheSelector()
    {
        QFETCH(int, count);
        QFETCH(int, shown);
        CDistrictSetDisplay dialog;
        tagKestrin_PgsDetectParam p = params(count, {});
        dialog.initPlateInfo(&p, QString());
        QCOMPARE(dialog.form()->comboBox->currentIndex(), -1);
        for (int i = 0; i < CDistrictSetDisplay::kRegions; ++i)
            QCOMPARE(dialog.region(i)->isVisibleTo(&dialog), i < shown);
        dialog.onOK();
        tagKestrin_PgsDetectParam out{};
        dialog.getPlateInfo(&out);
        QCOMPARE(out.iParkingLotNum, count);
    }

    // A 1920 x 1080 picture makes the label 630 x 354 and the next opening
    // converts over it; a picture that cannot be read keeps the label.
    void pictureSize()
    {
        QVERIFY(m_dir.isValid());
        CDistrictSetDisplay dialog;
        tagKestrin_PgsDetectParam p = params(1, {{4096, 4096, 4096, 4096}});
        const QString broken = m_dir.filePath("broken.png");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        dialog.initPlateInfo(&p, broken);
        QCOMPARE(dialog.form()->labelPicture->size(), QSize(630, 360));
        dialog.initPlateInfo(&p, m_dir.filePath("missing.png"));
        QCOMPARE(dialog.form()->labelPicture->size(), QSize(630, 360));

        dialog.initPlateInfo(&p, picture(1920, 1080));
        QCOMPARE(dialog.fileName(), m_dir.filePath("1920x1080.png"));
        QCOMPARE(dialog.form()->labelPicture->size(), QSize(630, 354));
        QCOMPARE(dialog.form()->labelPicture->pixmap().size(), QSize(630, 354));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.getVideoArea(), QRect(10, 40, 630, 354));
        dialog.initPlateInfo(&p, QString());
        QCOMPARE(dialog.region(0)->geometry(), QRect(10 + 315, 40 + 177, 315, 177));
        dialog.reject();
    }

    // At a GUI scale of 1.5 a rectangle starts 150 pixels square and its
    // bands are 4.5 pixels wide, compared unrounded.
    void bandsFollowTheGuiScale()
    {
        QTemporaryDir dir;
        QFile ini(dir.filePath("config.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[GUI]\nCustomZoom=true\nZoomMultiple=2\n");
        ini.close();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(dir.path());
        const auto restore = qScopeGuard([] {
            CMainIni::setProgramDirOverride({});
            CMainIni::resetForTest();
        });
        QCOMPARE(CMainIni::GetGuiScale(), 1.5f);
        QWidget parent;
        parent.resize(800, 600);
        CCoverArea area(QRect(10, 20, 700, 500), &parent, QStringLiteral("L"));
        QCOMPARE(area.geometry(), QRect(10, 20, 150, 150));
        parent.show();
        for (const auto &[x, zone] : {std::pair{4, RectDrag::Left}, std::pair{5, RectDrag::Inside}}) {
            mouse(&area, QEvent::MouseMove, QPoint(x, 75), Qt::NoButton, Qt::NoButton);
            QCOMPARE(area.position(), zone);
        }
        QCOMPARE(int(area.cursor().shape()), int(Qt::SizeAllCursor));
    }

    // A picture of any shape fits the picture's room in the form: as wide
    // as the room where it is then low enough, else as high; the selector
    // and the buttons stay inside the dialog.
    void picturesOfAnyShape_data()
    {
        QTest::addColumn<QSize>("captured");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("4 x 4000") << QSize(4, 4000) << QSize(1, 360);
        QTest::newRow("4000 x 4") << QSize(4000, 4) << QSize(630, 1);
        QTest::newRow("4 : 3") << QSize(640, 480) << QSize(480, 360);
        QTest::newRow("16 : 9") << QSize(1920, 1080) << QSize(630, 354);
    }
    void picturesOfAnyShape()
    {
        QFETCH(QSize, captured);
        QFETCH(QSize, shown);
        CDistrictSetDisplay dialog;
        tagKestrin_PgsDetectParam p = params(1, {{0, 0, 8192, 8192}});
        // A tall picture first: the next one is fitted to the whole room
        // again, not to what the tall one left of the label.
        dialog.initPlateInfo(&p, picture(4, 4000));
        dialog.initPlateInfo(&p, picture(captured.width(), captured.height()));
        QCOMPARE(dialog.form()->labelPicture->size(), shown);
        QCOMPARE(dialog.form()->labelPicture->pixmap().size(), shown);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(660, 470));
        for (QWidget *w : {static_cast<QWidget *>(dialog.form()->labelPicture),
                           static_cast<QWidget *>(dialog.form()->comboBox),
                           static_cast<QWidget *>(dialog.form()->btnOK),
                           static_cast<QWidget *>(dialog.form()->btnCancel)})
            QTRY_VERIFY2(dialog.rect().contains(w->geometry()), qPrintable(w->objectName()));
        dialog.reject();
    }

private:
    static QStringList comboItems(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

ZORVIK_TEST(tst_CDistrictSetDisplay)

} // namespace tst_cdistrictsetdisplay_cpp
#include "tst_cdistrictsetdisplay.moc"
