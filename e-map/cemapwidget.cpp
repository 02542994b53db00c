/*
 * Ties a tree of maps and cameras, a tree of channels and the map view to one map document of the
 * current user. The document's XML is the source: initMap loads it, parsermapsources hands its
 * maps element to the view and rebuilds the tree rows from it. Scenes and _mapInfo point into that
 * XML, so both have to let go before a load. Edits made in the view come back as signals that
 * change the tree or save the document, while removals started here are saved once and followed by
 * a full reload. Gateway events about alarms and devices are turned into channel keys and passed
 * on to the view.
 */
#include "cemapwidget.h"
#include "ui_cemapwidget.h"

#include "cemapview.h"
#include "ceditmapsources.h"
#include "cmapdocument.h"
#include "mymimedata.h"

#include "core/alarmphase.h"
#include "core/cgloballogic.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/privatefile.h"
#include "devices/cdevicetreeview.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "shell/cstylemanager.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <cstdio>
#include <tinyxml.h>

namespace {

// onChannelDraged accepts drags of these two tree kinds and ignores others; both trees of this
// page are built with the first.
constexpr int kTreeKindRealPlay = 0;
constexpr int kTreeKindRecordPlan = 9;
// A removed device without a login is cleared by trying this many channels, so the keys of
// channels 0 to 63.
constexpr int kChannelsWhenLoggedOut = 64;
// Format name under which the dragged channel key is stored in the mime data.
const char *const kIdFormat = "id";

// A function-local static, so it is built on first use. It is returned by reference because
// setDragRunner assigns through it; as long as it is empty, onChannelDraged runs the real drag.
CEMapWidget::DragRunner &dragRunner()
{
    static CEMapWidget::DragRunner runner;
    return runner;
}

// The relative path has to begin with a slash, since it is joined to the style folder without a
// separator.
QIcon skinIcon(const char *relative)
{
    return QIcon(CStyleManager::styleDir() + QLatin1String(relative));
}

QString deviceName(long deviceId)
{
    Kestrin_DeviceInfo info;
    CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info);
    return LocalText::readField(info.name);
}

// Keys count channels from 0, labels from 1: "12_0" reads as device 12, channel 0 and shows as the
// device's name followed by ":1". Numbers that sscanf cannot read stay 0.
QString cameraText(const QString &key)
{
    int device = 0;
    int channel = 0;
    std::sscanf(key.toLatin1().constData(), "%d_%d", &device, &channel);
    return QStringLiteral("%1:%2").arg(deviceName(device)).arg(channel + 1);
}

// onViewItemLClicked reads these two roles back as unsigned numbers to centre the view on the
// row's item.
void setPosRoles(QStandardItem *row, const CMapDocument::MapPos &pos)
{
    row->setData(pos.x, MyDataRolePosX);
    row->setData(pos.y, MyDataRolePosY);
}

} // namespace

// The runner is shared by all instances of the page, not kept per widget.
void CEMapWidget::setDragRunner(DragRunner runner)
{
    dragRunner() = std::move(runner);
}

// The order matters: the model, document and view must exist before onUpdateMap fills them, and
// the gateway's signals are connected after that first load, so their handlers do not run against
// a page still being built.
CEMapWidget::CEMapWidget(QWidget *parent)
    : CDropWidget(parent)
    , ui(new Ui::CEMapWidget)
{
    setObjectName(QStringLiteral("MainWidget_CEMapWidget"));
    m_mapIcon = skinIcon("/icons/map.png");
    m_cameraIcon = skinIcon("/icons/IPC_Connected.png");
    m_deviceIcon = skinIcon("/icons/DVR_Connected.png");
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("CEMapWidget"));
    m_bDragingItem = false;

    CModelManager *models = CModelManager::Instance();
    m_channelTreeView = new CDeviceTreeView(ui->tabWidget, kTreeKindRealPlay);
    m_channelTreeView->header()->hide();
    m_channelTreeView->setModel(models->getModel(ModelType_DeviceTreeNormal));
    m_channelTreeView->setItemDelegate(new CDeviceTreeDelegate(m_channelTreeView, m_channelTreeView));
    m_channelTreeView->expandAll();

    m_mapTreeView = new CDeviceTreeView(ui->tabWidget, kTreeKindRealPlay);
    m_mapTreeView->header()->hide();
    m_mapTreeView->setModel(mapModel());
    m_mapTreeView->setItemDelegate(new CDeviceTreeDelegate(m_mapTreeView, m_mapTreeView));

    ui->tabWidget->addTab(m_mapTreeView, tr("Maps"));
    ui->tabWidget->addTab(m_channelTreeView, tr("All Channels"));
    ui->tabWidget->setFixedWidth(int(kTreeWidthPx * CMainIni::GetGuiScale()));

    // Both actions belong to the page, not to the menu. QMenu::clear deletes actions the menu
    // owns, so these survive being taken out and added again at each opening.
    m_actionRemove = new QAction(tr("Remove"), this);
    m_actionAddMap = new QAction(tr("Add Map"), this);
    connect(m_actionRemove, &QAction::triggered, this, &CEMapWidget::onRemove);
    connect(m_actionAddMap, &QAction::triggered, this, &CEMapWidget::onAddMap);
    m_treeMenu = new QMenu(this);

    m_document = new CMapDocument(this);
    _mapView = new CEMapView(false, this);
    _mapView->setDocument(m_document);
    ui->gridLayout->addWidget(_mapView, 0, 1, 2, 1);

    connect(m_mapTreeView, &CDeviceTreeView::leftClicked, this, &CEMapWidget::onViewItemLClicked);
    connect(m_mapTreeView, &CDeviceTreeView::rightClicked, this, &CEMapWidget::onViewItemRClicked);
    connect(m_mapTreeView, &CDeviceTreeView::triggerBackContext, this, &CEMapWidget::onTriggerTreeBackContex);
    connect(_mapView, &CEMapView::itemDoubleClicked, this, &CEMapWidget::onViewItemDoubleClicked);
    connect(_mapView, &CEMapView::itemRemove, this, &CEMapWidget::onItemRemove);
    // onMapAdded has two overloads. The view sends the parent and position too and needs the
    // four-argument one; the dialog in onAddMap uses the shorter.
    connect(_mapView, &CEMapView::addMap, this,
            qOverload<QString, QString, QString, QPoint>(&CEMapWidget::onMapAdded));
    connect(_mapView, &CEMapView::addItem, this, &CEMapWidget::onItemAdded);
    connect(_mapView, &CEMapView::mapChanged, this, &CEMapWidget::onMapChanged);
    connect(m_channelTreeView, &CDeviceTreeView::leftClicked, this, &CEMapWidget::onChannelItemLClicked);
    // Either button records the row, because onChannelDraged takes the dragged channel from the
    // recorded row and not from its arguments.
    connect(m_channelTreeView, &CDeviceTreeView::rightClicked, this, &CEMapWidget::onChannelItemLClicked);
    connect(m_channelTreeView, &CDeviceTreeView::dragStart, this, &CEMapWidget::onChannelDraged);

    // Read once and kept, so the settings are later written to the same folder they are read from
    // below.
    m_userFolder = CMainIni::userDir(CMapDocument::currentUserName());
    onUpdateMap(CMapDocument::documentPath(CMapDocument::currentUserName()));
    m_mapTreeView->expandAll();

    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::alarmInfo, this, &CEMapWidget::onEmapAlarm);
    connect(gateway, &CGlobalLogic::updateDeviceInfo, this, &CEMapWidget::onUpdateDeviceInfo);
    connect(gateway, &CGlobalLogic::deviceRemoved, this, &CEMapWidget::onDeviceRemoved);

    PrivateFile::makeFolder(m_document->pictureFolder());

    const CIniFile settings(userFolder() + QLatin1String("/config.ini"));
    // Previews on alarm are on for a user who has no stored choice.
    ui->checkBoxShowPriviewWhenAlarm->setChecked(settings.boolValue(QLatin1String(kShowPreviewKey), true));
    // Connected after the box is set, so restoring the stored state does not write the settings
    // file again.
    connect(ui->checkBoxShowPriviewWhenAlarm, &QCheckBox::stateChanged, this,
            &CEMapWidget::onShowPriviewCheckStateChanged);
}

// View and document are both children of this widget. Leaving them to Qt's child cleanup would not
// guarantee that the view goes first, hence the explicit delete.
CEMapWidget::~CEMapWidget()
{
    // The view's scenes point into the document; they go first.
    delete _mapView;
    _mapView = nullptr;
    delete ui;
}

QString CEMapWidget::userFolder() const
{
    return m_userFolder;
}

// The rows live in the model manager's model, so clearing it here empties it for whoever else
// shows it.
QStandardItemModel *CEMapWidget::mapModel() const
{
    return CModelManager::Instance()->getModel(ModelType_EMap);
}

bool CEMapWidget::showPreviewWhenAlarm() const
{
    return ui->checkBoxShowPriviewWhenAlarm->isChecked();
}

void CEMapWidget::closeAllPopWidget()
{
    _mapView->onRightALLClose();
}

// ===========================================================================
// Loading and the tree
// ===========================================================================
void CEMapWidget::onUpdateMap(QString path)
{
    initMap(path);
}

// Drops what refers to the old content: the row index, the rows themselves and the pointer into
// the XML that the next load frees.
void CEMapWidget::clean()
{
    m_firstLevelRows.clear();
    mapModel()->clear();
    _mapInfo = nullptr;
}

// Reloads the page from a file: remember the shown map, detach the view, clear the tree, load,
// rebuild, then return to the remembered map. Changes that were not saved before this call are
// lost, which is why onRemove and onDeviceRemoved save first.
void CEMapWidget::initMap(const QString &path)
{
    // The view keeps showing the same map at the same place after a reload.
    const QString shownId = _mapView->currentMapId();
    const QPoint shownCenter = _mapView->centerPoint();
    // The scenes point into the tree the load frees: they go first.
    _mapView->initView(nullptr);
    clean();
    // After a failed load the tree stays empty and the view stays without maps, since both were
    // cleared before the attempt.
    if (!m_document->load(path))
        return;
    parsermapsources();
    if (!shownId.isEmpty())
        _mapView->switchMapScene(shownId, shownCenter);
}

// IDRole is what the searches compare, and the text "Map" in NodeTypeRole makes a click open the
// row's own map. The name and position roles of a map below another map are added by the caller.
QStandardItem *CEMapWidget::newMapRow(const QString &name, const QString &id) const
{
    auto *row = new QStandardItem(m_mapIcon, name);
    row->setEditable(false);
    row->setData(id, IDRole);
    row->setData(QStringLiteral("Map"), NodeTypeRole);
    return row;
}

QStandardItem *CEMapWidget::newCameraRow(const QString &key, const QPoint &pos) const
{
    auto *row = new QStandardItem(m_cameraIcon, cameraText(key));
    row->setEditable(false);
    row->setData(key, IDRole);
    row->setData(QStringLiteral("Camera"), NodeTypeRole);
    // The roles hold unsigned numbers, so negative coordinates are clamped first: a drop at (-5,
    // 30) is stored as 0 and 30, where a bare cast would turn -5 into a number above four billion.
    row->setData(uint(qMax(0, pos.x())), MyDataRolePosX);
    row->setData(uint(qMax(0, pos.y())), MyDataRolePosY);
    return row;
}

// The row must already be in the model, because a detached item has no valid index. A key maps to
// a list since the same camera can stand on several maps, and persistent indexes follow their rows
// when others are inserted or removed.
void CEMapWidget::indexFirstLevel(QStandardItem *row)
{
    m_firstLevelRows[row->data(IDRole).toString()] << QPersistentModelIndex(row->index());
}

void CEMapWidget::parsermapsources()
{
    // Null when the document has no maps element; the view then gets null and the tree stays
    // empty.
    _mapInfo = m_document->mapsElement();
    _mapView->initView(_mapInfo);
    m_firstLevelRows.clear();
    mapModel()->clear();
    if (!_mapInfo)
        return;
    for (TiXmlElement *map = _mapInfo->FirstChildElement("Map"); map; map = map->NextSiblingElement("Map")) {
        // Rows and scenes are found by id, so a map without one gets no row.
        if (!map->Attribute("id"))
            continue;
        QStandardItem *top = newMapRow(CMapDocument::attribute(map, "name"), CMapDocument::attribute(map, "id"));
        // Filled before it joins the model: the tree then takes each map in
        // one insertion instead of one per row.
        parserMap(map, top);
        mapModel()->appendRow(top);
        // Runs after appendRow, when the children have valid indexes. Direct children of top-level
        // maps are indexed, deeper rows are not.
        for (int r = 0; r < top->rowCount(); ++r)
            indexFirstLevel(top->child(r));
    }
}

// Calls itself for nested maps, so the rows mirror the XML. A child without an id is skipped
// together with everything below it.
void CEMapWidget::parserMap(TiXmlElement *map, QStandardItem *parent)
{
    for (TiXmlElement *child = map->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (!child->Attribute("id"))
            continue;
        const QString tag = QString::fromLatin1(child->Value());
        const QString id = CMapDocument::attribute(child, "id");
        auto *row = new QStandardItem;
        row->setEditable(false);
        // The id is the fallback label: maps replace it with their name and cameras with device
        // name and channel, while devices and unknown tags keep it.
        QString text = id;
        if (tag == QLatin1String("Map")) {
            text = CMapDocument::attribute(child, "name");
            row->setIcon(m_mapIcon);
            // This role receives the map's name, as it does in onMapAdded.
            row->setData(text, MyDataRoleFileName);
            parserMap(child, row);
        } else if (tag == QLatin1String("Camera")) {
            text = cameraText(id);
            row->setIcon(m_cameraIcon);
        } else if (tag == QLatin1String("Device")) {
            row->setIcon(m_deviceIcon);
        }
        parent->appendRow(row);
        row->setText(text);
        row->setData(tag, NodeTypeRole);
        row->setData(id, IDRole);
        setPosRoles(row, CMapDocument::readPos(child));
    }
}

// Looks for the shown map among the top-level rows. On a match it updates m_currentSenceIndex and
// moves the tree's current row; otherwise it returns false and leaves the earlier index in place.
bool CEMapWidget::getCurrentSenceModelIndex()
{
    const QString current = _mapView->currentMapId();
    if (current.isEmpty())
        return false;
    QStandardItemModel *model = mapModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStandardItem *top = model->item(r);
        if (top->data(IDRole).toString() == current) {
            m_currentSenceIndex = top->index();
            m_mapTreeView->currentIndexChanged(top->index());
            return true;
        }
    }
    return false;
}

// Removes at most one row per parent. The return ends just the current level, so the callers go on
// with their next rows: a camera placed on two maps loses its row under both.
void CEMapWidget::removeChildItem(QStandardItem *parent, const QString &id)
{
    for (int r = 0; r < parent->rowCount(); ++r) {
        QStandardItem *child = parent->child(r);
        if (child->data(IDRole).toString() == id) {
            parent->removeRow(r);
            return;
        }
        removeChildItem(child, id);
    }
}

// While m_deferSave is set, a request is merely noted. Whoever set the flag saves once afterwards,
// so removing many items costs one write instead of one per item.
void CEMapWidget::saveDocument()
{
    if (m_deferSave) {
        m_saveDeferred = true;
        return;
    }
    m_document->save();
}

// ===========================================================================
// Tree actions
// ===========================================================================
void CEMapWidget::onViewItemLClicked(QModelIndex index)
{
    // Set for an invalid index too, which leaves nothing selected for onRemove.
    m_currentItemIndex = index;
    if (index.data(NodeTypeRole).toString() == QLatin1String("Map")) {
        _mapView->setMapScene(index.data(IDRole).toString());
        m_currentSenceIndex = index;
    } else if (index.isValid()) {
        // A row that is not a map belongs to the map above it. That map is shown first, because
        // the stored position is a point on it.
        _mapView->setMapScene(index.parent().data(IDRole).toString());
        _mapView->centerOn(index.data(MyDataRolePosX).toUInt(), index.data(MyDataRolePosY).toUInt());
    }
}

void CEMapWidget::onViewItemRClicked(QModelIndex index)
{
    // Selects the row first, so that Remove, chosen later from the menu, acts on the row under the
    // mouse.
    onViewItemLClicked(index);
    m_treeMenu->clear();
    m_treeMenu->addAction(m_actionRemove);
    m_treeMenu->addAction(m_actionAddMap);
    m_treeMenu->popup(QCursor::pos());
}

void CEMapWidget::onTriggerTreeBackContex()
{
    // A click on the background has no row, so Remove is not offered.
    m_treeMenu->clear();
    m_treeMenu->addAction(m_actionAddMap);
    m_treeMenu->popup(QCursor::pos());
}

// Shows the map, then looks for its row in the top two levels. The first match in tree order wins:
// if map A contains a link to B and stands before B, the link row under A becomes current.
void CEMapWidget::onViewItemDoubleClicked(QString id)
{
    _mapView->setMapScene(id);
    QStandardItemModel *model = mapModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStandardItem *top = model->item(r);
        QStandardItem *match = top->data(IDRole).toString() == id ? top : nullptr;
        for (int c = 0; !match && c < top->rowCount(); ++c)
            if (top->child(c)->data(IDRole).toString() == id)
                match = top->child(c);
        if (match) {
            m_mapTreeView->currentIndexChanged(match->index());
            return;
        }
    }
}

void CEMapWidget::onRemove()
{
    if (!m_currentItemIndex.isValid())
        return;
    // Copied before the removal, which may delete the row this index refers to.
    const QString id = m_currentItemIndex.data(IDRole).toString();
    {
        // The guard's scope ends before the save below, so the flag is back to its old value by
        // then, whichever branch ran.
        QScopedValueRollback<bool> batch(m_deferSave, true);
        if (!m_currentItemIndex.parent().isValid()) {
            _mapView->removeScene(id);
        } else {
            // Moved to the parent before the item goes, so the index does not stay on a row about
            // to be removed.
            m_currentItemIndex = m_currentItemIndex.parent();
            _mapView->removeItem(id);
        }
    }
    // The save has to come before initMap, which reads the file again and would otherwise bring
    // the removed entry back.
    if (m_saveDeferred) {
        m_saveDeferred = false;
        m_document->save();
    }
    initMap(m_document->path());
}

void CEMapWidget::onItemRemove(QString id)
{
    // Starting at the invisible root includes the top-level rows in the search.
    removeChildItem(mapModel()->invisibleRootItem(), id);
    saveDocument();
}

void CEMapWidget::onMapChanged()
{
    saveDocument();
}

// ===========================================================================
// Adding maps and cameras
// ===========================================================================
void CEMapWidget::onAddMap()
{
    const QString file = CEditMapSources::browsePicture(this);
    if (file.isEmpty())
        return;
    CEditMapSources dialog(this);
    dialog.setFile(file);
    connect(&dialog, &CEditMapSources::addMap, this, qOverload<QString, QString>(&CEMapWidget::onMapAdded));
    // Refusals travel from the document through this page's own signal to the dialog. The dialog
    // lives on the stack, so both connections end with it.
    connect(this, &CEMapWidget::setAddMapResult, &dialog, &CEditMapSources::onSetAddMapResult);
    dialog.exec();
}

void CEMapWidget::onMapAdded(QString fileName, QString mapName)
{
    // An empty parent id stands for a new top-level map.
    onMapAdded(QString(), fileName, mapName, QPoint(0, 0));
}

void CEMapWidget::onMapAdded(QString parentId, QString fileName, QString mapName, QPoint pos)
{
    // The document reports its refusals to the dialog through the page.
    TiXmlElement *map = nullptr;
    TiXmlElement *parentMap = nullptr;
    const QMetaObject::Connection relay =
        connect(m_document, &CMapDocument::setAddMapResult, this, &CEMapWidget::setAddMapResult);
    const QMetaObject::Connection added =
        connect(m_document, &CMapDocument::mapAdded, this, [&map, &parentMap](TiXmlElement *m, TiXmlElement *p) {
            map = m;
            parentMap = p;
        });
    // The new element and its parent arrive through the mapAdded signal during this call; the
    // return value tells only whether it worked.
    const CMapDocument::AddMapOutcome outcome = m_document->addMap(parentId, fileName, mapName, pos);
    disconnect(relay);
    // The lambda writes to local variables by reference, so it must not stay connected after this
    // method returns.
    disconnect(added);
    if (outcome != CMapDocument::MapAdded || !map)
        return;
    const QString id = CMapDocument::attribute(map, "id");
    // A top-level map gets its scene; below a map, the parent's scene reads
    // its element again, which shows the link item and sets up the new
    // map's scene.
    _mapView->setMapScene(parentMap ? parentMap : map, false, false);
    QStandardItem *row = newMapRow(mapName, id);
    if (!parentId.isEmpty()) {
        QStandardItem *parent = mapModel()->itemFromIndex(m_currentSenceIndex);
        if (!parent) {
            // The row has not joined the model and has no owner, so it is freed here.
            delete row;
            return;
        }
        row->setData(mapName, MyDataRoleFileName);
        setPosRoles(row, CMapDocument::readPos(map));
        parent->appendRow(row);
        // A top-level item has no parent(), so this limits the index to the same rows that
        // parsermapsources enters.
        if (!parent->parent())
            indexFirstLevel(row);
    } else {
        mapModel()->appendRow(row);
    }
    m_mapTreeView->currentIndexChanged(row->index());
}

// Adds the row for a dropped camera under the current map; the map id sent by the view is not
// used.
void CEMapWidget::onItemAdded(QString, QString channelKey, QPoint pos)
{
    // Called first for its side effect on m_currentSenceIndex. If the shown map has no top-level
    // row, an index that is still valid from before is used instead.
    const bool found = getCurrentSenceModelIndex();
    if (!m_currentSenceIndex.isValid() && !found)
        return;
    QStandardItem *parent = mapModel()->itemFromIndex(m_currentSenceIndex);
    if (!parent)
        return;
    QStandardItem *row = newCameraRow(channelKey, pos);
    parent->appendRow(row);
    if (!parent->parent())
        indexFirstLevel(row);
}

// ===========================================================================
// Channel drags
// ===========================================================================
void CEMapWidget::onChannelItemLClicked(QModelIndex index)
{
    m_currentChannelIndex = index;
}

void CEMapWidget::onChannelDraged(long, int, int treeType)
{
    if (treeType != kTreeKindRealPlay && treeType != kTreeKindRecordPlan)
        return;
    // Stays set while the drag runs its own event loop, so alarms arriving in the meantime are
    // ignored by onEmapAlarm. It is reset on each return path.
    QScopedValueRollback<bool> dragging(m_bDragingItem, true);
    if (!m_currentChannelIndex.isValid())
        return;
    const QModelIndex row = m_currentChannelIndex;
    long deviceId = 0;
    int channel = 0;
    const int nodeType = row.data(NodeTypeRole).toInt();
    // The roles differ by row type: a channel row keeps the device id in CommandRole and the
    // channel in NIDRole, whereas a device row keeps its own id in NIDRole.
    if (nodeType == NodeType_Channel) {
        deviceId = long(row.data(CommandRole).toLongLong());
        channel = row.data(NIDRole).toInt();
    } else if (nodeType == NodeType_Device && row.data(NodeSubTypeRole).toInt() == 1) {
        // A device row of subtype 1 can be dragged itself and stands for its channel 0.
        deviceId = long(row.data(NIDRole).toLongLong());
        channel = 0;
    } else {
        return;
    }
    auto *payload = new MyMimeData;
    payload->setData(QLatin1String(kIdFormat), LocalText::toLocal8(CMapDocument::channelKey(deviceId, channel)));
    auto *drag = new QDrag(this);
    drag->setMimeData(payload);
    // A runner replaces exec, so the drag manager never takes over the drag and it has to be
    // deleted here.
    if (dragRunner()) {
        dragRunner()(drag);
        drag->deleteLater();
    } else {
        // The drag manager deletes the drag once it has ended.
        drag->exec(Qt::MoveAction);
    }
}

// ===========================================================================
// Gateway events
// ===========================================================================
void CEMapWidget::onEmapAlarm(Kestrin_LogInfo info)
{
    // Alarms during a drag are dropped, not queued.
    if (m_bDragingItem)
        return;
    Kestrin_DeviceInfo device;
    // A negative result means the device could not be looked up, and the alarm is ignored.
    if (CGlobalLogic::Instance()->getDeviceInfo(info.lDevID, &device) < 0)
        return;
    const QString key = CMapDocument::channelKey(info.lDevID, info.nChannel);
    // 1: the alarm starts, 0: it ends; a word that says neither changes nothing.
    const int status = AlarmPhase::starts(info) ? 1 : AlarmPhase::ends(info) ? 0 : -1;
    _mapView->on_emapAlarm(key, info.subType, status, device.vendorType, showPreviewWhenAlarm());
}

// Renames a device's cameras with one hash lookup per channel instead of a walk over the tree.
// Labels match cameraText: channel 2 of a device called "Gate" becomes "Gate:3".
void CEMapWidget::onUpdateDeviceInfo(Kestrin_DeviceInfo device)
{
    const int channels = device.channelCount();
    const QString name = LocalText::readField(device.name);
    for (int k = 0; k < channels; ++k) {
        const QString key = CMapDocument::channelKey(device.ID, k);
        const auto found = m_firstLevelRows.constFind(key);
        if (found == m_firstLevelRows.constEnd())
            continue;
        const QString text = QStringLiteral("%1:%2").arg(name).arg(k + 1);
        bool renamed = false;
        for (const QPersistentModelIndex &index : *found) {
            // A persistent index turns invalid when its row is removed, and itemFromIndex then
            // gives null. The id is compared again so that no other row is renamed.
            if (QStandardItem *row = mapModel()->itemFromIndex(index); row && row->data(IDRole).toString() == key) {
                row->setText(text);
                renamed = true;
            }
        }
        // One update per key is enough, however many rows were renamed.
        if (renamed)
            _mapView->updateItem(key, text);
    }
}

void CEMapWidget::onDeviceRemoved(Kestrin_DeviceInfo device)
{
    // Forgotten first, because the removals and the reload below delete the rows it could refer
    // to.
    m_currentItemIndex = QPersistentModelIndex();
    _mapView->closePreviewsOf(device.ID);
    // Without a login the device's own channel count is not used; keys that are on no map are
    // tried as well.
    const int channels = device.loginHandle <= 0 ? kChannelsWhenLoggedOut : device.channelCount();
    {
        QScopedValueRollback<bool> batch(m_deferSave, true);
        for (int k = 0; k < channels; ++k)
            _mapView->removeItem(CMapDocument::channelKey(device.ID, k));
    }
    // One write for all channels, made before the reload reads the file.
    if (m_saveDeferred) {
        m_saveDeferred = false;
        m_document->save();
    }
    initMap(m_document->path());
}

// Unchecked is 0 in Qt, so other states count as on. Alarms ask the check box itself; the file
// matters when the page is next built.
void CEMapWidget::onShowPriviewCheckStateChanged(int state)
{
    CIniFile settings(userFolder() + QLatin1String("/config.ini"));
    settings.setValue(QLatin1String(kShowPreviewKey), state != 0);
    settings.sync();
}
