// The human detection page of a recorder (type 302): one record holds an
// entry for each of up to 64 channels; the channel selector picks the entry
// shown ("ALL" edits the first channel's), and the page edits whether the
// alarm is on, its sensitivity, the loiter time, the interval and the
// linkage of that entry.
#pragma once

#include "calarmlinkpage.h"

struct tagKestrin_DVRMotionDetectConfig;
namespace Ui {
class CDVRHumanDetect;
}

class CDVRHumanDetect : public CAlarmLinkPage
{
    Q_OBJECT
public:
    explicit CDVRHumanDetect(QWidget *parent = nullptr);
    ~CDVRHumanDetect() override;

    Ui::CDVRHumanDetect *form() const { return ui; }
    // The entry shown and edited; -1 while the bound channel has none.
    int shownEntry() const { return m_entry; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

private:
    void limitUi();

    Ui::CDVRHumanDetect *ui = nullptr;
    tagKestrin_DVRMotionDetectConfig *_config = nullptr;
    int m_entry = -1;
};
