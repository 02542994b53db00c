// The three channel pages of a recorder as tabs of one container: the
// digital channel page, the channel status page and the channel mode page,
// over Apply, OK and Cancel.  Which tabs it shows follows the bound device
// each time it is shown.  It passes the window's remote-channel answers on
// to the digital channel page.
#pragma once

#include "devconfig/system/cconfigtabcontainer.h"

class CDigitalChannelConfig;
class CDigitalChannelStatusConfig;
class CChannelModeConfig;

class CChannelManagerConfig : public CConfigTabContainer
{
    Q_OBJECT
public:
    explicit CChannelManagerConfig(QWidget *parent = nullptr);
    ~CChannelManagerConfig() override;

    CDigitalChannelConfig *digitalChannelPage() const { return m_digitalChannelConfig; }
    CDigitalChannelStatusConfig *channelStatusPage() const { return m_digitalChannelStatusConfig; }
    CChannelModeConfig *channelModePage() const { return m_channelModeConfig; }

public slots:
    void onApply();
    void onOk();
    void onCancel();
    void onTabChanged(int index);

signals:
    void updateDigRemoteChannelConfig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateDigRemoteChannelSearchDevice(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult,
                                            int nSize);
    void updateDigitalChannelModifyDeviceIP(long lDeviceID, int nChannel, int nType, int nResult);

protected:
    void showEvent(QShowEvent *event) override;

private:
    CDigitalChannelConfig *m_digitalChannelConfig = nullptr;
    CDigitalChannelStatusConfig *m_digitalChannelStatusConfig = nullptr;
    CChannelModeConfig *m_channelModeConfig = nullptr;
};
