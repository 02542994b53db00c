/*
 * Checks how a dialog's request ends when the simulator withholds its answer or refuses the call.
 * A road builder opens a dialog or page against the simulated device, takes it to the point just
 * before the request, and fills a Road with closures and the notices to expect. requestEndsTold
 * then shortens the answer limit, arranges the failure, presses, and compares the recorded notices
 * and the controls. The failure has to be arranged after the builder has run, because building a
 * road sends requests of its own that need ordinary answers. The limit and the simulator's
 * settings outlive a row, so cleanup puts them back.
 */
#include "gatewayanswers.h"
#include "testregistry.h"

#include "../devicemanager/managerfixture.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "devices/manager/cmodifydeviceip.h"
#include "devices/retrievepsw/cretrievepswdlg.h"
#include "devices/upgrade/cbatchupgradewidget.h"
#include "shell/cmyipaddredit.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>

namespace tst_devicerequests_cpp {

using namespace ManagerFixture;

// The requests the device dialogs send outside the configuration window,
// each pressed with its answer kept and refused at once: every one ends
// told within the time limit, with the controls it took given back.
class tst_DeviceRequests : public QObject
{
    Q_OBJECT
    World m_world;
    // One directory serves every row; upgradeRoad opens its file for writing only, which truncates
    // what an earlier row left there.
    QTemporaryDir m_files;

    // A request on its road: how to bring the dialog to it, how to press it,
    // what its failure says and whether what it took is back.
    struct Road {
        // Keeps the dialog alive for closures that capture only a raw child pointer, such as the
        // automatic address button. Road is a local of the test function, so the dialog is gone
        // before cleanup stops the world.
        std::shared_ptr<QWidget> owner;
        std::function<void()> press;
        std::function<bool()> controlsBack;
        QString keptNotice;
        QString refusedNotice;
        // Answers that never come when the answer is kept (tag, count), and
        // the call that refuses at once.
        QList<QPair<QByteArray, int>> kept;
        // Also the tag under which the simulator's forced result is set, so it must be the call
        // that the press itself makes.
        QByteArray call;
    };

    // A device that offers the password reset through its two questions.
    static long addResetDevice()
    {
        // The answers here are the ones answerQuestions types, and the password is the one the
        // device is added with below; change them together.
        const QByteArray device = "[device]\nname = Reset\naddress = 10.2.9.1\ntype = IPC\npassword = old1pass\n"
                                  "lan = false\nsafetyAbility = 1, 1\nsafetyQuestion1 = First?\n"
                                  "safetyQuestion2 = Second?\nsafetyAnswer1 = one\nsafetyAnswer2 = two\n"
                                  "verifyQRCode = 21, 0x00\nappQRCode = 21, 0x00\nverifyCode = 1234\n";
        // A return of 0 falls under the caller's check for an id of 0 or less, so the road reports
        // that it could not be built.
        if (KestrinSim_AddDevices(device.constData()) != 1)
            return 0;
        return DeviceModelFixture::addDevice(0, "10.2.9.1", 0, 0, 0, "old1pass");
    }
    static QAbstractButton *pageButton(CRetrievePswDlg *dlg, int page, const char *text)
    {
        // Searching one page of the stack keeps a button with the same text on another page from
        // being picked.
        return buttonWithText(dlg->findChild<QStackedWidget *>("stackedWidget")->widget(page), text);
    }
    static int pageOf(CRetrievePswDlg *dlg)
    {
        return dlg->findChild<QStackedWidget *>("stackedWidget")->currentIndex();
    }
    static void answerQuestions(CRetrievePswDlg *dlg)
    {
        child<QLineEdit>(dlg, "lineEditAnswer")->setText("one");
        child<QLineEdit>(dlg, "lineEditAnswer2")->setText("two");
        QTest::mouseClick(pageButton(dlg, CRetrievePswDlg::kPage_Questions, "Confirm"), Qt::LeftButton);
    }

    // The password reset at the given step; false when it could not get there.
    bool passwordRoad(const QString &step, Road *road)
    {
        const long id = addResetDevice();
        if (id <= 0)
            return false;
        auto dlg = std::make_shared<CRetrievePswDlg>();
        dlg->setDeviceID(int(id));
        road->owner = dlg;
        road->keptNotice = road->refusedNotice = QStringLiteral("Network error");
        // Both steps are pressed by showing the dialog; they differ only in which of the calls
        // made on opening is made to fail.
        const bool opening = step == "opening" || step == "abilities";
        road->call = step == "abilities" ? "GetDeviceConfig" : "SetDeviceConfig";
        // One dropped answer is enough, as the earlier steps have used up theirs by then. For "new
        // password", the opening and the answers also go through SetDeviceConfig and are answered
        // normally before the drop is set.
        road->kept = {{road->call, 1}};
        if (opening) {
            road->press = [dlg] { dlg->show(); };
            // The dialog stays, on its first page, for Cancel.
            road->controlsBack = [dlg] {
                return dlg->isVisible() && pageButton(dlg.get(), CRetrievePswDlg::kPage_Questions, "Cancel")->isEnabled();
            };
            return true;
        }
        dlg->show();
        auto *question = child<QComboBox>(dlg.get(), "comboBoxQuestion2");
        // The second question's single entry is the sign that the opening has been answered;
        // typing answers before that would be too early.
        if (!QTest::qWaitFor([question] { return question->count() == 1; }, kWaitMs))
            return false;
        if (step == "answers") {
            road->press = [dlg] { answerQuestions(dlg.get()); };
            road->controlsBack = [dlg] {
                // Still being on the question page matters as much as the button: a failed check
                // must not lead on to the new password.
                return pageOf(dlg.get()) == CRetrievePswDlg::kPage_Questions
                       && pageButton(dlg.get(), CRetrievePswDlg::kPage_Questions, "Confirm")->isEnabled();
            };
            return true;
        }
        answerQuestions(dlg.get());
        if (!QTest::qWaitFor([dlg] { return pageOf(dlg.get()) == CRetrievePswDlg::kPage_NewPassword; }, kWaitMs))
            return false;
        road->press = [dlg] {
            child<QLineEdit>(dlg.get(), "lineEditPsw")->setText("New_pass1");
            child<QLineEdit>(dlg.get(), "lineEditConfirmPsw")->setText("New_pass1");
            QTest::mouseClick(pageButton(dlg.get(), CRetrievePswDlg::kPage_NewPassword, "Ok"), Qt::LeftButton);
        };
        // The password step closes the dialog whatever its outcome.
        road->controlsBack = [dlg] { return !dlg->isVisible(); };
        return true;
    }

    // Opens the address dialog on the recorder, after a device search, with the serial number and
    // MAC read back from the device's info. Any step other than "modify" is taken as the automatic
    // address.
    bool addressRoad(const QString &step, Road *road)
    {
        KestrinSim_SetSearchWait(20);
        CGlobalLogic::Instance()->searchDevices(1000, true, SearchDeviceType_IPV4);
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        if (id <= 0)
            return false;
        Kestrin_DeviceInfo info;
        CGlobalLogic::Instance()->getDeviceInfo(id, &info);
        auto dlg = std::make_shared<CModifyDeviceIP>();
        if (dlg->setWnd(LocalText::readField(info.cloudSn), LocalText::readField(info.mac)) < 1)
            return false;
        dlg->show();
        road->owner = dlg;
        auto *modify = child<QToolButton>(dlg.get(), "toolButtonModify");
        auto *automatic = child<QToolButton>(dlg.get(), "toolButtonAutoGetAddress");
        if (step == "modify") {
            road->call = "ModifyDeviceIP";
            road->kept = {{road->call, 1}};
            // The two address requests word their failures the opposite way round: here the kept
            // answer gives the general timeout text and the refusal a fixed one, while the
            // automatic address has a fixed text for the kept answer and the text of result 0 for
            // the refusal.
            road->keptNotice = CGlobalLogic::parseError(CAnswerWait::kTimeoutResult);
            road->refusedNotice = QStringLiteral("Modify device's IP failed!The device isn't existing!");
            road->press = [dlg, modify] {
                child<CMyIpAddrEdit>(dlg.get(), "lineEditIPAddress")->setText("10.2.0.41");
                child<CMyIpAddrEdit>(dlg.get(), "lineEditNetMask")->setText("255.255.255.0");
                child<CMyIpAddrEdit>(dlg.get(), "lineEditDefaultGateWay")->setText("10.2.0.1");
                modify->click();
            };
            road->controlsBack = [dlg, modify] { return dlg->isVisible() && modify->isEnabled(); };
        } else {
            road->call = "GetAutoGetAddress";
            road->kept = {{road->call, 1}};
            road->keptNotice = QStringLiteral("Get ip failed!");
            road->refusedNotice = CGlobalLogic::parseError(0);
            road->press = [automatic] { automatic->click(); };
            road->controlsBack = [automatic] { return automatic->isEnabled(); };
        }
        return true;
    }

    // Prepares a batch upgrade of one device: a firmware file on disk, chosen through Browse, and
    // the device's row ticked.
    bool upgradeRoad(Road *road)
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        if (id <= 0)
            return false;
        const QString path = m_files.filePath("fw.bin");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("firmware") != 8)
            return false;
        // Closing flushes the eight bytes to disk before the page is given the path.
        file.close();
        auto page = std::make_shared<CBatchUpgradeWidget>();
        page->show();
        // The choice has to be queued before the click, since Browse asks for a file as soon as it
        // is pressed.
        TestSeam::queueFileChoices({path});
        QTest::mouseClick(buttonWithText(page.get(), "Browse"), Qt::LeftButton);
        const QStandardItem *first =
            CModelManager::Instance()->findDeviceItem(ModelType_BatchUpgrade, id);
        if (!first)
            return false;
        // The tick belongs to column 0, so the found item serves only to give the row.
        CModelManager::Instance()->getModel(ModelType_BatchUpgrade)->item(first->row(), 0)->setCheckState(Qt::Checked);
        road->owner = page;
        road->call = "StartDeviceBatchUpgrade";
        // No report of the run at all: neither the device's nor its end.
        road->kept = {{"StartDeviceUpgrade", 1000}, {"StartDeviceBatchUpgrade", 1}};
        road->keptNotice = QStringLiteral("Upgrade Failed");
        road->refusedNotice = CGlobalLogic::parseError(0);
        QAbstractButton *upgrade = buttonWithText(page.get(), "Upgrade");
        road->press = [upgrade] { QTest::mouseClick(upgrade, Qt::LeftButton); };
        road->controlsBack = [upgrade] { return upgrade->isEnabled(); };
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(m_files.isValid()); }
    void init()
    {
        QVERIFY(m_world.start());
        KestrinSimPace pace{0, 0, 0, 5, 0};
        KestrinSim_SetPace(&pace);
    }
    // Runs after a failed row too, so it clears every tag that any road uses, not just those of
    // the row that ran.
    void cleanup()
    {
        CAnswerWait::setTimeoutMs(0);
        for (const char *tag : {"GetDeviceConfig", "SetDeviceConfig", "ModifyDeviceIP", "GetAutoGetAddress",
                                "StartDeviceUpgrade", "StartDeviceBatchUpgrade"}) {
            KestrinSim_DropAnswers(tag, 0);
            KestrinSim_ForceResult(tag, 0, 0);
        }
        KestrinSim_SetSearchWait(-1);
        m_world.stop();
    }

    void requestEndsTold_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("kept"); // else refused at once with 0
        // The text before ": " selects the builder and the text after it the step, so "address:
        // modify" calls addressRoad with "modify". Each request gives two rows.
        for (const char *request : {"password: opening", "password: abilities", "password: answers",
                                    "password: new password", "address: modify", "address: automatic",
                                    "batch upgrade"}) {
            QTest::addRow("%s, answer kept", request) << QString(request) << true;
            QTest::addRow("%s, refused at once", request) << QString(request) << false;
        }
    }
    void requestEndsTold()
    {
        QFETCH(QString, request);
        QFETCH(bool, kept);
        Road road;
        const QString step = request.section(": ", 1);
        if (request.startsWith("password"))
            QVERIFY(passwordRoad(step, &road));
        else if (request.startsWith("address"))
            QVERIFY(addressRoad(step, &road));
        else
            QVERIFY(upgradeRoad(&road));
        // Lets answers still under way from building the road arrive first; otherwise one of them
        // could use up the drop or add a notice of its own.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();

        // Shortened only now, so that the builder's own requests were not held to 200 ms.
        CAnswerWait::setTimeoutMs(200);
        if (kept) {
            for (const auto &[tag, count] : std::as_const(road.kept))
                KestrinSim_DropAnswers(tag.constData(), count);
        } else {
            KestrinSim_ForceResult(road.call.constData(), 0, 1);
        }
        const QString notice = kept ? road.keptNotice : road.refusedNotice;
        // Recording starts just before the press, leaving out notices raised while the road was
        // built.
        TestSeam::recordNotices(true);
        road.press();
        // The whole list is compared, so a second or different notice fails as well. The wait
        // keeps the event loop running, which timers and queued answers need.
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{notice}, kWaitMs);
        // Checked once without waiting: the controls must already be back when the notice is seen.
        // The same check is repeated below, after late answers have had their chance to disturb
        // them.
        QVERIFY(road.controlsBack());
        // Told once: nothing follows.
        QVERIFY(ZorvikTest::answersDelivered(kWaitMs));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(road.controlsBack());
    }
};

ZORVIK_TEST(tst_DeviceRequests)

} // namespace tst_devicerequests_cpp
#include "tst_devicerequests.moc"
