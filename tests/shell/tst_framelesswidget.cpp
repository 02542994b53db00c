/*
 * Exercises the movable, resizable child widget and the skinned box dialog through synthetic mouse
 * events, widget geometry, window masks and grabbed pixels. Mouse input passes through one helper
 * that turns global points into local ones at the moment of sending, because the target moves
 * during a drag. Configuration and skin are global state, so set-up points them at an empty
 * temporary directory and a fixed screen size, and clean-up undoes this after the widgets are
 * gone. Tests that need settings write the file before they create a dialog.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"
#include "shell/framelesswidget.h"

#include <QBitmap>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace tst_framelesswidget_cpp {

class tst_FramelessWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Owns the widget under test through Qt's parent-child tree. Replacing or resetting it deletes
    // that widget too, so a pointer from makeWidget() is good until the next call or cleanup().
    std::unique_ptr<QWidget> m_parent;

    // A 100 x 100 widget at (100, 100) in a 400 x 300 container.
    CFramelessWidget *makeWidget()
    {
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(400, 300);
        // The rectangle is the area the widget may move in, not its own geometry, and false leaves
        // out the close button.
        auto *w = new CFramelessWidget(QRect(0, 0, 400, 300), m_parent.get(), false);
        w->move(100, 100);
        m_parent->show();
        return w;
    }

    // Pointer events go straight to the widget, as they arrive under a
    // pointer grab, so targets outside every window still count.
    static void sendMouse(QWidget *w, QEvent::Type type, QPoint global, Qt::MouseButton button,
                          Qt::MouseButtons held)
    {
        // The local position is worked out anew for each event. After a move of the widget the
        // same global point has a different local one, just as with a real pointer.
        QMouseEvent event(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    static void drag(QWidget *w, QPoint from, QPoint by, Qt::MouseButton button = Qt::LeftButton)
    {
        // Fixed once in global coordinates, since the widget may shift under the pointer before
        // the release is sent.
        const QPoint start = w->mapToGlobal(from);
        // A move without buttons comes first, as with a real pointer, because it is the hover that
        // sets the cursor and the click position.
        sendMouse(w, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        sendMouse(w, QEvent::MouseButtonPress, start, button, button);
        // The whole distance arrives in a single move, so limits are tested with one large jump
        // and not with small steps.
        sendMouse(w, QEvent::MouseMove, start + by, Qt::NoButton, button);
        // On a release Qt no longer lists the released button among those held.
        sendMouse(w, QEvent::MouseButtonRelease, start + by, button, Qt::NoButton);
    }

    void writeConfig(const QByteArray &content)
    {
        // The file is closed and flushed when f leaves scope, so the content is on disk once this
        // helper returns. A failed QVERIFY here leaves only the helper, not the calling test.
        QFile f(m_dir->path() + "/config.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    void init()
    {
        // Replacing the pointer also removes the previous test's directory from disk, so no
        // config.ini carries over.
        m_dir = std::make_unique<QTemporaryDir>();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        CStyleManager::resetForTest();
    }
    void cleanup()
    {
        // Widgets go first, while the settings and styles they were built with are still in place.
        m_parent.reset();
        CStyleManager::resetForTest();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    void hoverTest_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("position");
        QTest::newRow("left edge") << QPoint(2, 10) << int(Qt::SizeHorCursor) << int(CFramelessWidget::Click_Position_Left);
        // A point 3 pixels in still belongs to the left grip; the inside row shows where the grip
        // has ended.
        QTest::newRow("left edge exactly at grip") << QPoint(3, 50) << int(Qt::SizeHorCursor) << int(CFramelessWidget::Click_Position_Left);
        QTest::newRow("right edge") << QPoint(98, 50) << int(Qt::SizeHorCursor) << int(CFramelessWidget::Click_Position_Right);
        QTest::newRow("top edge") << QPoint(50, 1) << int(Qt::SizeVerCursor) << int(CFramelessWidget::Click_Position_Top);
        QTest::newRow("bottom edge") << QPoint(50, 99) << int(Qt::SizeVerCursor) << int(CFramelessWidget::Click_Position_Bottom);
        QTest::newRow("bottom right") << QPoint(99, 99) << int(Qt::SizeFDiagCursor) << int(CFramelessWidget::Click_Position_RightBottom);
        QTest::newRow("bottom left") << QPoint(1, 99) << int(Qt::SizeBDiagCursor) << int(CFramelessWidget::Click_Position_LeftBottom);
        QTest::newRow("top right") << QPoint(99, 1) << int(Qt::SizeBDiagCursor) << int(CFramelessWidget::Click_Position_RightTop);
        // The top-left corner is the one corner without a diagonal grip: it behaves like the
        // inside and moves the widget.
        QTest::newRow("top left is no grip") << QPoint(1, 1) << int(Qt::SizeAllCursor) << int(CFramelessWidget::Click_Position_Unknown);
        QTest::newRow("inside") << QPoint(50, 50) << int(Qt::SizeAllCursor) << int(CFramelessWidget::Click_Position_Unknown);
    }
    void hoverTest()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, cursor);
        QFETCH(int, position);
        CFramelessWidget *w = makeWidget();
        sendMouse(w, QEvent::MouseMove, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton);
        QCOMPARE(int(w->cursor().shape()), cursor);
        // Enum values travel as int so that the data table and QCOMPARE need no metatype for them.
        QCOMPARE(int(w->clickPosition()), position);
    }

    // The start geometry is (100, 100, 100, 100), with its last column and row at 199. Plain drags
    // add the distance: 30 to the left gives x 70 and width 130. Limited drags count from the
    // inclusive edge: the minimum of 25 gives x = 199 - 25 = 174, and the container's left side
    // gives width 199 - 0 = 199.
    void dragging_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("left edge right by 200: minimum width")
            << QPoint(2, 10) << QPoint(200, 0) << QRect(174, 100, 25, 100);
        QTest::newRow("left edge left by 30") << QPoint(2, 50) << QPoint(-30, 0) << QRect(70, 100, 130, 100);
        QTest::newRow("left edge past container") << QPoint(2, 50) << QPoint(-300, 0) << QRect(0, 100, 199, 100);
        // The container's last column is 399, so the width stops at 399 - 100 = 299.
        QTest::newRow("right edge past container") << QPoint(98, 50) << QPoint(500, 0) << QRect(100, 100, 299, 100);
        QTest::newRow("top edge down by 200") << QPoint(50, 1) << QPoint(0, 200) << QRect(100, 174, 100, 25);
        QTest::newRow("bottom right") << QPoint(99, 99) << QPoint(20, 30) << QRect(100, 100, 120, 130);
        QTest::newRow("top right") << QPoint(99, 1) << QPoint(20, -30) << QRect(100, 70, 120, 130);
        QTest::newRow("move") << QPoint(50, 50) << QPoint(-20, 30) << QRect(80, 130, 100, 100);
        QTest::newRow("move from the top-left corner") << QPoint(1, 1) << QPoint(10, 10) << QRect(110, 110, 100, 100);
        QTest::newRow("move past left and top") << QPoint(50, 50) << QPoint(-500, -500) << QRect(0, 0, 100, 100);
        // The same edge limits a move: 399 - 100 = 299 is the largest x for a widget 100 wide.
        QTest::newRow("move past right: last column") << QPoint(50, 50) << QPoint(500, 0) << QRect(299, 100, 100, 100);
    }
    void dragging()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, by);
        QFETCH(QRect, geometry);
        CFramelessWidget *w = makeWidget();
        drag(w, from, by);
        QCOMPARE(w->geometry(), geometry);
        // The release must also drop the resize or move cursor that the hover had set.
        QCOMPARE(int(w->cursor().shape()), int(Qt::ArrowCursor));
    }

    void rightButtonDoesNothing()
    {
        CFramelessWidget *w = makeWidget();
        drag(w, QPoint(50, 50), QPoint(30, 30), Qt::RightButton);
        QCOMPARE(w->geometry(), QRect(100, 100, 100, 100));
    }

    void closeButton()
    {
        m_parent = std::make_unique<QWidget>();
        auto *w = new CFramelessWidget(QRect(10, 20, 300, 200), m_parent.get(), true);
        // The widget takes the top-left corner of the given area but its own size of 100 x 100.
        QCOMPARE(w->geometry(), QRect(10, 20, 100, 100));
        m_parent->show();
        auto *close = w->findChild<QToolButton *>();
        QVERIFY(close);
        QCOMPARE(close->size(), QSize(20, 20));
        QCOMPARE(close->pos(), QPoint(0, 0));
        QVERIFY(w->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        // The widget is read after the click, so the click has to hide it and must not delete it
        // on the spot.
        QVERIFY(!w->isVisible());
    }

    void boxDialogBandAndMask()
    {
        writeConfig("[GUI]\nCustomZoom=true\nZoomMultiple=2\nBoxDialogTitleHeight=35\n");
        // ZoomMultiple=2 does not double the height: 35 comes out as 52, not 70. The rows sampled
        // below depend on this value.
        QCOMPARE(CMainIni::currentBoxDialogTitleHeight(), 52);
        CBoxDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Title"));
        dialog.resize(300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QVERIFY(!dialog.mask().contains(QPoint(0, 0)));
        // The size is 300 x 200, so (299, 199) is the last pixel. Opposite corners are cut while
        // the middle of the left edge stays, which tells rounding from a general inset.
        QVERIFY(!dialog.mask().contains(QPoint(299, 199)));
        QVERIFY(dialog.mask().contains(QPoint(150, 100)));
        QVERIFY(dialog.mask().contains(QPoint(0, 100)));

        // No skin loaded: every colour is the dark-blue fallback.
        const QImage shot = dialog.grab().toImage();
        QCOMPARE(QColor(shot.pixel(20, 30)), QColor(0, 0, 128)); // inside the band
        // The line under the 52-pixel band: the fallback colour at 60 % over
        // the body.
        const QColor body(shot.pixel(20, 60));
        // If the body had the fallback colour too, the blend check below would prove nothing.
        QVERIFY(body != QColor(0, 0, 128));
        const QColor line(shot.pixel(20, 53));
        // The fallback has no red, so only the body's 40 % remains: a body red of 240 gives 96.
        // Blue adds 0.6 * 128 = 76.8, so a body blue of 240 gives 172. The tolerance of 3 absorbs
        // rounding in the blend.
        QVERIFY2(qAbs(line.red() - int(0.4 * body.red())) <= 3, qPrintable(line.name()));
        QVERIFY2(qAbs(line.blue() - int(0.6 * 128 + 0.4 * body.blue())) <= 3, qPrintable(line.name()));
    }

    void boxDialogDragsByEmptySpotsOnly()
    {
        CBoxDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        // The top margin of 60 keeps the label away from the band, so the drag at (100, 10) hits
        // the dialog itself.
        layout->setContentsMargins(20, 60, 20, 20);
        auto *label = new QLabel(QStringLiteral("covers the body"), &dialog);
        layout->addWidget(label);
        dialog.setGeometry(200, 150, 300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Read after the window is exposed, because the window system may not have put it exactly
        // where setGeometry() asked.
        const QPoint start = dialog.pos();

        // On the label: nothing moves.
        QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseMove(label, QPoint(45, 35));
        QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(45, 35));
        QCOMPARE(dialog.pos(), start);

        // In the band: the dialog follows the pointer.
        drag(&dialog, QPoint(100, 10), QPoint(40, 30));
        QCOMPARE(dialog.pos(), start + QPoint(40, 30));
    }

    void centredOnItsScreen()
    {
        CBoxDialog dialog;
        // An odd width and height make the division matter: on a 1920 x 1080 screen, (1920 - 301)
        // / 2 is 809 and (1080 - 199) / 2 is 440.
        dialog.resize(301, 199);
        dialog.move(3, 4);
        BoxDialog::centreOnScreen(&dialog);
        const QRect area = dialog.screen()->geometry();
        QCOMPARE(dialog.pos(), QPoint(area.x() + (area.width() - 301) / 2, area.y() + (area.height() - 199) / 2));
        QCOMPARE(dialog.size(), QSize(301, 199));
        // A null dialog must be accepted without effect.
        BoxDialog::centreOnScreen(nullptr);
    }

    void variants()
    {
        CBoxDialog plain(nullptr, CBoxDialog::TitleBand);
        plain.resize(200, 100);
        plain.show();
        // The mask is a separate option: asking for the band alone leaves the window rectangular.
        QVERIFY(plain.mask().isEmpty());
        plain.setBandText(QStringLiteral("Regulation Goods"));

        CBoxDialog fixed;
        fixed.setMaskRadius(15);
        fixed.resize(200, 100);
        fixed.show();
        QCOMPARE(fixed.maskRadius(), 15);
        // The corner's circle is centred at (15, 15), and (3, 3) is about 17 away, beyond the
        // radius. With a radius of 8 the distance would be about 7 and the point would be kept, so
        // this shows that the set radius is used.
        QVERIFY(!fixed.mask().contains(QPoint(3, 3)));     // inside a radius-15 corner
        QVERIFY(fixed.mask().contains(QPoint(100, 50)));

        // With the platform's frame: a dialog window like any other, band
        // and mask as asked.
        CBoxDialog framed(nullptr, CBoxDialog::TitleBand | CBoxDialog::RoundedMask | CBoxDialog::SystemFrame);
        // The system frame and the frameless hint exclude each other; the last check shows that
        // the default dialog is frameless.
        QVERIFY(!(framed.windowFlags() & Qt::FramelessWindowHint));
        QCOMPARE(framed.windowType(), Qt::Dialog);
        framed.resize(200, 100);
        framed.show();
        QVERIFY(!framed.mask().contains(QPoint(0, 0)));
        QVERIFY(fixed.windowFlags() & Qt::FramelessWindowHint);
    }
};

ZORVIK_TEST(tst_FramelessWidget)

} // namespace tst_framelesswidget_cpp
#include "tst_framelesswidget.moc"
