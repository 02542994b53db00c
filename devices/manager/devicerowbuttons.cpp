/*
 * Draws and drives tool buttons in three table columns without a widget for each. Button state
 * sits in a hash by device id, and the id in column 0 leads from a cell to its buttons. Painting,
 * hit testing and tool tips recompute the boxes with the same layout function, so a click lands on
 * what was drawn. Mouse moves reach the hover state through a filter on the viewport; presses and
 * releases come through editorEvent, which emits buttonClicked when both fall on the same enabled
 * button. A row shows no buttons until setRow has filled it.
 */
#include "devicerowbuttons.h"

#include "shell/citemoperationwidget.h"
#include "shell/cstylemanager.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QToolTip>

CDeviceRowButtonsDelegate::CDeviceRowButtonsDelegate(QAbstractItemView *view, int idRole, int passwordColumn,
                                                     int statusColumn, int operationColumn)
    : QStyledItemDelegate(view), m_view(view), m_idRole(idRole), m_passwordColumn(passwordColumn),
      m_statusColumn(statusColumn), m_operationColumn(operationColumn)
{
    // The buttons are painted through these: a style sheet rule that selects
    // "#ItemOperationWidget QToolButton" or a button's object name applies.
    m_templateHost = new CItemOperationWidget(view);
    // The host and its tool buttons are never shown; they exist to give the style a real widget to
    // match rules against.
    m_templateHost->hide();
    // Hover follows the viewport's mouse moves. Qt sends those with no button held only while the
    // viewport has mouse tracking on.
    view->viewport()->installEventFilter(this);
    // The view does not take ownership of a column delegate; this one lives as long as the view
    // because it is its child.
    for (int column : {passwordColumn, statusColumn, operationColumn})
        view->setItemDelegateForColumn(column, this);
}

CDeviceRowButtonsDelegate::~CDeviceRowButtonsDelegate() = default;

// Replaces all three cells at once, so pointers got from button() for this row end here. Hover and
// press are kept by id and kind, so a click begun before the replacement can still complete on the
// new button.
void CDeviceRowButtonsDelegate::setRow(long deviceId, DeviceRowCells cells)
{
    m_rows.insert(deviceId, std::move(cells));
    updateRow(deviceId);
}

void CDeviceRowButtonsDelegate::removeRow(long deviceId)
{
    m_rows.remove(deviceId);
    // A row added later under the same id would otherwise start out hovered or pressed.
    if (m_hover.deviceId == deviceId)
        m_hover = Hit();
    if (m_pressed.deviceId == deviceId)
        m_pressed = Hit();
}

void CDeviceRowButtonsDelegate::clearRows()
{
    m_rows.clear();
    m_hover = m_pressed = Hit();
}

// Searches password, status and operation in that order and returns the first match, so a kind
// should occur once per row. Changes made through the pointer are not noticed here: the caller
// follows them with updateRow().
DeviceRowButton *CDeviceRowButtonsDelegate::button(long deviceId, int kind)
{
    const auto it = m_rows.find(deviceId);
    if (it == m_rows.end())
        return nullptr;
    for (QList<DeviceRowButton> *cell : {&it->password, &it->status, &it->operation})
        for (DeviceRowButton &b : *cell)
            if (b.kind == kind)
                return &b;
    return nullptr;
}

const DeviceRowButton *CDeviceRowButtonsDelegate::button(long deviceId, int kind) const
{
    return const_cast<CDeviceRowButtonsDelegate *>(this)->button(deviceId, kind);
}

// Returns -1 for an unknown row, which keeps it apart from a known row with 0 place holders.
int CDeviceRowButtonsDelegate::placeholders(long deviceId) const
{
    const auto it = m_rows.constFind(deviceId);
    if (it == m_rows.constEnd())
        return -1;
    int n = 0;
    for (const DeviceRowButton &b : it->operation)
        n += b.kind < 0 ? 1 : 0;
    return n;
}

// Works for an index in any column of the row. A row without an id gives 0, the same value an
// empty Hit carries.
long CDeviceRowButtonsDelegate::deviceOf(const QModelIndex &index) const
{
    return long(index.siblingAtColumn(0).data(m_idRole).toLongLong());
}

// Null means either an unknown row or a column without buttons. The pointer reaches into m_rows
// and is good only until the rows change.
const QList<DeviceRowButton> *CDeviceRowButtonsDelegate::cellOf(long deviceId, int column) const
{
    const auto it = m_rows.constFind(deviceId);
    if (it == m_rows.constEnd())
        return nullptr;
    if (column == m_passwordColumn)
        return &it->password;
    if (column == m_statusColumn)
        return &it->status;
    if (column == m_operationColumn)
        return &it->operation;
    return nullptr;
}

QRect CDeviceRowButtonsDelegate::buttonRect(long deviceId, int kind) const
{
    if (!view() || !view()->model())
        return QRect();
    const QAbstractItemModel *model = view()->model();
    // The view knows rows and the hash knows ids, so the row is found by walking the model; the
    // first row with the id decides the result.
    for (int row = 0, rows = model->rowCount(); row < rows; ++row) {
        const QModelIndex first = model->index(row, 0);
        if (long(first.data(m_idRole).toLongLong()) != deviceId)
            continue;
        for (int column : {m_passwordColumn, m_statusColumn, m_operationColumn}) {
            const QList<DeviceRowButton> *cell = cellOf(deviceId, column);
            if (!cell)
                return QRect();
            const QList<QRect> boxes = layout(view()->visualRect(first.siblingAtColumn(column)), *cell);
            for (int i = 0; i < cell->size(); ++i)
                if (cell->at(i).kind == kind)
                    return boxes.at(i);
        }
        return QRect();
    }
    return QRect();
}

// The id is not used: the whole viewport is scheduled. Qt merges repeated update() calls into one
// later paint, so state changed just after this call is still drawn.
void CDeviceRowButtonsDelegate::updateRow(long)
{
    // The visible rows only are painted again, however many the table has.
    if (view() && view()->isVisible())
        view()->viewport()->update();
}

// Three buttons of 24 in a cell 100 wide use 72 and leave 28, shared out as 10, 9 and 9. The slots
// are then 34, 33 and 33 wide and the buttons start at 5, 38 and 71 from the cell's left edge.
QList<QRect> CDeviceRowButtonsDelegate::layout(const QRect &cell, const QList<DeviceRowButton> &buttons)
{
    QList<QRect> boxes;
    const int n = int(buttons.size());
    if (n == 0)
        return boxes;
    int used = 0;
    for (const DeviceRowButton &b : buttons)
        used += b.size;
    // In a cell that is too narrow the spare width is 0: the buttons stand edge to edge from the
    // left and run past the right edge.
    const int extra = qMax(0, cell.width() - used);
    int x = cell.left();
    for (int i = 0; i < n; ++i) {
        // The spare width goes out in equal shares, the first ones taking
        // what does not divide evenly.
        const int share = extra / n + (i < extra % n ? 1 : 0);
        const int size = buttons.at(i).size;
        const int slot = size + share;
        boxes << QRect(x + (slot - size) / 2, cell.top() + (cell.height() - size) / 2, size, size);
        x += slot;
    }
    return boxes;
}

QToolButton *CDeviceRowButtonsDelegate::templateFor(const DeviceRowButton &b) const
{
    // A reference into the hash, so the assignment below also stores the new button. Buttons with
    // the same object name share one template.
    QToolButton *&t = m_templates[b.objectName];
    if (!t) {
        t = new QToolButton(m_templateHost);
        t->setObjectName(b.objectName);
        // A widget is normally polished when first shown. This one stays hidden, so the style
        // sheet has to be applied to it explicitly before painting.
        t->ensurePolished();
    }
    return t;
}

QIcon CDeviceRowButtonsDelegate::iconFor(const QString &path) const
{
    if (path.isEmpty())
        return QIcon();
    // The full path names the skin: another skin's picture is another icon.
    const QString file = CStyleManager::picturePath(path);
    auto it = m_icons.constFind(file);
    if (it == m_icons.constEnd())
        it = m_icons.insert(file, QIcon(file));
    return *it;
}

void CDeviceRowButtonsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    // The cell itself (background, selection) as any other cell.
    QStyledItemDelegate::paint(painter, option, index);
    const long id = deviceOf(index);
    const QList<DeviceRowButton> *cell = cellOf(id, index.column());
    if (!cell)
        return;
    const QList<QRect> boxes = layout(option.rect, *cell);
    for (int i = 0; i < cell->size(); ++i) {
        const DeviceRowButton &b = cell->at(i);
        // A place holder has taken its share of the width in layout(), which keeps its neighbours
        // in position, but nothing is drawn for it.
        if (b.kind < 0)
            continue;
        QToolButton *t = templateFor(b);
        QStyleOptionToolButton o;
        // Takes palette, font and state from the template. The template is one hidden widget for
        // many cells, so rectangle, icon and state flags are replaced below by those of the button
        // being drawn.
        o.initFrom(t);
        o.rect = boxes.at(i);
        o.icon = iconFor(b.iconPath);
        o.iconSize = QSize(b.size, b.size);
        o.toolButtonStyle = Qt::ToolButtonIconOnly;
        o.subControls = QStyle::SC_ToolButton;
        o.activeSubControls = QStyle::SC_None;
        o.features = QStyleOptionToolButton::None;
        o.arrowType = Qt::NoArrow;
        const Hit hit{id, b.kind};
        // Drawn sunken only while the pointer is still over the pressed button; dragging off it
        // raises it again, as with a real tool button.
        const bool down = b.enabled && m_pressed == hit && m_hover == hit;
        o.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_HasFocus);
        if (b.enabled)
            o.state |= QStyle::State_Enabled;
        if (b.enabled && m_hover == hit)
            o.state |= QStyle::State_MouseOver;
        if (down) {
            o.state |= QStyle::State_Sunken;
            o.activeSubControls = QStyle::SC_ToolButton;
        }
        if (b.checkable && b.checked)
            o.state |= QStyle::State_On;
        if (!down && !(b.checkable && b.checked))
            o.state |= QStyle::State_Raised;
        // The template goes along as the widget, which is how the style finds the rules for its
        // object name.
        t->style()->drawComplexControl(QStyle::CC_ToolButton, &o, painter, t);
    }
}

// Disabled buttons are hit too, so they still show tips and swallow presses; place holders and the
// gaps between boxes give an empty Hit.
CDeviceRowButtonsDelegate::Hit CDeviceRowButtonsDelegate::hitAt(const QModelIndex &index, const QRect &cell,
                                                               const QPoint &pos) const
{
    const long id = deviceOf(index);
    const QList<DeviceRowButton> *buttons = cellOf(id, index.column());
    if (!buttons)
        return Hit();
    const QList<QRect> boxes = layout(cell, *buttons);
    for (int i = 0; i < buttons->size(); ++i)
        if (buttons->at(i).kind >= 0 && boxes.at(i).contains(pos))
            return Hit{id, buttons->at(i).kind};
    return Hit();
}

void CDeviceRowButtonsDelegate::setHover(const Hit &hit)
{
    if (hit == m_hover)
        return;
    // The row the pointer leaves must lose its highlight as well as the new one gaining it; id 0
    // stands for no button.
    const long before = m_hover.deviceId;
    m_hover = hit;
    if (view()) {
        // Only the cells of the rows involved change.
        for (long id : {before, hit.deviceId})
            if (id != 0)
                updateRow(id);
    }
}

// Returning true consumes the event. A left press on an enabled button is remembered in m_pressed,
// and the release decides whether it becomes a click.
bool CDeviceRowButtonsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const Hit hit = hitAt(index, option.rect, mouse->position().toPoint());
    const DeviceRowButton *b = hit.kind >= 0 ? button(hit.deviceId, hit.kind) : nullptr;
    // Qt reports the second press of a quick pair as a double click, so it counts as a press;
    // otherwise every other fast click would be lost.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (!b || mouse->button() != Qt::LeftButton)
            return false;
        // A button takes the press, as its own widget did: the row is not
        // selected by it.
        if (b->enabled) {
            m_pressed = hit;
            // Without this the button would not look pressed until the next mouse move, as paint()
            // wants press and hover on the same button.
            m_hover = hit;
            updateRow(hit.deviceId);
        }
        return true;
    }
    // The press ends with this release whatever its outcome, so it is cleared before any return or
    // signal.
    const Hit pressed = m_pressed;
    m_pressed = Hit();
    if (pressed.kind < 0)
        return b != nullptr;
    updateRow(pressed.deviceId);
    if (!(pressed == hit) || !b || !b->enabled)
        return true;
    // The check state flips before the signal, so a slot that asks for the button sees the new
    // state.
    if (DeviceRowButton *target = button(hit.deviceId, hit.kind); target && target->checkable)
        target->checked = !target->checked;
    // Emitted last: no pointer into the row is used afterwards, so a slot may replace or remove
    // the row.
    emit buttonClicked(hit.kind, hit.deviceId);
    return true;
}

bool CDeviceRowButtonsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        const Hit hit = hitAt(index, option.rect, event->pos());
        const QList<DeviceRowButton> *cell = hit.kind >= 0 ? cellOf(hit.deviceId, index.column()) : nullptr;
        if (cell) {
            const QList<QRect> boxes = layout(option.rect, *cell);
            for (int i = 0; i < cell->size(); ++i) {
                if (cell->at(i).kind != hit.kind)
                    continue;
                // An empty tip hides the one still showing from a neighbour. With text, the
                // button's box is passed so that the tip goes away when the pointer leaves the
                // button.
                if (cell->at(i).tip.isEmpty())
                    QToolTip::hideText();
                else
                    QToolTip::showText(event->globalPos(), cell->at(i).tip, view->viewport(), boxes.at(i));
                return true;
            }
        }
    }
    // Between buttons and in place holders the item's own tool tip applies.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool CDeviceRowButtonsDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (view() && watched == view()->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = view()->indexAt(pos);
            setHover(index.isValid() ? hitAt(index, view()->visualRect(index), pos) : Hit());
        } else if (event->type() == QEvent::Leave) {
            // No move arrives once the pointer is outside, so the last button would stay
            // highlighted.
            setHover(Hit());
        }
        // The events are only watched; the view must still get them. They do not reach the base
        // class either, which would treat the viewport as an open editor.
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
