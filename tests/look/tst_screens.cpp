/*
 * Renders parts of the shell under the shipped style sheet and judges the pixels: contrast of
 * text, completeness of bells, pills and borders, and changes of look on hover. One world with a
 * linked skin folder and one added recorder is set up once and serves the whole run. Each test
 * applies a skin first, builds its widgets after that, takes an image and measures it; the sheet
 * is dropped again after each test. Images come either from a shown window or from a render over a
 * known colour, which tells what a widget left unpainted. One test reads the real screen instead,
 * because it is about what lies behind another window.
 */
#include "pixelmeasure.h"
#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"

#include "core/cappversioninfo.h"
#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "liveview/cvtoolbtnpanel.h"
#include "shell/cdesktopinfotipwidget.h"
#include "shell/cdrawerbox.h"
#include "shell/chomewidget.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"
#include "shell/cstylemanager.h"
#include "shell/maintabbar.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <cstring>

namespace tst_screens_cpp {

using namespace PixelMeasure;

// Screenshots of the shell under the shipped style sheet, in every skin,
// judged by pixel measures.
class tst_Screens : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    // Handle of the one recorder, set in initTestCase and read again by devicePanel to find its
    // row. It stays 0 until the device has been added, and only values above 0 are accepted.
    long m_recorder = 0;

    static QString binDir() { return QCoreApplication::applicationDirPath(); }

    // The world's program folder with the built skins, the theme chosen and
    // the style sheet applied to the application, as start-up does.
    void applySkin(const QString &theme)
    {
        // A failing check here leaves this helper only. The calling test is marked as failed but
        // runs on with whatever sheet is set.
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        // The expected folder is the same whichever theme is passed, so a theme does not show in
        // the style path.
        QCOMPARE(CStyleManager::styleDir(), m_world.path() + QStringLiteral("/skin/default"));
    }

    // Shows the widget's window, waits until it is exposed and returns what the widget paints,
    // children included. When the window is not exposed in time the image is null, so callers
    // check isNull() before reading pixels. RGB32 gives each pixel an opaque alpha, which lets
    // pixels be compared directly with qRgb() values.
    static QImage shot(QWidget *w)
    {
        w->show();
        if (!QTest::qWaitForWindowExposed(w->window()))
            return {};
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The box of the pixels that are not `backdrop` in an image, in rows
    // `top` to `bottom` when given.
    static QRect markedArea(const QImage &image, QRgb backdrop, int top = 0, int bottom = INT_MAX)
    {
        // Starts as a null rectangle. United with the first marked pixel it becomes that pixel, so
        // no special case is needed. If nothing is marked it is returned null, and its bottom() is
        // then -1.
        QRect area;
        // The rows are clamped to the image: with the defaults a picture 20 pixels high is read
        // from row 0 to row 19.
        for (int y = qMax(0, top); y <= qMin(bottom, image.height() - 1); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != backdrop)
                    area = area.united(QRect(x, y, 1, 1));
        return area;
    }

    // Paints a widget and its children over a plain colour, without the window background that
    // render() would otherwise fill in. Where the widget paints nothing the backdrop stays, so
    // callers can tell unpainted pixels from painted ones. The widget need not be exposed for
    // this.
    static QImage renderedOver(QWidget *w, QRgb backdrop)
    {
        QImage image(w->size(), QImage::Format_RGB32);
        image.fill(backdrop);
        w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Gives a test one data row for each skin. The row is named after the theme, so a failure
    // report tells which skin it was.
    static void addThemes()
    {
        QTest::addColumn<QString>("theme");
        for (const char *theme : {"default", "blue", "light"})
            QTest::newRow(theme) << QString::fromLatin1(theme);
    }

private slots:
    // The order matters: the world's folder must exist before the skin link and the version file
    // go into it, and the skin must be applied before the models are created. The recorder comes
    // last, because its rows are looked up in those models.
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        // A link instead of a copy; creating it fails if something named skin is already there.
        QVERIFY(QFile::link(binDir() + QStringLiteral("/skin"), m_world.path() + QStringLiteral("/skin")));
        QFile version(m_world.path() + QStringLiteral("/version.txt"));
        QVERIFY(version.open(QIODevice::WriteOnly));
        version.write("[info]\nappname=Zorvik\nversion=V1.0.0\n");
        // Closing writes the buffered text out, so that a later reader finds the whole file.
        version.close();
        applySkin(QStringLiteral("default")); // the models take their icons from the skin
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList(); // announces the default group
        m_recorder = ZorvikTest::SimWorld::addDevice(0, "10.0.0.10", "secret");
        QVERIFY(m_recorder > 0);
        // The device's rows may turn up only after events have run, so the models are polled for
        // up to five seconds. Waiting for a child row, not just for the device, is what lets
        // devicePanel take child(0).
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                QStandardItem *d =
                    CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, m_recorder);
                return d && d->rowCount() > 0;
            }(),
            5000);
    }
    // The sheet goes first and the singletons are released while the world still exists; the
    // static state of the style manager and the settings is reset after the world is gone.
    void cleanupTestCase()
    {
        qApp->setStyleSheet(QString());
        CAppVersionInfo::Uninstance();
        CModelManager::Uninstance();
        m_world.tearDown();
        CStyleManager::resetForTest();
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }
    // Runs after each data row too, so each one starts without the sheet of the row before.
    void cleanup() { qApp->setStyleSheet(QString()); }

    // The tile captions of the home page read against their tiles.
    void homeCaptionsReadable_data() { addThemes(); }
    void homeCaptionsReadable()
    {
        QFETCH(QString, theme);
        applySkin(theme);
        CHomeWidget home;
        home.resize(1000, 700);
        home.appendButton(0, QStringLiteral("Monitor"), QStringLiteral("Monitor"), QIcon(), 1,
                          QStringLiteral("Monitor"));
        home.appendButton(1, QStringLiteral("Device Config"), QStringLiteral("Device Config"), QIcon(), 13,
                          QStringLiteral("DeviceConfig"));
        home.appendButton(2, QStringLiteral("Map"), QStringLiteral("Map"), QIcon(), 50, QStringLiteral("Map"));
        const QImage image = shot(&home);
        QVERIFY(!image.isNull());
        // Three tiles were added, so exactly three captions must be found. Without the count, a
        // renamed caption would leave the loop below empty and the test would pass.
        const QList<QLabel *> captions = home.findChildren<QLabel *>(QStringLiteral("FunButtonCaption"));
        QCOMPARE(captions.size(), 3);
        for (QLabel *caption : captions) {
            // The caption's part over its tile, clear of the tile's rounded edge.
            QToolButton *tile = nullptr;
            // A caption and its tile share a parent, so their geometries use the same coordinates
            // and can be intersected directly. If several buttons overlap the caption, the last
            // one found is kept.
            for (QToolButton *b : caption->parentWidget()->findChildren<QToolButton *>())
                if (b->geometry().intersects(caption->geometry()))
                    tile = b;
            QVERIFY(tile);
            // Both rectangles are moved into the coordinates of the home page, because that is the
            // widget the image was taken of.
            const QRect tileRect(tile->mapTo(&home, QPoint(0, 0)), tile->size());
            const QRect captionRect(caption->mapTo(&home, QPoint(0, 0)), caption->size());
            // The caption lies on its tile, one line tall at least.
            QVERIFY(tileRect.contains(captionRect));
            // Takes 8 pixels off the left and right only: a caption 100 pixels wide is measured
            // over 84, at its full height.
            const QRect region = tileRect.intersected(captionRect).adjusted(8, 0, -8, 0);
            QVERIFY(region.height() >= caption->fontMetrics().height());
            const Text text = textIn(image, region);
            // The pixel count is checked before the contrast, so that a few stray pixels cannot
            // stand in for a caption.
            QVERIFY2(text.pixels > 20, qPrintable(caption->text()));
            QVERIFY2(text.contrast >= 3.0,
                     qPrintable(QStringLiteral("%1: caption contrast %2").arg(caption->text()).arg(text.contrast)));
        }
    }

    // "About" on the tab bar's band, and the alarm tip in it with seven
    // alarms waiting: a grey pill of the picture's height with the count
    // inside it, readable.
    void tabBarTextsReadable_data() { addThemes(); }
    void tabBarTextsReadable()
    {
        QFETCH(QString, theme);
        applySkin(theme);
        CAppVersionInfo::Uninstance();
        QWidget window(nullptr, Qt::FramelessWindowHint);
        auto *bar = new CMainTabBar(&window);
        bar->setGeometry(0, 0, bar->unUserItemLength() + 600, 80);
        window.resize(bar->width(), 120);
        QVERIFY(bar->aboutButton()->isVisibleTo(&window));
        auto *tip = bar->findChild<CDesktopInfoTipWidget *>();
        QVERIFY(tip);
        // Set before the picture is taken; the count label must read 7 further down.
        tip->onUpdateUnprocessedInfoNum(7, 7);
        QImage image = shot(&window);
        QVERIFY(!image.isNull());

        QToolButton *about = bar->aboutButton();
        const QRect aboutRect(about->mapTo(&window, QPoint(0, 0)), about->size());
        // One pixel is left out on each side, so that the button's outermost edge is not measured
        // as text.
        const Text aboutText = textIn(image, aboutRect.adjusted(1, 1, -1, -1));
        QVERIFY(aboutText.pixels > 20);
        QVERIFY2(aboutText.contrast >= 3.0, qPrintable(QStringLiteral("About contrast %1").arg(aboutText.contrast)));

        // The tip alone, as it is drawn (the window's opacity aside).
        const int h = tip->movieSize().height();
        QVERIFY(h > 0);
        auto *pill = tip->findChild<QGroupBox *>();
        QVERIFY(pill);
        QCOMPARE(pill->objectName(), QStringLiteral("ColorGroup"));
        // The picture must fill the pill's inside from top to bottom, so the two heights have to
        // agree exactly.
        QCOMPARE(pill->contentsRect().height(), h);
        // Drawn over magenta, so that what the tip leaves transparent is known.
        const QRgb kBackdrop = qRgb(255, 0, 255);
        QImage tipImage(tip->size(), QImage::Format_RGB32);
        tipImage.fill(kBackdrop);
        tip->render(&tipImage);
        // The bounding box of the pixels that have exactly the pill's grey. Blended pixels along
        // rounded corners do not match, and the check below allows one row less than the picture's
        // height.
        QRect grey;
        for (int y = 0; y < tipImage.height(); ++y)
            for (int x = 0; x < tipImage.width(); ++x)
                if (tipImage.pixel(x, y) == qRgb(150, 150, 150))
                    grey = grey.united(QRect(x, y, 1, 1));
        QVERIFY2(grey.height() >= h - 1, qPrintable(QStringLiteral("pill %1 high, picture %2").arg(grey.height()).arg(h)));
        auto *count = tip->findChild<QLabel *>(QStringLiteral("BtnAbout"));
        QVERIFY(count);
        QCOMPARE(count->text(), QStringLiteral("7"));
        // The digits: what is neither pill nor backdrop where the label is.
        const QRect countRect = QRect(count->mapTo(tip, QPoint(0, 0)), count->size()).intersected(tipImage.rect());
        QVERIFY(!countRect.isEmpty());
        Text digits;
        for (int y = countRect.top(); y <= countRect.bottom(); ++y)
            for (int x = countRect.left(); x <= countRect.right(); ++x) {
                const QRgb c = tipImage.pixel(x, y);
                // Smoothed edges of the digits blend into the pill's grey. Those at a contrast of
                // 1.5 or less count as pill, so they neither add to the pixel count nor widen the
                // bounds.
                if (c == kBackdrop || PixelMeasure::contrast(c, qRgb(150, 150, 150)) <= 1.5)
                    continue;
                ++digits.pixels;
                digits.bounds = digits.bounds.united(QRect(x, y, 1, 1));
                // The strongest pixel decides, because the smoothed edges of a digit are paler
                // than its strokes.
                digits.contrast = qMax(digits.contrast, PixelMeasure::contrast(c, qRgb(150, 150, 150)));
            }
        QVERIFY2(digits.pixels > 10, qPrintable(QStringLiteral("%1 count pixels").arg(digits.pixels)));
        // Both boxes are in the tip's own coordinates, so they can be compared as they are.
        QVERIFY2(grey.contains(digits.bounds),
                 qPrintable(QStringLiteral("count at %1,%2 %3x%4 outside the pill")
                                .arg(digits.bounds.x()).arg(digits.bounds.y())
                                .arg(digits.bounds.width()).arg(digits.bounds.height())));
        QVERIFY2(digits.contrast >= 3.0, qPrintable(QStringLiteral("count contrast %1").arg(digits.contrast)));
    }

    // At 1400 pixels every tab of the main functions shows its name whole:
    // neither cut short in the middle nor clipped under the icon.  A face is
    // compared with the same face on a button with room to spare.
    void tabNamesShowWhole_data() { addThemes(); }
    // Each tab's face is compared with copies of itself that have more room. The copy of equal
    // height and triple width gives the width of the uncut name, and the copy 60 pixels taller
    // gives the unclipped height. If the name was shortened or cut off, the box round its pixels
    // is smaller than in the copies.
    void tabNamesShowWhole()
    {
        QFETCH(QString, theme);
        applySkin(theme);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        auto *bar = new CMainTabBar(&window);
        window.resize(1400, 120);
        bar->setGeometry(0, 0, 1400, 80);
        const QStringList names = {QStringLiteral("Home"), QStringLiteral("Device Manager"),
                                   QStringLiteral("Playback"), QStringLiteral("Record Settings"),
                                   QStringLiteral("Log"), QStringLiteral("Alarm Info"),
                                   QStringLiteral("Device Config"), QStringLiteral("Alarm Config"),
                                   QStringLiteral("Tour Config"), QStringLiteral("User Manager"),
                                   QStringLiteral("System Config"), QStringLiteral("Map"), QStringLiteral("Decoder"),
                                   QStringLiteral("Backup"), QStringLiteral("Batch Upgrade"),
                                   QStringLiteral("Record Plan")};
        const QIcon icon(CStyleManager::picturePath(QStringLiteral("/buttons/Monitor.png")));
        // The indexes addTab() returned, in the order of the names. Tabs are chosen and looked up
        // by these, not by their position in the list.
        QList<int> ids;
        for (const QString &name : names)
            ids << bar->addTab(name, icon, name != QLatin1String("Home"));
        QVERIFY(!shot(&window).isNull());
        const QRgb kBackdrop = qRgb(255, 0, 255);
        for (int i = 0; i < ids.size(); ++i) {
            bar->setCurrentIndex(ids[i]); // brings a tab hidden for room into view
            // Lets pending layout and show events run, so that the visibility and size read below
            // belong to the newly chosen tab.
            QCoreApplication::processEvents();
            CMainTab *tab = nullptr;
            for (CMainTab *t : bar->findChildren<CMainTab *>())
                if (t->tabInfo().index == ids[i] && t->isVisible())
                    tab = t;
            QVERIFY2(tab, qPrintable(names[i]));
            QToolButton *face = tab->button();
            const QImage shown = renderedOver(face, kBackdrop);
            // Below the face's lowest rows, where a chosen tab's underline goes.
            const int bottom = face->height() - 5;
            // The same face with room to spare: as high (the text then lies
            // alike, under the icon) and far wider; and taller still.
            const auto roomy = [bar, face, kBackdrop](int height, const QString &text) {
                // A child of the bar, so that it inherits the bar's style sheet and takes rules
                // that depend on its ancestors. It is never shown and is gone when the lambda
                // returns; only its image is kept.
                QToolButton button(bar);
                // Style rules written for an object name match only if the copy carries the same
                // name.
                button.setObjectName(face->objectName());
                button.setCheckable(true);
                // setChecked() has no effect on a button that is not checkable, so setCheckable()
                // has to come first. The chosen look must match, or the faces would differ by more
                // than their room.
                button.setChecked(face->isChecked());
                button.setToolButtonStyle(face->toolButtonStyle());
                button.setText(text);
                button.setIcon(face->icon());
                button.setIconSize(face->iconSize());
                button.setFont(face->font());
                button.resize(face->width() * 3, height);
                return renderedOver(&button, kBackdrop);
            };
            const QImage wide = roomy(face->height(), face->text());
            const QImage tall = roomy(face->height() + 60, face->text());
            // Where the icon ends: the rows below it hold the text.
            const QImage iconOnly = roomy(face->height() + 60, QString());
            // The pixel at (1, 1) stands for the face's own background. If no icon is drawn the
            // area is null and its bottom is -1, so the search for text starts at row 0.
            const int iconEnd = markedArea(iconOnly, iconOnly.pixel(1, 1), 0, iconOnly.height() - 5).bottom();
            // Each image is measured against its own background pixel. A face 80 pixels high is
            // read down to row 75, which leaves out its last four rows.
            const QRect shownText = markedArea(shown, shown.pixel(1, 1), iconEnd + 1, bottom);
            const QRect wideText = markedArea(wide, wide.pixel(1, 1), iconEnd + 1, bottom);
            const QRect tallText = markedArea(tall, tall.pixel(1, 1), iconEnd + 1, tall.height() - 5);
            // Width is judged against the copy of equal height and height against the taller one,
            // since a copy of equal height would be clipped in the same way. A difference of one
            // pixel is accepted, and an empty box fails even if the copies were empty too.
            QVERIFY2(!shownText.isEmpty() && qAbs(shownText.width() - wideText.width()) <= 1
                         && qAbs(shownText.height() - tallText.height()) <= 1,
                     qPrintable(QStringLiteral("%1: text of %2x%3 shown, %4x%5 whole, on a %6x%7 face")
                                    .arg(names[i].simplified())
                                    .arg(shownText.width()).arg(shownText.height())
                                    .arg(wideText.width()).arg(tallText.height())
                                    .arg(face->width()).arg(face->height())));
        }
    }

    // The alarm tip alerting with counts of one to five digits: the bell is
    // drawn whole, and the pill with its count lies whole inside the tip.
    void alarmTipWhole_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1 digit") << 7;
        QTest::newRow("3 digits") << 512;
        QTest::newRow("5 digits") << 65535;
    }
    // First draws the pill without the bell, then goes through the bell's frames one by one and
    // compares each opaque pixel with the drawn tip. After that the boxes of pill, bell and count
    // are checked for lying inside one another.
    void alarmTipWhole()
    {
        QFETCH(int, count);
        applySkin(QStringLiteral("default"));
        QWidget host;
        auto *tip = new CDesktopInfoTipWidget(&host);
        tip->onUpdateUnprocessedInfoNum(count, count);
        // The count is set before the tip's size is read, as the size may depend on it. A tip of
        // 100 by 40 gets a host of 140 by 60; placed at (20, 10) it has the same margin on
        // opposite sides.
        host.resize(tip->width() + 40, tip->height() + 20);
        tip->move(20, 10);
        QVERIFY(!shot(&host).isNull());

        auto *bell = tip->findChild<QLabel *>(QStringLiteral("DesktopInfoForwordMovie"));
        QVERIFY(bell && bell->movie());
        QMovie *movie = bell->movie();
        // A running movie could move on between jumpToFrame() and the drawing, and the tip would
        // then show another frame than the one it is compared with.
        movie->setPaused(true);
        const QRgb kBackdrop = qRgb(255, 0, 255);
        // The pill alone: where the bell swings, the pill must lie under it.
        bell->hide();
        const QImage pillOnly = renderedOver(tip, kBackdrop);
        // Shown again before the frames are compared, since a hidden child is not rendered.
        bell->show();
        const QRect bellBox(bell->mapTo(tip, QPoint(0, 0)), bell->size());
        // More than one frame is needed, otherwise there is no swing to check.
        QVERIFY(movie->frameCount() > 1);
        for (int i = 0; i < movie->frameCount(); ++i) {
            QVERIFY(movie->jumpToFrame(i));
            // ARGB32 keeps the frame's transparency, which tells bell pixels from empty ones.
            const QImage frame = movie->currentImage().convertToFormat(QImage::Format_ARGB32);
            const QImage shown = renderedOver(tip, kBackdrop);
            // The frame as the label centres it: every bell pixel is there,
            // on the pill.
            const QPoint origin = bellBox.topLeft()
                + QPoint((bellBox.width() - frame.width()) / 2, (bellBox.height() - frame.height()) / 2);
            int bellPixels = 0;
            int missing = 0;
            int offPill = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    // Half-transparent edge pixels are skipped: they blend with the pill, so their
                    // drawn colour cannot equal the frame's.
                    if (qAlpha(frame.pixel(x, y)) < 255)
                        continue;
                    ++bellPixels;
                    const QPoint at = origin + QPoint(x, y);
                    // The bounds are tested before the colour, so that pixel() is not asked for a
                    // point outside the image. The mask drops the alpha byte and leaves the colour
                    // alone to be compared.
                    if (!shown.rect().contains(at) || !bellBox.contains(at)
                        || (shown.pixel(at) & 0xFFFFFF) != (frame.pixel(x, y) & 0xFFFFFF)) {
                        // Such a pixel is not looked up in the pill's image either, since it may
                        // lie outside that image as well.
                        ++missing;
                        continue;
                    }
                    const QRgb under = pillOnly.pixel(at);
                    // Adds 1 when the three channels together are more than 30 away from the
                    // pill's grey. (140, 140, 140) is exactly 30 away and still counts as pill;
                    // (139, 140, 140) does not.
                    offPill += qAbs(qRed(under) - 150) + qAbs(qGreen(under) - 150) + qAbs(qBlue(under) - 150) > 30;
                }
            // A frame with next to no opaque pixels would have nothing missing and would pass
            // unseen.
            QVERIFY(bellPixels > 50);
            QVERIFY2(missing == 0 && offPill == 0,
                     qPrintable(QStringLiteral("frame %1: %2 of %3 bell pixels missing, %4 off the pill")
                                    .arg(i).arg(missing).arg(bellPixels).arg(offPill)));
        }
        auto *pill = tip->findChild<QGroupBox *>();
        auto *number = tip->findChild<QLabel *>(QStringLiteral("BtnAbout"));
        QVERIFY(pill && number);
        QCOMPARE(number->text(), QString::number(count));
        const QRect pillBox(pill->mapTo(tip, QPoint(0, 0)), pill->size());
        QVERIFY2(QRect(QPoint(0, 0), tip->size()).contains(pillBox),
                 qPrintable(QStringLiteral("pill %1,%2 %3x%4 in a %5x%6 tip")
                                .arg(pillBox.x()).arg(pillBox.y()).arg(pillBox.width()).arg(pillBox.height())
                                .arg(tip->width()).arg(tip->height())));
        QVERIFY(pillBox.contains(bellBox));
        const QRect numberBox(number->mapTo(tip, QPoint(0, 0)), number->size());
        QVERIFY(pillBox.contains(numberBox));
        // The whole count must fit into the label's inside, since a label clips text that is too
        // wide for it.
        QVERIFY2(number->contentsRect().width() >= number->fontMetrics().horizontalAdvance(number->text()),
                 qPrintable(QStringLiteral("%1 px for %2").arg(number->contentsRect().width()).arg(number->text())));
    }

    // Spin boxes and date/time fields show their arrows in every skin.
    void spinArrowsShow_data() { addThemes(); }
    void spinArrowsShow()
    {
        QFETCH(QString, theme);
        applySkin(theme);
        QWidget page;
        page.setObjectName(QStringLiteral("MainWindow"));
        auto *spin = new QSpinBox(&page);
        spin->setRange(0, 100);
        // In the middle of the range both steps are possible, so neither arrow is drawn disabled.
        spin->setValue(50);
        auto *when = new QDateTimeEdit(QDateTime(QDate(2024, 5, 6), QTime(12, 30)), &page);
        spin->setGeometry(10, 10, 120, 30);
        when->setGeometry(10, 50, 200, 30);
        page.resize(240, 100);
        const QImage image = shot(&page);
        QVERIFY(!image.isNull());
        // The casts give both pointers one type, which the braced list needs to be looped over.
        for (QAbstractSpinBox *box : {static_cast<QAbstractSpinBox *>(spin), static_cast<QAbstractSpinBox *>(when)}) {
            // Filled in by hand, as the spin box's own initStyleOption() is protected. The option
            // goes to the style below, which works out from it where the arrows lie.
            QStyleOptionSpinBox option;
            option.initFrom(box);
            option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame
                | QStyle::SC_SpinBoxEditField;
            option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            option.frame = box->hasFrame();
            const QPoint at = box->mapTo(&page, QPoint(0, 0));
            // The field's own colour, left of the text.
            const QRgb field = image.pixel(at + QPoint(3, box->height() / 2));
            for (const auto control : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
                // The style answers in the box's own coordinates, so the rectangle is shifted by
                // the box's position before it is used on the page's image.
                const QRect arrow = box->style()->subControlRect(QStyle::CC_SpinBox, &option, control, box);
                QVERIFY(!arrow.isEmpty());
                const Text mark = textIn(image, arrow.translated(at).intersected(image.rect()), field);
                QVERIFY2(mark.pixels >= 6 && mark.contrast >= 3.0,
                         qPrintable(QStringLiteral("%1 %2: %3 arrow pixels, contrast %4")
                                        .arg(box->metaObject()->className())
                                        .arg(control == QStyle::SC_SpinBoxUp ? "up" : "down")
                                        .arg(mark.pixels)
                                        .arg(mark.contrast)));
            }
        }
    }

    // A notice's text reads on its band in every skin, at full strength.
    void noticeReadable_data() { addThemes(); }
    void noticeReadable()
    {
        QFETCH(QString, theme);
        applySkin(theme);
        FancyMessageBox::showMessage(QStringLiteral("System Save Config Success"));
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QVERIFY(notice);
        auto *fade = notice->findChild<QPropertyAnimation *>();
        QVERIFY(fade);
        // The animation has to be stopped before the opacity is set, otherwise its next step could
        // overwrite the value.
        fade->stop();
        notice->setOpacity(1.0);
        const QRgb kBackdrop = qRgb(255, 0, 255);
        const QImage image = renderedOver(notice, kBackdrop);
        // The image is already taken, so the notice is dismissed before the checks. A failed check
        // returns at once and would leave it open for the next test.
        notice->dismiss();
        const QRect inner = image.rect().adjusted(2, 2, -2, -2);
        // The band's colours beside the text, at its top and bottom.
        for (const int y : {inner.top() + 1, inner.bottom() - 1}) {
            const QRgb band = image.pixel(inner.left() + 1, y);
            // A sample in the backdrop's colour would mean that the notice paints nothing there,
            // and the contrast would be measured against magenta.
            QVERIFY(band != kBackdrop);
            const Text text = textIn(image, QRect(inner.left(), inner.top(), inner.width(), inner.height()), band);
            QVERIFY2(text.pixels > 40, qPrintable(theme));
            QVERIFY2(text.contrast >= 3.0,
                     qPrintable(QStringLiteral("%1: text contrast %2 on %3")
                                    .arg(theme).arg(text.contrast).arg(QColor(band).name())));
        }
    }

    // The tool strip under a video grid: the volume value reads on it.
    void volumeValueReadable_data() { addThemes(); }
    void volumeValueReadable()
    {
        QFETCH(QString, theme);
        applySkin(theme);
        const int modes[] = {1, 4, 9, 16};
        CVToolBtnPanel panel(modes, 4, nullptr, 0);
        tagKestrin_ALL_Volume volume;
        // Clears the whole structure first, so that the fields not set below are zero instead of
        // leftover stack contents.
        std::memset(&volume, 0, sizeof volume);
        volume.bSupport = true;
        // Left and right get the same value, so the label has to read 88 whichever of them it
        // shows.
        volume.vVolume[0].nLeftVolume = 88;
        volume.vVolume[0].nRightVolume = 88;
        panel.UpdateDevVolume(&volume);
        panel.resize(1000, 40);
        const QImage image = shot(&panel);
        QVERIFY(!image.isNull());
        QLabel *value = panel.volumeLabel();
        QCOMPARE(value->text(), QStringLiteral("88"));
        QGroupBox *group = panel.volumeGroup();
        // The strip's own colour, read 3 pixels inside the group at half its height and given to
        // textIn() as the background.
        const QRgb strip = image.pixel(group->mapTo(&panel, QPoint(3, group->height() / 2)));
        const QRect area(value->mapTo(&panel, QPoint(0, 0)), value->size());
        const Text text = textIn(image, area.intersected(image.rect()), strip);
        QVERIFY(text.pixels > 10);
        QVERIFY2(text.contrast >= 3.0, qPrintable(QStringLiteral("volume contrast %1").arg(text.contrast)));
    }

    // The device panel: state icons drawn in the rows, title buttons readable
    // in their normal and hover looks.
    void devicePanel_data() { addThemes(); }
    // Checks the title button first, then three rows of the tree: the recorder's group, the
    // recorder itself and its first channel. For each row the panel is drawn a second time without
    // that row's icon, and the pixels that changed are counted.
    void devicePanel()
    {
        QFETCH(QString, theme);
        applySkin(theme);
        CDeviceTreeWidget panel(nullptr, DeviceTreeType_RealPlay);
        panel.resize(260, 500);
        const QImage image = shot(&panel);
        QVERIFY(!image.isNull());

        QToolButton *title = panel.devicesButton();
        const QRect titleRect(title->mapTo(&panel, QPoint(0, 0)), title->size());
        const Text titleText = textIn(image, titleRect.adjusted(2, 2, -2, -2));
        QVERIFY(titleText.pixels > 20);
        QVERIFY2(titleText.contrast >= 3.0, qPrintable(QStringLiteral("title contrast %1").arg(titleText.contrast)));

        CDeviceTreeView *view = panel.deviceTree()->treeView();
        auto *model = qobject_cast<QStandardItemModel *>(view->model());
        QVERIFY(model);
        QStandardItem *device = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, m_recorder);
        QVERIFY(device);
        QStandardItem *channel = device->child(0);
        QVERIFY(channel);
        // Each row looks different with its icon than without: the icon is
        // drawn, not an empty picture.
        for (QStandardItem *item : {device->parent(), device, channel}) {
            QVERIFY(item);
            QVERIFY2(!item->icon().pixmap(QSize(16, 16)).isNull(), qPrintable(item->text()));
            // An item that is not laid out, such as one under a collapsed parent, gives an invalid
            // rectangle. The rectangle is in viewport coordinates and is mapped to the panel
            // before use.
            const QRect row = view->visualRect(item->index());
            QVERIFY2(row.isValid(), qPrintable(item->text()));
            const QRect area = QRect(view->viewport()->mapTo(&panel, row.topLeft()), row.size()).intersected(image.rect());
            const QIcon icon = item->icon();
            // The model belongs to a singleton that later data rows use too, so the icon is put
            // back right after the grab and before any check can leave the function.
            item->setIcon(QIcon());
            const QImage bare = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
            item->setIcon(icon);
            int differing = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    differing += contrast(image.pixel(x, y), bare.pixel(x, y)) > 1.5 ? 1 : 0;
            QVERIFY2(differing >= 20, qPrintable(QStringLiteral("%1: %2 icon pixels").arg(item->text()).arg(differing)));
        }
    }

    // A drawer-box header changes its look when the pointer is over it.
    void drawerHeaderHovers()
    {
        applySkin(QStringLiteral("default"));
        CDrawerBox box;
        box.addItem(QStringLiteral("Scheme"), new QWidget);
        box.resize(200, 200);
        auto *header = box.findChild<CDrawerBoxItem *>();
        QVERIFY(header);
        QVERIFY(!shot(&box).isNull());
        const QImage before = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The hover event is made by hand, so the look does not depend on where the real pointer
        // is. The old position (-1, -1) lies outside the header, as for a pointer that has just
        // come in.
        QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(header->mapToGlobal(QPoint(5, 5))),
                          QPointF(-1, -1));
        QApplication::sendEvent(header, &enter);
        // Qt's style options take the mouse-over state from this attribute, and sending the event
        // by hand does not set it.
        header->setAttribute(Qt::WA_UnderMouse, true);
        const QImage hovered = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!before.isNull());
        // A point near the right edge at half height, where the header's background is compared
        // before and after.
        const QPoint back(header->width() - 3, header->height() / 2);
        QVERIFY2(before.pixel(back) != hovered.pixel(back), "no hover look");
        const Text text = textIn(before, before.rect().adjusted(1, 2, -1, -2));
        QVERIFY2(text.contrast >= 3.0, qPrintable(QStringLiteral("header contrast %1").arg(text.contrast)));
    }

    // A question over the main window leaves the window painted behind it
    // (dimmed), and a notice opens centred on the window.
    void layerKeepsTheWindowPainted()
    {
        applySkin(QStringLiteral("default"));
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setObjectName(QStringLiteral("MainWindow"));
        // A known colour to look for: red is 192 here, green and blue are 48.
        window.setStyleSheet(QStringLiteral("QWidget#MainWindow{background:#C03030;}"));
        window.setGeometry(120, 90, 640, 420);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Reads one pixel from the screen itself. Grabbing the window would give its own painting
        // and not show what the layer above makes of it.
        const auto screenAt = [&window](const QPoint &p) {
            const QPoint g = window.mapToGlobal(p);
            return window.screen()->grabWindow(0, g.x(), g.y(), 1, 1).toImage().pixel(0, 0);
        };
        // Exposed does not yet mean painted on the screen, so the red is waited for before the
        // question is opened.
        QTRY_VERIFY(qRed(screenAt(QPoint(8, 8))) > 150);

        CMessageBox box(CMessageBox::Question, QStringLiteral("Prompt"), QStringLiteral("Remove the device?"),
                        CMessageBox::NoButton, &window);
        box.addButton(QStringLiteral("Yes"), CMessageBox::ActionRole);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::qWait(100);
        const QRgb behind = screenAt(QPoint(8, 8));
        // Dimming lowers all channels but leaves red ahead: at half strength 96 against 24 passes,
        // whereas a black or grey area has no lead and fails.
        QVERIFY2(qRed(behind) > qGreen(behind) + 30,
                 qPrintable(QStringLiteral("the window shows %1 under the question").arg(QColor(behind).name())));
        box.hide();
        // The inner box is hidden separately, so that neither part is left in front when the
        // notice opens.
        box.box()->hide();

        FancyMessageBox::showMessage(QStringLiteral("Download Finished"));
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QVERIFY(notice);
        QTRY_VERIFY(notice->isVisible());
        const QPoint off = notice->frameGeometry().center() - window.frameGeometry().center();
        // The horizontal and vertical offsets are added up: 2 and 2 still pass, 3 and 2 do not.
        QVERIFY2(off.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("notice centre %1 px away from the window's").arg(off.manhattanLength())));
        notice->hide();
    }

    // Message-box buttons are drawn whole, their bottom border included.
    void messageBoxButtonsKeepTheirBorder_data() { addThemes(); }
    void messageBoxButtonsKeepTheirBorder()
    {
        QFETCH(QString, theme);
        applySkin(theme);
        CMessageBox box(CMessageBox::Information, QString(), QStringLiteral("Saved."), CMessageBox::NoButton);
        QPushButton *ok = box.addButton(QStringLiteral("OK"), CMessageBox::ActionRole);
        // The inner box is shown directly, without the outer message box, as the button is all
        // that is measured.
        box.box()->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.box()));
        const QImage image = ok->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // One column through the middle of the button is enough: its first row is the top border,
        // its last row the bottom one.
        const int x = image.width() / 2;
        const QRgb top = image.pixel(x, 0);
        const QRgb bottom = image.pixel(x, image.height() - 1);
        const QRgb inside = image.pixel(x, image.height() / 2 + 3);
        QVERIFY2(top != inside, "no top border");
        // The borders may differ slightly: 7 in each channel adds up to 21 and passes, 8 in each
        // gives 24 and fails. The check before makes sure that the top row is a border at all and
        // not just the button's fill.
        QVERIFY2(qAbs(qRed(top) - qRed(bottom)) + qAbs(qGreen(top) - qGreen(bottom)) + qAbs(qBlue(top) - qBlue(bottom)) < 24,
                 qPrintable(QStringLiteral("bottom row %1, top border %2").arg(QColor(bottom).name(), QColor(top).name())));
    }
};

ZORVIK_XTEST(tst_Screens)

} // namespace tst_screens_cpp
#include "tst_screens.moc"
