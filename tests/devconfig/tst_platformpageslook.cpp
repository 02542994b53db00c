#include "pagelookworld.h"
#include "platformpages.h"
#include "shippedskin.h"
#include "xtest.h"

#include "shell/cmyipaddredit.h"

namespace tst_platformpageslook_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

// The registration and platform tabs of the network window under the
// shipped style sheet, in every skin, filled as a device sends them: every
// child inside its parent, every text whole and readable.
class tst_PlatformPagesLook : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    void initTestCase()
    {
        QVERIFY(m_h.setUp());
        QVERIFY(linkBuiltSkin(m_h.path()));
    }
    void cleanupTestCase()
    {
        m_h.tearDown();
        dropShippedSkin();
    }

    void tabs_data() { addThemeRows(); }
    void tabs()
    {
        QFETCH(QString, theme);
        QVERIFY(!applyShippedSkin(m_h.path(), theme).isEmpty());
        QVERIFY(m_h.seed(kVpn.type, -1, vpnRecord(true)));
        QVERIFY(m_h.seed(kCloud.type, -1, cloudRecord(true)));
        QVERIFY(m_h.seed(kArsp.type, -1, arspRecord({"None", "NanRui", "None", "ARSP-B", "None"})));
        QVERIFY(m_h.seed(kDas.type, -1, dasRecord(true)));
        QVERIFY(m_h.seed(kAlarmCenter.type, -1, alarmCenterRecord({"NONE", "CMS-A", "CMS-B", "NONE", "NONE"})));
        QVERIFY(m_h.seed(kHeartbeat.type, -1, heartbeatRecord(true)));
        QVERIFY(m_h.seed(kGodEye.type, -1, godEyeRecord(true)));
        QVERIFY(m_h.seed(kLocalSdk.type, -1, localSdkRecord(true)));
        const Tab *tabs[] = {&kVpn, &kCloud, &kArsp, &kDas, &kAlarmCenter, &kHeartbeat, &kGodEye, &kLocalSdk};
        QVERIFY(Network::open(m_h, {kVpn.gate, kCloud.gate, kArsp.gate, kDas.gate, kAlarmCenter.gate,
                                    kHeartbeat.gate, kGodEye.gate, kLocalSdk.gate}));
        QWidget *window = PageHarness::window();
        window->resize(1400, 900);
        for (const Tab *tab : tabs) {
            QVERIFY2(Network::selectTab(tab->title), tab->title);
            CConfigPageBase *page = Network::window()->pageOfTab(QString::fromLatin1(tab->title));
            QCoreApplication::processEvents();
            const QImage picture = window->grab().toImage();
            const QString folder = qEnvironmentVariable("ZORVIK_LOOK_SHOTS");
            if (!folder.isEmpty())
                picture.save(QStringLiteral("%1/%2-%3.png").arg(folder, page->metaObject()->className(), theme));
            // The shell's address editor measures its own dots (the ARSP
            // server); the overlay is hidden once the page has its record.
            auto *address = page->findChild<CMyIpAddrEdit *>();
            checkShown(page, picture, window, address ? static_cast<QWidget *>(address) : page->overlay());
            if (QTest::currentTestFailed())
                return;
        }
    }
};

ZORVIK_XTEST(tst_PlatformPagesLook)

} // namespace tst_platformpageslook_cpp
#include "tst_platformpageslook.moc"
