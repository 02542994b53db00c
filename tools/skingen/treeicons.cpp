// The state icons of the device trees and the few pictures the program
// compiles in (":/..." names), with the resource list that rcc turns into
// code.
#include "treeicons.h"

#include "glyphs.h"
#include "mappictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

namespace {

// Tree icons are drawn in a 16-unit design box.  Their colours read on the
// dark panels of the dark skins and on the white panel of the light one: a
// mid-tone fill with a darker outline.
const QColor kOutline(0x1B, 0x23, 0x2E);
const QColor kOffline(0x8A, 0x94, 0xA3);
const QColor kOnline(0x3F, 0xB9, 0x6E);
const QColor kPlaying(0x2F, 0x9B, 0xFF);
const QColor kWarn(0xF2, 0xA0, 0x2C);
const QColor kFolder(0xE8, 0xB4, 0x4A);
const QColor kRecording(0xFF, 0x5A, 0x4E);

using Draw = void (*)(QPainter &);

struct Icon
{
    const char *file;
    Draw draw;
};

void outlined(QPainter &p, const QPainterPath &path, const QColor &fill)
{
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

void dot(QPainter &p, qreal x, qreal y, qreal r, const QColor &c)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), r, r);
}

void group(QPainter &p)
{
    QPainterPath folder(QPointF(1.5, 4));
    folder.lineTo(6, 4);
    folder.lineTo(7.5, 5.5);
    folder.lineTo(14.5, 5.5);
    folder.lineTo(14.5, 13.5);
    folder.lineTo(1.5, 13.5);
    folder.closeSubpath();
    outlined(p, folder, kFolder);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    p.drawLine(QPointF(2.5, 7.5), QPointF(13.5, 7.5));
}

// A recorder: a flat box with a status lamp and a drive slot.
void recorder(QPainter &p, const QColor &lamp)
{
    // Light enough to stand off the dark rows; the outline serves the light ones.
    outlined(p, Glyphs::roundRect(1, 5, 14, 7, 1.5), QColor(0x8A, 0x96, 0xA8));
    p.setPen(QPen(QColor(0xC8, 0xD0, 0xDA), 1.0));
    p.drawLine(QPointF(3.5, 8.5), QPointF(8.5, 8.5));
    dot(p, 12, 8.5, 1.6, lamp);
    p.setPen(QPen(kOutline, 1.0));
    p.drawLine(QPointF(3, 13.5), QPointF(3, 12.5));
    p.drawLine(QPointF(13, 13.5), QPointF(13, 12.5));
}

// A bullet camera on its bracket.
void camera(QPainter &p, const QColor &body)
{
    QPainterPath shell = Glyphs::roundRect(1, 3.5, 11, 6, 1.5);
    QPainterPath hood(QPointF(12, 4.5));
    hood.lineTo(15, 3.5);
    hood.lineTo(15, 9.5);
    hood.lineTo(12, 8.5);
    hood.closeSubpath();
    outlined(p, shell, body);
    outlined(p, hood, body.darker(130));
    p.setPen(QPen(kOutline, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 9.5), QPointF(5, 13));
    p.drawLine(QPointF(2.5, 13.5), QPointF(7.5, 13.5));
}

// A channel: a small screen.
void screen(QPainter &p, const QColor &face)
{
    outlined(p, Glyphs::roundRect(1.5, 2.5, 13, 9, 1.2), face);
    p.setPen(QPen(kOutline, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 11.5), QPointF(8, 13.5));
    p.drawLine(QPointF(5, 13.8), QPointF(11, 13.8));
}

void playMark(QPainter &p)
{
    QPainterPath tri(QPointF(6.2, 4.8));
    tri.lineTo(10.8, 7);
    tri.lineTo(6.2, 9.2);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(tri);
}

const Icon kTreeIcons[] = {
    {"Group.png", group},
    {"DVR_Disconnected.png", [](QPainter &p) { recorder(p, kOffline); }},
    {"DVR_Connected.png", [](QPainter &p) { recorder(p, kOnline); }},
    {"IPC_Disconnected.png", [](QPainter &p) { camera(p, kOffline); }},
    {"IPC_Connected.png", [](QPainter &p) { camera(p, kOnline); }},
    // The picture under the cursor while a channel is dragged to a pane.
    {"Camera.png", [](QPainter &p) { camera(p, kPlaying); }},
    {"IPC_RealPlayed.png",
     [](QPainter &p) {
         camera(p, kPlaying);
         dot(p, 4, 6.5, 1.5, kRecording);
     }},
    {"Channel_Disconnected.png", [](QPainter &p) { screen(p, kOffline); }},
    {"Channel_Connected.png",
     [](QPainter &p) {
         screen(p, kPlaying);
         playMark(p);
     }},
    {"Channel_NoSource.png",
     [](QPainter &p) {
         screen(p, kWarn);
         p.setPen(QPen(kOutline, 1.4, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(5, 4.5), QPointF(11, 9.5));
     }},
    {"View.png",
     [](QPainter &p) {
         for (int r = 0; r < 2; ++r)
             for (int c = 0; c < 2; ++c)
                 outlined(p, Glyphs::roundRect(1.5 + c * 7, 2 + r * 6.5, 6, 5.5, 1), c == r ? kPlaying : kOffline);
     }},
};

} // namespace

QImage draw16(int side, void (*draw)(QPainter &))
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 16.0, side / 16.0);
    draw(p);
    return image;
}

bool savePng(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

namespace {

// The clear button of the filter box: a grey disc with a cross.
void clearText(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kOffline);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
}

// The close cross of the alternative login dialog, dark on its yellow band.
void closeCross(QPainter &p)
{
    p.setPen(QPen(QColor(0x2A, 0x22, 0x00), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
}

struct Compiled
{
    const char *resource; // the name after ":/"
    int side;
    Draw draw;
};

const Compiled kCompiled[] = {
    {"Resources/images/cleartext.png", 32, clearText},
    {"resources/images-Vell/sys_cls.png", 20, closeCross},
    {"images/topleft.png", 15, drawThumbnailTopLeft},
    {"images/bottomright.png", 15, drawThumbnailBottomRight},
};

} // namespace

QStringList treeIconNames()
{
    QStringList names;
    for (const Icon &icon : kTreeIcons)
        names << QLatin1String(icon.file);
    return names;
}

bool writeTreeIcons(const QString &skinFolder, qreal scale)
{
    const int side = qMax(16, int(16 * scale));
    bool ok = true;
    for (const Icon &icon : kTreeIcons)
        ok = savePng(draw16(side, icon.draw), skinFolder + QStringLiteral("/icons/") + QLatin1String(icon.file)) && ok;
    return ok;
}

bool writeCompiledPictures(const QString &folder, const QString &resourceName)
{
    bool ok = true;
    QByteArray qrc("<RCC>\n  <qresource prefix=\"/\">\n");
    for (const Compiled &picture : kCompiled) {
        ok = savePng(draw16(picture.side, picture.draw), folder + QLatin1Char('/') + QLatin1String(picture.resource))
             && ok;
        qrc += "    <file>" + QByteArray(picture.resource) + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    QSaveFile file(folder + QLatin1Char('/') + resourceName + QStringLiteral(".qrc"));
    // Rewriting an unchanged list would only make rcc run again.
    QFile old(file.fileName());
    if (old.open(QIODevice::ReadOnly) && old.readAll() == qrc)
        return ok;
    old.close();
    return file.open(QIODevice::WriteOnly) && file.write(qrc) == qrc.size() && file.commit() && ok;
}
