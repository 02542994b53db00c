/*
 * Tests the snapshot schedule page, which edits one channel's part of a large record that holds
 * the schedules of many channels. A test builds the record in memory, stores it on a device, lets
 * the page read it, works the widgets and compares the stored bytes afterwards. Two rules run
 * through the cases: what the operator leaves alone goes back as it was read, even odd values,
 * while edited lists are sorted, limited and renumbered. Binding and seeding come before the page
 * is shown, since showing it starts the read.
 */
#include "maintenancepages.h"
#include "testregistry.h"

#include "devconfig/storage/csnapscheduleconfig.h"
#include "records/snapschedule.h"
#include "shell/fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <cstring>

namespace tst_csnapscheduleconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

constexpr int kType = 252;
constexpr int kSize = 591112;
// One channel's schedule: 20 bytes of header, then 256 entries of 36 bytes, 20 + 9216 = 9236. The
// header holds the mode at 0, the count at 4 and the FTP, e-mail and storage intervals at 8, 12
// and 16.
constexpr int kScheduleBytes = 9236;
// The breviary part follows 64 schedules, 64 * 9236 = 591104, and its 8 bytes end the record at
// 591112.
constexpr int kBreviaryAt = 591104;

// A whole record on the heap, as bytes, with typed access.
struct Record {
    // Copies of a Record share this buffer until one of them calls data(), which gives that copy
    // its own bytes. Do not write through a reference from channel() taken before a copy was made,
    // as both copies could change.
    QByteArray bytes = QByteArray(kSize, '\0');
    tagKestrin_SnapScheduleConfig *operator->() { return reinterpret_cast<tagKestrin_SnapScheduleConfig *>(bytes.data()); }
    // The index is the channel number from 0 and is not checked here.
    tagKestrin_SnapSchedule &channel(int c) { return (*this)->stSnapConfigAll.vSnapScheduleAll[c]; }
};

// The flags run e-mail, FTP, storage, whereas intervalMode is filled as FTP, e-mail, storage;
// mixing up the two orders still compiles.
void setTime(tagKestrin_TriggerSnapMode &t, int h, int m, int s, bool email, bool ftp, bool storage)
{
    t.TriggerTime.hour = h;
    t.TriggerTime.minute = m;
    t.TriggerTime.second = s;
    t.bEmail = email;
    t.bFTP = ftp;
    t.bStorage = storage;
}

QString notice()
{
    return FancyMessageBox::Instance()->text();
}

// Needs an item in each cell of the column, since item() returns null for a cell that was never
// set. Column 0 is the row number, 1 the time, and 2, 3 and 4 mark e-mail, FTP and storage with
// "*".
QStringList column(const QStandardItemModel *m, int c)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->item(r, c)->text();
    return out;
}

// A 16-channel recorder that offers the schedule and the breviary switch.
const char *const kRecorder16 = "[device]\nname = Snap Recorder\naddress = 10.0.0.92\ntype = DVR\n"
                                "analog = 16\ncapabilities = snapschedule\ncapabilityBytes = 179\n";

} // namespace

class tst_CSnapScheduleConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CSnapScheduleConfig *page() { return windowPage<CSnapScheduleConfig>(CapabilityRules::Func_SnapSchedule); }

    // Binds, stores the record and then shows the page, in that order, so that the read finds the
    // seeded bytes. It also fails when the page ends up unable to save, which is why the
    // failed-read test goes through the steps itself.
    bool open(long device, int channel, const Record &record)
    {
        if (!bindAndAnswer(device, channel))
            return false;
        if (KestrinSim_SeedConfigRecord(device, channel, kType, record.bytes.constData(), kSize) != 1)
            return false;
        return PageHarness::showRead(page()) && page()->canSave();
    }
    // An empty array stands for a failed read, so it cannot be mistaken for a record of kSize
    // bytes.
    QByteArray storedOn(long device, int channel) const
    {
        QByteArray out(kSize, '\0');
        return KestrinSim_ReadConfigRecord(device, channel, kType, out.data(), kSize) == 1 ? out : QByteArray();
    }
    void addAt(const QString &time)
    {
        // The string must be a valid time of day: QTimeEdit ignores an invalid QTime, and the
        // click would then add whatever time was there before.
        page()->timeEdit()->setTime(QTime::fromString(time, "hh:mm:ss"));
        QTest::mouseClick(page()->addButton(), Qt::LeftButton);
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        // The message box is one shared instance, so a notice from an earlier test or data row
        // would otherwise still be there when a test expects none.
        FancyMessageBox::Instance()->setText(QString());
    }
    void cleanup() { m_h.tearDown(); }

    // A device that was never given a schedule: every channel off, no times.
    void factoryScheduleIsOff()
    {
        // Binds and shows without open(), because open() would store a record and the device's own
        // default would never be read.
        QVERIFY(bindAndAnswer(m_h.device(), 1));
        QVERIFY(PageHarness::showRead(page()));
        QVERIFY(page()->closeButton()->isChecked());
        QVERIFY(!page()->intervalFrame()->isEnabled());
        QVERIFY(!page()->uploadFrame()->isEnabled());
        QCOMPARE(page()->model()->rowCount(), 0);
        QCOMPARE(page()->channelList()->currentText(), QString("2"));
        QVERIFY(!page()->breviaryBox()->isVisibleTo(page())); // no byte 179
    }

    // Adding times: the gap to every listed time, within the day.
    void addingTimes_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("lastNotice");
        // A gap of exactly 5 s is refused and 6 s is accepted, so these two rows fix both sides of
        // the limit.
        QTest::newRow("5 s apart") << QStringList{"08:00:00", "08:00:05"} << QStringList{"08:00:00"}
                                   << "The time interval cannot be less than 5s";
        QTest::newRow("6 s apart") << QStringList{"08:00:00", "08:00:06"} << QStringList{"08:00:00", "08:00:06"}
                                   << "";
        // A duplicate is dropped silently, before the gap of 0 s could raise the notice.
        QTest::newRow("same time ignored") << QStringList{"08:00:00", "08:00:00"} << QStringList{"08:00:00"} << "";
        QTest::newRow("4 s before") << QStringList{"08:00:00", "07:59:56"} << QStringList{"08:00:00"}
                                    << "The time interval cannot be less than 5s";
        // The two times are 3 s apart across midnight but 86397 s apart within one day, and the
        // latter is what counts.
        QTest::newRow("no wrap at midnight") << QStringList{"23:59:58", "00:00:01"}
                                             << QStringList{"00:00:01", "23:59:58"} << "";
        QTest::newRow("sorted") << QStringList{"12:00:00", "06:30:00", "09:15:10"}
                                << QStringList{"06:30:00", "09:15:10", "12:00:00"} << "";
    }
    void addingTimes()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, listed);
        QFETCH(QString, lastNotice);
        QVERIFY(open(m_h.device(), 0, Record()));
        // The zeroed record opens in interval mode, so the times mode has to be chosen before the
        // upload widgets can be used.
        QTest::mouseClick(page()->timesButton(), Qt::LeftButton);
        QVERIFY(page()->uploadFrame()->isEnabled());
        page()->uploadCheck(CSnapScheduleConfig::Ftp)->setChecked(true);
        for (const QString &t : added)
            addAt(t);
        QCOMPARE(column(page()->model(), 1), listed);
        QStringList numbers;
        for (int i = 1; i <= listed.size(); ++i)
            numbers << QString::number(i);
        QCOMPARE(column(page()->model(), 0), numbers);
        QCOMPARE(notice(), lastNotice);
        QCOMPARE(column(page()->model(), 3), QStringList(listed.size(), "*"));
        QCOMPARE(column(page()->model(), 2), QStringList(listed.size(), ""));
    }

    // 256 times are the most; deleting checked rows renumbers the rest.
    void fullListAndDelete()
    {
        Record r;
        tagKestrin_SnapSchedule &s = r.channel(0);
        s.iSnapType = SnapSchedule_Times;
        s.iTriggerNum = 256;
        // Fills the slots backwards at 10 s steps, so the page has to sort: slot 255 gets 00:00:00
        // and slot 0 gets i = 255, which is 00:42:30.
        for (int i = 0; i < 256; ++i)
            setTime(s.vTriggerMode[255 - i], 0, i / 6, (i % 6) * 10, true, false, i % 2);
        QVERIFY(open(m_h.device(), 0, r));
        QCOMPARE(page()->model()->rowCount(), 256);
        QCOMPARE(page()->model()->item(0, 1)->text(), QString("00:00:00"));
        QCOMPARE(page()->model()->item(255, 0)->text(), QString("256"));
        // Far from the listed times, the last being 00:42:30, so the gap rule cannot be what
        // refuses it.
        addAt("20:00:00");
        QCOMPARE(notice(), QString("The number of time configurations cannot be more than 256"));
        QCOMPARE(page()->model()->rowCount(), 256);

        // Rows 0 and 2 hold 00:00:00 and 00:00:20. Once they are gone, 00:00:10 and 00:00:30 come
        // first; a deletion that ignored the shift after removing row 0 would take 00:00:30
        // instead.
        page()->model()->item(0, 0)->setCheckState(Qt::Checked);
        page()->model()->item(2, 0)->setCheckState(Qt::Checked);
        QTest::mouseClick(page()->deleteButton(), Qt::LeftButton);
        QCOMPARE(page()->model()->rowCount(), 254);
        QCOMPARE(page()->model()->item(0, 1)->text(), QString("00:00:10"));
        QCOMPARE(page()->model()->item(1, 1)->text(), QString("00:00:30"));
        QCOMPARE(page()->model()->item(1, 0)->text(), QString("2"));
        QCOMPARE(page()->model()->item(253, 0)->text(), QString("254"));

        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray saved = storedOn(m_h.device(), 0);
        const auto &out = reinterpret_cast<const tagKestrin_SnapScheduleConfig *>(saved.constData())
                              ->stSnapConfigAll.vSnapScheduleAll[0];
        QCOMPARE(out.iTriggerNum, 254);
        QCOMPARE(out.vTriggerMode[0].TriggerTime.second, 10);
        // The latest time, 00:42:30, has moved from row 255 to row 253.
        QCOMPARE(out.vTriggerMode[253].TriggerTime.minute, 42);
        // Entries past the list are zero.
        for (int i = 254; i < 256; ++i)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out.vTriggerMode[i]), 36), QByteArray(36, '\0'));
    }

    // Sixteen channels: 64 s at least in every box; a save changes only the
    // chosen channel's schedule and the breviary switch.
    void savesOnlyTheChannel()
    {
        const long recorder = addSimDevice(kRecorder16, "10.0.0.92");
        QVERIFY(recorder > 0);
        Record r;
        for (int c = 0; c < 16; ++c) {
            // Channel 5 gets a mode the page has no button for. It is shown as closed, yet a save
            // must return the 5 and not the value of the closed mode.
            r.channel(c).iSnapType = c == 5 ? 5 : SnapSchedule_Interval;
            r.channel(c).intervalMode = {120, 0, 300}; // FTP, e-mail, storage
        }
        tagKestrin_SnapSchedule &s = r.channel(5);
        s.iTriggerNum = 2;
        // Stored out of order, 09:00 before 07:30, to tell the sorted order on screen from the
        // device's order that an untouched list keeps.
        setTime(s.vTriggerMode[0], 9, 0, 0, true, true, false);
        setTime(s.vTriggerMode[1], 7, 30, 0, false, false, true);
        s.vTriggerMode[2].TriggerTime.hour = 11; // past iTriggerNum: not the page's
        r->stBreviary.bBreviaryEn = true;
        r->stBreviary.iBreviaryInteSec = 33;
        QVERIFY(open(recorder, 5, r));

        QCOMPARE(page()->channelList()->count(), 16);
        QCOMPARE(page()->channelList()->currentText(), QString("6"));
        QVERIFY(page()->closeButton()->isChecked()); // mode 5
        QVERIFY(page()->breviaryBox()->isVisibleTo(page()));
        QVERIFY(page()->breviaryBox()->isChecked());
        for (int t = 0; t < 3; ++t)
            QCOMPARE(page()->intervalBox(t)->minimum(), 64);
        // An interval of 0 means the target is off: its box is unchecked and its spin box
        // disabled, although the minimum there is 64.
        QVERIFY(!page()->intervalCheck(CSnapScheduleConfig::Email)->isChecked());
        QVERIFY(!page()->intervalBox(CSnapScheduleConfig::Email)->isEnabled());
        QCOMPARE(page()->intervalBox(CSnapScheduleConfig::Storage)->value(), 300);
        QCOMPARE(page()->intervalBox(CSnapScheduleConfig::Ftp)->value(), 120);
        QCOMPARE(column(page()->model(), 1), QStringList({"07:30:00", "09:00:00"}));
        QCOMPARE(column(page()->model(), 2), QStringList({"", "*"}));
        QCOMPARE(column(page()->model(), 4), QStringList({"*", ""}));

        page()->breviaryBox()->setChecked(false);
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray saved = storedOn(recorder, 5);
        // The times untouched go back in the device's order, the slot past
        // them as it was.
        Record want = r;
        // This call gives want its own buffer, so r stays as seeded. The switch is then the one
        // permitted difference in the whole record.
        want->stBreviary.bBreviaryEn = false;
        QCOMPARE(changedOutside(want.bytes, saved), QString());
        QCOMPARE(intAt(saved, 5 * kScheduleBytes), 5);      // iSnapType as read
        QCOMPARE(intAt(saved, 5 * kScheduleBytes + 16), 300); // storage interval kept
        QCOMPARE(intAt(saved, kBreviaryAt + 4), 33);

        // Interval mode, e-mail on at the least the device takes.
        QTest::mouseClick(page()->intervalButton(), Qt::LeftButton);
        page()->intervalCheck(CSnapScheduleConfig::Email)->setChecked(true);
        QVERIFY(page()->intervalBox(CSnapScheduleConfig::Email)->isEnabled());
        // QSpinBox raises 10 to its minimum, so 64 is what gets saved.
        page()->intervalBox(CSnapScheduleConfig::Email)->setValue(10);
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray again = storedOn(recorder, 5);
        QCOMPARE(intAt(again, 5 * kScheduleBytes), 0);
        QCOMPARE(intAt(again, 5 * kScheduleBytes + 12), 64);
        // Leaves out the bytes from 46180 up to 55416, which are channel 5's schedule. The other
        // channels and the breviary part must match the previous save.
        QCOMPARE(changedOutside(saved, again, {{5 * kScheduleBytes, kScheduleBytes}}), QString());
    }

    // A record saved as read, zero past its list, comes back byte for byte;
    // without the breviary capability its switch goes back as received.
    void unchangedSaveIsIdentical()
    {
        Record r;
        tagKestrin_SnapSchedule &s = r.channel(3);
        s.iSnapType = SnapSchedule_Times;
        s.iTriggerNum = 3;
        setTime(s.vTriggerMode[0], 1, 2, 3, true, false, false);
        setTime(s.vTriggerMode[1], 4, 5, 6, false, true, false);
        setTime(s.vTriggerMode[2], 7, 8, 9, false, false, true);
        // Intervals are filled in although the mode is times: values belonging to the mode not in
        // use have to survive the save too.
        s.intervalMode = {0, 600, 0};
        // The box for this switch is hidden on this device, so true has to come back from the
        // record that was read.
        r->stBreviary.bBreviaryEn = true;
        QVERIFY(open(m_h.device(), 3, r));
        QVERIFY(!page()->breviaryBox()->isVisibleTo(page()));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(changedOutside(r.bytes, storedOn(m_h.device(), 3)), QString());
    }

    // A device's time outside the day is flagged, takes no part in the
    // checks of Add, and goes back as the device sent it.
    void timeOutsideTheDay()
    {
        Record r;
        tagKestrin_SnapSchedule &s = r.channel(0);
        s.iSnapType = SnapSchedule_Times;
        s.iTriggerNum = 2;
        setTime(s.vTriggerMode[0], 8, 0, 0, true, false, false);
        // QTime cannot hold 24:00:00, so the page has to carry this hour by other means to list it
        // and send it back.
        setTime(s.vTriggerMode[1], 24, 0, 0, false, true, false);
        QVERIFY(open(m_h.device(), 0, r));
        QCOMPARE(column(page()->model(), 1), QStringList({"08:00:00", "24:00:00"}));
        QVERIFY(!page()->model()->item(1, 1)->toolTip().isEmpty());
        addAt("09:30:00");
        // If 24:00:00 were taken as 00:00:00, this time would be 2 s away from it and refused.
        addAt("00:00:02");
        QCOMPARE(notice(), QString());
        QCOMPARE(column(page()->model(), 1), QStringList({"00:00:02", "08:00:00", "09:30:00", "24:00:00"}));
        QCOMPARE(PageHarness::save(page()), 1);
        Record after;
        after.bytes = storedOn(m_h.device(), 0);
        const tagKestrin_SnapSchedule &a = after.channel(0);
        QCOMPARE(a.iTriggerNum, 4);
        QList<int> times;
        for (int i = 0; i < 4; ++i)
            times << a.vTriggerMode[i].TriggerTime.hour << a.vTriggerMode[i].TriggerTime.minute
                  << a.vTriggerMode[i].TriggerTime.second;
        // Hour, minute and second of four entries in a row. The edited list is saved sorted, with
        // 24:00:00 last.
        QCOMPARE(times, (QList<int>{0, 0, 2, 8, 0, 0, 9, 30, 0, 24, 0, 0}));
        // The FTP mark has moved with its time from slot 1 to slot 3.
        QVERIFY(a.vTriggerMode[3].bFTP);
    }

    // Counts a device should never send are bounded where they drive the
    // list; an untouched list goes back with the count as read.
    void badCountsAreBounded()
    {
        Record r;
        r.channel(0).iSnapType = SnapSchedule_Times;
        // There are 256 slots, so a loop trusting 999 would run past the channel's schedule. The
        // slots are zero, and the list shows 256 equal times, because the rule against duplicates
        // applies to adding and not to reading.
        r.channel(0).iTriggerNum = 999;
        QVERIFY(open(m_h.device(), 0, r));
        QCOMPARE(page()->model()->rowCount(), 256);
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(storedOn(m_h.device(), 0), 4), 999);
    }

    // A failed read: nothing to save, Apply off, OK sends nothing.
    void failedReadSavesNothing()
    {
        // Has to be set before the page is shown, as the read is what should fail.
        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(bindAndAnswer(m_h.device(), 0));
        QVERIFY(PageHarness::showRead(page()));
        QVERIFY(!page()->canSave());
        QVERIFY(!page()->applyButton()->isEnabled());
        QVERIFY(page()->cancelButton()->isEnabled());
        // Taken after the failed read, so that a request sent by OK or by the save would show up
        // as a difference.
        const QString before = PageHarness::lastSent(m_h.device());
        page()->onOK();
        QCOMPARE(PageHarness::save(page()), PageHarness::kNoAnswer);
        QCOMPARE(PageHarness::lastSent(m_h.device()), before);
    }

    // Choosing a channel rebinds the window, which reads that channel.
    void channelChoiceReadsThatChannel()
    {
        Record r;
        r.channel(4).iSnapType = SnapSchedule_Interval;
        // Stored before the channel is chosen, because the choice triggers the read of channel 4.
        QVERIFY(KestrinSim_SeedConfigRecord(m_h.device(), 4, kType, r.bytes.constData(), kSize) == 1);
        QVERIFY(open(m_h.device(), 0, Record()));
        QSignalSpy chosen(page(), &CSnapScheduleConfig::updateConfigByChannelChanged);
        page()->channelList()->setCurrentIndex(4);
        // The signal arrives within setCurrentIndex and can be counted at once; the rebinding and
        // the read finish later, hence the waiting checks that follow.
        QCOMPARE(chosen.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(PageHarness::window()->boundChannel(), 4, PageHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(page()->intervalButton()->isChecked() && page()->canSave(), PageHarness::kWaitMs);
        QCOMPARE(page()->channelList()->currentText(), QString("5"));
    }
};

ZORVIK_TEST(tst_CSnapScheduleConfig)

} // namespace tst_csnapscheduleconfig_cpp
#include "tst_csnapscheduleconfig.moc"
