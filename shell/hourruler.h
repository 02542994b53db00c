// The hour ruler above a column of day timelines: hour numbers 0 to 24 with a
// full tick under each and a half-height tick at every half hour.
//
// CTimePeriodTextWidget serves the alarm schedule and the week editors of the
// device configuration; CRecordPlanPeriodTextWidget the record-plan time set.
// They differ in the usable width (both margins vs. twice the left one), in
// the number size (9 points times the GUI scale vs. 9 points) and in the
// record-plan ruler's empty form.  Where the marks go is one pure function
// (HourRuler::layout), used by the painting and by the tests alike.
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>
#include <memory>

namespace Ui {
class CRecordPlanPeriodTextWidget;
}

namespace HourRuler {

enum class Kind { TimePeriod, RecordPlan };

constexpr int kMarks = 49; // one per half hour, 0:00 to 24:00

// The six sizes of a ruler, from the GUI scale (products cut to whole pixels).
struct Metrics
{
    int textWidth = 0;
    int textHeight = 0;
    int beginSpaceX = 0;
    int endSpaceX = 0;
    int periodHeight = 0;
    int itemHeight = 0; // kept with the others; the painting does not use it
    static Metrics forScale(float guiScale);
};

struct Mark
{
    int x = 0;          // where the tick stands
    int top = 0;        // the tick runs from top to bottom
    int bottom = 0;
    int hour = -1;      // the number shown, -1 at a half hour
    QRect numberRect;   // the number is centred in it; empty at a half hour
};

struct Layout
{
    QList<Mark> marks;
    int numberPointSize = 0;
};

Layout layout(Kind kind, const Metrics &metrics, int width, float guiScale);

} // namespace HourRuler

// Shared body of the two rulers: the six sizes and the painting.
class CHourRulerWidget : public QWidget
{
    Q_OBJECT
public:
    HourRuler::Layout currentLayout() const;

protected:
    CHourRulerWidget(HourRuler::Kind kind, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

    int m_nTimeTextWidth;
    int m_nTimeTextHeight;
    int m_nTimeBeginSpaceX;
    int m_nTimeEndSpaceX;
    int m_nTimePeriodHeight;
    int m_nTimeItemHeight;

private:
    HourRuler::Kind m_kind;
    float m_guiScale;
};

class CTimePeriodTextWidget : public CHourRulerWidget
{
    Q_OBJECT
public:
    explicit CTimePeriodTextWidget(QWidget *parent = nullptr);
};

class CRecordPlanPeriodTextWidget : public CHourRulerWidget
{
    Q_OBJECT
public:
    explicit CRecordPlanPeriodTextWidget(QWidget *parent = nullptr);
    ~CRecordPlanPeriodTextWidget() override;

private:
    std::unique_ptr<Ui::CRecordPlanPeriodTextWidget> ui;
};
