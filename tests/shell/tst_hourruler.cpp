/*
 * Tests the hour ruler in two stages: first the pure arithmetic that turns a scale and a width
 * into tick and number positions, then the painted widgets. The pixel positions read in the
 * painting test are those the layout test establishes for scale 1 and width 612, so the two have
 * to change together.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "shell/hourruler.h"

#include <QImage>
#include <QTest>

namespace tst_hourruler_cpp {

namespace {
using HourRuler::Kind;

// Pulls out the x positions so that a whole run of marks can be compared in one step.
QList<int> xs(const HourRuler::Layout &layout)
{
    QList<int> out;
    for (const auto &mark : layout.marks)
        out << mark.x;
    return out;
}

// Splits at mid-grey, so antialiased edges count as ink only when they are more dark than light.
bool isDark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}
} // namespace

class tst_HourRuler : public QObject
{
    Q_OBJECT

private slots:
    void sizesFollowTheScale_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("1") << 1.0f << QList<int>{12, 12, 6, 6, 8, 14};
        // Sizes are the scale-1 figures multiplied and cut to whole pixels: 6 * 1.25 = 7.5 becomes
        // 7, and 14 * 1.25 = 17.5 becomes 17.
        QTest::newRow("1.25") << 1.25f << QList<int>{15, 15, 7, 7, 10, 17};
        QTest::newRow("1.5") << 1.5f << QList<int>{18, 18, 9, 9, 12, 21};
    }
    void sizesFollowTheScale()
    {
        QFETCH(float, scale);
        QFETCH(QList<int>, sizes);
        const auto m = HourRuler::Metrics::forScale(scale);
        QCOMPARE((QList<int>{m.textWidth, m.textHeight, m.beginSpaceX, m.endSpaceX, m.periodHeight, m.itemHeight}),
                 sizes);
    }

    void marksAndNumbers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("firstXs");
        QTest::addColumn<int>("lastX");
        QTest::addColumn<int>("pointSize");
        // The margins take 6 + 6 of 612, which leaves 600 for 48 half hours, or 12.5 each.
        // Positions are cut only after adding up: 6, 18.5, 31, 43.5 become 6, 18, 31, 43, and the
        // last mark lands on 606 without drift.
        QTest::newRow("week editor, 1") << int(Kind::TimePeriod) << 1.0f << 612 << QList<int>{6, 18, 31, 43} << 606 << 9;
        QTest::newRow("record plan, 1") << int(Kind::RecordPlan) << 1.0f << 612 << QList<int>{6, 18, 31, 43} << 606 << 9;
        QTest::newRow("week editor, 1.5") << int(Kind::TimePeriod) << 1.5f << 618 << QList<int>{9, 21, 34, 46} << 609 << 13;
        // The kinds differ in the number font: the week editor's grows to 9 * 1.5 = 13.5, cut to
        // 13, while the record plan's stays at 9.
        QTest::newRow("record plan, 1.5") << int(Kind::RecordPlan) << 1.5f << 618 << QList<int>{9, 21, 34, 46} << 609 << 9;
        QTest::newRow("narrow") << int(Kind::TimePeriod) << 1.0f << 60 << QList<int>{6, 7, 8, 9} << 54 << 9;
    }
    void marksAndNumbers()
    {
        QFETCH(int, kind);
        QFETCH(float, scale);
        QFETCH(int, width);
        QFETCH(QList<int>, firstXs);
        QFETCH(int, lastX);
        QFETCH(int, pointSize);
        const auto m = HourRuler::Metrics::forScale(scale);
        const auto layout = HourRuler::layout(Kind(kind), m, width, scale);
        // 48 half hours need 49 marks, since both 0:00 and 24:00 are drawn.
        QCOMPARE(layout.marks.size(), 49);
        QCOMPARE(xs(layout).mid(0, 4), firstXs);
        QCOMPARE(layout.marks.last().x, lastX);
        QCOMPARE(layout.numberPointSize, pointSize);
        for (int i = 0; i < 49; ++i) {
            const auto &mark = layout.marks.at(i);
            QCOMPARE(mark.bottom, m.textHeight + m.periodHeight);
            // Even marks are full hours with a number and a full tick. Odd ones are half hours:
            // hour -1, no number box, and a tick that starts halfway down, at 12 + 8 / 2 = 16 for
            // scale 1.
            if (i % 2 == 0) {
                QCOMPARE(mark.hour, i / 2);
                QCOMPARE(mark.top, m.textHeight);
                // The number box starts at the mark's offset from the margin.
                QCOMPARE(mark.numberRect, QRect(mark.x - m.beginSpaceX, 0, m.textWidth, m.textHeight));
            } else {
                QCOMPARE(mark.hour, -1);
                QCOMPARE(mark.top, m.textHeight + m.periodHeight / 2);
                QVERIFY(mark.numberRect.isNull());
            }
        }
        // The last number box runs from 600 to the right border at 612, so the number 24 is not
        // cut off.
        if (width == 612)
            QCOMPARE(layout.marks.last().numberRect, QRect(600, 0, 12, 12));
    }

    void paintsTicksAtTheMarks()
    {
        // The pixel positions below hold for scale 1 only, so a different scale has to stop the
        // test here.
        QCOMPARE(CMainIni::GetGuiScale(), 1.0f);
        CTimePeriodTextWidget weekRuler;
        CRecordPlanPeriodTextWidget planRuler;
        for (CHourRulerWidget *ruler : {static_cast<CHourRulerWidget *>(&weekRuler),
                                        static_cast<CHourRulerWidget *>(&planRuler)}) {
            // The height of 20 is the number row of 12 plus the tick area of 8.
            ruler->setFixedSize(612, 20);
            QImage image(ruler->size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            ruler->render(&image);
            // Full tick of 1:00 from 12 down, half tick of 0:30 from 16 down,
            // nothing between two marks.
            QVERIFY(isDark(image, 31, 13));
            QVERIFY(isDark(image, 31, 19));
            QVERIFY(!isDark(image, 18, 14));
            QVERIFY(isDark(image, 18, 17));
            for (int y = 12; y < 20; ++y)
                QVERIFY(!isDark(image, 25, y));
            // Some ink of the numbers above the ticks.
            int ink = 0;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 612; ++x)
                    ink += isDark(image, x, y) ? 1 : 0;
            QVERIFY(ink > 25);
        }
    }

    void recordPlanRulerCarriesItsForm()
    {
        CRecordPlanPeriodTextWidget ruler;
        QCOMPARE(ruler.objectName(), QStringLiteral("CRecordPlanPeriodTextWidget"));
        QCOMPARE(ruler.windowTitle(), QStringLiteral("CRecordPlanPeriodTextWidget"));
        // The record plan ruler sets its own name, title and initial size; the week ruler stays
        // unnamed.
        QCOMPARE(ruler.size(), QSize(400, 300));
        CTimePeriodTextWidget week;
        QVERIFY(week.objectName().isEmpty());
    }
};

ZORVIK_TEST(tst_HourRuler)

} // namespace tst_hourruler_cpp
#include "tst_hourruler.moc"
