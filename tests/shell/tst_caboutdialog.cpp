/*
 * Tests three small shell widgets: the about dialog filled from a VersionInfo record, the bottom
 * bar, and the desktop tip that counts unprocessed alarms. The expected sizes of the dialog and
 * the tip are computed from the current GUI scale, so the checks hold at any scale. The tests
 * share the skin loaded once in initTestCase, and the alarm count test also brings up the shared
 * CModelManager. The simulated library and the log database therefore point to a temporary folder
 * before the first test, and a test that swaps the skin has to load it again.
 */
#include "testregistry.h"

#include "core/cappversioninfo.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "kestrinsim.h"
#include "core/ini/cmainini.h"
#include "devices/cmodelmanager.h"
#include "shell/caboutdialog.h"
#include "shell/cbottomwidget.h"
#include "shell/cdesktopinfotipwidget.h"
#include "shell/cstylemanager.h"

#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tst_caboutdialog_cpp {

class tst_CAboutDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_data;

    // A record with every row of the dialog filled; the empty row test clears one field at a time
    // from it.
    static VersionInfo sampleInfo()
    {
        VersionInfo info;
        info.strAppName = "Zorvik Client";
        info.version = "V2.1.0.3.77";
        info.releaseDateTime = QDateTime(QDate(2015, 6, 9), QTime(10, 0));
        info.email = "support@zorvik.test";
        info.homepage = "http://www.zorvik.test";
        return info;
    }
    // Finds a descendant by object name and type, QLabel unless told otherwise. It gives null when
    // nothing matches, so a renamed widget shows up as a null pointer at the caller.
    template <typename T = QLabel>
    static T *child(QWidget &w, const char *name)
    {
        return w.findChild<T *>(QString::fromLatin1(name));
    }
    // Truncates instead of rounding: at a scale of 1.5, 299 gives 448.5 and so 448.
    static int scaled(int px) { return int(float(px) * CMainIni::GetGuiScale()); }

private slots:
    // Skins from the build's program folder.
    void initTestCase()
    {
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        CStyleManager::loadStyles();
        // The device models bring up the gateway and the library: keep what
        // they store out of the program folder.
        m_data = std::make_unique<QTemporaryDir>();
        // The reset comes before the data folder is set, and both come before a test first asks
        // for CModelManager.
        KestrinSim_Reset();
        KestrinSim_SetDataFolder(QFile::encodeName(m_data->path() + "/data").constData());
        CSqlLogManager::setDatabaseFolderForTest(m_data->path());
        // The tip takes its size from this picture, so a missing skin is reported here and not as
        // a puzzling size mismatch later.
        QVERIFY2(QFile::exists(CStyleManager::styleDir + "/image/alarmtip.gif"), qPrintable(CStyleManager::styleDir()));
    }
    void cleanupTestCase()
    {
        // The shared instances go while the simulated library and the database folder are still
        // set up for them. The temporary folder lasts longer still, as m_data is freed with the
        // test object.
        CModelManager::Uninstance();
        CGlobalLogic::Uninstance();
        CSqlLogManager::setDatabaseFolderForTest({});
        KestrinSim_Reset();
        CStyleManager::resetForTest();
    }

    // --- about dialog ----------------------------------------------------------------

    void aboutShowsTheVersionRecord()
    {
        CAboutDialog dialog(sampleInfo(), nullptr);
        QCOMPARE(dialog.objectName(), QString("BoxDialog_CAboutDialog"));
        QCOMPARE(dialog.size(), QSize(scaled(316), scaled(299)));
        QCOMPARE(dialog.windowTitle(), QCoreApplication::applicationName());
        QCOMPARE(child(dialog, "labelName")->text(), QString("Zorvik Client"));
        QCOMPARE(child(dialog, "labelVersion")->text(), QString("V2.1.0.3.77"));
        // The date appears as year, month and day without separators; the time of 10:00 is not
        // shown.
        QCOMPARE(child(dialog, "labelReleaseDate")->text(), QString("20150609"));
        QCOMPARE(child(dialog, "labelEmail")->text(), QString("support@zorvik.test"));
        QVERIFY(child(dialog, "labelEmail")->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(child(dialog, "labelHomePage")->text(),
                 QString("<a href=\"http://www.zorvik.test\">http://www.zorvik.test</a>"));
        QVERIFY(child(dialog, "labelHomePage")->openExternalLinks());
        QVERIFY(child(dialog, "labelTech")->isHidden());
        QVERIFY(child(dialog, "labelTechTag")->isHidden());
        QLabel *logo = child(dialog, "labelLogo");
        QCOMPARE(logo->size(), QSize(scaled(80), scaled(80)));
        QVERIFY(!logo->pixmap().isNull());
        QCOMPARE(logo->pixmap().size(), logo->size());
    }

    void aboutHidesEmptyRows_data()
    {
        // Each row names the field to clear, then the caption label and the value label that must
        // both disappear with it.
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("value");
        QTest::newRow("email") << "email" << "labelEmailTag" << "labelEmail";
        QTest::newRow("version") << "version" << "labelVersionTag" << "labelVersion";
        QTest::newRow("date") << "date" << "labelReleaseDateTag" << "labelReleaseDate";
        QTest::newRow("home page") << "homepage" << "labelHomePageTag" << "labelHomePage";
    }
    void aboutHidesEmptyRows()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, tag);
        QFETCH(QString, value);
        VersionInfo info = sampleInfo();
        // The last branch takes whatever name is left, so a new row needs a branch of its own or
        // it would clear the home page.
        if (emptied == "email")
            info.email.clear();
        else if (emptied == "version")
            info.version.clear();
        else if (emptied == "date")
            info.releaseDateTime = QDateTime();
        else
            info.homepage.clear();
        CAboutDialog dialog(info, nullptr);
        // The dialog is never shown here, so isVisible would be false for every label. isHidden
        // tells the labels that were hidden on purpose from those merely waiting for their parent.
        QVERIFY(dialog.findChild<QLabel *>(tag)->isHidden());
        QVERIFY(dialog.findChild<QLabel *>(value)->isHidden());
        QVERIFY(!child(dialog, "labelName")->isHidden());
        const QStringList others = QStringList{"labelEmail", "labelVersion", "labelReleaseDate", "labelHomePage"};
        // Hiding one row must leave the other three alone.
        for (const QString &name : others)
            if (name != value)
                QVERIFY2(!dialog.findChild<QLabel *>(name)->isHidden(), qPrintable(name));
    }

    void aboutCloseButton()
    {
        CAboutDialog dialog(sampleInfo(), nullptr);
        QToolButton *close = dialog.closeButton();
        QCOMPARE(close->objectName(), QString("SysClose"));
        QCOMPARE(close->toolTip(), QString("Close"));
        QCOMPARE(close->size(), QSize(scaled(20), scaled(20)));
        const float s = CMainIni::GetGuiScale();
        // The offset is subtracted as a float and the result truncated once. At a scale of 1.5 the
        // dialog is 474 wide and 474 - 37.5 gives 436; using scaled(25), which is 37, would give
        // 437.
        QCOMPARE(close->pos(), QPoint(int(float(dialog.width()) - 25 * s),
                                      int((float(CMainIni::currentBoxDialogTitleHeight()) - 20 * s) / 2)));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(dialog.isHidden());
    }

    void aboutHasTheBoxedLook()
    {
        CAboutDialog dialog(sampleInfo(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.mask().isEmpty());
        // The mask must leave out the corner pixel, so the window is not a plain rectangle.
        QVERIFY(!dialog.mask().contains(QPoint(0, 0)));
        const QImage shot = dialog.grab().toImage();
        // The band (skin colours) differs from the body below it.
        QVERIFY(shot.pixelColor(dialog.width() / 2, 5) != shot.pixelColor(5, dialog.height() - 10));
    }

    // --- bottom bar ----------------------------------------------------------------------

    void bottomBar()
    {
        CBottomWidget bar;
        // Plain pixels here: unlike the dialog, the bar is expected at the same size whatever the
        // GUI scale. The texts below are the ones it holds straight after construction.
        QCOMPARE(bar.size(), QSize(535, 30));
        QCOMPARE(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        const QString look("color:rgb(92,101,118);font-family:Arial Black;font-size:16px;");
        const QList<std::pair<const char *, QString>> labels{
            {"labelUserTag", "User:"}, {"labelUser", "admin"}, {"labelTimeTag", "Time:"},
            {"labelTime", "2014/12/20  12:00:00"}};
        for (const auto &[name, text] : labels) {
            QLabel *label = child(bar, name);
            QVERIFY(label);
            QCOMPARE(label->text(), text);
            QCOMPARE(label->styleSheet(), look);
        }
    }

    // --- desktop alarm tip -------------------------------------------------------------------

    void tipStartsIdle()
    {
        CDesktopInfoTipWidget tip;
        const QSize movie = tip.movieSize();
        QCOMPARE(movie, QSize(scaled(24), scaled(24)));
        // The tip is a square with ten pixels added to the picture's height: a 24 pixel picture
        // gives 34 x 34.
        QCOMPARE(tip.size(), QSize(movie.height() + 10, movie.height() + 10));
        QVERIFY(!tip.isAlerting());
        QCOMPARE(tip.objectName(), QString("CDesktopInfoTipWidget"));
        // Qt stores window opacity in steps of 1/255, so 0.85 does not come back exactly and a
        // tolerance is needed.
        QVERIFY(qAbs(tip.windowOpacity() - 0.85) < 0.01);
        QCOMPARE(tip.toolTip(), QString("Double click to see the messages"));
        QVERIFY(child<QGroupBox>(tip, "NoColorGroup"));
        QVERIFY(child(tip, "DesktopInfoForwordMovie")->movie());
        QVERIFY(child(tip, "BtnAbout")->isHidden());
    }

    void tipCountsUnprocessedAlarms_data()
    {
        // One, two and five digits, so that the width of the pill has to follow the text.
        QTest::addColumn<int>("unprocessed");
        QTest::newRow("7") << 7;
        QTest::newRow("42") << 42;
        QTest::newRow("12345") << 12345;
    }
    void tipCountsUnprocessedAlarms()
    {
        QFETCH(int, unprocessed);
        CDesktopInfoTipWidget tip;
        QObject::connect(CModelManager::Instance(), &CModelManager::updateUnprocessedAlarmNum, &tip,
                         &CDesktopInfoTipWidget::onUpdateUnprocessedInfoNum);
        // The first number is deliberately three higher. For the row 7 the signal carries 10 and
        // 7, and a tip that showed the first one would fail. The slot runs within the emit, so the
        // checks can follow directly.
        emit CModelManager::Instance()->updateUnprocessedAlarmNum(unprocessed + 3, unprocessed);

        QLabel *info = child(tip, "BtnAbout");
        QVERIFY(tip.isAlerting());
        QCOMPARE(info->text(), QString::number(unprocessed));
        QCOMPARE(child(tip, "DesktopInfoForwordMovie")->movie()->state(), QMovie::Running);
        auto *group = child<QGroupBox>(tip, "ColorGroup");
        QVERIFY(group);
        const int h = tip.movieSize().height();
        // The corner radius is half the picture's height, 12 for a picture of 24.
        QCOMPARE(group->styleSheet(),
                 QString("#ColorGroup{background-color:rgb(150,150,150);border:0px;border-radius:%1px}").arg(h / 2));
        // Integer division takes the text width to the next multiple of eight above it: 20 becomes
        // 24, and an exact 24 becomes 32, so there is always some room to spare.
        const int w = info->fontMetrics().horizontalAdvance(info->text()) / 8 * 8 + 8;
        const float s = CMainIni::GetGuiScale();
        // At a scale of 1, with h and w both 24, this comes to 25 + 58 = 83 wide and 34 high.
        QCOMPARE(tip.size(), QSize(int(25 * s + float(h + w + 10)), h + 10));

        // Back to none: square and still again.
        emit CModelManager::Instance()->updateUnprocessedAlarmNum(unprocessed + 3, 0);
        QVERIFY(!tip.isAlerting());
        QCOMPARE(tip.size(), QSize(h + 10, h + 10));
        QCOMPARE(child(tip, "DesktopInfoForwordMovie")->movie()->state(), QMovie::NotRunning);
        QVERIFY(child<QGroupBox>(tip, "NoColorGroup"));
    }

    void tipPillIsPainted()
    {
        CDesktopInfoTipWidget tip;
        tip.onUpdateUnprocessedInfoNum(1, 88);
        tip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tip));
        const QImage shot = tip.grab().toImage();
        const int h = tip.movieSize().height();
        // Right of the picture, inside the pill: the grey background.
        bool grey = false;
        // Scans the middle row until one pixel has the exact grey, since a single fixed position
        // could fall on a digit.
        for (int x = h + 5; x < tip.width() - 5 && !grey; ++x)
            grey = shot.pixelColor(x, tip.height() / 2) == QColor(150, 150, 150);
        QVERIFY(grey);
    }

    void tipDoubleClick_data()
    {
        // The buttons column is the set held during the double click; emitted is how many signals
        // are expected.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("emitted");
        QTest::newRow("left") << int(Qt::LeftButton) << 1;
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << 1;
        QTest::newRow("right only") << int(Qt::RightButton) << 0;
    }
    void tipDoubleClick()
    {
        QFETCH(int, buttons);
        QFETCH(int, emitted);
        CDesktopInfoTipWidget tip;
        tip.show();
        QSignalSpy spy(&tip, &CDesktopInfoTipWidget::showFunction);
        const QPoint centre = tip.rect().center();
        const auto held = Qt::MouseButtons(buttons);
        const Qt::MouseButton button = held & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton;
        // The event is built by hand because QTest's double click takes a single button and could
        // not express left and right held together. sendEvent delivers it before returning, so the
        // spy can be read at once.
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(centre), QPointF(tip.mapToGlobal(centre)), button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(&tip, &event);
        QCOMPARE(spy.size(), emitted);
        if (emitted)
            QCOMPARE(spy.at(0).at(0).toInt(), 12);
    }

    void tipWithoutPictureShrinks()
    {
        QTemporaryDir empty;
        CMainIni::setProgramDirOverride(empty.path());
        // Dropping the loaded styles along with the folder change makes the tip look for its
        // picture in an empty folder.
        CStyleManager::resetForTest();
        {
            CDesktopInfoTipWidget tip;
            // Without a picture the height counts as 0 and just the ten added pixels remain.
            QCOMPARE(tip.size(), QSize(10, 10));
        }
        // The inner block has already destroyed the tip, so the real skin can be loaded again for
        // the tests and cleanup that follow.
        CMainIni::setProgramDirOverride({});
        CStyleManager::loadStyles();
    }
};

ZORVIK_TEST(tst_CAboutDialog)

} // namespace tst_caboutdialog_cpp
#include "tst_caboutdialog.moc"
