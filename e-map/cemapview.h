// The map view on the right of the map page.  It keeps one scene for every
// map of the user's document, shows one at a time, and offers panning and
// zooming (the control panel and the wheel), the overview thumbnail, an
// edit mode in which channels are dropped onto the map and items moved or
// removed, live preview frames of cameras (16 slots, library windows
// 1024-1039) and the map's answer to alarms: the camera blinks, the view
// switches to its map when the current map has no alarm running, and an
// alarm preview opens when the page allows it.
//
// Scenes are found by map id and items by their key within a scene, so an
// alarm or a device change costs one lookup per map, never a walk over the
// items.
#pragma once

#include "cmapscene.h"

#include <QDateTime>
#include <QGraphicsView>
#include <QHash>
#include <QSet>
#include <QMap>
#include <QPointer>
#include <QMutex>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QString>

class CMapDocument;
class CMapLabelItem;
class CMapPreviewFrame;
class CThumbnail;
class QAction;
class QMenu;
class QToolButton;
class TiXmlElement;

namespace Ui {
class ContralPanel;
}

class CEMapView : public QGraphicsView, public CMapSceneHost
{
    Q_OBJECT
public:
    static constexpr double kZoomStep = 1.125;
    static constexpr int kZoomMin = 1;
    static constexpr int kZoomMax = 100;
    static constexpr int kZoomNatural = 50;
    static constexpr int kPanUnits = 50;
    static constexpr int kPreviewSlots = 16;
    static constexpr int kSlotsPerColumn = 4;

    CEMapView(bool editable, QWidget *parent = nullptr);
    ~CEMapView() override;

    // The document the view saves when edit mode ends; not owned.
    void setDocument(CMapDocument *document) { m_document = document; }

    // --- scenes ---------------------------------------------------------------
    void initView(TiXmlElement *maps);
    int setMapScene(TiXmlElement *map, bool append, bool makeCurrent);
    void setMapScene(const QString &mapId);
    bool switchMapScene(const QString &mapId, QPointF center);
    void removeScene(const QString &mapId);
    void removeItem(const QString &itemId);
    // The previews of a device's channels close (the device is gone).
    void closePreviewsOf(long deviceId);
    void updateItem(const QString &itemId, const QString &text);
    void centerOn(qreal x, qreal y);

    // --- state, for the page and for tests ---------------------------------------
    QString currentMapId() const;
    CMapScene *currentScene() const { return m_currentScene; }
    CMapScene *scene(const QString &mapId) const { return m_scenes.value(mapId); }
    QStringList sceneIds() const { return m_scenes.keys(); }
    QPoint centerPoint() const { return m_center; }
    double zoom() const { return m_zoom; }
    bool isEditable() const { return m_bEditable; }
    QToolButton *editButton() const { return m_btnEdit; }
    QWidget *controlPanel() const { return m_contralpanel; }
    CThumbnail *thumbnail() const { return m_Thumbnail; }
    QMap<int, CMapPreviewFrame *> previewFrames() const { return m_previewVideoMap; }
    // The frame of the key (the last in slot order), or null.
    CMapPreviewFrame *findPreviewWnd(const QString &id) const;
    // Where an alarm preview of that slot stands.
    static QPoint alarmSlotPosition(int slot);
    // The context menu is built here and shown by showContextMenu; tests
    // read its actions without opening it.
    QList<QAction *> contextActions() const;
    void setEditble(bool editable);

    // --- CMapSceneHost ---------------------------------------------------------------
    void setUpLinkedMapScene(TiXmlElement *map) override;
    void linkedMapsRemoved(const QStringList &mapIds) override;

public slots:
    void on_emapAlarm(const QString &id, int alarmType, int status, int vendor, bool show);
    void onRightALLClose();

    void on_moveCenterUp();
    void on_moveCenterRight();
    void on_moveCenterDown();
    void on_moveCenterLeft();
    void translateto(QPoint pos);
    void on_zoomLarger();
    void on_zoomSmaller();
    void on_zoomChanged(int level);
    void onEdit(bool checked);
    void onAddMap();
    void onMapAdded(QString fileName, QString mapName);
    void onMenuTriggered(QAction *action);
    void onItemDeviceInfo(QString id, QPoint pos);
    void onMouseDoubleEvent(QString id, QPoint pos);
    void onStartPreview(QString id);
    void onItemDeviceAlarmInfoStatus(QString id, bool unused);
    void onPreviewClose(int wndId);
    void onPreviewClose(QString id);
    void onPreviewCloseByBtn(int wndId);
    int getUnuseWndID() const;
    static bool GetDeviceIDAndChannelByString(const QString &id, long &deviceId, int &channel);
    QString GetCurSelectDeviceChannel() const { return m_strCurID; }

signals:
    void mapChanged();
    void itemRemove(QString id);
    void itemDoubleClicked(QString id);
    void itemClicked(QString id);
    void itemRClicked(QString id);
    void addMap(QString parentId, QString fileName, QString mapName, QPoint pos);
    void addItem(QString mapId, QString channelKey, QPoint pos);
    void zoomChanged(int level);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // Opens the context menu at a global point; tests replace the nested
    // event loop of QMenu::exec here.
    virtual void showContextMenu(const QPoint &globalPos);

private:
    enum class PreviewPath { Manual, Alarm };

    void showScene(CMapScene *scene, const QPointF &center);
    void updateThumbnail();
    void updateThumbnailScale();
    void openPreview(const QString &id, PreviewPath path);
    // Takes the frame out of the list and closes it.
    void closeSlot(int wndId, bool stop);
    void dropScene(const QString &mapId);
    bool anySceneHas(const QString &key) const;
    QString sceneOfMapItem(const QString &key) const;

    Ui::ContralPanel *ui = nullptr;
    double m_zoom = kZoomNatural;
    QMap<int, CMapPreviewFrame *> m_previewVideoMap;
    // Previews that stand aside while the map page is not shown; they come
    // back with it.
    QList<QPointer<CMapPreviewFrame>> m_previewsAway;
    QMutex m_mutexPreview;
    QMap<QString, CMapScene *> m_scenes;
    QPixmap *m_currnetmap = nullptr;
    QWidget *m_contralpanel = nullptr;
    CThumbnail *m_Thumbnail = nullptr;
    TiXmlElement *m_Root = nullptr;
    QPoint m_start;
    bool m_bEditable = false;
    QToolButton *m_btnEdit = nullptr;
    QString m_strCurID;
    CMapScene *m_currentScene = nullptr;
    QPoint m_center;
    QPoint m_ptContext;

    CMapDocument *m_document = nullptr;
    // Decoded map pictures by path, kept across reloads while the file is
    // unchanged: decoding every picture again would make each reload slow.
    struct Picture {
        QPixmap pixmap;
        QDateTime modified;
        qint64 size = -1;
    };
    QPixmap decodedPicture(const QString &path);
    // Whether the picture of a path is decoded and unchanged.
    bool hasDecodedPicture(const QString &path) const;
    // Decodes the picture of a scene that was put off, if any.
    void showPendingPicture(CMapScene *scene);
    QHash<QString, Picture> m_pictures;
    QSet<QString> m_picturesUsed;
    // Scenes not shown yet whose picture is still to be decoded: opening the
    // page decodes only what it shows.
    QHash<CMapScene *, QString> m_pendingPictures;
    QMenu *m_menu = nullptr;
    QAction *m_actionAddMap = nullptr;
    QAction *m_actionPreview = nullptr;
    QAction *m_actionCloseVideo = nullptr;
    QAction *m_actionCloseAll = nullptr;
};
