/*
 * Tests a box of drawers where pressing a header opens its content and closes the drawer open
 * before, then a layout that wraps widgets onto further lines, and a small bar of buttons. The
 * drawer tests start from makeBox(), which shows the box and keeps the contents in the order
 * added, so header i and contents.at(i) belong together until a drawer is removed. Signals before
 * and after each switch tell which drawer is left and which is entered. The layout tests use tiles
 * of known size, so every position can be worked out by hand.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "shell/cdrawerbox.h"
#include "shell/citemoperationwidget.h"
#include "shell/flowlayout.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_cdrawerbox_cpp {

namespace {
// A widget whose size hint is exactly what it is given.
class Tile : public QWidget
{
public:
    Tile(QSize hint, QWidget *parent) : QWidget(parent), m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }
    // Same as the size hint, so a layout has no smaller size to fall back on and its minimum size
    // can be predicted.
    QSize minimumSizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};
} // namespace

class tst_CDrawerBox : public QObject
{
    Q_OBJECT

    struct Box
    {
        std::unique_ptr<CDrawerBox> box = std::make_unique<CDrawerBox>();
        // Not owned here: addItem() makes each content a child of the box, which deletes it.
        QList<QWidget *> contents;
    };
    static std::unique_ptr<Box> makeBox(int count)
    {
        auto b = std::make_unique<Box>();
        for (int i = 0; i < count; ++i) {
            auto *content = new QLabel(QStringLiteral("content %1").arg(i));
            b->contents << content;
            b->box->addItem(QStringLiteral("Drawer %1").arg(i), content);
        }
        b->box->resize(200, 300);
        // The box has to be shown, or isVisible() would be false even for the content of an open
        // drawer.
        b->box->show();
        return b;
    }

private slots:
    void addItemHidesContentBelowItsHeader()
    {
        auto b = makeBox(3);
        QCOMPARE(b->box->objectName(), QString("CDrawerBox"));
        QCOMPARE(b->box->sizeHint(), QSize(200, 200));
        QCOMPARE(b->box->count(), 3);
        // Adding drawers opens none of them, so there is no current one yet.
        QCOMPARE(b->box->currentIndex(), -1);
        for (int i = 0; i < 3; ++i) {
            CDrawerBoxItem *header = b->box->item(i);
            QCOMPARE(header->objectName(), QString("DrawerBoxItem"));
            QCOMPARE(header->height(), int(25 * CMainIni::GetGuiScale()));
            QVERIFY(header->isCheckable());
            QVERIFY(b->contents.at(i)->isHidden());
            QCOMPARE(b->contents.at(i)->parentWidget(), b->box.get());
            // A label's own vertical policy is Preferred, so addItem() must have changed it to let
            // the open content take the free height.
            QCOMPARE(b->contents.at(i)->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        }
    }

    void pressingOpensOneAtATime()
    {
        auto b = makeBox(3);
        // Each signal exists in two forms, by item and by index, and qOverload picks the one to
        // watch.
        QSignalSpy changingItem(b->box.get(), qOverload<CDrawerBoxItem *>(&CDrawerBox::currentItemChanging));
        QSignalSpy changingIndex(b->box.get(), qOverload<int>(&CDrawerBox::currentItemChanging));
        QSignalSpy changedItem(b->box.get(), qOverload<CDrawerBoxItem *>(&CDrawerBox::currentItemChanged));
        QSignalSpy changedIndex(b->box.get(), qOverload<int>(&CDrawerBox::currentItemChanged));
        QSignalSpy clicked(b->box->item(1), &QToolButton::clicked);

        QTest::mouseClick(b->box->item(1), Qt::LeftButton);
        QCOMPARE(changingItem.size(), 1);
        // The changing signal names the drawer being left. None was open before the first press,
        // hence null and -1; the changed signal then names the new one.
        QCOMPARE(changingItem.at(0).at(0).value<CDrawerBoxItem *>(), nullptr);
        QCOMPARE(changingIndex.at(0).at(0).toInt(), -1);
        QCOMPARE(changedItem.at(0).at(0).value<CDrawerBoxItem *>(), b->box->item(1));
        QCOMPARE(changedIndex.at(0).at(0).toInt(), 1);
        QVERIFY(b->contents.at(1)->isVisible());
        QVERIFY(b->box->item(1)->isChecked());
        // Even a full press and release gives no clicked(), so code that wants to follow the
        // headers must use the box's signals.
        QCOMPARE(clicked.size(), 0);

        QTest::mouseClick(b->box->item(2), Qt::LeftButton);
        // Second switch: the changing signal now carries 1, the drawer about to close.
        QCOMPARE(changingIndex.at(1).at(0).toInt(), 1);
        QCOMPARE(changingItem.at(1).at(0).value<CDrawerBoxItem *>(), b->box->item(1));
        QVERIFY(b->contents.at(1)->isHidden());
        QVERIFY(!b->box->item(1)->isChecked());
        QVERIFY(b->contents.at(2)->isVisible());
        QCOMPARE(b->box->currentIndex(), 2);

        // The open drawer pressed again stays open.
        QTest::mouseClick(b->box->item(2), Qt::LeftButton);
        QVERIFY(b->contents.at(2)->isVisible());
        // A plain checkable button would uncheck on a second press; the header must not, or it
        // would disagree with its open content.
        QVERIFY(b->box->item(2)->isChecked());

        // Only the left button opens.
        QTest::mouseClick(b->box->item(0), Qt::RightButton);
        QCOMPARE(b->box->currentIndex(), 2);
    }

    void headerWithoutContent()
    {
        auto b = makeBox(1);
        // A drawer may have no content. Its header still becomes current and still closes the
        // drawer open before.
        b->box->addItem("empty", nullptr);
        QTest::mouseClick(b->box->item(0), Qt::LeftButton);
        QVERIFY(b->contents.at(0)->isVisible());
        QTest::mouseClick(b->box->item(1), Qt::LeftButton);
        QVERIFY(b->box->item(1)->isChecked());
        QVERIFY(b->contents.at(0)->isHidden());
        QCOMPARE(b->box->currentIndex(), 1);
    }

    void setCurrentItemByIndex()
    {
        auto b = makeBox(2);
        b->box->setCurrentItem(1);
        QVERIFY(b->contents.at(1)->isVisible());
        b->box->setCurrentItem(-1);
        QVERIFY(!b->box->item(1)->isChecked());
        QVERIFY(b->contents.at(1)->isHidden());
        // Index -1 closes the open drawer but leaves currentIndex() at 1, so that value alone does
        // not tell whether a drawer is open.
        QCOMPARE(b->box->currentIndex(), 1);
        QTest::ignoreMessage(QtWarningMsg, "CDrawerBox: no drawer 5");
        b->box->setCurrentItem(5);
        // An index past the end only warns and changes nothing.
        QCOMPARE(b->box->currentIndex(), 1);
    }

    void multiSelection()
    {
        auto b = makeBox(2);
        // With several drawers allowed open, each header opens and closes its own content and
        // leaves the others alone.
        b->box->setMultiSelectionEnable(true);
        QSignalSpy changed(b->box.get(), qOverload<int>(&CDrawerBox::currentItemChanged));
        QTest::mouseClick(b->box->item(0), Qt::LeftButton);
        QTest::mouseClick(b->box->item(1), Qt::LeftButton);
        QVERIFY(b->contents.at(0)->isVisible());
        QVERIFY(b->contents.at(1)->isVisible());
        QTest::mouseClick(b->box->item(0), Qt::LeftButton);
        QVERIFY(b->contents.at(0)->isHidden());
        // The current item plays no part in this mode, so three presses send no change signal.
        QCOMPARE(changed.size(), 0);
    }

    void removeItemKeepsContent()
    {
        auto b = makeBox(3);
        QTest::mouseClick(b->box->item(1), Qt::LeftButton);
        // The QPointer turns null if the widget is deleted, so the check after removeItem() proves
        // that the content outlives its drawer.
        QPointer<QWidget> content = b->contents.at(1);
        b->box->removeItem(b->box->item(1));
        QCOMPARE(b->box->count(), 2);
        // The removed drawer was the open one, so none is current afterwards.
        QCOMPARE(b->box->currentIndex(), -1);
        QVERIFY(content);
        // The third drawer moved up and still opens its own content.
        QTest::mouseClick(b->box->item(1), Qt::LeftButton);
        QVERIFY(b->contents.at(2)->isVisible());
        // Deleting it here is right whether or not it still has a parent, since a QObject takes
        // itself off its parent's list when destroyed.
        delete content;
    }

    void headerPaintsItsText()
    {
        auto b = makeBox(1);
        CDrawerBoxItem *header = b->box->item(0);
        // The header is drawn once without text and once with it; equal pictures would mean that
        // the text is not painted.
        header->setText(QString());
        const QImage blank = header->grab().toImage();
        header->setText("WWWW");
        const QImage written = header->grab().toImage();
        QVERIFY(blank != written);
        // Top and bottom edge lines around the gradient.
        const QColor top = blank.pixelColor(blank.width() / 2, 0);
        // Taken in the middle column to keep clear of the side edges. The light line is expected
        // at the top, the darker one at the bottom.
        const QColor bottom = blank.pixelColor(blank.width() / 2, blank.height() - 1);
        QVERIFY(top.lightness() > bottom.lightness());
    }

    // --- flow layout ---------------------------------------------------------

    void flow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("itemWidths");
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<int>("height");
        // Two tiles and the gap take 210 of 300. A third would need 320, so it starts a new line
        // at y 40, which is 30 of tile plus 10 of spacing, and the total height is 70.
        QTest::newRow("two per line") << 300 << QList<int>{100, 100, 100, 100}
                                      << QList<QPoint>{{0, 0}, {110, 0}, {0, 40}, {110, 40}} << 70;
        QTest::newRow("all on one line") << 500 << QList<int>{100, 100, 100}
                                         << QList<QPoint>{{0, 0}, {110, 0}, {220, 0}} << 30;
        // The 400 wide tile fits on no line, so it gets one to itself, and the next tile starts a
        // third at y 80. The height is 80 + 30 = 110.
        QTest::newRow("too wide alone") << 300 << QList<int>{50, 400, 50}
                                        << QList<QPoint>{{0, 0}, {0, 40}, {0, 80}} << 110;
    }
    void flow()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, itemWidths);
        QFETCH(QList<QPoint>, positions);
        QFETCH(int, height);
        QWidget host;
        // Margin 0 and a gap of 10 both between tiles and between lines.
        auto *layout = new FlowLayout(&host, 0, 10, 10);
        QList<Tile *> tiles;
        for (int w : itemWidths) {
            auto *tile = new Tile(QSize(w, 30), &host);
            layout->addWidget(tile);
            tiles << tile;
        }
        QCOMPARE(layout->heightForWidth(width), height);
        // heightForWidth() only measures; this call moves the tiles. It is made directly because
        // the host is never shown.
        layout->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < tiles.size(); ++i)
            QCOMPARE(tiles.at(i)->pos(), positions.at(i));
    }

    void flowWithMarginsAndNoItems()
    {
        QWidget host;
        // Declared after the host, so it is destroyed first and the host does not delete it a
        // second time.
        FlowLayout layout(&host, 7, 3, 3);
        // Without items only the margins remain, 7 above and 7 below.
        QCOMPARE(layout.heightForWidth(100), 14);
        QVERIFY(layout.hasHeightForWidth());
        QCOMPARE(layout.expandingDirections(), Qt::Orientations());
        QCOMPARE(layout.sizeHint(), QSize(14, 14));
        QCOMPARE(layout.itemAt(0), nullptr);
        // An index out of range gives null, which Qt relies on when it walks a layout until no
        // item is left.
        QCOMPARE(layout.takeAt(-1), nullptr);
    }

    void flowSizeHintIsLargestMinimum()
    {
        QWidget host;
        auto *layout = new FlowLayout(&host, 2, 4, 4);
        layout->addWidget(new Tile(QSize(30, 10), &host));
        layout->addWidget(new Tile(QSize(20, 25), &host));
        // The widest tile gives 30 and the tallest 25, though they are different tiles. The margin
        // of 2 on each side makes that 34 by 29; spacing does not count.
        QCOMPARE(layout->minimumSize(), QSize(34, 29));
        QCOMPARE(layout->count(), 2);
        QLayoutItem *taken = layout->takeAt(0);
        QVERIFY(taken);
        QCOMPARE(layout->count(), 1);
        // takeAt() hands the layout item to the caller. Deleting it leaves the tile itself alone,
        // which belongs to the host.
        delete taken;
    }

    // --- item operation bar ----------------------------------------------------

    void itemOperationBar()
    {
        CItemOperationWidget bar;
        QCOMPARE(bar.objectName(), QString("ItemOperationWidget"));
        auto *edit = new QToolButton;
        bar.appendSubWidget(edit, 7);
        QCOMPARE(edit->parentWidget(), &bar);
        QCOMPARE(bar.id(), 7);
        bar.appendSubWidget(nullptr, 9);
        // A null widget is ignored together with its id, so the 9 is not taken over.
        QCOMPARE(bar.id(), 7);
        auto *del = new QToolButton;
        bar.appendSubWidget(del, 8);
        bar.resize(100, 30);
        bar.show();
        // The buttons get their places when the bar is shown, so positions are compared only after
        // this.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(edit->x() < del->x());
        QCOMPARE(edit->geometry().center().y(), bar.rect().center().y());
    }
};

ZORVIK_TEST(tst_CDrawerBox)

} // namespace tst_cdrawerbox_cpp
#include "tst_cdrawerbox.moc"
