// The PTZ panel: the direction pad's sectors hit-tested by their masks and
// painted in the shipped skins, press and release of the command buttons, the
// preset and cruise rows, the speed slider, the pad's size by zoom level and
// the title's readability.
#include "../look/pixelmeasure.h"
#include "shippedskin.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "liveview/videownd/cpointtourdialog.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "shell/cstylemanager.h"
#include "shell/ctitlebar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QScopeGuard>
#include <QtMath>

namespace tst_cptzctrlpanel_cpp {

namespace {

using Emitted = QList<QPair<int, int>>;

// Keeps the first two arguments of each emission in order. For ptzContral these are the command
// and its value: 1 and 0 for press and release, or a number such as the preset or the speed.
Emitted emitted(const QSignalSpy &spy)
{
    Emitted list;
    for (const QList<QVariant> &args : spy)
        list << qMakePair(args.at(0).toInt(), args.at(1).toInt());
    return list;
}

// The point of the pad at `degrees` clockwise from the top and `share` of
// the outer radius from the centre.
QPoint padPoint(const CPTZButtons *pad, double degrees, double share)
{
    // The centre lies at (m, m) and y grows downwards, so the cosine is subtracted to make 0
    // degrees point up. With m = 70, 90 degrees and a share of 0.7 give (119, 70).
    const double m = pad->outRadius();
    const double a = qDegreesToRadians(degrees);
    return {qRound(m + share * m * qSin(a)), qRound(m - share * m * qCos(a))};
}

// The pixels of the pad's sector round `degrees` (15 degrees either side,
// between the circles), in the panel's coordinates.
QList<QPoint> sectorPixels(const CPTZButtons *pad, const QWidget *panel, double degrees)
{
    QList<QPoint> out;
    const double m = pad->outRadius();
    // The inner circle as a share of the outer radius, the unit padPoint works in.
    const double inner = pad->insRadius() / m;
    // Fifteen degrees either side leave 7.5 degrees free towards each neighbour when eight sectors
    // share the circle. The shares stop short of both circles too, so the rims are not measured.
    // For the top sector the angles start at -15, which sine and cosine take as they are.
    for (double d = degrees - 15; d <= degrees + 15; d += 2)
        for (double share = inner + 0.08; share <= 0.92; share += 0.04)
            out << pad->mapTo(panel, padPoint(pad, d, share));
    return out;
}

// The buttons of the preset and cruise rows share one object name and differ by their "role"
// property. Gives null if no button has the role, so callers check or rely on it being there.
QToolButton *rowButton(CPtzCtrlPanel &panel, const QString &role)
{
    for (QToolButton *b : panel.findChildren<QToolButton *>(QStringLiteral("CommonToolButton")))
        if (b->property("role").toString() == role)
            return b;
    return nullptr;
}

} // namespace

// A new panel is made for each case. The simulated world is set up only by the tests that change
// program settings or apply a skin, and those tear it down themselves.
class tst_CPtzCtrlPanel : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CPtzCtrlPanel> m_panel;

    // Presses and releases the left button where the pad shows `point`,
    // delivered to whatever button the masks put there.
    void pressPad(const QPoint &point, Qt::MouseButton button = Qt::LeftButton)
    {
        CPTZButtons *pad = m_panel->pad();
        // childAt respects widget masks, so it finds a direction button only where that button's
        // mask covers the point. Elsewhere the pad itself gets the press, and the tests expect it
        // to send nothing.
        QWidget *hit = pad->childAt(point);
        if (!hit)
            hit = pad;
        // Mouse events carry the receiver's own coordinates. When the pad itself is hit the point
        // stays as it is.
        const QPoint local = hit->mapFrom(pad, point);
        QTest::mousePress(hit, button, {}, local);
        QTest::mouseRelease(hit, button, {}, local);
    }

private slots:
    void init()
    {
        CStyleManager::loadStyles();
        m_panel = std::make_unique<CPtzCtrlPanel>(nullptr);
    }

    void cleanup() { m_panel.reset(); }

    void padSectors_data()
    {
        QTest::addColumn<double>("degrees"); // clockwise from the top
        QTest::addColumn<double>("radius");  // share of the outer radius
        QTest::addColumn<int>("command");    // -1: nothing
        QTest::newRow("top") << 0.0 << 0.7 << int(PTZ_UP);
        // With eight equal sectors each reaches 22.5 degrees to either side of its middle, so 20
        // is still up but close to the border.
        QTest::newRow("top, near its right edge") << 20.0 << 0.7 << int(PTZ_UP);
        QTest::newRow("top right") << 45.0 << 0.7 << int(PTZ_RIGHTUP);
        QTest::newRow("right") << 90.0 << 0.7 << int(PTZ_RIGHT);
        QTest::newRow("bottom right") << 135.0 << 0.7 << int(PTZ_RIGHTDOWN);
        QTest::newRow("bottom") << 180.0 << 0.7 << int(PTZ_DOWN);
        QTest::newRow("bottom left") << 225.0 << 0.7 << int(PTZ_LEFTDOWN);
        QTest::newRow("left") << 270.0 << 0.7 << int(PTZ_LEFT);
        QTest::newRow("top left") << 315.0 << 0.7 << int(PTZ_LEFTUP);
        QTest::newRow("centre") << 0.0 << 0.0 << -1;
        QTest::newRow("inside the inner circle") << 90.0 << 0.3 << -1;
        // On the diagonal a share of 1.03 lies outside the circle but still inside the pad's
        // square, so it is the mask that has to turn the press away, not the edge of the widget.
        QTest::newRow("just outside the outer circle") << 45.0 << 1.03 << -1;
    }

    void padSectors()
    {
        QFETCH(double, degrees);
        QFETCH(double, radius);
        QFETCH(int, command);
        QSignalSpy spy(m_panel.get(), &CPtzCtrlPanel::ptzContral);
        pressPad(padPoint(m_panel->pad(), degrees, radius));
        // A hit gives exactly two signals, 1 for the press and 0 for the release. A command of -1
        // expects none.
        const Emitted expected = command < 0 ? Emitted{} : Emitted{{command, 1}, {command, 0}};
        QCOMPARE(emitted(spy), expected);
    }

    void otherMouseButtonsSendNothing()
    {
        QSignalSpy spy(m_panel.get(), &CPtzCtrlPanel::ptzContral);
        const int m = m_panel->pad()->outRadius();
        // This point is a quarter of the radius below the top edge, in the middle of the top
        // sector. A left press there would send PTZ_UP, so the mouse button is the only thing that
        // differs.
        pressPad(QPoint(m, m / 4), Qt::RightButton);
        pressPad(QPoint(m, m / 4), Qt::MiddleButton);
        QCOMPARE(spy.count(), 0);
    }

    void cameraButtons_data()
    {
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<int>("command");
        QTest::newRow("zoom minus") << "ZoomReduce" << int(PTZ_REDUCE_ZOOM);
        QTest::newRow("zoom plus") << "ZoomAdd" << int(PTZ_ADD_ZOOM);
        QTest::newRow("iris minus") << "IrisReduce" << int(PTZ_REDUCE_APERTURE);
        QTest::newRow("iris plus") << "IrisAdd" << int(PTZ_ADD_APERTURE);
        QTest::newRow("focus minus") << "FocusReduce" << int(PTZ_REDUCE_FOCUS);
        QTest::newRow("focus plus") << "FocusAdd" << int(PTZ_ADD_FOCUS);
    }

    void cameraButtons()
    {
        QFETCH(QString, toolTip);
        QFETCH(int, command);
        CCommandButton *button = nullptr;
        // The pad's direction buttons are of the same class, so the tool tip has to pick out the
        // right one.
        for (CCommandButton *b : m_panel->findChildren<CCommandButton *>())
            if (b->toolTip() == toolTip)
                button = b;
        QVERIFY(button);
        QSignalSpy spy(m_panel.get(), &CPtzCtrlPanel::ptzContral);
        QTest::mousePress(button, Qt::LeftButton);
        // Checked while the button is still down: the start command must not wait for the release.
        // A whole click would not show when each of the two signals went out.
        QCOMPARE(emitted(spy), (Emitted{{command, 1}}));
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(emitted(spy), (Emitted{{command, 1}, {command, 0}}));
    }

    void presetAndCruiseRows_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("preset");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("command");
        QTest::newRow("jump to preset 255") << "PresetJump" << true << "255" << int(PTZ_PRESET_GO);
        QTest::newRow("add preset 1") << "PresetAdd" << true << "1" << int(PTZ_PRESET_ADD);
        QTest::newRow("delete preset 17") << "PresetDelete" << true << "17" << int(PTZ_PRESET_DEL);
        QTest::newRow("start cruise 3") << "TourStart" << false << "3" << int(PTZ_TOUR_START);
        QTest::newRow("stop cruise 255") << "TourStop" << false << "255" << int(PTZ_TOUR_STOP);
    }

    void presetAndCruiseRows()
    {
        QFETCH(QString, role);
        QFETCH(bool, preset);
        QFETCH(QString, number);
        QFETCH(int, command);
        // The bool column tells which of the two lists supplies the number, since both hold 255
        // entries.
        QComboBox *box = preset ? m_panel->presetBox() : m_panel->cruiseBox();
        QCOMPARE(box->count(), 255);
        // The command is expected to carry the number shown, so an index counted from 0 would come
        // out one short.
        box->setCurrentText(number);
        QSignalSpy spy(m_panel.get(), &CPtzCtrlPanel::ptzContral);
        QToolButton *button = rowButton(*m_panel, role);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // These buttons send once for a whole click, without the pair of 1 and 0 that the
        // direction and camera buttons send.
        QCOMPARE(emitted(spy), (Emitted{{command, number.toInt()}}));
    }

    void speedSlider()
    {
        QSignalSpy spy(m_panel.get(), &CPtzCtrlPanel::ptzContral);
        QSlider *slider = m_panel->speedSlider();
        QCOMPARE(slider->value(), 5);
        QCOMPARE(m_panel->speedLabel()->text(), QStringLiteral("5"));
        slider->setValue(7);
        QCOMPARE(emitted(spy), (Emitted{{PTZ_SPEED, 7}}));
        QCOMPARE(m_panel->speedLabel()->text(), QStringLiteral("7"));
        // Setting the value it already has changes nothing, so no second command goes out.
        slider->setValue(7);
        QCOMPARE(spy.count(), 1);
        // The keyboard moves the slider by one step, from 7 to 8, and must send and relabel just
        // as setValue does.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(emitted(spy).last(), qMakePair(int(PTZ_SPEED), 8));
        QCOMPARE(m_panel->speedLabel()->text(), QStringLiteral("8"));
        slider->setValue(20); // beyond the range: stays at 8
        // The 20 is cut to the upper limit of 8, which is already the value, so the slider reports
        // no change.
        QCOMPARE(spy.count(), 2);
    }

    void padSize_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("size");
        QTest::newRow("level 0 is not square") << 0 << QSize(94, 91);
        QTest::newRow("level 2") << 2 << QSize(140, 140);
        QTest::newRow("level 4") << 4 << QSize(188, 188);
        QTest::newRow("above 4 takes level 4") << 9 << QSize(188, 188);
        QTest::newRow("below 0 takes level 0") << -3 << QSize(94, 91);
    }

    void padSize()
    {
        QFETCH(int, zoom);
        QFETCH(QSize, size);
        // The zoom level is a program setting: kept in a private program folder.
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue | ZorvikTest::SimWorld::NoLogin));
        // The level is put back while the private program folder still exists; tearDown comes
        // after it. The guard also runs when a comparison fails and returns early.
        auto restore = qScopeGuard([this] {
            CMainIni::SetCustomZoom(0);
            m_world.tearDown();
        });
        CMainIni::SetCustomZoom(zoom);
        // The pad is built after the level is set, since it takes its size from the level at that
        // time.
        CPTZButtons pad(nullptr);
        QCOMPARE(pad.size(), size);
        // Each direction button is as large as the whole pad, so all of them lie on top of one
        // another. Only their masks keep them apart, and a mask that covers too much would take
        // presses meant for another sector.
        for (CCommandButton *b : pad.directionButtons())
            QCOMPARE(b->size(), size);
    }

    // The program runs under the shipped style sheet: the pad keeps its size
    // and masks, the row buttons their size and pictures.
    void underTheShippedStyleSheet()
    {
        QFile file(CStyleManager::styleDir + "/style.ss");
        QVERIFY(file.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(CStyleManager::transStyles(QString::fromUtf8(file.readAll())));
        auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        // A panel of its own is needed here, because init built m_panel before the style sheet was
        // set.
        CPtzCtrlPanel panel(nullptr);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.pad()->size(), CPTZButtons::padSize(CMainIni::GetZoomMultiple()));
        for (const QString &role : {"PresetJump", "PresetAdd", "PresetDelete", "TourStart", "TourStop", "TourEdit"}) {
            QToolButton *b = rowButton(panel, role);
            // The side of 20 pixels grows with the GUI scale: 20 at 1.0, 25 at 1.25.
            QCOMPARE(b->size(), QSize(int(20 * CMainIni::GetGuiScale()), int(20 * CMainIni::GetGuiScale())));
            // The pixmap is asked for at the size the button draws it, which fails for a picture
            // that cannot be loaded even though the icon has a file name.
            QVERIFY2(!b->icon().pixmap(b->iconSize()).isNull(), qPrintable(role));
        }
        QSignalSpy spy(&panel, &CPtzCtrlPanel::ptzContral);
        const int m = panel.pad()->outRadius();
        // This is about three quarters of the radius to the right of the centre. With m = 70 it
        // gives x = 140 - 17 = 123, well inside the right sector.
        QWidget *hit = panel.pad()->childAt(QPoint(2 * m - m / 4, m));
        QVERIFY(hit);
        QTest::mousePress(hit, Qt::LeftButton, {}, hit->mapFrom(panel.pad(), QPoint(2 * m - m / 4, m)));
        // No release has been sent, so the list ends with the 1.
        QCOMPARE(emitted(spy), (Emitted{{PTZ_RIGHT, 1}}));
        panel.hide();
    }

    // In every shipped skin each of the eight sectors draws itself apart from
    // the panel under it (its face and a mark that reads at 3:1), shows
    // another face while pressed, and the title reads on its band.
    void padAndTitleDrawnInEverySkin_data() { ZorvikTest::addThemeRows(); }
    void padAndTitleDrawnInEverySkin()
    {
        using namespace PixelMeasure;
        QFETCH(QString, theme);
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue | ZorvikTest::SimWorld::NoLogin));
        // The order matters: the skin is linked into the world's folder, so it is dropped and the
        // styles are loaded again before that folder is torn down.
        auto restore = qScopeGuard([this] {
            ZorvikTest::dropShippedSkin();
            CStyleManager::loadStyles();
            m_world.tearDown();
        });
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        // Built only after the skin is applied, so that it takes its pictures and colours from it.
        CPtzCtrlPanel panel(nullptr);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        CPTZButtons *pad = panel.pad();
        // Every shot is turned into the same pixel format, so the values of two shots can be
        // compared directly.
        const auto shot = [&panel] { return panel.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        // The look at rest serves twice: for the colour of the panel's ground and as the picture
        // the pressed look is compared with.
        const QImage normal = shot();
        // Outside the outer circle the panel shows through.
        const QRgb ground = normal.pixel(pad->mapTo(&panel, QPoint(1, 1)));
        const struct
        {
            const char *name;
            double degrees;
        } sectors[] = {{"top", 0},     {"top right", 45},   {"right", 90}, {"bottom right", 135},
                       {"bottom", 180}, {"bottom left", 225}, {"left", 270}, {"top left", 315}};
        for (const auto &sector : sectors) {
            const QList<QPoint> pixels = sectorPixels(pad, &panel, sector.degrees);
            int apart = 0;
            double strongest = 1.0;
            for (const QPoint &p : pixels) {
                const QRgb c = normal.pixel(p);
                // The comparison binds looser than the plus signs, so the whole sum is held
                // against 24 and each pixel adds 0 or 1. A pixel of 50, 50, 50 on a ground of 40,
                // 40, 40 sums to 30 and counts.
                apart += qAbs(qRed(c) - qRed(ground)) + qAbs(qGreen(c) - qGreen(ground))
                             + qAbs(qBlue(c) - qBlue(ground))
                         > 24;
                // One pixel with enough contrast will do, because the mark fills only a part of
                // the sector.
                strongest = qMax(strongest, contrast(c, ground));
            }
            // Eight tenths in whole numbers: of 100 samples 80 are enough and 79 are not.
            QVERIFY2(apart * 10 >= pixels.size() * 8,
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels apart from the panel")
                                    .arg(sector.name).arg(apart).arg(pixels.size())));
            QVERIFY2(strongest >= 3.0, qPrintable(QStringLiteral("%1: strongest contrast %2")
                                                      .arg(sector.name).arg(strongest, 0, 'f', 2)));
            // Held down, the sector looks pressed.
            const QPoint centre = padPoint(pad, sector.degrees, 0.66);
            QWidget *button = pad->childAt(centre);
            // The masks must put a button at two thirds of the radius; without one there is
            // nothing to press.
            QVERIFY(button);
            QTest::mousePress(button, Qt::LeftButton, {}, button->mapFrom(pad, centre));
            // Taken between press and release, the only time the pressed face can be seen.
            const QImage pressed = shot();
            // Released before the pixels are judged, so the next sector starts with no button held
            // down.
            QTest::mouseRelease(button, Qt::LeftButton, {}, button->mapFrom(pad, centre));
            int changed = 0;
            for (const QPoint &p : pixels)
                changed += pressed.pixel(p) != normal.pixel(p);
            // Any change of colour counts here, however small, but it must reach at least half of
            // the samples. A change limited to the mark or the border would not do.
            QVERIFY2(changed * 2 >= pixels.size(), qPrintable(QStringLiteral("%1: pressed looks the same")
                                                                 .arg(sector.name)));
        }

        // The title: the pixels its text changes, against the band.
        auto *title = panel.findChild<CDialogTitle *>();
        QVERIFY(title);
        const QRect band(title->mapTo(&panel, QPoint(0, 0)), title->size());
        // Two shots, with the title and without, find the text without knowing its font or colour.
        // A pixel that differs holds the text in one shot and the bare band in the other.
        const QImage with = shot();
        title->setTitle(QString());
        const QImage without = shot();
        double best = 1.0;
        // bottom() and right() of a QRect are the last row and column inside it, so the loops
        // include them. Pixels the text does not touch are equal in both shots and give a contrast
        // of 1, which cannot raise the best value.
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                best = qMax(best, contrast(with.pixel(x, y), without.pixel(x, y)));
        QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("title contrast %1").arg(best, 0, 'f', 2)));
    }

    // At every GUI zoom of the shipped skin, with the program's font of that
    // zoom, the panel is as tall and as wide as its rows: every control
    // shown lies inside it, the cruise row at the bottom included.
    void rowsInsideThePanel_data()
    {
        QTest::addColumn<int>("zoom");
        for (int zoom = 0; zoom <= 4; ++zoom)
            QTest::addRow("zoom step %d", zoom) << zoom;
    }

    void rowsInsideThePanel()
    {
        QFETCH(int, zoom);
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue | ZorvikTest::SimWorld::NoLogin));
        // The font is kept by value before the guard is made, because it belongs to the whole
        // application and later tests need it back.
        const QFont font = QApplication::font();
        auto restore = qScopeGuard([this, font] {
            QApplication::setFont(font);
            ZorvikTest::dropShippedSkin();
            CStyleManager::loadStyles();
            m_world.tearDown();
        });
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), QStringLiteral("default"), zoom).isEmpty());
        // Each step adds a quarter, so step 3 means 1.75. Checked first, since the sizes below
        // would prove nothing if the zoom had not taken effect.
        QCOMPARE(CMainIni::GetGuiScale(), 1.0f + 0.25f * float(zoom));
        QFont scaled = font;
        scaled.setPointSize(CMainIni::currentGUIFontSize());
        // Set before the panel is built, so its rows are laid out for the font of this zoom from
        // the start.
        QApplication::setFont(scaled);

        CPtzCtrlPanel panel(nullptr);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QRect inside = panel.rect();
        QStringList outside;
        for (QWidget *w : panel.findChildren<QWidget *>()) {
            // A child that is a window of its own has its place on the screen and not in the
            // panel, so its position says nothing about the rows.
            if (!w->isVisible() || w->isWindow())
                continue;
            // The search goes down to grandchildren, whose positions are relative to their own
            // parents, so each is mapped into the panel first.
            const QRect at(w->mapTo(&panel, QPoint(0, 0)), w->size());
            // Collected instead of failing at the first one, so the message names every control
            // that sticks out, with its place and size.
            if (!inside.contains(at))
                outside << QStringLiteral("%1 %2 at %3,%4 %5x%6")
                               .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                               .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
        }
        QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("panel %1x%2: ").arg(inside.width()).arg(inside.height())
                                               + outside.join(QStringLiteral("; "))));
        // The lists keep the height of the buttons beside them, also when
        // the style sheet dresses them anew.
        QCOMPARE(panel.cruiseBox()->height(), int(20 * CMainIni::GetGuiScale()));
        // The added space makes the sheet a different text with the same rules, so the widgets are
        // styled once more. The minimum height must still be there afterwards.
        qApp->setStyleSheet(qApp->styleSheet() + QLatin1Char(' '));
        QCOMPARE(panel.cruiseBox()->minimumHeight(), int(20 * CMainIni::GetGuiScale()));
    }

    void editOpensTheCruiseDialog()
    {
        // Set only around the click that opens the dialog and cleared right after it, since the
        // environment is shared with the tests that follow.
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        m_panel->cruiseBox()->setCurrentText(QStringLiteral("12"));
        rowButton(*m_panel, QStringLiteral("TourEdit"))->click();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
        // The dialog must have taken over the number shown in the cruise list.
        QCOMPARE(m_panel->cruiseDialog()->tour(), 12);
        QSignalSpy cruise(m_panel.get(), &CPtzCtrlPanel::cruiseControl);
        // The signal is sent from here and not through the dialog's form, so only the relay is
        // tested: one emission in, one out, with the same four values.
        emit m_panel->cruiseDialog()->cruiseControl(PTZ_TOUR_ADD, 12, 3, 10);
        QCOMPARE(cruise.count(), 1);
        QCOMPARE(cruise.first(), (QList<QVariant>{int(PTZ_TOUR_ADD), 12, 3, 10}));
    }

    void picturesExist()
    {
        const QStringList pictures = {"/icons/image_narrow.png", "/icons/image_enlarg.png", "/icons/iris_narrow.png",
                                      "/icons/iris_enlarg.png",  "/icons/focus_narrow.png", "/icons/focus_enlarg.png",
                                      "/icons/extend.png",       "/buttons/preset_jump.png", "/buttons/plus.png",
                                      "/buttons/reduce.png",     "/buttons/ptz_start.png",   "/buttons/ptz_stop.png",
                                      "/buttons/config.png"};
        // Every scale of the shipped skin, in the real program folder.
        const QDir skins(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"));
        const QStringList scales = skins.entryList({QStringLiteral("default*")}, QDir::Dirs);
        // Without this count a missing skin folder would give an empty list, and the loops below
        // would pass without looking at a single picture. Five folders and 13 pictures make 65
        // files.
        QCOMPARE(scales.size(), 5);
        // Loading each picture also catches a file that is there but cannot be decoded.
        for (const QString &scale : scales)
            for (const QString &picture : pictures)
                QVERIFY2(!QImage(skins.filePath(scale) + picture).isNull(), qPrintable(scale + picture));
    }
};

ZORVIK_TEST(tst_CPtzCtrlPanel)

} // namespace tst_cptzctrlpanel_cpp
#include "tst_cptzctrlpanel.moc"
