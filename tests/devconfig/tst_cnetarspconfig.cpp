#include "platformpages.h"
#include "testregistry.h"

#include "core/testseam.h"

#include "shell/czorvikmainwidget.h"
#include "devconfig/network/cnetarspconfig.h"
#include "shell/cmyipaddredit.h"
#include "shell/cmyippartlineedit.h"
#include "ui_cnetarspconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>

namespace tst_cnetarspconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

namespace {

constexpr int kEntry = 344;
constexpr int kKeyAt = 1;
constexpr int kIntervalAt = 68;
constexpr int kServerNameAt = 136;
constexpr int kPortAt = 204;
constexpr int kUserAt = 208;
constexpr int kText = 64;

} // namespace

class tst_CNetARSPConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetARSPConfig *page() { return Platform::page<CNetARSPConfig>(kArsp); }
    static Ui::CNetARSPConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kArsp.type, -1, 1720); }
    bool openDefault() const { return Network::open(m_h, {kArsp.gate}) && Network::selectTab(kArsp.title); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // The device's own list: "None" entries left out, "NanRui" shown as
    // "IPServer", each item naming its entry.  Edits of two types reach the
    // device in one record; the keys are never written.
    void editsOfTwoTypesSavedTogether()
    {
        QVERIFY(openDefault());
        QCOMPARE(comboTexts(ui()->comboBoxDDNSType), QStringList({"IPServer", "ARSP-B"}));
        QCOMPARE(ui()->comboBoxDDNSType->itemData(0).toInt(), 1);
        QCOMPARE(ui()->comboBoxDDNSType->itemData(1).toInt(), 3);
        QVERIFY(!ui()->labelDomainName->isVisibleTo(page()));
        QVERIFY(!ui()->lineEditDomainName->isVisibleTo(page()));
        QVERIFY(!ui()->labelArspTip->isVisibleTo(page()));
        const QByteArray before = stored();

        ui()->checkBoxEnableDDNS->click();
        ui()->lineEditHostIP->setText("10.0.0.5");
        NetServices::typeInto(ui()->lineEditHostPort, "7001");
        NetServices::typeInto(ui()->lineEditFtpUser, "ip-user");
        ui()->comboBoxDDNSType->setCurrentIndex(1);
        QCOMPARE(ui()->lineEditFtpUser->text(), QString());
        QVERIFY(!ui()->lineEditFtpUser->isEnabled());
        ui()->checkBoxEnableDDNS->click();
        QVERIFY(ui()->lineEditFtpUser->isEnabled());
        NetServices::typeInto(ui()->lineEditUpdateInterval, "45");
        ui()->comboBoxDDNSType->setCurrentIndex(0);
        QCOMPARE(ui()->lineEditFtpUser->text(), QString("ip-user"));
        QCOMPARE(ui()->lineEditHostIP->text(), QString("10.0.0.5"));
        ui()->comboBoxDDNSType->setCurrentIndex(1);
        QCOMPARE(ui()->lineEditUpdateInterval->text(), QString("45"));

        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(after.size(), 1720);
        const int a = kEntry, b = 3 * kEntry;
        QCOMPARE(int(after[a]), 1);
        QCOMPARE(int(after[b]), 1);
        QCOMPARE(after.mid(a + kServerNameAt, 9), QByteArray("10.0.0.5\0", 9));
        QCOMPARE(intAt(after, a + kPortAt), 7001);
        QCOMPARE(after.mid(a + kUserAt, 8), QByteArray("ip-user\0", 8));
        QCOMPARE(intAt(after, b + kIntervalAt), 45);
        QCOMPARE(LocalText::readField(after.constData() + a + kKeyAt, kText), QString("NanRui"));
        QCOMPARE(changedOutside(before, after,
                                {{a, 1}, {a + kServerNameAt, kText}, {a + kPortAt, 4}, {a + kUserAt, kText},
                                 {b, 1}, {b + kIntervalAt, 4}}),
                 QString());
    }

    // A host name shows as an empty address and stays in the record while
    // the field is empty or untouched; an address typed replaces it.
    void hostNameKeptUntilAnAddressIsTyped()
    {
        QVERIFY(openTab(m_h, kArsp, arspRecord({"NanRui", "None", "None", "None", "None"})));
        QCOMPARE(comboTexts(ui()->comboBoxDDNSType), QStringList({"IPServer"}));
        QCOMPARE(ui()->lineEditHostIP->text(), QString("..."));
        NetServices::typeInto(ui()->lineEditFtpUser, "changed");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(stored().constData() + kServerNameAt, kText), QString("arsp1.example.net"));

        ui()->lineEditHostIP->setText("10.2.3.4");
        ui()->lineEditHostIP->setText("");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(stored().constData() + kServerNameAt, kText), QString("arsp1.example.net"));

        ui()->lineEditHostIP->setText("10.2.3.4");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(stored().constData() + kServerNameAt, kText), QString("10.2.3.4"));
    }

    // A partly typed address is refused with a notice, on Apply and on a
    // switch of type alike: nothing is sent and the type stays on screen.
    void partlyTypedAddressIsRefused()
    {
        QVERIFY(openDefault());
        const QByteArray before = stored();
        TestSeam::recordNotices(true);
        const auto restore = qScopeGuard([] { TestSeam::recordNotices(false); });
        const QStringList parts{"192", "0", "0", ""};
        for (int i = 0; i < 4; ++i)
            ui()->lineEditHostIP->part(i)->setText(parts[i]);
        QCOMPARE(ui()->lineEditHostIP->text(), QString("192.0.0."));
        QCOMPARE(PageHarness::save(page(), 300), PageHarness::kNoAnswer);
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"IP address error"}));
        QCOMPARE(stored(), before);
        ui()->comboBoxDDNSType->setCurrentIndex(1);
        QCOMPARE(TestSeam::recordedNotices().size(), 2);
        QCOMPARE(ui()->comboBoxDDNSType->currentIndex(), 0);
        QCOMPARE(ui()->lineEditHostIP->text(), QString("192.0.0."));
        ui()->lineEditHostIP->setText("192.0.0.8");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().mid(kEntry + kServerNameAt, 10), QByteArray("192.0.0.8\0", 10));
    }

    // A port typed below its range is refused with a notice naming it, on
    // Apply and on a switch of type alike; a device's port of 0 and its
    // switch byte of 2, untouched, go back as read.
    void portKeepsItsRange()
    {
        tagKestrin_NetARSPConfigAll record = arspRecord({"NanRui", "ARSP-B", "None", "None", "None"});
        record.vNetARSPConfigAll[0].Server.Port = 0;
        reinterpret_cast<unsigned char &>(record.vNetARSPConfigAll[0].bEnable) = 2;
        QVERIFY(openTab(m_h, kArsp, record));
        QCOMPARE(ui()->lineEditHostPort->text(), QString("0"));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored(), bytesOf(record));

        TestSeam::recordNotices(true);
        const auto restore = qScopeGuard([] { TestSeam::recordNotices(false); });
        NetServices::typeInto(ui()->lineEditHostPort, "");
        QCOMPARE(PageHarness::save(page(), 300), PageHarness::kNoAnswer);
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"Server Port must be between 1 and 65535"}));
        ui()->comboBoxDDNSType->setCurrentIndex(1);
        QCOMPARE(ui()->comboBoxDDNSType->currentIndex(), 0);
        QCOMPARE(TestSeam::recordedNotices().size(), 2);
        QCOMPARE(stored(), bytesOf(record));
        NetServices::typeInto(ui()->lineEditHostPort, "8000");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), kPortAt), 8000);
        QCOMPARE(changedOutside(bytesOf(record), stored(), {{kPortAt, 4}}), QString());
    }

    // Five "None": an empty list, the form shows entry 0 and saving writes
    // it there.  "NONE" is no free entry here.
    void noTypeEditsEntryZero()
    {
        QVERIFY(openTab(m_h, kArsp, arspRecord({"None", "None", "None", "None", "NONE"})));
        QCOMPARE(comboTexts(ui()->comboBoxDDNSType), QStringList({"NONE"}));
        QVERIFY(openTab(m_h, kArsp, arspRecord({"None", "None", "None", "None", "None"})));
        QCOMPARE(ui()->comboBoxDDNSType->count(), 0);
        QCOMPARE(ui()->lineEditFtpUser->text(), QString("user1"));
        NetServices::typeInto(ui()->lineEditFtpUser, "zero");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().mid(kUserAt, 5), QByteArray("zero\0", 5));
    }

    // A new answer refills the list on its first type and does not write
    // the previous form into the fresh record.
    void newAnswerStartsAfresh()
    {
        QVERIFY(openDefault());
        ui()->comboBoxDDNSType->setCurrentIndex(1);
        ui()->lineEditFtpUser->setText("unsaved");
        QVERIFY(openDefault());
        QCOMPARE(ui()->comboBoxDDNSType->currentIndex(), 0);
        ui()->comboBoxDDNSType->setCurrentIndex(1);
        QCOMPARE(ui()->lineEditFtpUser->text(), QString());
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().mid(3 * kEntry + kUserAt, kText), QByteArray(kText, '\0'));
    }

    // Server names and user names that fill their 64 bytes are read within
    // them and never written past them.
    void unterminatedTextsStayInTheirFields()
    {
        tagKestrin_NetARSPConfigAll r = arspRecord({"NanRui", "ARSP-B", "None", "None", "None"});
        for (tagKestrin_NetARSPConfig &e : r.vNetARSPConfigAll) {
            std::memset(e.Server.ServerName, '7', sizeof e.Server.ServerName);
            std::memset(e.Server.UserName, 'u', sizeof e.Server.UserName);
        }
        QVERIFY(openTab(m_h, kArsp, r));
        QCOMPARE(ui()->lineEditFtpUser->text(), QString(kText, 'u'));
        QCOMPARE(ui()->lineEditHostIP->text(), QString("..."));
        ui()->comboBoxDDNSType->setCurrentIndex(1);
        ui()->lineEditFtpUser->setText(QString(80, 'w'));
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(after.mid(kEntry + kUserAt, kText), QByteArray(63, 'w') + QByteArray(1, '\0'));
        QCOMPARE(changedOutside(bytesOf(r), after, {{kEntry + kUserAt, kText}}), QString());
    }

    // The operator's road: the home tile, "Test NVR" (which offers ARSP),
    // "Network", "ARSP"; OK after an edit stores the record.
    void fromTheMainWindow()
    {
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        QVERIFY(Network::seedCapabilities(m_h, {kArsp.gate}));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupGeneral,
                                        CapabilityRules::Func_Network, "Network");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Network::tabTitles(), QStringList({"TCP/IP", "ARSP"}));
        QVERIFY(Network::selectTab(kArsp.title));
        QCOMPARE(comboTexts(ui()->comboBoxDDNSType), QStringList({"IPServer", "ARSP-B"}));
        ui()->checkBoxEnableDDNS->click();
        NetServices::typeInto(ui()->lineEditUpdateInterval, "90");
        QTest::mouseClick(Network::window()->okButton(), Qt::LeftButton);
        QCOMPARE(PageHarness::window()->stack()->currentWidget(),
                 static_cast<QWidget *>(PageHarness::window()->configPanel()));
        QTRY_COMPARE_WITH_TIMEOUT(intAt(stored(), kEntry + kIntervalAt), 90, PageHarness::kWaitMs);
        QCOMPARE(int(stored()[kEntry]), 1);
    }
};

ZORVIK_TEST(tst_CNetARSPConfig)

} // namespace tst_cnetarspconfig_cpp
#include "tst_cnetarspconfig.moc"
