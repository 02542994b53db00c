// Base of every function page that can sit in a tab of a main window: the
// page takes a tab dragged off a tab bar, and nothing else (channels and
// panes dragged around inside the program are left to the widgets that want
// them).
#pragma once

#include <QWidget>

class QMimeData;

class CDropWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CDropWidget(QWidget *parent = nullptr);

    // Whether a drag from `source` carrying `data` may end on this page.
    bool acceptsDrag(const QObject *source, const QMimeData *data) const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
};
