// The small dialog in which the operator gives a device behind a recorder a
// new IP address, mask and gateway, with the login the device takes.  Its
// owner (the remote channel dialog) fills the fields of one of two forms
// before each run: the search form shows the network record of a device the
// recorder found and sends it back with the new addresses; the typed form
// shows a typed address with the recorder's mask and gateway and builds the
// network part with the default ports.  OK builds the IP-set record, which
// the owner sends; the dialog itself sends nothing.
#pragma once

#include "shell/framelesswidget.h"

#include "kestrinclient.h"
#include "records/netsearch.h"

#include <memory>

namespace Ui {
class CRemoteNetSetDlg;
}

// Writes the Base64 text (standard alphabet and padding) of `len` bytes
// and a terminating zero into `out`, which holds 4 * ceil(len / 3) + 1
// bytes; a length of 0 or less gives the empty text.
void Base64Encode(const unsigned char *in, int len, char *out);

class CRemoteNetSetDlg : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CRemoteNetSetDlg(QWidget *parent = nullptr);
    ~CRemoteNetSetDlg() override;

    Ui::CRemoteNetSetDlg *form() const { return ui.get(); }

    // The record OK built.
    const tagKestrin_IPSetConfig &ipSetConfig() const { return m_IPSetConfig; }

public slots:
    void onBtnAuto();
    void onbtnOK();
    void onbtnCancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limitUi();
    void iniDlg();
    void showData(const tagKestrin_NetworkCommon *netComm);
    void showData2(const QString &ip, const Kestrin_IPAddress *subMask, const Kestrin_IPAddress *gateWay);

public:
    // Set by OK: the login as typed.
    QString m_strName;
    QString m_strPassword;
    // Set by the owner before a run; the search flag chooses the form.
    QString m_strIP;          // typed form: the address shown
    QString m_strOldIP;       // the address as shown
    bool m_bSearch = false;   // true: search form
    int m_nDeviceType = 0;    // sent as the record's device kind
    int m_nChannel = 0;       // sent as the record's channel
    tagKestrin_NetworkCommon m_NetComm{};    // search form: the found device; after OK what was sent
    tagKestrin_NetworkCommon m_OldNetComm{}; // the record as shown
    Kestrin_IPAddress m_subMask{};           // typed form: mask and gateway shown
    Kestrin_IPAddress m_gateWay{};
    Kestrin_IPAddress m_OldSubMask{};
    Kestrin_IPAddress m_OldGateWay{};
    // The recorder's own address block, the source of "Auto".
    Kestrin_IPAddress m_LocalIP{};
    Kestrin_IPAddress m_LocalMask{};
    Kestrin_IPAddress m_LocalGateWay{};
    tagKestrin_IPSetConfig m_IPSetConfig{};

private:
    std::unique_ptr<Ui::CRemoteNetSetDlg> ui;
};
