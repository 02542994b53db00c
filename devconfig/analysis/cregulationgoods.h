// The object rule dialog: which object event a channel watches for (goods
// stranded, moved or stolen, illegal parking) and the polygon of 4 to 8
// corners it watches, drawn over a picture captured from the channel.  It
// edits its own copy of the rule; the owner loads it with
// setGainGoodsDataValue, feeds the picture through updateCapturePic and
// reads the copy back on getStrPuleOSC().
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <array>
#include <memory>

namespace Ui {
class CRegulationGoods;
}
class CRuleGoodsMyLabel;

class CRegulationGoods : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CRegulationGoods(QWidget *parent = nullptr);
    ~CRegulationGoods() override;

    // `ability` is the device's object algorithm word: 4 and up offer
    // illegal parking.
    void setGainGoodsDataValue(const tagKestrin_OSC_RULE_S *rule, int ability);
    void countCoordinate(int n);
    const tagKestrin_OSC_RULE_S *regulation() const { return m_goodOSCRegulation.get(); }
    // The block whose region 0 the shape buttons and Clear hand to the label.
    const tagKestrin_URP_OSC_RULE_PARA_S *workingBlock() const { return m_goodOSCRulaParam.get(); }
    CRuleGoodsMyLabel *label() const;

signals:
    void getStrPuleOSC();
    void catchRulePicture(int nRule);
    void returnToMainPanel();
    void updateCapturePic(QString path);

public slots:
    void onButtonOK();
    void onButtonClear();
    void onButtonCancel();
    void onUpdateGoodsCapturePic(QString path);
    void onChangedGoodsStrabdedStatus();
    void onChangedMoveStolenStatus();
    void onChangedIllegalParkStatus();
    void onDrawPolygonShape4() { countCoordinate(4); }
    void onDrawPolygonShape5() { countCoordinate(5); }
    void onDrawPolygonShape6() { countCoordinate(6); }
    void onDrawPolygonShape7() { countCoordinate(7); }
    void onDrawPolygonShape8() { countCoordinate(8); }

private:
    enum Kind { Stranded, Stolen, NoParking };
    // The block of the first enabled kind of `rule`, or null.
    static tagKestrin_URP_OSC_RULE_PARA_S *firstEnabled(tagKestrin_OSC_RULE_S &rule);
    static tagKestrin_URP_OSC_RULE_PARA_S &block(tagKestrin_OSC_RULE_S &rule, Kind kind);
    void writeEnables();
    void switchKind(Kind kind);
    void handToLabel(tagKestrin_URP_OSC_RULE_PARA_S *block);

    std::unique_ptr<Ui::CRegulationGoods> ui;
    std::unique_ptr<tagKestrin_OSC_RULE_S> m_goodOSCRegulation;
    std::unique_ptr<tagKestrin_URP_OSC_RULE_PARA_S> m_goodOSCRulaParam;
    std::array<URP_Kestrin_POINT_S, kKestrinMaxRulePoints> m_currentPolygon{};
    // The loaded polygon's count as the record held it.
    int m_iPointNum = 0;
    int m_pintCount = -1;
    QString m_strFile;
    // The label holds a polygon handed to it since the last load.
    bool m_labelHoldsRule = false;
    // The kinds the opening showed and the three flags the rule held then.
    std::array<bool, 3> m_shownKinds{};
    std::array<int32_t, 3> m_loadedEnables{};
};
