// The tree view inside every device tree.  On top of the item view's own
// mouse handling it reports presses on items, check-box clicks, right-button
// releases on empty space and the start of a drag of a device or channel; the
// owner acts on them.  Items are read through the roles of devicemodelroles.h.
#pragma once


#include <QStyledItemDelegate>
#include <QTreeView>

class CDeviceTreeView : public QTreeView
{
    Q_OBJECT
public:
    // Width of the check-box zone at the left of a row, in pixels.

    CDeviceTreeView(QWidget *parent, int type);

    int treeType() const { return _nType; }
    long currentDeviceId() const { return m_lCurDeviceID; }
    int currentChannel() const { return m_nCurChannel; }

    void currentIndexChanged(const QModelIndex &index);
    // Only for trees on the normal device model.
    void selectDevice(long deviceId);
    bool getCurrentIndexData(const QModelIndex &index);
    void startDrag();

signals:
    void leftClicked(QModelIndex index);
    void rightClicked(QModelIndex index);
    void checkChanged(QModelIndex index);
    void triggerBackContext();
    void dragStart(long deviceId, int channel, int treeType);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    using QTreeView::startDrag;

    QPoint startPos;
    long m_lCurDeviceID = 0;
    int m_nCurChannel = -1;
    int _nType = 0;
};

// Fixes the row height and the font size of a device tree.
class CDeviceTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeightPx = 20;

    CDeviceTreeDelegate(QTreeView *view, QObject *parent);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QTreeView *m_view = nullptr;
};
