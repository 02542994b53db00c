// The drawing surface of the rule dialogs: the captured picture stretched
// over the label, the rule's shape drawn on it in blue with yellow direction
// arrows, and the shape edited with the mouse (RuleDrawing::ShapeEditor).
// The labels of the perimeter, humanoid and object dialogs derive from it
// and differ only in the record they load and read back.
#pragma once

#include "keptunlessmoved.h"
#include "kestrinclient.h"
#include "ruledrawing.h"

#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <array>
#include <memory>

class CRuleDrawingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CRuleDrawingLabel(const RuleDrawing::Traits &traits, QWidget *parent = nullptr);
    ~CRuleDrawingLabel() override;

    const RuleDrawing::ShapeEditor &editor() const { return m_editor; }
    QString pictureFile() const { return m_strFile; }
    bool hasPicture() const { return m_picture != nullptr; }

protected:
    // Loads `path` (a file that does not load keeps the picture held) and
    // takes `area` as the drawing area.  With deleteHeld, the file named
    // before is removed from disk: the label works from the picture in memory.
    void takePicture(const QString &path, const QRect &area, bool deleteHeld);
    void forgetPicture() { m_strFile.clear(); }
    // Places corner i from a record's normalised point: as a line end
    // (exact pixels) or as a polygon corner (whole pixels).
    void placeLineEnd(int i, int x, int y);
    void placeCorner(int i, int x, int y);
    // Corner i in normalised coordinates: the record's point while the
    // corner stays where it was placed, else converted from its pixels.
    QPoint normalised(int i) const;
    // The corners placed so far are no record's any more.
    void forgetPlaced();
    // Extra marks over the shape (the humanoid line's ends).
    virtual void paintExtras(QPainter &) {}
    // Whether the label deletes the picture file it holds when it goes.
    bool m_deleteFileOnExit = true;
    RuleDrawing::ShapeEditor m_editor;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeAt(int i, int x, int y, QPointF at);

    QString m_strFile;
    QRect m_strRect;
    std::unique_ptr<QPixmap> m_picture;
    std::array<KeptUnlessMoved<QPoint, QPointF>, RuleDrawing::kMaxCorners> m_placed;
};

// Perimeter rules: a tripwire line or an alert area, with direction arrows.
class CRegulationPaintMyLabel : public CRuleDrawingLabel
{
    Q_OBJECT
public:
    explicit CRegulationPaintMyLabel(QWidget *parent = nullptr);

    // Takes a picture and the rule that `rule` selects; true when the label
    // now holds that rule's shape (a picture path and a rule were given).
    bool initData(const QString &path, const QRect &area, tagKestrin_PEA_RULE_S *rule);
    tagKestrin_URP_TRIPWIRE_RULE_PARA_S *ReturnLineDataValue();
    tagKestrin_URP_PERIMETER_RULE_PARA_S *ReturnRectDataValue();

private:
    std::unique_ptr<tagKestrin_URP_TRIPWIRE_RULE_PARA_S> m_stTripwireRulePara;
    std::unique_ptr<tagKestrin_URP_PERIMETER_RULE_PARA_S> m_stPerimeterRulePara;
};

// Humanoid rules: a line with end marks or a region, with direction arrows.
class CPeaInHumanPedLabel : public CRuleDrawingLabel
{
    Q_OBJECT
public:
    explicit CPeaInHumanPedLabel(QWidget *parent = nullptr);

    bool initData(const QString &path, const QRect &area, Kestrin_Qelt_IA_PD_RULES_S *rule);
    Kestrin_Qelt_IA_RULE_LINE_S *ReturnLineDataValue();
    Kestrin_Qelt_IA_RULE_REGION_S *ReturnRectDataValue();

protected:
    void paintExtras(QPainter &painter) override;

private:
    std::unique_ptr<Kestrin_Qelt_IA_RULE_LINE_S> m_stTripwireRulePara;
    std::unique_ptr<Kestrin_Qelt_IA_RULE_REGION_S> m_stPerimeterRulePara;
};

// Object rules: one polygon, no arrows.
class CRuleGoodsMyLabel : public CRuleDrawingLabel
{
    Q_OBJECT
public:
    explicit CRuleGoodsMyLabel(QWidget *parent = nullptr);

    // Takes the picture and region 0 of the block; an empty path changes
    // nothing.  True when the label now holds the block's polygon.
    bool initGoodsData(const QString &path, const QRect &area, tagKestrin_URP_OSC_RULE_PARA_S *block);
    tagKestrin_URP_POLYGON_REGION_S *ReturnRentDataValue();

private:
    std::unique_ptr<tagKestrin_URP_POLYGON_REGION_S> m_RulegoodOSCParam;
};
