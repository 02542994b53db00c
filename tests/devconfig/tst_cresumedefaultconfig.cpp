/*
 * Drives the page that restores chosen kinds of a device's settings, against a simulated device.
 * open() binds a device, lets its capability answer arrive and shows the page, which then offers
 * either check boxes or two buttons. A click builds a 14-byte record, three flags the device sent
 * followed by eleven kind flags, and sentAfter() returns that record once the save result is back.
 * init() and cleanup() build and tear down the harness around each test, so what one test forces
 * or seeds has to be set up anew in the next.
 */
#include "maintenancepages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/system/cresumedefaultconfig.h"
#include "ui_cresumedefaultconfig.h"
#include "kestrinsim.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_cresumedefaultconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

constexpr int kType = 40;
// Three device flags and eleven kinds, which is why the tests split a record with left(3) and
// mid(3).
constexpr int kSize = 14;

// The resetbuttons capability brings up the two-button form, and with ptz the device's three flags
// all read 1. The address must match the one given to addSimDevice().
const char *const kTwoButtonDevice = R"([device]
name = Restore Cam
address = 10.0.0.61
type = IPC
capabilities = resetbuttons, ptz
)";

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

} // namespace

class tst_CResumeDefaultConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // The page is looked up in the window at each call, so no pointer to it is kept past
    // tearDown().
    CResumeDefaultConfig *page() const { return windowPage<CResumeDefaultConfig>(CapabilityRules::Func_Default); }
    Ui::CResumeDefaultConfig *ui() const { return page()->form(); }

    // Shows the page for a device as a whole, after its capability answer.
    bool open(long device)
    {
        // Channel -1 means the device as a whole. The answer has to be in before the page is
        // shown, because the capabilities decide which form appears.
        if (!bindAndAnswer(device, -1))
            return false;
        return PageHarness::showRead(page());
    }
    // The record a restore sent, once its result is back.
    QByteArray sentAfter(const std::function<void()> &action)
    {
        QSignalSpy results(PageHarness::window(), &CDeviceConfigWidget::notifySaveConfigResult);
        action();
        // wait() counts signals that arrive after it starts, so the result must come through the
        // event loop and not from within action(). A timeout gives an empty array, which fails the
        // callers' size checks.
        if (!results.wait(PageHarness::kWaitMs))
            return {};
        // The record is taken from the device the window is bound to; in twoButtonForm() that is
        // the added camera, not the harness's own device.
        return lastRecord(m_h.device() == PageHarness::window()->boundDevice() ? m_h.device()
                                                                               : PageHarness::window()->boundDevice());
    }

private slots:
    // When init() fails, Qt Test skips the test function, so no test runs on a harness that is
    // half set up.
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    void checkBoxFormForAnOrdinaryDevice()
    {
        QVERIFY(open(m_h.device()));
        QCOMPARE(page()->objectName(), QString("DeviceConfigWidget_CResumeDefaultConfig"));
        // isVisible() is true only when the parents are shown as well, so these checks depend on
        // open() having shown the page.
        QVERIFY(ui()->resetFrameV1->isVisible());
        QVERIFY(!ui()->resetFrameV2->isVisible());
        QVERIFY(ui()->toolButtonApply->isVisible());
        QVERIFY(ui()->toolButtonOK->isVisible());
        QVERIFY(ui()->toolButtonCancel->isVisible());
        // A recorder without PTZ: encode yes, camera and common no.
        QVERIFY(ui()->checkBoxEncodeConfig->isVisible());
        QVERIFY(!ui()->checkBoxCameraPara->isVisible());
        QVERIFY(!ui()->checkBoxCommConfig->isVisible());
        QCOMPARE(ui()->toolButtonOK->objectName(), QString("CommonToolButton"));
        QCOMPARE(ui()->btnResetFactory->objectName(), QString("CommonToolButton"));
    }

    void allDefaultChecksEveryKindHiddenOnesToo()
    {
        QVERIFY(open(m_h.device()));
        QTest::mouseClick(ui()->checkBoxAllDefault, Qt::LeftButton);
        for (QCheckBox *box : page()->kindBoxes())
            QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
        const QByteArray sent = sentAfter([&] { QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton); });
        QCOMPARE(sent.size(), kSize);
        // Ten boxes give ten ones. The eleventh flag has no box and stays 0; in these tests the
        // factory button alone sets it.
        QCOMPARE(sent.mid(3), bytes({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
        // The device's own flags go back as it sent them.
        QCOMPARE(sent.left(3), bytes({0, 0, 1}));
    }

    void allDefaultFollowsTheKindBoxes()
    {
        QVERIFY(open(m_h.device()));
        QCheckBox *all = ui()->checkBoxAllDefault;
        // The camera and common boxes are hidden: checking the visible eight
        // never checks "All Default".
        for (QCheckBox *box : page()->kindBoxes())
            if (box->isVisible())
                QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!all->isChecked());
        // The hidden ones take part: the last of the ten completes it.
        ui()->checkBoxCameraPara->setChecked(true);
        // The camera box was set by code, since a hidden widget cannot be clicked. Nine of the ten
        // are checked now, which is still not all.
        QVERIFY(!all->isChecked());
        ui()->checkBoxCommConfig->setChecked(true);
        QVERIFY(all->isChecked());
        // Clearing one kind clears "All Default" and leaves the others.
        QTest::mouseClick(ui()->checkBoxRecordConfig, Qt::LeftButton);
        QVERIFY(!all->isChecked());
        int checked = 0;
        for (QCheckBox *box : page()->kindBoxes())
            checked += box->isChecked();
        // Ten kinds less the one just cleared. Had clearing "All Default" been passed on to the
        // boxes, this would be 0.
        QCOMPARE(checked, 9);
        // A click that clears "All Default" clears every kind.
        QTest::mouseClick(all, Qt::LeftButton);
        // With nine boxes checked, "All Default" is off, so the first click completes the set and
        // the second one clears it.
        QVERIFY(all->isChecked());
        QTest::mouseClick(all, Qt::LeftButton);
        for (QCheckBox *box : page()->kindBoxes())
            QVERIFY(!box->isChecked());
    }

    void twoButtonForm_data()
    {
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QByteArray>("kinds");
        // The default button leaves out the kinds at positions 4, 7 and 10, counted from 0; the
        // factory button sets all eleven, the last one included.
        QTest::newRow("default settings") << false << bytes({1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0});
        QTest::newRow("factory settings") << true << bytes({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    }
    void twoButtonForm()
    {
        QFETCH(bool, factory);
        QFETCH(QByteArray, kinds);
        const long cam = addSimDevice(kTwoButtonDevice, "10.0.0.61");
        QVERIFY(cam > 0);
        QVERIFY(open(cam));
        QVERIFY(!ui()->resetFrameV1->isVisible());
        QVERIFY(ui()->resetFrameV2->isVisible());
        QVERIFY(!ui()->toolButtonApply->isVisible());
        QVERIFY(!ui()->toolButtonOK->isVisible());
        QVERIFY(ui()->toolButtonCancel->isVisible());
        // A save no button asked for restores nothing: nothing is sent.
        QSignalSpy writes(page(), &CConfigPageBase::saveConfig);
        // The form has just been opened and neither button pressed, so there is no choice to send
        // and the request is turned down.
        QVERIFY(!page()->requestSave());
        QCOMPARE(writes.size(), 0);
        QSignalSpy back(page(), &CConfigPageBase::returnToMainPanel);
        QPushButton *button = factory ? ui()->btnResetFactory : ui()->btnResetDefault;
        const QByteArray sent = sentAfter([&] { QTest::mouseClick(button, Qt::LeftButton); });
        QCOMPARE(sent.size(), kSize);
        QCOMPARE(sent.mid(3), kinds);
        // A camera with PTZ: every flag of the device comes back.
        QCOMPARE(sent.left(3), bytes({1, 1, 1}));
        // A restore by button stays on the page, unlike OK in the check box form.
        QCOMPARE(back.count(), 0);
    }

    void okSendsAndReturnsCancelOnlyReturns()
    {
        QVERIFY(open(m_h.device()));
        QSignalSpy back(page(), &CConfigPageBase::returnToMainPanel);
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        QTest::mouseClick(ui()->toolButtonCancel, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(sent.count(), 0);
        // Cancel has asked to leave the page, so it is shown again for the clicks that follow.
        QVERIFY(PageHarness::show(page()));
        QTest::mouseClick(ui()->checkBoxGeneralConfig, Qt::LeftButton);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        // The count runs on from Cancel: one return from there and one from OK.
        QCOMPARE(back.count(), 2);
        // Argument 1 of the signal points to the record. Skipping the three device flags leaves
        // the eleven kinds, with just the first one set.
        QCOMPARE(QByteArray(sent.at(0).at(1).value<char *>() + 3, 11), bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        // Lets the device finish the save before cleanup() takes the harness down.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
    }

    void failedReadLeavesOnlyCancel()
    {
        // Forced before open(), because showing the page is what triggers the read.
        KestrinSim_SetConfigResult(kType, 0, -3);
        TestSeam::recordNotices(true);
        QVERIFY(open(m_h.device()));
        QVERIFY(!ui()->checkBoxAllDefault->isEnabled());
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{" Get Config Offline"});
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        // Called directly, since a disabled button swallows clicks: the page itself must refuse to
        // send a record it never read.
        page()->onApply();
        QCOMPARE(sent.count(), 0);
    }

    // The device forgets the chosen kinds' records, which read as their
    // factory records again; kinds left out keep theirs.
    void restoreBringsRecordsBackToTheirDefaults()
    {
        constexpr int kMaintenance = 68, kMaintenanceSize = 3084, kTcpIp = 2, kTcpIpSize = 3024;
        // Read before the seeding below, to have the factory bytes for the comparison at the end.
        const QByteArray factory = m_h.stored(kMaintenance, -1, kMaintenanceSize);
        QVERIFY(factory.contains("NVR-SIM")); // the catalogue's hardware, not zeros
        // The two records get different filler bytes, so neither can be mistaken for the other or
        // for a factory record.
        QVERIFY(m_h.seed(kMaintenance, -1, QByteArray(kMaintenanceSize, '\x07')));
        QVERIFY(m_h.seed(kTcpIp, -1, QByteArray(kTcpIpSize, '\x05')));
        QVERIFY(open(m_h.device()));
        QTest::mouseClick(ui()->checkBoxGeneralConfig, Qt::LeftButton);
        // Waiting for the save result matters here: the stored records may be compared only after
        // the device has carried out the restore.
        QVERIFY(!sentAfter([&] { QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton); }).isEmpty());
        QCOMPARE(m_h.stored(kMaintenance, -1, kMaintenanceSize), factory);
        QCOMPARE(m_h.stored(kTcpIp, -1, kTcpIpSize), QByteArray(kTcpIpSize, '\x05'));
        // The restore record still tells what the device can restore.
        QCOMPARE(m_h.stored(kType, -1, kSize).left(3), bytes({0, 0, 1}));
    }

    void buttonTextsFitUnderTheShippedStyleSheet()
    {
        ShippedStyle style;
        QVERIFY(!style.sheet().isEmpty());
        // A page of its own, outside the device window, so the shipped style sheet is the one set
        // on it directly.
        CResumeDefaultConfig styled;
        styled.setStyleSheet(style.sheet());
        styled.resize(895, 667);
        styled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&styled));
        // Shows the two-button frame as well, so that the buttons of both forms are laid out and
        // measured.
        styled.form()->resetFrameV2->show();
        const QStringList cut = cutButtonTexts(&styled);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }
};

ZORVIK_TEST(tst_CResumeDefaultConfig)

} // namespace tst_cresumedefaultconfig_cpp
#include "tst_cresumedefaultconfig.moc"
