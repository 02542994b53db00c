#include "netextrapages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/network/cnetkeyboardconfig.h"
#include "ui_cnetkeyboardconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <cstring>

namespace tst_cnetkeyboardconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetExtra;

namespace {

constexpr int kSize = 2104;
constexpr int kTransAt = 1;
constexpr int kPortAt = 8;
constexpr int kParserAt = 12;
constexpr int kAddressAt = 44;
constexpr int kAbilityAt = 48;

QByteArray nameBytes(const char *name, int width)
{
    QByteArray b(width, '\0');
    b.replace(0, int(qstrlen(name)), name);
    return b;
}

} // namespace

class tst_CNetKeyBoardConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetKeyBoardConfig *page() { return Platform::page<CNetKeyBoardConfig>(kKeyboard); }
    static Ui::CNetKeyBoardConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kKeyboard.type, -1, kSize); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // The lists hold the offered names with the chosen ones shown; the
    // edits go into the settings and the offered names go back untouched.
    // A cleared address saves 0.
    void listsFromTheOfferedNames()
    {
        const auto before = keyboardRecord({"TCP", "UDP"}, {"KB-STD", "KB-EXT", "KB-X"}, "UDP", "KB-EXT");
        QVERIFY(Platform::openTab(m_h, kKeyboard, before));
        QCOMPARE(comboTexts(ui()->comboBoxTransferPro), QStringList({"TCP", "UDP"}));
        QCOMPARE(comboTexts(ui()->comboBoxProtocol), QStringList({"KB-STD", "KB-EXT", "KB-X"}));
        QCOMPARE(ui()->comboBoxTransferPro->currentText(), QString("UDP"));
        QCOMPARE(ui()->comboBoxProtocol->currentText(), QString("KB-EXT"));
        QCOMPARE(ui()->lineEditHostPort->text(), QString("4001"));
        QCOMPARE(ui()->lineEditAddress->text(), QString("12"));
        ui()->comboBoxTransferPro->setCurrentIndex(0);
        ui()->comboBoxProtocol->setCurrentIndex(2);
        NetServices::typeInto(ui()->lineEditHostPort, "0");
        ui()->lineEditAddress->clear();
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(after.mid(kTransAt, 4), nameBytes("TCP", 4));
        QCOMPARE(after.mid(kParserAt, 32), nameBytes("KB-X", 32));
        QCOMPARE(intAt(after, kPortAt), 0);
        QCOMPARE(intAt(after, kAddressAt), 0);
        QCOMPARE(changedOutside(bytesOf(before), after,
                                {{kTransAt, 4}, {kPortAt, 4}, {kParserAt, 32}, {kAddressAt, 4}}),
                 QString());
    }

    // A chosen name the list cannot show (not offered, or nothing offered
    // at all) shows no item, and an untouched Apply sends the record back
    // byte for byte.
    void unshownNameGoesBackAsRead_data()
    {
        QTest::addColumn<bool>("offersOthers");
        QTest::newRow("not offered") << true;
        QTest::newRow("nothing offered") << false;
    }
    void unshownNameGoesBackAsRead()
    {
        QFETCH(bool, offersOthers);
        const auto before = offersOthers ? keyboardRecord({"TCP"}, {"KB-STD"}, "UDP", "KB-OLD")
                                         : keyboardRecord({}, {}, "UDP", "KB-OLD");
        QVERIFY(Platform::openTab(m_h, kKeyboard, before));
        QCOMPARE(ui()->comboBoxTransferPro->currentIndex(), -1);
        QCOMPARE(ui()->comboBoxProtocol->currentIndex(), -1);
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored(), bytesOf(before));
    }

    // Counts are read within the 32 names each table holds; the ability
    // part goes back as it came whatever its counts.
    void countsStayWithinTheTables_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listed");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("40") << 40 << 32;
        QTest::newRow("-3") << -3 << 0;
    }
    void countsStayWithinTheTables()
    {
        QFETCH(int, count);
        QFETCH(int, listed);
        auto before = keyboardRecord({}, {}, "TCP", "KB-1");
        tagKestrin_NetKeyboardAbility &a = before.stKeyBoardAbility;
        for (int i = 0; i < kKestrinKeyboardNames; ++i) {
            setName(a.vTransProtocol[i], qPrintable(QStringLiteral("T%1").arg(i)));
            setName(a.vParserProtocol[i], qPrintable(QStringLiteral("KB-%1").arg(i)));
        }
        a.nTransPNum = count;
        a.nParserNum = count;
        QVERIFY(Platform::openTab(m_h, kKeyboard, before));
        QCOMPARE(ui()->comboBoxTransferPro->count(), listed);
        QCOMPARE(ui()->comboBoxProtocol->count(), listed);
        if (listed)
            QCOMPARE(ui()->comboBoxProtocol->itemText(listed - 1), QStringLiteral("KB-%1").arg(listed - 1));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().mid(kAbilityAt), bytesOf(before).mid(kAbilityAt));
    }

    // The port has no range of its own: a text that is no number is saved
    // as 0, and the fields beside it stay as read.
    void portThatIsNoNumberSavesZero()
    {
        const auto before = keyboardRecord({"TCP"}, {"KB-STD"}, "TCP", "KB-STD");
        QVERIFY(Platform::openTab(m_h, kKeyboard, before));
        NetServices::typeInto(ui()->lineEditHostPort, "x1");
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, kPortAt), 0);
        QCOMPARE(changedOutside(bytesOf(before), after, {{kPortAt, 4}}), QString());
    }

    // Names the device offers that fill their field without a terminator
    // ("HTTP" in the 4-byte transfer field, 32 letters in the protocol's)
    // are shown, and an untouched Apply sends them back byte for byte.
    void fullNamesGoBackAsRead()
    {
        auto before = keyboardRecord({"TCP", "HTTP"}, {"KB-STD"}, "TCP", "KB-STD");
        tagKestrin_NetKeyBoardConfig &r = before;
        std::memcpy(r.stKeyBoardCfg.sTransProtocol, "HTTP", 4);
        std::memcpy(r.stKeyBoardAbility.vTransProtocol[1], "HTTP", 5);
        const QByteArray full(32, 'P');
        std::memcpy(r.stKeyBoardCfg.sParserProtocol, full.constData(), 32);
        std::memcpy(r.stKeyBoardAbility.vParserProtocol[0], full.constData(), 32);
        QVERIFY(Platform::openTab(m_h, kKeyboard, before));
        QCOMPARE(ui()->comboBoxTransferPro->currentText(), QString("HTTP"));
        QCOMPARE(ui()->comboBoxProtocol->currentText(), QString(full));
        TestSeam::recordNotices(true);
        QCOMPARE(PageHarness::save(page()), 1);
        const QStringList notices = TestSeam::recordedNotices();
        TestSeam::recordNotices(false);
        QVERIFY(!notices.contains("TransferPro is too long"));
        QCOMPARE(stored(), bytesOf(before));
        // Chosen by the operator, the name must fit with its terminator.
        ui()->comboBoxTransferPro->setCurrentIndex(0);
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().mid(kTransAt, 4), nameBytes("TCP", 4));
    }

    // An offered name too long for the 4-byte transfer field is refused
    // with a notice and nothing is sent.
    void longTransferNameIsRefused()
    {
        const auto before = keyboardRecord({"TCP", "RS485"}, {"KB-STD"}, "TCP", "KB-STD");
        QVERIFY(Platform::openTab(m_h, kKeyboard, before));
        ui()->comboBoxTransferPro->setCurrentIndex(1);
        TestSeam::recordNotices(true);
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        QCOMPARE(PageHarness::save(page(), 300), PageHarness::kNoAnswer);
        QCOMPARE(sent.size(), 0);
        QVERIFY(TestSeam::recordedNotices().contains("TransferPro is too long"));
        TestSeam::recordNotices(false);
        QVERIFY(page()->isEnabled());
        QCOMPARE(stored(), bytesOf(before));
    }

    // A device's factory record offers two transfer and two keyboard
    // protocols and chooses the first of each.
    void factoryOffers()
    {
        QVERIFY(Network::open(m_h, {kKeyboard.gate}) && Network::selectTab(kKeyboard.title));
        QCOMPARE(comboTexts(ui()->comboBoxTransferPro), QStringList({"TCP", "UDP"}));
        QCOMPARE(ui()->comboBoxProtocol->count(), 2);
        QCOMPARE(ui()->comboBoxTransferPro->currentIndex(), 0);
        QCOMPARE(ui()->comboBoxProtocol->currentIndex(), 0);
    }

    // Switched off, the lists and fields are disabled after the load and
    // follow the switch.
    void switchRulesTheFields()
    {
        QVERIFY(Platform::openTab(m_h, kKeyboard, keyboardRecord({"TCP"}, {"KB"}, "TCP", "KB", false)));
        QVERIFY(ui()->checkBox->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->comboBoxTransferPro, ui()->lineEditHostPort,
                                                           ui()->comboBoxProtocol, ui()->lineEditAddress})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        ui()->checkBox->click();
        QVERIFY(ui()->comboBoxProtocol->isEnabled() && ui()->lineEditAddress->isEnabled());
    }
};

ZORVIK_TEST(tst_CNetKeyBoardConfig)

} // namespace tst_cnetkeyboardconfig_cpp
#include "tst_cnetkeyboardconfig.moc"
