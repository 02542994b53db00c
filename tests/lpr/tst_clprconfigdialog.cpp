/*
 * Drives the plate configuration dialog against a simulated camera and checks its size, tabs,
 * closing, re-reading for another channel and dragging. A test seeds a record in the simulator,
 * names the device and channel with initData, then shows the dialog, which starts the read. The
 * end of a read is seen through the recorded notices; these outlive a single step, so they are
 * cleared just before the step that is to produce a new one.
 */
#include "testregistry.h"

#include "lprworld.h"
#include "lpr/clprautoconrolgatewidget.h"
#include "lpr/clprconfigdialog.h"
#include "lpr/clprentryexitsetwidget.h"
#include "records/lprconfig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ui_clprconfigdialog.h"
#include "ui_clprentryexitsetwidget.h"

namespace tst_clprconfigdialog_cpp {

using namespace LprTest;

namespace {

// Zeroing first and copying at most the field size less one leaves the name terminated, with zeros
// after it.
tagKestrin_LprEntryExitSet entryExit(int8_t mode, const char *name)
{
    tagKestrin_LprEntryExitSet r{};
    r.chEntryExit = mode;
    std::strncpy(r.pEntryExitName, name, sizeof r.pEntryExitName - 1);
    return r;
}

bool seed(long device, int channel, const tagKestrin_LprEntryExitSet &r)
{
    return KestrinSim_SeedFunctionRecord(device, channel, DeviceConfigByFunction_LPREntryExitConfig,
                                         reinterpret_cast<const char *>(&r), int(sizeof r))
           > 0;
}

// Waits by running the event loop, so an answer that arrives later can still be handled; gives up
// with false after kWaitMs.
bool noticeShown(const QString &text)
{
    return QTest::qWaitFor([text] { return TestSeam::recordedNotices().contains(text); }, kWaitMs);
}

} // namespace

class tst_CLprConfigDialog : public QObject
{
    Q_OBJECT

    World m_world;

private slots:
    // A failed check here makes Qt Test skip the test function, so no test runs without its
    // simulated camera.
    void init() { QVERIFY(m_world.setUp()); }
    void cleanup() { m_world.tearDown(); }

    void tabsSizeAndClose()
    {
        CLprConfigDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("BoxDialog_CLprConfigDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Plate Config"));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QTabWidget *tabs = dialog.form()->tabWidgetLPRConfig;
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles, QStringList({"Entry Exit Set", "Auto Control Gate", "Led Config", "Black and White List Mode",
                                      "Import and Export"}));
        QCOMPARE(tabs->currentIndex(), 0);
        // Asks for 540 pixels of height; the dialog must stay at 520.
        dialog.resize(750, 540);
        QCOMPARE(dialog.size(), QSize(750, 520));
        QToolButton *close = dialog.closeButton();
        QCOMPARE(close->objectName(), QStringLiteral("SysClose"));
        // Flush with the right edge: 725 + 25 = 750, the dialog's width.
        QCOMPARE(close->geometry(), QRect(725, 0, 25, 25));

        QVERIFY(seed(m_world.camera, 0, entryExit(1, "Gate")));
        dialog.initData(m_world.camera, 0);
        World::clearNotices();
        dialog.show();
        QVERIFY(noticeShown(QStringLiteral("Get Entry Exit Set Config Success")));
        // Every page fits: shown, the dialog keeps its size.
        QCOMPARE(dialog.size(), QSize(750, 520));
        // Edited, then closed: nothing is written.
        dialog.entryExitPage()->form()->lineEditCameraName->setText(QStringLiteral("Changed"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The last request the camera saw is still the read made on showing.
        QCOMPARE(lastRequest(m_world.camera).write, 0);
    }

    void reopenedForAnotherChannelReadsAfresh()
    {
        // Name and mode differ between the channels, so a value left over from channel 0 would be
        // noticed in either field.
        QVERIFY(seed(m_world.camera, 0, entryExit(0, "North")));
        QVERIFY(seed(m_world.camera, 1, entryExit(1, "South")));
        CLprConfigDialog dialog;
        dialog.initData(m_world.camera, 0);
        World::clearNotices();
        dialog.show();
        QVERIFY(noticeShown(QStringLiteral("Get Entry Exit Set Config Success")));
        QCOMPARE(dialog.entryExitPage()->form()->lineEditCameraName->text(), QStringLiteral("North"));
        dialog.hide();
        dialog.initData(m_world.camera, 1);
        World::clearNotices();
        dialog.show();
        QVERIFY(noticeShown(QStringLiteral("Get Entry Exit Set Config Success")));
        QCOMPARE(dialog.entryExitPage()->form()->lineEditCameraName->text(), QStringLiteral("South"));
        QCOMPARE(dialog.entryExitPage()->form()->comboBoxCameraMode->currentText(), QStringLiteral("Exit"));
        // Only the visible page asked; the gate page asks when its tab opens.
        QVERIFY(!TestSeam::recordedNotices().contains(QStringLiteral("Get Auto Control Gate Config Success")));
        World::clearNotices();
        dialog.form()->tabWidgetLPRConfig->setCurrentIndex(1);
        QVERIFY(noticeShown(QStringLiteral("Get Auto Control Gate Config Success")));
        // The gate page was not the current tab when initData ran, yet it must read the channel
        // given then, not channel 0.
        QCOMPARE(lastRequest(m_world.camera).channel, 1);
    }

    void emptySpotsDragTheDialog()
    {
        CLprConfigDialog dialog;
        dialog.initData(m_world.camera, 0);
        dialog.resize(750, 520);
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(BoxDialog::isCaptionSpot(&dialog, QPoint(300, 20)));
        // The tab bar's geometry is relative to the tab widget, so the tab widget's own position
        // is added before asking. A press on the tabs must switch tabs, not move the window.
        QVERIFY(!BoxDialog::isCaptionSpot(&dialog, dialog.form()->tabWidgetLPRConfig->tabBar()->geometry().center()
                                                        + dialog.form()->tabWidgetLPRConfig->pos()));
        const QPoint before = dialog.pos();
        QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(300, 20));
        QTest::mouseMove(&dialog, QPoint(340, 50));
        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(340, 50));
        // The window follows the pointer's travel: 340 - 300 = 40 to the right and 50 - 20 = 30
        // down.
        QCOMPARE(dialog.pos(), before + QPoint(40, 30));
    }
};

ZORVIK_TEST(tst_CLprConfigDialog)

} // namespace tst_clprconfigdialog_cpp
#include "tst_clprconfigdialog.moc"
