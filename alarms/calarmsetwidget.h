// Client-side alarm linkage of one channel at a time: a device tree on the
// left picks the channel, one tab per alarm type on the right edits that
// type's unit.  Clicking a channel reads its whole linkage record from the
// client library; Apply on a tab puts that tab's unit into the record and
// writes the whole record back.
#pragma once

#include "kestrinclient.h"

#include <QWidget>
#include <array>
#include <memory>

class CAlarmLinkWidget;
class CDeviceTreeWidget;
class CTabWidget;
class QFrame;

class CALarmSetWidget : public QWidget
{
    Q_OBJECT
public:
    // Vendors whose devices keep a client-side linkage.
    static bool vendorSupported(int vendorType);

    explicit CALarmSetWidget(QWidget *parent = nullptr);
    ~CALarmSetWidget() override;

    CDeviceTreeWidget *deviceTree() const { return _deviceTreeWidget; }
    CTabWidget *tabWidget() const { return _tabWidget; }
    QFrame *alarmSetFrame() const { return _alarmSetFrame; }
    // The form of an alarm type; null for the types without a tab.
    CAlarmLinkWidget *linkWidget(int type) const;
    // The loaded record; null until the first valid channel.
    const AlarmSettings *settings() const { return _alramSettings.get(); }
    long deviceId() const { return _lDeviceID; }
    int channel() const { return _nChannelNo; }

public slots:
    void onClickedDeviceChannel(long lDeviceID, int nChannel);
    void onSaveAlarmUnit(int type);

private:
    CDeviceTreeWidget *_deviceTreeWidget = nullptr;
    CTabWidget *_tabWidget = nullptr;
    std::array<CAlarmLinkWidget *, AlarmTypeNum> _alarmWidget{};
    QFrame *_alarmSetFrame = nullptr;
    std::unique_ptr<AlarmSettings> _alramSettings;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
};
