/*
 * Drives the AI box channel page against a simulated box and a simulated camera, checking both
 * what the page shows and what the box ends up holding. A test brings the page up with showPage,
 * works it through its real buttons or through search and poll, and waits until the page has no
 * request outstanding. Direct talks to the same box beside the page, to plant channel records
 * before the page reads them or to read back what the page wrote. The message box, the answer time
 * limit and the simulator's faults are shared by the whole process, so init and cleanup reset them
 * around the tests. Faults have to be armed after the setup requests, or those requests would take
 * them.
 */
#include "digitalchannelfixture.h"
#include "maintenancepages.h"
#include "testregistry.h"

#include "core/answerbuffers.h"
#include "core/answerwait.h"
#include "devconfig/storage/aibox/caibox.h"
#include "devconfig/storage/aibox/caiboxconfigdlg.h"
#include "devconfig/storage/aibox/cjsonconfigchannel.h"
#include "records/netsearch.h"
#include "shell/fancymessagebox.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimerEvent>
#include <json/json.h>

namespace tst_caibox_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;
using ZorvikTest::DigitalChannels::whileModal;

namespace {

// The four digital channels are the four rows the tests expect in the channel table, and the
// address is the one the search must leave out of its results.
const char *const kBox = "[device]\nname = AI Box\naddress = 10.0.0.95\ntype = NVS\ndigital = 4\n"
                         "capabilities = aibox\n";
// The serial number comes back through the search, and connectionStates logs in with this password
// on one channel and a different one on another.
const char *const kYardCam = "[device]\nname = Yard Cam\naddress = 192.168.1.101\ntype = IPC\nvendor = 1\n"
                             "mac = 00:12:aa:00:01:01\ncloudSn = YARD0101\npassword = yard\n";
// The placeholder takes the channel counted from 0, so table row 2 is the record whose name ends
// in [2].
const QString kConn = QStringLiteral("NetWork.AIBoxDeviceConnInfo.[%1]");

// The message box is one shared instance, so a text stays until the next notice or until a test
// clears it.
QString notice()
{
    return FancyMessageBox::Instance()->text();
}

QString cell(const QTableWidget *t, int row, int column)
{
    // A cell without an item reads the same as an empty one, so a check against QString() holds
    // for both.
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QString();
}

// Gives the first match. The searches below also use -1 as the expected answer for a device that
// must not be listed.
int rowOf(const QTableWidget *t, int column, const QString &text)
{
    for (int r = 0; r < t->rowCount(); ++r)
        if (cell(t, r, column) == text)
            return r;
    return -1;
}

// A requester of its own beside the page: writes and reads what the box
// holds by name.
class Direct : public QObject
{
public:
    explicit Direct(long device) : m_device(device)
    {
        // Reads are answered through this signal and writes through the one below, and both end in
        // take. Passing this as context ends the connections with the object, so an answer that
        // comes after a test has returned does not reach a destroyed Direct.
        connect(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated, this,
                [this](long, int, int type, const char *block, int, int result) { take(type, block, result); });
        connect(CGlobalLogic::Instance(), &CGlobalLogic::deviceJsonConfigSaved, this,
                [this](long, int, int type, const char *block, int, int result) { take(type, block, result); });
    }
    // The DevInfo the box keeps for a channel.
    Json::Value read(int channel)
    {
        // The name is needed twice: to ask the box, and as the key under which the reply holds the
        // record.
        const QByteArray name = kConn.arg(channel).toLatin1();
        m_done = false;
        // A result of 0 or less means nothing was sent, so the wait is skipped. That case and a
        // missing answer both return a null value, which has no members.
        if (m_channel.get(m_device, name, CJsonConfigChannel::kCmdGetConfig, CJsonConfigChannel::kReplyBytes) <= 0
            || !QTest::qWaitFor([this] { return m_done; }, PageHarness::kWaitMs))
            return {};
        Json::Value root;
        CJsonConfigChannel::parse(m_last.reply, &root);
        // Indexing a missing key gives a null value, so a reply without this record reads as empty
        // and the caller's comparisons fail.
        return root[name.constData()]["DevInfo"];
    }
    // Returns the result that came with the answer, 1 in the tests that succeed, or kNoAnswer if
    // the request was not sent or not answered in time. It sends seven members, fewer than the
    // page writes.
    int write(int channel, const QString &address, int port, const QString &user, const QString &password,
              bool enable = true)
    {
        Json::Value info(Json::objectValue);
        info["Enable"] = enable;
        info["IPAddress"] = address.toStdString();
        info["Port"] = port;
        info["UserName"] = user.toStdString();
        info["PassWord"] = password.toStdString();
        info["Protocol"] = "KORVA";
        info["ConfName"] = "cam";
        Json::Value root(Json::objectValue);
        root["DevInfo"] = info;
        // Cleared before sending, or the answer to an earlier request would end the wait at once.
        m_done = false;
        if (m_channel.set(m_device, kConn.arg(channel).toLatin1(), CJsonConfigChannel::write(root)) <= 0
            || !QTest::qWaitFor([this] { return m_done; }, PageHarness::kWaitMs))
            return PageHarness::kNoAnswer;
        return m_result;
    }

private:
    // Both signals reach every listener, so the page's own answers of type 355 arrive here too.
    // The wait ends only for a block that m_channel accepts, and the result is stored before
    // m_done lets the waiting call go on.
    void take(int type, const char *block, int result)
    {
        if (type == 355 && m_channel.take(block, &m_last)) {
            m_result = result;
            m_done = true;
        }
    }
    long m_device;
    CJsonConfigChannel m_channel;
    CJsonConfigChannel::Outcome m_last;
    // Belongs to the last accepted answer and means something only once m_done is true.
    int m_result = 0;
    bool m_done = false;
};

} // namespace

// Qt Test runs init and cleanup around each test and each data row, so every case gets a newly
// added box and camera.
class tst_CAIBox : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // Set by init from the simulator; a valid device is above 0.
    long m_box = 0;

    // Looks the page up in the window on every call instead of keeping a pointer, so the static
    // helpers and the lambdas can use it without capturing anything.
    static CAIBox *page() { return windowPage<CAIBox>(CapabilityRules::Func_AIBox); }

    // Shows the page for the box and waits until every channel has answered.
    bool showPage()
    {
        // Channel -1 stands for the whole device, as in the request showListsChannels checks.
        if (!bindAndAnswer(m_box, -1))
            return false;
        CDeviceConfigWidget *w = PageHarness::window();
        w->show();
        // Showing a widget that is already visible brings no new show event, and then the page
        // would not ask again. Tests that call showPage twice to provoke a second channel list
        // depend on this hide.
        if (page()->isVisible())
            page()->hide();
        w->showConfigPage(page());
        page()->show();
        return QTest::qWaitFor([] { return page()->isVisible() && page()->outstanding() == 0; },
                               PageHarness::kWaitMs);
    }
    // Stands in for the status timer's next tick. The event carries the page's own timer id and
    // sendEvent runs the handler before it returns, so the wait starts after the tick was handled.
    // The page has to be shown, since its timer id is -1 otherwise.
    static void poll()
    {
        QTimerEvent tick(page()->statusTimerId());
        QCoreApplication::sendEvent(page(), &tick);
        QTRY_COMPARE_WITH_TIMEOUT(page()->outstanding(), 0, PageHarness::kWaitMs);
    }
    static void search(const QString &kind)
    {
        page()->protocolList()->setCurrentText(kind);
        QTest::mouseClick(page()->filterButton(), Qt::LeftButton);
        // The button is off while a search runs. Without this check a click that started nothing
        // would pass the next wait at once, because the button would still be enabled.
        QVERIFY(!page()->filterButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(page()->filterButton()->isEnabled(), PageHarness::kWaitMs);
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        // A text left by the test before would otherwise pass or fail this test's notice checks.
        FancyMessageBox::Instance()->setText(QString());
        m_box = addSimDevice(kBox, "10.0.0.95");
        QVERIFY(m_box > 0);
        // The return value is the number of devices added. The camera is known to the simulated
        // network only; no test binds the page to it.
        QCOMPARE(KestrinSim_AddDevices(kYardCam), 1);
    }
    void cleanup()
    {
        // 0 puts the window's usual limit back after requestsEnd has shortened it.
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        // The faults are kept by function name, not by device, so they would outlive this test's
        // box. Both functions are cleared because requestsEnd uses one or the other depending on
        // its row.
        KestrinSim_DropAnswers("GetDeviceConfig", 0);
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        KestrinSim_ForceResult("GetDeviceConfig", 0, 0);
        KestrinSim_ForceResult("SetDeviceConfig", 0, 0);
        KestrinSim_ForceJsonReply(nullptr, 0, nullptr);
        m_h.tearDown();
    }

    // Showing the page lists the box's channels and asks each one; the poll
    // runs while the page is shown.
    void showListsChannels()
    {
        QVERIFY(showPage());
        QByteArray asked;
        QCOMPARE(PageHarness::lastSent(m_box, &asked), QString("GetDeviceConfig"));
        // The size comes from the struct, so this check follows a change of its layout. Only the
        // start of the request is compared.
        const QByteArray block = "channel=-1;type=355;subtype=-1;size=" + QByteArray::number(sizeof(DeviceJsonConfigRequest));
        QVERIFY2(asked.startsWith(block), asked.constData());
        QCOMPARE(page()->destTable()->rowCount(), 4);
        // Rows count from 0 and the first column from 1, so row 3 shows 4. The second column holds
        // the camera's address and stays empty for a free channel.
        QCOMPARE(cell(page()->destTable(), 3, 0), QString("4"));
        QCOMPARE(cell(page()->destTable(), 0, 1), QString());
        QVERIFY(page()->statusTimerId() >= 0);
        // Leaving for the main panel hides the page, which must also stop the poll; -1 is the id
        // without a timer.
        PageHarness::window()->onReturnMainPanel();
        QTRY_VERIFY(!page()->isVisible());
        QCOMPARE(page()->statusTimerId(), -1);
    }

    // From the search to a connected channel, with all fifteen members.
    void addFromSearch()
    {
        QVERIFY(showPage());
        search("All Networks");
        QTableWidget *source = page()->sourceTable();
        // In the search table column 1 is the name, 2 the address and 4 the MAC address. The
        // channel table has the address in column 1, the name in 3, the state in 4 and the
        // protocol in 5.
        const int yard = rowOf(source, 2, "192.168.1.101");
        const int ipc = rowOf(source, 2, "10.0.0.20");
        QVERIFY(yard >= 0 && ipc >= 0);
        QCOMPARE(rowOf(source, 2, "10.0.0.95"), -1); // not itself
        QCOMPARE(rowOf(source, 2, "10.0.0.30"), -1); // not on the LAN
        // Protocol and serial number travel as item data on the name cell, so they are read by
        // role and not from a column.
        QCOMPARE(source->item(yard, 1)->data(CAIBox::kRoleProtocol).toString(), QString("ONVIF"));
        QCOMPARE(source->item(yard, 1)->data(CAIBox::kRoleSerial).toString(), QString("YARD0101"));
        QCOMPARE(source->item(ipc, 1)->data(CAIBox::kRoleProtocol).toString(), QString("KORVA"));
        QCOMPARE(cell(source, ipc, 4), QString("00:12:aa:bb:cc:dd"));

        // Add needs both selections: the camera found and the channel that is to take it, here row
        // 2.
        source->setCurrentCell(ipc, 1);
        page()->destTable()->setCurrentCell(2, 1);
        // The click does not return while the dialog is open, so the second function does the
        // checks and presses OK from inside. The result is only tested for null, which would mean
        // no dialog came up.
        CAIBoxConfigDlg *seen = whileModal<CAIBoxConfigDlg>(
            [] { QTest::mouseClick(page()->addButton(), Qt::LeftButton); },
            [](CAIBoxConfigDlg *d) {
                QCOMPARE(d->windowTitle(), QString("Add Device"));
                // This is the channel on the camera, not the box's channel. The dialog shows 1
                // while row 2 is selected, and the record read back below holds Channel 0.
                QCOMPARE(d->channelEdit()->text(), QString("1"));
                QCOMPARE(d->userEdit()->text(), QString("admin"));
                QCOMPARE(d->passwordEdit()->text(), QString());
                QCOMPARE(d->passwordEdit()->echoMode(), QLineEdit::Password);
                QCOMPARE(d->protocolList()->currentText(), QString("KORVA"));
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            });
        QVERIFY(seen);
        // The address appears after the box has answered the write, so it has to be waited for.
        // The state in column 4 takes a poll as well.
        QTRY_COMPARE_WITH_TIMEOUT(cell(page()->destTable(), 2, 1), QString("10.0.0.20"), PageHarness::kWaitMs);
        QCOMPARE(cell(page()->destTable(), 2, 3), QString("Test IPC"));
        QCOMPARE(cell(page()->destTable(), 2, 5), QString("KORVA"));
        poll();
        QCOMPARE(cell(page()->destTable(), 2, 4), QString("connected"));
        QCOMPARE(cell(page()->destTable(), 1, 4), QString());

        Direct direct(m_box);
        const Json::Value info = direct.read(2);
        // Counts the members the box now holds; size() is unsigned, hence 15u.
        QCOMPARE(info.size(), 15u);
        QCOMPARE(info["Enable"].asBool(), true);
        QCOMPARE(QString::fromStdString(info["StreamType"].asString()), QString("MAIN"));
        QCOMPARE(QString::fromStdString(info["DevType"].asString()), QString("IPC"));
        QCOMPARE(info["Interval"].asInt(), 10);
        QCOMPARE(info["Channel"].asInt(), 0);
        QCOMPARE(info["Port"].asInt(), 34567);
        QCOMPARE(QString::fromStdString(info["SerialNo"].asString()), QString("TESTSN0001"));

        // The same camera again elsewhere.
        page()->destTable()->setCurrentCell(0, 1);
        whileModal<CAIBoxConfigDlg>([] { QTest::mouseClick(page()->addButton(), Qt::LeftButton); },
                                    [](CAIBoxConfigDlg *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); });
        QCOMPARE(notice(), QString("Device had been existed"));
        QCOMPARE(cell(page()->destTable(), 0, 1), QString());

        // Delete clears every member.
        page()->destTable()->setCurrentCell(2, 1);
        QTest::mouseClick(page()->deleteButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(cell(page()->destTable(), 2, 1), QString(), PageHarness::kWaitMs);
        // Asks the box itself, since an empty table row alone would not prove that the record was
        // cleared.
        const Json::Value cleared = direct.read(2);
        QCOMPARE(cleared["Enable"].asBool(), false);
        QCOMPARE(QString::fromStdString(cleared["IPAddress"].asString()), QString());
        QCOMPARE(cleared["Port"].asInt(), 0);
    }

    // The ONVIF search asks the recorder's search with its own sub type;
    // answers of that type for other buffers are not the page's.
    void onvifSearch()
    {
        QVERIFY(showPage());
        search("ONVIF");
        QByteArray asked;
        QCOMPARE(PageHarness::lastSent(m_box, &asked), QString("GetDeviceConfig"));
        // The size is a plain number here, so any change to what the page requests fails this
        // check.
        QVERIFY2(asked.startsWith("channel=-1;type=65;subtype=65534;size=143364"), asked.constData());
        QCOMPARE(page()->sourceTable()->rowCount(), 1);
        QCOMPARE(cell(page()->sourceTable(), 0, 1), QString("Yard Cam"));
        QCOMPARE(cell(page()->sourceTable(), 0, 2), QString("192.168.1.101"));
        QCOMPARE(page()->sourceTable()->item(0, 1)->data(CAIBox::kRoleProtocol).toString(), QString("ONVIF"));

        // Device, type, sub type and result all match a good answer to the page's own search; only
        // the buffer differs. Its 300 entries would show in the row count if the page took it.
        tagKestrin_NetDevList other{};
        other.vNetDevNum = 300;
        emit CGlobalLogic::Instance()->deviceConfigUpdated(m_box, -1, 65, reinterpret_cast<const char *>(&other),
                                                          65534, 1);
        // Gives a queued delivery the chance to run while the buffer on the stack still exists.
        QCoreApplication::processEvents();
        QCOMPARE(page()->sourceTable()->rowCount(), 1);

        // "KORVA" still lists the ONVIF cameras.
        search("KORVA");
        QVERIFY(rowOf(page()->sourceTable(), 2, "192.168.1.101") >= 0);
    }

    // The poll shows what became of each camera.
    void connectionStates()
    {
        Direct direct(m_box);
        // The records are written before the page is shown, so it finds them on its first read.
        // Channels 1 and 3 name the same camera with a wrong and a right password, and channel 2
        // an address where no device was added.
        QCOMPARE(direct.write(0, "10.0.0.20", 34567, "admin", ""), 1);
        QCOMPARE(direct.write(1, "192.168.1.101", 34567, "admin", "wrong"), 1);
        QCOMPARE(direct.write(2, "10.0.0.99", 34567, "admin", ""), 1);
        QCOMPARE(direct.write(3, "192.168.1.101", 34567, "admin", "yard"), 1);
        QVERIFY(showPage());
        // While the camera is cut off, channel 1 shows Offline although its password is wrong too.
        // The login failure appears only after the connection is restored and polled again.
        QCOMPARE(KestrinSim_CutConnection("192.168.1.101", 34567), 1);
        poll();
        QCOMPARE(cell(page()->destTable(), 0, 4), QString("connected"));
        QCOMPARE(cell(page()->destTable(), 1, 4), QString("Offline"));
        QCOMPARE(cell(page()->destTable(), 2, 4), QString("Ununited"));
        QCOMPARE(KestrinSim_RestoreConnection("192.168.1.101", 34567), 1);
        poll();
        QCOMPARE(cell(page()->destTable(), 1, 4), QString("Incorrect user name or password"));
        QCOMPARE(cell(page()->destTable(), 3, 4), QString("connected"));
        QCOMPARE(page()->destTable()->item(3, 1)->data(CAIBox::kRoleUser).toString(), QString("admin"));
    }

    // Replies a device should not send: notices, bounded tables, no crash.
    void badReplies_data()
    {
        // An empty text leaves the reply alone and forces ret instead. Four rows mean the table
        // was left as it was; 0 or 256 mean the reply was accepted and its count brought into
        // range.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("ret");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not JSON") << QByteArray("no json here") << 0 << 4
                                  << "Get DigChannel Number Failed,Fail number:0";
        QTest::newRow("Ret 7") << QByteArray() << 7 << 4 << "Get DigChannel Number Failed,Fail number:7";
        // Ret has to be a number: the text "100" counts as a failure and is reported as number 0.
        QTest::newRow("Ret as text") << QByteArray(R"({"Ret":"100","SystemInfo":{"DigChannel":2}})") << 0 << 4
                                     << "Get DigChannel Number Failed,Fail number:0";
        QTest::newRow("negative count") << QByteArray(R"({"Ret":100,"SystemInfo":{"DigChannel":-5}})") << 0 << 0
                                        << "";
        // 500 channels are cut to 256 rows without a notice, just as -5 becomes 0.
        QTest::newRow("count 500") << QByteArray(R"({"Ret":100,"SystemInfo":{"DigChannel":500}})") << 0 << 256
                                   << "";
        QTest::newRow("wrong types") << QByteArray(R"({"Ret":100,"SystemInfo":[1,2]})") << 0 << 0 << "";
        // Braces that are never closed cannot be parsed, so this ends like the row with plain
        // text.
        QTest::newRow("fills the buffer") << QByteArray(10240, '{') << 0 << 4
                                          << "Get DigChannel Number Failed,Fail number:0";
    }
    void badReplies()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, ret);
        QFETCH(int, rows);
        QFETCH(QString, shown);
        // The first showing fills the four rows, so a table left alone can be told from one that
        // was emptied. The second asks for SystemInfo again and gets the forced reply.
        QVERIFY(showPage());
        QCOMPARE(page()->destTable()->rowCount(), 4);
        KestrinSim_ForceJsonReply("SystemInfo", ret, text.isEmpty() ? nullptr : text.constData());
        QVERIFY(showPage());
        QCOMPARE(page()->destTable()->rowCount(), rows);
        QCOMPARE(notice(), shown);
    }

    // A failed get names the request; nothing changes.
    void failedGet()
    {
        QVERIFY(showPage());
        // The middle argument is 0 for reads and 1 for writes. The request is accepted and its
        // answer carries -4.
        KestrinSim_SetConfigResult(355, 0, -4);
        QVERIFY(showPage());
        QCOMPARE(notice(), "SystemInfo " + CGlobalLogic::parseError(-4));
        QCOMPARE(page()->destTable()->rowCount(), 4);
    }

    // Selections the buttons need.
    void buttonsNeedSelections()
    {
        QVERIFY(showPage());
        // The notice is not cleared between the clicks; every expected text differs from the one
        // before, so an old one cannot pass for a new one.
        QTest::mouseClick(page()->deleteButton(), Qt::LeftButton);
        QCOMPARE(notice(), QString("Please Choose Delete Item First"));
        QTest::mouseClick(page()->addButton(), Qt::LeftButton);
        QCOMPARE(notice(), QString("Please Choose data First"));
        QTest::mouseClick(page()->editButton(), Qt::LeftButton);
        QCOMPARE(notice(), QString("Please Choose Edit Item First"));
        // A selected row without a camera gets other notices than no selection at all.
        page()->destTable()->setCurrentCell(1, 1);
        QTest::mouseClick(page()->editButton(), Qt::LeftButton);
        QCOMPARE(notice(), QString("Please Choose Not Empty Item"));
        QTest::mouseClick(page()->deleteButton(), Qt::LeftButton);
        QCOMPARE(notice(), QString("This Item Is Empty,don't need to delete"));
    }

    // The page's requests with their answers withheld, answered after the
    // window's time limit, or refused at once: each ends within the limit
    // with its failure told, Filter on again and the wait cursor gone; an
    // answer after the limit changes nothing and is freed.
    void requestsEnd_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("told");
        const QString timeout = CGlobalLogic::parseError(CAnswerWait::kTimeoutResult);
        const QString refused = CGlobalLogic::parseError(-1);
        // These two ways give eight rows with the same expectation per request: to the user a lost
        // answer and a late one are both a timeout. Only the requests sent by name put that name
        // before the error.
        for (const QString &how : {QStringLiteral("withheld"), QStringLiteral("late")}) {
            QTest::addRow("Filter, its answer %s", qPrintable(how)) << "search" << how << "NetLocalSearch " + timeout;
            QTest::addRow("ONVIF Filter, its answer %s", qPrintable(how)) << "onvif" << how << timeout;
            QTest::addRow("EditDevice, its answer %s", qPrintable(how)) << "edit" << how << timeout;
            QTest::addRow("channel list, its answer %s", qPrintable(how)) << "show" << how << "SystemInfo " + timeout;
        }
        QTest::newRow("Filter, refused at once") << "search" << "refused" << "NetLocalSearch " + refused;
        QTest::newRow("ONVIF Filter, refused at once") << "onvif" << "refused" << refused;
        QTest::newRow("EditDevice, refused at once") << "edit" << "refused" << refused;
        QTest::newRow("channel list, refused at once") << "show" << "refused" << "SystemInfo " + refused;
        // Told in the same words as a refusal, but reached differently: here the call succeeds and
        // the failure comes with the answer.
        QTest::newRow("Filter, answered with a failure") << "search" << "failed" << "NetLocalSearch " + refused;
        QTest::newRow("ONVIF Filter, answered with a failure") << "onvif" << "failed" << refused;
        QTest::newRow("EditDevice, answered with a failure") << "edit" << "failed" << refused;
        QTest::newRow("channel list, answered with a failure") << "show" << "failed" << "SystemInfo " + refused;
        // 0 is the library's failure, not a success.
        const QString zero = CGlobalLogic::parseError(0);
        QTest::newRow("ONVIF Filter, answered with 0") << "onvif" << "zero" << zero;
        QTest::newRow("EditDevice, answered with 0") << "edit" << "zero" << zero;
    }
    void requestsEnd()
    {
        QFETCH(QString, request);
        QFETCH(QString, how);
        QFETCH(QString, told);
        // Short enough to test quickly, yet a late answer, due after 300 + 700 = 1000 ms, still
        // falls well past it.
        constexpr int kLimitMs = 300;
        Direct direct(m_box);
        // Fills row 0 so that the edit has a camera to work on. This and the first showing run
        // before any fault or short limit is set.
        QCOMPARE(direct.write(0, "10.0.0.20", 34567, "admin", ""), 1);
        QVERIFY(showPage());
        QCOMPARE(cell(page()->destTable(), 0, 1), QString("10.0.0.20"));
        // Emptied so that a search result taken too late would show up as rows.
        page()->sourceTable()->setRowCount(0);
        // A channel list taken late would have two rows.
        KestrinSim_ForceJsonReply("SystemInfo", 0, R"({"Ret":100,"SystemInfo":{"DigChannel":2}})");
        // Answers taken before are freed behind their signals' deliveries.
        QCoreApplication::sendPostedEvents();
        const int buffers = CAnswerBuffers::count();
        CDeviceConfigWidget::setAnswerTimeoutMs(kLimitMs);
        const char *function = request == "edit" ? "SetDeviceConfig" : "GetDeviceConfig";
        // Arms the fault for the chosen way. It is called right before the step that sends the
        // request, because a fault for one call would otherwise be used up by some other request.
        // Forcing the function's result refuses the call itself, while setting the config result
        // lets the call through and fails its answer.
        const auto keep = [&] {
            if (how == "withheld")
                KestrinSim_DropAnswers(function, 1);
            else if (how == "late")
                KestrinSim_SetAnswerDelay(function, kLimitMs + 700);
            else if (how == "refused")
                KestrinSim_ForceResult(function, -1, 1);
            else
                KestrinSim_SetConfigResult(request == "onvif" ? CAIBox::kTypeNetSearch : 355, request == "edit",
                                           how == "zero" ? 0 : -1);
        };
        FancyMessageBox::Instance()->setText(QString());
        if (request == "search" || request == "onvif") {
            page()->protocolList()->setCurrentText(request == "onvif" ? "ONVIF" : "All Networks");
            keep();
            QTest::mouseClick(page()->filterButton(), Qt::LeftButton);
        } else if (request == "edit") {
            page()->destTable()->setCurrentCell(0, 1);
            QVERIFY(whileModal<CAIBoxConfigDlg>([] { QTest::mouseClick(page()->editButton(), Qt::LeftButton); },
                                                [&](CAIBoxConfigDlg *d) {
                                                    d->portEdit()->setText("8000");
                                                    // Armed with the dialog already open, so that only
                                                    // OK's write meets the fault.
                                                    keep();
                                                    QTest::mouseClick(d->okButton(), Qt::LeftButton);
                                                }));
        } else {
            keep();
            // The page asks for the channel list when it is shown, so it has to be hidden first.
            page()->hide();
            page()->show();
        }
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(notice(), told, kLimitMs + 3000);
        QTRY_COMPARE_WITH_TIMEOUT(page()->outstanding(), 0, kLimitMs + 3000);
        // Each wait above may take up to 3300 ms on its own; the clock holds both together to that
        // bound.
        QVERIFY2(clock.elapsed() < kLimitMs + 3000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(page()->filterButton()->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Whatever comes late is let go.
        FancyMessageBox::Instance()->setText(QString());
        // Waits until the simulator has nothing left to send, then lets the event loop deliver it.
        // Only after that do the checks below prove that a late answer changed nothing: no second
        // notice, no search rows, and four channels instead of the forced two.
        QCOMPARE(KestrinSim_WaitIdle(PageHarness::kWaitMs), 1);
        QTest::qWait(50);
        QCOMPARE(notice(), QString());
        QCOMPARE(page()->sourceTable()->rowCount(), 0);
        QCOMPARE(page()->destTable()->rowCount(), 4);
        QCOMPARE(page()->outstanding(), 0);
        // A buffer whose answer never comes is the library's until it stops.
        if (how != "withheld")
            QTRY_COMPARE_WITH_TIMEOUT(CAnswerBuffers::count(), buffers, PageHarness::kWaitMs);
        // The page asks again as before.
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_SetAnswerDelay(function, 0);
        // A result of 1 is success. Both types are put back, and 355 for reads and for writes,
        // whichever of them the row had changed.
        KestrinSim_SetConfigResult(CAIBox::kTypeNetSearch, 0, 1);
        KestrinSim_SetConfigResult(355, 0, 1);
        KestrinSim_SetConfigResult(355, 1, 1);
        KestrinSim_ForceJsonReply(nullptr, 0, nullptr);
        // A full search proves that the failed request left nothing behind that blocks the next
        // one.
        search("All Networks");
        QVERIFY(page()->sourceTable()->rowCount() > 0);
    }

    // Answers that come while the page is hidden, or after it went, are
    // released all the same.
    void hiddenAnswersAreReleased()
    {
        const int kept = CAnswerBuffers::count();
        QVERIFY(showPage());
        search("ONVIF");
        // The showing in between starts new requests, and the second hide leaves them to be
        // answered while the page is hidden.
        page()->hide();
        page()->show();
        page()->hide();
        QTRY_COMPARE_WITH_TIMEOUT(page()->outstanding(), 0, PageHarness::kWaitMs);
        // Not an exact match, because buffers counted at the start may themselves have been freed
        // by now.
        QTRY_VERIFY_WITH_TIMEOUT(CAnswerBuffers::count() <= kept, PageHarness::kWaitMs);
        QVERIFY(page()->filterButton()->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

ZORVIK_TEST(tst_CAIBox)

} // namespace tst_caibox_cpp
#include "tst_caibox.moc"
