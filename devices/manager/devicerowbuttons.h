// The buttons and indicators of the added-devices rows, painted by one
// delegate instead of a widget per button: the delegate keeps the state of
// each row by device id, lays the buttons of a cell out side by side,
// centred, paints them with the style (through one hidden tool button per
// kind, so that the style sheet's rules for their object names apply), shows
// their tool tips and reports clicks.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QToolButton;

struct DeviceRowButton
{
    int kind = -1; // the page's RowWidget, or -1 for an empty place holder
    int size = 0;  // width and height of the button and its icon, in pixels
    QString objectName;
    QString iconPath; // below the skin folder ("/icons/edit.png")
    QString tip;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// The three cells of a row that carry buttons.
struct DeviceRowCells
{
    QList<DeviceRowButton> password;  // "Pswd Status"
    QList<DeviceRowButton> status;    // "Record Status": disk and record
    QList<DeviceRowButton> operation; // "Operation"
};

class CDeviceRowButtonsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // view: the table whose columns passwordColumn, statusColumn and
    // operationColumn this delegate paints; column 0 of a row carries its
    // device id (idRole).
    CDeviceRowButtonsDelegate(QAbstractItemView *view, int idRole, int passwordColumn, int statusColumn,
                              int operationColumn);
    ~CDeviceRowButtonsDelegate() override;

    void setRow(long deviceId, DeviceRowCells cells);
    void removeRow(long deviceId);
    void clearRows();
    bool hasRow(long deviceId) const { return m_rows.contains(deviceId); }
    int rowCount() const { return int(m_rows.size()); }

    // A button of a row, or null; the pointer holds until the row changes.
    DeviceRowButton *button(long deviceId, int kind);
    const DeviceRowButton *button(long deviceId, int kind) const;
    // Place holders of the operation cell.
    int placeholders(long deviceId) const;
    // Where a button is drawn, in the view's viewport; empty when the row or
    // the button is not there.
    QRect buttonRect(long deviceId, int kind) const;
    // Repaints the cells of one device's row.
    void updateRow(long deviceId);

    // Boxes of the buttons of a cell: the cell is shared out evenly, each
    // button centred in its share (as a box layout without spacing does).
    static QList<QRect> layout(const QRect &cell, const QList<DeviceRowButton> &buttons);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

signals:
    void buttonClicked(int kind, long deviceId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Hit
    {
        long deviceId = 0;
        int kind = -1;
        bool operator==(const Hit &o) const { return deviceId == o.deviceId && kind == o.kind; }
    };

    long deviceOf(const QModelIndex &index) const;
    const QList<DeviceRowButton> *cellOf(long deviceId, int column) const;
    // The button under a point of the viewport in a cell.
    Hit hitAt(const QModelIndex &index, const QRect &cell, const QPoint &pos) const;
    QToolButton *templateFor(const DeviceRowButton &b) const;
    QIcon iconFor(const QString &path) const;
    void setHover(const Hit &hit);

    // The view, or null once it is gone (or going: a view being destroyed
    // is no longer a view).
    QAbstractItemView *view() const { return qobject_cast<QAbstractItemView *>(m_view.data()); }
    QPointer<QWidget> m_view;
    int m_idRole;
    int m_passwordColumn;
    int m_statusColumn;
    int m_operationColumn;
    QHash<long, DeviceRowCells> m_rows;
    QWidget *m_templateHost = nullptr; // hidden; holds one tool button per object name
    mutable QHash<QString, QToolButton *> m_templates;
    mutable QHash<QString, QIcon> m_icons;
    Hit m_hover;
    Hit m_pressed;
};
