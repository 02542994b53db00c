#include "cdropwidget.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace {
const char *const kRefusedFormats[] = {
    "application/x-qabstractitemmodeldatalist", // device tree and lists
    "realplayChannel_id",                       // a channel dragged out of a pane
    "exchangeChannel_id",                       // a pane dragged to swap it
};
} // namespace

CDropWidget::CDropWidget(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

bool CDropWidget::acceptsDrag(const QObject *source, const QMimeData *data) const
{
    if (!data)
        return false;
    if (qobject_cast<const CDropWidget *>(source) == this)
        return false;
    if (!QString::fromUtf8(data->data(QStringLiteral("id"))).isEmpty())
        return false; // a map item
    for (const char *format : kRefusedFormats)
        if (data->hasFormat(QString::fromLatin1(format)))
            return false;
    return true;
}

void CDropWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->source(), event->mimeData()))
        event->accept();
}

void CDropWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event->source(), event->mimeData()))
        event->accept();
}

void CDropWidget::dropEvent(QDropEvent *event)
{
    // The page itself does nothing with the drop; the tab bar that started
    // the drag sees the move and decides what follows.
    if (!acceptsDrag(event->source(), event->mimeData()))
        return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CDropWidget::enterEvent(QEnterEvent *)
{
    // A resize cursor left by a frameless window's edge must not stay on a page.
    QCursor c = cursor();
    c.setShape(Qt::ArrowCursor);
    setCursor(c);
}
