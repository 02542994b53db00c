/*
 * Shows one scheme as decoder items on the wall and lets decoders be dropped in from the device
 * tree. Each item is tied to a DECODER_WND owned by the scheme, so the scene deletes items freely
 * but deletes a window only when its decoder is removed. m_decItemMap finds an item by device id,
 * for colouring it and for refusing a second drop. The drag handlers work in sequence: entering
 * sets bAccept, moving answers by it, and dropping checks every row again.
 */
#include "qtvwallscene.h"

#include "cdecoderitem.h"
#include "cxmldecoderpreprogrammanager.h"
#include "dragrows.h"
#include "devices/devicemodelroles.h"
#include "kestrinclient.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>

namespace {

constexpr const char *kItemModelData = "application/x-qabstractitemmodeldatalist";
constexpr int kDecoderTree = 2; // the tree model the decoder tree shows

QList<QMap<int, QVariant>> draggedItems(const QMimeData *data)
{
    return DragRows::read(data);
}

bool isDecoder(const QMap<int, QVariant> &roles)
{
    return roles.value(DeviceTypeRole).toInt() == DeviceType_HVR;
}

} // namespace

QTVWallScene::QTVWallScene(QObject *parent) : QGraphicsScene(parent)
{
    setBackgroundBrush(QBrush(CStyleManager::color(35), Qt::SolidPattern));
}

QStringList QTVWallScene::mimeTypes() const
{
    return {QString::fromLatin1(kItemModelData)};
}

void QTVWallScene::setEditable(bool editable)
{
    // Kept as well as passed on, because initScene gives it to items made later and dropEvent
    // checks it.
    bEdiable = editable;
    for (CDecoderItem *item : std::as_const(m_decItemMap))
        item->setEditable(editable);
}

void QTVWallScene::addDecoderItem(CDecoderItem *item, long decId)
{
    addItem(item);
    // A second item for the same device id replaces the first in the map, though both stay in the
    // scene.
    m_decItemMap.insert(decId, item);
    connect(item, &CDecoderItem::doubleClicked, this, &QTVWallScene::doubleClicked);
    connect(item, &CDecoderItem::rightClicked, this, &QTVWallScene::rightClicked);
}

void QTVWallScene::initScene(PREPROGRAM *p)
{
    if (!p)
        return;
    // Old items go before the new scheme is taken over. The scheme is only pointed to, so
    // forgetScheme has to be called before it is deleted.
    clear();
    m_preprogram = p;
    for (DECODER_WND *w : std::as_const(p->wnd)) {
        auto *item = new CDecoderItem;
        item->initItem(w);
        // Shown in the mode the wall is in, so a scheme opened while editing
        // can be edited at once.
        item->setEditable(bEdiable);
        addDecoderItem(item, w->lDeviceID);
    }
}

void QTVWallScene::forgetScheme(PREPROGRAM *p)
{
    // A scheme that is not on show has no items here, so the call changes nothing.
    if (!p || p != m_preprogram)
        return;
    clear();
    m_preprogram = nullptr;
}

void QTVWallScene::clear()
{
    // Every decoder item, also the earlier one of a decoder placed twice,
    // which the map no longer names.
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *i : all) {
        if (i->type() == CDecoderItem::Type) {
            // Named with its class because removeItem(long) in this class hides the base version.
            QGraphicsScene::removeItem(i);
            delete i;
        }
    }
    // The items are deleted by now, so the map must not keep their pointers.
    m_decItemMap.clear();
}

bool QTVWallScene::removeItem(long decId)
{
    if (!m_decItemMap.contains(decId))
        return false;
    m_decItemMap.remove(decId);
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *i : all) {
        auto *item = qgraphicsitem_cast<CDecoderItem *>(i);
        // Searches the whole scene rather than the map, so an earlier item of a decoder placed
        // twice goes too. Items go before their windows, as this test reads the window.
        if (item && item->window() && item->window()->lDeviceID == decId) {
            QGraphicsScene::removeItem(item);
            delete item;
        }
    }
    if (m_preprogram) {
        for (auto it = m_preprogram->wnd.begin(); it != m_preprogram->wnd.end();) {
            if ((*it)->lDeviceID == decId) {
                delete *it;
                // erase returns the next position, so the iterator moves on only in the other
                // branch.
                it = m_preprogram->wnd.erase(it);
            } else {
                ++it;
            }
        }
    }
    return true;
}

void QTVWallScene::onDeviceDisconnect(long lDevID)
{
    if (CDecoderItem *item = m_decItemMap.value(lDevID, nullptr))
        item->setFillColor(qRgb(127, 127, 127));
}

void QTVWallScene::onDeviceConnect(long lDevID)
{
    if (CDecoderItem *item = m_decItemMap.value(lDevID, nullptr))
        item->setFillColor(qRgb(49, 135, 194));
}

void QTVWallScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    QGraphicsScene::dragEnterEvent(event);
    if (!event->mimeData() || !event->mimeData()->hasFormat(QString::fromLatin1(kItemModelData)))
        return;
    const QList<QMap<int, QVariant>> items = draggedItems(event->mimeData());
    // The last dragged row alone decides how the drag is answered; dropEvent tests each row.
    bAccept = !items.isEmpty() && isDecoder(items.last());
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void QTVWallScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (bAccept)
        event->accept();
    else
        QGraphicsScene::dragMoveEvent(event);
}

void QTVWallScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (!bEdiable) {
        FancyMessageBox::showMessage(tr("Not Edit Status!"));
        return;
    }
    const QMimeData *data = event->mimeData();
    if (!m_preprogram || !data || !data->hasFormat(QString::fromLatin1(kItemModelData)))
        return;
    const QList<QMap<int, QVariant>> items = draggedItems(data);
    bool notADecoder = false;
    for (const QMap<int, QVariant> &roles : items) {
        if (!isDecoder(roles)) {
            event->ignore();
            notADecoder = true;
            break; // the base handling still follows
        }
        const long decId = long(roles.value(NIDRole).toLongLong());
        // A decoder already on the wall, or a row from another tree, ends the drop at once. Rows
        // handled before it stay placed.
        if (m_decItemMap.contains(decId) || roles.value(TreeTypeRole).toInt() != kDecoderTree) {
            event->ignore();
            return;
        }
        const QString name = roles.value(IDRole).toString();
        auto *item = new CDecoderItem(name);
        auto *w = new DECODER_WND;
        w->lDeviceID = decId;
        w->strName = name;
        const QSizeF size = item->outerSize();
        // The drop point becomes the top left corner. QRect takes width and height here, so a size
        // of 80 x 60 dropped at (100, 50) gives right 179 and bottom 109.
        w->rtWnd = QRect(int(event->scenePos().x()), int(event->scenePos().y()), int(size.width()),
                         int(size.height()));
        // The scheme owns the window from here on; the item only refers to it.
        m_preprogram->wnd.append(w);
        item->initItem(w);
        item->setEditable(true);
        addDecoderItem(item, decId);
    }
    if (!notADecoder) {
        // Reported as no action, so the source view does not take the drop for a move and remove
        // its rows.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
    QGraphicsScene::dropEvent(event);
}
