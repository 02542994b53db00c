/*
 * Checks a painted one-day timeline in two steps, first the computed geometry and then pixels of a
 * grabbed widget. At 400 x 100 the drawing is 400 - 12 = 388 pixels wide from x = 6, and its three
 * rows, 14 pixels apart, start at (100 - 42) / 2 = 29. The expected numbers follow from this
 * layout, and the paint test picks its pixels by it. The colours come from a skin that is applied
 * once for the class and taken back at the end.
 */
#include "testregistry.h"

#include "settings/crecordplantimweekdaywidget.h"
#include "shell/cstylemanager.h"
#include "shippedskin.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace tst_crecordplantimweekdaywidget_cpp {

using namespace RecordPlanTimeline;

// The painted one-day timeline: where its cells, periods and grid lines go,
// and what a paint shows.
class tst_CRecordPlanTimWeekDayWidget : public QObject
{
    Q_OBJECT

    static Geometry geometry(int width, int height)
    {
        Geometry g;
        g.width = width;
        g.height = height;
        return g;
    }

    QTemporaryDir m_dir;

private slots:
    // Painted under the shipped skin's colours.
    void initTestCase()
    {
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            m_dir.path() + QStringLiteral("/skin")));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_dir.path(), "default").isEmpty());
    }
    void cleanupTestCase()
    {
        // These settings belong to the whole process, so tests that run later must not inherit
        // them.
        qApp->setStyleSheet(QString());
        CStyleManager::resetForTest();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    void periodRects_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QRect>("rect");
        // U = 400 - 12 = 388, S = 100 - 42 = 58, rows from y = 29.
        QTest::newRow("whole day, row 0") << 400 << 100 << 0 << 0 << 86399 << QRect(6, 30, 387, 13);
        // 86399 is one second short of a full day, so 388 * 86399 / 86400 rounds down to 387.
        QTest::newRow("whole day, row 2") << 400 << 100 << 2 << 0 << 86399 << QRect(6, 58, 387, 13);
        // 388 * 8 / 24 = 129 and 388 * 12 / 24 = 194, so the fill starts at x = 135 and is 65
        // wide. Each edge is rounded down before the width is taken.
        QTest::newRow("08:00 to 12:00") << 400 << 100 << 0 << 28800 << 43200
                                        << QRect(6 + 388 * 8 / 24, 30, 388 * 12 / 24 - 388 * 8 / 24, 13);
        QTest::newRow("empty period") << 400 << 100 << 1 << 3600 << 3600 << QRect();
        // Lower than three rows: S = 30 - 42 = -12, the fills move up by 6.
        QTest::newRow("too low") << 400 << 30 << 0 << 0 << 43200 << QRect(6, -5, 194, 13);
    }
    void periodRects()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, row);
        QFETCH(int, start);
        QFETCH(int, end);
        QTEST(periodRect(geometry(width, height), row, start, end), "rect");
    }

    void backgroundCells()
    {
        const Geometry g = geometry(400, 100);
        QCOMPARE(backgroundCell(g, 0, 0), QRect(7, 30, 16 - 1, 13));    // 388 / 24 = 16
        // 388 * 23 / 24 = 371, so the cell runs from 378 to 393, up to the line at 394. Rounding
        // makes it 16 wide, one more than the first cell.
        QCOMPARE(backgroundCell(g, 1, 23), QRect(388 * 23 / 24 + 7, 44, 394 - (388 * 23 / 24 + 7), 13));
    }

    void gridLines()
    {
        // Qualified because this slot has the same name and would hide the function.
        const QList<QLine> lines = RecordPlanTimeline::gridLines(geometry(400, 100));
        QCOMPARE(lines.size(), 4 + 25);
        QCOMPARE(lines.at(0), QLine(6, 29, 394, 29));
        QCOMPARE(lines.at(3), QLine(6, 71, 394, 71));
        QCOMPARE(lines.at(4), QLine(6, 29, 6, 71));
        QCOMPARE(lines.last(), QLine(394, 29, 394, 71));
        // Too low: the grid starts at the top.
        QCOMPARE(RecordPlanTimeline::gridLines(geometry(400, 30)).at(0), QLine(6, 0, 394, 0));
    }

    void paintsTheDayOfItsWeekDay()
    {
        tagKestrin_RecordPlanTime plan{};
        // Past the period count, still drawn: Normal and Alarm all day on Tuesday.
        plan.stRecordPanInfo[2].stRecordPlanInfoDay[5] = {5, 0, 86399};
        CRecordPlanTimWeekDayWidget widget(2);
        QCOMPARE(widget.objectName(), QString("CRecordPlanTimWeekDayWidget"));
        QCOMPARE(widget.iniDlg(plan), 1);
        widget.resize(400, 100);
        const QImage image = widget.grab().toImage();
        const QColor back = CStyleManager::color(14);
        const QColor normal = CStyleManager::color(16);
        const QColor alarm = CStyleManager::color(18);
        // If these colours were equal, the pixel checks below could pass on a wrong paint.
        QVERIFY(back != normal && back != alarm && back != QColor(240, 240, 240));
        QCOMPARE(image.pixelColor(210, 35), normal);
        QCOMPARE(image.pixelColor(392, 35), normal); // the fill ends one pixel short of the last grid line
        QCOMPARE(image.pixelColor(210, 50), back);   // no Smart alert
        QCOMPARE(image.pixelColor(210, 63), alarm);
        QCOMPARE(image.pixelColor(210, 29), QColor(240, 240, 240));
        // Noon is at 6 + 194 = 200. The fill covers this pixel too, so the grid has to be painted
        // after the periods. The checks at x = 210 fall between this line and the next at 216.
        QCOMPARE(image.pixelColor(200, 35), QColor(240, 240, 240)); // the noon line

        // The same plan shows nothing here, so the day drawn is the one given to the constructor.
        CRecordPlanTimWeekDayWidget monday(1);
        monday.iniDlg(plan);
        monday.resize(400, 100);
        QCOMPARE(monday.grab().toImage().pixelColor(210, 35), back);
    }
};

ZORVIK_TEST(tst_CRecordPlanTimWeekDayWidget)

} // namespace tst_crecordplantimweekdaywidget_cpp
#include "tst_crecordplantimweekdaywidget.moc"
