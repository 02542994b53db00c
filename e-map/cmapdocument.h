// The user's map document "map.xml" and its picture folder "maps".
//
// CMapDocument owns the TiXmlDocument and carries out every change of the
// file and the folder: load or create, add a map (with its checks, notices
// and result), place a camera, move an item, remove an item or a map, drop a
// removed device's cameras, and save.  Scenes and items keep pointers to the
// elements they show; they change them only through the static helpers here,
// and they drop those pointers when the document announces a reload
// (aboutToReload), since the reload frees the whole tree.
//
// Attribute texts are local 8-bit (LocalText) although the declaration says
// UTF-8, so the file is parsed as legacy text: a GB18030 byte must never be
// taken for the start of a UTF-8 sequence that swallows the closing quote.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>

class TiXmlDocument;
class TiXmlElement;
struct Kestrin_DeviceInfo;

class CMapDocument : public QObject
{
    Q_OBJECT
public:
    enum AddMapOutcome {
        MapAdded,      // picture copied, element appended, file saved
        NameExists,    // "Map name is exist!", result 0
        FileExists,    // "File is Exist!", no result
        CopyFailed,    // "FileName error, ...", result 0
        ParentMissing, // the map to link below is gone, result 0
        NoFreeId,      // every map id is taken, result 0
    };

    // A `pos` attribute: two unsigned numbers, 0 where missing or not a number.
    struct MapPos
    {
        uint x = 0;
        uint y = 0;
        QPointF toPointF() const { return QPointF(qreal(x), qreal(y)); }
        bool operator==(const MapPos &o) const { return x == o.x && y == o.y; }
    };

    explicit CMapDocument(QObject *parent = nullptr);
    ~CMapDocument() override;

    // --- locations ----------------------------------------------------------
    // The logged-in user's name, from the client library.
    static QString currentUserName();
    // CMainIni::userDir(user) + "/map.xml" and + "/maps".
    static QString documentPath(const QString &user);
    static QString pictureFolder(const QString &user);

    // --- loading and saving ---------------------------------------------------
    // Load or create: announces the reload, frees the old tree, writes a new
    // document when no file is there and reads the file.  False when the file
    // does not parse; the document then holds no maps and refuses to save,
    // so a damaged file is never replaced.  The operator is told, with the
    // copy of the file kept beside it.
    bool load(const QString &path);
    bool isLoaded() const { return m_loaded; }
    QString path() const { return m_path; }
    // The "maps" folder beside the document.
    QString pictureFolder() const;
    // Writes the tree atomically (owner-only mode).  A failed save keeps the
    // old file and shows a fading notice that names the path.
    bool save();

    // --- the tree ---------------------------------------------------------------
    TiXmlDocument *document() const { return m_doc.get(); }
    TiXmlElement *mapsElement() const;
    TiXmlElement *nextMapElement() const;
    // The `Map` with that id anywhere below `Maps`, or null.
    TiXmlElement *findMap(const QString &id) const;

    // --- operations ---------------------------------------------------------------
    // Adds a map below `Maps` (empty parent id) or below the map with the
    // parent id, copying the picture into the picture folder as
    // <map name><extension>.  Shows the notices, emits setAddMapResult(0) on
    // the refusals that report a result, and mapAdded on success.
    AddMapOutcome addMap(const QString &parentId, const QString &pictureFile, const QString &mapName,
                         const QPoint &pos);
    // Removes a top-level map: the pictures and elements of its direct
    // sub-maps, then its own picture and element; saves.  False when no
    // top-level map has the id.
    bool removeMap(const QString &id);
    // Removes every `Camera` of the device's channels from every map, saves
    // and reloads.  Returns the number of cameras removed.
    int removeDeviceCameras(const Kestrin_DeviceInfo &device);

    // --- element helpers (shared by scenes and items) -------------------------
    static MapPos parsePos(const QByteArray &text);
    static MapPos readPos(const TiXmlElement *element);
    // pos = "%d:%d" of the point rounded to whole numbers.
    static void writePos(TiXmlElement *element, const QPointF &pos);
    static QString attribute(const TiXmlElement *element, const char *name);
    static void setAttribute(TiXmlElement *element, const char *name, const QString &value);
    // A new `Camera` element for a channel key, not yet in any tree.
    static TiXmlElement *newCamera(const QString &channelKey);
    // Appends an element (a new camera) as the last child of a map at pos.
    static void placeElement(TiXmlElement *map, TiXmlElement *element, const QPointF &pos);
    // Takes an element out of its tree and frees it with its subtree.
    static void removeElement(TiXmlElement *element);
    // Deletes the picture the map element's `image` names, but only a file
    // directly inside the picture folder of the element's own document:
    // map.xml is a plain user file, so its paths are not trusted.
    static bool deletePicture(const TiXmlElement *map);
    // Ids of the element and of every `Map` below it that has an id.
    static QStringList mapIdsBelow(const TiXmlElement *element);
    // "%1_%2" of a device id and a channel.
    static QString channelKey(long deviceId, int channel);

signals:
    // Element pointers into the tree die after this signal.
    void aboutToReload();
    void reloaded(bool ok);
    // A new map element, and the map it was linked below (null at top level).
    void mapAdded(TiXmlElement *map, TiXmlElement *parentMap);
    // 0 when adding a map failed in a way the add-map dialog must hear of.
    void setAddMapResult(int result);

private:
    bool writeNew(const QString &path);
    // Tells the operator that the file at `path` was refused, naming the
    // copy of it kept beside it.
    void tellRefused(const QString &path);

    std::unique_ptr<TiXmlDocument> m_doc;
    QString m_path;
    bool m_loaded = false;
};
