/*
 * Opens the Email tab on a seeded record, edits the form, and checks both the saved bytes and the
 * record sent by the Test button. Test runs as a small state machine: a click shows "Checking..."
 * and disables the button, and an answer, a refusal or the time limit ends it and enables the
 * button again. Some tests let the simulated device answer, while others drop its answer and emit
 * the result signal themselves. The time limit and the simulator's settings outlive a single test,
 * so cleanup() has to reset them.
 */
#include "netsidepages.h"
#include "testregistry.h"

#include "devconfig/network/cnetemailconfig.h"
#include "ui_cnetemailconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace tst_cnetemailconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetSide;

namespace {

constexpr int kEncryptAt = 208;
// Byte offset of the first recipient slot. Together with kSlot it spans bytes 273 to 336, the one
// range recipientSlot() allows to change.
constexpr int kReceiverAt = 273;
constexpr int kSlot = 64;

} // namespace

class tst_CNetEmailConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // Looked up at each call and not kept, so it still fits after a test has opened the window a
    // second time.
    static CNetEmailConfig *page() { return Network::tab<CNetEmailConfig>("Email"); }
    static Ui::CNetEmailConfig *ui() { return page()->form(); }

    // The window is opened first, the record is seeded next, and the tab is selected last, so the
    // seeded values are in place by the time the tab comes up. A failure in opening or seeding
    // leaves the tab unselected and returns false.
    bool openEmail(const tagKestrin_NetEmailConfig &record, bool tls = false)
    {
        const bool shown = tls ? Network::open(m_h, {kEmailByte, kTlsByte}) : Network::open(m_h, {kEmailByte});
        return m_h.seed(kEmail, -1, record) && shown && Network::selectTab("Email");
    }
    QByteArray stored() const { return m_h.stored(kEmail, -1, int(sizeof(tagKestrin_NetEmailConfig))); }
    // Clicks Test and waits for its result on the page.
    static QString test()
    {
        // The waiting state is checked directly after the click, before events are processed
        // again. The two early returns are texts the page does not show, so a failed comparison
        // tells which stage went wrong.
        QTest::mouseClick(ui()->pushButtonTest, Qt::LeftButton);
        if (ui()->labelStatus->text() != "Checking..." || ui()->pushButtonTest->isEnabled())
            return QStringLiteral("not checking");
        if (!QTest::qWaitFor([] { return ui()->pushButtonTest->isEnabled(); }, PageHarness::kWaitMs))
            return QStringLiteral("no result");
        return ui()->labelStatus->text();
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        // Runs after a failed test too, so a shortened limit or a forced result cannot leak into
        // the next one.
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        KestrinSim_ForceResult("SetDeviceConfig", 0, 0);
        m_h.tearDown();
    }

    // Each security shows its default port, the record's own security its
    // own port; a security the list lacks shows no item, the record's port,
    // and goes back as it came.
    void securityChoosesThePort_data()
    {
        QTest::addColumn<int>("encrypt");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("port");
        QTest::newRow("SSL") << 0 << true << 1 << "465";
        QTest::newRow("TSL") << 0 << true << 2 << "587";
        QTest::newRow("back to none") << 1 << true << 0 << "25";
        QTest::newRow("own security") << 1 << true << 1 << "2525";
        // A choice of -1 leaves the list alone, so this row saves a security that has no item.
        QTest::newRow("TLS record without the flag") << 2 << false << -1 << "2525";
    }
    void securityChoosesThePort()
    {
        QFETCH(int, encrypt);
        QFETCH(bool, tls);
        QFETCH(int, choose);
        QFETCH(QString, port);
        tagKestrin_NetEmailConfig record = emailRecord();
        record.cEncryptType = int8_t(encrypt);
        QVERIFY(openEmail(record, tls));
        QCOMPARE(comboTexts(ui()->comboBoxSSL),
                 tls ? QStringList({"NONE", "SSL", "TSL"}) : QStringList({"NONE", "SSL"}));
        // Without the TLS flag the list has two items, so type 2 has no index and the box shows
        // -1.
        QCOMPARE(ui()->comboBoxSSL->currentIndex(), tls || encrypt < 2 ? encrypt : -1);
        QCOMPARE(ui()->lineEditSMTPPort->text(), QString("2525"));
        if (choose >= 0) {
            // Choosing the index already shown would signal no change, so a neighbour is visited
            // first. In the "own security" row the index goes from 1 to 2 and back to 1, which has
            // to bring back port 2525 and not the default 465.
            ui()->comboBoxSSL->setCurrentIndex((choose + 1) % ui()->comboBoxSSL->count());
            ui()->comboBoxSSL->setCurrentIndex(choose);
        }
        QCOMPARE(ui()->lineEditSMTPPort->text(), port);
        QCOMPARE(PageHarness::save(page()), 1);
        const tagKestrin_NetEmailConfig after = m_h.stored<tagKestrin_NetEmailConfig>(kEmail, -1);
        // With nothing chosen, the saved type has to be the seeded one, even though the list could
        // not show it.
        QCOMPARE(int(after.cEncryptType), choose >= 0 ? choose : encrypt);
        QCOMPARE(after.Server.Port, port.toInt());
    }

    // "none" is no recipient; a long address is kept whole, up to its
    // slot's width less the terminator; an emptied field empties the slot.
    void recipientSlot_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved");
        const QString forty = QString(28, 'r') + "@example.org";
        QTest::newRow("none untouched") << "none" << "" << "" << QByteArray("none");
        QTest::newRow("40 bytes") << "none" << "" << forty << forty.toLatin1();
        // The field holds 63 characters, so 7 of the 70 are cut and the slot keeps room for its
        // terminator.
        QTest::newRow("70 bytes") << "a@b" << "a@b" << QString(70, 'x') << QByteArray(63, 'x');
        QTest::newRow("emptied") << "a@b" << "a@b" << "" << QByteArray();
    }
    void recipientSlot()
    {
        QFETCH(QString, slot);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        tagKestrin_NetEmailConfig record = emailRecord();
        // Clears the whole slot so that no bytes of the sample address remain behind a shorter
        // text.
        std::memset(record.Recievers[0], 0, kSlot);
        LocalText::writeField(record.Recievers[0], slot);
        QVERIFY(openEmail(record));
        QCOMPARE(ui()->lineEditRecipient->text(), shown);
        QCOMPARE(ui()->lineEditRecipient->maxLength(), kSlot - 1);
        // An untouched field has to stay untouched: in the first row the field is empty while the
        // slot holds "none", and that word has to survive the save.
        if (typed != shown)
            ui()->lineEditRecipient->setText(typed);
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        // One byte more than the text is compared, so the terminator is checked as well. For 63
        // characters it is the last byte of the slot.
        QCOMPARE(after.mid(kReceiverAt, saved.size() + 1), saved + QByteArray(1, '\0'));
        QCOMPARE(changedOutside(bytesOf(record), after, {{kReceiverAt, kSlot}}), QString());
    }

    // Test sends the form as it stands (type 6) and words the device's
    // answer, any result but 1 a failure.
    void testTheFormAsShown_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("status");
        QTest::newRow("server and port") << "smtp.example.com" << "Test Success!";
        QTest::newRow("no server") << "" << "Connect Server Failed!";
    }
    void testTheFormAsShown()
    {
        QFETCH(QString, server);
        QFETCH(QString, status);
        QVERIFY(openEmail(emailRecord()));
        ui()->lineEditSMTPServerAddr->setText(server);
        // Set before the security on purpose: choosing SSL then replaces 25 with its default,
        // which is why 465 is expected in the sent record.
        ui()->lineEditSMTPPort->setText("25");
        ui()->comboBoxSSL->setCurrentIndex(1);
        QCOMPARE(test(), status);
        const auto sent = recordOf<tagKestrin_NetEmailConfig>(Maintenance::lastRecord(m_h.device()));
        QCOMPARE(LocalText::readField(sent.Server.ServerName), server);
        QCOMPARE(sent.Server.Port, 465);
        QCOMPARE(int(sent.cEncryptType), 1);
        // The record keeps the tested values; nothing was saved.
        QCOMPARE(m_h.stored<tagKestrin_NetEmailConfig>(kEmail, -1).Server.Port, 2525);

        // A result with no test waiting is nobody's; one naming another
        // device or channel is not the waiting test's.
        emit Network::window()->updateNetEmailTestResult(m_h.device(), -1, status == "Test Success!" ? 2 : 1);
        // The stray result was the opposite of the one shown, 2 after a success and 1 after a
        // failure, so taking it by mistake would have changed the text.
        QCOMPARE(ui()->labelStatus->text(), status);
        // With the device's own answer dropped, only the results emitted below can end this test.
        KestrinSim_DropAnswers("SetDeviceConfig", 1);
        QTest::mouseClick(ui()->pushButtonTest, Qt::LeftButton);
        emit Network::window()->updateNetEmailTestResult(m_h.device() + 1, -1, 1);
        emit Network::window()->updateNetEmailTestResult(m_h.device(), 3, 1);
        // Both strays carried 1, the success value, so accepting either would show here.
        QCOMPARE(ui()->labelStatus->text(), QString("Checking..."));
        QVERIFY(!ui()->pushButtonTest->isEnabled());
        // Device and channel now match the waiting test, so this result ends it, and 2 counts as a
        // failure.
        emit Network::window()->updateNetEmailTestResult(m_h.device(), -1, 2);
        QCOMPARE(ui()->labelStatus->text(), QString("Connect Server Failed!"));
        QVERIFY(ui()->pushButtonTest->isEnabled());
        // The next load empties the status line.
        QVERIFY(Network::open(m_h, {kEmailByte}) && Network::selectTab("Email"));
        QCOMPARE(ui()->labelStatus->text(), QString());
    }

    // A test the device never answers, or that the library refuses, ends
    // as failed: Test is usable again.
    void testWithoutAnswerEnds_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("no answer") << false;
        QTest::newRow("refused") << true;
    }
    void testWithoutAnswerEnds()
    {
        QFETCH(bool, refused);
        QVERIFY(openEmail(emailRecord()));
        // Shortened only once the page is open, so that loading it is not held to 300 ms.
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        if (refused) {
            KestrinSim_ForceResult("SetDeviceConfig", -3, 1);
            QTest::mouseClick(ui()->pushButtonTest, Qt::LeftButton);
        } else {
            KestrinSim_DropAnswers("SetDeviceConfig", 1);
            QTest::mouseClick(ui()->pushButtonTest, Qt::LeftButton);
            // Only the unanswered row looks at the waiting state. A refusal may already have ended
            // the test by the time the click returns.
            QCOMPARE(ui()->labelStatus->text(), QString("Checking..."));
            QVERIFY(!ui()->pushButtonTest->isEnabled());
        }
        QTRY_VERIFY_WITH_TIMEOUT(ui()->pushButtonTest->isEnabled(), PageHarness::kWaitMs);
        // This wording differs from "Connect Server Failed!", which is kept for an answer that did
        // arrive and reported a failure.
        QCOMPARE(ui()->labelStatus->text(), QString("Checking Failed!"));
    }

    // Mail off: everything but the switch is disabled, and the switch
    // brings the fields back.
    void switchRulesTheFields()
    {
        tagKestrin_NetEmailConfig record = emailRecord();
        record.Enable = false;
        QVERIFY(openEmail(record));
        QVERIFY(!ui()->checkBoxEnable->isChecked());
        QVERIFY(!ui()->lineEditSMTPServerAddr->isEnabled());
        QVERIFY(!ui()->pushButtonTest->isEnabled());
        QVERIFY(!ui()->comboBoxSSL->isEnabled());
        // Checked while mail is off, but hidden is not the same as disabled: the box is not
        // offered at all.
        QVERIFY(ui()->checkBoxSafeConnection->isHidden());
        ui()->checkBoxEnable->click();
        QVERIFY(ui()->lineEditSMTPServerAddr->isEnabled());
        QVERIFY(ui()->pushButtonTest->isEnabled());
        QCOMPARE(PageHarness::save(page()), 1);
        // The switch is the first byte of the record. It was seeded as false, so 1 here can only
        // come from the click.
        QCOMPARE(int(stored()[0]), 1);
    }
};

ZORVIK_TEST(tst_CNetEmailConfig)

} // namespace tst_cnetemailconfig_cpp
#include "tst_cnetemailconfig.moc"
