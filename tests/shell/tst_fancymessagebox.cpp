/*
 * Exercises the passing notice, a single shared FancyMessageBox that showMessage fills, sizes and
 * fades in and out. The tests find its animation and set the time by hand, so they need not wait
 * for the fade. Before each test init points the configuration at a fresh temporary directory,
 * fixes the screen size and caption height, and drops the previous notice. A test writes its zoom
 * or skin files there before the first showMessage, because the notice is built from them. cleanup
 * withdraws the overrides again.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QDir>
#include <QFile>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace tst_fancymessagebox_cpp {

namespace {
// The texts of the notices shown, recorded as each shows: a notice fades
// away after three seconds, less than a loaded machine may keep a test from
// looking.
class ShownNotices : public QObject
{
public:
    // A filter on the application sees events for objects of the GUI thread whichever they are, so
    // recording can start before the notice exists. The worker thread test needs this for its
    // first-use row.
    ShownNotices() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownNotices() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList texts;

protected:
    // The text is read at the moment of the Show event, so it has to be set before the notice is
    // shown. Returning false lets the event go on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *notice = qobject_cast<FancyMessageBox *>(watched))
                texts << notice->text();
        return false;
    }
};
} // namespace

class tst_FancyMessageBox : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Finds the fade through the object tree, so the animation has to stay a child of the notice.
    // findChild returns a single match, so a second property animation there would make the result
    // uncertain.
    static QPropertyAnimation *fade(FancyMessageBox *notice)
    {
        return notice->findChild<QPropertyAnimation *>();
    }
    // The operator's own GUI zoom: scale 1 + step / 4.
    void writeZoom(int step)
    {
        // Step 0 gives scale 1 and step 2 gives 1 + 2 / 4 = 1.5. The file is flushed and closed
        // when ini goes out of scope, before the caller shows a notice.
        QFile ini(m_dir->path() + "/config.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[GUI]\nCustomZoom=true\nZoomMultiple=%1\n").arg(step).toUtf8());
    }
    void writeSkinColours()
    {
        QDir().mkpath(m_dir->path() + "/skin/default");
        QFile xml(m_dir->path() + "/skin/default/skin.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        // Both ends of the gradient are the same green, which makes the fill one flat colour. With
        // red text on it, a pixel can be told as text or background by comparing its red and green
        // parts.
        xml.write("<Skin><Color>"
                  "<Color name=\"#FancyMessageBoxTitleTextColor\" value=\"#FF0000\"/>"
                  "<Color name=\"#FancyMessageBoxTitleBackBegin\" value=\"#00FF00\"/>"
                  "<Color name=\"#FancyMessageBoxTitleBackEnd\" value=\"#00FF00\"/>"
                  "</Color></Skin>");
        // Closed by hand because loadStyles reads the file while xml is still in scope, and
        // unflushed data would be missing from it.
        xml.close();
        CStyleManager::loadStyles();
    }
    // Rebuilds the font the notice is expected to use, so that its width can be predicted. With
    // the caption height fixed at 22 the factor is 22 / 22 and the point size equals the GUI font
    // size. The multiplication comes first because this is integer division.
    static QFont noticeFont(const FancyMessageBox *notice)
    {
        QFont f = notice->font();
        f.setBold(true);
        f.setPointSize(CMainIni::currentGUIFontSize() * 22 / PlatformMetrics::captionHeight());
        return f;
    }

private slots:
    // Runs before each data row too, so every row gets its own directory. Dropping the old notice
    // makes the next one pick up the settings of this row.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        PlatformMetrics::setCaptionHeightOverride(22);
        CStyleManager::resetForTest();
        FancyMessageBox::UnInstance();
    }
    // The empty path, empty size and 0 withdraw what init set, so that tests of other classes do
    // not inherit this screen and directory.
    void cleanup()
    {
        FancyMessageBox::UnInstance();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
        PlatformMetrics::setCaptionHeightOverride(0);
    }

    void sizeFollowsTextAndScale_data()
    {
        QTest::addColumn<int>("zoomStep");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("padding");
        QTest::newRow("scale 1") << 0 << "Save success" << 50 << 20;
        // Step 2 scales everything by 1.5: the height goes from 50 to 75 and the padding from 20
        // to 30.
        QTest::newRow("scale 1.5") << 2 << "Save success" << 75 << 30;
        // With no text the advance is 0, so the notice is as wide as its padding, 20, and keeps
        // its height of one line.
        QTest::newRow("empty text") << 0 << "" << 50 << 20;
    }
    void sizeFollowsTextAndScale()
    {
        QFETCH(int, zoomStep);
        QFETCH(QString, text);
        QFETCH(int, height);
        QFETCH(int, padding);
        writeZoom(zoomStep);

        FancyMessageBox::showMessage(text);
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), text);
        QCOMPARE(notice->height(), height);
        QCOMPARE(notice->width(), padding + QFontMetrics(noticeFont(notice)).horizontalAdvance(text));
        QVERIFY(notice->windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void fadesInStaysAndHides()
    {
        FancyMessageBox::showMessage("first");
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QPropertyAnimation *anim = fade(notice);
        QVERIFY(anim);
        QCOMPARE(anim->state(), QAbstractAnimation::Running);
        // No event loop has run since showMessage, so the animation's clock is still at its start
        // and the opacity is exactly 0.
        QCOMPARE(notice->opacity(), 0.0);
        // Setting the time updates the opacity at once. Full opacity at both 1200 and 2700 ms
        // shows the level stretch between fading in and fading out.
        anim->setCurrentTime(1200);
        QCOMPARE(notice->opacity(), 1.0);
        anim->setCurrentTime(2700);
        QCOMPARE(notice->opacity(), 1.0);

        // A second notice replaces the text and starts over from transparent.
        FancyMessageBox::showMessage("second");
        QCOMPARE(notice->text(), QStringLiteral("second"));
        QCOMPARE(anim->currentTime(), 0);
        QCOMPARE(notice->opacity(), 0.0);

        // Reaching the end time finishes the animation inside this call, and the notice must be
        // hidden by then.
        anim->setCurrentTime(FancyMessageBox::kFadeMs);
        QVERIFY(!notice->isVisible());
    }

    // A notice about a page goes at once when the operator leaves that page
    // or closes its window, instead of fading out over what came next; one
    // about no page runs its fade whatever happens to the windows.
    void pageNoticeGoesWithItsPage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("aboutThePage");
        QTest::addColumn<bool>("stays");
        QTest::newRow("another page") << "page" << true << false;
        QTest::newRow("window closed") << "close" << true << false;
        QTest::newRow("page gone") << "delete" << true << false;
        // Making the current page current again changes nothing in the stack, so the page is not
        // hidden and the notice has no reason to go.
        QTest::newRow("the page shown again") << "reshow" << true << true;
        QTest::newRow("plain notice, another page") << "page" << false << true;
    }
    void pageNoticeGoesWithItsPage()
    {
        QFETCH(QString, how);
        QFETCH(bool, aboutThePage);
        QFETCH(bool, stays);
        QWidget window;
        auto *stack = new QStackedWidget(&window);
        auto *page = new QWidget;
        auto *next = new QWidget;
        // The first widget added becomes the current one, so page is visible when the notice about
        // it is raised.
        stack->addWidget(page);
        stack->addWidget(next);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        if (aboutThePage)
            FancyMessageBox::showMessage(QStringLiteral("System Save Config Success"), page);
        else
            FancyMessageBox::showMessage(QStringLiteral("System Save Config Success"));
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QVERIFY(notice->isVisible());
        // 1500 ms lies in the level stretch checked in fadesInStaysAndHides, so a notice that
        // disappears below was taken away and did not just fade.
        fade(notice)->setCurrentTime(1500); // fully shown

        // Each branch acts on the window alone and never touches the notice. Deleting page by hand
        // is allowed although the stack is its parent, since a destroyed child takes itself off
        // its parent.
        if (how == QLatin1String("page"))
            stack->setCurrentWidget(next);
        else if (how == QLatin1String("close"))
            window.close();
        else if (how == QLatin1String("delete"))
            delete page;
        else
            stack->setCurrentWidget(page);
        // Checked without running the event loop: the notice has to be gone by the time the page
        // change, close or delete returns.
        QCOMPARE(notice->isVisible(), stays);
        // Hiding is not enough; the fade must stop too, or it would run on for a notice that is no
        // longer shown.
        if (!stays)
            QCOMPARE(fade(notice)->state(), QAbstractAnimation::Stopped);

        // A later notice about no page is not taken away with the old page.
        if (how == QLatin1String("page") && aboutThePage) {
            // The stack now shows next. Going back to page and leaving it again repeats the very
            // event that removed the first notice, and the new one must survive it.
            FancyMessageBox::showMessage(QStringLiteral("Download Finished"));
            stack->setCurrentWidget(page);
            stack->setCurrentWidget(next);
            QVERIFY(notice->isVisible());
        }
    }

    // A page already left when its answer comes: the notice shows, tied to
    // nothing.
    void noticeForAHiddenPageStillShows()
    {
        QWidget window;
        auto *page = new QWidget(&window);
        // An explicit hide keeps the page hidden when its parent window is shown.
        page->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FancyMessageBox::showMessage(QStringLiteral("Encode Save Config Success"), page);
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Encode Save Config Success"));
        // Had the notice been tied to the page or its window, closing the window would take it
        // away here.
        window.close();
        QVERIFY(notice->isVisible());
    }

    void paintedInSkinColours()
    {
        writeSkinColours();

        FancyMessageBox::showMessage("colours");
        FancyMessageBox *notice = FancyMessageBox::Instance();
        // Straight after showMessage the notice is still transparent, so the opacity is set by
        // hand before its pixels are read.
        notice->setOpacity(1.0);
        const QImage shot = notice->grab().toImage();
        // The outline is drawn in the title text colour. Half the height is used to stay clear of
        // the corners.
        QCOMPARE(shot.pixelColor(0, notice->height() / 2), QColor(255, 0, 0));  // outline
        QCOMPARE(shot.pixelColor(3, 3), QColor(0, 255, 0));                     // fill
    }

    // A text too wide for the screen (a file's path in it, say) is wrapped:
    // the notice lies inside the screen, grows as tall as its lines, and
    // every line is painted whole inside it.
    void longNoticeWrapsInsideTheScreen_data()
    {
        QTest::addColumn<int>("zoomStep");
        QTest::addColumn<QString>("text");
        const QString map = QStringLiteral(
            "The map file /opt/zorvik/data/users/admin/emap/map.xml could not be read (damaged, too large or "
            "nested too deep); a copy is kept as /opt/zorvik/data/users/admin/emap/map.xml.damaged-20261214-223000. "
            "The maps stay empty and unchanged until the file is put right.");
        QTest::newRow("map file notice") << 0 << map;
        QTest::newRow("map file notice, scale 1.5") << 2 << map;
        // After the first words come 600 characters without a space, so wrapping at spaces alone
        // could not fit this text; a line has to break inside the path.
        QTest::newRow("a path longer than a line") << 0 << QStringLiteral("Cannot open ") + QString("/data").repeated(120);
    }
    void longNoticeWrapsInsideTheScreen()
    {
        QFETCH(int, zoomStep);
        QFETCH(QString, text);
        writeZoom(zoomStep);
        writeSkinColours();
        QWidget mainWindow;
        mainWindow.setObjectName("MainWindow");
        // The limits are those of the actual QScreen and not the 1440 by 900 given to
        // PlatformMetrics in init.
        const QRect screen = mainWindow.screen()->availableGeometry();
        mainWindow.setGeometry(screen);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

        FancyMessageBox::showMessage(text);
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), text);
        const auto where = [&] {
            return QStringLiteral("%1,%2 %3x%4 on %5x%6")
                .arg(notice->x()).arg(notice->y()).arg(notice->width()).arg(notice->height())
                .arg(screen.width()).arg(screen.height());
        };
        QVERIFY2(screen.contains(notice->geometry()), qPrintable(where()));
        // Gives 50 for step 0 and 75 for step 2, the heights of one line in
        // sizeFollowsTextAndScale. A wrapped notice has to be taller.
        const int oneLine = int(50 * (1 + 0.25 * zoomStep));
        QVERIFY2(notice->height() > oneLine, qPrintable(where()));

        // The text (red on green) inside the border, a few pixels clear of
        // every edge: nothing of it is cut off.  Its rows form several lines.
        notice->setOpacity(1.0);
        const QImage shot = notice->grab().toImage();
        QRect inked;
        int lines = 0;
        bool inLine = false;
        // The outermost row and column on each side are skipped because the outline is as red as
        // the text and would count as ink.
        for (int y = 1; y < shot.height() - 1; ++y) {
            bool rowInked = false;
            for (int x = 1; x < shot.width() - 1; ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > c.green()) {
                    inked |= QRect(x, y, 1, 1);
                    rowInked = true;
                }
            }
            // Counts the changes from a blank row to an inked one: the rows ink, ink, blank, ink
            // give 2 lines.
            lines += rowInked && !inLine ? 1 : 0;
            inLine = rowInked;
        }
        // The scan starts 1 pixel in but text is accepted from 4 pixels in, so ink in the band
        // between is noticed and fails. With no ink at all the rectangle is null, contains returns
        // false and the check fails as well.
        const QRect clear = shot.rect().adjusted(4, 4, -4, -4);
        QVERIFY2(clear.contains(inked), qPrintable(QStringLiteral("text at %1,%2 %3x%4 in %5")
                                                          .arg(inked.x()).arg(inked.y()).arg(inked.width())
                                                          .arg(inked.height()).arg(where())));
        QVERIFY2(lines >= 2, qPrintable(QString::number(lines)));
    }

    // Library threads raise notices; the GUI thread shows them.
    void raisedFromWorkerThread_data()
    {
        QTest::addColumn<bool>("madeBefore");
        QTest::newRow("notice made at start-up") << true;
        QTest::newRow("first use from the worker") << false;
    }
    void raisedFromWorkerThread()
    {
        QFETCH(bool, madeBefore);
        // Makes the notice on the GUI thread first. In the other row the worker's call is the
        // first use of it.
        if (madeBefore)
            FancyMessageBox::Instance();
        // Recording starts before the worker does, so the show cannot be missed.
        ShownNotices shown;
        std::unique_ptr<QThread> worker(QThread::create([] {
            FancyMessageBox::showMessage(QStringLiteral("from the library"));
        }));
        worker->start();
        // Waiting blocks the GUI thread without running its event loop. showMessage therefore has
        // to hand its work over and return; if it waited for the GUI thread, this would time out.
        QVERIFY(worker->wait(5000));
        // Now the event loop runs and the queued notice appears. Comparing the whole list also
        // proves that it was shown exactly once.
        QTRY_COMPARE_WITH_TIMEOUT(shown.texts, QStringList{QStringLiteral("from the library")}, 5000);
        FancyMessageBox *notice = FancyMessageBox::Instance();
        // Even when first asked for by the worker, the notice must belong to the GUI thread, as
        // widgets have to.
        QCOMPARE(notice->thread(), QCoreApplication::instance()->thread());
        QCOMPARE(notice->text(), QStringLiteral("from the library"));
        QCOMPARE(notice->height(), 50);
    }
};

ZORVIK_TEST(tst_FancyMessageBox)

} // namespace tst_fancymessagebox_cpp
#include "tst_fancymessagebox.moc"
