// The tab widget of the playback search panels: a plain QTabWidget whose tab
// bar can be reached from outside (the page turns its scroll buttons off).
#pragma once

#include <QTabWidget>

class CTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit CTabWidget(QWidget *parent = nullptr) : QTabWidget(parent) {}

    QTabBar *tabBar() const { return QTabWidget::tabBar(); }
};
