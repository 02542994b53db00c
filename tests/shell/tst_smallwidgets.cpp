/*
 * Exercises small shell widgets one at a time: the caps lock tip of a line edit, the right-click
 * signal of a list view, a tool button with a bound widget and pictures, icon lookups and the
 * outline of an arrow bubble. The tests act through setters or simulated input and read back a
 * signal count, a property, a pixel or a point in a path. The caps lock override and the
 * FancyMessageBox instance are shared state that outlives a test, so the override is dropped after
 * each test and the tip test empties the box before a focus change it measures.
 */
#include "testregistry.h"

#include "core/platform/keyboardstate.h"
#include "shell/carrowwidget.h"
#include "shell/ccapslocktipslineedit.h"
#include "shell/cmylistview.h"
#include "shell/fancymessagebox.h"
#include "shell/iconloader.h"
#include "shell/mytoolbutton.h"

#include <QPainterPath>

#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

class tst_SmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each test function and each data row, failed ones included, so an
    // override cannot leak into capsLockWithoutWindowSystemIsOff, which needs the state without
    // one.
    void cleanup() { KeyboardState::setCapsLockOverride(std::nullopt); }

    void capsLockTipOnFocus_data()
    {
        QTest::addColumn<bool>("capsLock");
        QTest::addColumn<QString>("notice");
        QTest::newRow("off") << false << QString();
        QTest::newRow("on") << true << QString("Caps Lock On");
    }
    void capsLockTipOnFocus()
    {
        QFETCH(bool, capsLock);
        QFETCH(QString, notice);
        KeyboardState::setCapsLockOverride(capsLock);
        QWidget window;
        // A second field to hold the focus: the tip belongs to the focus-in event, so edit must be
        // able to lose the focus and gain it again.
        auto *other = new QLineEdit(&window);
        auto *edit = new CCapsLockTipsLineEdit(&window);
        edit->move(0, 40);
        window.show();
        window.activateWindow();
        // A widget gets the focus only in an active window; without this wait the hasFocus()
        // checks would depend on timing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        // The shared box may still hold the text of an earlier row. Emptied here, it shows a
        // notice afterwards only if the focus change put one there.
        FancyMessageBox::Instance()->setText(QString());
        QVERIFY(!edit->hasFocus());

        edit->setFocus();
        QVERIFY(edit->hasFocus());
        QCOMPARE(FancyMessageBox::Instance()->text(), notice);

        // Once per focus-in: typing shows nothing new.
        FancyMessageBox::Instance()->setText(QString());
        QTest::keyClicks(edit, "abc");
        QCOMPARE(FancyMessageBox::Instance()->text(), QString());
        other->setFocus();
        edit->setFocus();
        QCOMPARE(FancyMessageBox::Instance()->text(), notice);
    }

    void capsLockWithoutWindowSystemIsOff()
    {
        // With no override the answer comes from the platform, and where there is a real keyboard
        // it would follow the state of its key, so a fixed expectation makes sense only offscreen.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("only offscreen lacks a keyboard state");
        // No X keyboard: no tip rather than a wrong one.
        QCOMPARE(CCapsLockTipsLineEdit::getCapsLockOn(), false);
    }

    void listViewRightClick()
    {
        QStandardItemModel model;
        for (const char *name : {"one", "two", "three"})
            model.appendRow(new QStandardItem(QString::fromLatin1(name)));
        CMyListView view;
        view.setModel(&model);
        // The height leaves free space below the three rows, which the click at y = 280 needs in
        // order to hit no item.
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.verticalScrollBar()->objectName(), QString("VerticalScrollBar"));
        QCOMPARE(view.horizontalScrollBar()->objectName(), QString("HorizontalScrollBar"));
        QSignalSpy spy(&view, &CMyListView::rightClicked);

        const QPoint second = view.visualRect(model.index(1, 0)).center();
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, second);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<QModelIndex>(), model.index(1, 0));

        // Empty space: still the item made current before.
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(100, 280));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).value<QModelIndex>(), model.index(1, 0));

        // Right press with the left button held: nothing.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(second), view.viewport()->mapToGlobal(QPointF(second)),
                          Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &press);
        QCOMPARE(spy.size(), 2);

        // The left click moves the current item to the third row, yet the count stays at the two
        // right clicks made before.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(2, 0)).center());
        QCOMPARE(spy.size(), 2);
    }

    void listViewRightClickWithoutCurrentIsSilent()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem("only"));
        CMyListView view;
        view.setModel(&model);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // An item view may pick a current item by itself, for instance on gaining the focus, so it
        // is cleared after the window is up. The click at y = 180 then lies below the single row
        // and leaves nothing to report.
        view.setCurrentIndex(QModelIndex());
        QSignalSpy spy(&view, &CMyListView::rightClicked);
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(100, 180));
        QCOMPARE(spy.size(), 0);
    }

    void toolButtonBoundWidget()
    {
        QWidget first, second;
        CMyToolButton button("Drawer");
        QCOMPARE(button.objectName(), QString("DeviceTreeTitleButton"));
        button.setCheckable(true);
        button.setWidget(&first);
        button.setChecked(true);
        // A top-level widget starts out hidden, so this shows that checking the button, not the
        // binding alone, brought the widget up.
        QVERIFY(!first.isHidden());
        button.setChecked(false);
        QVERIFY(first.isHidden());

        button.setWidget(&second);
        QCOMPARE(button.widget(), &second);
        // Sets the starting point for the last check: had first been showing already, that check
        // could not tell whether the click reached it. The button is unchecked at this point, so
        // the click checks it.
        first.hide();
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(button.isChecked());
        QVERIFY(!second.isHidden());
        // The first binding is released: clicks no longer reach it.
        QVERIFY(first.isHidden());
    }

    void toolButtonSurvivesDeletedWidget()
    {
        CMyToolButton button("x");
        button.setCheckable(true);
        {
            // The bound widget dies at the end of this block while the button lives on. Checking
            // the button afterwards must cope with that, and widget() must read null rather than a
            // stale pointer.
            QWidget gone;
            button.setWidget(&gone);
        }
        button.setChecked(true);
        QCOMPARE(button.widget(), nullptr);
    }

    void toolButtonData()
    {
        CMyToolButton button("x");
        // An invalid QVariant marks a key that was never set, which a stored zero would not be.
        QVERIFY(!button.data(3).isValid());
        button.setData(3, 42);
        QCOMPARE(button.data(3).toInt(), 42);
    }

    void toolButtonImages()
    {
        QTemporaryDir dir;
        // Writes a 40 x 20 picture in one solid colour and returns its path; a single pixel is
        // then enough to tell which picture the button uses.
        auto write = [&](const char *name, QColor colour) {
            QImage image(40, 20, QImage::Format_ARGB32);
            image.fill(colour);
            const QString path = dir.filePath(name);
            image.save(path);
            return path;
        };
        const QString normal = write("n.png", Qt::red);
        const QString press = write("p.png", Qt::blue);
        CMyToolButton button("pic");
        button.setCheckable(true);
        // The normal picture decides whether the button counts as imageable: neither an empty path
        // nor one without a file will do, though the pressed picture exists both times.
        button.setImage(QString(), press, QString(), QString(), QRect());
        QVERIFY(!button.isImageable());
        button.setImage(dir.filePath("missing.png"), press, QString(), QString(), QRect());
        QVERIFY(!button.isImageable());

        // A missing third picture does no harm. The 20 x 20 rectangle sets the texture size,
        // although the file holds 40 x 20 pixels.
        button.setImage(normal, press, dir.filePath("missing.png"), QString(), QRect(0, 0, 20, 20));
        QVERIFY(button.isImageable());
        QCOMPARE(button.fillBrush().texture().size(), QSize(20, 20));
        QCOMPARE(button.fillBrush().texture().toImage().pixelColor(5, 5), QColor(Qt::red));
        button.setChecked(true);
        QCOMPARE(button.fillBrush().texture().toImage().pixelColor(5, 5), QColor(Qt::blue));
        button.setChecked(false);
        QCOMPARE(button.fillBrush().texture().toImage().pixelColor(5, 5), QColor(Qt::red));

        button.resize(20, 20);
        // grab() renders the button without it being shown. The pixel near the corner shows that
        // the picture is really painted, not just held in the brush.
        const QImage shot = button.grab().toImage();
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::red));
    }

    void iconLookups()
    {
        QVERIFY(createIconSet("edit-clear-locationbar-ltr").isNull());
        QVERIFY(emptyIcon().isNull());
    }

    // Each row names two points equally far from the side the arrow is on, one within the triangle
    // and one beside it. For "up" the triangle spans y = 15 to 25 and the body starts at 25, so at
    // y = 20 the point x = 57 is inside and x = 150 is not.
    void arrowWidget_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("tipInside");
        QTest::addColumn<QPoint>("outside");
        // 200 x 100 widget, 15 px shadow margin, triangle 15 x 10.
        QTest::newRow("up") << int(CArrowWidget::Derect_up) << QPoint(57, 20) << QPoint(150, 20);
        // Mirrored from "up": the triangle ends at 100 - 15 = 85 and starts at 75, so y = 80 cuts
        // through its middle.
        QTest::newRow("down") << int(CArrowWidget::Derect_down) << QPoint(57, 80) << QPoint(150, 80);
        QTest::newRow("left") << int(CArrowWidget::Derect_left) << QPoint(20, 50) << QPoint(20, 20);
        // Here the triangle spans x = 175 to 200 - 15 = 185, so x = 180 lies inside it only near
        // its own height, y = 50.
        QTest::newRow("right") << int(CArrowWidget::Derect_right) << QPoint(180, 50) << QPoint(180, 20);
    }
    void arrowWidget()
    {
        QFETCH(int, direction);
        QFETCH(QPoint, tipInside);
        QFETCH(QPoint, outside);
        CArrowWidget arrow;
        arrow.resize(200, 100);
        arrow.setDerection(CArrowWidget::Derection(direction));
        arrow.setText("tip");
        QCOMPARE(arrow.getText(), QString("tip"));
        const QPainterPath path = arrow.bubblePath();
        QVERIFY(path.contains(QPointF(tipInside)));
        QVERIFY(!path.contains(QPointF(outside)));
        // The centre belongs to the body in all four directions, so a path made of the triangle
        // alone would fail here.
        QVERIFY(path.contains(QPointF(100, 50)));
    }
};

ZORVIK_TEST(tst_SmallWidgets)
#include "tst_smallwidgets.moc"
