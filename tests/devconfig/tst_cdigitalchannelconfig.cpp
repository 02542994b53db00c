// The "Digital Channel" page: its lists and table from the recorder's
// record, the link modes, adding, editing and deleting remote devices
// through the remote channel dialog, saving one channel or all of them, and
// what a failed read leaves.  Records are seeded on the simulated recorder
// "Test NVR" (eight digital channels, no analog ones).
#include "digitalchannelfixture.h"
#include "testregistry.h"

#include "ui_cdigitalchannelconfig.h"
#include "ui_cremotechanneldlg.h"
#include "shell/cmyipaddredit.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace tst_cdigitalchannelconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::DigitalChannels;
using ZorvikTest::addThemeRows;

namespace {

// Asks page() anew on every call and keeps no pointer, so a test that rebuilds the harness half
// way still reaches the form of the current page.
Ui::CDigitalChannelConfig *form()
{
    return page()->form();
}

// Rows of this model are table rows, not entries of the record: a channel with entries 0 and 2
// filled has rows 0 and 1. Helpers that take a row mean the row; the "No." cell tells the entry it
// was made from.
QStandardItemModel *model()
{
    return page()->model();
}

// Clicks the check box of a row's "No." cell, as the operator does.
void clickCheck(int row)
{
    // Item views take mouse input on their viewport, and visualRect() gives viewport coordinates,
    // so the click goes there and not to the table itself.
    QTableView *table = form()->tableViewNetConfigList;
    const QRect cell = table->visualRect(model()->index(row, 0));
    QStyleOptionViewItem option;
    option.rect = cell;
    // Without this feature flag the style lays the cell out as one with no check box and returns
    // no usable rectangle for it.
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    // The place of the box is asked from the table's own style, so the click still lands on it
    // when a theme moves or resizes the indicator.
    const QRect box = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
}

// Clicks in column 2, away from the check box of column 0, so the row is selected and its check
// state stays as it was. Delete then works on that row.
void clickRow(int row)
{
    QTableView *table = form()->tableViewNetConfigList;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(model()->index(row, 2)).center());
}

// Check states in row order. What a check means depends on the link mode: the one chosen device in
// single link, an entry's tour flag in multi link.
QList<bool> checks()
{
    QList<bool> out;
    for (int r = 0; r < model()->rowCount(); ++r)
        out << (model()->item(r, 0)->checkState() == Qt::Checked);
    return out;
}

// Lets two entries be compared in one QCOMPARE, so a test also notices a change in a field it does
// not name.
QByteArray entryBytes(const Entry &e)
{
    return bytesOf(e);
}

} // namespace

// Each test runs the same course: init() sets the harness up, open() seeds a record and opens the
// page on it, the test works the widgets, and saved() saves and fetches what the recorder then
// holds. Expectations are mostly checked on that stored record, because the table alone would not
// show a value lost on the way.
class tst_CDigitalChannelConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // The record is seeded first, since opening the page reads it; if seeding fails the page is
    // not opened. Channel -1 binds the whole recorder. Other values are zero-based recorder
    // channels with the analog ones counted first: with 4 analog channels, channel 5 is digital
    // channel 1 and is listed as "6".
    bool open(const Record &r, int channel)
    {
        return m_h.seed(kType, -1, r) && m_h.open(page(), channel);
    }
    std::unique_ptr<Record> stored() const
    {
        // make_unique zeroes the record, so if fewer bytes come back than a Record holds, the rest
        // reads as zero and not as leftover memory.
        auto out = std::make_unique<Record>();
        const QByteArray bytes = m_h.stored(kType, -1, int(sizeof(Record)));
        // The copy is bounded by the shorter of the two sizes, so neither the bytes received nor
        // the record is overrun.
        std::memcpy(static_cast<void *>(out.get()), bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), sizeof(Record))));
        return out;
    }
    // Returns null unless the save reports exactly 1, so a caller has to QVERIFY the pointer
    // before using it.
    std::unique_ptr<Record> saved(CConfigPageBase *p)
    {
        if (PageHarness::save(p) != 1)
            return nullptr;
        return stored();
    }
    // Add through the dialog with an address typed in; true when the dialog came up.
    static bool add(const QString &address, const std::function<void(CRemoteChannelDlg *)> &more = {})
    {
        // The first callable opens the dialog, the second runs while it is up. A QVERIFY that
        // fails in the second only leaves that lambda: the failure is recorded, but add() can
        // still return true and the test goes on.
        return whileDialog([] { QTest::mouseClick(form()->toolButtonAdd, Qt::LeftButton); },
                           [&](CRemoteChannelDlg *d) {
                               // The dialog asks the recorder for its abilities when it opens; the
                               // fields are filled in only after the answer, so that it cannot
                               // overwrite what the test types.
                               QVERIFY(waitForAbilities(d));
                               d->form()->lineEditIPAddress->setText(address);
                               // Runs after the address is set and before OK, so a caller can read
                               // the defaults, fill further fields or replace the address.
                               if (more)
                                   more(d);
                               QTest::mouseClick(d->form()->toolButtonOk, Qt::LeftButton);
                           })
            != nullptr;
    }

private slots:
    // When this check fails, Qt Test skips the test function, so no test runs on a harness that is
    // only half set up.
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        // Qt Test calls cleanup() even after a failed check has left the test early. Putting the
        // results back here, and not at the end of failedRead(), keeps its forced -3 from spoiling
        // the tests that follow.
        KestrinSim_SetConfigResult(kType, 0, 1);
        KestrinSim_SetConfigResult(kRemoteType, 0, 1);
        m_h.tearDown();
    }

    void formAndTable()
    {
        CDigitalChannelConfig *p = page();
        QCOMPARE(p->objectName(), QString("DeviceConfigWidget_CDigitalChannelConfig"));
        QCOMPARE(p->configType(), kType);
        QVERIFY(p->recordSizeAgrees());
        QStringList headers;
        for (int c = 0; c < model()->columnCount(); ++c)
            headers << model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"No.", "Config Name", "Device Type", "IP Address", "Remote Channel"}));
        QTableView *table = form()->tableViewNetConfigList;
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        // Qt style sheets can pick a widget by its object name, so a renamed widget would lose any
        // rule written for that name. The same goes for the tool buttons and the dialog below.
        QCOMPARE(table->verticalScrollBar()->objectName(), QString("VerticalScrollBar"));
        for (QToolButton *b : {form()->toolButtonAdd, form()->toolButtonDelete, form()->toolButtonApply,
                               form()->toolButtonOK, form()->toolButtonCancel})
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
        QCOMPARE(comboTexts(form()->comboBoxTime), QStringList({"AuxOff", "UTC Date", "Local Time", "Zone Time"}));
        // The dialog belongs to the page.
        QCOMPARE(p->remoteChannelDialog()->parent(), static_cast<QObject *>(p));
        QCOMPARE(p->remoteChannelDialog()->objectName(), QString("BoxDialog_CRemoteChannelDlg"));
        QCOMPARE(p->remoteChannelDialog()->windowTitle(), QString("Remote Channel Config"));
    }

    // The channel list from the record's counts, with the whole recorder bound.
    void channelList_data()
    {
        QTest::addColumn<int>("digital");
        QTest::addColumn<int>("analog");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        // Items are one-based recorder channels and the digital ones follow the analog: 4 after 4
        // gives 5 to 8. "All" comes last, at index 4, and is the item chosen at first.
        QTest::newRow("four after four") << 4 << 4 << QStringList{"5", "6", "7", "8", "All"} << 4;
        // With one channel there is no "All" item, and since the page is bound to the whole
        // recorder no item is chosen either, hence index -1.
        QTest::newRow("one: no All, nothing chosen") << 1 << 0 << QStringList{"1"} << -1;
        QTest::newRow("none: All alone") << 0 << 0 << QStringList{"All"} << 0;
        QStringList all;
        for (int i = 1; i <= 64; ++i)
            all << QString::number(i);
        // The count is cut to 64, so the items have indexes 0 to 63 and "All" has 64. The
        // parentheses append "All" to the list; without them it would be passed as the value of
        // the next column.
        QTest::newRow("500 lists 64") << 500 << 0 << (all << "All") << 64;
        QTest::newRow("negative lists none") << -3 << 0 << QStringList{"All"} << 0;
    }
    void channelList()
    {
        QFETCH(int, digital);
        QFETCH(int, analog);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        // Bound to -1, the page keeps its channel list open to the operator; bound to one channel,
        // it would be disabled, as boundChannelShowsItself() checks.
        QVERIFY(open(*record(digital, analog), -1));
        QCOMPARE(comboTexts(form()->comboBoxChannel), items);
        QCOMPARE(form()->comboBoxChannel->currentIndex(), current);
        QVERIFY(form()->comboBoxChannel->isEnabled());
        QCOMPARE(comboTexts(form()->comboBoxMode), QStringList({"SingleLink", "MulLink"}));
        QCOMPARE(comboTexts(form()->comboBoxDecode), QStringList({"RealPriority1", "RealPriority2", "Middle",
                                                                  "FlowPriority1", "FlowPriority2", "FlowPriority3",
                                                                  "FlowPriority4"}));
    }

    // A bound channel shows only itself; the list cannot change it.
    void boundChannelShowsItself()
    {
        // Four digital channels after four analog ones: page channel 5 less 4 is DigitChnConf[1],
        // and the list shows it one-based as "6".
        auto r = record(4, 4);
        r->stDecordCfgs.DigitChnConf[1].NetDecorderConf[0] = entry("10.0.0.50", "gate", 1, 2);
        QVERIFY(open(*r, 5));
        QCOMPARE(form()->comboBoxChannel->currentText(), QString("6"));
        QVERIFY(!form()->comboBoxChannel->isEnabled());
        QCOMPARE(column(1), QStringList({"gate"}));
        QCOMPARE(column(2), QStringList({"DVR"}));
        QCOMPARE(column(3), QStringList({"10.0.0.50"}));
        // The remote channel is stored from zero and shown from one, so the 2 given to entry()
        // appears as "3".
        QCOMPARE(column(4), QStringList({"3"}));
        // A device channel before the digital ones: nothing to show or edit.
        QVERIFY(open(*r, 2));
        // Recorder channel 2 is below the 4 analog ones and so has no digital block. No list item
        // is chosen, and without a block to write into, Add has to stay disabled.
        QCOMPARE(form()->comboBoxChannel->currentIndex(), -1);
        QCOMPARE(model()->rowCount(), 0);
        QVERIFY(!form()->toolButtonAdd->isEnabled());
    }

    // The decode policy whose range holds the channel's delay; the
    // resolution box shows the inverse of the record's flag.
    void decodeAndResolution_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("resolutionFlag");
        QTest::addColumn<QString>("shown");
        // Each policy's delay is the upper end of its range and belongs to it: 80 is still
        // "Middle", while 81 already falls to the next policy, whose own delay is 160.
        QTest::newRow("equal to the third") << 80 << false << "Middle";
        QTest::newRow("between third and fourth") << 81 << true << "FlowPriority1";
        // The first policy has no lower end, so even a delay of 0 selects it.
        QTest::newRow("at or below the first") << 0 << false << "RealPriority1";
        QTest::newRow("equal to the last") << 400 << false << "FlowPriority4";
        // 400 is the largest delay of a policy. For 401 the box shows an empty text; no policy is
        // put in its place.
        QTest::newRow("above the last: no policy") << 401 << false << "";
    }
    void decodeAndResolution()
    {
        QFETCH(int, delay);
        QFETCH(bool, resolutionFlag);
        QFETCH(QString, shown);
        auto r = record(4);
        // iMaxDeleyTime is indexed by digital channel, like DigitChnConf. The record has no analog
        // channels, so page channel 1 is index 1 in both.
        r->stDecodeParam.iMaxDeleyTime[1] = delay;
        r->stDecordCfgs.DigitChnConf[1].EnSynchResolution = resolutionFlag;
        QVERIFY(open(*r, 1));
        QCOMPARE(form()->comboBoxDecode->currentText(), shown);
        QCOMPARE(form()->checkBoxSynResolution->isChecked(), !resolutionFlag);
    }

    // The policy chosen on a page bound to its channel is written, and a
    // later choice after that save too: the recorder takes the channel's
    // decode delay with the channel's block.
    void chosenPolicyIsWritten()
    {
        auto r = record(4);
        // 81 is not the delay of any policy, only a value inside the range of "FlowPriority1".
        // This lets the second save tell a delay taken from the policy from the one that was read.
        r->stDecodeParam.iMaxDeleyTime[1] = 81;
        QVERIFY(open(*r, 1));
        QCOMPARE(form()->comboBoxDecode->currentText(), QString("FlowPriority1"));
        // Index 5 is "FlowPriority3", whose delay is 320.
        form()->comboBoxDecode->setCurrentIndex(5);
        auto s = saved(page());
        QVERIFY(s);
        QCOMPARE(s->stDecodeParam.iMaxDeleyTime[1], 320);
        // Back to the policy first shown: its own delay, not the 81 read.
        form()->comboBoxDecode->setCurrentIndex(3);
        // Index 3 is "FlowPriority1" again, and what is written is its own 160.
        s = saved(page());
        QVERIFY(s);
        QCOMPARE(s->stDecodeParam.iMaxDeleyTime[1], 160);
    }

    // The simulated recorder's own record, shown and applied unchanged.
    void factoryRecordGoesBackUnchanged()
    {
        // Nothing is seeded, so this is the record the simulated recorder starts with. Both
        // channels are compared with this one copy, so the second save must not bring in a change
        // either.
        const QByteArray before = m_h.stored(kType, -1, int(sizeof(Record)));
        for (int channel : {2, 7}) {
            QVERIFY(m_h.open(page(), channel));
            QCOMPARE(model()->rowCount(), 1);
            QCOMPARE(PageHarness::save(page()), 1);
            const QByteArray after = m_h.stored(kType, -1, int(sizeof(Record)));
            QVERIFY2(after == before, qPrintable(changedOutside(before, after)));
        }
    }

    // Add on an empty channel: the dialog asks the recorder for its
    // abilities, offers the defaults, and OK writes entry 0.
    void addOnAnEmptyChannel()
    {
        // Digital channel 1 has no devices. The expectations below follow from that: one row
        // numbered 1, and entry 0 filled.
        QVERIFY(open(*record(4), 1));
        QCOMPARE(model()->rowCount(), 0);
        // Gathered in the callback but compared after the dialog has closed, because a QCOMPARE
        // failing in the callback would only leave the callback.
        QStringList shown;
        QByteArray asked;
        QVERIFY(add("10.0.0.20", [&](CRemoteChannelDlg *d) {
            // Read while the dialog is still open, when its question about the abilities is the
            // last request sent. The save further down sends another and would hide it.
            PageHarness::lastSent(m_h.device(), &asked);
            const Ui::CRemoteChannelDlg *f = d->form();
            shown << f->lineEditCfgName->text() << f->lineEditRemoteChannel->text() << f->lineEditUserName->text()
                  << f->lineEditPortNum->text() << f->comboBoxDevType->currentText();
        }));
        QCOMPARE(asked, QByteArray("channel=-1;type=64;subtype=-1;size=216"));
        QCOMPARE(shown, QStringList({"chConfig1", "1", "admin", "34567", "IPC"}));
        QCOMPARE(column(0), QStringList({"1"}));
        QCOMPARE(column(3), QStringList({"10.0.0.20"}));
        auto s = saved(page());
        QVERIFY(s);
        const Entry &e = s->stDecordCfgs.DigitChnConf[1].NetDecorderConf[0];
        QCOMPARE(LocalText::readField(e.Address), QString("10.0.0.20"));
        QCOMPARE(LocalText::readField(e.ConfName), QString("chConfig1"));
        // The dialog showed remote channel "1"; the record keeps it less one.
        QCOMPARE(e.Channel, 0);
        QCOMPARE(e.DevType, 0);
        QCOMPARE(e.Port, 34567);
        QCOMPARE(e.Protocol, 0);
        // An address of length zero marks a free entry, so this checks that the new device was
        // written into one entry only.
        QVERIFY(!LocalText::readField(s->stDecordCfgs.DigitChnConf[1].NetDecorderConf[1].Address).size());
    }

    // Nothing is added when the dialog is cancelled or its address is empty.
    void addThatAddsNothing()
    {
        // Two ways to add nothing: an address typed and then Cancel, and OK with no address. The
        // first shows that Cancel throws away even input that OK would have taken.
        QVERIFY(open(*record(4), 1));
        QVERIFY(whileDialog([] { QTest::mouseClick(form()->toolButtonAdd, Qt::LeftButton); },
                            [](CRemoteChannelDlg *d) {
                                QVERIFY(waitForAbilities(d));
                                d->form()->lineEditIPAddress->setText("10.0.0.21");
                                QTest::mouseClick(d->form()->toolButtonCancel, Qt::LeftButton);
                            }));
        // add() is true here because the dialog came up, not because a device was added; the row
        // count below shows that none was.
        QVERIFY(add(QString()));
        QCOMPARE(model()->rowCount(), 0);
        QVERIFY(!page()->remoteChannelDialog()->isVisible());
    }

    // Editing an entry: its values shown, OK keeps what was not changed.
    void editKeepsWhatItShows_data()
    {
        // A null string means "leave the field alone". The test asks isNull(), so an empty but
        // non-null string would count as typed.
        QTest::addColumn<QString>("remote");
        QTest::addColumn<int>("channel");
        QTest::newRow("unchanged") << QString() << 5;
        // The typed number less one is stored, and text that is no number counts as 0. So "abc"
        // gives -1, which the table shows as "0".
        QTest::newRow("not a number") << "abc" << -1;
        QTest::newRow("typed 2") << "2" << 1;
    }
    void editKeepsWhatItShows()
    {
        QFETCH(QString, remote);
        QFETCH(int, channel);
        auto r = record(4);
        Entry e = entry("10.0.0.60", "yard", 2, 5);
        // The address, interval and flag set here have no column in the table. They are given
        // values other than zero so that an edit which rebuilt the entry from the visible cells
        // would be caught.
        std::strcpy(e.MainRtspUrl, "rtsp://x");
        e.Interval = 7;
        e.Enable = true;
        r->stDecordCfgs.DigitChnConf[0].NetDecorderConf[0] = e;
        QVERIFY(open(*r, 0));
        QString shownChannel;
        QVERIFY(whileDialog(
            [] {
                QTableView *t = form()->tableViewNetConfigList;
                // Column 1 is used so that neither the click nor the double click lands on the
                // check box and changes it.
                const QPoint at = t->visualRect(model()->index(0, 1)).center();
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
            },
            [&](CRemoteChannelDlg *d) {
                QVERIFY(waitForAbilities(d));
                shownChannel = d->form()->lineEditRemoteChannel->text();
                QCOMPARE(d->form()->lineEditCfgName->text(), QString("yard"));
                QCOMPARE(d->form()->comboBoxDevType->currentText(), QString("HVR"));
                QCOMPARE(d->form()->lineEditIPAddress->text(), QString("10.0.0.60"));
                if (!remote.isNull())
                    d->form()->lineEditRemoteChannel->setText(remote);
                QTest::mouseClick(d->form()->toolButtonOk, Qt::LeftButton);
            }));
        QCOMPARE(shownChannel, QString("6"));
        auto s = saved(page());
        QVERIFY(s);
        // The expected entry is the seeded one with only the remote channel replaced, so every
        // other field has to come through the dialog unchanged.
        Entry expected = e;
        expected.Channel = channel;
        QCOMPARE(entryBytes(s->stDecordCfgs.DigitChnConf[0].NetDecorderConf[0]), entryBytes(expected));
        QCOMPARE(column(4), QStringList({QString::number(channel + 1)}));
    }

    // A single-link choice naming an empty entry chose no device: after a
    // Delete packs the entries it names none of the moved ones.
    void deleteWithAnEmptyEntryChosen_data()
    {
        QTest::addColumn<uint>("chosen");
        QTest::addColumn<uint>("chosenAfter");
        // SingleConnId counts entries from one and 0 means no choice, so 2 names the empty entry
        // at index 1. Deleting index 0 moves "c" to index 0 and "d" to index 1. Had the 2 been
        // kept, it would now choose "d", which nobody chose, so it becomes 0.
        QTest::newRow("entry 2 of entries 0, 2, 3") << 2u << 0u;
        // After the delete the entry named by 30 is as empty as before, so the value does no harm
        // and stays as read. The same holds for 99, which is past the 32 entries.
        QTest::newRow("entry 30, empty after too") << 30u << 30u;
        QTest::newRow("past the entries") << 99u << 99u;
    }
    void deleteWithAnEmptyEntryChosen()
    {
        QFETCH(uint, chosen);
        QFETCH(uint, chosenAfter);
        auto r = record(4);
        tagKestrin_NetDigitChnConfig &b = r->stDecordCfgs.DigitChnConf[2];
        b.NetDecorderConf[0] = entry("10.0.0.1", "a");
        b.NetDecorderConf[2] = entry("10.0.0.3", "c");
        b.NetDecorderConf[3] = entry("10.0.0.4", "d");
        b.SingleConnId = chosen;
        QVERIFY(open(*r, 2));
        // No row shows the entry named by the choice, so no row is checked.
        QCOMPARE(checks(), (QList<bool>{false, false, false}));
        clickRow(0);
        QTest::mouseClick(form()->toolButtonDelete, Qt::LeftButton);
        QCOMPARE(column(1), QStringList({"c", "d"}));
        QCOMPARE(checks(), (QList<bool>{false, false}));
        auto s = saved(page());
        QVERIFY(s);
        const tagKestrin_NetDigitChnConfig &after = s->stDecordCfgs.DigitChnConf[2];
        // b refers to the test's own record, which the page does not change, so its entry 3 is
        // still the seeded "d" that has moved to index 1.
        QCOMPARE(entryBytes(after.NetDecorderConf[1]), entryBytes(b.NetDecorderConf[3]));
        QCOMPARE(after.SingleConnId, chosenAfter);
    }

    // Delete packs the entries and keeps the single-link choice on its entry.
    void deletePacks_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("chosenAfter");
        // Row 1 is deleted, which is choice 2 counted from one. A choice of 2 loses its device and
        // becomes 0, a 3 follows its device down to 2, and a 1 lies before the gap and stays.
        QTest::newRow("the deleted one chosen") << 2 << 0;
        QTest::newRow("a later one chosen") << 3 << 2;
        QTest::newRow("an earlier one chosen") << 1 << 1;
        QTest::newRow("none chosen") << 0 << 0;
    }
    void deletePacks()
    {
        QFETCH(int, chosen);
        QFETCH(int, chosenAfter);
        auto r = record(4);
        tagKestrin_NetDigitChnConfig &b = r->stDecordCfgs.DigitChnConf[2];
        b.NetDecorderConf[0] = entry("10.0.0.1", "a");
        b.NetDecorderConf[1] = entry("10.0.0.2", "b");
        b.NetDecorderConf[2] = entry("10.0.0.3", "c");
        b.SingleConnId = uint32_t(chosen);
        QVERIFY(open(*r, 2));
        // Counted from one, choice n checks row n - 1 here, because the entries are packed and
        // rows and entries agree.
        QCOMPARE(checks(), (QList<bool>{chosen == 1, chosen == 2, chosen == 3}));
        clickRow(1);
        QTest::mouseClick(form()->toolButtonDelete, Qt::LeftButton);
        QCOMPARE(column(1), QStringList({"a", "c"}));
        // The remaining rows keep the numbers they were made with: "c" still shows 3, although the
        // saved record holds it at index 1. A "No." cell therefore must not be taken for the
        // entry's place after a delete.
        QCOMPARE(column(0), QStringList({"1", "3"}));
        QCOMPARE(checks(), (QList<bool>{chosen == 1, chosen == 3}));
        // Nothing selected now: a second Delete does nothing.
        QTest::mouseClick(form()->toolButtonDelete, Qt::LeftButton);
        // The first Delete left no row selected. If the selection had slipped to the next row, the
        // second click would have removed "c" as well.
        QCOMPARE(model()->rowCount(), 2);
        auto s = saved(page());
        QVERIFY(s);
        const tagKestrin_NetDigitChnConfig &after = s->stDecordCfgs.DigitChnConf[2];
        QCOMPARE(entryBytes(after.NetDecorderConf[0]), entryBytes(b.NetDecorderConf[0]));
        QCOMPARE(entryBytes(after.NetDecorderConf[1]), entryBytes(b.NetDecorderConf[2]));
        // The entry freed at the end has to be cleared completely; otherwise "c" would be in the
        // record twice.
        QCOMPARE(entryBytes(after.NetDecorderConf[2]), entryBytes(Entry{}));
        QCOMPARE(after.SingleConnId, uint32_t(chosenAfter));
        // Choosing again after the delete follows the rows as they are.
        if (chosenAfter == 0) {
            clickCheck(1);
            QCOMPARE(checks(), (QList<bool>{false, true}));
        }
    }

    // A channel whose devices are not packed at the front (entries 0 and 2
    // filled, 1 free): every table action works on the entry its row shows,
    // and no device of the recorder is lost.
    void entriesWithAGap_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("addresses"); // entries 0..3 after saving
        QTest::addColumn<QList<bool>>("enabled");    // entries 0..2
        QTest::addColumn<uint>("chosen");            // SingleConnId after saving
        // Only entry 2 is toured at the start. The rows that reuse this list expect an action to
        // leave the tour flags alone.
        const QList<bool> asRead{false, false, true};
        // The new device goes into the free entry 1, not after the last one. Nothing moves, so the
        // choice stays 3, which is entry 2 counted from one.
        QTest::newRow("add") << "add" << QStringList{"10.0.0.1", "10.0.0.9", "10.0.0.3", ""} << asRead << 3u;
        QTest::newRow("edit") << "edit" << QStringList{"10.0.0.1", "", "10.0.0.8", ""} << asRead << 3u;
        // Packing moves entry 2 to entry 0. Its tour flag goes with it and the choice falls from 3
        // to 1, so both still belong to 10.0.0.3.
        QTest::newRow("delete the first")
            << "delete" << QStringList{"10.0.0.3", "", "", ""} << QList<bool>{true, false, false} << 1u;
        // In single link a check changes SingleConnId and leaves the tour flags alone. In multi
        // link, the row below, it is the other way round: the flags change and the choice stays 3.
        QTest::newRow("single link choice") << "single" << QStringList{"10.0.0.1", "", "10.0.0.3", ""} << asRead << 1u;
        QTest::newRow("multi link checks")
            << "multi" << QStringList{"10.0.0.1", "", "10.0.0.3", ""} << QList<bool>{true, false, false} << 3u;
    }
    void entriesWithAGap()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, addresses);
        QFETCH(QList<bool>, enabled);
        QFETCH(uint, chosen);
        auto r = record(4);
        tagKestrin_NetDigitChnConfig &b = r->stDecordCfgs.DigitChnConf[0];
        b.NetDecorderConf[0] = entry("10.0.0.1", "a");
        b.NetDecorderConf[2] = entry("10.0.0.3", "c");
        b.NetDecorderConf[2].Enable = true;
        b.SingleConnId = 3;
        // 0 is single link and 1 multi link, in the order of the mode list. It decides which of
        // the two stored values the check boxes show and change.
        b.ConnType = action == "multi" ? 1 : 0;
        QVERIFY(open(*r, 0));
        QCOMPARE(column(0), QStringList({"1", "3"}));
        // Entry 2, on the second row, is both the chosen and the toured device.
        QCOMPARE(checks(), (QList<bool>{false, true}));
        if (action == "add") {
            QVERIFY(add("10.0.0.9"));
            // The new row is put at the end of the table although its device takes entry 1, hence
            // the number 2 on the last row. From here on, row order and entry order differ.
            QCOMPARE(column(3), QStringList({"10.0.0.1", "10.0.0.3", "10.0.0.9"}));
            QCOMPARE(column(0), QStringList({"1", "3", "2"}));
        } else if (action == "edit") {
            QVERIFY(whileDialog(
                [] {
                    QTableView *t = form()->tableViewNetConfigList;
                    // Row 1 shows entry 2. An edit that took the row for the entry would open the
                    // free entry 1, and the name "c" expected in the dialog would be missing.
                    const QPoint at = t->visualRect(model()->index(1, 1)).center();
                    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
                },
                [](CRemoteChannelDlg *d) {
                    QVERIFY(waitForAbilities(d));
                    QCOMPARE(d->form()->lineEditCfgName->text(), QString("c"));
                    d->form()->lineEditIPAddress->setText("10.0.0.8");
                    QTest::mouseClick(d->form()->toolButtonOk, Qt::LeftButton);
                }));
            QCOMPARE(column(3), QStringList({"10.0.0.1", "10.0.0.8"}));
            QCOMPARE(column(0), QStringList({"1", "3"}));
        } else if (action == "delete") {
            clickRow(0);
            QTest::mouseClick(form()->toolButtonDelete, Qt::LeftButton);
            QCOMPARE(column(3), QStringList({"10.0.0.3"}));
            QCOMPARE(checks(), QList<bool>{true});
        } else if (action == "single") {
            clickCheck(0);
            QCOMPARE(checks(), (QList<bool>{true, false}));
        } else if (action == "multi") {
            // Row 0 is switched on and row 1 off. Each click may change only its own row, since
            // several devices can be toured.
            clickCheck(0);
            clickCheck(1);
            QCOMPARE(checks(), (QList<bool>{true, false}));
        }
        auto s = saved(page());
        QVERIFY(s);
        const tagKestrin_NetDigitChnConfig &after = s->stDecordCfgs.DigitChnConf[0];
        QStringList stored;
        QList<bool> on;
        // Reads four entries, one more than are ever filled, so a device written past its place
        // would show up.
        for (int j = 0; j < 4; ++j)
            stored << LocalText::readField(after.NetDecorderConf[j].Address);
        for (int j = 0; j < 3; ++j)
            on << bool(after.NetDecorderConf[j].Enable);
        QCOMPARE(stored, addresses);
        // Puts the expected value in place of the added entry's flag, so that the comparison below
        // tests only the flags of the two devices that were there before.
        if (action == "add")
            on[1] = enabled[1]; // the new device's flag is the dialog's
        QCOMPARE(on, enabled);
        QCOMPARE(after.SingleConnId, chosen);
        // The free entry stays wholly free where nothing was added into it.
        if (action != "add" && action != "delete")
            QCOMPARE(entryBytes(after.NetDecorderConf[1]), entryBytes(Entry{}));
    }

    // Single link: at most one row checked, and the record follows at once.
    void singleLinkChoice()
    {
        auto r = record(4);
        for (int j = 0; j < 3; ++j)
            r->stDecordCfgs.DigitChnConf[0].NetDecorderConf[j] = entry(QStringLiteral("10.0.0.%1").arg(j + 1));
        r->stDecordCfgs.DigitChnConf[0].SingleConnId = 1;
        QVERIFY(open(*r, 0));
        QCOMPARE(checks(), (QList<bool>{true, false, false}));
        // Checking row 2 has to clear row 0 in the same step, because the record has room for one
        // choice only.
        clickCheck(2);
        QCOMPARE(checks(), (QList<bool>{false, false, true}));
        auto s = saved(page());
        QVERIFY(s);
        // Row 2 is entry 2, stored counted from one as 3.
        QCOMPARE(s->stDecordCfgs.DigitChnConf[0].SingleConnId, 3u);
        // A click on the checked row takes the choice back, and 0 is then stored for "none".
        clickCheck(2);
        QCOMPARE(checks(), (QList<bool>{false, false, false}));
        s = saved(page());
        QVERIFY(s);
        QCOMPARE(s->stDecordCfgs.DigitChnConf[0].SingleConnId, 0u);
    }

    // Multi link: the row checks go back as the entries' tour flags, the
    // tour interval within 10..600.
    void multiLinkAndTourInterval()
    {
        auto r = record(4);
        tagKestrin_NetDigitChnConfig &b = r->stDecordCfgs.DigitChnConf[0];
        b.ConnType = 1;
        b.TourIntv = 30;
        for (int j = 0; j < 2; ++j)
            b.NetDecorderConf[j] = entry(QStringLiteral("10.0.0.%1").arg(j + 1));
        b.NetDecorderConf[0].Enable = true;
        QVERIFY(open(*r, 0));
        QCOMPARE(form()->comboBoxMode->currentText(), QString("MulLink"));
        // isVisible() is true only when all parents are shown too, so this also relies on open()
        // having brought the page up.
        QVERIFY(form()->lineEditTourTime->isVisible());
        QVERIFY(!form()->checkBoxSynResolution->isVisible());
        QCOMPARE(form()->lineEditTourTime->text(), QString("30"));
        QCOMPARE(checks(), (QList<bool>{true, false}));
        // The order matters. Turning row 1 on while row 0 is still checked shows that multi link
        // allows two checks; if checks excluded each other, these clicks would end with row 0
        // checked and row 1 not.
        clickCheck(1);
        clickCheck(0);
        QCOMPARE(checks(), (QList<bool>{false, true}));

        QLineEdit *tour = form()->lineEditTourTime;
        tour->clear();
        // Typed key by key: the text passes through 7 and 70, and at 700 it is pulled down to 600
        // without the editing being finished. The lower limit has to wait for the end of editing,
        // since a first digit such as 5 may still become 50.
        QTest::keyClicks(tour, "700");
        QCOMPARE(tour->text(), QString("600"));
        const QList<std::pair<QString, QString>> finished{{"5", "10"}, {"", "10"}, {"x", "10"}, {"45", "45"}};
        for (const auto &[typed, kept] : finished) {
            // setText() is not held back by an input validator, so even "x" reaches the field and
            // the handler has to cope with it.
            tour->setText(typed);
            // Qt sends this signal on Enter or when the focus leaves the field. Neither happens
            // here, so the test sends it itself.
            emit tour->editingFinished();
            QCOMPARE(tour->text(), kept);
        }
        auto s = saved(page());
        QVERIFY(s);
        // 45 is the last text of the list above and lies within the limits, so it is saved as
        // typed.
        QCOMPARE(s->stDecordCfgs.DigitChnConf[0].TourIntv, 45);
        QVERIFY(!s->stDecordCfgs.DigitChnConf[0].NetDecorderConf[0].Enable);
        QVERIFY(s->stDecordCfgs.DigitChnConf[0].NetDecorderConf[1].Enable);
    }

    // "All", then Save: every digital channel takes channel 0's block,
    // delay and time mode byte for byte.
    void allCopiesChannelZero()
    {
        auto r = record(4);
        r->bSupportTimeZone = true;
        r->bShowTime = true;
        tagKestrin_NetDigitChnConfig &b = r->stDecordCfgs.DigitChnConf[0];
        b.NetDecorderConf[0] = entry("10.0.0.1", "a");
        b.NetDecorderConf[1] = entry("10.0.0.2", "b");
        b.SingleConnId = 2;
        b.EnCheckTime = true; // what time mode 2 stores
        r->stDecodeParam.iMaxDeleyTime[0] = 160;
        r->stTimeSynParam.iTimeModel[0] = 2;
        // A device of its own on channel 3 shows that the copy replaces what a channel already had
        // and does not merely fill empty ones.
        r->stDecordCfgs.DigitChnConf[3].NetDecorderConf[0] = entry("10.0.0.9", "other");
        // Index 4 is the first block after the 4 counted channels. It must keep its device, so
        // "every digital channel" ends at the count.
        r->stDecordCfgs.DigitChnConf[4].NetDecorderConf[0] = entry("10.0.0.10", "past the count");
        // With several channels and the whole recorder bound, "All" is already chosen on opening,
        // and the page then shows channel 0's values.
        QVERIFY(open(*r, -1));
        QCOMPARE(form()->comboBoxChannel->currentText(), QString("All"));
        QCOMPARE(form()->comboBoxTime->currentText(), QString("Local Time"));
        QCOMPARE(column(1), QStringList({"a", "b"}));
        auto s = saved(page());
        QVERIFY(s);
        // Channels 1 to 3 are compared with the saved channel 0, and that one with the seeded
        // block after the loop. Together this shows that all four equal the seeded block.
        for (int k = 1; k < 4; ++k) {
            QCOMPARE(bytesOf(s->stDecordCfgs.DigitChnConf[k]), bytesOf(s->stDecordCfgs.DigitChnConf[0]));
            QCOMPARE(s->stDecodeParam.iMaxDeleyTime[k], 160);
            QCOMPARE(s->stTimeSynParam.iTimeModel[k], 2);
        }
        QCOMPARE(bytesOf(s->stDecordCfgs.DigitChnConf[0]), bytesOf(b));
        QCOMPARE(LocalText::readField(s->stDecordCfgs.DigitChnConf[4].NetDecorderConf[0].ConfName),
                 QString("past the count"));
    }

    // Switching channels stores the controls of the one left.
    void switchingStoresTheChannelLeft()
    {
        // With 4 channels the list has the channels at indexes 0 to 3 and "All" at 4.
        QVERIFY(open(*record(4), -1));
        form()->comboBoxChannel->setCurrentIndex(1);
        form()->checkBoxEnable->setChecked(false);
        form()->comboBoxDecode->setCurrentIndex(5);
        form()->comboBoxChannel->setCurrentIndex(2);
        // Channel 2 shows its own state, not the one left behind by channel 1.
        QVERIFY(form()->checkBoxEnable->isChecked());
        // To "All" stores nothing of channel 2.
        form()->checkBoxEnable->setChecked(false);
        // The unchecked box belonged to channel 2 and is dropped here, which is why that channel
        // is still expected to be enabled at the end.
        form()->comboBoxChannel->setCurrentIndex(4);
        // The test leaves "All" before saving, because a save with it chosen copies channel 0 over
        // the others and would wipe out what is to be checked.
        form()->comboBoxChannel->setCurrentIndex(3);
        auto s = saved(page());
        QVERIFY(s);
        QVERIFY(!s->stDecordCfgs.DigitChnConf[1].Enable);
        QCOMPARE(s->stDecodeParam.iMaxDeleyTime[1], 320);
        QVERIFY(s->stDecordCfgs.DigitChnConf[2].Enable);
    }

    // A disabled channel: nothing of it may be edited but the switch itself.
    void enableRule()
    {
        auto r = record(4);
        r->stDecordCfgs.DigitChnConf[0].Enable = false;
        // This flag keeps the sync box disabled even in an enabled channel, which separates the
        // two reasons a control can be disabled.
        r->bShieidTimeSync = true;
        QVERIFY(open(*r, 0));
        const QList<QWidget *> channelControls{form()->checkBoxSync, form()->comboBoxDecode, form()->comboBoxMode,
                                               form()->tableViewNetConfigList, form()->toolButtonAdd,
                                               form()->toolButtonDelete, form()->checkBoxSynResolution};
        for (QWidget *w : channelControls)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(form()->checkBoxEnable->isEnabled());
        form()->checkBoxEnable->setChecked(true);
        // Enabling the channel takes effect at once, without a save. All the listed controls come
        // back except the sync box, which the record's flag still holds.
        for (QWidget *w : channelControls)
            QCOMPARE(w->isEnabled(), w != form()->checkBoxSync);
    }

    // A failed read: only Cancel, and nothing goes to the recorder.
    void failedRead()
    {
        auto r = record(4);
        r->stDecordCfgs.DigitChnConf[0].NetDecorderConf[0] = entry("10.0.0.1");
        // A good read comes first, so the controls are enabled and a row is there; only then can
        // the failed read be seen to take them away.
        QVERIFY(open(*r, 0));
        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(PageHarness::showRead(page()));
        // The element type is written out because the buttons and the table have different pointer
        // types, from which a plain braced list cannot deduce one.
        for (QWidget *w : std::initializer_list<QWidget *>{form()->toolButtonApply, form()->toolButtonOK,
                                                            form()->toolButtonAdd, form()->toolButtonDelete,
                                                            form()->tableViewNetConfigList})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(form()->toolButtonCancel->isEnabled());
        QVERIFY(!page()->requestSave());
        // Neither Add nor a double click on a row brings up the dialog.
        CRemoteChannelDlg *seen = whileDialog([] {
            // The slots are called directly, since a disabled button or table would not pass a
            // click on. This tests the guard inside the slots themselves.
            page()->onBtnAdd();
            // Works whether or not the failed read has cleared the table: with no row left, the
            // slot gets an invalid index and must cope with that too.
            page()->onDoubleClickedRow(model()->rowCount() ? model()->index(0, 1) : QModelIndex());
        });
        QVERIFY(!seen);
        // The last request is still the read, so neither the refused save nor a question about
        // abilities has gone out.
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
    }

    // Add refused at 32 rows; texts cut to their fields; a full address read
    // no further than its field.
    void badInput()
    {
        auto r = record(4);
        for (int j = 0; j < 32; ++j)
            r->stDecordCfgs.DigitChnConf[0].NetDecorderConf[j] = entry(QStringLiteral("10.0.1.%1").arg(j));
        // Fills the address to its last byte and leaves no ending zero. A reader looking for one
        // would run on into the fields behind it.
        std::memset(r->stDecordCfgs.DigitChnConf[1].NetDecorderConf[0].Address, 'A', 128);
        QVERIFY(open(*r, 0));
        QCOMPARE(model()->rowCount(), 32);
        QVERIFY(!form()->toolButtonAdd->isEnabled());
        // The disabled button would swallow a click, so the slot is called directly; it has to
        // refuse by itself, with no dialog shown.
        QVERIFY(!whileDialog([] { page()->onBtnAdd(); }));

        QVERIFY(open(*r, 1));
        QCOMPARE(column(3), QStringList({QString(128, 'A')}));

        QVERIFY(open(*record(4), 2));
        // At two bytes a character, 70 bytes have to be cut to a 64-byte field. One byte is kept
        // for the ending zero, and 63 hold 31 whole characters, or 62 bytes; a 32nd would be cut
        // in half.
        const QString name = QString(35, QChar(0x4E2D)); // 70 bytes of local text
        QVERIFY(add("10.0.0.30", [&](CRemoteChannelDlg *d) {
            d->form()->lineEditCfgName->setText(name);
            d->form()->lineEditUserName->setText(QString(80, 'u'));
        }));
        auto s = saved(page());
        QVERIFY(s);
        const Entry &e = s->stDecordCfgs.DigitChnConf[2].NetDecorderConf[0];
        QCOMPARE(LocalText::readField(e.ConfName), QString(31, QChar(0x4E2D)));
        // Bytes 62 and 63 are both zero, so no first half of a cut character is left before the
        // end.
        QCOMPARE(e.ConfName[62], '\0');
        QCOMPARE(e.ConfName[63], '\0');
        // These characters take one byte each, so 63 of the 80 fit before the ending zero.
        QCOMPARE(LocalText::readField(e.UserName), QString(63, 'u'));
        QCOMPARE(LocalText::readField(e.Address), QString("10.0.0.30"));
    }

    // In every shipped theme every control of the page lies inside it and
    // reads in full against its background, in either link mode.
    void underTheShippedStyleSheet_data() { addThemeRows(); }
    void underTheShippedStyleSheet()
    {
        QFETCH(QString, theme);
        auto r = record(4);
        r->stDecordCfgs.DigitChnConf[0].NetDecorderConf[0] = entry("192.168.100.200", "chConfig1", 4, 31);
        r->stDecordCfgs.DigitChnConf[1].NetDecorderConf[0] = entry("192.168.100.201", "chConfig1");
        // Channel 0 stays in single link and channel 1 is in multi link, so going through both
        // shows each set of mode controls once.
        r->stDecordCfgs.DigitChnConf[1].ConnType = 1;
        // Bound to the whole recorder, because the loop below switches channels and a bound
        // channel would lock the list.
        QVERIFY(open(*r, -1));
        withShippedSkin(theme, [] {
            // In the configuration window, where the operator sees it.
            CDeviceConfigWidget *w = PageHarness::window();
            w->resize(1400, 900);
            // Sizes and positions are final only once the window is on screen; measured earlier,
            // they could be those of an unfinished layout.
            QVERIFY(QTest::qWaitForWindowExposed(w));
            CDigitalChannelConfig *styled = page();
            for (int channel : {0, 1}) {
                styled->form()->comboBoxChannel->setCurrentIndex(channel);
                const QStringList bad = unreadable(styled);
                QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
                QTableView *table = styled->form()->tableViewNetConfigList;
                for (int c = 0; c < styled->model()->columnCount(); ++c) {
                    const QString text = styled->model()->item(0, c)->text();
                    // The text has to be narrower than its column, or the table would shorten it
                    // with dots. The first row is enough, as each channel has just one device.
                    QVERIFY2(table->fontMetrics().horizontalAdvance(text) < table->columnWidth(c), qPrintable(text));
                }
            }
        });
    }

    // The whole way: "Test NVR" in the program's window, "Digital Channel",
    // channel 3, a new camera chosen as the channel's single link.
    void fromTheMainWindow()
    {
        // init() has already set the harness up with its default arguments, so it is taken down
        // before being built again with others.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupSystemTools,
                                        CapabilityRules::Func_DigitalChannel, "Digital Channel");
        // A check failing inside openFromMainWindow() ends only that function. Without this test
        // the code below would go on with a page that may not be there.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->boundChannel(), -1);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(page()));
        // The recorder's answer arrives later, so the test waits for it. Nine items are the eight
        // digital channels and "All".
        QTRY_VERIFY_WITH_TIMEOUT(page()->isEnabled() && form()->comboBoxChannel->count() == 9, PageHarness::kWaitMs);
        QCOMPARE(form()->comboBoxChannel->currentText(), QString("All"));
        // With no analog channels, item "3" is digital channel index 2, which is the block checked
        // after the save.
        form()->comboBoxChannel->setCurrentIndex(form()->comboBoxChannel->findText("3"));
        QCOMPARE(column(0), QStringList({"1"}));
        QVERIFY(add("10.0.0.20"));
        QCOMPARE(model()->rowCount(), 2);
        clickCheck(1);
        QCOMPARE(checks(), (QList<bool>{false, true}));
        // The spy is set up before the click, so a result that comes quickly is not missed.
        QSignalSpy results(w, &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(form()->toolButtonApply, Qt::LeftButton);
        QVERIFY(results.wait(PageHarness::kWaitMs));
        QCOMPARE(results.first().at(1).toInt(), 1);
        auto s = stored();
        const tagKestrin_NetDigitChnConfig &b = s->stDecordCfgs.DigitChnConf[2];
        QCOMPARE(LocalText::readField(b.NetDecorderConf[1].Address), QString("10.0.0.20"));
        // The suggested name counts on: the channel already has one device, so the second gets
        // "chConfig2".
        QCOMPARE(LocalText::readField(b.NetDecorderConf[1].ConfName), QString("chConfig2"));
        // Row 1 was checked, which is stored counted from one as 2.
        QCOMPARE(b.SingleConnId, 2u);

        // Reads the record back from the recorder, so the row and check below come from what was
        // stored and not from what the page still held. The channel is chosen again so as not to
        // depend on the one the read leaves chosen.
        QVERIFY(PageHarness::showRead(page()));
        form()->comboBoxChannel->setCurrentIndex(form()->comboBoxChannel->findText("3"));
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(checks(), (QList<bool>{false, true}));
    }
};

ZORVIK_TEST(tst_CDigitalChannelConfig)

} // namespace tst_cdigitalchannelconfig_cpp
#include "tst_cdigitalchannelconfig.moc"
