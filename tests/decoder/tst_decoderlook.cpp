/*
 * Shows the decoder page and its display box in each theme and judges them by the pixels they
 * paint. initTestCase() builds one simulated world with a decoder that the tests share; showPage()
 * then applies a theme and opens a new page in it. readable() walks the controls of a window for
 * place, width and contrast, and the last test compares colours taken from the screen. The skin
 * has to be linked into the world's folder before a theme can be applied from it.
 */
#include "decoderworld.h"
#include "shippedskin.h"
#include "xtest.h"

#include "../look/pixelmeasure.h"
#include "decoder/cdeccofingpanel.h"
#include "decoder/cdecoderdisplaybox.h"
#include "decoder/cxmldecoderpreprogrammanager.h"
#include "decoder/qtvwallscene.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QLabel>
#include <QTest>
#include <memory>

namespace tst_decoderlook_cpp {

using namespace ZorvikTest;

// The decoder page and its display box under the shipped style sheet, in
// every skin: every shown control inside its parent, every text whole and
// readable against what lies behind it.
class tst_DecoderLook : public QObject
{
    Q_OBJECT
    SimWorld m_world;
    // Handle of the simulated decoder, set once in initTestCase(); a valid one is above zero.
    long m_decoder = 0;

    // A failing QVERIFY2 in here leaves this function but not the test that called it. The failure
    // is still recorded, and the caller goes on with its next step.
    static void readable(QWidget *top, const QString &theme)
    {
        const QImage shot = top->grab().toImage();
        // The variable names a folder; when it is set, each window checked is also saved there as
        // theme_objectname.png.
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_" + top->objectName() + ".png");
        const QByteArray name = top->objectName().toLatin1() + " " + theme.toLatin1();
        for (QWidget *w : top->findChildren<QWidget *>()) {
            // Skips controls hidden inside the window, and children that are windows of their own
            // and so are not part of this picture.
            if (!w->isVisibleTo(top) || w->window() != top->window())
                continue;
            const QByteArray what = name + ": " + w->objectName().toLatin1() + " " + w->metaObject()->className() + " in "
                + w->parentWidget()->metaObject()->className();
            // geometry() is given in the coordinates of the parent, so the parent's rect() is the
            // right frame to compare with.
            const QRect g = w->geometry(), pr = w->parentWidget()->rect();
            QVERIFY2(pr.contains(g), (what + QByteArray(" ") + QByteArray::number(g.y()) + "+" + QByteArray::number(g.height())
                                      + " in " + QByteArray::number(pr.height())).constData());
            // Stays empty for classes other than labels and buttons, which are then checked for
            // their place alone.
            QString text;
            if (auto *label = qobject_cast<QLabel *>(w))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                text = button->text();
            if (text.isEmpty())
                continue;
            // Measures the text as one line against the room inside borders and padding; wider
            // text would be cut off.
            QVERIFY2(w->fontMetrics().horizontalAdvance(text) <= w->contentsRect().width(), what.constData());
            // One pixel is left out on each side so that a border isn't measured as text: a
            // control of 100 x 30 is examined over 98 x 28.
            const QRect inTop(w->mapTo(top, QPoint(1, 1)), w->size() - QSize(2, 2));
            // Measured in the picture of the whole window, so a background painted by a parent
            // counts as well.
            const PixelMeasure::Text seen = PixelMeasure::textIn(shot, inTop);
            QVERIFY2(seen.contrast >= 3.0, (what + " \"" + text.toUtf8() + "\" contrast " + QByteArray::number(seen.contrast)).constData());
        }
    }

    // The decoder page in a theme, on the screen; null when it did not show.
    std::unique_ptr<CDecCofingPanel> showPage(const QString &theme)
    {
        // The theme is applied before the page is built, so the page is constructed under it. An
        // empty result means that the skin could not be applied.
        if (applyShippedSkin(m_world.path(), theme).isEmpty())
            return nullptr;
        auto page = std::make_unique<CDecCofingPanel>();
        // A fixed size, so that each theme is judged on the same layout.
        page->resize(1200, 800);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            return nullptr;
        return page;
    }

private slots:
    void initTestCase()
    {
        // Order matters: the world's folder must exist before the skin is linked into it.
        QVERIFY(m_world.setUp());
        QVERIFY(linkBuiltSkin(m_world.path()));
        m_decoder = SimWorld::addDevice(0, kTestDecoder);
        QVERIFY(m_decoder > 0);
    }
    void cleanupTestCase()
    {
        KestrinSim_WaitIdle(5000);
        m_world.tearDown();
        dropShippedSkin();
    }

    void pageAndBox_data() { addThemeRows(); }
    void pageAndBox()
    {
        QFETCH(QString, theme);
        // Holds the page until the test ends; the display box used further down is reached through
        // it.
        const std::unique_ptr<CDecCofingPanel> owned = showPage(theme);
        QVERIFY(owned);
        CDecCofingPanel &page = *owned;
        // Lets layouts and paints that are still queued finish before the picture is taken.
        QTest::qWait(50);
        readable(&page, theme);
        // The empty wall has nothing to scroll to.
        QGraphicsView *view = page.wallView();
        QVERIFY2(!view->horizontalScrollBar()->isVisible() && !view->verticalScrollBar()->isVisible(),
                 "scroll bars over an empty wall");
        page.onShowDecoderDisplay(m_decoder);
        CDecoderDisplayBox *box = page.displayBox();
        QVERIFY(box && box->isVisible());
        // readable() uses the object name in its messages and in the name of the saved picture, so
        // the box gets a fixed one.
        box->setObjectName(QStringLiteral("CDecoderDisplayBox"));
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::qWait(50); // the posted layouts and paints of the box
        readable(box, theme);
        // The pane labels read against the panes.
        const QImage shot = box->grab().toImage();
        CVideoWnd *grid = box->videoWnd();
        for (int i = 0; i < grid->GetWndCount(0); ++i) {
            QWidget *pane = grid->GetVideoWidget(grid->GetHWND(i));
            // Two pixels are left out on each side to keep the frame of the pane out of the
            // measurement.
            const QRect inBox(pane->mapTo(box, QPoint(2, 2)), pane->size() - QSize(4, 4));
            const PixelMeasure::Text seen = PixelMeasure::textIn(shot, inBox);
            QVERIFY2(seen.contrast >= 3.0, qPrintable(QStringLiteral("pane %1 contrast %2").arg(i).arg(seen.contrast)));
        }
    }

    // A wall with a decoder far to the right and down scrolls both ways: the
    // square between the two scroll bars is drawn as the bars are, not as a
    // patch of its own.
    void cornerOfTheScrollBars_data() { addThemeRows(); }
    void cornerOfTheScrollBars()
    {
        QFETCH(QString, theme);
        const std::unique_ptr<CDecCofingPanel> owned = showPage(theme);
        QVERIFY(owned);
        CDecCofingPanel &page = *owned;
        PREPROGRAM scheme;
        auto *window = new DECODER_WND;
        window->lDeviceID = m_decoder;
        window->strName = QStringLiteral("Decoder");
        // Ends at x 1899 and y 979, beyond a page of 1200 x 800, so the view needs both scroll
        // bars.
        window->rtWnd = QRect(1800, 900, 100, 80);
        scheme.wnd.append(window);
        page.wallScene()->initScene(&scheme);
        // Declared after the scheme and the page, so it runs before either is destroyed: the scene
        // drops its content while the scheme it was filled from still exists.
        auto forget = qScopeGuard([&page] { page.wallScene()->clear(); });
        QGraphicsView *view = page.wallView();
        QScrollBar *across = view->horizontalScrollBar();
        QScrollBar *down = view->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([&] { return across->isVisible() && down->isVisible(); }));
        // The handles at the start: the bars' ends show their track.
        across->setValue(across->minimum());
        down->setValue(down->minimum());
        QTest::qWait(50);
        // The picture is cut out of the screen at the view's place, so a point in view coordinates
        // is also a point in the picture.
        const QPoint origin = view->mapToGlobal(QPoint(0, 0));
        const QImage shown = view->screen()
                                 ->grabWindow(0, origin.x(), origin.y(), view->width(), view->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        // The bars lie in holders of their own inside the view.
        const QRect acrossAt(across->mapTo(view, QPoint(0, 0)), across->size());
        const QRect downAt(down->mapTo(view, QPoint(0, 0)), down->size());
        // Column of the vertical bar, row of the horizontal one. With bars at x 790 and y 590,
        // each 10 thick, the square starts at (790, 590) and measures 10 x 10.
        const QRect corner(downAt.left(), acrossAt.top(), downAt.width(), acrossAt.height());
        const QRgb square = shown.pixel(corner.center());
        // Two pixels in from the end of each bar, the end next to the corner. With the handles at
        // the start, these points lie on the track.
        for (const QPoint &track : {QPoint(acrossAt.right() - 2, acrossAt.center().y()),
                                    QPoint(downAt.center().x(), downAt.bottom() - 2)}) {
            // Equal colours have a contrast of 1, so the limit allows a slight difference in shade
            // but not a visible patch.
            const double apart = PixelMeasure::contrast(square, shown.pixel(track));
            QVERIFY2(apart < 1.5, qPrintable(QStringLiteral("the corner (%1) stands out from the bar (%2): %3")
                                                 .arg(QColor(square).name(), QColor(shown.pixel(track)).name())
                                                 .arg(apart, 0, 'f', 2)));
        }
    }
};

ZORVIK_XTEST(tst_DecoderLook)

} // namespace tst_decoderlook_cpp
#include "tst_decoderlook.moc"
