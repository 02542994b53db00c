// Rows dragged out of the device trees, as Qt's item views hand them over
// ("application/x-qabstractitemmodeldatalist": per row its row, its column
// and a map of roles to values).
#pragma once

#include <QDataStream>
#include <QList>
#include <QMap>
#include <QMimeData>
#include <QVariant>

namespace DragRows {

inline const char *mimeType()
{
    return "application/x-qabstractitemmodeldatalist";
}

// The roles of every dragged row, in drag order; reading stops at the first
// row that does not decode.
inline QList<QMap<int, QVariant>> read(const QMimeData *data)
{
    QList<QMap<int, QVariant>> items;
    if (!data)
        return items;
    QByteArray bytes = data->data(QString::fromLatin1(mimeType()));
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        int row = 0, column = 0;
        QMap<int, QVariant> roles;
        stream >> row >> column >> roles;
        if (stream.status() != QDataStream::Ok)
            break;
        items << roles;
    }
    return items;
}

} // namespace DragRows
