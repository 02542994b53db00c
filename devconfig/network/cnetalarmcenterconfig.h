// The "Alarm Center" tab of the network window (type 23): the device's
// reporting to alarm centres.  The record holds five protocols; the list
// shows those in use ("NONE" marks a free entry) and the form edits one of
// them at a time, all five saved together.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetAlarmServerConfigAll;
struct tagKestrin_NetAlarmCenterConfig;
namespace Ui {
class CNetAlarmCenterConfig;
}

class CNetAlarmCenterConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetAlarmCenterConfig(QWidget *parent = nullptr);
    ~CNetAlarmCenterConfig() override;

    Ui::CNetAlarmCenterConfig *form() const { return ui; }

    // Removes the link from the protocol list to updateChangedType.
    void disConnectCombo();

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void updateChangedType(int index);
    void onstateChanged(int state);

protected:
    void saveTaken() override;

private:
    void limitUi();
    tagKestrin_NetAlarmCenterConfig &entryOfItem(int index) const;
    void showEntry(const tagKestrin_NetAlarmCenterConfig &entry);
    // The form into the entry; false, the entry unchanged, when the
    // operator must mend a field first (told by a notice).
    bool storeEntry(tagKestrin_NetAlarmCenterConfig &entry);
    void enableFields(bool enable);

    Ui::CNetAlarmCenterConfig *ui = nullptr;
    tagKestrin_NetAlarmServerConfigAll *_config = nullptr;
    // The list position whose entry the form shows.
    int nlastType = 0;
    // The address field's text as the entry filled it.
    QString m_shownAddress;
    QMetaObject::Connection m_typeConnection;
};
