/*
 * Drives a dialog title bar inside a real frameless window with synthesised clicks and mouse
 * events, then checks the geometry, button states and signals that follow. init() points the
 * configuration at a fresh temporary directory, and the tests get their bar from makeBar(), so a
 * test that needs its own config.ini has to write it before that call. The window is held in
 * m_window until cleanup() destroys it. Drags are sent as single events with global positions, and
 * a test with a _data() partner runs once for each row.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"
#include "shell/ctitlebar.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tst_ctitlebar_cpp {

class tst_CTitleBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The bar is built with this window as its parent, so a pointer returned by makeBar() must not
    // be used after this is reset or replaced.
    std::unique_ptr<QWidget> m_window;

    // QVERIFY returns from this helper only: a failed open marks the test as failed, but the
    // caller still runs on. The file is closed when f goes out of scope, so the content is on disk
    // before makeBar() calls initUI().
    void writeConfig(const QByteArray &content)
    {
        QFile f(m_dir->path() + "/config.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // A 300 x 200 window at (100, 100) with a 30-pixel bar across its top.
    CDialogTitle *makeBar(int barWidth = 300)
    {
        // Frameless, so pos() and geometry() share one origin and the tests can compare plain
        // coordinates such as (100, 100).
        m_window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        m_window->setGeometry(100, 100, 300, 200);
        auto *bar = new CDialogTitle(m_window.get());
        bar->initUI(m_dir->path());
        bar->setGeometry(0, 0, barWidth, 30);
        m_window->show();
        return bar;
    }

    // Straight to the bar, as under a pointer grab.
    static void sendMouse(QWidget *w, QEvent::Type type, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons held)
    {
        // The local position is worked out afresh for each event, because the window moves during
        // a drag while the global position stays the fixed reference. sendEvent() is synchronous,
        // so the result can be checked on the next line.
        QMouseEvent event(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    // This asks the widget's actual screen, not the 1440 x 900 override from init(), so the
    // expected maximised geometry follows the machine the test runs on.
    static QRect available(QWidget *w) { return w->screen()->availableGeometry(); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        CStyleManager::resetForTest();
    }
    void cleanup()
    {
        // The window goes first, while the program directory and screen size it was built under
        // are still in force. The directory itself stays until the next init() replaces it.
        m_window.reset();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    void buttonsArePlacedFromTheRight_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("closeX");
        QTest::addColumn<int>("maxX");
        QTest::addColumn<int>("minX");
        // With a bar 400 wide and buttons 20 wide: 400 - 5 - 20 = 375, then 375 - 2 - 20 = 353,
        // then 353 - 2 - 20 = 331. The next row follows the same sum with gaps of 7 and 3: 373,
        // 350, 327.
        QTest::newRow("scale 1") << QByteArray() << 375 << 353 << 331;
        // 5 x 1.5 = 7 and 2 x 1.5 = 3: the gaps are truncated, the buttons not scaled.
        QTest::newRow("scale 1.5") << QByteArray("[GUI]\nCustomZoom=true\nZoomMultiple=2\n") << 373 << 350 << 327;
    }
    void buttonsArePlacedFromTheRight()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, closeX);
        QFETCH(int, maxX);
        QFETCH(int, minX);
        writeConfig(config);
        CDialogTitle *bar = makeBar(400);
        // makeBar() leaves the bar 30 high, so this also checks that a later resize places the
        // buttons again. At a height of 40 they sit at y = (40 - 20) / 2 = 10.
        bar->resize(400, 40);
        QCOMPARE(bar->closeButton()->size(), QSize(20, 20));
        QCOMPARE(bar->closeButton()->pos(), QPoint(closeX, 10));
        QCOMPARE(bar->maxNormalButton()->pos(), QPoint(maxX, 10));
        QCOMPARE(bar->minimalButton()->pos(), QPoint(minX, 10));
    }

    void frameSettingHidesTheWindowButtons_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("frameless") << QByteArray() << false;
        QTest::newRow("system frame") << QByteArray("[GUI]\nhasframe=true\n") << true;
    }
    void frameSettingHidesTheWindowButtons()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, hidden);
        writeConfig(config);
        CDialogTitle *bar = makeBar();
        // isHidden() reflects the button's own state rather than that of its parents, which is
        // what the setting controls.
        QCOMPARE(bar->closeButton()->isHidden(), hidden);
        QCOMPARE(bar->maxNormalButton()->isHidden(), hidden);
        // The dialog bar never has a minimise button.
        QVERIFY(bar->minimalButton()->isHidden());
    }

    // The dialog bar starts without the button, so simple mode is switched off first to bring it
    // out; only then does switching it on prove anything.
    void simpleModeHidesMinimise()
    {
        CDialogTitle *bar = makeBar();
        bar->setSimpleEnable(false);
        QVERIFY(!bar->minimalButton()->isHidden());
        bar->setSimpleEnable(true);
        QVERIFY(bar->minimalButton()->isHidden());
    }

    void dragMovesTheWindow()
    {
        CDialogTitle *bar = makeBar();
        // Taken once, before the window moves: all later points are offsets from this press point.
        // Calling mapToGlobal() again in mid-drag would include the distance already moved.
        const QPoint start = bar->mapToGlobal(QPoint(50, 15));
        sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(60, 35), Qt::NoButton, Qt::LeftButton);
        // The last offset counts, not the sum of the steps: (100, 100) + (60, 35) = (160, 135).
        // Adding both steps would give (200, 160).
        QCOMPARE(m_window->pos(), QPoint(160, 135));
        sendMouse(bar, QEvent::MouseButtonRelease, start + QPoint(60, 35), Qt::LeftButton, Qt::NoButton);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
        QCOMPARE(m_window->pos(), QPoint(160, 135));
    }

    void dragWithOtherButtonsDoesNothing()
    {
        CDialogTitle *bar = makeBar();
        const QPoint start = bar->mapToGlobal(QPoint(50, 15));
        sendMouse(bar, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(40, 25), Qt::NoButton, Qt::RightButton);
        QCOMPARE(m_window->pos(), QPoint(100, 100));
    }

    void draggingAMaximisedWindowRestoresItFirst()
    {
        CDialogTitle *bar = makeBar();
        bar->onMaxNormal();
        QVERIFY(bar->isMaximized());
        const QRect maximised = m_window->geometry();
        QCOMPARE(maximised, available(m_window.get()));

        // Measured after maximising, because the bar has moved with the window to the top-left of
        // the available area.
        const QPoint start = bar->mapToGlobal(QPoint(50, 15));
        sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
        QVERIFY(!bar->isMaximized());
        QCOMPARE(m_window->size(), QSize(300, 200));
        // The restored window starts from the maximised corner plus the drag offset, not from its
        // old place at (100, 100), so the pointer keeps its distance from the window's corner.
        QCOMPARE(m_window->pos(), maximised.topLeft() + QPoint(30, 20));
    }

    void doubleClick_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("left") << false << int(Qt::LeftButton) << true;
        QTest::newRow("left, simple mode") << true << int(Qt::LeftButton) << false;
        QTest::newRow("right") << false << int(Qt::RightButton) << false;
    }
    void doubleClick()
    {
        QFETCH(bool, simple);
        QFETCH(int, button);
        QFETCH(bool, maximised);
        CDialogTitle *bar = makeBar();
        bar->setSimpleEnable(simple);
        QSignalSpy spy(bar, &CDialogTitle::maximumSignal);
        QTest::mouseDClick(bar, Qt::MouseButton(button), {}, QPoint(50, 15));
        QCOMPARE(bar->isMaximized(), maximised);
        // Both sides are booleans: the geometry must equal the available area in the maximised row
        // and differ from it in the others. The flag, the geometry and the signal count therefore
        // have to agree.
        QCOMPARE(m_window->geometry() == available(m_window.get()), maximised);
        QCOMPARE(spy.size(), maximised ? 1 : 0);
    }

    void maxButtonTogglesAndRestores()
    {
        CDialogTitle *bar = makeBar();
        // Saved before the first click, as the second click has to bring back this exact position
        // and size.
        const QRect normal = m_window->geometry();
        QSignalSpy spy(bar, &CDialogTitle::maximumSignal);

        QTest::mouseClick(bar->maxNormalButton(), Qt::LeftButton);
        QCOMPARE(m_window->geometry(), available(m_window.get()));
        QVERIFY(bar->maxNormalButton()->isChecked());
        QCOMPARE(bar->maxNormalButton()->toolTip(), QString("Normal"));

        QTest::mouseClick(bar->maxNormalButton(), Qt::LeftButton);
        QCOMPARE(m_window->geometry(), normal);
        QVERIFY(!bar->maxNormalButton()->isChecked());
        QCOMPARE(bar->maxNormalButton()->toolTip(), QString("Max"));

        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
    }

    // Closing only hides: the window object survives, and showing it again must bring back the
    // maximised state, its geometry and the title.
    void closeHidesTheWindowKeepingItsState()
    {
        CDialogTitle *bar = makeBar();
        bar->setTitle("Preview");
        bar->onMaxNormal();
        QSignalSpy closed(bar, &CDialogTitle::closed);

        QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
        QVERIFY(m_window->isHidden());

        m_window->show();
        QVERIFY(bar->isMaximized());
        QCOMPARE(m_window->geometry(), available(m_window.get()));
        QCOMPARE(bar->title(), QString("Preview"));
    }

    void titleNamesTheWindowAndIsPainted()
    {
        CDialogTitle *bar = makeBar();
        bar->setTitle("MMMMMMMM");
        bar->setTextColor(QColor(255, 0, 0));
        QCOMPARE(m_window->windowTitle(), QString("MMMMMMMM"));

        const QImage image = bar->grab().toImage();
        int red = 0;
        // Only pixels of exactly the text colour count, so blended glyph edges are left out. The
        // eight wide letters leave enough solid red for a threshold of 20 without tying the test
        // to one font.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0);
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the generated .moc has to be included after it.
ZORVIK_TEST(tst_CTitleBar)

} // namespace tst_ctitlebar_cpp
#include "tst_ctitlebar.moc"
