/*
 * Draws the pictures of the local users page and holds the part of the style sheet that goes with
 * it. Each picture is drawn in a small design box through drawnInRect, then passes through save,
 * which adds the rim and writes the PNG. The style text refers to one of these files by its path,
 * and takes its colours by skin key, so file names and keys have to agree on both sides.
 */
#include "userpictures.h"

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
const QColor kAccentDeep(0x1B, 0x5F, 0xC8);
const QColor kGold(0xF5, 0xB8, 0x2E);
const QColor kFrame(0x9A, 0xA4, 0xB3);
const QColor kDone(0x4C, 0xD9, 0x64);

QPen roundPen(const QColor &colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Places the three points as fractions of the rectangle, so one shape serves the combo mark and
// the ribbon. In the mark's box of 12 at (2, 2) it runs from (4.64, 8.24) through (7.04, 10.64) to
// (11.6, 5.6).
void tick(QPainter &p, const QRectF &r, const QColor &colour, double width)
{
    p.setPen(roundPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52),
                             QPointF(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72),
                             QPointF(r.left() + r.width() * 0.80, r.top() + r.height() * 0.30)});
}

// The mark in front of a combo item: a square box, filled and ticked when
// checked.
void itemMark(QPainter &p, bool checked)
{
    // Shared by both states, so the mark does not move when it is toggled.
    const QRectF box(2, 2, 12, 12);
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRoundedRect(box, 2.5, 2.5);
        tick(p, box, Qt::white, 1.8);
    } else {
        p.setPen(roundPen(kFrame, 1.3));
        p.setBrush(QColor(0x8A, 0x94, 0xA3, 40));
        p.drawRoundedRect(box, 2.5, 2.5);
    }
}

void pencil(QPainter &p)
{
    // The pencil is built upright around the origin with its point down, then turned 45 degrees
    // clockwise, which puts the tip at the lower left, near (4.7, 15.3). The transform is not
    // restored, so anything drawn later with the same painter would be turned too.
    p.translate(10, 10);
    p.rotate(45);
    p.setPen(roundPen(kInk, 1.2));
    p.setBrush(kAccent);
    p.drawRect(QRectF(-2.4, -7.5, 4.8, 11));
    QPainterPath point(QPointF(-2.4, 3.5));
    point.lineTo(2.4, 3.5);
    point.lineTo(0, 7.5);
    point.closeSubpath();
    p.setBrush(kInk);
    p.drawPath(point);
}

// A head-and-shoulders portrait on a round plate; the administrator wears a
// small crown.
void portrait(QPainter &p, bool admin)
{
    // Runs over the full height of the 80-unit box, so the plate, from 4 to 76, shows almost the
    // whole blend.
    QLinearGradient plate(0, 0, 0, 80);
    plate.setColorAt(0, admin ? kAccent : QColor(0x5F, 0xC0, 0xB0));
    plate.setColorAt(1, admin ? QColor(0x2A, 0x7D, 0xE1) : QColor(0x2E, 0x86, 0x7A));
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawEllipse(QRectF(4, 4, 72, 72));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(40, 32), 12, 12);
    // The lower corners, at (18, 66) and (62, 66), lie about 34 units from the centre (40, 40),
    // just inside the plate's radius of 36. Wider shoulders would stick out of the circle.
    QPainterPath body(QPointF(18, 66));
    body.cubicTo(18, 50, 28, 46, 40, 46);
    body.cubicTo(52, 46, 62, 50, 62, 66);
    body.closeSubpath();
    p.drawPath(body);
    if (admin) {
        // Painted last, with its base two units above the top of the head. Its middle tip at
        // height 6 still lies within the plate.
        QPainterPath crown(QPointF(29, 18));
        crown.lineTo(31, 8);
        crown.lineTo(35.5, 13);
        crown.lineTo(40, 6);
        crown.lineTo(44.5, 13);
        crown.lineTo(49, 8);
        crown.lineTo(51, 18);
        crown.closeSubpath();
        p.setBrush(kGold);
        p.drawPath(crown);
    }
}

// The tag over the logged-in user's card: a green ribbon with a tick.
void loggedInTag(QPainter &p)
{
    QPainterPath ribbon(QPointF(3, 0));
    ribbon.lineTo(27, 0);
    ribbon.lineTo(27, 22);
    // The notch of the swallowtail, five units above the two lower ends.
    ribbon.lineTo(15, 17);
    ribbon.lineTo(3, 22);
    ribbon.closeSubpath();
    // The ribbon meets the picture's top edge, where no rim goes: a deeper
    // green than the tick marks keeps it off a white page.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x9D, 0x62));
    p.drawPath(ribbon);
    tick(p, QRectF(7, 1, 16, 14), Qt::white, 2.2);
}

// The add button's face: a large plus.
void plus(QPainter &p)
{
    p.setPen(roundPen(kFrame, 4));
    // Both strokes are centred on 24, the middle of the 48-unit box; the round caps add two units
    // at each end.
    p.drawLine(QPointF(24, 10), QPointF(24, 38));
    p.drawLine(QPointF(10, 24), QPointF(38, 24));
}

// Everything here stands on the pages.
bool save(const QImage &picture, const QString &path, double scale)
{
    // The rim is added here and not by the callers, so no picture of this page can be written
    // without it.
    const QImage image = withRim(picture, scale);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Also reports a folder that could not be made, since the result of mkpath is not checked.
    return image.save(path, "PNG");
}

} // namespace

bool writeUserPictures(const QString &dir, double scale)
{
    bool ok = true;
    // These two helpers bind the flag by value, as the drawing is handed a painter and nothing
    // else.
    const auto mark = [scale](bool checked) {
        return drawnInRect(16, 16, scale, [checked](QPainter &p) { itemMark(p, checked); });
    };
    const auto face = [scale](bool admin) {
        return drawnInRect(80, 80, scale, [admin](QPainter &p) { portrait(p, admin); });
    };
    ok = save(mark(true), dir + "/icons/check.png", scale) && ok;
    ok = save(mark(false), dir + "/icons/uncheck.png", scale) && ok;
    ok = save(drawnInRect(20, 20, scale, pencil), dir + "/icons/edit.png", scale) && ok;
    ok = save(face(true), dir + "/buttons/user_admin.png", scale) && ok;
    ok = save(face(false), dir + "/buttons/user_operator.png", scale) && ok;
    ok = save(drawnInRect(48, 48, scale, plus), dir + "/icons/add_user.png", scale) && ok;
    // Not to be confused with check.png above: this is the ribbon for the user's card, and that is
    // the ticked box of a combo item.
    ok = save(drawnInRect(30, 25, scale, loggedInTag), dir + "/buttons/checked.png", scale) && ok;
    return ok;
}

// Returns a string literal, which lives as long as the program and must not be freed. The text is
// a template and not yet a valid style sheet: the {{n}} sizes, the colour keys and @skinpath all
// have to be replaced first. Lengths written without braces, such as the 1px borders, are plain
// text and stay the same at every scale. The radius of 40 on UserButton is half the side of the
// 80-unit portrait.
const char *userPageStyleTemplate()
{
    return R"SS(
/* ---- local users ----------------------------------------------------------- */
QToolButton#AddUserButton {
    background-color: #PanelColor;
    border: {{2}}px dashed #Border;
    border-radius: {{8}}px;
    image: url(@skinpath/icons/add_user.png);
}
QToolButton#AddUserButton:hover { border-color: #AccentColor; background-color: #HoverColor; }
QToolButton#AddUserButton:pressed { background-color: #SelectColor; }
QFrame#RadiusFrame {
    background-color: #PanelColor;
    border: 1px solid #Border;
    border-radius: {{8}}px;
}
QFrame#RadiusFrame QLabel { background: transparent; border: none; }
QToolButton#UserButton { border: none; background: transparent; border-radius: {{40}}px; }
QToolButton#UserButton:hover { background-color: #HoverColor; }
QToolButton#UserButton:disabled { background: transparent; }
QToolButton#EditDeviceButton { border: none; background: transparent; border-radius: {{3}}px; }
QToolButton#EditDeviceButton:hover { background-color: #HoverColor; }
QToolButton#ButtonUserTag { border: none; background: transparent; }
QDialog#BoxDialog_CUserAuthorityDlg QTableView { background-color: #InputColor; border: 1px solid #Border; }
QDialog#BoxDialog_CUserAuthorityDlg QHeaderView::section {
    background-color: #BoxDialogBack;
    border: none;
    border-bottom: 1px solid #Border;
    padding: {{2}}px {{4}}px;
}
)SS";
}
