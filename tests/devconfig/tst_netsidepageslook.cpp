/*
 * Plays device answers into configuration pages, grabs the window that holds them and measures the
 * picture. The capability bytes are set before the first page is constructed; readable() then
 * builds its own pages for each theme row and takes them one at a time through docking, filling,
 * grabbing and checking. The fill callbacks go through answer(), which uses the page's own buffer,
 * and some also press a button or hand over a search result. The pages and the test share the
 * static CConfigPageBase::_commonInfo, whose deviceFunction points into this fixture from
 * initTestCase to cleanupTestCase.
 */
#include "netsidepages.h"
#include "pagelookworld.h"
#include "xtest.h"

#include "devconfig/network/cnetddnsconfig.h"
#include "devconfig/network/cnetemailconfig.h"
#include "devconfig/network/cnetftpconfig.h"
#include "devconfig/network/cnetwificonfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "ui_cnetemailconfig.h"
#include "ui_cnetftpconfig.h"

#include "shell/cmyipaddredit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstring>
#include <functional>
#include <memory>

namespace tst_netsidepageslook_cpp {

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
    // Backs the raw deviceFunction pointer for the whole run, so it must not be resized or
    // reassigned after initTestCase: that could move the bytes while the pages still look at the
    // old place. Bytes that are not set explicitly stay zero.
    QByteArray m_capabilities = QByteArray(SystemFunctionByte::Size, '\0');

    // Delivers a record by the page's own update slot, using the page's type and the current
    // device and channel, so the answer is addressed to this page. T must be the plain record type
    // the page expects and must fit its buffer, because the copy length comes from T and not from
    // the page.
    template <typename T>
    static void answer(CConfigPageBase *page, const T &record)
    {
        std::memcpy(page->configBuffer(), &record, sizeof record);
        page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                             CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
    }

    // Pairs a page with the step that gives it content. The step is stored and not run at
    // construction because it has to wait until the page is shown in the window.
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
        // The pages read options through this pointer, so both bytes above are set before any page
        // exists. The cast lays the structure over the byte array, which is why the array is sized
        // by SystemFunctionByte::Size.
        CConfigPageBase::_commonInfo.deviceFunction =
            reinterpret_cast<tagKestrin_SystemFunction *>(m_capabilities.data());
    }
    void cleanupTestCase()
    {
        // The pointer is static and would outlive the array it points into, so it is cleared while
        // the fixture still exists.
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        m_world.tearDown();
    }

    void readable_data() { addThemeRows(); }
    void readable()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);

        // The vector owns the pages; the window is only given raw pointers and gets them one after
        // another.
        std::vector<Shown> pages;
        pages.push_back({std::make_unique<CNetWifiConfig>(), [](CConfigPageBase *p) {
                             tagKestrin_DHCP_WIFI_CONFIG_INFO r{};
                             r.bDHCP = true;
                             r.stWifi.bEnable = true;
                             LocalText::writeField(r.stWifi.sSSID, QStringLiteral("Home"));
                             // WEP goes with a key of ten hexadecimal digits, the length of a
                             // 40-bit WEP key, so the key matches the chosen encryption.
                             LocalText::writeField(r.stWifi.sEncrypType, QStringLiteral("WEP"));
                             LocalText::writeField(r.stWifi.sKeys, QStringLiteral("0a1b2c3d4e"));
                             r.stWifi.HostIP = address(192, 168, 1, 10);
                             r.stWifi.Submask = address(255, 255, 255, 0);
                             r.stWifi.Gateway = address(192, 168, 1, 1);
                             answer(p, r);
                             auto *wifi = static_cast<CNetWifiConfig *>(p);
                             // The search result is written into the page's own search buffer and
                             // then passed to its handler, the same route answer() takes for the
                             // configuration. nDevNumber has to agree with the number of entries
                             // filled below.
                             auto *found = reinterpret_cast<tagKestrin_NetWifiDeviceAll *>(wifi->searchBuffer());
                             found->nDevNumber = 3;
                             const char *names[] = {"Home", "Office network", "Attic"};
                             for (int i = 0; i < 3; ++i) {
                                 // Clearing the entry first leaves zeros in the fields that are
                                 // not set here, so nothing left in the buffer can reach the list.
                                 std::memset(&found->vNetWifiDeviceAll[i], 0, sizeof found->vNetWifiDeviceAll[i]);
                                 std::strcpy(found->vNetWifiDeviceAll[i].sSSID, names[i]);
                                 std::strcpy(found->vNetWifiDeviceAll[i].sAuth, "WPA2PSK");
                                 // Gives 3, 4 and 5 for the three entries, so no two rows carry
                                 // the same value.
                                 found->vNetWifiDeviceAll[i].nRSSI = i + 3;
                             }
                             wifi->ongetSeviceWifiDevices(wifi->searchBuffer());
                         }});
        // An all-zero record has nTypeNum 0 and names no DDNS type; the next entry shows the same
        // page class with two named types, so both forms of the page are measured.
        pages.push_back({std::make_unique<CNetDDNSConfig>(), [](CConfigPageBase *p) {
                             tagKestrin_DDNSServerConfig r{};
                             answer(p, r);
                         }});
        pages.push_back({std::make_unique<CNetDDNSConfig>(), [](CConfigPageBase *p) {
                             tagKestrin_DDNSServerConfig r{};
                             r.nTypeNum = 2;
                             LocalText::writeField(r.vDDNSType[0], QStringLiteral("Druvex DDNS"));
                             LocalText::writeField(r.vDDNSType[1], QStringLiteral("Orlan DNS"));
                             r.ddnsConfig[0].Enable = true;
                             LocalText::writeField(r.ddnsConfig[0].HostName, QStringLiteral("frontdoor"));
                             LocalText::writeField(r.ddnsConfig[0].Server.UserName, QStringLiteral("owner"));
                             LocalText::writeField(r.ddnsConfig[0].Server.Password, QStringLiteral("secret"));
                             answer(p, r);
                         }});
        pages.push_back({std::make_unique<CNetEmailConfig>(), [](CConfigPageBase *p) {
                             tagKestrin_NetEmailConfig r{};
                             r.Enable = true;
                             LocalText::writeField(r.Server.ServerName, QStringLiteral("smtp.example.com"));
                             r.Server.Port = 25;
                             LocalText::writeField(r.Server.UserName, QStringLiteral("alarm"));
                             LocalText::writeField(r.Server.Password, QStringLiteral("secret"));
                             LocalText::writeField(r.SendAddr, QStringLiteral("cam@example.com"));
                             LocalText::writeField(r.Recievers[0], QStringLiteral("ops@example.com"));
                             LocalText::writeField(r.Title, QStringLiteral("Alarm"));
                             answer(p, r);
                             // A test sent and answered as failed: the longest status.
                             auto *mail = static_cast<CNetEmailConfig *>(p);
                             // The order counts: the forced result is in place before the click,
                             // and the test result is handed over only after it. Calling the
                             // result slot directly means there is nothing to wait for.
                             KestrinSim_ForceResult("SetDeviceConfig", 1, 1);
                             QTest::mouseClick(mail->form()->pushButtonTest, Qt::LeftButton);
                             mail->onUpdateNetEmailTestResult(CConfigPageBase::_commonInfo.lDeviceID,
                                                              CConfigPageBase::_commonInfo.nChannelNo, 0);
                             // A failed comparison returns from this lambda only; readable()
                             // carries on until it asks currentTestFailed() further down.
                             QCOMPARE(mail->form()->labelStatus->text(), QString("Connect Server Failed!"));
                         }});
        pages.push_back({std::make_unique<CNetFTPConfig>(), [](CConfigPageBase *p) {
                             tagKestrin_FtpServerConfig r{};
                             r.bEnable = true;
                             LocalText::writeField(r.Server.ServerName, QStringLiteral("ftp.example.com"));
                             r.Server.Port = 21;
                             LocalText::writeField(r.Server.UserName, QStringLiteral("uploader"));
                             LocalText::writeField(r.Server.Password, QStringLiteral("secret"));
                             LocalText::writeField(r.cRemoteDir, QStringLiteral("/upload"));
                             r.iMaxFileLen = 128;
                             answer(p, r);
                             auto *ftp = static_cast<CNetFTPConfig *>(p);
                             // Same sequence as for the e-mail test: force the result, click, then
                             // report 0, which the page must show as a failed connection.
                             KestrinSim_ForceResult("SetDeviceConfig", 1, 1);
                             QTest::mouseClick(ftp->form()->btnTest, Qt::LeftButton);
                             ftp->onUpdateNetFtpTestResult(CConfigPageBase::_commonInfo.lDeviceID,
                                                           CConfigPageBase::_commonInfo.nChannelNo, 0);
                             QCOMPARE(ftp->form()->labelStatus->text(), QString("Connect Server Failed!"));
                         }});
        for (Shown &shown : pages) {
            CConfigPageBase *page = shown.page.get();
            window->addConfigPage(page);
            window->showConfigPage(page);
            // Filling comes after showing, so the clicks inside the callbacks reach buttons of a
            // page that is already in its window.
            shown.fill(page);
            QVERIFY(page->isEnabled());
            // Lets queued work such as layout requests from the fill run before geometry and
            // picture are taken; otherwise the two could disagree.
            QCoreApplication::processEvents();
            const QImage shot = window->grab().toImage();
            if (qobject_cast<CNetWifiConfig *>(page)) {
                // The address editors' own dots are the shared editor's
                // business: their fields are looked at with the rest.
                for (CMyIpAddrEdit *edit : page->findChildren<CMyIpAddrEdit *>())
                    for (QWidget *part : edit->findChildren<QLineEdit *>())
                        QVERIFY(edit->rect().contains(part->geometry()));
                // The Wi-Fi page is checked child by child, not as a whole, so that the address
                // editors can be left out.
                for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (!qobject_cast<CMyIpAddrEdit *>(child) && child != page->overlay())
                        checkShown(child, shot, window);
                // Looks at the labels and buttons that sit directly on the page, each measured
                // against the page itself.
                for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                    auto *label = qobject_cast<QLabel *>(w);
                    auto *button = qobject_cast<QAbstractButton *>(w);
                    // isVisibleTo() asks about the widget's own state relative to the page, so
                    // controls the page has hidden are skipped.
                    if (!w->isVisibleTo(page) || (!label && !button))
                        continue;
                    QVERIFY2(page->rect().contains(w->geometry()), qPrintable(w->objectName()));
                    QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(w->objectName()));
                    // The picture is in window coordinates, hence mapTo(). One pixel is cut from
                    // each side to keep borders out of the measurement: a 100 by 20 label is
                    // measured as 98 by 18.
                    const QRect r(w->mapTo(window, QPoint(1, 1)), w->size() - QSize(2, 2));
                    QVERIFY2(PixelMeasure::textIn(shot, r).contrast >= 3.0, qPrintable(w->objectName()));
                }
            } else {
                checkShown(page, shot, window, page->overlay());
            }
            // The QVERIFY and QCOMPARE macros return only from the function they stand in, so a
            // failure in a fill callback or in checkShown() has to be picked up here to stop the
            // test.
            if (QTest::currentTestFailed())
                return;
            // The position in the vector is part of the file name because two entries are the same
            // DDNS class: they get 1 and 2 and do not overwrite each other. The variable holds the
            // target directory.
            if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
                shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_" + page->objectName() + "_"
                          + QString::number(&shown - pages.data()) + ".png");
            // Taking the page out of the window leaves the vector as its only owner and clears the
            // place for the next page.
            page->hide();
            page->setParent(nullptr);
        }
        window->hide();
    }
};

ZORVIK_XTEST(tst_NetSidePagesLook)

} // namespace tst_netsidepageslook_cpp
#include "tst_netsidepageslook.moc"
