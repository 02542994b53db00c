/*
 * Lets the user choose the device channels of the record plan and stores them as numbered slots in
 * the library. A channel arrives from the device tree, either by the tree's own signal or by a
 * drag whose payload CScrollArea decodes; both ways end in onAddDeviceToRecordPlan(). An added
 * channel is stored at once, while a removed one leaves its slot behind until renumberSlots()
 * closes the gap, on Save or before the next add. m_deviceSetItemList is the order that counts:
 * slots are dealt out from it and the tile layout is rebuilt from it.
 */
#include "crecordplandevicesetwidget.h"
#include "core/debuglog.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "recordplan.h"
#include "settings/settingsscale.h"
#include "shell/cmessagebox.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "shell/flowlayout.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

using RecordPlan::kMaxChannels;
using SettingsScale::gui;

namespace {

// The tile grid's spacing follows the pointer, not the text size.
constexpr int kFlowMarginPx = 20;
constexpr int kFlowSpacingPx = 30;
constexpr int kAlarmRecordLenSec = 10;
constexpr int kRecordLenMin = 60;

// Both sizes are deduced from the arrays, so a read stays within the source and a write within the
// target even where the two fields differ in length.
template <std::size_t N, std::size_t M>
void copyField(char (&to)[N], const char (&from)[M])
{
    LocalText::writeField(to, qsizetype(N), LocalText::readFieldBytes(from, qsizetype(M)));
}

// The form in which an unused slot is stored. Device and channel are set to -1 because the zero
// fill alone would name channel 0, which is a real one.
tagKestrin_RecordPlanDevice emptySlot(int slot)
{
    tagKestrin_RecordPlanDevice record{};
    record.lID = slot;
    record.lDeviceID = -1;
    record.nChannel = -1;
    return record;
}

} // namespace

// ---- tile ---------------------------------------------------------------------

CRecordPlanDeviceSetItem::CRecordPlanDeviceSetItem(QWidget *parent, int kind)
    : QWidget(parent)
    , m_nType(kind)
{
    // Another kind stays a bare widget: it has no label and no delete button, which is why text()
    // checks for a null label.
    if (m_nType != 0)
        return;
    resize(gui(kWidthPx), gui(kHeightPx));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto *picture = new QToolButton(this);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture->setStyleSheet(
        QStringLiteral("QToolButton{border:0px;border-image:url(%1/icons/recordchannel.png)}"
                       "QToolButton:hover{border:0px;border-image:url(%1/icons/recordchannel.png)}"
                       "QToolButton:checked{border:0px;border-image:url(%1/icons/recordchannel.png);"
                       "color:rgb(250,250,250)}")
            .arg(CStyleManager::styleDir()));
    grid->addWidget(picture, 0, 0, 1, 2);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_nameLabel->setFixedHeight(gui(20));
    grid->addWidget(m_nameLabel, 1, 0);
    m_btnDelete = new QToolButton(this);
    m_btnDelete->setObjectName(QStringLiteral("TabCloseButton"));
    m_btnDelete->setFixedSize(gui(20), gui(20));
    m_btnDelete->setIconSize(QSize(gui(20), gui(20)));
    m_btnDelete->setIcon(QIcon(CStyleManager::styleDir() + QStringLiteral("/buttons/tab_close.png")));
    grid->addWidget(m_btnDelete, 1, 1);

    connect(m_btnDelete, &QToolButton::clicked, this, &CRecordPlanDeviceSetItem::onBtnDelete);
    connect(picture, &QToolButton::clicked, this, &CRecordPlanDeviceSetItem::onBtnMainShow);
    connect(this, &CRecordPlanDeviceSetItem::setText, m_nameLabel, &QLabel::setText);
    // Works only because makeItem() passes the page itself as parent. The layout later moves the
    // tile under the list widget, where this cast would find no page, so the connection has to be
    // made here.
    if (auto *page = qobject_cast<CRecordPlanDeviceSetWidget *>(parent))
        connect(this, &CRecordPlanDeviceSetItem::removeDevice, page, &CRecordPlanDeviceSetWidget::onRemoveDevice);
}

int CRecordPlanDeviceSetItem::setItemDeviceInfo(const tagKestrin_RecordPlanDevice &device)
{
    // The tile keeps its own copy, which the page reads and renumbers through getItemDeviceInfo().
    // Channels count from 0 but are shown from 1: channel 0 on the main stream of a device named
    // Gate reads "Gate:Ch1-Main".
    m_deviceInfo = device;
    emit setText(QStringLiteral("%1:Ch%2-%3")
                     .arg(LocalText::readField(device.szDeviceName))
                     .arg(device.nChannel + 1)
                     .arg(device.nStreamType != 0 ? tr("Sub") : tr("Main")));
    return 1;
}

QString CRecordPlanDeviceSetItem::text() const
{
    return m_nameLabel ? m_nameLabel->text() : QString();
}

void CRecordPlanDeviceSetItem::onBtnDelete()
{
    // The page finds the tile by device and channel; its slot leaves the third value unused.
    emit removeDevice(m_deviceInfo.lDeviceID, m_deviceInfo.nChannel, long(reinterpret_cast<quintptr>(this)));
}

void CRecordPlanDeviceSetItem::onBtnMainShow()
{
}

// ---- tile area ----------------------------------------------------------------

const char *const CScrollArea::kMimeFormat = "recordChannel_id";

CScrollArea::CScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setAcceptDrops(true);
}

// Reverses the payload built in onDragStart(). "12_3" gives device 12 and channel 3, and "12_-1"
// gives channel -1, which stands for the whole device. "12", "12_3_4" and "12_x" are refused, and
// a refusal leaves both outputs untouched.
bool CScrollArea::parsePayload(const QByteArray &payload, long *deviceId, int *channel)
{
    const QList<QByteArray> parts = payload.split('_');
    if (parts.size() != 2)
        return false;
    bool idOk = false;
    bool channelOk = false;
    const long id = parts.at(0).toLong(&idOk, 10);
    const int ch = parts.at(1).toInt(&channelOk, 10);
    if (!idOk || !channelOk)
        return false;
    *deviceId = id;
    *channel = ch;
    return true;
}

void CScrollArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kMimeFormat))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    QScrollArea::dragEnterEvent(event);
}

void CScrollArea::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasFormat(QLatin1String(kMimeFormat)))
        return QScrollArea::dropEvent(event);
    long deviceId = 0;
    int channel = 0;
    // A payload that is not two decimal numbers comes from elsewhere.
    if (parsePayload(data->data(QLatin1String(kMimeFormat)), &deviceId, &channel))
        emit addDevicePlanByDrag(deviceId, channel);
    // Reporting IgnoreAction tells the drag's source that nothing was moved, so it has no reason
    // to take its entry away. accept() keeps the drop from travelling on to the page, which
    // accepts drops too.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// ---- page ---------------------------------------------------------------------

CRecordPlanDeviceSetWidget::CRecordPlanDeviceSetWidget(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAcceptDrops(true);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(gui(10), gui(10), gui(10), gui(10));
    grid->setSpacing(gui(10));

    // The type given here comes back with dragStart, where onDragStart() checks it.
    m_treeWidget = new CDeviceTreeWidget(this, DeviceTreeType_RecordPlanDeviceSet);
    m_treeWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_treeWidget->setFixedWidth(gui(220));
    grid->addWidget(m_treeWidget, 0, 0, 2, 1);

    m_scrollArea = new CScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("ButtonPanelGroup"));
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list widget follows the width of the viewport, which gives the flow layout an edge to
    // wrap at; there is no horizontal scroll bar.
    m_scrollArea->setWidgetResizable(true);
    // Created without a parent, because setWidget() below hands it over to the scroll area.
    m_DeviceListWidget = new QWidget;
    m_DeviceListWidget->setObjectName(QStringLiteral("ButtonPanelGroup"));
    m_DeviceListWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_DeviceListLayout = new FlowLayout(m_DeviceListWidget, kFlowMarginPx, kFlowSpacingPx, kFlowSpacingPx);
    m_scrollArea->setWidget(m_DeviceListWidget);
    grid->addWidget(m_scrollArea, 0, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    auto *filler = new QFrame(this);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    filler->setFixedHeight(gui(30));
    bottom->addWidget(filler);
    m_btnSave = new QToolButton(this);
    m_btnSave->setText(tr("Save"));
    m_btnSave->setFixedSize(gui(80), gui(30));
    m_btnSave->setObjectName(QStringLiteral("CommonToolButton"));
    bottom->addWidget(m_btnSave);
    grid->addLayout(bottom, 1, 1);

    connect(m_btnSave, &QToolButton::clicked, this, &CRecordPlanDeviceSetWidget::onBtnSave);
    connect(m_treeWidget, &CDeviceTreeWidget::addDeviceToRecordPlan, this,
            &CRecordPlanDeviceSetWidget::onAddDeviceToRecordPlan);
    connect(m_treeWidget, &CDeviceTreeWidget::dragStart, this, &CRecordPlanDeviceSetWidget::onDragStart);
    connect(m_scrollArea, &CScrollArea::addDevicePlanByDrag, this, &CRecordPlanDeviceSetWidget::onAddDevicePlanByDrag);
}

CRecordPlanDeviceSetWidget::~CRecordPlanDeviceSetWidget() = default;

void CRecordPlanDeviceSetWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The list is read again at each show, so tiles left from an earlier visit are replaced by
    // what the library holds now.
    tagKestrin_RecordPlanDevice records[kMaxChannels] = {};
    // An error code lists nothing; the buffer holds kMaxChannels records.
    const int listed = CGlobalLogic::Instance()->getAllRecordPlanDevices(records, kMaxChannels);
    showDevicesList(records, qBound(0, listed, kMaxChannels));
}

void CRecordPlanDeviceSetWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateItemListLayout();
}

CRecordPlanDeviceSetItem *CRecordPlanDeviceSetWidget::makeItem(const tagKestrin_RecordPlanDevice &device)
{
    // The parent must be the page for the tile's delete signal to be connected.
    auto *item = new CRecordPlanDeviceSetItem(this, 0);
    item->setFixedSize(gui(CRecordPlanDeviceSetItem::kWidthPx), gui(CRecordPlanDeviceSetItem::kHeightPx));
    item->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    item->setItemDeviceInfo(device);
    return item;
}

// Brings the tiles to the given records with as few new widgets as possible. With 2 tiles and 4
// records, two are refilled and two created; with 5 tiles and 3 records, three are refilled and
// the tile at index 3 is deleted twice over. A count of 0 removes all tiles and never reads the
// records.
int CRecordPlanDeviceSetWidget::showDevicesList(const tagKestrin_RecordPlanDevice *records, int count)
{
    const int n = qBound(0, count, kMaxChannels);
    const int reused = qMin(n, int(m_deviceSetItemList.size()));
    for (int i = 0; i < reused; ++i)
        m_deviceSetItemList.at(i)->setItemDeviceInfo(records[i]);
    for (int j = int(m_deviceSetItemList.size()); j < n; ++j)
        m_deviceSetItemList.append(makeItem(records[j]));
    while (m_deviceSetItemList.size() > n)
        delete m_deviceSetItemList.takeAt(n);
    // The tiles now mirror the library's list, so no removal is pending.
    m_bRemovedSinceSave = false;
    updateItemListLayout();
    return 1;
}

int CRecordPlanDeviceSetWidget::getDeviceHasAdd(long deviceId, int channel, const QString &) const
{
    // Device and channel together make the key: the same device may appear once for each of its
    // channels.
    for (CRecordPlanDeviceSetItem *item : m_deviceSetItemList) {
        const tagKestrin_RecordPlanDevice *record = item->getItemDeviceInfo();
        if (record->lDeviceID == deviceId && record->nChannel == channel)
            return 1;
    }
    return 0;
}

// The common end of both ways of adding. The device must be known and logged in, a slot must be
// left and the channel must be new, checked in that order, so that the stream question comes up
// only for a channel that can be added.
void CRecordPlanDeviceSetWidget::onAddDeviceToRecordPlan(long deviceId, int channel, QString)
{
    Kestrin_DeviceInfo info;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) <= 0) {
        updateItemListLayout();
        return;
    }
    if (info.loginHandle <= 0) {
        FancyMessageBox::showMessage(tr("Device is  not login,.And can not add."));
        return;
    }
    if (m_deviceSetItemList.size() >= kMaxChannels) {
        FancyMessageBox::showMessage(tr("Max record plan channel number."));
        return;
    }
    if (getDeviceHasAdd(deviceId, channel, QString())) {
        FancyMessageBox::showMessage(tr("This device's id has added."));
        return;
    }
    // After a removal the tiles' slots may have gaps that a later tile still
    // fills in the library: close them first, so the new slot is free.
    if (m_bRemovedSinceSave)
        renumberSlots(true);
    const QString channelName = CModelManager::Instance()->GetChannelNameByIDAndChannelNo(deviceId, channel);
    tagKestrin_RecordPlanDevice record{};
    // Slots count from 1, so the new one is the number of tiles plus one. The tile appears only
    // after the library has taken the record.
    if (saveRecordPlan(int(m_deviceSetItemList.size()) + 1, deviceId, channel, channelName, &record) > 0)
        m_deviceSetItemList.append(makeItem(record));
    updateItemListLayout();
}

// Builds the record for one slot, asks for the stream and stores it. Returns 1 on success and -1
// on a refusal or an unanswered question. The record goes to out whenever a store was tried, so
// the caller has to look at the result first.
int CRecordPlanDeviceSetWidget::saveRecordPlan(int slot, long deviceId, int channel, const QString &channelName,
                                               tagKestrin_RecordPlanDevice *out)
{
    Kestrin_DeviceInfo info;
    tagKestrin_RecordPlanDevice record{};
    record.lID = slot;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) > 0) {
        record.lDeviceID = deviceId;
        copyField(record.szDeviceName, info.name);
        copyField(record.szIP, info.IP);
        record.nPort = info.port;
        copyField(record.szCloudSn, info.cloudSn);
        copyField(record.szMac, info.mac);
        copyField(record.szUserName, info.username);
        copyField(record.szPassWord, info.password);
        record.nChannel = channel;
        LocalText::writeField(record.szChannelName, channelName);
        // Escape picks the main stream as the first button does.
        const int answer = CMessageBox::information(nullptr, tr("Information"), tr("Please select the video stream"),
                                                    tr("Main"), tr("Sub"), QString(), 0, 0);
        // No answer at all (the program is ending): nothing is added.
        if (answer == CMessageBox::kDismissed)
            return -1;
        // The answer is the index of the button: 0 for Main, anything else for Sub.
        record.nStreamType = answer == 0 ? 0 : 1;
        record.nDeviceType = info.devcType;
        record.nLoginType = info.loginType;
        record.nVendorType = info.vendorType;
        record.nAlarmRecordLen = kAlarmRecordLenSec;
        record.nRecordLen = kRecordLenMin;
    } else {
        // A device that is no longer known turns the record into an empty slot, the same form
        // emptySlot() gives.
        record.lDeviceID = -1;
        record.nChannel = -1;
    }
    // The library's various answers shrink to 1 or -1 here.
    const int result = CGlobalLogic::Instance()->addRecordPlanDevice(record) > 0 ? 1 : -1;
    if (out)
        *out = record;
    return result;
}

void CRecordPlanDeviceSetWidget::onAddDevicePlanByDrag(long deviceId, int channel)
{
    if (deviceId <= 0)
        return;
    Kestrin_DeviceInfo info;
    // Channel -1 is a drag of the whole device. Only the first button goes on; any other answer
    // adds nothing.
    if (channel == -1) {
        if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"),
                                  tr("Do you want to add all channel of this device?"), tr("Yes"), tr("No"))
            != 0)
            return;
        if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) <= 0)
            return;
        const int channels = info.channelCount();
        // Each channel passes through the full checks and its own stream question. A device with 4
        // channels runs indexes 0 to 3, and those already in the plan are reported and skipped.
        for (int index = 0; index < channels; ++index)
            onAddDeviceToRecordPlan(deviceId, index, QString());
        return;
    }
    // The whole-device value has been dealt with above; any other negative channel is dropped
    // without a message.
    if (channel < 0)
        return;
    // Checked here for the sake of the message, since onAddDeviceToRecordPlan() passes over an
    // unknown device in silence.
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) <= 0) {
        FancyMessageBox::showMessage(tr("Device is not existing."));
        return;
    }
    onAddDeviceToRecordPlan(deviceId, channel, QString());
}

void CRecordPlanDeviceSetWidget::onRemoveDevice(long deviceId, int channel, long)
{
    for (int i = 0; i < m_deviceSetItemList.size(); ++i) {
        CRecordPlanDeviceSetItem *item = m_deviceSetItemList.at(i);
        const tagKestrin_RecordPlanDevice *record = item->getItemDeviceInfo();
        if (record->lDeviceID != deviceId || record->nChannel != channel)
            continue;
        // Taken out of the list first, so the layout rebuilt below no longer includes the tile.
        // The index is stale from here on, which is why the function returns instead of going on
        // with the loop.
        m_deviceSetItemList.removeAt(i);
        CGlobalLogic::Instance()->removeRecordPlanTime(deviceId, channel);
        // deleteLater() waits for the event loop; without hide() the tile would stay on screen
        // until then.
        item->hide();
        // The delete button that sent this is the tile's own.
        item->deleteLater();
        // The removed tile's slot is not emptied here. The flag makes the next add close the gap;
        // Save closes it in any case.
        m_bRemovedSinceSave = true;
        updateItemListLayout();
        return;
    }
}

void CRecordPlanDeviceSetWidget::onDragStart(long deviceId, int channel, int treeType)
{
    // Drags of another tree type are not for this page.
    if (treeType != DeviceTreeType_RecordPlanDeviceSet)
        return;
    // Channel 0 of device 12 travels as "12_0", the form parsePayload() expects.
    const QString payload = QStringLiteral("%1_%2").arg(deviceId).arg(channel);
    qCDebug(lcSettings) << "Start Drag " << payload << "********************";
    auto *data = new QMimeData;
    data->setData(QLatin1String(CScrollArea::kMimeFormat), LocalText::toLocal8(payload));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // Blocks until the drop is over, so the channel may already have been added when it returns.
    // The drag owns the mime data.
    drag->exec(Qt::MoveAction);
}

// Gives the tiles the slots 1, 2, 3 and so on in list order and stores only those whose number
// changes. Tiles in slots 1, 3 and 4 end up in 1, 2 and 3. With emptyRest the slots behind the
// last tile are overwritten as empty; without it, slot 4 would keep a second copy of the last
// channel.
void CRecordPlanDeviceSetWidget::renumberSlots(bool emptyRest)
{
    for (int i = 0; i < kMaxChannels; ++i) {
        if (i < m_deviceSetItemList.size()) {
            // This points into the tile's own record, so the new number stays with the tile for
            // the next comparison.
            tagKestrin_RecordPlanDevice *record = m_deviceSetItemList.at(i)->getItemDeviceInfo();
            if (record->lID != i + 1) {
                record->lID = i + 1;
                CGlobalLogic::Instance()->addRecordPlanDevice(*record);
            }
        } else if (emptyRest) {
            CGlobalLogic::Instance()->addRecordPlanDevice(emptySlot(i + 1));
        }
    }
    m_bRemovedSinceSave = false;
}

void CRecordPlanDeviceSetWidget::onBtnSave()
{
    qCDebug(lcSettings) << "CRecordPlanDeviceSetWidget::onBtnSave";
    // Added channels are in the library already; what Save brings there is the closed gaps and the
    // emptied slots.
    renumberSlots(true);
    FancyMessageBox::showMessage(tr("Save Success"));
}

// Rebuilds the flow layout from the list, after a change of the tiles and after each resize.
int CRecordPlanDeviceSetWidget::updateItemListLayout()
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
    qCDebug(lcSettings) << "Before" << now;
    // A widget can have only one layout, so the old one must go before the new one is created.
    // Deleting a layout leaves the widgets it arranged alive.
    delete m_DeviceListLayout;
    m_DeviceListLayout = new FlowLayout(m_DeviceListWidget, kFlowMarginPx, kFlowSpacingPx, kFlowSpacingPx);
    for (int i = 0; i < m_deviceSetItemList.size() && i < kMaxChannels; ++i) {
        CRecordPlanDeviceSetItem *item = m_deviceSetItemList.at(i);
        // Adding a tile makes it a child of the list widget, so it scrolls with the area. As a new
        // child of a visible parent it still needs the show() that follows.
        m_DeviceListLayout->addWidget(item);
        item->show();
        qCDebug(lcSettings) << i;
    }
    qCDebug(lcSettings) << "After" << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
    return 1;
}
