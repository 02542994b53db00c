/*
 * Builds the widgets of a record search form and checks the span entered in them. The makers
 * create each widget under the given parent, pass fixed and minimum sizes through one scaling
 * helper and keep no state; layout and signal connections are left to the caller. The span check
 * works directly on the edits and can change the end edit while refusing a request.
 */
#include "playbacksearchform.h"

#include "core/ini/cmainini.h"
#include "devices/cdevicetreewidget.h"
#include "shell/cstylemanager.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace PlaybackSearchForm {

// The cast drops the fraction: at a scale of 1.25 a design size of 25 gives 31.25 and so 31.
int scaled(int design)
{
    return int(design * CMainIni::GetGuiScale());
}

QComboBox *makeRecordTypeCombo(QWidget *parent, const RecordTypeItem *items, int count)
{
    auto *combo = new QComboBox(parent);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    combo->setIconSize(QSize(20, 20));
    // The picture is loaded for its size alone. If it cannot be loaded the size is empty, and the
    // 1x1 fallback below still gives a pixmap that can be filled.
    const QSize size = QPixmap(CStyleManager::picturePath(QStringLiteral("/buttons/skin.png"))).size();
    for (int i = 0; i < count; ++i) {
        QPixmap swatch(size.isEmpty() ? QSize(1, 1) : size);
        swatch.fill(items[i].colourId > 0 ? CStyleManager::color(items[i].colourId) : QColor(Qt::transparent));
        QIcon icon;
        icon.addPixmap(swatch, QIcon::Normal);
        // The code goes in as item data, so it can be read back whatever language the text is
        // shown in.
        combo->addItem(icon, QCoreApplication::translate("PlaybackSearch", items[i].text), items[i].code);
    }
    return combo;
}

CDeviceTreeWidget *makeTree(QWidget *parent, DeviceTreeType type)
{
    auto *tree = new CDeviceTreeWidget(parent, type);
    tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tree->setMinimumWidth(scaled(205));
    return tree;
}

QDateTimeEdit *makeSpanEdit(QWidget *parent, const QTime &time)
{
    auto *edit = new QDateTimeEdit(parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    edit->setFixedHeight(scaled(25));
    edit->setCalendarPopup(true);
    // Qt returns a calendar widget only while the popup is enabled and the format shows a date
    // section, so both settings have to come before this line.
    edit->calendarWidget()->setLocale(CMainIni::currentLocal());
    edit->setDateTime(QDateTime(QDate::currentDate(), time));
    return edit;
}

QLabel *makeRowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    label->setFixedWidth(scaled(45));
    return label;
}

QToolButton *makeSearchButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QCoreApplication::translate("PlaybackSearch", "Search"));
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(scaled(30));
    return button;
}

// The result may lie before the begin: 22:00 on day 3 to 06:00 on day 4 becomes 06:00 on day 3,
// which checkSpan refuses on its next call.
void endOnBeginDate(QDateTimeEdit *begin, QDateTimeEdit *end)
{
    end->setDateTime(QDateTime(begin->date(), end->time()));
}

QString checkSpan(QDateTimeEdit *begin, QDateTimeEdit *end, int recordPanelType, bool picture)
{
    // Whole seconds are compared, and equal times are refused too, so an accepted span lasts at
    // least one second.
    if (begin->dateTime().toSecsSinceEpoch() >= end->dateTime().toSecsSinceEpoch())
        return QCoreApplication::translate("PlaybackSearch", "The begin time should be earlier than the end time!");
    if (recordPanelType == 1 && picture)
        return QCoreApplication::translate("PlaybackSearch", "Time mode can only search record!");
    // The request is refused even though the edit has just been corrected. The user sees the new
    // end date and has to search again.
    if (recordPanelType == 1 && begin->date() != end->date()) {
        endOnBeginDate(begin, end);
        return QCoreApplication::translate("PlaybackSearch", "Time mode can only search a day of record!");
    }
    return {};
}

} // namespace PlaybackSearchForm
