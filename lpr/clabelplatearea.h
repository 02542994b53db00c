// The picture of the plate area dialog: a camera snapshot with the
// recognition area (red, four corner handles), the gate line (yellow,
// dashed, two end handles) and the largest and smallest plate (blue, standing
// on the middle of the line).  The operator drags the area's edges and
// corners and moves the line up and down; the shapes stay consistent with
// each other.  Shapes live in widget pixels; the device's values are in the
// picture's 0..8192 space, converted on the editor's current size.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <memory>

struct tagKestrin_PlateDetectCfg;

enum Kestrin_PlateMoveDirectionType {
    PlateMoveDirection_Null = 0,
    PlateMoveDirection_Center,
    PlateMoveDirection_Left,
    PlateMoveDirection_Right,
    PlateMoveDirection_Top,
    PlateMoveDirection_Bottom,
    PlateMoveDirection_LeftTop,
    PlateMoveDirection_LeftBottom,
    PlateMoveDirection_RightTop,
    PlateMoveDirection_RightBottom,
    PlateMoveDirection_InLine,
};

class CLabelPlateArea : public QLabel
{
    Q_OBJECT
public:
    explicit CLabelPlateArea(QWidget *parent = nullptr);
    ~CLabelPlateArea() override;

    // Takes the plate parameters and the snapshot; a null record changes
    // nothing.  A picture that cannot be loaded leaves the editor's size.
    void InitData(const tagKestrin_PlateDetectCfg *config, const QString &picturePath);
    // Writes the area (first rectangle) and the gate line, in device values,
    // into `out`; no other field of it changes.
    void getAreaConfig(tagKestrin_PlateDetectCfg *out);

    void setMaxAndMinPlatePoint();
    int IsInGateLineRect(const QPoint &point) const;
    int IsInArearect(const QPoint &point) const;
    bool IsInMaxLabelRect(const QPoint &point) const;
    void setCursorType(int direction);
    int selectedMouseMoveFunction(const QPoint &point, int direction);

    // Shapes in widget pixels, for the dialog and its tests.
    QRect areaRect() const { return QRect(m_StartArea, m_EndArea - QPoint(1, 1)); }
    QPoint areaStart() const { return m_StartArea; }
    QPoint areaEnd() const { return m_EndArea; }
    QPoint lineStart() const { return m_StartLine; }
    QPoint lineEnd() const { return m_EndLine; }
    QPoint maxPlateStart() const { return m_StartMaxPlateCode; }
    QPoint maxPlateEnd() const { return m_EndMaxPlateCode; }
    QSize maxPlateSize() const { return m_MaxPlateCodeSize; }
    QSize minPlateSize() const { return m_MinPlateCodeSize; }
    int hoverDirection() const { return m_nInRect; }
    bool hasPicture() const { return !pixmapPic.isNull(); }

public slots:
    void onSetMaxOrMinPlateSize(int maxWidth, int minWidth);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Device value <-> widget pixel on the current size; 0 while the editor
    // has no size.
    int toWidgetX(int value) const;
    int toWidgetY(int value) const;
    int toDeviceX(int x) const;
    int toDeviceY(int y) const;
    QSize plateSize(int plateWidth) const;
    // Area and line from the editor's copy of the record.
    void placeAreaAndLine();

    std::unique_ptr<tagKestrin_PlateDetectCfg> _config;
    QPoint m_cursorPoint;
    QPoint m_lBtnDownPoint;
    bool m_bRectangle = false;
    int m_nInRect = PlateMoveDirection_Null;
    QString m_strPicFile;
    QPixmap pixmapPic;
    QPoint m_StartArea;
    QPoint m_EndArea;
    QPoint m_StartLine;
    QPoint m_EndLine;
    QPoint m_StartMaxPlateCode;
    QPoint m_EndMaxPlateCode;
    QPoint m_StartMinPlateCode;
    QPoint m_EndMinPlateCode;
    // Where the record put the area and line: a value whose shape was not
    // moved goes back as it came, without a round trip through pixels.
    QPoint m_placedStartArea;
    QPoint m_placedEndArea;
    QPoint m_placedStartLine;
    QPoint m_placedEndLine;
    QSize m_DeafualtSize{1280, 720};
    QSize m_MaxPlateCodeSize;
    QSize m_MinPlateCodeSize;
};
