#include "shippedskin.h"
#include "xstacking.h"
#include "xtest.h"

#include "shell/cmessagebox.h"
#include "shell/startupnotices.h"

#include <QDeadlineTimer>
#include <QFrame>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace tst_messageboxstacking_cpp {

using namespace XStacking;

namespace {
// How often a wait for the X server looks again.
constexpr int kPollMs = 20;
} // namespace

// The question box under a real X server, with a window manager and with
// none: the box proper is stacked above its dimming layer and takes the
// operator's click.
class tst_MessageBoxStacking : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_windowManager;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_dir.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_dir.path(), QStringLiteral("default")).isEmpty());
        for (const char *tool : {"xwininfo", "xprop", "xdotool", "openbox"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is needed: run scripts/install-deps.sh").arg(QLatin1String(tool))));
        QVERIFY(!windowManagerRuns());
    }
    void cleanupTestCase() { useWindowManager(false); }

    void boxIsAboveItsLayerAndTakesTheClick_data()
    {
        QTest::addColumn<bool>("withWindowManager");
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<QString>("text");
        QTest::newRow("bare, over the main window") << false << true << "Are you sure to remove device:Gate ?";
        QTest::newRow("bare, without a parent") << false << false << "Do you want to restart this application immediately?";
        QTest::newRow("openbox, over the main window") << true << true << "Are you sure to remove device:Gate ?";
        QTest::newRow("openbox, over the main window, restart")
            << true << true << "Do you want to restart this application immediately?";
        QTest::newRow("openbox, without a parent") << true << false << "Are you sure to remove the devices?";
    }
    void boxIsAboveItsLayerAndTakesTheClick()
    {
        QFETCH(bool, withWindowManager);
        QFETCH(bool, withParent);
        QFETCH(QString, text);
        useWindowManager(withWindowManager);
        if (QTest::currentTestFailed())
            return;

        QWidget mainWindow;
        mainWindow.setObjectName(QStringLiteral("MainWindow"));
        mainWindow.setGeometry(80, 60, 1000, 700);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow, kWaitMs));
        mainWindow.activateWindow();

        // Stacking is up to the window manager's timing: ask several times.
        constexpr int kTries = 4;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            Seen seen;
            answerWhenShown(1, &mainWindow, seen);
            const int answer = CMessageBox::question(withParent ? &mainWindow : nullptr, QStringLiteral("Prompt"), text,
                                                     QStringLiteral("Yes"), QStringLiteral("No"));
            QVERIFY2(seen.failure.isEmpty(), qPrintable(QStringLiteral("try %1: %2").arg(attempt).arg(seen.failure)));
            QCOMPARE(answer, 1); // the click reached "No"
        }
    }

    // A notice of the start waits for the main window, shows over it and
    // stays until the operator's click.
    void startupNoticeShowsOverTheMainWindowUntilAcknowledged_data()
    {
        QTest::addColumn<bool>("withWindowManager");
        QTest::newRow("bare") << false;
        QTest::newRow("openbox") << true;
    }
    void startupNoticeShowsOverTheMainWindowUntilAcknowledged()
    {
        QFETCH(bool, withWindowManager);
        useWindowManager(withWindowManager);
        if (QTest::currentTestFailed())
            return;
        StartupNotices::reset();
        const QString text = QStringLiteral("Damaged local data was set aside; what could be read of it is kept: "
                                            "devices.json (2 devices kept, 1 set aside)");
        StartupNotices::post(text);
        QCoreApplication::processEvents();
        QVERIFY(!openBox()); // nothing to show it over yet

        QWidget mainWindow;
        mainWindow.setObjectName(QStringLiteral("MainWindow"));
        mainWindow.setGeometry(80, 60, 1000, 700);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow, kWaitMs));
        Seen seen;
        answerWhenShown(0, &mainWindow, seen);
        StartupNotices::showOver(&mainWindow);
        QTRY_VERIFY_WITH_TIMEOUT(seen.done, kWaitMs);
        QVERIFY2(seen.failure.isEmpty(), qPrintable(seen.failure));
        QCOMPARE(seen.text, text);
        QTRY_VERIFY_WITH_TIMEOUT(!openBox(), kWaitMs); // the click acknowledged it
        StartupNotices::reset();
    }

private:
    struct Seen {
        bool done = false;
        QString text;
        QString failure;
    };

    static CMessageBox *openBox()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<CMessageBox *>(w); b && b->isVisible() && b->box()->isVisible())
                return b;
        return nullptr;
    }

    // Runs openbox, or no window manager at all.
    void useWindowManager(bool on) { XStacking::useWindowManager(m_windowManager, on); }

    // Once a box shows: waits until the X server shows both of its windows,
    // checks that the box proper is stacked above its layer and above
    // `mainWindow`, and clicks button `press` through the X server.  A box
    // that takes no click is closed, unanswered, after a while.
    static void answerWhenShown(int press, QWidget *mainWindow, Seen &seen)
    {
        auto *timer = new QTimer;
        timer->setInterval(kPollMs);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, press, mainWindow, &seen] {
            CMessageBox *box = openBox();
            if (!box)
                return;
            timer->stop();
            timer->deleteLater();
            seen.done = true;
            seen.text = box->text();
            QTimer::singleShot(kWaitMs, box, [box] { box->reject(); });
            QDeadlineTimer deadline(kWaitMs);
            while (!deadline.hasExpired() && !(isViewable(box->winId()) && isViewable(box->box()->winId())))
                QTest::qWait(kPollMs);
            // A window manager carries out a raise when it gets to it: the
            // box must come to stand above the layer and the main window and
            // stay there, not be above them at the first look.
            int layer = -1;
            int proper = -1;
            int main = -1;
            const auto look = [&] {
                const QList<QList<quint64>> windows = rootWindowsTopFirst();
                layer = stackPosition(windows, box->winId());
                proper = stackPosition(windows, box->box()->winId());
                main = stackPosition(windows, mainWindow->winId());
                return layer >= 0 && proper >= 0 && main >= 0 && proper < layer && proper < main;
            };
            while (!look() && !deadline.hasExpired())
                QTest::qWait(kPollMs);
            if (layer < 0 || proper < 0 || main < 0)
                seen.failure = QStringLiteral("not on the screen: box %1, layer %2, main window %3")
                                   .arg(proper).arg(layer).arg(main);
            else if (proper > layer || proper > main)
                seen.failure = QStringLiteral("box at %1 from the top, below its layer (%2) or the main window (%3)")
                                   .arg(proper).arg(layer).arg(main);
            auto *button = qobject_cast<QPushButton *>(box->buttons().value(press));
            if (!button) {
                seen.failure = QStringLiteral("no button %1").arg(press);
                box->reject();
                return;
            }
            // Aimed inside the box's own window: where a window manager has
            // just placed it, the program may not have heard yet.
            const QPoint at = button->mapTo(box->box(), button->rect().center());
            clickThroughServer(box->box()->winId(), at);
        });
        timer->start();
    }
};

ZORVIK_XTEST(tst_MessageBoxStacking)

} // namespace tst_messageboxstacking_cpp
#include "tst_messageboxstacking.moc"
