/*
 * Shows the record pages and the period dialog under each skin and judges them by their sizes and
 * by the pixels they draw. One simulated world with a single recorded channel serves the whole
 * class. Each test runs once per theme row and applies the skin before it builds its page.
 * Counting the colours in a grabbed picture tells a drawn image from a flat face, without storing
 * reference pictures.
 */
#include "recordplanfixture.h"
#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"

#include "settings/recordplan/crecordplandevicesetwidget.h"
#include "settings/recordplan/crecordplanperiodwidget.h"
#include "settings/recordplan/crecordplantimesetwidget.h"
#include "settings/recordplan/crecordplanwidget.h"
#include "settings/crecordsettings.h"
#include "shell/ctimeperiodweekdaywidget.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace tst_recordplanlook_cpp {

// The record-plan tabs and the period dialog under the shipped style sheet,
// in every skin.
class tst_RecordPlanLook : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

    // A flat face gives 1 and a plain one-colour frame makes it 2, so the checks for "more than 2"
    // need something further to be drawn. Antialiased text adds colours as well, which is why
    // widgets with text are held to a higher number.
    static int distinctColours(const QImage &image)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return int(colours.size());
    }

private slots:
    // The world comes first, because linking the skin needs its path. The slot added last is the
    // one that deviceTilesAreDressed() expects to find as its single tile.
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(RecordPlanTest::addSlot(1, 5, 0, "NVR1", "Cam1"));
    }
    void cleanupTestCase()
    {
        // The variable belongs to the whole process and would otherwise still be set for whatever
        // runs after this class.
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
        m_world.tearDown();
        ZorvikTest::dropShippedSkin();
    }

    // Gives one row per theme and is shared by the other _data slots. Qt Test does not run a slot
    // whose name ends in _data as a test, so it needs no partner named "themes".
    void themes_data()
    {
        ZorvikTest::addThemeRows();
    }

    void timeSetIsDressed_data() { themes_data(); }
    void timeSetIsDressed()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        // The legend's style sheets parse.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("style ?sheet"), QRegularExpression::CaseInsensitiveOption));
        // Built only after failOnWarning() is set, so that a style sheet warning from the page's
        // constructor fails the test too.
        CRecordPlanTimeSetWidget page;
        page.resize(1000, 560);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The period buttons and the legend show their pictures.
        QToolButton *period = page.periodButton(0);
        QCOMPARE(period->size(), QSize(20, 20));
        QVERIFY(distinctColours(period->grab().toImage()) > 2);
        // Each legend mark is its own picture: the picture is there, and its
        // mark colour is what the box shows.
        const QList<QPair<const char *, const char *>> legends{
            {"checkBoxNormal", "normal.png"}, {"checkBoxMotion", "motion.png"}, {"checkBoxAlarm", "alarm.png"}};
        for (const auto &[name, file] : legends) {
            auto *legend = page.findChild<QCheckBox *>(QLatin1String(name));
            QVERIFY(legend && legend->isVisible());
            const QImage picture(CStyleManager::styleDir() + QStringLiteral("/icons/") + QLatin1String(file));
            QVERIFY2(!picture.isNull(), file);
            // The middle pixel of the picture file stands for its mark colour. It is read from the
            // file, so a skin with other colours needs no change here.
            const QRgb mark = picture.pixel(picture.width() / 2, picture.height() / 2);
            const QImage shown = legend->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            // Searches the grabbed box for a pixel within 2 of the mark in red, green and blue,
            // which allows for small rounding when the picture is drawn. A mark of (200, 30, 30)
            // is met by (198, 31, 30) but not by (197, 30, 30). Both loops stop at the first
            // match.
            bool found = false;
            for (int y = 0; y < shown.height() && !found; ++y)
                for (int x = 0; x < shown.width() && !found; ++x)
                    found = qAbs(qRed(shown.pixel(x, y)) - qRed(mark)) <= 2
                            && qAbs(qGreen(shown.pixel(x, y)) - qGreen(mark)) <= 2
                            && qAbs(qBlue(shown.pixel(x, y)) - qBlue(mark)) <= 2;
            QVERIFY2(found, name);
        }
        // The box must exist, as the result of findChild() is used directly, but it must not be
        // shown.
        QVERIFY(!page.findChild<QCheckBox *>(QStringLiteral("checkBoxMotionAlarm"))->isVisible());
        // A set cell takes the skin's record colour.
        CTimePeriodWeekDayWidget *row = page.dayRow(0);
        const tagKestrin_RecordPlanTimeInfo day = RecordPlanTest::dayOf({{4, 0, 3600}});
        // The day is handed to the row directly, so the colour check does not depend on a stored
        // plan.
        row->setRecordPlanTimeInfo(&day);
        const QImage image = row->grab().toImage();
        // name() gives the colour as #rrggbb, so the comparison leaves out the alpha value.
        QCOMPARE(image.pixelColor(row->cellCenter(0, 0)).name(), CStyleManager::color(16).name());
        QCOMPARE(page.saveButton()->size(), QSize(80, 25));
        QCOMPARE(page.saveButton()->objectName(), QStringLiteral("CommonToolButton"));
    }

    void periodDialogFitsItsTimes_data() { themes_data(); }
    // Checks that each of the six start fields has room for its time under the skin. The last
    // check turns the box's geometry, which is relative to its parent, into dialog coordinates:
    // with the parent at (10, 40) and the box at (5, 8), the box lies at (15, 48) in the dialog.
    void periodDialogFitsItsTimes()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CRecordPlanPeriodWidget dialog(tagKestrin_RecordPlanTime{}, 2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (int p = 0; p < 6; ++p) {
            QTimeEdit *edit = dialog.startTimeEdit(p);
            // The skin may make fields taller than the form's 22 pixels; the
            // time must fit either way.
            QCOMPARE(edit->width(), 100);
            // minimumSizeHint() already includes the skin's padding and borders, so it shows when
            // a skin needs more room than the fixed width of 100 gives. The theme's name is the
            // failure message.
            QVERIFY2(edit->minimumSizeHint().width() <= edit->width(), qPrintable(theme));
            QVERIFY2(edit->minimumSizeHint().height() <= edit->height(), qPrintable(theme));
        }
        // The whole form is visible inside the dialog.
        QVERIFY(dialog.rect().contains(dialog.weekDayBox(6)->geometry().translated(
            dialog.weekDayBox(6)->parentWidget()->mapTo(&dialog, QPoint(0, 0)))));
    }

    void deviceTilesAreDressed_data() { themes_data(); }
    void deviceTilesAreDressed()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CRecordPlanDeviceSetWidget page;
        page.resize(1000, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.items().size(), 1);
        CRecordPlanDeviceSetItem *tile = page.items().first();
        // The text comes from the slot added in initTestCase().
        QCOMPARE(tile->text(), QStringLiteral("NVR1:Ch1-Main"));
        QVERIFY(distinctColours(tile->grab().toImage()) > 4);
        // An icon without a picture gives a null pixmap, so this catches a picture missing from
        // the skin.
        QVERIFY(!tile->deleteButton()->icon().pixmap(QSize(20, 20)).isNull());
    }

    void runSwitchShowsItsPictures_data() { themes_data(); }
    void runSwitchShowsItsPictures()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CRecordPlanWidget page;
        page.resize(1100, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The "off" picture may be taken only once the line no longer says "Running". If that
        // takes longer than ten seconds, the row fails.
        QVERIFY(QTest::qWaitFor([&] { return page.runLine()->text() != QStringLiteral("Running"); }, 10000));
        const QImage off = page.runButton()->grab().toImage();
        QVERIFY(distinctColours(off) > 2);
        // The look is switched by hand, so no recording has to be started to see the other
        // picture.
        page.onSetRunStatusStyle(true);
        const QImage on = page.runButton()->grab().toImage();
        QVERIFY(distinctColours(on) > 2);
        // Both pictures could be colourful and yet the same, so they are compared with each other
        // as well.
        QVERIFY(on != off);
        QCOMPARE(page.runButton()->size(), QSize(20, 20));
    }

    void recordSettingsPageIsDressed_data() { themes_data(); }
    // The fixed button sizes must hold in every skin, and the start field must be wide enough for
    // its text. The colour count is taken over the whole page, so it shows that the page is drawn,
    // not that one particular widget is.
    void recordSettingsPageIsDressed()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CRecordSettings page;
        page.resize(1017, 786);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.applyButton()->objectName(), QStringLiteral("CommonToolButton"));
        QCOMPARE(page.applyButton()->size(), QSize(80, 30));
        QCOMPARE(page.defaultButton()->size(), QSize(120, 30));
        // The time fields show their whole text under the skin.
        QVERIFY(page.startEdit()->minimumSizeHint().width() <= page.startEdit()->width());
        QVERIFY(distinctColours(page.grab().toImage()) > 4);
    }
};

ZORVIK_XTEST(tst_RecordPlanLook)

} // namespace tst_recordplanlook_cpp
#include "tst_recordplanlook.moc"
