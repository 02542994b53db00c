/*
 * Keeps a check state for each combo item in the item's data, as one string of id, channel and
 * state, with an icon that mirrors it. A click on the icon strip ends in updateIndexStatus(),
 * which toggles one item; toggling the item for all emits checkedStateChange, and the slot
 * connected to it copies the state to the others.
 */
#include "ccheckcombox.h"

#include "shell/cstylemanager.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QMouseEvent>

namespace {
constexpr QLatin1Char kSeparator(':');

// Id 3, channel 2, checked gives "3:2:1". itemState() splits the same format, so both must change
// together.
QString packedData(const QString &id, const QString &channel, bool checked)
{
    return QStringLiteral("%1:%2:%3").arg(id, channel, checked ? QStringLiteral("1") : QStringLiteral("0"));
}
} // namespace

bool CCheckCombox::ItemState::isAll() const
{
    const QString all = QString::number(kAllItemId);
    return id == all && channel == all;
}

CCheckCombox::CCheckCombox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &CCheckCombox::checkedStateChange, this, &CCheckCombox::onCheckedStateChange);
}

QString CCheckCombox::stateIconPath(bool checked)
{
    return CStyleManager::styleDir + (checked ? "/icons/check.png" : "/icons/uncheck.png");
}

void CCheckCombox::appendItem(const QString &text, bool checked, int id, int channel)
{
    addItem(QIcon(stateIconPath(checked)), text, packedData(QString::number(id), QString::number(channel), checked));
}

CCheckCombox::ItemState CCheckCombox::itemState(int index) const
{
    const QStringList fields = itemData(index).toString().split(kSeparator);
    ItemState state;
    // value() gives an empty string for a missing field, so an item without packed data reads as
    // unchecked.
    state.id = fields.value(0);
    state.channel = fields.value(1);
    state.checked = fields.value(2).toInt() != 0;
    return state;
}

bool CCheckCombox::isItemChecked(int index) const
{
    return index >= 0 && index < count() && itemState(index).checked;
}

void CCheckCombox::applyState(int index, const ItemState &state, bool checked)
{
    setItemIcon(index, QIcon(stateIconPath(checked)));
    setItemData(index, packedData(state.id, state.channel, checked));
}

void CCheckCombox::updateIndexStatus(int index)
{
    // Only an index below 0 can come from the box itself (an empty box), but
    // a caller's stale index must not write a half-made item either.
    if (index < 0 || index >= count())
        return;
    const ItemState state = itemState(index);
    const bool now = !state.checked;
    applyState(index, state, now);
    // Only the item for all spreads its state; toggling a single channel leaves that item as it
    // was.
    if (state.isAll())
        emit checkedStateChange(index, now);
}

// Sets one item without emitting, so even the item for all does not spread its state from here.
void CCheckCombox::onSetCheckedState(int index, bool bChecked)
{
    if (index < 0 || index >= count())
        return;
    applyState(index, itemState(index), bChecked);
}

void CCheckCombox::onCheckedStateChange(int index, bool bChecked)
{
    Q_UNUSED(index)
    for (int i = 0; i < count(); ++i) {
        const ItemState state = itemState(i);
        // The item for all already has its new state, and applyState() emits nothing, so the loop
        // cannot start itself again.
        if (!state.isAll())
            applyState(i, state, bChecked);
    }
}

void CCheckCombox::mousePressEvent(QMouseEvent *event)
{
    // With icons 16 pixels wide, a press at x 16 toggles the current item without opening the
    // list, and one at 17 gets the usual combo box handling.
    if (event->position().x() > iconSize().width()) {
        QComboBox::mousePressEvent(event);
        return;
    }
    updateIndexStatus(currentIndex());
}

void CCheckCombox::hidePopup()
{
    // The list closes on every click on an item; a click on the icon strip
    // toggles the highlighted row instead and leaves the list open.
    const int x = QCursor::pos().x() - mapToGlobal(QPoint(0, 0)).x();
    if (x >= 0 && x <= iconSize().width()) {
        // The view's current row is used because the box's own currentIndex() may still be the
        // earlier choice while the list is open.
        updateIndexStatus(view()->currentIndex().row());
        return;
    }
    QComboBox::hidePopup();
}
