#include "shippedskin.h"
#include "simworld.h"
#include "xstacking.h"
#include "xtest.h"

#include "decoder/cdecoderdisplaybox.h"
#include "decoder/cdigichannelcfgpanel.h"
#include "decoder/cremotechannelcfgpanel.h"
#include "liveview/videownd/bars/cfancytabbar.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace tst_ownedwindowstacking_cpp {

using namespace XStacking;

// The frameless windows that belong to a window of the program, under a
// window manager: each comes up above the main window and stays there when
// the operator clicks the main window beside it.
class tst_OwnedWindowStacking : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    std::unique_ptr<QProcess> m_windowManager;

    // Positions from the top of the window and of the main window, once
    // both are on the screen.
    static std::pair<int, int> positions(QWidget *window, QWidget *main)
    {
        const QList<QList<quint64>> windows = rootWindowsTopFirst();
        return {stackPosition(windows, window->winId()), stackPosition(windows, main->winId())};
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"xwininfo", "xprop", "xdotool", "openbox"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is needed: run scripts/install-deps.sh").arg(QLatin1String(tool))));
        QVERIFY(m_world.setUp());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), QStringLiteral("default")).isEmpty());
        QVERIFY(!windowManagerRuns());
        useWindowManager(m_windowManager, true);
    }
    void cleanupTestCase()
    {
        useWindowManager(m_windowManager, false);
        m_world.tearDown();
        ZorvikTest::dropShippedSkin();
    }

    void staysAboveTheMainWindowAfterAClickOnIt_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"decoder display box", "digital channel panel", "remote channel panel",
                                 "detached tab bar"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void staysAboveTheMainWindowAfterAClickOnIt()
    {
        QFETCH(QString, kind);
        QWidget main;
        main.setObjectName(QStringLiteral("MainWindow"));
        main.setGeometry(40, 40, 1400, 900);
        // The page of the main window that opens the window.
        auto *page = new QWidget(&main);
        page->setGeometry(main.rect());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, kWaitMs));

        std::unique_ptr<QWidget> detached; // a floating bar is nobody's child
        QWidget *window = nullptr;
        if (kind == QLatin1String("decoder display box")) {
            window = new CDecoderDisplayBox(page);
            window->resize(800, 600);
        } else if (kind == QLatin1String("digital channel panel")) {
            window = new CDigiChannelCfgPanel(page);
        } else if (kind == QLatin1String("remote channel panel")) {
            window = new CRemoteChannelCfgPanel(page);
        } else {
            auto *bar = new CFancyTabBar(nullptr);
            detached.reset(bar);
            bar->setFloated(true);
            bar->setParent(page);
            window = bar;
        }
        window->move(main.geometry().topLeft() + QPoint(100, 100));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, kWaitMs));
        QVERIFY(isViewable(window->winId()));
        // A window manager carries out a raise when it gets to it.
        QTRY_VERIFY_WITH_TIMEOUT(positions(window, &main).first < positions(window, &main).second, kWaitMs);

        // The operator clicks the main window where the window does not lie.
        const QPoint beside(main.width() - 30, main.height() - 30);
        QVERIFY(!window->geometry().contains(main.mapToGlobal(beside)));
        clickThroughServer(main.winId(), beside);
        QTRY_VERIFY_WITH_TIMEOUT(main.isActiveWindow(), kWaitMs);
        // Whatever the manager does with the click is done before it tells
        // the program which window is active; the order is looked at a few
        // times more.
        for (int look = 0; look < 5; ++look) {
            QTest::qWait(40);
            const auto [at, mainAt] = positions(window, &main);
            QVERIFY2(at >= 0 && at < mainAt,
                     qPrintable(QStringLiteral("%1 at %2 from the top, the main window at %3")
                                    .arg(kind).arg(at).arg(mainAt)));
        }
    }
};

ZORVIK_XTEST(tst_OwnedWindowStacking)

} // namespace tst_ownedwindowstacking_cpp
#include "tst_ownedwindowstacking.moc"
