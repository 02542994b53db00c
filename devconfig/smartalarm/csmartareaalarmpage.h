// Base of the smart-alarm pages whose record holds, besides the linkage, the
// alarm's switch, its event interval and an area the operator sets up in a
// dialog over a picture captured from the channel (face and plate
// detection).  The "Setting" button asks the window for the picture; the
// captured picture opens the dialog while the page shows and the dialog is
// closed.  The Sensitivity list is bound to no field of these records.
#pragma once

#include "csmartalarmpage.h"

class QDialog;
class QLineEdit;

class CSmartAreaAlarmPage : public CSmartAlarmPage
{
    Q_OBJECT
public:
    using CSmartAlarmPage::CSmartAlarmPage;

signals:
    // Asks for a picture of the channel being configured; the answer comes
    // back to onUpdateCapturePic.
    void catchPicture();

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    // The area's "Setting" button.
    void onBtnLprInfoSetting();
    // A captured picture: opens the area dialog on it while this page shows
    // and the dialog is closed.
    void onUpdateCapturePic(const QString &path);

protected:
    struct AreaForm {
        QComboBox *sensitivity = nullptr;
        QLineEdit *interval = nullptr;
        QAbstractButton *setting = nullptr;
        QDialog *dialog = nullptr; // the page's child, hidden
    };
    // Once, in the constructor after setUpSmartAlarm.
    void setUpArea(const AreaForm &form);

    // The record's switch and event interval.
    struct AreaFields {
        bool *enable = nullptr;
        int *eventLatch = nullptr;
    };
    virtual AreaFields areaFields() = 0;
    // Fills the dialog from the record (and the picture, when one is given;
    // the record's area replaces one drawn but not saved) and the record from
    // the dialog.
    virtual void loadArea(const QString &picture) = 0;
    virtual void storeArea() = 0;

private:
    AreaForm m_area;
};
