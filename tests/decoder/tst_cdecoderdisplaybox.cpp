/*
 * Drives a CDecoderDisplayBox against a simulated decoder and compares three things: what the box
 * shows, what the decoder holds and which notices were told. Qt Test builds a fresh box for each
 * function and data row, but the simulated world, the test decoder and the camera live for the
 * whole class, so a record or split written by one test is still there for the next. Tests
 * therefore read the held record first and measure against that. Splits are answered later, so
 * most steps wait for splitWaiting() to clear before going on. Faults set in the simulator are
 * taken back in cleanup().
 */
#include "decoderworld.h"
#include "testregistry.h"

#include "core/globaldata.h"
#include "core/localtext.h"
#include "decoder/cdecoderdisplaybox.h"
#include "depend/records/screensplit.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/cvideowindow.h"
#include "shell/ctitlebar.h"
#include "shell/maintabbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDropEvent>
#include <QMenu>
#include <cstring>

namespace tst_cdecoderdisplaybox_cpp {

using namespace ZorvikTest;

namespace {

// Separators are left out, so expected lists name only the entries a user can choose.
QStringList menuTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    // Null means that the menu does not offer the text, and the menu runner then triggers nothing.
    return nullptr;
}

// What the split control sent last carried.
bool lastSplit(long decoder, tagKestrin_SplitControl *split)
{
    // Cleared first, so the name compared below is a terminated string even if nothing is written
    // to it.
    char function[64] = {};
    const int size = KestrinSim_LastSent(decoder, function, sizeof function, reinterpret_cast<char *>(split),
                                         int(sizeof *split));
    // Both the size and the function name must match; otherwise some other call that happened to
    // be sent last could pass for a split.
    return size == int(sizeof *split) && QByteArray(function) == "SetDeviceConfigByFunction";
}

// The split the decoder holds; zeros while it was never given one.
tagKestrin_SplitControl heldSplit(long decoder)
{
    tagKestrin_SplitControl split{};
    KestrinSim_ReadFunctionRecord(decoder, 0, DeviceConfigByFunction_ScreenDiv, reinterpret_cast<char *>(&split),
                                  int(sizeof split));
    return split;
}

// Compared with the recorded notices character by character, so it has to stay equal to the text
// the box tells, odd wording included.
constexpr const char *kSplitFailed = "The configuration failed! May the device not support this split.";
constexpr const char *kSplitCall = "SetDeviceConfigByFunction";
// The answer limit for tests in which a split stays unanswered. Other times are derived from it: a
// late answer takes 2 * 400 = 800 ms, and waiting for the notice may take 10 * 400 = 4000 ms.
constexpr int kShortLimitMs = 400;

// Plays a drag from the tree onto the middle of a pane's frame. sendEvent() delivers directly and
// returns after the handler has run, so callers can check the record and label at once. The mime
// data stays the caller's and must outlive the call.
void dropOn(CVideoWnd *grid, int pane, const QMimeData *data)
{
    QWidget *frame = grid->GetVideoWidget(grid->GetHWND(pane))->GetWndFrame();
    const QPointF at(frame->width() / 2.0, frame->height() / 2.0);
    // The enter event goes first, as in a real drag, where a widget gets a drop only after it has
    // accepted the drag.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &drop);
}

} // namespace

// Holds the world and the two devices for all tests, and one box per test. init() and cleanup()
// run around each data row as well as each plain test, so no row sees the grid or tick box of the
// one before it.
class tst_CDecoderDisplayBox : public QObject
{
    Q_OBJECT
    SimWorld m_world;
    // Both device ids are set once in initTestCase() and are greater than 0 from then on.
    long m_decoder = 0;
    long m_camera = 0;
    std::unique_ptr<CDecoderDisplayBox> m_box;

    // The decoder's factory record with the panes of the labels test.
    static void labelled(tagKestrin_DigitalChannelConfig &r)
    {
        // Fills blocks 0 to 4 with one label case each. With one analog pane in front, block i
        // shows on pane i + 1. Block 5 belongs to no pane and only holds an address that must not
        // be shown.
        auto &c = r.stDecordCfgs.DigitChnConf;
        // Whole blocks are cleared, so sources bound by earlier tests cannot leak into the labels.
        for (int k = 0; k < 6; ++k)
            std::memset(&c[k], 0, sizeof c[k]);
        c[0].Enable = true; // no source chosen
        c[1].Enable = true;
        // Source numbers count from 1 and 0 means none, so 1 selects entry 0, whose address is set
        // next.
        c[1].SingleConnId = 1;
        LocalText::writeField(c[1].NetDecorderConf[0].Address, QStringLiteral("10.0.0.5"));
        c[1].NetDecorderConf[0].Channel = 2;
        c[2].Enable = true;
        c[2].ConnType = 1;
        c[2].SingleConnId = 1;
        // c[3] not enabled
        c[4].Enable = true;
        // Source 40 is index 39, and 39 - 32 = 7 lands in entry 7 of block 5 if the range is not
        // checked. The address written there would then appear as the label instead of "Not
        // Configured".
        c[4].SingleConnId = 40; // past the 32 entries: entry 7 of the next channel
        LocalText::writeField(c[5].NetDecorderConf[7].Address, QStringLiteral("10.9.9.9"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        TestSeam::recordNotices(true);
        m_decoder = SimWorld::addDevice(0, kTestDecoder);
        QVERIFY(m_decoder > 0);
        // The camera has two channels, 0 and 1. The drop tests bind these, and refusedDrops uses
        // channel 2 as one that does not exist.
        m_camera = addCatalogueDevice("10.0.0.86", "name = Twin IPC\ntype = IPC\nanalog = 2\n");
        QVERIFY(m_camera > 0);
    }
    void cleanupTestCase()
    {
        TestSeam::recordNotices(false);
        m_world.tearDown();
    }
    void init()
    {
        m_box = std::make_unique<CDecoderDisplayBox>();
        // Tests count on this call to start an empty list, and call it again wherever earlier
        // notices must not be counted.
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // Faults are lifted before the wait below, so that nothing held back or refused for this
        // test carries on into the next. This runs after a failed test too.
        KestrinSim_ForceResult(kSplitCall, 0, 0);
        KestrinSim_DropAnswers(kSplitCall, 0);
        KestrinSim_SetAnswerDelay(kSplitCall, 0);
        // No answer of this test may reach the next one's box.
        KestrinSim_WaitIdle(10000);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        // The runner set by the menu test captures that function's local variables by reference,
        // so it must be gone once the function has returned.
        MainTabBar::setMenuRunner({});
        // The second argument picks the direction: 0 is for reads of the record, 1 for writes. A
        // result of 1 makes both succeed again.
        KestrinSim_SetConfigResult(DeviceConfig_DigitalChannel, 0, 1);
        KestrinSim_SetConfigResult(DeviceConfig_DigitalChannel, 1, 1);
        // The box goes last, after the simulator is idle and while the world it talks to still
        // stands.
        m_box.reset();
    }

    // Each row gives a channel total, the panes it calls for, the split button to click and
    // whether the grid follows. With 5 channels the grid has 6 panes, so a click on 8 leaves it at
    // 6; with 10 channels it has 16, so a click on 9 is followed.
    void paneCountsAndSplits_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("panes");
        QTest::addColumn<int>("split");
        QTest::addColumn<bool>("splitTaken");
        QTest::newRow("1") << 1 << 1 << 4 << false;
        QTest::newRow("4") << 4 << 4 << 6 << false;
        QTest::newRow("5") << 5 << 6 << 8 << false;
        QTest::newRow("6") << 6 << 6 << 4 << true;
        QTest::newRow("7") << 7 << 8 << 9 << false;
        QTest::newRow("8") << 8 << 8 << 6 << true;
        QTest::newRow("9") << 9 << 9 << 16 << false;
        QTest::newRow("10") << 10 << 16 << 9 << true;
        QTest::newRow("26") << 26 << 36 << 64 << false;
        QTest::newRow("37") << 37 << 64 << 1 << true;
    }
    // A decoder of T channels shows the panes T calls for; a split larger
    // than T calls for does nothing.
    void paneCountsAndSplits()
    {
        QFETCH(int, channels);
        QFETCH(int, panes);
        QFETCH(int, split);
        QFETCH(bool, splitTaken);
        QCOMPARE(CDecoderDisplayBox::paneCountFor(channels), panes);
        static int next = 0;
        const QByteArray address = "10.0.1." + QByteArray::number(++next);
        // One channel is analog and the rest digital, so the pane count has to come from the sum.
        // The first row has no digital channel at all.
        const long decoder = addDecoder(address.constData(), 1, channels - 1);
        QVERIFY(decoder > 0);
        QVERIFY(m_box->setDecoder(decoder));
        QCOMPARE(m_box->videoWnd()->GetWndCount(0), panes);
        QCOMPARE(m_box->currentCount(), panes);
        // Button ids are the window counts. "SyncWndMode" is not ticked in this test, so the click
        // concerns the grid alone and needs no wait.
        m_box->splitBar()->splitButtons()->button(split)->click();
        QCOMPARE(m_box->videoWnd()->GetWndCount(0), splitTaken ? split : panes);
    }

    // Covers both ends of the source range, the two connection types and flag bytes other than 0
    // and 1. A tour with no source chosen reads "UnEnable", while a single connection with none
    // reads "Not Configured".
    void digitalLabels_data()
    {
        QTest::addColumn<int>("enable");
        QTest::addColumn<int>("connType");
        QTest::addColumn<uint>("sourceId");
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("label");
        QTest::newRow("no source") << 1 << 0 << 0u << QByteArray("10.0.0.5") << "Not Configured";
        QTest::newRow("empty source") << 1 << 0 << 1u << QByteArray() << "Not Configured";
        QTest::newRow("source") << 1 << 0 << 1u << QByteArray("10.0.0.5") << "10.0.0.5:3";
        // Number 32 is entry 31, the last one; 33 in the next row is the first number out of
        // range.
        QTest::newRow("last source") << 1 << 0 << 32u << QByteArray("10.0.0.5") << "10.0.0.5:3";
        QTest::newRow("past the sources") << 1 << 0 << 33u << QByteArray("10.0.0.5") << "Not Configured";
        // The largest unsigned number becomes -1 if it is turned into a signed int, which would
        // slip through a check of the upper bound alone.
        QTest::newRow("far past") << 1 << 0 << 0xFFFFFFFFu << QByteArray("10.0.0.5") << "Not Configured";
        QTest::newRow("tour") << 1 << 1 << 1u << QByteArray("10.0.0.5") << "Tour Configured";
        QTest::newRow("tour, none chosen") << 1 << 1 << 0u << QByteArray("10.0.0.5") << "UnEnable";
        QTest::newRow("off") << 0 << 0 << 1u << QByteArray("10.0.0.5") << "UnEnable";
        // Any non-zero flag byte counts as enabled, not just 1.
        QTest::newRow("odd flag byte") << 0x7f << 0 << 1u << QByteArray("10.0.0.5") << "10.0.0.5:3";
        // 128 characters leave no room for a terminating zero, so the label must be cut at the
        // field's size and not at a zero byte.
        QTest::newRow("address filling its field") << 1 << 0 << 1u << QByteArray(128, 'a') << QString(128, 'a') + ":3";
    }
    // A digital pane's label, for every source the channel may hold; texts
    // that fill their fields are read within them.
    void digitalLabels()
    {
        QFETCH(int, enable);
        QFETCH(int, connType);
        QFETCH(uint, sourceId);
        QFETCH(QByteArray, address);
        QFETCH(QString, label);
        auto record = std::make_unique<tagKestrin_DigitalChannelConfig>();
        tagKestrin_NetDigitChnConfig &c = record->stDecordCfgs.DigitChnConf[0];
        // The byte is copied in raw, because assigning 0x7f to a bool would store 1 and the odd
        // flag row would test nothing new.
        const unsigned char flag = uchar(enable);
        std::memcpy(&c.Enable, &flag, 1);
        c.ConnType = connType;
        c.SingleConnId = sourceId;
        // All entries get the same content, so every source number in range gives the same label.
        // The user name and password are filled to their last byte and the protocol has no zero
        // byte, so a text read beyond its field would find stray characters rather than an early
        // end.
        for (tagKestrin_NetDecorderConfigV3 &e : c.NetDecorderConf) {
            std::memset(e.UserName, 'u', sizeof e.UserName);
            std::memset(e.PassWord, 'p', sizeof e.PassWord);
            // Shorter addresses end properly because the new record starts out as zeros.
            std::memcpy(e.Address, address.constData(), size_t(address.size()));
            e.Protocol = 0x41414141;
            e.Channel = 2;
        }
        QCOMPARE(CDecoderDisplayBox::digitalLabel(c), label);
    }

    // A seeded record labels the panes of the test decoder; a source number
    // past the entries reads "Not Configured", not the next channel's entry.
    void seededRecordLabelsThePanes()
    {
        auto record = heldChannels(m_decoder);
        QVERIFY(record);
        // The record is changed and seeded before setDecoder(), since the box takes its labels
        // from what the decoder holds at that moment.
        labelled(*record);
        QVERIFY(seedChannels(m_decoder, *record));
        QVERIFY(m_box->setDecoder(m_decoder));
        QCOMPARE(m_box->videoWnd()->GetWndCount(0), 6);
        const QStringList expected{"Analog Channel", "Not Configured", "10.0.0.5:3", "Tour Configured", "UnEnable",
                                   "Not Configured"};
        for (int i = 0; i < 6; ++i) {
            // The text the box keeps and the message on the pane's own widget are compared
            // separately, because one could change without the other.
            QCOMPARE(m_box->paneLabel(i), expected[i]);
            QCOMPARE(m_box->videoWnd()->GetVideoWidget(m_box->videoWnd()->GetHWND(i))->GetSubWidget()->message(),
                     expected[i]);
        }
    }

    // Unreadable decoders: not in the device list, or its record refused.
    void decoderThatCannotBeShown()
    {
        // No device has this id, so the refusal comes from the device list and no record needs to
        // be read.
        QVERIFY(!m_box->setDecoder(987654));
        QCOMPARE(lastNotice(),
                 QStringLiteral("The device's id is not existing!Please delete this PreProgram and add the device again!"));
        // Here the device is known and only the read of its record fails, which must give a
        // different notice from the case above.
        KestrinSim_SetConfigResult(DeviceConfig_DigitalChannel, 0, -1);
        QVERIFY(!m_box->setDecoder(m_decoder));
        QCOMPARE(lastNotice(), QStringLiteral("Get digital channel config failed."));
    }

    // With "SyncWndMode" ticked the split reaches the decoder (6 panes as 8
    // windows); a double-click on a pane sends that pane alone; a refused
    // split shows why and keeps the grid.
    void splitsFollowTheDecoder()
    {
        QVERIFY(m_box->setDecoder(m_decoder));
        // Clicked before the box is ticked, so this changes the grid only. The tick that follows
        // must then send the split already on show, 4.
        m_box->splitBar()->splitButtons()->button(4)->click();
        QTest::mouseClick(m_box->syncBox(), Qt::LeftButton);
        QVERIFY(m_box->syncBox()->isChecked());
        tagKestrin_SplitControl split{};
        QVERIFY(lastSplit(m_decoder, &split));
        QCOMPARE(split.iSplitWinType, 4);
        // Each step waits for its answer before the next, because the grid is disabled while a
        // split is pending. The wait also lets the event loop deliver the answer.
        QTRY_VERIFY(!m_box->splitWaiting());

        // The decoder is sent 8 for a grid of 6, so the number sent and the number of panes on
        // show differ on purpose.
        m_box->splitBar()->splitButtons()->button(6)->click();
        QVERIFY(lastSplit(m_decoder, &split));
        QCOMPARE(split.iSplitChannel, 0);
        QCOMPARE(split.iSplitWinType, 8);
        QCOMPARE(m_box->videoWnd()->GetWndCount(0), 6);
        QTRY_VERIFY(!m_box->splitWaiting());

        // A pane shown alone is sent with its own index as the channel and 1 as the type: pane 2
        // gives channel 2, type 1.
        m_box->onShowModeChanged(m_box->videoWnd()->GetHWND(2), 1);
        QVERIFY(lastSplit(m_decoder, &split));
        QCOMPARE(split.iSplitChannel, 2);
        QCOMPARE(split.iSplitWinType, 1);
        QTRY_VERIFY(!m_box->splitWaiting());
        // Leaving the single pane sends the whole split again: channel 0 and type 8, which follows
        // from the 6 panes and not from the 4 passed here.
        m_box->onShowModeChanged(m_box->videoWnd()->GetHWND(2), 4);
        QVERIFY(lastSplit(m_decoder, &split));
        QCOMPARE(split.iSplitChannel, 0);
        QCOMPARE(split.iSplitWinType, 8);
        QTRY_VERIFY(!m_box->splitWaiting());
        QVERIFY(TestSeam::recordedNotices().isEmpty());

        // Refused: told, and the grid keeps the split the decoder holds.
        KestrinSim_ForceResult(kSplitCall, -1, 1);
        m_box->splitBar()->splitButtons()->button(4)->click();
        // Checked without a wait, since a call refused at once leaves no answer to wait for.
        QCOMPARE(lastNotice(), QString::fromLatin1(kSplitFailed));
        QCOMPARE(m_box->videoWnd()->GetWndCount(0), 6);
        QCOMPARE(m_box->currentCount(), 6);
        QCOMPARE(heldSplit(m_decoder).iSplitWinType, 8);
    }

    // The rows cover the ways a split can fail: the call itself returns 0, the answer says no, no
    // answer comes, or it comes after the limit.
    void refusedSplitGoesBack_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::newRow("refused at once with 0") << QByteArray("zero");
        QTest::newRow("refused in its answer") << QByteArray("no decoder function");
        QTest::newRow("never answered") << QByteArray("dropped");
        QTest::newRow("answered after the limit") << QByteArray("late");
    }
    // A split the decoder does not take is told within the limit; the grid
    // and the labels are what the decoder holds, and the split bar works
    // again.  An answer after the limit changes nothing.
    void refusedSplitGoesBack()
    {
        QFETCH(QByteArray, fault);
        CDeviceConfigWidget::setAnswerTimeoutMs(kShortLimitMs);
        const bool decoderFunction = fault != "no decoder function";
        static long plain = 0;
        if (!decoderFunction && !plain)
            plain = addCatalogueDevice("10.0.1.90", "name = Plain HVR\ntype = HVR\nanalog = 1\ndigital = 5\n");
        // The plain device has 1 analog and 5 digital channels, so it shows 6 panes like the test
        // decoder and both share the checks below. It does not take the split function, so its
        // refusal needs no forced fault.
        const long device = decoderFunction ? m_decoder : plain;
        QVERIFY(device > 0);
        const auto before = heldChannels(device);
        QVERIFY(before);
        QVERIFY(m_box->setDecoder(device));
        QCOMPARE(m_box->currentCount(), 6);
        // Ticking the box sends a split by itself. The decoder takes it as 8; the plain device
        // refuses it, which already gives one notice.
        QTest::mouseClick(m_box->syncBox(), Qt::LeftButton);
        QTRY_VERIFY(!m_box->splitWaiting());
        if (decoderFunction) {
            QVERIFY(TestSeam::recordedNotices().isEmpty());
            QCOMPARE(heldSplit(device).iSplitWinType, 8);
        } else {
            QCOMPARE(lastNotice(), QString::fromLatin1(kSplitFailed));
        }
        // Drops that first notice, so the list below must hold exactly the one told for the click
        // on 4.
        TestSeam::recordNotices(true);

        // Changed behind the box's back: the labels to go back to.
        auto changed = std::make_unique<tagKestrin_DigitalChannelConfig>(*before);
        // The box has read the old record by now. It can show these labels only by reading the
        // record again when the split fails.
        labelled(*changed);
        QVERIFY(seedChannels(device, *changed));
        if (fault == "zero")
            KestrinSim_ForceResult(kSplitCall, 0, 1);
        else if (fault == "dropped")
            KestrinSim_DropAnswers(kSplitCall, 1);
        else if (fault == "late")
            KestrinSim_SetAnswerDelay(kSplitCall, 2 * kShortLimitMs);
        QAbstractButton *four = m_box->splitBar()->splitButtons()->button(4);
        QVERIFY(four->isEnabled());
        // In the late row the answer is due after 800 ms and the limit ends at 400 ms, so the box
        // must give up before the decoder replies.
        four->click();
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{QString::fromLatin1(kSplitFailed)},
                                  10 * kShortLimitMs);
        QCOMPARE(m_box->currentCount(), 6);
        QCOMPARE(m_box->videoWnd()->GetWndCount(0), 6);
        // A split whose answer is lost may have been taken all the same: the
        // grid shows the last split seen taken.
        if (fault == "zero")
            QCOMPARE(CGlobalLogic::screenDivision(m_box->currentCount()), heldSplit(device).iSplitWinType);
        const QStringList labels{"Analog Channel", "Not Configured", "10.0.0.5:3", "Tour Configured", "UnEnable",
                                 "Not Configured"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(m_box->paneLabel(i), labels[i]);
        // The controls are locked while a split waits; a failure that left them locked would make
        // the box useless until it is opened again.
        QVERIFY(m_box->splitBar()->isEnabled());
        QVERIFY(m_box->syncBox()->isEnabled());
        QVERIFY(m_box->videoWnd()->isEnabled());

        KestrinSim_SetAnswerDelay(kSplitCall, 0);
        if (fault == "late") {
            // The decoder takes the split late: nothing more is told and
            // the grid stays.
            QVERIFY(KestrinSim_WaitIdle(10000) == 1);
            QTRY_COMPARE(heldSplit(device).iSplitWinType, 4);
            // Runs the event loop a little longer, so an answer already queued for the box is
            // handled before the notices are counted.
            QTest::qWait(50);
            QCOMPARE(TestSeam::recordedNotices().size(), 1);
            QCOMPARE(m_box->videoWnd()->GetWndCount(0), 6);
            QVERIFY(m_box->splitBar()->isEnabled());
        }
        // The split bar works again.  (While the lost answer may still
        // come, the next split cannot tell it from its own and is not told
        // as taken.)
        TestSeam::recordNotices(true);
        four->click();
        // The grid changes at the click, before the decoder has answered; only a failure takes it
        // back to 6.
        QCOMPARE(m_box->videoWnd()->GetWndCount(0), 4);
        QTRY_VERIFY_WITH_TIMEOUT(!m_box->splitWaiting(), 10 * kShortLimitMs);
        if (fault == "dropped") {
            QCOMPARE(heldSplit(device).iSplitWinType, 4);
        } else if (decoderFunction) {
            QVERIFY(TestSeam::recordedNotices().isEmpty());
            QCOMPARE(heldSplit(device).iSplitWinType, 4);
            QCOMPARE(m_box->videoWnd()->GetWndCount(0), 4);
        } else {
            QCOMPARE(lastNotice(), QString::fromLatin1(kSplitFailed));
            QCOMPARE(m_box->videoWnd()->GetWndCount(0), 6);
        }
        // The record is shared with the tests that follow, so the one found at the start is put
        // back.
        QVERIFY(seedChannels(device, *before));
    }

    // A split answered after the limit, then a newer one: the late answer
    // comes while the newer split waits, and is not its end (nothing more
    // is told for it); the newer split ends with its own answer.
    void lateAnswerIsNoNewerSplits()
    {
        CDeviceConfigWidget::setAnswerTimeoutMs(kShortLimitMs);
        QVERIFY(m_box->setDecoder(m_decoder));
        QTest::mouseClick(m_box->syncBox(), Qt::LeftButton);
        QTRY_VERIFY(!m_box->splitWaiting());
        QCOMPARE(heldSplit(m_decoder).iSplitWinType, 8);
        TestSeam::recordNotices(true);

        // 400 * 7 / 4 = 700 ms. Counted from the first click, the limit ends at 400 ms and the
        // newer split is sent just after, so the late answer falls before the newer split's own
        // limit at about 800 ms.
        KestrinSim_SetAnswerDelay(kSplitCall, kShortLimitMs * 7 / 4);
        m_box->splitBar()->splitButtons()->button(4)->click();
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices().size(), 1, 10 * kShortLimitMs);
        KestrinSim_SetAnswerDelay(kSplitCall, 0);
        m_box->splitBar()->splitButtons()->button(4)->click();
        // Confirms that the second split is really pending; otherwise the wait below would end at
        // once and prove nothing.
        QVERIFY(m_box->splitWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(!m_box->splitWaiting(), 10 * kShortLimitMs);
        // Waits until the simulator has nothing left to send, so both answers are out before the
        // final state is compared.
        QVERIFY(KestrinSim_WaitIdle(10000) == 1);
        QTest::qWait(50);
        // Only the first split was told (failed); the newer one was taken,
        // which tells nothing, and the grid shows it.
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QString::fromLatin1(kSplitFailed)});
        QCOMPARE(m_box->videoWnd()->GetWndCount(0), 4);
        QCOMPARE(heldSplit(m_decoder).iSplitWinType, 4);
        QVERIFY(m_box->splitBar()->isEnabled());
    }

    // A pane shown alone by a double-click is sent alone; unanswered, it
    // is told and the grid shows the whole split again.
    void unansweredAlonePaneGoesBack()
    {
        CDeviceConfigWidget::setAnswerTimeoutMs(kShortLimitMs);
        QVERIFY(m_box->setDecoder(m_decoder));
        m_box->show();
        QTest::mouseClick(m_box->syncBox(), Qt::LeftButton);
        QTRY_VERIFY(!m_box->splitWaiting());
        TestSeam::recordNotices(true);
        CVideoWnd *grid = m_box->videoWnd();
        KestrinSim_DropAnswers(kSplitCall, 1);
        // A real double-click on the pane's inner widget, so the way from the mouse event to the
        // sent split is tested too, not just onShowModeChanged().
        QTest::mouseDClick(grid->GetVideoWidget(grid->GetHWND(2))->GetSubWidget(), Qt::LeftButton);
        tagKestrin_SplitControl split{};
        QVERIFY(lastSplit(m_decoder, &split));
        QCOMPARE(split.iSplitChannel, 2);
        QCOMPARE(split.iSplitWinType, 1);
        // The pane is shown alone at once, without waiting for the decoder, so there is a state to
        // go back from when no answer comes.
        QCOMPARE(grid->GetVideoWindow(0)->showMode(), MULTI_WND_ONE_EX);
        // While disabled, the grid takes no second double-click, so the split to go back to stays
        // clear.
        QVERIFY(!grid->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{QString::fromLatin1(kSplitFailed)},
                                  10 * kShortLimitMs);
        QCOMPARE(grid->GetVideoWindow(0)->showMode(), MUTLI_WND_EX);
        // Pane 0 is not the pane that was shown alone, so its being visible again proves that the
        // whole split is back.
        QVERIFY(grid->GetVideoWidget(grid->GetHWND(0))->isVisibleTo(grid));
        QVERIFY(grid->isEnabled());
    }

    // A camera channel dropped on digital pane k becomes channel k's one
    // source; nothing else of the record changes.
    void dropBindsTheCamera()
    {
        QVERIFY(m_box->setDecoder(m_decoder));
        const auto before = heldChannels(m_decoder);
        QVERIFY(before);
        const int k = 2;
        // Remembered because a bind must leave the connection type as it was, whatever an earlier
        // test made of it.
        const int32_t connType = before->stDecordCfgs.DigitChnConf[k].ConnType;
        const auto data = treeDrag({cameraChannel(m_camera, 1)});
        // Digital panes come after the analog ones, so channel k is dropped on pane
        // kTestDecoderAnalog + k.
        dropOn(m_box->videoWnd(), kTestDecoderAnalog + k, data.get());

        const auto after = heldChannels(m_decoder);
        QVERIFY(after);
        const tagKestrin_NetDigitChnConfig &c = after->stDecordCfgs.DigitChnConf[k];
        QCOMPARE(c.SingleConnId, 1u);
        // Flags are compared as raw bytes: a bool comparison would accept any non-zero byte, but
        // the decoder must receive exactly 1.
        QCOMPARE(reinterpret_cast<const uchar &>(c.Enable), uchar(1));
        QCOMPARE(reinterpret_cast<const uchar &>(c.EnCheckTime), uchar(1));
        QCOMPARE(c.ConnType, connType);
        const tagKestrin_NetDecorderConfigV3 &e = c.NetDecorderConf[0];
        QCOMPARE(reinterpret_cast<const uchar &>(e.Enable), uchar(1));
        QCOMPARE(LocalText::readField(e.Address), QStringLiteral("10.0.0.86"));
        QCOMPARE(LocalText::readField(e.UserName), QStringLiteral("admin"));
        QCOMPARE(e.Port, SimWorld::kPort);
        QCOMPARE(e.Channel, 1);
        QCOMPARE(e.Protocol, 0);
        QCOMPARE(e.StreamType, 0);
        QCOMPARE(e.DevType, 0);
        QCOMPARE(LocalText::readField(e.ConfName), QStringLiteral("Auto"));
        static const tagKestrin_NetDecorderConfigV3 zero{};
        // Source number 1 selects entry 0, so all later entries must be zero, including any the
        // channel had before the drop.
        for (int n = 1; n < kKestrinRemoteEntries; ++n)
            QVERIFY(std::memcmp(&c.NetDecorderConf[n], &zero, sizeof zero) == 0);
        // Every byte outside block k's changed fields is as before.
        auto expected = std::make_unique<tagKestrin_DigitalChannelConfig>(*before);
        // Copies just the fields a bind may change onto the old record. The comparison of the
        // whole structure then fails on any other byte that differs, in this block or another.
        tagKestrin_NetDigitChnConfig &x = expected->stDecordCfgs.DigitChnConf[k];
        x.SingleConnId = c.SingleConnId;
        std::memcpy(&x.Enable, &c.Enable, 1);
        std::memcpy(&x.EnCheckTime, &c.EnCheckTime, 1);
        std::memcpy(x.NetDecorderConf, c.NetDecorderConf, sizeof x.NetDecorderConf);
        QVERIFY(std::memcmp(expected.get(), after.get(), sizeof *expected) == 0);
        // The camera's channel 1, counted from 0, is shown as 2.
        QCOMPARE(m_box->paneLabel(kTestDecoderAnalog + k), QStringLiteral("10.0.0.86:2"));
    }

    void bindAnswers_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("taken");
        QTest::newRow("answered 0") << 0 << false;
        QTest::newRow("refused") << -1 << false;
        // The one negative code that counts as success: the write has been taken and a reboot is
        // asked for.
        QTest::newRow("taken after a reboot") << -100 << true;
    }
    // The decoder's answer to a bind: 0 and below keep the pane's label and
    // are told; -100 is taken.
    void bindAnswers()
    {
        QFETCH(int, code);
        QFETCH(bool, taken);
        QVERIFY(m_box->setDecoder(m_decoder));
        const auto before = heldChannels(m_decoder);
        QVERIFY(before);
        const int k = 3;
        const QString label = m_box->paneLabel(kTestDecoderAnalog + k);
        // Makes sure that the label to be kept is the one the held record gives, whatever earlier
        // tests have bound.
        QCOMPARE(label, CDecoderDisplayBox::digitalLabel(before->stDecordCfgs.DigitChnConf[k]));
        // Only writes get the code, so the box can still read the record normally.
        KestrinSim_SetConfigResult(DeviceConfig_DigitalChannel, 1, code);
        TestSeam::recordNotices(true);
        // The temporary drag data lives until the end of this statement, which is long enough
        // because dropOn() returns after the drop is handled.
        dropOn(m_box->videoWnd(), kTestDecoderAnalog + k, treeDrag({cameraChannel(m_camera, 1)}).get());
        const auto after = heldChannels(m_decoder);
        QVERIFY(after);
        if (taken) {
            QVERIFY(TestSeam::recordedNotices().isEmpty());
            QCOMPARE(m_box->paneLabel(kTestDecoderAnalog + k), QStringLiteral("10.0.0.86:2"));
            QCOMPARE(CDecoderDisplayBox::digitalLabel(after->stDecordCfgs.DigitChnConf[k]),
                     QStringLiteral("10.0.0.86:2"));
            // Only a taken bind changes the record, so only this branch has something to put back.
            QVERIFY(seedChannels(m_decoder, *before));
        } else {
            QCOMPARE(lastNotice(), QStringLiteral("set channel failed"));
            QCOMPARE(m_box->paneLabel(kTestDecoderAnalog + k), label);
            QVERIFY(std::memcmp(before.get(), after.get(), sizeof *before) == 0);
        }
    }

    // Each row breaks one condition and leaves the others in order, so the notice shows which
    // check refused the drop. Pane 6 is the first one past the decoder's 6 channels.
    void refusedDrops_data()
    {
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<QString>("notice");
        QTest::newRow("analog pane") << 0 << 0 << false << false << "This channel is an analog channel.";
        QTest::newRow("beyond the channels") << 6 << 0 << false << false
                                             << "Set channel failed, check channel is exist.";
        QTest::newRow("camera offline") << 2 << 0 << true << false << "The device is not Online.";
        QTest::newRow("no such camera channel") << 2 << 2 << false << false << "Digital channel can not set.";
        QTest::newRow("record unreadable") << 2 << 0 << false << true << "set channel failed";
    }
    // Each refused drop says why and writes nothing.
    void refusedDrops()
    {
        QFETCH(int, pane);
        QFETCH(int, channel);
        QFETCH(bool, offline);
        QFETCH(bool, readFails);
        QFETCH(QString, notice);
        QVERIFY(m_box->setDecoder(m_decoder));
        // A pane past the decoder's channels, as a grid shown larger has.
        m_box->videoWnd()->SetShowWndNum(8);
        const auto before = heldChannels(m_decoder);
        if (offline) {
            QVERIFY(KestrinSim_CutConnection("10.0.0.86", SimWorld::kPort) > 0);
            Kestrin_DeviceInfo info;
            // The cut is noticed with some delay. Without this wait the drop could still find the
            // camera logged in and be accepted.
            QTRY_VERIFY(CGlobalLogic::Instance()->getDeviceInfo(m_camera, &info) > 0 && info.loginHandle <= 0);
        }
        if (readFails)
            KestrinSim_SetConfigResult(DeviceConfig_DigitalChannel, 0, -1);
        const auto data = treeDrag({cameraChannel(m_camera, channel)});
        dropOn(m_box->videoWnd(), pane, data.get());
        if (offline) {
            // The connection is restored before the results are compared, because a failed
            // comparison leaves the function and later tests need the camera online.
            KestrinSim_RestoreConnection("10.0.0.86", SimWorld::kPort);
            Kestrin_DeviceInfo info;
            QTRY_VERIFY_WITH_TIMEOUT(CGlobalLogic::Instance()->getDeviceInfo(m_camera, &info) > 0
                                         && info.loginHandle > 0,
                                     10000);
        }
        QCOMPARE(lastNotice(), notice);
        const auto after = heldChannels(m_decoder);
        // The comparison covers the whole record, so a refusal that wrote some fields first would
        // show.
        QVERIFY(std::memcmp(before.get(), after.get(), sizeof *before) == 0);
    }

    // A camera device row binds its channel 0 when it carries the camera
    // type; other rows are ignored.
    void deviceRowsBindChannelZero()
    {
        QVERIFY(m_box->setDecoder(m_decoder));
        auto noType = cameraDevice(m_camera);
        // Without this role the row cannot be recognised as a camera, and it must be passed over
        // without even a notice.
        noType.roles.remove(DeviceTypeRole);
        TestSeam::recordNotices(true);
        dropOn(m_box->videoWnd(), 3, treeDrag({noType}).get());
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        dropOn(m_box->videoWnd(), 3, treeDrag({cameraDevice(m_camera)}).get());
        QCOMPARE(m_box->paneLabel(3), QStringLiteral("10.0.0.86:1"));
        // Pane 3 is digital channel 2, behind the one analog pane. Channel 0 of the camera is
        // stored as 0 and shown as 1.
        QCOMPARE(heldChannels(m_decoder)->stDecordCfgs.DigitChnConf[2].NetDecorderConf[0].Channel, 0);
    }

    // The decoder keeps one record: a read on any channel answers it whole,
    // a write on digital channel k takes block k only, one on -1 the whole.
    void decoderKeepsOneRecord()
    {
        const auto held = heldChannels(m_decoder);
        QVERIFY(held);
        // Checks the simulator through the gateway, without the box, because the drop tests rely
        // on this behaviour when they compare whole records.
        CGlobalLogic *gateway = CGlobalLogic::Instance();
        constexpr int kSize = int(sizeof(tagKestrin_DigitalChannelConfig));
        auto read = std::make_unique<tagKestrin_DigitalChannelConfig>();
        QVERIFY(gateway->getDeviceConfig_By_Sync(m_decoder, 3, DeviceConfig_DigitalChannel,
                                                 reinterpret_cast<char *>(read.get()), kSize, -1)
                > 0);
        QVERIFY(std::memcmp(read.get(), held.get(), kSize) == 0);

        auto written = std::make_unique<tagKestrin_DigitalChannelConfig>(*held);
        // The count and block 1 are changed as well but must not arrive, since the write below
        // names channel 2. Only the 88 in block 2 may be taken.
        written->nDigCount = 9;
        written->stDecordCfgs.DigitChnConf[1].TourIntv = 77;
        written->stDecordCfgs.DigitChnConf[2].TourIntv = 88;
        QVERIFY(gateway->saveDeviceConfig_By_Sync(m_decoder, 2, DeviceConfig_DigitalChannel,
                                                  reinterpret_cast<char *>(written.get()), kSize)
                >= 0);
        auto expected = std::make_unique<tagKestrin_DigitalChannelConfig>(*held);
        expected->stDecordCfgs.DigitChnConf[2].TourIntv = 88;
        QVERIFY(std::memcmp(heldChannels(m_decoder).get(), expected.get(), kSize) == 0);

        // The write on -1 also puts the original record back for the tests that follow.
        QVERIFY(gateway->saveDeviceConfig_By_Sync(m_decoder, -1, DeviceConfig_DigitalChannel,
                                                  reinterpret_cast<char *>(held.get()), kSize)
                >= 0);
        QVERIFY(std::memcmp(heldChannels(m_decoder).get(), held.get(), kSize) == 0);
    }

    // Panes a larger split makes are registered under their windows too.
    void everyPaneIsRegistered()
    {
        const long big = addDecoder("10.0.1.200", 0, 40);
        QVERIFY(big > 0);
        QVERIFY(m_box->setDecoder(big));
        QCOMPARE(m_box->videoWnd()->GetWndCount(0), 64);
        // Takes the first and last pane and the two on either side of 36, the next smaller grid,
        // so panes added only for the 64 split are covered.
        for (int i : {0, 35, 36, 63}) {
            KestrinSimWindowInfo info{};
            QCOMPARE(KestrinSim_GetWindowInfo(CDecoderDisplayBox::kFirstWindow + i, &info), 1);
            // The simulator's window number is kFirstWindow plus the pane index, and it must be
            // tied to that very pane's native handle.
            QCOMPARE(reinterpret_cast<void *>(info.handle), m_box->videoWnd()->GetHWND(i));
        }
    }

    // The pane menu previews the decoder's channel of the active pane in its
    // window; closing the box with its title bar stops every window.
    void paneMenuPreviewsAndCloseStops()
    {
        QVERIFY(m_box->setDecoder(m_decoder));
        m_box->show();
        QStringList seen;
        QString pick = QStringLiteral("Preview");
        // Stands in for showing the menu, which would otherwise wait for a user. It notes the
        // entries offered and triggers the one named in pick, if there is one.
        MainTabBar::setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
            seen = menuTexts(menu);
            QAction *a = menuAction(menu, pick);
            if (a)
                a->trigger();
            return a;
        });
        const int p = 3;
        CVideoWnd *grid = m_box->videoWnd();
        // The preview goes to the active pane, so the pane is made active before its menu is
        // opened.
        grid->SetActiveWnd(p);
        m_box->onRightMenu(grid->GetHWND(p));
        QCOMPARE(seen, (QStringList{"Preview", "Close All Windows"}));
        REAL_PLAY_INFO playing;
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(CDecoderDisplayBox::kFirstWindow + p, playing));
        QCOMPARE(playing.lDeviceID, m_decoder);
        // The pane index is the decoder's channel number directly, counting analog and digital
        // channels together, so pane 3 previews channel 3.
        QCOMPARE(playing.nChannel, p);
        QCOMPARE(playing.nStream, 0);
        KestrinSimWindowInfo info{};
        // The playing entry is made at once, but the picture starts later, so the simulator's side
        // is polled.
        QTRY_VERIFY(KestrinSim_GetWindowInfo(CDecoderDisplayBox::kFirstWindow + p, &info) == 1 && info.playing);

        // From here on the runner only notes the entries, so opening the menu again does not start
        // another preview.
        pick.clear();
        // Opens the menu anew on each poll, because its entries depend on the state of the pane
        // and "Close Window" takes the place of "Preview" only once it plays.
        const auto closeOffered = [&] {
            m_box->onRightMenu(grid->GetHWND(p));
            return seen == QStringList{"Close Window", "Close All Windows"};
        };
        QTRY_VERIFY(closeOffered());

        m_box->titleBar()->onClose();
        QVERIFY(!m_box->isVisible());
        // Hiding the box is immediate, but the stop reaches the simulator later, so this is polled
        // before the playing entry is checked.
        QTRY_VERIFY(KestrinSim_GetWindowInfo(CDecoderDisplayBox::kFirstWindow + p, &info) == 1 && !info.playing);
        QVERIFY(!CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(CDecoderDisplayBox::kFirstWindow + p,
                                                                          playing));
    }
};

// The moc file included at the end is needed because a class with Q_OBJECT is declared in a source
// file and not in a header.
ZORVIK_TEST(tst_CDecoderDisplayBox)

} // namespace tst_cdecoderdisplaybox_cpp
#include "tst_cdecoderdisplaybox.moc"
