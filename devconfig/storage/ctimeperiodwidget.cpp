/*
 * Builds the week-plan editor and carries one week of time sections and type masks between a
 * caller's arrays and seven day rows. The constructor creates every row, so the other methods use
 * m_days without null checks. initData keeps a byte copy of what it was given, next to the cells
 * each row made of it. getData compares a row's present cells with those and chooses, day by day,
 * between the copy and the row's own output, so it refers to the latest initData.
 */
#include "ctimeperiodwidget.h"

#include "shell/cstylemanager.h"
#include "shell/hourruler.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <cstring>

namespace {

// Handed to each row as its section limit in initTimeConfig; the stored arrays keep their own
// length, NET_N_TSECT.
constexpr int kMaxSections = 4;
constexpr int kLabelWidth = 80;
constexpr int kRulerHeight = 20;
constexpr int kDayLabelHeight = 25;
constexpr int kDayGap = 14;
constexpr int kTypeRowsHeight = 42; // three type rows of 14

// Indexed by day, so the order must match the rows of the arrays given to initData. The macro only
// marks the texts for translation; tr() in the constructor looks them up under the same context
// name.
const char *const kDayNames[CTimePeriodWidget::kDays] = {
    QT_TRANSLATE_NOOP("CTimePeriodWidget", "Sunday"),    QT_TRANSLATE_NOOP("CTimePeriodWidget", "Monday"),
    QT_TRANSLATE_NOOP("CTimePeriodWidget", "Tuesday"),   QT_TRANSLATE_NOOP("CTimePeriodWidget", "Wednesday"),
    QT_TRANSLATE_NOOP("CTimePeriodWidget", "Thursday"),  QT_TRANSLATE_NOOP("CTimePeriodWidget", "Friday"),
    QT_TRANSLATE_NOOP("CTimePeriodWidget", "Saturday"),
};

// The legend box shows its type's picture whatever its state.
QString legendStyle(const QString &picture)
{
    const QString path = QString(CStyleManager::styleDir) + QLatin1String("/icons/") + picture;
    // The single arg() call fills all three %1 markers, so each listed state gets the same
    // picture.
    return QStringLiteral("QCheckBox{spacing: 5px;}"
                          "QCheckBox::indicator:unchecked{image: url(%1);}"
                          "QCheckBox::indicator:checked{image: url(%1);}"
                          "QCheckBox::indicator:checked:disabled{image: url(%1);}")
        .arg(path);
}

} // namespace

CTimePeriodWidget::CTimePeriodWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CTimePeriodWidget"));
    setWindowTitle(QStringLiteral("CTimePeriodWidget"));
    resize(702, 507);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_timeWidget = new QFrame(this);
    m_timeWidget->setObjectName(QStringLiteral("timeWidget"));
    m_timeWidget->setFrameShape(QFrame::StyledPanel);
    m_timeWidget->setFrameShadow(QFrame::Raised);
    // Spans four columns, so the three legend boxes and the stretching spacer share the row below
    // it.
    grid->addWidget(m_timeWidget, 0, 0, 1, 4);
    m_normal = new QCheckBox(tr("Normal"), this);
    m_normal->setObjectName(QStringLiteral("checkBoxNormal"));
    m_detect = new QCheckBox(tr("Detection"), this);
    m_detect->setObjectName(QStringLiteral("checkBoxDetect"));
    m_alarm = new QCheckBox(tr("Alarm"), this);
    m_alarm->setObjectName(QStringLiteral("checkBoxAlarm"));
    grid->addWidget(m_normal, 1, 0);
    grid->addWidget(m_detect, 1, 1);
    grid->addWidget(m_alarm, 1, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);

    // Unscaled on purpose: the rows' cells and the ruler's marks are laid
    // out in pixels of their own.
    auto *days = new QGridLayout(m_timeWidget);
    days->setVerticalSpacing(0);
    auto *title = new QLabel(tr("Week Plan"), m_timeWidget);
    title->setFixedSize(kLabelWidth, kRulerHeight);
    days->addWidget(title, 0, 0);
    m_ruler = new CTimePeriodTextWidget(m_timeWidget);
    m_ruler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ruler->setFixedHeight(kRulerHeight);
    days->addWidget(m_ruler, 0, 1);
    for (int day = 0; day < kDays; ++day) {
        auto *name = new QLabel(tr(kDayNames[day]), m_timeWidget);
        name->setFixedSize(kLabelWidth, kDayLabelHeight);
        days->addWidget(name, day + 1, 0);
        auto *row = new CTimePeriodWeekDayWidget(day, m_timeWidget);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Sunday gets no margin and 42 pixels; each other day gets 14 + 42 = 56, which leaves its
        // three type rows their 42 below the gap. The layout's own vertical spacing is 0, so the
        // gap comes from the row alone.
        const int gap = day == 0 ? 0 : kDayGap;
        row->setTopMargin(gap);
        row->setFixedHeight(gap + kTypeRowsHeight);
        days->addWidget(row, day + 1, 1);
        m_days[size_t(day)] = row;
    }

    m_normal->setStyleSheet(legendStyle(QStringLiteral("normal.png")));
    m_detect->setStyleSheet(legendStyle(QStringLiteral("motion.png")));
    m_alarm->setStyleSheet(legendStyle(QStringLiteral("alarm.png")));
}

// Reads kDays rows of NET_N_TSECT entries from both arrays unchecked, so neither may be null or
// shorter.
void CTimePeriodWidget::initData(const Kestrin_TimeSection timeSection[][NET_N_TSECT],
                                 const unsigned int typeMask[][NET_N_TSECT])
{
    for (int day = 0; day < kDays; ++day) {
        LoadedDay &loaded = m_loaded[size_t(day)];
        std::memcpy(loaded.sections, timeSection[day], sizeof loaded.sections);
        std::memcpy(loaded.masks, typeMask[day], sizeof loaded.masks);
        CTimePeriodWeekDayWidget *row = m_days[size_t(day)];
        row->setTimeSection(loaded.sections, loaded.masks);
        // Taken back from the row after setTimeSection, so whatever the conversion to cells alters
        // does not later look like an edit.
        loaded.cells = row->cells();
        row->update();
    }
}

void CTimePeriodWidget::getData(Kestrin_TimeSection timeSection[][NET_N_TSECT],
                                unsigned int typeMask[][NET_N_TSECT]) const
{
    for (int day = 0; day < kDays; ++day) {
        const LoadedDay &loaded = m_loaded[size_t(day)];
        // As given, unless the cells changed since; a changed day the row
        // cannot write (over its section limit) stays as given.
        std::memcpy(timeSection[day], loaded.sections, sizeof loaded.sections);
        std::memcpy(typeMask[day], loaded.masks, sizeof loaded.masks);
        const CTimePeriodWeekDayWidget *row = m_days[size_t(day)];
        // Compares contents, not events: cells that were changed and then put back count as
        // unchanged, and the stored bytes stand.
        if (row->cells() != loaded.cells)
            row->getTimeSection(timeSection[day], typeMask[day]);
    }
}

void CTimePeriodWidget::initTimeConfig(int nShowCount, const int nBit[3])
{
    for (CTimePeriodWeekDayWidget *row : m_days)
        row->initTimeConfig(nShowCount, kMaxSections, nBit);
}
