// The cell grids laid over a still picture of a channel, in which the
// operator marks where a device looks for motion.
//
// CMotionAreaGrid holds what both grids share: the picture, up to 36 x 36
// cells, their geometry and the hit test.  CMotionDetectArea paints freely
// (a click toggles a cell, a drag toggles every cell of the rectangle it
// spans, each at most once per press) and draws the white grid with the
// clear cells covered by "#MotionDetectAreaBack", so the picture shows only
// through the selected cells.  CVellMotionDetectArea keeps one rectangle (a
// drag selects exactly what it spans) and draws only a red outline.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class CMotionAreaGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxCells = 36;

    CMotionAreaGrid(QWidget *parent, int width, int height);

    virtual void SetBackImgFile(QString path) = 0;
    // Refused (false, nothing changed) unless both lie in 1..36.
    bool SetGridRowCol(short rows, short cols);
    // Indexes outside 0..35 are ignored (read as 0).
    void SetGridValue(int row, int col, int value);
    int GetGridValue(int row, int col) const;
    void clearCells();

    int rowCount() const { return m_nRgnRowNum; }
    int colCount() const { return m_nRgnColNum; }
    QString picturePath() const { return strPicPath; }
    const QPixmap &picture() const { return pixmapPic; }
    // Where cell (row, col) is drawn: the last row and column take the
    // remainder of the integer division.
    QRect cellRect(int row, int col) const;
    // The cell under a point, by the hit rule: -1 where no cell is.
    int rowAt(int y) const;
    int colAt(int x) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void DrawGrid(QPainter &painter) = 0;
    // A press: the reference point and the cell under it (-1 for none).
    void pressAt(const QPoint &pos);
    // A move with a button held acts once it has gone more than a cell
    // from the reference point, which it then becomes; true when it lands
    // on a cell and the press found one (the cell in nSelectRow/Col).
    bool dragStep(const QPoint &pos);

    QString strPicPath;
    int m_nRgnColNum = 16;
    int m_nRgnRowNum = 12;
    int m_ayRgn[kMaxCells][kMaxCells] = {};
    int nOneHeigth = 0;
    int nOneWidth = 0;
    int nPicHeigth = 0;
    int nPicWidth = 0;
    int nSelectRow = -1;
    int nSelectCol = -1;
    int nOldSelectRow = -1;
    int nOldSelectCol = -1;
    QRect rectAreaWidget;
    QPixmap pixmapPic;
    QPoint ptMoveOld;
};

class CMotionDetectArea : public CMotionAreaGrid
{
    Q_OBJECT
public:
    static constexpr int kAreaBackColorId = 36; // "#MotionDetectAreaBack"

    CMotionDetectArea(QWidget *parent, int width, int height);
    // The picture file last shown goes with the widget.
    ~CMotionDetectArea() override;

    // Shows the picture and deletes the file of the one before.
    void SetBackImgFile(QString path) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void DrawGrid(QPainter &painter) override;

private:
    bool m_byRgn[kMaxCells][kMaxCells] = {}; // still untoggled in this press
    bool m_bMove = false;
};

class CVellMotionDetectArea : public CMotionAreaGrid
{
    Q_OBJECT
public:
    CVellMotionDetectArea(QWidget *parent, int width, int height);

    // Shows the picture; the file is left where it is.
    void SetBackImgFile(QString path) override;
    // The outline drawn last: from the first selected cell, as wide as the
    // selected cells of its row and as high as those of its column.
    QRect outline() const { return QRect(nRectX, nRectY, nRectXLen, nRectYLen); }
    // The outline the cells give now.
    QRect selectionOutline() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void DrawGrid(QPainter &painter) override;

private:
    int nRectX = 0;
    int nRectY = 0;
    int nRectXLen = 0;
    int nRectYLen = 0;
};
