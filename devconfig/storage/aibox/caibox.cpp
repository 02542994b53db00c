/*
 * Lists the devices a network search finds in an upper table and the box's channels in a lower
 * one, and adds, edits or deletes a channel by writing its connection record. Showing the page
 * reads the channel count, which sizes the lower table and starts one read per channel, while a
 * timer polls the connection states. Requests return at once; their answers arrive through signals
 * of the shared gateway and are matched to this page's own requests before use. An accepted
 * channel write reads the count again, which rebuilds the lower table. The wait cursor and the
 * Filter button are held by a search and released together by searchDone.
 */
#include "caibox.h"

#include "caiboxconfigdlg.h"
#include "core/cgloballogic.h"
#include "core/answerwait.h"
#include "devconfig/system/cconfigpagebase.h"
#include "kestrinclient.h"
#include "core/localtext.h"
#include "records/netsearch.h"
#include "shell/fancymessagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <climits>
#include <cstring>
#include <json/json.h>

namespace {

constexpr int kTypeJsonByName = 355;
constexpr int kSearchBytes = int(sizeof(tagKestrin_NetDevList));

const QByteArray kSystemInfo = QByteArrayLiteral("SystemInfo");
const QByteArray kSystemFunction = QByteArrayLiteral("SystemFunction");
const QByteArray kLocalSearch = QByteArrayLiteral("NetLocalSearch");
// Left open on purpose: callers append the row and "]", so row 3 gives
// "NetWork.AIBoxDeviceConnInfo.[3]", and the answers are recognised by this same prefix.
const QByteArray kConnInfo = QByteArrayLiteral("NetWork.AIBoxDeviceConnInfo.[");
const QByteArray kStatus = QByteArrayLiteral("NetWork.AIBoxDeviceStatus");
const QString kKorva = QStringLiteral("KORVA");
const QString kOnvif = QStringLiteral("ONVIF");

// The last value of each list is the number of columns, so a new column goes before it and needs a
// header label at the same position in the constructor.
enum SourceColumn { SrcNumber = 0, SrcName, SrcAddress, SrcPort, SrcMac, SrcColumns };
enum DestColumn { DstNumber = 0, DstAddress, DstPort, DstName, DstState, DstProtocol, DstColumns };

// Members read whatever JSON type the device sent: a member of anything but
// an object is null, a value of another type reads as 0, false or "".
const Json::Value &member(const Json::Value &v, const char *key)
{
    // Static, so that the returned reference stays valid and calls can be nested. A key the object
    // lacks also gives a null, because the const operator[] inserts nothing.
    static const Json::Value null;
    return v.isObject() ? v[key] : null;
}

int intOf(const Json::Value &v)
{
    if (v.isInt())
        return v.asInt();
    // Whole numbers outside the int range are cut to its ends instead of wrapping: 3000000000
    // gives INT_MAX and -3000000000 gives INT_MIN. The unsigned case below is reached only by
    // values too large for a signed 64-bit number.
    if (v.isInt64())
        return v.asInt64() > 0 ? INT_MAX : INT_MIN;
    if (v.isUInt64())
        return INT_MAX;
    return 0;
}

bool boolOf(const Json::Value &v)
{
    // A number is accepted as a switch too: 1 reads as true and 0 as false.
    return v.isBool() ? v.asBool() : (v.isInt() ? v.asInt() != 0 : false);
}

QString textOf(const Json::Value &v)
{
    return v.isString() ? LocalText::fromLocal8(QByteArray::fromStdString(v.asString())) : QString();
}

// The counterpart of textOf: texts travel in the local 8-bit encoding, so a text written here
// reads back through textOf in the same encoding.
Json::Value localText(const QString &text)
{
    return Json::Value(LocalText::toLocal8(text).toStdString());
}

// "0x" and eight hexadecimal digits, the last octet first.
QString addressOf(const QString &hex)
{
    // Positions count from the start of the text, so 2 is the first digit after "0x". "0x0100A8C0"
    // gives C0, A8, 00 and 01 from positions 8, 6, 4 and 2, that is 192.168.0.1. Digits that are
    // missing or not hexadecimal give 0, so an empty text becomes 0.0.0.0.
    const auto octet = [&hex](int at) {
        bool ok = false;
        const int value = hex.mid(at, 2).toInt(&ok, 16);
        return ok ? value : 0;
    };
    return QStringLiteral("%1.%2.%3.%4").arg(octet(8)).arg(octet(6)).arg(octet(4)).arg(octet(2));
}

QString dotted(const Kestrin_IPAddress &network)
{
    // The highest byte of the converted value is printed first: 0xC0A80001 becomes 192.168.0.1.
    // The value is unsigned, so the shifts bring in no sign bits.
    const quint32 host = Local2Net(quint32(network.l));
    return QStringLiteral("%1.%2.%3.%4")
        .arg((host >> 24) & 0xff)
        .arg((host >> 16) & 0xff)
        .arg((host >> 8) & 0xff)
        .arg(host & 0xff);
}

} // namespace

CAIBox::CAIBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CAIBox"));
    resize(495, 450);
    tableWidget_Source = new QTableWidget(0, SrcColumns, this);
    tableWidget_Source->setObjectName(QStringLiteral("tableWidget_Source"));
    tableWidget_Source->setHorizontalHeaderLabels(
        {QString(), tr("DeviceName"), tr("IPAddress"), tr("Port"), tr("DeviceInfomation")});
    tableWidget_Dest = new QTableWidget(0, DstColumns, this);
    tableWidget_Dest->setObjectName(QStringLiteral("tableWidget_Dest"));
    tableWidget_Dest->setHorizontalHeaderLabels(
        {QString(), tr("IPAddress"), tr("Port"), tr("ChannelName"), tr("ConnectState"), tr("Protocol")});
    tableWidget_Dest->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    comboBox_Protocol = new QComboBox(this);
    comboBox_Protocol->setObjectName(QStringLiteral("comboBox_Protocol"));
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    pushButton_Filter = button("pushButton_Filter", tr("Filter"));
    pushButton_Add = button("pushButton_Add", tr("Add"));
    pushButton_EditDevice = button("pushButton_EditDevice", tr("EditDevice"));
    pushButton_Delete = button("pushButton_Delete", tr("Delete"));
    pushButton_Cancel = button("pushButton_Cancel", tr("Cancel"));

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addWidget(tableWidget_Source, 0, 0);
    auto *side = new QVBoxLayout;
    side->addWidget(comboBox_Protocol);
    side->addWidget(pushButton_Filter);
    side->addWidget(pushButton_Add);
    side->addStretch();
    grid->addLayout(side, 0, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(tableWidget_Dest);
    auto *actions = new QVBoxLayout;
    actions->addWidget(pushButton_EditDevice);
    actions->addWidget(pushButton_Delete);
    actions->addStretch();
    actions->addWidget(pushButton_Cancel);
    bottom->addLayout(actions);
    grid->addLayout(bottom, 1, 0, 1, 2);
    // Has to come after the grid, the buttons and the protocol list exist, since initUi fetches
    // the grid through layout() and sizes those widgets.
    initUi();

    m_pSourceModel = tableWidget_Source->model();
    m_pDestModel = tableWidget_Dest->model();
    for (QTableWidget *t : {tableWidget_Source, tableWidget_Dest}) {
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
    }
    // Filter compares the chosen text with kOnvif, so the protocol names are added from the
    // constants and not translated.
    comboBox_Protocol->addItem(tr("All Networks"));
    comboBox_Protocol->addItem(kKorva);
    comboBox_Protocol->addItem(kOnvif);

    connect(pushButton_Cancel, &QPushButton::clicked, this, &CAIBox::returnToMainPanel);
    connect(pushButton_Filter, &QPushButton::clicked, this, &CAIBox::Filter);
    connect(pushButton_Add, &QPushButton::clicked, this, &CAIBox::Add);
    connect(pushButton_EditDevice, &QPushButton::clicked, this, &CAIBox::EditDevice);
    connect(pushButton_Delete, &QPushButton::clicked, this, &CAIBox::Delete);
    connect(tableWidget_Source, &QTableWidget::cellDoubleClicked, this, &CAIBox::SourceCellDoubleClick);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // The gateway is a single shared instance and its signals also carry answers meant for others.
    // Both slots therefore check the type and then the buffer before they touch the page.
    connect(gateway, &CGlobalLogic::deviceConfigUpdated, this, &CAIBox::slotGetResult);
    connect(gateway, &CGlobalLogic::deviceJsonConfigSaved, this, &CAIBox::slotSetResult);
    // Requests that stay unanswered end in one of two places: JSON requests in noAnswer, the ONVIF
    // search in the expired handler below. Both do nothing on a hidden page, where hideEvent has
    // already ended the search.
    m_channel.onNoAnswer([this](const CJsonConfigChannel::Outcome &request) { noAnswer(request); });
    m_onvifSearch = new CAnswerWait(this);
    connect(m_onvifSearch, &CAnswerWait::expired, this, [this] {
        if (!isVisible())
            return;
        searchDone();
        FancyMessageBox::showMessage(CGlobalLogic::parseError(CAnswerWait::kTimeoutResult));
    });
}

CAIBox::~CAIBox()
{
    // Override cursors are stacked for the whole application, so a page destroyed during a search
    // has to take its own one off, or the wait cursor would stay.
    if (m_searching)
        QApplication::restoreOverrideCursor();
}

void CAIBox::initUi()
{
    // The cast is unchecked: the page's layout must remain a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(layout());
    const int margin = CConfigPageBase::scaled(40);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(CConfigPageBase::scaled(15));
    grid->setVerticalSpacing(CConfigPageBase::scaled(15));
    const QSize fixed(CConfigPageBase::scaled(75), CConfigPageBase::scaled(25));
    // At least the design size, wider where a text or the style sheet needs it.
    comboBox_Protocol->setMinimumSize(fixed);
    for (QPushButton *b :
         {pushButton_Filter, pushButton_Add, pushButton_EditDevice, pushButton_Delete, pushButton_Cancel}) {
        b->setMinimumSize(fixed);
        // Replaces the individual names given at creation, so after this the five buttons share
        // one object name, and a style sheet or findChild cannot tell them apart by it.
        b->setObjectName(QStringLiteral("CommonToolButton"));
    }
}

// ---------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------
int CAIBox::outstanding() const
{
    // The two kinds of request are tracked separately, JSON ones by m_channel and the ONVIF search
    // by its own wait, so both have to be counted.
    return m_channel.outstanding() + int(m_onvifSearch->readsWaiting().size());
}

// Only failures to send are dealt with here; a request that went out is finished by slotGetResult
// or noAnswer. The name doubles as the key by which slotGetResult later picks the handler.
void CAIBox::getJsonConfig(int nOutLen, const QString &name, int nCmdId)
{
    const QByteArray bytes = name.toLatin1();
    const int sent = m_channel.get(CConfigPageBase::_commonInfo.lDeviceID, bytes, nCmdId, nOutLen);
    if (sent > 0)
        return;
    FancyMessageBox::showMessage(name + QLatin1Char(' ') + CGlobalLogic::parseError(sent));
    // No answer will follow a search that was not sent, so the button and cursor taken by Filter
    // are given back here.
    if (bytes == kLocalSearch)
        searchDone();
}

// A positive result only means that the write went out; the device's answer arrives in
// slotSetResult.
void CAIBox::setJsonConfig(const QByteArray &text, const QString &name)
{
    const int sent = m_channel.set(CConfigPageBase::_commonInfo.lDeviceID, name.toLatin1(), text);
    if (sent <= 0)
        FancyMessageBox::showMessage(CGlobalLogic::parseError(sent));
}

// slotGetResult turns the answer into sigIsAIBoxEnable, reading SystemFunction, OtherFunction,
// SupportAIBox; a member missing on the way counts as not supported.
void CAIBox::getSystemFunction()
{
    getJsonConfig(CJsonConfigChannel::kReplyBytes, QString::fromLatin1(kSystemFunction),
                  CJsonConfigChannel::kCmdSystemFunction);
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------
void CAIBox::showEvent(QShowEvent *event)
{
    // Starts the chain that fills the lower table: the answer goes to showChannelCount, which asks
    // for each channel. It runs at every show, so changes made elsewhere appear when the page is
    // opened again.
    getJsonConfig(CJsonConfigChannel::kReplyBytes, QString::fromLatin1(kSystemInfo),
                  CJsonConfigChannel::kCmdSystemInfo);
    // A second show event without a hide between must not start another timer, because the first
    // id would be overwritten and could no longer be killed.
    if (m_nTimerID < 0)
        m_nTimerID = startTimer(kStatusPollMs);
    QWidget::showEvent(event);
}

void CAIBox::hideEvent(QHideEvent *event)
{
    if (m_nTimerID >= 0) {
        killTimer(m_nTimerID);
        // The value -1 stands for no timer, and the next show event needs it to start polling
        // again.
        m_nTimerID = -1;
    }
    // A search answered while hidden is dropped: the button and cursor
    // must not wait for it.
    searchDone();
    QWidget::hideEvent(event);
}

void CAIBox::timerEvent(QTimerEvent *event)
{
    // Other timers of the widget may arrive here as well, so the id is compared. The first poll
    // comes one interval after the page is shown, not at once.
    if (event->timerId() == m_nTimerID && m_nTimerID >= 0)
        getJsonConfig(CJsonConfigChannel::kReplyBytes, QString::fromLatin1(kStatus));
    QWidget::timerEvent(event);
}

void CAIBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    tableWidget_Source->setColumnWidth(SrcNumber, 30);
    // The number column is fixed at 30 and four columns share the rest: a table 432 wide gives
    // (432 - 32) / 4 = 100 each. The lower table does the same with five columns, so 545 gives 100
    // each.
    for (int c = SrcName; c < SrcColumns; ++c)
        tableWidget_Source->setColumnWidth(c, (tableWidget_Source->width() - 32) / 4);
    tableWidget_Dest->setColumnWidth(DstNumber, 30);
    for (int c = DstAddress; c < DstColumns; ++c)
        tableWidget_Dest->setColumnWidth(c, (tableWidget_Dest->width() - 45) / 5);
}

// ---------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------
void CAIBox::Filter()
{
    pushButton_Filter->setEnabled(false);
    // The cursor is pushed only when no search holds it, so that the single restore in searchDone
    // balances it.
    if (!m_searching) {
        m_searching = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Only the ONVIF entry uses the binary search record and its own wait; the other entries go on
    // to the JSON search at the end.
    if (comboBox_Protocol->currentText() == kOnvif) {
        const long device = CConfigPageBase::_commonInfo.lDeviceID;
        // The device id is copied once and used for both the wait's key and the request, so the
        // two name the same device. The buffer comes from the wait, which is how slotGetResult can
        // later recognise the answer by its address.
        const int sent = m_onvifSearch->read({device, -1, kTypeNetSearch, kSearchBytes, false}, nullptr,
                                             [device](char *buffer) {
                                                 return CGlobalLogic::Instance()->getDeviceConfig(
                                                     device, -1, kTypeNetSearch, buffer, kSearchBytes, kOnvifSearch);
                                             });
        // The request did not go out, so nothing else would end the search.
        if (sent <= 0) {
            FancyMessageBox::showMessage(CGlobalLogic::parseError(sent));
            searchDone();
        }
        return;
    }
    getJsonConfig(CJsonConfigChannel::kSearchReplyBytes, QString::fromLatin1(kLocalSearch));
}

// May be called at any time and more than once: the button is simply enabled, while the cursor is
// restored only if m_searching shows that Filter pushed one. A further call therefore leaves
// cursors set by other code alone.
void CAIBox::searchDone()
{
    pushButton_Filter->setEnabled(true);
    if (m_searching) {
        m_searching = false;
        QApplication::restoreOverrideCursor();
    }
}

void CAIBox::noAnswer(const CJsonConfigChannel::Outcome &request)
{
    if (!isVisible())
        return;
    const QString failure = CGlobalLogic::parseError(CAnswerWait::kTimeoutResult);
    // A write never takes the button or the cursor, so a write without an answer is only reported.
    // A read is reported together with its name.
    if (request.isSet) {
        FancyMessageBox::showMessage(failure);
        return;
    }
    searchDone();
    FancyMessageBox::showMessage(QString::fromLatin1(request.name) + QLatin1Char(' ') + failure);
}

void CAIBox::showOnvifSearch(const char *buffer)
{
    const auto *list = reinterpret_cast<const tagKestrin_NetDevList *>(buffer);
    tableWidget_Source->clearContents();
    tableWidget_Source->setRowCount(0);
    // The count comes from the device and is cut to the slots of the array, so a negative one
    // shows no rows and one too large stops at the last slot.
    const int n = qBound(0, list->vNetDevNum, kKestrinNetDevListSlots);
    for (int i = 0; i < n; ++i) {
        const tagKestrin_NetworkCommon_V2 &d = list->vNetDevList[i];
        tableWidget_Source->insertRow(i);
        setCell(tableWidget_Source, i, SrcNumber, i + 1);
        setCell(tableWidget_Source, i, SrcName, LocalText::readField(d.HostName, sizeof d.HostName));
        // setCell has just created the item, so it is not null here. The serial number and the
        // protocol have no column of their own; they ride on the name cell, where addDevice picks
        // them up.
        QTableWidgetItem *name = tableWidget_Source->item(i, SrcName);
        name->setData(kRoleSerial, LocalText::readField(d.sSn, sizeof d.sSn));
        name->setData(kRoleProtocol, kOnvif);
        setCell(tableWidget_Source, i, SrcAddress, dotted(d.HostIP));
        setCell(tableWidget_Source, i, SrcPort, d.TCPPort);
        setCell(tableWidget_Source, i, SrcMac, LocalText::readField(d.sMac, sizeof d.sMac));
    }
}

void CAIBox::showLocalSearch(int ret, const Json::Value &root)
{
    // The old list goes before the result is looked at, so a JSON search the device reports as
    // failed leaves the table empty.
    tableWidget_Source->clearContents();
    tableWidget_Source->setRowCount(0);
    const Json::Value &found = member(root, kLocalSearch.constData());
    if (ret != CJsonConfigChannel::kRetOk) {
        FancyMessageBox::showMessage(tr("Search Device Failed,Fail number:") + QString::number(ret));
        return;
    }
    if (!found.isArray())
        return;
    // The comparison is made in the unsigned index type and capped at kMaxRows before the
    // conversion to int, so a huge array cannot turn into a negative count.
    const int n = int(qMin<Json::ArrayIndex>(found.size(), kMaxRows));
    for (int i = 0; i < n; ++i) {
        const Json::Value &d = found[Json::ArrayIndex(i)];
        const QString mode = textOf(member(d, "MonMode"));
        // The monitoring mode stands in for the protocol: TCP is taken as KORVA and UDP as ONVIF,
        // while another text is kept as received. The result preselects the protocol in the add
        // dialog.
        const QString protocol =
            mode == QLatin1String("TCP") ? kKorva : (mode == QLatin1String("UDP") ? kOnvif : mode);
        tableWidget_Source->insertRow(i);
        setCell(tableWidget_Source, i, SrcNumber, i + 1);
        setCell(tableWidget_Source, i, SrcName, textOf(member(d, "HostName")));
        QTableWidgetItem *name = tableWidget_Source->item(i, SrcName);
        name->setData(kRoleSerial, textOf(member(d, "SN")));
        name->setData(kRoleProtocol, protocol);
        setCell(tableWidget_Source, i, SrcAddress, addressOf(textOf(member(d, "HostIP"))));
        setCell(tableWidget_Source, i, SrcPort, intOf(member(d, "TCPPort")));
        setCell(tableWidget_Source, i, SrcMac, textOf(member(d, "MAC")));
    }
}

// ---------------------------------------------------------------------------
// Answers
// ---------------------------------------------------------------------------
void CAIBox::slotGetResult(long, int, int nConfigType, const char *config, int size, int result)
{
    if (nConfigType == kTypeNetSearch) {
        // Only the answer to this page's own ONVIF search, told by its
        // buffer (a failed one may not name the search's size); the list is
        // rebuilt from whatever count the buffer holds.
        QByteArray found;
        // The size test comes first, so a successful answer to a search of another kind never
        // reaches takeRead and this page's own wait stays in place. From here on the data is read
        // from found, not from the gateway's buffer.
        if ((size != kOnvifSearch && result > 0) || !m_onvifSearch->takeRead(config, nullptr, &found))
            return;
        if (!isVisible())
            return;
        searchDone();
        // A failed search is told; the list stays as it was.
        if (result <= 0)
            FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
        else
            showOnvifSearch(found.constData());
        return;
    }
    if (nConfigType != kTypeJsonByName)
        return;
    CJsonConfigChannel::Outcome outcome;
    // take runs before the other two tests, so an answer to one of this page's requests is claimed
    // even when the page is hidden and the content is dropped.
    if (!m_channel.take(config, &outcome) || outcome.isSet || !isVisible())
        return;
    searchDone();
    const QByteArray &name = outcome.name;
    // Two levels can fail: result tells whether the request itself succeeded, and ret, taken from
    // the reply below, tells what the device said about it. Each handler that receives ret reports
    // it in its own words.
    if (result <= 0) {
        FancyMessageBox::showMessage(QString::fromLatin1(name) + QLatin1Char(' ') + CGlobalLogic::parseError(result));
        return;
    }
    Json::Value root;
    const int ret = CJsonConfigChannel::parse(outcome.reply, &root);
    // The handler follows from the name that was requested, not from the reply. Channel records
    // are matched by prefix because their names end in the row number.
    if (name == kLocalSearch)
        showLocalSearch(ret, root);
    else if (name == kSystemInfo)
        showChannelCount(ret, root);
    else if (name.startsWith(kConnInfo))
        showChannel(ret, name, root);
    else if (name == kStatus)
        showStatus(root);
    else if (name == kSystemFunction) {
        if (ret == CJsonConfigChannel::kRetOk) {
            emit sigIsAIBoxEnable(boolOf(member(member(member(root, "SystemFunction"), "OtherFunction"),
                                                "SupportAIBox")));
        } else {
            FancyMessageBox::showMessage(tr("Get AIBox Enable Failed,Fail number:") + QString::number(ret));
            emit sigIsAIBoxEnable(false);
        }
    }
}

void CAIBox::showChannelCount(int ret, const Json::Value &root)
{
    if (ret != CJsonConfigChannel::kRetOk) {
        FancyMessageBox::showMessage(tr("Get DigChannel Number Failed,Fail number:") + QString::number(ret));
        return;
    }
    // A missing or unreadable count reads as 0 and empties the table; a large one stops at
    // kMaxRows.
    const int n = qBound(0, intOf(member(member(root, "SystemInfo"), "DigChannel")), kMaxRows);
    tableWidget_Dest->clearContents();
    tableWidget_Dest->setRowCount(n);
    // One read per row: a count of 4 asks for [0] to [3]. The rows stay blank until their own
    // answers arrive, in whatever order, since showChannel takes the row from the name.
    for (int j = 0; j < n; ++j)
        getJsonConfig(CJsonConfigChannel::kReplyBytes, QString::fromLatin1(kConnInfo) + QString::number(j)
                                                           + QLatin1Char(']'));
}

void CAIBox::showChannel(int ret, const QByteArray &name, const Json::Value &root)
{
    if (ret != CJsonConfigChannel::kRetOk) {
        FancyMessageBox::showMessage(tr("Get AIBox DeviceConnInfo,Fail number:") + QString::number(ret));
        return;
    }
    const int open = name.indexOf('[');
    const int close = name.indexOf(']');
    bool ok = false;
    // For "NetWork.AIBoxDeviceConnInfo.[3]" the text between the brackets is "3", so row 3 is
    // filled. Without brackets both positions are -1, ok stays false and the answer is dropped.
    const int r = close > open ? name.mid(open + 1, close - open - 1).toInt(&ok) : -1;
    // The table may have become shorter since the read was sent, so the row is checked against its
    // present size.
    if (!ok || r < 0 || r >= tableWidget_Dest->rowCount())
        return;
    const Json::Value &d = member(member(root, name.constData()), "DevInfo");
    setCell(tableWidget_Dest, r, DstNumber, r + 1);
    // An unused channel shows its number only. Its empty address is what marks the row as free:
    // addDevice demands it, while EditDevice, Delete and showStatus treat such a row as having no
    // device.
    if (!boolOf(member(d, "Enable")))
        return;
    setCell(tableWidget_Dest, r, DstAddress, textOf(member(d, "IPAddress")));
    QTableWidgetItem *address = tableWidget_Dest->item(r, DstAddress);
    // Values without a column are kept on the address cell, where EditDevice finds them. The
    // serial number and the hardware address go back with the edited record; the channel, user
    // name and password fill the dialog.
    address->setData(kRoleSerial, textOf(member(d, "SerialNo")));
    address->setData(kRoleMac, textOf(member(d, "MacAddr")));
    address->setData(kRoleChannel, intOf(member(d, "Channel")));
    address->setData(kRoleUser, textOf(member(d, "UserName")));
    address->setData(kRolePassword, textOf(member(d, "PassWord")));
    setCell(tableWidget_Dest, r, DstPort, intOf(member(d, "Port")));
    setCell(tableWidget_Dest, r, DstName, textOf(member(d, "ConfName")));
    setCell(tableWidget_Dest, r, DstProtocol, textOf(member(d, "Protocol")));
}

void CAIBox::showStatus(const Json::Value &root)
{
    const Json::Value &states = member(root, kStatus.constData());
    if (!states.isArray())
        return;
    // Entry k belongs to row k. Entries beyond the last row are ignored, and rows without an entry
    // keep the state they show.
    const int n = int(qMin<Json::ArrayIndex>(states.size(), Json::ArrayIndex(tableWidget_Dest->rowCount())));
    for (int k = 0; k < n; ++k) {
        // A free row shows no state, whatever the device reports for it; this also wipes the state
        // left from a device that was there before.
        if (cellText(tableWidget_Dest, k, DstAddress).isEmpty()) {
            setCell(tableWidget_Dest, k, DstState, QString());
            continue;
        }
        const QString status = textOf(member(states[Json::ArrayIndex(k)], "Status"));
        // Stays empty for a status not listed below, so an unknown one is shown as blank rather
        // than as raw text.
        QString shown;
        if (status == QLatin1String("NoLogin"))
            shown = tr("Not log in");
        else if (status == QLatin1String("NoConnect"))
            shown = tr("Ununited");
        else if (status == QLatin1String("Connected"))
            shown = tr("connected");
        else if (status == QLatin1String("LoginFailed"))
            shown = tr("Incorrect user name or password");
        else if (status == QLatin1String("Offline"))
            shown = tr("Offline");
        setCell(tableWidget_Dest, k, DstState, shown);
    }
}

void CAIBox::slotSetResult(long, int, int nConfigType, const char *config, int, int result)
{
    if (nConfigType != kTypeJsonByName)
        return;
    CJsonConfigChannel::Outcome outcome;
    // Mirrors the test in slotGetResult, here letting only writes through.
    if (!m_channel.take(config, &outcome) || !outcome.isSet || !isVisible())
        return;
    if (result <= 0) {
        FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
        return;
    }
    // Reading the count again clears the lower table and refills it, so the operator sees what the
    // device now holds rather than what was typed.
    if (outcome.name.startsWith(kConnInfo))
        getJsonConfig(CJsonConfigChannel::kReplyBytes, QString::fromLatin1(kSystemInfo),
                      CJsonConfigChannel::kCmdSystemInfo);
}

// ---------------------------------------------------------------------------
// Channels
// ---------------------------------------------------------------------------
QString CAIBox::cellText(QTableWidget *table, int row, int column) const
{
    const QTableWidgetItem *item = table->item(row, column);
    // A cell that was never filled has no item and reads as empty, so callers can treat it like a
    // cell with an empty text.
    return item ? item->text() : QString();
}

void CAIBox::setCell(QTableWidget *table, int row, int column, const QVariant &shown)
{
    // An existing item is reused, because a new one would lose the extra values stored on the name
    // and address cells.
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    // Numbers stay numbers under the edit role, which lets the port be read back with toInt
    // instead of being parsed from text.
    item->setData(Qt::EditRole, shown);
}

void CAIBox::Add()
{
    const int row = tableWidget_Source->currentRow();
    if (row < 0) {
        FancyMessageBox::showMessage(tr("Please Choose data First"));
        return;
    }
    addDevice(row);
}

void CAIBox::SourceCellDoubleClick(int row, int)
{
    addDevice(row);
}

bool CAIBox::isDeviceNotExist(const QString &address, int port, int skipRow) const
{
    for (int r = 0; r < tableWidget_Dest->rowCount(); ++r) {
        if (r == skipRow)
            continue;
        const QTableWidgetItem *a = tableWidget_Dest->item(r, DstAddress);
        const QTableWidgetItem *p = tableWidget_Dest->item(r, DstPort);
        if (a && p && a->text() == address && p->data(Qt::EditRole).toInt() == port)
            return false;
    }
    return true;
}

void CAIBox::addDevice(int sourceRow)
{
    const int d = tableWidget_Dest->currentRow();
    if (d < 0) {
        FancyMessageBox::showMessage(tr("Please Choose the Place of adding"));
        return;
    }
    // Adding never overwrites a channel: the operator first selects a free row in the lower table,
    // and that row becomes the channel number in the record's name.
    if (!cellText(tableWidget_Dest, d, DstAddress).isEmpty()) {
        FancyMessageBox::showMessage(tr("Please Choose Empty Item"));
        return;
    }
    // The values are copied out before the dialog opens. Its event loop keeps delivering answers,
    // and a search result could rebuild the source table meanwhile.
    const QTableWidgetItem *nameItem = tableWidget_Source->item(sourceRow, SrcName);
    const QString name = nameItem ? nameItem->text() : QString();
    const QString serial = nameItem ? nameItem->data(kRoleSerial).toString() : QString();
    const QString protocol = nameItem ? nameItem->data(kRoleProtocol).toString() : QString();
    const QString address = cellText(tableWidget_Source, sourceRow, SrcAddress);
    const QTableWidgetItem *portItem = tableWidget_Source->item(sourceRow, SrcPort);
    const int port = portItem ? portItem->data(Qt::EditRole).toInt() : 0;
    const QString mac = cellText(tableWidget_Source, sourceRow, SrcMac);

    CAIBoxConfigDlg dlg;
    dlg.setWindowTitle(tr("Add Device"));
    dlg.setAddDeviceInfo(address, protocol, port);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Checked after the dialog, on the values it returns, since the operator may have changed the
    // address or port found by the search.
    if (!isDeviceNotExist(dlg.getDeviceIP(), dlg.getPort())) {
        FancyMessageBox::showMessage(tr("Device had been existed"));
        return;
    }
    writeChannel(d, dlg, name, serial, mac);
}

void CAIBox::EditDevice()
{
    const int d = tableWidget_Dest->currentRow();
    if (d < 0) {
        FancyMessageBox::showMessage(tr("Please Choose Edit Item First"));
        return;
    }
    const QTableWidgetItem *address = tableWidget_Dest->item(d, DstAddress);
    if (!address || address->text().isEmpty()) {
        FancyMessageBox::showMessage(tr("Please Choose Not Empty Item"));
        return;
    }
    const QTableWidgetItem *portItem = tableWidget_Dest->item(d, DstPort);
    CAIBoxConfigDlg dlg;
    dlg.setWindowTitle(tr("Edit Device"));
    // The dialog starts from the stored connection, including the channel and login kept on the
    // address cell.
    dlg.setEditDeviceInfo(address->text(), cellText(tableWidget_Dest, d, DstProtocol),
                          portItem ? portItem->data(Qt::EditRole).toInt() : 0, address->data(kRoleChannel).toInt(),
                          address->data(kRoleUser).toString(), address->data(kRolePassword).toString());
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Row d is passed as the one to skip, so saving with the same address and port is accepted.
    if (!isDeviceNotExist(dlg.getDeviceIP(), dlg.getPort(), d)) {
        FancyMessageBox::showMessage(tr("Device had been existed"));
        return;
    }
    writeChannel(d, dlg, cellText(tableWidget_Dest, d, DstName), address->data(kRoleSerial).toString(),
                 address->data(kRoleMac).toString());
}

void CAIBox::writeChannel(int row, const CAIBoxConfigDlg &dlg, const QString &name, const QString &serial,
                          const QString &mac)
{
    // Adding and editing send the same complete record. The dialog supplies the connection and the
    // caller the name, serial number and hardware address; the remaining members are fixed here,
    // so an edit sets them to these values too.
    Json::Value info(Json::objectValue);
    info["Channel"] = dlg.getChannel();
    info["IPAddress"] = localText(dlg.getDeviceIP());
    info["PassWord"] = localText(dlg.getPassword());
    info["Protocol"] = localText(dlg.getProtocol());
    info["UserName"] = localText(dlg.getUserName());
    info["Port"] = dlg.getPort();
    info["ConfName"] = localText(name);
    info["SerialNo"] = localText(serial);
    info["MacAddr"] = localText(mac);
    info["Enable"] = true;
    info["StreamType"] = "MAIN";
    info["DevType"] = "IPC";
    info["MainRtspUrl"] = "";
    info["SubRtspUrl"] = "";
    info["Interval"] = 10;
    Json::Value root(Json::objectValue);
    root["DevInfo"] = info;
    // The row picks the channel: row 2 writes "NetWork.AIBoxDeviceConnInfo.[2]". The table is not
    // changed here but by the reading that follows the device's answer.
    setJsonConfig(CJsonConfigChannel::write(root), QString::fromLatin1(kConnInfo) + QString::number(row)
                                                       + QLatin1Char(']'));
}

void CAIBox::Delete()
{
    const int d = tableWidget_Dest->currentRow();
    if (d < 0) {
        FancyMessageBox::showMessage(tr("Please Choose Delete Item First"));
        return;
    }
    if (cellText(tableWidget_Dest, d, DstAddress).isEmpty()) {
        FancyMessageBox::showMessage(tr("This Item Is Empty,don't need to delete"));
        return;
    }
    // Deleting writes a blank, disabled record over the channel instead of removing it. The row
    // stays in the table, and once the channel is read back with Enable false it shows its number
    // only and can take a new device.
    Json::Value info(Json::objectValue);
    info["Enable"] = false;
    for (const char *key : {"IPAddress", "UserName", "PassWord", "Protocol", "ConfName", "SerialNo", "MacAddr",
                            "DevType", "StreamType", "MainRtspUrl", "SubRtspUrl"})
        info[key] = "";
    info["Channel"] = 0;
    info["Port"] = 0;
    info["Interval"] = 0;
    Json::Value root(Json::objectValue);
    root["DevInfo"] = info;
    setJsonConfig(CJsonConfigChannel::write(root), QString::fromLatin1(kConnInfo) + QString::number(d)
                                                       + QLatin1Char(']'));
}
