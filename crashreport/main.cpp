// Crashvane: the crash reporter.  The client's crash handler starts it with
// seven arguments; it shows the report and may start the client again.
#include "crashreporttext.h"
#include "crashvane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSaveFile>
#include <QIcon>
#include <QTimer>
#include <QTranslator>

namespace {
// Test-only seams, set by the test harness through the environment:
// ZORVIK_TEST_CRASHVANE_GRAB=<png> saves the shown window as a picture,
// ZORVIK_TEST_CRASHVANE_CLICK=restart|cancel then presses that button.
void runTestSeams(Crashvane &window)
{
    const QString grabPath = qEnvironmentVariable("ZORVIK_TEST_CRASHVANE_GRAB");
    const QString click = qEnvironmentVariable("ZORVIK_TEST_CRASHVANE_CLICK");
    if (grabPath.isEmpty() && click.isEmpty())
        return;
    QTimer::singleShot(0, &window, [&window, grabPath, click] {
        if (!grabPath.isEmpty()) {
            // Whole or not at all: a test may be waiting for the file.
            QSaveFile file(grabPath);
            if (file.open(QIODevice::WriteOnly) && window.grab().save(&file, "PNG"))
                file.commit();
        }
        const QString buttonName = click == QLatin1String("restart") ? QStringLiteral("pushButtonRestartApp")
                                   : click == QLatin1String("cancel") ? QStringLiteral("pushButtonCancel")
                                                                      : QString();
        if (auto *button = window.findChild<QAbstractButton *>(buttonName))
            button->click();
    });
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Resources/bug.png")));

    // The reporter lives in the client's folder and shares its settings file.
    const QString programDir = QCoreApplication::applicationDirPath();
    QTranslator translator;
    if (translator.load(CrashReport::translationFile(programDir, CrashReport::readLanguage(programDir))))
        QCoreApplication::installTranslator(&translator);

    Crashvane window;
    const QStringList arguments = QCoreApplication::arguments();
    // With fewer arguments than the client passes the window still shows
    // what it was given; without a window the program would never end.
    window.setReportInfo(arguments.value(CrashReport::ArgProgramPath), CrashReport::buildReportText(arguments));
    window.show();
    runTestSeams(window);
    return QApplication::exec();
}
