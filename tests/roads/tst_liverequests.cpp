// The live page's requests to a camera, walked as the operator makes them:
// each button of the PTZ panel and of its tour dialog, a talk started from
// the device panel, the pane's volume saved and the device's defaults
// restored, with the camera answering, keeping its answer,
// answering after the time limit, refusing in its answer and the library
// refusing at once (also with 0).  Every request ends told within the limit,
// a talk that did not start leaves nobody marked as talking, and an answer
// that comes after its request ended tells nothing more.
#include "gatewayanswers.h"
#include "livepage.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/testseam.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cpointtourdialog.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "liveview/videownd/cvideownd.h"
#include "shell/cstylemanager.h"

#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_liverequests_cpp {

namespace {

constexpr int kLimitMs = 400;
constexpr int kLateMs = kLimitMs + 700;
constexpr int kWaitMs = 15000;
// A camera with a PTZ head and a loudspeaker, and one with neither.
constexpr const char *kDome = "10.0.4.40";
constexpr const char *kFixed = "10.0.4.41";

enum Fault { Answered, Kept, Late, RefusedInAnswer, RefusedAtOnce, RefusedWithZero };

} // namespace

class tst_LiveRequests : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CRealPlayWidget> m_page;
    CPtzCtrlPanel *m_panel = nullptr;

    // The page with `address` playing in its first pane and the PTZ panel
    // opened from that pane's title strip; the camera's id.
    long openCamera(const char *address)
    {
        const long device = LivePage::playFirstPane(m_page, address);
        if (device <= 0)
            return -1;
        m_panel = LivePage::openPtzPanel(m_page.get(), kWaitMs);
        return m_panel ? device : -1;
    }

    QToolButton *panelButton(const char *role) const
    {
        for (QToolButton *b : m_panel->findChildren<QToolButton *>())
            if (b->property("role").toString() == QLatin1String(role))
                return b;
        return nullptr;
    }

    QToolButton *dialogButton(const char *text) const
    {
        for (QToolButton *b : m_panel->cruiseDialog()->findChildren<QToolButton *>(QStringLiteral("CommonToolButton")))
            if (b->text() == QLatin1String(text))
                return b;
        return nullptr;
    }

    // What the operator does for `request`: the number of requests it sends.
    int press(const QString &request, long device)
    {
        if (request == QLatin1String("talk")) {
            emit m_page->deviceTreeWidget()->talk(device, 0);
            return 1;
        }
        if (request == QLatin1String("volume")) {
            // The volume slider let go on the tool panel.
            if (!QTest::qWaitFor([this] { return m_page->displayWidget()->GetVideoParam(0) > 0; }, kWaitMs))
                return 0;
            emit m_page->toolPanel()->saveValumeData();
            return 1;
        }
        if (request == QLatin1String("restore")) {
            // Restore defaults from the device panel's menu, answered Yes.
            CRealPlayWidget::setQuestionRunner([](const QString &) { return true; });
            emit m_page->deviceTreeWidget()->resetConfig(device);
            CRealPlayWidget::setQuestionRunner({});
            return 1;
        }
        if (request == QLatin1String("pad up")) {
            // Held on the upper sector of the pad, then let go.
            CPTZButtons *pad = m_panel->pad();
            const int m = pad->outRadius();
            const QPoint at(m, m - m * 2 / 3);
            QWidget *up = pad->childAt(at);
            if (!up)
                return 0;
            QTest::mousePress(up, Qt::LeftButton, {}, up->mapFrom(pad, at));
            QTest::mouseRelease(up, Qt::LeftButton, {}, up->mapFrom(pad, at));
            return 2;
        }
        const QByteArray name = request.toLatin1();
        QToolButton *button = nullptr;
        if (name.startsWith("tour ")) {
            // The tour dialog, as the panel's edit button opens it.
            m_panel->cruiseDialog()->initDlg(1);
            m_panel->cruiseDialog()->show();
            button = dialogButton(name.mid(5).constData());
        } else {
            button = panelButton(name.constData());
        }
        if (!button)
            return 0;
        QTest::mouseClick(button, Qt::LeftButton);
        return 1;
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        CStyleManager::loadStyles();
        const QByteArray cameras = QByteArray("[device]\nname = Dome\naddress = ") + kDome
                                   + "\ntype = IPC\ncapabilities = ptz, talk\nlan = false\n"
                                     "[device]\nname = Fixed\naddress = "
                                   + kFixed + "\ntype = IPC\nlan = false\n";
        QCOMPARE(KestrinSim_AddDevices(cameras.constData()), 2);
        CDeviceConfigWidget::setAnswerTimeoutMs(kLimitMs);
        TestSeam::recordNotices(true);
    }

    void cleanup()
    {
        m_page.reset();
        m_panel = nullptr;
        for (const char *tag : {"SendPTZCommand", "StartTalk", "SetDeviceConfig"}) {
            KestrinSim_ForceResult(tag, 0, 0);
            KestrinSim_DropAnswers(tag, 0);
            KestrinSim_SetAnswerDelay(tag, 0);
        }
        TestSeam::recordNotices(false);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        CGlobalData::Instance()->SetTalkingDeviceID(-1);
        CGlobalData::Instance()->SetTalkingDeviceChn(-1);
        CGlobalData::Instance()->RemoveRealPlayingDevice(0);
        CModelManager::Uninstance();
        m_world.tearDown();
    }

    void eachRequestEndsTold_data()
    {
        QTest::addColumn<QString>("request"); // what the operator presses
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("told"); // each request's notice

        const QString timeout = CGlobalLogic::parseError(CAnswerWait::kTimeoutResult);
        const QString unsupported = CGlobalLogic::parseError(-25);
        struct Request {
            const char *name;
            const char *success; // told when the camera takes it
        };
        const Request requests[] = {{"PresetJump", ""},
                                    {"PresetAdd", "Add Point Success"},
                                    {"PresetDelete", "Delete Point Success"},
                                    {"TourStart", ""},
                                    {"TourStop", ""},
                                    {"tour Add", "Add preset succeed"},
                                    {"tour Remove", "Delete preset succeed"},
                                    {"tour Clear", "Delete Tour Success"},
                                    {"pad up", ""}};
        for (const Request &r : requests) {
            QTest::addRow("%s, answered", r.name) << r.name << int(Answered) << r.success;
            QTest::addRow("%s, answer kept", r.name) << r.name << int(Kept) << timeout;
            QTest::addRow("%s, answer late", r.name) << r.name << int(Late) << timeout;
            QTest::addRow("%s, refused in the answer", r.name) << r.name << int(RefusedInAnswer) << unsupported;
            QTest::addRow("%s, refused at once", r.name) << r.name << int(RefusedAtOnce) << "Offline";
            QTest::addRow("%s, refused at once with 0", r.name) << r.name << int(RefusedWithZero) << "Unknow Error";
        }
        QTest::newRow("talk, answered") << "talk" << int(Answered) << "";
        QTest::newRow("talk, answer kept") << "talk" << int(Kept) << "Open Talk Failed";
        QTest::newRow("talk, answer late") << "talk" << int(Late) << "Open Talk Failed";
        // The camera without a loudspeaker answers the start with -4.
        QTest::newRow("talk, refused in the answer") << "talk" << int(RefusedInAnswer) << "Not Support Talk";
        QTest::newRow("talk, refused at once") << "talk" << int(RefusedAtOnce) << "Offline";
        QTest::newRow("talk, refused at once with 0") << "talk" << int(RefusedWithZero) << "Unknow Error";

        // The page's own saves: the active pane's volume, and the restore
        // of a device's defaults.
        QTest::newRow("volume, answered") << "volume" << int(Answered) << "Save Success !";
        QTest::newRow("volume, answer kept") << "volume" << int(Kept) << "Save Fail nRet=-4";
        QTest::newRow("volume, answer late") << "volume" << int(Late) << "Save Fail nRet=-4";
        QTest::newRow("volume, refused at once") << "volume" << int(RefusedAtOnce) << "Save Fail nRet=-3";
        QTest::newRow("volume, refused at once with 0") << "volume" << int(RefusedWithZero) << "Save Fail nRet=0";
        QTest::newRow("restore, answered")
            << "restore" << int(Answered) << "Reset Config Success,Please search or re-add the device!";
        QTest::newRow("restore, answer kept") << "restore" << int(Kept) << "Reset Fail Timeout";
        QTest::newRow("restore, answer late") << "restore" << int(Late) << "Reset Fail Timeout";
        QTest::newRow("restore, refused at once") << "restore" << int(RefusedAtOnce) << "Reset Fail Offline";
        QTest::newRow("restore, refused at once with 0")
            << "restore" << int(RefusedWithZero) << "Reset Fail Unknow Error";
    }

    void eachRequestEndsTold()
    {
        QFETCH(QString, request);
        QFETCH(int, fault);
        QFETCH(QString, told);
        const bool talk = request == QLatin1String("talk");
        const long device = openCamera(fault == RefusedInAnswer ? kFixed : kDome);
        QVERIFY(device > 0);
        const bool save = request == QLatin1String("volume") || request == QLatin1String("restore");
        const char *tag = talk ? "StartTalk" : save ? "SetDeviceConfig" : "SendPTZCommand";
        const int sends = request == QLatin1String("pad up") ? 2 : 1;
        switch (fault) {
        case Kept: KestrinSim_DropAnswers(tag, sends); break;
        case Late: KestrinSim_SetAnswerDelay(tag, kLateMs); break;
        case RefusedAtOnce: KestrinSim_ForceResult(tag, -3, sends); break;
        case RefusedWithZero: KestrinSim_ForceResult(tag, 0, sends); break;
        default: break;
        }
        TestSeam::recordNotices(true);
        QCOMPARE(press(request, device), sends);

        const QStringList expected = told.isEmpty() ? QStringList() : QStringList(QList<QString>(sends, told));
        if (!expected.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), expected, kWaitMs);
        // Every answer, also a late one, is in: nothing more is told.
        QVERIFY(ZorvikTest::answersDelivered(kWaitMs));
        QCOMPARE(TestSeam::recordedNotices(), expected);

        if (talk) {
            // Marked as talking only while the talk runs.
            CGlobalData *data = CGlobalData::Instance();
            const bool talking = fault == Answered;
            QCOMPARE(data->GetTalkingDeviceID(), talking ? int(device) : -1);
            QCOMPARE(data->GetTalkingDeviceChn(), talking ? 0 : -1);
            QCOMPARE(data->GetDevice(device) && data->GetDevice(device)->bTalking, talking);
        }
    }
};

ZORVIK_TEST(tst_LiveRequests)

} // namespace tst_liverequests_cpp
#include "tst_liverequests.moc"
