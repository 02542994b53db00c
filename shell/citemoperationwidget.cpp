#include "citemoperationwidget.h"

#include <QHBoxLayout>

CItemOperationWidget::CItemOperationWidget(QWidget *parent) : QWidget(parent), _layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("ItemOperationWidget"));
    _layout->setSpacing(0);
    _layout->setContentsMargins(0, 0, 0, 0);
}

void CItemOperationWidget::appendSubWidget(QWidget *w, int id)
{
    if (!w)
        return;
    _layout->addWidget(w, 0, Qt::AlignCenter);
    if (w->parentWidget() != this)
        w->setParent(this);
    _nID = id;
}
