// A modal, frameless dialog on which the operator drags one rectangle over a
// picture captured from the channel: the area in which the device looks for
// faces or plates.  The rectangle is kept as origin and size in the
// normalised picture space (0..8192 across the picture's width or height).
//
// The picture fills the label's width, its height following the picture's
// proportions.  The rectangle is drawn by a transparent overlay on the
// label, four red 2-pixel segments, which a 10 ms timer brings up to date:
// the rubber band while a drag runs, the stored rectangle otherwise.
//
// A drag starts with a left press on the picture; its release stores the
// rectangle when the far corner moved at least 5 pixels away in one
// direction.  A shorter drag stores nothing and keeps the drag open: the
// next left press, anywhere, only moves its start.  Stored corners are
// ordered and kept on the picture.  Cancel, Escape and closing bring back
// the rectangle the dialog was loaded with.
//
// A dialog of this kind builds its form, then calls setUpArea with the
// picture label; loading and reading the record is its own.
#pragma once

#include "shell/framelesswidget.h"

#include <QPoint>
#include <QLine>
#include <QString>

class QLabel;
class CRectAreaOverlay;

namespace RectArea {

constexpr int kExtent = 8192;
constexpr int kMinDragPx = 5;
constexpr int kRedrawMs = 10;

// Origin and size in 1/8192 of the picture's width and height.
struct Normalised {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Normalised &o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// The painted corners (p1 the origin, p2 the far corner) of a stored
// rectangle on a label of `size`: each term an integer product divided in
// floating point and truncated toward zero.
QLine toPixels(const Normalised &area, QSize size);
// A dragged rectangle from corner a to corner b (label pixels): corners
// ordered and clamped to the label, then trunc(p × 8192 / extent).
Normalised fromDrag(QPoint a, QPoint b, QSize size);

} // namespace RectArea

// Draws four red 2-pixel segments over the label it covers: (x1, y1) to
// (x1, y2), to (x2, y2), to (x2, y1) and back to (x1, y1).
class CRectAreaOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit CRectAreaOverlay(QLabel *label);

    // Nothing is drawn while start equals end.
    void setCorners(QPoint start, QPoint end);
    QPoint start() const { return m_start; }
    QPoint end() const { return m_end; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint m_start;
    QPoint m_end;
};

class CRectAreaDialog : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CRectAreaDialog(QWidget *parent = nullptr);
    ~CRectAreaDialog() override;

    // The rectangle as the dialog holds it, and as it was loaded.
    RectArea::Normalised area() const { return m_area; }
    RectArea::Normalised loadedArea() const { return m_loaded; }
    QString pictureFile() const { return m_strFileName; }
    QLabel *pictureLabel() const { return m_label; }
    CRectAreaOverlay *overlay() const { return m_overlay; }
    // Whether a drag is open (a press on the picture not yet stored).
    bool dragging() const { return m_bRectangle; }
    int redrawTimer() const { return m_ntimerId; }

    // True when the point (dialog coordinates) lies on the picture label,
    // its right and bottom edges included.
    bool IsInLabelPicture(QPoint point) const;
    // Stores the rectangle dragged between two label positions.
    bool SaveCheckRect(QPoint start, QPoint end);

public slots:
    // Shows the picture and the stored rectangle; only while the dialog is
    // visible (else the show event loads it).
    void onUpdateCapturePic(const QString &pic);
    // Draws the rectangle between two label positions; with bCheck a
    // rectangle other than the remembered one becomes the remembered one.
    void onDarwRect(QPoint start, QPoint end, bool bCheck);
    // Cancel, Escape and closing: the loaded rectangle comes back.
    void reject() override;

protected:
    // The picture label; once, after the form is built.
    void setUpArea(QLabel *label);
    // A new rectangle to edit (loaded, kept for Cancel) and the picture's
    // path (an empty one forgets the previous picture).
    void loadArea(const RectArea::Normalised *area, const QString &picture);

    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The stored rectangle in label pixels, remembered and drawn.
    void drawStored();

    QLabel *m_label = nullptr;
    // The label's width when the first picture came: the box every picture
    // is fitted to (the label itself shrinks for a tall one).
    int m_fitWidth = 0;
    CRectAreaOverlay *m_overlay = nullptr;
    RectArea::Normalised m_area;
    RectArea::Normalised m_loaded;
    QString m_strFileName;
    QPoint m_lBtnDownPoint;
    QPoint m_cursorPoint;
    bool m_bRectangle = false;
    QPoint m_oldStart;
    QPoint m_oldEnd;
    int m_nCenterx = 0;
    int m_nCentery = 0;
    int m_ntimerId = 0;
};
