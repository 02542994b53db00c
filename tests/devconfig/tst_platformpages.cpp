#include "platformpages.h"
#include "secretscan.h"
#include "testregistry.h"

#include "core/testseam.h"

#include <QSignalSpy>

namespace tst_platformpages_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

namespace {

// Each tab's record as a device might send it: valid addresses, host
// names in the ARSP and alarm centre servers, switches 0 or 1 and
// kPassword in every password field.
QByteArray recordFor(int type)
{
    switch (type) {
    case 33:
        return bytesOf(vpnRecord(true));
    case 4:
        return bytesOf(cloudRecord(true));
    case 17:
        return bytesOf(arspRecord({"None", "NanRui", "ARSP-A", "None", "ARSP-B"}));
    case 3:
        return bytesOf(dasRecord(true));
    case 23:
        return bytesOf(alarmCenterRecord({"CMS-A", "NONE", "CMS-B", "CMS-C", "NONE"}));
    case 28:
        return bytesOf(heartbeatRecord(true));
    case 29:
        return bytesOf(godEyeRecord(true));
    case 31:
        return bytesOf(localSdkRecord(true));
    }
    return {};
}

} // namespace

// What the eight registration and platform tabs share: a record saved
// untouched goes back byte for byte and its passwords reach no log and no
// file; a failed read leaves nothing to send.
class tst_PlatformPages : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static void addRows()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("gate");
        for (const Tab *tab : {&kVpn, &kCloud, &kArsp, &kDas, &kAlarmCenter, &kHeartbeat, &kGodEye, &kLocalSdk})
            QTest::newRow(tab->title) << tab->type << QString::fromLatin1(tab->title) << tab->gate;
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        for (int type : {3, 4, 17, 23, 28, 29, 31, 33})
            KestrinSim_SetConfigResult(type, 0, 1);
        m_h.tearDown();
    }

    void untouchedRecordGoesBack_data() { addRows(); }
    void untouchedRecordGoesBack()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(int, gate);
        const QByteArray before = recordFor(type);
        QVERIFY(m_h.seed(type, -1, before));
        LogCapture log;
        const bool opened = Network::open(m_h, {gate}) && Network::selectTab(qPrintable(title));
        CConfigPageBase *page = Network::window()->pageOfTab(title);
        const int result = opened && page ? PageHarness::save(page) : 0;
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        log.stop();
        QVERIFY(opened && page);
        QCOMPARE(page->configType(), type);
        QCOMPARE(page->configSize(), before.size());
        QVERIFY(page->recordSizeAgrees());
        QCOMPARE(result, 1);
        QCOMPARE(changedOutside(before, m_h.stored(type, -1, int(before.size()))), QString());

        QVERIFY(!LogCapture::lines().isEmpty());
        QCOMPARE(lineWith(kPassword), QString());
        int seen = 0;
        QCOMPARE(fileWith(kPassword, &seen), QString());
        QVERIFY(seen > 0);
    }

    // After a failed read Apply and OK send nothing for the tab; the notice
    // names the service where it has a name.
    void failedReadSendsNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("gate");
        QTest::addColumn<QString>("notice");
        for (const Tab *tab : {&kVpn, &kCloud, &kArsp, &kDas, &kAlarmCenter, &kHeartbeat, &kGodEye, &kLocalSdk}) {
            // Only DAS and the cloud have a service name.
            const QString name = tab == &kDas ? "DAS" : tab == &kCloud ? "Cloud" : "";
            QTest::newRow(tab->title) << tab->type << QString::fromLatin1(tab->title) << tab->gate
                                      << name + " Get Config Offline";
        }
    }
    void failedReadSendsNothing()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(int, gate);
        QFETCH(QString, notice);
        KestrinSim_SetConfigResult(type, 0, -3);
        QVERIFY(Network::open(m_h, {gate}));
        CConfigPageBase *page = Network::window()->pageOfTab(title);
        QVERIFY(page);
        TestSeam::recordNotices(true);
        Network::window()->tabView()->setCurrentWidget(page);
        QTRY_VERIFY_WITH_TIMEOUT(!page->readPending(), PageHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(notice), PageHarness::kWaitMs);
        TestSeam::recordNotices(false);
        QSignalSpy sent(page, &CConfigPageBase::saveConfig);
        QTest::mouseClick(Network::window()->applyButton(), Qt::LeftButton);
        QTest::mouseClick(Network::window()->okButton(), Qt::LeftButton);
        QCOMPARE(sent.size(), 0);
        QVERIFY(PageHarness::lastSent(m_h.device()) != QString("SetDeviceConfig"));
    }
};

ZORVIK_TEST(tst_PlatformPages)

} // namespace tst_platformpages_cpp
#include "tst_platformpages.moc"
