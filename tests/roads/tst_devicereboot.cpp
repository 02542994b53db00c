// A recorder rebooted from the live page's device tree as the operator does
// it: its menu entry "Reboot Device", the question answered Yes.  Each end
// is told within the time limit.  Only a reboot the device took marks it
// offline and closes its panes, which reopen once it is back; one refused at
// once, refused in its answer or never answered leaves it online in the
// device list and the tree, the online count as it was, and its panes
// playing.
#include "gatewayanswers.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/testseam.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "kestrinsim.h"
#include "liveview/crealplaywidget.h"
#include "shell/cstylemanager.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <memory>

namespace tst_devicereboot_cpp {

namespace {

constexpr int kLimitMs = 400;
constexpr int kWaitMs = 15000;
constexpr const char *kRecorder = "10.0.0.10";
constexpr int kPanes = 2; // channels 0 and 1 in panes 0 and 1

using ZorvikTest::RebootFate;

} // namespace

class tst_DeviceReboot : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CRealPlayWidget> m_page;
    long m_recorder = 0;

    static bool playing(long device, int channel)
    {
        REAL_PLAY_INFO info;
        KestrinSimWindowInfo window{};
        return CGlobalData::Instance()->GetRealPlayingDeviceInfo(device, channel, info) && info.nWndNo == channel
               && KestrinSim_GetWindowInfo(channel, &window) == 1 && window.playing == 1;
    }
    bool panesPlaying() const
    {
        for (int ch = 0; ch < kPanes; ++ch)
            if (!playing(m_recorder, ch))
                return false;
        return true;
    }
    bool panesClosed() const
    {
        for (int ch = 0; ch < kPanes; ++ch) {
            REAL_PLAY_INFO info;
            if (CGlobalData::Instance()->GetRealPlayingDeviceInfo(m_recorder, ch, info))
                return false;
        }
        return true;
    }
    // Online as the device list, the tree and the online count show it.
    bool shownOnline(int onlineBefore) const
    {
        CModelManager *models = CModelManager::Instance();
        const QStandardItem *row = models->findDeviceItem(ModelType_DeviceListAdded, m_recorder);
        const QStandardItem *node = models->findDeviceItem(ModelType_DeviceTreeNormal, m_recorder);
        return row && node && row->data(MyDataRoleStatus).toInt() >= 1 && node->data(CommandRole).toInt() > 0
               && CModelManager::m_nOnlineNum == onlineBefore;
    }
    bool shownOffline(int onlineBefore) const
    {
        CModelManager *models = CModelManager::Instance();
        const QStandardItem *row = models->findDeviceItem(ModelType_DeviceListAdded, m_recorder);
        const QStandardItem *node = models->findDeviceItem(ModelType_DeviceTreeNormal, m_recorder);
        return row && node && row->data(MyDataRoleStatus).toInt() < 1 && node->data(CommandRole).toInt() == 0
               && CModelManager::m_nOnlineNum == onlineBefore - 1;
    }

    // "Reboot Device" in the recorder's menu of the page's tree.
    bool pressReboot()
    {
        CDeviceTree *tree = m_page->deviceTreeWidget()->deviceTree();
        const QStandardItem *node =
            CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, m_recorder);
        if (!node)
            return false;
        const std::unique_ptr<QMenu> menu(tree->createContextMenu(node->index()));
        for (QAction *action : menu->actions()) {
            if (action->text() == QLatin1String("Reboot Device")) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        CStyleManager::loadStyles();
        KestrinSimPace pace{0, 0, 1000, 0, 0};
        QCOMPARE(KestrinSim_SetPace(&pace), 1);
        m_recorder = ZorvikTest::SimWorld::addDevice(0, kRecorder, "secret");
        QVERIFY(m_recorder > 0);
        // The list and the tree follow the devices.
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        m_page = std::make_unique<CRealPlayWidget>(nullptr, 0);
        m_page->resize(1280, 800);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        for (int ch = 0; ch < kPanes; ++ch)
            QVERIFY(CGlobalLogic::Instance()->startRealPlay(m_recorder, ch, ch, 0) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(panesPlaying(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(shownOnline(CModelManager::m_nOnlineNum) && CModelManager::m_nOnlineNum > 0,
                                 kWaitMs);
        CAnswerWait::setTimeoutMs(kLimitMs);
        CRealPlayWidget::setQuestionRunner([](const QString &) { return true; });
    }

    void cleanup()
    {
        CRealPlayWidget::setQuestionRunner({});
        KestrinSim_ForceResult("RebootDevice", 0, 0);
        CAnswerWait::setTimeoutMs(0);
        TestSeam::recordNotices(false);
        KestrinSim_WaitIdle(kWaitMs);
        m_page.reset();
        for (int ch = 0; ch < kPanes; ++ch)
            CGlobalData::Instance()->RemoveRealPlayingDevice(ch);
        m_world.tearDown();
    }

    void rebootFromTheTree_data()
    {
        QTest::addColumn<int>("fateNumber");
        QTest::addColumn<int>("code"); // refused at once or in the answer with it
        QTest::newRow("answered") << int(RebootFate::Answered) << 1;
        QTest::newRow("kept") << int(RebootFate::Kept) << 0;
        QTest::newRow("refused in its answer") << int(RebootFate::RefusedInAnswer) << -15;
        QTest::newRow("refused at once, -1") << int(RebootFate::RefusedAtOnce) << -1;
        QTest::newRow("refused at once, -3") << int(RebootFate::RefusedAtOnce) << -3;
        QTest::newRow("refused at once, 0") << int(RebootFate::RefusedAtOnce) << 0;
        QTest::newRow("refused at once, no right") << int(RebootFate::RefusedAtOnce) << -15;
    }
    void rebootFromTheTree()
    {
        QFETCH(int, fateNumber);
        QFETCH(int, code);
        const auto fate = RebootFate(fateNumber);
        const QString told = ZorvikTest::rebootNotice(fate, code);
        const int online = CModelManager::m_nOnlineNum;
        ZorvikTest::arrangeReboot(m_recorder, fate, code);
        TestSeam::recordNotices(true);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(pressReboot());
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{told}, kWaitMs);
        QVERIFY2(clock.elapsed() < 3 * kLimitMs, qPrintable(QString::number(clock.elapsed())));

        if (fate == RebootFate::Answered) {
            // Offline and its panes closed once the device took it; they
            // reopen once it is back.
            QTRY_VERIFY_WITH_TIMEOUT(shownOffline(online), kWaitMs);
            QVERIFY(panesClosed());
            QTRY_VERIFY_WITH_TIMEOUT(panesPlaying(), kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(shownOnline(online), kWaitMs);
            return;
        }
        QVERIFY(shownOnline(online));
        QVERIFY(panesPlaying());
        // Whatever still comes changes nothing.
        QVERIFY(ZorvikTest::answersDelivered(kWaitMs));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{told});
        QVERIFY(shownOnline(online));
        QVERIFY(panesPlaying());
    }
};

ZORVIK_TEST(tst_DeviceReboot)

} // namespace tst_devicereboot_cpp
#include "tst_devicereboot.moc"
