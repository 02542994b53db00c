// Zorvik: start-up, the event loop and the shutdown in their fixed order.
#include "core/autocapture.h"
#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/localtext.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/platform/crashhandler.h"
#include "core/platform/fontalias.h"
#include "core/shutdownsignals.h"
#include "core/singleinstance.h"
#include "core/startup.h"
#include "core/startupprobe.h"
#include "core/testplan.h"
#include "core/testseam.h"
#include "devices/cdevicetree.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "devices/wizard/cwizarddlg.h"
#include "shell/clogindlg.h"
#include "shell/cmessagebox.h"
#include "shell/cstylemanager.h"
#include "shell/czorvikmainwidget.h"
#include "shell/fancymessagebox.h"
#include "shell/startupnotices.h"
#include "debuglog.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSplashScreen>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QTimer>
#include <QTranslator>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
constexpr int kRestartExitCode = 799;

// The logged-in user's folder, as the gateway names the user.
QString currentUserDir()
{
    Kestrin_UserInfo user;
    std::memset(&user, 0, sizeof user);
    CGlobalLogic::Instance()->getCurrentUser(&user);
    return CMainIni::userDir(LocalText::readField(user.name));
}

void showSplashMessage(QSplashScreen &splash, const QString &text)
{
    splash.show();
    splash.showMessage(text, Qt::AlignLeft | Qt::AlignBottom, Qt::white);
}

void savePreview()
{
    const QString userDir = currentUserDir();
    if (CIniFile(userDir + QLatin1String("/config.ini")).boolValue(QStringLiteral("Monitor/ResumePreview"), false))
        save_resume_preview(userDir);
}

// The shutdown after the windows are gone, in its fixed order; the normal
// end and the end without a windowing system share it.
void shutDown(bool loggedIn)
{
    CModelManager::Instance()->StopJudgeDeviceStatusThread();
    // The status job calls the gateway: it must have ended before the gateway goes.
    CModelManager::Instance()->WaitJudgeDeviceStatusThread();
    if (loggedIn)
        savePreview();
    CAutoCapture::UnInstance();
    // Threads that call the gateway end before it goes: a late update check
    // would bring it back, a running LAN search would emit from it.
    CAppVersionInfo::StopUpdateCheck();
    if (CFuncWidgetManager *pages = CFuncWidgetManager::existing()) {
        pages->stopSearchThread();
        // The pages' own workers (the record plan's status poller among
        // them) end with the pages, before the gateway and the application.
        pages->releasePages();
    }
    CGlobalLogic::Uninstance();
    qCDebug(lcCore) << "CMainIni::saveData before";
    CMainIni::saveData();
}
// "import-devices <file>": the device manager imports the file, and says on
// standard error how many devices are in, from the first on, each time the
// count moves ("importing: <count>").
void importForTest(const QString &path, CZorvikMainWidget *mainWidget)
{
    mainWidget->onSelectedFuction(Widget_DeviceManager);
    auto *page =
        qobject_cast<CDeviceManagerWidget *>(CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceManager));
    auto *progress = page ? page->findChild<QProgressBar *>(QStringLiteral("importProgress")) : nullptr;
    if (!progress) {
        qWarning("Zorvik: no import on the device manager page");
        return;
    }
    QObject::connect(progress, &QProgressBar::valueChanged, page, [](int value) {
        if (value <= 0)
            return;
        std::fprintf(stderr, "importing: %d\n", value);
        std::fflush(stderr);
    });
    TestSeam::queueFileChoices({path});
    page->onImportDevice();
}

// A test plan's step (ZORVIK_TEST_EXIT_PLAN only): ask what the operator's
// click would ask, once the device list is in.  "ask-remove-devices": the
// device manager removes every added device; "ask-remove-device": the device
// tree of the first live page removes the first device; "report-online": the
// device manager is shown and each change of its counts is printed on
// standard error ("device manager: all <n>, online <n>").  An import
// ("import-devices <file>") starts at once.
void runTestStep(const QByteArray &step, CZorvikMainWidget *mainWidget)
{
    constexpr int kListPollMs = 20;
    const QByteArray importStep = "import-devices ";
    if (step.startsWith(importStep)) {
        importForTest(QString::fromLocal8Bit(step.mid(importStep.size())), mainWidget);
        return;
    }
    const QStandardItemModel *added = CModelManager::Instance()->getModel(ModelType_DeviceListAdded);
    if (!added || added->rowCount() == 0) {
        QTimer::singleShot(kListPollMs, mainWidget, [step, mainWidget] { runTestStep(step, mainWidget); });
        return;
    }
    CFuncWidgetManager *pages = CFuncWidgetManager::Instance();
    if (step == "ask-remove-devices") {
        mainWidget->onSelectedFuction(Widget_DeviceManager);
        if (auto *page = qobject_cast<CDeviceManagerWidget *>(pages->getFuncWidget(Widget_DeviceManager))) {
            page->onSelectAllExistDevices(Qt::Checked);
            page->onRemoveDevice();
        }
    } else if (step == "ask-remove-device") {
        mainWidget->onSelectedFuction(Widget_Monitor1);
        const QWidget *page = pages->getFuncWidget(Widget_Monitor1);
        if (auto *tree = page ? page->findChild<CDeviceTree *>() : nullptr)
            tree->removeDevice(long(added->item(0, 0)->data(NIDRole).toLongLong()));
    } else if (step == "report-online") {
        mainWidget->onSelectedFuction(Widget_DeviceManager);
        QWidget *page = pages->getFuncWidget(Widget_DeviceManager);
        const QLabel *all = page ? page->findChild<QLabel *>(QStringLiteral("labelAllDevicesNum")) : nullptr;
        const QLabel *online = page ? page->findChild<QLabel *>(QStringLiteral("labelOnlineNum")) : nullptr;
        if (!all || !online) {
            qWarning("Zorvik: the device manager has no counts to report");
            return;
        }
        auto *poll = new QTimer(page);
        auto last = std::make_shared<QString>();
        QObject::connect(poll, &QTimer::timeout, page, [all, online, last] {
            const QString now = QStringLiteral("device manager: all %1, online %2").arg(all->text(), online->text());
            if (now == *last)
                return;
            *last = now;
            std::fprintf(stderr, "%s\n", qPrintable(now));
            std::fflush(stderr);
        });
        poll->start(kListPollMs);
    } else {
        qWarning("Zorvik: unknown test step %s", step.constData());
    }
}
} // namespace

int main(int argc, char *argv[])
{
    // A restarted instance inherits the standard streams of the one before;
    // when those were pipes that are closed by now, a debug line must not
    // kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    PlatformFonts::installFontAliases();
    QApplication app(argc, argv);
    // First: from here on a crash on any thread writes a dump and starts the
    // crash reporter.
    NSDumpFile::InstallForProgram();
    // SIGTERM, SIGHUP and SIGINT end the event loops; the shutdown below runs.
    ShutdownSignals::install();

    // Settings and names.  The first CMainIni getter loads the program file.
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString programPath = QCoreApplication::applicationFilePath();
    QCoreApplication::setApplicationName(Startup::applicationNameFromPath(programPath));
    const QString appName = QCoreApplication::applicationName();
    // The guard comes before the first settings read: a start that finds the
    // program running changes no file of it (the settings read keeps a
    // damaged config.ini aside, and the running program's notice is its own).
    CSingleInstanceGuard guard(appName);
    const bool firstInstance = guard.acquire();
    if (!firstInstance)
        CMainIni::leaveFilesAlone();
    const QString language = CMainIni::currentLanguage();

    // A missing translation file leaves that translator empty.
    QTranslator translator;
    QTranslator qtTranslator;
    (void)translator.load(appDir + QLatin1String("/translations/") + language + QLatin1String(".qm"));
    QCoreApplication::installTranslator(&translator);
    (void)qtTranslator.load(appDir + QLatin1String("/translations/") + language + QLatin1String("_Qt.qm"));
    QCoreApplication::installTranslator(&qtTranslator);

    CGlobalData::Instance()->SetSoundPath(Startup::soundFolder(appDir, language));
    QCoreApplication::addLibraryPath(appDir + QLatin1String("/plugins"));

    CStyleManager::loadStyles();
    QApplication::setWindowIcon(QIcon(QPixmap(CStyleManager::picturePath(QStringLiteral("/icons/zorvik.png")))));
    app.setStyleSheet(CStyleManager::applicationStyleSheet());
    {
        QFont font = QApplication::font();
        if (CMainIni::currentGUIFontSize() > 0)
            font.setPointSize(CMainIni::currentGUIFontSize());
        font.setFamily(CMainIni::currentGUIFont());
        QApplication::setFont(font);
    }

    if (!firstInstance) {
        CMessageBox::information(nullptr, QString(),
                                 QStringLiteral("%1 %2").arg(appName, QCoreApplication::translate("main", "is running")),
                                 QCoreApplication::translate("main", "OK"));
        return 0;
    }

    // Library threads raise notices from the start; the notice itself is
    // made here, on the GUI thread.
    FancyMessageBox::Instance();
    // So is the log writer: the library posts its login row from its own
    // thread as soon as a login succeeds.  Until then the writer has no user
    // and keeps rows queued; it opens the user's logs.db once one is known.
    CSqlLogManager::Instance();
    CModelManager::Instance();

    int exitCode = 0;
    bool loggedIn = false;
    {
        CLoginDlg login;
        if (CMainIni::isAutoLogin())
            loggedIn = login.onAccept();
        // Asked to end meanwhile: no dialog waits for a login that never comes.
        if (!loggedIn && ShutdownSignals::received() == 0)
            loggedIn = login.exec() == QDialog::Accepted;
    }

    if (loggedIn) {
        CStartupProbe::startFromEnvironment();
        QApplication::setQuitOnLastWindowClosed(true);

        QPixmap splashPicture(CStyleManager::picturePath(QStringLiteral("/logos/logo.png")));
        std::unique_ptr<QSplashScreen> splash;
        if (!splashPicture.isNull()) {
            splash = std::make_unique<QSplashScreen>(splashPicture);
            showSplashMessage(*splash, QCoreApplication::translate("main", "Loading"));
        }

        CFuncWidgetManager *pages = CFuncWidgetManager::Instance();
        QObject::connect(pages, &CFuncWidgetManager::closeAllWidget, &app, &QApplication::closeAllWindows);

        const bool hasFrame = CMainIni::isHasFrame();
        CZorvikMainWidget mainWidget(nullptr, hasFrame ? Qt::WindowFlags() : Qt::WindowFlags(Qt::FramelessWindowHint),
                                     Zorvik_MainWidgetType_Main);
        CGlobalLogic::Instance()->updateDeviceList();
        CGlobalLogic::Instance()->updateViewProjectList();
        mainWidget.setWindowTitle(appName);

        const QScreen *screen = mainWidget.screen() ? mainWidget.screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
        const Startup::WindowPlacement placement =
            Startup::placeMainWindow(CMainIni::lastSize(), CMainIni::minimizeSize(), available.size());
        mainWidget.setMinimumSize(placement.minimum);
        mainWidget.setMaximumSize(placement.maximum);
        mainWidget.setGeometry(placement.geometry);
        mainWidget.showWndStatus(CMainIni::windowStatus());
        if (splash)
            splash->finish(&mainWidget);
        // What the start has to tell (damaged local data set aside) is shown
        // over the window now that it is up, and stays until acknowledged.
        StartupNotices::showOver(&mainWidget);

        CModelManager::Instance()->StartJudgeDeviceStatusThread();
        QObject::connect(pages, &CFuncWidgetManager::activated, &mainWidget, &CZorvikMainWidget::OnSystemTrayClicked);

        const QString userDir = currentUserDir();
        {
            const CIniFile userIni(userDir + QLatin1String("/config.ini"));
            if (userIni.boolValue(QStringLiteral("Monitor/ResumePreview"), false)) {
                CGlobalData::Instance()->SetResumePreviewState(true);
                parse_resume_preview(userDir, &mainWidget);
            }
            const CIniFile programIni(CMainIni::programIniPath());
            if (programIni.boolValue(QStringLiteral("Gui/AutoStartTour"), false))
                parse_preview_start_tour(&mainWidget);
            CGlobalLogic::Instance()->enableAutoModDeviceIP(userIni.boolValue(QStringLiteral("System/automodifyip"), false));
        }

        {
            // The first-run wizard, for local accounts only; it lives with the main window.
            Kestrin_UserInfo user;
            std::memset(&user, 0, sizeof user);
            CGlobalLogic::Instance()->getCurrentUser(&user);
            CWizardDlg::offerAtStartup(&mainWidget, user.accountType);
        }

        CAutoCapture::Instance()->onAutoCapture(CMainIni::isAutoCapture(), CMainIni::GetAutoCaptureTime());

        // The windowing system ends the process by itself when its
        // connection breaks: what must be kept is kept at that exit.  The
        // shutdown runs before the static objects made before it is armed
        // are destroyed, and after those made later: the database
        // registry, which the log writer's thread may only now be opening
        // its database with, is made here first.
        (void)QSqlDatabase::connectionNames();
        ShutdownSignals::setEmergencyShutdown([] {
            qWarning("Zorvik: ending without the windowing system; the log, the preview and the settings are saved");
            // What must be kept goes first: the pages may not end well
            // without their display.  The writer stores every queued row.
            CZorvikMainWidget::writeLogoutRow();
            CSqlLogManager::Uninstance();
            savePreview();
            CMainIni::saveData();
            shutDown(true);
            CSqlLogManager::Uninstance();
        });

        TestSeam::writeTestLogRows();
        int plannedExit = 0;
        QByteArray plannedStep;
        if (TestSeam::takePlanStep(plannedExit, plannedStep))
            QTimer::singleShot(0, &app, [plannedExit] { QCoreApplication::exit(plannedExit); });
        else if (!plannedStep.isEmpty())
            QTimer::singleShot(0, &mainWidget, [plannedStep, &mainWidget] { runTestStep(plannedStep, &mainWidget); });

        // A signal taken by an earlier (modal) loop already asked to end.
        if (ShutdownSignals::received() == 0)
            exitCode = QApplication::exec();
        // Asked to end by a signal, the operator's session ends as a
        // confirmed close would end it.
        if (ShutdownSignals::received() != 0)
            CZorvikMainWidget::writeLogoutRow();
        ShutdownSignals::disarm();
    }

    // Shutdown (the main window and the first splash are gone by now).
    QPixmap logoutPicture(CStyleManager::picturePath(QStringLiteral("/logos/logoout.png")));
    std::unique_ptr<QSplashScreen> logoutSplash;
    if (!logoutPicture.isNull()) {
        logoutSplash = std::make_unique<QSplashScreen>(logoutPicture);
        showSplashMessage(*logoutSplash, QCoreApplication::translate("main", "Logouting"));
    }

    shutDown(loggedIn);
    qCDebug(lcCore) << "CFuncWidgetManager::UnInstance before";
    CFuncWidgetManager::Uninstance();
    qCDebug(lcCore) << "CModelManager::UnInstance before";
    // Asked to end by a signal, the program must go promptly.  By now every
    // store is on disk and closed (the library wrote the device list and its
    // ids when it ended, the settings are saved, the log writer has stored
    // its rows and ended) and the status thread has ended: the device models
    // hold nothing more than memory.  With a large installation they hold
    // millions of items, and freeing them one by one would take seconds; the
    // process gives their memory back as a whole when it ends.  They stay
    // reachable through the manager.  Any other end frees them as usual.
    if (ShutdownSignals::received() == 0)
        CModelManager::Uninstance();
    qCDebug(lcCore) << "CModelManager::UnInstance after";
    // The gateway ended the log writer, which writes every queued row before
    // it ends; a row written during the teardown after that made a new writer,
    // which must not be cut off at exit either.
    CSqlLogManager::Uninstance();
    if (logoutSplash)
        logoutSplash->finish(nullptr);

    if (exitCode == kRestartExitCode) {
        // Give the guard up first so the new process is not turned away.
        guard.release();
        QProcess::startDetached(programPath, {});
    }
    return 0;
}
