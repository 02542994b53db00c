// Pieces both log tabs build their forms from: scaled sizes, the date-time
// edits, the tool buttons, the result table and its rows.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct tagKestrin_Time;
class QDateTimeEdit;
class QHBoxLayout;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTime;
class QToolButton;
class QWidget;

namespace LogForm {

// A design size in pixels times the GUI scale, cut to whole pixels.
int scaled(double designPx);

// A date-time edit of today at `time`, 220 x 25 scaled, with the calendar
// pop-up in the program's locale and no context menu.
QDateTimeEdit *dateTimeEdit(const QTime &time, QWidget *parent);

// A tool button of 100 x 30 scaled whose look the style sheet picks by
// `objectName` ("CommonToolButton" or "EnableToolButton").
QToolButton *toolButton(const QString &text, const QString &objectName, QWidget *parent);

// The result table: header labels, no editing, hidden vertical header with
// rows 25 scaled high, single whole-row selection, no focus, the last column
// stretching and the scroll bars named for the style sheet.
void setUpTable(QTableView *view, QStandardItemModel *model, const QStringList &headers, const QList<int> &widths);

// Appends a row of centred cells; a null text leaves its cell without text.
void appendRow(QStandardItemModel *model, const QStringList &texts);

// A log record's date and time as the tables show it, "yyyy-MM-dd hh:mm:ss".
QString timeText(const tagKestrin_Time &time);

// Removes every row.
void clearRows(QStandardItemModel *model);

// The two page buttons ("EnableToolButton") centred between two fillers,
// both disabled.
QHBoxLayout *pageButtons(const QString &previousText, const QString &nextText, QToolButton *&previous,
                         QToolButton *&next, QWidget *parent);

} // namespace LogForm
