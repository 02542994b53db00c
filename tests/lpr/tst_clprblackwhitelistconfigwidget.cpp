/*
 * Checks the settings page for the black and white list modes against a simulated camera. A test
 * typically seeds a record on the device, shows the page so that it reads it, clicks options,
 * applies, and compares what the device then stores byte for byte. Options go by number, 0 to 9
 * for the black list and 10 to 19 for the white. The device answers in its own time, so successful
 * reads and writes are awaited through the recorded notices, which have to be cleared before each
 * action that is waited for.
 */
#include "testregistry.h"

#include "lprworld.h"
#include "lpr/clprblackwhitelistconfigwidget.h"
#include "records/lprconfig.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include "ui_clprblackwhitelistconfigwidget.h"

namespace tst_clprblackwhitelistconfigwidget_cpp {

using namespace LprTest;

namespace {

using ModeAll = tagKestrin_LprBlackWhiteListModeAll;

// The whole record as bytes: it can be kept in a test data column and compared in one step, fields
// the page does not show included.
QByteArray bytes(const ModeAll &r) { return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r)); }

// Starts from zeros, and a channel that was never seeded is expected to compare equal to
// ModeAll{}.
ModeAll storedRecord(long device, int channel)
{
    ModeAll r{};
    KestrinSim_ReadFunctionRecord(device, channel, DeviceConfigByFunction_LPRBlackWhiteListMode,
                                  reinterpret_cast<char *>(&r), int(sizeof r));
    return r;
}

bool seed(long device, int channel, const ModeAll &r)
{
    return KestrinSim_SeedFunctionRecord(device, channel, DeviceConfigByFunction_LPRBlackWhiteListMode,
                                         reinterpret_cast<const char *>(&r), int(sizeof r))
           > 0;
}

// The default markers, 0 and 1, are those with which the page shows the black and the white entry.
// Work mode 0 is Close, 1 OffLine and 2 Always; rule bit 0x01 is Exact, 0x02 Ignore, 0x04 Similar
// and 0x08 Plain. Lengths 1 to 3 are the three length buttons.
ModeAll record(uint8_t blackMode, uint8_t blackBits, uint8_t blackValue, uint8_t whiteMode, uint8_t whiteBits,
               uint8_t whiteValue, int8_t blackMarker = 0, int8_t whiteMarker = 1)
{
    ModeAll r{};
    r.stLprBlackListWorkMode = {blackMarker, blackMode, {blackBits, blackValue}};
    r.stLprWhiteListWorkMode = {whiteMarker, whiteMode, {whiteBits, whiteValue}};
    return r;
}

} // namespace

class tst_CLprBlackWhiteListConfigWidget : public QObject
{
    Q_OBJECT

    World m_world;
    // Made anew for each test by init, and freed by cleanup before the world its camera belongs
    // to.
    std::unique_ptr<CLprBlackWhiteListConfigWidget> m_page;

    Ui::CLprBlackWhiteListConfigWidget *ui() const { return m_page->form(); }

    // The mapper numbers of the checked option controls, in order.
    QList<int> checkedOptions() const
    {
        QList<int> on;
        // Goes up by number, so the expected lists have to be in ascending order too.
        for (int i = 0; i < 20; ++i)
            if (m_page->optionControl(i)->isChecked())
                on << i;
        return on;
    }

    void clickOption(int number)
    {
        QAbstractButton *b = m_page->optionControl(number);
        // Clicks near the left end, where the indicator is, because the middle of a wide button
        // can lie beyond its text and take no click. A real mouse click also leaves a disabled
        // option alone, which some rows rely on.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    // Showing the page is what starts the read, so initData has to come first and the page must be
    // hidden beforehand. Notices are cleared in between, or the success of an earlier read would
    // end the wait at once.
    bool showAndRead(int channel = 0)
    {
        m_page->initData(m_world.camera, channel);
        World::clearNotices();
        m_page->show();
        return QTest::qWaitFor(
            [] { return TestSeam::recordedNotices().contains(QStringLiteral("Get Black White List Mode Config Success")); },
            kWaitMs);
    }

    void apply()
    {
        // Clears first, so that a success notice seen later belongs to this click. Waiting for it
        // is left to the caller.
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        m_page = std::make_unique<CLprBlackWhiteListConfigWidget>();
    }
    void cleanup()
    {
        // The page goes first, while the camera it was given is still logged in.
        m_page.reset();
        m_world.tearDown();
    }

    void nothingCheckedAndNoWriteBeforeARead()
    {
        // Differs from a zero record in both lists, so that a write of unread, empty controls
        // would show on the device.
        const ModeAll onDevice = record(2, 0x06, 2, 1, 0x01, 3);
        QVERIFY(seed(m_world.camera, 0, onDevice));
        QVERIFY(checkedOptions().isEmpty());
        QVERIFY(!ui()->radioButtonMisunderstandingLength1Black->isEnabled());
        QVERIFY(!ui()->radioButtonMisunderstandingLength1White->isEnabled());

        // A refused read: Apply stays off, the device keeps its lists.
        KestrinSim_ForceResult("GetDeviceConfigByFunction", -3, 1);
        m_page->initData(m_world.camera, 0);
        World::clearNotices();
        m_page->show();
        // Checked without waiting: the refusal has to be reported by the time show() returns.
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Get Black White List Mode Config Failed")));
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        // A disabled button takes no click, so the slot is called directly: it has to refuse by
        // itself as well.
        m_page->onBtnApply();
        QCOMPARE(lastRequest(m_world.camera).write, 0);
        QCOMPARE(bytes(storedRecord(m_world.camera, 0)), bytes(onDevice));

        // Read, then another channel: Apply waits for that channel's read.
        m_page->hide();
        // A good read first, so that Apply is on and the change of channel is what turns it off.
        QVERIFY(showAndRead(0));
        QVERIFY(ui()->toolButtonApply->isEnabled());
        m_page->initData(m_world.camera, 1);
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        m_page->onBtnApply();
        QCOMPARE(lastRequest(m_world.camera).write, 0);
        // Channel 1 was never seeded, so a record still all zero shows that the values read from
        // channel 0 were not written to it.
        QCOMPARE(bytes(storedRecord(m_world.camera, 1)), bytes(ModeAll{}));
    }

    // The length buttons are on just where Plain, bit 0x08, is set. In the first row black has
    // bits 9, Exact and Plain, so its lengths are on, while white has only Ignore, 0x02: its
    // length 3 is shown checked but greyed out.
    void loadAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<bool>("blackLengthsOn");
        QTest::addColumn<bool>("whiteLengthsOn");
        // Black: 0 OffLine 1 Always 2 Close 3-5 lengths 6 Exact 7 Ignore 8 Similar 9 Plain; white +10.
        QTest::newRow("exact and plain together")
            << bytes(record(0, 9, 2, 2, 0x02, 3)) << QList<int>{2, 4, 6, 9, 11, 15, 17} << true << false;
        // Only the low four bits are rules: 0xF4 counts as 0x04, Similar, and 0x18 as 0x08, Plain,
        // which also turns the white lengths on.
        QTest::newRow("lengths 0 and 7 check none, high bits ignored")
            << bytes(record(1, 0xF4, 0, 1, 0x18, 7)) << QList<int>{0, 8, 10, 19} << false << true;
        QTest::newRow("black marker 1 leaves black")
            << bytes(record(2, 0x01, 1, 0, 0x01, 1, 1, 1)) << QList<int>{12, 13, 16} << false << false;
        // A marker of 0 names the black list, so the white entry is passed over and none of 10 to
        // 19 is checked; the row before does the same to the black entry with marker 1.
        QTest::newRow("white marker 0 leaves white")
            << bytes(record(2, 0x01, 1, 0, 0x01, 1, 0, 0)) << QList<int>{1, 3, 6} << false << false;
        // Only the work mode is left blank; the length and rule of the same entry are still shown.
        QTest::newRow("work mode 3 checks none")
            << bytes(record(3, 0x01, 1, 3, 0x01, 1)) << QList<int>{3, 6, 13, 16} << false << false;
    }
    void loadAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<int>, checked);
        QFETCH(bool, blackLengthsOn);
        QFETCH(bool, whiteLengthsOn);
        ModeAll r{};
        // Copied into a real record, since a byte array promises no alignment for reading one in
        // place.
        std::memcpy(&r, answer.constData(), sizeof r);
        QVERIFY(seed(m_world.camera, 0, r));
        QVERIFY(showAndRead());
        QCOMPARE(checkedOptions(), checked);
        QCOMPARE(ui()->radioButtonMisunderstandingLength2Black->isEnabled(), blackLengthsOn);
        QCOMPARE(ui()->radioButtonMisunderstandingLength2White->isEnabled(), whiteLengthsOn);
    }

    // A value the buttons have no item for is shown with none checked, never
    // as the value of the answer before; so is an entry marked for the other
    // list.
    void noStaleChoiceAfterAnOutOfRangeAnswer()
    {
        // Fills a work mode, a length and a rule in both lists, so that each group has a choice
        // that could wrongly stay behind.
        QVERIFY(seed(m_world.camera, 0, record(1, 0x01, 1, 2, 0x01, 1)));
        QVERIFY(showAndRead());
        QCOMPARE(checkedOptions(), (QList<int>{0, 3, 6, 11, 13, 16}));
        // show() on a visible page does nothing, so it is hidden to make the next show read again.
        m_page->hide();
        QVERIFY(seed(m_world.camera, 0, record(3, 0x01, 9, 7, 0x01, 1, 0, 0)));
        QVERIFY(showAndRead());
        // Black keeps only Exact, as work mode 3 and length 9 have no button; white carries marker
        // 0 and is cleared as a whole.
        QCOMPARE(checkedOptions(), QList<int>{6});
    }

    // Applied untouched, values the controls cannot show go back as read;
    // what the operator changes is written, the rest of its entry stays.
    void valuesTheControlsCannotShowGoBackAsRead_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QByteArray>("written");
        // Nearly everything here is out of the ordinary: black has the white list's marker 1, work
        // mode 3 and length 0, white has marker 5, work mode 7 and length 9, and both have rule
        // bits above the low four.
        const QByteArray odd = bytes(record(3, 0xF4, 0, 7, 0x18, 9, 1, 5));
        QTest::newRow("untouched") << odd << QList<int>{} << odd;
        QTest::newRow("high rule bits, length 9, marker 5 untouched")
            << bytes(record(1, 0x01, 1, 0, 0x38, 9, 0, 5)) << QList<int>{} << bytes(record(1, 0x01, 1, 0, 0x38, 9, 0, 5));
        // Only the white work mode goes from 7 to 2; its marker 5 and length 9 stay, and so does
        // the black entry.
        QTest::newRow("white work mode chosen") << odd << QList<int>{11} << bytes(record(3, 0xF4, 0, 2, 0x18, 9, 1, 5));
        // Choosing OffLine writes work mode 1 and also turns the marker from 1 to 0, making it a
        // black entry again; bits 0xF4 and length 0 stay.
        QTest::newRow("black entry of the other list chosen")
            << odd << QList<int>{0} << bytes(record(1, 0xF4, 0, 7, 0x18, 9, 0, 5));
        // Exact replaces Plain in the low four bits and 0x10 is kept: 0x18 becomes 0x11.
        QTest::newRow("white rule changed keeps the high bits")
            << odd << QList<int>{16} << bytes(record(3, 0xF4, 0, 7, 0x11, 9, 1, 5));
    }
    void valuesTheControlsCannotShowGoBackAsRead()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<int>, clicks);
        QFETCH(QByteArray, written);
        ModeAll r{};
        std::memcpy(&r, answer.constData(), sizeof r);
        QVERIFY(seed(m_world.camera, 0, r));
        QVERIFY(showAndRead());
        for (int number : clicks)
            clickOption(number);
        apply();
        QVERIFY(QTest::qWaitFor(
            [] { return TestSeam::recordedNotices().contains(QStringLiteral("Set Black White List Mode Config Success")); },
            kWaitMs));
        // Compared only after the success notice, since before it the device may still hold the
        // seeded record.
        QCOMPARE(bytes(storedRecord(m_world.camera, 0)), written);
    }

    // Exact and the other three rules shut each other out, and a list is never left without a
    // rule: a click that would untick the last one has no effect.
    void clickRule_data()
    {
        QTest::addColumn<int>("startBits");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("checked");
        // The black list starts with the rules of startBits, work mode Close,
        // length 1; the white list with Exact, Close, length 1.
        const QList<int> white{12, 13, 16};
        QTest::newRow("ticked exact stays") << 0x01 << QList<int>{6} << (QList<int>{2, 3, 6} + white);
        QTest::newRow("exact clears the tolerant rules") << 0x0E << QList<int>{6} << (QList<int>{2, 3, 6} + white);
        QTest::newRow("similar unticks exact") << 0x01 << QList<int>{8} << (QList<int>{2, 3, 8} + white);
        QTest::newRow("last tolerant rule stays") << 0x02 << QList<int>{7} << (QList<int>{2, 3, 7} + white);
        // 0x06 is Ignore and Similar; with Similar left, Ignore can be unticked.
        QTest::newRow("one of two tolerant rules goes") << 0x06 << QList<int>{7} << (QList<int>{2, 3, 8} + white);
        // With Exact alone the lengths are off, so clicking length 2 leaves length 1 checked.
        QTest::newRow("greyed-out length takes no click") << 0x01 << QList<int>{4} << (QList<int>{2, 3, 6} + white);
        // Starts with Plain, so the lengths are on and length 3 takes the click.
        QTest::newRow("work mode and length") << 0x08 << QList<int>{1, 5} << (QList<int>{1, 5, 9} + white);
        // The order counts: 17 unticks Exact, 19 adds Plain and so turns the lengths on, and only
        // then can 14 be chosen. The black options stay as they were.
        QTest::newRow("white list on its own") << 0x01 << QList<int>{17, 19, 10, 14}
                                               << QList<int>{2, 3, 6, 10, 14, 17, 19};
    }
    void clickRule()
    {
        QFETCH(int, startBits);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, checked);
        QVERIFY(seed(m_world.camera, 0, record(0, uint8_t(startBits), 1, 0, 0x01, 1)));
        QVERIFY(showAndRead());
        for (int number : clicks)
            clickOption(number);
        QCOMPARE(checkedOptions(), checked);
    }

    void applyWritesTheChoices()
    {
        QVERIFY(seed(m_world.camera, 0, record(0, 0x01, 1, 0, 0x01, 1)));
        QVERIFY(showAndRead());
        clickOption(0);  // black OffLine Work
        clickOption(9);  // black Plain Char
        // Has to follow the click on Plain, which turns the black lengths on.
        clickOption(5);  // black length 3
        clickOption(11); // white Always Work
        clickOption(17); // white Iganre Chinese
        clickOption(15); // white length 3, greyed out
        QVERIFY(!ui()->radioButtonMisunderstandingLength3White->isEnabled());
        apply();
        QVERIFY(QTest::qWaitFor(
            [] { return TestSeam::recordedNotices().contains(QStringLiteral("Set Black White List Mode Config Success")); },
            kWaitMs));
        // Black becomes work mode 1, Plain alone (0x08, Exact cleared) and length 3. White becomes
        // work mode 2 and Ignore (0x02) but keeps length 1, as the click on its greyed-out length
        // 3 did nothing.
        QCOMPARE(bytes(storedRecord(m_world.camera, 0)), bytes(record(1, 0x08, 3, 2, 0x02, 1)));
    }

    void untouchedRecordStaysByteIdentical()
    {
        const ModeAll onDevice = record(2, 0x0E, 2, 1, 0x01, 3);
        QVERIFY(seed(m_world.camera, 0, onDevice));
        QVERIFY(showAndRead());
        apply();
        QVERIFY(QTest::qWaitFor(
            [] { return TestSeam::recordedNotices().contains(QStringLiteral("Set Black White List Mode Config Success")); },
            kWaitMs));
        const Request sent = lastRequest(m_world.camera, int(sizeof(ModeAll)));
        // Shows that a write was really sent; without it the equal bytes below could just mean
        // that Apply did nothing.
        QCOMPARE(sent.write, 1);
        QCOMPARE(sent.type, int(DeviceConfigByFunction_LPRBlackWhiteListMode));
        QCOMPARE(sent.subType, 0);
        QCOMPARE(bytes(storedRecord(m_world.camera, 0)), bytes(onDevice));
    }

    void pageGoneBeforeItsAnswer()
    {
        QVERIFY(seed(m_world.camera, 0, record(2, 0x0E, 2, 1, 0x01, 3)));
        m_page->initData(m_world.camera, 0);
        m_page->show();
        // Freed right after show() has started the read, without waiting for the answer.
        m_page.reset();
        // The answer lands in the kept buffer, not in the freed page.
        KestrinSim_WaitIdle(kWaitMs);
        // Runs what the finished read may have queued for this thread; a success notice now would
        // mean that the freed page had still been told.
        QCoreApplication::processEvents();
        QVERIFY(!TestSeam::recordedNotices().contains(QStringLiteral("Get Black White List Mode Config Success")));
    }
};

ZORVIK_TEST(tst_CLprBlackWhiteListConfigWidget)

} // namespace tst_clprblackwhitelistconfigwidget_cpp
#include "tst_clprblackwhitelistconfigwidget.moc"
