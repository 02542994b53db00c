// "Encode Config" of the configuration window: the "Media" tab (the stream
// encoding page) over Apply, OK and Cancel, and the snapshot encoding page
// kept hidden without a tab.  It relays between the window and the stream
// page what the window does not connect to pages itself: the requests for
// recommended bit rates, their answers and the channel change.
#pragma once

#include "devconfig/system/cconfigtabcontainer.h"

class CEncodeMediaConfig;
class CEncodeSnapShotConfig;

class CEncodeConfig : public CConfigTabContainer
{
    Q_OBJECT
public:
    explicit CEncodeConfig(QWidget *parent = nullptr);

    CEncodeMediaConfig *mediaPage() const { return mediaConfig; }
    CEncodeSnapShotConfig *snapshotPage() const { return snapshotConfig; }

public slots:
    void onOk();
    void onApply();
    void onConcel();
    void tabCurrentChanged(int index);

signals:
    void getConfig(int nType, char *pConfig, int nSize);
    void saveConfig(int nType, char *pConfig, int nSize);
    void updateMediaConfig(int nType);
    void updateEncodeSnapShotConfig();
    void notifySaveConfigResult(int nType, int nResult);
    void updateEncodeBitRateValue(int nType, const QByteArray &list, int nLength);
    void updateQualifiedRate(int nStreamType, char *pQualifiedRate);
    void getCodeStearmValue(char *pEncode, int nChannelNum, int nEncodeType, int *pValue);
    void getCodeStreamValueByFrameChanged(char *pEncode, int nChannelNum, char *pFormat, int nEncodeType, int *pValue);
    void getDeviceInfo(char *pInfo);
    void updateCapturePic(QString path);
    void updateConfigByChannelChanged(long lDeviceID, int nChannel);

protected:
    void showEvent(QShowEvent *event) override;

private:
    CEncodeMediaConfig *mediaConfig = nullptr;
    CEncodeSnapShotConfig *snapshotConfig = nullptr;
};

// An empty widget of 400 x 300 titled "COverPlayDisPlayWidget".
class COverPlayDisPlayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit COverPlayDisPlayWidget(QWidget *parent = nullptr);
};
