/*
 * Tests the dialog that deletes a user group, on its own and without the page that opens it. A
 * test hands an account record to setAddUserInfo(), picks a group, presses OK and compares the
 * bytes the device took. It then passes a result to onUpdateDeleteGroupResult() itself, and so
 * decides whether and when a request is answered. Until then each request stays pending with a
 * record of its own, and results are matched to the oldest one first.
 */
#include "testregistry.h"
#include "usermanagerfixture.h"

#include "core/testseam.h"
#include "devconfig/system/users/cusermanagerdeletegroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace tst_cusermanagerdeletegroup_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = DeviceConfig_UserManagerDeleteGroup;
constexpr int kGroupSize = int(sizeof(tagKestrin_UserGroupInfo));
// Byte offset of the group name inside the structure; it has to follow any change of the layout.
constexpr int kNameAt = 36;

// "FooRight" stands for a right the dialog does not know. Its place as the second entry matters to
// sendsTheEntryByteForByte().
const QList<QByteArray> kRights{"ShutDown", "FooRight", "Monitor_01", "Replay_01"};

} // namespace

class tst_CUserManagerDeleteGroup : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    QComboBox *box(CUserManagerDeleteGroup &d) { return d.findChild<QComboBox *>("comboBoxGroup"); }
    QLineEdit *nameField(CUserManagerDeleteGroup &d) { return d.findChild<QLineEdit *>("lineEditGroupName"); }
    QToolButton *ok(CUserManagerDeleteGroup &d) { return buttonNamed(d, "OK"); }
    // Presses OK and waits until the device has taken the request; the
    // group name it carried, or an empty text when nothing went out.
    QByteArray pressOk(CUserManagerDeleteGroup &d)
    {
        const QByteArray sent = clickAndTake(d, ok(d), kType, m_h.device());
        // Any other size, an empty answer included, counts as nothing sent, so a cut-off request
        // also fails the name comparison.
        if (sent.size() != kGroupSize)
            return {};
        return fieldAt(sent, kNameAt);
    }
    QStringList items(CUserManagerDeleteGroup &d)
    {
        QStringList out;
        for (int i = 0; i < box(d)->count(); ++i)
            out << box(d)->itemText(i);
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        // From here on results come only from the tests' own calls. Otherwise the number of
        // pending requests would depend on how quickly the device answers.
        leaveAccountResultsToTheTest();
        TestSeam::recordNotices(true);
    }
    void cleanup() { m_h.tearDown(); }

    void opensOnTheFirstGroupWithoutMemo()
    {
        const auto accounts = deviceAccounts(m_h);
        QVERIFY(accounts);
        CUserManagerDeleteGroup d;
        QCOMPARE(d.objectName(), QStringLiteral("BoxDialog_CUserManagerDeleteGroup"));
        // Without a record the dialog takes nothing over and returns 0; the valid record on the
        // next line gives 1.
        QCOMPARE(d.setAddUserInfo(m_h.device(), -1, kType, nullptr), 0);
        QCOMPARE(d.setAddUserInfo(m_h.device(), -1, kType, accounts.get()), 1);
        d.show();
        QCOMPARE(items(d), (QStringList{"admin", "user"}));
        QCOMPARE(box(d)->currentIndex(), 0);
        QCOMPARE(box(d)->itemData(1).toString(), QStringLiteral("user"));
        QCOMPARE(nameField(d)->text(), QStringLiteral("admin"));
        QVERIFY(!d.findChild<QLineEdit *>("lineEditDescribe")->isVisible());
        box(d)->setCurrentIndex(1);
        // The name field follows the selection in the box.
        QCOMPARE(nameField(d)->text(), QStringLiteral("user"));
        // What is typed into the name field is not what is deleted.
        nameField(d)->setText(QStringLiteral("admin"));
        QCOMPARE(pressOk(d), QByteArray("user"));
    }

    void deletionShiftsEveryFollowingGroup()
    {
        // The fourth group holds no right: the list must not stop moving at it.
        auto record = groupsRecord({"g1", "g2", "g3", "g4", "g5"}, kRights);
        // Index 3 is "g4", the entry right behind the one deleted below.
        record->groupList[3].rigthNum = 0;
        CUserManagerDeleteGroup d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get()) > 0);
        d.show();
        box(d)->setCurrentIndex(2);
        QCOMPARE(pressOk(d), QByteArray("g3"));
        // Removing "g3" moves "g4" from index 3 to 2 and "g5" from 4 to 3, and the selection
        // returns to the first group.
        d.onUpdateDeleteGroupResult(1);
        QCOMPARE(items(d), (QStringList{"g1", "g2", "g4", "g5"}));
        QCOMPARE(box(d)->currentIndex(), 0);
        QCOMPARE(nameField(d)->text(), QStringLiteral("g1"));
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Delete Group Success!")));

        // Box and stored list must have moved together: index 3 now has to send "g5" and index 2
        // "g4". Had only the box changed, the old neighbours would go out.
        box(d)->setCurrentIndex(3);
        QCOMPARE(pressOk(d), QByteArray("g5"));
        box(d)->setCurrentIndex(2);
        QCOMPARE(pressOk(d), QByteArray("g4"));
        // The request for "g3" was answered; those for "g5" and "g4" were not.
        QCOMPARE(d.requests().pending(kType), 2);
    }

    // Two codes have a text of their own and the rest share the general one. Zero counts as a
    // failure too, since only a positive result means success.
    void refusedDeletionKeepsTheGroup_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        QTest::newRow("users in it") << -1013 << "It exists Users in this Group!";
        QTest::newRow("no such group") << -1010 << "This Group is not existing!";
        QTest::newRow("zero") << 0 << "Delete Group Failed!";
        QTest::newRow("other") << -1 << "Delete Group Failed!";
    }
    void refusedDeletionKeepsTheGroup()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        auto record = groupsRecord({"g1", "g2", "g3"}, kRights);
        CUserManagerDeleteGroup d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get()) > 0);
        d.show();
        box(d)->setCurrentIndex(1);
        QCOMPARE(pressOk(d), QByteArray("g2"));
        d.onUpdateDeleteGroupResult(result);
        // value(0) gives an empty text when no notice was recorded, so the comparison fails
        // instead of reading past the list.
        QCOMPARE(TestSeam::recordedNotices().value(0), notice);
        QCOMPARE(items(d), (QStringList{"g1", "g2", "g3"}));
        QCOMPARE(box(d)->currentIndex(), 1);
        QVERIFY(d.isVisible());
        // A refusal finishes the request just as a success does, so its record must not stay in
        // the queue.
        QCOMPARE(d.requests().pending(kType), 0);
    }

    void sendsTheEntryByteForByte()
    {
        auto record = groupsRecord({"g1", "g2", "g3", "g4"}, kRights);
        CUserManagerDeleteGroup d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get()) > 0);
        box(d)->setCurrentIndex(3);
        QCOMPARE(pressOk(d), QByteArray("g4"));
        // "FooRight" has no label: it goes back exactly as the device sent it.
        const QByteArray expected(reinterpret_cast<const char *>(&record->groupList[3]), kGroupSize);
        QCOMPARE(lastWrite(m_h.device()), expected);
        // "FooRight" is the second right, so it lies 32 bytes after the first one at 68, at byte
        // 100.
        QCOMPARE(fieldAt(expected, 68 + 32), QByteArray("FooRight"));
    }

    void noGroupLeftSendsNothing()
    {
        auto record = groupsRecord({"only"}, kRights);
        CUserManagerDeleteGroup d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get()) > 0);
        d.show();
        QCOMPARE(pressOk(d), QByteArray("only"));
        d.onUpdateDeleteGroupResult(1);
        QCOMPARE(box(d)->count(), 0);
        QVERIFY(nameField(d)->text().isEmpty());
        // Calls the slot directly, which a disabled button would not prevent, so the slot itself
        // has to refuse when no group is left.
        d.onbtnOK();
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCOMPARE(d.requests().pending(kType), 0);

        // A record without groups is still accepted, but OK is disabled from the start.
        auto none = groupsRecord({}, kRights);
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, none.get()) > 0);
        QVERIFY(!ok(d)->isEnabled());
        d.onbtnOK();
        QCOMPARE(d.requests().pending(kType), 0);
    }

    // A count the record cannot hold lists no more than its 50 groups.
    void groupCountOfABadRecord_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listed");
        QTest::newRow("one past the list") << kKestrinMaxGroups + 1 << kKestrinMaxGroups;
        QTest::newRow("far past the list") << 500 << kKestrinMaxGroups;
        QTest::newRow("negative") << -3 << 0;
    }
    void groupCountOfABadRecord()
    {
        QFETCH(int, count);
        QFETCH(int, listed);
        QList<QByteArray> names;
        for (int j = 1; j <= kKestrinMaxGroups; ++j)
            names << "g" + QByteArray::number(j);
        auto record = groupsRecord(names, kRights);
        // The record is filled with 50 real groups first and only then given the false count, so
        // every entry that may be listed has a known name.
        record->groupNum = count;
        // What follows the groups is not a group either.
        addUser(*record, {"guest", "g1", {}});
        CUserManagerDeleteGroup d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get()) > 0);
        d.show();
        QCOMPARE(box(d)->count(), listed);
        QCOMPARE(ok(d)->isEnabled(), listed > 0);
        // With a count of 51 or 500 the last entry is "g50" at index 49, and it must still be the
        // one sent. The negative count lists nothing.
        if (listed > 0) {
            QCOMPARE(items(d).last(), QStringLiteral("g50"));
            box(d)->setCurrentIndex(listed - 1);
            QCOMPARE(pressOk(d), QByteArray("g50"));
        }
    }

    void outstandingRequestsKeepTheirRecords()
    {
        auto record = groupsRecord({"g1", "g2", "g3"}, kRights);
        CUserManagerDeleteGroup d;
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get()) > 0);
        d.show();
        box(d)->setCurrentIndex(1);
        // Both requests go out before any result is passed in, so two records have to exist side
        // by side.
        QTest::mouseClick(ok(d), Qt::LeftButton);
        box(d)->setCurrentIndex(2);
        QTest::mouseClick(ok(d), Qt::LeftButton);
        // A new opening and a Cancel leave both requests' records alone.
        QVERIFY(d.setAddUserInfo(m_h.device(), -1, kType, record.get()) > 0);
        d.onbtnCancel();
        QCOMPARE(d.requests().pending(kType), 2);
        const auto *first = reinterpret_cast<const tagKestrin_UserGroupInfo *>(d.requests().record(kType, 0));
        const auto *second = reinterpret_cast<const tagKestrin_UserGroupInfo *>(d.requests().record(kType, 1));
        QVERIFY(first && second && first != second);
        QCOMPARE(QByteArray(first->name), QByteArray("g2"));
        QCOMPARE(QByteArray(second->name), QByteArray("g3"));
        // The refusal belongs to the older request, "g2". Its record leaves the queue and "g3"
        // moves up to index 0.
        d.onUpdateDeleteGroupResult(-1013);
        QCOMPARE(d.requests().pending(kType), 1);
        QCOMPARE(QByteArray(reinterpret_cast<const tagKestrin_UserGroupInfo *>(d.requests().record(kType, 0))->name),
                 QByteArray("g3"));
        d.onUpdateDeleteGroupResult(1);
        QCOMPARE(d.requests().pending(kType), 0);
    }
};

ZORVIK_TEST(tst_CUserManagerDeleteGroup)

} // namespace tst_cusermanagerdeletegroup_cpp
#include "tst_cusermanagerdeletegroup.moc"
