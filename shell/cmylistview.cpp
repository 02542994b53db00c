#include "cmylistview.h"

#include <QMouseEvent>
#include <QScrollBar>

CMyListView::CMyListView(QWidget *parent) : QListView(parent)
{
    verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
}

void CMyListView::mousePressEvent(QMouseEvent *event)
{
    // The normal handling first, so the clicked item is current when reported.
    QListView::mousePressEvent(event);
    if (event->buttons() == Qt::RightButton && currentIndex().isValid())
        emit rightClicked(currentIndex());
}
