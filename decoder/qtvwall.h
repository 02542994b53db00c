// A graphics view for the video wall; it behaves as a plain view.
#pragma once

#include <QGraphicsView>

class QTVWall : public QGraphicsView
{
    Q_OBJECT
public:
    explicit QTVWall(QWidget *parent = nullptr) : QGraphicsView(parent) {}

protected:
    void dropEvent(QDropEvent *event) override { QGraphicsView::dropEvent(event); }
};
