// The program's skin service (static only): the colour table of the chosen
// skin's skin.xml, addressed by small colour ids, the placeholders of the
// style sheet, and the skin folder every picture path starts from.
//
// Only the colours change with the skin: pictures and style.ss always come
// from <program>/skin/default<suffix>, the suffix following the zoom step.
#pragma once

#include <QColor>
#include <QIcon>
#include <QMap>
#include <QString>

class QPainter;
class QPoint;
class QRect;

class CStyleManager
{
public:
    CStyleManager() = delete;

    // Reads the chosen skin; GUI thread only.  A repeated load overwrites
    // what it finds again and keeps everything else.
    static void loadStyles();

    // Puts the skin's values in place of the colour keys, then the skin
    // folder in place of "@skinpath"; returns the same text.
    static QString &transStyles(QString &styleSheet);
    static QString transStyles(const QString &styleSheet);

    // "#RRGGBB" or "rgb(r,g,b)" (any case, brackets optional).  Leaves the
    // colour as it was for an empty text or one of neither form.
    static void parseRGB(QString value, QColor &color);

    // The colour of an id, or dark blue when the skin gave it none.
    static QColor color(int id);
    static QColor titleTextColor();

    static void drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *painter, QIcon::Mode mode,
                                   int radius, const QColor &color, const QPoint &offset);

    // The skin folder, a full path without a closing slash; empty before the
    // first load.  Usable as CStyleManager::styleDir() and, as start-up
    // does, as a text: CStyleManager::styleDir + "/style.ss".
    struct SkinFolder
    {
        QString operator()() const { return _styleDir; }
        operator QString() const { return _styleDir; }
    };
    static const SkinFolder styleDir;

    // The skin folder's style.ss, read whole as Latin-1 text with the keys
    // put in place (transStyles); empty when the file cannot be read.
    static QString applicationStyleSheet();

    // The full path of a picture below the skin folder ("/icons/Group.png").
    // A picture that is not there is named once in a warning of the debug
    // log, so an empty button never goes unnoticed; the path is returned
    // all the same.  GUI thread only.
    static QString picturePath(const QString &relative);

    // Folder suffix of a zoom step: 1 "_1.25", 2 "_1.5", 3 "_1.75",
    // 4 "_2.0", anything else none.
    static QString scaleSuffix(int zoomStep);

    // The 36 colour keys in the order the table is filled (the order matters:
    // a missing key takes the colour of the one before it).
    struct ColorKey
    {
        const char *name;
        int id;
    };
    static const ColorKey kColorKeys[36];

    // Test seam: back to the state before the first load.
    static void resetForTest();

private:
    static QMap<QString, QString> m_styleMap;
    static QMap<int, QColor> m_colorMap;
    static const QColor m_baseColor;
    static QString _styleDir;
};

inline QString operator+(const CStyleManager::SkinFolder &dir, const QString &rest) { return dir() + rest; }
inline QString operator+(const CStyleManager::SkinFolder &dir, QLatin1String rest) { return dir() + rest; }
inline QString operator+(const CStyleManager::SkinFolder &dir, const char *rest) { return dir() + QLatin1String(rest); }
