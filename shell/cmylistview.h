// A list view that reports a right click with its current item, so the owner
// can offer a menu for it.
#pragma once

#include <QListView>

class CMyListView : public QListView
{
    Q_OBJECT
public:
    explicit CMyListView(QWidget *parent = nullptr);

signals:
    void rightClicked(QModelIndex index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
