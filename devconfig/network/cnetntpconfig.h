// The "NTP" tab of the network window (type 16): network time on or off,
// the server given by address and port ("Custom") or chosen by the device
// ("Auto Select Server"), and the update interval.  The record's time zone
// rides along in a hidden list: the server choice writes 13 or 14 into it,
// any other zone goes back as read.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

class QButtonGroup;
struct tagKestrin_NetNTPConfig;
namespace Ui {
class CNetNTPConfig;
}

class CNetNTPConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetNTPConfig(QWidget *parent = nullptr);
    ~CNetNTPConfig() override;

    Ui::CNetNTPConfig *form() const { return ui; }

    // The server choice by the id of the clicked button (0 "Custom", 1 "Auto
    // Select Server"); connected to the button group's click.  Not a slot by
    // name: the form's automatic connections would look for a "radioButton".
    void on_radioButton_clicked(int id);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onstateChanged(int state);

protected:
    void saveTaken() override;

private:
    void limitUi();
    void fillTimeZones();
    void showServerFields(bool visible);
    void enableEditors(bool enable);

    Ui::CNetNTPConfig *ui = nullptr;
    tagKestrin_NetNTPConfig *_config = nullptr;
    QButtonGroup *m_radioGroup = nullptr;
    // The address text as the last answer showed it: an address field left
    // so (or emptied) keeps the record's server name, host names included.
    QString m_shownServer;
};
