// Live preview into a registered pane: the answers the program relies on, the
// pictures the library paints, the draw callback, and alarms.
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>

namespace tst_kestrinpreview_cpp {

using namespace KestrinTest;

namespace {

// Runs live preview from the client library into a real widget and checks the return codes, the
// logged messages, the painted pixels and the draw callback. For each test, init() sets up a
// started fixture, a connected device and an exposed pane registered as window 65; cleanup() ends
// the library before the pane goes. Tests that need a picture go through startPreview(), which
// returns once ShowVideo is logged, while the others call the start function themselves so that
// they can act earlier. The message log in the fixture and the DrawProbe are the two places where
// results collect.
constexpr int kWindow = 65; // second page of panes: draw callback index 1
constexpr int kChannel = 2;
constexpr int kOfflineChannel = 7;

// Written by the draw callback and read by the test, so the members are atomic and neither side
// depends on which thread the library paints from.
struct DrawProbe {
    std::atomic<int> calls{0};
    std::atomic<int> lastWindow{-1};
    std::atomic<bool> painterActive{false};
};

int KESTRIN_CALL drawCallback(int wnd, QPainter *painter, void *, int, int, int, int, void *user)
{
    // The cast holds only because init() registers the address of a DrawProbe as the user pointer;
    // the two must change together.
    auto *probe = static_cast<DrawProbe *>(user);
    probe->lastWindow = wnd;
    probe->painterActive = painter && painter->isActive();
    // Counted last, so a test that has seen calls reach 3 also sees the window number and painter
    // state of a finished call.
    ++probe->calls;
    return 0;
}

int distinctColours(const QImage &image)
{
    // Looks at every third pixel in both directions, so a 240 by 180 image gives 80 by 60, or 4800
    // samples. A null image gives 0, which fails the "more than 3 colours" checks.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

class tst_KestrinPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void previewAnswersWithWindow();
    void windowCallLog();
    void paneShowsMovingPattern();
    void stopRightAfterStartLeavesNoPicture();
    void startStoppedBeforeItConnectsEndsFailed();
    void refusedPreview_data();
    void refusedPreview();
    void channelWithoutCameraFailsLater();
    void deviceLossClosesPane();
    void motionAlarmArrivesAsClassEight();
    void screenshotUnderX11();

private:
    bool startPreview();
    Fixture m_fx;
    int m_device = 0;
    std::unique_ptr<QWidget> m_pane;
    // A member rather than a local, since the library keeps its address from init() until the
    // fixture stops.
    DrawProbe m_probe;
};

void tst_KestrinPreview::init()
{
    QVERIFY(m_fx.start());
    m_device = m_fx.addNvr();
    QVERIFY(m_device > 0);
    // The preview calls need a connected device, so the test body starts only after the connect
    // answer is in the log.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(m_device).has_value(), kWaitMs);
    m_pane = std::make_unique<QWidget>();
    m_pane->resize(240, 180);
    m_pane->show();
    // A window that is not yet exposed gets no paint events, and the frame counts would then stay
    // at 0.
    QVERIFY(QTest::qWaitForWindowExposed(m_pane.get()));
    QCOMPARE(Kestrin_Client_CreatePlayWindow(kWindow, reinterpret_cast<void *>(m_pane->winId()), 0), 1);
    // Reset before the callback is registered, so waits such as calls >= 3 count this test's
    // frames only. The other two fields keep their last values until the callback runs again.
    m_probe.calls = 0;
    // Callbacks are registered per page of 64 windows: 65 / 64 is 1 in integer division, the page
    // of windows 64 to 127. If kWindow moves to another page, the index follows.
    QCOMPARE(Kestrin_Client_RegisterAllCallback(0, kWindow / 64, &drawCallback, &m_probe), 1);
}

void tst_KestrinPreview::cleanup()
{
    // The library was given the pane's native handle, so it has to stop while that window still
    // exists.
    m_fx.stop();
    m_pane.reset();
}

bool tst_KestrinPreview::startPreview()
{
    if (Kestrin_Client_StartPreview(m_device, kWindow, kChannel, StreamType_Main, false) != 1)
        return false;
    QElapsedTimer t;
    t.start();
    // A loop written out by hand, because the QTRY macros leave with a bare return and this
    // function returns bool. qWait also runs this thread's events, without which the picture could
    // not be handed to the pane.
    while (!m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ShowVideo) && t.elapsed() < kWaitMs)
        QTest::qWait(5);
    return m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ShowVideo).has_value();
}

void tst_KestrinPreview::previewAnswersWithWindow()
{
    QVERIFY(startPreview());
    const auto connected = m_fx.log.first(Msg_ChannelControl, ChannelControlEvent_Connect, m_device);
    QVERIFY(connected);
    QCOMPARE(connected->p2, kChannel);
    QCOMPARE(connected->p3, int(StreamType_Main));
    // d3 tells success from failure in a Connect message: zero or more here, negative in the two
    // tests where the stream does not come up.
    QVERIFY(connected->d3 >= 0);
    // Messages are delivered on a thread other than the caller's, so whatever handles them must
    // allow for that.
    QVERIFY(connected->thread != QThread::currentThreadId());
    // Dereferenced without a check because startPreview() returned true only with this message in
    // the log.
    const auto shown = *m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ShowVideo);
    QCOMPARE(shown.p1, m_device);
    QCOMPARE(shown.p2, kChannel);
    QCOMPARE(shown.p3, kWindow);

    // Both start at values the right answer cannot have, so a call that returned 1 without filling
    // them would be noticed.
    long device = 0;
    int channel = -1;
    QCOMPARE(Kestrin_Client_GetWndChannelInfo(kWindow, &device, &channel), 1);
    QCOMPARE(device, long(m_device));
    QCOMPARE(channel, kChannel);
    QVERIFY(Kestrin_Client_IsWindowPlaying(kWindow));

    QCOMPARE(Kestrin_Client_StopPreviewByWnd(kWindow, 0), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_CloseVideo), kWaitMs);
    QCOMPARE(m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_CloseVideo)->p3, kWindow);
    // Checked without a wait: DisConnect has to be in the log by the time CloseVideo is.
    QVERIFY(m_fx.log.first(Msg_ChannelControl, ChannelControlEvent_DisConnect, m_device));
    QVERIFY(!Kestrin_Client_IsWindowPlaying(kWindow));
}

void tst_KestrinPreview::windowCallLog()
{
    auto calls = [](int wnd) {
        char text[512] = {};
        const int n = KestrinSim_WindowCalls(wnd, text, int(sizeof text));
        return n < 0 ? QByteArray("error") : QByteArray(text);
    };
    // The first line comes from init(), which created the window before the test body ran.
    QCOMPARE(calls(kWindow), QByteArray("create type=0\n"));
    QCOMPARE(Kestrin_Client_StartPreview(m_device, kWindow, kChannel, StreamType_Extra, false), 1);
    QCOMPARE(Kestrin_Client_StopPreviewByWnd(kWindow, 0), 1);
    // A window nobody registered refuses, and the call is logged all the same.
    QVERIFY(Kestrin_Client_StartPreview(m_device, kWindow + 1, 0, StreamType_Main, false) != 1);
    QCOMPARE(calls(kWindow), QByteArray("create type=0\n"
                                        "start device=" + QByteArray::number(m_device) + ";channel=2;stream=1\n"
                                        "stop source=0\n"));
    QCOMPARE(calls(kWindow + 1), "start device=" + QByteArray::number(m_device) + ";channel=0;stream=0\n");

    // A short buffer gets a terminated prefix and the whole length.
    char shortText[7] = {};
    // Seven bytes hold the six letters of "create" and the terminator, while the return value is
    // still the length of the whole log.
    QCOMPARE(KestrinSim_WindowCalls(kWindow, shortText, int(sizeof shortText)), int(calls(kWindow).size()));
    QCOMPARE(QByteArray(shortText), QByteArray("create"));

    QCOMPARE(KestrinSim_ClearWindowCalls(kWindow), 1);
    QCOMPARE(calls(kWindow), QByteArray());
    QVERIFY(!calls(kWindow + 1).isEmpty());
    // A window number of -1 clears the log of window 66 too, which the call for kWindow alone had
    // left as it was.
    KestrinSim_ClearWindowCalls(-1);
    QCOMPARE(calls(kWindow + 1), QByteArray());

    // A long run keeps only the newest calls, in whole lines.
    for (int i = 0; i < 2000; ++i)
        Kestrin_Client_StopPreviewByWnd(kWindow, i);
    // A null buffer of size 0 only asks for the length, and the vector below adds one byte for the
    // terminator.
    const int length = KestrinSim_WindowCalls(kWindow, nullptr, 0);
    QVERIFY(length > 0 && length <= 16 * 1024);
    std::vector<char> all(size_t(length) + 1);
    KestrinSim_WindowCalls(kWindow, all.data(), int(all.size()));
    const QByteArray text(all.data());
    QVERIFY(text.startsWith("stop source="));
    QVERIFY(text.endsWith("stop source=1999\n"));
}

void tst_KestrinPreview::paneShowsMovingPattern()
{
    // Taken before the start, as proof that the later picture comes from the preview and not from
    // the empty widget.
    const QImage idle = m_pane->grab().toImage();
    QVERIFY(startPreview());
    // The draw callback runs with an open painter for every frame of the pane.
    QTRY_VERIFY_WITH_TIMEOUT(m_probe.calls >= 3, kWaitMs);
    QCOMPARE(m_probe.lastWindow.load(), kWindow);
    QVERIFY(m_probe.painterActive);

    const QImage first = m_pane->grab().toImage();
    QVERIFY2(distinctColours(first) > 3, "the pane shows a flat colour");
    QVERIFY(first != idle);
    // The pattern moves: a later frame differs.
    QTRY_VERIFY_WITH_TIMEOUT(m_pane->grab().toImage() != first, kWaitMs);

    KestrinSimFrameStats stats{};
    QCOMPARE(KestrinSim_GetFrameStats(kWindow, &stats), 1);
    QVERIFY(stats.framesPainted > 0);
    QCOMPARE(stats.panesPlaying, 1);

    // Every painted frame has a latency from its due time; a reset starts over.
    KestrinSimFrameLatency latency{};
    QCOMPARE(KestrinSim_GetFrameLatency(&latency), 1);
    QVERIFY(latency.samples > 0);
    QVERIFY(latency.p50Us <= latency.p99Us);
    QVERIFY(latency.p99Us <= latency.maxUs);
    QVERIFY(latency.maxUs < kWaitMs * 1000);
    QCOMPARE(KestrinSim_ResetFrameLatency(), 1);
    // No events run between the reset and this read, so this thread cannot paint a frame that
    // would add a sample.
    QCOMPARE(KestrinSim_GetFrameLatency(&latency), 1);
    QCOMPARE(latency.samples, 0);
    QCOMPARE(latency.maxUs, 0);
}

// The library's thread hands the picture over to the pane's thread; a stop
// made on the pane's thread before that hand-over ran still comes after it,
// so a closed window never goes on painting.
void tst_KestrinPreview::stopRightAfterStartLeavesNoPicture()
{
    QCOMPARE(Kestrin_Client_StartPreview(m_device, kWindow, kChannel, StreamType_Main, false), 1);
    // The stream is up: the picture waits for this thread's event loop.
    QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
    // The window counts as playing as soon as the stream is up, before anything has been painted.
    QVERIFY(Kestrin_Client_IsWindowPlaying(kWindow));
    QCOMPARE(Kestrin_Client_StopPreviewByWnd(kWindow, 0), 1);
    // Now the waiting hand-over gets its turn. If it outlived the stop, panesPlaying would be 1
    // below.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    KestrinSimFrameStats stats{};
    QCOMPARE(KestrinSim_GetFrameStats(kWindow, &stats), 1);
    QCOMPARE(stats.panesPlaying, 0);
    QVERIFY(!Kestrin_Client_IsWindowPlaying(kWindow));
}

// A start whose stream is stopped before it connected still ends: its
// answer says it failed, and no picture comes.
void tst_KestrinPreview::startStoppedBeforeItConnectsEndsFailed()
{
    // The 100 ms delay keeps the stream from connecting before the stop on the next lines; it is
    // set back to 0 once the library is idle.
    KestrinSim_SetAnswerDelay("StartPreview", 100);
    QCOMPARE(Kestrin_Client_StartPreview(m_device, kWindow, kChannel, StreamType_Main, false), 1);
    QCOMPARE(Kestrin_Client_StopPreviewByWnd(kWindow, 0), 1);
    QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
    KestrinSim_SetAnswerDelay("StartPreview", 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_ChannelControl, ChannelControlEvent_Connect, m_device), kWaitMs);
    const auto connected = m_fx.log.first(Msg_ChannelControl, ChannelControlEvent_Connect, m_device);
    QCOMPARE(connected->p2, kChannel);
    QVERIFY(connected->d3 < 0);
    QVERIFY(!m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ShowVideo));
    QVERIFY(!Kestrin_Client_IsWindowPlaying(kWindow));
}

void tst_KestrinPreview::refusedPreview_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("result");
    // Qt Test calls the data function before init(), so m_device cannot be used here. The literal
    // 1 relies on the first device of a fresh fixture getting that id.
    QTest::newRow("window not registered") << 3 << 1 << 0 << -1;
    QTest::newRow("unknown device") << kWindow << 99 << 0 << -2;
    QTest::newRow("no such stream") << kWindow << 1 << 5 << -1;
}

void tst_KestrinPreview::refusedPreview()
{
    QFETCH(int, window);
    QFETCH(int, device);
    QFETCH(int, stream);
    QFETCH(int, result);
    QCOMPARE(Kestrin_Client_StartPreview(device, window, 0, stream, false), result);
    // Waiting for idle gives a late message time to arrive, so its absence shows that a refused
    // start ends with its return value.
    QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
    QVERIFY(!m_fx.log.first(Msg_ChannelControl, ChannelControlEvent_Connect));
}

void tst_KestrinPreview::channelWithoutCameraFailsLater()
{
    // The start itself is accepted with 1, and the missing camera shows only in the later Connect
    // message. Callers must not take the 1 for a running picture.
    QCOMPARE(Kestrin_Client_StartPreview(m_device, kWindow, kOfflineChannel, StreamType_Extra, false), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_ChannelControl, ChannelControlEvent_Connect, m_device), kWaitMs);
    QVERIFY(m_fx.log.first(Msg_ChannelControl, ChannelControlEvent_Connect, m_device)->d3 < 0);
    QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
    QVERIFY(!m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_ShowVideo));
    QVERIFY(!Kestrin_Client_IsWindowPlaying(kWindow));
}

void tst_KestrinPreview::deviceLossClosesPane()
{
    QVERIFY(startPreview());
    KestrinSim_CutConnection(kNvrAddress, kPort);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_Disconnent, m_device), kWaitMs);
    // Read without a wait, so the closing of the channel must be logged no later than the loss of
    // the device.
    const auto closed = m_fx.log.first(Msg_ChannelControl, ChannelControlEvent_DisConnectByDevice, m_device);
    QVERIFY(closed);
    QCOMPARE(closed->p2, kChannel);
    QCOMPARE(closed->p3, kWindow);
    QCOMPARE(int(closed->d3), int(StreamType_Main));
    QVERIFY(!Kestrin_Client_IsWindowPlaying(kWindow));
}

void tst_KestrinPreview::motionAlarmArrivesAsClassEight()
{
    // Fits a 32-bit int, whose maximum is 2147483647, so the comparison with p3 loses nothing.
    constexpr int64_t kWhen = 1'700'000'000;
    QCOMPARE(KestrinSim_RaiseAlarm(m_device, 3, AlarmType_Motion, 0, kWhen), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_Alarm, AlarmType_Motion, m_device), kWaitMs);
    const Received alarm = *m_fx.log.first(Msg_Alarm, AlarmType_Motion, m_device);
    QCOMPARE(alarm.p2, 3);
    QCOMPARE(alarm.p3, int(kWhen));
    QCOMPARE(int(alarm.d1), 0);
    QVERIFY(alarm.thread != QThread::currentThreadId());
}

void tst_KestrinPreview::screenshotUnderX11()
{
    // CTest runs this once more under a virtual X server (the ".x11" entry).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real display: the .x11 test entry runs it under xvfb-run");
    QVERIFY(startPreview());
    QTRY_VERIFY_WITH_TIMEOUT(m_probe.calls >= 3, kWaitMs);
    const QPoint origin = m_pane->mapToGlobal(QPoint(0, 0));
    const auto shot = [&] {
        // Window id 0 grabs from the whole screen, hence the global coordinates. This sees what is
        // really displayed, where grab() would have the widget paint itself.
        return m_pane->screen()->grabWindow(0, origin.x(), origin.y(), m_pane->width(), m_pane->height()).toImage();
    };
    const QImage first = shot();
    QVERIFY2(distinctColours(first) > 3, "the screen shows a flat pane");
    QTRY_VERIFY_WITH_TIMEOUT(shot() != first, kWaitMs);

    // The channel's name stands in white in the top left corner: the pixels
    // a white rendering of the name fills fully are white on the screen too.
    const auto textMatch = [&](const QImage &screen, const QString &label) {
        QImage reference(m_pane->size(), QImage::Format_RGB32);
        reference.fill(Qt::black);
        {
            QPainter p(&reference);
            QFont font = m_pane->font();
            // Has to give the size the library paints with: for a pane 180 high, 180 / 12 is 15,
            // inside the limits 8 and 28. The 6 and 4 pixel insets below must match in the same
            // way.
            font.setPixelSize(qBound(8, m_pane->height() / 12, 28));
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(reference.rect().adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, label);
        }
        const QImage on = screen.convertToFormat(QImage::Format_RGB32);
        int inked = 0;
        int white = 0;
        for (int y = 0; y < reference.height() / 3; ++y)
            for (int x = 0; x < reference.width(); ++x) {
                // Skips the half-tone edges of the letters, which may differ between renderings;
                // only fully white reference pixels are compared.
                if (reference.pixel(x, y) != qRgb(255, 255, 255))
                    continue;
                ++inked;
                const QColor c = on.pixelColor(x, y);
                white += (c.red() > 230 && c.green() > 230 && c.blue() > 230) ? 1 : 0;
            }
        // With no white pixel in the reference the score is 0, which avoids a division by zero and
        // counts as no match.
        return inked > 0 ? double(white) / inked : 0.0;
    };
    const QImage screen = shot();
    // Channel 2 counts from zero, so the label is 2 + 1 padded to two digits: CAM03.
    const QString name = QStringLiteral("CAM%1").arg(kChannel + 1, 2, 10, QLatin1Char('0'));
    QVERIFY2(textMatch(screen, name) > 0.9, "the channel name is not on the pane");
    // A control with other text: without it, a pane that is white in that corner would pass the
    // check above.
    QVERIFY2(textMatch(screen, QStringLiteral("WXYZ88")) < 0.6, "any text would match");
}

ZORVIK_TEST(tst_KestrinPreview)

} // namespace tst_kestrinpreview_cpp
#include "tst_kestrinpreview.moc"
