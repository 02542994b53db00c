// Renaming groups and devices in place in the live view's tree.  The menu's
// edit commands open the item's editor; the edited text comes back through
// the model's itemChanged, is checked, and is stored through the gateway.  A
// refused name puts the stored one back.
#include "devices/cdevicetree.h"

#include "core/cgloballogic.h"
#include "core/grouplists.h"
#include "core/localtext.h"
#include "devices/cdevicetreeview.h"
#include "devices/devicemodelroles.h"
#include "shell/fancymessagebox.h"

#include <QStandardItem>
#include <vector>

namespace {
// Names end up in the library's 64-byte fields: they must stay below 64
// bytes of local 8-bit text, whatever their length in characters.
constexpr int kNameFieldBytes = 64;

bool fitsNameField(const QString &name)
{
    return LocalText::toLocal8(name).size() < kNameFieldBytes;
}

// Restores a refused name; callers clear their pending flag first so the
// change is not taken for another edit.
void restoreName(QStandardItem *item, const QString &name)
{
    item->setText(name);
    item->setToolTip(name);
}
} // namespace

void CDeviceTree::onEdit()
{
    if (!m_currentIndex.isValid())
        return;
    m_strLastGroupName = m_currentIndex.data(Qt::DisplayRole).toString();
    m_treeview->edit(m_currentIndex);
    m_bEditGroupName = true;
}

void CDeviceTree::onEditDevName()
{
    if (!m_currentIndex.isValid())
        return;
    m_strLastDeviceName = m_currentIndex.data(Qt::DisplayRole).toString();
    m_treeview->edit(m_currentIndex);
    m_bEditDevName = true;
}

void CDeviceTree::onTreeDataEdit(QStandardItem *item)
{
    if (!item)
        return;
    switch (item->data(NodeTypeRole).toInt()) {
    case NodeType_Group:
        editGroupName(item);
        break;
    case NodeType_Device:
        editDeviceName(item);
        break;
    default:
        break;
    }
}

void CDeviceTree::editGroupName(QStandardItem *item)
{
    // Every change of model 0 arrives here; only the group being edited counts.
    if (!m_bEditGroupName || m_lGroupID < 0 || long(item->data(NIDRole).toLongLong()) != m_lGroupID)
        return;
    // An icon or state update of the group while the editor is open is not the edit.
    if (item->text() == m_strLastGroupName)
        return;
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceGroupInfo record{};
    // A record that cannot be read leaves the name the editor started from.
    const QString oldName =
        gateway->getGroupInfo(m_lGroupID, &record) > 0 ? LocalText::readField(record.name) : m_strLastGroupName;
    const QString newName = item->text();

    QString refusal;
    if (!fitsNameField(newName)) {
        refusal = tr("Group Name length mast less than 64");
    } else if (newName.isEmpty()) {
        refusal = tr("Group Name length can not be empty");
    } else if (newName.contains(QLatin1Char('\''))) {
        refusal = tr("Group name can't contains American single quotes!");
    } else {
        for (const Kestrin_DeviceGroupInfo &group : GroupLists::groups()) {
            if (LocalText::readField(group.name) == newName) {
                refusal = tr("Group name is already exist");
                break;
            }
        }
    }
    m_bEditGroupName = false;
    if (!refusal.isEmpty()) {
        restoreName(item, oldName);
        FancyMessageBox::showMessage(refusal);
        return;
    }
    // Only a positive result stored the name; 0 and negative codes are errors.
    if (gateway->editGroupInfoByID(m_lGroupID, newName) > 0) {
        item->setToolTip(newName);
        FancyMessageBox::showMessage(tr("Group name edit success"));
    } else {
        restoreName(item, oldName);
        FancyMessageBox::showMessage(tr("Group name edit failed"));
    }
}

void CDeviceTree::editDeviceName(QStandardItem *item)
{
    if (!m_bEditDevName || m_lDeviceID < 0 || long(item->data(NIDRole).toLongLong()) != m_lDeviceID)
        return;
    // Connection and play-state updates change the item too; only a new text is the edit.
    if (item->text() == m_strLastDeviceName)
        return;
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo record;
    if (gateway->getDeviceInfo(m_lDeviceID, &record) <= 0) {
        // The device left the library while the editor was open: sending the
        // empty record would wipe it.
        m_bEditDevName = false;
        restoreName(item, m_strLastDeviceName);
        FancyMessageBox::showMessage(tr("Read Device Info Error!"));
        return;
    }
    const QString oldName = LocalText::readField(record.name);
    const QString newName = item->text().trimmed();

    QString refusal;
    if (newName.isEmpty()) {
        refusal = tr("Device name is Empty!");
    } else if (!fitsNameField(newName)) {
        refusal = QStringLiteral("%1 %2 %3")
                      .arg(tr("Device name"), tr("Maximum character limit is"))
                      .arg(kNameFieldBytes);
    } else if (newName == oldName) {
        m_bEditDevName = false;
        return;
    } else {
        static const QString kForbidden = QStringLiteral("?\\/*\"<>|'");
        for (const QChar c : kForbidden) {
            if (newName.contains(c)) {
                refusal = tr("Device name can't contains ?\\/*\"<>|'");
                break;
            }
        }
    }
    m_bEditDevName = false;
    if (!refusal.isEmpty()) {
        restoreName(item, oldName);
        FancyMessageBox::showMessage(refusal);
        return;
    }
    LocalText::writeField(record.name, newName);
    // Only a positive result stored the name; 0 is the library's "failed".
    const int result = gateway->editDevice(m_lDeviceID, &record);
    if (result > 0) {
        item->setToolTip(newName);
        FancyMessageBox::showMessage(tr("Device Name Eidt Success !"));
    } else {
        restoreName(item, oldName);
        FancyMessageBox::showMessage(result < 0 ? tr("Device Name Is Exist !") : CGlobalLogic::parseError(result));
    }
}
