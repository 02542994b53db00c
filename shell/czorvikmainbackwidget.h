// Base of the main windows: a frameless window the user resizes by its left,
// right and bottom edges and its bottom corners.  The top band belongs to
// the tab bar, which moves the window, so the top edge does not resize it.
//
// Where the window system offers its own resize (startSystemResize) a press
// on a grip hands the drag over; elsewhere the window follows the pointer by
// hand, with the left edge refusing steps that would leave it narrower than
// the stored minimum ("GUI/minimizeSize").
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class CZorvikMainBackWidget : public QWidget
{
    Q_OBJECT
public:
    // Border regions, 3 pixels thick, in the order of their numbers.
    enum Region {
        Region_None = 0,
        Region_Move = 1, // cursor mapping only
        Region_Left = 2,
        Region_Right = 3,
        Region_Top = 4,
        Region_Bottom = 5,
        Region_TopLeft = 6,
        Region_BottomLeft = 7,
        Region_TopRight = 8,
        Region_BottomRight = 9,
    };
    static constexpr int kBorderPx = 3; // unscaled: the grip follows the pointer
    static constexpr int kTimerMs = 1000;

    explicit CZorvikMainBackWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~CZorvikMainBackWidget() override;

    void startTimerEvent();
    void stopTimerEvent();

    void setCursorType(int region);
    QRect GetRectByType(int region) const;
    int IsInRegularRect(const QPoint &pos) const;
    void selectedMouseMoveFunction(QPoint globalPos, int region);

    bool isResizing() const { return m_bRectangle; }
    int currentRegion() const { return m_nInRect; }
    QSize miniSize() const { return m_MiniSize; }

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool handOverToWindowSystem(int region);

    QPoint m_cursorPoint;
    QPoint m_lBtnDownPoint;
    QSize m_MiniSize;
    bool m_bRectangle = false;
    int m_nInRect = Region_None;
    QRect m_MainWidgetRect;
    int m_ntimerId = 0;
};
