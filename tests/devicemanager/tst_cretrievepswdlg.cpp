/*
 * Drives the password-reset dialog through its pages against a simulated device and compares what
 * it shows, what it sends and which page it ends on. A test describes a device as settings text,
 * adds it to the device list under its old password, opens the dialog on the returned id, then
 * types and clicks. Device answers arrive later through signals, so what depends on them is polled
 * with a time limit. The answer limit and the simulator's delays and forced results outlast a
 * test, so cleanup() puts them back. A few tests go below the dialog, to the request buffer and to
 * the decoding and drawing of codes.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "managerfixture.h"

#include "core/answerwait.h"
#include "core/localtext.h"
#include "devices/retrievepsw/cretrievepswdlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstring>

namespace tst_cretrievepswdlg_cpp {

using namespace ManagerFixture;

namespace {

// The codes the devices below show, and what they say.
constexpr const char *kRecoveryCode =
    "21, 0x883FCE7FDD457608D5DBADAEE0A68375F807F55FA7D47D003355C6B4437084706A0190F40FBC9FC25F5D389A749EEBB18820920D"
    "0002F7FB";
constexpr const char *kRecoveryText = "RECOVERY-7F3A91C2";
constexpr const char *kAppCode =
    "21, 0xA83FD17FDD2D7608D5DBAC2EE08C83751007F55F1D2FF900E93866078A9945E10A009B6F0876DFEA815DF79A7481ABA96D20ECD9"
    "000E17FF";
constexpr const char *kAppText = "Zorvik Mobile";
constexpr const char *kOldPassword = "old1pass";
constexpr const char *kFirstAnswer = "say \"hi\" \\ now";
constexpr const char *kSecondAnswer = "Springfield";
constexpr const char *kVerifyCode = "482913";
// Characters outside Latin-1 on purpose: the question goes to the device as UTF-8 and must come
// back the same in the combo box.
const QString kFirstQuestion = QString::fromUtf8("你的第一只宠物叫什么？");

constexpr const char *kRuleNotice =
    "Password of letters, numbers and special characters in a combination of at least two kinds, a length of 6-18.";
constexpr const char *kLimitNotice = "The number of verifications exceeds the limit.";

// What the simulated device offers. With questions at 1 the dialog opens on the questions, at 2 on
// the verification code; 0 means that no questions are set. verifyCode is 1 or 0 for offered or
// not. abilities() goes through the combinations.
struct Reset {
    int questions = 1;
    int verifyCode = 1;
    QByteArray recoveryCode = kRecoveryCode;
    QByteArray firstQuestion = kFirstQuestion.toUtf8();
};

// A device that offers the reset; one wrong answer or code is all it takes.
QByteArray resetDevice(const QByteArray &address, const Reset &r = {})
{
    // The values go into the settings text as they stand, without escaping, so a line break inside
    // one would start a new entry. Both questions and both codes are always written, even when the
    // abilities say they are not offered.
    return "[device]\nname = Reset\naddress = " + address + "\ntype = IPC\npassword = " + kOldPassword
           + "\nlan = false\nsafetyAbility = " + QByteArray::number(r.questions) + ", "
           + QByteArray::number(r.verifyCode) + "\nsafetyQuestion1 = " + r.firstQuestion
           + "\nsafetyQuestion2 = Town of birth?\nsafetyAnswer1 = " + kFirstAnswer + "\nsafetyAnswer2 = "
           + kSecondAnswer + "\nverifyQRCode = " + r.recoveryCode + "\nappQRCode = " + kAppCode
           + "\nverifyCode = " + kVerifyCode + "\nrestoreTries = 1\n";
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each data row, so every
// row starts with a fresh world and has to add its own device.
class tst_CRetrievePswDlg : public QObject
{
    Q_OBJECT
    World m_world;

    // Adds the device to the list (logged in with its password) and returns its id.
    static long addResetDevice(const QByteArray &address, const Reset &r = {})
    {
        // The simulator must know the device before the list does, because adding it to the list
        // logs in. A result of 0 stands for failure, which the callers catch by requiring an id
        // above 0.
        if (KestrinSim_AddDevices(resetDevice(address, r).constData()) != 1)
            return 0;
        return DeviceModelFixture::addDevice(0, address.constData(), 0, 0, 0, kOldPassword);
    }
    // What the device was sent last: "<function>|<payload>".
    static QByteArray lastSent(long id)
    {
        // The returned length is bounded before it is used: a negative one gives an empty payload
        // and one above 4096 gives the whole buffer. Checks made right after a click rely on the
        // request having been handed over within that click.
        char function[64] = {};
        QByteArray data(4096, '\0');
        const int n = KestrinSim_LastSent(id, function, sizeof function, data.data(), int(data.size()));
        return QByteArray(function) + '|' + data.left(qBound(0, n, int(data.size())));
    }
    // Builds the text lastSent() gives for a write of this command, so that a whole request can be
    // compared at once. Reads look different: they start with GetDeviceConfig and type=351.
    static QByteArray sentText(const char *command, const QByteArray &json)
    {
        return QByteArray("SetDeviceConfig|type=352;name=") + command + ";text=" + json;
    }
    static int page(CRetrievePswDlg &dlg) { return dlg.findChild<QStackedWidget *>("stackedWidget")->currentIndex(); }
    static QWidget *pageWidget(CRetrievePswDlg &dlg, int index)
    {
        return dlg.findChild<QStackedWidget *>("stackedWidget")->widget(index);
    }
    // The search is limited to one page because texts repeat: the questions page and the
    // verification-code page each have their own "Confirm", and a search of the whole dialog could
    // find the wrong one.
    static QAbstractButton *button(CRetrievePswDlg &dlg, int onPage, const char *text)
    {
        return buttonWithText(pageWidget(dlg, onPage), text);
    }
    static QComboBox *combo(CRetrievePswDlg &dlg, const char *name) { return child<QComboBox>(&dlg, name); }
    static QLineEdit *edit(CRetrievePswDlg &dlg, const char *name) { return child<QLineEdit>(&dlg, name); }
    static QLabel *label(CRetrievePswDlg &dlg, const char *name) { return child<QLabel>(&dlg, name); }
    // A label that was given no picture returns a null pixmap. The pictures are drawn from the
    // device's answers, so tests poll this after opening the code page.
    static bool hasPicture(QLabel *l) { return !l->pixmap().isNull(); }

    // Shows the dialog for the device and waits until the device's abilities
    // were answered and taken.
    static bool open(CRetrievePswDlg &dlg, long id)
    {
        // Showing the dialog is what starts its requests. The spy therefore has to be attached and
        // the device id set before show(), or the answer could be missed or the wrong device
        // asked.
        QueuedSpy abilities(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
        dlg.setDeviceID(int(id));
        dlg.show();
        if (!QTest::qWaitFor([&] { return !abilities.isEmpty(); }, kWaitMs))
            return false;
        // The spy having its signal does not mean the dialog has handled it yet; running the
        // pending events lets the dialog finish with the answer before the caller looks at it.
        QCoreApplication::processEvents();
        return true;
    }
    static bool onQuestionsPage(CRetrievePswDlg &dlg)
    {
        // The page index cannot tell whether the questions have arrived, since page 0 is current
        // from the start. An entry in the second question's box can, because that box is filled
        // from the device's answer.
        return QTest::qWaitFor([&] { return combo(dlg, "comboBoxQuestion2")->count() == 1; }, kWaitMs);
    }
    static void answer(CRetrievePswDlg &dlg, const QString &first, const QString &second)
    {
        edit(dlg, "lineEditAnswer")->setText(first);
        edit(dlg, "lineEditAnswer2")->setText(second);
        // The click is handled before mouseClick() returns, so a refusal of the input by the
        // dialog itself can be read at once with lastNotice(). The device's verdict comes later
        // and has to be waited for.
        QTest::mouseClick(button(dlg, CRetrievePswDlg::kPage_Questions, "Confirm"), Qt::LeftButton);
    }
    static void enterCode(CRetrievePswDlg &dlg, const QString &code)
    {
        edit(dlg, "editQSCode")->setText(code);
        QTest::mouseClick(button(dlg, CRetrievePswDlg::kPage_VerifyCode, "Confirm"), Qt::LeftButton);
    }
    static void newPassword(CRetrievePswDlg &dlg, const QString &password, const QString &confirm)
    {
        edit(dlg, "lineEditPsw")->setText(password);
        edit(dlg, "lineEditConfirmPsw")->setText(confirm);
        QTest::mouseClick(button(dlg, CRetrievePswDlg::kPage_NewPassword, "Ok"), Qt::LeftButton);
    }
    // For notices that follow from a device's answer or a lost connection, which appear some time
    // after the click.
    static bool noticeShown(const QString &notice)
    {
        return QTest::qWaitFor([&] { return lastNotice() == notice; }, kWaitMs);
    }
    // Reads a code picture back; empty when it holds none.  *available is
    // false when the reader is not installed.
    static QString decode(const QPixmap &pixmap, bool *available)
    {
        // findExecutable() returns an empty string when the program is not on the path, which is
        // how a missing reader is told apart from a code that could not be read.
        const QString zbar = QStandardPaths::findExecutable("zbarimg");
        *available = !zbar.isEmpty();
        if (!*available)
            return QString();
        // The directory and the picture in it are deleted when this object goes out of scope, so
        // the reader has to finish before the function returns.
        QTemporaryDir dir;
        const QString path = dir.path() + "/code.png";
        // A white margin around the code, as a screen shows it.
        QImage framed(pixmap.width() + 40, pixmap.height() + 40, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so without the fill the margin would hold leftovers.
        // A 120-pixel picture ends up in a 160-pixel frame with 20 white pixels on each side.
        framed.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so the drawing is complete
        // before the image is saved.
        QPainter(&framed).drawPixmap(20, 20, pixmap);
        if (!framed.save(path))
            return QString();
        QProcess p;
        // --raw prints the content without the symbol type in front, and -q leaves out the
        // statistics, so the output can be compared directly with the expected text.
        p.start(zbar, {"--raw", "-q", path});
        if (!p.waitForFinished(30000))
            return QString();
        // The reader ends its output with a line break, which trimmed() removes.
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }
    // Runs the dialog's decoder on a text and hands back both the code and, through *bits, the
    // number of bits it reported.
    static tagKestrin_DimenCode decoded(const char *text, int *bits)
    {
        // Cleared first, so that bytes the decoder leaves alone read as 0. codeText() depends on
        // that when it checks everything behind the text.
        tagKestrin_DimenCode code;
        std::memset(static_cast<void *>(&code), 0, sizeof code);
        *bits = CRetrievePswDlg::QSGenerator(text, qsizetype(std::strlen(text)), &code);
        return code;
    }

private slots:
    void init() { QVERIFY(m_world.start()); }
    void cleanup()
    {
        // A failed check returns from the test function at once, so a test cannot be relied on to
        // undo its own settings. Left in place, a short limit or a delay would carry over into the
        // next test.
        CAnswerWait::setTimeoutMs(0);
        for (const char *function : {"GetDeviceConfig", "SetDeviceConfig"}) {
            KestrinSim_SetAnswerDelay(function, 0);
            KestrinSim_ForceResult(function, 0, 0);
        }
        // The order matters: outstanding answers are let through and their events delivered while
        // the world is still there, and only then is it stopped.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        m_world.stop();
    }

    // The dialog as it is built, before it has a device: sizes, echo modes, the single user name
    // and the Cancel button.
    void form()
    {
        CRetrievePswDlg dlg;
        QCOMPARE(dlg.objectName(), QString("CRetrievePswDlg"));
        QCOMPARE(dlg.windowTitle(), QString("Retrieve Password"));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        // -1 stands for no device yet; setDeviceID() has not been called.
        QCOMPARE(dlg.getDeviceID(), -1);
        // Fixed, whatever the GUI factor.
        QCOMPARE(dlg.minimumSize(), QSize(480, 450));
        QCOMPARE(dlg.maximumSize(), QSize(480, 450));
        QCOMPARE(page(dlg), 0);
        QCOMPARE(dlg.findChildren<QToolButton *>("CommonToolButton").size(), 6);
        QCOMPARE(combo(dlg, "comboBoxUserName")->count(), 1);
        QCOMPARE(combo(dlg, "comboBoxUserName")->itemText(0), QString("admin"));
        QCOMPARE(edit(dlg, "lineEditPsw")->echoMode(), QLineEdit::Password);
        QCOMPARE(edit(dlg, "lineEditConfirmPsw")->echoMode(), QLineEdit::Password);
        // The height follows the GUI factor and the fraction is cut off: a factor of 1.5 gives
        // 37.5 and so 37 pixels. The dialog's own size does not scale.
        const int height = int(25 * CMainIni::GetGuiScale());
        for (const char *name : {"lineEditAnswer", "lineEditAnswer2", "editQSCode", "lineEditPsw"})
            QCOMPARE(edit(dlg, name)->height(), height);
        QCOMPARE(combo(dlg, "comboBoxQuestion")->height(), height);
        QCOMPARE(edit(dlg, "lineEditAnswer")->maxLength(), 32767); // no limit
        // The tip shows its ampersand.
        QLabel *tip = label(dlg, "labQSCodeTip");
        // As rich text a bare ampersand would begin an entity, so the text has to hold the escaped
        // form for the sign to be displayed.
        QCOMPARE(tip->textFormat(), Qt::RichText);
        QVERIFY(tip->text().contains("&amp;"));
        QCOMPARE(label(dlg, "labVertifyRSCode")->size(), QSize(120, 120));
        // The cancel buttons close the dialog.
        dlg.show();
        QTest::mouseClick(button(dlg, CRetrievePswDlg::kPage_Questions, "Cancel"), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    // The columns after the two abilities are what the dialog must make of them. With the code
    // offered but no questions set, it stays on the questions page with Confirm disabled, and
    // Forget is the way on to the code. With neither offered, the page is left as it was built:
    // Confirm enabled, Forget shown and nothing asked.
    void abilities_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("verifyCode");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("confirmEnabled");
        QTest::addColumn<bool>("forgetShown");
        QTest::addColumn<bool>("questionsAsked");
        QTest::newRow("questions and code") << 1 << 1 << 0 << true << true << true;
        QTest::newRow("code only") << 2 << 1 << 1 << true << true << false;
        QTest::newRow("code, questions not set") << 0 << 1 << 0 << false << true << true;
        QTest::newRow("questions only") << 1 << 0 << 0 << true << false << true;
        QTest::newRow("neither") << 0 << 0 << 0 << true << true << false;
    }
    // What the device offers decides the first page.
    void abilities()
    {
        QFETCH(int, questions);
        QFETCH(int, verifyCode);
        QFETCH(int, page);
        QFETCH(bool, confirmEnabled);
        QFETCH(bool, forgetShown);
        QFETCH(bool, questionsAsked);
        Reset r;
        r.questions = questions;
        r.verifyCode = verifyCode;
        const long id = addResetDevice("10.2.1.1", r);
        QVERIFY(id > 0);
        CRetrievePswDlg dlg;
        QVERIFY(open(dlg, id));
        if (questionsAsked) {
            QVERIFY(onQuestionsPage(dlg));
            QCOMPARE(combo(dlg, "comboBoxQuestion")->itemText(0), kFirstQuestion);
            QCOMPARE(combo(dlg, "comboBoxQuestion2")->itemText(0), QString("Town of birth?"));
        } else if (page == CRetrievePswDlg::kPage_VerifyCode) {
            QTRY_VERIFY_WITH_TIMEOUT(hasPicture(label(dlg, "labAppQRCode")), kWaitMs);
        }
        // The checks below include things that must not have happened. Letting the simulator come
        // to rest first gives an unwanted request or page change the time to show itself.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        // The fetched variable page hides the static function of the same name, hence this->.
        QCOMPARE(this->page(dlg), page);
        QCOMPARE(button(dlg, 0, "Confirm")->isEnabled(), confirmEnabled);
        // isHidden() asks about the button's own flag. isVisible() would also be false whenever
        // another page is current, as in the "code only" row, which ends on page 1.
        QCOMPARE(!button(dlg, 0, "Forget")->isHidden(), forgetShown);
        if (!questionsAsked) {
            QCOMPARE(combo(dlg, "comboBoxQuestion")->count(), 0);
            // The last request is still the one for the abilities or for a code; the questions
            // would have shown up here by name.
            QVERIFY(!lastSent(id).contains("GetSafetyQuestion"));
        }
        if (questions == 0 && verifyCode == 0) {
            // Nothing more was asked after the abilities.
            QCOMPARE(lastSent(id), QByteArray("GetDeviceConfig|type=351;name=GetSafetyAbility"));
            QVERIFY(!hasPicture(label(dlg, "labVertifyRSCode")));
        }
    }

    // Answers that hold a quote and a backslash reach the device as JSON and
    // pass; a wrong pair does not.
    void questionsAndAnswers()
    {
        const long id = addResetDevice("10.2.1.2");
        QVERIFY(id > 0);
        CRetrievePswDlg dlg;
        QVERIFY(open(dlg, id));
        QVERIFY(onQuestionsPage(dlg));

        // One empty answer is enough for a refusal, even with the other one right. The dialog
        // decides this itself, so the notice is there immediately and the request last sent is
        // still an earlier one.
        answer(dlg, QString(), kSecondAnswer);
        QCOMPARE(lastNotice(), QString("The answer can't be empty!"));
        QVERIFY(!lastSent(id).contains("CheckSafetyAnswer"));

        answer(dlg, kFirstAnswer, kSecondAnswer);
        const QByteArray json = "{\"Answer\": [\"say \\\"hi\\\" \\\\ now\", \"Springfield\"]}";
        QCOMPARE(lastSent(id), sentText("CheckSafetyAnswer", json));
        QTRY_COMPARE_WITH_TIMEOUT(page(dlg), int(CRetrievePswDlg::kPage_NewPassword), kWaitMs);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::newRow("answers") << false;
        QTest::newRow("verification code") << true;
    }
    // Wrong, then too many tries: the same notices for both checks; a lost
    // device is a network error.  The page stays.
    void refusals()
    {
        QFETCH(bool, byCode);
        const QByteArray address = "10.2.1.3";
        const long id = addResetDevice(address);
        QVERIFY(id > 0);
        CRetrievePswDlg dlg;
        QVERIFY(open(dlg, id));
        QVERIFY(onQuestionsPage(dlg));
        int expectedPage = CRetrievePswDlg::kPage_Questions;
        if (byCode) {
            // Forget changes the page within the click, so the index is checked directly. The
            // codes are asked of the device, so the picture is waited for.
            QTest::mouseClick(button(dlg, 0, "Forget"), Qt::LeftButton);
            expectedPage = CRetrievePswDlg::kPage_VerifyCode;
            QCOMPARE(page(dlg), expectedPage);
            QTRY_VERIFY_WITH_TIMEOUT(hasPicture(label(dlg, "labAppQRCode")), kWaitMs);
        }
        // Both checks go through the same sequence below; only the way of giving a wrong or a
        // right input differs.
        const auto tryWrong = [&] { byCode ? enterCode(dlg, "000000") : answer(dlg, "Max", "Paris"); };
        const auto tryRight = [&] { byCode ? enterCode(dlg, kVerifyCode) : answer(dlg, kFirstAnswer, kSecondAnswer); };

        // The device allows one try. The wrong input uses it up, the right one is then refused for
        // the limit, and after the connection is cut the same right input ends as a network error.
        // Each step expects a different notice, so a notice left from the step before cannot pass
        // for the new one.
        tryWrong();
        QVERIFY(noticeShown("wrong answer"));
        tryRight(); // too late: the one try is spent
        QVERIFY(noticeShown(kLimitNotice));
        QCOMPARE(page(dlg), expectedPage);
        // The connection is found by address and port; a negative result would mean that nothing
        // was cut, and the last step would prove nothing.
        QVERIFY(KestrinSim_CutConnection(address.constData(), 34567) >= 0);
        tryRight();
        QVERIFY(noticeShown("Network error"));
        QCOMPARE(page(dlg), expectedPage);
    }

    // The verification-code page shows both codes as the device sends them
    // and takes the code the mobile application gives.
    void verificationCode()
    {
        Reset r;
        // With questions at 2 the dialog opens on the code page by itself, without a click on
        // Forget.
        r.questions = 2;
        const long id = addResetDevice("10.2.1.4", r);
        QVERIFY(id > 0);
        CRetrievePswDlg dlg;
        QVERIFY(open(dlg, id));
        // The application's code is the one waited for; the recovery code is then expected to be
        // there already, which line by line below is checked without another wait.
        QTRY_VERIFY_WITH_TIMEOUT(hasPicture(label(dlg, "labAppQRCode")), kWaitMs);
        QCOMPARE(page(dlg), int(CRetrievePswDlg::kPage_VerifyCode));
        QVERIFY(hasPicture(label(dlg, "labVertifyRSCode")));
        // 69 pixels scaled to the 120-pixel label.
        QCOMPARE(label(dlg, "labVertifyRSCode")->pixmap().size(), QSize(120, 120));
        bool available = false;
        // Reading the pictures back checks the whole way from the device's hexadecimal text
        // through decoding, drawing and scaling. Without the reader this part is passed over, and
        // the test goes on and reports itself as skipped at its end.
        const QString recovery = decode(label(dlg, "labVertifyRSCode")->pixmap(), &available);
        if (available) {
            QCOMPARE(recovery, QString(kRecoveryText));
            QCOMPARE(decode(label(dlg, "labAppQRCode")->pixmap(), &available), QString(kAppText));
        }

        enterCode(dlg, QString());
        QCOMPARE(lastNotice(), QString("The verify code can't be empty!"));
        enterCode(dlg, kVerifyCode);
        const QByteArray json = "{\"VerifyCode\": \"482913\"}";
        QCOMPARE(lastSent(id), sentText("CheckVerifyCode", json));
        QTRY_COMPARE_WITH_TIMEOUT(page(dlg), int(CRetrievePswDlg::kPage_NewPassword), kWaitMs);
        if (!available)
            QSKIP("zbarimg is not installed: the codes were not read back");
    }

    // Four commands with three endings each make twelve rows. The first two commands are sent by
    // opening the dialog, the others by a click on Confirm or Ok.
    void commandsEndTold_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("refusedWith"); // 1: sent, its answer late
        for (const char *command : {"SetLanguage", "GetSafetyAbility", "CheckSafetyAnswer", "SetNewPassword"}) {
            QTest::addRow("%s refused at once with 0", command) << QByteArray(command) << 0;
            QTest::addRow("%s refused at once, offline", command) << QByteArray(command) << -3;
            QTest::addRow("%s answered late", command) << QByteArray(command) << 1;
        }
    }
    // Every command refused at once or not answered within the limit is
    // told as the network failure it is, with the reaction of a failure:
    // the step does not go on, the password step closes the dialog.  Its
    // late answer (each a success here) tells nothing and moves nothing.
    void commandsEndTold()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, refusedWith);
        const long id = addResetDevice("10.2.1.10");
        QVERIFY(id > 0);
        CRetrievePswDlg dlg;
        dlg.setDeviceID(int(id));
        // For these two the dialog must not be shown yet: show() itself sends them, and the
        // disturbance has to be in place before that.
        const bool opening = command == "SetLanguage" || command == "GetSafetyAbility";
        if (!opening) {
            QVERIFY(open(dlg, id));
            QVERIFY(onQuestionsPage(dlg));
        }
        // The password page is reached by the real way, with the right answers, while the device
        // still answers normally.
        if (command == "SetNewPassword") {
            answer(dlg, kFirstAnswer, kSecondAnswer);
            QTRY_COMPARE_WITH_TIMEOUT(page(dlg), int(CRetrievePswDlg::kPage_NewPassword), kWaitMs);
        }
        const int pageBefore = page(dlg);
        // Shortened only now, so that the steps leading here had the normal limit. With an answer
        // delay of 1200 ms the dialog gives up after about 300 ms, and the answer follows some 900
        // ms later.
        CAnswerWait::setTimeoutMs(300);
        // Only the abilities are read; the language, the answers and the new password are all
        // writes. Disturbing the right function leaves the other requests of the same step
        // working.
        const char *function = command == "GetSafetyAbility" ? "GetDeviceConfig" : "SetDeviceConfig";
        // The opening's read comes after the language's answer.
        if (refusedWith <= 0)
            KestrinSim_ForceResult(function, refusedWith, 1);
        else
            KestrinSim_SetAnswerDelay(function, 1200);
        // Attached after the preparation, so they hold only the answers that come from here on.
        QueuedSpy reads(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
        QueuedSpy writes(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved);
        TestSeam::recordNotices(true);
        if (opening)
            dlg.show();
        else if (command == "CheckSafetyAnswer")
            answer(dlg, kFirstAnswer, kSecondAnswer);
        else
            newPassword(dlg, "New_pass1", "New_pass1");
        // The whole list is compared, so a second notice for the same failure would fail the test
        // as well as a missing one.
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{"Network error"}, kWaitMs);
        const bool closes = command == "SetNewPassword";
        QCOMPARE(dlg.isVisible(), !closes);
        if (refusedWith > 0) {
            // The late answer (and what a taken one would have asked next).
            QueuedSpy &late = command == "GetSafetyAbility" ? reads : writes;
            // Still empty here, which shows that the notice came from the limit running out and
            // not from the answer. The wait on the next line then brings the late answer in.
            QVERIFY(late.isEmpty());
            QVERIFY(late.wait(kWaitMs));
            KestrinSim_SetAnswerDelay(function, 0);
        }
        // Time for the late answer to do damage, if it were still taken: the checks after this
        // repeat the notices, the page and the visibility to see that it did not.
        KestrinSim_WaitIdle(kWaitMs);
        QTest::qWait(50);
        QCoreApplication::processEvents();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Network error"});
        QCOMPARE(page(dlg), pageBefore);
        QCOMPARE(dlg.isVisible(), !closes);
        // An opening that failed on the way must not have gone on to ask for the questions.
        if (opening)
            QCOMPARE(combo(dlg, "comboBoxQuestion")->count(), 0);
        // The forced result applied to one call and the delay is off again, so a repeated Confirm
        // reaches the device normally. A right answer does not use up the single try, so it is
        // accepted.
        if (command == "CheckSafetyAnswer") {
            // The page is as it was: the next Confirm is told its own answer.
            QVERIFY(button(dlg, CRetrievePswDlg::kPage_Questions, "Confirm")->isEnabled());
            answer(dlg, kFirstAnswer, kSecondAnswer);
            QTRY_COMPARE_WITH_TIMEOUT(page(dlg), int(CRetrievePswDlg::kPage_NewPassword), kWaitMs);
        }
    }

    // Each rule is met at its edge: 5 characters are too few, 17 letters and a digit make 18 and
    // pass, 18 and a digit make 19 and do not. "111111" is long enough but has only one kind of
    // character.
    void newPasswordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("notice"); // empty: sent
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("letters and digits") << "aaa111" << "aaa111" << "" << QByteArray("{\"NewPassword\": \"aaa111\"}");
        QTest::newRow("digits only") << "111111" << "111111" << kRuleNotice << QByteArray();
        QTest::newRow("five characters") << "aa111" << "aa111" << kRuleNotice << QByteArray();
        QTest::newRow("eighteen") << QString(17, 'a') + "1" << QString(17, 'a') + "1" << ""
                                  << QByteArray("{\"NewPassword\": \"") + QByteArray(17, 'a') + "1\"}";
        QTest::newRow("nineteen") << QString(18, 'a') + "1" << QString(18, 'a') + "1" << kRuleNotice << QByteArray();
        // Both texts also break the length rule, yet the mismatch is what is told: the comparison
        // of the two fields comes before the rule.
        QTest::newRow("mismatch, both too short") << "a1" << "b2" << "Two passwords do not match" << QByteArray();
        QTest::newRow("empty") << "" << "" << "Password is not empty!" << QByteArray();
        // Six characters, of which the quote and the backslash are escaped, so that the payload
        // carries eight.
        QTest::newRow("quote and backslash") << "ab\"c\\1" << "ab\"c\\1" << ""
                                             << QByteArray("{\"NewPassword\": \"ab\\\"c\\\\1\"}");
    }
    // The password page's checks, in their order; what passes goes as JSON.
    void newPasswordRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, notice);
        QFETCH(QByteArray, json);
        // With neither questions nor code offered the dialog asks nothing after the abilities, so
        // no late answer can change the page or the last request while the password page is tested
        // alone.
        Reset r;
        r.questions = 0;
        r.verifyCode = 0;
        const long id = addResetDevice("10.2.1.5", r);
        QVERIFY(id > 0);
        CRetrievePswDlg dlg;
        QVERIFY(open(dlg, id));
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        // Goes straight to the password page, past the checks that normally lead there.
        dlg.showCurrentDlg(CRetrievePswDlg::kPage_NewPassword);
        QCOMPARE(page(dlg), int(CRetrievePswDlg::kPage_NewPassword));
        newPassword(dlg, password, confirm);
        if (!notice.isEmpty()) {
            // A refusal by the dialog's own rules: told within the click, nothing sent, and the
            // dialog stays open for another attempt.
            QCOMPARE(lastNotice(), notice);
            QVERIFY(!lastSent(id).contains("SetNewPassword"));
            QVERIFY(dlg.isVisible());
            return;
        }
        QCOMPARE(lastSent(id), sentText("SetNewPassword", json));
        // Nothing was checked first: the device refuses, and the dialog closes.
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), kWaitMs);
        // Accepted here means that the request was answered, not that the password was changed;
        // the notice tells which of the two it was.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(lastNotice(), QString("fail to modify"));
    }

    // The whole reset: after it only the new password logs in.
    void newPasswordLogsIn()
    {
        const long id = addResetDevice("10.2.1.6");
        QVERIFY(id > 0);
        CRetrievePswDlg dlg;
        QVERIFY(open(dlg, id));
        QVERIFY(onQuestionsPage(dlg));
        answer(dlg, kFirstAnswer, kSecondAnswer);
        QTRY_COMPARE_WITH_TIMEOUT(page(dlg), int(CRetrievePswDlg::kPage_NewPassword), kWaitMs);
        newPassword(dlg, "New_pass1", "New_pass1");
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), kWaitMs);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(lastNotice(), QString("The modification is successful. Please login again."));

        auto *g = CGlobalLogic::Instance();
        // Writes the given password into the stored device and returns the first login status
        // found that is not 0: 1 for a login, a negative value for a refusal. It returns 0 when
        // the device could not be read or edited or when no such status came in time.
        const auto loginWith = [&](const char *password) {
            Kestrin_DeviceInfo info;
            std::memset(static_cast<void *>(&info), 0, sizeof info);
            if (g->getDeviceInfo(id, &info) <= 0)
                return 0;
            LocalText::writeField(info.password, QString::fromLatin1(password));
            // Attached before the edit, since the edit is what sets off the new login.
            QueuedSpy status(g, &CGlobalLogic::updateDeviceStatus);
            if (g->editDevice(id, &info) < 0)
                return 0;
            // A disconnect (0) may come first.
            int result = 0;
            (void)QTest::qWaitFor([&] {
                // The signal carries the device id first and the status second. Entries of other
                // devices and disconnects are passed over, so the wait goes on until this device
                // has a real result.
                for (const QList<QVariant> &s : status)
                    if (s.at(0).toLongLong() == id && s.at(1).toInt() != 0)
                        result = s.at(1).toInt();
                return result != 0;
            }, kWaitMs);
            return result;
        };
        // The device list still holds the old password after the reset, which is why each try has
        // to write its password into the record first.
        QCOMPARE(loginWith("New_pass1"), 1);
        QCOMPARE(loginWith(kOldPassword), -7); // "Invalid Password"
    }

    void addressRoom_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("sent");
        QTest::newRow("31 bytes") << 31 << true;
        QTest::newRow("32 bytes") << 32 << false;
    }
    // The record holds 31 bytes of an address: a longer one sends nothing,
    // rather than a cut address that some other device might answer to.
    void addressRoom()
    {
        QFETCH(int, length);
        QFETCH(bool, sent);
        // "reset-" and ".invalid" take 14 characters, so a length of 31 leaves 17 times x and 32
        // leaves 18. The ending is one reserved for names that never resolve.
        const QByteArray address = "reset-" + QByteArray(length - 14, 'x') + ".invalid";
        QCOMPARE(address.size(), length);
        const long id = addResetDevice(address);
        QVERIFY(id > 0);
        // Taken before the dialog exists, so that "nothing was sent" can be checked as "the last
        // request is still the same".
        const QByteArray before = lastSent(id);
        CRetrievePswDlg dlg;
        // open() is not used here: it waits for an answer to the abilities, which the 32-byte
        // address never gets.
        dlg.setDeviceID(int(id));
        dlg.show();
        if (sent) {
            QVERIFY(onQuestionsPage(dlg));
            return;
        }
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(lastSent(id), before);
        QCOMPARE(combo(dlg, "comboBoxQuestion")->count(), 0);
    }

    // The record names its buffer by handle: an answer that comes after the
    // buffer was given back writes nothing into it.
    void answerAfterRelease_data()
    {
        QTest::addColumn<bool>("released");
        QTest::newRow("bound") << false;
        QTest::newRow("released") << true;
    }
    // Sends the request for the abilities without the dialog, to control when the buffer is bound
    // and released. The record carries a handle in pBuf instead of an address, and the answer is
    // written through it only while the binding lasts.
    void answerAfterRelease()
    {
        QFETCH(bool, released);
        Reset r;
        r.questions = 2;
        const long id = addResetDevice("10.2.1.9", r);
        QVERIFY(id > 0);
        // Filled with x so that a single written byte would show. The size is that of the expected
        // answer, 8 bytes.
        std::vector<char> buffer(sizeof(tagKestrin_SafetyAbility), 'x');
        const uint32_t handle = Kestrin_BindBuffer(buffer.data(), int(buffer.size()));
        QVERIFY(handle != 0);
        tagKestrin_RestorePwdInfo request;
        std::memset(static_cast<void *>(&request), 0, sizeof request);
        std::strcpy(request.szIP, "10.2.1.9");
        request.nPort = 34567;
        std::strcpy(request.szName, "GetSafetyAbility");
        request.pBuf = handle;
        request.nBufLen = int(buffer.size());
        QueuedSpy answers(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
        // The delay of 200 ms keeps the answer back long enough for the release below to come
        // first.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 200);
        QCOMPARE(CGlobalLogic::Instance()->getDeviceConfig(id, -1, DeviceConfig_GET_RESTORE_PWD_INFO,
                                                           reinterpret_cast<char *>(&request), int(sizeof request), -1),
                 1);
        if (released)
            QCOMPARE(Kestrin_ReleaseBuffer(handle), 1);
        QVERIFY(answers.wait(kWaitMs));
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        // The bytes are copied into a proper object instead of being read through a cast pointer,
        // since a char buffer is not an object of this type.
        tagKestrin_SafetyAbility ability;
        std::memcpy(&ability, buffer.data(), sizeof ability);
        if (released) {
            // The sixth argument of the signal is the result. Without a buffer to write to, the
            // answer must not count as a success, and all eight bytes must still be x.
            QVERIFY(answers.first().at(5).toInt() < 1);
            QCOMPARE(QByteArray(buffer.data(), int(buffer.size())), QByteArray(8, 'x'));
        } else {
            QCOMPARE(answers.first().at(5).toInt(), 1);
            // These are the abilities of the simulated device: questions set to 2 above and
            // verifyCode left at its default of 1.
            QCOMPARE(ability.nQuestion, 2);
            QCOMPARE(ability.nVerifyQSCode, 1);
            QCOMPARE(Kestrin_ReleaseBuffer(handle), 1);
        }
        // Either branch has released the handle once by now, so this second release has to be
        // refused.
        QVERIFY(Kestrin_ReleaseBuffer(handle) < 1); // once only
    }

    // An unknown device leaves the dialog on its empty first page.
    void unknownDevice()
    {
        CRetrievePswDlg dlg;
        // Opening normally begins with a write, the language. No saved signal after the simulator
        // has come to rest means that the dialog did not get even that far.
        QueuedSpy saved(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved);
        dlg.setDeviceID(4242);
        dlg.show();
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(saved.size(), 0);
        QCOMPARE(page(dlg), 0);
    }

    void tooLongInput_data()
    {
        QTest::addColumn<int>("onPage");
        QTest::addColumn<int>("chars");
        QTest::addColumn<bool>("sent");
        // 256 bytes with the frame {"Answer": ["", "x"]} of 21 and the terminator.
        QTest::newRow("answer that fits") << 0 << 234 << true;
        // 21 + 235 + 1 makes 257 bytes, one more than the request holds.
        QTest::newRow("answer one byte over") << 0 << 235 << false;
        // 128 bytes with {"VerifyCode": ""} of 18 and the terminator.
        QTest::newRow("code that fits") << 1 << 109 << true;
        // 18 + 110 + 1 makes 129 bytes against a room of 128.
        QTest::newRow("code one byte over") << 1 << 110 << false;
    }
    // Inputs have no length limit: a text that would not fit its request is
    // refused with a notice and nothing is sent.
    void tooLongInput()
    {
        QFETCH(int, onPage);
        QFETCH(int, chars);
        QFETCH(bool, sent);
        const long id = addResetDevice("10.2.1.7");
        QVERIFY(id > 0);
        CRetrievePswDlg dlg;
        QVERIFY(open(dlg, id));
        QVERIFY(onQuestionsPage(dlg));
        // A digit needs no escape and takes one byte in UTF-8, so the number of characters is also
        // the number of bytes in the request.
        const QString text(chars, QLatin1Char('7'));
        if (onPage == 0) {
            answer(dlg, text, "x");
        } else {
            QTest::mouseClick(button(dlg, 0, "Forget"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(hasPicture(label(dlg, "labAppQRCode")), kWaitMs);
            enterCode(dlg, text);
        }
        const QByteArray last = lastSent(id);
        QCOMPARE(last.contains(onPage == 0 ? "CheckSafetyAnswer" : "CheckVerifyCode"), sent);
        // A text that just fits must arrive complete and not cut: it is found whole in the
        // request, and the device answers it as an ordinary wrong input.
        if (sent) {
            QVERIFY(last.contains(text.toLatin1()));
            QVERIFY(noticeShown("wrong answer"));
        } else {
            QCOMPARE(lastNotice(), QString("The input is too long!"));
        }
    }

    // Module n is bit n % 8 of byte n / 8, so value 1 sets module 0 in byte 0, and 2^31 sets
    // module 31, the top bit of byte 3. The bytes of a word are stored least significant first:
    // the text 0A0B0C0D becomes 0d 0c 0b 0a.
    void codeText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QByteArray>("firstBytes"); // code bytes 0 to 7 in hexadecimal
        QTest::newRow("value 1: module 0") << QByteArray("xx00000001") << 32 << QByteArray("0100000000000000");
        QTest::newRow("2^31: module 31") << QByteArray("xx80000000") << 32 << QByteArray("0000008000000000");
        QTest::newRow("word order") << QByteArray("0x0A0B0C0D01020304") << 64 << QByteArray("0d0c0b0a04030201");
        QTest::newRow("lower case") << QByteArray("0xabcdef01") << 32 << QByteArray("01efcdab00000000");
        // Digits are read in pairs, and a pair ends at its first character that is not
        // hexadecimal. "0G" and "Z1" therefore both give 0, while "AZ" gives 0A and not A0.
        QTest::newRow("second digit not hex") << QByteArray("0x0G000001") << 32 << QByteArray("0100000000000000");
        QTest::newRow("first digit not hex") << QByteArray("0xZ1000001") << 32 << QByteArray("0100000000000000");
        QTest::newRow("pair of first digit alone") << QByteArray("0xAZ000000") << 32 << QByteArray("0000000a00000000");
        // A last character without a partner is dropped and does not change the count.
        QTest::newRow("odd last character") << QByteArray("0x000000011") << 32 << QByteArray("0100000000000000");
        // The leftover pair is stored as the top byte of the second word, byte 7, but only
        // complete words are counted, so the result stays at 32 bits.
        QTest::newRow("part of a word") << QByteArray("0x00000001FF") << 32 << QByteArray("01000000000000ff");
        QTest::newRow("one character") << QByteArray("x") << 0 << QByteArray("0000000000000000");
        QTest::newRow("prefix only") << QByteArray("0x") << 0 << QByteArray("0000000000000000");
    }
    // The device's code text: two characters skipped, then 32-bit words,
    // most significant byte first.
    void codeText()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, bits);
        QFETCH(QByteArray, firstBytes);
        int decodedBits = -1;
        const tagKestrin_DimenCode code = decoded(text.constData(), &decodedBits);
        QCOMPARE(decodedBits, bits);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(code.code), 8).toHex(), firstBytes);
        // Nothing beyond the text.
        for (std::size_t i = 8; i < sizeof code.code; ++i)
            QCOMPARE(int(code.code[i]), 0);
    }

    void codePicture_data()
    {
        // A code needs side * side bits: 21 needs 441, so 448 will do and 440 will not. The rows
        // for 20, 178 and -21 all have enough bits (400, 31684 and 441 are needed), so it is the
        // side alone that rules them out.
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("21, all bits") << 21 << 448 << true;
        QTest::newRow("21, one bit short") << 21 << 440 << false;
        QTest::newRow("20") << 20 << 448 << false;
        QTest::newRow("177") << 177 << 177 * 177 << true;
        QTest::newRow("178") << 178 << 39552 << false;
        QTest::newRow("negative") << -21 << 448 << false;
    }
    // Only a side of 21 to 177 modules whose bits were all decoded is drawn:
    // three pixels a module, four-pixel squares, three pixels of white around.
    void codePicture()
    {
        QFETCH(int, side);
        QFETCH(int, bits);
        QFETCH(bool, drawn);
        tagKestrin_DimenCode code;
        std::memset(static_cast<void *>(&code), 0, sizeof code);
        code.size = side;
        code.code[0] = 0x01; // module (0, 0)
        const QImage image = CRetrievePswDlg::PaintQRCodes(code, bits);
        QCOMPARE(!image.isNull(), drawn);
        if (!drawn)
            return;
        // Three pixels a module and three on each side: 21 modules give 69 pixels, 177 give 537.
        QCOMPARE(image.size(), QSize(3 * side + 6, 3 * side + 6));
        const auto dark = [&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); };
        QVERIFY(!dark(2, 2));
        // Module (0, 0) starts at pixel 3 and its four-pixel square reaches to pixel 6. The next
        // modules start at 6 and are drawn later, so their white covers that last row and column,
        // and the dark part that remains is 3 to 5.
        QVERIFY(dark(3, 3));
        QVERIFY(dark(5, 5));
        QVERIFY(!dark(6, 6)); // covered by the white module (1, 1)
        QVERIFY(!dark(3, 6));
        QVERIFY(!dark(image.width() - 1, image.height() - 1));
    }

    void codeFromDevice_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<bool>("drawn");
        // 2000 digits are 8000 bits, but the side of 200 is already above the largest one allowed.
        QTest::newRow("too large a side") << QByteArray("200, 0x") + QByteArray(2000, 'F') << false;
        // 110 digits hold 13 complete words, which count as 416 bits, fewer than the 441 that 21
        // modules a side need.
        QTest::newRow("too few bits") << QByteArray("21, 0x") + QByteArray(110, 'F') << false;
        // A text that fills its field with no terminator after it.
        QTest::newRow("text filling its field") << QByteArray("21, 0x") + QByteArray(3000, 'F') << true;
    }
    // What the device says of its code is checked before anything is drawn,
    // and its texts are read within their fields.
    void codeFromDevice()
    {
        QFETCH(QByteArray, code);
        QFETCH(bool, drawn);
        Reset r;
        r.questions = 2;
        r.recoveryCode = code;
        // Longer than the 256 bytes the field holds, so the device's text arrives without a
        // terminator and has to be read by the size of its field.
        r.firstQuestion = QByteArray(300, 'q');
        const long id = addResetDevice("10.2.1.8", r);
        QVERIFY(id > 0);
        CRetrievePswDlg dlg;
        QVERIFY(open(dlg, id));
        // The application's code is intact in every row. Its picture being there shows that the
        // codes were handled, so a missing recovery picture afterwards means refused and not
        // merely late.
        QTRY_VERIFY_WITH_TIMEOUT(hasPicture(label(dlg, "labAppQRCode")), kWaitMs);
        QCOMPARE(hasPicture(label(dlg, "labVertifyRSCode")), drawn);
        // The first question fills its 256 bytes and stops there.
        dlg.showCurrentDlg(CRetrievePswDlg::kPage_Questions);
        QVERIFY(onQuestionsPage(dlg));
        QCOMPARE(combo(dlg, "comboBoxQuestion")->itemText(0), QString(256, 'q'));
    }
};

ZORVIK_TEST(tst_CRetrievePswDlg)

} // namespace tst_cretrievepswdlg_cpp
#include "tst_cretrievepswdlg.moc"
