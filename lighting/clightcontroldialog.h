// The settings of one lamp channel of a lighting controller, with the
// controller's clock: name, operating mode, temperature unit, gear powers,
// switch times, protect temperature and illumination threshold with their
// protection actions.  Works on its own copy of one channel record; the
// channel panel loads it (initLightSet), runs it modally and, when it is
// accepted, takes m_lightSet and m_timeSec back.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <QByteArray>
#include <QDateTime>
#include <memory>

#include "ui_clightcontroldialog.h"

class CLightControlDialog : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CLightControlDialog(int index, QWidget *parent = nullptr);
    ~CLightControlDialog() override;

    void initLightSet(Kestrin_EBM_Cfg cfg);

    int m_index = 0;
    std::unique_ptr<Kestrin_EBM_Cfg> m_lightSet;
    int m_timeSec = 0;
    QDateTime m_systemTime;
    int A = 100;
    int B = 75;
    int C = 50;
    int D = 20;
    QString m_controlModel;
    QString m_stemp;
    QString m_controlName;
    QString m_sboot;
    QString m_sshut;
    int cType = 0;
    int mType = 0;
    int tempType = 0;
    Ui_cLightControlDialog ui;

public slots:
    void setBtnClicked();
    void checkBtnRemoteClicked();
    void checkBtnTimeClicked();
    void checkBtnTempClicked();
    void checkBtnLlluminationClicked();
    void tempModeChanged(int index);
    void tempControlModelChange(int index);
    void lightControlModelChange(int index);
    void OnControlNameChange();
    void setPower();
    void getPower();
    void updateTime();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The name as loaded, in its own bytes: an unchanged name goes back as
    // it came.
    QByteArray m_loadedName;
    QString m_loadedNameText;
    bool m_loading = false;
    // Shows a switch time from its record bytes, or unset for one that is no
    // time of day; returns the editor's time as shown.
    QTime showSwitchTime(QTimeEdit *editor, const char *bytes);
    void onSwitchTimeEdited(QTimeEdit *editor);

    // What the two switch-time editors showed after the last load; an
    // invalid time once an unset editor was set by the operator.
    QTime m_openShown;
    QTime m_closeShown;
};
