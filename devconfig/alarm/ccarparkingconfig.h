// The parking lot detection page of one analog channel (type 345): whether
// the recorder watches the channel's parking places and saves the plates it
// reads, the plates' default province, their largest and smallest width,
// and, in the "Regional Settings" dialog over a picture captured from the
// channel, the number of places and their regions.  The record holds an
// entry for each of 64 channels; only the bound channel's is edited.
#pragma once

#include "calarmlinkpage.h"

class CDistrictSetDisplay;
struct tagKestrin_PgsDetectAll;
namespace Ui {
class CCarParkingConfig;
}

class CCarParkingConfig : public CAlarmLinkPage
{
    Q_OBJECT
public:
    explicit CCarParkingConfig(QWidget *parent = nullptr);
    ~CCarParkingConfig() override;

    Ui::CCarParkingConfig *form() const { return ui; }
    CDistrictSetDisplay *districtDialog() const { return _districtDlg; }
    // The entry shown and edited; -1 while the bound channel has none.
    int shownEntry() const { return m_entry; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onAreaSet();
    void onUpdateCapturePic(const QString &path);
    void onCheckEnabledChanged(int state);

signals:
    void catchPicture();

private:
    void limitUi();

    Ui::CCarParkingConfig *ui = nullptr;
    tagKestrin_PgsDetectAll *_config = nullptr;
    CDistrictSetDisplay *_districtDlg = nullptr;
    int m_entry = -1;
};
