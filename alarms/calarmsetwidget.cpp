/*
 * Loads, shows and stores the linkage record of one channel. A click in the tree runs
 * onClickedDeviceChannel, which checks the device, reads the record into _alramSettings and hands
 * it to the forms. Apply on a form comes back through saveAlarmUnit to onSaveAlarmUnit, which
 * merges that one unit and writes the whole record. Both paths share the channel ids and the
 * record, and the right-hand frame is enabled only after a successful read.
 */
#include "calarmsetwidget.h"

#include "alarms/calarmlinkwidget.h"
#include "core/cgloballogic.h"
#include "devices/cdevicetreewidget.h"
#include "playback/ctabwidget.h"
#include "shell/fancymessagebox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <cstring>

namespace {

constexpr int kMargin = 10;
constexpr int kTreeWidth = 200;
constexpr int kTreeMinHeight = 200;
constexpr int kUnlimitedHeight = 65535;

struct TabType
{
    tagKestrin_AlarmType type;
    const char *text;
};

// Blur checks (7) and face recognition (10) have no tab: their units are
// written back as they were read.
constexpr TabType kTabs[] = {
    {AlarmType_Loss, QT_TRANSLATE_NOOP("CALarmSetWidget", "Video Loss")},
    {AlarmType_Sensor, QT_TRANSLATE_NOOP("CALarmSetWidget", "Exteranl")},
    {AlarmType_Motion, QT_TRANSLATE_NOOP("CALarmSetWidget", "Motion Detect")},
    {AlarmType_VideoAnalyse, QT_TRANSLATE_NOOP("CALarmSetWidget", "Video Analyse")},
    {AlarmType_Blind, QT_TRANSLATE_NOOP("CALarmSetWidget", "Video Blind")},
    {AlarmType_DiskFull, QT_TRANSLATE_NOOP("CALarmSetWidget", "Disk Full")},
    {AlarmType_DiskError, QT_TRANSLATE_NOOP("CALarmSetWidget", "Disk Error")},
    {AlarmType_HumanDetect, QT_TRANSLATE_NOOP("CALarmSetWidget", "Human Detect")},
    {AlarmType_FaceDetectAlarm, QT_TRANSLATE_NOOP("CALarmSetWidget", "Face Detect")},
};

} // namespace

bool CALarmSetWidget::vendorSupported(int vendorType)
{
    return vendorType == DeviceVendor_Qelt || vendorType == DeviceVendor_Havrin
        || vendorType == DeviceVendor_Havrin_Druvex;
}

CALarmSetWidget::CALarmSetWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(kMargin);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

    _deviceTreeWidget = new CDeviceTreeWidget(this, DeviceTreeType_AlarmSetConfig);
    _deviceTreeWidget->setMinimumSize(kTreeWidth, kTreeMinHeight);
    // Equal minimum and maximum width fix the tree at 200 pixels, while its height is left to grow
    // with the window.
    _deviceTreeWidget->setMaximumSize(kTreeWidth, kUnlimitedHeight);
    _deviceTreeWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    _alarmSetFrame = new QFrame(this);
    _alarmSetFrame->setObjectName(QStringLiteral("MainFrame"));
    auto *frameLayout = new QHBoxLayout(_alarmSetFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    _tabWidget = new CTabWidget(_alarmSetFrame);
    frameLayout->addWidget(_tabWidget);

    for (const TabType &tab : kTabs) {
        auto *form = new CAlarmLinkWidget(this);
        // The type must be set before the first setData(), which picks the unit by it; a new form
        // starts as AlarmType_Sensor.
        form->setType(tab.type);
        _tabWidget->addTab(form, tr(tab.text));
        // Indexed by alarm type, not by tab position, so types without a tab stay null and a loop
        // over the array must test for that.
        _alarmWidget[size_t(tab.type)] = form;
        connect(form, &CAlarmLinkWidget::saveAlarmUnit, this, &CALarmSetWidget::onSaveAlarmUnit);
    }

    layout->addWidget(_deviceTreeWidget);
    layout->addWidget(_alarmSetFrame);
    _alarmSetFrame->setEnabled(false);
    connect(_deviceTreeWidget, &CDeviceTreeWidget::channelClicked, this, &CALarmSetWidget::onClickedDeviceChannel);
}

CALarmSetWidget::~CALarmSetWidget() = default;

CAlarmLinkWidget *CALarmSetWidget::linkWidget(int type) const
{
    return type >= 0 && type < AlarmTypeNum ? _alarmWidget[size_t(type)] : nullptr;
}

void CALarmSetWidget::onClickedDeviceChannel(long lDeviceID, int nChannel)
{
    // The ids change even when the click is refused, while the record may still hold the previous
    // channel's units. Each refusal below therefore disables the frame, so that Apply cannot be
    // pressed.
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
    if (lDeviceID <= 0 || nChannel < 0) {
        FancyMessageBox::showMessage(tr("Please select an available channel!"));
        _alarmSetFrame->setEnabled(false);
        return;
    }

    CGlobalLogic *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo info;
    if (gateway->getDeviceInfo(lDeviceID, &info) <= 0 || !vendorSupported(info.vendorType)) {
        FancyMessageBox::showMessage(tr("Device does not support!"));
        _alarmSetFrame->setEnabled(false);
        return;
    }

    if (!_alramSettings)
        _alramSettings = std::make_unique<AlarmSettings>();
    // The record is reused between clicks; zeroing it keeps units of the previous channel from
    // remaining after a failed read.
    std::memset(static_cast<void *>(_alramSettings.get()), 0, sizeof(AlarmSettings));
    if (gateway->getDeviceAlarmSettingConfig(lDeviceID, nChannel, _alramSettings.get()) > 0) {
        _alarmSetFrame->setEnabled(true);
        for (CAlarmLinkWidget *form : _alarmWidget)
            if (form)
                form->setData(_alramSettings.get());
    } else {
        _alarmSetFrame->setEnabled(false);
        FancyMessageBox::showMessage(tr("Get channel alarm configuration failed!"));
    }
}

void CALarmSetWidget::onSaveAlarmUnit(int type)
{
    // Nothing is loaded yet: there is no record to put the unit into.
    if (!_alramSettings)
        return;
    CAlarmLinkWidget *form = nullptr;
    for (int i = 0; i < _tabWidget->count() && !form; ++i) {
        auto *candidate = qobject_cast<CAlarmLinkWidget *>(_tabWidget->widget(i));
        if (candidate && int(candidate->getType()) == type)
            form = candidate;
    }
    if (!form)
        return;
    // Only this type's unit is replaced. Edits on other tabs that were not applied are not sent;
    // their units go out as last read or applied. The unit stays in the record even if the store
    // fails, so a later Apply on another tab sends it again unless a click has reloaded the
    // record.
    form->getData(_alramSettings.get());
    // The library answers above 0 for a stored record and 0 or a negative
    // error code otherwise.
    const int result = CGlobalLogic::Instance()->setDeviceAlarmSettingConfig(_lDeviceID, _nChannelNo,
                                                                              _alramSettings.get());
    FancyMessageBox::showMessage(result > 0 ? tr("Save Success!") : tr("Save Failed!"));
}
