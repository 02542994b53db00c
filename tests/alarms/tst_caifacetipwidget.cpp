/*
 * Checks the face tip by stepping its fade by hand and by letting it run. passes() calls
 * ChangedOpacity directly, which makes opacity a matter of counting, while tests that show the tip
 * wait for its own fade in real time. The expected values follow one rule: 0.7 for the first 50
 * passes, then 0.005 less per pass down to 0. Hovering, leaving and setFaceInfo without an image
 * start that count again.
 */
#include "testregistry.h"

#include "alarms/aiface/caifacetipwidget.h"

#include <QCursor>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace tst_caifacetipwidget_cpp {

namespace {

// The window keeps its opacity in 1/255 steps, rounded down.
constexpr qreal kStep = 2.0 / 255;

// Runs no events between the calls, so no pass of the tip's own fade mixes with those counted
// here.
void passes(CAIFaceTipWidget &tip, int count)
{
    for (int i = 0; i < count; ++i)
        tip.ChangedOpacity();
}

// sendEvent delivers at once, so the tip has seen the mouse come or go when this returns; the real
// pointer does not have to move.
void hover(CAIFaceTipWidget &tip, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&tip, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&tip, &leave);
    }
}

// Shows the tip where the mouse is not: the fade pauses under the mouse.
bool showAwayFromTheMouse(CAIFaceTipWidget &tip)
{
    tip.move(QCursor::pos() + QPoint(200, 200));
    tip.show();
    return QTest::qWaitForWindowExposed(&tip);
}

// RGB32 carries no transparency, so comparisons look at colour alone.
QImage labelImage(const QLabel *label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The face tip: its two kinds, the fade and its pause under the mouse, the
// face picture, closing and dragging.
class tst_CAIFaceTipWidget : public QObject
{
    Q_OBJECT

private slots:
    void typeDecidesAgeAndFade_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("fades");
        QTest::newRow("fading") << 0 << true;
        QTest::newRow("steady") << 1 << false;
        // Stands for values other than 0 and 1: only type 0 fades and shows the age, the rest are
        // steady.
        QTest::newRow("other") << 7 << false;
    }
    void typeDecidesAgeAndFade()
    {
        QFETCH(int, type);
        QFETCH(bool, fades);
        CAIFaceTipWidget tip(type, 12);
        QCOMPARE(tip.id(), 12);
        QVERIFY(tip.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(tip.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(tip.windowFlags() & Qt::WindowStaysOnTopHint);
        // The tip must be on screen before the label is checked, since a child of a hidden window
        // does not count as visible.
        QVERIFY(showAwayFromTheMouse(tip));
        QCOMPARE(tip.ageLabel()->isVisible(), fades);
        QCOMPARE(tip.isFading(), fades);
        QVERIFY(qAbs(tip.windowOpacity() - (fades ? 0.7 : 1.0)) < kStep);
        if (fades) {
            QTRY_VERIFY_WITH_TIMEOUT(tip.windowOpacity() < 0.6, 20000);
        } else {
            // Runs events for 700 ms, so a fade started by mistake would have its chance. Full
            // opacity is 255/255 and has no rounding, hence the exact comparison.
            QTest::qWait(700);
            QCOMPARE(tip.windowOpacity(), 1.0);
        }
    }

    void fadesAfterFiftyPasses()
    {
        CAIFaceTipWidget tip(0, 1);
        passes(tip, 50);
        QVERIFY(qAbs(tip.windowOpacity() - 0.7) < kStep);
        // Ten passes beyond the first fifty take off 10 x 0.005 = 0.05. The next 120 bring the
        // total to 130 x 0.005 = 0.65, which leaves 0.05.
        passes(tip, 10);
        QVERIFY(qAbs(tip.windowOpacity() - 0.65) < kStep);
        passes(tip, 120);
        QVERIFY(qAbs(tip.windowOpacity() - 0.05) < kStep);
        // 15 x 0.005 = 0.075 is more than the 0.05 left, so the opacity must stop at 0. The fade
        // still counts as running there.
        passes(tip, 15);
        QCOMPARE(tip.windowOpacity(), 0.0);
        passes(tip, 100);
        QCOMPARE(tip.windowOpacity(), 0.0);
        QVERIFY(tip.isFading());
    }

    // Hovering brings the tip back to 0.7 and holds it there; leaving lets
    // it stay 50 passes more before it fades again.
    void hoverHoldsTheTip()
    {
        CAIFaceTipWidget tip(0, 1);
        // 50 passes of rest and 0.7 / 0.005 = 140 of fading reach 0 after 190; 300 is well past
        // that.
        passes(tip, 300);
        QCOMPARE(tip.windowOpacity(), 0.0);
        hover(tip, true);
        // The mouse event alone is not checked: it is the next pass that must put the opacity
        // back.
        passes(tip, 1);
        QVERIFY(qAbs(tip.windowOpacity() - 0.7) < kStep);
        passes(tip, 200);
        QVERIFY(qAbs(tip.windowOpacity() - 0.7) < kStep);
        hover(tip, false);
        passes(tip, 50);
        QVERIFY(qAbs(tip.windowOpacity() - 0.7) < kStep);
        passes(tip, 20);
        QVERIFY(qAbs(tip.windowOpacity() - 0.6) < kStep);
    }

    // The fade is the GUI thread's: while that thread is busy the tip keeps
    // its opacity.
    void fadeWaitsForTheGuiThread()
    {
        CAIFaceTipWidget tip(0, 1);
        QVERIFY(showAwayFromTheMouse(tip));
        // qSleep blocks the thread without running events, unlike qWait. The fade can go on only
        // in the polling below.
        QTest::qSleep(700);
        QVERIFY(qAbs(tip.windowOpacity() - 0.7) < kStep);
        QTRY_VERIFY_WITH_TIMEOUT(tip.windowOpacity() < 0.69, 20000);
    }

    // Without an image the attributes' picture is shown and the fade starts
    // over; an image is shown as given and the fade goes on.
    void faceInfoShowsAPicture()
    {
        CAIFaceTipWidget tip(0, 1);
        // 40 passes beyond the first 50: 0.7 - 40 x 0.005 = 0.5.
        passes(tip, 90);
        QVERIFY(qAbs(tip.windowOpacity() - 0.5) < kStep);
        tip.setFaceInfo(0, 1, 1, 0, 33, 0, 0);
        QCOMPARE(tip.ageLabel()->text(), QStringLiteral("33"));
        const QImage smilingMan(QCoreApplication::applicationDirPath() + QStringLiteral("/face/1010.png"));
        QVERIFY(!smilingMan.isNull());
        // The expected picture is scaled in the same fast mode and sent through a pixmap too, as
        // smoother scaling or another pixel depth would change single pixels.
        QCOMPARE(labelImage(tip.faceLabel()),
                 QPixmap::fromImage(smilingMan.scaled(50, 50, Qt::IgnoreAspectRatio, Qt::FastTransformation))
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32));
        passes(tip, 50);
        QVERIFY(qAbs(tip.windowOpacity() - 0.7) < kStep);
        passes(tip, 20);
        QVERIFY(qAbs(tip.windowOpacity() - 0.6) < kStep);

        QImage red(20, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        // A 20 x 10 image fills the whole 50 x 50 label, so its shape is not kept; the red corner
        // at (49, 49) shows that no border is left.
        tip.setFaceInfo(0, 0, 0, 0, 41, 0, 0, &red);
        QCOMPARE(tip.ageLabel()->text(), QStringLiteral("41"));
        QCOMPARE(tip.faceLabel()->pixmap().size(), QSize(50, 50));
        QCOMPARE(labelImage(tip.faceLabel()).pixel(49, 49), qRgb(255, 0, 0));
        // Goes on from 0.6 with no new rest: 20 x 0.005 leads to 0.5. A restart would give 0.7.
        passes(tip, 20);
        QVERIFY(qAbs(tip.windowOpacity() - 0.5) < kStep);
    }

    void closeButtonHidesTheTip()
    {
        CAIFaceTipWidget *tip = new CAIFaceTipWidget(0, 1);
        QPointer<CAIFaceTipWidget> guard(tip);
        tip->show();
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        QTest::mouseClick(tip->closeButton(), Qt::LeftButton);
        QVERIFY(!tip->isVisible());
        QVERIFY(!tip->isFading());
        // Gives a deferred deletion time to happen. The button must only hide the tip, which is
        // why the test deletes it itself.
        QTest::qWait(50);
        QVERIFY(!guard.isNull());
        delete tip;
    }

    // A fading tip closed mid-fade goes away cleanly.
    void closingAFadingTipDeletesIt()
    {
        CAIFaceTipWidget *tip = new CAIFaceTipWidget(0, 1);
        QPointer<CAIFaceTipWidget> guard(tip);
        QVERIFY(showAwayFromTheMouse(*tip));
        QTRY_VERIFY_WITH_TIMEOUT(tip->windowOpacity() < 0.69, 20000);
        QVERIFY(tip->close());
        QTRY_VERIFY(guard.isNull());
        // Keeps events running after the deletion, so a fade pass still aimed at the tip would
        // show up here.
        QTest::qWait(100);
    }

    void dragMovesTheTip()
    {
        CAIFaceTipWidget tip(1, 1);
        tip.move(200, 150);
        tip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tip));
        // Read after the window is shown, because the window system may have placed it elsewhere
        // than asked.
        const QPoint start = tip.pos();
        QTest::mousePress(&tip, Qt::LeftButton, {}, QPoint(5, 5));
        // A move event changes no button, hence NoButton, but reports the left one as held. From
        // the press at (5, 5) to (35, 25) is a shift of (30, 20).
        QMouseEvent move(QEvent::MouseMove, QPointF(35, 25), tip.mapToGlobal(QPointF(35, 25)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&tip, &move);
        QTest::mouseRelease(&tip, Qt::LeftButton, {}, QPoint(35, 25));
        QCOMPARE(tip.pos(), start + QPoint(30, 20));
    }
};

ZORVIK_TEST(tst_CAIFaceTipWidget)

} // namespace tst_caifacetipwidget_cpp
#include "tst_caifacetipwidget.moc"
