// The humanoid rule dialog of a channel: a tripwire line ("Cordon") or an
// alert area ("alertArea") drawn over a picture captured from the channel,
// each with an alarm direction, and the two display switches.  Only what
// the device's ability record allows is offered.
//
// The motion detection page loads the channel's entry and ability
// (setGainDataValue), hands it a captured picture (onUpdateCapturePic), runs
// it modally and, on every save, copies m_stRegulationPea back whole.  The
// dialog edits a working copy of its own; only OK hands it over.  Cancel,
// Escape and closing bring the working copy back to the handed-over one, so
// a rejected edit is neither saved nor shown at the next opening.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <QString>
#include <array>
#include <memory>

namespace Ui {
class CPeaInHumanPed;
}
class CPeaInHumanPedLabel;
class QPushButton;

class CPeaInHumanPed : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CPeaInHumanPed(QWidget *parent = nullptr);
    ~CPeaInHumanPed() override;

    // Takes the entry and the ability (a null ability offers nothing); a
    // null entry changes nothing but the picture's background.
    void setGainDataValue(const tagKestrin_HumanDectionCfg *config, const tagKestrin_HumanDectionAbility *ability);
    // The area of n corners: the loaded one when n is its count, else a
    // regular polygon around the picture's middle.
    void countCoordinate(int n);
    // The buttons the ability offers in line and in area mode.
    void updateLineSelect();
    void updateAreaSelect();

    const tagKestrin_HumanDectionAbility &ability() const { return m_stHumanDetectAbility; }
    QString picturePath() const { return m_strFile; }
    CPeaInHumanPedLabel *label() const;
    QPushButton *okButton() const;
    QPushButton *cancelButton() const;

    // The entry as loaded or as the last OK left it: what the page saves.
    tagKestrin_HumanDectionCfg m_stRegulationPea{};
    // The entry as the dialog shows and edits it.
    const tagKestrin_HumanDectionCfg &working() const { return m_work; }

signals:
    void getStrRulePea();

public slots:
    void onButtonOK();
    void onButtonCancel();
    void onButtonClear();
    void onUpdateCapturePic(QString path);
    void onChangedCordonStatus();
    void onChangedAlertAreaStatus();
    void onUpdateLineForbidDirectionR();
    void onUpdateLineForbidDirectionL();
    void onUpdateLineForbidDirectionD();
    void onUpdateRectForbidDirectionR();
    void onUpdateRectForbidDirectionL();
    void onUpdateRectForbidDirectionD();
    void onDrawPolygonShape3() { countCoordinate(3); }
    void onDrawPolygonShape4() { countCoordinate(4); }
    void onDrawPolygonShape5() { countCoordinate(5); }
    void onDrawPolygonShape6() { countCoordinate(6); }
    void onDrawPolygonShape7() { countCoordinate(7); }
    void onDrawPolygonShape8() { countCoordinate(8); }
    // Escape and closing land here: the copy goes back to the kept one.
    void reject() override;

private:
    Kestrin_Qelt_IA_PD_RULES_S &rule();
    void load(const tagKestrin_HumanDectionCfg &config);
    void restoreKept();
    void applyLineDirection(int direct);
    void applyStoredLineDirection();
    void setAreaDirection(int direct);
    void writeRuleType();
    void handToLabel();
    bool lineOffered(int direct) const;

    std::unique_ptr<Ui::CPeaInHumanPed> ui;
    tagKestrin_HumanDectionAbility m_stHumanDetectAbility{};
    tagKestrin_HumanDectionCfg m_work{};
    QString m_strFile;
    // The area as last loaded: its count as the record held it.
    int m_iBoundary = 0;
    std::array<Kestrin_Qelt_IA_POINT_S, kKestrinPdRegionPoints> m_currentPolygon{};
    bool m_bInit = false;
    // The label has taken this load's line (area) and holds it still: only
    // then is the shape it reads out this rule's and not one left from an
    // earlier opening, maybe of another channel.
    bool m_lineSinceLoad = false;
    bool m_areaSinceLoad = false;
};
