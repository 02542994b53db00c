#include "netsidepages.h"
#include "queuedspy.h"
#include "testregistry.h"

#include "devconfig/network/cnetddnsconfig.h"
#include "ui_cnetddnsconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace tst_cnetddnsconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetSide;

namespace {

const QString kInvalid = QStringLiteral("Domain Name is Invalid (Domain Name should be between 3 to 16 characters. "
                                        "No special characters are allowed)");

// A device that lists no DDNS type: the maker's own service is offered.
tagKestrin_DDNSServerConfig noTypes()
{
    tagKestrin_DDNSServerConfig r = ddnsRecord();
    r.nTypeNum = 0;
    for (tagKestrin_NetDDNSConfig &e : r.ddnsConfig) {
        e.Enable = false;
        std::memset(e.HostName, 0, sizeof e.HostName);
    }
    return r;
}

} // namespace

class tst_CNetDDNSConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetDDNSConfig *page() { return Network::tab<CNetDDNSConfig>("DDNS"); }
    static Ui::CNETDDNSConfig *ui() { return page()->form(); }

    bool openDdns(const tagKestrin_DDNSServerConfig &record)
    {
        return NetServices::openTab(m_h, kDdns, record, "DDNS", {kDdnsByte});
    }
    // Applies `domain` with the box as `enable` and waits for the
    // provider's notice; the notices shown from the click on.
    static QStringList apply(const QString &domain, bool enable)
    {
        ui()->checkBoxEnable->setChecked(enable);
        // The field is the operator's before the box is cleared.
        if (ui()->lineEditDomain->text() != domain) {
            ui()->checkBoxEnable->setChecked(true);
            ui()->lineEditDomain->setText(domain);
            ui()->checkBoxEnable->setChecked(enable);
        }
        const qsizetype before = TestSeam::recordedNotices().size();
        QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
        // Fewer notices than awaited fail the caller's comparison.
        (void)QTest::qWaitFor([&] { return TestSeam::recordedNotices().size() >= before + 2; }, PageHarness::kWaitMs);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        return TestSeam::recordedNotices().mid(before);
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        KestrinSim_ForceResult("SetDeviceConfig", 0, 0);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        KestrinSim_RefuseWritesAfter("SetDeviceConfig", 0, 0);
        m_h.tearDown();
    }

    // Names in slots 0 and 2 list two items, the second standing for entry
    // 2; the maker's own widgets go; a save writes the entry shown only.
    void typesListTheirEntries()
    {
        const tagKestrin_DDNSServerConfig before = ddnsRecord();
        QVERIFY(openDdns(before));
        QCOMPARE(comboTexts(ui()->comboBoxDDNSType), (QStringList{"Druvex DDNS", "Orlan DNS"}));
        QCOMPARE(ui()->lineEditDomain->text(), QString("host0"));
        QVERIFY(ui()->toolButtonApply->isHidden());
        QVERIFY(ui()->labelDDNSNotes->isHidden());
        ui()->comboBoxDDNSType->setCurrentIndex(1);
        QCOMPARE(ui()->lineEditDomain->text(), QString("host2"));
        QVERIFY(ui()->lineEditDomain->isEnabled());
        ui()->lineEditDomain->setText("front-door");
        ui()->lineEditUserName->setText("owner");
        QCOMPARE(PageHarness::save(page()), 1);
        const auto after = m_h.stored<tagKestrin_DDNSServerConfig>(kDdns, -1);
        QCOMPARE(LocalText::readField(after.ddnsConfig[2].HostName), QString("front-door"));
        QCOMPARE(changedOutside(bytesOf(before), bytesOf(after),
                                {ZT_FIELD(tagKestrin_DDNSServerConfig, ddnsConfig[2].HostName),
                                 ZT_FIELD(tagKestrin_DDNSServerConfig, ddnsConfig[2].Server.UserName)}),
                 QString());
    }

    // A count beyond the five slots and names filling their fields are read
    // within the record; a negative count lists nothing and the record goes
    // back as it came.
    void typeCountWithinTheRecord_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("items");
        QTest::newRow("9") << 9 << 5;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("0") << 0 << 0;
    }
    void typeCountWithinTheRecord()
    {
        QFETCH(int, count);
        QFETCH(int, items);
        tagKestrin_DDNSServerConfig record = ddnsRecord();
        record.nTypeNum = count;
        for (auto &name : record.vDDNSType)
            std::memset(name, 'n', sizeof name);
        std::memset(record.ddnsConfig[0].HostName, 'h', sizeof record.ddnsConfig[0].HostName);
        QVERIFY(openDdns(record));
        QCOMPARE(ui()->comboBoxDDNSType->count(), items);
        if (items > 0) {
            QCOMPARE(ui()->comboBoxDDNSType->itemText(4), QString(64, 'n'));
            QCOMPARE(ui()->lineEditDomain->text(), QString(64, 'h'));
        } else {
            QVERIFY(!ui()->toolButtonApply->isHidden());
            QCOMPARE(ui()->labelDomainText->text(), QString(".ddns.example"));
        }
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(changedOutside(bytesOf(record), m_h.stored(kDdns, -1, 2048)), QString());
    }

    // The domain check: 3 to 16 digits and lower-case letters; anything
    // else is refused before anything is sent.
    void domainCheck_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("valid");
        QTest::newRow("two") << "ab" << false;
        QTest::newRow("upper case") << "Abc" << false;
        QTest::newRow("hyphen") << "ab-c" << false;
        QTest::newRow("dot") << "a.bc" << false;
        QTest::newRow("blank") << "ab c" << false;
        QTest::newRow("17") << QString(17, 'q') << false;
        QTest::newRow("three") << "abc" << true;
        QTest::newRow("mixed") << "abc123" << true;
        QTest::newRow("16") << QString(16, 'q') << true;
    }
    void domainCheck()
    {
        QFETCH(QString, domain);
        QFETCH(bool, valid);
        QCOMPARE(CNetDDNSConfig::domainValid(domain), valid);
        if (valid)
            return;
        QVERIFY(openDdns(noTypes()));
        const QString sentBefore = PageHarness::lastSent(m_h.device());
        ui()->checkBoxEnable->setChecked(true);
        ui()->lineEditDomain->setText(domain);
        QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
        QCOMPARE(lastNotice(), kInvalid);
        QCOMPARE(PageHarness::lastSent(m_h.device()), sentBefore);
    }

    // The provider's answers: created, then the same again, a domain of
    // another device (the field goes back), a removal and nothing to
    // remove; each answer is followed by one status read of 44 bytes.
    void applyAndStatus()
    {
        QVERIFY(openDdns(noTypes()));
        QVERIFY(ui()->toolButtonApply->isEnabled());
        QCOMPARE(ui()->labelDDNSStatusText->text(), QString("Status"));
        QCOMPARE(apply("abc123", true), (QStringList{"Connecting...", "Domain name successfully created (910)"}));
        QByteArray read;
        QCOMPARE(PageHarness::lastSent(m_h.device(), &read), QString("GetDeviceConfig"));
        QCOMPARE(read, QByteArray("channel=-1;type=9;subtype=-1;size=44"));
        QTRY_COMPARE(ui()->labelDDNSStatusText->text(), QString("Connected(10.0.0.10)"));

        QCOMPARE(apply("abc123", true).last(), QString("Domain name successfully updated (908)"));

        // Another device holds "taken1".
        const long other = SimWorld::addDevice(0, "10.0.0.20");
        QVERIFY(other > 0);
        tagKestrin_DDNSServerConfig theirs = noTypes();
        theirs.ddnsConfig[0].Enable = true;
        LocalText::writeField(theirs.ddnsConfig[0].HostName, QStringLiteral("taken1"));
        QueuedSpy saved(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved);
        CGlobalLogic::Instance()->saveDeviceConfig(other, -1, 10, reinterpret_cast<char *>(&theirs), 2048);
        QTRY_VERIFY_WITH_TIMEOUT(!saved.isEmpty(), PageHarness::kWaitMs);
        QCOMPARE(saved.first().at(3).toInt(), -910);

        QCOMPARE(apply("taken1", true).last(),
                 QString("The Domain name is already in use, please choose a different Domain name (907)"));
        QTRY_COMPARE_WITH_TIMEOUT(ui()->lineEditDomain->text(), QString("abc123"), PageHarness::kWaitMs);

        // Clearing the box takes the fields away, not APPly: a removal.
        ui()->checkBoxEnable->setChecked(false);
        QVERIFY(!ui()->lineEditDomain->isEnabled());
        QVERIFY(ui()->toolButtonApply->isEnabled());
        QCOMPARE(apply("abc123", false).last(), QString("Domain name successfully removed(601)"));
        QTRY_COMPARE(ui()->labelDDNSStatusText->text(), QString("DisConnected"));
        QCOMPARE(apply("abc123", false).last(), QString("No record found(701)"));
    }

    // An apply that never gets an answer, or that the library refuses,
    // ends with the failure notice and no loading picture; APPly is
    // usable again.
    void applyWithoutAnswerEnds_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("no answer") << false;
        QTest::newRow("refused") << true;
    }
    void applyWithoutAnswerEnds()
    {
        QFETCH(bool, refused);
        QVERIFY(openDdns(noTypes()));
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        if (refused)
            KestrinSim_ForceResult("SetDeviceConfig", -3, 1);
        else
            KestrinSim_DropAnswers("SetDeviceConfig", 1);
        const QWidget *picture = page()->findChild<QWidget *>("PageDisabledForwordPic");
        QVERIFY(picture);
        QSignalSpy hidden(page(), &CLoadingWidget::hideLoading);
        ui()->checkBoxEnable->setChecked(true);
        ui()->lineEditDomain->setText("abc123");
        const qsizetype before = TestSeam::recordedNotices().size();
        QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(hidden.size(), 1, PageHarness::kWaitMs);
        QCOMPARE(TestSeam::recordedNotices().mid(before), (QStringList{"Connecting...", "Failed!"}));
        QVERIFY(!picture->parentWidget()->isVisible());
        QVERIFY(ui()->toolButtonApply->isEnabled());
        QVERIFY(page()->isEnabled());
    }

    // An apply that ended at the time limit has told "Failed!"; the
    // provider's late word on it is still shown when no newer apply waits,
    // never as a newer apply's result: that one is told its own refusal.
    void lateApplyAnswer_data()
    {
        QTest::addColumn<bool>("again");
        QTest::addColumn<QStringList>("notices"); // from the late answer on
        QTest::newRow("late answer alone") << false << QStringList{"Domain name successfully created (910)"};
        QTest::newRow("then a refused apply")
            << true
            << QStringList{"Connecting...",
                           "Server is temporarily down, please try again later or contact support (912)"};
    }
    void lateApplyAnswer()
    {
        QFETCH(bool, again);
        QFETCH(QStringList, notices);
        QVERIFY(openDdns(noTypes()));
        QSignalSpy hidden(page(), &CLoadingWidget::hideLoading);
        QSignalSpy answers(Network::window(), &CNetworkConfig::updateDDNSStatus);
        const auto applyAnswers = [&answers] {
            return std::count_if(answers.cbegin(), answers.cend(),
                                 [](const QList<QVariant> &a) { return a.at(2).toInt() == 10; });
        };
        // The late answer comes well after the limit, and well within the
        // limit of an apply sent once the first has ended.
        CDeviceConfigWidget::setAnswerTimeoutMs(1200);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 1800);
        ui()->checkBoxEnable->setChecked(true);
        ui()->lineEditDomain->setText("abc123");
        qsizetype before = TestSeam::recordedNotices().size();
        QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(hidden.size(), 1, PageHarness::kWaitMs);
        QCOMPARE(TestSeam::recordedNotices().mid(before), (QStringList{"Connecting...", "Failed!"}));
        QCOMPARE(applyAnswers(), 0);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        before = TestSeam::recordedNotices().size();
        if (again) {
            // The late answer creates the domain, the newer apply is refused.
            KestrinSim_RefuseWritesAfter("SetDeviceConfig", 1, -912);
            QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
        }
        QTRY_COMPARE_WITH_TIMEOUT(applyAnswers(), again ? 2 : 1, PageHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(hidden.size() >= 2, PageHarness::kWaitMs);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(TestSeam::recordedNotices().mid(before), notices);
        QVERIFY(ui()->toolButtonApply->isEnabled());
    }

    // Answers without a code of their own, and a status the page reads into
    // its record only when it arrives.
    void otherAnswers_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        QTest::newRow("success is no provider answer") << 1 << "Failed!";
        QTest::newRow("offline") << -3 << "Connecting...";
        QTest::newRow("flood") << -803 << "Flood Detected 30 second block(803)";
        QTest::newRow("unknown") << -42 << "Failed!";
    }
    void otherAnswers()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        QVERIFY(openDdns(noTypes()));
        emit Network::window()->updateDDNSStatus(m_h.device(), -1, 10, nullptr, result);
        QCOMPARE(lastNotice(), notice);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
    }
};

ZORVIK_TEST(tst_CNetDDNSConfig)

} // namespace tst_cnetddnsconfig_cpp
#include "tst_cnetddnsconfig.moc"
