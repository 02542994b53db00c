/*
 * Tests the dialog that changes an existing account: its name, group, rights, memo and sharable
 * flag. Most tests build an account record in memory, show it in the dialog, press Modify and
 * compare the bytes of the request with what the record and the form held. One test goes through
 * the simulated device to see the change stored, and others feed result codes straight to the
 * dialog. The byte offsets declared below tie these checks to the layout of the request, so a
 * change to that structure has to be followed here.
 */
#include "testregistry.h"
#include "usermanagerfixture.h"

#include "core/testseam.h"
#include "devconfig/system/users/cusermanagermodifyuser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace tst_cusermanagermodifyuser_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = DeviceConfig_UserManagerModifyUser;
constexpr int kModifySize = int(sizeof(tagKestrin_ConfigModifyUser));
// Offsets into the request. The account is found by its old name at 0, while the name it is to
// have lies at 6500. The texts from 6436 on are 32 bytes each (6436, 6468, 6500, 6532), and the
// two flag bytes follow directly at 6564 and 6565.
constexpr int kOldNameAt = 0;
constexpr int kRightsCountAt = 32;
constexpr int kGroupnameAt = 6436;
constexpr int kMemoAt = 6468;
constexpr int kNameAt = 6500;
constexpr int kPasswordAt = 6532;
constexpr int kReservedAt = 6564;
constexpr int kShareableAt = 6565;

// The order matters: the right list shows a group's rights in this order, so the check lists in
// the tests are read against it, "ShutDown" first.
const QList<QByteArray> kRights{"ShutDown", "FooRight", "Monitor_01", "Replay_01"};

// Groups "none" (no right), "one" (ShutDown), "two" and "three" (three rights);
// the users as the rows give them.
std::unique_ptr<tagKestrin_UserManageInfo> usersRecord(const QList<UserEntry> &users)
{
    // The tests count on a group's position being its number of rights: "none" shows no row, "one"
    // a single row and "three" three rows.
    auto info = groupsRecord({"none", "one", "two", "three"}, kRights);
    for (const UserEntry &u : users)
        addUser(*info, u);
    return info;
}

} // namespace

class tst_CUserManagerModifyUser : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // Filled once in initTestCase, before the first dialog, and passed to the dialogs by pointer;
    // being a member, it outlives them.
    STR_RIGHT_LANGUAGE m_language;

    template <typename T>
    static T *child(CUserManagerModifyUser &d, const char *name)
    {
        return d.findChild<T *>(QLatin1String(name));
    }
    static QToolButton *modify(CUserManagerModifyUser &d) { return buttonNamed(d, "Modify"); }
    // One entry for each row of the right list, so the length of the result also tells how many
    // rights the chosen group offers.
    static QList<bool> checks(CUserManagerModifyUser &d) { return rowChecks(d.rightModel()); }
    // Gives the bytes of the request the click caused. An empty result means that the dialog
    // refused and sent nothing, which the tests of refusals rely on.
    QByteArray pressModify(CUserManagerModifyUser &d)
    {
        return clickAndTake(d, modify(d), kType, m_h.device());
    }

private slots:
    void initTestCase() { m_language.fill(); }
    void init()
    {
        QVERIFY(m_h.setUp());
        leaveAccountResultsToTheTest();
        TestSeam::recordNotices(true);
    }
    void cleanup() { m_h.tearDown(); }

    void adminCannotBeChanged()
    {
        // The entries are name, group, rights, reserved flag, sharable flag and, where given, the
        // memo.
        auto record = usersRecord({{"admin", "three", kRights.mid(0, 3), true, true},
                                   {"op", "one", {"ShutDown"}, false, true}});
        CUserManagerModifyUser d;
        QCOMPARE(d.objectName(), QStringLiteral("BoxDialog_CUserManagerModifyUser"));
        // A missing record gives 0 here, while a filled dialog gives a positive value.
        QCOMPARE(d.setModifyUserInfo(m_h.device(), -1, kType, nullptr, &m_language), 0);
        QCOMPARE(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language), 1);
        d.show();
        QCOMPARE(child<QLineEdit>(d, "lineEditUser")->text(), QStringLiteral("admin"));
        QCOMPARE(child<QComboBox>(d, "comboBoxGroup")->currentText(), QStringLiteral("three"));
        QCOMPARE(checks(d), (QList<bool>{true, true, true}));
        // The lock follows the admin account and not the reserved flag: the next test marks "op"
        // as reserved and can still press Modify.
        const QList<QWidget *> locked{child<QLineEdit>(d, "lineEditUser"), child<QComboBox>(d, "comboBoxGroup"),
                                      child<QTableView>(d, "tableViewRight"),
                                      child<QCheckBox>(d, "checkBoxSelectAll"),
                                      child<QCheckBox>(d, "checkBoxSharable"), modify(d)};
        for (QWidget *w : locked)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // The user list has to stay usable, as it is the way to leave the locked account. The memo
        // line is not locked either.
        QVERIFY(child<QComboBox>(d, "comboBoxUserName")->isEnabled());
        QVERIFY(child<QLineEdit>(d, "lineEditDescribe")->isEnabled());
        // Choosing another user must undo the lock and replace the rights, here three rows by the
        // single one of group "one".
        child<QComboBox>(d, "comboBoxUserName")->setCurrentIndex(1);
        QCOMPARE(child<QLineEdit>(d, "lineEditUser")->text(), QStringLiteral("op"));
        for (QWidget *w : locked)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(checks(d), (QList<bool>{true}));
    }

    void onAChannelTheUserAfterDefaultKeepsItsOwnFlag()
    {
        // "default" stands between the two others and has the opposite reserved flag to "op", so
        // taking the wrong entry shows in the flag byte.
        auto record = usersRecord({{"admin", "three", kRights.mid(0, 3), true, true},
                                   {"default", "one", {"ShutDown"}, false, false},
                                   {"op", "one", {"ShutDown"}, true, true}});
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), 2, kType, record.get(), &m_language) > 0);
        d.show();
        auto *users = child<QComboBox>(d, "comboBoxUserName");
        QCOMPARE(comboTexts(users), (QStringList{"admin", "op"}));
        // Entry 1 of the box is entry 2 of the record, because "default" is left out on a channel.
        // Using the box's index on the record would send the name "default" and the flag 0.
        users->setCurrentIndex(1);
        const QByteArray sent = pressModify(d);
        QCOMPARE(sent.size(), kModifySize);
        QCOMPARE(fieldAt(sent, kOldNameAt), QByteArray("op"));
        QCOMPARE(sent.at(kReservedAt), '\1');
        // The device as a whole offers "default" like any other user.
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        QCOMPARE(comboTexts(users), (QStringList{"admin", "default", "op"}));
    }

    void renameSendsBothNames()
    {
        auto record = usersRecord({{"op", "three", {"FooRight", "Monitor_01"}, false, true, "first"}});
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        // The rows are ShutDown, FooRight and Monitor_01; the user holds the last two.
        QCOMPARE(checks(d), (QList<bool>{false, true, true}));
        QCOMPARE(child<QLineEdit>(d, "lineEditDescribe")->text(), QStringLiteral("first"));
        child<QLineEdit>(d, "lineEditUser")->setText(QStringLiteral(" op2"));
        const QByteArray sent = pressModify(d);
        QCOMPARE(fieldAt(sent, kOldNameAt), QByteArray("op"));
        QCOMPARE(fieldAt(sent, kNameAt), QByteArray(" op2")); // untrimmed
        QCOMPARE(fieldAt(sent, kGroupnameAt), QByteArray("three"));
        QCOMPARE(fieldAt(sent, kMemoAt), QByteArray("first"));
        // The password field goes out as 32 zero bytes, since this dialog does not change
        // passwords. deviceStoresTheChange() shows that the device then keeps the one it has.
        QCOMPARE(QByteArray(sent.constData() + kPasswordAt, 32), QByteArray(32, '\0'));
        // Just the checked rights are sent, by their device names: two of the three that the group
        // offers.
        QCOMPARE(rightsAt(sent, kRightsCountAt), (QStringList{"FooRight", "Monitor_01"}));
    }

    void unknownGroupShowsTheFirst()
    {
        // No group of the record is called "gone", so the box falls back to entry 0, "none", and
        // the right list is empty.
        auto record = usersRecord({{"op", "gone", {"ShutDown"}, false, true}});
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        QCOMPARE(child<QComboBox>(d, "comboBoxGroup")->currentIndex(), 0);
        QCOMPARE(d.rightModel()->rowCount(), 0);
        // Another group checks what the user holds by its stored rights.
        child<QComboBox>(d, "comboBoxGroup")->setCurrentIndex(3);
        QCOMPARE(checks(d), (QList<bool>{true, false, false}));
    }

    void sharableFollowsTheUser_data()
    {
        QTest::addColumn<bool>("shareable");
        QTest::newRow("single login") << false;
        QTest::newRow("sharable") << true;
    }
    // Changing only the memo keeps the account's own setting.
    void sharableFollowsTheUser()
    {
        QFETCH(bool, shareable);
        // admin is shown first and is sharable, so in the "single login" row the check box has to
        // be cleared when "op" is chosen.
        auto record = usersRecord({{"admin", "three", kRights.mid(0, 3), true, true},
                                   {"op", "one", {"ShutDown"}, false, shareable}});
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        child<QComboBox>(d, "comboBoxUserName")->setCurrentIndex(1);
        QCOMPARE(child<QCheckBox>(d, "checkBoxSharable")->isChecked(), shareable);
        child<QLineEdit>(d, "lineEditDescribe")->setText(QStringLiteral("memo only"));
        const QByteArray sent = pressModify(d);
        QCOMPARE(sent.at(kShareableAt), shareable ? '\1' : '\0');
    }

    // A user name its field cannot hold is refused, never cut to another
    // name (16 two-byte characters would become 15); the memo is cut at a
    // character.
    void longNameRefusedMemoCutAtACharacter()
    {
        auto record = usersRecord({{"op", "one", {"ShutDown"}, false, true}});
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        // 16 characters pass the limit on typing but need 32 bytes, and with its closing zero the
        // field holds 31. The limit in characters therefore cannot replace the check in bytes.
        child<QLineEdit>(d, "lineEditUser")->setText(QString(16, QChar(0x4E2D)));
        child<QLineEdit>(d, "lineEditDescribe")->setText(QString(25, QChar(0x6587)));
        QVERIFY(pressModify(d).isEmpty());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"The User Name is too long!"});

        child<QLineEdit>(d, "lineEditUser")->setText(QString(15, QChar(0x4E2D)));
        const QByteArray sent = pressModify(d);
        // 15 characters are 30 bytes and fit. The memo's 25 characters would be 50 bytes and are
        // cut to 15 as well, because a sixteenth would cross the 31-byte limit.
        QCOMPARE(LocalText::readField(sent.constData() + kNameAt, 32), QString(15, QChar(0x4E2D)));
        QCOMPARE(LocalText::readField(sent.constData() + kMemoAt, 32), QString(15, QChar(0x6587)));
        QCOMPARE(sent.at(kNameAt + 31), '\0');
    }

    // Names and memos the device holds that the form's typing limits or
    // its name rule would not let through: shown whole, and an untouched
    // Modify sends them back byte for byte, the group's name too.
    void untouchedModifyKeepsTheDevicesTexts_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("memo");
        QTest::addColumn<QByteArray>("group");
        // The name has 20 characters where typing stops at 16, and the memo has 31 where typing
        // stops at 25. Limits applied to the shown text would shorten both.
        QTest::newRow("20-character name, 31-byte memo")
            << QByteArray("operator_station_20x") << QByteArray("memo of the night shift account")
            << QByteArray("night_shift_viewers2");
        QTest::newRow("bytes of no character") << QByteArray("op\xFF\xFE\x80") << QByteArray("\xFF\xFE\x80")
                                               << QByteArray("grp\xFF\xFE\x80");
        QTest::newRow("a name the rule refuses") << QByteArray("john.doe") << QByteArray("m") << QByteArray("one");
    }
    void untouchedModifyKeepsTheDevicesTexts()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, memo);
        QFETCH(QByteArray, group);
        auto record = groupsRecord({"none", group, "two"}, kRights);
        addUser(*record, {name, group, {"ShutDown"}, false, true, memo});
        // A reference into the record, which has to stay alive and unchanged until the last
        // comparison below.
        const tagKestrin_DeviceUserInfo &user = record->userList[0];
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        // The expected text comes from the same conversion of the field, so the rows with
        // undecodable bytes can be compared too.
        QCOMPARE(child<QLineEdit>(d, "lineEditUser")->text(), LocalText::readField(user.name));
        QCOMPARE(child<QLineEdit>(d, "lineEditDescribe")->text(), LocalText::readField(user.memo));
        const QByteArray sent = pressModify(d);
        QCOMPARE(sent.size(), kModifySize);
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        // The whole 32 bytes are compared, including what follows the closing zero.
        const QByteArray nameField(user.name, 32);
        QCOMPARE(sent.mid(kOldNameAt, 32), nameField);
        QCOMPARE(sent.mid(kNameAt, 32), nameField);
        QCOMPARE(sent.mid(kMemoAt, 32), QByteArray(user.memo, 32));
        QCOMPARE(sent.mid(kGroupnameAt, 32), QByteArray(record->groupList[1].name, 32));
    }

    // The limits hold for what is typed: 16 characters of a name, 25 of a
    // memo, also after a longer name of the device was shown.
    void typingStopsAtTheLimits()
    {
        // The first user's name and memo exceed the typing limits. Showing them must not leave a
        // wider limit behind for "op", who is chosen next.
        auto record = usersRecord({{"operator_station_20x", "one", {"ShutDown"}, false, true,
                                    "memo of the night shift account"},
                                   {"op", "one", {"ShutDown"}, false, true}});
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        child<QComboBox>(d, "comboBoxUserName")->setCurrentIndex(1);
        auto *name = child<QLineEdit>(d, "lineEditUser");
        auto *memo = child<QLineEdit>(d, "lineEditDescribe");
        name->clear();
        memo->clear();
        // Key clicks are used because the limits concern typing: 20 keys must leave 16 characters,
        // and 31 keys must leave 25.
        QTest::keyClicks(name, QString(20, QLatin1Char('n')));
        QTest::keyClicks(memo, QString(31, QLatin1Char('m')));
        QCOMPARE(name->text(), QString(16, QLatin1Char('n')));
        QCOMPARE(memo->text(), QString(25, QLatin1Char('m')));
        const QByteArray sent = pressModify(d);
        QCOMPARE(fieldAt(sent, kOldNameAt), QByteArray("op"));
        QCOMPARE(fieldAt(sent, kNameAt), QByteArray(16, 'n'));
        QCOMPARE(fieldAt(sent, kMemoAt), QByteArray(25, 'm'));
    }

    void nothingCheckedSendsNothing()
    {
        auto record = usersRecord({{"op", "three", {"ShutDown"}, false, true}});
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        // "ShutDown" is the one right the user holds, so clearing row 0 leaves three rows with
        // none checked.
        d.rightModel()->item(0, 0)->setCheckState(Qt::Unchecked);
        QVERIFY(pressModify(d).isEmpty());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Empty Authority"});
    }

    // Through the simulated device: the change is stored, the password kept.
    void deviceStoresTheChange()
    {
        const auto accounts = deviceAccounts(m_h);
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, accounts.get(), &m_language) > 0);
        d.show();
        child<QComboBox>(d, "comboBoxUserName")->setCurrentText(QStringLiteral("guest"));
        child<QLineEdit>(d, "lineEditUser")->setText(QStringLiteral("visitor"));
        // One spy serves both saves of this test: entry 0 is the rename of guest, entry 1 the
        // attempt on "default".
        QueuedSpy saved(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved);
        QTest::mouseClick(modify(d), Qt::LeftButton);
        QVERIFY(saved.wait(PageHarness::kWaitMs));
        d.onUpdateModifyUserResult(saved.at(0).at(3).toInt());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Modify User Success!"});
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const auto after = deviceAccounts(m_h);
        QCOMPARE(QByteArray(after->userList[2].name), QByteArray("visitor"));
        // Index 2 is the same account before and after the rename. Its password must be equal
        // although the request carried an empty one.
        QCOMPARE(QByteArray(after->userList[2].passWord), QByteArray(accounts->userList[2].passWord));
        // A reserved account keeps its name.
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, after.get(), &m_language) > 0);
        child<QComboBox>(d, "comboBoxUserName")->setCurrentText(QStringLiteral("default"));
        child<QLineEdit>(d, "lineEditUser")->setText(QStringLiteral("renamed"));
        // The dialog closed after the first save, so the slot is called directly instead of
        // clicking a button in a hidden window.
        d.onbtnOK();
        QVERIFY(saved.wait(PageHarness::kWaitMs));
        // The refusal comes from the device with the code for a reserved account; the dialog had
        // sent the request.
        QCOMPARE(saved.at(1).at(3).toInt(), -1011);
    }

    void results_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        QTest::newRow("reserved") << -1011 << "The User is Reserved!";
        // Zero and -2 share the general failure text; the codes for a reserved and for an existing
        // user are told apart.
        QTest::newRow("zero") << 0 << "Modify User Failed!";
        QTest::newRow("offline") << -2 << "Modify User Failed!";
        QTest::newRow("exists") << -1006 << "The User is Existing!";
    }
    void results()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        auto record = usersRecord({{"op", "one", {"ShutDown"}, false, true}});
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        d.onUpdateModifyUserResult(result);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(d.isVisible());
    }

    // Two renames are sent without an answer in between, and both have to survive the refill and
    // Cancel. A buffer shared by the requests would show "second" in record 0 as well.
    void outstandingRequestsKeepTheirRecords()
    {
        auto record = usersRecord({{"op", "one", {"ShutDown"}, false, true}});
        CUserManagerModifyUser d;
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        child<QLineEdit>(d, "lineEditUser")->setText(QStringLiteral("first"));
        d.onbtnOK();
        child<QLineEdit>(d, "lineEditUser")->setText(QStringLiteral("second"));
        d.onbtnOK();
        QVERIFY(d.setModifyUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.onbtnCancel();
        QCOMPARE(d.requests().pending(kType), 2);
        QCOMPARE(QByteArray(d.requests().record(kType, 0) + kNameAt), QByteArray("first"));
        QCOMPARE(QByteArray(d.requests().record(kType, 1) + kNameAt), QByteArray("second"));
    }
};

// Registration comes after the class and inside the file's namespace, where the class name can be
// found.
ZORVIK_TEST(tst_CUserManagerModifyUser)

} // namespace tst_cusermanagermodifyuser_cpp
#include "tst_cusermanagermodifyuser.moc"
