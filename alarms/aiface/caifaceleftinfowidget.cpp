/*
 * Keeps an icon list in step with the face feed by reusing its rows. A delivery reaches
 * SetAllAiFaceInfo, which refills the rows it has, hides the surplus and appends what is missing,
 * so rows are never deleted here. AddItemWidget and RemoveItemWidget work apart from the feed, on
 * the two kept lists.
 */
#include "caifaceleftinfowidget.h"

#include "aifacefeed.h"
#include "aifaceicon.h"
#include "caifacetipwidget.h"
#include "core/cgloballogic.h"

#include <QIcon>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

CAiFaceLeftInfoWidget::CAiFaceLeftInfoWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_leftListWidget = new QListWidget(this);
    m_leftListWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_leftListWidget->setViewMode(QListView::IconMode);
    m_leftListWidget->setIconSize(QSize(75, 75));
    m_leftListWidget->setResizeMode(QListView::Adjust);
    m_leftListWidget->setFrameShape(QFrame::NoFrame);
    m_leftListWidget->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    m_leftListWidget->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    layout->addWidget(m_leftListWidget);

    connect(CGlobalLogic::Instance(), &CGlobalLogic::emitSetAiFaceInfo, this,
            &CAiFaceLeftInfoWidget::SetAllAiFaceInfo);
}

void CAiFaceLeftInfoWidget::SetAllAiFaceInfo(int nCount, Kestrin_AIFaceInfo_CV_Face *faces, unsigned char *frame,
                                             int width, int height)
{
    Q_UNUSED(frame);
    Q_UNUSED(width);
    Q_UNUSED(height);
    // A count of 0 is refused too, so a frame without faces leaves the previous faces on view.
    if (!faces || nCount < 1 || nCount >= AiFace::kMaxFaces)
        return;
    AiFace::takeOver(faces);

    auto fill = [faces](QListWidgetItem *item, int i) {
        const tagKestrin_FaceAttr &attr = faces[i].attr;
        item->setIcon(QIcon(AiFace::attributeIconPath(attr.male, attr.glasses, attr.smiling, attr.hat)));
        item->setText(QStringLiteral("%1").arg(attr.age));
    };
    // The count before any row is added splits the work: with 3 rows and 5 faces, rows 0 to 2 are
    // refilled and 3 and 4 appended; with 5 rows and 2 faces, rows 2 to 4 are hidden.
    const int count = m_leftListWidget->count();
    for (int i = 0; i < qMin(count, nCount); ++i) {
        QListWidgetItem *item = m_leftListWidget->item(i);
        fill(item, i);
        item->setSizeHint(QSize(90, 90));
        item->setHidden(false);
    }
    // Hidden rows keep their place for a later, fuller frame, whose refill shows them again.
    for (int i = nCount; i < count; ++i)
        m_leftListWidget->item(i)->setHidden(true);
    for (int i = count; i < nCount; ++i) {
        auto *item = new QListWidgetItem;
        fill(item, i);
        item->setSizeHint(QSize(90, 90));
        m_leftListWidget->addItem(item);
    }
}

void CAiFaceLeftInfoWidget::AddItemWidget(int index)
{
    // An index below the current row count is refused, so a tip can only extend the list.
    if (index < 0 || index >= AiFace::kMaxFaces || index < m_leftListWidget->count())
        return;
    if (index >= m_WidgetItemList.size() || index >= m_aifaceTipWidgetList.size())
        return;
    QListWidgetItem *item = m_WidgetItemList.at(index);
    if (!item || m_leftListWidget->itemWidget(item))
        return;
    item->setSizeHint(QSize(110, 110));
    m_leftListWidget->addItem(item);
    m_leftListWidget->setItemWidget(item, m_aifaceTipWidgetList.at(index));
}

void CAiFaceLeftInfoWidget::RemoveItemWidget(int index)
{
    if (index < 0 || index >= AiFace::kMaxFaces || index >= m_WidgetItemList.size())
        return;
    QListWidgetItem *item = m_WidgetItemList.at(index);
    // This detaches the tip widget; the item itself remains in the list as a row.
    if (item && m_leftListWidget->itemWidget(item))
        m_leftListWidget->removeItemWidget(item);
}
