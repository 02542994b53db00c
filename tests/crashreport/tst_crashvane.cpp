/*
 * Checks the crash reporter on three levels: the text and settings functions against literal
 * results, the window through simulated clicks and keys, and the built program as a process of its
 * own. arguments() supplies the same sample command line to all three. In the window tests a
 * callback takes the place of starting the application and a signal delivers the finished report,
 * so both can be noted in one list and their order compared.
 */
#include "testregistry.h"

#include "crashreporttext.h"
#include "crashvane.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace tst_crashvane_cpp {

namespace {
// Both banners are written out here rather than taken from the tested code, so a change there
// makes the comparisons fail instead of being followed silently.
const QString kVersionBanner =
    QStringLiteral("App Version Info  ******************************************");
const QString kExceptionBanner =
    QStringLiteral("Exception Info  ********************************************");

QStringList arguments(int count)
{
    // Element 0 is the program's own path, as in argv, which is why one more than `count` is
    // returned: 0 gives the path alone, 7 gives all eight elements.
    const QStringList all{"/opt/zorvik/Zorvik", "/opt/zorvik/Zorvik", "Zorvik", "20", "V1.20.1.0.7",
                          "7", "20261212", "Exception Code:0xb\nException Address:0x4011\nParam:0x0"};
    return all.mid(0, count + 1);
}
} // namespace

class tst_Crashvane : public QObject
{
    Q_OBJECT

    template <typename T>
    static T *child(Crashvane &w, const char *name)
    {
        T *found = w.findChild<T *>(QLatin1String(name));
        // The warning names the widget, because a caller that uses the result at once would give
        // no hint which one was not found.
        if (!found)
            qWarning("no child %s", name);
        return found;
    }

private slots:
    void bannersHaveTheirWidth()
    {
        // Guards the copies above: a star lost in this file shows up here and not as a puzzling
        // difference in the report text.
        QCOMPARE(kVersionBanner.count('*'), 42);
        QCOMPARE(kExceptionBanner.count('*'), 44);
    }

    void reportText_data()
    {
        // "given" counts the arguments after the program's own path. With 3 these are the path,
        // the name and 20, and the expected text has only the path and 20, since the name is left
        // out.
        QTest::addColumn<int>("given");
        QTest::addColumn<QString>("text");
        const QString v = kVersionBanner + "\n";
        // The leading newline makes the blank line before the second banner, which is expected
        // even when no argument was given.
        const QString e = "\n" + kExceptionBanner + "\n";
        const QString head = v + "/opt/zorvik/Zorvik\n20\nV1.20.1.0.7\n";
        QTest::newRow("7") << 7
                           << head + "7\n20261212\n" + e
                                  + "Exception Code:0xb\nException Address:0x4011\nParam:0x0\n";
        QTest::newRow("6") << 6 << head + "7\n20261212\n" + e;
        QTest::newRow("5") << 5 << head + "7\n" + e;
        QTest::newRow("4") << 4 << head + e;
        // Fewer than the client ever passes: what there is still shows.
        QTest::newRow("3") << 3 << v + "/opt/zorvik/Zorvik\n20\n" + e;
        QTest::newRow("1") << 1 << v + "/opt/zorvik/Zorvik\n" + e;
        QTest::newRow("none") << 0 << v + e;
    }
    void reportText()
    {
        QFETCH(int, given);
        QFETCH(QString, text);
        QCOMPARE(CrashReport::buildReportText(arguments(given)), text);
    }

    void reportTextLineCountAndEmptyCrashText()
    {
        QStringList args = arguments(7);
        args[7] = QString();
        const QString text = CrashReport::buildReportText(args);
        // banner, path, 20, version, build, date, empty, banner, crash text
        QCOMPARE(text.count('\n'), 9);
        // One newline ends the banner and one ends the empty crash text. An empty seventh argument
        // thus still takes a line, whereas a missing one, as in row "6", takes none.
        QVERIFY(text.endsWith(kExceptionBanner + "\n\n"));
        // The path ends in "Zorvik", so the name on the following line would produce exactly this
        // pair.
        QVERIFY(!text.contains("Zorvik\nZorvik")); // the application name never shows
    }

    void language_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("language");
        // The rows spell group and key in different cases; the lookup has to find them all the
        // same.
        QTest::newRow("as the client writes it") << QByteArray("[Local]\nlanguage=Chinese\n") << "Chinese";
        QTest::newRow("as written here") << QByteArray("[Local]\nLanguage=English\n") << "English";
        QTest::newRow("group in other case") << QByteArray("[LOCAL]\nLANGUAGE=Russian\n") << "Russian";
        QTest::newRow("no key") << QByteArray("[GUI]\ntheme=default\n") << "";
        QTest::newRow("no file") << QByteArray() << "";
    }
    void language()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, language);
        QTemporaryDir dir;
        // Empty data stands for a missing file: nothing is written and the folder stays empty.
        if (!ini.isEmpty()) {
            QFile f(dir.path() + "/config.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        QCOMPARE(CrashReport::readLanguage(dir.path()), language);
        // The path is put together without looking for the file, as this folder holds no
        // translations. With no language the name is just ".qm".
        QCOMPARE(CrashReport::translationFile(dir.path(), language),
                 dir.path() + "/translations/Crashvane/" + language + ".qm");
    }

    void windowAsBuilt()
    {
        Crashvane w;
        QCOMPARE(w.objectName(), QStringLiteral("CrashvaneClass"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Crashvane"));
        QVERIFY(!(w.windowFlags() & Qt::WindowContextHelpButtonHint));
        auto *cry = child<QLabel>(w, "labelCry");
        QVERIFY(cry);
        QCOMPARE(cry->size(), QSize(40, 40));
        QVERIFY(!cry->pixmap().isNull()); // the picture replaced "Crashed"
        QCOMPARE(child<QLabel>(w, "labelTip")->text(), QStringLiteral("I'm very sorry,the app has a fatal error."));
        QCOMPARE(child<QPushButton>(w, "pushButtonRestartApp")->text(), QStringLiteral("Restart The App"));
        QCOMPARE(child<QPushButton>(w, "pushButtonCancel")->text(), QStringLiteral("Cancel"));
        QVERIFY(child<QTextEdit>(w, "textEditErrorCode")->isReadOnly());
        QVERIFY(!child<QCheckBox>(w, "checkBoxSendReport")->isChecked());

        w.setReportInfo("/opt/zorvik/Zorvik", CrashReport::buildReportText(arguments(7)));
        // Reading the field back compares the newlines too, including the one at the end of the
        // report.
        QCOMPARE(child<QTextEdit>(w, "textEditErrorCode")->toPlainText(),
                 CrashReport::buildReportText(arguments(7)));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // isHidden() is about the field itself, so a parent that is not yet shown could not make
        // this check pass.
        QVERIFY(child<QTextEdit>(w, "textEditDescription")->isHidden());
        // The picture is painted: the label is not a plain background.
        const QImage painted = cry->grab().toImage();
        // Every second pixel in both directions is enough: a 40 by 40 grab gives 20 times 20, or
        // 400 samples.
        QSet<QRgb> colours;
        for (int y = 0; y < painted.height(); y += 2)
            for (int x = 0; x < painted.width(); x += 2)
                colours.insert(painted.pixel(x, y));
        QVERIFY(colours.size() > 5);
    }

    void descriptionFollowsTheCheckBox()
    {
        Crashvane w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *box = child<QCheckBox>(w, "checkBoxSendReport");
        auto *description = child<QTextEdit>(w, "textEditDescription");
        // A check box reacts only on its indicator and text, so the click goes near the left edge;
        // the middle of a wide box could miss both.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(box->isChecked());
        QVERIFY(description->isVisible());
        QTest::keyClicks(description, "clicked play");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(!description->isVisible());
        QCOMPARE(description->toPlainText(), QStringLiteral("clicked play")); // kept
    }

    void closing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("sendReport");
        QTest::addColumn<QStringList>("events"); // what happened, in order
        QTest::newRow("cancel") << "pushButtonCancel" << false << QStringList{};
        QTest::newRow("cancel with report") << "pushButtonCancel" << true
                                            << QStringList{"report"};
        QTest::newRow("restart") << "pushButtonRestartApp" << false << QStringList{"start /opt/zorvik/Zorvik"};
        QTest::newRow("restart with report") << "pushButtonRestartApp" << true
                                             << QStringList{"start /opt/zorvik/Zorvik", "report"};
    }
    void closing()
    {
        QFETCH(QString, button);
        QFETCH(bool, sendReport);
        QFETCH(QStringList, events);
        Crashvane w;
        const QString report = CrashReport::buildReportText(arguments(7));
        w.setReportInfo("/opt/zorvik/Zorvik", report);
        QStringList happened;
        QString written;
        // Takes the place of the real start. It notes the path it is handed and returns true, so
        // the window sees a start that succeeded.
        w.setStarter([&happened](const QString &program) {
            happened << "start " + program;
            return true;
        });
        connect(&w, &Crashvane::sig_reportWritten, this, [&](const QString &text) {
            happened << "report";
            written = text;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (sendReport) {
            // Ticking the box comes first because it brings up the description field that receives
            // the keys.
            child<QCheckBox>(w, "checkBoxSendReport")->setChecked(true);
            QTest::keyClicks(child<QTextEdit>(w, "textEditDescription"), "opened a map");
        }
        QTest::mouseClick(child<QPushButton>(w, button.toLatin1().constData()), Qt::LeftButton);
        // Comparing the whole list checks the order, start before report, and also that nothing
        // else happened.
        QCOMPARE(happened, events);
        QVERIFY(!w.isVisible());
        // The report already ends in a newline, so the one added here leaves a blank line before
        // the description.
        if (sendReport)
            QCOMPARE(written, report + "\nopened a map");
    }

    void closingByTheFrameWritesNothing()
    {
        Crashvane w;
        int reports = 0;
        connect(&w, &Crashvane::sig_reportWritten, this, [&reports] { ++reports; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The box is ticked so that the test shows the tick alone does not cause a report; one of
        // the two buttons has to be pressed.
        child<QCheckBox>(w, "checkBoxSendReport")->setChecked(true);
        // The qualified name picks the base class's close(), whatever Crashvane itself declares
        // under that name.
        w.QDialog::close();
        QVERIFY(!w.isVisible());
        QCOMPARE(reports, 0);
    }

    // The real program: whatever it is given, it shows its window and ends
    // when the window closes.
    void programShowsAndEnds_data()
    {
        QTest::addColumn<int>("given");
        QTest::newRow("none") << 0;
        QTest::newRow("three") << 3;
        QTest::newRow("seven") << 7;
    }
    void programShowsAndEnds()
    {
        QFETCH(int, given);
        QTemporaryDir dir;
        const QString grab = dir.path() + "/window.png";
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program build and draw its window without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZORVIK_TEST_CRASHVANE_GRAB", grab);
        env.insert("ZORVIK_TEST_CRASHVANE_CLICK", "cancel");
        program.setProcessEnvironment(env);
        // mid(1) drops the program's own path, since QProcess supplies that itself; with 0 given
        // the list is empty.
        program.start(QCoreApplication::applicationDirPath() + "/Crashvane", arguments(given).mid(1));
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // A file that was not written or cannot be read loads as a null image, so this also proves
        // that the window was grabbed.
        const QImage window(grab);
        QVERIFY(!window.isNull());
        QVERIFY(window.width() >= 300);
    }

    void restartWithoutPathStartsNothing()
    {
        Crashvane w;
        int starts = 0;
        // Counts the call and returns true, as the count is above 0 after the increment.
        w.setStarter([&starts](const QString &) { return ++starts > 0; });
        w.show();
        // setReportInfo() was not called, so there is no path to start; the button must still
        // close the window.
        QTest::mouseClick(child<QPushButton>(w, "pushButtonRestartApp"), Qt::LeftButton);
        QCOMPARE(starts, 0);
        QVERIFY(!w.isVisible());
    }
};

ZORVIK_TEST(tst_Crashvane)

} // namespace tst_crashvane_cpp
#include "tst_crashvane.moc"
