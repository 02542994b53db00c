#include "netextrapages.h"
#include "testregistry.h"

#include "devconfig/network/cnetpmsconfig.h"
#include "ui_cnetpmsconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace tst_cnetpmsconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetExtra;

namespace {

constexpr int kSize = 232;
constexpr int kEnableAt = 4;
constexpr int kPhonesAt = 228;
constexpr int kClearType = 25;

} // namespace

class tst_CNetPMSConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetPMSConfig *page() { return Platform::page<CNetPMSConfig>(kPms); }
    static Ui::CNetPMSConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kPms.type, -1, kSize); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        KestrinSim_SetConfigResult(kClearType, 1, 1);
        m_h.tearDown();
    }

    // Only "Enable" shows; a save changes the switch and sends the server,
    // its port and the box identifier back as received.
    void onlyTheSwitchIsEdited()
    {
        const tagKestrin_NetPMSConfig before = pmsRecord(true);
        QVERIFY(Platform::openTab(m_h, kPms, before));
        QVERIFY(ui()->checkBoxEnable->isVisible() && ui()->checkBoxEnable->isChecked());
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->labelServerName, ui()->lineEditServerName,
                                                           ui()->labelHostPort, ui()->lineEditHostPort,
                                                           ui()->labelBoxID, ui()->labelMaxSub, ui()->toolButtonClear})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        ui()->checkBoxEnable->click();
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(int(after[kEnableAt]), 0);
        QCOMPARE(changedOutside(bytesOf(before), after, {{kEnableAt, 1}}), QString());
    }

    // The clear request goes through the window as a 4-byte record of 0;
    // the device forgets its phones and the page shows "MaxSub 0".  A
    // failed clear changes nothing.
    void clearingThePhones_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("phones");
        QTest::newRow("success") << 1 << 0;
        QTest::newRow("unknown error") << 0 << 5;
        QTest::newRow("timeout") << -4 << 5;
    }
    void clearingThePhones()
    {
        QFETCH(int, result);
        QFETCH(int, phones);
        QVERIFY(Platform::openTab(m_h, kPms, pmsRecord(true, 5)));
        KestrinSim_SetConfigResult(kClearType, 1, result);
        QSignalSpy relayed(PageHarness::window(), &CDeviceConfigWidget::updateNetPMSClearPhoneInfoNum);
        page()->onbtnClear();
        QTRY_COMPARE_WITH_TIMEOUT(relayed.size(), 1, PageHarness::kWaitMs);
        QCOMPARE(relayed.at(0).at(0).toInt(), result);
        QCOMPARE(intAt(stored(), kPhonesAt), phones);
        QCOMPARE(ui()->labelMaxSub->text(), result == 1 ? QString("MaxSub 0") : QString("MaxSub"));
        // The page's own record follows: its next save sends the count.
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), kPhonesAt), phones);
    }
};

ZORVIK_TEST(tst_CNetPMSConfig)

} // namespace tst_cnetpmsconfig_cpp
#include "tst_cnetpmsconfig.moc"
