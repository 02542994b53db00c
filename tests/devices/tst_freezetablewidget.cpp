/*
 * Checks a table view that can keep column 0 in place by laying a second table view over it. Each
 * test has makeView build a fresh model and a shown view, acts on them through scroll bars,
 * synthetic mouse and key events or model changes, and compares the main view with the one from
 * frozenTableView(). Both views are expected to use one selection model and to agree on vertical
 * scroll position, row heights and the width of column 0. The tests share state only through
 * m_model and m_view, which are emptied after every run, so their order does not matter.
 */
#include "testregistry.h"

#include "devices/freezetablewidget.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace tst_freezetablewidget_cpp {

namespace {
constexpr int kRows = 40;
constexpr int kColumns = 8;
// Eight of these make 800 pixels in a 320-pixel view, which leaves a horizontal scroll range of at
// least 480.
constexpr int kColumnWidth = 100;
// Column 0 has a background of its own, so a single grabbed pixel tells whether that column or
// another was painted there.
const QColor kFrozenColour(200, 0, 0);
const QColor kOtherColour(0, 150, 0);
} // namespace

class tst_FreezeTableWidget : public QObject
{
    Q_OBJECT
    std::unique_ptr<QStandardItemModel> m_model;
    // Declared after the model, so it is destroyed first; the view holds only a raw pointer to the
    // model.
    std::unique_ptr<FreezeTableWidget> m_view;

    // A table wider and taller than its 320 x 240 view: both scroll.
    FreezeTableWidget *makeView(bool callInit, bool freeze)
    {
        m_model = std::make_unique<QStandardItemModel>(kRows, kColumns);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                auto *item = new QStandardItem(QString("%1,%2").arg(r).arg(c));
                item->setData(c == 0 ? kFrozenColour : kOtherColour, Qt::BackgroundRole);
                // Padding to three digits makes text order equal row order: "009" sorts before
                // "010", whereas "9" would sort after "10". The sorting test compares these
                // strings.
                if (c == 2)
                    item->setText(QString("%1").arg(r, 3, 10, QLatin1Char('0')));
                // The model takes ownership of the item.
                m_model->setItem(r, c, item);
            }
        }
        m_view = std::make_unique<FreezeTableWidget>();
        m_view->resize(320, 240);
        m_view->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
        if (callInit)
            m_view->init(m_model.get(), freeze);
        else
            m_view->setModel(m_model.get());
        // Layout, painting and mouse positions are only meaningful once the window is up. On a
        // timeout the null result makes the caller's QVERIFY fail.
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        return m_view.get();
    }

    // Where the overlay belongs, in the coordinates of the main view. It starts right of the row
    // header and inside the frame, and its height takes in the column header as well as the
    // viewport. The values are read live, so the result stays right after a resize or a change of
    // column width.
    QRect expectedOverlayGeometry() const
    {
        return QRect(m_view->verticalHeader()->width() + m_view->frameWidth(), m_view->frameWidth(),
                     m_view->columnWidth(0),
                     m_view->viewport()->height() + m_view->horizontalHeader()->height());
    }

    // The cell must be scrolled into view beforehand: visualRect gives viewport coordinates and
    // nothing here scrolls.
    static void clickCell(QTableView *view, int row, int column)
    {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

private slots:
    // Qt Test runs this after each test function and after each data row, even a failed one. The
    // view goes first because it still points at the model.
    void cleanup()
    {
        m_view.reset();
        m_model.reset();
    }

    // The two rows separate what init does from what freezing does: without init the bar is
    // unnamed and scrolling goes by item, while init with freeze off names the bar and scrolls by
    // pixel, still without an overlay.
    void plainTableHasNoOverlay_data()
    {
        QTest::addColumn<bool>("callInit");
        QTest::addColumn<QString>("barName");
        QTest::addColumn<int>("scrollMode");
        QTest::newRow("never initialised") << false << QString() << int(QAbstractItemView::ScrollPerItem);
        QTest::newRow("initialised without freeze")
            << true << QString("VerticalScrollBar") << int(QAbstractItemView::ScrollPerPixel);
    }
    void plainTableHasNoOverlay()
    {
        QFETCH(bool, callInit);
        QFETCH(QString, barName);
        QFETCH(int, scrollMode);
        QVERIFY(makeView(callInit, false));
        QVERIFY(!m_view->frozenTableView());
        QVERIFY(m_view->findChildren<QTableView *>().isEmpty());
        QCOMPARE(m_view->verticalScrollBar()->objectName(), barName);
        QCOMPARE(int(m_view->verticalScrollMode()), scrollMode);
        m_view->updateFrozenTableGeometry(); // nothing to place
    }

    void frozenOverlayCoversColumnZero()
    {
        QVERIFY(makeView(true, true));
        QTableView *frozen = m_view->frozenTableView();
        QVERIFY(frozen);
        // The parent is the view itself, not its viewport, which is why the expected geometry has
        // to add the frame and header offsets.
        QCOMPARE(frozen->parentWidget(), m_view.get());
        QCOMPARE(frozen->objectName(), QString("TableFrozen"));
        QCOMPARE(frozen->focusPolicy(), Qt::NoFocus);
        QVERIFY(frozen->isVisible());
        QVERIFY(frozen->verticalHeader()->isHidden());
        QCOMPARE(frozen->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(frozen->selectionModel(), m_view->selectionModel());
        QCOMPARE(frozen->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(frozen->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!frozen->isColumnHidden(0));
        for (int c = 1; c < kColumns; ++c)
            QVERIFY(frozen->isColumnHidden(c));
        QCOMPARE(frozen->columnWidth(0), m_view->columnWidth(0));
        QCOMPARE(frozen->geometry(), expectedOverlayGeometry());
        QCOMPARE(m_view->horizontalScrollBar()->objectName(), QString("HorizontalScrollBar"));
    }

    void frozenColumnStaysPaintedWhenScrolledSideways()
    {
        QVERIFY(makeView(true, true));
        QScrollBar *bar = m_view->horizontalScrollBar();
        bar->setValue(bar->maximum());
        // Past 100 pixels the main view's own column 0 has left the viewport, so its colour in the
        // image can only come from the overlay.
        QVERIFY(bar->value() > kColumnWidth);
        const QImage shot = m_view->grab().toImage();
        const QRect cell = m_view->frozenTableView()->visualRect(m_model->index(0, 0));
        // The image shows the whole main view, so the cell centre is mapped out of the overlay's
        // viewport first.
        const QPoint inFrozen = m_view->frozenTableView()->viewport()->mapTo(m_view.get(), cell.center());
        QCOMPARE(shot.pixelColor(inFrozen).rgb(), kFrozenColour.rgb());
        const QPoint right(m_view->width() - 40, inFrozen.y());
        QCOMPARE(shot.pixelColor(right).rgb(), kOtherColour.rgb());
    }

    void selectionIsShared()
    {
        QVERIFY(makeView(true, true));
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        QTableView *frozen = m_view->frozenTableView();
        // Unscrolled, column 2 spans 200 to 300, so its centre is inside the viewport.
        clickCell(m_view.get(), 3, 2);
        QVERIFY(frozen->selectionModel()->isRowSelected(3, {}));
        clickCell(frozen, 5, 0);
        QVERIFY(m_view->selectionModel()->isRowSelected(5, {}));
        // A plain click replaces the selection, so a click in the overlay must also clear the row
        // picked in the main view.
        QVERIFY(!m_view->selectionModel()->isRowSelected(3, {}));

        // The frozen cell of the picked row is painted as selected.
        const QImage shot = frozen->viewport()->grab().toImage();
        const auto colourAt = [&](int row) {
            return shot.pixelColor(frozen->visualRect(m_model->index(row, 0)).center()).rgb();
        };
        QCOMPARE(colourAt(3), kFrozenColour.rgb());
        // Only a difference is checked, as the highlight colour depends on palette and style.
        QVERIFY(colourAt(5) != kFrozenColour.rgb());
    }

    void draggingAHeaderEdge_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expectedFrozenWidth");
        QTest::newRow("column 0 widens the overlay") << 0 << kColumnWidth + 30;
        QTest::newRow("column 1 leaves it") << 1 << kColumnWidth;
    }
    void draggingAHeaderEdge()
    {
        QFETCH(int, column);
        QFETCH(int, expectedFrozenWidth);
        QVERIFY(makeView(true, true));
        QHeaderView *header = m_view->horizontalHeader();
        // Just right of the edge: the left half of the grip lies under the
        // overlay's own header for column 0.
        const int edge = header->sectionViewportPosition(column) + header->sectionSize(column);
        const QPoint from(edge + 1, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(header->viewport(), from + QPoint(15, 0));
        // The header measures from the press point, so the second move gives 100 + 30 = 130, not
        // 145.
        QTest::mouseMove(header->viewport(), from + QPoint(30, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 0));
        QCOMPARE(m_view->columnWidth(column), kColumnWidth + 30);
        QCOMPARE(m_view->frozenTableView()->columnWidth(0), expectedFrozenWidth);
        QCOMPARE(m_view->frozenTableView()->width(), expectedFrozenWidth);
    }

    void verticalScrollingFollows_data()
    {
        QTest::addColumn<bool>("fromOverlay");
        QTest::newRow("main view scrolled") << false;
        QTest::newRow("overlay scrolled") << true;
    }
    void verticalScrollingFollows()
    {
        QFETCH(bool, fromOverlay);
        QVERIFY(makeView(true, true));
        QScrollBar *main = m_view->verticalScrollBar();
        QScrollBar *frozen = m_view->frozenTableView()->verticalScrollBar();
        (fromOverlay ? frozen : main)->setValue(77);
        // The bar that was set holds 77 trivially; the other one proves the link, in the direction
        // the data row chose.
        QCOMPARE(main->value(), 77);
        QCOMPARE(frozen->value(), 77);
        QCOMPARE(m_view->frozenTableView()->rowAt(5), m_view->rowAt(5));
    }

    void rowHeightsFollow()
    {
        QVERIFY(makeView(true, true));
        m_view->verticalHeader()->resizeSection(2, 47);
        QCOMPARE(m_view->frozenTableView()->rowHeight(2), 47);

        m_view->verticalHeader()->setDefaultSectionSize(41);
        m_model->appendRow(new QStandardItem("late"));
        // Rows ran from 0 to 39, so index kRows is the appended one. It must take the new default
        // height in both views.
        QCOMPARE(m_view->rowHeight(kRows), 41);
        QCOMPARE(m_view->frozenTableView()->rowHeight(kRows), 41);
    }

    void columnsAddedLaterShowInTheOverlay()
    {
        QVERIFY(makeView(true, true));
        // The new column gets index 8, beyond columns 1 to 7 that were hidden at init.
        m_model->appendColumn({new QStandardItem("new")});
        QVERIFY(!m_view->frozenTableView()->isColumnHidden(kColumns));
    }

    void secondInitReusesTheOverlay()
    {
        QVERIFY(makeView(true, true));
        QTableView *frozen = m_view->frozenTableView();
        m_view->init(m_model.get(), true);
        QCOMPARE(m_view->frozenTableView(), frozen);
        QCOMPARE(m_view->findChildren<QTableView *>().size(), 1);
        QSignalSpy sorted(m_model.get(), &QAbstractItemModel::layoutChanged);
        const QRect section(m_view->horizontalHeader()->sectionViewportPosition(2), 0, kColumnWidth,
                            m_view->horizontalHeader()->height());
        QTest::mouseClick(m_view->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, section.center());
        // One click must sort once. If the second init had connected the header again, the click
        // would sort twice and the count would be 2.
        QCOMPARE(sorted.count(), 1);
    }

    void headerClickSortsInTheOverlaysOrder()
    {
        QVERIFY(makeView(true, true));
        // Rows start in ascending order of column 2.
        const Qt::SortOrder order = m_view->frozenTableView()->horizontalHeader()->sortIndicatorOrder();
        QVERIFY(m_model->item(0, 2)->text() < m_model->item(kRows - 1, 2)->text());
        const QRect section(m_view->horizontalHeader()->sectionViewportPosition(2), 0, kColumnWidth,
                            m_view->horizontalHeader()->height());
        QTest::mouseClick(m_view->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, section.center());
        const QString first = m_model->item(0, 2)->text();
        const QString last = m_model->item(kRows - 1, 2)->text();
        // Ascending leaves "000" first and "039" last; descending swaps them, so the comparison
        // must be true exactly for ascending.
        QCOMPARE(first < last, order == Qt::AscendingOrder);
        QCOMPARE(m_view->frozenTableView()->horizontalHeader()->sortIndicatorSection(), 2);
    }

    void moveLeftBringsTheCellOutFromBehindTheFrozenColumn_data()
    {
        QTest::addColumn<bool>("freeze");
        QTest::addColumn<int>("expectedLeft");
        QTest::newRow("frozen: just right of column 0") << true << kColumnWidth;
        QTest::newRow("plain: at the left edge") << false << 0;
    }
    void moveLeftBringsTheCellOutFromBehindTheFrozenColumn()
    {
        QFETCH(bool, freeze);
        QFETCH(int, expectedLeft);
        QVERIFY(makeView(true, freeze));
        m_view->setFocus();
        // Set before the scroll bar, because changing the current index can itself scroll the
        // view.
        m_view->setCurrentIndex(m_model->index(0, 3));
        // Column 2 now starts 20 pixels left of the viewport.
        m_view->horizontalScrollBar()->setValue(2 * kColumnWidth + 20);
        QTest::keyClick(m_view.get(), Qt::Key_Left);
        QCOMPARE(m_view->currentIndex().column(), 2);
        // Column 2 starts at 200. With the overlay it must land at 100, a scroll value of 100;
        // without it at 0, a scroll value of 200.
        QCOMPARE(m_view->visualRect(m_view->currentIndex()).left(), expectedLeft);
    }

    void columnZeroIsNeverScrolledTo_data()
    {
        QTest::addColumn<bool>("freeze");
        QTest::newRow("frozen") << true;
        QTest::newRow("plain") << false;
    }
    void columnZeroIsNeverScrolledTo()
    {
        QFETCH(bool, freeze);
        QVERIFY(makeView(true, freeze));
        QScrollBar *h = m_view->horizontalScrollBar();
        QScrollBar *v = m_view->verticalScrollBar();
        h->setValue(h->maximum());
        // The target lies far away on both axes, yet neither bar may move, with or without an
        // overlay.
        m_view->scrollTo(m_model->index(kRows - 1, 0));
        QCOMPARE(h->value(), h->maximum());
        QCOMPARE(v->value(), 0);
        // Same row, next column: both bars now move, so it was column 0 that held them still, not
        // the row.
        m_view->scrollTo(m_model->index(kRows - 1, 1));
        QVERIFY(h->value() < h->maximum());
        QCOMPARE(v->value(), v->maximum());
    }

    void overlayFollowsResize()
    {
        QVERIFY(makeView(true, true));
        m_view->resize(400, 300);
        QCOMPARE(m_view->frozenTableView()->geometry(), expectedOverlayGeometry());
        m_view->verticalHeader()->hide();
        // Placement is requested explicitly after hiding the row header, which then takes no width
        // and leaves just the frame as offset.
        m_view->updateFrozenTableGeometry();
        QCOMPARE(m_view->frozenTableView()->x(), m_view->frameWidth());
    }
};

ZORVIK_TEST(tst_FreezeTableWidget)

} // namespace tst_freezetablewidget_cpp
#include "tst_freezetablewidget.moc"
