/*
 * Runs map preview frames against a simulated device world and checks the text each frame leaves
 * in its window's call log. Two devices are added once for the whole suite, and the log is emptied
 * before each test, so an expected log is simply create(), stop() and MapTest::startLine() pieces
 * joined in the order the calls must happen. Title, position, visibility and closePreviewID are
 * checked next to the log, because a frame has to keep all of them in step with the stream it
 * shows.
 */
#include "testregistry.h"

#include "mapworld.h"

#include "e-map/cmappreviewframe.h"
#include "shell/ctitlebar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_cmappreviewframe_cpp {

class tst_CMapPreviewFrame : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    long m_gate = 0;
    // Does not keep one value for the whole run: the cloud row of maximisingPicksTheStream removes
    // this device and adds it again, so read the member when it is needed and don't hold a copy.
    long m_camera = 0;

    // The newline belongs to the expected text, since logs are compared whole and several lines
    // are joined with +.
    static QByteArray create() { return "create type=0\n"; }
    static QByteArray stop() { return "stop source=0\n"; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        m_gate = MapTest::addNamedDevice("10.0.0.10", QStringLiteral("Gate"), "secret");
        m_camera = MapTest::addNamedDevice("10.0.0.20", QStringLiteral("Yard"));
        QVERIFY(m_gate > 0 && m_camera > 0);
    }
    void cleanupTestCase() { m_world.tearDown(); }
    // QtTest calls this before each data row too. Slot 0, and with it window 1024, is used by more
    // than one test, so calls left by an earlier frame would otherwise end up in the next
    // comparison.
    void init() { KestrinSim_ClearWindowCalls(-1); }

    void slotNamesItsLibraryWindow_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("window");
        // The window number is 1024 plus the slot: slot 0 gives 1024 and slot 15 gives 1039. The
        // other tests read their logs by the same sum.
        QTest::newRow("first") << 0 << 1024;
        QTest::newRow("last") << 15 << 1039;
    }
    void slotNamesItsLibraryWindow()
    {
        QFETCH(int, slot);
        QFETCH(int, window);
        CMapPreviewFrame frame(nullptr, slot, 0, QStringLiteral("1_0"));
        // Construction alone must log the create line and nothing else; no stream starts before
        // gainDeviceInfo().
        QCOMPARE(MapTest::windowCalls(window), create());
        // The mask is needed because windowFlags() also carries the window type bits, which would
        // make a plain comparison fail.
        QCOMPARE(frame.windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
                 Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QCOMPARE(frame.maximumSize(), QGuiApplication::primaryScreen()->size());
        QVERIFY(!frame.windowStatusDisapley());
    }

    void sameDeviceSwitchesInPlaceOtherDeviceStopsFirst()
    {
        CMapPreviewFrame frame(nullptr, 0, 0, QStringLiteral("x"));
        frame.gainDeviceInfo(m_gate, QPoint(40, 50), 0, 1);
        // The channel is counted from 0 in the call and from 1 in the title, so channel 1 reads
        // "Gate Channel2".
        QCOMPARE(MapTest::windowCalls(1024), create() + MapTest::startLine(m_gate, 1, StreamType_Extra));
        QCOMPARE(frame.titleBar()->title(), QStringLiteral("Gate Channel2"));
        QCOMPARE(frame.pos(), QPoint(40, 50));
        QVERIFY(frame.windowStatusDisapley());

        frame.gainDeviceInfo(m_gate, QPoint(40, 50), 0, 2);
        // The log was not cleared in between, so it still begins with the create and the first
        // start. No stop line may stand between the two starts while the device stays the same.
        QCOMPARE(MapTest::windowCalls(1024), create() + MapTest::startLine(m_gate, 1, 1) + MapTest::startLine(m_gate, 2, 1));

        KestrinSim_ClearWindowCalls(1024);
        frame.gainDeviceInfo(m_camera, QPoint(0, 0), 0, 3);
        // With another device the stop has to come before the new start; joining the pieces in
        // this order checks the sequence as well as the calls.
        QCOMPARE(MapTest::windowCalls(1024), stop() + MapTest::startLine(m_camera, 3, 1));
        QCOMPARE(frame.titleBar()->title(), QStringLiteral("Yard Channel4"));
    }

    void negativeDeviceLeavesTheFrameAlone()
    {
        CMapPreviewFrame frame(nullptr, 2, 0, QStringLiteral("x"));
        frame.gainDeviceInfo(m_gate, QPoint(10, 20), 0, 0);
        // Clearing after the first start makes the empty log below mean that the negative id
        // caused neither a stop nor a start.
        KestrinSim_ClearWindowCalls(-1);
        frame.gainDeviceInfo(-1, QPoint(300, 300), 0, 5);
        QCOMPARE(frame.pos(), QPoint(10, 20));
        QCOMPARE(frame.titleBar()->title(), QStringLiteral("Gate Channel1"));
        QCOMPARE(MapTest::windowCalls(1026), QByteArray());
    }

    void unknownDeviceKeepsTheTitleAndStillAsks()
    {
        CMapPreviewFrame frame(nullptr, 3, 0, QStringLiteral("x"));
        frame.gainDeviceInfo(9999, QPoint(0, 0), 0, 0);
        QCOMPARE(frame.titleBar()->title(), QString());
        // The id belongs to neither device of the suite, so there is no name for the title, yet
        // the start is still logged with the id as given.
        QCOMPARE(MapTest::windowCalls(1027), create() + MapTest::startLine(9999, 0, 1));
    }

    void maximisingPicksTheStream_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<int>("stream");
        // Only the maximised stream differs between the rows: an address device goes to the main
        // stream, a cloud device stays on the extra one. Going back to normal size expects the
        // extra stream for both.
        QTest::newRow("address") << false << int(StreamType_Main);
        QTest::newRow("cloud serial number") << true << int(StreamType_Extra);
    }
    void maximisingPicksTheStream()
    {
        QFETCH(bool, cloud);
        QFETCH(int, stream);
        long device = m_gate;
        if (cloud) {
            // The camera is known by its serial number once it was added by
            // address; it comes back under its address afterwards.
            QCOMPARE(CGlobalLogic::Instance()->removeDevice(m_camera), 1);
            device = MapTest::addNamedDevice("", QStringLiteral("Cloud"), "", DeviceLoginType_CloudSN,
                                             QStringLiteral("TESTSN0001"));
            QVERIFY(device > 0);
            Kestrin_DeviceInfo info;
            QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(device, &info) > 0);
            // Makes sure the row really runs with a cloud login; otherwise it would repeat the
            // address case under another name.
            QCOMPARE(info.loginType, int(DeviceLoginType_CloudSN));
        }
        CMapPreviewFrame frame(nullptr, 4, 0, QStringLiteral("x"));
        frame.show();
        frame.gainDeviceInfo(device, QPoint(0, 0), 0, 0);
        KestrinSim_ClearWindowCalls(-1);
        frame.titleBar()->onMaxNormal();
        // The new stream's start waits for the answer of the one it replaces.
        QTRY_COMPARE(MapTest::windowCalls(1028), stop() + MapTest::startLine(device, 0, stream));
        // Without this the log would still hold the stop and start of the first toggle, and the
        // second comparison could not match.
        KestrinSim_ClearWindowCalls(-1);
        frame.titleBar()->onMaxNormal();
        QTRY_COMPARE(MapTest::windowCalls(1028), stop() + MapTest::startLine(device, 0, StreamType_Extra));
        if (cloud) {
            CGlobalLogic::Instance()->removeDevice(device);
            // Puts the address device back for the tests that follow, and stores its id anew.
            m_camera = MapTest::addNamedDevice("10.0.0.20", QStringLiteral("Yard"));
            QVERIFY(m_camera > 0);
        }
    }

    void maximisingAnIdleFrameOnlyStops()
    {
        CMapPreviewFrame frame(nullptr, 5, 0, QStringLiteral("x"));
        KestrinSim_ClearWindowCalls(-1);
        // Called directly, with no device given before. The stop is logged even though nothing
        // plays, and no start may follow it.
        frame.onMaximumed(true);
        QCOMPARE(MapTest::windowCalls(1029), stop());
        QVERIFY(!frame.windowStatusDisapley());
    }

    void titleBarCloseReportsTheSlotOnce()
    {
        CMapPreviewFrame frame(nullptr, 0, 0, QStringLiteral("x"));
        frame.show();
        frame.gainDeviceInfo(m_gate, QPoint(0, 0), 0, 1);
        QSignalSpy closed(&frame, &CMapPreviewFrame::closePreviewID);
        KestrinSim_ClearWindowCalls(-1);
        QTest::mouseClick(frame.titleBar()->closeButton(), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), 0);
        QCOMPARE(MapTest::windowCalls(1024), stop());
        QVERIFY(!frame.isVisible());
        QVERIFY(!frame.windowStatusDisapley());
        // Closing also forgets the device, and 0 is what deviceId() gives then.
        QCOMPARE(frame.deviceId(), 0L);

        // Closed by its owner: stopped, nothing reported.
        frame.show();
        frame.gainDeviceInfo(m_gate, QPoint(0, 0), 0, 1);
        frame.closeFrame();
        QCOMPARE(closed.size(), 1);
        // Only the end is compared, because the log by now also holds the first stop and the
        // second start.
        QVERIFY(MapTest::windowCalls(1024).endsWith(stop()));
    }

    void automaticCloseAfterItsTime()
    {
        CMapPreviewFrame longer(nullptr, 7, 0, QStringLiteral("x"));
        // Each call adds 15 and returns the new total, so this getter-like method changes the
        // frame and calling it twice is the point here.
        QCOMPARE(longer.currentTimerTime(), 15);
        QCOMPARE(longer.currentTimerTime(), 30);

        // With no time at all the frame closes on the first tick, silently.
        CMapPreviewFrame frame(nullptr, 6, 0, QStringLiteral("x"));
        frame.show();
        frame.gainDeviceInfo(m_gate, QPoint(0, 0), 0, 1);
        QSignalSpy closed(&frame, &CMapPreviewFrame::closePreviewID);
        frame.startRecord();
        QVERIFY(frame.windowStatusDisapley());
        // The close comes from a timer tick, so the event loop has to run; the limit is 10
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!frame.windowStatusDisapley(), 10000);
        QVERIFY(!frame.isVisible());
        QVERIFY(closed.isEmpty());
        QVERIFY(MapTest::windowCalls(1030).endsWith(stop()));
    }
};

ZORVIK_TEST(tst_CMapPreviewFrame)

} // namespace tst_cmappreviewframe_cpp
#include "tst_cmappreviewframe.moc"
