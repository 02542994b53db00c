// The "ARSP" tab of the network window (type 17): the device's
// registrations with ARSP servers.  The record holds five registration
// types; the list shows those in use ("None" marks a free entry) and the
// form edits one of them at a time, all five saved together.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetARSPConfigAll;
struct tagKestrin_NetARSPConfig;
namespace Ui {
class CNetARSPConfig;
}

class CNetARSPConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetARSPConfig(QWidget *parent = nullptr);
    ~CNetARSPConfig() override;

    Ui::CNetARSPConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onchangedDDNSType(int index);
    void onstateChanged(int state);

protected:
    void saveTaken() override;

private:
    void limitUi();
    tagKestrin_NetARSPConfig &entryOfItem(int index) const;
    void showEntry(const tagKestrin_NetARSPConfig &entry);
    // The form into the entry; false, the entry unchanged, when the
    // operator must mend a field first (told by a notice).
    bool storeEntry(tagKestrin_NetARSPConfig &entry);
    void enableFields(bool enable);

    Ui::CNetARSPConfig *ui = nullptr;
    tagKestrin_NetARSPConfigAll *_config = nullptr;
    // The list position whose entry the form shows.
    int nLastType = 0;
    // The address field's text as the entry filled it.
    QString m_shownAddress;
    QMetaObject::Connection m_typeConnection;
};
