/*
 * Draws the tour page's pictures in small fixed design boxes and saves them below the buttons
 * folder. Each drawing function works in the coordinates of its box and knows nothing of the
 * scale, which goes to drawnInRect instead. The buttons and the add tile have a normal and an
 * "_over" version made by the same function with a flag, so both keep the same shape.
 */
#include "tourpictures.h"

#include "treeicons.h"

#include "picturebox.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QColor kInk(0xEE, 0xF2, 0xF7);
const QColor kAccent(0x2F, 0x9B, 0xFF);
const QColor kFrame(0x8A, 0x94, 0xA3);
const QColor kPlate(0x27, 0x30, 0x3C);
const QColor kOutline(0x1B, 0x23, 0x2E);
const QColor kDelete(0xEB, 0x57, 0x57);

// Four small screens: the list of tour tasks.
void tourList(QPainter &p)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kAccent);
    // Steps of 7 and 6 for screens of 6 by 5 leave one unit between neighbours in both directions.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            p.drawRoundedRect(QRectF(1.5 + c * 7, 2.5 + r * 6, 6, 5), 1, 1);
}

// A screen with a circular arrow: one tour task.
void tourTask(QPainter &p)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kFrame);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 1.5, 1.5);
    p.setPen(QPen(kAccent, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Centred on the screen at (8, 7) and drawn after it so that it lies on top. It runs from 30
    // to 310 degrees, with the opening facing right.
    p.drawArc(QRectF(5, 4, 6, 6), 30 * 16, 280 * 16);
    p.setPen(QPen(kFrame, 1));
    p.drawLine(QPointF(6, 13.5), QPointF(10, 13.5));
}

// The add tile: a dashed frame with a large plus.
void addTile(QPainter &p, bool over)
{
    p.setPen(QPen(over ? kAccent : kFrame, 1.5, Qt::DashLine));
    // Built from the parts of kPlate because the plate needs its own alpha; it is translucent in
    // both states and denser under the mouse.
    p.setBrush(QColor(kPlate.red(), kPlate.green(), kPlate.blue(), over ? 200 : 140));
    p.drawRoundedRect(QRectF(2, 2, 146, 111), 6, 6);
    p.setPen(QPen(over ? kAccent : kInk, 6, Qt::SolidLine, Qt::RoundCap));
    // The two strokes cross at (75, 57.5), the middle of the 150 by 115 box, and are both 41 long.
    p.drawLine(QPointF(75, 37), QPointF(75, 78));
    p.drawLine(QPointF(54.5, 57.5), QPointF(95.5, 57.5));
}

// A pencil.
void editButton(QPainter &p, bool over)
{
    // The first point, at the lower left, is the tip; the edge from (13, 4) to (16, 7) is the
    // blunt end.
    QPainterPath pencil(QPointF(4, 16));
    pencil.lineTo(5, 12);
    pencil.lineTo(13, 4);
    pencil.lineTo(16, 7);
    pencil.lineTo(8, 15);
    pencil.closeSubpath();
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(over ? kAccent : kInk);
    p.drawPath(pencil);
}

// A cross.
void deleteButton(QPainter &p, bool over)
{
    p.setPen(QPen(over ? kDelete : kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
}

} // namespace

bool writeTourPictures(const QString &dir, double scale)
{
    const QString b = dir + QStringLiteral("/buttons/");
    bool ok = true;
    // Each call is made before ok is tested, so one failed file does not stop the others but still
    // makes the result false.
    ok = savePng(drawnInRect(16, 16, scale, tourList), b + "tourList.png") && ok;
    ok = savePng(drawnInRect(16, 16, scale, tourTask), b + "tourTask.png") && ok;
    ok = savePng(drawnInRect(150, 115, scale, [](QPainter &p) { addTile(p, false); }), b + "tourAdd.png") && ok;
    ok = savePng(drawnInRect(150, 115, scale, [](QPainter &p) { addTile(p, true); }), b + "tourAdd_over.png") && ok;
    ok = savePng(drawnInRect(20, 20, scale, [](QPainter &p) { editButton(p, false); }), b + "tourEdit.png") && ok;
    ok = savePng(drawnInRect(20, 20, scale, [](QPainter &p) { editButton(p, true); }), b + "tourEdit_over.png") && ok;
    // The normal cross is the one picture here that goes through withRim. Its strokes are near
    // white and, unlike the pencil, have no outline of their own.
    ok = savePng(withRim(drawnInRect(20, 20, scale, [](QPainter &p) { deleteButton(p, false); }), scale),
                 b + "tourDelete.png")
         && ok;
    ok = savePng(drawnInRect(20, 20, scale, [](QPainter &p) { deleteButton(p, true); }), b + "tourDelete_over.png")
         && ok;
    return ok;
}
