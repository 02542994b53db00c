/*
 * Checks the wizard that offers to add devices, from the offer at startup to the devices it adds.
 * A test fills the list of searched devices with search(), queues the answer to the coming
 * question, and presses Ok, which runs the question, the countdown and the adding before the click
 * returns. The outcome is then read from the searched list, the library's records, the user's ini
 * file and sig_action, the signal that asks for a page. Answers, tick interval and forced results
 * must therefore be set before the click.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "managerfixture.h"

#include "core/ini/cinifile.h"
#include "core/localtext.h"
#include "devices/csearchdevicethread.h"
#include "devices/wizard/cwizarddlg.h"
#include "shell/cwaitingwidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace tst_cwizarddlg_cpp {

using namespace ManagerFixture;
using DeviceModelFixture::model;

// Stands in for the main window: it takes the page requests.
class PageOpener : public QWidget
{
    Q_OBJECT
public:
    // Keeps the requests in order, so that comparing the whole list also shows a page asked for
    // twice.
    QList<int> opened;
public slots:
    void onSelectedFuction(int id) { opened << id; }
};

class tst_CWizardDlg : public QObject
{
    Q_OBJECT
    World m_world;

    static QStandardItemModel *searched() { return model(ModelType_DeviceListSearched); }
    static QString userIni() { return CMainIni::userDir(QStringLiteral("admin")) + QStringLiteral("/config.ini"); }
    // Tells whether the key was written, where autoModifyOn() gives its value. A missing key and a
    // stored false look alike to autoModifyOn(), and answerNo() has to tell them apart.
    static bool autoModifySet() { return CIniFile(userIni()).contains(QStringLiteral("System/automodifyip")); }
    static bool autoModifyOn() { return CIniFile(userIni()).boolValue(QStringLiteral("System/automodifyip"), false); }

    // The local-network search of the first main window, waited for to its end.
    static void search(int expectedRows)
    {
        KestrinSim_SetSearchWait(20);
        // The spy is made before the search starts so that an early end signal is not missed.
        QueuedSpy ended(CGlobalLogic::Instance(), &CGlobalLogic::searchDeviceEnded);
        QVERIFY(CFuncWidgetManager::Instance()->startSearchDevicesThread(4000, SearchDeviceType_IPV4));
        QVERIFY(ended.wait(kWaitMs));
        // The end signal alone is not enough: the rows may still be on their way into the model,
        // and the thread may still be running. Both are waited for, so the test starts from a
        // settled list.
        QTRY_COMPARE_WITH_TIMEOUT(searched()->rowCount(), expectedRows, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!CFuncWidgetManager::Instance()->getSearchThread()->isRunning(), kWaitMs);
    }
    static void click(CWizardDlg &wizard, const char *text) { QTest::mouseClick(buttonWithText(&wizard, text), Qt::LeftButton); }
    static long addedId(const char *address)
    {
        // Gives 0 for an address the library does not know; the ids of added devices are above 0.
        Kestrin_DeviceInfo info;
        std::memset(static_cast<void *>(&info), 0, sizeof info);
        return CGlobalLogic::Instance()->getDeviceInfoByIP(QLatin1String(address), &info) > 0 ? info.ID : 0;
    }
    static Kestrin_DeviceInfo record(long id)
    {
        Kestrin_DeviceInfo info;
        std::memset(static_cast<void *>(&info), 0, sizeof info);
        CGlobalLogic::Instance()->getDeviceInfo(id, &info);
        return info;
    }

private slots:
    void init()
    {
        QVERIFY(m_world.start());
        // The environment outlives a single test, so cleanup() takes the variable out again.
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        CMainIni::setShowWizard(true);
        // Keeps the countdown at one second for the tests that do not set a tick interval of their
        // own.
        CMainIni::setWizardShownTime(1);
    }
    void cleanup()
    {
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
        // Withdraws a forced failure that a test left behind by ending early; otherwise the next
        // add in a later test would be refused.
        KestrinSim_ForceResult("AddDeviceByIP", 0, 0);
        CFuncWidgetManager::Uninstance();
        KestrinSim_SetSearchWait(-1);
        m_world.stop();
    }

    void form()
    {
        // Must be set before the wizard is made: the countdown shows 3 before it has been started.
        CMainIni::setWizardShownTime(3);
        CWizardDlg wizard;
        QCOMPARE(wizard.windowTitle(), QString("Wizard"));
        QCOMPARE(wizard.objectName(), QString("WizardDlg"));
        QVERIFY(wizard.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(wizard.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(wizard.size(), QSize(500, 300) * CMainIni::GetGuiScale());
        QCOMPARE(wizard.findChild<QLabel *>("labelTip")->text(), QString("Select a way to add some devices."));
        QVERIFY(wizard.findChild<QRadioButton *>("radioButtonAutoAdd")->isChecked());
        QVERIFY(!wizard.findChild<QCheckBox *>("checkBoxDontShow")->isChecked());
        QCOMPARE(buttonWithText(&wizard, "Ok")->objectName(), QString("CommonToolButton"));
        QCOMPARE(buttonWithText(&wizard, "Cancel")->objectName(), QString("CommonToolButton"));
        QCOMPARE(wizard.waitingDialog()->remainingSeconds(), 3);
        QVERIFY(wizard.waitingDialog()->start());
        QCOMPARE(wizard.waitingDialog()->remainingSeconds(), 3);
        wizard.waitingDialog()->stop();
    }

    // The wizard is offered for account type 0 with the setting on; in the other rows
    // offerAtStartup() gives null.
    void startupOffer_data()
    {
        QTest::addColumn<bool>("showWizard");
        QTest::addColumn<int>("accountType");
        QTest::addColumn<bool>("shown");
        QTest::newRow("local account") << true << 0 << true;
        QTest::newRow("cloud account") << true << 1 << false;
        QTest::newRow("platform account") << true << 2 << false;
        QTest::newRow("switched off") << false << 0 << false;
    }
    void startupOffer()
    {
        QFETCH(bool, showWizard);
        QFETCH(int, accountType);
        QFETCH(bool, shown);
        CMainIni::setShowWizard(showWizard);
        PageOpener main;
        main.show();
        CWizardDlg *wizard = CWizardDlg::offerAtStartup(&main, accountType);
        QCOMPARE(wizard != nullptr, shown);
        if (!wizard)
            return;
        QCOMPARE(wizard->parentWidget(), &main);
        QVERIFY(wizard->isVisible());
        // The wizard must not block the main window, which is its parent and so owns it.
        QVERIFY(!wizard->isModal());
        QCOMPARE(wizard->windowTitle(), QString("Wizard"));
        // The manual way hands the device manager page to the window.
        wizard->findChild<QRadioButton *>("radioButtonManualAdd")->setChecked(true);
        click(*wizard, "Ok");
        // No answer is queued here: the manual way asks no question and requests the page once.
        QCOMPARE(main.opened, QList<int>{CWizardDlg::kDeviceManagerPage});
        QVERIFY(!wizard->isVisible());
    }

    // Ok, then Yes: after the countdown every searched device is added by address.
    void automaticAdd()
    {
        search(3);
        const int counted = CModelManager::m_nOnlineDevicesNum;
        CWizardDlg wizard;
        // Ticks of 10 ms instead of whole seconds; the countdown still runs its full course.
        wizard.waitingDialog()->setTickIntervalMs(10);
        wizard.show();
        QSignalSpy actions(&wizard, &CWizardDlg::sig_action);
        QueuedSpy added(CGlobalLogic::Instance(), &CGlobalLogic::deviceAdded);
        // 0 answers Yes and 1, as in answerNo(), answers No.
        TestSeam::queueQuestionAnswers({0});
        click(wizard, "Ok");
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first().first().toInt(), 6);
        QVERIFY(!wizard.isVisible());
        QCOMPARE(searched()->rowCount(), 0);
        // The online count must fall by the three rows that left the searched list.
        QCOMPARE(CModelManager::m_nOnlineDevicesNum, counted - 3);
        QVERIFY(autoModifyOn());
        for (const char *address : {kRecorder, kCamera, kOnvif}) {
            const long id = addedId(address);
            QVERIFY2(id > 0, address);
            const Kestrin_DeviceInfo info = record(id);
            // The wizard has no name to give, so the address becomes the name, and the device goes
            // into group 0, the default one.
            QCOMPARE(LocalText::readField(info.name), QString(address));
            QCOMPARE(info.lGroupID, 0);
        }
        char args[256] = {};
        QVERIFY(KestrinSim_LastAddByAddress(args, sizeof args) > 0);
        QVERIFY2(QByteArray(args).contains("addType=0"), args);
        QVERIFY2(QByteArray(args).contains("deviceType=0"), args);
        QVERIFY2(QByteArray(args).contains("channels=1"), args);
    }

    // A device whose add fails stays; the ones after it are still tried.
    void failedAddStays()
    {
        search(3);
        // The failure is forced for one call, so it hits the first row. Of three rows the two
        // later ones are added and leave the list, and the one left over must be the first. This
        // also shows that taking rows out during the run does not make it skip a neighbour.
        const QString first = searched()->item(0, 0)->data(MyDataRoleIP).toString();
        CWizardDlg wizard;
        wizard.waitingDialog()->setTickIntervalMs(10);
        KestrinSim_ForceResult("AddDeviceByIP", -13, 1);
        TestSeam::queueQuestionAnswers({0});
        click(wizard, "Ok");
        QCOMPARE(searched()->rowCount(), 1);
        QCOMPARE(searched()->item(0, 0)->data(MyDataRoleIP).toString(), first);
        QCOMPARE(addedId(first.toLatin1().constData()), 0L);
    }

    // With nothing to add, the countdown still runs out once and the page request still follows.
    void emptyListStillOpensPage()
    {
        CWizardDlg wizard;
        wizard.waitingDialog()->setTickIntervalMs(10);
        QSignalSpy actions(&wizard, &CWizardDlg::sig_action);
        QSignalSpy timeout(wizard.waitingDialog(), &CWaitingWidget::sig_timeout);
        TestSeam::queueQuestionAnswers({0});
        click(wizard, "Ok");
        QCOMPARE(timeout.size(), 1);
        QCOMPARE(actions.size(), 1);
        QCOMPARE(DeviceModelFixture::model(ModelType_DeviceListAdded)->rowCount(), 0);
    }

    // "No" writes nothing, closes the wizard and still opens the page.
    void answerNo()
    {
        search(3);
        CWizardDlg wizard;
        wizard.show();
        QSignalSpy actions(&wizard, &CWizardDlg::sig_action);
        TestSeam::queueQuestionAnswers({1});
        click(wizard, "Ok");
        QCOMPARE(actions.size(), 1);
        // Answering No does not count as a cancelled dialog: the result is Accepted, as the page
        // is still to be opened.
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QVERIFY(!wizard.isVisible());
        QVERIFY(!autoModifySet());
        QCOMPARE(searched()->rowCount(), 3);
    }

    // A cancelled countdown adds nothing, but the correction stays switched on.
    void cancelledCountdown()
    {
        search(3);
        CWizardDlg wizard;
        // With a minute a tick the countdown cannot run out by itself, so its end must come from
        // the cancel.
        wizard.waitingDialog()->setTickIntervalMs(60000);
        QSignalSpy actions(&wizard, &CWizardDlg::sig_action);
        // The click below does not return until the countdown is over. The zero timer is set
        // beforehand and fires in the event loop that runs inside the click, once the countdown is
        // waiting.
        QTimer::singleShot(0, wizard.waitingDialog(), &CWaitingWidget::onCancel);
        TestSeam::queueQuestionAnswers({0});
        click(wizard, "Ok");
        QCOMPARE(actions.size(), 1);
        QCOMPARE(searched()->rowCount(), 3);
        QVERIFY(autoModifyOn());
    }

    void cancelOpensNothing()
    {
        CWizardDlg wizard;
        wizard.show();
        QSignalSpy actions(&wizard, &CWizardDlg::sig_action);
        click(wizard, "Cancel");
        QVERIFY(!wizard.isVisible());
        QCOMPARE(actions.size(), 0);
    }

    // The box is written at once, whatever is pressed next.
    void dontShowNextTime()
    {
        CWizardDlg wizard;
        wizard.show();
        auto *box = wizard.findChild<QCheckBox *>("checkBoxDontShow");
        box->setChecked(true);
        QVERIFY(!CMainIni::isShowWizard());
        // Read from the file itself with true as the default, so a false can only come from a
        // stored value and not from a missing key.
        QVERIFY(!CIniFile(CMainIni::programIniPath()).boolValue("GUI/showwizard", true));
        box->setChecked(false);
        QVERIFY(CMainIni::isShowWizard());
        box->setChecked(true);
        click(wizard, "Cancel");
        QVERIFY(!CMainIni::isShowWizard());
        PageOpener main;
        // Account type 0 would bring the wizard, so the null here is due to the box.
        QVERIFY(!CWizardDlg::offerAtStartup(&main, 0));
    }
};

ZORVIK_TEST(tst_CWizardDlg)

} // namespace tst_cwizarddlg_cpp
#include "tst_cwizarddlg.moc"
