/*
 * Shows the week schedule dialog and the alarm pages as a user would see them, then measures
 * positions, text widths and contrast on the real widgets and their pictures. One world is set up
 * for the whole run, and each test applies its skin before it builds what it looks at. A page is
 * fed by copying a record into its own config buffer and calling onUpdateConfig() on that buffer,
 * once it has been added to the configuration window and shown there. The skin tests then run one
 * common set of checks, while the grid test varies the channel count and clicks the buttons.
 */
#include "pagelookworld.h"
#include "alarmrecords.h"
#include "alarmiorecords.h"
#include "motionrecords.h"
#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"

#include "../look/pixelmeasure.h"
#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devconfig/alarm/calarminputconfig.h"
#include "devconfig/alarm/calarmoutputconfig.h"
#include "devconfig/alarm/calarmperiod.h"
#include "devconfig/alarm/cdvrhumandetect.h"
#include "devconfig/alarm/cvdblinddetect.h"
#include "devconfig/alarm/cvdmotiondetect.h"
#include "devconfig/alarm/cvdvideoloss.h"
#include "shell/ccheckgroupwidget.h"
#include "kestrinsim.h"
#include "shell/hourruler.h"
#include "ui_cvdmotiondetect.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <functional>

namespace tst_alarmpageslook_cpp {

using namespace ZorvikTest::AlarmRecords;

// The week schedule dialog and the two alarm tabs under the shipped style
// sheet, in every skin: the band titled, every text whole and readable,
// every child inside its parent.
class tst_AlarmPagesLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

    // Every shown child lies inside its parent, every caption and button
    // shows its whole text.
    // ZORVIK_LOOK_SHOTS=<folder>: each window looked at is saved there too.
    static void keepShot(QWidget *top, const QString &theme)
    {
        // An unset variable gives an empty text and nothing is written. The second argument only
        // becomes part of the file name, so linkageGrids() can pass "blind-16" where the other
        // tests pass a skin.
        const QString folder = qEnvironmentVariable("ZORVIK_LOOK_SHOTS");
        if (!folder.isEmpty())
            top->grab().save(QString("%1/%2-%3.png").arg(folder, top->objectName(), theme));
    }

    // Four passes over the visible descendants: position inside the parent, then buttons, labels
    // and combo boxes for their text. A failed QVERIFY2 returns from this helper only; the calling
    // test goes on to its keepShot(), so a picture of the failing state can still be saved.
    static void whole(QWidget *top)
    {
        const QByteArray name = top->objectName().toLatin1();
        for (QWidget *w : top->findChildren<QWidget *>()) {
            // A child that is a window of its own has its geometry in screen coordinates, which
            // cannot be compared with the parent's rectangle.
            if (!w->isVisible() || w->isWindow())
                continue;
            const QByteArray what = name + ": " + w->objectName().toLatin1();
            // geometry() is given in the parent's coordinates, the same as the parent's rect(), so
            // no mapping is needed.
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), what.constData());
        }
        for (QAbstractButton *b : top->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || b->text().isEmpty())
                continue;
            const QByteArray what = name + ": " + b->text().toLatin1();
            // Measured against the full button width, without taking off any padding or icon; the
            // limit is where the text would certainly be cut.
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width(), what.constData());
        }
        for (QLabel *l : top->findChildren<QLabel *>()) {
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            const QByteArray what = name + ": " + l->text().toLatin1();
            // Stricter than for buttons: contentsRect() leaves out the label's frame and margins,
            // so a text of 100 pixels needs 100 pixels between them.
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(), what.constData());
            // As the window shows it: the pages lie on the window's background.
            QWidget *window = top->window();
            // The label's rectangle is mapped into window coordinates and cut out of the window's
            // picture, so text and background are measured together.
            const QImage image = window->grab(QRect(l->mapTo(window, QPoint(0, 0)), l->size())).toImage();
            QVERIFY2(PixelMeasure::textIn(image, image.rect().adjusted(0, 0, -1, -1)).contrast >= 3.0, what.constData());
        }
        for (QComboBox *box : top->findChildren<QComboBox *>()) {
            if (!box->isVisible() || box->currentText().isEmpty())
                continue;
            const QByteArray what = name + ": " + box->currentText().toLatin1();
            // A text exactly as wide as the box fails already, since the box also has to hold its
            // arrow: at 100 pixels wide, 99 is the longest that passes.
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->currentText()) < box->width(), what.constData());
        }
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions, so they may rely on the
    // world being there.
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void weekSchedule_data() { ZorvikTest::addThemeRows(); }
    void weekSchedule()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        tagKestrin_WorkSheet sheet{};
        // Sunday's first section, enabled, from 12:00 to 24:00; everything else in the sheet is
        // zero. The cell colours checked at the end depend on this half-filled day.
        sheet.tsSchedule[0][0] = tagKestrin_TimeSection{1, 12, 0, 0, 24, 0, 0};
        CAlarmPeriod dialog;
        // The dialog is given a pointer. The sheet is declared before the dialog and therefore
        // outlives it.
        dialog.setTimePeriod(&sheet);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Taken once, after the window is exposed; title, hour numbers and cells are all measured
        // in this one picture, so later repaints do not count.
        const QImage shot = dialog.grab().toImage();
        // The title in the band.
        const int band = CMainIni::currentBoxDialogTitleHeight();
        // The middle half of the band, 4 pixels clear of its top and bottom: for a dialog 800 wide
        // and a band of 40 that is x from 200, 400 wide, y from 4, 32 high. This keeps the ends
        // and edges of the band out of the measurement.
        const PixelMeasure::Text title = PixelMeasure::textIn(shot, QRect(dialog.width() / 4, 4, dialog.width() / 2, band - 8));
        QVERIFY2(title.contrast >= 3.0, qPrintable(QString::number(title.contrast)));
        // Contrast alone could come from a few stray pixels; a real title has to cover more than
        // 20.
        QVERIFY(title.pixels > 20);
        whole(&dialog);
        keepShot(&dialog, theme);
        // The day names in order under "Week Plan", beside their rows.
        QStringList days;
        // Starts below zero so that a first label at y 0 still passes the strict comparison.
        int lastY = -1;
        // findChildren() returns siblings in child order, not by position on screen. The rising y
        // ties the two together, so the names gathered here are also in order from top to bottom.
        for (QLabel *l : dialog.findChildren<QLabel *>()) {
            if (l->text() == "Week Plan") {
                QVERIFY(l->y() < dialog.dayRow(0)->y());
                continue;
            }
            QVERIFY(l->y() > lastY);
            lastY = l->y();
            days << l->text();
        }
        // Compares the whole list, so a missing day, a doubled one or any additional label in the
        // dialog fails here.
        QCOMPARE(days, QStringList({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}));
        auto *ruler = dialog.findChild<CTimePeriodTextWidget *>();
        QVERIFY(ruler);
        const HourRuler::Layout marks = ruler->currentLayout();
        QCOMPARE(marks.marks.first().hour, 0);
        QCOMPARE(marks.marks.last().hour, 24);
        // Every hour number reads on the dialog's ground in every skin.
        const QPoint rulerAt = ruler->mapTo(&dialog, QPoint(0, 0));
        for (const HourRuler::Mark &mark : marks.marks) {
            // Marks with a negative hour are passed over; only those from 0 up are measured as
            // numbers.
            if (mark.hour < 0)
                continue;
            // numberRect is in the ruler's coordinates and is moved into those of the picture. The
            // intersection cuts off what would lie outside the picture, where there are no pixels
            // to read.
            const QRect at = mark.numberRect.translated(rulerAt).intersected(shot.rect());
            const PixelMeasure::Text number = PixelMeasure::textIn(shot, at.adjusted(0, 0, -1, -1));
            QVERIFY2(number.contrast >= 3.0, qPrintable(QStringLiteral("hour %1: %2:1").arg(mark.hour).arg(number.contrast)));
        }
        // Set cells in the skin's record colour on the grey bar.
        CAlarmPeriodWeekDayWidget *sunday = dialog.dayRow(0);
        const QPoint origin = sunday->mapTo(&dialog, QPoint(0, 0));
        const int y = origin.y() + sunday->height() / 2;
        // With cells of half an hour, cell 10 starts at 05:00, before the section, and shows the
        // bare bar; cell 30 starts at 15:00, inside it. The colours are compared exactly, so the
        // middle of a cell must be painted plain.
        QCOMPARE(QColor(shot.pixel(origin.x() + sunday->cellCenter(10).x(), y)), QColor(qRgb(155, 155, 155)));
        QCOMPARE(QColor(shot.pixel(origin.x() + sunday->cellCenter(30).x(), y)), CStyleManager::color(16));
    }

    void alarmTabs_data() { ZorvikTest::addThemeRows(); }
    void alarmTabs()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        // Shown in the configuration window, as the video detection page
        // shows them.
        auto *window = qobject_cast<CDeviceConfigWidget *>(CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
        // The manager supplies the window and the test only hides it at the end; the pages are
        // made here and deleted here. The cast gives null for a widget of another class, which
        // stops the test at this point.
        QVERIFY(window);
        auto *blind = new CVDBlindDetect;
        auto *loss = new CVDVideoLoss;
        const tagKestrin_BlindDetectConfig b = blindRecord(8, 0, 2);
        const tagKestrin_VideoLossDetectConfig v = videoLossRecord(8, 0, 2);
        // The buffer belongs to the page and is raw memory to this call, so the record must be of
        // the type that this page reads.
        std::memcpy(blind->configBuffer(), &b, sizeof b);
        std::memcpy(loss->configBuffer(), &v, sizeof v);
        window->resize(1400, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The casts give the list one element type; from two different page classes the compiler
        // could not deduce it.
        for (CAlarmLinkPage *page : {static_cast<CAlarmLinkPage *>(blind), static_cast<CAlarmLinkPage *>(loss)}) {
            window->addConfigPage(page);
            window->showConfigPage(page);
            page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                                 CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
            // Disabled widgets are painted in their disabled colours, so the page is enabled
            // before contrast is measured.
            page->setEnabled(true);
            // Lets pending layout and paint events run; without it whole() could measure positions
            // from before the update.
            QCoreApplication::processEvents();
            whole(page);
            keepShot(window, theme);
        }
        window->hide();
        // Deleting a child widget also removes it from its parent, so the window keeps no pointer
        // to the page among its children.
        delete blind;
        delete loss;
    }
    // The motion tab with humanoid detection, the voice list and every
    // linkage control shown, in the window.
    void motionTab_data() { ZorvikTest::addThemeRows(); }
    void motionTab()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        auto *window = qobject_cast<CDeviceConfigWidget *>(CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
        QVERIFY(window);
        auto *motion = new CVDMotionDetect;
        tagKestrin_MotionDetectConfig record = ZorvikTest::MotionRecords::motionRecord(8, 2);
        // Selects the custom voice, the state in which the sound button is expected to show.
        record.pMotionConfigs.stMonionConfig.hEvent.voiceType = kKestrinCustomVoice;
        window->resize(1400, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->addConfigPage(motion);
        window->showConfigPage(motion);
        std::memcpy(motion->configBuffer(), &record, sizeof record);
        motion->onUpdateConfig(motion->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                               CConfigPageBase::_commonInfo.nChannelNo, motion->configBuffer(), 1);
        motion->setEnabled(true);
        QCoreApplication::processEvents();
        // whole() skips hidden widgets without a word, so this makes sure the button is really
        // among those checked.
        QVERIFY(motion->form()->btnSetSound->isVisible());
        whole(motion);
        keepShot(window, theme);
        window->hide();
        delete motion;
    }

    // The alarm input, alarm output and human detection pages with a
    // recorder's records, in the window.
    void alarmIoPages_data() { ZorvikTest::addThemeRows(); }
    void alarmIoPages()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        auto *window = qobject_cast<CDeviceConfigWidget *>(CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
        QVERIFY(window);
        auto *input = new CAlarmInputConfig;
        auto *output = new CAlarmOutputConfig;
        auto *human = new CDVRHumanDetect;
        const auto inputs = ZorvikTest::AlarmIoRecords::inputRecord(0, 8, 4);
        const auto people = ZorvikTest::AlarmIoRecords::humanRecord(0, 8);
        // inputs and people are handles to their records, hence get() and the size of what they
        // point to; sizeof inputs would copy only a handle's worth of bytes.
        std::memcpy(input->configBuffer(), inputs.get(), sizeof *inputs);
        std::memcpy(human->configBuffer(), people.get(), sizeof *people);
        tagKestrin_AlarmOutputConfig outputs{};
        outputs.nAlarmOutCount = 8;
        // Sets the second output alone; the others stay zero from the initialiser.
        outputs.stOutputConfig.stOutputConfigs[1] = {1, 1};
        std::memcpy(output->configBuffer(), &outputs, sizeof outputs);
        // Static state shared by the pages, set before any of them is updated and equal to
        // nAlarmOutCount above. The test itself does not restore it, so a later test that depends
        // on the number should set its own.
        CConfigPageBase::_commonInfo.nAlarmOutNum = 8;
        window->resize(1400, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Naming the element type lets the three classes convert to their common base without
        // casts.
        for (CConfigPageBase *page : std::initializer_list<CConfigPageBase *>{input, output, human}) {
            window->addConfigPage(page);
            window->showConfigPage(page);
            page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                                 CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
            page->setEnabled(true);
            QCoreApplication::processEvents();
            whole(page);
            keepShot(window, theme);
        }
        window->hide();
        delete input;
        delete output;
        delete human;
    }

    // The linkage masks of recorders of every size: every channel of every
    // mask lies inside its mask, no two overlap, and a click on the first
    // and the last channel reaches that channel.
    void linkageGrids_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("channels");
        // Five pages by four sizes make 20 rows, named like "motion 32". There is no theme column,
        // as this test looks at layout in one skin only.
        for (const char *page : {"blind", "loss", "motion", "input", "human"})
            for (int channels : {4, 16, 32, 64})
                QTest::addRow("%s %d", page, channels) << QString(page) << channels;
    }
    void linkageGrids()
    {
        QFETCH(QString, page);
        QFETCH(int, channels);
        QVERIFY(m_world.applySkin("default"));
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);
        // Each failed check returns from the test at once; the unique_ptr still destroys the page
        // then and so takes it out of the window, which lives on for the next row.
        std::unique_ptr<CAlarmLinkPage> shown;
        if (page == "blind") {
            shown = std::make_unique<CVDBlindDetect>();
            const tagKestrin_BlindDetectConfig r = blindRecord(channels, 0, 2);
            std::memcpy(shown->configBuffer(), &r, sizeof r);
        } else if (page == "loss") {
            shown = std::make_unique<CVDVideoLoss>();
            const tagKestrin_VideoLossDetectConfig r = videoLossRecord(channels, 0, 2);
            std::memcpy(shown->configBuffer(), &r, sizeof r);
        } else if (page == "motion") {
            shown = std::make_unique<CVDMotionDetect>();
            const tagKestrin_MotionDetectConfig r = ZorvikTest::MotionRecords::motionRecord(channels, 2);
            std::memcpy(shown->configBuffer(), &r, sizeof r);
        } else if (page == "input") {
            shown = std::make_unique<CAlarmInputConfig>();
            const auto r = ZorvikTest::AlarmIoRecords::inputRecord(0, channels, 4);
            std::memcpy(shown->configBuffer(), r.get(), sizeof *r);
        } else {
            // Takes every name not matched above, so a page added to the data rows needs its own
            // branch before this one.
            shown = std::make_unique<CDVRHumanDetect>();
            const auto r = ZorvikTest::AlarmIoRecords::humanRecord(0, channels);
            std::memcpy(shown->configBuffer(), r.get(), sizeof *r);
        }
        window->addConfigPage(shown.get());
        window->showConfigPage(shown.get());
        shown->onUpdateConfig(shown->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                              CConfigPageBase::_commonInfo.nChannelNo, shown->configBuffer(), 1);
        shown->setEnabled(true);
        // The linkage is greyed while the alarm is off.
        if (auto *enable = shown->findChild<QCheckBox *>("checkBoxEnable"); enable && !enable->isChecked())
            enable->click();
        QCoreApplication::processEvents();

        // Counts the masks that really went through the checks, for the comparison at the end.
        int masks = 0;
        for (CCheckGroupWidget *mask : shown->findChildren<CCheckGroupWidget *>()) {
            // Hidden masks and those made for another number of channels are passed over.
            if (!mask->isVisible() || mask->channelCount() != channels)
                continue;
            ++masks;
            const QByteArray name = page.toLatin1() + ' ' + mask->objectName().toLatin1();
            // The page's layout follows the rows the mask asks for.
            QTRY_VERIFY2_WITH_TIMEOUT(mask->height() >= mask->sizeHint().height(), name.constData(), 5000);
            QVERIFY2(mask->parentWidget()->rect().contains(mask->geometry()), name.constData());
            // Holds the channels already placed, so each new button is compared with all earlier
            // ones and every pair is tested once: 2016 pairs for 64 channels.
            QList<QRect> cells;
            for (int i = 0; i < channels; ++i) {
                const QToolButton *b = mask->channelButton(i);
                // Tests the pointer first, so a channel without a button fails here instead of
                // being dereferenced below.
                QVERIFY(b && b->isVisible());
                const QByteArray what = name + " channel " + QByteArray::number(i + 1);
                QVERIFY2(mask->rect().contains(b->geometry()), what.constData());
                for (const QRect &other : std::as_const(cells))
                    QVERIFY2(!other.intersects(b->geometry()), what.constData());
                cells << b->geometry();
            }
            // The button for all channels is held to the same rules when shown, against the
            // complete list of channel cells.
            if (mask->allButton()->isVisible()) {
                QVERIFY2(mask->rect().contains(mask->allButton()->geometry()), name.constData());
                for (const QRect &other : std::as_const(cells))
                    QVERIFY2(!other.intersects(mask->allButton()->geometry()), name.constData());
            }
            // The two ends of the mask, channels 1 and 16 of a mask of 16, where a wrong index or
            // a cut-off last row would show.
            for (int i : {0, channels - 1}) {
                QToolButton *b = mask->channelButton(i);
                // Goes up through all ancestors, so nested scroll areas each bring the button into
                // view. Out of view, it could not be found at its position in the window.
                for (QWidget *up = b->parentWidget(); up; up = up->parentWidget())
                    if (auto *scroll = qobject_cast<QScrollArea *>(up))
                        scroll->ensureWidgetVisible(b);
                // The scrolling has to take effect before the position is mapped in the next step.
                QCoreApplication::processEvents();
                const QPoint centre = b->mapTo(window, b->rect().center());
                // mouseClick() sends its events straight to the button, even one that is covered.
                // childAt() asks what lies on top at that point, so this is the check that a
                // user's click would arrive.
                QCOMPARE(window->childAt(centre), b);
                // The record decides whether the channel starts checked, so the test expects a
                // change and not a fixed state.
                const bool before = b->isChecked();
                QTest::mouseClick(b, Qt::LeftButton);
                QVERIFY2(b->isChecked() != before, qPrintable(name + " channel " + QString::number(i + 1)));
            }
        }
        // Without this a page that showed no mask at all would pass, since the loop would have had
        // nothing to check.
        QVERIFY(masks >= 3); // record, snapshot and tour at least
        keepShot(window, QString("%1-%2").arg(page).arg(channels));
        window->hide();
    }
};

ZORVIK_XTEST(tst_AlarmPagesLook)

} // namespace tst_alarmpageslook_cpp
#include "tst_alarmpageslook.moc"
