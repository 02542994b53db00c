#include "netsidepages.h"
#include "pagelookworld.h"
#include "xtest.h"

#include "devconfig/network/cnetddnsconfig.h"
#include "devconfig/network/cnetemailconfig.h"
#include "devconfig/network/cnetftpconfig.h"
#include "devconfig/network/cnetwificonfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"

#include <QTest>
#include <cstring>
#include <functional>
#include <memory>

using namespace ZorvikTest;
using namespace ZorvikTest::NetSide;

// The Wi-Fi, DDNS, e-mail and FTP tabs under the shipped style sheet, in
// every skin, each with everything it can show on screen (the access
// points of a search, the maker's DDNS widgets or a type list, the test
// buttons with a status): every control inside its parent, every text whole
// and readable.
class tst_NetSidePagesLook : public QObject
{
    Q_OBJECT
    PageLookWorld m_world;
    QByteArray m_capabilities = QByteArray(SystemFunctionByte::Size, '\0');

    template <typename T>
    static void answer(CConfigPageBase *page, const T &record)
    {
        std::memcpy(page->configBuffer(), &record, sizeof record);
        page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                             CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
    }

    struct Shown {
        std::unique_ptr<CConfigPageBase> page;
        std::function<void(CConfigPageBase *)> fill;
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        // A device with every option of these tabs.
        m_capabilities[kTlsByte] = 1;
        m_capabilities[kFtpTestByte] = 1;
        CConfigPageBase::_commonInfo.deviceFunction =
            reinterpret_cast<tagKestrin_SystemFunction *>(m_capabilities.data());
    }
    void cleanupTestCase()
    {
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        m_world.tearDown();
    }

    void readable_data() { addThemeRows(); }
    void readable()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        auto *window = qobject_cast<CDeviceConfigWidget *>(
            CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
        QVERIFY(window);
        window->resize(1400, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        std::vector<Shown> pages;
        pages.push_back({std::make_unique<CNetWifiConfig>(), [](CConfigPageBase *p) {
                             tagKestrin_DHCP_WIFI_CONFIG_INFO r = wifiRecord();
                             std::memset(r.stWifi.sEncrypType, 0, sizeof r.stWifi.sEncrypType);
                             std::memcpy(r.stWifi.sEncrypType, "WEP", 3);
                             r.stWifi.nKeyType = 0;
                             answer(p, r);
                             auto *wifi = static_cast<CNetWifiConfig *>(p);
                             auto *found = reinterpret_cast<tagKestrin_NetWifiDeviceAll *>(wifi->searchBuffer());
                             found->nDevNumber = 3;
                             const char *names[] = {"Home", "Office network", "Attic"};
                             for (int i = 0; i < 3; ++i) {
                                 std::memset(&found->vNetWifiDeviceAll[i], 0, sizeof found->vNetWifiDeviceAll[i]);
                                 std::strcpy(found->vNetWifiDeviceAll[i].sSSID, names[i]);
                                 std::strcpy(found->vNetWifiDeviceAll[i].sAuth, "WPA2PSK");
                                 found->vNetWifiDeviceAll[i].nRSSI = i + 3;
                             }
                             wifi->ongetSeviceWifiDevices(wifi->searchBuffer());
                         }});
        pages.push_back({std::make_unique<CNetDDNSConfig>(), [](CConfigPageBase *p) {
                             tagKestrin_DDNSServerConfig r{};
                             answer(p, r);
                         }});
        pages.push_back({std::make_unique<CNetDDNSConfig>(), [](CConfigPageBase *p) { answer(p, ddnsRecord()); }});
        pages.push_back({std::make_unique<CNetEmailConfig>(), [](CConfigPageBase *p) {
                             answer(p, emailRecord());
                             static_cast<CNetEmailConfig *>(p)->onUpdateNetEmailTestResult(0, 0, 0);
                         }});
        pages.push_back({std::make_unique<CNetFTPConfig>(), [](CConfigPageBase *p) {
                             answer(p, ftpRecord());
                             static_cast<CNetFTPConfig *>(p)->onUpdateNetFtpTestResult(1, 0, 0);
                         }});
        for (Shown &shown : pages) {
            CConfigPageBase *page = shown.page.get();
            window->addConfigPage(page);
            window->showConfigPage(page);
            shown.fill(page);
            QVERIFY(page->isEnabled());
            QCoreApplication::processEvents();
            const QImage shot = window->grab().toImage();
            checkShown(page, shot, window, page->overlay());
            if (QTest::currentTestFailed())
                return;
            if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
                shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_" + page->objectName() + "_"
                          + QString::number(&shown - pages.data()) + ".png");
            page->hide();
            page->setParent(nullptr);
        }
        window->hide();
    }
};

ZORVIK_XTEST(tst_NetSidePagesLook)
#include "tst_netsidepageslook.moc"
