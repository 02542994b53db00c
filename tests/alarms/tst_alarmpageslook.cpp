/*
 * Shows the alarm configuration page and the alarm list page under three skins and measures their
 * buttons and sound file fields. initTestCase builds the simulated world and links the skin folder
 * into it, sizesHold_data supplies one row per skin, and sizesHold applies that skin before it
 * creates the pages. The style sheet and the settings are shared by the whole process, so
 * cleanupTestCase puts them back.
 */
#include "alarmsfixture.h"
#include "shippedskin.h"
#include "xtest.h"

#include "alarms/calarmconfigwidget.h"
#include "alarms/calarmglobalconfigwidget.h"
#include "alarms/calarminfowidget.h"

#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace tst_alarmpageslook_cpp {

// The alarm pages under the shipped style sheet, in every skin: their fixed
// sizes hold and the buttons carry the common look.
class tst_AlarmPagesLook : public QObject
{
    Q_OBJECT
    AlarmsTest::Fixture m_fixture;

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.setUp());
        // Needs the world's folder, so setUp comes first. QFile::link fails if the name is already
        // taken there.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            m_fixture.world().path() + QStringLiteral("/skin")));
    }
    void cleanupTestCase()
    {
        // The style sheet belongs to the application and would outlive this class.
        qApp->setStyleSheet(QString());
        m_fixture.tearDown();
        CStyleManager::resetForTest();
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    void sizesHold_data()
    {
        QTest::addColumn<QString>("theme");
        for (const char *theme : {"default", "blue", "light"})
            QTest::newRow(theme) << QString::fromLatin1(theme);
    }
    void sizesHold()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_fixture.world().path(), theme).isEmpty());

        CAlarmConfigWidget config;
        config.resize(1200, 800);
        config.show();
        // Sizes are read only once the window is exposed, when style sheet and layout have been
        // applied.
        QVERIFY(QTest::qWaitForWindowExposed(&config));
        // Counted so that the size check cannot pass on a page where no Play button was found.
        // Apply buttons are checked but not counted, and other texts pass unmeasured.
        int plays = 0;
        for (QToolButton *b : config.findChildren<QToolButton *>("CommonToolButton")) {
            if (b->text() == "Play") {
                QCOMPARE(b->size(), QSize(80, 25));
                ++plays;
            } else if (b->text() == "Apply") {
                QCOMPARE(b->size(), QSize(80, 30));
            }
        }
        QCOMPARE(plays, 9);
        for (QLineEdit *f : config.globalConfig()->findChildren<QLineEdit *>())
            if (f->objectName().startsWith("lineEditSoundFile"))
                QCOMPARE(f->size(), QSize(400, 25));

        CAlarmInfoWidget info;
        info.resize(900, 600);
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        // The counts whole in the skin's font, up to the list's limit.
        QCOMPARE(info.countButton()->height(), 25);
        // From the shortest text to five-digit counts, so the button has to follow its text.
        for (const auto &[total, unprocessed] : {std::pair{0, 0}, std::pair{1000, 1000}, std::pair{11336, 16},
                                                 std::pair{30000, 29999}}) {
            info.onUpdateAlarmNum(total, unprocessed);
            // Read straight after the update, with no event loop in between, so the button must
            // have its new width by then. A hint of 55 asks for 70 pixels, a hint of 90 for 90.
            QVERIFY2(info.countButton()->width() >= qMax(70, info.countButton()->sizeHint().width()),
                     qPrintable(QStringLiteral("\"%1\" %2 px wide, needs %3")
                                    .arg(info.countButton()->text())
                                    .arg(info.countButton()->width())
                                    .arg(info.countButton()->sizeHint().width())));
        }
        // "Clear List" whole: as wide as its text needs, at least 70.
        QCOMPARE(info.clearButton()->height(), 25);
        QVERIFY(info.clearButton()->width() >= qMax(70, info.clearButton()->sizeHint().width()));
        // Rendering the page to an image also runs its painting code under the skin.
        const QImage shot = info.grab().toImage();
        QVERIFY(!shot.isNull());
    }
};

ZORVIK_XTEST(tst_AlarmPagesLook)

} // namespace tst_alarmpageslook_cpp
#include "tst_alarmpageslook.moc"
