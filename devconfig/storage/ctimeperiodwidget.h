// The week plan of the record and snapshot pages: seven day rows, Sunday
// first, under an hour ruler, with a legend of the three record types
// (Normal, Detection, Alarm).  It moves a week of device time sections and
// type masks between a page's record and the rows.
//
// The rows allow 4 sections a day while a device may hold 6.  A day the user
// did not change goes back exactly as it was given (every section, its
// seconds and enable flag); a changed day is written from its cells; a day
// that holds more sections than a row can write goes back as it was given.
#pragma once

#include "kestrinclient.h"
#include "shell/ctimeperiodweekdaywidget.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QFrame;
class QGridLayout;
class CTimePeriodTextWidget;

class CTimePeriodWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDays = 7;

    explicit CTimePeriodWidget(QWidget *parent = nullptr);

    // Shows the week: day i of the arrays in row i.
    void initData(const Kestrin_TimeSection timeSection[][NET_N_TSECT], const unsigned int typeMask[][NET_N_TSECT]);
    // Writes the week into the arrays (see the head of this file).
    void getData(Kestrin_TimeSection timeSection[][NET_N_TSECT], unsigned int typeMask[][NET_N_TSECT]) const;
    // Rows shown and their type bits for every day row; 4 sections a day.
    void initTimeConfig(int nShowCount, const int nBit[3]);

    CTimePeriodWeekDayWidget *dayRow(int day) const { return m_days.at(size_t(day)); }
    CTimePeriodTextWidget *ruler() const { return m_ruler; }
    QFrame *timeWidget() const { return m_timeWidget; }
    QCheckBox *checkBoxNormal() const { return m_normal; }
    QCheckBox *checkBoxDetect() const { return m_detect; }
    QCheckBox *checkBoxAlarm() const { return m_alarm; }

public slots:
    // Kept for the pages' forms: the rows keep their own type bits.
    void setRecTypeMask() {}

private:
    struct LoadedDay {
        Kestrin_TimeSection sections[NET_N_TSECT] = {};
        unsigned int masks[NET_N_TSECT] = {};
        TimePeriodCells::Cells cells{};
    };

    QFrame *m_timeWidget = nullptr;
    CTimePeriodTextWidget *m_ruler = nullptr;
    QCheckBox *m_normal = nullptr;
    QCheckBox *m_detect = nullptr;
    QCheckBox *m_alarm = nullptr;
    std::array<CTimePeriodWeekDayWidget *, kDays> m_days{};
    std::array<LoadedDay, kDays> m_loaded{};
};
