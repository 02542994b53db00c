// The tool pages of the configuration window as tabs of one widget, under
// one row of Apply, OK and Cancel: restoring defaults, the device's users and
// maintenance.  No window creates it; the configuration window shows these
// pages in its own stack.
#pragma once

#include "devconfig/system/cconfigtabcontainer.h"

class CResumeDefaultConfig;
class CUserManagerConfig;
class COtherToolFunctionConfig;

class CToolManagerConfig : public CConfigTabContainer
{
    Q_OBJECT
public:
    explicit CToolManagerConfig(QWidget *parent = nullptr);
    ~CToolManagerConfig() override;

    CResumeDefaultConfig *resumeDefaultPage() const { return m_resumeDefaultConfig; }
    CUserManagerConfig *userManagerPage() const { return m_userManagerConfig; }
    COtherToolFunctionConfig *otherToolFunctionPage() const { return m_otherToolFunctionConfig; }

signals:
    void getConfig(int nType, char *pConfig, int nSize);
    void saveConfig(int nType, char *pConfig, int nSize);
    void getCurrentDeviceID(long &lDeviceID);
    void updateUserManagerResult(long lDeviceID, int nChannel, int nConfigType, int nResult);
    void updateUserManagerInfo(long lDeviceID, int nChannel, int nConfigType, char *pConfig, int nResult);
    void updateDeviceExportConfig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateDeviceImportConfigResult(long lDeviceID, int nChannel, int nType, int nResult);
    void startUpgrade(char *pData, int nSize, int nType);

public slots:
    // Saves the current tab's page, then goes back to the function panel.
    void onOk();
    // Saves the current tab's page (not before its record was read).
    void onApply();
    void onCancel();
    void onTabChanged(int index);

protected:
    // Every showing starts on the first tab.
    void showEvent(QShowEvent *event) override;

private:
    CResumeDefaultConfig *m_resumeDefaultConfig = nullptr;
    CUserManagerConfig *m_userManagerConfig = nullptr;
    COtherToolFunctionConfig *m_otherToolFunctionConfig = nullptr;
};
