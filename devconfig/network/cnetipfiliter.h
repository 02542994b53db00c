// The "IPFiliter" tab of the network window (type 13): the device's address
// filter on or off, and its black and white lists of IPv4 addresses, one of
// them shown at a time.  Adds and deletes edit a working copy of the record
// and the record at once; Apply or OK sends both lists.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QHostAddress>
#include <QList>
#include <functional>
#include <memory>

class QStandardItemModel;
struct tagKestrin_NetIPFiliterConfig;
union Kestrin_IPAddress;
namespace Ui {
class CNetIPFiliter;
}

class CNetIPFiliter : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetIPFiliter(QWidget *parent = nullptr);
    ~CNetIPFiliter() override;

    Ui::CNetIPFiliter *form() const { return ui; }
    QStandardItemModel *model() const { return m_netIPFiliterModel; }

    // The addresses of the computer the client runs on, which the black
    // list refuses.  The machine's interface addresses unless set (a test
    // names its own; an empty function restores the default).  No name
    // lookup: it could stall the page on a machine without DNS.
    using HostAddresses = std::function<QList<QHostAddress>()>;
    static void setHostAddressProvider(HostAddresses provider);

    void disConnectCombo() {}

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCurrentChangedIndexRestrictType(int index);
    void onAddIPAddress();
    void onDeleteIPAddress();
    void onstateChanged(int state);

private:
    void limitUi();
    void setUpTable();
    void setHeaders(int list);
    void addRow(const Kestrin_IPAddress &address);
    void showList(int list);
    // The selected list of the working copy from the table's rows, then the
    // working copy into the record.
    void storeList();
    Kestrin_IPAddress *listOf(int list) const;
    void enableEditors(bool enable);

    Ui::CNetIPFiliter *ui = nullptr;
    tagKestrin_NetIPFiliterConfig *_config = nullptr;
    std::unique_ptr<tagKestrin_NetIPFiliterConfig> m_ipFiliterConfig;
    QStandardItemModel *m_netIPFiliterModel = nullptr;
};
