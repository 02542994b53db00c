// The "Device Set" tab of the record-plan page: which channels the
// record-plan program records, at most 36, each with its main or sub stream.
// A device tree on the left, a flowing grid of channel tiles on the right.
// A channel is added by a double-click in the tree or by dragging a channel
// or a whole device onto the tiles; a tile's delete button removes it; Save
// renumbers the plan's slots 1..n in tile order and empties the rest.
//
// The slots live in the client library (36 records by slot number); an add
// writes its slot at once, a removal drops the channel's timetable at once
// and leaves its slot for the next Save.
#pragma once

#include "kestrinclient.h"

#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

class CDeviceTreeWidget;
class FlowLayout;
class QLabel;
class QToolButton;

// One channel tile: a picture, "<device>:Ch<n>-<stream>" and a delete button.
class CRecordPlanDeviceSetItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidthPx = 175;
    static constexpr int kHeightPx = 140;

    CRecordPlanDeviceSetItem(QWidget *parent, int kind);

    int setItemDeviceInfo(const tagKestrin_RecordPlanDevice &device);
    // The tile's own record; the page renumbers it in place.
    tagKestrin_RecordPlanDevice *getItemDeviceInfo() { return &m_deviceInfo; }

    QString text() const;
    QToolButton *deleteButton() const { return m_btnDelete; }

signals:
    void setText(QString text);
    void removeDevice(long deviceId, int channel, long tile);

public slots:
    void onBtnDelete();
    void onBtnMainShow();

private:
    tagKestrin_RecordPlanDevice m_deviceInfo{};
    int m_nType = 0;
    QLabel *m_nameLabel = nullptr;
    QToolButton *m_btnDelete = nullptr;
};

// The tile area; takes channels dragged from the record-plan device tree.
class CScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    static const char *const kMimeFormat; // "recordChannel_id"

    explicit CScrollArea(QWidget *parent = nullptr);

    // "<device>_<channel>" in decimal; false for anything else.
    static bool parsePayload(const QByteArray &payload, long *deviceId, int *channel);

signals:
    void addDevicePlanByDrag(long deviceId, int channel);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class CRecordPlanDeviceSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CRecordPlanDeviceSetWidget(QWidget *parent = nullptr);
    ~CRecordPlanDeviceSetWidget() override;

    int saveRecordPlan(int slot, long deviceId, int channel, const QString &channelName,
                       tagKestrin_RecordPlanDevice *out);
    int getDeviceHasAdd(long deviceId, int channel, const QString &name) const;
    int showDevicesList(const tagKestrin_RecordPlanDevice *records, int count);
    int updateItemListLayout();

    // For the page's own tests.
    const QList<CRecordPlanDeviceSetItem *> &items() const { return m_deviceSetItemList; }
    CDeviceTreeWidget *treeWidget() const { return m_treeWidget; }
    CScrollArea *tileArea() const { return m_scrollArea; }
    QToolButton *saveButton() const { return m_btnSave; }
    QWidget *tileContainer() const { return m_DeviceListWidget; }

public slots:
    void onAddDeviceToRecordPlan(long deviceId, int channel, QString name);
    void onAddDevicePlanByDrag(long deviceId, int channel);
    void onRemoveDevice(long deviceId, int channel, long tile);
    void onDragStart(long deviceId, int channel, int treeType);
    void onBtnSave();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CRecordPlanDeviceSetItem *makeItem(const tagKestrin_RecordPlanDevice &device);
    // Writes every tile whose slot number is not its place; slots past the
    // last tile are emptied only when emptyRest.
    void renumberSlots(bool emptyRest);

    CDeviceTreeWidget *m_treeWidget = nullptr;
    CScrollArea *m_scrollArea = nullptr;
    QWidget *m_DeviceListWidget = nullptr;
    FlowLayout *m_DeviceListLayout = nullptr;
    QToolButton *m_btnSave = nullptr;
    QList<CRecordPlanDeviceSetItem *> m_deviceSetItemList;
    bool m_bRemovedSinceSave = false;
};
