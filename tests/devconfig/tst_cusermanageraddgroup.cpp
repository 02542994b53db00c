/*
 * Tests the dialog that adds or modifies a user group: the rights and texts it shows, the record
 * it sends and how it takes a result. A test builds an account record, opens the dialog through
 * setAddGroupInfo in add or modify mode, edits the form and presses the button with pressOk, which
 * hands back the bytes that went out. Those bytes are read at fixed offsets, so the tests pin the
 * record layout as well as the form. Results are passed to the dialog by direct calls, and the
 * notices it raises are read back from TestSeam.
 */
#include "testregistry.h"
#include "usermanagerfixture.h"

#include "core/testseam.h"
#include "devconfig/system/users/cusermanageraddgroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

namespace tst_cusermanageraddgroup_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kAdd = DeviceConfig_UserManagerAddGroup;
constexpr int kModify = DeviceConfig_UserManagerModifyGroup;
// The size tells the two records apart. An add sends the bare group, while a modify puts the old
// name, 32 bytes, in front of a group of the same layout, so every offset inside the group moves
// up by 32.
constexpr int kAddSize = int(sizeof(tagKestrin_UserGroupInfo));
constexpr int kModifySize = int(sizeof(tagKestrin_ConfigModifyGroup));

// The order matters: the rows of the dialog follow it, and the tests count on groupsRecord giving
// group 0 no right, group 1 the first of these and group 2 the first two.
const QList<QByteArray> kRights{"ShutDown", "FooRight", "Monitor_01", "Replay_01"};

// Reads the rights of a group that starts at groupAt: its count comes first and the names start 68
// bytes in, 32 bytes each. With groupAt 0 the third name is at 68 + 2 * 32 = 132; in a modify
// record, with groupAt 32, the first is at 100.
QStringList sentRights(const QByteArray &record, int groupAt)
{
    QStringList out;
    int count = 0;
    // Copied out because a byte array gives no promise that an int at this offset is aligned. The
    // loop below also stops at kKestrinMaxRights, so a wrong count cannot lead it past the name
    // slots.
    std::memcpy(&count, record.constData() + groupAt, sizeof count);
    for (int i = 0; i < count && i < kKestrinMaxRights; ++i)
        out << QString::fromLatin1(fieldAt(record, groupAt + 68 + 32 * i));
    return out;
}

} // namespace

// Every test makes its own dialog on the stack, so no form state passes from one test to the next;
// what they share is the harness and the label table.
class tst_CUserManagerAddGroup : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // Passed to the dialogs by address. As a member it outlives each dialog, which is local to its
    // test.
    STR_RIGHT_LANGUAGE m_language;

    // The object names are part of what the tests rely on: findChild returns null when no child
    // has both this name and this type, and the callers use the pointer without a check.
    template <typename T>
    static T *child(CUserManagerAddGroup &d, const char *name)
    {
        return d.findChild<T *>(QLatin1String(name));
    }
    // The same button carries a different text in each mode, so it is looked up as "Add" first and
    // then as "Modify". It must be called after setAddGroupInfo has chosen the mode.
    static QToolButton *ok(CUserManagerAddGroup &d)
    {
        QToolButton *add = buttonNamed(d, "Add");
        return add ? add : buttonNamed(d, "Modify");
    }
    // One entry for each row of the rights list, top to bottom, true where the row is checked.
    static QList<bool> checks(CUserManagerAddGroup &d) { return rowChecks(d.rightModel()); }
    // Presses OK and waits until the device has taken what went out; the
    // record sent, or nothing.
    QByteArray pressOk(CUserManagerAddGroup &d, int type)
    {
        return clickAndTake(d, ok(d), type, m_h.device());
    }

private slots:
    void initTestCase() { m_language.fill(); }
    void init()
    {
        // QtTest runs this before each test function and before each data row, so every row of a
        // _data table also gets a fresh harness.
        QVERIFY(m_h.setUp());
        // The tests call onUpdateAddGroupResult and onUpdateModifyGroupResult themselves, with
        // results of their choice; a second delivery of the same result would upset the pending
        // counts and the notices compared.
        leaveAccountResultsToTheTest();
        TestSeam::recordNotices(true);
    }
    void cleanup() { m_h.tearDown(); }

    void addingStartsWithEveryRight()
    {
        const auto accounts = deviceAccounts(m_h);
        QVERIFY(accounts);
        CUserManagerAddGroup d;
        QCOMPARE(d.objectName(), QStringLiteral("BoxDialog_CUserManagerAddGroup"));
        // Without an account record the dialog reports 0 and can still be opened by a later call,
        // as the next line does.
        QCOMPARE(d.setAddGroupInfo(m_h.device(), -1, kAdd, nullptr, &m_language), 0);
        QCOMPARE(d.setAddGroupInfo(m_h.device(), -1, kAdd, accounts.get(), &m_language), 1);
        d.show();
        // Checked after show(), because isVisible() is false for any child of a window that is not
        // shown and the test would then prove nothing.
        QVERIFY(!child<QLabel>(d, "labelGroup")->isVisible());
        QVERIFY(!child<QComboBox>(d, "comboBoxGroupName")->isVisible());
        QVERIFY(child<QLineEdit>(d, "lineEditGroup")->text().isEmpty());
        QVERIFY(child<QLineEdit>(d, "lineEditDescribe")->text().isEmpty());
        QVERIFY(!child<QCheckBox>(d, "checkBoxSelectAll")->isChecked());
        QCOMPARE(ok(d)->text(), QStringLiteral("Add"));
        // Adding lists all rights of the device, not those of some group, and each starts checked
        // although the select-all box itself is unchecked.
        QCOMPARE(d.rightModel()->rowCount(), accounts->rigthNum);
        QVERIFY(!checks(d).contains(false));
        // A right without a label is shown as the device spells it.
        const QString last = d.rightModel()->item(accounts->rigthNum - 1, 1)->text();
        QCOMPARE(last, QStringLiteral("FooRight"));
        QCOMPARE(d.rightModel()->item(0, 0)->text(), QStringLiteral("1"));
    }

    void addsWithTheCheckedRightsInRowOrder()
    {
        auto record = groupsRecord({"admin"}, kRights);
        CUserManagerAddGroup d;
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kAdd, record.get(), &m_language) > 0);
        d.show();
        // Leaves three of the four rights. The record must close the gap: count 3 and names in
        // slots 0 to 2, not an empty first slot.
        d.rightModel()->item(0, 0)->setCheckState(Qt::Unchecked);
        QTest::keyClicks(child<QLineEdit>(d, "lineEditGroup"), QStringLiteral("ops"));
        QTest::keyClicks(child<QLineEdit>(d, "lineEditDescribe"), QStringLiteral("night shift"));
        const QByteArray sent = pressOk(d, kAdd);
        QCOMPARE(sent.size(), kAddSize);
        // In an add record the group starts at 0: the count takes bytes 0 to 3, the memo 4 to 35,
        // the name 36 to 67, and the rights follow.
        QCOMPARE(fieldAt(sent, 36), QByteArray("ops"));
        QCOMPARE(fieldAt(sent, 4), QByteArray("night shift"));
        QCOMPARE(sentRights(sent, 0), (QStringList{"FooRight", "Monitor_01", "Replay_01"}));
        // Entries after the rights in use stay zero.
        QVERIFY(sent.mid(68 + 3 * 32).count('\0') == sent.size() - 68 - 3 * 32);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sent");
        // The leading blanks are skipped before the rule looks for an ampersand, so " &x" is
        // refused just like "&x". Further in, as in "a&b", the ampersand is allowed.
        QTest::newRow("blank then ampersand") << " &x" << false;
        QTest::newRow("ampersand inside") << "a&b" << true;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("per cent") << "a%b" << false;
        QTest::newRow("quote") << "a\"b" << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, sent);
        auto record = groupsRecord({"admin"}, kRights);
        CUserManagerAddGroup d;
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kAdd, record.get(), &m_language) > 0);
        d.show();
        child<QLineEdit>(d, "lineEditGroup")->setText(name);
        const QByteArray out = pressOk(d, kAdd);
        // A refused name must fail on both counts: nothing goes out, and exactly one notice is
        // raised. An accepted name goes out as it was entered.
        QCOMPARE(!out.isEmpty(), sent);
        if (sent)
            QCOMPARE(fieldAt(out, 36), name.toLatin1()); // untrimmed
        else
            QCOMPARE(TestSeam::recordedNotices(),
                     QStringList{"Group name can not contain .[ ] %\\ can not begin with &, also can not be empty"});
    }

    void nothingCheckedSendsNothing()
    {
        auto record = groupsRecord({"admin"}, kRights);
        CUserManagerAddGroup d;
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kAdd, record.get(), &m_language) > 0);
        d.show();
        auto *all = child<QCheckBox>(d, "checkBoxSelectAll");
        // The box has to be checked first. It opens unchecked, and setChecked(false) on an
        // unchecked box emits no signal, so the rows would stay checked.
        all->setChecked(true);
        QVERIFY(!checks(d).contains(false));
        all->setChecked(false);
        QVERIFY(!checks(d).contains(true));
        child<QLineEdit>(d, "lineEditGroup")->setText(QStringLiteral("ops"));
        QVERIFY(pressOk(d, kAdd).isEmpty());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Empty Authority"});
    }

    void modifyingShowsTheChosenGroup()
    {
        // Names and rights do not match here: the rights follow the position, so "three" at index
        // 2 holds the first two rights and "none" at index 0 holds none.
        auto record = groupsRecord({"none", "one", "three"}, kRights);
        CUserManagerAddGroup d;
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kModify, record.get(), &m_language) > 0);
        d.show();
        auto *groups = child<QComboBox>(d, "comboBoxGroupName");
        QVERIFY(groups->isVisible());
        QCOMPARE(ok(d)->text(), QStringLiteral("Modify"));
        QCOMPARE(groups->currentIndex(), 0);
        QCOMPARE(child<QLineEdit>(d, "lineEditGroup")->text(), QStringLiteral("none"));
        QCOMPARE(child<QLineEdit>(d, "lineEditDescribe")->text(), QStringLiteral("memo of none"));
        QCOMPARE(checks(d), (QList<bool>{false, false, false, false}));
        // Choosing another group reloads the name, the memo and the checks together, so nothing of
        // the first group may stay in the form.
        groups->setCurrentIndex(2);
        QCOMPARE(child<QLineEdit>(d, "lineEditGroup")->text(), QStringLiteral("three"));
        QCOMPARE(checks(d), (QList<bool>{true, true, false, false}));

        // Renamed: the old name goes at 0, the new one in the group at 68.
        child<QLineEdit>(d, "lineEditGroup")->setText(QStringLiteral("renamed"));
        const QByteArray sent = pressOk(d, kModify);
        QCOMPARE(sent.size(), kModifySize);
        // The device finds the group by its old name, so that name must come from the chosen entry
        // and not from the edited field. The new name is at 32 + 36 = 68.
        QCOMPARE(fieldAt(sent, 0), QByteArray("three"));
        QCOMPARE(fieldAt(sent, 68), QByteArray("renamed"));
        QCOMPARE(sentRights(sent, 32), (QStringList{"ShutDown", "FooRight"}));
    }

    // A group's name and memo the form's typing limits or its name rule
    // would not let through: shown whole, and an untouched Modify sends
    // them back byte for byte.
    void untouchedModifyKeepsTheDevicesTexts_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("memo");
        // The name is longer than the 15 characters that can be typed. The memo's 31 bytes exceed
        // the 25 that can be typed and fill its 32-byte field up to the terminator.
        QTest::newRow("20-character name, 31-byte memo")
            << QByteArray("night_shift_viewers2") << QByteArray("memo of the night shift viewers");
        // Turning these bytes into text and back would not give the same bytes, so an unchanged
        // field must be sent from the device's record, not from what the form shows.
        QTest::newRow("bytes of no character") << QByteArray("grp\xFF\xFE\x80") << QByteArray("\xFF\xFE\x80");
        QTest::newRow("a name the rule refuses") << QByteArray("[night]") << QByteArray();
    }
    void untouchedModifyKeepsTheDevicesTexts()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, memo);
        // The group under test is second because group 0 has no rights, and a modify without any
        // checked right would be stopped before sending.
        auto record = groupsRecord({"none", name}, kRights);
        tagKestrin_UserGroupInfo &group = record->groupList[1];
        putName(group.memo, memo.constData());
        CUserManagerAddGroup d;
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kModify, record.get(), &m_language) > 0);
        d.show();
        child<QComboBox>(d, "comboBoxGroupName")->setCurrentIndex(1);
        QCOMPARE(child<QLineEdit>(d, "lineEditGroup")->text(), LocalText::readField(group.name));
        QCOMPARE(child<QLineEdit>(d, "lineEditDescribe")->text(), LocalText::readField(group.memo));
        const QByteArray sent = pressOk(d, kModify);
        QCOMPARE(sent.size(), kModifySize);
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        // Whole 32-byte fields are compared, not just the text up to the terminator, so the
        // padding has to match too. Old and new name are equal since nothing was edited.
        QCOMPARE(sent.mid(0, 32), QByteArray(group.name, 32));
        QCOMPARE(sent.mid(68, 32), QByteArray(group.name, 32));
        QCOMPARE(sent.mid(36, 32), QByteArray(group.memo, 32));
    }

    // The limits hold for what is typed, also when the dialog opens for
    // adding after it showed a longer name of the device.
    void typingStopsAtTheLimits()
    {
        auto record = groupsRecord({"none", "night_shift_viewers2"}, kRights);
        putName(record->groupList[1].memo, "memo of the night shift viewers");
        CUserManagerAddGroup d;
        // Opening for modify and choosing the 20-character name comes first, to make the form show
        // more than can be typed; the second opening must bring the limits back.
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kModify, record.get(), &m_language) > 0);
        child<QComboBox>(d, "comboBoxGroupName")->setCurrentIndex(1);
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kAdd, record.get(), &m_language) > 0);
        d.show();
        auto *name = child<QLineEdit>(d, "lineEditGroup");
        auto *memo = child<QLineEdit>(d, "lineEditDescribe");
        // Keys are sent one by one as a user would type them: of 20 the first 15 stay in the name,
        // and of 31 the first 25 in the memo.
        QTest::keyClicks(name, QString(20, QLatin1Char('n')));
        QTest::keyClicks(memo, QString(31, QLatin1Char('m')));
        QCOMPARE(name->text(), QString(15, QLatin1Char('n')));
        QCOMPARE(memo->text(), QString(25, QLatin1Char('m')));
    }

    void modifyingWithoutGroupsSendsNothing()
    {
        auto record = groupsRecord({}, kRights);
        CUserManagerAddGroup d;
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kModify, record.get(), &m_language) > 0);
        QVERIFY(!ok(d)->isEnabled());
        child<QLineEdit>(d, "lineEditGroup")->setText(QStringLiteral("ops"));
        // Called directly because a disabled button takes no click; the slot itself must also
        // refuse when there is no group to modify.
        d.onbtnOK();
        QCOMPARE(d.requests().pending(kModify), 0);
    }

    void results_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closes");
        // Of these results 1 alone is a success and closes the dialog. -1007 and -1 have texts of
        // their own, while 0 and -1010 share the general failure text.
        QTest::newRow("added") << kAdd << 1 << "Add Group Success!" << true;
        QTest::newRow("exists") << kAdd << -1007 << "This Group is Existing!" << false;
        QTest::newRow("zero") << kAdd << 0 << "Add Group Failed!" << false;
        QTest::newRow("no group") << kAdd << -1010 << "Add Group Failed!" << false;
        QTest::newRow("unknown") << kAdd << -1 << "Unknown Error!" << false;
        QTest::newRow("modified") << kModify << 1 << "Modify Group Success!" << true;
        QTest::newRow("modify failed") << kModify << -3 << "Modify Group Failed!" << false;
    }
    void results()
    {
        QFETCH(int, type);
        QFETCH(int, result);
        QFETCH(QString, notice);
        QFETCH(bool, closes);
        auto record = groupsRecord({"g1", "g2"}, kRights);
        CUserManagerAddGroup d;
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, type, record.get(), &m_language) > 0);
        d.show();
        if (type == kModify)
            child<QComboBox>(d, "comboBoxGroupName")->setCurrentIndex(1); // the first holds no right
        child<QLineEdit>(d, "lineEditGroup")->setText(QStringLiteral("ops"));
        // A request must really be out before the result is handed in, or the pending count
        // checked at the end would be 0 from the start.
        QVERIFY(!pressOk(d, type).isEmpty());
        if (type == kAdd)
            d.onUpdateAddGroupResult(result);
        else
            d.onUpdateModifyGroupResult(result);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QCOMPARE(d.isVisible(), !closes);
        // A dialog that was never closed has the result Rejected, so this together with
        // isVisible() shows that a failure leaves it open for another try.
        QCOMPARE(d.result(), closes ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(d.requests().pending(type), 0);
    }

    void longMemoIsCutAtACharacter()
    {
        auto record = groupsRecord({"g1"}, kRights);
        CUserManagerAddGroup d;
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kAdd, record.get(), &m_language) > 0);
        child<QLineEdit>(d, "lineEditGroup")->setText(QString(15, QChar(0x4E2D)));
        // The 25 characters need 50 bytes, and the field holds 31 plus the terminator. A plain cut
        // at 31 bytes would leave half of the sixteenth character.
        child<QLineEdit>(d, "lineEditDescribe")->setText(QString(25, QChar(0x4E2D)));
        const QByteArray sent = pressOk(d, kAdd);
        QCOMPARE(sent.size(), kAddSize);
        // Two bytes a character: the name's 30 fit, the memo keeps 15
        // characters (30 bytes) and its terminator.
        QCOMPARE(LocalText::readField(sent.constData() + 36, 32), QString(15, QChar(0x4E2D)));
        QCOMPARE(LocalText::readField(sent.constData() + 4, 32), QString(15, QChar(0x4E2D)));
        QCOMPARE(sent.at(4 + 30), '\0');
        QCOMPARE(sent.at(4 + 31), '\0');
    }

    void outstandingRequestsKeepTheirRecords()
    {
        auto record = groupsRecord({"g1"}, kRights);
        CUserManagerAddGroup d;
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kAdd, record.get(), &m_language) > 0);
        d.show();
        child<QLineEdit>(d, "lineEditGroup")->setText(QStringLiteral("first"));
        // Two presses follow each other with no result between them, so both requests are
        // outstanding when the dialog is opened again.
        QTest::mouseClick(ok(d), Qt::LeftButton);
        child<QLineEdit>(d, "lineEditGroup")->setText(QStringLiteral("second"));
        QTest::mouseClick(ok(d), Qt::LeftButton);
        // A new opening and a Cancel leave the records on their way alone.
        QVERIFY(d.setAddGroupInfo(m_h.device(), -1, kAdd, record.get(), &m_language) > 0);
        d.onbtnCancel();
        QCOMPARE(d.requests().pending(kAdd), 2);
        // Index 0 is the oldest request. The two addresses must differ: if both requests shared
        // one buffer, the second name would overwrite the first while it is still on its way.
        const char *first = d.requests().record(kAdd, 0);
        const char *second = d.requests().record(kAdd, 1);
        QVERIFY(first && second && first != second);
        QCOMPARE(QByteArray(first + 36), QByteArray("first"));
        QCOMPARE(QByteArray(second + 36), QByteArray("second"));
        // Results carry no name, so each one settles the oldest request. The failure removes
        // "first", and "second" moves from index 1 to index 0 with its bytes unchanged.
        d.onUpdateAddGroupResult(-1007);
        QCOMPARE(d.requests().pending(kAdd), 1);
        QCOMPARE(QByteArray(d.requests().record(kAdd, 0) + 36), QByteArray("second"));
        d.onUpdateAddGroupResult(1);
        QCOMPARE(d.requests().pending(kAdd), 0);
    }
};

ZORVIK_TEST(tst_CUserManagerAddGroup)

} // namespace tst_cusermanageraddgroup_cpp
#include "tst_cusermanageraddgroup.moc"
