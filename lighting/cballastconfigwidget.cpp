/*
 * Joins a device tree to the lighting status view. A choice in the tree passes through
 * onBindDeviceChannel to the view as deviceChanged, and showing or hiding the page starts or stops
 * the view's status polling through updateBallastThreadStatus.
 */
#include "cballastconfigwidget.h"

#include "cballastsetwidget.h"
#include "core/cgloballogic.h"
#include "lightingcolors.h"
#include "devices/cdevicetreewidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

CBallastConfigWidget::CBallastConfigWidget(QWidget *parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_BallastConfigWidget"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 10);
    layout->setSpacing(10);

    _treeWidget = new CDeviceTreeWidget(this, DeviceTreeType_DeviceConfig);
    // Equal minimum and maximum widths fix the tree at 180 pixels; its height may grow from 200 to
    // 600.
    _treeWidget->setMinimumSize(180, 200);
    _treeWidget->setMaximumSize(180, 600);
    _treeWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    _treeWidget->setStyleSheet(QStringLiteral("background-color: rgba(0,0,0,0);color:rgb(255,255,255);"));
    layout->addWidget(_treeWidget);
    connect(_treeWidget, &CDeviceTreeWidget::channelClicked, this, &CBallastConfigWidget::onBindDeviceChannel);

    m_ballastSetWidget = new CBallastSetWidget(this);
    m_ballastSetWidget->setObjectName(QStringLiteral("BallastSet"));
    m_ballastSetWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(this, &CBallastConfigWidget::deviceChanged, m_ballastSetWidget, &CBallastSetWidget::deviceChanged);
    connect(this, &CBallastConfigWidget::updateBallastThreadStatus, m_ballastSetWidget,
            &CBallastSetWidget::updateBallastStatusThread);
    layout->addWidget(m_ballastSetWidget);
}

void CBallastConfigWidget::onBindDeviceChannel(long deviceId, int channel)
{
    // The vendor is looked up only when the choice changes. A device that is not found or has
    // another vendor stops the polling.
    if (deviceId != _lDeviceID || channel != _nChannel) {
        _lDeviceID = deviceId;
        _nChannel = channel;
        if (channel != -1) {
            Kestrin_DeviceInfo info;
            const int found = CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info);
            const int vendor = info.vendorType;
            if (found <= 0
                || (vendor != DeviceVendor_Qelt && vendor != DeviceVendor_Havrin && vendor != DeviceVendor_Havrin_Druvex))
                emit updateBallastThreadStatus(false);
        }
    }
    _lDeviceID = deviceId;
    _nChannel = channel;
    // Sent for a repeated choice too, which makes the view read the record again.
    emit deviceChanged(deviceId, channel);
}

bool CBallastConfigWidget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        // The painter ends with this block, before the base class handles the event and may open
        // its own.
        QPainter painter(this);
        painter.fillRect(rect().adjusted(0, 0, -1, -1), LightingColors::kPanel);
        break;
    }
    case QEvent::Show:
        if (_lDeviceID > 0)
            emit updateBallastThreadStatus(true);
        break;
    case QEvent::Hide:
        // The view does not wait here: its worker sees the flag after its current sleep.
        emit updateBallastThreadStatus(false);
        break;
    default:
        break;
    }
    return CDropWidget::event(event);
}

// Reached from the base class's event(), after the Show case above. A second start is harmless, as
// a running worker is kept, and without a device it asks for nothing.
void CBallastConfigWidget::showEvent(QShowEvent *event)
{
    emit updateBallastThreadStatus(true);
    CDropWidget::showEvent(event);
}
