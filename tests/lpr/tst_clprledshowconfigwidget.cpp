/*
 * Tests the page that sets what the entry and exit LED screens show while idle and while busy. A
 * seeded record passes through the page's check boxes, text fields and preview labels, and after
 * Apply the simulator's copy is compared byte by byte with the expected one. Boxes are addressed
 * by row and item: rows 0 and 1 are the two idle lines, rows 2 and 3 the two busy lines, and the
 * same boxes serve whichever screen the radio buttons select. A slot list that was not edited must
 * go back as read, while an edited one is rebuilt from the boxes.
 */
#include "testregistry.h"

#include "lprworld.h"
#include "lpr/clprledscreenlabel.h"
#include "lpr/clprledshowconfigwidget.h"
#include "records/lprconfig.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "ui_clprledshowconfigwidget.h"

namespace tst_clprledshowconfigwidget_cpp {

using namespace LprTest;

namespace {

using LedSet = tagKestrin_LprLedSet;
using Slot = tagKestrin_LprLedShowSet;

QByteArray bytes(const void *p, size_t n) { return QByteArray(static_cast<const char *>(p), int(n)); }
QByteArray bytes(const LedSet &r) { return bytes(&r, sizeof r); }
// Takes the array by reference so that its length stays part of the type; as a plain pointer,
// sizeof would give the size of a pointer and the comparison would miss the slots.
QByteArray slotBytes(const Slot (&set)[kKestrinLprLedSlots]) { return bytes(set, sizeof set); }

// Returns a zeroed record filled from the simulator, independent of the page's own copy. The
// caller owns it.
std::unique_ptr<LedSet> stored(long device)
{
    auto r = std::make_unique<LedSet>();
    KestrinSim_ReadFunctionRecord(device, 0, DeviceConfigByFunction_LPRLedSetConfig, reinterpret_cast<char *>(r.get()),
                                  int(sizeof(LedSet)));
    return r;
}

bool seed(long device, const LedSet &r)
{
    return KestrinSim_SeedFunctionRecord(device, 0, DeviceConfigByFunction_LPRLedSetConfig,
                                         reinterpret_cast<const char *>(&r), int(sizeof r))
           > 0;
}

// Builds an enabled slot with every other byte zero, so that whole slots can be compared. Lines
// count from 1, and the text is cut to leave room for its terminator.
Slot slot(int mode, int line, const char *text = "")
{
    Slot s{};
    s.chEnable = 1;
    s.chLedLine = int8_t(line);
    s.chMode = int8_t(mode);
    std::strncpy(s.pContent, text, sizeof s.pContent - 1);
    return s;
}

// A record as the page itself would write it, with the exit screen's slots
// in an order the page would not choose.
std::unique_ptr<LedSet> deviceRecord()
{
    auto r = std::make_unique<LedSet>();
    r->chAudioEnable = 1;
    // A mark in a byte that the page has no widget for, to prove that it survives a write.
    r->chReserverd[1] = 0x5a;
    r->stLedInIdle[0] = slot(Kestrin_LPR_LED_MODE_TIME, 1);
    r->stLedInIdle[1] = slot(Kestrin_LPR_LED_MODE_CUSTOM, 1, "Hello");
    r->stLedInIdle[2] = slot(Kestrin_LPR_LED_MODE_CUSTOM, 2, "World");
    r->stLedInBusy[0] = slot(Kestrin_LPR_LED_MODE_PLATE_CODE, 1);
    r->stLedInBusy[1] = slot(Kestrin_LPR_LED_MODE_WELCOME, 2);
    r->stLedOutIdle[0] = slot(Kestrin_LPR_LED_MODE_CUSTOM, 2, "Bye");
    r->stLedOutIdle[1] = slot(Kestrin_LPR_LED_MODE_TIME, 1);
    r->stLedOutBusy[0] = slot(Kestrin_LPR_LED_MODE_VEH_PERIOD, 2);
    return r;
}

// Runs the event loop until the notice is recorded, or returns false after kWaitMs.
bool noticeShown(const char *text)
{
    return QTest::qWaitFor([text] { return TestSeam::recordedNotices().contains(QString::fromLatin1(text)); }, kWaitMs);
}

} // namespace

class tst_CLPRLedShowConfigWidget : public QObject
{
    Q_OBJECT

    World m_world;
    // Made anew for each test after the world is up, and destroyed before the world is taken down.
    std::unique_ptr<CLPRLedShowConfigWidget> m_page;

    Ui::CLPRLedShowConfigWidget *ui() const { return m_page->form(); }

    // Seed the record before calling this: showing the page starts the read, and the boxes can be
    // trusted only once this has returned true.
    bool showAndRead()
    {
        m_page->initData(m_world.camera, 0);
        World::clearNotices();
        m_page->show();
        return noticeShown("Get Led Set Config Success");
    }
    // Returns true once the write is reported as done, so the simulator's record may be compared
    // straight afterwards. Notices are cleared first, or an earlier Apply in the same test would
    // satisfy the wait.
    bool apply()
    {
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
        return noticeShown("Set Led Set Config Success");
    }
    // Aims 6 pixels from the left at half height, where the box is drawn. The box must be visible
    // for the selected screen.
    void click(int row, int item)
    {
        QCheckBox *b = m_page->checkBox(row, item);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // The checked boxes as 8 x row + item.
    QList<int> checkedBoxes() const
    {
        // For example, row 2, item 2 gives 8 x 2 + 2 = 18. The rows are walked in order, so the
        // list comes out sorted.
        QList<int> on;
        for (int row = 0; row < 4; ++row)
            for (int item = 0; item < 8; ++item)
                if (m_page->checkBox(row, item)->isChecked())
                    on << 8 * row + item;
        return on;
    }
    // Asks whether a box would be visible if the page were, so the result depends on what the page
    // has hidden and not on the state of its window.
    QList<int> shownBoxes() const
    {
        QList<int> on;
        for (int row = 0; row < 4; ++row)
            for (int item = 0; item < 8; ++item)
                if (m_page->checkBox(row, item)->isVisibleTo(m_page.get()))
                    on << 8 * row + item;
        return on;
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        m_page = std::make_unique<CLPRLedShowConfigWidget>();
    }
    void cleanup()
    {
        // The page goes first, while the simulated camera it talks to still exists.
        m_page.reset();
        m_world.tearDown();
    }

    void itemsOfEachScreen()
    {
        QVERIFY(seed(m_world.camera, LedSet{}));
        QVERIFY(showAndRead());
        QVERIFY(ui()->radioButtonIn->isChecked());
        QVERIFY(!ui()->toolButtonCancel->isVisibleTo(m_page.get()));
        // For the entry screen the idle rows offer items 0, 1 and 7 and the busy rows items 2 and
        // 3; for instance 26 is row 3, item 2.
        QCOMPARE(shownBoxes(), (QList<int>{0, 1, 7, 8, 9, 15, 18, 19, 26, 27}));
        QTest::mouseClick(ui()->radioButtonOut, Qt::LeftButton, {}, QPoint(6, ui()->radioButtonOut->height() / 2));
        // The exit screen drops item 1 from the idle rows and offers 2, 4, 5 and 6 on the busy
        // rows.
        QCOMPARE(shownBoxes(), (QList<int>{0, 7, 8, 15, 18, 20, 21, 22, 26, 28, 29, 30}));
        for (int row = 0; row < 4; ++row)
            QCOMPARE(m_page->lineEdit(row)->isVisibleTo(m_page.get()), row < 2);
    }

    void clickRule_data()
    {
        QTest::addColumn<QList<int>>("clicks"); // 8 x row + item
        QTest::addColumn<QList<int>>("checked");
        // An item may stand on one line only: ticking box 8, item 0 of the second row, unticks box
        // 0.
        QTest::newRow("time moves to the second line") << QList<int>{0, 8} << QList<int>{8};
        // Item 7, the custom text, is the exception, since each idle line has a text of its own.
        QTest::newRow("custom on both lines") << QList<int>{7, 15} << QList<int>{7, 15};
        QTest::newRow("unticking leaves the other line") << QList<int>{0, 0, 9} << QList<int>{9};
        // 27 and 19 are both item 3, so it moves from row 3 to row 2. Box 0 on the idle lines and
        // box 18, another item, are left alone.
        QTest::newRow("busy lines on their own") << QList<int>{0, 18, 27, 19} << QList<int>{0, 18, 19};
    }
    void clickRule()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, checked);
        QVERIFY(seed(m_world.camera, LedSet{}));
        QVERIFY(showAndRead());
        // Undoes the numbering: 27 is row 27 / 8 = 3 and item 27 % 8 = 3.
        for (int id : clicks)
            click(id / 8, id % 8);
        QCOMPARE(checkedBoxes(), checked);
    }

    void untouchedRecordStaysByteIdentical()
    {
        const auto onDevice = deviceRecord();
        QVERIFY(seed(m_world.camera, *onDevice));
        QVERIFY(showAndRead());
        QVERIFY(ui()->checkBoxAudio->isChecked());
        QCOMPARE(checkedBoxes(), (QList<int>{0, 7, 15, 18, 27}));
        QCOMPARE(m_page->lineEdit(0)->text(), QStringLiteral("Hello"));
        QCOMPARE(m_page->lineEdit(1)->text(), QStringLiteral("World"));
        QVERIFY(m_page->busyScreen()->isRunning());
        QCOMPARE(m_page->busyScreen()->firstLine(), QStringLiteral("Show Plate Code"));
        QCOMPARE(m_page->busyScreen()->secondLine(), QStringLiteral("Welcome to Morlane"));
        // The time stands before the text and changes from run to run, so only the ending is
        // compared.
        QVERIFY(m_page->idleScreen()->firstLine().endsWith(QStringLiteral(" Hello")));
        QVERIFY(apply());
        QCOMPARE(bytes(*stored(m_world.camera)), bytes(*onDevice));
    }

    void outScreenBusyLines()
    {
        const auto onDevice = deviceRecord();
        QVERIFY(seed(m_world.camera, *onDevice));
        QVERIFY(showAndRead());
        QTest::mouseClick(ui()->radioButtonOut, Qt::LeftButton, {}, QPoint(6, ui()->radioButtonOut->height() / 2));
        QCOMPARE(checkedBoxes(), (QList<int>{0, 15, 30}));
        click(3, Kestrin_LPR_LED_MODE_VEH_PERIOD); // off
        click(2, Kestrin_LPR_LED_MODE_PLATE_CODE);
        click(2, Kestrin_LPR_LED_MODE_VEH_PAY);
        click(3, Kestrin_LPR_LED_MODE_VEH_TIME);
        QVERIFY(apply());
        const auto after = stored(m_world.camera);
        Slot busy[kKestrinLprLedSlots] = {slot(Kestrin_LPR_LED_MODE_PLATE_CODE, 1), slot(Kestrin_LPR_LED_MODE_VEH_PAY, 1),
                                          slot(Kestrin_LPR_LED_MODE_VEH_TIME, 2)};
        QCOMPARE(slotBytes(after->stLedOutBusy), slotBytes(busy));
        // The untouched idle slots as read, in the camera's order; the entry
        // screen's as read.
        QCOMPARE(slotBytes(after->stLedOutIdle), slotBytes(onDevice->stLedOutIdle));
        QCOMPARE(slotBytes(after->stLedInIdle), slotBytes(onDevice->stLedInIdle));
        QCOMPARE(slotBytes(after->stLedInBusy), slotBytes(onDevice->stLedInBusy));
        // Two items on one line are joined by a space in the preview.
        QCOMPARE(m_page->busyScreen()->firstLine(), QStringLiteral("Show Plate Code Please Pay 10 yuan"));
        QCOMPARE(m_page->busyScreen()->secondLine(), QStringLiteral("Stop Car for2 hours"));
    }

    void badSlotsAreReadWithinTheirField()
    {
        auto r = std::make_unique<LedSet>();
        r->stLedInIdle[0] = slot(Kestrin_LPR_LED_MODE_CUSTOM, 1);
        // Fills the field to its last byte, so reading the text must stop at the field's size.
        std::memset(r->stLedInIdle[0].pContent, 'A', sizeof r->stLedInIdle[0].pContent); // no terminator
        r->stLedInIdle[1] = slot(Kestrin_LPR_LED_MODE_CUSTOM, 2);
        std::memset(r->stLedInIdle[1].pContent, 'B', sizeof r->stLedInIdle[1].pContent);
        r->stLedInIdle[1].chLedLine = 7;
        r->stLedInBusy[0] = slot(8, 1);
        r->stLedInBusy[1] = slot(-1, 2);
        r->stLedInBusy[2] = slot(Kestrin_LPR_LED_MODE_WELCOME, 0);
        QVERIFY(seed(m_world.camera, *r));
        QVERIFY(showAndRead());
        QCOMPARE(checkedBoxes(), QList<int>{7});
        // The field's full 120 bytes are shown, with nothing from beyond it.
        QCOMPARE(m_page->lineEdit(0)->text(), QString(120, QLatin1Char('A')));
        QCOMPARE(m_page->lineEdit(1)->text(), QString());
        QCOMPARE(m_page->busyScreen()->firstLine(), QString());
        QCOMPARE(m_page->busyScreen()->secondLine(), QString());
        // Applied untouched, every slot goes back as read, the unterminated
        // text and the slots no box stands for too.
        QVERIFY(apply());
        QCOMPARE(bytes(*stored(m_world.camera)), bytes(*r));

        // A change on the busy lines rebuilds them: the slots no box stands
        // for follow the shown ones as read; the idle lines stay as read.
        click(3, Kestrin_LPR_LED_MODE_WELCOME);
        QVERIFY(apply());
        const auto after = stored(m_world.camera);
        QCOMPARE(slotBytes(after->stLedInIdle), slotBytes(r->stLedInIdle));
        // The newly ticked slot comes first and the three that no box stands for move up by one,
        // unchanged.
        Slot busy[kKestrinLprLedSlots] = {slot(Kestrin_LPR_LED_MODE_WELCOME, 2), r->stLedInBusy[0], r->stLedInBusy[1],
                                          r->stLedInBusy[2]};
        QCOMPARE(slotBytes(after->stLedInBusy), slotBytes(busy));

        // A text typed anew is cut at 119 bytes and its terminator.
        m_page->lineEdit(0)->clear();
        QTest::keyClicks(m_page->lineEdit(0), QString(130, QLatin1Char('C')));
        QVERIFY(apply());
        // Building the byte array from the pointer stops at the first zero, so a length of 119
        // also proves the terminator in the last of the 120 bytes.
        QCOMPARE(QByteArray(stored(m_world.camera)->stLedInIdle[0].pContent), QByteArray(119, 'C'));
    }

    // The sound flag: any non-zero byte is on, and goes back as read unless
    // the operator turns it the other way; an interval of a shown slot stays.
    void audioFlagAndSlotBytesGoBackAsRead_data()
    {
        QTest::addColumn<int>("audio");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<int>("written");
        // The box shows 5 merely as ticked; writing 1 back would alter a flag that nobody touched.
        QTest::newRow("5 untouched") << 5 << false << 5;
        QTest::newRow("-1 untouched") << -1 << false << -1;
        QTest::newRow("5 turned off") << 5 << true << 0;
        QTest::newRow("0 turned on") << 0 << true << 1;
    }
    void audioFlagAndSlotBytesGoBackAsRead()
    {
        QFETCH(int, audio);
        QFETCH(bool, toggle);
        QFETCH(int, written);
        const auto onDevice = deviceRecord();
        onDevice->chAudioEnable = int8_t(audio);
        onDevice->stLedInBusy[0].chInterVal = 9;
        // The plate code slot has no text on the page, so this byte and the interval above can
        // survive only if the slot is kept as it was read.
        onDevice->stLedInBusy[0].pContent[5] = 0x33;
        QVERIFY(seed(m_world.camera, *onDevice));
        QVERIFY(showAndRead());
        QCOMPARE(ui()->checkBoxAudio->isChecked(), audio != 0);
        if (toggle)
            QTest::mouseClick(ui()->checkBoxAudio, Qt::LeftButton, {}, QPoint(6, ui()->checkBoxAudio->height() / 2));
        // The busy lines are changed: the plate code slot stays as it came.
        click(3, Kestrin_LPR_LED_MODE_WELCOME); // off
        // Ticking it again brings back the first selection, but the list now counts as edited. The
        // result must still equal what the camera sent.
        click(3, Kestrin_LPR_LED_MODE_WELCOME); // on again
        QVERIFY(apply());
        const auto after = stored(m_world.camera);
        QCOMPARE(int(after->chAudioEnable), written);
        QCOMPARE(slotBytes(after->stLedInBusy), slotBytes(onDevice->stLedInBusy));
        QCOMPARE(bytes(after->chReserverd, sizeof after->chReserverd),
                 bytes(onDevice->chReserverd, sizeof onDevice->chReserverd));
    }

    void noWriteWithoutARead()
    {
        const auto onDevice = deviceRecord();
        QVERIFY(seed(m_world.camera, *onDevice));
        KestrinSim_ForceResult("GetDeviceConfigByFunction", -3, 1);
        m_page->initData(m_world.camera, 0);
        World::clearNotices();
        m_page->show();
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Get Led Set Config Failed")));
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        // Bypasses the disabled button to show that the slot itself refuses to write without a
        // record.
        m_page->onBtnApply();
        QCOMPARE(lastRequest(m_world.camera).write, 0);
        QCOMPARE(bytes(*stored(m_world.camera)), bytes(*onDevice));
    }

    void longLinesRunAndStopWhenHidden()
    {
        auto r = std::make_unique<LedSet>();
        r->stLedInIdle[0] = slot(Kestrin_LPR_LED_MODE_CUSTOM, 1, "A line far wider than the little screen can hold");
        r->stLedInIdle[1] = slot(Kestrin_LPR_LED_MODE_CUSTOM, 2, "ok");
        QVERIFY(seed(m_world.camera, *r));
        QVERIFY(showAndRead());
        CLprLedScreenLabel *idle = m_page->idleScreen();
        // The long text starts flush left and has not moved yet; the wait below gives it up to two
        // seconds to run at least 4 pixels out to the left.
        QCOMPARE(idle->firstRect().left(), 0);
        QVERIFY(QTest::qWaitFor([idle] { return idle->firstRect().left() <= -4; }, 2000));
        // The text moves in whole steps, so its offset is a multiple of the step; the remainder of
        // such a negative number is 0 as well.
        QCOMPARE(idle->firstRect().left() % CLprLedScreenLabel::kStep, 0);
        // A text that fits does not run: its rectangle stays at the left edge and spans the whole
        // lower line, 150 by 40 pixels.
        QCOMPARE(idle->secondRect(), QRect(0, 40, 150, 40));
        m_page->hide();
        QVERIFY(!idle->isRunning());
        QVERIFY(!m_page->busyScreen()->isRunning());
    }
};

ZORVIK_TEST(tst_CLPRLedShowConfigWidget)

} // namespace tst_clprledshowconfigwidget_cpp
#include "tst_clprledshowconfigwidget.moc"
