// What the motion region dialog tests share: a grid handed in as its row
// count, column count and 32 row masks, and the pointer as an operator
// moves it over a cell grid (button held between press and release).
#pragma once

#include "devconfig/alarm/careaselect.h"
#include "devconfig/alarm/cmotiondetectarea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <array>

namespace ZorvikTest::AreaSelect {

using Masks = std::array<unsigned int, 32>;

struct Grid {
    short rows = 12;
    short cols = 16;
    Masks masks{};
};

inline Masks masksOf(const CAreaSelectBase &dialog)
{
    Masks out{};
    dialog.getAreaSelectInfo(out.data());
    return out;
}

// Hands the grid in and shows the dialog, which loads it.
inline bool open(CAreaSelectBase &dialog, const Grid &grid)
{
    dialog.setAreaSelectInfo(grid.rows, grid.cols, grid.masks.data());
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog);
}

inline QPoint centre(const CMotionAreaGrid *area, int row, int col)
{
    return area->cellRect(row, col).center();
}

inline void send(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

inline void press(QWidget *w, const QPoint &pos)
{
    send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}
inline void moveHeld(QWidget *w, const QPoint &pos)
{
    send(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}
inline void release(QWidget *w, const QPoint &pos)
{
    send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// Press on the first point, move through the others, release on the last.
inline void drag(CMotionAreaGrid *area, const QList<QPoint> &path)
{
    press(area, path.first());
    for (const QPoint &p : path.mid(1))
        moveHeld(area, p);
    release(area, path.last());
}

// The selected cells of the grid as (row, column) pairs, row by row.
inline QList<QPoint> selectedCells(const CMotionAreaGrid *area)
{
    QList<QPoint> out;
    for (int r = 0; r < area->rowCount(); ++r)
        for (int c = 0; c < area->colCount(); ++c)
            if (area->GetGridValue(r, c) != 0)
                out << QPoint(r, c);
    return out;
}

inline QList<QPoint> rectangle(int row0, int col0, int row1, int col1)
{
    QList<QPoint> out;
    for (int r = row0; r <= row1; ++r)
        for (int c = col0; c <= col1; ++c)
            out << QPoint(r, c);
    return out;
}

} // namespace ZorvikTest::AreaSelect

Q_DECLARE_METATYPE(ZorvikTest::AreaSelect::Masks)
