// Shared helpers of the map tests: a private folder standing for the user's
// folder, pictures of a given size, and reading map.xml back from disk.
#pragma once

#include "e-map/cmapdocument.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <tinyxml.h>

namespace MapTest {

inline bool writePicture(const QString &path, QSize size, QColor colour = Qt::darkCyan)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The format follows the name, whatever its case says.
    const QString suffix = QFileInfo(path).suffix().toUpper();
    return image.save(path, suffix == QLatin1String("JPG") ? "JPG" : "PNG");
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// map.xml as it is on disk, parsed as the program parses it.
inline std::unique_ptr<TiXmlDocument> onDisk(const QString &path)
{
    auto doc = std::make_unique<TiXmlDocument>();
    if (!doc->LoadFile(QFile::encodeName(path).constData(), TIXML_ENCODING_LEGACY))
        return nullptr;
    return doc;
}

inline QStringList mapIds(const TiXmlElement *parent)
{
    QStringList ids;
    for (const TiXmlElement *m = parent ? parent->FirstChildElement("Map") : nullptr; m;
         m = m->NextSiblingElement("Map"))
        ids << QString::fromLatin1(m->Attribute("id"));
    return ids;
}

// A user folder with a loaded document.
struct UserFolder
{
    QTemporaryDir dir;
    CMapDocument doc;

    bool open()
    {
        return dir.isValid() && doc.load(mapXml());
    }
    QString mapXml() const { return dir.path() + QStringLiteral("/map.xml"); }
    QString maps() const { return dir.path() + QStringLiteral("/maps"); }
    QString source(const QString &name) const { return dir.path() + QStringLiteral("/pictures/") + name; }
    // A source picture, then the map added from it.
    CMapDocument::AddMapOutcome add(const QString &name, const QString &parentId = QString(),
                                    const QString &file = QStringLiteral("floor.png"))
    {
        if (!QFileInfo::exists(source(file)))
            writePicture(source(file), QSize(40, 30));
        return doc.addMap(parentId, source(file), name, QPoint(0, 0));
    }
};

} // namespace MapTest
