// The humanoid rule dialog of a channel: the motion detection page hands it
// the channel's humanoid entry and ability (setGainDataValue), a captured
// picture (onUpdateCapturePic), runs it modally and copies m_stRegulationPea
// back whole on every save.  This form shows the picture and keeps the entry
// as it was handed over; OK and Cancel close it.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <QString>

class QLabel;
class QToolButton;

class CPeaInHumanPed : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CPeaInHumanPed(QWidget *parent = nullptr);

    // Copies the entry and the ability into the working copies; a null
    // entry changes nothing.
    void setGainDataValue(const tagKestrin_HumanDectionCfg *config, const tagKestrin_HumanDectionAbility *ability);

    const tagKestrin_HumanDectionAbility &ability() const { return m_stAbility; }
    QString picturePath() const { return m_strFile; }
    QLabel *pictureLabel() const { return m_picture; }
    QToolButton *okButton() const { return m_ok; }
    QToolButton *cancelButton() const { return m_cancel; }

    // The working copy of the humanoid entry: what the page saves.
    tagKestrin_HumanDectionCfg m_stRegulationPea{};

public slots:
    void onUpdateCapturePic(QString path);

private:
    tagKestrin_HumanDectionAbility m_stAbility{};
    QString m_strFile;
    QLabel *m_picture = nullptr;
    QToolButton *m_ok = nullptr;
    QToolButton *m_cancel = nullptr;
};
