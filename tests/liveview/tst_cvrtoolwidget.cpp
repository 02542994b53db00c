// The fisheye tool, the inner surface's tool button, and the tool-button
// painter of the title strips.
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "liveview/videownd/ctoolbuttonpainter.h"
#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/cvrtoolwidget.h"
#include "liveview/videownd/qsubwidget.h"
#include "shell/cstylemanager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolButton>

namespace tst_cvrtoolwidget_cpp {

// Qt Test calls a slot named X once for every row that X_data adds. The tests build their own
// widgets on the stack, so what outlives a slot is the loaded styles and the single painter
// object.
class tst_CVRToolWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. The picture test later builds its expected paths from
    // CStyleManager::styleDir.
    void initTestCase() { CStyleManager::loadStyles(); }

    // There are three outcomes. Lenses 1, 2 and 4 give two rows with mount buttons, 3 and 5 give
    // one row without them, and 7 gives no shape buttons and type 0.
    void buttonsByLensType_data()
    {
        QTest::addColumn<int>("lens");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<bool>("mounts");
        QTest::addColumn<int>("vrType");
        // An id is the mount times 11 plus the shape: 16 is mount 1 with shape 5, and 54 is mount
        // 4 with shape 10. Ids 10 and 12 to 15 are left out because those pairs have no button.
        const QList<int> twoRows{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 16};
        QTest::newRow("lens 1") << 1 << twoRows << true << 1;
        QTest::newRow("lens 2") << 2 << twoRows << true << 1;
        QTest::newRow("lens 4") << 4 << twoRows << true << 1;
        QTest::newRow("lens 3") << 3 << QList<int>{44, 47, 49, 51, 54} << false << 2;
        QTest::newRow("lens 5") << 5 << QList<int>{44, 47, 49, 51, 54} << false << 2;
        QTest::newRow("lens 7") << 7 << QList<int>{} << false << 0;
    }

    void buttonsByLensType()
    {
        QFETCH(int, lens);
        QFETCH(QList<int>, ids);
        QFETCH(bool, mounts);
        QFETCH(int, vrType);
        CVRToolWidget tool(lens, 0, 0, nullptr);
        QList<int> present;
        // The range covers mounts 0 to 4 with 11 shapes each, 5 * 11 = 55. shapeButton() has to
        // return null for an id without a button, and the ascending walk means the expected lists
        // must be sorted.
        for (int id = 0; id < 55; ++id)
            if (tool.shapeButton(id))
                present << id;
        QCOMPARE(present, ids);
        QCOMPARE(tool.ceilingButton() != nullptr, mounts);
        QCOMPARE(tool.wallButton() != nullptr, mounts);
        QCOMPARE(tool.getVRType(), vrType);
        QCOMPARE(tool.objectName(), QStringLiteral("VRtoolWidget"));
    }

    // The rows pin the id arithmetic from both ends: 16 = 1 * 11 + 5, 7 = 0 * 11 + 7, 44 = 4 * 11
    // + 0 and 54 = 4 * 11 + 10. The one-row lenses report mount 4.
    void clicksChooseMountAndShape_data()
    {
        QTest::addColumn<int>("lens");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("mount");
        QTest::addColumn<int>("shape");
        QTest::newRow("wall rectangle") << 1 << 16 << 1 << 5;
        QTest::newRow("ceiling grid") << 2 << 7 << 0 << 7;
        QTest::newRow("one row, first") << 3 << 44 << 4 << 0;
        QTest::newRow("one row, grid 3") << 5 << 54 << 4 << 10;
    }

    void clicksChooseMountAndShape()
    {
        QFETCH(int, lens);
        QFETCH(int, id);
        QFETCH(int, mount);
        QFETCH(int, shape);
        CVRToolWidget tool(lens, 0, 0, nullptr);
        QSignalSpy chosen(&tool, &CVRToolWidget::sig_setVRMountAndShapeType);
        tool.shapeButton(id)->click();
        // One click must give one signal, with the mount first and the shape second, even where
        // the click changes the mount as well as the shape.
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(0).toInt(), mount);
        QCOMPARE(chosen.first().at(1).toInt(), shape);
        QVERIFY(tool.shapeButton(id)->isChecked());
        // The one-row lenses have neither mount button. Where the wall button exists the ceiling
        // button does too, so one null check covers both.
        if (tool.wallButton()) {
            QCOMPARE(tool.wallButton()->isChecked(), mount == 1);
            QCOMPARE(tool.ceilingButton()->isChecked(), mount == 0);
        }
        // Counting over both rows shows that the choice is exclusive across them: a click in the
        // wall row may leave nothing checked in the ceiling row.
        int checked = 0;
        for (int i = 0; i < 55; ++i)
            checked += tool.shapeButton(i) && tool.shapeButton(i)->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
    }

    // With lens 1 these pairs would be ids 1 * 11 + 3 = 14 and 0 * 11 + 10 = 10, and neither has a
    // button.
    void markingAChoiceWithoutAButton_data()
    {
        QTest::addColumn<int>("mount");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("ceiling");
        QTest::addColumn<bool>("wall");
        QTest::newRow("wall cylinder") << 1 << 3 << false << true;
        QTest::newRow("ceiling grid 3") << 0 << 10 << true << false;
    }

    void markingAChoiceWithoutAButton()
    {
        QFETCH(int, mount);
        QFETCH(int, shape);
        QFETCH(bool, ceiling);
        QFETCH(bool, wall);
        // Starting on mount 0 and shape 2 checks button 2. Without a checked button at the start,
        // the loop at the end could pass though setShowType() cleared nothing.
        CVRToolWidget tool(1, 0, 2, nullptr);
        QVERIFY(tool.shapeButton(2)->isChecked());
        tool.setShowType(mount, shape);
        // The mount is still marked when the shape can't be, so the two parts of the choice are
        // handled apart.
        QCOMPARE(tool.ceilingButton()->isChecked(), ceiling);
        QCOMPARE(tool.wallButton()->isChecked(), wall);
        for (int i = 0; i < 55; ++i)
            QVERIFY(!tool.shapeButton(i) || !tool.shapeButton(i)->isChecked());
    }

    void buttonSizeModes()
    {
        CVRToolWidget tool(1, 0, 0, nullptr);
        // The cast cuts the fraction off, and the sizes are compared exactly. At a scale of 1.25
        // the two sizes would be 25 and 12, not 13.
        const int normal = int(20 * CMainIni::GetGuiScale());
        const int small = int(10 * CMainIni::GetGuiScale());
        tool.changedBtnSize(0);
        QCOMPARE(tool.shapeButton(16)->size(), QSize(normal, normal));
        QCOMPARE(tool.ceilingButton()->size(), QSize(normal, normal));
        tool.changedBtnSize(1);
        QCOMPARE(tool.shapeButton(16)->size(), QSize(small, small));
        // The same mode again leaves sizes alone.
        tool.shapeButton(16)->setFixedSize(3, 3);
        tool.changedBtnSize(1);
        QCOMPARE(tool.shapeButton(16)->size(), QSize(3, 3));
    }

    // The checks look for a path in the style sheet's text. They don't load the picture, so a
    // missing image file would not fail here.
    void shapePicturesComeFromTheSkin()
    {
        CVRToolWidget two(1, 0, 0, nullptr);
        CVRToolWidget one(3, 4, 0, nullptr);
        const QString icons = CStyleManager::styleDir + "/icons";
        QVERIFY(two.shapeButton(16)->styleSheet().contains(icons + "/VRSoft/VR_Rectangle_Normal.png"));
        // The one-row ball wears the cylinders' pictures, named as a ball.
        QVERIFY(one.shapeButton(44)->styleSheet().contains(icons + "/VRSoft/VR_Cylinders_Select.png"));
        QCOMPARE(one.shapeButton(44)->toolTip(), QStringLiteral("Ball"));
    }

    // Follows the whole path: the frame's fisheye signal makes the surface build the button and
    // the tool, the button opens the tool, a shape click comes out again as the frame's own
    // signal, and type 0 takes both widgets away.
    void surfaceBuildsTheToolForAFisheye()
    {
        QWidget host;
        auto *surface = new QSubWidget(&host, 0);
        surface->resize(400, 300);
        surface->SetWndStatus(2);
        QSignalSpy chosen(surface->videoFrame(), &CVideoFrame::sig_setVRMountAndShapeType);
        QSignalSpy vr(surface->videoFrame(), &CVideoFrame::sig_vrMouseEventType);
        emit surface->videoFrame()->sig_setVRFishType(1, 0, 1);
        QToolButton *button = surface->vrToolButton();
        QVERIFY(button);
        QCOMPARE(button->objectName(), QStringLiteral("VRTool"));
        QCOMPARE(button->geometry().bottomLeft(), surface->videoFrame()->geometry().bottomLeft());
        CVRToolWidget *tool = surface->vrToolWidget();
        // The host is never shown, so isVisible() would be false throughout. isHidden() tells
        // whether the tool itself was hidden or shown.
        QVERIFY(tool->isHidden());
        button->click();
        QVERIFY(!tool->isHidden());
        // QRect::right() is the last column inside the rectangle, so adding 1 puts the tool
        // directly beside the button with no gap.
        QCOMPARE(tool->geometry().left(), button->geometry().right() + 1);
        tool->shapeButton(16)->click();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(0).toInt(), 1);

        // The mouse inside the picture goes to the fisheye renderer.
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(110, 100));
        QList<int> kinds;
        for (const QList<QVariant> &args : vr)
            kinds << args.at(0).toInt();
        // Two mouse events give three signals. The press sends 0, and the release sends 3 followed
        // by 1, although no move event was sent between them.
        QCOMPARE(kinds, (QList<int>{0, 3, 1}));
        // The second signal carries the horizontal distance from press to release, 110 - 100 = 10.
        QCOMPARE(vr.at(1).at(1).toInt(), 10);

        // After this the surface returns null for both, and the button and tool pointers taken
        // above must not be used again.
        emit surface->videoFrame()->sig_setVRFishType(0, 0, 0);
        QVERIFY(!surface->vrToolButton());
        QVERIFY(!surface->vrToolWidget());
    }

    void painterIsOneObject()
    {
        QCOMPARE(CToolButtonPainter::Instance(), CToolButtonPainter::Instance());
    }

    void optionStates_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("raised");
        QTest::newRow("plain") << false << false << false << true;
        QTest::newRow("checked") << true << true << true << false;
    }

    // On and Selected follow the checked state and Raised is its opposite, while Sunken is
    // expected in both rows though the button is never pressed.
    void optionStates()
    {
        QFETCH(bool, checkable);
        QFETCH(bool, checked);
        QFETCH(bool, on);
        QFETCH(bool, raised);
        QToolButton button;
        // The order matters, because Qt ignores setChecked() on a button that isn't checkable.
        button.setCheckable(checkable);
        button.setChecked(checked);
        QStyleOptionToolButton option;
        CToolButtonPainter::initStyleOption(&button, &option);
        QCOMPARE(bool(option.state & QStyle::State_On), on);
        QCOMPARE(bool(option.state & QStyle::State_Selected), on);
        QCOMPARE(bool(option.state & QStyle::State_Raised), raised);
        QVERIFY(option.state & QStyle::State_Sunken);
        QCOMPARE(option.activeSubControls, QStyle::SC_ToolButton);
        QCOMPARE(option.toolButtonStyle, Qt::ToolButtonIconOnly);
        // A null button or a null option must be accepted. Nothing is compared afterwards: the
        // test passes if both calls return.
        CToolButtonPainter::initStyleOption(nullptr, &option);
        CToolButtonPainter::initStyleOption(&button, nullptr);
    }

    // The painter is an event filter and can be installed on a widget of any kind. For one that
    // isn't a tool button it must let the normal painting through, so the grabs before and after
    // have to match pixel for pixel.
    void painterLeavesOtherWidgetsAlone()
    {
        QLabel label(QStringLiteral("WWWW"));
        label.resize(60, 20);
        const QImage before = label.grab().toImage();
        label.installEventFilter(CToolButtonPainter::Instance());
        QCOMPARE(label.grab().toImage(), before);
    }

    void painterDrawsTheStyleSheetPicture()
    {
        QToolButton button;
        button.setObjectName(QStringLiteral("Probe"));
        button.setStyleSheet(QStringLiteral("#Probe{background:rgb(10,20,30);border:0px;}"
                                            "#Probe:checked{background:rgb(200,40,40);border:0px;}"));
        button.setCheckable(true);
        button.resize(20, 20);
        button.installEventFilter(CToolButtonPainter::Instance());
        // The middle pixel of the 20 by 20 button is enough, since the button has no text or icon
        // and its background is one flat colour.
        QCOMPARE(QColor(button.grab().toImage().pixel(10, 10)), QColor(10, 20, 30));
        // The second grab shows that the painter passes the checked state on to the style sheet,
        // so that the :checked rule applies.
        button.setChecked(true);
        QCOMPARE(QColor(button.grab().toImage().pixel(10, 10)), QColor(200, 40, 40));
    }
};

ZORVIK_TEST(tst_CVRToolWidget)

} // namespace tst_cvrtoolwidget_cpp
#include "tst_cvrtoolwidget.moc"
