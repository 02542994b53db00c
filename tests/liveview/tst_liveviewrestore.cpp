// The live view carried from one run to the next through preview.xml, with
// the real main window: the login that follows opens the saved live page at
// its split, the panes play again once the recorder connects, closing the
// main window writes them back; a damaged file restores nothing.  And the
// start-up tour, run by the first live page.
#include "simworld.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "core/userpath.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "liveview/crealplaywidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "shell/cstylemanager.h"
#include "shell/czorvikmainwidget.h"
#include "shell/fancymessagebox.h"
#include "shell/maintabbar.h"

#include <QFile>
#include <QTest>
#include <QXmlStreamReader>
#include <cstring>
#include <memory>

namespace tst_liveviewrestore_cpp {

namespace {

constexpr int kWaitMs = 20000;
constexpr const char *kRecorder = "10.5.0.1";

KestrinSimWindowInfo windowInfo(int wnd)
{
    KestrinSimWindowInfo info{};
    KestrinSim_GetWindowInfo(wnd, &info);
    return info;
}

bool loggedIn(long device)
{
    Kestrin_DeviceInfo info{};
    return CGlobalLogic::Instance()->getDeviceInfo(device, &info) > 0 && info.loginHandle > 0;
}

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The Monitor elements of a page of preview.xml as "window:channel:stream".
QStringList savedWindows(const QString &path, int pageNo, int *wndCount)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable")};
    QXmlStreamReader xml(&file);
    QStringList windows;
    bool onPage = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            onPage = a.value("PageNo").toInt() == pageNo;
            if (onPage)
                *wndCount = a.value("WndCount").toInt();
        } else if (xml.name() == QLatin1String("Monitor") && onPage) {
            windows << QStringLiteral("%1:%2:%3")
                           .arg(a.value("WndNo").toString(), a.value("Channel").toString(), a.value("Stream").toString());
        }
    }
    if (xml.hasError())
        return {QStringLiteral("unreadable")};
    return windows;
}

} // namespace

class tst_LiveViewRestore : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    long m_recorder = 0;

    static QString userDir()
    {
        return UserPath::userFolder(CMainIni::programDir(), QStringLiteral("admin"));
    }
    static CRealPlayWidget *livePage(int pageNo)
    {
        return qobject_cast<CRealPlayWidget *>(
            CFuncWidgetManager::Instance()->existingFuncWidget(Widget_Monitor1 + pageNo));
    }
    // What start-up does after the login when the user resumes the preview.
    static void resumeAtStartUp(CZorvikMainWidget *window)
    {
        if (CIniFile(userDir() + "/config.ini").boolValue(QStringLiteral("Monitor/ResumePreview"), false)) {
            CGlobalData::Instance()->SetResumePreviewState(true);
            parse_resume_preview(userDir(), window);
        }
    }

private slots:
    void init()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::clearQueues();
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + "/skin", m_world.path() + "/skin"));
        CStyleManager::resetForTest();
        CStyleManager::loadStyles();
        KestrinSim_ClearDevices();
        QCOMPARE(KestrinSim_AddDevices("[device]\nname = Rec\naddress = 10.5.0.1\ntype = DVR\nanalog = 8\n"), 1);
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        m_recorder = ZorvikTest::SimWorld::addDevice(0, kRecorder);
        QVERIFY(m_recorder > 0);
        QTRY_VERIFY_WITH_TIMEOUT(loggedIn(m_recorder), kWaitMs);
        CIniFile(userDir() + "/config.ini").setValue(QStringLiteral("Monitor/ResumePreview"), true);
    }

    void cleanup()
    {
        for (int w = 0; w < 256; ++w)
            CGlobalLogic::Instance()->stopRealPlayByWnd(w, 0);
        KestrinSim_WaitIdle(kWaitMs);
        if (CGlobalLogic::Instance()->isTouring())
            CGlobalLogic::Instance()->stopTour();
        CFuncWidgetManager::Uninstance();
        CModelManager::Uninstance();
        CGlobalData *data = CGlobalData::Instance();
        data->SetResumePreviewState(false);
        int window = 0;
        int stream = 0;
        for (const REAL_PLAY_INFO &waiting : data->NeedResumePreviewList())
            data->NeedResumePreview(waiting.lDeviceID, waiting.nChannel, &window, &stream, nullptr, nullptr);
        for (int page = 0; page < CGlobalData::kLivePages; ++page) {
            data->SetRealWidgetShowed(page, false);
            data->SetRealWidgetPlayWndCount(page, 0);
        }
        m_world.tearDown();
        CStyleManager::resetForTest();
        TestSeam::clearQueues();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void nextLoginResumesTheSavedPanes()
    {
        // The recorder is out of reach when the program comes up.
        QCOMPARE(KestrinSim_CutConnection(kRecorder, ZorvikTest::SimWorld::kPort), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!loggedIn(m_recorder), kWaitMs);
        QVERIFY(writeFile(userDir() + "/preview.xml",
                          QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                         "<preview>\n"
                                         "  <page PageNo=\"0\" WndCount=\"9\" Detach=\"0\" Actived=\"0\">\n"
                                         "    <Monitor WndNo=\"0\" DeviceID=\"%1\" Channel=\"0\" Stream=\"0\" "
                                         "Record=\"0\" Audio=\"0\" />\n"
                                         "    <Monitor WndNo=\"5\" DeviceID=\"%1\" Channel=\"3\" Stream=\"1\" "
                                         "Record=\"0\" Audio=\"0\" />\n"
                                         "  </page>\n"
                                         "</preview>\n")
                              .arg(m_recorder)
                              .toUtf8()));

        QCOMPARE(CGlobalLogic::Instance()->userLogin("admin", "", 0, nullptr), 1);
        auto window = std::make_unique<CZorvikMainWidget>(nullptr, Qt::FramelessWindowHint,
                                                          Zorvik_MainWidgetType_Main);
        window->resize(1400, 900);
        window->show();
        resumeAtStartUp(window.get());

        CRealPlayWidget *page = livePage(0);
        QVERIFY(page);
        QCOMPARE(window->currentPage(), page);
        QVERIFY(window->tabBar()->hasTab(Widget_Monitor1));
        QCOMPARE(page->GetRealPreviewWndCount(), 9);
        QVERIFY(!livePage(1));
        QCOMPARE(CGlobalData::Instance()->NeedResumePreviewList().size(), 2);
        QVERIFY(!windowInfo(0).playing);

        // The recorder connects: windows 0 and 5 play their channels again.
        KestrinSim_ClearWindowCalls(-1);
        QCOMPARE(KestrinSim_RestoreConnection(kRecorder, ZorvikTest::SimWorld::kPort), 1);
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(0).playing && windowInfo(5).playing, kWaitMs);
        REAL_PLAY_INFO info;
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(0, info));
        QCOMPARE(info.nChannel, 0);
        QCOMPARE(info.nStream, 0);
        QVERIFY(CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(5, info));
        QCOMPARE(info.nChannel, 3);
        QCOMPARE(info.nStream, 1);
        QVERIFY(CGlobalData::Instance()->NeedResumePreviewList().isEmpty());
        QCOMPARE(page->GetRealPreviewWndCount(), 9);

        // Closing the main window records the page; shutting down saves it.
        QFile::remove(userDir() + "/preview.xml");
        TestSeam::queueQuestionAnswers({0}); // "Do you want to close ...?" Yes
        QVERIFY(window->close());
        if (CIniFile(userDir() + "/config.ini").boolValue(QStringLiteral("Monitor/ResumePreview"), false))
            QVERIFY(save_resume_preview(userDir()));
        int wndCount = 0;
        QCOMPARE(savedWindows(userDir() + "/preview.xml", 0, &wndCount), (QStringList{"0:0:0", "5:3:1"}));
        QCOMPARE(wndCount, 9);
    }

    void damagedFileRestoresNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?>\n<preview><page PageNo=\"0\" WndCount=\"9\">"
                                                 "<Monitor WndNo=\"0\" DeviceID=\"1\" Ch");
        QTest::newRow("no preview element") << QByteArray("<?xml version=\"1.0\"?>\n<view><page PageNo=\"0\" "
                                                          "WndCount=\"9\"/></view>\n");
        QTest::newRow("not XML") << QByteArray("\x00\x01garbage", 9);
    }

    void damagedFileRestoresNothing()
    {
        QFETCH(QByteArray, text);
        QVERIFY(writeFile(userDir() + "/preview.xml", text));
        QCOMPARE(CGlobalLogic::Instance()->userLogin("admin", "", 0, nullptr), 1);
        CZorvikMainWidget window(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        window.resize(1400, 900);
        window.show();
        resumeAtStartUp(&window);
        QVERIFY(!window.tabBar()->hasTab(Widget_Monitor1));
        QVERIFY(!livePage(0));
        QVERIFY(CGlobalData::Instance()->NeedResumePreviewList().isEmpty());
        // Start-up goes on: the live page opens as usual and plays.
        window.onSelectedFuction(Widget_Monitor1);
        CRealPlayWidget *page = livePage(0);
        QVERIFY(page);
        QCOMPARE(page->GetRealPreviewWndCount(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(loggedIn(m_recorder), kWaitMs);
        page->onRealPlay(m_recorder, 1, 0, 1);
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(0).playing, kWaitMs);
    }

    void startUpTourRunsOnTheFirstPage()
    {
        Kestrin_TourGroupInfo group;
        std::memset(&group, 0, sizeof group);
        LocalText::writeField(group.name, QStringLiteral("Hall"));
        QVERIFY(CGlobalLogic::Instance()->appendTourGroup(&group) > 0);
        tagKestrin_ProjectInfo project;
        std::memset(&project, 0, sizeof project);
        project.nGroupID = group.ID;
        LocalText::writeField(project.name, QStringLiteral("Gate"));
        project.nStayTime = 20;
        project.nWindowMode = 9; // the page opens with four panes
        project.videoList[0].bValid = true;
        project.videoList[0].lDevID = int32_t(m_recorder);
        project.videoList[0].nChannel = 2;
        project.videoList[0].nStream = 1;
        QVERIFY(CGlobalLogic::Instance()->appendTourProject(&project) > 0);

        CZorvikMainWidget window(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        window.resize(1400, 900);
        window.show();
        parse_preview_start_tour(&window);
        CRealPlayWidget *page = livePage(0);
        QVERIFY(page);
        QCOMPARE(window.currentPage(), page);
        QVERIFY(CGlobalLogic::Instance()->isTouring());
        QCOMPARE(CGlobalLogic::Instance()->_widgetPlayTour, page);
        QCOMPARE(page->statusType(), int(RealPlayWidgetStatus_Tour));
        // The library tells the first project's split as soon as the tour
        // starts: the page follows it.
        QTRY_COMPARE_WITH_TIMEOUT(page->GetRealPreviewWndCount(), 9, kWaitMs);
        // The tour plays its project in the page's first window.
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(0).playing, kWaitMs);
        char log[4096] = {};
        KestrinSim_WindowCalls(0, log, sizeof log);
        QVERIFY2(QByteArray(log).contains(QByteArray("channel=2")), log);

        // The same switch again stops it.
        page->onTriggerFunction(CVToolBtnPanel::kFunctionTour);
        QVERIFY(!CGlobalLogic::Instance()->isTouring());
        QCOMPARE(CGlobalLogic::Instance()->_widgetPlayTour, nullptr);
    }
};

ZORVIK_TEST(tst_LiveViewRestore)

} // namespace tst_liveviewrestore_cpp
#include "tst_liveviewrestore.moc"
