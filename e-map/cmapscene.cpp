/*
 * Builds and keeps the markers of one map and carries their changes over to the map document.
 * m_items holds the markers by id, and m_mapinfo points to the map's element in the tree.
 * initScene() makes the markers at once; initSceneLater() notes their ids, and makePendingItems()
 * makes them when item(), getItems() or setMapitem() needs them. Removing a marker also removes
 * its element. detachXml() makes the scene and its markers forget elements that are freed or about
 * to be.
 */
#include "cmapscene.h"
#include "core/debuglog.h"

#include "cmapdocument.h"
#include "cmaplabelitem.h"

#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneDragDropEvent>
#include <tinyxml.h>

namespace {
// The picture stays under every item, also when it is set again later.
constexpr qreal kPictureZ = -1;
} // namespace

CMapScene::CMapScene(QObject *parent, CMapSceneHost *host, bool editable, bool subMap)
    : QGraphicsScene(parent)
    , m_host(host)
    , m_bEditable(editable)
    , m_bSubMap(subMap)
{
    setObjectName(QStringLiteral("CMapScene"));
}

CMapScene::~CMapScene() = default;

QPixmap *CMapScene::setMapPicture(const QString &path)
{
    QPixmap picture;
    picture.load(path);
    if (picture.isNull())
        qCDebug(lcMap).noquote() << QStringLiteral("Load picture from %1 false!").arg(path);
    return setMapPicture(picture);
}

QPixmap *CMapScene::setMapPicture(const QPixmap &picture)
{
    m_map = picture;
    if (m_map.isNull())
        return nullptr;
    if (m_currentMap) {
        // QGraphicsScene's version has to be named: the removeItem() of this class acts on labels
        // and would leave a pixmap item where it is. Once removed, the item belongs to the caller,
        // hence the delete.
        QGraphicsScene::removeItem(m_currentMap);
        delete m_currentMap;
    }
    setSceneRect(-kMarginUnits, -kMarginUnits, m_map.width() + 2 * kMarginUnits, m_map.height() + 2 * kMarginUnits);
    m_currentMap = addPixmap(m_map);
    m_currentMap->setPos(0, 0);
    m_currentMap->setZValue(kPictureZ);
    return &m_map;
}

// Clears the picture and gives the scene the size of one that is not there yet. An invalid size,
// such as a default QSize, keeps the old scene rectangle.
void CMapScene::setPendingPicture(const QSize &size)
{
    m_map = QPixmap();
    if (m_currentMap) {
        QGraphicsScene::removeItem(m_currentMap);
        delete m_currentMap;
        m_currentMap = nullptr;
    }
    if (size.isValid())
        setSceneRect(-kMarginUnits, -kMarginUnits, size.width() + 2 * kMarginUnits, size.height() + 2 * kMarginUnits);
}

void CMapScene::deleteItems()
{
    m_itemsPending = false;
    m_pendingIds.clear();
    // The map is emptied before the markers are deleted, so a lookup made meanwhile finds no dead
    // pointer. Their elements stay in the document.
    const auto items = m_items;
    m_items.clear();
    for (QGraphicsWidget *item : items) {
        QGraphicsScene::removeItem(item);
        delete item;
    }
}

void CMapScene::initScene(TiXmlElement *map)
{
    deleteItems();
    if (!map)
        return;
    makeItems(map, true);
    m_mapinfo = map;
}

// Notes the ids without making markers. Of children 5_0, 5_0 and map 2 it notes 5_0 and 2, the
// same ones makeItems() would show, and reports map 2 to the host now, not when the markers are
// made.
void CMapScene::initSceneLater(TiXmlElement *map)
{
    deleteItems();
    if (!map)
        return;
    QSet<QString> ids;
    QList<TiXmlElement *> links;
    for (TiXmlElement *child = map->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char *id = child->Attribute("id");
        if (!id || ids.contains(QString::fromLatin1(id)))
            continue;
        ids.insert(QString::fromLatin1(id));
        if (child->ValueStr() == "Map")
            links << child;
    }
    m_mapinfo = map;
    m_pendingIds = ids;
    m_itemsPending = true;
    // After the scene's own state is set: a damaged file may link this map
    // below itself, and the host then reads it again.
    if (m_host)
        for (TiXmlElement *link : std::as_const(links))
            m_host->setUpLinkedMapScene(link);
}

void CMapScene::makeItems(TiXmlElement *map, bool setUpLinks)
{
    for (TiXmlElement *child = map->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char *id = child->Attribute("id");
        if (!id)
            continue;
        const QString key = QString::fromLatin1(id);
        if (m_items.contains(key)) {
            qWarning() << "map" << m_ID << "names item" << key << "twice; the second is not shown";
            continue;
        }
        CMapLabelItem *item = nullptr;
        if (child->ValueStr() == "Map") {
            item = new CMapImageItem(child, m_bEditable);
            if (setUpLinks && m_host)
                m_host->setUpLinkedMapScene(child);
        } else {
            item = new CMapLabelItem(child, m_bEditable);
        }
        item->setPos(CMapDocument::readPos(child).toPointF());
        // The order counts: initSignals() finds the scene through the item, so addItem() comes
        // first. setIndex() gives the key that the item's signals carry.
        addItem(item);
        item->initSignals();
        m_items.insert(key, item);
        item->setIndex(key);
    }
}

void CMapScene::makePendingItems()
{
    if (!m_itemsPending)
        return;
    // Cleared first, so a call that comes back here while the markers are being made returns at
    // once. The host heard of the links in initSceneLater(), hence the false below.
    m_itemsPending = false;
    m_pendingIds.clear();
    if (m_mapinfo)
        makeItems(m_mapinfo, false);
}

bool CMapScene::hasItem(const QString &id) const
{
    return m_itemsPending ? m_pendingIds.contains(id) : m_items.contains(id);
}

QGraphicsWidget *CMapScene::item(const QString &id)
{
    if (m_itemsPending && !m_pendingIds.contains(id))
        return nullptr;
    makePendingItems();
    return m_items.value(id);
}

QMap<QString, QGraphicsWidget *> CMapScene::getItems()
{
    makePendingItems();
    return m_items;
}

bool CMapScene::setMapitem(TiXmlElement *element, int x, int y)
{
    // Made first, or the duplicate test would look in an empty m_items and an id already in the
    // map would be placed twice.
    makePendingItems();
    const char *id = element ? element->Attribute("id") : nullptr;
    if (!id || m_items.contains(QString::fromLatin1(id)) || !m_mapinfo || element->ValueStr() != "Camera")
        return false;
    const QString key = QString::fromLatin1(id);
    CMapDocument::placeElement(m_mapinfo, element, QPointF(x, y));
    auto *item = new CMapLabelItem(element, m_bEditable);
    item->setPos(QPointF(x, y));
    addItem(item);
    item->initSignals();
    m_items.insert(key, item);
    item->setIndex(key);
    emit updateItems(m_items);
    return true;
}

QStringList CMapScene::getSubScenes() const
{
    QStringList ids;
    if (!m_mapinfo)
        return ids;
    for (const TiXmlElement *e = m_mapinfo->FirstChildElement("Map"); e; e = e->NextSiblingElement("Map"))
        if (const char *id = e->Attribute("id"))
            ids << QString::fromLatin1(id);
    return ids;
}

void CMapScene::setEditble(bool editable)
{
    m_bEditable = editable;
    for (QGraphicsWidget *item : std::as_const(m_items)) {
        if (auto *label = qobject_cast<CMapLabelItem *>(item))
            label->setEditble(editable);
        item->update();
    }
}

void CMapScene::removeItem(const QString &id)
{
    QGraphicsWidget *item = this->item(id);
    if (!item)
        return;
    // A linked map's picture is deleted while its element can still be read; the overload called
    // below frees the element. That overload does not emit itemRemove.
    if (m_mapinfo) {
        const QByteArray id8 = id.toLatin1();
        for (const TiXmlElement *e = m_mapinfo->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const char *eid = e->Attribute("id");
            if (e->ValueStr().rfind("Map", 0) == 0 && eid && id8 == eid)
                CMapDocument::deletePicture(e);
        }
    }
    removeItem(static_cast<QGraphicsItem *>(item));
    emit itemRemove(id);
}

void CMapScene::removeItem(QGraphicsItem *item)
{
    auto *label = qobject_cast<CMapLabelItem *>(item ? item->toGraphicsObject() : nullptr);
    if (!label)
        return;
    // Collected before clearXml() frees the subtree; the host is told afterwards which linked maps
    // went with it.
    const QStringList gone = CMapDocument::mapIdsBelow(label->getNodeInfo());
    label->clearXml();
    m_items.remove(m_items.key(label));
    QGraphicsScene::removeItem(label);
    delete label;
    if (m_host && !gone.isEmpty())
        m_host->linkedMapsRemoved(gone);
    emit itemChanged();
    emit updateItems(m_items);
}

void CMapScene::updateItem(const QString &id, const QString &)
{
    // Items still to be made read their element when they are.
    if (auto *label = qobject_cast<CMapLabelItem *>(m_items.value(id)))
        label->initItem();
}

void CMapScene::clearXml()
{
    if (!m_mapinfo)
        return;
    // The picture is found through the element, so it has to be deleted before the element is
    // freed.
    CMapDocument::deletePicture(m_mapinfo);
    CMapDocument::removeElement(m_mapinfo);
    // The items' elements went with the map's.
    detachXml();
}

// Sets pointers to null without reading the elements, so it can run after they are freed, as in
// clearXml(), as well as before.
void CMapScene::detachXml()
{
    m_mapinfo = nullptr;
    // Items not made yet never will be: their elements are gone.
    m_itemsPending = false;
    m_pendingIds.clear();
    for (QGraphicsWidget *item : std::as_const(m_items))
        if (auto *label = qobject_cast<CMapLabelItem *>(item))
            label->detachXml();
}

void CMapScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    event->accept();
}

// The base class ignores a move when no item below takes drops, and the drag would then be refused
// over the map.
void CMapScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    event->accept();
}
