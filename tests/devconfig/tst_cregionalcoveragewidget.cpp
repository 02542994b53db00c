#include "shippedskin.h"
#include "testregistry.h"

#include "devconfig/system/widgets/cregionalcoveragewidget.h"
#include "shell/cstylemanager.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_cregionalcoveragewidget_cpp {

namespace {

const QRect kPicture(0, 0, 352, 288);

} // namespace

class tst_CRegionalCoverageWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_page;

    QWidget *page()
    {
        m_page = std::make_unique<QWidget>();
        m_page->resize(500, 400);
        return m_page.get();
    }

    // The pointer rests at `from` (mask coordinates), which chooses moving or
    // resizing, then drags by `by` with the left button.  The resting move
    // reaches the mask as the window system delivers it (QTest moves without
    // a button only set the cursor position).
    static void drag(QWidget *mask, QPoint from, QPoint by)
    {
        QMouseEvent hover(QEvent::MouseMove, QPointF(from), QPointF(mask->mapToGlobal(from)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(mask, &hover);
        QVERIFY(mask->cursor().shape() != Qt::ArrowCursor);
        const QPoint target = mask->mapToGlobal(from) + by;
        QTest::mousePress(mask, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(mask, mask->mapFromGlobal(target));
        QTest::mouseRelease(mask, Qt::LeftButton, Qt::NoModifier, mask->mapFromGlobal(target));
    }

private slots:
    void cleanup()
    {
        m_page.reset();
        ZorvikTest::dropShippedSkin();
    }

    // Both ways of making a mask give the same white closable rectangle at
    // the picture's top-left corner.
    void whiteMask_data()
    {
        QTest::addColumn<bool>("byNumbers");
        QTest::newRow("rectangle") << false;
        QTest::newRow("x, y, w, h") << true;
    }
    void whiteMask()
    {
        QFETCH(bool, byNumbers);
        QWidget *parent = page();
        auto *mask = byNumbers ? new CRegionalCoverageWidget(0, 0, 352, 288, parent, true)
                               : new CRegionalCoverageWidget(kPicture, parent, true);
        parent->show();
        QCOMPARE(mask->objectName(), QString("CoverageWidget"));
        QCOMPARE(mask->geometry(), QRect(0, 0, 100, 100));
        QVERIFY(mask->autoFillBackground());
        const QImage shot = mask->grab().toImage();
        QCOMPARE(QColor(shot.pixel(60, 60)), QColor(255, 255, 255));
        QCOMPARE(QColor(shot.pixel(99, 99)), QColor(255, 255, 255));

        auto *close = mask->findChild<QToolButton *>();
        QVERIFY(close);
        QCOMPARE(close->geometry(), QRect(0, 0, 20, 20));
        QPointer<CRegionalCoverageWidget> alive(mask);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(alive);
        QVERIFY(!mask->isVisible());
    }

    void greenMaskWithoutClose_data()
    {
        QTest::addColumn<bool>("byNumbers");
        QTest::newRow("rectangle") << false;
        QTest::newRow("x, y, w, h") << true;
    }
    void greenMaskWithoutClose()
    {
        QFETCH(bool, byNumbers);
        QWidget *parent = page();
        auto *mask = byNumbers ? new CRegionalCoverageWidget(20, 30, 200, 100, parent, false)
                               : new CRegionalCoverageWidget(QRect(20, 30, 200, 100), parent, false);
        QCOMPARE(mask->geometry(), QRect(20, 30, 100, 100));
        QVERIFY(!mask->findChild<QToolButton *>());
        QCOMPARE(mask->palette().color(QPalette::Window), QColor(0, 255, 0));
        QVERIFY(mask->testAttribute(Qt::WA_TranslucentBackground));
    }

    // Moves and resizes with the mouse stay inside the picture; the close
    // button's corner moves the mask, it does not resize it.
    void dragsInsideThePicture_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("move") << QPoint(50, 50) << QPoint(40, 30) << QRect(140, 130, 100, 100);
        QTest::newRow("move past the right and bottom")
            << QPoint(50, 50) << QPoint(1000, 1000) << QRect(251, 187, 100, 100);
        QTest::newRow("move past the left and top") << QPoint(50, 50) << QPoint(-1000, -1000) << QRect(0, 0, 100, 100);
        QTest::newRow("right edge wider") << QPoint(98, 50) << QPoint(30, 0) << QRect(100, 100, 130, 100);
        QTest::newRow("right edge past the picture") << QPoint(98, 50) << QPoint(1000, 0) << QRect(100, 100, 251, 100);
        QTest::newRow("bottom edge up to the smallest") << QPoint(50, 98) << QPoint(0, -200) << QRect(100, 100, 100, 25);
        QTest::newRow("left edge past the picture") << QPoint(1, 50) << QPoint(-500, 0) << QRect(0, 100, 199, 100);
        QTest::newRow("bottom-right corner") << QPoint(99, 99) << QPoint(20, 10) << QRect(100, 100, 120, 110);
    }
    void dragsInsideThePicture()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, by);
        QFETCH(QRect, geometry);
        QWidget *parent = page();
        auto *mask = new CRegionalCoverageWidget(kPicture, parent, true);
        mask->setArea(QRect(100, 100, 100, 100));
        parent->show();
        drag(mask, from, by);
        QCOMPARE(mask->geometry(), geometry);
        QVERIFY(mask->isVisible());
    }

    // setArea places the mask as given, also outside the picture; the first
    // drag brings it back inside.
    void setAreaOutsideThePicture()
    {
        QWidget *parent = page();
        auto *mask = new CRegionalCoverageWidget(kPicture, parent, true);
        parent->show();
        mask->setArea(QRect(300, 250, 120, 80));
        QCOMPARE(mask->geometry(), QRect(300, 250, 120, 80));
        drag(mask, QPoint(60, 40), QPoint(1, 1));
        QCOMPARE(mask->geometry(), QRect(231, 207, 120, 80));
    }

    // Under the shipped look the mask stays the white rectangle the pages
    // expect, and its close button shows the skin's picture.
    void underTheShippedStyleSheet()
    {
        QTemporaryDir dir;
        QVERIFY(ZorvikTest::linkBuiltSkin(dir.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(dir.path(), QStringLiteral("default")).isEmpty());
        QWidget *parent = page();
        auto *mask = new CRegionalCoverageWidget(kPicture, parent, true);
        parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent));
        const QImage shot = mask->grab().toImage();
        QCOMPARE(QColor(shot.pixel(60, 60)), QColor(255, 255, 255));

        auto *close = mask->findChild<QToolButton *>();
        QVERIFY(close);
        const QString picture = CStyleManager::styleDir() + QStringLiteral("/buttons/sys_cls.png");
        QVERIFY(close->styleSheet().contains(picture));
        QVERIFY2(!QImage(picture).isNull(), qPrintable(picture));
        // The button paints the picture over the white.
        const QImage button = close->grab().toImage();
        bool drawn = false;
        for (int x = 0; x < button.width() && !drawn; ++x)
            for (int y = 0; y < button.height() && !drawn; ++y)
                drawn = QColor(button.pixel(x, y)) != QColor(255, 255, 255);
        QVERIFY(drawn);
    }
};

ZORVIK_TEST(tst_CRegionalCoverageWidget)

} // namespace tst_cregionalcoveragewidget_cpp
#include "tst_cregionalcoveragewidget.moc"
