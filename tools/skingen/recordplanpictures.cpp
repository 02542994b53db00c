#include "recordplanpictures.h"

#include <QDir>
#include <QFileInfo>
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
// The record colours of the default skin ("#RecordRegular", "#RecordMotion",
// "#RecordIOAlarm"), so the legend matches the day rows.
const QColor kNormal(0x4C, 0xAF, 0x7D);
const QColor kMotion(0xF2, 0xC9, 0x4C);
const QColor kAlarm(0xEB, 0x57, 0x57);

// A camera on a rounded plate with a red recording dot.
void channelTile(QPainter &p)
{
    p.setPen(QPen(kFrame, 1.5));
    p.setBrush(kPlate);
    p.drawRoundedRect(QRectF(2, 2, 171, 116), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(48, 42, 56, 36), 5, 5);
    QPainterPath lens(QPointF(104, 52));
    lens.lineTo(126, 40);
    lens.lineTo(126, 80);
    lens.lineTo(104, 68);
    lens.closeSubpath();
    p.drawPath(lens);
    p.setBrush(kPlate);
    p.drawEllipse(QPointF(76, 60), 9, 9);
    p.setBrush(kAlarm);
    p.drawEllipse(QPointF(150, 22), 7, 7);
}

// A small clock: the button that opens a day's exact periods.
void periodButton(QPainter &p, bool over)
{
    const QColor colour = over ? kAccent : kFrame;
    p.setPen(QPen(colour, 1.6));
    p.setBrush(over ? QColor(0x2F, 0x9B, 0xFF, 50) : Qt::transparent);
    p.drawEllipse(QPointF(10, 10), 8, 8);
    p.setPen(QPen(over ? kInk : colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(10, 5));
    p.drawLine(QPointF(10, 10), QPointF(13.5, 12));
}

void legendMark(QPainter &p, const QColor &colour)
{
    // A dark edge: the light colours (the yellow of detection) stand out on
    // the light skin's page too.
    p.setPen(QPen(colour.darker(200), 1));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
}

// The record-plan program's switch: a lit green dot when it runs, a grey
// ring when it does not.
void statusLamp(QPainter &p, bool on)
{
    if (on) {
        p.setPen(QPen(kNormal.darker(140), 1.4));
        p.setBrush(kNormal);
    } else {
        p.setPen(QPen(kFrame, 1.6));
        p.setBrush(kPlate);
    }
    p.drawEllipse(QPointF(10, 10), 8, 8);
    p.setPen(QPen(on ? kInk : kFrame, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(5.5, 5.5, 9, 9), 120 * 16, 300 * 16);
    p.drawLine(QPointF(10, 4), QPointF(10, 10));
}

bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "PNG");
}

} // namespace

bool writeRecordPlanPictures(const QString &dir, double scale)
{
    bool ok = true;
    ok = save(drawnInRect(175, 120, scale, channelTile), dir + "/icons/recordchannel.png") && ok;
    ok = save(withRim(drawnInRect(20, 20, scale, [](QPainter &p) { periodButton(p, false); }), scale),
              dir + "/icons/periodset_normal.png")
         && ok;
    ok = save(withRim(drawnInRect(20, 20, scale, [](QPainter &p) { periodButton(p, true); }), scale),
              dir + "/icons/periodset_over.png")
         && ok;
    ok = save(drawnInRect(16, 16, scale, [](QPainter &p) { legendMark(p, kNormal); }), dir + "/icons/normal.png") && ok;
    ok = save(drawnInRect(16, 16, scale, [](QPainter &p) { legendMark(p, kMotion); }), dir + "/icons/motion.png") && ok;
    ok = save(drawnInRect(16, 16, scale, [](QPainter &p) { legendMark(p, kAlarm); }), dir + "/icons/alarm.png") && ok;
    ok = save(drawnInRect(20, 20, scale, [](QPainter &p) { statusLamp(p, true); }), dir + "/icons/Status_On.png") && ok;
    ok = save(drawnInRect(20, 20, scale, [](QPainter &p) { statusLamp(p, false); }), dir + "/icons/Status_Off.png")
         && ok;
    return ok;
}
