// The daylight-saving dialog of the general settings page: when daylight
// saving time begins and ends, both points either by rule (month, week of
// the month, weekday and time) or by calendar date and time.  It edits
// copies of the two points; the page takes them back with getDst after the
// user confirmed.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <QDate>
#include <QTime>
#include <memory>

class QComboBox;
class QDateEdit;
class QTimeEdit;

namespace Ui {
class CDSTSettingDlg;
}

class CDSTSettingDlg : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CDSTSettingDlg(QWidget *parent = nullptr);
    ~CDSTSettingDlg() override;

    // Loads both points (read only); with a null pointer it loads nothing.
    void initWithDst(const tagKestrin_DSTPoint *begin, const tagKestrin_DSTPoint *end);
    // Copies the two points out; nothing when either pointer is null.
    void getDst(tagKestrin_DSTPoint *begin, tagKestrin_DSTPoint *end) const;
    void limitUi();

public slots:
    // Week mode (true) or date mode, always rebuilt from the stored points.
    void onSelectWeek(bool checked);
    // Controls to points, then accept.
    void onSaveConfig();

private:
    struct Row {
        QComboBox *month;
        QComboBox *index;
        QComboBox *weekDay;
        QDateEdit *date;
        QTimeEdit *time;
        tagKestrin_DSTPoint *point;
        QDate fallback; // for a point that holds no valid date
    };
    // What a row's controls showed when the points were loaded: a control
    // the user left as it was leaves its fields of the point as given.
    struct Shown {
        int month = -1;
        int index = -1;
        int weekDay = -1;
        QDate date;
        QTime time;
    };
    Row row(bool begin);
    void showMode(bool week);
    void setDates();
    static void selectWeekDay(const Row &r);
    static Shown shownIn(const Row &r);
    static void saveRow(const Row &r, bool week, bool modeChanged, const Shown &shown);

    std::unique_ptr<Ui::CDSTSettingDlg> ui;
    bool m_shownWeek = false;
    Shown m_shown[2]; // begin, end
    tagKestrin_DSTPoint _dstPointBegin{};
    tagKestrin_DSTPoint _dstPointEnd{};
};
