// The perimeter rule dialog: a tripwire line ("Cordon") or an alert area
// ("alertArea") drawn over a picture captured from the channel.  It edits
// its own copy of the rule; the owner loads it with setGainDataValue, feeds
// the picture through updateCapturePic and reads the copy back on
// getStrRulePea().
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <QPoint>
#include <array>
#include <memory>

namespace Ui {
class CRegulationPainting;
}
class CRegulationPaintMyLabel;
class QToolButton;

class CRegulationPainting : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CRegulationPainting(QWidget *parent = nullptr);
    ~CRegulationPainting() override;

    void setGainDataValue(const tagKestrin_PEA_RULE_S *rule);
    // The area of n corners: the loaded one when n is its count, else a
    // regular polygon around the picture's middle.
    void countCoordinate(int n);
    // The dialog's copy of the rule, as OK leaves it.
    const tagKestrin_PEA_RULE_S *regulation() const { return m_stRegulationPea.get(); }
    CRegulationPaintMyLabel *label() const;

signals:
    void updateCapturePic(QString path);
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

private:
    enum class LineDirection { L, R, D };
    void applyLineDirection(LineDirection direction);
    void setAreaDirection(int mode);
    void showLineButtons(bool line);
    void writeModeFlags();
    void handToLabel();

    std::unique_ptr<Ui::CRegulationPainting> ui;
    std::unique_ptr<tagKestrin_PEA_RULE_S> m_stRegulationPea;
    QString m_strFile;
    // The area as last loaded: its count as the record held it.
    int m_iBoundary = 0;
    std::array<URP_Kestrin_POINT_S, kKestrinMaxRulePoints> m_currentPolygon{};
    bool m_bInit = false;
    // The label has taken this load's line (area) and holds it still: only
    // then is the shape it reads out this rule's and not one left from an
    // earlier opening, maybe of another channel.
    bool m_lineSinceLoad = false;
    bool m_areaSinceLoad = false;
    // The mode the opening showed and the two flags the rule held then.
    bool m_shownArea = false;
    int32_t m_loadedPerimeter = 0;
    int32_t m_loadedTripWire = 0;
    // The line as the rule held it, as the opening showed it, and whether
    // the operator acted on it since (a direction, the line mode, Clear).
    tagKestrin_URP_TRIPWIRE_RULE_PARA_S m_loadedWire{};
    tagKestrin_URP_TRIPWIRE_RULE_PARA_S m_shownWire{};
    bool m_lineChosen = false;
};
