// One parking region over the picture: a transparent rectangle with a green
// frame and a short label, moved by dragging its inside or its top-left
// corner and resized by dragging an edge or one of the other three corners
// (bands 3 pixels wide at the GUI scale), always within the picture area it
// was made for.
#pragma once

#include "shell/rectdrag.h"

#include <QRect>
#include <QWidget>

class QLabel;

class CCoverArea : public QWidget
{
    Q_OBJECT
public:
    CCoverArea(const QRect &containerArea, QWidget *parent, const QString &text);
    ~CCoverArea() override;

    void setArea(const QRect &area) { setGeometry(area); }
    // The cursor for the mouse at `pos` (relative to the rectangle); also
    // takes its zone as the one a drag will change.
    Qt::CursorShape getCursorShape(const QPoint &pos);
    void wndMove(QMouseEvent *event);
    void wndResize(QMouseEvent *event);

    QRect containerArea() const { return m_containerArea; }
    RectDrag::Zone position() const { return m_position; }
    QString text() const;

public slots:
    void onClose();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_bLeftBtnState = false;
    Qt::CursorShape m_CursorShape = Qt::ArrowCursor;
    RectDrag::Zone m_position = RectDrag::Inside;
    QLabel *m_label = nullptr;
    QPoint m_clickPos;
    QPoint m_sourcePos;
    QRect m_sourceArea;
    QRect m_containerArea;
};
