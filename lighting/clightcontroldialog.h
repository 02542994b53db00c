// The settings of one lamp channel of a lighting controller, with the
// controller's clock: name, operating mode, temperature unit, gear powers,
// switch times, protect temperature and illumination threshold with their
// protection actions.  Works on its own copy of one channel record; the
// channel panel loads it (initLightSet), runs it modally and, when it is
// accepted, takes m_lightSet and m_timeSec back.
#pragma once

#include "kestrinclient.h"
#include "lightingrules.h"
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
    bool m_loading = false;
    // Shows a switch time from its record bytes, or unset for one that is no
    // time of day; returns the editor's time as shown.
    QTime showSwitchTime(QTimeEdit *editor, const char *bytes);
    void onSwitchTimeEdited(QTimeEdit *editor);
    // A mode word the check boxes cannot show is shown as unknown (all four
    // partly checked) and goes back as read; the operator's first change of
    // a mode box or of the unit shows the word as read, then changes it.
    void showModeOf(uint32_t word);
    void resolveMode(QCheckBox *clicked);
    void showTemperature(bool fahrenheit);
    QString modeText(bool timeControl, LightingRules::Control control) const;

    // What the two switch-time editors showed after the last load; an
    // invalid time once an unset editor was set by the operator.
    QTime m_openShown;
    QTime m_closeShown;
    // What the name field and the clock editor showed after the last load:
    // unchanged, the record's name bytes and the clock offset stay.
    QString m_nameShown;
    QDateTime m_clockShown;
    int m_loadedTimeSec = 0;
    bool m_modeUnknown = false;
    // Typed by the operator since the last load: only then is the value
    // written (the record keeps whole degrees Celsius whatever the unit).
    bool m_tempEdited = false;
    bool m_lightEdited = false;
};
