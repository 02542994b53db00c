// Text cells of the CSV files the program and its library write.  A cell
// that begins with '=', '+', '-' or '@', a tab or a carriage return would be
// run as a formula by a spreadsheet opening the file: it is written with a
// leading apostrophe, which a spreadsheet reads as "text" and does not show.
// A cell that itself begins with an apostrophe gets one more, so that
// reading a cell back (unescape) gives exactly what was written, whatever it
// began with.  QtCore only: the client library uses it too.
#pragma once

#include <QByteArray>
#include <QString>

namespace CsvCell {

// The cell as the file holds it (before any quoting of the format).
QString escape(const QString &text);
// The same for local 8-bit text (every mark is one ASCII byte).
QByteArray escape(const QByteArray &text);
// What escape() was given: one leading apostrophe less, when there is one.
QString unescape(const QString &cell);

} // namespace CsvCell
