/*
 * Makes the widgets and table rows of a log form, passing the sizes it sets itself through the GUI
 * scale. A form gives its view and model to setUpTable, then adds records with appendRow, using
 * timeText for time cells, and empties the table with clearRows. Widgets are created under the
 * caller's parent, which owns them.
 */
#include "logform.h"

#include "core/ini/cmainini.h"
#include "kestrinclient.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

namespace LogForm {

int scaled(double designPx)
{
    // The cut is toward zero: at a scale of 1.25, 25 gives 31.25 and so 31.
    return int(designPx * CMainIni::GetGuiScale());
}

QDateTimeEdit *dateTimeEdit(const QTime &time, QWidget *parent)
{
    auto *edit = new QDateTimeEdit(parent);
    edit->setFixedSize(scaled(220), scaled(25));
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    edit->setCalendarPopup(true);
    // The calendar widget exists only once the pop-up is switched on and the format shows a date,
    // so this must stay below both calls.
    edit->calendarWidget()->setLocale(CMainIni::currentLocal());
    edit->setDateTime(QDateTime(QDate::currentDate(), time));
    return edit;
}

QToolButton *toolButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The name must be set before ensurePolished(), or the size hint would be measured without the
    // style rule chosen by that name.
    button->setObjectName(objectName);
    button->setText(text);
    // 100 wide at least, wider when the skin's padding and font need it.
    button->ensurePolished();
    button->setFixedSize(qMax(scaled(100), button->sizeHint().width()), scaled(30));
    return button;
}

void setUpTable(QTableView *view, QStandardItemModel *model, const QStringList &headers, const QList<int> &widths)
{
    model->setColumnCount(int(headers.size()));
    model->setHorizontalHeaderLabels(headers);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setFocusPolicy(Qt::NoFocus);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(scaled(25));
    view->horizontalHeader()->setStretchLastSection(true);
    // Widths are applied as given, not scaled here. There must be no more of them than headers;
    // columns without one keep the default width.
    for (int c = 0; c < widths.size(); ++c)
        view->setColumnWidth(c, widths.at(c));
    view->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    view->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
}

void appendRow(QStandardItemModel *model, const QStringList &texts)
{
    QList<QStandardItem *> row;
    row.reserve(texts.size());
    for (const QString &text : texts) {
        auto *item = new QStandardItem;
        if (!text.isNull())
            item->setText(text);
        item->setTextAlignment(Qt::AlignCenter);
        row << item;
    }
    // The model takes ownership of the items.
    model->appendRow(row);
}

QString timeText(const tagKestrin_Time &t)
{
    // An invalid date, such as all zeros, gives an empty text; a valid date with an invalid time
    // shows midnight.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void clearRows(QStandardItemModel *model)
{
    // Unlike clear(), this keeps the header labels and the columns.
    model->removeRows(0, model->rowCount());
}

QHBoxLayout *pageButtons(const QString &previousText, const QString &nextText, QToolButton *&previous,
                         QToolButton *&next, QWidget *parent)
{
    // The layout has no parent yet; the caller must add it to a form.
    auto *box = new QHBoxLayout;
    auto filler = [parent] {
        auto *w = new QWidget(parent);
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return w;
    };
    previous = toolButton(previousText, QStringLiteral("EnableToolButton"), parent);
    next = toolButton(nextText, QStringLiteral("EnableToolButton"), parent);
    previous->setEnabled(false);
    next->setEnabled(false);
    box->addWidget(filler());
    box->addWidget(previous);
    box->addWidget(next);
    box->addWidget(filler());
    return box;
}

} // namespace LogForm
