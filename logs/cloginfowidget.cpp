/*
 * Builds the two log tabs and refills the device tab's choice of devices. Showing the page and
 * changing the tab both run one refresh, which reads the logged-in devices from the gateway into a
 * map and then rewrites the combo box from it. The rewrite sits between two signals, so the device
 * tab hears when its list is about to change and when it is complete.
 */
#include "cloginfowidget.h"

#include "cloginfoclient.h"
#include "cloginfodevice.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTabWidget>

namespace {
constexpr long kAnyGroup = 1; // the iteration visits every device whatever the group
}

CLogInfoWidget::CLogInfoWidget(QWidget *parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_CLogInfoWidget"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(35, 30, 35, 30);
    m_tabs = new QTabWidget(this);
    m_tabs->setStyleSheet(QStringLiteral("QTabWidget{background:transparent;}"));
    m_tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_tabs);

    auto *client = new CLogInfoClient(this);
    client->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tabs->addTab(client, tr("Client"));
    LogInfoDevice = new CLogInfoDevice(this);
    LogInfoDevice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tabs->addTab(LogInfoDevice, tr("Device"));

    // Connected after both tabs are added: the first addTab already emits currentChanged, and a
    // refresh at that point would use LogInfoDevice while it is still null.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CLogInfoWidget::ontabShowChanged);
    connect(this, &CLogInfoWidget::updateDevicesInfo, LogInfoDevice, &CLogInfoDevice::onUpdateDevicesInfo);
}

CLogInfoWidget::~CLogInfoWidget() = default;

void CLogInfoWidget::showEvent(QShowEvent *)
{
    refreshDevices();
}

void CLogInfoWidget::ontabShowChanged(int)
{
    refreshDevices();
}

void CLogInfoWidget::getDeviceInfo()
{
    m_devInfoMap.clear();
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo device{};
    for (int more = gateway->GetFirstDeviceInfo(&device, kAnyGroup); more != 0;
         more = gateway->GetNextDeviceInfo(&device, kAnyGroup)) {
        // An id met twice keeps the name it was first met with.
        if (device.loginHandle > 0 && !m_devInfoMap.contains(device.ID))
            m_devInfoMap.insert(device.ID, LocalText::readField(device.name));
    }
}

void CLogInfoWidget::refreshDevices()
{
    getDeviceInfo();
    emit updateDevicesInfo(0);
    QComboBox *combo = LogInfoDevice->deviceNameComboBox();
    combo->clear();
    int n = 0;
    // The combo box was just emptied, so n, counted from 0 along the map, is the row of the item
    // just added.
    for (auto it = m_devInfoMap.cbegin(); it != m_devInfoMap.cend(); ++it, ++n) {
        combo->addItem(it.value());
        combo->setItemData(n, int(it.key()), Qt::UserRole);
    }
    emit updateDevicesInfo(1);
}
