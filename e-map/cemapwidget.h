// The electronic-map function page: on the left the "Maps" tree (the user's
// maps and what stands on them, the shared map model) and the "All Channels"
// tree from which channels are dragged onto a map, with the "Show Priview
// When Alarm" switch below; on the right the map view.  The page owns the
// user's map document, keeps the map tree in step with it, turns the
// gateway's alarm records into alarm calls on the view and follows device
// renames and removals.
#pragma once

#include "shell/cdropwidget.h"
#include "kestrinclient.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>
#include <functional>

class CDeviceTreeView;
class CEMapView;
class CMapDocument;
class QAction;
class QDrag;
class QMenu;
class QStandardItem;
class QStandardItemModel;
class TiXmlElement;

namespace Ui {
class CEMapWidget;
}

class CEMapWidget : public CDropWidget
{
    Q_OBJECT
public:
    static constexpr int kTreeWidthPx = 220;
    static constexpr const char *kShowPreviewKey = "Monitor/ShowPriviewWhenAlarm";

    explicit CEMapWidget(QWidget *parent = nullptr);
    ~CEMapWidget() override;

    void closeAllPopWidget();

    // --- for tests ------------------------------------------------------------
    CEMapView *mapView() const { return _mapView; }
    CDeviceTreeView *mapTree() const { return m_mapTreeView; }
    CDeviceTreeView *channelTree() const { return m_channelTreeView; }
    CMapDocument *document() const { return m_document; }
    QMenu *treeMenu() const { return m_treeMenu; }
    QAction *addMapAction() const { return m_actionAddMap; }
    QAction *removeAction() const { return m_actionRemove; }
    bool showPreviewWhenAlarm() const;
    // Runs a prepared channel drag; by default QDrag::exec's nested event
    // loop.  Tests put a drop of their own there.
    using DragRunner = std::function<void(QDrag *)>;
    static void setDragRunner(DragRunner runner);

signals:
    void setAddMapResult(int result);

public slots:
    void onViewItemLClicked(QModelIndex index);
    void onViewItemRClicked(QModelIndex index);
    void onTriggerTreeBackContex();
    void onChannelItemLClicked(QModelIndex index);
    void onChannelDraged(long deviceId, int channel, int treeType);
    void onViewItemDoubleClicked(QString id);
    void onItemRemove(QString id);
    void onMapAdded(QString parentId, QString fileName, QString mapName, QPoint pos);
    void onItemAdded(QString mapId, QString channelKey, QPoint pos);
    void onMapChanged();
    void onRemove();
    void onAddMap();
    void onMapAdded(QString fileName, QString mapName);
    void onShowPriviewCheckStateChanged(int state);
    void onEmapAlarm(Kestrin_LogInfo info);
    void onUpdateDeviceInfo(Kestrin_DeviceInfo device);
    void onDeviceRemoved(Kestrin_DeviceInfo device);
    void onUpdateMap(QString path);

private:
    void initMap(const QString &path);
    void clean();
    void parsermapsources();
    void parserMap(TiXmlElement *map, QStandardItem *parent);
    bool getCurrentSenceModelIndex();
    void removeChildItem(QStandardItem *parent, const QString &id);
    void saveDocument();
    QStandardItem *newMapRow(const QString &name, const QString &id) const;
    QStandardItem *newCameraRow(const QString &key, const QPoint &pos) const;
    void indexFirstLevel(QStandardItem *row);
    QString userFolder() const;
    QStandardItemModel *mapModel() const;

    Ui::CEMapWidget *ui = nullptr;
    CEMapView *_mapView = nullptr;
    QAction *m_actionAddMap = nullptr;
    QAction *m_actionRemove = nullptr;
    // Persistent, so a reload that drops their rows leaves them invalid
    // instead of pointing into freed items.
    QPersistentModelIndex m_currentSenceIndex;
    QPersistentModelIndex m_currentItemIndex;
    QPersistentModelIndex m_currentChannelIndex;
    CDeviceTreeView *m_mapTreeView = nullptr;
    CDeviceTreeView *m_channelTreeView = nullptr;
    bool m_bDragingItem = false;
    CMapDocument *m_document = nullptr;
    TiXmlElement *_mapInfo = nullptr;

    QMenu *m_treeMenu = nullptr;
    // Rows directly below a top-level map, by their id: a rename finds its
    // camera rows without walking the tree.
    QHash<QString, QList<QPersistentModelIndex>> m_firstLevelRows;
    // Removing a device's cameras saves once at the end, not per camera.
    bool m_deferSave = false;
    bool m_saveDeferred = false;
    QString m_userFolder;
    // One icon per kind, shared by thousands of rows.
    QIcon m_mapIcon;
    QIcon m_cameraIcon;
    QIcon m_deviceIcon;
};
