// The lower half of the remote channel dialog: the recorder's search of its
// network in both formats, the result table, a found device taken into the
// entry, and a found device's new address through the "Net Set" dialog.
// Answers come from the simulated recorder, or, where a test needs records
// no catalogue holds, from the test standing in for the library: the
// recorder's own answer is dropped and the test writes the request's buffer
// and reports it through the gateway as the library does.
#include "digitalchannelfixture.h"
#include "testregistry.h"

#include "core/answerbuffers.h"
#include "core/cgloballogic.h"
#include "core/testseam.h"
#include "devconfig/channels/cremotenetsetdlg.h"
#include "records/netsearch.h"
#include "shell/cloadingtableview.h"
#include "shell/cmyipaddredit.h"
#include "shell/fancymessagebox.h"
#include "ui_cremotechanneldlg.h"
#include "ui_cremotenetsetdlg.h"
#include "ui_cdigitalchannelconfig.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace tst_remotechannelsearch_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::DigitalChannels;

namespace {

constexpr int kSearchType = 65;
constexpr int kSetIPType = 66;
// The two search formats are told apart by buffer size: 143364 bytes for the list, 72000 for the
// older one, which is 500 records of 144 bytes.
constexpr int kListSize = int(sizeof(tagKestrin_NetDevList));
constexpr int kOlderSize = kKestrinNetSearchBytes;

// The first octet goes to c[0]. Missing or non-numeric parts become 0, and fewer than four parts
// are accepted.
Kestrin_IPAddress ip(const QString &text)
{
    Kestrin_IPAddress a{};
    const QStringList parts = text.split('.');
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        a.c[i] = uint8_t(parts[i].toInt());
    return a;
}

// A found device in the list format. The whole struct is zeroed first, so unset fields and padding
// have known bytes. `mode` becomes MonMode, the value by which a clicked row picks its protocol.
tagKestrin_NetworkCommon_V2 device(const char *name, const QString &address, int mode, int port = 37777)
{
    tagKestrin_NetworkCommon_V2 d;
    std::memset(static_cast<void *>(&d), 0, sizeof d);
    std::strncpy(d.HostName, name, sizeof d.HostName);
    d.HostIP = ip(address);
    d.Submask = ip("255.255.255.0");
    d.TCPPort = port;
    d.MonMode = mode;
    std::strncpy(d.sMac, "00:11:22:33:44:55", sizeof d.sMac);
    std::strncpy(d.sSn, "SN1", sizeof d.sSn);
    return d;
}

// A found device in the older format with just name, address and port set; everything else stays
// zero.
tagKestrin_NetworkCommon older(const char *name, const QString &address)
{
    tagKestrin_NetworkCommon n;
    std::memset(static_cast<void *>(&n), 0, sizeof n);
    std::strncpy(n.HostName, name, sizeof n.HostName);
    n.HostIP = ip(address);
    n.TCPPort = 34567;
    return n;
}

// Fills every slot whatever `count` says, so a test can claim a wrong count and see which rows the
// dialog really takes. Without devices the last octet is the slot number modulo 250, so slot 255
// ends in 5 again; given devices are repeated in turn. The list is on the heap because of its
// size.
QByteArray listOf(int count, const QList<tagKestrin_NetworkCommon_V2> &devices)
{
    auto list = std::make_unique<tagKestrin_NetDevList>();
    std::memset(static_cast<void *>(list.get()), 0, sizeof *list);
    list->vNetDevNum = count;
    for (int i = 0; i < kKestrinNetDevListSlots; ++i)
        list->vNetDevList[i] = devices.isEmpty() ? device("cam", QStringLiteral("10.1.0.%1").arg(i % 250), 0)
                                                 : devices[i % devices.size()];
    return bytesOf(*list);
}

// The texts of one column from top to bottom; each row must have an item in that column.
QStringList columnOf(const QStandardItemModel *m, int c)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->item(r, c)->text();
    return out;
}

// The message box is one shared instance and keeps its last text, which is why init() empties it.
QString notice()
{
    return FancyMessageBox::Instance()->text();
}

} // namespace

// Most tests seed the recorder's abilities with openWith() and then act inside run(), whose
// callback works on the dialog while exec() holds the caller. The dialog allocates the search
// buffer, shows it as pendingSearch() until the search ends, and keeps the result table disabled
// meanwhile, so the table's state serves as the signal that a search is over. Simulator results,
// dropped answers and the time limit outlive a test and are reset in cleanup().
class tst_RemoteChannelSearch : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CRemoteChannelDlg *dialog() { return page()->remoteChannelDialog(); }

    // The abilities are seeded before the page opens, so they are in place when the dialog asks
    // for them; if seeding fails the page is not opened.
    bool openWith(const tagKestrin_Digital_RemoteChannelConfig &a)
    {
        return m_h.seed(kRemoteType, -1, a) && m_h.open(page(), 0);
    }
    // A run of the dialog for a new entry (or `edited`).
    int run(const std::function<void(CRemoteChannelDlg *)> &inside, const Entry *edited = nullptr)
    {
        // Stays -1 if exec() never returned a result, which differs from both Rejected (0) and
        // Accepted (1).
        int result = -1;
        whileDialog(
            [&] {
                // Runs before each exec(): a null `edited` means a new entry, and this call makes
                // the dialog read the abilities that waitForAbilities() waits for. If they do not
                // come, the check leaves the callback and `inside` is skipped.
                dialog()->setDigitalInfo(edited, 0, 0, m_h.device(), 0);
                result = dialog()->exec();
            },
            [&](CRemoteChannelDlg *d) {
                QVERIFY(waitForAbilities(d));
                inside(d);
            });
        return result;
    }
    // Searches with the search item `item` and waits for the recorder's answer.
    static bool search(CRemoteChannelDlg *d, const QString &item = "All")
    {
        QComboBox *box = d->form()->comboBoxProtocol1;
        box->setCurrentIndex(box->findText(item));
        QTest::mouseClick(d->form()->toolButtonSearch, Qt::LeftButton);
        // An enabled table means that the search has ended, not that it succeeded: a failed one
        // enables it too. Callers therefore look at the rows as well.
        return QTest::qWaitFor([d] { return d->form()->tableViewDevice->isEnabled(); }, PageHarness::kWaitMs);
    }
    // Searches, but the recorder's answer is lost: the test answers in its
    // place with `bytes` (within the request's buffer), the size `size`
    // and result `result`, as the library reports an answer.
    void searchAnsweredBy(CRemoteChannelDlg *d, const QByteArray &bytes, int size, int result = 1)
    {
        // Armed before the click so that exactly this request loses its answer and its buffer
        // stays pending for the test to fill.
        KestrinSim_DropAnswers("GetDeviceConfig", 1);
        QTest::mouseClick(d->form()->toolButtonSearch, Qt::LeftButton);
        char *buffer = d->pendingSearch();
        QVERIFY(buffer);
        QVERIFY(!d->form()->tableViewDevice->isEnabled());
        QByteArray sent;
        PageHarness::lastSent(m_h.device(), &sent);
        // The request's own text tells which format the dialog chose. The copy is cut to that
        // buffer's size, so a test may claim any `size` without writing past the end; the claim
        // travels only as a number in the signal.
        const int room = sent.endsWith("size=72000") ? kOlderSize : kListSize;
        std::memcpy(buffer, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), room)));
        // The answer repeats the channel of its request: 0 for the older format, which names the
        // edited channel, and -1 for the list.
        const int channel = room == kOlderSize ? 0 : -1;
        CAnswerBuffers::answer(buffer, [&] {
            emit CGlobalLogic::Instance()->deviceConfigUpdated(m_h.device(), channel, kSearchType, buffer, size,
                                                               result);
        });
        // Lets queued deliveries reach the dialog before the caller looks at the table.
        QCoreApplication::processEvents();
    }
    // Clicks row `row` of the result table.
    static void clickRow(CRemoteChannelDlg *d, int row)
    {
        QTableView *t = d->form()->tableViewDevice;
        const QModelIndex at = d->deviceModel()->index(row, 1);
        // A row scrolled out of sight has its rectangle outside the viewport, and the click would
        // miss it. The click goes to the viewport because that is the widget that receives an item
        // view's mouse events.
        t->scrollTo(at);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(at).center());
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        // A text left by an earlier test would end the waits for a notice at once.
        FancyMessageBox::Instance()->setText(QString());
    }
    void cleanup()
    {
        // The second argument picks the direction: 0 for reading a record, 1 for writing it. So
        // the search is reset on its read side and the address change on its write side, both to
        // result 1, success.
        KestrinSim_SetConfigResult(kSearchType, 0, 1);
        KestrinSim_SetConfigResult(kSetIPType, 1, 1);
        KestrinSim_DropAnswers("GetDeviceConfig", 0);
        KestrinSim_ForceResult("GetDeviceConfig", 0, 0);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        m_h.tearDown();
    }

    // Each search item sends its code; the recorder lists the catalogue's
    // LAN devices of that protocol ("Test IPC" is its own protocol, "Hidden
    // IPC" is not on its LAN).  The table is disabled until the answer.
    void listSearch_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("KORVA") << "KORVA" << 129 << QStringList{"Test IPC"};
        // Codes appear in decimal in the request, so this row expects subtype=65534, MAC 65535 and
        // All 65536.
        QTest::newRow("ONVIF") << "ONVIF" << 0xfffe << QStringList{};
        QTest::newRow("MAC") << "MAC" << 0xffff << QStringList{};
        QTest::newRow("All") << "All" << 0x10000 << QStringList{"Test IPC"};
    }
    void listSearch()
    {
        QFETCH(QString, item);
        QFETCH(int, code);
        QFETCH(QStringList, names);
        QVERIFY(openWith(abilities("V5", true, true)));
        run([&](CRemoteChannelDlg *d) {
            QComboBox *box = d->form()->comboBoxProtocol1;
            box->setCurrentIndex(box->findText(item));
            // Created before the click so that it catches both changes, the search starting and
            // its end; hence the two signals expected below.
            QSignalSpy state(d, &CRemoteChannelDlg::searchStateChanged);
            QTest::mouseClick(d->form()->toolButtonSearch, Qt::LeftButton);
            QVERIFY(!d->form()->tableViewDevice->isEnabled());
            QByteArray sent;
            QCOMPARE(PageHarness::lastSent(m_h.device(), &sent), QString("GetDeviceConfig"));
            QCOMPARE(sent, QStringLiteral("channel=-1;type=65;subtype=%1;size=143364").arg(code).toLatin1());
            QTRY_VERIFY_WITH_TIMEOUT(d->form()->tableViewDevice->isEnabled(), PageHarness::kWaitMs);
            QCOMPARE(state.size(), 2);
            QCOMPARE(columnOf(d->deviceModel(), 1), names);
            if (names.isEmpty())
                return;
            QStringList row;
            // The columns are row number, name, MAC address, IP address, port and serial number.
            for (int c = 0; c < 6; ++c)
                row << d->deviceModel()->item(0, c)->text();
            QCOMPARE(row, QStringList({"1", "Test IPC", "00:12:aa:bb:cc:dd", "10.0.0.20", "34567", "TESTSN0001"}));
            QCOMPARE(d->deviceModel()->item(0, 3)->textAlignment(), Qt::AlignCenter);
        });
    }

    // What a list answer shows, whatever it claims.
    void listAnswer_data()
    {
        // The rows shown are the claimed count held within 0 and the 256 slots of the list: -4
        // gives none and 1000 gives 256. A claimed size of ten lists adds no row.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rows");
        QTest::newRow("three of five") << 3 << kListSize << 3;
        QTest::newRow("none") << 0 << kListSize << 0;
        QTest::newRow("negative count") << -4 << kListSize << 0;
        QTest::newRow("count past the list") << 1000 << kListSize << 256;
        QTest::newRow("size past the buffer") << 2 << 10 * kListSize << 2;
    }
    void listAnswer()
    {
        QFETCH(int, count);
        QFETCH(int, size);
        QFETCH(int, rows);
        QVERIFY(openWith(abilities("V5")));
        run([&](CRemoteChannelDlg *d) {
            // All slots hold a device, so a row taken beyond the expected number would show up in
            // the count.
            searchAnsweredBy(d, listOf(count, {}), size);
            QVERIFY(d->form()->tableViewDevice->isEnabled());
            QCOMPARE(d->deviceModel()->rowCount(), rows);
            QStringList numbers;
            for (int r = 1; r <= rows; ++r)
                numbers << QString::number(r);
            QCOMPARE(columnOf(d->deviceModel(), 0), numbers);
        });
    }

    // Texts of found devices never run past their fields.
    void unterminatedTexts()
    {
        QVERIFY(openWith(abilities("V5")));
        tagKestrin_NetworkCommon_V2 d = device("", "10.1.0.1", 0);
        // Each field is filled to its last byte with no terminator. The texts must stop at the
        // field's length, 64 for the name and 32 for MAC and serial, instead of running on into
        // the next field.
        std::memset(d.HostName, 'n', sizeof d.HostName);
        std::memset(d.sMac, 'm', sizeof d.sMac);
        std::memset(d.sSn, 's', sizeof d.sSn);
        run([&](CRemoteChannelDlg *dlg) {
            searchAnsweredBy(dlg, listOf(1, {d}), kListSize);
            QCOMPARE(dlg->deviceModel()->item(0, 1)->text(), QString(64, 'n'));
            QCOMPARE(dlg->deviceModel()->item(0, 2)->text(), QString(32, 'm'));
            QCOMPARE(dlg->deviceModel()->item(0, 5)->text(), QString(32, 's'));
        });
    }

    // The older format names the edited channel; its records are listed by
    // their address as a signed number, the later of equal addresses kept.
    void olderFormat_data()
    {
        // The unwritten slots of the buffer are zero and share the all-zero address, so together
        // they leave a single row with an empty name.
        QTest::addColumn<QList<QByteArray>>("records");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("same address twice")
            << QList<QByteArray>{bytesOf(older("first", "192.168.1.20")), bytesOf(older("second", "192.168.1.20"))}
            << QStringList{"0.0.0.0", "192.168.1.20"} << QStringList{"", "second"};
        // The address bytes are read as a little-endian signed number, so the last octet weighs
        // most. The address ending in 200 becomes 0xC800000A, which is -939524086 and sorts before
        // zero; the one ending in 20 becomes 0x1400000A, 335544330, and sorts after it.
        QTest::newRow("last octet first")
            << QList<QByteArray>{bytesOf(older("a", "10.0.0.20")), QByteArray(144, '\0'),
                                 bytesOf(older("b", "10.0.0.200"))}
            << QStringList{"10.0.0.200", "0.0.0.0", "10.0.0.20"} << QStringList{"b", "", "a"};
    }
    void olderFormat()
    {
        QFETCH(QList<QByteArray>, records);
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, names);
        auto a = abilities("V5");
        // Without this ability the dialog sends the older request of 72000 bytes.
        a.bLocalSeachSupport = false;
        QVERIFY(openWith(a));
        QByteArray answer;
        // Records lie back to back, 144 bytes each, as in the request's buffer.
        for (const QByteArray &r : records)
            answer += r;
        run([&](CRemoteChannelDlg *d) {
            // The answer reports the size -1, and the rows are still expected from the buffer.
            searchAnsweredBy(d, answer, -1);
            QCOMPARE(columnOf(d->deviceModel(), 3), addresses);
            QCOMPARE(columnOf(d->deviceModel(), 1), names);
            QCOMPARE(columnOf(d->deviceModel(), 5), QStringList(addresses.size(), QString()));
        });
    }

    // The simulated recorder answers the older request with its records and
    // the older size; the request names the channel being edited.
    void olderFormatFromTheRecorder()
    {
        auto a = abilities("V5");
        a.bLocalSeachSupport = false;
        QVERIFY(openWith(a));
        run([&](CRemoteChannelDlg *d) {
            QVERIFY(search(d));
            QByteArray sent;
            PageHarness::lastSent(m_h.device(), &sent);
            QCOMPARE(sent, QByteArray("channel=0;type=65;subtype=-1;size=72000"));
            QCOMPARE(columnOf(d->deviceModel(), 3), QStringList({"0.0.0.0", "10.0.0.20"}));
            QCOMPARE(columnOf(d->deviceModel(), 1), QStringList({"", "Test IPC"}));
            // Row 0 is the blank all-zero record, which sorts first, so the found device is in row
            // 1.
            clickRow(d, 1);
            QCOMPARE(d->form()->lineEditIPAddress->text(), QString("10.0.0.20"));
            QCOMPARE(d->form()->lineEditPortNum->text(), QString("34567"));
            QVERIFY(d->form()->toolButtonNetCommonConfig->isEnabled());
        });
    }

    // A row click takes the device into the entry by its protocol.
    void rowClick_data()
    {
        // Modes 1 and 128 give ONVIF, 2 gives MAC, and 0 as well as the unknown 7 give the
        // recorder's own protocol. With NAT the entry becomes protocol 3 whatever the mode. The
        // address change depends on the mode alone: 0 and 2 allow it, 1, 7 and 128 do not.
        QTest::addColumn<bool>("mac");
        QTest::addColumn<bool>("nat");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("netConfig");
        QTest::newRow("own protocol") << false << false << 0 << 0 << "IPAddress" << "192.168.1.30" << true;
        QTest::newRow("ONVIF") << false << false << 1 << 1 << "IPAddress" << "192.168.1.30" << false;
        QTest::newRow("ONVIF by default") << false << false << 128 << 1 << "IPAddress" << "192.168.1.30" << false;
        // For MAC the address editor is left with nothing but its dots.
        QTest::newRow("MAC") << true << false << 2 << 2 << "MACAddress" << "..." << true;
        QTest::newRow("unknown mode") << false << false << 7 << 0 << "IPAddress" << "192.168.1.30" << false;
        QTest::newRow("NAT, own") << true << true << 0 << 3 << "SeriesID" << "192.168.1.30" << true;
        QTest::newRow("NAT, ONVIF") << true << true << 1 << 3 << "SeriesID" << "192.168.1.30" << false;
        QTest::newRow("NAT, MAC") << true << true << 2 << 3 << "SeriesID" << "192.168.1.30" << true;
        QTest::newRow("NAT, ONVIF default") << true << true << 128 << 3 << "SeriesID" << "192.168.1.30" << false;
    }
    void rowClick()
    {
        QFETCH(bool, mac);
        QFETCH(bool, nat);
        QFETCH(int, mode);
        QFETCH(int, protocol);
        QFETCH(QString, label);
        QFETCH(QString, address);
        QFETCH(bool, netConfig);
        QVERIFY(openWith(abilities("V5", true, mac, nat)));
        run([&](CRemoteChannelDlg *d) {
            const Ui::CRemoteChannelDlg *f = d->form();
            searchAnsweredBy(d, listOf(1, {device("cam", "192.168.1.30", mode)}), kListSize);
            clickRow(d, 0);
            QCOMPARE(f->comboBoxProtocol->currentData().toInt(), protocol);
            QCOMPARE(f->labelIPAddress->text(), label);
            QCOMPARE(f->lineEditIPAddress->text(), address);
            QCOMPARE(f->lineEditPortNum->text(), QString("37777"));
            QCOMPARE(f->toolButtonNetCommonConfig->isEnabled(), netConfig);
            // The NAT rows end on protocol 3, where the table and the Search button are expected
            // to be hidden.
            QCOMPARE(f->tableViewDevice->isVisibleTo(d), !nat);
            QCOMPARE(f->toolButtonSearch->isVisibleTo(d), !nat);
        });
    }

    // A search and a click, then Cancel: the page's record is as it was;
    // with OK only the new entry's bytes change.
    void pageRecord()
    {
        QVERIFY(m_h.seed(kType, -1, *record(4)));
        QVERIFY(openWith(abilities("V5")));
        // The page is saved once untouched, so the baseline is what the page itself writes and
        // later differences come from the dialog alone.
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray before = m_h.stored(kType, -1, int(sizeof(Record)));
        // Cancel goes first because it must leave the record as it was; OK adds an entry and would
        // spoil the baseline for it.
        for (bool ok : {false, true}) {
            // Counted before Add: with n entries present, the new one goes into slot n, counting
            // from 0.
            const int n = page()->model()->rowCount();
            whileDialog([] { QTest::mouseClick(page()->form()->toolButtonAdd, Qt::LeftButton); },
                        [&](CRemoteChannelDlg *d) {
                            QVERIFY(waitForAbilities(d));
                            QVERIFY(search(d));
                            clickRow(d, 0);
                            QTest::mouseClick(ok ? d->form()->toolButtonOk : d->form()->toolButtonCancel,
                                              Qt::LeftButton);
                        });
            QCOMPARE(PageHarness::save(page()), 1);
            const QByteArray after = m_h.stored(kType, -1, int(sizeof(Record)));
            if (!ok) {
                QCOMPARE(changedOutside(before, after), QString());
                continue;
            }
            // The first entry's offset plus n entries; only this one slot may differ from the
            // baseline.
            const int at = int(offsetof(Record, stDecordCfgs.DigitChnConf[0].NetDecorderConf))
                + n * int(sizeof(Entry));
            QCOMPARE(changedOutside(before, after, {{at, int(sizeof(Entry))}}), QString());
            const Entry e = recordOf<Entry>(after.mid(at, int(sizeof(Entry))));
            QCOMPARE(LocalText::readField(e.Address), QString("10.0.0.20"));
            QCOMPARE(e.Port, 34567);
        }
    }

    // A failed search: no row, the table waits for the next answer, nothing
    // else is asked.
    void failedSearch()
    {
        QVERIFY(openWith(abilities("V5")));
        run([&](CRemoteChannelDlg *d) {
            // The simulator answers the next searches with -3, which the dialog reports as
            // "Offline".
            KestrinSim_SetConfigResult(kSearchType, 0, -3);
            QSignalSpy failed(PageHarness::window(), &CDeviceConfigWidget::notifyUpdateConfigResult);
            QTest::mouseClick(d->form()->toolButtonSearch, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), PageHarness::kWaitMs);
            QCOMPARE(failed.first().at(0).toInt(), kSearchType);
            QCOMPARE(d->deviceModel()->rowCount(), 0);
            // The failure is told and the list is not left waiting.
            QVERIFY(d->form()->tableViewDevice->isEnabled());
            // No pending buffer means the failed search has been given up and a new one can start.
            QVERIFY(!d->pendingSearch());
            QCOMPARE(FancyMessageBox::Instance()->text(), QStringLiteral("Search Get Config Offline"));
            QByteArray sent;
            // The last command is still the search itself, so the failure set off no further
            // request.
            QCOMPARE(PageHarness::lastSent(m_h.device(), &sent), QString("GetDeviceConfig"));
            QVERIFY(sent.contains("type=65"));
            // Searching again in the same open dialog shows that the failure left nothing behind
            // that blocks it.
            KestrinSim_SetConfigResult(kSearchType, 0, 1);
            QVERIFY(search(d));
            QCOMPARE(d->deviceModel()->rowCount(), 1);
        });
    }

    // The record read and the search get no answer, or the library refuses
    // them: each ends within the window's time limit with its failure told,
    // and the list is not left waiting.
    void unansweredReads_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("no answer") << false;
        QTest::newRow("refused") << true;
    }
    void unansweredReads()
    {
        QFETCH(bool, refused);
        QVERIFY(m_h.seed(kRemoteType, -1, abilities("V5")) && m_h.open(page(), 0));
        // Set after the page has opened, so that only the dialog's own reads run under the 200 ms
        // limit.
        CDeviceConfigWidget::setAnswerTimeoutMs(200);
        // Affects a single request, so it is called once before the ability read and again before
        // the search. A refusal makes the call itself fail with -3; a dropped answer leaves the
        // request to run into the time limit.
        const auto withhold = [refused] {
            if (refused)
                KestrinSim_ForceResult("GetDeviceConfig", -3, 1);
            else
                KestrinSim_DropAnswers("GetDeviceConfig", 1);
        };
        const QString reason = refused ? QStringLiteral("Offline") : QStringLiteral("Timeout");
        QString opened, searched;
        bool okDisabled = false, listEnabled = false;
        // run() is not used here because it waits for the abilities, which never arrive in this
        // test.
        whileDialog(
            [&] {
                withhold();
                dialog()->setDigitalInfo(nullptr, 0, 0, m_h.device(), 0);
                dialog()->exec();
            },
            [&](CRemoteChannelDlg *d) {
                QTRY_VERIFY_WITH_TIMEOUT(!FancyMessageBox::Instance()->text().isEmpty(), PageHarness::kWaitMs);
                opened = FancyMessageBox::Instance()->text();
                okDisabled = !d->form()->toolButtonOk->isEnabled();
                // Emptied so that the next wait ends on the search's own notice and not on that of
                // the ability read.
                FancyMessageBox::Instance()->setText(QString());
                withhold();
                QComboBox *box = d->form()->comboBoxProtocol1;
                box->setCurrentIndex(box->findText(QStringLiteral("All")));
                QTest::mouseClick(d->form()->toolButtonSearch, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(!FancyMessageBox::Instance()->text().isEmpty(), PageHarness::kWaitMs);
                searched = FancyMessageBox::Instance()->text();
                listEnabled = d->form()->tableViewDevice->isEnabled() && !d->pendingSearch();
                d->reject();
            });
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_ForceResult("GetDeviceConfig", 0, 0);
        QCOMPARE(opened, QStringLiteral("Remote Channel Config Get Config ") + reason);
        QVERIFY(okDisabled); // nothing to save without the recorder's abilities
        QCOMPARE(searched, QStringLiteral("Search Get Config ") + reason);
        QVERIFY(listEnabled);
    }

    // Only this dialog's own search is taken: an answer in another buffer,
    // or an earlier search's answer after a new one, changes nothing.
    void foreignAnswers()
    {
        QVERIFY(openWith(abilities("V5")));
        run([&](CRemoteChannelDlg *d) {
            QByteArray other = listOf(2, {});
            // Device, channel, type, size and result all fit a real answer, so the buffer's
            // address is the only thing that marks it as foreign. Note the order of the last two
            // arguments: 1 comes before the size here, while deviceConfigUpdated takes the size
            // first.
            emit page()->updateDigRemoteChannelSearchDevice(m_h.device(), -1, kSearchType, other.data(), 1,
                                                            kListSize);
            QCOMPARE(d->deviceModel()->rowCount(), 0);
            KestrinSim_DropAnswers("GetDeviceConfig", 1);
            QTest::mouseClick(d->form()->toolButtonSearch, Qt::LeftButton);
            char *first = d->pendingSearch();
            QVERIFY(search(d)); // the second search is answered
            QCOMPARE(d->deviceModel()->rowCount(), 1);
            // Only tested for null and never read, since the second search has taken its place by
            // now.
            QVERIFY(first);
        });
    }

    // The address change of a clicked device, through the recorder: success
    // shows the new address; the device answers there from then on.  A
    // refused change keeps the dialog's records.
    void addressChange()
    {
        QVERIFY(openWith(abilities("V5")));
        run([&](CRemoteChannelDlg *d) {
            QVERIFY(search(d));
            clickRow(d, 0);
            QStringList shown;
            // The non-null result shows that the "Net Set" dialog did open; otherwise the checks
            // in the callback would have been skipped in silence.
            QCOMPARE(whileModal<CRemoteNetSetDlg>(
                         [&] { QTest::mouseClick(d->form()->toolButtonNetCommonConfig, Qt::LeftButton); },
                         [&](CRemoteNetSetDlg *n) {
                             shown << n->form()->lineEditIPAddress->text() << n->form()->lineEditNetMask->text();
                             QCOMPARE(n->m_NetComm.MonMode, 0);
                             // Makes the simulator refuse the next address changes with -5, armed
                             // while the dialog is open and before OK sends one.
                             KestrinSim_SetConfigResult(kSetIPType, 1, -5);
                             n->form()->lineEditIPAddress->setText("10.0.0.21");
                             n->form()->lineEditUserName->setText("admin");
                             QTest::mouseClick(n->form()->toolButtonOK, Qt::LeftButton);
                         }) != nullptr,
                     true);
            QCOMPARE(shown, QStringList({"10.0.0.20", "255.255.255.0"}));
            QByteArray sent;
            QCOMPARE(PageHarness::lastSent(m_h.device(), &sent), QString("SetDeviceConfig"));
            const auto rec = recordOf<tagKestrin_IPSetConfig>(sent);
            QCOMPARE(sent.size(), 220);
            QCOMPARE(rec.ch, 0);
            // A device taken from the search goes out as kind 0, a typed address as kind 3 (see
            // typedAddressChange()).
            QCOMPARE(rec.devtype, 0);
            QCOMPARE(LocalText::readField(rec.netcfg.sMac), QString("00:12:aa:bb:cc:dd"));
            QCOMPARE(LocalText::readField(rec.netcfg.HostName), QString("Test IPC"));
            // The records below are looked at only after this notice, because the refusal arrives
            // some time after OK.
            QTRY_COMPARE_WITH_TIMEOUT(notice(), QString("Modify Device IP failed!"), PageHarness::kWaitMs);
            // Refused: what the dialog keeps is what it kept before.
            QCOMPARE(bytesOf(d->keptNetwork()), QByteArray(144, '\0'));
            // The request that was sent is remembered separately, so it holds the new address even
            // though the change was refused.
            QCOMPARE(bytesOf(d->lastAddressChange().netcfg), bytesOf(rec.netcfg));
            QCOMPARE(d->deviceModel()->item(0, 3)->text(), QString("10.0.0.20"));

            KestrinSim_SetConfigResult(kSetIPType, 1, 1);
            whileModal<CRemoteNetSetDlg>(
                [&] { QTest::mouseClick(d->form()->toolButtonNetCommonConfig, Qt::LeftButton); },
                [&](CRemoteNetSetDlg *n) {
                    n->form()->lineEditIPAddress->setText("10.0.0.21");
                    QTest::mouseClick(n->form()->toolButtonOK, Qt::LeftButton);
                });
            QTRY_COMPARE_WITH_TIMEOUT(notice(), QString("Modify Device IP Success!"), PageHarness::kWaitMs);
            // On success the table row, the entry's address field and the kept network record all
            // move to the new address.
            QCOMPARE(d->deviceModel()->item(0, 3)->text(), QString("10.0.0.21"));
            QCOMPARE(d->form()->lineEditIPAddress->text(), QString("10.0.0.21"));
            QCOMPARE(dottedOf(d->keptNetwork().HostIP), QString("10.0.0.21"));
            // A fresh search asks the recorder again, which shows that the device itself has moved
            // and not just the text in the table.
            QVERIFY(search(d));
            QCOMPARE(columnOf(d->deviceModel(), 3), QStringList({"10.0.0.21"}));
        });
    }

    // A device slower than the limit: the first change is answered after
    // its limit (told not answered, the row unchanged) and the operator
    // changes the address again at once, which the device refuses.  The
    // late answer is the first change's, not the second's: the second is
    // told its refusal, never success, and the row keeps the address the
    // device was found at.
    void lateChangeThenARefusedOne()
    {
        QVERIFY(openWith(abilities("V5")));
        constexpr int kLimitMs = 300;
        CDeviceConfigWidget::setAnswerTimeoutMs(kLimitMs);
        // Collects each notice in a list. The message box keeps the latest text only, so a success
        // shown in between could go unnoticed there.
        TestSeam::recordNotices(true);
        // Undoes both settings even when a failed check leaves the test early; cleanup() does not
        // reset these two.
        const auto guard = qScopeGuard([] {
            TestSeam::recordNotices(false);
            KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        });
        // Opens "Net Set" for the clicked device, enters address and user and presses OK. It
        // returns when that dialog has closed, with the recorder's answer possibly still to come.
        const auto change = [](CRemoteChannelDlg *d, const QString &address, const QString &user) {
            whileModal<CRemoteNetSetDlg>(
                [&] { QTest::mouseClick(d->form()->toolButtonNetCommonConfig, Qt::LeftButton); },
                [&](CRemoteNetSetDlg *n) {
                    n->form()->lineEditIPAddress->setText(address);
                    n->form()->lineEditUserName->setText(user);
                    QTest::mouseClick(n->form()->toolButtonOK, Qt::LeftButton);
                });
        };
        const auto saidSuccess = [] {
            const QStringList all = TestSeam::recordedNotices();
            return std::any_of(all.cbegin(), all.cend(), [](const QString &n) { return n.contains("Success"); });
        };
        run([&](CRemoteChannelDlg *d) {
            QVERIFY(search(d));
            clickRow(d, 0);
            QToolButton *modify = d->form()->toolButtonNetCommonConfig;
            // 300 * 3 / 2 = 450 ms, so the answer comes about 150 ms after the limit has already
            // ended the change.
            KestrinSim_SetAnswerDelay("SetDeviceConfig", kLimitMs * 3 / 2);
            change(d, "10.0.0.21", "admin");
            // Busy until it ends.
            QVERIFY(!modify->isEnabled());
            // The whole list is compared, so exactly one notice may have been shown by now.
            QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{"Modify Device IP failed! Timeout"},
                                      kLimitMs + PageHarness::kWaitMs);
            QVERIFY(modify->isEnabled());
            QCOMPARE(d->deviceModel()->item(0, 3)->text(), QString("10.0.0.20"));

            // Pressed again at once, while the first one's answer is still
            // on its way; the device turns the second down (a wrong login).
            KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
            change(d, "10.0.0.22", "guest");
            QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices().size(), 2, 3 * kLimitMs + PageHarness::kWaitMs);
            // The second notice alone does not end the test: no request may be waiting, the
            // simulator must be idle and queued events must be delivered. Only then has the late
            // answer had its chance to show a false success.
            QTRY_COMPARE_WITH_TIMEOUT(CGlobalLogic::Instance()->requests()->waitingCount(), 0, PageHarness::kWaitMs);
            QVERIFY(KestrinSim_WaitIdle(PageHarness::kWaitMs) == 1);
            QCoreApplication::processEvents();
            const QStringList all = TestSeam::recordedNotices();
            QVERIFY2(!saidSuccess(), qPrintable(all.join(" | ")));
            QCOMPARE(all.size(), 2);
            QVERIFY2(all.at(1).startsWith("Modify Device IP failed!"), qPrintable(all.join(" | ")));
            QCOMPARE(d->deviceModel()->item(0, 3)->text(), QString("10.0.0.20"));
            QCOMPARE(d->form()->lineEditIPAddress->text(), QString("10.0.0.20"));
            // Neither change was accepted, so the kept record is still the 144 zero bytes it began
            // with.
            QCOMPARE(bytesOf(d->keptNetwork()), QByteArray(144, '\0'));
            QVERIFY(modify->isEnabled());
        });
    }

    // A wrong login is the device's refusal.
    void wrongLogin()
    {
        QVERIFY(openWith(abilities("V5")));
        run([&](CRemoteChannelDlg *d) {
            QVERIFY(search(d));
            clickRow(d, 0);
            whileModal<CRemoteNetSetDlg>(
                [&] { QTest::mouseClick(d->form()->toolButtonNetCommonConfig, Qt::LeftButton); },
                [&](CRemoteNetSetDlg *n) {
                    n->form()->lineEditIPAddress->setText("10.0.0.22");
                    // The simulated device accepts "admin" in the tests above and turns "guest"
                    // down.
                    n->form()->lineEditUserName->setText("guest");
                    QTest::mouseClick(n->form()->toolButtonOK, Qt::LeftButton);
                });
            QTRY_COMPARE_WITH_TIMEOUT(notice(), QString("Modify Device IP failed!"), PageHarness::kWaitMs);
            // Searched again to show that the device still answers at its old address.
            QVERIFY(search(d));
            QCOMPARE(columnOf(d->deviceModel(), 3), QStringList({"10.0.0.20"}));
        });
    }

    // An existing entry whose address is still shown (the clicked device is
    // the entry's own): the typed form with the recorder's mask and
    // gateway, sent as device kind 3 with the default ports.
    void typedAddressChange()
    {
        QVERIFY(openWith(abilities("V5")));
        // The entry has the same address as the device the search finds, so clicking that row
        // leaves the entry's address unchanged and the dialog takes the typed form.
        const Entry e = entry("10.0.0.20");
        run(
            [&](CRemoteChannelDlg *d) {
                QVERIFY(search(d));
                clickRow(d, 0);
                bool typed = false;
                whileModal<CRemoteNetSetDlg>(
                    [&] { QTest::mouseClick(d->form()->toolButtonNetCommonConfig, Qt::LeftButton); },
                    [&](CRemoteNetSetDlg *n) {
                        // Noted inside and checked after the dialog has closed; m_bSearch is false
                        // for the typed form.
                        typed = !n->m_bSearch;
                        QCOMPARE(n->form()->lineEditIPAddress->text(), QString("10.0.0.20"));
                        n->form()->lineEditIPAddress->setText("10.0.0.23");
                        QTest::mouseClick(n->form()->toolButtonOK, Qt::LeftButton);
                    });
                QVERIFY(typed);
                QByteArray sent;
                QCOMPARE(PageHarness::lastSent(m_h.device(), &sent), QString("SetDeviceConfig"));
                const auto rec = recordOf<tagKestrin_IPSetConfig>(sent);
                QCOMPARE(rec.devtype, 3);
                QCOMPARE(rec.netcfg.TCPPort, 34567);
                QCOMPARE(rec.netcfg.HttpPort, 80);
            },
            &e);
    }

    // The whole way from the program's window: "Test NVR", "Digital
    // Channel", Add, "Search" with "All", a click, and a new address.
    void fromTheMainWindow()
    {
        // init() has already set up the harness, so it is taken down before being set up again
        // with a login. m_h.device() is read after this and belongs to the new setup.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupSystemTools,
                                        CapabilityRules::Func_DigitalChannel, "Digital Channel");
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(page()->isEnabled(), PageHarness::kWaitMs);
        // Null if the dialog never opened, in which case none of the checks in the callback ran;
        // the check at the end catches that.
        const CRemoteChannelDlg *seen =
            whileDialog([] { QTest::mouseClick(page()->form()->toolButtonAdd, Qt::LeftButton); },
                        [&](CRemoteChannelDlg *d) {
                            QVERIFY(waitForAbilities(d));
                            QVERIFY(d->form()->toolButtonNetCommonConfig->isVisibleTo(d));
                            QVERIFY(search(d, "All"));
                            QCOMPARE(columnOf(d->deviceModel(), 3), QStringList({"10.0.0.20"}));
                            QCOMPARE(columnOf(d->deviceModel(), 1), QStringList({"Test IPC"}));
                            clickRow(d, 0);
                            QCOMPARE(d->form()->lineEditIPAddress->text(), QString("10.0.0.20"));
                            QCOMPARE(d->form()->lineEditPortNum->text(), QString("34567"));
                            QVERIFY(d->form()->toolButtonNetCommonConfig->isEnabled());
                            whileModal<CRemoteNetSetDlg>(
                                [&] { QTest::mouseClick(d->form()->toolButtonNetCommonConfig, Qt::LeftButton); },
                                [&](CRemoteNetSetDlg *n) {
                                    n->form()->lineEditIPAddress->setText("10.0.0.21");
                                    n->form()->lineEditUserName->setText("admin");
                                    QTest::mouseClick(n->form()->toolButtonOK, Qt::LeftButton);
                                });
                            // Waited for before searching again, since until the change is
                            // answered the recorder could still list the old address.
                            QTRY_COMPARE_WITH_TIMEOUT(notice(), QString("Modify Device IP Success!"),
                                                      PageHarness::kWaitMs);
                            QVERIFY(search(d, "All"));
                            QCOMPARE(columnOf(d->deviceModel(), 3), QStringList({"10.0.0.21"}));
                        });
        QVERIFY(seen);
    }

private:
    // The reverse of ip(): c[0] is the first octet.
    static QString dottedOf(const Kestrin_IPAddress &a)
    {
        return QStringLiteral("%1.%2.%3.%4").arg(a.c[0]).arg(a.c[1]).arg(a.c[2]).arg(a.c[3]);
    }
};

ZORVIK_TEST(tst_RemoteChannelSearch)

} // namespace tst_remotechannelsearch_cpp
#include "tst_remotechannelsearch.moc"
