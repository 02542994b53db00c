#include "schedulerecords.h"
#include "testregistry.h"

#include "devconfig/storage/ctimeperiodwidget.h"
#include "shell/hourruler.h"

#include <QCheckBox>
#include <QTest>
#include <cstring>

namespace tst_ctimeperiodwidget_cpp {

using namespace ZorvikTest;

namespace {

struct Week {
    tagKestrin_TimeSection sheet[7][NET_N_TSECT];
    unsigned int masks[7][NET_N_TSECT];
};

Week busy()
{
    Week w;
    Schedules::busyWeek(w.sheet, w.masks);
    return w;
}

QByteArray dayBytes(const Week &w, int day)
{
    return QByteArray(reinterpret_cast<const char *>(w.sheet[day]), sizeof w.sheet[day])
        + QByteArray(reinterpret_cast<const char *>(w.masks[day]), sizeof w.masks[day]);
}

// A drag with the left button from one cell of a type row to another.
void drag(CTimePeriodWeekDayWidget *row, int typeRow, int fromCell, int toCell)
{
    QTest::mousePress(row, Qt::LeftButton, {}, row->cellCenter(typeRow, fromCell));
    QTest::mouseMove(row, row->cellCenter(typeRow, toCell));
    QTest::mouseRelease(row, Qt::LeftButton, {}, row->cellCenter(typeRow, toCell));
}

} // namespace

class tst_CTimePeriodWidget : public QObject
{
    Q_OBJECT

private slots:
    // Days nobody touched go back byte for byte, whatever they hold: six
    // sections, seconds, disabled sections, ends at 23:59:59.
    void untouchedWeekComesBackAsGiven()
    {
        CTimePeriodWidget editor;
        const Week given = busy();
        editor.initData(given.sheet, given.masks);
        Week out;
        std::memset(&out, 0x5a, sizeof out);
        editor.getData(out.sheet, out.masks);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out), sizeof out),
                 QByteArray(reinterpret_cast<const char *>(&given), sizeof given));
        // Monday shows all six sections: Normal and Detection rows.
        const TimePeriodCells::Cells &monday = editor.dayRow(1)->cells();
        QCOMPARE(monday[0][0], quint8(1)); // 00:00:15 to 02:00:30, normal
        QCOMPARE(monday[1][8], quint8(1)); // 04:00 to 06:00, detection
        QCOMPARE(monday[1][47], quint8(0)); // the last section ends at 23:59
        QCOMPARE(monday[1][46], quint8(1));
        // A mask bit 1 (alarm) lands in the third row.
        QCOMPARE(editor.dayRow(2)->cells()[2][16], quint8(1));
    }

    // An edited day is written from its cells; the others stay as given.
    void editedDayIsWrittenFromItsCells()
    {
        CTimePeriodWidget editor;
        editor.resize(900, 600);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        Week given = busy();
        // Monday: five runs of normal recording, with seconds.
        std::memset(given.sheet[1], 0, sizeof given.sheet[1]);
        std::memset(given.masks[1], 0, sizeof given.masks[1]);
        for (int s = 0; s < 5; ++s) {
            given.sheet[1][s] = {1, 1 + 2 * s, 0, 7, 2 + 2 * s, 0, 9};
            given.masks[1][s] = 1;
        }
        editor.initData(given.sheet, given.masks);
        // Clearing the 09:00 run brings the day within the limit of four.
        CTimePeriodWeekDayWidget *monday = editor.dayRow(1);
        drag(monday, 0, 18, 19);
        QCOMPARE(monday->cells()[0][18], quint8(0));
        Week out = given;
        editor.getData(out.sheet, out.masks);
        for (int s = 0; s < 4; ++s) {
            const tagKestrin_TimeSection &t = out.sheet[1][s];
            QCOMPARE((QList<int>{t.enable, t.startHour, t.startMinute, t.startSecond, t.endHour, t.endMinute,
                                 t.endSecond}),
                     (QList<int>{1, 1 + 2 * s, 0, 0, 2 + 2 * s, 0, 0}));
            QCOMPARE(out.masks[1][s], 1u);
        }
        for (int s = 4; s < NET_N_TSECT; ++s) {
            QCOMPARE(out.sheet[1][s].endHour, 0);
            QCOMPARE(out.sheet[1][s].enable, 0);
            QCOMPARE(out.masks[1][s], 0u);
        }
        for (int day : {0, 2, 3, 4, 5, 6})
            QCOMPARE(dayBytes(out, day), dayBytes(given, day));
    }

    // A day over the limit that a refused drag left alone goes back as given;
    // a day changed and then changed back too.
    void refusedOrUndoneDragsKeepTheDay()
    {
        CTimePeriodWidget editor;
        editor.resize(900, 600);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const Week given = busy();
        editor.initData(given.sheet, given.masks);
        drag(editor.dayRow(1), 2, 40, 41); // a seventh run: refused
        drag(editor.dayRow(3), 0, 30, 31); // set, then cleared again
        drag(editor.dayRow(3), 0, 30, 31);
        Week out;
        editor.getData(out.sheet, out.masks);
        QCOMPARE(dayBytes(out, 1), dayBytes(given, 1));
        QCOMPARE(dayBytes(out, 3), dayBytes(given, 3));
    }

    // At scale 1: Sunday has no gap above its rows, the other days 14
    // pixels; the ruler's marks stand on the rows' cell borders.
    void rowsAndRulerLineUp()
    {
        CTimePeriodWidget editor;
        editor.resize(900, 600);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.dayRow(0)->height(), 42);
        for (int day = 1; day < 7; ++day)
            QCOMPARE(editor.dayRow(day)->height(), 56);
        const HourRuler::Layout ruler = editor.ruler()->currentLayout();
        QCOMPARE(ruler.marks.size(), 49);
        for (int day = 0; day < 7; ++day) {
            CTimePeriodWeekDayWidget *row = editor.dayRow(day);
            QCOMPARE(row->x(), editor.ruler()->x());
            const int cellArea = row->width() - 12;
            for (int i = 0; i < 49; ++i)
                QCOMPARE(editor.ruler()->x() + ruler.marks[i].x, row->x() + i * cellArea / 48 + 6);
        }
        QCOMPARE(editor.checkBoxNormal()->text(), QString("Normal"));
        QCOMPARE(editor.checkBoxDetect()->text(), QString("Detection"));
        QCOMPARE(editor.checkBoxAlarm()->text(), QString("Alarm"));
        QVERIFY(editor.checkBoxDetect()->styleSheet().contains("/icons/motion.png"));
    }
};

ZORVIK_TEST(tst_CTimePeriodWidget)

} // namespace tst_ctimeperiodwidget_cpp
#include "tst_ctimeperiodwidget.moc"
