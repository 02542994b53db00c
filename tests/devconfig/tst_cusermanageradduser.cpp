/*
 * Tests the dialog that adds a user: the rights it offers for the chosen group, the checks it
 * makes before sending, the record it sends and how it ends on success, failure or silence. Most
 * tests open it on the record from opsRecord, fill in name and passwords and press OK, then read
 * the sent bytes at fixed offsets or the notices from TestSeam. Some run against the simulated
 * device, which can be told to refuse a request or to drop its answer. Those settings and the
 * answer time limit are global, so cleanup puts them back after every test.
 */
#include "testregistry.h"
#include "usermanagerfixture.h"

#include "core/testseam.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devconfig/system/users/cusermanageradduser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

namespace tst_cusermanageradduser_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = DeviceConfig_UserManagerAddUser;
constexpr int kUserSize = int(sizeof(tagKestrin_DeviceUserInfo));
// The count takes 4 bytes and is followed by the 32-byte right names, which end here: 4 + 200 * 32
// = 6404. From here on come four text fields of 32 bytes each and then two single bytes.
constexpr int kGroupnameAt = 6404;
constexpr int kMemoAt = 6436;
constexpr int kNameAt = 6468;
constexpr int kPasswordAt = 6500;
constexpr int kReservedAt = 6532;
constexpr int kShareableAt = 6533;

// The device offers three rights; group "ops" holds one it does not offer.
std::unique_ptr<tagKestrin_UserManageInfo> opsRecord()
{
    // The names in the second list are what the device offers. The group "ops" is then overwritten
    // by hand, with Replay_01 in the middle so that a right missing from the offer shows up
    // between two that are in it.
    auto info = groupsRecord({"ops", "viewers"}, {"ShutDown", "FooRight", "Monitor_01"});
    tagKestrin_UserGroupInfo &ops = info->groupList[0];
    ops.rigthNum = 3;
    putName(ops.rights[0], "ShutDown");
    putName(ops.rights[1], "Replay_01");
    putName(ops.rights[2], "FooRight");
    return info;
}

} // namespace

// The dialogs are local to each test; harness and label table are members and outlive them.
class tst_CUserManagerAddUser : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    STR_RIGHT_LANGUAGE m_language;

    template <typename T>
    static T *child(CUserManagerAddUser &d, const char *name)
    {
        return d.findChild<T *>(QLatin1String(name));
    }
    static QToolButton *ok(CUserManagerAddUser &d) { return buttonNamed(d, "OK"); }
    static QList<bool> checks(CUserManagerAddUser &d) { return rowChecks(d.rightModel()); }
    // Column 1 holds the label of a right; the check box and the row number are in column 0, where
    // the tests set the check states.
    static QStringList labels(CUserManagerAddUser &d)
    {
        QStringList out;
        for (int r = 0; r < d.rightModel()->rowCount(); ++r)
            out << d.rightModel()->item(r, 1)->text();
        return out;
    }
    // Sets the three fields that decide whether OK is accepted, and leaves memo, group and rights
    // as they are.
    static void fill(CUserManagerAddUser &d, const QString &name, const QString &password, const QString &confirm)
    {
        child<QLineEdit>(d, "lineEditUserName")->setText(name);
        child<QLineEdit>(d, "lineEditUserPassword")->setText(password);
        child<QLineEdit>(d, "lineEditConfirmPassword")->setText(confirm);
    }
    // Presses OK and waits until the device has taken what went out; the
    // record sent, or nothing.
    QByteArray pressOk(CUserManagerAddUser &d)
    {
        return clickAndTake(d, ok(d), kType, m_h.device());
    }

private slots:
    void initTestCase() { m_language.fill(); }
    void init()
    {
        QVERIFY(m_h.setUp());
        // The tests pass results to onUpdateAddUserResult themselves, including those that the
        // simulated device has answered.
        leaveAccountResultsToTheTest();
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // A failed QVERIFY or QCOMPARE returns from the test at once and skips the lines that undo
        // its settings, so they are undone here as well. Otherwise one failure would spread to
        // later tests.
        KestrinSim_ForceResult("SetDeviceConfig", 0, 0);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        m_h.tearDown();
    }

    void opensOnTheFirstGroupsRights()
    {
        auto record = opsRecord();
        CUserManagerAddUser d;
        QCOMPARE(d.objectName(), QStringLiteral("BoxDialog_CUserManagerAddUser"));
        QCOMPARE(d.setAddUserInfo(m_h.device(), -1, kType, nullptr, &m_language), 0);
        // Puts the form into a state that differs from a fresh one, so the next opening has to
        // reset it: shareable checked again, select-all unchecked, name empty.
        child<QCheckBox>(d, "checkBoxSharable")->setChecked(false);
        child<QCheckBox>(d, "checkBoxSelectAll")->setChecked(true);
        child<QLineEdit>(d, "lineEditUserName")->setText(QStringLiteral("left over"));
        QCOMPARE(d.setAddUserInfo(m_h.device(), -1, kType, record.get(), &m_language), 1);
        d.show();
        QVERIFY(child<QCheckBox>(d, "checkBoxSharable")->isChecked());
        QVERIFY(!child<QCheckBox>(d, "checkBoxSelectAll")->isChecked());
        QVERIFY(child<QLineEdit>(d, "lineEditUserName")->text().isEmpty());
        auto *groups = child<QComboBox>(d, "comboBoxGroup");
        QCOMPARE(groups->count(), 2);
        QCOMPARE(groups->currentIndex(), 0);
        // The group's rights, labelled; the one the device does not offer
        // starts unchecked.
        QCOMPARE(labels(d), (QStringList{"ShutDown", "Replay_01", "FooRight"}));
        // Follows from opsRecord: ShutDown and FooRight are offered by the device, Replay_01 is
        // not. The row stays in the list all the same, in the group's order.
        QCOMPARE(checks(d), (QList<bool>{true, false, true}));
        QCOMPARE(d.rightModel()->item(2, 0)->text(), QStringLiteral("3"));
        // Another group replaces the rows, its rights all checked again.
        d.rightModel()->item(0, 0)->setCheckState(Qt::Unchecked);
        // "viewers" is at index 1 and so holds one right. The three rows of "ops" must go, not be
        // added to.
        groups->setCurrentIndex(1);
        QCOMPARE(labels(d), (QStringList{"ShutDown"}));
        QCOMPARE(checks(d), (QList<bool>{true}));
    }

    void sendsTheUserWithItsGroupsCheckedRights()
    {
        auto record = opsRecord();
        CUserManagerAddUser d;
        QVERIFY(d.setAddUserInfo(m_h.device(), 3, kType, record.get(), &m_language) > 0);
        d.show();
        fill(d, QStringLiteral("op1"), QStringLiteral("pw1"), QStringLiteral("pw1"));
        child<QLineEdit>(d, "lineEditDescribe")->setText(QStringLiteral("night shift"));
        child<QCheckBox>(d, "checkBoxSharable")->setChecked(false);
        // Row 1 is the right the device does not offer. It starts unchecked, yet once the user
        // checks it, it goes out like the others.
        d.rightModel()->item(1, 0)->setCheckState(Qt::Checked);
        d.rightModel()->item(2, 0)->setCheckState(Qt::Unchecked);
        const QByteArray sent = pressOk(d);
        QCOMPARE(sent.size(), kUserSize);
        QCOMPARE(fieldAt(sent, kGroupnameAt), QByteArray("ops"));
        QCOMPARE(fieldAt(sent, kMemoAt), QByteArray("night shift"));
        QCOMPARE(fieldAt(sent, kNameAt), QByteArray("op1"));
        QCOMPARE(fieldAt(sent, kPasswordAt), QByteArray("pw1"));
        QCOMPARE(sent.at(kReservedAt), '\0');
        QCOMPARE(sent.at(kShareableAt), '\0');
        QCOMPARE(rightsAt(sent, 0), (QStringList{"ShutDown", "Replay_01"}));
        // Two rights are sent, so the third slot, at 4 + 2 * 32 = 68, must be all zero; FooRight,
        // just unchecked, may not be left there.
        QCOMPARE(QByteArray(sent.constData() + 4 + 2 * 32, 32), QByteArray(32, '\0'));
    }

    // The chosen group goes out by its name as the device sent it, bytes of
    // no character and all.
    void groupGoesOutByTheDevicesBytes()
    {
        const QByteArray group("grp\xFF\xFE\x80");
        auto record = groupsRecord({group}, {"ShutDown"});
        // The group is at index 0 and would have no rights, and OK refuses an empty selection, so
        // it is given one.
        record->groupList[0].rigthNum = 1;
        putName(record->groupList[0].rights[0], "ShutDown");
        CUserManagerAddUser d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        // Two empty passwords are equal and are accepted, which keeps the password out of this
        // test.
        fill(d, QStringLiteral("op1"), QString(), QString());
        const QByteArray sent = pressOk(d);
        QCOMPARE(sent.size(), kUserSize);
        // All 32 bytes are compared. A name that went through the combo box text could lose the
        // bytes that stand for no character, and the device would then not know the group.
        QCOMPARE(sent.mid(kGroupnameAt, 32), QByteArray(record->groupList[0].name, 32));
    }

    void checksBeforeSending_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("rights");
        // The expected notice also says whether the record goes out: with an empty notice it must
        // be sent, with any other text nothing may be.
        QTest::addColumn<QString>("notice"); // empty: sent
        QTest::newRow("passwords differ") << "op1" << "secret1" << "secret2" << true
                                          << "The Password is not the same with the Confirm Password !";
        QTest::newRow("both empty") << "op1" << "" << "" << true << "";
        QTest::newRow("bad name") << "a.b" << "x" << "x" << true
                                  << "User name can not contain .[ ] %\\ can not begin with &, also can not be empty";
        // Sixteen two-byte characters do not fit the 31 bytes of the field.
        QTest::newRow("password too long") << "op1" << QString(16, QChar(0x5BC6)) << QString(16, QChar(0x5BC6))
                                           << true << "The Password is too long!";
        // Fifteen two-byte characters take 30 bytes and still leave room for the terminator, so
        // this is the longest that passes; sixteen take 32.
        QTest::newRow("longest password") << "op1" << QString(15, QChar(0x5BC6)) << QString(15, QChar(0x5BC6))
                                          << true << "";
        QTest::newRow("no right") << "op1" << "x" << "x" << false << "Empty Authority";
        // Fifteen characters of four bytes each: refused, not cut.
        QTest::newRow("name too long") << QString(15, QChar(0x0100)) << "x" << "x" << true
                                       << "The User Name is too long!";
    }
    void checksBeforeSending()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(bool, rights);
        QFETCH(QString, notice);
        // Checks the premise of this row: the name has only 15 characters, so it is its encoded
        // length, more than 31 bytes, that has to cause the refusal.
        if (notice == "The User Name is too long!")
            QVERIFY(LocalText::toLocal8(name).size() > 31);
        auto record = opsRecord();
        CUserManagerAddUser d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        fill(d, name, password, confirm);
        if (!rights) {
            // Select-all opens unchecked, so it is switched on and then off again; without the
            // first step there would be no change and the rows would keep their checks.
            child<QCheckBox>(d, "checkBoxSelectAll")->setChecked(true);
            child<QCheckBox>(d, "checkBoxSelectAll")->setChecked(false);
        }
        const QByteArray sent = pressOk(d);
        QCOMPARE(sent.isEmpty(), !notice.isEmpty());
        QCOMPARE(TestSeam::recordedNotices(), notice.isEmpty() ? QStringList() : QStringList{notice});
        // Reads the password back from the record, which for the longest one shows that no
        // character was lost on the way.
        if (!sent.isEmpty())
            QCOMPARE(LocalText::readField(sent.constData() + kPasswordAt, 32), password);
    }

    void memoIsCutAtACharacter()
    {
        auto record = opsRecord();
        CUserManagerAddUser d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        fill(d, QStringLiteral("op1"), QString(), QString());
        // Unlike name and password, which are refused when too long, the memo is shortened: 25
        // characters need 50 bytes, 15 of them go out as 30 bytes, and the terminator is at byte
        // 30.
        child<QLineEdit>(d, "lineEditDescribe")->setText(QString(25, QChar(0x4E2D)));
        const QByteArray sent = pressOk(d);
        QCOMPARE(LocalText::readField(sent.constData() + kMemoAt, 32), QString(15, QChar(0x4E2D)));
        QCOMPARE(sent.at(kMemoAt + 30), '\0');
    }

    void deviceAnswers_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closes");
        // The existing user differs from the new one just in the name, so the refusal can come
        // from nothing else in the form.
        QTest::newRow("new user") << QByteArray("op1") << QByteArray("user") << "Add User Success!" << true;
        QTest::newRow("existing user") << QByteArray("guest") << QByteArray("user") << "The User is Existing!"
                                       << false;
    }
    // Through the simulated device: what it stores and how it refuses.
    void deviceAnswers()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, group);
        QFETCH(QString, notice);
        QFETCH(bool, closes);
        const auto accounts = deviceAccounts(m_h);
        CUserManagerAddUser d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, accounts.get(), &m_language) > 0);
        d.show();
        child<QComboBox>(d, "comboBoxGroup")->setCurrentText(QString::fromLatin1(group));
        fill(d, QString::fromLatin1(name), QStringLiteral("pw"), QStringLiteral("pw"));
        // The spy is made before the click, so an answer that comes quickly cannot be missed.
        QueuedSpy saved(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved);
        QTest::mouseClick(ok(d), Qt::LeftButton);
        QVERIFY(saved.wait(PageHarness::kWaitMs));
        // The fourth argument of the signal is the device's result. It is passed on by hand, since
        // the dialog gets no results by itself in these tests.
        d.onUpdateAddUserResult(saved.at(0).at(3).toInt());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QCOMPARE(d.isVisible(), !closes);
        QCOMPARE(d.requests().pending(kType), 0);
        const auto after = deviceAccounts(m_h);
        // The accounts are read from the device again: a success must add exactly one user, a
        // refusal none.
        QCOMPARE(after->userNum, accounts->userNum + (closes ? 1 : 0));
        // After a success the last entry is the new user. After a refusal it is an old one, so
        // this row also needs the device's last account to be in the group "user".
        QCOMPARE(QByteArray(after->userList[after->userNum - 1].Groupname), group);
    }

    void results_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        // None of these closes the dialog. -1 and -1011 have texts of their own; 0 and -1010 fall
        // back to the general failure.
        QTest::newRow("zero") << 0 << "Add User Failed!";
        QTest::newRow("unknown") << -1 << "Unknown Error!";
        QTest::newRow("reserved") << -1011 << "The User is Reserved!";
        QTest::newRow("no group") << -1010 << "Add User Failed!";
    }
    void results()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        auto record = opsRecord();
        CUserManagerAddUser d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        // No request was sent before, yet the result is told. Dropping a result is thus not a
        // matter of having nothing pending; compare the late result in
        // unansweredRequestIsToldOnce.
        d.onUpdateAddUserResult(result);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(d.isVisible());
    }

    void outstandingRequestsKeepTheirRecords()
    {
        auto record = opsRecord();
        CUserManagerAddUser d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        fill(d, QStringLiteral("first"), QString(), QString());
        // The slot is called twice without a result in between, which leaves two requests
        // outstanding, each with a record of its own.
        d.onbtnOK();
        fill(d, QStringLiteral("second"), QString(), QString());
        d.onbtnOK();
        // A new opening and a Cancel leave the records on their way alone.
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.onbtnCancel();
        QCOMPARE(d.requests().pending(kType), 2);
        QCOMPARE(QByteArray(d.requests().record(kType, 0) + kNameAt), QByteArray("first"));
        QCOMPARE(QByteArray(d.requests().record(kType, 1) + kNameAt), QByteArray("second"));
        // Any result settles the oldest request, so "first" goes and "second" moves to index 0.
        d.onUpdateAddUserResult(-1006);
        QCOMPARE(QByteArray(d.requests().record(kType, 0) + kNameAt), QByteArray("second"));
    }

    // A request the library refuses at once is told so at once, as a
    // failed result, never as one not answered at the limit, and owes no
    // result; the dialog stays for another try.
    void refusedAtOnceIsToldAtOnce_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("notice");
        QTest::newRow("offline") << -3 << "Add User Failed!";
        QTest::newRow("zero") << 0 << "Add User Failed!";
    }
    void refusedAtOnceIsToldAtOnce()
    {
        QFETCH(int, refusal);
        QFETCH(QString, notice);
        auto record = opsRecord();
        CUserManagerAddUser d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        // With a limit of a minute the notice awaited below has to come from the refusal and not
        // from the time limit running out.
        CDeviceConfigWidget::setAnswerTimeoutMs(60000);
        KestrinSim_ForceResult("SetDeviceConfig", refusal, 1);
        fill(d, QStringLiteral("first"), QString(), QString());
        TestSeam::recordNotices(true);
        d.onbtnOK();
        // Polled while events run, so the notice may come during onbtnOK or some time after it.
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{notice}, PageHarness::kWaitMs);
        QVERIFY(d.isVisible());
        // The refused request is already settled. If it were still counted, the result of the next
        // try would be taken for this one.
        QCOMPARE(d.requests().pending(kType), 0);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
    }

    // A request without a result fails after the window's time limit: the
    // failure is told, the dialog stays for another try, and the late result
    // of that request changes nothing.
    void unansweredRequestIsToldOnce()
    {
        auto record = opsRecord();
        CUserManagerAddUser d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get(), &m_language) > 0);
        d.show();
        // Short enough to run out during the wait below, while the simulated device keeps its
        // answer back.
        CDeviceConfigWidget::setAnswerTimeoutMs(200);
        KestrinSim_DropAnswers("SetDeviceConfig", 1);
        fill(d, QStringLiteral("first"), QString(), QString());
        TestSeam::recordNotices(true);
        d.onbtnOK();
        // The outcome is kept in a variable rather than checked on the spot: a failing check would
        // return here and leave the simulated device dropping answers for the tests that follow.
        const bool told = QTest::qWaitFor(
            [] { return TestSeam::recordedNotices() == QStringList{QStringLiteral("Add User Failed!")}; },
            PageHarness::kWaitMs);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        QVERIFY2(told, qPrintable(TestSeam::recordedNotices().join(QLatin1Char('|'))));
        QVERIFY(d.isVisible());
        QCOMPARE(d.requests().pending(kType), 0);
        // A 1 would normally tell a success and close the dialog. This request has already been
        // told as failed, so its result must add no second notice and leave the window open.
        d.onUpdateAddUserResult(1); // the late result
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Add User Failed!")});
        QVERIFY(d.isVisible());
    }
};

ZORVIK_TEST(tst_CUserManagerAddUser)

} // namespace tst_cusermanageradduser_cpp
#include "tst_cusermanageradduser.moc"
