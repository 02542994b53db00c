// The side bar and the fading tab bar: the leave fade that shrinks them, a
// mouse move that brings them back, their place beside the widget they keep
// to, the side bar's items with the shared PTZ and colour panels, and what
// they paint.
#include "shippedskin.h"
#include "testregistry.h"

#include "liveview/videownd/bars/cfancytabbar.h"
#include "liveview/videownd/bars/sidebar.h"
#include "liveview/videownd/ccolorcontrolwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_sidebar_cpp {

namespace {
// Sends a hover move, with no button held, straight to the bar. The handler has run when this
// returns, and the real cursor stays where it was.
void moveOver(QWidget *bar, QPoint pos = QPoint(5, 5))
{
    QMouseEvent move(QEvent::MouseMove, pos, bar->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
}

// A Leave event carries no position, so a test that cares where the mouse went has to place the
// real cursor first.
void leave(QWidget *bar)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(bar, &event);
}

// Runs a started fade to its end at once.
void finishFade(QPropertyAnimation *fade)
{
    // Without a running fade, the jump to the end would prove nothing. Setting the time to the
    // full duration finishes the animation in this very call, so callers can check the result
    // without waiting.
    QCOMPARE(fade->state(), QAbstractAnimation::Running);
    fade->setCurrentTime(fade->duration());
}

// The items sit as one block in the middle of the bar's height. With two rows of 60 in a bar 120
// high, top is 60 - 60 = 0 and the centres are at y = 30 and y = 90.
QPoint itemCentre(const SideBar &bar, int index)
{
    const int top = bar.height() / 2 - int(bar.items().size()) * SideBar::kItemHeight / 2;
    return {bar.width() / 2, top + index * SideBar::kItemHeight + SideBar::kItemHeight / 2};
}

// A widget shown at a known place on the screen for the bars to keep to.
struct Host : QWidget
{
    explicit Host(QSize size)
    {
        setGeometry(QRect(QPoint(200, 150), size));
        show();
    }
};
} // namespace

// The PTZ and colour panels are reached through static calls and shared by all side bars, so they
// are state that could leak from one test to the next.
class tst_SideBar : public QObject
{
    Q_OBJECT

private slots:
    // The panels have to go with the bars that own them; a bar left alive by a test shows up here.
    void cleanup() { QVERIFY(!SideBar::ptzPanel() && !SideBar::colorPanel()); }

    // Follows one bar through the full round: shrunk at 12 pixels wide, open at 40 after a move,
    // still 40 while fading, and 12 again once the fade has ended.
    void leaveFadeShrinksAndMoveGrows()
    {
        SideBar bar(nullptr);
        QCOMPARE(bar.items().size(), 2);
        QCOMPARE(bar.ptzItem()->text(), QString("PTZ"));
        QCOMPARE(bar.colorItem()->text(), QString("VideoColor"));
        QVERIFY(bar.isShrink());
        QCOMPARE(bar.size(), QSize(12, 120));
        bar.show();

        moveOver(&bar);
        QCOMPARE(bar.size(), QSize(40, 120));
        QVERIFY(!bar.isShrink());

        leave(&bar);
        QPropertyAnimation *fade = bar.animation();
        QCOMPARE(fade->duration(), 1000);
        QCOMPARE(fade->propertyName(), QByteArray("fader"));
        QCOMPARE(fade->endValue().toFloat(), 0.0f);
        QCOMPARE(bar.width(), 40); // the end of the fade decides
        // Half of the 1000 ms, on the way from 1 to 0, gives about 0.5; the bounds leave some room
        // around it.
        fade->setCurrentTime(500);
        QVERIFY(bar.fader() > 0.4f && bar.fader() < 0.6f);
        finishFade(fade);
        QCOMPARE(bar.size(), QSize(12, 120));
        QVERIFY(bar.isShrink());
        // The fader is put back to 1 once the bar has shrunk, so the next opening starts fully
        // opaque.
        QCOMPARE(bar.fader(), 1.0f);

        // Leaving a shrunk bar starts nothing.
        leave(&bar);
        QCOMPARE(fade->state(), QAbstractAnimation::Stopped);

        moveOver(&bar);
        QCOMPARE(bar.size(), QSize(40, 120));
    }

    void moveDuringTheFadeKeepsTheBar()
    {
        SideBar bar(nullptr);
        bar.show();
        moveOver(&bar);
        leave(&bar);
        // Well into the fade but before its end, so the bar is still wide. The move has to stop
        // the animation and restore the fader, or the bar would shrink under the mouse.
        bar.animation()->setCurrentTime(700);
        moveOver(&bar);
        QCOMPARE(bar.animation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(bar.fader(), 1.0f);
        QCOMPARE(bar.size(), QSize(40, 120));
        QVERIFY(!bar.isShrink());
    }

    void floatingBarNeverShrinks()
    {
        SideBar bar(nullptr);
        moveOver(&bar);
        // The bar was never shown explicitly; floating it makes it visible.
        bar.setFloated(true);
        QVERIFY(bar.isVisible());
        leave(&bar);
        QCOMPARE(bar.animation()->state(), QAbstractAnimation::Stopped);
        // Even a direct request to shrink is ignored while the bar floats.
        bar.setShrink(true, false);
        QVERIFY(!bar.isShrink());
        QCOMPARE(bar.sizeHint(), QSize(40, 120));
    }

    void keepsToTheRightEdgeOfItsWidget()
    {
        Host host(QSize(300, 200));
        SideBar bar(nullptr);
        bar.setPiker(&host);
        bar.show();
        moveOver(&bar);
        QCOMPARE(bar.size(), QSize(40, 120));
        // Flush with the right edge and centred in height: x = 300 - 40 = 260, y = (200 - 120) / 2
        // = 40.
        QCOMPARE(bar.mapToGlobal(QPoint(0, 0)), host.mapToGlobal(QPoint(260, 40)));

        // Shrunk, the strip is no higher than the widget.
        host.resize(300, 100);
        leave(&bar);
        finishFade(bar.animation());
        QCOMPARE(bar.size(), QSize(12, 100));
        // Now x = 300 - 12 = 288. The widget is only 100 high, less than the usual 120, so the
        // strip takes its full height and starts at 0.
        QCOMPARE(bar.mapToGlobal(QPoint(0, 0)), host.mapToGlobal(QPoint(288, 0)));
    }

    // dy is how far the panel's top lies below the bar's top: each panel lines up with its own
    // item, and the second row starts 60 pixels down.
    void itemShowsItsPanelBeside_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("dy");
        QTest::newRow("PTZ") << 0 << 0;
        QTest::newRow("VideoColor") << 1 << 60;
    }
    void itemShowsItsPanelBeside()
    {
        QFETCH(int, index);
        QFETCH(int, dy);
        Host host(QSize(600, 300));
        SideBar bar(nullptr);
        bar.setPiker(&host);
        bar.show();
        moveOver(&bar);
        QWidget *panel = index == 0 ? static_cast<QWidget *>(SideBar::ptzPanel()) : SideBar::colorPanel();
        QWidget *other = index == 0 ? static_cast<QWidget *>(SideBar::colorPanel()) : SideBar::ptzPanel();
        // Making a bar is enough for both panels to exist, but they stay hidden until their item
        // is checked.
        QVERIFY(panel && panel->isHidden());
        QAction *item = bar.items().at(index);

        QSignalSpy pressed(&bar, &SideBar::itemPressed);
        QSignalSpy clicked(&bar, &SideBar::itemClicked);
        // The item is already checked by the press; the release only adds itemClicked.
        QTest::mousePress(&bar, Qt::LeftButton, {}, itemCentre(bar, index));
        QVERIFY(item->isChecked());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().value<QAction *>(), item);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, itemCentre(bar, index));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().value<QAction *>(), item);

        QVERIFY(panel->isVisible());
        QVERIFY(other->isHidden());
        const QPoint barTopLeft = bar.mapToGlobal(QPoint(0, 0));
        const QRect placed(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        // The panel ends exactly where the bar begins. x + width is used because QRect::right()
        // would be one pixel less.
        QCOMPARE(placed.x() + placed.width(), barTopLeft.x());
        QCOMPARE(placed.y(), barTopLeft.y() + dy);

        // Closing the panel by itself turns the item off.
        panel->hide();
        QVERIFY(!item->isChecked());
        // A second press shows it again, a third hides it.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, itemCentre(bar, index));
        QVERIFY(panel->isVisible());
        QTest::mouseClick(&bar, Qt::LeftButton, {}, itemCentre(bar, index));
        QVERIFY(panel->isHidden());
        QVERIFY(!item->isChecked());
    }

    void pressOutsideTheItemsDoesNothing()
    {
        Host host(QSize(300, 400));
        SideBar bar(nullptr);
        bar.setPiker(&host);
        bar.show();
        moveOver(&bar);
        // The block of items now starts at 150 - 60 = 90 and ends before 210, so y = 5 and y = 295
        // both miss it.
        bar.resize(40, 300); // taller than the items: room above and below them
        QSignalSpy pressed(&bar, &SideBar::itemPressed);
        QSignalSpy clicked(&bar, &SideBar::itemClicked);
        for (int y : {5, 295}) {
            QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(20, y));
        }
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!bar.ptzItem()->isChecked() && !bar.colorItem()->isChecked());
        // The first item starts at the middle less half of the items.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(20, 90));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().value<QAction *>(), bar.ptzItem());
    }

    // The panels belong to the bar that made them; another bar must not use
    // them after that bar has gone.
    void sharedPanelsOutliveTheirFirstBar()
    {
        // On the heap, so that it can be deleted while the second bar lives on. It is made first
        // and therefore owns both panels.
        auto *first = new SideBar(nullptr);
        SideBar second(nullptr);
        QCOMPARE(SideBar::ptzPanel()->parent(), first);
        QCOMPARE(SideBar::colorPanel()->parent(), first);
        second.show();
        moveOver(&second);
        // The second bar opens a panel it does not own.
        second.ptzItem()->setChecked(true);
        QVERIFY(SideBar::ptzPanel()->isVisible());
        // Deletes both panels as children of the first bar, one of them while it is visible.
        delete first;
        // The visible panel went with its owner: the item follows.
        QVERIFY(!second.ptzItem()->isChecked());

        // Checking the items again has to bring up live panels, now children of the second bar,
        // not the deleted ones.
        second.ptzItem()->setChecked(true);
        second.colorItem()->setChecked(true);
        CPtzCtrlPanel *ptz = SideBar::ptzPanel();
        CColorControlWidget *color = SideBar::colorPanel();
        QVERIFY(ptz && color);
        QCOMPARE(ptz->parent(), &second);
        QCOMPARE(color->parent(), &second);
        QVERIFY(ptz->isVisible() && color->isVisible());
        // Both panels may be open at once, and hiding one unchecks just its own item.
        color->hide();
        QVERIFY(!second.colorItem()->isChecked());
        QVERIFY(second.ptzItem()->isChecked());
    }

    void paintsItemsAndTheShrunkArrow()
    {
        SideBar bar(nullptr);
        bar.show();
        moveOver(&bar);
        bar.ptzItem()->setChecked(true);
        const QImage open = bar.grab().toImage();
        // The checked row is the darker one; the text of both rows shows.
        const QColor on = open.pixelColor(5, 20);
        const QColor off = open.pixelColor(5, 80);
        QVERIFY2(qGray(on.rgb()) + 40 < qGray(off.rgb()),
                 qPrintable(QStringLiteral("%1 %2").arg(on.name(QColor::HexArgb), off.name(QColor::HexArgb))));
        QCOMPARE(open.pixelColor(39, 100), QColor(125, 125, 125)); // the line on the right edge
        // True as soon as one pixel in the band differs from the background. The callers take that
        // colour from the row just above the band, so no colour of the skin is written down here.
        auto inked = [&open](QRect band, QColor background) {
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x)
                    if (open.pixelColor(x, y) != background)
                        return true;
            return false;
        };
        QVERIFY(inked(QRect(2, 42, 36, 12), open.pixelColor(2, 41)));
        QVERIFY(inked(QRect(2, 102, 36, 12), open.pixelColor(2, 101)));

        // Hides what the bar paints, not the bar itself: the grab still works but comes out
        // transparent.
        bar.setMyVisible(false);
        const QImage hidden = bar.grab().toImage();
        QCOMPARE(hidden.pixelColor(5, 80).alpha(), 0);

        leave(&bar);
        finishFade(bar.animation());
        const QImage shrunk = bar.grab().toImage();
        const QImage arrow(":/resources/images/arrow_left.png");
        QVERIFY(!arrow.isNull());
        int opaque = 0;
        // The arrow is expected with its top left corner at (1, 60) in the shrunk strip. Counting
        // well covered pixels avoids comparing blended edges.
        for (int y = 60; y < 60 + arrow.height(); ++y)
            for (int x = 1; x < 1 + arrow.width(); ++x)
                opaque += shrunk.pixelColor(x, y).alpha() > 128;
        QVERIFY(opaque > 20);
        QCOMPARE(shrunk.pixelColor(5, 20).alpha(), 0);
    }

    // Leaving over the right edge hides the items while the bar fades;
    // leaving to the left keeps them; entering shows them again.
    void leavingPastTheRightEdgeHidesTheItems_data()
    {
        // 0 is the first column past the bar. The bar is 40 wide, so -41 is the first column
        // outside it on the left.
        QTest::addColumn<int>("cursorX"); // relative to the bar's right edge
        QTest::addColumn<bool>("shown");
        QTest::newRow("on the edge") << 0 << false;
        QTest::newRow("right of it") << 30 << false;
        QTest::newRow("left of it") << -41 << true;
    }
    void leavingPastTheRightEdgeHidesTheItems()
    {
        QFETCH(int, cursorX);
        QFETCH(bool, shown);
        Host host(QSize(600, 300));
        SideBar bar(nullptr);
        bar.setPiker(&host);
        bar.show();
        moveOver(&bar);
        const QPoint rightEdge = bar.mapToGlobal(QPoint(bar.width(), 60));
        QCursor::setPos(rightEdge + QPoint(cursorX, 0));
        // Without a real cursor move the rows could not be told apart, so the test is skipped
        // rather than failed.
        if (QCursor::pos() != rightEdge + QPoint(cursorX, 0))
            QSKIP("this platform does not move the cursor");
        leave(&bar);
        QCOMPARE(bar.animation()->state(), QAbstractAnimation::Running);
        // The fade has only just begun, so a transparent pixel here means hidden items and not a
        // faded bar.
        QCOMPARE(bar.grab().toImage().pixelColor(5, 80).alpha() > 0, shown);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), bar.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&bar, &enter);
        QVERIFY(bar.grab().toImage().pixelColor(5, 80).alpha() > 0);
    }

    void underTheShippedStyleSheet()
    {
        QTemporaryDir dir;
        QVERIFY(ZorvikTest::linkBuiltSkin(dir.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(dir.path(), QStringLiteral("default")).isEmpty());
        // Also runs when a check below returns early, so the skin does not reach later tests.
        // Declared before the host and the bar, it fires after both are destroyed, and before the
        // temporary directory is removed.
        auto restore = qScopeGuard([] { ZorvikTest::dropShippedSkin(); });
        Host host(QSize(600, 300));
        SideBar bar(nullptr);
        bar.setPiker(&host);
        bar.show();
        moveOver(&bar);
        QCOMPARE(bar.size(), QSize(40, 120));
        bar.ptzItem()->setChecked(true);
        bar.colorItem()->setChecked(true);
        for (QWidget *panel : {static_cast<QWidget *>(SideBar::ptzPanel()), static_cast<QWidget *>(SideBar::colorPanel())}) {
            QVERIFY(QTest::qWaitForWindowExposed(panel));
            // Same rule as without the skin: the panel's right edge meets the bar's left edge,
            // whatever width the style sheet gives the panel.
            QCOMPARE(panel->mapToGlobal(QPoint(panel->width(), 0)).x(), bar.mapToGlobal(QPoint(0, 0)).x());
            QVERIFY(!panel->grab().isNull());
        }
        QVERIFY(!bar.grab().isNull());
    }
};

class tst_CFancyTabBar : public QObject
{
    Q_OBJECT

private slots:
    void leaveFadeShrinksAndMoveGrows()
    {
        CFancyTabBar bar(nullptr);
        // Made without a parent, the tab bar is a top level window.
        QVERIFY(bar.isWindow());
        QVERIFY(bar.isShrink());
        QCOMPARE(bar.size(), QSize(12, 200));
        bar.show();
        QSignalSpy entered(&bar, &CFancyTabBar::mouseEnter);
        moveOver(&bar);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(bar.size(), QSize(80, 200));

        leave(&bar);
        QCOMPARE(bar.animation()->duration(), 1000);
        // As with the side bar, the width changes at the end of the fade and not during it.
        QCOMPARE(bar.width(), 80);
        finishFade(bar.animation());
        QVERIFY(bar.isShrink());
        QCOMPARE(bar.size(), QSize(12, 200));
        QCOMPARE(bar.fader(), 1.0f);

        // Unlike the side bar, a shrunk tab bar fades again on leaving.
        leave(&bar);
        QCOMPARE(bar.animation()->state(), QAbstractAnimation::Running);
        moveOver(&bar);
        QCOMPARE(bar.animation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(bar.size(), QSize(80, 200));
        QCOMPARE(entered.count(), 2);
    }

    void attachesToItsWidget()
    {
        Host host(QSize(400, 300));
        CFancyTabBar bar(nullptr);
        // A bar that does not float becomes a child of the widget, so its geometry is in that
        // widget's coordinates.
        bar.setParent(&host);
        QCOMPARE(bar.parentWidget(), &host);
        bar.show();
        moveOver(&bar);
        // x = 400 - 80 = 320 and y = (300 - 200) / 2 = 50; once shrunk, x = 400 - 12 = 388 and the
        // height stays.
        QCOMPARE(bar.geometry(), QRect(320, 50, 80, 200));
        leave(&bar);
        finishFade(bar.animation());
        QCOMPARE(bar.geometry(), QRect(388, 50, 12, 200));
    }

    void floatingBarFollowsTheCorner()
    {
        Host host(QSize(400, 300));
        CFancyTabBar bar(nullptr);
        // Set before setParent(), which then only makes the bar follow the widget's corner and
        // leaves it a window of its own.
        bar.setFloated(true);
        bar.setParent(&host);
        QVERIFY(!bar.parentWidget());
        // QRect::topRight() is the last column inside the widget, x = 399 for a width of 400.
        QCOMPARE(bar.pos(), host.mapToGlobal(host.rect().topRight()));
        QVERIFY(!bar.isShrink());
        QCOMPARE(bar.sizeHint(), QSize(80, 200));
        leave(&bar);
        QCOMPARE(bar.animation()->state(), QAbstractAnimation::Stopped);
    }

    void paintsByItsFader()
    {
        CFancyTabBar bar(nullptr);
        bar.show();
        moveOver(&bar);
        const QImage full = bar.grab().toImage();
        // Set directly, with no animation, so the grab does not depend on timing. The pixel
        // compared below is the middle of the 80 x 200 bar: fainter than before, but still
        // painted.
        bar.setFader(0.5f);
        const QImage half = bar.grab().toImage();
        QVERIFY(full.pixelColor(40, 100).alpha() > half.pixelColor(40, 100).alpha());
        QVERIFY(half.pixelColor(40, 100).alpha() > 0);
    }
};

ZORVIK_TEST(tst_SideBar)
ZORVIK_TEST(tst_CFancyTabBar)

} // namespace tst_sidebar_cpp
#include "tst_sidebar.moc"
