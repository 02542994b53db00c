// The page that asks a device to restore default settings (type 40).  It
// has two forms, chosen by the device's capability record: check boxes, one
// per kind of settings, sent with Apply or OK; or, for devices that offer
// it, two buttons that send at once: "Restore default settings" (all but
// the network settings and the users) and "Restore factory settings".
#pragma once

#include "cconfigpagebase.h"

struct tagKestrin_ResumeDefaultConfig;
class QCheckBox;
namespace Ui {
class CResumeDefaultConfig;
}

class CResumeDefaultConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CResumeDefaultConfig(QWidget *parent = nullptr);
    ~CResumeDefaultConfig() override;

    Ui::CResumeDefaultConfig *form() const { return ui; }
    // The box of each kind, in the order of the record's kind flags.
    const QList<QCheckBox *> &kindBoxes() const { return m_kindBoxes; }
    // Whether the two-button form is shown.
    bool twoButtonForm() const;

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

    void onStateChangedAllDefault(bool checked);
    void onStateChangedGeneralConfig(int state);
    void onStateChangedEncodeConfig(int state);
    void onStateChangedRecordConfig(int state);
    void onStateChangedNetService(int state);
    void onStateChangedNetCommonConfig(int state);
    void onStateChangedAlarmConfig(int state);
    void onStateChangedCommConfig(int state);
    void onStateChangedUserManager(int state);
    void onStateChangedDisplayConfig(int state);
    void onStateChangedCameraPara(int state);
    void on_btnResetFactory_clicked();
    void on_btnResetDefault_clicked();
    void onOK();
    void onApply();

private:
    void limitUi();
    // The one rule of the kind boxes: a box cleared clears "All Default",
    // the last box checked checks it.
    void kindStateChanged(int kind, int state);
    void setKinds(bool on);

    Ui::CResumeDefaultConfig *ui = nullptr;
    tagKestrin_ResumeDefaultConfig *_config = nullptr;
    QList<QCheckBox *> m_kindBoxes;
    // The restore the two-button form's button asked for, until it is sent:
    // without one, that form sends nothing.
    enum class Restore { None, Defaults, Factory };
    Restore m_asked = Restore::None;
};
