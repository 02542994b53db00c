/*
 * Tests a table view that, while disabled, covers itself with an overlay and plays a loading
 * animation on it. The animation files are found through program-wide style and folder settings,
 * so init() points these at the test program's folder and cleanup() puts them back. makeView()
 * builds model and view, and the helpers reach the overlay through the animation label on it. One
 * test switches to an empty folder to see that the overlay works without its animation.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "shell/cloadingtableview.h"
#include "shell/cstylemanager.h"

#include <QLabel>
#include <QMovie>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace tst_cloadingtableview_cpp {

class tst_CLoadingTableView : public QObject
{
    Q_OBJECT
    std::unique_ptr<QStandardItemModel> m_model;
    // Declared after the model, so the view is destroyed before the model it shows.
    std::unique_ptr<CLoadingTableView> m_view;

    // The skins drawn beside the test program, or a folder without any.
    static void useSkinsIn(const QString &programDir)
    {
        // Both resets come before the new folder is set, and the styles are loaded last, so that
        // nothing from the former folder stays in use.
        CStyleManager::resetForTest();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(programDir);
        CStyleManager::loadStyles();
    }

    // Sets the enabled state before showing, so a view can be tested that is already disabled when
    // it first appears. Returns null if the window never gets exposed, which is why callers wrap
    // it in QVERIFY.
    CLoadingTableView *makeView(bool large, bool enabled, bool freeze = true)
    {
        m_model = std::make_unique<QStandardItemModel>(20, 6);
        m_view = std::make_unique<CLoadingTableView>(nullptr, 0, large);
        m_view->resize(400, 300);
        m_view->init(m_model.get(), freeze);
        m_view->setEnabled(enabled);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        return m_view.get();
    }

    // Found by its exact object name, so the odd spelling has to match the name the view sets.
    QLabel *picture() const { return m_view->findChild<QLabel *>("PageDisabledForwordPic"); }
    bool pictureCentred() const
    {
        const QPoint offset = picture()->geometry().center() - overlay()->rect().center();
        // QRect::center() works in whole pixels, so the two centres may differ by one.
        return qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1;
    }
    QWidget *overlay() const { return picture()->parentWidget(); }

    // The overlay lies above every other child of the view, the frozen
    // column included.
    bool overlayOnTop() const
    {
        // Qt keeps child widgets in stacking order with the topmost last. Walking from the end,
        // the first widget that is not hidden must be the overlay.
        const QObjectList children = m_view->children();
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            auto *w = qobject_cast<QWidget *>(children.at(i));
            if (w && !w->isHidden())
                return w == overlay();
        }
        return false;
    }

private slots:
    void init() { useSkinsIn(QCoreApplication::applicationDirPath()); }
    void cleanup()
    {
        // The view goes before its model, and both before the settings they were built under are
        // reset.
        m_view.reset();
        m_model.reset();
        CStyleManager::resetForTest();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
    }

    void animationBySize_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("file");
        // The label is larger than the size in the file's name: 124 for the 64 file, 64 for the 32
        // one.
        QTest::newRow("large") << true << 124 << "/image/loading_64_64.gif";
        QTest::newRow("small") << false << 64 << "/image/loading_32_32.gif";
    }
    void animationBySize()
    {
        QFETCH(bool, large);
        QFETCH(int, side);
        QFETCH(QString, file);
        QVERIFY(makeView(large, false));
        QLabel *label = picture();
        QVERIFY(label);
        QCOMPARE(label->size(), QSize(side, side));
        QCOMPARE(label->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QVERIFY(label->movie());
        QCOMPARE(label->movie()->fileName(), CStyleManager::styleDir + file);
        QVERIFY(pictureCentred());
        QCOMPARE(m_view->verticalScrollBar()->objectName(), QString("VerticalScrollBar"));
        QCOMPARE(m_view->horizontalScrollBar()->objectName(), QString("HorizontalScrollBar"));
    }

    void overlayFollowsTheEnabledState_data()
    {
        QTest::addColumn<bool>("enabledAtShow");
        QTest::newRow("shown enabled") << true;
        QTest::newRow("shown disabled") << false;
    }
    void overlayFollowsTheEnabledState()
    {
        QFETCH(bool, enabledAtShow);
        QVERIFY(makeView(true, enabledAtShow));
        QMovie *movie = picture()->movie();
        QCOMPARE(overlay()->isVisible(), !enabledAtShow);
        // The animation runs only while the overlay is seen.
        QCOMPARE(movie->state() == QMovie::Running, !enabledAtShow);

        m_view->setEnabled(!enabledAtShow);
        QCOMPARE(overlay()->isVisible(), enabledAtShow);
        QCOMPARE(movie->state() == QMovie::Running, enabledAtShow);

        // For the row shown enabled this repeats the call above, so disabling twice must leave the
        // overlay up.
        m_view->setEnabled(false);
        QVERIFY(overlay()->isVisible());
        QVERIFY(overlayOnTop());
        // The overlay covers the whole view with its headers and scroll bars, not just the cells.
        QCOMPARE(overlay()->geometry(), m_view->rect());
        m_view->setEnabled(true);
        QVERIFY(!overlay()->isVisible());
        QCOMPARE(movie->state(), QMovie::NotRunning);
    }

    void overlayCoversTheViewAfterResize()
    {
        QVERIFY(makeView(true, false));
        // The view stays disabled here, so the overlay has to follow the resize itself and cannot
        // wait for the next change of state.
        m_view->resize(520, 360);
        QCOMPARE(overlay()->geometry(), QRect(0, 0, 520, 360));
        QVERIFY(pictureCentred());
    }

    void animationIsPainted()
    {
        QVERIFY(makeView(true, false));
        const QImage shot = picture()->grab().toImage();
        // An empty label would be one flat colour. Every second pixel each way is enough to find
        // another.
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(colours.size() > 1, "the animation label paints nothing");
    }

    void missingAnimationStillCoversTheRows()
    {
        QTemporaryDir empty;
        // init() has already loaded the real styles, so they are replaced before the view is made.
        useSkinsIn(empty.path());
        QVERIFY(makeView(true, false, false));
        // With no file to play the label has no movie, yet the rows must still be covered while
        // disabled.
        QVERIFY(!picture()->movie());
        QVERIFY(overlay()->isVisible());
        QCOMPARE(overlay()->geometry(), m_view->rect());
        m_view->setEnabled(true);
        QVERIFY(!overlay()->isVisible());
    }

    void withoutInitItIsAPlainTable()
    {
        auto view = std::make_unique<CLoadingTableView>();
        // The frozen table comes only with init(), while the scroll bar names are already set by
        // the constructor.
        QVERIFY(!view->frozenTableView());
        QCOMPARE(view->verticalScrollBar()->objectName(), QString("VerticalScrollBar"));
    }
};

ZORVIK_TEST(tst_CLoadingTableView)

} // namespace tst_cloadingtableview_cpp
#include "tst_cloadingtableview.moc"
