// Function page 13: the device configuration window.  It holds the
// configuration pages in one stack, binds the device and channel being
// configured, relays the pages' record requests to the gateway with that
// device and channel, and hands the gateway's answers on: to every page
// (which filter them by type), or to the one receiver that waits for an
// answer of its own kind.
#pragma once

#include "shell/cdropwidget.h"

#include <QHash>

class QHBoxLayout;
class QStackedLayout;

class CDeviceConfigWidget : public CDropWidget
{
    Q_OBJECT
public:
    explicit CDeviceConfigWidget(QWidget *parent = nullptr);

    long boundDevice() const { return _lDeviceID; }
    int boundChannel() const { return _nChannel; }

    // Pages live in the stack; the window owns them.
    int addConfigPage(QWidget *page);
    void showConfigPage(QWidget *page);
    QStackedLayout *stack() const { return _stackedLayout; }

signals:
    void updateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult);
    void notifySaveConfigResult(int nType, int nResult);
    void notifyUpdateConfigResult(int nType, int nResult);
    void getSeviceWifiDevices(char *pConfig);
    void updateNetPMSClearPhoneInfoNum(int nResult);
    void updateUserManagerResult(long lDeviceID, int nChannel, int nType, int nResult);
    void updateUserManagerInfo(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateNetEmailTestResult(long lDeviceID, int nChannel, int nResult);
    void updateNetFtpTestResult(long lDeviceID, int nChannel, int nResult);
    void deviceChanged(long lDeviceID, int nChannel);
    void updateDigRemoteChannelConfig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateDigRemoteChannelSearchDevice(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult,
                                            int nSize);
    void updateDigitalChannelModifyDeviceIP(long lDeviceID, int nChannel, int nType, int nResult);
    void updateDeviceExportConfig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateDeviceExportIpcLog(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateDeviceImportConfigResult(long lDeviceID, int nChannel, int nType, int nResult);
    void updateSaveOpertionStorageInfoResult(long lDeviceID, int nChannel, int nType, int nResult);
    void bindDeviceChannel(long lDeviceID, int nChannel);
    void updateDDNSStatus(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);

public slots:
    // Requests of the pages.
    void onGetDeviceConfig(int nType, char *pConfig, int nSize);
    void onSaveDeviceConfig(int nType, char *pConfig, int nSize);
    // Answers of the gateway.
    void onDeviceConfigUpdate(long lDeviceID, int nChannel, int nType, const char *pConfig, int nSize, int nResult);
    void onDeviceConfigSaved(long lDeviceID, int nChannel, int nType, int nResult);

    // Binds a device and channel (-1: the device as a whole) and tells the
    // pages which device they configure.
    void onBindDeviceChannel(long lDeviceID, int nChannel);

private:
    void fillCommonInfo(long lDeviceID, int nChannel);

    QHBoxLayout *_layout = nullptr;
    QStackedLayout *_stackedLayout = nullptr;
    long _lDeviceID = 0;
    int _nChannel = 0;
    // The size each type was last asked with: a reply is never copied
    // beyond what its requester's buffer holds.
    QHash<int, int> m_askedSize;
};
