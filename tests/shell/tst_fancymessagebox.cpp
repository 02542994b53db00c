#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class tst_FancyMessageBox : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    static QPropertyAnimation *fade(FancyMessageBox *notice)
    {
        return notice->findChild<QPropertyAnimation *>();
    }
    static QFont noticeFont(const FancyMessageBox *notice)
    {
        QFont f = notice->font();
        f.setBold(true);
        f.setPointSize(CMainIni::currentGUIFontSize() * 22 / PlatformMetrics::captionHeight());
        return f;
    }

private slots:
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
        QTest::newRow("scale 1.5") << 2 << "Save success" << 75 << 30;
        QTest::newRow("empty text") << 0 << "" << 50 << 20;
    }
    void sizeFollowsTextAndScale()
    {
        QFETCH(int, zoomStep);
        QFETCH(QString, text);
        QFETCH(int, height);
        QFETCH(int, padding);
        QFile ini(m_dir->path() + "/config.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[GUI]\nCustomZoom=true\nZoomMultiple=%1\n").arg(zoomStep).toUtf8());
        ini.close();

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
        QCOMPARE(notice->opacity(), 0.0);
        anim->setCurrentTime(1200);
        QCOMPARE(notice->opacity(), 1.0);
        anim->setCurrentTime(2700);
        QCOMPARE(notice->opacity(), 1.0);

        // A second notice replaces the text and starts over from transparent.
        FancyMessageBox::showMessage("second");
        QCOMPARE(notice->text(), QStringLiteral("second"));
        QCOMPARE(anim->currentTime(), 0);
        QCOMPARE(notice->opacity(), 0.0);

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
        fade(notice)->setCurrentTime(1500); // fully shown

        if (how == QLatin1String("page"))
            stack->setCurrentWidget(next);
        else if (how == QLatin1String("close"))
            window.close();
        else if (how == QLatin1String("delete"))
            delete page;
        else
            stack->setCurrentWidget(page);
        QCOMPARE(notice->isVisible(), stays);
        if (!stays)
            QCOMPARE(fade(notice)->state(), QAbstractAnimation::Stopped);

        // A later notice about no page is not taken away with the old page.
        if (how == QLatin1String("page") && aboutThePage) {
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
        page->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FancyMessageBox::showMessage(QStringLiteral("Encode Save Config Success"), page);
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Encode Save Config Success"));
        window.close();
        QVERIFY(notice->isVisible());
    }

    void paintedInSkinColours()
    {
        QDir().mkpath(m_dir->path() + "/skin/default");
        QFile xml(m_dir->path() + "/skin/default/skin.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write("<Skin><Color>"
                  "<Color name=\"#FancyMessageBoxTitleTextColor\" value=\"#FF0000\"/>"
                  "<Color name=\"#FancyMessageBoxTitleBackBegin\" value=\"#00FF00\"/>"
                  "<Color name=\"#FancyMessageBoxTitleBackEnd\" value=\"#00FF00\"/>"
                  "</Color></Skin>");
        xml.close();
        CStyleManager::loadStyles();

        FancyMessageBox::showMessage("colours");
        FancyMessageBox *notice = FancyMessageBox::Instance();
        notice->setOpacity(1.0);
        const QImage shot = notice->grab().toImage();
        QCOMPARE(shot.pixelColor(0, notice->height() / 2), QColor(255, 0, 0));  // outline
        QCOMPARE(shot.pixelColor(3, 3), QColor(0, 255, 0));                     // fill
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
        if (madeBefore)
            FancyMessageBox::Instance();
        std::unique_ptr<QThread> worker(QThread::create([] {
            FancyMessageBox::showMessage(QStringLiteral("from the library"));
        }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(FancyMessageBox::Instance()->isVisible(), 5000);
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QCOMPARE(notice->thread(), QCoreApplication::instance()->thread());
        QCOMPARE(notice->text(), QStringLiteral("from the library"));
        QCOMPARE(notice->height(), 50);
    }
};

ZORVIK_TEST(tst_FancyMessageBox)
#include "tst_fancymessagebox.moc"
