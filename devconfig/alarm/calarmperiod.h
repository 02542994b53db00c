// The week schedule dialog of the alarm pages: seven rows of 48 half-hour
// cells (Sunday to Saturday) under an hour ruler.  A page hands in the
// schedule of its record (setTimePeriod), the operator draws the armed
// times with the mouse, and OK reports the sheet through getAlarmPeriod();
// the page then copies m_period into its record.  The dialog never talks to
// a device.
//
// A row accepts at most four runs from the mouse ("Section Limit"), while a
// device day holds six sections.  A day whose cells the operator did not
// change goes back exactly as it was handed in, whatever it holds (five or
// six sections, odd times); only the days changed are written from their
// cells.
#pragma once

#include "alarmschedule.h"
#include "shell/framelesswidget.h"

#include "kestrinclient.h"

#include <QList>
#include <QPoint>
#include <QWidget>

namespace Ui {
class CAlarmPeriod;
}
class CAlarmPeriodWeekDayWidget;
class QToolButton;

class CAlarmPeriod : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CAlarmPeriod(QWidget *parent = nullptr);
    ~CAlarmPeriod() override;

    // Copies the sheet (zeros for a null one) as the one being edited and
    // the one Cancel returns to, and shows its days.  The second argument is
    // not read.
    void setTimePeriod(const tagKestrin_WorkSheet *sheet, int = 0);

    CAlarmPeriodWeekDayWidget *dayRow(int day) const { return m_days.value(day); }
    QToolButton *okButton() const;
    QToolButton *cancelButton() const;

    // The sheet being edited; after getAlarmPeriod() the confirmed one.
    tagKestrin_WorkSheet m_period{};

public slots:
    void onbtnOK();
    void onbtnCancel();

signals:
    void getAlarmPeriod();

private:
    void buildWeekGrid();

    tagKestrin_WorkSheet m_oldPeriod{};
    Ui::CAlarmPeriod *ui = nullptr;
    QList<CAlarmPeriodWeekDayWidget *> m_days;
};

// One day of the week schedule: a bar of 48 cells edited by dragging with the
// left button.  A drag that starts on a clear cell sets the cells it spans,
// one that starts on a set cell clears them; a click toggles one cell.
class CAlarmPeriodWeekDayWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMarginPx = 6; // left and right, not scaled

    explicit CAlarmPeriodWeekDayWidget(int day, QWidget *parent = nullptr);

    // Shows the day's six sections.
    void setTimeSection(const tagKestrin_TimeSection *sections);
    // Writes the cells as the day's six sections; the number of runs written.
    int getTimeSection(tagKestrin_TimeSection *sections) const;
    // Whether the cells differ from those last loaded.
    bool edited() const { return m_cells != m_loaded; }

    const AlarmSchedule::DayCells &cells() const { return m_cells; }
    int day() const { return m_day; }
    int barHeight() const { return m_barHeight; }
    // Where a cell lies on the row: its centre.
    QPoint cellCenter(int cell) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int barTop() const;
    int columnAt(int x) const;
    int clampX(int x) const;

    int m_day = 0;
    int m_barHeight = 14;
    AlarmSchedule::DayCells m_cells{};
    AlarmSchedule::DayCells m_loaded{};
    QPoint m_pressPos;
    QPoint m_currentPos{-1, 0};
    bool m_pressed = false;
    int m_pressColumn = 0;
    bool m_drawValue = true;
};
