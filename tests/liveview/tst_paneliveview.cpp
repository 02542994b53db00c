// A live pane end to end: registered with the client library, a simulated
// camera drawn into its drawing surface, and the idle picture back after the
// stop.
#include "simworld.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cvideoframe.h"
#include "shell/cstylemanager.h"

#include <QSet>
#include <QTest>

namespace tst_paneliveview_cpp {

namespace {
constexpr int kWindow = 0;
constexpr int kWaitMs = 10000;

QImage part(const QImage &image, const QRect &r)
{
    // QRect lies in the image's own pixels, so it only fits a grab whose device pixels match the
    // widget's logical ones.
    return image.copy(r);
}

// Looks at every second pixel in both directions, so the result is a lower bound on the colours
// present. A flat fill gives 1, an empty image 0.
int colours(const QImage &image)
{
    QSet<QRgb> set;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            set.insert(image.pixel(x, y));
    return int(set.size());
}

} // namespace

class tst_PaneLiveView : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        CStyleManager::loadStyles();
    }

    void cleanup() { m_world.tearDown(); }

    void cameraDrawsIntoTheSurface()
    {
        const long device = ZorvikTest::SimWorld::addDevice(0, "10.0.0.20");
        QVERIFY(device > 0);
        CMonitorWidget pane(nullptr, 0, 6);
        pane.GetSubWidget()->setBackgroundImage(QImage(CStyleManager::styleDir + "/icons/wnd_backgroud.png"));
        pane.resize(320, 240);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        CGlobalLogic::Instance()->createPlayWindow(kWindow, pane.GetFrameHWND(), 0);
        // The reference for both ends of the test: the live picture has to differ from it, and the
        // pane has to return to it after the stop.
        const QImage idle = pane.grab().toImage();

        QVERIFY(CGlobalLogic::Instance()->startRealPlay(device, 0, kWindow, 0) > 0);
        pane.SetWndStatus(1);
        // A child's geometry() is relative to its parent, so the inner widget's position is added
        // to get pane coordinates, the ones grab() uses.
        const QRect frame = pane.GetWndFrame()->geometry().translated(pane.GetSubWidget()->pos());
        const QRect strip = pane.titleWidget()->geometry().translated(pane.GetSubWidget()->pos());
        // QRect::bottom() is the last row inside the rectangle: a strip of 22 rows at 0 has bottom
        // 21, and the frame starts at 22.
        QCOMPARE(frame.top(), strip.bottom() + 1);
        QImage first;
        // The comma expression grabs anew at each retry, so first ends up holding the very picture
        // that passed the check.
        QTRY_VERIFY_WITH_TIMEOUT((first = pane.grab().toImage(), colours(part(first, frame)) > 3), kWaitMs);
        QImage later;
        // Here first stays fixed while later is grabbed again, until at least one pixel of the
        // frame differs.
        QTRY_VERIFY_WITH_TIMEOUT((later = pane.grab().toImage(), part(later, frame) != part(first, frame)), kWaitMs);
        // The picture moves inside the drawing surface; the strip above stays.
        QCOMPARE(part(later, strip), part(first, strip));
        QVERIFY(part(first, frame) != part(idle, frame));

        CGlobalLogic::Instance()->stopRealPlayByWnd(kWindow, 0);
        pane.SetWndStatus(0);
        // Compares the whole pane, title strip included, so the status has to be back at 0 as well
        // as the stream stopped.
        QTRY_COMPARE_WITH_TIMEOUT(pane.grab().toImage(), idle, kWaitMs);
    }
};

ZORVIK_TEST(tst_PaneLiveView)

} // namespace tst_paneliveview_cpp
#include "tst_paneliveview.moc"
