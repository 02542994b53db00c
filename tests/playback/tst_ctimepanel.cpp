/*
 * Sends synthetic mouse and wheel events to a shown CTimePanel and checks the result on the one
 * ruler, axle(), whose zoom and offset the rows share. init() builds a new panel for each test and
 * data row, so no zoom, drag or span carries over. Events go through sendEvent(), which returns
 * after delivery, so ruler state and signal spies can be read straight away. Painting checks ask
 * the ruler itself for the pixel of a time, so they do not depend on the exact layout width.
 */
#include "testregistry.h"

#include "playback/ctimepanel.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <memory>

namespace tst_ctimepanel_cpp {

// The time ruler and panel: the starting view, zoom limits, clicks against
// drags, and what a row paints.
class tst_CTimePanel : public QObject
{
    Q_OBJECT
    std::unique_ptr<CTimePanel> m_panel;

    // Built on the current date because a new panel centres on today's noon; a fixed date would
    // not match the starting view.
    static QDateTime today(int h, int m, int s) { return QDateTime(QDate::currentDate(), QTime(h, m, s)); }

    // Press at x, moves by the steps (left button held), release where the
    // last move ended.
    static void gesture(QWidget *w, int x, const QList<int> &steps)
    {
        // x is a copy, so the caller's start point stays as it was. With no steps the loop is
        // skipped and the release lands on the press point.
        const int y = w->height() / 2;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        for (int dx : steps) {
            x += dx;
            // In Qt a move names no button of its own; the held left button appears only in the
            // buttons state. The release below is the reverse: it names the left button, and none
            // is held any more.
            QMouseEvent move(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), w->mapToGlobal(QPointF(x, y)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &release);
    }
    static void wheel(QWidget *w, int delta)
    {
        // The delta goes in as the vertical angle, where 120 is one notch of an ordinary wheel.
        // Positive zooms out and negative zooms in.
        QWheelEvent e(QPointF(10, 5), w->mapToGlobal(QPointF(10, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    }
    // The row as painted.
    static QImage painted(CTimePanelItem *row) { return row->grab().toImage(); }

private slots:
    void init()
    {
        m_panel = std::make_unique<CTimePanel>();
        m_panel->resize(1000, 300);
        m_panel->show();
        // Waits for exposure so that layout and resize events have run; the pixel positions used
        // in the tests depend on the real widths.
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }
    void cleanup() { m_panel.reset(); }

    void newPanelShowsTodayNoonInTheMiddle()
    {
        CTimeAxle *axle = m_panel->axle();
        QCOMPARE(m_panel->itemCount(), 4);
        QCOMPARE(m_panel->currentIndex(), 0);
        QCOMPARE(m_panel->rowText(3), QString("(4)"));
        QCOMPARE(axle->range(), 86400.0);
        QCOMPARE(axle->unitTime(), 7200.0);
        QCOMPARE(axle->midTime(), today(12, 0, 0));
        QCOMPARE(axle->startTime(), today(12, 0, 0));
        // midPos() is counted from the left margin, so the margin is added to get a widget pixel.
        const int middle = int(axle->midPos() + axle->margin() - 1);
        QCOMPARE(axle->pixelToTime(middle), today(12, 0, 0));
        // The whole day across the usable width.
        const QDateTime left = axle->pixelToTime(int(axle->margin()));
        // The margin is cut to a whole pixel, so midnight is not hit exactly. At roughly 90
        // seconds a pixel, 600 seconds allows a few pixels.
        QVERIFY2(qAbs(left.secsTo(today(0, 0, 0))) < 600, qPrintable(left.toString()));
    }

    // Before its first resize, and narrower than its two margins, the ruler
    // still converts and paints.
    void unsizedAndNarrowRuler()
    {
        CTimeAxle fresh;
        // The usable width serves as a divisor for seconds per pixel, so it must stay at least 1
        // even when the margins take up the whole widget.
        QVERIFY(fresh.usableWidth() >= 1);
        QVERIFY(fresh.pixelToTime(0).isValid());
        fresh.resize(4, 40);
        QVERIFY(!fresh.grab().isNull()); // delivers the resize and paints
        QCOMPARE(fresh.width(), 4);
        QVERIFY(fresh.usableWidth() >= 1);
        QVERIFY(fresh.pixelToTime(2).isValid());
        // Three days are far enough apart to differ after rounding to whole pixels: with a one-day
        // range and a usable width of 1, they lie 3 pixels from the middle.
        QVERIFY(fresh.timeToPixel(fresh.midTime().addDays(3)) > fresh.timeToPixel(fresh.midTime()));
    }

    void zoomStopsAtItsLevels()
    {
        CTimeAxle *axle = m_panel->axle();
        QWidget *row = m_panel->item(0);
        wheel(row, 120); // out, already widest
        QCOMPARE(axle->range(), 86400.0);
        QVERIFY(!m_panel->mouseTime().isEmpty());
        QList<double> ranges;
        for (int i = 0; i < 5; ++i) {
            wheel(row, -120);
            ranges << axle->range();
        }
        // Each notch halves the range until 5400 seconds, where the fifth notch changes nothing.
        // The unit shrinks with it, staying a twelfth of the range: 86400 / 7200 and 5400 / 450
        // are both 12.
        QCOMPARE(ranges, (QList<double>{43200, 21600, 10800, 5400, 5400}));
        QCOMPARE(axle->unitTime(), 450.0);
        QCOMPARE(axle->midTime(), today(12, 0, 0));
        // The wheel works on the ruler as well as on a row, and one notch out doubles the range
        // again.
        wheel(m_panel->axle(), 120);
        QCOMPARE(axle->range(), 10800.0);
    }

    void clickOrDrag_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<bool>("click");
        QTest::newRow("still") << QList<int>{} << true;
        QTest::newRow("4 px right") << QList<int>{2, 2} << true;
        QTest::newRow("4 px left") << QList<int>{-4} << true;
        QTest::newRow("5 px right") << QList<int>{3, 2} << false;
        QTest::newRow("5 px left") << QList<int>{-5} << false;
        // Only the distance between press and release counts, not the path: 15 + 15 - 27 = 3,
        // within the 4 pixels allowed for a click.
        QTest::newRow("out 30 and back 27") << QList<int>{15, 15, -27} << true;
    }
    void clickOrDrag()
    {
        QFETCH(QList<int>, steps);
        QFETCH(bool, click);
        CTimePanelItem *row = m_panel->item(2);
        QSignalSpy times(m_panel.get(), &CTimePanel::currentTimeChanged);
        int net = 0;
        for (int dx : steps)
            net += dx;
        const int x = 400;
        gesture(row, x, steps);
        QCOMPARE(times.size(), click ? 1 : 0);
        if (click) {
            // The signal carries the row index first, then the time.
            QCOMPARE(times.at(0).at(0).toInt(), 2);
            // The time under the release point, on the ruler as dragged.
            QCOMPARE(times.at(0).at(1).toDateTime(), m_panel->axle()->pixelToTime(x + net));
        }
        // The ruler never asks for playback.
        times.clear();
        gesture(m_panel->axle(), x, steps);
        QCOMPARE(times.size(), 0);
    }

    void dragMovesEarlierTimesIntoView()
    {
        CTimeAxle *axle = m_panel->axle();
        const double secondsPerPixel = axle->range() / axle->usableWidth();
        gesture(m_panel->item(0), 300, {50, 50});
        QCOMPARE(axle->offset(), 100);
        QVERIFY(axle->midTime() < today(12, 0, 0));
        // A drag to the right lowers the middle time by the pixels moved times the seconds per
        // pixel. With 960 usable pixels that is 90 seconds each, so 100 pixels give 9000 seconds.
        // The tolerance is one 7200-second unit.
        QVERIFY(qAbs(axle->midTime().secsTo(today(12, 0, 0)) - 100 * secondsPerPixel) < 7200);
    }

    // A span ending at 00:00:00 fills to the end of that day; a row without
    // a cursor time draws it at 00:00:01.
    void rowPainting()
    {
        CTimeAxle *axle = m_panel->axle();
        CTimePanelItem *row = m_panel->item(1);
        // The end lies before the begin on the same date. 17:00 and 06:00 must stay unfilled
        // below, which rules out a span painted backwards from midnight to 18:00.
        m_panel->addTime(1, today(18, 0, 0), today(0, 0, 0), QColor(0, 255, 0));
        const QImage image = painted(row);
        const int y = row->height() / 2;
        const auto green = [&](int x) {
            const QColor c = image.pixelColor(x, y);
            return c.green() > c.red() + 60 && c.green() > c.blue() + 60;
        };
        QVERIFY(green(axle->timeToPixel(today(23, 0, 0))));
        QVERIFY(green(axle->timeToPixel(today(19, 0, 0))));
        QVERIFY(!green(axle->timeToPixel(today(17, 0, 0))));
        QVERIFY(!green(axle->timeToPixel(today(6, 0, 0))));

        // The cursor: a red line over the whole height.
        const int bottom = row->height() - 1;
        // Returns each red column of the bottom pixel row. Comparing the whole list also proves
        // that the cursor is one pixel wide and that the old one is gone once the time is set.
        const auto redColumns = [&](const QImage &img) {
            QList<int> xs;
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, bottom);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    xs << x;
            }
            return xs;
        };
        QCOMPARE(redColumns(image), (QList<int>{axle->timeToPixel(today(0, 0, 1))}));
        m_panel->setCurrentTime(1, today(15, 0, 0));
        QCOMPARE(redColumns(painted(row)), (QList<int>{axle->timeToPixel(today(15, 0, 0))}));
    }

    void rowsOutsideChangeNothing()
    {
        m_panel->setItemExtentText(1, "Gate-3");
        QCOMPARE(m_panel->rowText(1), QString("(2) Gate-3"));
        m_panel->addTime(0, today(1, 0, 0), today(2, 0, 0), Qt::blue);
        // With four rows the valid indexes are 0 to 3, so 4 is the first one past the end.
        for (int bad : {-1, 4, 99}) {
            m_panel->addTime(bad, today(1, 0, 0), today(2, 0, 0), Qt::blue);
            m_panel->setCurrentTime(bad, today(3, 0, 0));
            m_panel->addHighlight(bad, today(1, 0, 0), today(2, 0, 0));
        }
        for (int i = 0; i < 4; ++i)
            QCOMPARE(m_panel->item(i)->times().size(), i == 0 ? 1 : 0);
        // A valid index empties that row's spans and leaves the text of other rows alone.
        m_panel->clear(0);
        QVERIFY(m_panel->item(0)->times().isEmpty());
        QCOMPARE(m_panel->rowText(1), QString("(2) Gate-3"));
        m_panel->addTime(2, today(1, 0, 0), today(2, 0, 0), Qt::blue);
        // Unlike the calls above, clear() with an index outside the rows does act: row 2 loses its
        // span and row 1 its extra text, leaving just the number.
        m_panel->clear(7);
        QVERIFY(m_panel->item(2)->times().isEmpty());
        QCOMPARE(m_panel->rowText(1), QString("(2)"));
        // A row's number is its index plus one, so the fifth row, at index 4, reads "(5)" with no
        // text given.
        m_panel->addItem(QString());
        QCOMPARE(m_panel->itemCount(), 5);
        QCOMPARE(m_panel->rowText(4), QString("(5)"));
        QCOMPARE(m_panel->item(4)->index(), 4);
    }

    void currentRowFollowsTheList()
    {
        QSignalSpy rows(m_panel.get(), &CTimePanel::currentRowChanged);
        m_panel->setCurrentRow(3);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).at(0).toInt(), 3);
        // A row past the end is ignored and the selection stays at 3.
        m_panel->setCurrentRow(9);
        QCOMPARE(m_panel->currentIndex(), 3);
    }
};

ZORVIK_TEST(tst_CTimePanel)

} // namespace tst_ctimepanel_cpp
#include "tst_ctimepanel.moc"
