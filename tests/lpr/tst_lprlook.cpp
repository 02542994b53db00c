/*
 * Lays out the plate dialogs and panels under the built style sheet, once per theme row, and
 * measures the result instead of comparing it with stored pictures. Both tests apply the theme's
 * skin first, show each page, wait until it has settled, then hand it to the same helpers: one
 * checks geometry, one measures contrast in a grab, one can save a picture. The world is set up
 * once for the whole class, so notices recorded in one row would still be there in the next unless
 * a test clears them.
 */
#include "lprworld.h"
#include "shippedskin.h"
#include "testregistry.h"
#include "xtest.h"

#include "lpr/clprblacklistopertionwidget.h"
#include "lpr/clprblackwhitelistimportorexportwidget.h"
#include "lpr/clprconfigdialog.h"
#include "lpr/clprrealplayconfigwidget.h"
#include "lpr/clprplateareasetdialog.h"
#include "shell/framelesswidget.h"
#include "tests/look/pixelmeasure.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "ui_clprconfigdialog.h"
#include "ui_clprplateareasetdialog.h"

namespace tst_lprlook_cpp {

using namespace LprTest;

namespace {
// Every shown child lies inside its parent and every shown label's or
// button's text fits its width.
void checkFits(QWidget *top)
{
    // Only layout requests are sent, so no timer or input runs in between. Activating one layout
    // can post a request to the layout around it, hence several passes before anything is
    // measured.
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The search is recursive, but each widget is held against its direct parent only. A failing
    // QVERIFY2 leaves just this helper: the failure is recorded and the caller goes on.
    for (QWidget *w : top->findChildren<QWidget *>()) {
        // Pages of a tab widget that are not current count as hidden here, so a caller must bring
        // each one to the front. Windows are left out because their geometry is in screen
        // coordinates, not in their parent's.
        if (!w->isVisibleTo(top) || !w->parentWidget() || w->isWindow())
            continue;
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                 qPrintable(QStringLiteral("%1 in %2").arg(w->objectName(), w->parentWidget()->objectName())));
        // A wrapped label may hold text longer than its width, and a label with a picture is not
        // judged by its text.
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty() && !label->wordWrap()
                                                     && label->pixmap().isNull())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->objectName() + QLatin1Char(' ') + label->text()));
        // No shown sibling lies over another.
        for (QWidget *sibling : w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (sibling == w || !sibling->isVisibleTo(top) || sibling->isWindow())
                continue;
            // Touching edges pass: a widget at x 0 with width 100 covers pixels 0 to 99, so a
            // neighbour starting at 100 does not intersect it.
            QVERIFY2(!w->geometry().intersects(sibling->geometry()),
                     qPrintable(QStringLiteral("%1 over %2").arg(w->objectName(), sibling->objectName())));
        }
        // A check box shares its width with the indicator, so the text alone could fit and still
        // be cut off; its size hint counts both.
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width()
                         && (!qobject_cast<QCheckBox *>(button) || button->sizeHint().width() <= button->width()),
                     qPrintable(button->objectName() + QLatin1Char(' ') + button->text()));
    }
}

// Every shown label of top reads on its picture at 3:1 at least.
void checkReadable(QWidget *top)
{
    const QImage picture = top->grab().toImage();
    for (QLabel *label : top->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(top) || label->text().trimmed().isEmpty())
            continue;
        // The label's place is mapped into top's coordinates, which are those of the grab, and
        // clipped so that no pixel outside the picture is read.
        const QRect r = QRect(label->mapTo(top, QPoint(0, 0)), label->size()).intersected(picture.rect());
        const double c = PixelMeasure::textIn(picture, r).contrast;
        QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("%1 \"%2\" %3:1").arg(label->objectName(), label->text()).arg(c)));
    }
}

// Does nothing unless the environment variable names a folder. The result of save() is not
// checked, so a picture that cannot be written does not fail the test.
void saveShot(QWidget *w, const QString &name)
{
    if (!qgetenv("ZORVIK_LOOK_SHOTS").isEmpty())
        w->grab().save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

// The plate pages under the shipped style sheet, in every theme.
class tst_LprLook : public QObject
{
    Q_OBJECT
    World m_world;

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
    }
    // Undoes initTestCase in reverse: the skin was linked under the world's path, so it is dropped
    // while the world is still up.
    void cleanupTestCase()
    {
        ZorvikTest::dropShippedSkin();
        m_world.tearDown();
    }

    void pagesFit_data() { ZorvikTest::addThemeRows(); }
    void pagesFit()
    {
        QFETCH(QString, theme);
        // An empty result must stop the row here, or the checks below would measure widgets
        // without the theme.
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());

        // A snapshot as the camera sends one: 1920 x 1080.
        const QString snapshot = m_world.path() + QStringLiteral("/snapshot.png");
        QImage picture(1920, 1080, QImage::Format_RGB32);
        // A soft gradient, multiplied before dividing because the arithmetic is in integers: at x
        // = 1919 red is 40 + 119 = 159, while x / 1920 first would give 0 everywhere.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(40 + x * 120 / 1920, 60 + y * 100 / 1080, 80));
        QVERIFY(picture.save(snapshot));

        CLPRPlateAreaSetDialog dialog;
        dialog.initData(m_world.camera, 0);
        dialog.initPlateInfo(nullptr, snapshot);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Get Area Set Config Success")),
                                 kWaitMs);
        // The 1920 x 1080 snapshot is shown at a third of its size, 640 x 360. The size is polled
        // because the label may be resized only after the notice has come.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.form()->labelPicture->size(), QSize(640, 360), kWaitMs);
        checkFits(&dialog);
        checkReadable(&dialog);
        // The title band: 35 pixels with the title in it.
        const QImage band = dialog.grab(QRect(0, 0, dialog.width(), 35)).toImage();
        // checkReadable looks at QLabel children only; measuring the whole band covers the title
        // however it is drawn.
        QVERIFY(PixelMeasure::textIn(band, band.rect()).contrast >= 3.0);
        saveShot(&dialog, QStringLiteral("lpr-area-") + theme);
        // Otherwise the success notice of this theme would satisfy the wait of the next one at
        // once, before its dialog had read anything.
        World::clearNotices();

        // The list pages stand in a boxed dialog, as in the plate
        // configuration dialog.
        const auto hosted = [&](QWidget *page, QSize size, const QString &shot) {
            // The host takes ownership of the page through the layout and deletes it when the
            // lambda returns, so the callers may pass a bare new.
            CBoxDialog host;
            host.setWindowTitle(QStringLiteral("Plate Config"));
            auto *layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 40, 0, 0);
            layout->addWidget(page);
            // The 40 pixels added here equal the layout's top margin, which leaves the page its
            // own size: 847 x 550 in a host of 847 x 590.
            host.resize(size + QSize(0, 40));
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            checkFits(&host);
            checkReadable(&host);
            saveShot(&host, shot);
        };
        hosted(new CLPRBlackListOpertionWidget, QSize(847, 550), QStringLiteral("lpr-seek-") + theme);
        hosted(new CLPRBlackWhiteListImportOrExportWidget, QSize(764, 481), QStringLiteral("lpr-files-") + theme);
    }

    void plateConfigFits_data() { ZorvikTest::addThemeRows(); }
    void plateConfigFits()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CLprConfigDialog dialog;
        dialog.resize(750, 540);
        dialog.initData(m_world.camera, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The height of 540 asked for above must not survive: the dialog is expected to settle on
        // 520 by itself.
        QCOMPARE(dialog.size(), QSize(750, 520));
        QTabWidget *tabs = dialog.form()->tabWidgetLPRConfig;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Waits for requests still running in the simulated library; processEvents then
            // delivers what they queued for the widgets, so the page is measured with its data.
            KestrinSim_WaitIdle(kWaitMs);
            QCoreApplication::processEvents();
            checkFits(&dialog);
            checkReadable(&dialog);
            saveShot(&dialog, QStringLiteral("lpr-config-%1-").arg(i) + theme);
        }
        const QImage band = dialog.grab(QRect(0, 0, dialog.width(), 35)).toImage();
        QVERIFY(PixelMeasure::textIn(band, band.rect()).contrast >= 3.0);
        dialog.hide();

        CLPRRealPlayConfigWidget panel;
        panel.resize(330, 640);
        panel.addPlateInfo(m_world.camera, QString::fromUtf8("/p/x_y_20240102030405678_粤B12345.jpg"));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        checkFits(&panel);
        checkReadable(&panel);
        saveShot(&panel, QStringLiteral("lpr-panel-") + theme);
        World::clearNotices();
    }
};

ZORVIK_XTEST(tst_LprLook)

} // namespace tst_lprlook_cpp
#include "tst_lprlook.moc"
