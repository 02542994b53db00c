// "Remote Preview": the multi-channel encoding of a device (one video format
// with an enable flag) within the limits the device reports.  The bit rate
// is not typed: the dialog recommends one from its reference tables and
// stores it.  It edits copies that the stream encoding page hands in and
// takes back after OK.
#pragma once

#include "channelrecords.h"
#include "shell/framelesswidget.h"

namespace Ui {
class CMultiChannelConfig;
}

class CMultiChannelConfig : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CMultiChannelConfig(QWidget *parent = nullptr);
    ~CMultiChannelConfig() override;

    Ui::CMultiChannelConfig *form() const { return ui; }
    tagKestrin_MultiChannelEncode *encode() const { return m_multiChannelEncode; }
    tagKestrin_MultiChannelEncodeAbility *ability() const { return m_multiChannelEncodeAbility; }

    void InitResolutoinData(int nVideoFormat, bool bLowBitrate, bool bFisheyeBitrate, bool bH265x);
    // The largest frame that fits the power and the frame rate the current
    // frame allows; a power of 0 or less, or a code outside the table,
    // changes nothing, and a power below the current frame keeps it.
    void GetMaxResolAndRate(int *pResolution, int *pFps, int nMaxPower, int nVideoFormat) const;
    // The recommended bit rate of the format being edited.
    int recommendedBitRate() const;

public slots:
    void onCheckEnabledChanged(int nState);
    void onChangeCurrentIndexCompression(int index);
    void onChangeCurrentIndexFrameRate(int index);
    void onChangeCurrentIndexQuality(int index);
    void onChangeCurrentIndexResolution(int index);
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limitUi();
    void iniDlg();
    void onUpdateBitRate();
    void showBitRate(int rate);
    int frameLimit() const;
    // Whether code i belongs in the resolution list under top code t.
    bool listed(int code, int top) const;

    tagKestrin_MultiChannelEncodeAbility *m_multiChannelEncodeAbility = nullptr;
    tagKestrin_MultiChannelEncode *m_multiChannelEncode = nullptr;
    ChannelRecords::ResolutionTable m_resolution{};
    QString m_mapCaptureComp[Kestrin_CAPTURE_COMP_NR];
    int m_nVideoFormat = -1;
    bool m_bLowBitrate = false;
    bool m_bFisheyeBitrate = false;
    bool m_bH265Bitrate = false;
    bool m_bInit = false;
    Ui::CMultiChannelConfig *ui = nullptr;
};
