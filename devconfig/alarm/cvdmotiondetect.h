// The motion detection tab of the video detection page (type 47): whether
// motion raises the alarm, how sensitive it is, where in the picture it
// looks (cells of the device's grid, or humanoid rules on devices that take
// them, chosen over a captured picture), the humanoid switch, the interval,
// the alarm voice and what the alarm links.
//
// A reply is applied only when it differs from the record last applied,
// so a repeated answer while the page is shown keeps the operator's edits;
// the first reply after each showing is always applied.
#pragma once

#include "calarmlinkpage.h"

#include <QByteArray>
#include <memory>

class CAreaSelect;
class CVellAreaSelect;
class CPeaInHumanPed;
class CSetSoundPlayType;
struct tagKestrin_MotionDetectConfig;
struct tagKestrin_HumanDectionCfg;
namespace Ui {
class CVDMotionDetect;
}

class CVDMotionDetect : public CAlarmLinkPage
{
    Q_OBJECT
public:
    explicit CVDMotionDetect(QWidget *parent = nullptr);
    ~CVDMotionDetect() override;

    Ui::CVDMotionDetect *form() const { return ui; }
    CAreaSelect *areaSelectDialog() const { return _areaSelectDlg; }
    CVellAreaSelect *vellAreaSelectDialog() const { return _areaVellSelectDlg; }
    CPeaInHumanPed *ruleDialog() const { return _peaInHumanPedDlg; }
    CSetSoundPlayType *soundDialog() const { return _soundSetDlg.get(); }
    // The humanoid entry the page edits: the channel's, "ALL" as channel 0
    // (-1 before a load and after a load of a channel the record lacks).
    int humanEntry() const { return m_loaded ? m_nChannel : -1; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onEnableCheckStatusChanged(int state) override;
    void onBtnRegionSetting();
    void onUpdateCapturePic(QString path);
    void onUpdateHumanoidDetectCheckState(int state);
    void onAlarmSoundSelected(int index);
    void onSoundPlayTypeChanged(int nIndex);
    void on_btnSetSound_clicked();

signals:
    void catchPicture();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void limitUi();
    void loadVoices();
    void enableVoices(bool enable);
    bool gridOffered() const;
    void takeGrid();
    bool rulesOffered() const;
    tagKestrin_HumanDectionCfg *humanEntryOf(int channel) const;

    Ui::CVDMotionDetect *ui = nullptr;
    tagKestrin_MotionDetectConfig *_config = nullptr;
    // The record as last applied to the controls; zero after every hide.
    QByteArray _lastConfig;
    CVellAreaSelect *_areaVellSelectDlg = nullptr;
    CAreaSelect *_areaSelectDlg = nullptr;
    CPeaInHumanPed *_peaInHumanPedDlg = nullptr;
    std::unique_ptr<CSetSoundPlayType> _soundSetDlg;
    // Whether a reply was applied since the page was last shown.
    bool m_appliedSinceShow = false;
    // The last applied record is one the page can edit and save (a good
    // read of a channel the humanoid entries cover).
    bool m_loaded = false;
    // The grid rows and columns the dialogs were given at the last load,
    // and whether they took them (1 to 32 rows).
    int m_rows = 0;
    int m_columns = 0;
    bool m_gridTaken = false;
    // Whether the record offers the humanoid switch (shown, and written).
    bool m_humanoidOffered = false;
};
