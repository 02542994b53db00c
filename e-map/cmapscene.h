// The graphics scene of one map: the map's picture and one item for every
// child element of its `Map` element (label items for cameras and devices,
// link items for the maps below it).  The scene reaches 500 units beyond the
// picture on every side, so items may stand around it.
//
// The scene does not know the map view.  What it needs of whoever holds the
// scenes (a scene for every map linked below, at any depth, and word when
// maps leave the document) goes through CMapSceneHost.
#pragma once

#include <QGraphicsScene>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

class QGraphicsWidget;
class TiXmlElement;

class CMapSceneHost
{
public:
    virtual ~CMapSceneHost() = default;
    // Sets up (or reads again) the scene of a map linked below the scene's
    // map, neither adding it to the document nor showing it.
    virtual void setUpLinkedMapScene(TiXmlElement *map) = 0;
    // These maps left the document with a removed link item; their scenes
    // must not touch their elements again.
    virtual void linkedMapsRemoved(const QStringList &mapIds) = 0;
};

class CMapScene : public QGraphicsScene
{
    Q_OBJECT
public:
    static constexpr int kMarginUnits = 500;

    CMapScene(QObject *parent, CMapSceneHost *host, bool editable, bool subMap);
    ~CMapScene() override;

    QString id() const { return m_ID; }
    void setID(const QString &id) { m_ID = id; }
    bool isSubMap() const { return m_bSubMap; }
    int alarmCount() const { return m_alarmCount; }
    void setAlarmCount(int count) { m_alarmCount = count; }
    TiXmlElement *mapElement() const { return m_mapinfo; }

    // The picture, or null when the file does not load.
    QPixmap *setMapPicture(const QString &path);
    // The same with a picture decoded already (by whoever keeps pictures by
    // path); null when the picture is null.
    QPixmap *setMapPicture(const QPixmap &picture);
    QPixmap *getMapPicture() { return &m_map; }
    // The picture of this size comes later (it is decoded when the scene is
    // first shown): the scene takes its extent now and drops an older one.
    void setPendingPicture(const QSize &size);
    // Reads the map's element: its items are made now, and the host sets up
    // the scenes of the maps linked below.
    void initScene(TiXmlElement *map);
    // The same, but the items are made when they are first asked for (the
    // scene shown, an item looked up): a map never shown costs only the
    // walk over its element.  The linked maps are set up now.
    void initSceneLater(TiXmlElement *map);
    // Whether the map shows an item of that id, without making the items.
    bool hasItem(const QString &id) const;
    bool itemsMade() const { return !m_itemsPending; }
    // Places a new `Camera` element at (x, y); false when it has no id, the
    // scene shows that id already or the scene has no map element.
    bool setMapitem(TiXmlElement *element, int x, int y);
    // Both make the items first when they are still to be made.
    QGraphicsWidget *item(const QString &id);
    QMap<QString, QGraphicsWidget *> getItems();
    QStringList getSubScenes() const;
    void setEditble(bool editable);
    bool isEditable() const { return m_bEditable; }
    // Removes the scene's element (with its picture) from the document.
    void clearXml();
    // Forgets every element pointer without touching the elements: the
    // document is about to free them.
    void detachXml();

public slots:
    void removeItem(const QString &id);
    void removeItem(QGraphicsItem *item);
    void updateItem(const QString &id, const QString &text);

signals:
    void itemClicked();
    void itemClicked(QString id);
    void itemClicked(void *item);
    void itemRClicked();
    void itemRClicked(QString id);
    void itemRClicked(void *item);
    void itemDoubleClicked();
    void itemDoubleClicked(QString id);
    void itemDoubleClicked(void *item);
    void itemChanged();
    void updateItems(QMap<QString, QGraphicsWidget *> &items);
    void itemRemove(QString id);
    void itemDeviceInfo(QString id, QPoint pos);
    void emitMouseDoubleEvent(QString id, QPoint pos);

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    void deleteItems();
    // One item for every child element with an id (the first of an id);
    // `setUpLinks`: the host sets up the scene of each linked map too.
    void makeItems(TiXmlElement *map, bool setUpLinks);
    void makePendingItems();

    QPixmap m_map;
    QGraphicsItem *m_currentMap = nullptr;
    TiXmlElement *m_mapinfo = nullptr;
    QMap<QString, QGraphicsWidget *> m_items;
    // The ids of the items still to be made (initSceneLater).
    QSet<QString> m_pendingIds;
    bool m_itemsPending = false;
    CMapSceneHost *m_host = nullptr;
    bool m_bEditable = false;
    bool m_bSubMap = false;
    QString m_ID;
    int m_alarmCount = 0;
};
