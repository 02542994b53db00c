/*
 * Supplies the cell editors for a device table: a group chooser, an address form and a name field.
 * The view drives each through the delegate calls: create, load from the index, place, then write
 * back on commit. The group and name editors commit through the model, while the address form
 * bypasses it and reports through the ipSaved signal. Loading and committing check the editor's
 * type and do nothing if it is another widget.
 */
#include "devicemanagerdelegates.h"

#include "cmodifyipwidget.h"
#include "devicegroups.h"
#include "devices/devicemodelroles.h"

#include <QComboBox>
#include <QLineEdit>

// ===========================================================================
// Group chooser
// ===========================================================================
CItemCBGroupDelegate::~CItemCBGroupDelegate() = default;

// Groups are read again each time an editor opens, so the list is current. Each item shows the
// name and carries the group ID as its data, which setModelData later stores.
QWidget *CItemCBGroupDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    for (const DeviceGroupEntry &g : readDeviceGroups(tr("Default Group")))
        box->addItem(g.name, QVariant::fromValue<qlonglong>(g.id));
    return box;
}

// Selects by displayed name, not by ID: the first exact match wins, and with no match findText
// gives -1, which leaves nothing selected.
void CItemCBGroupDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return;
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Name and ID are written together from the same item, so the text shown and the group ID stay in
// step.
void CItemCBGroupDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return;
    model->setData(index, box->currentText(), Qt::EditRole);
    model->setData(index, box->currentData(), MyDataRoleGroupID);
}

void CItemCBGroupDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

// ===========================================================================
// Inline address editor
// ===========================================================================
CItemModifyIPDelegate::~CItemModifyIPDelegate() = default;

// The delegate's parent has to be a widget; otherwise the cast gives null and the editor opens as
// a separate window. The view's own parent argument is left unused.
QWidget *CItemModifyIPDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // On the page, not in the cell's viewport: the editor is larger than a
    // row and must not be clipped by the table.
    auto *editor = new CModifyIPWidget(qobject_cast<QWidget *>(parent()));
    connect(editor, &CModifyIPWidget::ipSaved, this, &CItemModifyIPDelegate::ipSaved);
    return editor;
}

// The row is taken once here and is the number ipSaved later reports. The device ID joins serial
// and MAC with an underscore, so "A1" and "00-11" give "A1_00-11"; passing both to one arg() call
// keeps a percent sign in the serial from being taken as a placeholder.
void CItemModifyIPDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *w = qobject_cast<CModifyIPWidget *>(editor);
    if (!w)
        return;
    w->setIndex(index.row());
    w->setID(QStringLiteral("%1_%2").arg(index.data(MyDataRoleSN).toString(), index.data(MyDataRoleMac).toString()));
    w->setIP(index.data(MyDataRoleIP).toString());
    w->setPort(index.data(MyDataRolePort).toInt());
    w->setSubmask(index.data(MyDataRoleSubmask).toString());
    w->setGateway(index.data(MyDataRoleGateway).toString());
}

void CItemModifyIPDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
    // The editor sends the change itself and reports it through ipSaved.
}

void CItemModifyIPDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                 const QModelIndex &) const
{
    // Centres the form on its cell, top edges level: if it is 70 pixels wider than the cell, it
    // starts 35 pixels to the left of it.
    const QRect cell = option.rect;
    editor->setGeometry(cell.left() - (kEditorWidthPx - cell.width()) / 2, cell.top(), kEditorWidthPx,
                        kEditorHeightPx);
}

// Lets outside code close the form; NoHint asks the view not to go on to another item.
void CItemModifyIPDelegate::onCloseEditor(QWidget *editor)
{
    emit closeEditor(editor, NoHint);
}

// ===========================================================================
// Name editor
// ===========================================================================
CItemDeviceNameDelegate::~CItemDeviceNameDelegate() = default;

QWidget *CItemDeviceNameDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                               const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    // The placeholder is the zero-based row number, visible only while the field is empty.
    edit->setPlaceholderText(QStringLiteral("%1").arg(index.row()));
    return edit;
}

void CItemDeviceNameDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

// The text is handed to the model as typed, an empty name included.
void CItemDeviceNameDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void CItemDeviceNameDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                   const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
