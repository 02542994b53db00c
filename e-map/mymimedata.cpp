/*
 * Turns a left-button drag on the list into a QDrag whose payload carries the entry's text and a
 * bare pointer to the entry. The press sets the start point, later moves measure from it, and
 * runDrag blocks until the drag ends.
 */
#include "mymimedata.h"

#include "core/ini/cmainini.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>

namespace {
constexpr int kDragIconPx = 25;
}

MyMimeData::MyMimeData()
    : myFormats{QStringLiteral("mydata"), QStringLiteral("id")}
{
}

bool MyMimeData::hasFormat(const QString &mimeType) const
{
    // A yes for myFormats does not mean data is stored under that name; the list's own payload
    // stores only text.
    return myFormats.contains(mimeType, Qt::CaseSensitive) || QMimeData::hasFormat(mimeType);
}

CListWidgetWithDrag::CListWidgetWithDrag(QWidget *parent)
    : QListWidget(parent)
{
}

void CListWidgetWithDrag::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first so that currentItem() is already the pressed entry.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        startPos = event->position().toPoint();
    } else if (event->button() == Qt::RightButton) {
        // Only entries that carry a map element are announced: the signal's
        // receivers read that element.
        if (auto *entry = dynamic_cast<CMyListWidgetItem *>(currentItem()))
            emit itemRclicked(entry);
    }
}

void CListWidgetWithDrag::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - startPos).manhattanLength() >= QApplication::startDragDistance())
        startDragOfCurrent();
    QListWidget::mouseMoveEvent(event);
}

void CListWidgetWithDrag::startDragOfCurrent()
{
    QListWidgetItem *entry = currentItem();
    if (!entry)
        return;
    auto *payload = new MyMimeData;
    payload->setText(entry->text());
    // Not owned, so the entry must outlive the drag.
    payload->mimedate = entry;
    auto *drag = new QDrag(this);
    if (!entry->icon().isNull()) {
        const int side = int(kDragIconPx * CMainIni::GetGuiScale());
        // QIcon may return a pixmap smaller than asked; scaled() brings it to the full side.
        drag->setPixmap(entry->icon().pixmap(side, side).scaled(side, side));
    }
    drag->setMimeData(payload);
    runDrag(drag);
}

void CListWidgetWithDrag::runDrag(QDrag *drag)
{
    drag->exec(Qt::MoveAction);
}
