/*
 * Shows one picture map at a time out of a set of scenes built from an XML tree, with pan, zoom, a
 * thumbnail, an edit mode, camera previews and alarms. initView builds the scenes from the tree,
 * and showScene puts one on show; pictures and items of the others are put off until needed.
 * m_center, in scene units, is the point that panning, resizing and the thumbnail share, and zoom
 * changes go through the slider. Previews live in numbered slots: openPreview fills them and
 * closeSlot empties them. The scenes work on elements of the caller's tree, so a scene must be
 * detached or dropped when its element goes.
 */
#include "cemapview.h"
#include "ui_contralpanel.h"
#include "core/debuglog.h"

#include "cmapdocument.h"
#include "cmaplabelitem.h"
#include "cmappreviewframe.h"
#include "cthumbnail.h"
#include "ceditmapsources.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "kestrinclient.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QAction>
#include <utility>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tinyxml.h>

namespace {

constexpr int kEditButtonWidthPx = 180;
constexpr int kEditButtonHeightPx = 25;
constexpr int kPanelButtonPx = 20;
constexpr int kSliderHeightPx = 150;
constexpr int kPanelWidthPx = 110;
constexpr int kPanelHeightPx = 300;
constexpr int kPanelOffsetPx = 10;
constexpr int kEditButtonBottomMarginPx = 30;
constexpr int kWheelEighthsPerDegree = 8;
constexpr int kWheelDegreesPerStep = 15;
constexpr int kAutoCloseNever = 0;

// Mime format under which a dragged channel carries its key, device and channel joined by an
// underscore, such as 12_3.
const char *const kIdFormat = "id";

// Drops the fraction: 25 at a scale of 1.5 gives 37.
int scaled(int designPx)
{
    return int(designPx * CMainIni::GetGuiScale());
}

// Null for a null widget as well as for an item of another type, so callers need one test.
CMapLabelItem *labelOf(QGraphicsWidget *widget)
{
    return qobject_cast<CMapLabelItem *>(widget);
}

// Vendors whose cameras open an alarm preview on the map.
bool previewsOnAlarm(int vendor)
{
    return vendor == DeviceVendor_Qelt || vendor == DeviceVendor_Havrin || vendor == DeviceVendor_Havrin_Druvex
           || vendor == DeviceVendor_Havrin_Ostrel;
}

} // namespace

// ===========================================================================
// Construction
// ===========================================================================
CEMapView::CEMapView(bool editable, QWidget *parent)
    : QGraphicsView(parent)
    , ui(new Ui::ContralPanel)
    , m_bEditable(editable)
{
    m_btnEdit = new QToolButton(this);
    m_btnEdit->setText(tr("Enter the edit mode"));
    m_btnEdit->setFixedSize(scaled(kEditButtonWidthPx), scaled(kEditButtonHeightPx));
    m_btnEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_btnEdit->setCheckable(true);
    m_btnEdit->setChecked(false);
    m_btnEdit->setObjectName(QStringLiteral("CommonToolButton"));
    // The layout holds the edit button alone. The control panel is placed by move below, and the
    // thumbnail by resizeEvent.
    auto *buttonLayout = new QHBoxLayout(this);
    buttonLayout->setContentsMargins(kPanelOffsetPx, 0, 0, kEditButtonBottomMarginPx);
    buttonLayout->addWidget(m_btnEdit);
    buttonLayout->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    connect(m_btnEdit, &QToolButton::clicked, this, &CEMapView::onEdit);

    setMouseTracking(true);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setAcceptDrops(true);
    verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    m_contralpanel = new QWidget(this);
    ui->setupUi(m_contralpanel);
    m_contralpanel->move(kPanelOffsetPx, kPanelOffsetPx);
    setObjectName(QStringLiteral("CEMapView"));

    m_Thumbnail = new CThumbnail(this);

    // Range and start value are set before valueChanged is connected, so no zoom runs during
    // construction.
    ui->slider->setRange(kZoomMin, kZoomMax);
    ui->slider->setValue(kZoomNatural);
    ui->slider->setObjectName(QStringLiteral("MapSlider"));
    ui->slider->setFixedSize(scaled(kPanelButtonPx), scaled(kSliderHeightPx));
    const QSize iconSize(scaled(kPanelButtonPx), scaled(kPanelButtonPx));
    const struct {
        QToolButton *button;
        const char *picture;
    } buttons[] = {{ui->up, "/map/up.png"},       {ui->left, "/map/left.png"},     {ui->right, "/map/right.png"},
                   {ui->down, "/map/down.png"},   {ui->larger, "/map/larger.png"}, {ui->smaller, "/map/smaller.png"}};
    for (const auto &b : buttons) {
        b.button->setObjectName(QStringLiteral("MapBtn"));
        b.button->setIcon(QIcon(CStyleManager::styleDir() + QLatin1String(b.picture)));
        b.button->setIconSize(iconSize);
        b.button->setFixedSize(iconSize);
    }
    m_contralpanel->setFixedSize(scaled(kPanelWidthPx), scaled(kPanelHeightPx));

    connect(ui->up, &QToolButton::clicked, this, &CEMapView::on_moveCenterUp);
    connect(ui->left, &QToolButton::clicked, this, &CEMapView::on_moveCenterLeft);
    connect(ui->right, &QToolButton::clicked, this, &CEMapView::on_moveCenterRight);
    connect(ui->down, &QToolButton::clicked, this, &CEMapView::on_moveCenterDown);
    connect(ui->larger, &QToolButton::clicked, this, &CEMapView::on_zoomLarger);
    connect(ui->smaller, &QToolButton::clicked, this, &CEMapView::on_zoomSmaller);
    // The zoom buttons and the wheel just move the slider, and this connection does the zooming.
    // The slider's range therefore bounds them all.
    connect(ui->slider, &QSlider::valueChanged, this, &CEMapView::on_zoomChanged);
    connect(m_Thumbnail, &CThumbnail::translateto, this, &CEMapView::translateto);

    // The actions are made once and live with the menu; showContextMenu changes which of them are
    // visible.
    m_menu = new QMenu(this);
    m_actionAddMap = m_menu->addAction(tr("Add Map"));
    m_actionPreview = m_menu->addAction(tr("Preview"));
    m_actionCloseVideo = m_menu->addAction(tr("CloseVideo"));
    m_actionCloseAll = m_menu->addAction(tr("CloseALLPreview"));
    connect(m_menu, &QMenu::triggered, this, &CEMapView::onMenuTriggered);
}

CEMapView::~CEMapView()
{
    // The frames are top-level windows without a parent.
    const auto frames = m_previewVideoMap;
    // Emptied before the frames are deleted, so anything that runs meanwhile finds no slot
    // pointing at a dying frame.
    m_previewVideoMap.clear();
    qDeleteAll(frames);
    // The view lets go of its scene before the scenes are deleted.
    setScene(nullptr);
    m_currentScene = nullptr;
    const auto scenes = m_scenes;
    m_scenes.clear();
    qDeleteAll(scenes);
    delete ui;
}

// ===========================================================================
// Scenes
// ===========================================================================
QString CEMapView::currentMapId() const
{
    return m_currentScene ? m_currentScene->id() : QString();
}

// Replaces all scenes with those of a new tree; null leaves the view empty. The decoded pictures
// outlive the old scenes, so reloading a tree with unchanged files does not decode them again.
void CEMapView::initView(TiXmlElement *maps)
{
    setScene(nullptr);
    m_currentScene = nullptr;
    m_currnetmap = nullptr;
    const auto scenes = m_scenes;
    m_scenes.clear();
    qDeleteAll(scenes);
    m_Thumbnail->setPixmap(QPixmap());
    QMap<QString, QGraphicsWidget *> none;
    m_Thumbnail->setItems(none);
    m_pendingPictures.clear();
    m_Root = maps;
    if (!maps)
        return;
    // Filled while the scenes are built, by decodedPicture and by setMapScene for postponed
    // pictures.
    m_picturesUsed.clear();
    for (TiXmlElement *map = maps->FirstChildElement("Map"); map; map = map->NextSiblingElement("Map"))
        setMapScene(map, false, false);
    // Drops pictures that no map of the new tree uses. With a, b and c cached and a and c used, b
    // goes. erase returns the next entry, so the iterator is advanced by hand just for entries
    // that stay.
    for (auto it = m_pictures.begin(); it != m_pictures.end();)
        it = m_picturesUsed.contains(it.key()) ? std::next(it) : m_pictures.erase(it);
}

// Tells whether decodedPicture could answer from the cache. A file replaced under the same name
// fails the test by its time or size.
bool CEMapView::hasDecodedPicture(const QString &path) const
{
    const auto cached = m_pictures.constFind(path);
    if (cached == m_pictures.constEnd())
        return false;
    const QFileInfo file(path);
    return file.isFile() && cached->modified == file.lastModified() && cached->size == file.size();
}

// Decodes the picture that setMapScene postponed; does nothing for a scene that already has its
// own.
void CEMapView::showPendingPicture(CMapScene *scene)
{
    const auto pending = m_pendingPictures.constFind(scene);
    if (pending == m_pendingPictures.constEnd())
        return;
    // Copied out first, since the erase below invalidates the iterator.
    const QString path = pending.value();
    m_pendingPictures.erase(pending);
    scene->setMapPicture(decodedPicture(path));
}

// Returns the picture from the cache while the file's time and size are unchanged, otherwise loads
// it. A missing or unreadable file gives a null pixmap and loses its cache entry, so a later call
// tries the file again.
QPixmap CEMapView::decodedPicture(const QString &path)
{
    m_picturesUsed.insert(path);
    const QFileInfo file(path);
    if (!file.isFile()) {
        m_pictures.remove(path);
        return QPixmap();
    }
    const auto cached = m_pictures.constFind(path);
    if (cached != m_pictures.constEnd() && cached->modified == file.lastModified() && cached->size == file.size())
        return cached->pixmap;
    Picture picture;
    picture.pixmap.load(path);
    if (picture.pixmap.isNull()) {
        qCDebug(lcMap).noquote() << QStringLiteral("Load picture from %1 false!").arg(path);
        m_pictures.remove(path);
        return QPixmap();
    }
    picture.modified = file.lastModified();
    picture.size = file.size();
    m_pictures.insert(path, picture);
    return picture.pixmap;
}

// Builds or refreshes the scene of one map element. Returns -1 for an element without an id, and 0
// otherwise, for a null element too. A known id reuses its scene, so pointers to that scene stay
// valid.
int CEMapView::setMapScene(TiXmlElement *map, bool append, bool makeCurrent)
{
    if (!map)
        return 0;
    // Looked up before the element is linked below, so a new map that has no parent yet counts as
    // a top-level one.
    const TiXmlNode *parent = map->Parent();
    const bool subMap = parent && parent->ToElement() && parent->ValueStr() == "Map";
    const char *id8 = map->Attribute("id");
    if (!id8)
        return -1;
    const QString id = QString::fromLatin1(id8);
    CMapScene *scene = m_scenes.value(id);
    // Remembered so the signals are connected once; a refresh that connected them again would
    // deliver each click twice.
    const bool isNew = !scene;
    if (isNew)
        scene = new CMapScene(this, this, m_bEditable, subMap);
    scene->setID(id);
    const QString picturePath = CMapDocument::attribute(map, "image");
    QPixmap *picture = nullptr;
    m_pendingPictures.remove(scene);
    // An invalid size means "decode now": the map is about to be shown, is on show, or has its
    // picture in the cache. A file whose header cannot be read also ends up there, since
    // QImageReader gives an invalid size for it.
    const QSize pendingSize = makeCurrent || scene == m_currentScene || hasDecodedPicture(picturePath)
                                  ? QSize()
                                  : QImageReader(picturePath).size();
    if (pendingSize.isValid()) {
        // Not on show: only the header is read now, the picture when the
        // scene is first shown.
        m_picturesUsed.insert(picturePath);
        m_pendingPictures.insert(scene, picturePath);
        scene->setPendingPicture(pendingSize);
    } else {
        picture = scene->setMapPicture(decodedPicture(picturePath));
    }
    // Registered before the items are read: a link below may name this map
    // again (a damaged file) and must find the scene instead of recursing.
    m_scenes.insert(id, scene);
    // Only a map on show makes its items now; the others when first shown
    // or looked into.
    if (makeCurrent || scene == m_currentScene)
        scene->initScene(map);
    else
        scene->initSceneLater(map);
    if (makeCurrent) {
        setScene(scene);
        m_currentScene = scene;
    }
    if (makeCurrent || !m_currentScene)
        m_currnetmap = picture;
    if (picture && (makeCurrent || !m_currentScene)) {
        // The middle of the picture in scene units: 800 by 600 gives (400, 300).
        m_center = QPoint(picture->width() / 2, picture->height() / 2);
        QGraphicsView::centerOn(m_center);
        if (makeCurrent)
            m_Thumbnail->setPixmap(*picture);
        if (m_currentScene) {
            QMap<QString, QGraphicsWidget *> items = m_currentScene->getItems();
            m_Thumbnail->setItems(items);
        }
    }
    // From here on the tree owns the element and frees it.
    if (append && m_Root)
        m_Root->LinkEndChild(map);
    if (isNew) {
        connect(scene, qOverload<QString>(&CMapScene::itemClicked), this, &CEMapView::itemClicked);
        connect(scene, qOverload<QString>(&CMapScene::itemDoubleClicked), this, &CEMapView::itemDoubleClicked);
        connect(scene, qOverload<QString>(&CMapScene::itemRClicked), this, &CEMapView::itemRClicked);
        // Only the scene on show draws its items into the thumbnail.
        connect(scene, &CMapScene::updateItems, this, [this, scene](QMap<QString, QGraphicsWidget *> &items) {
            if (scene == m_currentScene)
                m_Thumbnail->updateItems(items);
        });
        connect(scene, &CMapScene::itemChanged, this, &CEMapView::mapChanged);
        connect(scene, &CMapScene::itemRemove, this, &CEMapView::itemRemove);
        connect(scene, &CMapScene::itemDeviceInfo, this, &CEMapView::onItemDeviceInfo);
        connect(scene, &CMapScene::emitMouseDoubleEvent, this, &CEMapView::onMouseDoubleEvent);
    }
    return 0;
}

// Builds a map's scene in the background: it is neither shown nor linked under the root.
void CEMapView::setUpLinkedMapScene(TiXmlElement *map)
{
    setMapScene(map, false, false);
}

// Puts a scene on show and brings picture, centre and thumbnail in line with it. Edit mode and
// open previews are left alone; setMapScene deals with those.
void CEMapView::showScene(CMapScene *scene, const QPointF &center)
{
    // Has to come first, because the picture is read from the scene a few lines below.
    showPendingPicture(scene);
    setScene(scene);
    m_currentScene = scene;
    QPixmap *picture = scene->getMapPicture();
    m_currnetmap = picture->isNull() ? nullptr : picture;
    // A null point, (0, 0), stands for "no centre given" and becomes the middle of the picture.
    QPointF c = center;
    if (c.isNull())
        c = m_currnetmap ? QPointF(m_currnetmap->width() / 2, m_currnetmap->height() / 2) : QPointF();
    m_center = c.toPoint();
    m_Thumbnail->setPixmap(m_currnetmap ? *m_currnetmap : QPixmap());
    QMap<QString, QGraphicsWidget *> items = scene->getItems();
    m_Thumbnail->setItems(items);
    // Needs m_currnetmap and m_center, both set above.
    updateThumbnailScale();
    centerOn(m_center.x(), m_center.y());
}

// The switch that starts afresh: previews are closed and edit mode ends. An unknown id, or the map
// already on show, changes nothing.
void CEMapView::setMapScene(const QString &mapId)
{
    CMapScene *scene = m_scenes.value(mapId);
    if (!scene || scene == m_currentScene)
        return;
    onRightALLClose();
    // Called while the old scene is still current, so that scene leaves edit mode and the document
    // is saved before the change.
    setEditble(false);
    showScene(scene, QPointF());
}

// Unlike setMapScene, keeps previews and edit mode and can centre on a given point. Returns false
// for an unknown id.
bool CEMapView::switchMapScene(const QString &mapId, QPointF center)
{
    CMapScene *scene = m_scenes.value(mapId);
    if (!scene)
        return false;
    showScene(scene, center);
    return true;
}

// Forgets and deletes one scene without touching its XML; callers settle that first, with clearXml
// or detachXml.
void CEMapView::dropScene(const QString &mapId)
{
    // Taken out of the map before the signal below, so its receivers no longer find this scene by
    // id.
    CMapScene *scene = m_scenes.take(mapId);
    if (!scene)
        return;
    if (scene == m_currentScene) {
        setScene(nullptr);
        m_currentScene = nullptr;
        m_currnetmap = nullptr;
        m_Thumbnail->setPixmap(QPixmap());
    }
    emit itemRemove(mapId);
    m_pendingPictures.remove(scene);
    delete scene;
}

// Removes a map together with all maps below it, from the tree as well as from the view.
void CEMapView::removeScene(const QString &mapId)
{
    CMapScene *scene = m_scenes.value(mapId);
    if (!scene)
        return;
    // Deepest maps first, so every map's element is still in the tree when
    // its own picture and element go.
    QStringList below = CMapDocument::mapIdsBelow(scene->mapElement());
    // Takes the map's own id out, should a damaged tree list it below itself; otherwise the loop
    // would delete the scene still used after it.
    below.removeAll(mapId);
    for (auto it = below.crbegin(); it != below.crend(); ++it) {
        if (CMapScene *sub = m_scenes.value(*it)) {
            sub->clearXml();
            dropScene(*it);
        }
    }
    scene->clearXml();
    dropScene(mapId);
}

void CEMapView::linkedMapsRemoved(const QStringList &mapIds)
{
    // The link item took these maps' elements with it; their scenes go too,
    // so no later alarm, removal or rename reaches a freed element.
    for (const QString &id : mapIds) {
        if (CMapScene *scene = m_scenes.value(id)) {
            // Not clearXml as in removeScene: the element is already gone.
            scene->detachXml();
            dropScene(id);
        }
    }
}

void CEMapView::removeItem(const QString &itemId)
{
    // By id, not by pointer: removing a link item takes the scenes below it
    // away while this runs.
    const QStringList ids = m_scenes.keys();
    for (const QString &id : ids)
        if (CMapScene *scene = m_scenes.value(id))
            scene->removeItem(itemId);
}

void CEMapView::updateItem(const QString &itemId, const QString &text)
{
    for (CMapScene *scene : std::as_const(m_scenes))
        scene->updateItem(itemId, text);
}

// Hides the base method so that m_center and the thumbnail follow each move. m_center keeps the
// requested point, rounded to whole units, even where the scroll range stops the view short of it.
void CEMapView::centerOn(qreal x, qreal y)
{
    m_center = QPointF(x, y).toPoint();
    QGraphicsView::centerOn(x, y);
    m_Thumbnail->translate(m_center);
    m_Thumbnail->update();
}

// Looks through every map, not just the one on show; dropEvent uses it to keep a channel from
// being placed twice.
bool CEMapView::anySceneHas(const QString &key) const
{
    for (const CMapScene *scene : m_scenes)
        if (scene->hasItem(key))
            return true;
    return false;
}

// ===========================================================================
// Pan and zoom
// ===========================================================================
void CEMapView::on_moveCenterUp()
{
    // The buttons push the picture, not the viewpoint. A larger y centres the view on a lower part
    // of the map, so the map slides up.
    centerOn(m_center.x(), m_center.y() + kPanUnits);
}

void CEMapView::on_moveCenterDown()
{
    centerOn(m_center.x(), m_center.y() - kPanUnits);
}

void CEMapView::on_moveCenterRight()
{
    // Likewise, a smaller x makes the map slide to the right.
    centerOn(m_center.x() - kPanUnits, m_center.y());
}

void CEMapView::on_moveCenterLeft()
{
    centerOn(m_center.x() + kPanUnits, m_center.y());
}

void CEMapView::translateto(QPoint pos)
{
    centerOn(pos.x(), pos.y());
}

void CEMapView::on_zoomLarger()
{
    // At the top of the range the slider does not change, so no signal comes and the zoom stays.
    ui->slider->setValue(int(m_zoom) + 1);
}

void CEMapView::on_zoomSmaller()
{
    ui->slider->setValue(int(m_zoom) - 1);
}

// Tells the thumbnail how many view widths the zoomed picture spans: a picture 1600 wide in a view
// 800 wide gives 2 at the natural zoom. Without a picture or a width there is nothing to compute,
// and the division is avoided.
void CEMapView::updateThumbnailScale()
{
    if (!m_currnetmap || width() <= 0)
        return;
    m_Thumbnail->scaled(std::pow(kZoomStep, m_zoom - kZoomNatural) * m_currnetmap->width() / width());
    m_Thumbnail->translate(m_center);
    m_Thumbnail->update();
}

void CEMapView::on_zoomChanged(int level)
{
    if (level == int(m_zoom) || level < kZoomMin || level > kZoomMax || !m_currnetmap)
        return;
    // scale() multiplies the present transform, so the factor covers just the difference: going
    // from level 5 to 7 gives the step squared, and going back gives its inverse.
    const double factor = std::pow(kZoomStep, level - m_zoom);
    scale(factor, factor);
    m_zoom = level;
    updateThumbnailScale();
    emit zoomChanged(level);
}

void CEMapView::wheelEvent(QWheelEvent *event)
{
    // One notch is an angle of 120: -120 / 8 = -15, and -15 / 15 = -1, so turning the wheel
    // forward zooms out by one level. Both divisions drop the fraction, so an event of less than
    // 120 does nothing.
    const int steps = (-event->angleDelta().y() / kWheelEighthsPerDegree) / kWheelDegreesPerStep;
    ui->slider->setValue(int(m_zoom) + steps);
    event->accept();
}

void CEMapView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // Guards the division; the thumbnail needs the view's height-to-width ratio to draw its frame.
    if (width() > 0)
        m_Thumbnail->sethwscale(double(height()) / width());
    m_Thumbnail->move(width() - m_Thumbnail->width(), height() - m_Thumbnail->height());
    // Centres again on the kept point, so the same spot of the map stays in the middle at the new
    // size.
    QGraphicsView::centerOn(m_center);
    updateThumbnailScale();
}

// The previews are windows of their own, kept above the others: they go
// with the map page and come back with it, instead of standing over every
// other page.
void CEMapView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    // The list is emptied as it is taken, so the next hide starts a new one.
    const QList<QPointer<CMapPreviewFrame>> away = std::exchange(m_previewsAway, {});
    // A frame may have changed while the page was away. It comes back if it still exists, still
    // holds its slot and is still playing.
    for (const QPointer<CMapPreviewFrame> &frame : away)
        if (frame && m_previewVideoMap.value(frame->wndId()) == frame && frame->windowStatusDisapley())
            frame->show();
}

void CEMapView::hideEvent(QHideEvent *event)
{
    QGraphicsView::hideEvent(event);
    for (CMapPreviewFrame *frame : std::as_const(m_previewVideoMap))
        if (frame->isVisible()) {
            // Hidden frames are not noted, so a preview the user had dismissed stays away when the
            // page returns.
            m_previewsAway << frame;
            frame->hide();
        }
}

bool CEMapView::eventFilter(QObject *watched, QEvent *event)
{
    return QGraphicsView::eventFilter(watched, event);
}

// ===========================================================================
// Edit mode
// ===========================================================================
void CEMapView::onEdit(bool checked)
{
    setEditble(checked);
}

// Switches the scene on show in or out of edit mode, and brings the button's state and text in
// line. Each call with false saves the document, also when edit mode was already off.
void CEMapView::setEditble(bool editable)
{
    // Without a map there is nothing to edit, so the button, which has just toggled itself, is put
    // back.
    if (!m_currentScene) {
        m_btnEdit->setChecked(false);
        m_btnEdit->setText(tr("Enter the edit mode"));
        return;
    }
    const bool leaving = m_bEditable && !editable;
    m_bEditable = editable;
    m_btnEdit->setChecked(editable);
    m_btnEdit->setText(editable ? tr("Cancel the editor") : tr("Enter the edit mode"));
    if (!editable && m_document)
        m_document->save();
    Q_UNUSED(leaving)
    m_currentScene->setEditble(editable);
}

// ===========================================================================
// Previews
// ===========================================================================
QPoint CEMapView::alarmSlotPosition(int slot)
{
    // Fills column after column from the top. With n slots to a column, slot n - 1 is the bottom
    // of the first column and slot n the top of the second.
    return QPoint(CMapPreviewFrame::kWidthPx * (slot / kSlotsPerColumn),
                  CMapPreviewFrame::kHeightPx * (slot % kSlotsPerColumn));
}

// The lowest free slot. 0 also comes back when all are taken, so the caller has to check whether
// slot 0 is occupied.
int CEMapView::getUnuseWndID() const
{
    for (int slot = 0; slot < kPreviewSlots; ++slot)
        if (!m_previewVideoMap.contains(slot))
            return slot;
    return 0;
}

CMapPreviewFrame *CEMapView::findPreviewWnd(const QString &id) const
{
    CMapPreviewFrame *found = nullptr;
    for (CMapPreviewFrame *frame : m_previewVideoMap)
        if (frame->id() == id)
            found = frame;
    return found;
}

// Splits a key such as 12_3 into device 12 and channel 3. Anything but two whole numbers around
// one underscore is refused, and the outputs are then left as they were.
bool CEMapView::GetDeviceIDAndChannelByString(const QString &id, long &deviceId, int &channel)
{
    const QStringList parts = id.split(QLatin1Char('_'));
    if (parts.size() != 2)
        return false;
    bool okDevice = false;
    bool okChannel = false;
    const long device = parts.at(0).toLong(&okDevice);
    const int ch = parts.at(1).toInt(&okChannel);
    if (!okDevice || !okChannel)
        return false;
    deviceId = device;
    channel = ch;
    return true;
}

// Opens a camera's preview, or starts its existing frame again. Each camera has one frame at most,
// found by its id; a preview that is playing and visible is left alone.
void CEMapView::openPreview(const QString &id, PreviewPath path)
{
    long deviceId = 0;
    int channel = 0;
    if (path == PreviewPath::Manual) {
        if (!GetDeviceIDAndChannelByString(id, deviceId, channel))
            return;
    } else {
        // An int of its own, because %d writes an int and a long may be wider. Unlike the strict
        // split above, this reading ignores text after the second number.
        int device = 0;
        if (std::sscanf(id.toLatin1().constData(), "%d_%d", &device, &channel) != 2)
            return;
        deviceId = device;
    }
    CMapPreviewFrame *frame = findPreviewWnd(id);
    if (frame && frame->windowStatusDisapley() && frame->isVisible())
        return;
    // A frame still playing but hidden (dismissed with Escape) keeps its
    // slot and is started again where its slot stands; a stopped one is
    // reused the same way.
    if (!frame) {
        const int slot = getUnuseWndID();
        // Slot 0 being occupied means that every slot is full: its preview is closed to make room
        // for the new one.
        if (slot == 0 && m_previewVideoMap.contains(0))
            closeSlot(0, true);
        frame = new CMapPreviewFrame(nullptr, slot, kAutoCloseNever, id);
        connect(frame, &CMapPreviewFrame::closePreviewID, this, &CEMapView::onPreviewCloseByBtn);
        QMutexLocker lock(&m_mutexPreview);
        m_previewVideoMap.insert(slot, frame);
    }
    // A manual preview is given the point of the user's click, an alarm preview the grid place of
    // its slot, so several alarms do not cover each other.
    if (path == PreviewPath::Manual) {
        frame->show();
        frame->gainDeviceInfo(deviceId, m_ptContext, 0, channel);
    } else {
        frame->gainDeviceInfo(deviceId, alarmSlotPosition(frame->wndId()), 0, channel);
        frame->show();
    }
}

void CEMapView::onStartPreview(QString id)
{
    openPreview(id, PreviewPath::Manual);
}

void CEMapView::onItemDeviceAlarmInfoStatus(QString id, bool)
{
    openPreview(id, PreviewPath::Alarm);
}

// Frees a slot; an empty one is ignored. With stop the frame is closed and deleted at once.
// Without it the frame has stopped itself, and its deletion waits for the event loop.
void CEMapView::closeSlot(int wndId, bool stop)
{
    CMapPreviewFrame *frame = nullptr;
    {
        // The lock covers just the removal from the map; closing the frame happens outside it.
        QMutexLocker lock(&m_mutexPreview);
        frame = m_previewVideoMap.take(wndId);
    }
    if (!frame)
        return;
    if (stop) {
        frame->closeFrame();
        delete frame;
    } else {
        // Its own close button is still on the stack.
        frame->deleteLater();
    }
}

void CEMapView::onPreviewClose(int wndId)
{
    closeSlot(wndId, true);
}

void CEMapView::onPreviewClose(QString id)
{
    for (auto it = m_previewVideoMap.cbegin(); it != m_previewVideoMap.cend(); ++it) {
        if (it.value()->id() == id) {
            // The iterator is invalid once the slot is gone, hence the return right after.
            closeSlot(it.key(), true);
            return;
        }
    }
}

void CEMapView::closePreviewsOf(long deviceId)
{
    // Works on a copy of the slot numbers, because closeSlot takes entries out of the map during
    // the loop.
    const QList<int> slotIds = m_previewVideoMap.keys();
    for (int slot : slotIds) {
        long device = 0;
        int channel = 0;
        const CMapPreviewFrame *frame = m_previewVideoMap.value(slot);
        if (frame && GetDeviceIDAndChannelByString(frame->id(), device, channel) && device == deviceId)
            closeSlot(slot, true);
    }
}

void CEMapView::onPreviewCloseByBtn(int wndId)
{
    // The frame's own close button has stopped it already.
    closeSlot(wndId, false);
}

void CEMapView::onRightALLClose()
{
    // Copied for the same reason as in closePreviewsOf.
    const QList<int> slotIds = m_previewVideoMap.keys();
    for (int slot : slotIds)
        closeSlot(slot, true);
}

// ===========================================================================
// Alarms
// ===========================================================================
void CEMapView::on_emapAlarm(const QString &id, int alarmType, int status, int vendor, bool show)
{
    // Status 1 starts an alarm and 0 ends one. Both are ignored during edit mode, so an alarm
    // cannot switch the map under someone who is editing it.
    if (id.isEmpty() || m_bEditable || alarmType == -1)
        return;
    // The map on show is asked first. holder is the scene the item belongs to, whose alarm count
    // changes below.
    CMapScene *holder = m_currentScene;
    CMapLabelItem *item = m_currentScene ? labelOf(m_currentScene->item(id)) : nullptr;
    if (!item)
        holder = nullptr;
    if (!item && status == 0) {
        // The end reaches the camera wherever it is placed, shown or not.
        for (auto it = m_scenes.cbegin(); it != m_scenes.cend() && !item; ++it) {
            item = it.value()->hasItem(id) ? labelOf(it.value()->item(id)) : nullptr;
            holder = item ? it.value() : nullptr;
        }
    } else if (!item && status == 1 && (!m_currentScene || m_currentScene->alarmCount() <= 0)) {
        // Maps in the order of their ids as text; one lookup per map.
        for (auto it = m_scenes.cbegin(); it != m_scenes.cend(); ++it) {
            // Reached when the map on show has no alarm running; a running one is not switched
            // away from.
            item = it.value()->hasItem(id) ? labelOf(it.value()->item(id)) : nullptr;
            if (item) {
                holder = it.value();
                // switchMapScene rather than setMapScene, so the previews of earlier alarms stay
                // open.
                switchMapScene(it.key(), item->pos());
                break;
            }
        }
    }
    // The camera is on no map, or its alarm began on another map while the one on show has alarms
    // of its own.
    if (!item || !holder)
        return;
    if (status == 1) {
        item->start(0);
        holder->setAlarmCount(holder->alarmCount() + 1);
        const QPoint at = item->pos().toPoint();
        centerOn(at.x(), at.y());
        // A preview needs the page to be visible, the caller's wish and one of the listed vendors;
        // the blinking label and the centring do not.
        if (isVisible() && show && previewsOnAlarm(vendor)) {
            m_ptContext = at;
            onItemDeviceAlarmInfoStatus(id, true);
        }
    } else if (status == 0) {
        item->stop(1);
        // Kept at zero or above: an end that arrives without a counted start leaves 0 at 0. A
        // negative count would swallow later starts.
        holder->setAlarmCount(std::max(0, holder->alarmCount() - 1));
    }
}

// ===========================================================================
// Drag and drop
// ===========================================================================
void CEMapView::dragEnterEvent(QDragEnterEvent *event)
{
    QGraphicsView::dragEnterEvent(event);
}

void CEMapView::dropEvent(QDropEvent *event)
{
    if (!m_bEditable) {
        FancyMessageBox::showMessage(tr("Not edit mode are not allowed to drag and drop the device"));
        return;
    }
    const QMimeData *data = event->mimeData();
    if (!data)
        return;
    // From view to scene units, so the camera lands under the cursor at any zoom and scroll
    // position.
    const QPoint at = mapToScene(event->position().toPoint()).toPoint();
    if (data->hasFormat(QLatin1String(kIdFormat))) {
        const QString key = LocalText::fromLocal8(data->data(QLatin1String(kIdFormat)));
        long device = 0;
        int channel = 0;
        if (!GetDeviceIDAndChannelByString(key, device, channel)) {
            qWarning() << "map drop without a channel key:" << key;
        } else if (anySceneHas(key)) {
            FancyMessageBox::showMessage(tr("Channel has been placed!"));
        } else {
            TiXmlElement *camera = CMapDocument::newCamera(key);
            // On success the scene has taken over the element. If it refuses, or if no map is on
            // show, the element is still ours and is deleted below.
            if (m_currentScene && m_currentScene->setMapitem(camera, at.x(), at.y())) {
                emit mapChanged();
                emit addItem(m_currentScene->id(), key, at);
            } else {
                delete camera;
            }
        }
    }
    // Reported as ignored, so the source of the drag does not treat the drop as a move and remove
    // its own entry.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// ===========================================================================
// Mouse and context menu
// ===========================================================================
void CEMapView::mousePressEvent(QMouseEvent *event)
{
    // Kept for onMouseDoubleEvent, which has to know where a preview is to open.
    m_start = event->position().toPoint();
    QGraphicsView::mousePressEvent(event);
}

void CEMapView::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
    // Where the hand drag left the map: the centre of what is on show.
    if (m_currentScene && event->button() == Qt::LeftButton) {
        // The hand drag moves the scroll bars without going through centerOn. If the centre were
        // not read back, the next pan or resize would jump to where the map was before the drag.
        m_center = mapToScene(viewport()->rect().center()).toPoint();
        m_Thumbnail->translate(m_center);
        m_Thumbnail->update();
    }
    if (event->button() == Qt::RightButton && m_currentScene) {
        // Stored in view units; onMapAdded turns it into scene units.
        m_ptContext = event->position().toPoint();
        showContextMenu(event->globalPosition().toPoint());
    }
}

// Edit mode offers adding a map and nothing else. Otherwise Preview is left out while the current
// camera is already playing.
QList<QAction *> CEMapView::contextActions() const
{
    QList<QAction *> actions{m_actionAddMap};
    if (!m_bEditable) {
        const CMapPreviewFrame *frame = findPreviewWnd(m_strCurID);
        if (!frame || !frame->windowStatusDisapley())
            actions << m_actionPreview;
        actions << m_actionCloseVideo << m_actionCloseAll;
    }
    return actions;
}

void CEMapView::showContextMenu(const QPoint &globalPos)
{
    const QList<QAction *> shown = contextActions();
    for (QAction *action : m_menu->actions())
        action->setVisible(shown.contains(action));
    // Returns at once, and the choice arrives later in onMenuTriggered, which relies on m_strCurID
    // and m_ptContext still being set.
    m_menu->popup(globalPos);
}

void CEMapView::onMenuTriggered(QAction *action)
{
    if (action == m_actionAddMap)
        onAddMap();
    else if (action == m_actionPreview)
        onStartPreview(m_strCurID);
    else if (action == m_actionCloseVideo)
        onPreviewClose(m_strCurID);
    else if (action == m_actionCloseAll)
        onRightALLClose();
}

// The picture is chosen first, and cancelling that ends the whole step. The name dialog then lives
// for the length of exec(), and its OK reaches onMapAdded while it is still open.
void CEMapView::onAddMap()
{
    const QString file = CEditMapSources::browsePicture(this);
    if (file.isEmpty())
        return;
    CEditMapSources dialog(this);
    dialog.setFile(file);
    connect(&dialog, &CEditMapSources::addMap, this, &CEMapView::onMapAdded);
    dialog.exec();
}

void CEMapView::onMapAdded(QString fileName, QString mapName)
{
    if (!m_currentScene)
        return;
    // Passes the request on with the id of the map on show as the parent, and the place of the
    // right click as the new map's position. The view adds nothing itself here.
    emit addMap(m_currentScene->id(), fileName, mapName, mapToScene(m_ptContext).toPoint());
}

void CEMapView::onItemDeviceInfo(QString id, QPoint)
{
    // The camera that the context menu's preview and close actions will act on.
    m_strCurID = id;
}

void CEMapView::onMouseDoubleEvent(QString id, QPoint)
{
    // Double clicks open no preview during edit mode.
    if (m_bEditable)
        return;
    m_strCurID = id;
    // The press that began the double click gives the place of the preview.
    m_ptContext = m_start;
    openPreview(id, PreviewPath::Manual);
}
