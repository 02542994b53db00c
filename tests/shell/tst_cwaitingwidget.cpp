/*
 * Checks a countdown box and then a frameless window that paints its own title band. The countdown
 * runs at a shortened tick, set before each start(), and its end is observed by waiting on
 * sig_timeout, which keeps the event loop running so that timers can fire. The window is checked
 * through grabbed pixels and its position after a drag. The skin is loaded once for the class and
 * dropped at its end.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"
#include "shell/cwaitingwidget.h"
#include "shell/cwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace tst_cwaitingwidget_cpp {

namespace {
// At this rate a count of 10 takes about 50 ms, far below the limits of 2000 and 5000 ms used in
// the waits.
constexpr int kTickMs = 5; // one "second" of the countdown in these tests
}

class tst_CWaitingWidget : public QObject
{
    Q_OBJECT

    static QString timerText(CWaitingWidget &w) { return w.findChild<QLabel *>("labelTimer")->text(); }
    static QToolButton *cancelButton(CWaitingWidget &w) { return w.findChild<QToolButton *>("CommonToolButton"); }

private slots:
    // The framed window paints in the skin's colours.
    void initTestCase()
    {
        // The override and the ini state are cleared before the styles load, so that nothing set
        // earlier in the process affects them.
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        CStyleManager::loadStyles();
    }
    void cleanupTestCase() { CStyleManager::resetForTest(); }

    void form()
    {
        CWaitingWidget w(10, "Adding devices");
        const float s = CMainIni::GetGuiScale();
        QCOMPARE(w.objectName(), QString("CWaitingWidget"));
        // The scaled sizes are truncated, not rounded, and the test must do the same: at a scale
        // of 1.5 the Cancel button's 75 x 25 would become 112 x 37.
        QCOMPARE(w.size(), QSize(int(500 * s), int(80 * s)));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.findChild<QLabel *>("labelContent")->text(), QString("Adding devices"));
        QCOMPARE(timerText(w), QString("10(Seconds)"));
        QToolButton *cancel = cancelButton(w);
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QString("Cancel"));
        QCOMPARE(cancel->size(), QSize(int(75 * s), int(25 * s)));
        w.setContent("other");
        QCOMPARE(w.findChild<QLabel *>("labelContent")->text(), QString("other"));
    }

    void countsDownAndTimesOutOnce()
    {
        CWaitingWidget w(10, QString());
        w.setTickIntervalMs(kTickMs);
        w.show();
        QSignalSpy timeout(&w, &CWaitingWidget::sig_timeout);
        QStringList seen;
        // Record every label the countdown shows.
        auto *label = w.findChild<QLabel *>("labelTimer");
        QTimer sampler;
        // A zero-interval timer fires whenever the event loop has nothing else to do, so it
        // samples the label between ticks. Only changes are stored, which keeps the list short.
        QObject::connect(&sampler, &QTimer::timeout, &w, [&] {
            if (seen.isEmpty() || seen.last() != label->text())
                seen << label->text();
        });
        sampler.start(0);
        QVERIFY(w.start());
        QVERIFY(timeout.wait(5000));
        sampler.stop();
        // The wait can end before the sampler has run again, so the final label is picked up by
        // hand. Without this the last entry could still be "1(Seconds)".
        if (seen.isEmpty() || seen.last() != label->text())
            seen << label->text();
        QCOMPARE(seen.last(), QString("0(Seconds)"));
        QVERIFY(w.isHidden());
        QVERIFY(!w.isRunning());
        QCOMPARE(w.remainingSeconds(), 0);
        // Each label in order, none repeated out of order.
        QStringList expected;
        for (int n = 9; n >= 0; --n)
            expected << QStringLiteral("%1(Seconds)").arg(n);
        // This tests membership, not a complete list, because the sampler can miss a label when
        // ticks come close together. The starting label of 10 is allowed separately, as it may be
        // seen before the first tick.
        for (const QString &text : seen)
            QVERIFY2(expected.contains(text) || text == "10(Seconds)", qPrintable(text));
        // wait() returns false when no further signal comes. Ten more ticks, 50 ms, give a timer
        // that was left running the chance to show itself.
        QVERIFY(!timeout.wait(10 * kTickMs));
        QCOMPARE(timeout.size(), 1);
    }

    // A count of 0 must end just like a count of 1, at the first tick, and not run on below zero.
    void shortCountdownsEndAtFirstTick_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
    }
    void shortCountdownsEndAtFirstTick()
    {
        QFETCH(int, seconds);
        CWaitingWidget w(seconds, QString());
        w.setTickIntervalMs(kTickMs);
        QSignalSpy timeout(&w, &CWaitingWidget::sig_timeout);
        w.start();
        QVERIFY(timeout.wait(2000));
        QCOMPARE(timeout.size(), 1);
    }

    void cancelIsSilentAndStartCountsAgain()
    {
        CWaitingWidget w(3, QString());
        // With a tick of ten seconds the countdown cannot end during the first half, so a timeout
        // signal there could only come from the Cancel click.
        w.setTickIntervalMs(10'000);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy timeout(&w, &CWaitingWidget::sig_timeout);
        w.start();
        QVERIFY(w.isRunning());
        QTest::mouseClick(cancelButton(w), Qt::LeftButton);
        QVERIFY(w.isHidden());
        QVERIFY(!w.isRunning());
        QCOMPARE(timeout.size(), 0);

        w.setTickIntervalMs(kTickMs);
        w.start();
        // Read straight after start(), before the event loop can deliver a tick, so it shows the
        // full count being loaded again after the cancel.
        QCOMPARE(w.remainingSeconds(), 3);
        QVERIFY(timeout.wait(2000));
        QCOMPARE(timeout.size(), 1);
    }

    void stopEndsWithoutHiding()
    {
        CWaitingWidget w(5, QString());
        w.setTickIntervalMs(kTickMs);
        w.show();
        QSignalSpy timeout(&w, &CWaitingWidget::sig_timeout);
        w.start();
        QVERIFY(w.stop());
        QVERIFY(w.isVisible());
        // The whole countdown would take 5 ticks, so 20 ticks of silence show that stop() really
        // ended it, while the box stays on screen.
        QVERIFY(!timeout.wait(20 * kTickMs));
    }

    void restartWhileRunningKeepsOneTimer()
    {
        CWaitingWidget w(4, QString());
        w.setTickIntervalMs(kTickMs);
        QSignalSpy timeout(&w, &CWaitingWidget::sig_timeout);
        w.start();
        // If the second call added a timer beside the first, the count would run twice as fast or
        // a second timeout could follow. The wait of 20 ticks covers the latter.
        w.start();
        QVERIFY(timeout.wait(2000));
        QVERIFY(!timeout.wait(20 * kTickMs));
        QCOMPARE(timeout.size(), 1);
    }

    // --- CWindow ---------------------------------------------------------------

    void windowFrame()
    {
        CWindow window;
        QVERIFY(window.isWindow());
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        // The top margin is 32 larger than the others, which keeps child widgets below the painted
        // title band.
        QCOMPARE(window.contentsMargins(), QMargins(6, 38, 6, 6));
    }

    void windowPaintsBandAndBody()
    {
        CWindow window;
        window.setWindowTitle("Title");
        window.resize(300, 200);
        const QImage shot = window.grab().toImage();
        // Band and body in different colours, the body uniform.
        const QColor band = shot.pixelColor(5, 5);
        const QColor body = shot.pixelColor(150, 150);
        QCOMPARE(body, shot.pixelColor(20, 190));
        QVERIFY(band != body);
        // Title text is drawn in the band's middle.
        bool text = false;
        // Each pixel is compared with one at the far left of the same row, so a band whose colour
        // changes from top to bottom would not be mistaken for text. The scan covers the middle
        // third, x from 100 to 199.
        for (int x = 100; x < 200 && !text; ++x)
            text = shot.pixelColor(x, 27) != shot.pixelColor(5, 27);
        QVERIFY(text);
    }

    void windowMovesByFreeSpots()
    {
        CWindow window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton("child", &window);
        layout->addWidget(button);
        window.resize(300, 200);
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Read back after the window is exposed, because the window system may not place it
        // exactly at the requested point.
        const QPoint start = window.pos();

        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(window.pos(), start);

        // At y = 10 this point lies in the top margin of 38, where the layout puts no child, so
        // the press reaches the window itself.
        const QPoint grip(150, 10);
        QTest::mousePress(&window, Qt::LeftButton, {}, grip);
        // Built by hand so that it reports the left button as held and carries a matching global
        // position, which is computed before the window moves.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, 20)),
                         QPointF(window.mapToGlobal(grip + QPoint(30, 20))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, grip + QPoint(30, 20));
        QCOMPARE(window.pos(), start + QPoint(30, 20));
    }
};

ZORVIK_TEST(tst_CWaitingWidget)

} // namespace tst_cwaitingwidget_cpp
#include "tst_cwaitingwidget.moc"
