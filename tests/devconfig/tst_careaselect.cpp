#include "areaselectfixture.h"
#include "testregistry.h"

#include "shell/cstylemanager.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

namespace tst_careaselect_cpp {

using namespace ZorvikTest::AreaSelect;

namespace {

std::unique_ptr<CAreaSelectBase> makeDialog(bool humanoid)
{
    if (humanoid)
        return std::make_unique<CVellAreaSelect>();
    return std::make_unique<CAreaSelect>();
}

// Every mask with a different pattern in the first `cols` columns, in the
// first `rows` masks (all 32 by default: a row the dialog should clear shows).
Masks patterned(int cols, int rows = 32)
{
    Masks m{};
    const unsigned int usable = cols >= 32 ? 0xFFFFFFFFu : (1u << cols) - 1;
    for (int r = 0; r < rows; ++r)
        m[size_t(r)] = (0x9E3779B9u * unsigned(r + 1)) & usable;
    return m;
}

} // namespace

class tst_CAreaSelect : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        CAreaSelect dialog;
        QCOMPARE(dialog.objectName(), QString("BoxDialog_CAreaSelect"));
        QCOMPARE(dialog.windowTitle(), QString("Area Selection Setting"));
        QCOMPARE(dialog.size(), QSize(720, 550));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.selectAllButton()->text(), QString("Select All"));
        QCOMPARE(dialog.okButton()->text(), QString("OK"));
        QCOMPARE(dialog.cancelButton()->text(), QString("Cancel"));
        for (QToolButton *b : {dialog.selectAllButton(), dialog.okButton(), dialog.cancelButton()}) {
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
            QCOMPARE(b->size(), QSize(75, 25));
        }
        const QColor back = CStyleManager::color(36);
        QCOMPARE(dialog.colorSample()->styleSheet(), QString("QLabel{background-color:rgb(%1,%2,%3);}")
                                                         .arg(back.red()).arg(back.green()).arg(back.blue()));
        QCOMPARE(dialog.colorSample()->size(), QSize(60, 25));
        QVERIFY(dialog.findChild<QLabel *>("labelSelect"));
        QCOMPARE(dialog.findChild<QLabel *>("labelSelect")->text(), QString("UnSelect"));
        QCOMPARE(dialog.area()->geometry(), QRect(10, 40, 700, 400));
        QVERIFY(!dialog.findChild<QLabel *>("labelSelectArea")->isVisibleTo(&dialog));
        // The buttons stay below the grid once laid out.
        QVERIFY(open(dialog, Grid{}));
        QVERIFY(dialog.okButton()->geometry().top() >= dialog.area()->geometry().bottom());
        QVERIFY(dialog.rect().contains(dialog.okButton()->geometry()));

        CVellAreaSelect vell;
        QCOMPARE(vell.objectName(), QString("BoxDialog_CVellAreaSelect"));
        QCOMPARE(vell.windowTitle(), QString("Area Selection Setting"));
        QCOMPARE(vell.area()->geometry(), QRect(10, 40, 700, 400));
        QVERIFY(!vell.findChild<QLabel *>("labelSelect"));
        QCOMPARE(vell.colorSample()->styleSheet(), dialog.colorSample()->styleSheet());
    }

    // Masks in, cells clicked, OK, masks out.  Clicked cells are (row, col).
    void masksThroughTheGrid_data()
    {
        QTest::addColumn<bool>("humanoid");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<Masks>("in");
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<Masks>("out");

        for (bool humanoid : {false, true}) {
            const char *kind = humanoid ? "humanoid " : "motion ";
            Masks first18 = patterned(22);
            for (size_t r = 18; r < 32; ++r)
                first18[r] = 0;
            QTest::newRow((QByteArray(kind) + "18x22 unchanged").constData())
                << humanoid << 18 << 22 << patterned(22) << QList<QPoint>{} << first18;

            // Bit 31 is the sign bit of the mask.
            Masks sign{};
            sign[7] = 0x80000000u;
            Masks col31 = sign;
            col31[3] = 0x80000000u;
            QTest::newRow((QByteArray(kind) + "32 columns, column 31").constData())
                << humanoid << 12 << 32 << sign << QList<QPoint>{{3, 31}} << col31;

            // Columns 32 and 33 show bits 0 and 1: column 33 is off while
            // bit 1 is clear, and selecting it sets bit 1.
            Masks bit0{};
            bit0[6] = 0x1u;
            Masks bit1 = bit0;
            bit1[5] = 0x2u;
            QTest::newRow((QByteArray(kind) + "34 columns, column 33").constData())
                << humanoid << 12 << 34 << bit0 << QList<QPoint>{{5, 33}} << bit1;
        }
    }
    void masksThroughTheGrid()
    {
        QFETCH(bool, humanoid);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(Masks, in);
        QFETCH(QList<QPoint>, clicks);
        QFETCH(Masks, out);
        auto dialog = makeDialog(humanoid);
        QVERIFY(open(*dialog, Grid{short(rows), short(cols), in}));
        CMotionAreaGrid *area = dialog->grid();
        QCOMPARE(area->rowCount(), rows);
        QCOMPARE(area->colCount(), cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                QCOMPARE(area->GetGridValue(r, c) != 0, (in[size_t(r)] >> (c % 32) & 1u) != 0);
        for (const QPoint &cell : clicks) {
            press(area, centre(area, cell.x(), cell.y()));
            release(area, centre(area, cell.x(), cell.y()));
        }
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(masksOf(*dialog), out);
    }

    // Bits of columns the grid does not have go back as read, at every OK;
    // a clicked cell changes its own bit only.
    void bitsPastTheColumnsKept_data()
    {
        QTest::addColumn<bool>("humanoid");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QList<QPoint>>("clicks");
        QTest::addColumn<unsigned int>("row0");
        for (bool humanoid : {false, true}) {
            const QByteArray kind = humanoid ? "humanoid " : "motion ";
            QTest::newRow(kind + "22 columns untouched") << humanoid << 22 << QList<QPoint>{} << 0xa5a5a5a5u;
            QTest::newRow(kind + "1 column untouched") << humanoid << 1 << QList<QPoint>{} << 0xa5a5a5a5u;
            QTest::newRow(kind + "22 columns, cell 0 clicked")
                << humanoid << 22 << QList<QPoint>{{0, 0}} << 0xa5a5a5a4u;
        }
    }
    void bitsPastTheColumnsKept()
    {
        QFETCH(bool, humanoid);
        QFETCH(int, cols);
        QFETCH(QList<QPoint>, clicks);
        QFETCH(unsigned int, row0);
        Masks in{};
        in.fill(0xa5a5a5a5u);
        Masks out = in;
        out[0] = row0;
        auto dialog = makeDialog(humanoid);
        QVERIFY(open(*dialog, Grid{32, short(cols), in}));
        for (const QPoint &cell : clicks) {
            press(dialog->grid(), centre(dialog->grid(), cell.x(), cell.y()));
            release(dialog->grid(), centre(dialog->grid(), cell.x(), cell.y()));
        }
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QCOMPARE(masksOf(*dialog), out);
        // Opened again on what it gave: OK gives the same.
        QVERIFY(open(*dialog, Grid{32, short(cols), out}));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QCOMPARE(masksOf(*dialog), out);
    }

    // Grid sizes the dialog refuses with a region leave it as it was; a
    // missing region clears the masks.
    void refusedGrids()
    {
        CAreaSelect dialog;
        const Masks before = patterned(16, 12);
        dialog.setAreaSelectInfo(12, 16, before.data());
        for (short rows : {short(0), short(33), short(-1)}) {
            dialog.setAreaSelectInfo(rows, 20, patterned(20).data());
            QCOMPARE(dialog.rowCount(), 12);
            QCOMPARE(dialog.colCount(), 16);
            QCOMPARE(masksOf(dialog), before);
        }
        dialog.SetRowCol(nullptr, 10, 10);
        QCOMPARE(masksOf(dialog), before);
        dialog.getAreaSelectInfo(nullptr); // nothing to copy into

        // Counts no grid can hold, without a region: the masks go, the grid
        // keeps its size, and OK writes no mask past the 32.
        dialog.setAreaSelectInfo(500, 300, nullptr);
        QCOMPARE(masksOf(dialog), Masks{});
        QVERIFY(open(dialog, Grid{12, 16, before}));
        dialog.setAreaSelectInfo(500, 300, nullptr);
        dialog.hide();
        dialog.show();
        QCOMPARE(dialog.area()->rowCount(), 12);
        dialog.onSelectAll();
        dialog.onbtnOK();
        Masks all{};
        all.fill(0xFFFFFFFFu);
        QCOMPARE(masksOf(dialog), all);
    }

    // A drag toggles the spanned cells once per press; going back in the
    // same press toggles nothing more; the next press toggles them back.
    void dragTogglesOncePerPress()
    {
        CAreaSelect dialog;
        Masks in{};
        in[3] = 1u << 3; // (3, 3) starts selected: the drag clears it
        QVERIFY(open(dialog, Grid{12, 16, in}));
        CMotionDetectArea *area = dialog.area();
        QList<QPoint> expected = rectangle(2, 2, 4, 5);
        expected.removeOne(QPoint(3, 3));

        press(area, centre(area, 2, 2));
        moveHeld(area, centre(area, 4, 5));
        QCOMPARE(selectedCells(area), expected);
        moveHeld(area, centre(area, 3, 3));
        release(area, centre(area, 3, 3));
        QCOMPARE(selectedCells(area), expected);

        drag(area, {centre(area, 2, 2), centre(area, 4, 5)});
        QCOMPARE(selectedCells(area), QList<QPoint>{QPoint(3, 3)});
    }

    // Only a click that did not move at all toggles; a drag outside the
    // grid changes nothing until the pointer is back over a cell.
    void clicksAndStrayPointers()
    {
        CAreaSelect dialog;
        QVERIFY(open(dialog, Grid{}));
        CMotionDetectArea *area = dialog.area();
        drag(area, {centre(area, 1, 1)});
        QCOMPARE(selectedCells(area), QList<QPoint>{QPoint(1, 1)});
        drag(area, {centre(area, 1, 1), centre(area, 1, 1) + QPoint(3, 2)});
        QCOMPARE(selectedCells(area), QList<QPoint>{QPoint(1, 1)});

        press(area, centre(area, 6, 6));
        moveHeld(area, QPoint(area->width() + 200, centre(area, 8, 8).y()));
        QCOMPARE(selectedCells(area), QList<QPoint>{QPoint(1, 1)});
        moveHeld(area, centre(area, 7, 7));
        release(area, centre(area, 7, 7));
        QCOMPARE(selectedCells(area), QList<QPoint>{QPoint(1, 1)} + rectangle(6, 6, 7, 7));
    }

    // Hits by the rule: a point on a boundary belongs to the cell before,
    // the last cell reaches the widget's edge, outside is no cell.
    void hitTest_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("row");
        // 400 / 12 = 33: row i spans 33 i .. 33 (i + 1), the last 363 .. 400.
        QTest::newRow("top edge") << 12 << 0 << 0;
        QTest::newRow("boundary") << 12 << 33 << 0;
        QTest::newRow("past boundary") << 12 << 34 << 1;
        QTest::newRow("last row remainder") << 12 << 399 << 11;
        QTest::newRow("bottom edge") << 12 << 400 << 11;
        QTest::newRow("below") << 12 << 401 << -1;
        QTest::newRow("above") << 12 << -1 << -1;
        QTest::newRow("36 rows") << 36 << 396 << 35;
    }
    void hitTest()
    {
        QFETCH(int, rows);
        QFETCH(int, y);
        QFETCH(int, row);
        CMotionDetectArea area(nullptr, 700, 400);
        QVERIFY(area.SetGridRowCol(short(rows), 16));
        QCOMPARE(area.rowAt(y), row);
        QCOMPARE(area.colAt(700), 15);
        QCOMPARE(area.colAt(43), 0); // 700 / 16 = 43
        QCOMPARE(area.colAt(44), 1);
        QVERIFY(!area.SetGridRowCol(37, 16));
        QVERIFY(!area.SetGridRowCol(12, 0));
        QCOMPARE(area.rowCount(), rows);
    }

    // "Select All" then Cancel: showing again brings the masks back.
    void selectAllThenCancel()
    {
        CAreaSelect dialog;
        const Masks in = patterned(16, 12);
        QVERIFY(open(dialog, Grid{12, 16, in}));
        QTest::mouseClick(dialog.selectAllButton(), Qt::LeftButton);
        QCOMPARE(selectedCells(dialog.area()).size(), 12 * 16);
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(masksOf(dialog), in);
        dialog.show();
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 16; ++c)
                QCOMPARE(dialog.area()->GetGridValue(r, c) != 0, (in[size_t(r)] >> c & 1u) != 0);
    }

    // Selected cells show the picture, the others the skin's colour, on a
    // white grid.
    void painting()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath("pic.png");
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        QVERIFY(image.save(picture));
        CAreaSelect dialog;
        Masks in{};
        in[0] = 1u << 0;
        dialog.setBackImg(picture);
        QVERIFY(open(dialog, Grid{4, 4, in}));
        const QImage shot = dialog.area()->grab().toImage();
        const QColor back = CStyleManager::color(36);
        QCOMPARE(shot.pixelColor(centre(dialog.area(), 0, 0)), QColor(10, 200, 30));
        QCOMPARE(shot.pixelColor(centre(dialog.area(), 2, 2)), back);
        QCOMPARE(shot.pixelColor(dialog.area()->cellRect(1, 1).topLeft()), QColor(Qt::white));
    }

    // The motion grid removes a captured picture once another replaces it,
    // and the last one when it goes; the humanoid grid removes none.
    void pictureFiles()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.png"), b = dir.filePath("b.png");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(a) && image.save(b));
        {
            CMotionDetectArea area(nullptr, 70, 40);
            area.SetBackImgFile(a);
            QVERIFY(QFile::exists(a));
            area.SetBackImgFile(b);
            QVERIFY(!QFile::exists(a));
            QVERIFY(QFile::exists(b));
            area.SetBackImgFile(b); // the same path again: shown, then gone
            QVERIFY(!area.picture().isNull());
            QVERIFY(!QFile::exists(b));
            QVERIFY(image.save(b));
        }
        QVERIFY(!QFile::exists(b));
        QVERIFY(image.save(a) && image.save(b));
        {
            CVellMotionDetectArea area(nullptr, 70, 40);
            area.SetBackImgFile(a);
            area.SetBackImgFile(b);
            QVERIFY(!area.picture().isNull());
        }
        QVERIFY(QFile::exists(a) && QFile::exists(b));
    }
};

ZORVIK_TEST(tst_CAreaSelect)

} // namespace tst_careaselect_cpp
#include "tst_careaselect.moc"
