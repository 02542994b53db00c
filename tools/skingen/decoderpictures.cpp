/*
 * Paints three round badges and stores them as PNG files under a folder. A table pairs a file name
 * with a paint function, and the writer runs through it at one common size. The painters lay the
 * filled disc down first and their symbol over it, in coordinates between 0 and 16.
 */
#include "decoderpictures.h"

#include "treeicons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kDisc(0x24, 0x3A, 0x4E);
const QColor kRim(0x5B, 0x9B, 0xD5);
const QColor kGlyph(0xEE, 0xF2, 0xF7);
const QColor kAccent(0x6F, 0xD0, 0x8C);

void disc(QPainter &p)
{
    p.setPen(QPen(kRim, 0.8));
    p.setBrush(kDisc);
    p.drawEllipse(QRectF(0.6, 0.6, 14.8, 14.8));
}

// A floppy disk: body, shutter and label.
void disk(QPainter &p)
{
    QPainterPath body(QPointF(4, 4));
    body.lineTo(10.5, 4);
    body.lineTo(12, 5.5);
    body.lineTo(12, 12);
    body.lineTo(4, 12);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    p.drawPath(body);
    // Shutter and label take the disc's colour, so they look like holes in the body; this needs
    // disc() painted underneath.
    p.setBrush(kDisc);
    p.drawRect(QRectF(5.5, 4.6, 4, 2.2));
    p.drawRect(QRectF(5.2, 8.4, 5.6, 2.8));
}

void save(QPainter &p)
{
    disc(p);
    disk(p);
}

void saveAs(QPainter &p)
{
    disc(p);
    p.save();
    p.translate(-1.2, -0.6);
    disk(p);
    p.restore();
    // A pen laid over the corner: "under another name".
    p.setPen(QPen(kAccent, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 13), QPointF(13.2, 9.3));
    p.setPen(QPen(kGlyph, 0.6));
    p.drawLine(QPointF(9.1, 13.4), QPointF(9.6, 12.9));
}

void tourPlan(QPainter &p)
{
    disc(p);
    // Two arrows round a circle: a tour, with a plus for "add".
    p.setPen(QPen(kGlyph, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(3.8, 3.8, 7.4, 7.4);
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock: 20 to 160 and 200
    // to 340 leave two 40 degree gaps for the arrow heads.
    p.drawArc(ring, 20 * 16, 140 * 16);
    p.drawArc(ring, 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyph);
    QPainterPath head(QPointF(3.2, 7.2));
    head.lineTo(5.8, 7.2);
    head.lineTo(4.5, 9.2);
    head.closeSubpath();
    p.drawPath(head);
    // The half turn maps (x, y) to (16 - x, 16 - y), so the tip at (4.5, 9.2) lands at (11.5,
    // 6.8).
    p.drawPath(QTransform().translate(16, 16).rotate(180).map(head));
    p.setPen(QPen(kAccent, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7.5, 6), QPointF(7.5, 9));
    p.drawLine(QPointF(6, 7.5), QPointF(9, 7.5));
}

struct Picture
{
    const char *name; // below the skin folder
    void (*paint)(QPainter &);
};

const Picture kPictures[] = {
    {"/icon/PreProgramSave.png", save},
    {"/icon/PreProgramResave.png", saveAs},
    {"/icon/AddTourPlan.png", tourPlan},
};

} // namespace

bool writeDecoderPictures(const QString &dir, double scale)
{
    constexpr int kDesignPx = 42;
    // A factor below 1 still gives 42 pixels; 1.5 gives 63.
    const int side = qMax(kDesignPx, int(kDesignPx * scale));
    bool ok = true;
    // Saving comes before "&& ok", so one failed file does not stop the later ones.
    for (const Picture &picture : kPictures)
        ok = savePng(draw16(side, picture.paint), dir + QLatin1String(picture.name)) && ok;
    return ok;
}
