/*
 * Holds one user's maps as a TinyXML tree read from a file, with the map pictures in a folder
 * named maps beside it. Adding a map, removing a map and removing a device's cameras change the
 * tree and then write it back through save(); the small element helpers change the tree alone, so
 * their caller has to save. Element pointers handed out belong to the tree and die with the next
 * load(), which signals before it frees the old tree and again once the new one is in place. Until
 * a load succeeds, the lookups return null and save() writes nothing.
 */
#include "cmapdocument.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/privatefile.h"
#include "core/xmlfile.h"
#include "shell/fancymessagebox.h"
#include "shell/startupnotices.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>
#include <functional>
#include <tinyxml.h>

namespace {

// Channel numbers 0 to 63 are tried for a device without a login handle, instead of the counts in
// its record.
constexpr int kDeviceChannelsWhenOffline = 64;

// MapInfo is the root and holds Maps and NextMap. Map elements stand below Maps or inside another
// Map, and Camera elements inside a Map.
const char *const kMapInfo = "MapInfo";
const char *const kMaps = "Maps";
const char *const kMap = "Map";
const char *const kNextMap = "NextMap";
const char *const kCamera = "Camera";

QByteArray local8(const QString &text)
{
    return LocalText::toLocal8(text);
}

// Text that is not a plain unsigned number counts as 0: "12" gives 12, while "", "-5", "4x" and a
// number too large for uint give 0.
uint unsignedPart(const QByteArray &part)
{
    bool ok = false;
    const uint value = part.toUInt(&ok, 10);
    return ok ? value : 0;
}

// A map id as the document holds it: a decimal number of 1 or more, else -1.
qint64 idValue(const char *text)
{
    if (!text)
        return -1;
    bool ok = false;
    const qint64 value = QByteArray(text).trimmed().toLongLong(&ok, 10);
    return ok && value > 0 ? value : -1;
}

// Raises highest to the largest id found at any depth of nested maps. Ids that cannot be read
// count as -1 and so change nothing.
void highestIdBelow(const TiXmlElement *parent, qint64 &highest)
{
    for (const TiXmlElement *m = parent->FirstChildElement(kMap); m; m = m->NextSiblingElement(kMap)) {
        highest = std::max(highest, idValue(m->Attribute("id")));
        highestIdBelow(m, highest);
    }
}

// The larger of NextMap and the highest map id + 1 (at least 1); -1 when
// no id is left.
qint64 freeMapId(const TiXmlElement *maps, const TiXmlElement *next)
{
    qint64 highest = 0;
    highestIdBelow(maps, highest);
    // The id handed out must leave room for id + 1, which addMap stores in NextMap, so the two
    // largest values are ruled out here and in the last line.
    if (highest >= std::numeric_limits<qint64>::max() - 1)
        return -1;
    const qint64 stored = next ? idValue(next->Attribute("id")) : -1;
    // With highest id 7, a stored 5 gives 8 and a stored 12 gives 12; an empty document without
    // NextMap gives 1.
    const qint64 id = std::max({qint64(1), highest + 1, stored});
    return id < std::numeric_limits<qint64>::max() ? id : -1;
}

} // namespace

CMapDocument::CMapDocument(QObject *parent)
    : QObject(parent)
{
}

CMapDocument::~CMapDocument() = default;

// --- locations ----------------------------------------------------------------

QString CMapDocument::currentUserName()
{
    Kestrin_UserInfo user;
    // Zeroed first, so the name holds no stray bytes should the call below fill nothing in.
    std::memset(&user, 0, sizeof user);
    CGlobalLogic::Instance()->getCurrentUser(&user);
    return LocalText::readField(user.name);
}

QString CMapDocument::documentPath(const QString &user)
{
    return CMainIni::userDir(user) + QLatin1String("/map.xml");
}

QString CMapDocument::pictureFolder(const QString &user)
{
    return CMainIni::userDir(user) + QLatin1String("/maps");
}

// Follows the path of the loaded document rather than the current user, so pictures land beside
// the file that names them.
QString CMapDocument::pictureFolder() const
{
    return QFileInfo(m_path).absolutePath() + QLatin1String("/maps");
}

// --- loading and saving ------------------------------------------------------------

bool CMapDocument::writeNew(const QString &path)
{
    TiXmlDocument doc;
    // LinkEndChild passes ownership to the tree, so nothing allocated here is deleted by hand.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto *root = new TiXmlElement(kMapInfo);
    root->LinkEndChild(new TiXmlElement(kMaps));
    auto *next = new TiXmlElement(kNextMap);
    next->SetAttribute("id", "1");
    root->LinkEndChild(next);
    doc.LinkEndChild(root);
    // Printed to memory rather than saved by TinyXML, so that the bytes go to disk through
    // PrivateFile.
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return PrivateFile::write(path, QByteArray(printer.CStr(), qsizetype(printer.Size())));
}

bool CMapDocument::load(const QString &path)
{
    // Sent while the old tree still exists: whoever keeps element pointers has to drop them now,
    // because the reset below frees them.
    emit aboutToReload();
    m_doc.reset();
    m_loaded = false;
    m_path = path;
    // A missing file is created first and then read like any other. If creating it fails, only a
    // warning is logged and the load below decides the outcome.
    if (!QFileInfo::exists(path) && !writeNew(path))
        qWarning() << "map document could not be created:" << path;
    m_doc = std::make_unique<TiXmlDocument>();
    m_loaded = XmlFile::load(*m_doc, local8(path), TIXML_ENCODING_LEGACY);
    if (!m_loaded) {
        qWarning() << "map document not read:" << path << m_doc->ErrorDesc();
        // A file that is not there has nothing to copy and is not reported as damaged.
        if (QFileInfo::exists(path))
            tellRefused(path);
    } else {
        PrivateFile::restrict(path);
    }
    // Sent after a failed load too, with false, so that listeners can show an empty tree.
    emit reloaded(m_loaded);
    return m_loaded;
}

void CMapDocument::tellRefused(const QString &path)
{
    // The file stays where it is, untouched, and nothing is saved over it;
    // the copy is for the operator to put right, made once per damage.
    const auto head = [](const QString &name) {
        // Reads at most kMaxBytes, which bounds the memory used for comparing even a huge file.
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.read(XmlFile::kMaxBytes) : QByteArray();
    };
    const QFileInfo info(path);
    // The time stamp in the name runs from year to second, so sorting by name puts the newest copy
    // last.
    const QStringList copies = info.dir().entryList({info.fileName() + QLatin1String(".damaged-*")},
                                                    QDir::Files | QDir::Hidden, QDir::Name);
    QString copy;
    if (!copies.isEmpty()) {
        const QFileInfo last(info.dir().filePath(copies.last()));
        // Same size and same leading bytes mean the same damage: starting again with an untouched
        // file names the existing copy instead of adding another.
        if (last.size() == info.size() && head(last.filePath()) == head(path))
            copy = last.filePath();
    }
    if (copy.isEmpty()) {
        const QString candidate =
            path + QLatin1String(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (!QFileInfo::exists(candidate) && QFile::copy(path, candidate)) {
            PrivateFile::restrict(candidate);
            copy = candidate;
        }
    }
    const QString where = copy.isEmpty() ? tr("no copy could be made")
                                         : tr("a copy is kept as %1").arg(QDir::toNativeSeparators(copy));
    // Paths are long: the notice stays until the operator has read it.
    StartupNotices::post(tr("The map file %1 could not be read (damaged, too large or nested too deep); %2. "
                            "The maps stay empty and unchanged until the file is put right.")
                             .arg(QDir::toNativeSeparators(path), where));
}

bool CMapDocument::save()
{
    // A document that did not load stands for a file we could not read:
    // writing it would replace the user's maps with an empty tree.
    if (!m_loaded || !m_doc)
        return false;
    TiXmlPrinter printer;
    // Checked and written from this one text, so what was parsed back is exactly what reaches the
    // disk.
    m_doc->Accept(&printer);
    const QByteArray text(printer.CStr(), qsizetype(printer.Size()));
    // A damaged file can load into a tree that prints as something the
    // parser reads differently (a mangled declaration swallows what
    // follows): such a text would lose the maps, so the old file stays.
    TiXmlDocument check;
    // The text must parse, and if the tree in memory has a Maps element, the parsed one must have
    // it as well.
    const bool readsBack = XmlFile::parse(check, text, TIXML_ENCODING_LEGACY)
                           && (!mapsElement() || (check.RootElement() && check.RootElement()->FirstChildElement(kMaps)));
    if (readsBack && PrivateFile::write(m_path, text))
        return true;
    qWarning() << "map document not saved:" << m_path;
    FancyMessageBox::showMessage(tr("The map file %1 could not be saved!").arg(QDir::toNativeSeparators(m_path)));
    return false;
}

// --- the tree ------------------------------------------------------------------------

TiXmlElement *CMapDocument::mapsElement() const
{
    // Null without a loaded document, a root or a Maps element; callers have to check before using
    // it.
    if (!m_loaded || !m_doc)
        return nullptr;
    TiXmlElement *root = m_doc->RootElement();
    return root ? root->FirstChildElement(kMaps) : nullptr;
}

TiXmlElement *CMapDocument::nextMapElement() const
{
    if (!m_loaded || !m_doc)
        return nullptr;
    TiXmlElement *root = m_doc->RootElement();
    return root ? root->FirstChildElement(kNextMap) : nullptr;
}

namespace {
// Searches depth first and returns the first match. Ids are compared as text, so "07" does not
// find "7".
TiXmlElement *findMapBelow(TiXmlElement *parent, const QByteArray &id)
{
    for (TiXmlElement *e = parent->FirstChildElement(kMap); e; e = e->NextSiblingElement(kMap)) {
        const char *eid = e->Attribute("id");
        if (eid && id == eid)
            return e;
        if (TiXmlElement *found = findMapBelow(e, id))
            return found;
    }
    return nullptr;
}
} // namespace

TiXmlElement *CMapDocument::findMap(const QString &id) const
{
    TiXmlElement *maps = mapsElement();
    return maps ? findMapBelow(maps, id.toLatin1()) : nullptr;
}

// --- operations ---------------------------------------------------------------------

CMapDocument::AddMapOutcome CMapDocument::addMap(const QString &parentId, const QString &pictureFile,
                                                 const QString &mapName, const QPoint &pos)
{
    // All checks run before the picture is copied, and the copy comes before the tree is touched,
    // so a refusal leaves the document as it was.
    TiXmlElement *maps = mapsElement();
    const QByteArray name8 = local8(mapName);
    if (maps) {
        // Compares names with the maps directly below Maps; nested maps are not looked at here.
        for (const TiXmlElement *m = maps->FirstChildElement(kMap); m; m = m->NextSiblingElement(kMap)) {
            const char *name = m->Attribute("name");
            if (name && name8 == name) {
                FancyMessageBox::showMessage(tr("Map name is exist!"));
                emit setAddMapResult(0);
                return NameExists;
            }
        }
    }

    // The extension comes from the file's own name; a folder with a dot in
    // its name must not make the rest of the path the "extension".
    const QString sourceName = QFileInfo(pictureFile).fileName();
    // "plan.v2.png" gives ".png". A name without a dot gives no extension and is refused at the
    // copy step.
    const qsizetype dot = sourceName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : sourceName.mid(dot);
    const QString folder = pictureFolder();
    // Map name "hall" with "scan.png" gives maps/hall.png. A name such as "a/b" would lead into
    // another folder, which the test below detects.
    const QString target = folder + QLatin1Char('/') + mapName + extension;
    // The name names a file of the picture folder and nothing else.
    const bool targetInFolder = !mapName.isEmpty() && QFileInfo(target).absolutePath() == QFileInfo(folder).absoluteFilePath()
                                && QFileInfo(target).fileName() == mapName + extension;
    if (dot >= 0 && targetInFolder && QFileInfo::exists(target)) {
        FancyMessageBox::showMessage(tr("File is Exist!"));
        return FileExists;
    }

    // The next id is one no map of the document uses, whatever NextMap says.
    const qint64 idNumber = maps ? freeMapId(maps, nextMapElement()) : -1;
    // Also taken when there is no Maps element, so from here on maps and m_doc are known to be
    // set.
    if (idNumber < 0) {
        FancyMessageBox::showMessage(tr("No free map id is left!"));
        emit setAddMapResult(0);
        return NoFreeId;
    }

    // An empty parent id means a top-level map.
    TiXmlElement *parent = maps;
    if (maps && !parentId.isEmpty())
        parent = findMap(parentId);
    if (!parent) {
        // Copying now would leave a picture that no map names, and report a
        // map that is not there.
        FancyMessageBox::showMessage(tr("The map to link to does not exist!"));
        emit setAddMapResult(0);
        return ParentMissing;
    }

    PrivateFile::makeFolder(folder);
    // The tests stand before the copy so that a bad name writes no file. QFile::copy does not
    // overwrite an existing target.
    if (dot < 0 || !targetInFolder || !QFile::copy(pictureFile, target)) {
        FancyMessageBox::showMessage(tr("FileName error, can not contain .[ ]%/\\*?<>|"));
        emit setAddMapResult(0);
        return CopyFailed;
    }
    PrivateFile::restrict(target);

    auto *map = new TiXmlElement(kMap);
    map->SetAttribute("id", QByteArray::number(idNumber).constData());
    map->SetAttribute("pos", QByteArray::number(pos.x()) + ':' + QByteArray::number(pos.y()));
    map->SetAttribute("name", name8.constData());
    map->SetAttribute("image", local8(target).constData());
    // The tree owns the new element from here on.
    parent->LinkEndChild(map);
    TiXmlElement *next = nextMapElement();
    // A document without NextMap gets one now; freeMapId has already coped with its absence.
    if (!next) {
        next = new TiXmlElement(kNextMap);
        m_doc->RootElement()->LinkEndChild(next);
    }
    next->SetAttribute("id", QByteArray::number(idNumber + 1).constData());
    save();
    // A null parent tells listeners that the map is top-level.
    emit mapAdded(map, parent == maps ? nullptr : parent);
    return MapAdded;
}

// Looks for the id among the maps directly below Maps; the id of a nested map returns false.
bool CMapDocument::removeMap(const QString &id)
{
    TiXmlElement *maps = mapsElement();
    if (!maps)
        return false;
    const QByteArray id8 = id.toLatin1();
    for (TiXmlElement *m = maps->FirstChildElement(kMap); m; m = m->NextSiblingElement(kMap)) {
        const char *mid = m->Attribute("id");
        if (!mid || id8 != mid)
            continue;
        TiXmlElement *sub = m->FirstChildElement(kMap);
        while (sub) {
            // Fetched before the removal, which frees sub and its sibling link.
            TiXmlElement *following = sub->NextSiblingElement(kMap);
            // The picture goes first, because its path is read from the element that the next line
            // frees.
            deletePicture(sub);
            removeElement(sub);
            sub = following;
        }
        deletePicture(m);
        removeElement(m);
        save();
        return true;
    }
    return false;
}

int CMapDocument::removeDeviceCameras(const Kestrin_DeviceInfo &device)
{
    const int channels = device.loginHandle <= 0 ? kDeviceChannelsWhenOffline
                                                 : device.analogChanNum + device.digtalChanNum;
    QList<QByteArray> keys;
    // Device 12 with 4 channels gives the keys 12_0 to 12_3, the form in which cameras carry their
    // id.
    for (int ch = 0; ch < channels; ++ch)
        keys << channelKey(device.ID, ch).toLatin1();
    // Collected first and removed afterwards, since removing during the walk would free the
    // element the loop steps from. Cameras are not searched inside, so no collected element lies
    // within another.
    QList<TiXmlElement *> doomed;
    std::function<void(TiXmlElement *)> collect = [&](TiXmlElement *map) {
        for (TiXmlElement *e = map->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const char *eid = e->Attribute("id");
            if (e->ValueStr() == kCamera && eid && keys.contains(QByteArray(eid)))
                doomed << e;
            else if (e->ValueStr() == kMap)
                collect(e);
        }
    };
    if (TiXmlElement *maps = mapsElement())
        collect(maps);
    for (TiXmlElement *e : doomed)
        removeElement(e);
    if (!doomed.isEmpty())
        save();
    // Runs even when nothing was removed: element pointers held from before are stale after this
    // call, and both reload signals are sent.
    load(m_path);
    return int(doomed.size());
}

// --- element helpers -------------------------------------------------------------------

CMapDocument::MapPos CMapDocument::parsePos(const QByteArray &text)
{
    // "120:45" gives 120 and 45; "120" without a colon gives 120 and 0.
    const qsizetype colon = text.indexOf(':');
    MapPos pos;
    pos.x = unsignedPart(colon < 0 ? text : text.left(colon));
    pos.y = colon < 0 ? 0 : unsignedPart(text.mid(colon + 1));
    return pos;
}

CMapDocument::MapPos CMapDocument::readPos(const TiXmlElement *element)
{
    const char *text = element ? element->Attribute("pos") : nullptr;
    return text ? parsePos(QByteArray(text)) : MapPos{};
}

// Rounds to whole numbers, so 12.6 and 7.2 become "13:7". Does not save.
void CMapDocument::writePos(TiXmlElement *element, const QPointF &pos)
{
    if (!element)
        return;
    const QByteArray text = QByteArray::number(qRound(pos.x())) + ':' + QByteArray::number(qRound(pos.y()));
    element->SetAttribute("pos", text.constData());
}

QString CMapDocument::attribute(const TiXmlElement *element, const char *name)
{
    const char *value = element ? element->Attribute(name) : nullptr;
    return value ? LocalText::fromLocal8(value) : QString();
}

void CMapDocument::setAttribute(TiXmlElement *element, const char *name, const QString &value)
{
    if (element)
        element->SetAttribute(name, local8(value).constData());
}

// The element belongs to the caller until placeElement links it into a map, and has no position
// before that.
TiXmlElement *CMapDocument::newCamera(const QString &channelKey)
{
    auto *camera = new TiXmlElement(kCamera);
    camera->SetAttribute("id", channelKey.toLatin1().constData());
    camera->SetAttribute("type", "1");
    camera->SetAttribute("direction", "0");
    return camera;
}

void CMapDocument::placeElement(TiXmlElement *map, TiXmlElement *element, const QPointF &pos)
{
    writePos(element, pos);
    map->LinkEndChild(element);
}

// RemoveChild deletes the element as well, so in both branches the pointer is dead afterwards,
// along with everything below it.
void CMapDocument::removeElement(TiXmlElement *element)
{
    if (!element)
        return;
    if (TiXmlNode *parent = element->Parent())
        parent->RemoveChild(element);
    else
        delete element;
}

// Removes the picture only if it lies directly in the maps folder beside the document; the image
// attribute is text from a file and could name any path.
bool CMapDocument::deletePicture(const TiXmlElement *map)
{
    const char *image = map ? map->Attribute("image") : nullptr;
    // The document is found through the parent links, so the map must still be in the tree.
    const TiXmlDocument *doc = map ? map->GetDocument() : nullptr;
    if (!image || !*image || !doc)
        return false;
    const QString folder = QFileInfo(LocalText::fromLocal8(doc->Value())).absolutePath() + QLatin1String("/maps");
    const QFileInfo picture(LocalText::fromLocal8(image));
    // Canonical paths resolve links and "..", so the real folders are compared. The result is
    // empty if the folder does not exist, and then nothing is removed.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty() || QFileInfo(picture.absolutePath()).canonicalFilePath() != canonicalFolder
        || picture.fileName().isEmpty() || picture.isDir()) {
        qWarning() << "map picture outside the picture folder left alone:" << picture.filePath();
        return false;
    }
    return QFile::remove(picture.absoluteFilePath());
}

// The map's own id comes first, then those of its nested maps, depth first: map 3 holding 5 and 9,
// with 7 inside 5, gives 3, 5, 7, 9. An element that is not a Map gives an empty list.
QStringList CMapDocument::mapIdsBelow(const TiXmlElement *element)
{
    QStringList ids;
    if (!element || element->ValueStr() != kMap)
        return ids;
    if (const char *id = element->Attribute("id"))
        ids << QString::fromLatin1(id);
    for (const TiXmlElement *e = element->FirstChildElement(kMap); e; e = e->NextSiblingElement(kMap))
        ids << mapIdsBelow(e);
    return ids;
}

// Device 12, channel 3 gives "12_3". Camera ids are matched against this text, so changing the
// form would orphan the cameras in saved documents.
QString CMapDocument::channelKey(long deviceId, int channel)
{
    return QStringLiteral("%1_%2").arg(deviceId).arg(channel);
}
