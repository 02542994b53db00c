/*
 * Loads a skin's colour values and serves them as colours, style sheet text and picture paths, all
 * from static state. loadStyles() fills m_styleMap with the raw texts of skin.xml, then derives
 * m_colorMap from it by way of kColorKeys and parseRGB(). transStyles() works on the raw texts,
 * color() on the parsed ones, and both paths and style sheet start from _styleDir. So loadStyles()
 * has to run before the other calls give skin results; until then color() answers with the base
 * colour.
 */
#include "cstylemanager.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/xmlfile.h"
#include "shell/stylehelper.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QPainter>
#include <QPixmapCache>
#include <tinyxml.h>


QMap<QString, QString> CStyleManager::m_styleMap;
QMap<int, QColor> CStyleManager::m_colorMap;
const QColor CStyleManager::m_baseColor(Qt::darkBlue);
QString CStyleManager::_styleDir;
// Holds no text itself: each use reads _styleDir at that moment, so it follows a later load.
const CStyleManager::SkinFolder CStyleManager::styleDir{};

// The ids 1, 6, 7 and 8 have no key here, so color() answers them with the base colour.
const CStyleManager::ColorKey CStyleManager::kColorKeys[36] = {
    {"#StaticText", 0},
    {"#ButtonText", 2},
    {"#TitleBackBegin", 9},
    {"#TitleBackEnd", 10},
    {"#MainTitleBackBegin", 11},
    {"#MainTitleBackEnd", 12},
    {"#LoginBack", 24},
    {"#VideoWidgetSelected", 25},
    {"#VideoWidgetUnSelected", 26},
    {"#Border", 3},
    {"#DarkBorder", 4},
    {"#TitleTextColor", 5},
    {"#RecordMannal", 15},
    {"#RecordKey", 19},
    {"#RecordCustom", 20},
    {"#RecordRegular", 16},
    {"#RecordMotion", 17},
    {"#RecordIOAlarm", 18},
    {"#LoginTitleBackBegin", 21},
    {"#LoginTitleBackEnd", 22},
    {"#LoginTitlePartBack", 23},
    {"#RecordPanWeekDaytTimeBack", 14},
    {"#WizardBack", 27},
    {"#MainBack", 28},
    {"#BoxDialogTitleBackBegin", 29},
    {"#BoxDialogTitleBackEnd", 30},
    {"#BoxDialogTitlePartBack", 31},
    {"#BoxDialogBack", 32},
    {"#BoxDialogTitleText", 33},
    {"#MessageBoxBack", 34},
    {"#TVWallSceneBack", 35},
    {"#PlayBackTimeBack", 13},
    {"#MotionDetectAreaBack", 36},
    {"#FancyMessageBoxTitleTextColor", 37},
    {"#FancyMessageBoxTitleBackBegin", 38},
    {"#FancyMessageBoxTitleBackEnd", 39},
};

namespace {
// Has to stay equal to the id of "#TitleTextColor" in kColorKeys.
constexpr int kTitleTextColorId = 5;

// skin.xml holds its names as bytes; take them byte for byte.
QString latin1Attribute(const TiXmlElement *element, const char *name)
{
    const char *value = element->Attribute(name);
    return value ? QString::fromLatin1(value) : QString();
}
} // namespace

QString CStyleManager::scaleSuffix(int zoomStep)
{
    switch (zoomStep) {
    case 1: return QStringLiteral("_1.25");
    case 2: return QStringLiteral("_1.5");
    case 3: return QStringLiteral("_1.75");
    case 4: return QStringLiteral("_2.0");
    default: return QString();
    }
}

void CStyleManager::loadStyles()
{
    const QString appDir = CMainIni::programDir();
    _styleDir = appDir + QLatin1String("/skin/") + CMainIni::currentThemeName();

    TiXmlDocument document;
    const QByteArray xmlPath = LocalText::toLocal8(_styleDir + QLatin1String("/skin.xml"));
    if (!XmlFile::load(document, xmlPath))
        return;

    // The chosen theme's folder was needed only to find skin.xml; from here the path names the
    // default folder, for example <program>/skin/default_1.5 at zoom step 2. One arg() call fills
    // all three places, so a "%2" inside the program path is not taken for a placeholder.
    _styleDir = QStringLiteral("%1/skin/%2%3")
                    .arg(appDir, QStringLiteral("default"), scaleSuffix(CMainIni::GetZoomMultiple()));

    const TiXmlElement *root = document.RootElement();
    if (!root)
        return;
    // The colour list may lie inside the root element or beside it, as TinyXML accepts several
    // elements at the top level.
    const TiXmlElement *colorList = root->FirstChildElement("Color");
    if (!colorList)
        colorList = root->NextSiblingElement("Color");
    if (!colorList)
        return;

    for (const TiXmlElement *item = colorList->FirstChildElement(); item; item = item->NextSiblingElement()) {
        if (!item->Attribute("name") || !item->Attribute("value"))
            continue;
        // A name that occurs twice keeps its last value.
        m_styleMap.insert(latin1Attribute(item, "name"), latin1Attribute(item, "value"));
    }

    // Deliberately not reset between keys: a missing key inherits the colour
    // of the key before it, which the shipped skins rely on.
    QColor color;
    // The first key has nothing to inherit: without a value it stores an invalid colour, and so do
    // the keys after it up to the first one that parses.
    for (const ColorKey &key : kColorKeys) {
        parseRGB(m_styleMap.value(QLatin1String(key.name)), color);
        m_colorMap.insert(key.id, color);
    }
}

QString &CStyleManager::transStyles(QString &styleSheet)
{
    // QMap iterates in ascending key order, which decides which of two keys
    // sharing a prefix is replaced first.
    for (auto it = m_styleMap.cbegin(); it != m_styleMap.cend(); ++it)
        styleSheet.replace(it.key(), it.value(), Qt::CaseSensitive);
    // Done last, so a skin value that itself contains "@skinpath" is resolved too.
    styleSheet.replace(QLatin1String("@skinpath"), _styleDir, Qt::CaseSensitive);
    return styleSheet;
}

QString CStyleManager::transStyles(const QString &styleSheet)
{
    QString copy = styleSheet;
    transStyles(copy);
    return copy;
}

void CStyleManager::parseRGB(QString value, QColor &color)
{
    if (value.isEmpty())
        return;
    value = value.trimmed();
    // "#0A64FF" gives 10, 100, 255. A pair that is not hexadecimal reads as 0 instead of rejecting
    // the text.
    if (value.startsWith(QLatin1Char('#')) && value.size() == 7) {
        const int r = value.mid(1, 2).toInt(nullptr, 16);
        const int g = value.mid(3, 2).toInt(nullptr, 16);
        const int b = value.mid(5, 2).toInt(nullptr, 16);
        color = QColor(r, g, b, 255);
        return;
    }
    // "rgb(10, 20, 30)" loses its brackets and then its first three characters, leaving "10, 20,
    // 30" to split. An "rgba" text with four values yields four parts and changes nothing.
    if (value.left(3).toLower() == QLatin1String("rgb")) {
        value.remove(QLatin1Char('('));
        value.remove(QLatin1Char(')'));
        const QStringList parts = value.mid(3).split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (parts.size() == 3)
            // A part outside 0-255 makes an invalid colour, which color()
            // later answers with the fallback.
            color = QColor(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(), parts[2].trimmed().toInt(), 255);
    }
}

QString CStyleManager::applicationStyleSheet()
{
    QFile file(_styleDir + QLatin1String("/style.ss"));
    QString sheet;
    if (file.open(QIODevice::ReadOnly))
        sheet = QString::fromLatin1(file.readAll());
    // sheet is not const, so this picks the overload that replaces in place; the return value is a
    // copy of the result.
    return transStyles(sheet);
}

QString CStyleManager::picturePath(const QString &relative)
{
    // No separator is added, so the relative path has to begin with a slash.
    const QString path = _styleDir + relative;
    // Each path is looked at once: callers may ask per row or per paint.
    static QSet<QString> checked;
    if (!checked.contains(path)) {
        checked.insert(path);
        if (!QFileInfo::exists(path))
            qWarning().noquote() << "Skin picture missing:" << path;
    }
    return path;
}

void CStyleManager::resetForTest()
{
    m_styleMap.clear();
    m_colorMap.clear();
    _styleDir.clear();
}

QColor CStyleManager::color(int id)
{
    // An unknown id and a stored but invalid colour end in the same fallback.
    const auto it = m_colorMap.constFind(id);
    if (it != m_colorMap.cend() && it->isValid())
        return *it;
    return m_baseColor;
}

QColor CStyleManager::titleTextColor()
{
    return color(kTitleTextColorId);
}

void CStyleManager::drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *painter, QIcon::Mode mode,
                                       int radius, const QColor &shadowColor, const QPoint &offset)
{
    Utils::StyleHelper::drawIconWithShadow(icon, rect, painter, mode, radius, shadowColor, offset);
}
