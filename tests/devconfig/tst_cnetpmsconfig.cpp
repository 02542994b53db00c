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
        KestrinSim_ForceResult("SetDeviceConfig", 0, 0);
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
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
    // failed clear changes nothing.  A clear the library refuses at once,
    // or one never answered, ends too: with the refusal, or "Timeout" at
    // the window's limit.
    void clearingThePhones_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("phones");
        QTest::newRow("success") << "answer" << 1 << 0;
        QTest::newRow("unknown error") << "answer" << 0 << 5;
        QTest::newRow("timeout") << "answer" << -4 << 5;
        QTest::newRow("refused at once (0)") << "at once" << 0 << 5;
        QTest::newRow("refused at once (-3)") << "at once" << -3 << 5;
        QTest::newRow("never answered") << "kept" << -4 << 5;
    }
    void clearingThePhones()
    {
        QFETCH(QString, end);
        QFETCH(int, result);
        QFETCH(int, phones);
        QVERIFY(Platform::openTab(m_h, kPms, pmsRecord(true, 5)));
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        if (end == "answer")
            KestrinSim_SetConfigResult(kClearType, 1, result);
        else if (end == "at once")
            KestrinSim_ForceResult("SetDeviceConfig", result, 1);
        else
            KestrinSim_DropAnswers("SetDeviceConfig", 1);
        QSignalSpy relayed(PageHarness::window(), &CDeviceConfigWidget::updateNetPMSClearPhoneInfoNum);
        page()->onbtnClear();
        QTRY_COMPARE_WITH_TIMEOUT(relayed.size(), 1, PageHarness::kWaitMs);
        QCOMPARE(relayed.at(0).at(0).toInt(), result);
        // A clear never answered: the device cleared, the page does not know.
        QCOMPARE(intAt(stored(), kPhonesAt), end == "kept" ? 0 : phones);
        QCOMPARE(ui()->labelMaxSub->text(), result == 1 ? QString("MaxSub 0") : QString("MaxSub"));
        // The page's own record follows: its next save sends the count.
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), kPhonesAt), phones);
    }
};

ZORVIK_TEST(tst_CNetPMSConfig)

} // namespace tst_cnetpmsconfig_cpp
#include "tst_cnetpmsconfig.moc"
