// The searched-devices list and the alarm list.
#include "cmodelmanager.h"

#include "core/alarmphase.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"

#include <QDateTime>
#include <QStandardItemModel>

namespace {
// Fills the table of devices found by a network search and the alarm table, and empties the models
// of added devices before a reload. A found device is appended unless the added list already holds
// its IPv4 address or serial. Alarms become rows whose status cell keeps a processed flag in
// MyDataRole; _unprocessedAlarmNum follows those flags and goes out with the row total through
// updateUnprocessedAlarmNum. Adding, marking and clearing alarms therefore have to keep flags and
// counter together.
const QColor kUnprocessedText(Qt::white);
const QColor kUnprocessedBack(Qt::red);
const QColor kProcessedText(Qt::black);
const QColor kProcessedBack(219, 221, 225);

QStandardItem *centredCell(const QString &text, bool editable)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setEditable(editable);
    return item;
}

bool isHavrinFamily(int vendor)
{
    return vendor == DeviceVendor_Qelt || vendor == DeviceVendor_Havrin || vendor == DeviceVendor_Havrin_Druvex
           || vendor == DeviceVendor_Havrin_Ostrel;
}

// Type and event numbers come from alarm records, so an index outside the table gives an empty
// text instead of reaching at().
QString textAt(const QStringList &table, int index)
{
    return index >= 0 && index < table.size() ? table.at(index) : QString();
}
} // namespace

void CModelManager::onStartSearchDevice()
{
    removeModelRow(_modelDeviceListSearched, -1);
    setTheDeviceNum(DeviceNum_Type_OnlineDevices, 0);
}

void CModelManager::onDeviceSearched(Kestrin_LanDeviceInfo device, int searchType)
{
    const QString ipv4 = LocalText::readField(device.IP);
    const QString serial = LocalText::readField(device.cloudSn);
    // The comparison uses the IPv4 address even in an IPv6 search; a match on address or serial is
    // enough to drop the result before it is counted.
    for (int r = 0; r < _modelDeviceListAdded->rowCount(); ++r) {
        const QStandardItem *added = _modelDeviceListAdded->item(r, 0);
        if (added->data(MyDataRoleIP).toString() == ipv4 || added->data(MyDataRoleSN).toString() == serial)
            return;
    }
    setTheDeviceNum(DeviceNum_Type_OnlineDevices, 1);

    // In an IPv6 search the three values come from other fields, so MyDataRoleSubmask then carries
    // the text of pLocalLinkAddr.
    const bool ipv6 = searchType == SearchDeviceType_IPV6;
    const QString address = ipv6 ? LocalText::readField(device.pAddr) : ipv4;
    const QString mask = ipv6 ? LocalText::readField(device.pLocalLinkAddr) : LocalText::readField(device.submask);
    const QString gateway = ipv6 ? LocalText::readField(device.pGateway) : LocalText::readField(device.gateway);
    const QString mac = LocalText::readField(device.mac);
    const int vendor = device.vendorType;

    QString vendorText;
    QString identity;
    // With serial S1 and MAC M1 the identity becomes S1_S1 for Onvif and JC, and S1_M1 for the
    // three Havrin kinds. The other vendors keep it empty, and an unknown vendor has no vendor
    // text either.
    switch (vendor) {
    case DeviceVendor_Qelt: vendorText = CMainIni::DeviceDefaultVendor(); break;
    case DeviceVendor_Onvif:
        vendorText = tr("Onvif");
        identity = QStringLiteral("%1_%2").arg(serial, serial);
        break;
    case DeviceVendor_DH: vendorText = tr("DH"); break;
    case DeviceVendor_JC:
        vendorText = tr("JC");
        identity = QStringLiteral("%1_%2").arg(serial, serial);
        break;
    case DeviceVendor_Havrin:
        vendorText = tr("Havrin");
        identity = QStringLiteral("%1_%2").arg(serial, mac);
        break;
    case DeviceVendor_Havrin_Druvex:
        vendorText = tr("Druvex");
        identity = QStringLiteral("%1_%2").arg(serial, mac);
        break;
    case DeviceVendor_Havrin_Ostrel:
        vendorText = tr("Ostrel");
        identity = QStringLiteral("%1_%2").arg(serial, mac);
        break;
    default: break;
    }

    QStandardItem *first = centredCell(QString(), false);
    first->setCheckable(true);
    first->setData(address, MyDataRoleName);
    first->setData(address, MyDataRoleIP);
    first->setData(device.TCPPort, MyDataRolePort);
    first->setData(mask, MyDataRoleSubmask);
    first->setData(gateway, MyDataRoleGateway);
    first->setData(mac, MyDataRoleMac);
    first->setData(serial, MyDataRoleSN);
    first->setData(device.devcType, MyDataRoleDeviceType);
    first->setData(vendor, MyDataRoleVendorType);
    first->setData(identity, IDRole);
    first->setData(-1, MyDataRoleNetwork);
    first->setData(0, MyDataRoleStatus);
    first->setData(0, MyDataRoleGroupID);
    first->setData(QStringLiteral("admin"), MyDataRoleUserName);
    first->setData(QString(), MyDataRolePassword);
    first->setData(0, MyDataRolePlayStatus);

    QStandardItem *addressCell =
        centredCell(QStringLiteral("%1:%2").arg(address).arg(device.TCPPort), isHavrinFamily(vendor));
    addressCell->setData(address, MyDataRoleIP);
    addressCell->setData(device.TCPPort, MyDataRolePort);
    addressCell->setData(mask, MyDataRoleSubmask);
    addressCell->setData(gateway, MyDataRoleGateway);
    addressCell->setData(mac, MyDataRoleMac);
    addressCell->setData(serial, MyDataRoleSN);

    QList<QStandardItem *> row{first, centredCell(address, true),
                               centredCell(isHavrinFamily(vendor) || vendor == DeviceVendor_JC ? serial
                                                                                               : tr("Not Available"),
                                           false),
                               addressCell};
    // The vendor column exists only when getVendorCap is above 1, which moves the group cell from
    // column 4 to 5. The cast turns a negative value into a large one, so -1 also adds the column.
    if (quint32(CGlobalLogic::Instance()->getVendorCap()) > 1) {
        QStandardItem *vendorCell = centredCell(vendorText, false);
        vendorCell->setData(vendor, MyDataRoleVendorType);
        row << vendorCell;
    }
    QStandardItem *group = centredCell(tr("Default Group"), true);
    group->setData(0, MyDataRoleGroupID);
    row << group;
    _modelDeviceListSearched->appendRow(row);
}

// --- alarm list --------------------------------------------------------------

void CModelManager::ClearAlarmList()
{
    // Reaching the limit empties the whole table instead of dropping the oldest row: with a limit
    // of 100, the 101st alarm finds 100 rows, clears them and becomes number 1.
    if (_modelAlarmInfo->rowCount() >= CMainIni::normalizeAlarmInfoNum(CMainIni::_nAlarmInfoNum))
        onClearList();
}

void CModelManager::onClearList()
{
    removeModelRow(_modelAlarmInfo, -1);
    _unprocessedAlarmNum = 0;
    emit updateUnprocessedAlarmNum(0, 0);
}

void CModelManager::onAlarmInfo(Kestrin_LogInfo info)
{
    // Must come before the increment, because a clear sets the counter back to 0 and would lose
    // the new alarm.
    ClearAlarmList();
    ++_unprocessedAlarmNum;
    // The row is appended further down, so the total adds 1 in advance; a directly connected
    // listener hears of the alarm before the model holds it.
    const int number = _modelAlarmInfo->rowCount() + 1;
    emit updateUnprocessedAlarmNum(number, _unprocessedAlarmNum);

    QStandardItem *status = centredCell(tr("Unprocess"), false);
    status->setForeground(kUnprocessedText);
    status->setBackground(kUnprocessedBack);
    status->setData(false, MyDataRole);

    // The event texts hold the start and end of the other types, then the
    // end and start of the alarm input; a word that is neither indexes the
    // table as it stands.
    const bool input = info.subType == AlarmType_Sensor;
    // An alarm input that starts gives 3 and one that ends gives 2; for other types it is 0 and 1.
    // An alarm input in neither phase with DescrType 1 gives 3, and an index past the table leaves
    // the event part empty.
    int event = info.DescrType + (input ? 2 : 0);
    if (AlarmPhase::starts(info))
        event = input ? 3 : 0;
    else if (AlarmPhase::ends(info))
        event = input ? 2 : 1;
    const QString type = QStringLiteral("%1 %2").arg(textAt(m_strAlarmType, info.subType), textAt(m_strEventType, event));

    const QDateTime when(QDate(info.time.year, info.time.month, info.time.day),
                         QTime(info.time.hour, info.time.minute, info.time.second));

    QString deviceName;
    if (info.lDevID > 0) {
        Kestrin_DeviceInfo device;
        if (CGlobalLogic::Instance()->getDeviceInfo(info.lDevID, &device) > 0)
            deviceName = LocalText::readField(device.name);
    }
    // Channels count from 0 in the record and from 1 on screen; a negative one is left blank.
    const QString channel = info.nChannel >= 0 ? QString::number(info.nChannel + 1) : QString();

    _modelAlarmInfo->appendRow({centredCell(QString::number(number), true), status, centredCell(type, true),
                                centredCell(when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), true),
                                centredCell(deviceName, true), centredCell(channel, true)});
}

void CModelManager::onProcessSatusChanged(int row, bool processed)
{
    const int rows = _modelAlarmInfo->rowCount();
    // A negative row selects the whole table. With 10 rows, row 3 gives the range 3 to 3, while
    // row 12 gives 12 to 9 and the loop does not run; an empty table ends at -1 and is left alone
    // too.
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? rows - 1 : qMin(row, rows - 1);
    for (int r = first; r <= last; ++r) {
        QStandardItem *status = _modelAlarmInfo->item(r, AlarmColumn_Status);
        if (!status)
            continue;
        status->setText(processed ? tr("Processed") : tr("Unprocess"));
        status->setTextAlignment(Qt::AlignCenter);
        // The counter moves only when the stored flag really changes, so marking a row processed
        // twice lowers it once.
        if (status->data(MyDataRole).toBool() == processed)
            continue;
        status->setData(processed, MyDataRole);
        if (processed) {
            status->setForeground(kProcessedText);
            status->setBackground(kProcessedBack);
            --_unprocessedAlarmNum;
        } else {
            status->setForeground(kUnprocessedText);
            status->setBackground(kUnprocessedBack);
            ++_unprocessedAlarmNum;
        }
    }
    emit updateUnprocessedAlarmNum(_modelAlarmInfo->rowCount(), _unprocessedAlarmNum);
}

// The device IDs are read from the rows, so the CGlobalData entries have to go before the rows do.
// removeRows keeps columns and headers, which clear() would drop.
void CModelManager::onClearAddedDevice()
{
    // Once per reload of the whole list, never per device event.
    for (int r = 0; r < _modelDeviceListAdded->rowCount(); ++r)
        CGlobalData::Instance()->RemoveDevice(long(_modelDeviceListAdded->item(r, 0)->data(NIDRole).toLongLong()));
    for (QStandardItemModel *m : {_modelDeviceTreeNormal, _modelDeviceTreeSelect, _modelDeviceTreeNVR,
                                  _modelDeviceTreeIPC, _modelDeviceTreeNoChannel, _modelDeviceListAdded,
                                  _modelBatchUpgrade})
        m->removeRows(0, m->rowCount());
    m_nAllDevicesNum = 0;
    m_nOnlineNum = 0;
    emit updateAllDevicesNum();
}
