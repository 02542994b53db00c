// The icon list of detected faces: per face the picture of its attributes
// and its age.  It follows the gateway's face feed (emitSetAiFaceInfo).
#pragma once

#include "core/kestrinmetatypes.h"

#include <QList>
#include <QWidget>

class CAIFaceTipWidget;
class QListWidget;
class QListWidgetItem;

class CAiFaceLeftInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAiFaceLeftInfoWidget(QWidget *parent = nullptr);

    // Attach and detach the kept tip widget of a kept item (indexes 0..29
    // that have both).
    void AddItemWidget(int index);
    void RemoveItemWidget(int index);

    QListWidget *listWidget() const { return m_leftListWidget; }

public slots:
    // One item per face for 1..29 faces; other counts change nothing.  The
    // frame is not used.
    void SetAllAiFaceInfo(int nCount, Kestrin_AIFaceInfo_CV_Face *faces, unsigned char *frame, int width,
                          int height);

private:
    QListWidget *m_leftListWidget = nullptr;
    // Items and tip widgets kept for AddItemWidget, by index.
    QList<QListWidgetItem *> m_WidgetItemList;
    QList<CAIFaceTipWidget *> m_aifaceTipWidgetList;
};
