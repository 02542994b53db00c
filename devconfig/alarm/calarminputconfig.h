// The alarm input page (type 50).  One record serves two kinds of alarm
// input: a local input of the device, and the alarm input of the camera on a
// digital channel.  The bound channel number names a local input, a video
// channel, or both; the kind selector picks the one shown, and the page
// edits its enable switch, sensor type, interval, linkage and schedule.
#pragma once

#include "calarmlinkpage.h"

struct tagKestrin_AlarmInputConfig;
struct tagKestrin_AlarmInputCfg;
namespace Ui {
class CAlarmInputConfig;
}

class CAlarmInputConfig : public CAlarmLinkPage
{
    Q_OBJECT
public:
    explicit CAlarmInputConfig(QWidget *parent = nullptr);
    ~CAlarmInputConfig() override;

    Ui::CAlarmInputConfig *form() const { return ui; }
    // The kind shown: 0 local, 1 the camera's; -1 while the bound channel
    // offers neither (nothing is then edited or sent).
    int shownKind() const { return m_entry ? nStatusLocalOrIPC : -1; }
    int ipEntry() const { return nNowChannel; }

    // Writes the form into the entry of the kind at `index` of the kind
    // selector; false, with its notice shown, when a delay is out of range.
    bool saveConfigInfo(int index);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onAlarmTypeSelected(int index);
    void onEnableCheckStatusChanged(int state) override;
    // Opens the schedule of the chosen kind without blocking the page.
    void onBtnPeriodSetting();

private:
    void limitUi();
    // Shows the local entry (kind 0) or the camera entry nNowChannel (1).
    void fill(int kind, bool goodRead = true);
    tagKestrin_AlarmInputCfg *entryOfIndex(int index) const;

    Ui::CAlarmInputConfig *ui = nullptr;
    tagKestrin_AlarmInputConfig *_config = nullptr;
    bool bHasLocalAlarm = false;
    bool bHasIPCAlarm = false;
    int nNowChannel = 0;
    int nStatusLocalOrIPC = 0;
    // The entry the form shows; null while the channel offers no kind.
    tagKestrin_AlarmInputCfg *m_entry = nullptr;
};
