// The "SPVMN" tab of the network window (type 32): registration with an
// SPVMN video platform (its server, the device's identifier and password,
// ports, heartbeat and registration validity) and an identifier and alarm
// level for each channel and alarm input.  The two lists choose the entry
// the boxes below them show; "All" saves the shown values into every entry.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_ASB_NET_VSP_Config;
class QLineEdit;
namespace Ui {
class CNetSPVMNConfig;
}

class CNetSPVMNConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetSPVMNConfig(QWidget *parent = nullptr);
    ~CNetSPVMNConfig() override;

    Ui::CNetSPVMNConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCheckEnabledChanged(int state);
    void onChangeCurrentIndexChannel(int index);
    void onChangeCurrentIndexAlarm(int index);

private:
    // One of the two entry tables (channels or alarm inputs) with its list,
    // its two boxes and the entry they show.
    struct Entries {
        char (*ids)[64];
        int32_t *levels;
        QComboBox *list;
        QLineEdit *idBox;
        QLineEdit *levelBox;
        int *shown;
        int count;
    };
    Entries channels();
    Entries alarms();
    void limitUi();
    static void rebuild(const Entries &e);
    static void showEntry(const Entries &e, int entry);
    static void storeEntry(const Entries &e, int entry);
    static void switchTo(const Entries &e, int index);
    static void storeOnSave(const Entries &e);

    Ui::CNetSPVMNConfig *ui = nullptr;
    tagKestrin_ASB_NET_VSP_Config *_config = nullptr;
    int m_lastChannelNo = -1;
    int m_lastAlarmNo = -1;
    // The entries the lists offer, at most the record's 64 each.
    int m_channelCount = 0;
    int m_alarmCount = 0;
};
