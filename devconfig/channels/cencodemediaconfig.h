// The "Media" tab of "Encode Config" (type 41): the main and extra stream of
// one channel at a time.  Every change that affects a stream's bit rate
// writes the record's encode slot and asks the device for recommended bit
// rates; the answer refills the stream's bit-rate list.  A changed
// resolution also reruns the encode power budget, which limits the frame
// rates and the extra stream's resolutions to what the device can still
// encode.  "Set" opens the multi-channel ("Remote Preview") encoding dialog.
#pragma once

#include "channelrecords.h"
#include "devconfig/system/cconfigpagebase.h"

#include <QMetaObject>
#include <QString>
#include <optional>

struct CRequestEnd;

class CMultiChannelConfig;
class QComboBox;
namespace Ui {
class CEncodeMediaConfig;
}

class CEncodeMediaConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CEncodeMediaConfig(QWidget *parent = nullptr);
    ~CEncodeMediaConfig() override;

    Ui::CEncodeMediaConfig *form() const { return ui; }
    tagKestrin_EncodeMediaConfig *record() const { return _config; }
    CMultiChannelConfig *multiChannelDialog() const { return m_multiChannelDlg; }
    int shownChannel() const { return nChannelID; }

    // The largest frame that fits `nPower` pixels per second and the frame
    // rate the current frame allows (capped at 25 under PAL, 30 under NTSC
    // of the record's general settings); see the budget.  Codes outside the
    // table and powers of 0 or less change nothing; a power below the
    // current frame gives -1 for both.
    void GetMaxResolAndRate(int *pResolution, int *pFps, int nPower) const;
    // Reruns the encode power budget of the shown channel.
    void GetSelectResolutionInfo();

    // Fills a bit-rate list from an answer of at most six values ended by
    // one of 0 or below: the first value at least `nCurrent` becomes
    // current, else the last one.
    static void addBitRateComb(QComboBox *pBox, const int *pValues, int nCurrent);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onChannelNoChanged(int nIndex);
    void onUpdateQualifiedRate(int nStreamType, char *pQualifiedRate);
    void onUpdateEncodeBitRateValue(int nStreamType, const QByteArray &values, int nCurrent);
    // The end of a bit-rate list asked for: one that did not come is told
    // as a failed read; the list keeps what it showed.
    void bitRatesEnded(const CRequestEnd &end);
    void onChangeCurrentIndexCompressionMain(int index);
    void onChangeCurrentIndexCompressionExtra(int index);
    void onChangeCurrentIndexResolutionMain(int index);
    void onChangeCurrentIndexResolutionExtra(int index);
    void onChangeCurrentIndexQualityMain(int index);
    void onChangeCurrentIndexQualityExtra(int index);
    void onChangeCurrentIndexFPSMain(int index);
    void onChangeCurrentIndexFPSExtra(int index);
    void onChangeCurrentIndexStreamCtrlMain(int index);
    void onChangeCurrentIndexStreamCtrlExtra(int index);
    void onChangeCurrentIndexSmartH264Main(int index);
    void onChangeCurrentIndexSmartH264Extra(int index);
    void onExtraVideoCheckStateChanged(int state);
    void onChangedSmartH264Enable(int state);
    void on_btnSet_clicked();

signals:
    void getCodeStearmValue(char *pConfig, int nChannel, int nStreamType, int *pValues);
    void getCodeStreamValueByFrameChanged(char *pConfig, int nChannel, char *pOldFormat, int nStreamType,
                                          int *pValues);
    void updateConfigByChannelChanged(long lDeviceID, int nChannel);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limitUi();
    void InitResolutoinData(int nVideoFormat);
    void EnableExpandVideo(bool on);
    static void setCurrentFPSIndex(QComboBox *box, int index);
    void getBitRateControl(QComboBox **ppBox, tagKestrin_VIDEO_FORMAT *format, int nStreamType) const;

    // Loading steps.
    void fillChannelList(long lDeviceID);
    void fillCompression();
    void fillResolutions();
    void fillStaticEncode();
    void fillSmartLists(int compression, bool keepLevel);
    void fillAudio();

    tagKestrin_CONFIG_ENCODE &slot() const;
    tagKestrin_MEDIA_FORMAT &streamFormat(int stream) const;
    bool isDigitalChannel() const;
    // Copies the stream's video format into the mirror slot (digital only).
    void mirror(int stream);
    // Asks for the recommended rates of a stream with a fresh buffer, or
    // with `values`.
    void request(int stream, int *values = nullptr);
    void requestByFrame(int stream);
    // The code at a list position among the offered codes; -1 when none.
    static int codeAtPosition(const int32_t (&offered)[Kestrin_CAPTURE_SIZE_EXT_V3_NR], int position);
    uint32_t pixelsOf(int code) const;
    // Enables the stream's bit-rate list or its quality list by its stream
    // control position.
    void followStreamControl(int stream);
    void smartChanged(int stream, int index);

    ChannelRecords::ResolutionTable m_resolution{};
    QString m_mapCaptureComp[Kestrin_CAPTURE_COMP_NR];
    QString m_strAudioType[AUDIO_ENCODE_TYPES_NR];
    tagKestrin_CONFIG_ENCODE *stConfigEncodeSimplify = nullptr;
    bool m_bStatic = false;
    // The static profile position the last read showed (-1 none).
    int m_nStaticShown = -1;
    int m_nVideoFormat = -1;
    bool bReslutionChanged = false;
    Ui::CEncodeMediaConfig *ui = nullptr;
    tagKestrin_EncodeMediaConfig *_config = nullptr;
    int nChannelID = 0;
    int nChanneld = 0;
    bool m_bGetConfig = false;
    // Whether the operator changed something of the main and the extra
    // stream since the read: only then does the bit rate list's value go
    // out (the list shows the offered rate nearest the stored one).
    bool m_streamEdited[2] = {false, false};
    bool m_bSHowH265x = false;
    bool m_bNeedChangedExtraStreamValue = false;
    int m_nBitrateValueArr[32] = {};
    int nChannelNum = 0;
    CMultiChannelConfig *m_multiChannelDlg = nullptr;
    long m_lListDeviceID = -1;
    int m_nSelectChannel = 0;

    std::optional<ChannelRecords::SlotPlace> m_slot;
    QMetaObject::Connection m_channelConnection;
};
