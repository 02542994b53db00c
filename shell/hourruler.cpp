/*
 * Works out where the ticks and hour numbers of a day ruler go and paints them. The constructor
 * turns the GUI scale into sizes once and keeps them in members; each paint hands these and the
 * current width to HourRuler::layout, so a resize needs no recalculation elsewhere. The two
 * concrete widgets only choose the kind, and the record-plan one also sets up its form.
 */
#include "hourruler.h"

#include "core/ini/cmainini.h"
#include "ui_crecordplanperiodtextwidget.h"

#include <QPainter>

namespace {
constexpr int kTextPx = 12;
constexpr int kPeriodPx = 8;
constexpr int kItemPx = 14;
constexpr int kNumberPointSize = 9;
// 49 marks enclose 48 gaps, so positions are divided by the gaps and the last mark lands on the
// right end.
constexpr int kHalfHoursPerDay = HourRuler::kMarks - 1;

// Cuts toward zero: 8 px at scale 1.2 gives 9, not 10.
int scaled(int px, float s)
{
    return int(float(px) * s);
}
} // namespace

HourRuler::Metrics HourRuler::Metrics::forScale(float s)
{
    Metrics m;
    m.textWidth = scaled(kTextPx, s);
    m.textHeight = scaled(kTextPx, s);
    m.beginSpaceX = m.textWidth / 2;
    m.endSpaceX = m.textWidth / 2;
    m.periodHeight = scaled(kPeriodPx, s);
    m.itemHeight = scaled(kItemPx, s);
    return m;
}

HourRuler::Layout HourRuler::layout(Kind kind, const Metrics &m, int width, float guiScale)
{
    Layout out;
    out.numberPointSize = kind == Kind::TimePeriod ? scaled(kNumberPointSize, guiScale) : kNumberPointSize;
    // forScale makes both margins equal, so the two formulas agree until a subclass changes one of
    // the margin members.
    const int usable = kind == Kind::TimePeriod ? width - m.beginSpaceX - m.endSpaceX : width - 2 * m.beginSpaceX;
    out.marks.reserve(kMarks);
    for (int i = 0; i < kMarks; ++i) {
        // Multiplying before dividing keeps rounding from adding up. With width 492 and margins of
        // 6, usable is 480, so mark 1 gets d = 10 and x = 16, and mark 48 gets d = 480.
        const int d = i * usable / kHalfHoursPerDay;
        Mark mark;
        mark.x = m.beginSpaceX + d;
        mark.bottom = m.textHeight + m.periodHeight;
        if (i % 2 == 0) {
            mark.hour = i / 2;
            // Starts at d, not at mark.x: the left margin is half the text width, which centres
            // the number over its tick.
            mark.numberRect = QRect(d, 0, m.textWidth, m.textHeight);
            mark.top = m.textHeight;
        } else {
            mark.top = m.textHeight + m.periodHeight / 2;
        }
        out.marks.append(mark);
    }
    return out;
}

CHourRulerWidget::CHourRulerWidget(HourRuler::Kind kind, QWidget *parent)
    : QWidget(parent),
      m_kind(kind),
      m_guiScale(CMainIni::GetGuiScale())
{
    const auto m = HourRuler::Metrics::forScale(m_guiScale);
    m_nTimeTextWidth = m.textWidth;
    m_nTimeTextHeight = m.textHeight;
    m_nTimeBeginSpaceX = m.beginSpaceX;
    m_nTimeEndSpaceX = m.endSpaceX;
    m_nTimePeriodHeight = m.periodHeight;
    m_nTimeItemHeight = m.itemHeight;
}

HourRuler::Layout CHourRulerWidget::currentLayout() const
{
    HourRuler::Metrics m;
    m.textWidth = m_nTimeTextWidth;
    m.textHeight = m_nTimeTextHeight;
    m.beginSpaceX = m_nTimeBeginSpaceX;
    m.endSpaceX = m_nTimeEndSpaceX;
    m.periodHeight = m_nTimePeriodHeight;
    m.itemHeight = m_nTimeItemHeight;
    return HourRuler::layout(m_kind, m, width(), m_guiScale);
}

void CHourRulerWidget::paintEvent(QPaintEvent *event)
{
    const HourRuler::Layout ruler = currentLayout();
    QPainter painter(this);
    // The skin's text colour: black numbers vanish on the dark skins' ground.
    painter.setPen(palette().color(QPalette::WindowText));
    QFont font = painter.font();
    font.setPointSize(ruler.numberPointSize);
    font.setWeight(QFont::Light);
    font.setItalic(false);
    painter.setFont(font);
    for (const HourRuler::Mark &mark : ruler.marks) {
        if (mark.hour >= 0)
            painter.drawText(mark.numberRect, Qt::AlignCenter, QString::number(mark.hour));
        painter.drawLine(mark.x, mark.top, mark.x, mark.bottom);
    }
    painter.end();
    QWidget::paintEvent(event);
}

CTimePeriodTextWidget::CTimePeriodTextWidget(QWidget *parent)
    : CHourRulerWidget(HourRuler::Kind::TimePeriod, parent)
{
}

CRecordPlanPeriodTextWidget::CRecordPlanPeriodTextWidget(QWidget *parent)
    : CHourRulerWidget(HourRuler::Kind::RecordPlan, parent),
      ui(new Ui::CRecordPlanPeriodTextWidget)
{
    ui->setupUi(this);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares it.
CRecordPlanPeriodTextWidget::~CRecordPlanPeriodTextWidget() = default;
