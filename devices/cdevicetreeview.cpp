/*
 * Turns mouse input on a device tree into signals and remembers the device and channel of the
 * current item for a drag. A press first settles the current item, then getCurrentIndexData stores
 * its pair in m_lCurDeviceID and m_nCurChannel, and only then does a click signal go out. A later
 * move with the left button held sends that stored pair through dragStart. The delegate sets the
 * view's font size once and scales the height of its rows.
 */
#include "devices/cdevicetreeview.h"
#include "core/debuglog.h"

#include "core/ini/cmainini.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"

#include "shell/checkzone.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItem>
#include <QStandardItemModel>

namespace {
// Trees that start drags: the live view and the record plan.
bool dragsFrom(int type)
{
    constexpr int kRealPlay = 0;
    constexpr int kRecordPlanDeviceSet = 9;
    return type == kRealPlay || type == kRecordPlanDeviceSet;
}
} // namespace

CDeviceTreeView::CDeviceTreeView(QWidget *parent, int type) : QTreeView(parent), _nType(type)
{
    verticalScrollBar()->setObjectName("VerticalScrollBar");
    horizontalScrollBar()->setObjectName("HorizontalScrollBar");
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

// Announces a selection made from code as a left click, so receivers treat it like a press. An
// invalid index is emitted as well, so receivers must check it.
void CDeviceTreeView::currentIndexChanged(const QModelIndex &index)
{
    setCurrentIndex(index);
    emit leftClicked(index);
}

void CDeviceTreeView::selectDevice(long deviceId)
{
    // An id that is not found gives an invalid index, which clears the current item.
    const QStandardItem *item =
        CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, deviceId);
    currentIndexChanged(item ? item->index() : QModelIndex());
}

// A channel item carries its device's id in CommandRole and its own number in NIDRole, while a
// device item has its id in NIDRole. Device 12 with CommandRole 1 and subtype 1 becomes 12 and
// channel 0; with CommandRole 0 the id becomes 0, which startDrag ignores. The result is true even
// for an invalid index.
bool CDeviceTreeView::getCurrentIndexData(const QModelIndex &index)
{
    long deviceId = 0;
    int channel = -1;
    if (index.isValid()) {
        switch (index.data(NodeTypeRole).toInt()) {
        case NodeType_Channel:
            deviceId = long(index.data(CommandRole).toLongLong());
            channel = index.data(NIDRole).toInt();
            break;
        case NodeType_Device:
            deviceId = index.data(CommandRole).toInt() > 0 ? long(index.data(NIDRole).toLongLong()) : 0;
            channel = index.data(NodeSubTypeRole).toInt() == 1 ? 0 : -1;
            break;
        default:
            break;
        }
    }
    m_lCurDeviceID = deviceId;
    m_nCurChannel = channel;
    return true;
}

void CDeviceTreeView::startDrag()
{
    qCDebug(lcDevices) << "startDrag:" << m_lCurDeviceID << m_nCurChannel;
    if (m_lCurDeviceID > 0 && dragsFrom(_nType))
        emit dragStart(m_lCurDeviceID, m_nCurChannel, _nType);
}

void CDeviceTreeView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        startPos = pos;
    const QModelIndex hit = indexAt(pos);
    if (hit.isValid())
        setCurrentIndex(hit);
    // A press on empty space reports the item that stays current.
    const QModelIndex current = currentIndex();
    getCurrentIndexData(current);
    if (!current.isValid())
        return;
    // The comparison is with the whole button set, so a press while another button is held emits
    // neither signal.
    if (event->buttons() == Qt::RightButton)
        emit rightClicked(current);
    else if (event->buttons() == Qt::LeftButton)
        emit leftClicked(current);
}

void CDeviceTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A hit in the check-box zone ends here, so the base class does not handle that release.
    if (const QModelIndex toggled = CheckZone::toggleAt(this, pos); toggled.isValid()) {
        emit checkChanged(toggled);
        return;
    }
    if (!indexAt(pos).isValid() && event->button() == Qt::RightButton)
        emit triggerBackContext();
    QTreeView::mouseReleaseEvent(event);
}

void CDeviceTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - startPos).manhattanLength() >= QApplication::startDragDistance())
        startDrag();
    QTreeView::mouseMoveEvent(event);
}

void CDeviceTreeView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
}

// --- CDeviceTreeDelegate ----------------------------------------------------

CDeviceTreeDelegate::CDeviceTreeDelegate(QTreeView *view, QObject *parent) : QStyledItemDelegate(parent), m_view(view)
{
    if (!m_view)
        return;
    QFont f = m_view->font();
    f.setPointSize(CMainIni::currentGUIFontSize());
    m_view->setFont(f);
}

QSize CDeviceTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The width stays as the base class computed it; at a scale of 1.25 the height becomes 25.
    size.setHeight(int(kRowHeightPx * CMainIni::GetGuiScale()));
    return size;
}
