#include "shippedskin.h"
#include "testregistry.h"

#include "devconfig/system/widgets/coverplayosdwidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace tst_coverplayosdwidget_cpp {

namespace {

const QRect kArea(10, 20, 400, 300);

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

} // namespace

class tst_COverplayOSDWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_picture;
    COverplayOSDWidget *m_box = nullptr;

    // A box of `size` at `at` over the picture area kArea of a shown parent.
    COverplayOSDWidget *makeBox(QSize size, QPoint at, const QString &text = QStringLiteral("CH1"))
    {
        m_picture = std::make_unique<QWidget>();
        m_picture->resize(700, 500);
        m_box = new COverplayOSDWidget(m_picture.get(), 0);
        m_box->setGeometry(QRect(at, size));
        m_box->setPicRect(kArea.x(), kArea.y(), kArea.width(), kArea.height(), text);
        m_picture->show();
        return m_box;
    }

    // Real mouse events on the box: a press at `grab` (box coordinates), the
    // cursor then through each global offset from the press point in turn;
    // the box's top-left after each step is appended to `trail`.
    static void drag(COverplayOSDWidget *box, QPoint grab, const QList<QPoint> &steps, Qt::MouseButton button,
                     QList<QPoint> *trail = nullptr)
    {
        const QPoint start = box->mapToGlobal(grab);
        QTest::mousePress(box, button, Qt::NoModifier, grab);
        QPoint last = start;
        for (const QPoint &step : steps) {
            last = start + step;
            QTest::mouseMove(box, box->mapFromGlobal(last));
            if (trail)
                trail->append(box->pos());
        }
        QTest::mouseRelease(box, button, Qt::NoModifier, box->mapFromGlobal(last));
    }

private slots:
    void cleanup()
    {
        m_picture.reset();
        m_box = nullptr;
    }

    void lookAndText()
    {
        COverplayOSDWidget *box = makeBox(QSize(120, 30), QPoint(50, 60), QStringLiteral("Camera 01"));
        QCOMPARE(box->objectName(), QString("OverPlayOSDLabel"));
        QCOMPARE(box->type(), 0);
        QCOMPARE(box->getName(), QString("Camera 01"));
        QVERIFY(box->label()->isHidden());
        QCOMPARE(box->label()->text(), QString("Camera 01"));
        QCOMPARE(box->label()->font().family(), QString::fromUtf8("宋体"));
        QCOMPARE(box->label()->font().pointSize(), 15);
        QCOMPARE(box->getFont().family(), QString::fromUtf8("宋体"));
        QVERIFY(!box->getFont().italic());
        // Placing and sizing stay the owner's.
        QCOMPARE(box->geometry(), QRect(50, 60, 120, 30));

        // Black text from the left edge on white; the right end stays white.
        const QImage shot = box->grab().toImage();
        QCOMPARE(QColor(shot.pixel(shot.width() - 2, 2)), QColor(Qt::white));
        bool dark = false;
        for (int x = 0; x < 40 && !dark; ++x)
            for (int y = 0; y < shot.height() && !dark; ++y)
                dark = isDark(shot.pixel(x, y));
        QVERIFY(dark);
    }

    void pointerShape()
    {
        COverplayOSDWidget *box = makeBox(QSize(80, 20), QPoint(50, 60));
        QEnterEvent enter(QPointF(5, 5), box->mapToParent(QPointF(5, 5)), box->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(box, &enter);
        QCOMPARE(box->cursor().shape(), Qt::SizeAllCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(box, &leave);
        QCOMPARE(box->cursor().shape(), Qt::ArrowCursor);
    }

    // Area (10, 20, 400, 300), box 80 x 20 at (50, 60): the top-left corner
    // stays within x 10..330 and y 20..300 all along any drag, with any
    // button.
    void dragStaysInTheArea_data()
    {
        QTest::addColumn<QList<QPoint>>("steps");
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("inside") << QList<QPoint>{{30, 40}} << int(Qt::LeftButton) << QPoint(80, 100);
        QTest::newRow("far up-left") << QList<QPoint>{{-1000, -1000}} << int(Qt::LeftButton) << QPoint(10, 20);
        QTest::newRow("far down-right") << QList<QPoint>{{1000, 1000}} << int(Qt::LeftButton) << QPoint(330, 300);
        QTest::newRow("exactly to the last place") << QList<QPoint>{{280, 240}} << int(Qt::LeftButton)
                                                   << QPoint(330, 300);
        QTest::newRow("one past the last place") << QList<QPoint>{{281, 241}} << int(Qt::LeftButton)
                                                 << QPoint(330, 300);
        QTest::newRow("out and back in") << QList<QPoint>{{-500, 0}, {900, 900}, {-5000, 300}, {100, 100}}
                                         << int(Qt::LeftButton) << QPoint(150, 160);
        QTest::newRow("right button") << QList<QPoint>{{1000, -1000}} << int(Qt::RightButton) << QPoint(330, 20);
        QTest::newRow("middle button") << QList<QPoint>{{-20, 15}} << int(Qt::MiddleButton) << QPoint(30, 75);
    }
    void dragStaysInTheArea()
    {
        QFETCH(QList<QPoint>, steps);
        QFETCH(int, button);
        QFETCH(QPoint, end);
        COverplayOSDWidget *box = makeBox(QSize(80, 20), QPoint(50, 60));
        QList<QPoint> trail;
        drag(box, QPoint(40, 10), steps, Qt::MouseButton(button), &trail);
        for (const QPoint &p : trail) {
            QVERIFY2(p.x() >= 10 && p.x() <= 330, qPrintable(QString::number(p.x())));
            QVERIFY2(p.y() >= 20 && p.y() <= 300, qPrintable(QString::number(p.y())));
        }
        QCOMPARE(box->pos(), end);
        QCOMPARE(box->size(), QSize(80, 20));

        // The next drag starts where this one ended.
        drag(box, QPoint(5, 5), {{-1, -1}}, Qt::LeftButton);
        QCOMPARE(box->pos(), QPoint(qMax(10, end.x() - 1), qMax(20, end.y() - 1)));
    }

    // A box wider than the area always ends at area.x + area.w - box.w,
    // left of the area: the largest x wins over the smallest.
    void wideBoxEndsAtTheRightLimit_data()
    {
        QTest::addColumn<QPoint>("by");
        QTest::newRow("left") << QPoint(-300, 0);
        QTest::newRow("right") << QPoint(300, 10);
        QTest::newRow("one pixel") << QPoint(1, 0);
    }
    void wideBoxEndsAtTheRightLimit()
    {
        QFETCH(QPoint, by);
        COverplayOSDWidget *box = makeBox(QSize(500, 20), QPoint(10, 60));
        drag(box, QPoint(100, 10), {by}, Qt::LeftButton);
        QCOMPARE(box->x(), kArea.x() + kArea.width() - 500);
        QVERIFY(box->x() < kArea.x());
    }

    // The limits keep the size the box had when it was given its area.
    void resizingLaterKeepsTheLimits()
    {
        COverplayOSDWidget *box = makeBox(QSize(80, 20), QPoint(50, 60));
        box->resize(200, 40);
        drag(box, QPoint(10, 10), {{1000, 1000}}, Qt::LeftButton);
        QCOMPARE(box->pos(), QPoint(330, 300));
    }

    // A second button during a drag changes nothing: the drag still counts
    // from the first press (which shows once the box has met a limit); the
    // first release ends it.
    void secondButtonDuringADrag()
    {
        COverplayOSDWidget *box = makeBox(QSize(80, 20), QPoint(50, 60));
        const QPoint start = box->mapToGlobal(QPoint(10, 10));
        const auto at = [&](QPoint offset) { return box->mapFromGlobal(start + offset); };
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseMove(box, at({-100, 0}));
        QCOMPARE(box->pos(), QPoint(10, 60));
        QTest::mousePress(box, Qt::RightButton, Qt::NoModifier, at({-100, 0}));
        QTest::mouseMove(box, at({-70, 5}));
        QCOMPARE(box->pos(), QPoint(10, 65));
        QTest::mouseMove(box, at({-10, 5}));
        QCOMPARE(box->pos(), QPoint(40, 65));
        QTest::mouseRelease(box, Qt::RightButton, Qt::NoModifier, at({-10, 5}));
        // Moves with the left button still held no longer drag.
        QTest::mouseMove(box, at({100, 100}));
        QCOMPARE(box->pos(), QPoint(40, 65));
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, at({100, 100}));
        QCOMPARE(box->pos(), QPoint(40, 65));
    }

    // The new text of setLabelText reaches the screen without another
    // change to the box.
    void newTextIsPainted()
    {
        COverplayOSDWidget *box = makeBox(QSize(200, 30), QPoint(50, 60), QStringLiteral("i"));
        QVERIFY(QTest::qWaitForWindowExposed(m_picture.get()));
        PaintCounter counter;
        box->installEventFilter(&counter);
        QTest::qWait(50);
        counter.paints = 0;
        box->setLabelText(QStringLiteral("WWWWWW"));
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, 10000);
        QCOMPARE(box->getName(), QString("WWWWWW"));
        QCOMPARE(box->label()->text(), QString("WWWWWW"));
        const QImage shot = box->grab().toImage();
        bool darkFarRight = false;
        const int oldWidth = QFontMetrics(box->label()->font()).horizontalAdvance(QStringLiteral("i"));
        for (int x = oldWidth + 20; x < 80 && !darkFarRight; ++x)
            for (int y = 0; y < shot.height() && !darkFarRight; ++y)
                darkFarRight = isDark(shot.pixel(x, y));
        QVERIFY(darkFarRight);
    }

    void underTheShippedStyleSheet()
    {
        QTemporaryDir dir;
        QVERIFY(ZorvikTest::linkBuiltSkin(dir.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(dir.path(), QStringLiteral("default")).isEmpty());
        COverplayOSDWidget *box = makeBox(QSize(120, 30), QPoint(50, 60), QStringLiteral("Camera 01"));
        QVERIFY(QTest::qWaitForWindowExposed(m_picture.get()));
        const QImage shot = box->grab().toImage();
        ZorvikTest::dropShippedSkin();
        QCOMPARE(QColor(shot.pixel(shot.width() - 2, 2)), QColor(Qt::white));
        bool dark = false;
        for (int x = 0; x < 40 && !dark; ++x)
            for (int y = 0; y < shot.height() && !dark; ++y)
                dark = isDark(shot.pixel(x, y));
        QVERIFY(dark);
    }
};

ZORVIK_TEST(tst_COverplayOSDWidget)

} // namespace tst_coverplayosdwidget_cpp
#include "tst_coverplayosdwidget.moc"
