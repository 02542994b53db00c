/*
 * Tests the change-password dialog against a simulated device. The dialog is filled from an
 * account record, its widgets are set by object name, and OK turns them into one fixed-size
 * request whose bytes are checked at fixed offsets. The tests then hand a result code to the
 * dialog themselves and look at the notice shown and at whether the dialog closed. The harness is
 * set up and torn down around each test function and data row, so no device state is meant to pass
 * from one to the next.
 */
#include "testregistry.h"
#include "usermanagerfixture.h"

#include "core/testseam.h"
#include "devconfig/system/users/cusermanagermodifypassword.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace tst_cusermanagermodifypassword_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = DeviceConfig_UserManagerModifyPassword;
constexpr int kRecordSize = int(sizeof(tagKestrin_ConfigModifyPassword));

} // namespace

class tst_CUserManagerModifyPassword : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // findChild searches the whole widget tree and returns null when the name or the type does not
    // match, so the names used here must follow the form's.
    template <typename T>
    static T *child(CUserManagerModifyPassword &d, const char *name)
    {
        return d.findChild<T *>(QLatin1String(name));
    }
    // The user has to be in the list already: on a combo box that is not editable, setCurrentText
    // leaves the selection alone when no entry matches.
    static void fill(CUserManagerModifyPassword &d, const QString &user, const QString &old, const QString &fresh,
                     const QString &confirm)
    {
        child<QComboBox>(d, "comboBoxUserName")->setCurrentText(user);
        child<QLineEdit>(d, "lineEditOldPassword")->setText(old);
        child<QLineEdit>(d, "lineEditNewPassword")->setText(fresh);
        child<QLineEdit>(d, "lineEditConfirmPassword")->setText(confirm);
    }
    static QToolButton *ok(CUserManagerModifyPassword &d) { return buttonNamed(d, "OK"); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        // changes() and otherFailures() call onUpdateModifyPasswordResult themselves and expect
        // exactly one notice, so the result must not reach the dialog a second way.
        leaveAccountResultsToTheTest();
        TestSeam::recordNotices(true);
    }
    void cleanup() { m_h.tearDown(); }

    void listsTheUsers()
    {
        const auto accounts = deviceAccounts(m_h);
        CUserManagerModifyPassword d;
        QCOMPARE(d.objectName(), QStringLiteral("BoxDialog_CUserManagerModifyPassword"));
        // Without a record the call reports -1; the filled cases report a positive value.
        QCOMPARE(d.setAddUserInfo(m_h.device(), -1, kType, nullptr), -1);
        QCOMPARE(d.setAddUserInfo(m_h.device(), 0, kType, accounts.get()), 1);
        auto *users = child<QComboBox>(d, "comboBoxUserName");
        QCOMPARE(users->count(), 2); // no "default" on a channel
        QCOMPARE(users->itemText(1), QStringLiteral("guest"));
        QCOMPARE(users->currentIndex(), 0);
        // Text typed before the list is filled again must be gone afterwards, so an old password
        // is not carried over to another selection.
        child<QLineEdit>(d, "lineEditOldPassword")->setText(QStringLiteral("typed"));
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, accounts.get()) > 0);
        QCOMPARE(users->count(), 3);
        QVERIFY(child<QLineEdit>(d, "lineEditOldPassword")->text().isEmpty());
        QCOMPARE(child<QLineEdit>(d, "lineEditNewPassword")->echoMode(), QLineEdit::Password);
    }

    void changes_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closes");
        // The rows rely on the simulated device's accounts: admin has the password "secret" and
        // guest an empty one.
        QTest::newRow("right old password") << "admin" << "secret" << "new1" << "new1"
                                            << "Modify Password Success!" << true;
        QTest::newRow("wrong old password") << "admin" << "wrong" << "new1" << "new1" << "The Password is Error!"
                                            << false;
        QTest::newRow("empty new password") << "guest" << "" << "" << "" << "Modify Password Success!" << true;
    }
    // Through the simulated device, which checks the present password.
    void changes()
    {
        QFETCH(QString, user);
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, notice);
        QFETCH(bool, closes);
        const auto accounts = deviceAccounts(m_h);
        CUserManagerModifyPassword d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, accounts.get()) > 0);
        d.show();
        fill(d, user, old, fresh, confirm);
        // The spy is connected before the click, so an answer that comes at once is still caught.
        QueuedSpy saved(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved);
        QTest::mouseClick(ok(d), Qt::LeftButton);
        QCOMPARE(d.m_bModiftAdminPsw, user == QLatin1String("admin"));
        QVERIFY(saved.wait(PageHarness::kWaitMs));
        // The fields are 32 bytes apart: user at 0, old password at 32, new password at 64.
        const QByteArray sent = lastWrite(m_h.device());
        QCOMPARE(sent.size(), kRecordSize);
        QCOMPARE(fieldAt(sent, 0), user.toLatin1());
        QCOMPARE(fieldAt(sent, 32), old.toLatin1());
        QCOMPARE(fieldAt(sent, 64), fresh.toLatin1());
        // Argument 3 of the signal is the device's result code. Notice, visibility and dialog
        // result are checked after this call because they depend on the code, not on the click.
        d.onUpdateModifyPasswordResult(saved.at(0).at(3).toInt());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QCOMPARE(d.isVisible(), !closes);
        // A dialog that is still open also reports Rejected, so this line means something only
        // together with the visibility check above.
        QCOMPARE(d.result(), closes ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(d.requests().pending(kType), 0);
    }

    // The user goes out by the name the device sent, bytes of no character
    // and all.
    void userGoesOutByTheDevicesBytes()
    {
        auto record = groupsRecord({"ops"}, {"ShutDown"});
        // The bytes after "op" do not survive a trip through a QString, so a name rebuilt from the
        // combo box's text would not match the device's.
        addUser(*record, {QByteArray("op\xFF\xFE\x80"), "ops", {"ShutDown"}});
        CUserManagerModifyPassword d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get()) > 0);
        d.show();
        child<QLineEdit>(d, "lineEditOldPassword")->setText(QStringLiteral("old"));
        QTest::mouseClick(ok(d), Qt::LeftButton);
        QCOMPARE(d.requests().pending(kType), 1);
        // The explicit length compares the whole field; without it QByteArray would stop at the
        // first zero byte.
        QCOMPARE(QByteArray(d.requests().record(kType, 0), 32), QByteArray(record->userList[0].name, 32));
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("notice");
        // The two texts differ in the case of their last letter, so the comparison has to be
        // case-sensitive.
        QTest::newRow("confirmation differs") << "secret" << "abcdef" << "abcdeF"
                                              << "The New Password is not the same with the Confirm Password !";
        // Sixteen two-byte characters are 32 bytes: the field holds 31.
        QTest::newRow("new too long") << "secret" << QString(16, QChar(0x5BC6)) << QString(16, QChar(0x5BC6))
                                      << "The Password is too long!";
        // New password and confirmation agree and are short, which leaves the old password's
        // length as the one reason to refuse.
        QTest::newRow("old too long") << QString(16, QChar(0x5BC6)) << "x" << "x" << "The Password is too long!";
    }
    void refusedBeforeSending()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, notice);
        const auto accounts = deviceAccounts(m_h);
        CUserManagerModifyPassword d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, accounts.get()) > 0);
        d.show();
        fill(d, QStringLiteral("guest"), old, fresh, confirm);
        d.onbtnOK();
        // Nothing pending shows that the check comes before a request is made. The dialog stays
        // open with the typed text for the user to correct.
        QCOMPARE(d.requests().pending(kType), 0);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(d.isVisible());
        QCOMPARE(child<QLineEdit>(d, "lineEditNewPassword")->text(), fresh);
    }

    void otherFailures_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        // Zero counts as a failure and gets the general text, while the two negative codes have
        // texts of their own.
        QTest::newRow("zero") << 0 << "Modify Password Failed!";
        QTest::newRow("no user") << -1008 << "The User is not Existing!";
        QTest::newRow("reserved") << -1011 << "The User is Reserved!";
    }
    void otherFailures()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        const auto accounts = deviceAccounts(m_h);
        CUserManagerModifyPassword d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, accounts.get()) > 0);
        d.show();
        // No request precedes this call: it covers just the choice of the notice and that a
        // failure leaves the dialog open.
        d.onUpdateModifyPasswordResult(result);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(d.isVisible());
    }

    // Two changes go out with no answer handled in between, then the form is refilled and
    // cancelled. The requests need copies of their own for this: record 0 must still hold "one" at
    // offset 64 and record 1 "two".
    void outstandingRequestsKeepTheirRecords()
    {
        const auto accounts = deviceAccounts(m_h);
        CUserManagerModifyPassword d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, accounts.get()) > 0);
        fill(d, QStringLiteral("guest"), QString(), QStringLiteral("one"), QStringLiteral("one"));
        d.onbtnOK();
        fill(d, QStringLiteral("guest"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("two"));
        d.onbtnOK();
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, accounts.get()) > 0);
        d.onbtnCancel();
        QCOMPARE(d.requests().pending(kType), 2);
        QCOMPARE(QByteArray(d.requests().record(kType, 0) + 64), QByteArray("one"));
        QCOMPARE(QByteArray(d.requests().record(kType, 1) + 64), QByteArray("two"));
    }
};

// Q_OBJECT in a source file needs moc's output included after the class, which the last line of
// this file does.
ZORVIK_TEST(tst_CUserManagerModifyPassword)

} // namespace tst_cusermanagermodifypassword_cpp
#include "tst_cusermanagermodifypassword.moc"
