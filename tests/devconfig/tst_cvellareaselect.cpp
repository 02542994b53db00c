#include "areaselectfixture.h"
#include "testregistry.h"

#include <QImage>
#include <QToolButton>

namespace tst_cvellareaselect_cpp {

using namespace ZorvikTest::AreaSelect;

// The humanoid grid keeps one rectangle and outlines it in red.
class tst_CVellAreaSelect : public QObject
{
    Q_OBJECT

    static QRect span(const CMotionAreaGrid *area, int row0, int col0, int row1, int col1)
    {
        return area->cellRect(row0, col0).united(area->cellRect(row1, col1));
    }

private slots:
    // A click toggles one cell and leaves the others; a drag leaves exactly
    // the spanned rectangle, whatever was selected before, in either
    // direction, and the outline goes round it.
    void dragKeepsOneRectangle()
    {
        CVellAreaSelect dialog;
        Masks in{};
        in[0] = 1u << 0;
        in[9] = 1u << 12;
        QVERIFY(open(dialog, Grid{12, 16, in}));
        CVellMotionDetectArea *area = dialog.area();
        drag(area, {centre(area, 5, 5)});
        QCOMPARE(selectedCells(area), (QList<QPoint>{{0, 0}, {5, 5}, {9, 12}}));
        drag(area, {centre(area, 5, 5)});
        QCOMPARE(selectedCells(area), (QList<QPoint>{{0, 0}, {9, 12}}));

        drag(area, {centre(area, 4, 6), centre(area, 2, 3)});
        QCOMPARE(selectedCells(area), rectangle(2, 3, 4, 6));
        area->repaint();
        QCOMPARE(area->outline(), span(area, 2, 3, 4, 6));
        const QImage shot = area->grab().toImage();
        // The left edge, 2 pixels wide round the outline's x.
        const QPoint edge = area->outline().topLeft() + QPoint(0, 5);
        bool red = false;
        for (int dx = -1; dx <= 1; ++dx)
            red = red || shot.pixelColor(edge + QPoint(dx, 0)) == QColor(Qt::red);
        QVERIFY(red);
        QVERIFY(shot.pixelColor(area->outline().center()) != QColor(Qt::red));

        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        Masks out{};
        for (int r = 2; r <= 4; ++r)
            out[size_t(r)] = 0x78u; // columns 3 to 6
        QCOMPARE(masksOf(dialog), out);
    }

    // Two separate cells in one row: the outline starts at the first and is
    // as wide as both; nothing selected, no outline.
    void outlineOfSeparateCells()
    {
        CVellAreaSelect dialog;
        Masks in{};
        in[3] = (1u << 2) | (1u << 9);
        QVERIFY(open(dialog, Grid{12, 16, in}));
        CVellMotionDetectArea *area = dialog.area();
        area->repaint();
        const QRect first = area->cellRect(3, 2);
        QCOMPARE(area->outline(), QRect(first.topLeft(), QSize(first.width() + area->cellRect(3, 9).width(),
                                                                first.height())));
        dialog.setAreaSelectInfo(12, 16, Masks{}.data());
        dialog.ShowInformation();
        area->repaint();
        QCOMPARE(area->outline(), QRect(0, 0, 0, 0));
    }
};

ZORVIK_TEST(tst_CVellAreaSelect)

} // namespace tst_cvellareaselect_cpp
#include "tst_cvellareaselect.moc"
