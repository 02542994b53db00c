// Line glyphs of the skin, drawn with painter paths in a 48 x 48 design box
// so that every picture shares one stroke weight and corner style.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace Glyphs {

// A rounded rectangle as a path.
QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r);
// Every name drawGlyph knows.
QStringList names();
// Draws the glyph into box (any size; the 48-unit design is scaled to it).
// Returns false for an unknown name.
bool drawGlyph(QPainter &painter, const QString &name, const QRectF &box, const QColor &colour,
               const QColor &accent);

} // namespace Glyphs
