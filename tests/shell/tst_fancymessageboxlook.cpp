/*
 * Judges a long notice by the pixels taken from the screen itself, once for each theme row. Each
 * row applies its theme, raises the notice over a main window, holds the fade at full opacity and
 * grabs that part of the screen. inkIn reduces the picture to the bounds, line count and contrast
 * of the text, and the final checks use these. The linked skin directory is shared by the rows,
 * while the notice is made anew for each.
 */
#include "shippedskin.h"
#include "tests/look/pixelmeasure.h"
#include "xtest.h"

#include "shell/fancymessagebox.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace tst_fancymessageboxlook_cpp {

// The passing notice as the screen shows it, in every skin: a notice too
// long for one line of the screen wraps inside it and shows every line.
class tst_FancyMessageBoxLook : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Starts as the result for a picture without text: null bounds, no lines, and 1.0, the
    // contrast ratio of two equal colours.
    struct Ink {
        QRect bounds;
        int lines = 0;
        double contrast = 1.0;
    };
    // The text in a shot of the notice, each row measured against its own
    // background (the gradient changes from row to row) at the left margin.
    static Ink inkIn(const QImage &shot)
    {
        Ink ink;
        bool inLine = false;
        for (int y = 2; y < shot.height() - 2; ++y) {
            // Column 2 lies inside the outline and must be free of text, since the rest of the row
            // is compared with it.
            const QRgb background = shot.pixel(2, y);
            bool rowInked = false;
            for (int x = 2; x < shot.width() - 2; ++x) {
                const double c = PixelMeasure::contrast(shot.pixel(x, y), background);
                // Keeps the strongest contrast found, so the softened edges of the letters do not
                // pull the result down.
                ink.contrast = qMax(ink.contrast, c);
                // Pixels this close to the background, such as the faintest letter edges, are not
                // counted as text.
                if (c > 1.5) {
                    ink.bounds |= QRect(x, y, 1, 1);
                    rowInked = true;
                }
            }
            // A line begins where an inked row follows a blank one, so lines that touch would
            // count as one.
            ink.lines += rowInked && !inLine ? 1 : 0;
            inLine = rowInked;
        }
        return ink;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_dir.path()));
    }
    // Dropped after each row so that the next theme is applied to a newly made notice.
    void cleanup() { FancyMessageBox::UnInstance(); }
    void cleanupTestCase()
    {
        ZorvikTest::dropShippedSkin();
        CMainIni::setProgramDirOverride({});
    }

    void longNoticeWrapsInsideTheScreen_data() { ZorvikTest::addThemeRows(); }
    void longNoticeWrapsInsideTheScreen()
    {
        QFETCH(QString, theme);
        // An empty result means the skin was not applied, and the row stops here.
        QVERIFY(!ZorvikTest::applyShippedSkin(m_dir.path(), theme, 0).isEmpty());
        QScreen *screen = QGuiApplication::primaryScreen();
        const QRect available = screen->availableGeometry();
        QWidget mainWindow;
        mainWindow.setObjectName(QStringLiteral("MainWindow"));
        mainWindow.setGeometry(available.adjusted(40, 40, -40, -40));
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        mainWindow.activateWindow();

        const QString text = QStringLiteral(
            "The map file /opt/zorvik/data/users/admin/emap/map.xml could not be read (damaged, too large or "
            "nested too deep); a copy is kept as /opt/zorvik/data/users/admin/emap/map.xml.damaged-20261214-223000. "
            "The maps stay empty and unchanged until the file is put right.");
        FancyMessageBox::showMessage(text);
        FancyMessageBox *notice = FancyMessageBox::Instance();
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        // Held fully shown while it is looked at.
        auto *fade = notice->findChild<QPropertyAnimation *>();
        QVERIFY(fade);
        // Paused before the time is set, because the wait below runs the event loop for up to five
        // seconds and a running fade would go on and hide the notice.
        fade->pause();
        fade->setCurrentTime(1500);
        QCOMPARE(notice->opacity(), 1.0);
        const QRect on = notice->frameGeometry();
        QVERIFY2(available.contains(on), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                        .arg(on.x()).arg(on.y()).arg(on.width()).arg(on.height())
                                                        .arg(available.width()).arg(available.height())));

        // What the screen shows there, once the window system drew it.
        Ink ink;
        QImage shot;
        // Each try grabs the screen again, and the last part of the comma expression decides. When
        // the wait succeeds, shot and ink therefore belong to the same picture, which the checks
        // below depend on.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = screen->grabWindow(0, on.x(), on.y(), on.width(), on.height()).toImage(),
             ink = inkIn(shot), ink.lines >= 2),
            5000);
        // Pictures are saved on request, before the remaining checks, so a theme that fails those
        // still leaves its pictures.
        if (!qEnvironmentVariableIsEmpty("ZORVIK_LOOK_SHOTS")) {
            const QString folder = qEnvironmentVariable("ZORVIK_LOOK_SHOTS");
            shot.save(folder + "/fancynotice-" + theme + ".png");
            screen->grabWindow(0).save(folder + "/fancynotice-screen-" + theme + ".png");
        }
        // Every line whole inside the notice, readable.
        const QRect clear = shot.rect().adjusted(4, 4, -4, -4);
        // inkIn looks from 2 pixels inside the edge while text is allowed from 4, so letters
        // running into the margin are found and not overlooked.
        QVERIFY2(clear.contains(ink.bounds), qPrintable(QStringLiteral("text at %1,%2 %3x%4 in %5x%6")
                                                            .arg(ink.bounds.x()).arg(ink.bounds.y())
                                                            .arg(ink.bounds.width()).arg(ink.bounds.height())
                                                            .arg(shot.width()).arg(shot.height())));
        QVERIFY2(ink.contrast >= 3.0, qPrintable(QString::number(ink.contrast)));
    }
};

ZORVIK_XTEST(tst_FancyMessageBoxLook)

} // namespace tst_fancymessageboxlook_cpp
#include "tst_fancymessageboxlook.moc"
