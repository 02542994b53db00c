// Answers to the live page's PTZ commands and talk starts and stops that
// come after their request ended, or after the operator moved on: each
// belongs to its own request only, never to a newer one.
#include "simworld.h"
#include "testregistry.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/testseam.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "shell/cstylemanager.h"

#include <QScopeGuard>
#include <QTest>
#include <memory>

namespace tst_liverequestanswers_cpp {

namespace {

constexpr int kLimitMs = 400;
constexpr int kWaitMs = 15000;
constexpr const char *kDome = "10.0.4.40";   // PTZ head and loudspeaker
constexpr const char *kFixed = "10.0.4.41";  // neither: refuses a talk with -4

QStringList notices()
{
    return TestSeam::recordedNotices();
}

// Every answer the library still owes is in and handed on.
bool settled()
{
    if (KestrinSim_WaitIdle(kWaitMs) != 1)
        return false;
    QTest::qWait(100);
    return true;
}

} // namespace

class tst_LiveRequestAnswers : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CRealPlayWidget> m_page;
    long m_dome = 0;
    long m_fixed = 0;

    CRealPlayWidget *page()
    {
        m_page = std::make_unique<CRealPlayWidget>(nullptr, 0);
        m_page->resize(1280, 800);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // The page with the operator talking to the dome, its start taken and
    // nothing told; null otherwise.
    CRealPlayWidget *talkingToTheDome()
    {
        CRealPlayWidget *p = page();
        if (!p)
            return nullptr;
        emit p->deviceTreeWidget()->talk(m_dome, 0);
        CGlobalData *data = CGlobalData::Instance();
        const bool talking = settled() && data->GetTalkingDeviceID() == int(m_dome)
                             && data->GetDevice(m_dome)->bTalking && notices().isEmpty();
        return talking ? p : nullptr;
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
        m_dome = ZorvikTest::SimWorld::addDevice(0, kDome);
        m_fixed = ZorvikTest::SimWorld::addDevice(0, kFixed);
        QVERIFY(m_dome > 0 && m_fixed > 0);
        CDeviceConfigWidget::setAnswerTimeoutMs(kLimitMs);
        TestSeam::recordNotices(true);
    }

    void cleanup()
    {
        m_page.reset();
        for (const char *tag : {"SendPTZCommand", "StartTalk"}) {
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

    // Talk asked of a camera that cannot talk, then at once of one that
    // can: the first camera's refusal comes after the operator moved on and
    // neither ends the second talk nor is told.
    void switchedTalkIsNotEndedByTheFirstsRefusal()
    {
        CRealPlayWidget *p = page();
        QVERIFY(p);
        emit p->deviceTreeWidget()->talk(m_fixed, 0);
        emit p->deviceTreeWidget()->talk(m_dome, 0);
        QVERIFY(settled());
        CGlobalData *data = CGlobalData::Instance();
        QCOMPARE(data->GetTalkingDeviceID(), int(m_dome));
        QCOMPARE(data->GetTalkingDeviceChn(), 0);
        QVERIFY(data->GetDevice(m_dome)->bTalking);
        QVERIFY(!data->GetDevice(m_fixed)->bTalking);
        QCOMPARE(notices(), QStringList());
    }

    // A start answered after the limit is told and taken back; the next
    // click starts the talk anew (not a stop of a talk that never began),
    // and its own answer keeps it.
    void talkAgainAfterAnUnansweredStart()
    {
        CRealPlayWidget *p = page();
        QVERIFY(p);
        CGlobalData *data = CGlobalData::Instance();
        KestrinSim_SetAnswerDelay("StartTalk", kLimitMs + 700);
        emit p->deviceTreeWidget()->talk(m_dome, 0);
        KestrinSim_SetAnswerDelay("StartTalk", 0);
        QVERIFY(data->GetDevice(m_dome)->bTalking);
        QTRY_COMPARE_WITH_TIMEOUT(notices(), QStringList{QStringLiteral("Open Talk Failed")}, kWaitMs);
        QCOMPARE(data->GetTalkingDeviceID(), -1);
        QVERIFY(!data->GetDevice(m_dome)->bTalking);
        QVERIFY(settled());
        QCOMPARE(data->GetTalkingDeviceID(), -1);

        emit p->deviceTreeWidget()->talk(m_dome, 0);
        QVERIFY(settled());
        QCOMPARE(data->GetTalkingDeviceID(), int(m_dome));
        QVERIFY(data->GetDevice(m_dome)->bTalking);
        QCOMPARE(notices(), QStringList{QStringLiteral("Open Talk Failed")});
    }

    // The dome drops while the operator talks to it: the talk ends with the
    // connection, its mark goes and the operator is told.
    void aDropEndsTheTalkAndIsTold()
    {
        QVERIFY(talkingToTheDome());
        CGlobalData *data = CGlobalData::Instance();

        QCOMPARE(KestrinSim_CutConnection(kDome, ZorvikTest::SimWorld::kPort), 1);
        QTRY_COMPARE_WITH_TIMEOUT(notices(), QStringList{QStringLiteral("Open Talk Failed")}, kWaitMs);
        QCOMPARE(data->GetTalkingDeviceID(), -1);
        QCOMPARE(data->GetTalkingDeviceChn(), -1);
        QVERIFY(!data->GetDevice(m_dome)->bTalking);
    }

    // The dome answers a talk's end with 0 (the library's "failed"): the
    // operator is told, and nobody is marked as talking all the same.
    void aStopAnsweredWithZeroIsToldAndEndsTheMark()
    {
        CRealPlayWidget *p = talkingToTheDome();
        QVERIFY(p);
        CGlobalData *data = CGlobalData::Instance();
        KestrinSim_RefuseAnswers("StopTalk", 0, 1);
        const auto guard = qScopeGuard([] { KestrinSim_RefuseAnswers("StopTalk", 0, 0); });
        emit p->deviceTreeWidget()->talk(m_dome, 0);
        QCOMPARE(data->GetTalkingDeviceID(), -1);
        QVERIFY(!data->GetDevice(m_dome)->bTalking);
        QTRY_COMPARE_WITH_TIMEOUT(notices(), QStringList{CGlobalLogic::parseError(0)}, kWaitMs);
        QVERIFY(settled());
        QCOMPARE(notices(), QStringList{CGlobalLogic::parseError(0)});
        QCOMPARE(data->GetTalkingDeviceID(), -1);
    }

    // The device panel's reboot and manual alarm output refused at once
    // with 0 (the library's "failed"): told, as any other refusal.
    void deviceCommandRefusedWithZero_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("function");
        QTest::newRow("reboot") << "reboot" << QByteArray("RebootDevice");
        QTest::newRow("alarm output") << "alarm output" << QByteArray("SetDeviceConfig");
    }
    void deviceCommandRefusedWithZero()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, function);
        CRealPlayWidget *p = page();
        QVERIFY(p);
        CRealPlayWidget::setQuestionRunner([](const QString &) { return true; });
        const auto guard = qScopeGuard([function] {
            CRealPlayWidget::setQuestionRunner({});
            KestrinSim_ForceResult(function.constData(), 0, 0);
        });
        KestrinSim_ForceResult(function.constData(), 0, 1);
        if (command == QLatin1String("reboot"))
            emit p->deviceTreeWidget()->rebootDevice(m_dome);
        else
            emit p->deviceTreeWidget()->devAlarmOut(m_dome, 1);
        QCOMPARE(notices(), QStringList{CGlobalLogic::parseError(0)});
    }
};

ZORVIK_TEST(tst_LiveRequestAnswers)

} // namespace tst_liverequestanswers_cpp
#include "tst_liverequestanswers.moc"
