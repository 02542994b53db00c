/*
 * Checks under three skins that panel pictures load, that the alarm preview keeps its fixed
 * heights and that the motion alarm form shows the right rows. Each data row applies its skin
 * first, because the picture folder and the widget sizes depend on it. The simulated world and the
 * linked skin folder serve all rows and are taken down once at the end.
 */
#include "simworld.h"
#include "shippedskin.h"
#include "xtest.h"

#include "alarms/calarmlinkwidget.h"
#include "alarms/calarmpreviewframe.h"
#include "alarms/calarmsetwidget.h"
#include "playback/ctabwidget.h"
#include "shell/ctitlebar.h"

#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace tst_alarmslook_cpp {

// The alarm forms and the pop-up preview under the shipped style sheet, in
// every skin: the pictures they name exist and the forms keep their rows.
class tst_AlarmsLook : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        // The link goes into the world's own folder, which is known only after setUp.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            m_world.path() + QStringLiteral("/skin")));
    }
    void cleanupTestCase()
    {
        qApp->setStyleSheet(QString());
        m_world.tearDown();
        CStyleManager::resetForTest();
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    void shippedLook_data()
    {
        QTest::addColumn<QString>("theme");
        for (const char *theme : {"default", "blue", "light"})
            QTest::newRow(theme) << QString::fromLatin1(theme);
    }
    void shippedLook()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        for (const char *name : {"/icons/PanelUpArrow.png", "/icons/PanelDownArrow.png", "/icons/zorvik.png"}) {
            // The folder is asked for after the skin was applied. QImage is null for a missing
            // file as well as for one it cannot decode, and the message names the path.
            const QString path = CStyleManager::styleDir() + QLatin1String(name);
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        }

        CAlarmPreviewFrame frame(nullptr, 1);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.titleBar()->height(), 40);
        QCOMPARE(frame.tableView()->height(), 120);
        QCOMPARE(frame.toggleButton()->height(), 9);
        QVERIFY(!frame.toggleButton()->icon().isNull());
        // Lower bounds only, so the frame may be larger, unlike the exact heights above.
        QVERIFY(frame.width() >= 800 && frame.height() >= 650);
        frame.accept();

        CALarmSetWidget page;
        page.resize(900, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *motion = page.linkWidget(AlarmType_Motion);
        // A tab page is visible only while it is the current one, and isVisible() on its labels is
        // false as long as a parent is hidden. The form's rows are therefore checked after the
        // switch has taken effect.
        page.tabWidget()->setCurrentWidget(motion);
        QTRY_VERIFY(motion->isVisible());
        QVERIFY(motion->form()->labelPTZLink->isVisible());
        // The motion form has to hide this row, while the PTZ row above must show.
        QVERIFY(!motion->form()->labelMaxWindow->isVisible());
        // Every shown row fits: labels are not cut to nothing.
        QVERIFY(motion->form()->labelWindowAlarmTip->width() > 20);
        QVERIFY(motion->form()->toolButtonApply->width() > 20);
    }
};

ZORVIK_XTEST(tst_AlarmsLook)

} // namespace tst_alarmslook_cpp
#include "tst_alarmslook.moc"
