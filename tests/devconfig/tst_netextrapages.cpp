#include "netextrapages.h"
#include "secretscan.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/network/cnettutkconfig.h"

#include <QPointer>
#include <QSignalSpy>

namespace tst_netextrapages_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetExtra;

namespace {

// Each type's record as a device might send it: switches 0 or 1, offered
// names and chosen ones that match, kPassword where a record has a
// password.
QByteArray recordFor(int type)
{
    switch (type) {
    case 32:
        return bytesOf(spvmnRecord(true));
    case 30:
        return bytesOf(keyboardRecord({"TCP", "UDP"}, {"KB-STD", "KB-EXT"}, "UDP", "KB-STD"));
    case 26:
        return bytesOf(phoneRecord(true));
    case 27:
        return bytesOf(multiMediaRecord(false));
    case 24:
        return bytesOf(pmsRecord(true));
    case 188:
        return bytesOf(serialRecord(true));
    case kP2pType:
        return bytesOf(p2pRecord(1));
    }
    return {};
}

const Tab kP2p{kP2pType, "", 0};

} // namespace

// What the seven pages share: a record saved untouched goes back byte for
// byte and the SPVMN password reaches no log and no file; a failed read
// leaves nothing to send.
class tst_NetExtraPages : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    QPointer<CNetTutkConfig> m_p2p;

    static void addRows()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("gate");
        for (const Tab *tab : {&kSpvmn, &kKeyboard, &kPhone, &kMultiMedia, &kPms, &kSerial, &kP2p})
            QTest::newRow(tab->type == kP2pType ? "P2P" : tab->title)
                << tab->type << QString::fromLatin1(tab->title) << tab->gate;
    }

    // The page of a tab in the network window, or the P2P page on its own
    // (no tab shows it), shown until its read came back.
    CConfigPageBase *open(const QString &title, int gate)
    {
        if (title.isEmpty()) {
            m_p2p = new CNetTutkConfig;
            return PageHarness::window()->boundDevice() == m_h.device() || Maintenance::bindAndAnswer(m_h.device(), -1)
                       ? (PageHarness::showRead(m_p2p) ? m_p2p.data() : nullptr)
                       : nullptr;
        }
        if (!Network::open(m_h, {gate}))
            return nullptr;
        CConfigPageBase *page = Network::window()->pageOfTab(title);
        if (page) {
            Network::window()->tabView()->setCurrentWidget(page);
            if (!QTest::qWaitFor([page] { return !page->readPending(); }, PageHarness::kWaitMs))
                return nullptr;
        }
        return page;
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        for (int type : {24, 26, 27, 30, 32, 35, 188})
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
        CConfigPageBase *page = open(title, gate);
        const int result = page && page->canSave() ? PageHarness::save(page) : 0;
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        log.stop();
        QVERIFY(page);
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

    // After a failed read Apply and OK send nothing for the page; the
    // notice has no service name, SPVMN's included.
    void failedReadSendsNothing_data() { addRows(); }
    void failedReadSendsNothing()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(int, gate);
        KestrinSim_SetConfigResult(type, 0, -3);
        TestSeam::recordNotices(true);
        CConfigPageBase *page = open(title, gate);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(!page->readPending(), PageHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(" Get Config Offline"), PageHarness::kWaitMs);
        TestSeam::recordNotices(false);
        QVERIFY(!page->canSave());
        QSignalSpy sent(page, &CConfigPageBase::saveConfig);
        if (title.isEmpty()) {
            QVERIFY(!page->requestSave());
        } else {
            QTest::mouseClick(Network::window()->applyButton(), Qt::LeftButton);
            QTest::mouseClick(Network::window()->okButton(), Qt::LeftButton);
        }
        QCOMPARE(sent.size(), 0);
        QVERIFY(PageHarness::lastSent(m_h.device()) != QString("SetDeviceConfig"));
    }
};

ZORVIK_TEST(tst_NetExtraPages)

} // namespace tst_netextrapages_cpp
#include "tst_netextrapages.moc"
