/*
 * Drives the DST dialog as a page and an operator would: points go in through initWithDst(),
 * controls are found by object name and read or edited, and points come back through
 * onSaveConfig() and then getDst(). The begin point's iWeek picks the mode for both points: 0
 * means date mode, where iWeekDay holds the day of the month, and another value means week mode,
 * where iWeekDay counts from 0 for Sunday. Expected points are mostly written as lists of six
 * numbers, which values() and point() convert. The settings directory, screen size and style are
 * process-wide, so init() sets them before it builds the dialog and cleanup() puts them back.
 */
#include "shippedskin.h"
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "devconfig/system/cdstsettingdlg.h"
#include "shell/cstylemanager.h"

#include <QBitmap>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <memory>

Q_DECLARE_METATYPE(tagKestrin_DSTPoint)

namespace {

// Flattens a point into a list so that QCOMPARE checks all six fields at once. The order must stay
// the same as in point() and in the data rows.
QList<int> values(const tagKestrin_DSTPoint &p)
{
    return {p.iYear, p.iMonth, p.iWeek, p.iWeekDay, p.Hour, p.Minute};
}

tagKestrin_DSTPoint point(const QList<int> &v)
{
    // value(i) yields 0 for an index the list lacks, so an empty list in a data row becomes an
    // all-zero point.
    return tagKestrin_DSTPoint{v.value(0), v.value(1), v.value(2), v.value(3), v.value(4), v.value(5)};
}

} // namespace

class tst_CDSTSettingDlg : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CDSTSettingDlg> m_dialog;

    // Searches the whole child tree by type and object name and gives nullptr when nothing
    // matches. Most callers dereference the result at once, so a control renamed in the form
    // crashes the test instead of failing a comparison.
    template <typename T>
    T *child(const char *name)
    {
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    QComboBox *box(const char *name) { return child<QComboBox>(name); }
    // Finds a button by its exact caption, since OK and Cancel share the object name
    // "CommonToolButton" and cannot be told apart by it.
    QToolButton *button(const QString &text)
    {
        for (QToolButton *b : m_dialog->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // False means either date mode or that no points are loaded yet; form() checks the date button
    // as well to tell the two apart.
    bool weekMode() { return child<QRadioButton>("radioButtonWeek")->isChecked(); }
    // The row as the user sees it in week mode: month, week, weekday, time.
    QStringList weekRow(const char *row)
    {
        const QString r = QLatin1String(row);
        // Each name is a prefix plus "Begin" or "End", such as "comboBoxMonthBegin". The temporary
        // string behind qPrintable lives until the end of the full expression, so the pointer
        // stays valid during the lookup.
        return {box(qPrintable("comboBoxMonth" + r))->currentText(), box(qPrintable("comboBoxIndex" + r))->currentText(),
                box(qPrintable("comboBoxWeek" + r))->currentText(),
                child<QTimeEdit>(qPrintable("timeEdit" + r))->text()};
    }
    // Confirms as the page does and returns the two points.
    QPair<QList<int>, QList<int>> confirm()
    {
        m_dialog->onSaveConfig();
        // Zeroed first, so a field that getDst() left alone would read as 0 and not as an
        // indeterminate value.
        tagKestrin_DSTPoint b{}, e{};
        m_dialog->getDst(&b, &e);
        return {values(b), values(e)};
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so edits made
    // for one row cannot reach the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        CStyleManager::resetForTest();
        // Built last, so that the constructor already runs under the empty settings directory, the
        // fixed screen size and the reset style.
        m_dialog = std::make_unique<CDSTSettingDlg>();
    }
    void cleanup()
    {
        // The dialog goes first, while the settings and style it was built under are still in
        // place.
        m_dialog.reset();
        // A style sheet set on the application outlives the dialog, so the skin test would
        // otherwise colour the tests that run after it.
        qApp->setStyleSheet({});
        CStyleManager::resetForTest();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    void form()
    {
        QCOMPARE(m_dialog->objectName(), QString("BoxDialog_CDSTSettingDlg"));
        QCOMPARE(m_dialog->windowTitle(), QString("DST Setting"));
        QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(box("comboBoxMonthBegin")->count(), 12);
        QCOMPARE(box("comboBoxMonthEnd")->itemText(11), QString("December"));
        // Item data holds the value stored in the point, not the row: months count from 1, so row
        // 11 carries 12. Weekdays count from 0, so there row and data are equal.
        QCOMPARE(box("comboBoxMonthEnd")->itemData(11).toInt(), 12);
        QCOMPARE(box("comboBoxIndexBegin")->itemText(4), QString("Last"));
        QCOMPARE(box("comboBoxWeekEnd")->itemText(0), QString("Sunday"));
        QCOMPARE(box("comboBoxWeekEnd")->itemData(6).toInt(), 6);
        QCOMPARE(child<QTimeEdit>("timeEditBegin")->displayFormat(), QString("hh:mm"));
        QCOMPARE(button("OK")->objectName(), QString("CommonToolButton"));
        QCOMPARE(button("Cancel")->objectName(), QString("CommonToolButton"));
        QCOMPARE(button("OK")->size(), QSize(75, 25));
        QCOMPARE(box("comboBoxMonthBegin")->size(), QSize(90, 25));
        QCOMPARE(child<QDateEdit>("dateEditEnd")->size(), QSize(120, 25));
        // Neither mode before the points are loaded.
        QVERIFY(!weekMode());
        QVERIFY(!child<QRadioButton>("radioButtonDate")->isChecked());
    }

    void lastSundays()
    {
        // Week 5 is the fifth entry of the index list, "Last", and weekday 0 is Sunday.
        const tagKestrin_DSTPoint begin{2024, 3, 5, 0, 2, 0};
        const tagKestrin_DSTPoint end{2024, 10, 5, 0, 3, 0};
        m_dialog->initWithDst(&begin, &end);
        // isVisible() is false for any child of a window that is not shown, so the dialog has to
        // be shown before the checks below mean anything.
        m_dialog->show();
        QVERIFY(weekMode());
        QCOMPARE(weekRow("Begin"), QStringList({"March", "Last", "Sunday", "02:00"}));
        QCOMPARE(weekRow("End"), QStringList({"October", "Last", "Sunday", "03:00"}));
        QVERIFY(!child<QDateEdit>("dateEditBegin")->isVisible());
        QVERIFY(box("comboBoxIndexEnd")->isVisible());
        const auto [b, e] = confirm();
        QCOMPARE(b, values(begin));
        QCOMPARE(e, values(end));
    }

    void loading_data()
    {
        QTest::addColumn<QList<int>>("begin");
        QTest::addColumn<QList<int>>("end");
        QTest::addColumn<bool>("week");
        QTest::addColumn<QDate>("beginDate");
        QTest::addColumn<QDate>("endDate");
        QTest::addColumn<QStringList>("beginRow");
        // A point whose month gives no valid date falls back to 1 May or 1 October of the current
        // year, so the expected year cannot be a constant.
        const int year = QDate::currentDate().year();
        // The begin point has week 0, so both points load as dates although the end point has week
        // 3. Their iWeekDay values 14 and 2 become 14 April and 2 September. The hidden week row
        // shows "First" for week 0 and "Sunday" for 14.
        QTest::newRow("begin by date decides for both")
            << QList<int>{2024, 4, 0, 14, 1, 30} << QList<int>{2024, 9, 3, 2, 4, 0} << false << QDate(2024, 4, 14)
            << QDate(2024, 9, 2) << QStringList{"April", "First", "Sunday", "01:30"};
        QTest::newRow("all zero: 1 May and 1 October")
            << QList<int>{} << QList<int>{} << false << QDate(year, 5, 1) << QDate(year, 10, 1)
            << QStringList{"", "First", "Sunday", "00:00"};
        // Weekday 9 is limited to 6 in the week row, while the date editor takes the same 9 as a
        // day and shows 9 March. The end point's 0 is no day of a month, so its editor shows the
        // 1st.
        QTest::newRow("weekday 9 is Saturday") << QList<int>{2024, 3, 2, 9, 2, 0} << QList<int>{2024, 10, 5, 0, 3, 0}
                                               << true << QDate(2024, 3, 9) << QDate(2024, 10, 1)
                                               << QStringList{"March", "Second", "Saturday", "02:00"};
        QTest::newRow("week 7 and month 13 show nothing")
            << QList<int>{2024, 13, 7, 1, 2, 0} << QList<int>{2024, 10, 5, 0, 3, 0} << true << QDate(year, 5, 1)
            << QDate(2024, 10, 1) << QStringList{"", "", "Monday", "02:00"};
    }
    void loading()
    {
        QFETCH(QList<int>, begin);
        QFETCH(QList<int>, end);
        QFETCH(bool, week);
        QFETCH(QDate, beginDate);
        QFETCH(QDate, endDate);
        QFETCH(QStringList, beginRow);
        const tagKestrin_DSTPoint b = point(begin);
        const tagKestrin_DSTPoint e = point(end);
        m_dialog->initWithDst(&b, &e);
        QCOMPARE(weekMode(), week);
        QCOMPARE(child<QRadioButton>("radioButtonDate")->isChecked(), !week);
        QCOMPARE(child<QDateEdit>("dateEditBegin")->date(), beginDate);
        QCOMPARE(child<QDateEdit>("dateEditEnd")->date(), endDate);
        QCOMPARE(weekRow("Begin"), beginRow);
        // isHidden() tells whether the control itself was hidden, so it works here although the
        // dialog is never shown.
        QCOMPARE(child<QDateEdit>("dateEditBegin")->isHidden(), week);
        QCOMPARE(box("comboBoxMonthBegin")->isHidden(), !week);
    }

    // An untouched OK gives both points back as they came, also values the
    // lists and editors cannot show; an edited field is written from its
    // control, and a changed mode writes the whole point.
    void saving_data()
    {
        QTest::addColumn<QList<int>>("begin");
        QTest::addColumn<QList<int>>("end");
        // Holds "objectName=value": an ISO date for a date editor, an item index for a combo box.
        // Empty means OK without an edit.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QList<int>>("savedBegin");
        QTest::addColumn<QList<int>>("savedEnd");
        // Written out in full because values() returns six numbers, which would not equal an empty
        // list.
        const QList<int> zero{0, 0, 0, 0, 0, 0};
        QTest::newRow("dates: the day of the month")
            << QList<int>{2024, 3, 0, 31, 2, 0} << QList<int>{2024, 10, 0, 27, 3, 15} << QString()
            << QList<int>{2024, 3, 0, 31, 2, 0} << QList<int>{2024, 10, 0, 27, 3, 15};
        QTest::newRow("empty record") << QList<int>{} << QList<int>{} << QString() << zero << zero;
        QTest::newRow("weekday 9 kept") << QList<int>{2024, 3, 2, 9, 2, 0} << QList<int>{2024, 10, 5, 0, 3, 0}
                                        << QString() << QList<int>{2024, 3, 2, 9, 2, 0}
                                        << QList<int>{2024, 10, 5, 0, 3, 0};
        QTest::newRow("week and month the lists lack")
            << QList<int>{2024, 13, 7, 1, 2, 0} << QList<int>{2024, 0, 9, 0, 3, 0} << QString()
            << QList<int>{2024, 13, 7, 1, 2, 0} << QList<int>{2024, 0, 9, 0, 3, 0};
        // No time editor can show 25:61, so these numbers survive only because an untouched field
        // is not written from its control.
        QTest::newRow("hour 25 and minute 61 kept")
            << QList<int>{2024, 3, 0, 31, 25, 61} << QList<int>{2024, 10, 0, 27, 3, 15} << QString()
            << QList<int>{2024, 3, 0, 31, 25, 61} << QList<int>{2024, 10, 0, 27, 3, 15};
        // Only the edited weekday moves; the week and month the lists lack
        // stay as read.
        QTest::newRow("edited weekday") << QList<int>{2024, 13, 7, 9, 2, 0} << QList<int>{2024, 10, 5, 0, 3, 0}
                                        << QString("comboBoxWeekBegin=2") << QList<int>{2024, 13, 7, 2, 2, 0}
                                        << QList<int>{2024, 10, 5, 0, 3, 0};
        // The new date goes into year, month and iWeekDay (2025, 11, 2) while week stays 0 and the
        // time is kept. The begin point keeps its hour 25, as the edit touched only the other
        // point.
        QTest::newRow("edited end date") << QList<int>{2024, 3, 0, 31, 25, 0} << QList<int>{2024, 10, 0, 27, 3, 15}
                                         << QString("dateEditEnd=2025-11-02") << QList<int>{2024, 3, 0, 31, 25, 0}
                                         << QList<int>{2025, 11, 0, 2, 3, 15};
    }
    void saving()
    {
        QFETCH(QList<int>, begin);
        QFETCH(QList<int>, end);
        QFETCH(QString, edit);
        QFETCH(QList<int>, savedBegin);
        QFETCH(QList<int>, savedEnd);
        const tagKestrin_DSTPoint b = point(begin);
        const tagKestrin_DSTPoint e = point(end);
        m_dialog->initWithDst(&b, &e);
        if (!edit.isEmpty()) {
            const QStringList pair = edit.split(QLatin1Char('='));
            // The lookup by type decides how the value is read: a combo box name matches no
            // QDateEdit, so "comboBoxWeekBegin=2" goes on to select item 2, Tuesday.
            if (auto *date = m_dialog->findChild<QDateEdit *>(pair.at(0)))
                date->setDate(QDate::fromString(pair.at(1), Qt::ISODate));
            else
                box(qPrintable(pair.at(0)))->setCurrentIndex(pair.at(1).toInt());
        }
        const auto [gotBegin, gotEnd] = confirm();
        QCOMPARE(gotBegin, savedBegin);
        QCOMPARE(gotEnd, savedEnd);
    }

    void switchingModesWorksFromTheStoredPoints()
    {
        const tagKestrin_DSTPoint begin{2024, 4, 0, 15, 2, 0};
        const tagKestrin_DSTPoint end{2024, 9, 0, 3, 3, 0};
        m_dialog->initWithDst(&begin, &end);
        child<QDateEdit>("dateEditBegin")->setDate(QDate(2024, 6, 20));
        // setChecked() emits toggled() but not clicked(), so the dialog has to react to the change
        // of state itself.
        child<QRadioButton>("radioButtonWeek")->setChecked(true);
        QCOMPARE(box("comboBoxWeekBegin")->currentText(), QString("Saturday")); // day 15, at most 6
        QCOMPARE(box("comboBoxWeekEnd")->currentText(), QString("Wednesday"));
        QCOMPARE(box("comboBoxMonthBegin")->currentText(), QString("April"));
        child<QRadioButton>("radioButtonDate")->setChecked(true);
        // The typed date is gone: rebuilt from the stored point.
        QCOMPARE(child<QDateEdit>("dateEditBegin")->date(), QDate(2024, 4, 15));

        child<QRadioButton>("radioButtonWeek")->setChecked(true);
        box("comboBoxIndexEnd")->setCurrentIndex(3);
        const auto [b, e] = confirm();
        // The mode differs from the one loaded, so the whole point comes from the controls: week
        // 0, shown as "First", is written as 1, and day 15, shown as Saturday, as 6.
        QCOMPARE(b, (QList<int>{2024, 4, 1, 6, 2, 0}));
        QCOMPARE(e, (QList<int>{2024, 9, 4, 3, 3, 0}));
    }

    void nullPointsLoadNothing()
    {
        const tagKestrin_DSTPoint begin{2024, 3, 5, 0, 2, 0};
        // One null pointer is enough to stop the load; the valid begin point is not taken over
        // either.
        m_dialog->initWithDst(&begin, nullptr);
        QVERIFY(!weekMode());
        // The sevens are a marker: they survive the call with a null pointer, which shows that
        // getDst() then writes neither point. With two valid pointers they turn to 0, as nothing
        // was loaded.
        tagKestrin_DSTPoint out{7, 7, 7, 7, 7, 7};
        m_dialog->getDst(&out, nullptr);
        QCOMPARE(values(out), (QList<int>{7, 7, 7, 7, 7, 7}));
        m_dialog->getDst(&out, &out);
        QCOMPARE(values(out), (QList<int>{0, 0, 0, 0, 0, 0}));
    }

    void okAndCancel()
    {
        const tagKestrin_DSTPoint begin{2024, 3, 5, 0, 2, 0};
        m_dialog->initWithDst(&begin, &begin);
        m_dialog->show();
        QTest::mouseClick(button("Cancel"), Qt::LeftButton);
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        // Cancel closed the dialog, so it is shown again before its OK button can be clicked.
        m_dialog->show();
        QTest::mouseClick(button("OK"), Qt::LeftButton);
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    }

    void frameUnderTheShippedSkin()
    {
        // The program directory points at the temporary one, so the skin folder beside the test
        // binary is linked into it.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            m_dir->path() + QStringLiteral("/skin")));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_dir->path(), QStringLiteral("default")).isEmpty());
        // Replaces the dialog from init(), which was built before the skin was applied.
        m_dialog = std::make_unique<CDSTSettingDlg>();
        const tagKestrin_DSTPoint begin{2024, 3, 5, 0, 2, 0};
        m_dialog->initWithDst(&begin, &begin);
        m_dialog->move(100, 100);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QCOMPARE(CMainIni::currentBoxDialogTitleHeight(), 35);
        const QImage shot = m_dialog->grab().toImage();
        const int x = shot.width() / 2;
        const auto near = [](QColor a, QColor b, int tolerance) {
            return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
                && qAbs(a.blue() - b.blue()) <= tolerance;
        };
        const QColor top = CStyleManager::color(29);
        const QColor bottom = CStyleManager::color(30);
        // Linear blend of two colours: t = 0 gives a, t = 1 gives b.
        const auto mix = [](QColor a, QColor b, qreal t) {
            return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                    a.blueF() + (b.blueF() - a.blueF()) * t);
        };
        // The gradient is spread over 65 rows, more than the band shows: row 30 is 30/65, about 46
        // % of the way, and the band ends near 54 %.
        QVERIFY2(near(shot.pixelColor(x, 1), mix(top, bottom, 1.0 / 65), 4), qPrintable(shot.pixelColor(x, 1).name()));
        QVERIFY2(near(shot.pixelColor(x, 30), mix(top, bottom, 30.0 / 65), 4),
                 qPrintable(shot.pixelColor(x, 30).name()));
        // The line, at 60 %: over the band's last row at y 35, over the
        // dialog's own background below.
        const QColor partBack = CStyleManager::color(31);
        // The background is sampled from the picture, below the line and near the left edge, and
        // serves as the reference for the rows under the band.
        const QColor body = shot.pixelColor(3, 50);
        QVERIFY2(near(shot.pixelColor(x, 35), mix(mix(top, bottom, 35.0 / 65), partBack, 0.6), 4),
                 qPrintable(shot.pixelColor(x, 35).name()));
        for (int y : {36, 37})
            QVERIFY2(near(shot.pixelColor(x, y), mix(body, partBack, 0.6), 4),
                     qPrintable(QString::number(y) + shot.pixelColor(x, y).name()));
        // The line covers rows 35 to 37, so row 38 must be plain background again.
        QVERIFY2(near(shot.pixelColor(x, 38), body, 2), qPrintable(shot.pixelColor(x, 38).name()));
        QCOMPARE(m_dialog->maskRadius(), 10);
        // Two opposite corners are cut off by the rounding, while the middle of the top edge stays
        // inside the mask.
        QVERIFY(!m_dialog->mask().contains(QPoint(0, 0)));
        QVERIFY(m_dialog->mask().contains(QPoint(m_dialog->width() / 2, 0)));
        QVERIFY(!m_dialog->mask().contains(QPoint(m_dialog->width() - 1, m_dialog->height() - 1)));
        // Not centred: it stays where it was put.
        QCOMPARE(m_dialog->pos(), QPoint(100, 100));
    }

    void dragsByEmptySpotsOnly()
    {
        const tagKestrin_DSTPoint begin{2024, 3, 5, 0, 2, 0};
        m_dialog->initWithDst(&begin, &begin);
        m_dialog->move(100, 100);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        const auto drag = [](QWidget *target, QPoint from, QPoint by) {
            // Positions are kept in global coordinates. The dialog may move under the pointer, so
            // each event's local position is worked out again just before it is sent.
            const QPoint start = target->mapToGlobal(from);
            // A move event names no button of its own and only reports the left one as held; on
            // release none is held any more.
            for (auto [type, at, button, held] :
                 {std::tuple{QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
                  std::tuple{QEvent::MouseMove, start + by, Qt::NoButton, Qt::MouseButtons(Qt::LeftButton)},
                  std::tuple{QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::MouseButtons()}}) {
                QMouseEvent event(type, QPointF(target->mapFromGlobal(at)), QPointF(at), button, held, Qt::NoModifier);
                QApplication::sendEvent(target, &event);
            }
        };
        auto *time = child<QTimeEdit>("timeEditBegin");
        // Qt passes a mouse event that a child ignores on to its parent, so the dialog must stay
        // put even for what the time editor does not use.
        drag(time, QPoint(5, 5), QPoint(40, 30));
        QCOMPARE(m_dialog->pos(), QPoint(100, 100));
        // This spot lies in the title band, clear of the controls, so the dialog follows by the
        // full distance: 100 + 40 and 100 + 30.
        drag(m_dialog.get(), QPoint(m_dialog->width() / 2, 10), QPoint(40, 30));
        QCOMPARE(m_dialog->pos(), QPoint(140, 130));
    }
};

ZORVIK_TEST(tst_CDSTSettingDlg)
#include "tst_cdstsettingdlg.moc"
