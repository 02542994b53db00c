/*
 * Drives the record-plan device tab against a live session and compares the tiles it shows with
 * the slot records the client library holds. The devices are added once for the whole run, while
 * the 36 slots are emptied before each test, so a test seeds slots first and creates the page
 * afterwards. Adds then come in through the page's slot, a double click in the tree or a drop on
 * the tile area, and removals through a tile's delete button. Questions take their answers from a
 * queue in TestSeam, and notices are recorded there and read back as text.
 */
#include "testregistry.h"

#include "../devices/devicemodelfixture.h"
#include "recordplanfixture.h"

#include "core/testseam.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "settings/recordplan/crecordplandevicesetwidget.h"
#include "shell/cmessagebox.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>

namespace tst_crecordplandevicesetwidget_cpp {

using namespace DeviceModelFixture;
using RecordPlanTest::slotRecord;
using RecordPlanTest::storedPlan;
using RecordPlanTest::storedSlots;

namespace {

// Adds a device with a given display name, which the tile texts are later compared with, and waits
// for it to come up in the device tree. The id is returned even when the wait times out, so a
// positive result says the device was added, not that it is ready.
long addNamed(const char *address, const QString &name)
{
    const int id = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, address, kPort, {}, "admin", "", name,
                                                       DeviceVendor_Qelt, 0, 0, 0);
    if (id > 0)
        (void)QTest::qWaitFor(
            [id] {
                // The item is looked up again on each poll because it may not exist yet; a null
                // item just means keep waiting.
                const QStandardItem *item = models()->findDeviceItem(ModelType_DeviceTreeNoChannel, id);
                return item && item->data(CommandRole).toInt() == 1;
            },
            kWaitMs);
    return id;
}

// Turns expected slots into the nested list form that storedSlots() returns, so QCOMPARE can take
// both sides. The tuple lets a test write a long device id without a cast: {2, m_camera, 0}
// becomes slot 2, the camera's id as int, channel 0.
QList<QList<int>> slotsOf(const QList<std::tuple<int, long, int>> &list)
{
    QList<QList<int>> out;
    for (const auto &[slot, device, channel] : list)
        out << QList<int>{slot, int(device), channel};
    return out;
}

} // namespace

// The session and the three devices are shared by all tests here and must stay as they were set
// up; the page and the slots belong to a single test.
class tst_CRecordPlanDeviceSetWidget : public QObject
{
    Q_OBJECT

    Session m_session;
    long m_nvr = 0;     // 4 analogue + 4 digital channels
    long m_camera = 0;
    // Added at an address that does not answer, so it has a valid id but never logs in.
    long m_offline = 0;
    // Created by makePage() and released in cleanup(), so no page outlives its test.
    std::unique_ptr<CRecordPlanDeviceSetWidget> m_page;

    // The page reads the stored slots when it is shown, so slots and forced results have to be in
    // place before this call. A slot written later is not seen until the page is hidden and shown
    // again.
    void makePage()
    {
        m_page = std::make_unique<CRecordPlanDeviceSetWidget>();
        m_page->resize(1000, 600);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    // Keeps the order of items(), so comparing the result checks the order of the tiles as well as
    // their texts.
    QStringList tileTexts() const
    {
        QStringList out;
        for (CRecordPlanDeviceSetItem *item : m_page->items())
            out << item->text();
        return out;
    }

    // Hands over the notices recorded so far and empties the record. Tests therefore call it once
    // before an action, dropping the result, to see just what that action reports.
    static QStringList takeNotices() { return UserTest::takeNotices(); }

    // Sends a drop of the record-plan payload onto the tile area.
    void drop(const QByteArray &payload)
    {
        QMimeData data;
        data.setData(QLatin1String(CScrollArea::kMimeFormat), payload);
        // A scroll area gets its drag and drop events through the viewport, so that is where they
        // are sent.
        QWidget *target = m_page->tileArea()->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // The enter event has to be accepted even for a malformed payload, since dropPayloads()
        // sends those through here too. The contents are judged at the drop, not on entering.
        QVERIFY(enter.isAccepted());
        QDropEvent dropEvent(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropEvent);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_nvr = addNamed(kRecorder, QStringLiteral("NVR1"));
        m_camera = addNamed(kCamera, QStringLiteral("Cam"));
        m_offline = addDevice(0, kUnreachable, 0, 0, 0, "", false);
        QVERIFY(m_nvr > 0 && m_camera > 0 && m_offline > 0);
        // The device row can be ready before its channels are, so this waits for channel index 3,
        // the fourth channel, before any test looks channels up.
        QTRY_VERIFY_WITH_TIMEOUT(models()->findChannelItem(ModelType_DeviceTreeNormal, m_nvr, 3), kWaitMs);
    }
    void cleanupTestCase()
    {
        // The page goes first, while the devices and the session it works with still exist.
        m_page.reset();
        removeAllDevices();
        m_session.stop();
    }
    void init()
    {
        // With this variable set, message boxes are answered from the queue instead of waiting for
        // a user. escapeOnTheStreamQuestionStoresMain() unsets it to get a real box.
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::recordNotices(true);
        // A record with device -1 and channel -1 empties its slot. Slot numbers start at 1.
        for (int slot = 1; slot <= 36; ++slot)
            QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(slot, -1, -1, {}, {})), 1);
    }
    void cleanup()
    {
        m_page.reset();
        // Answers a test queued but did not use would otherwise be taken by a question in the next
        // test.
        TestSeam::clearQueues();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void addsAChannelWithItsStream()
    {
        makePage();
        QVERIFY(m_page->items().isEmpty());
        TestSeam::queueQuestionAnswers({1}); // "Sub"
        takeNotices();
        // Channel numbers count from 0 in calls and records but from 1 on the tile, so channel 2
        // shows as Ch3.
        m_page->onAddDeviceToRecordPlan(m_nvr, 2, QString());
        QCOMPARE(takeNotices(),
                 QStringList{QStringLiteral("information: [Information] Please select the video stream")});
        QCOMPARE(tileTexts(), QStringList{QStringLiteral("NVR1:Ch3-Sub")});

        tagKestrin_RecordPlanDevice stored[36] = {};
        // The call returns the number of records it filled in; the used slots come first in the
        // array.
        QCOMPARE(Kestrin_Client_GetAllRecordPlanDevices(stored, 36), 1);
        const tagKestrin_RecordPlanDevice &slot = stored[0];
        Kestrin_DeviceInfo device;
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(m_nvr, &device) > 0);
        QCOMPARE(slot.lID, 1);
        QCOMPARE(slot.lDeviceID, int(m_nvr));
        QCOMPARE(slot.nChannel, 2);
        QCOMPARE(slot.nStreamType, 1);
        // Nobody entered these two lengths: a new slot starts with 10 for the alarm length and 60
        // for the record length.
        QCOMPARE(slot.nAlarmRecordLen, 10);
        QCOMPARE(slot.nRecordLen, 60);
        QCOMPARE(QByteArray(slot.szDeviceName), QByteArray("NVR1"));
        QCOMPARE(QByteArray(slot.szIP), QByteArray(device.IP));
        QCOMPARE(slot.nPort, device.port);
        QCOMPARE(QByteArray(slot.szUserName), QByteArray(device.username));
        QCOMPARE(slot.nDeviceType, device.devcType);
        QCOMPARE(slot.nLoginType, device.loginType);
        QCOMPARE(slot.nVendorType, device.vendorType);
        // The add was given an empty string, and the stored name is the one the model has for this
        // channel.
        QCOMPARE(LocalText::readField(slot.szChannelName),
                 CModelManager::Instance()->GetChannelNameByIDAndChannelNo(m_nvr, 2));

        // The same channel again; the first stream stays.
        m_page->onAddDeviceToRecordPlan(m_nvr, 2, QString());
        // The list holds this notice alone, so the duplicate is found before the stream question
        // would be asked.
        QCOMPARE(takeNotices(), QStringList{QStringLiteral("This device's id has added.")});
        QCOMPARE(tileTexts(), QStringList{QStringLiteral("NVR1:Ch3-Sub")});

        // A device that is not logged in.
        m_page->onAddDeviceToRecordPlan(m_offline, 0, QString());
        QCOMPARE(takeNotices(), QStringList{QStringLiteral("Device is  not login,.And can not add.")});
        // An unknown device: nothing at all.
        m_page->onAddDeviceToRecordPlan(987654, 0, QString());
        QVERIFY(takeNotices().isEmpty());
        // None of the three refused adds took a slot.
        QCOMPARE(storedSlots().size(), 1);

        // The tab shows what the library holds.
        m_page->hide();
        m_page->show();
        QCOMPARE(tileTexts(), QStringList{QStringLiteral("NVR1:Ch3-Sub")});
    }

    // The channel name goes into its 64 bytes as whole characters of the
    // device's 8-bit text, with a terminator and zeros after it.
    void channelNameFitsItsField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        const QChar wide(0x901A); // two bytes
        // This character lies outside the 16-bit range, so it is two QChars in the string, and
        // cutting by QChar could split it.
        const QString fourBytes = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("63 bytes") << QString(63, 'a') << QString(63, 'a');
        // One of the 64 bytes is kept for the terminator, which leaves 63 for text.
        QTest::newRow("64 bytes") << QString(64, 'a') << QString(63, 'a');
        QTest::newRow("31 two-byte characters") << QString(31, wide) << QString(31, wide);
        // "AB" and 30 wide characters take 2 + 60 = 62 bytes. The next one would need bytes 63 and
        // 64 and leave no room for the terminator, so it is dropped whole and byte 63 stays zero.
        QTest::newRow("two-byte character across the end") << "AB" + QString(40, wide) << "AB" + QString(30, wide);
        // 61 bytes plus 4 make 65, so the last wide character goes. The "y" after it would fit by
        // itself, but the text ends at the first character that does not.
        QTest::newRow("four-byte character across the end")
            << QString(61, 'x') + fourBytes + "y" << QString(61, 'x');
    }
    void channelNameFitsItsField()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        makePage();
        tagKestrin_RecordPlanDevice out{};
        // Saves into slot 1 directly, without the stream question, and also hands the written
        // record back, so both copies can be checked.
        QCOMPARE(m_page->saveRecordPlan(1, m_nvr, 2, name, &out), 1);
        // Padding to the full 64 bytes makes the comparison cover everything after the terminator,
        // so leftovers behind the text would show.
        const QByteArray expected = LocalText::toLocal8(kept).leftJustified(64, '\0');
        QCOMPARE(QByteArray(out.szChannelName, 64), expected);
        tagKestrin_RecordPlanDevice stored[36] = {};
        QCOMPARE(Kestrin_Client_GetAllRecordPlanDevices(stored, 36), 1);
        QCOMPARE(QByteArray(stored[0].szChannelName, 64), expected);
        QCOMPARE(LocalText::readField(stored[0].szChannelName), kept);
    }

    void escapeOnTheStreamQuestionStoresMain()
    {
        // The box must really open here, because an automatic answer would never go through the
        // Escape key.
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
        makePage();
        // The add call blocks inside the box's own event loop, so the key has to come from a timer
        // that fires while that loop runs. It must be started before the call.
        auto *timer = new QTimer(this);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, [timer] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<CMessageBox *>(w); box && box->isVisible()) {
                    // Stopped before the key is sent, so a further tick cannot press Escape a
                    // second time.
                    timer->stop();
                    QTest::keyClick(box, Qt::Key_Escape);
                    return;
                }
        });
        timer->start();
        m_page->onAddDeviceToRecordPlan(m_nvr, 0, QString());
        delete timer;
        // Escape does not cancel the add: the channel is stored with stream 0, which is Main.
        QCOMPARE(tileTexts(), QStringList{QStringLiteral("NVR1:Ch1-Main")});
        tagKestrin_RecordPlanDevice stored{};
        QCOMPARE(Kestrin_Client_GetAllRecordPlanDevices(&stored, 1), 1);
        QCOMPARE(stored.nStreamType, 0);
    }

    void theThirtySeventhIsRefused()
    {
        // Ids 501 to 536 belong to no device in the session. The page still shows a tile for each,
        // so tiles are built from the stored records alone.
        for (int slot = 1; slot <= 36; ++slot)
            QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(slot, 500 + slot, 0, "Far", "c")), 1);
        makePage();
        QCOMPARE(m_page->items().size(), 36);
        takeNotices();
        m_page->onAddDeviceToRecordPlan(m_nvr, 0, QString());
        // As this is the one notice, the limit is checked before the stream is asked for.
        QCOMPARE(takeNotices(), QStringList{QStringLiteral("Max record plan channel number.")});
        QCOMPARE(storedSlots().size(), 36);
        QCOMPARE(storedSlots().last(), (QList<int>{36, 536, 0}));
    }

    void doubleClickInTheTreeAddsTheChannel()
    {
        makePage();
        CDeviceTreeView *view = m_page->treeWidget()->deviceTree()->treeView();
        const QStandardItem *channel = models()->findChannelItem(ModelType_DeviceTreeNormal, m_nvr, 1);
        QVERIFY(channel);
        // A row under a collapsed parent has no visible rectangle, so the parent is opened and the
        // row scrolled into view before its position is read.
        view->expand(channel->parent()->index());
        view->scrollTo(channel->index());
        const QRect rect = view->visualRect(channel->index());
        QVERIFY(rect.isValid());
        const QPoint pos(rect.left() + 40, rect.center().y());
        // A plain click comes before the double click, as it would from a real mouse.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, pos);
        // The tile may appear a little after the mouse events, so the count is polled rather than
        // read once.
        QTRY_COMPARE_WITH_TIMEOUT(m_page->items().size(), 1, kWaitMs);
        QCOMPARE(storedSlots(), (QList<QList<int>>{{1, int(m_nvr), 1}}));
    }

    void removeAndSaveRenumbers()
    {
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(1, m_nvr, 0, "NVR1", "a")), 1);
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(2, m_nvr, 1, "NVR1", "b")), 1);
        // The last argument is the stream type; 1 gives the "Sub" in the tile text below.
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(3, m_camera, 0, "Cam", "c", 1)), 1);
        // Stores a timetable for the channel that is about to be removed, so that its deletion can
        // be seen.
        tagKestrin_RecordPlanTime week{};
        week.lDevID = int(m_nvr);
        week.nChannel = 1;
        QCOMPARE(Kestrin_Client_AddRecordPlanTime(&week), 1);
        makePage();
        QCOMPARE(tileTexts(), (QStringList{"NVR1:Ch1-Main", "NVR1:Ch2-Main", "Cam:Ch1-Sub"}));

        m_page->items().at(1)->deleteButton()->click();
        QCOMPARE(tileTexts(), (QStringList{"NVR1:Ch1-Main", "Cam:Ch1-Sub"}));
        // The channel's timetable goes at once, its slot at the next Save.
        QVERIFY(!storedPlan(m_nvr, 1));
        QCOMPARE(storedSlots().size(), 3);

        takeNotices();
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        QCOMPARE(takeNotices(), QStringList{QStringLiteral("Save Success")});
        // The tiles are numbered from 1 without gaps: the camera moves from slot 3 to slot 2, and
        // slot 3 is empty.
        QCOMPARE(storedSlots(), slotsOf({{1, m_nvr, 0}, {2, m_camera, 0}}));
        // The tile's own record gets the new number too, so later actions on the tile refer to the
        // right slot.
        QCOMPARE(m_page->items().at(1)->getItemDeviceInfo()->lID, 2);
    }

    void savingNoTilesEmptiesEverySlot()
    {
        // Slot 7 is the only one in use, yet its tile is the first in items(): empty slots leave
        // no gap on the page.
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(7, m_nvr, 0, "NVR1", "a")), 1);
        makePage();
        m_page->items().at(0)->deleteButton()->click();
        takeNotices();
        QTest::mouseClick(m_page->saveButton(), Qt::LeftButton);
        QCOMPARE(takeNotices(), QStringList{QStringLiteral("Save Success")});
        QVERIFY(storedSlots().isEmpty());
    }

    // An add after a removal closes the gap first, so the new slot does not
    // land on a slot a later tile still holds.
    void addAfterARemovalRenumbersFirst()
    {
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(1, m_nvr, 0, "NVR1", "a")), 1);
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(2, m_nvr, 1, "NVR1", "b")), 1);
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(3, m_nvr, 2, "NVR1", "c")), 1);
        makePage();
        m_page->items().at(0)->deleteButton()->click();
        takeNotices();
        m_page->onAddDeviceToRecordPlan(m_camera, 0, QString());
        // The renumbering happens silently; the success notice belongs to the Save button.
        QVERIFY(!takeNotices().contains(QStringLiteral("Save Success")));
        // The two remaining tiles move from slots 2 and 3 to 1 and 2. That frees slot 3 for the
        // camera, which would otherwise have overwritten channel 2 there.
        QCOMPARE(storedSlots(), slotsOf({{1, m_nvr, 1}, {2, m_nvr, 2}, {3, m_camera, 0}}));
        m_page->hide();
        m_page->show();
        QCOMPARE(m_page->items().size(), 3);
    }

    void dropPayloads_data()
    {
        // A payload is the device id and the channel joined by an underscore, with channel -1 for
        // the whole device. Rows marked invalid carry zeros that are not compared.
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<long>("device");
        QTest::addColumn<int>("channel");
        QTest::newRow("channel") << QByteArray("5_1") << true << 5L << 1;
        QTest::newRow("whole device") << QByteArray("5_-1") << true << 5L << -1;
        QTest::newRow("one part") << QByteArray("5") << false << 0L << 0;
        QTest::newRow("three parts") << QByteArray("5_1_2") << false << 0L << 0;
        QTest::newRow("not a number") << QByteArray("a_1") << false << 0L << 0;
        QTest::newRow("empty channel") << QByteArray("5_") << false << 0L << 0;
        QTest::newRow("empty") << QByteArray() << false << 0L << 0;
        // Numbers are read as decimal, so a 0x prefix makes the payload invalid.
        QTest::newRow("hex") << QByteArray("0x5_1") << false << 0L << 0;
    }
    void dropPayloads()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, valid);
        QFETCH(long, device);
        QFETCH(int, channel);
        long gotDevice = 0;
        int gotChannel = 0;
        QCOMPARE(CScrollArea::parsePayload(payload, &gotDevice, &gotChannel), valid);
        if (valid) {
            QCOMPARE(gotDevice, device);
            QCOMPARE(gotChannel, channel);
        }

        // Dropped for real: bad payloads are ignored without a word.
        makePage();
        // Counts the signal itself, so the result does not depend on whether device 5 exists.
        QSignalSpy dropped(m_page->tileArea(), &CScrollArea::addDevicePlanByDrag);
        drop(payload);
        QCOMPARE(dropped.size(), valid ? 1 : 0);
    }

    void droppedChannelsAndDevices()
    {
        makePage();
        const QByteArray nvr = QByteArray::number(qlonglong(m_nvr));
        // One channel: the stream question only.
        takeNotices();
        drop(nvr + "_3");
        // No answer is queued, and the stream question then falls back to its first choice, Main.
        QCOMPARE(tileTexts(), QStringList{QStringLiteral("NVR1:Ch4-Main")});

        // A whole device: asked first; "No" adds nothing.
        TestSeam::queueQuestionAnswers({1});
        // Answers are button positions: 0 is "Yes" and 1 is "No".
        takeNotices();
        drop(nvr + "_-1");
        QCOMPARE(takeNotices(),
                 QStringList{QStringLiteral("question: [Prompt] Do you want to add all channel of this device?")});
        QCOMPARE(m_page->items().size(), 1);

        // "Yes": every channel in order, each asked for its stream; the one
        // already there says so.
        TestSeam::queueQuestionAnswers({0});
        takeNotices();
        // The single queued answer goes to the yes/no question, so the stream questions that
        // follow find the queue empty and give Main.
        drop(nvr + "_-1");
        // One tile was there already and the other seven channels are added, which makes the
        // recorder's 8.
        QCOMPARE(m_page->items().size(), 8);
        QCOMPARE(takeNotices().count(QStringLiteral("This device's id has added.")), 1);
        QCOMPARE(storedSlots().size(), 8);
        // Slot 1 still holds channel 3 from the first drop, so channel 0 gets slot 2.
        QCOMPARE(storedSlots().at(1), (QList<int>{2, int(m_nvr), 0}));

        // A channel of an unknown device.
        takeNotices();
        drop("987654_0");
        // The drop reports an unknown device, whereas calling onAddDeviceToRecordPlan() with one
        // stays silent.
        QCOMPARE(takeNotices(), QStringList{QStringLiteral("Device is not existing.")});
    }

    void wholeDeviceStopsAtTheLimit()
    {
        for (int slot = 1; slot <= 34; ++slot)
            QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(slot, 500 + slot, 0, "Far", "c")), 1);
        makePage();
        TestSeam::queueQuestionAnswers({0});
        takeNotices();
        drop(QByteArray::number(qlonglong(m_nvr)) + "_-1");
        QCOMPARE(m_page->items().size(), 36);
        // Two slots are free, and channels 0 and 1 take them. Index 34 in the list is slot 35.
        QCOMPARE(storedSlots().at(34), (QList<int>{35, int(m_nvr), 0}));
        QCOMPARE(storedSlots().at(35), (QList<int>{36, int(m_nvr), 1}));
        // The loop goes on after the limit is reached, so each of the other six channels gives its
        // own notice.
        QCOMPARE(takeNotices().count(QStringLiteral("Max record plan channel number.")), 8 - 2);
    }

    void listingErrorShowsNoTiles()
    {
        QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(1, m_nvr, 0, "NVR1", "a")), 1);
        // A slot is in use, so an empty page can come only from the failing list call. The result
        // is forced before the page is made because showing the page makes that call.
        KestrinSim_ForceResult("GetAllRecordPlanDevices", -3, 1);
        makePage();
        QVERIFY(m_page->items().isEmpty());
    }

    void tilesFlowWithFixedMargins()
    {
        for (int slot = 1; slot <= 3; ++slot)
            QCOMPARE(Kestrin_Client_AddRecordPlanDevice(slotRecord(slot, 500 + slot, 0, "Far", "c")), 1);
        makePage();
        // The layout places the tiles once the page is up, so positions are read after the first
        // tile is visible.
        QTRY_VERIFY(m_page->items().at(0)->isVisible());
        const QList<CRecordPlanDeviceSetItem *> &tiles = m_page->items();
        QCOMPARE(tiles.at(0)->geometry().topLeft(), QPoint(20, 20));
        QCOMPARE(tiles.at(0)->size(), QSize(175, 140));
        // The second tile starts after the left margin of 20, a tile width of 175 and a gap of 30,
        // at x = 225.
        QCOMPARE(tiles.at(1)->geometry().left(), 20 + 175 + 30);
        QCOMPARE(tiles.at(0)->parentWidget(), m_page->tileContainer());
        // Narrow: one tile per line.
        m_page->resize(220 + 20 + 175 + 80, 600);
        // Two tiles side by side need 20 + 175 + 30 + 175 = 400 pixels of tile area, more than a
        // page 495 wide leaves beside the tree. The second tile wraps to y = 20 + 140 + 30 = 190.
        QTRY_COMPARE(tiles.at(1)->geometry().topLeft(), QPoint(20, 20 + 140 + 30));
    }
};

ZORVIK_TEST(tst_CRecordPlanDeviceSetWidget)

} // namespace tst_crecordplandevicesetwidget_cpp
#include "tst_crecordplandevicesetwidget.moc"
