/*
 * Drives the user management page of the device configuration window against a simulated device
 * and checks what it lists, what it sends and what it tells the user. Except for the one that goes
 * through the main window, the tests bind the page to a channel with showOn(), act through
 * buttons, slots or modal dialogs, and then compare table rows, pending requests, written bytes
 * and recorded notices. Answers arrive through the event loop, so a test waits for a condition or
 * lets the simulator go idle before it compares. Several tests write straight into the page's
 * record to bring about a state of their own.
 */
#include "testregistry.h"
#include "usermanagerfixture.h"

#include "core/testseam.h"
#include "devconfig/system/users/cusermanageraddgroup.h"
#include "devconfig/system/users/cusermanagerconfig.h"
#include "devconfig/system/users/cusermanageradduser.h"
#include "devconfig/system/users/cusermanagerdeletegroup.h"
#include "devconfig/system/users/cusermanagermodifypassword.h"
#include "devconfig/system/users/cusermanagermodifyuser.h"
#include "devconfig/system/users/cusermanagersafequestion.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "shell/cbuttonpanel.h"
#include "shell/chomewidget.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QStackedLayout>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace tst_cusermanagerconfig_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kRead = DeviceConfig_UserManager;
// Type under which the page's delete requests are counted and looked up. The result test compares
// it with the literal 60 of a data row, so its notice check runs only while the two agree.
constexpr int kDeleteUser = DeviceConfig_UserManagerDeleteUser;
// A delete request carries one whole account structure, so the written bytes must have exactly
// this size.
constexpr int kUserSize = int(sizeof(tagKestrin_DeviceUserInfo));
// Byte offset of the account name inside the structure. Sent requests and pending records are both
// read at this place, so a change of the layout has to be followed here.
constexpr int kUserNameAt = 6468;

} // namespace

class tst_CUserManagerConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // Looks the page up at each call, so no pointer is kept across a tearDown() and a new setUp().
    // The result is null when the window has no such page; listsTheUsers() checks that, the other
    // callers use it directly.
    static CUserManagerConfig *page() { return PageHarness::window()->findChild<CUserManagerConfig *>(); }
    // The page's record, written as the library writes it.
    static tagKestrin_UserManageInfo *record() { return const_cast<tagKestrin_UserManageInfo *>(page()->record()); }

    // Joins the first two columns of each row, number and name, into texts such as "2 guest". The
    // number counts table rows and not places in the device's record.
    static QStringList rows()
    {
        QStringList out;
        QStandardItemModel *m = page()->userModel();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->item(r, 0)->text() + QLatin1Char(' ') + m->item(r, 1)->text();
        return out;
    }
    // Finds a button by its visible text and returns the first match, or null when no button has
    // that text.
    static QToolButton *button(const QString &text)
    {
        for (QToolButton *b : page()->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // With -1 every account is listed, with channel 0 "default" is left out. Row indexes for
    // select() depend on this: "guest" is row 2 with -1 and row 1 with 0.
    bool showOn(int channel)
    {
        m_h.bind(channel);
        return PageHarness::show(page());
    }
    // Rows count from 0 while the table's first column starts at 1, so select(1) picks the row
    // numbered 2.
    static void select(int row)
    {
        auto *table = page()->findChild<QTableView *>("tableViewUser");
        table->selectRow(row);
    }
    // Runs `inside` once the next modal dialog is up, then closes it; the
    // dialog that came up, or null.
    static QDialog *whileModal(const std::function<void()> &open, const std::function<void(QDialog *)> &inside = {})
    {
        QDialog *seen = nullptr;
        QTimer timer;
        // A modal dialog blocks open() until it closes, but its nested event loop still delivers
        // timeouts. Polling every 10 ms is therefore how the helper gets hold of the dialog.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                // Stopped before `inside` runs, because `inside` may run an event loop of its own,
                // as addUser() does while it waits. A further tick would then run it a second time
                // on the same dialog.
                timer.stop();
                seen = d;
                if (inside)
                    inside(d);
                // A successful OK may have closed the dialog already. If not, reject() ends its
                // loop; without that open() would never return.
                if (d->isVisible())
                    d->reject();
            }
        });
        // Has to start before open(), which does not return while a dialog is up.
        timer.start();
        open();
        // If open() returned without a dialog, `seen` is still null, and stopping here keeps a
        // late tick from catching some other dialog.
        timer.stop();
        return seen;
    }
    static QToolButton *dialogButton(QDialog *d, const QString &text)
    {
        for (QToolButton *b : d->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Fills the add user dialog and presses OK; waits for the result.
    static void addUser(QDialog *d, const QString &name, const QString &group, const QString &password)
    {
        // keyClicks() types into whatever the field already holds, so this relies on the dialog
        // opening with empty fields.
        QTest::keyClicks(d->findChild<QLineEdit *>("lineEditUserName"), name);
        QTest::keyClicks(d->findChild<QLineEdit *>("lineEditUserPassword"), password);
        QTest::keyClicks(d->findChild<QLineEdit *>("lineEditConfirmPassword"), password);
        auto *groups = d->findChild<QComboBox *>("comboBoxGroup");
        // findText() gives -1 for a group that is not listed, which would leave the box without a
        // selection.
        groups->setCurrentIndex(groups->findText(group));
        // Counted before the click, so that notices from earlier steps do not end the wait below.
        // In fromTheMainWindow() the notice for the added group is already recorded at this point.
        const qsizetype before = TestSeam::recordedNotices().size();
        QTest::mouseClick(dialogButton(d, QStringLiteral("OK")), Qt::LeftButton);
        // The result's notice, and on success the dialog closes.
        QVERIFY(QTest::qWaitFor([before] { return TestSeam::recordedNotices().size() > before; }, PageHarness::kWaitMs));
        // Delivers what the result has posted before whileModal() looks at whether the dialog is
        // still visible. A failed wait above returns from this helper only, not from the test.
        QCoreApplication::processEvents();
    }
    // Fills the change password dialog and presses OK; waits for the result.
    static void changePassword(QDialog *d, const QString &user, const QString &old, const QString &fresh)
    {
        // On a box that is not editable this selects the matching entry and ignores a name that is
        // not listed.
        d->findChild<QComboBox *>("comboBoxUserName")->setCurrentText(user);
        // An empty old password types nothing, which is how the "guest" row uses this helper.
        QTest::keyClicks(d->findChild<QLineEdit *>("lineEditOldPassword"), old);
        QTest::keyClicks(d->findChild<QLineEdit *>("lineEditNewPassword"), fresh);
        QTest::keyClicks(d->findChild<QLineEdit *>("lineEditConfirmPassword"), fresh);
        // Taken before the click for the same reason as in addUser(): only a new notice may end
        // the wait.
        const qsizetype before = TestSeam::recordedNotices().size();
        QTest::mouseClick(dialogButton(d, QStringLiteral("OK")), Qt::LeftButton);
        // The result's notice, and on success the dialog closes.
        QVERIFY(QTest::qWaitFor([before] { return TestSeam::recordedNotices().size() > before; }, PageHarness::kWaitMs));
        QCoreApplication::processEvents();
    }
    // Whether a delete user request went out.
    int deletesSent() const { return page()->requests().pending(kDeleteUser); }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the accounts, rows or notices another one left in its harness.
    void init()
    {
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
    }
    // Also runs after a failed test, so a check that returns early does not leave the harness
    // standing.
    void cleanup() { m_h.tearDown(); }

    // Compares the listing for the whole device with that of a channel. Both show the same three
    // accounts of the record; only the table is filtered.
    void listsTheUsers()
    {
        QVERIFY(page());
        QCOMPARE(page()->objectName(), QStringLiteral("DeviceConfigWidget_CUserManagerConfig"));
        QVERIFY(showOn(-1));
        QCOMPARE(rows(), (QStringList{"1 admin", "2 default", "3 guest"}));
        // Column 2 shows the account's group, here that of "guest" in row 2.
        QCOMPARE(page()->userModel()->item(2, 2)->text(), QStringLiteral("user"));
        QCOMPARE(page()->userModel()->item(2, 0)->data(Qt::ToolTipRole).toString(), QStringLiteral("guest"));
        QCOMPARE(page()->userModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("User Name"));
        // On a channel the "default" account is neither listed nor counted.
        QVERIFY(showOn(0));
        // Numbers are given after filtering, so "guest" changes from 3 to 2 when "default" drops
        // out.
        QCOMPARE(rows(), (QStringList{"1 admin", "2 guest"}));
        // The record still holds all three accounts. Table row 1 now stands for entry 2 of the
        // record, so a row index must not be used as an index into the user list.
        QCOMPARE(record()->userNum, 3);
    }

    void deletingAUser_data()
    {
        QTest::addColumn<int>("row"); // -1: nothing selected
        // Index of the button that answers the question: 0 confirms and 1 declines. The first two
        // rows are turned down before any question, so their 0 is not used.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<bool>("sent");
        QTest::newRow("nothing selected") << -1 << 0 << QStringList{"Please Select One User!"} << false;
        QTest::newRow("admin") << 0 << 0 << QStringList{"Admin are not allowed to delete!"} << false;
        QTest::newRow("guest, no") << 1 << 1 << QStringList{"question: [Prompt] Are you sure to delete this User?"}
                                   << false;
        QTest::newRow("guest, yes") << 1 << 0
                                    << QStringList{"question: [Prompt] Are you sure to delete this User?",
                                                   "Delete User Success!"}
                                    << true;
    }
    // Covers both outcomes of the button: a refusal leaves table and device untouched, while a
    // confirmed delete is followed through request, result, refresh and the rebuilt table.
    void deletingAUser()
    {
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(QStringList, notices);
        QFETCH(bool, sent);
        QVERIFY(showOn(0));
        if (row >= 0)
            select(row);
        // The question is asked inside the click, so its answer has to be queued beforehand.
        TestSeam::queueQuestionAnswers({answer});
        TestSeam::recordNotices(true);
        // Connected before the click, so that the refresh which follows the result cannot slip
        // past.
        QueuedSpy reads(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
        QTest::mouseClick(button(QStringLiteral("Delete User")), Qt::LeftButton);
        // Checked straight after the click. The result comes in through the event loop, so a
        // request that was sent still counts as pending here.
        QCOMPARE(deletesSent(), sent ? 1 : 0);
        if (!sent) {
            // Gives a request sent by mistake the time to be answered and change the table;
            // without the wait the checks below could pass too early.
            KestrinSim_WaitIdle(PageHarness::kWaitMs);
            QCoreApplication::processEvents();
            QCOMPARE(TestSeam::recordedNotices(), notices);
            QCOMPARE(rows(), (QStringList{"1 admin", "2 guest"}));
            return;
        }
        // These are the bytes the device took. On channel 0 row 1 must lead to "guest" although
        // entry 1 of the record is "default", so the name shows whether the right entry was sent.
        const QByteArray request = lastWrite(m_h.device());
        QCOMPARE(request.size(), kUserSize);
        QCOMPARE(fieldAt(request, kUserNameAt), QByteArray("guest"));
        // The result, then a refresh (type 62) and the table without "guest".
        QVERIFY(QTest::qWaitFor([] { return rows() == QStringList{"1 admin"}; }, PageHarness::kWaitMs));
        QCOMPARE(TestSeam::recordedNotices(), notices);
        QCOMPARE(deletesSent(), 0);
        // The spy may have caught other reads as well, so the loop looks for the refresh type
        // among all of them instead of expecting it first.
        bool refreshed = false;
        for (const QList<QVariant> &r : reads)
            refreshed = refreshed || r.at(2).toInt() == DeviceConfig_UserManagerRefrush;
        QVERIFY(refreshed);
    }

    // A row is only good for the name it shows. The page has to look that name up in the current
    // record, and send nothing when it is no longer there.
    void deletesOnlyTheUserTheRowNames()
    {
        // The device's record has changed under the table: "guest" is gone
        // and the row's place now holds "default".  Nothing may be deleted.
        QVERIFY(showOn(0));
        QCOMPARE(rows(), (QStringList{"1 admin", "2 guest"}));
        // With a count of 2 the list ends after "default". The table is not rebuilt, so row 1
        // still reads "2 guest" while entry 1 of the record is "default".
        record()->userNum = 2;
        select(1);
        // The answer confirms, so a missing request cannot be put down to a declined question.
        TestSeam::queueQuestionAnswers({0});
        QTest::mouseClick(button(QStringLiteral("Delete User")), Qt::LeftButton);
        QCOMPARE(deletesSent(), 0);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        // Reads the device's own accounts, not the page's altered record: all three are there and
        // entry 1 is still "default".
        const auto accounts = deviceAccounts(m_h);
        QCOMPARE(accounts->userNum, 3);
        QCOMPARE(QByteArray(accounts->userList[1].name), QByteArray("default"));
    }

    // Two deletes are outstanding at once, and each needs a buffer of its own. With a shared one
    // the second call would overwrite the name "default" of the first request with "guest".
    void deleteRequestsKeepTheirRecords()
    {
        QVERIFY(showOn(-1));
        TestSeam::queueQuestionAnswers({0, 0});
        select(1);
        page()->onDeleteUser();
        select(2);
        page()->onDeleteUser();
        QCOMPARE(deletesSent(), 2);
        // Index 0 is the older request, as the two names below confirm.
        const char *first = page()->requests().record(kDeleteUser, 0);
        const char *second = page()->requests().record(kDeleteUser, 1);
        QVERIFY(first && second && first != second);
        QCOMPARE(QByteArray(first + kUserNameAt), QByteArray("default"));
        QCOMPARE(QByteArray(second + kUserNameAt), QByteArray("guest"));
        QVERIFY(QTest::qWaitFor([this] { return deletesSent() == 0; }, PageHarness::kWaitMs));
        // The device keeps its reserved "default" account and lets "guest" go.
        QVERIFY(QTest::qWaitFor([] { return rows() == QStringList{"1 admin", "2 default"}; }, PageHarness::kWaitMs));
        // The question says "delete this User", which this case-sensitive filter does not match.
        // What remains are the two results, in the order in which the requests were sent.
        QCOMPARE(TestSeam::recordedNotices().filter(QStringLiteral("Delete User")),
                 (QStringList{"Delete User Failed!", "Delete User Success!"}));
    }

    // An empty notice marks the row that expects the dialog instead. 58 users is the highest count
    // here that still opens it; 59 users and 49 groups are already refused.
    void limits_data()
    {
        QTest::addColumn<int>("users");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("notice");
        QTest::newRow("59 users") << 59 << 2 << "onAddUser" << "The number of users isn't more than 60 !";
        QTest::newRow("60 users") << 60 << 2 << "onAddUser" << "The number of users isn't more than 60 !";
        QTest::newRow("49 groups") << 3 << 49 << "onAddGroup" << "The number of groups isn't more than 50 !";
        QTest::newRow("58 users") << 58 << 2 << "onAddUser" << "";
    }
    void limits()
    {
        QFETCH(int, users);
        QFETCH(int, groups);
        QFETCH(QString, slot);
        QFETCH(QString, notice);
        QVERIFY(showOn(-1));
        // Set only after showOn(), because loading fills the record and would overwrite the two
        // counts.
        record()->userNum = users;
        record()->groupNum = groups;
        TestSeam::recordNotices(true);
        // Calling the slot by name lets the data row choose it. The call is direct, so it comes
        // back only when the dialog has been closed or was refused.
        QDialog *opened = whileModal([&] { QMetaObject::invokeMethod(page(), slot.toLatin1().constData()); });
        // Below the limit the add user dialog opens.
        QCOMPARE(opened, notice.isEmpty() ? static_cast<QDialog *>(page()->addUserDialog()) : nullptr);
        // Works both ways: a refusal gives exactly one notice, an opened dialog gives none.
        QCOMPARE(TestSeam::recordedNotices(), notice.isEmpty() ? QStringList() : QStringList{notice});
    }

    // Adding and modifying a group share one dialog object, so the pointer alone cannot tell them
    // apart and the title has to be compared too.
    void groupDialogsOpenBelowTheLimit()
    {
        QVERIFY(showOn(-1));
        record()->groupNum = 2;
        QString title;
        // The title is read while the dialog is up, since the next opening of the shared dialog
        // changes it.
        QDialog *d = whileModal([] { page()->onAddGroup(); }, [&](QDialog *dlg) { title = dlg->windowTitle(); });
        QCOMPARE(d, static_cast<QDialog *>(page()->addGroupDialog()));
        QCOMPARE(title, QStringLiteral("Add Group Dlg"));
        d = whileModal([] { page()->onModifyGroup(); }, [&](QDialog *dlg) { title = dlg->windowTitle(); });
        QCOMPARE(d, static_cast<QDialog *>(page()->addGroupDialog()));
        QCOMPARE(title, QStringLiteral("Modify Group Dlg"));
        d = whileModal([] { page()->onDeleteGroup(); }, [&](QDialog *dlg) { title = dlg->windowTitle(); });
        QCOMPARE(d, static_cast<QDialog *>(page()->deleteGroupDialog()));
        QCOMPARE(title, QStringLiteral("Delete Group Dlg"));
    }

    void userDialogsOpenWithTheirTitles_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("add user") << "Add User" << "Add User Dlg";
        QTest::newRow("modify user") << "Modify User" << "Modify User Dlg";
        QTest::newRow("modify password") << "Modify Password" << "Modify Password Dlg";
    }
    void userDialogsOpenWithTheirTitles()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QVERIFY(showOn(-1));
        QString seen;
        // The fetched text `button` hides the member function of that name, hence the explicit
        // `this`.
        QDialog *d = whileModal([&] { QTest::mouseClick(this->button(button), Qt::LeftButton); },
                                [&](QDialog *dlg) { seen = dlg->windowTitle(); });
        // The modal dialog has to be one the page owns up to; the title then tells which of the
        // three it is.
        const QList<QDialog *> mine{page()->addUserDialog(), page()->modifyUserDialog(),
                                    page()->modifyPasswordDialog()};
        QVERIFY(d && mine.contains(d));
        QCOMPARE(seen, title);
        // Opening Modify Password and rejecting it must not bring up the question window, which
        // belongs to a successful change of the admin password.
        QVERIFY(!page()->safeQuestionWindow());
    }

    // Two things decide whether the questions follow: the account is "admin" and the old password
    // is accepted. The second row changes the account and the third the password.
    void adminPasswordIsFollowedByTheQuestions_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("old");
        QTest::addColumn<bool>("questions");
        QTest::newRow("admin") << "admin" << "secret" << true;
        QTest::newRow("guest") << "guest" << "" << false;
        QTest::newRow("admin, wrong password") << "admin" << "wrong" << false;
    }
    void adminPasswordIsFollowedByTheQuestions()
    {
        QFETCH(QString, user);
        QFETCH(QString, old);
        QFETCH(bool, questions);
        QVERIFY(showOn(-1));
        // changePassword() returns only after the result's notice, so the outcome is settled when
        // whileModal() comes back.
        whileModal([] { page()->onModifyPassword(); },
                   [&](QDialog *d) { changePassword(d, user, old, QStringLiteral("new1")); });
        QCOMPARE(page()->safeQuestionWindow() != nullptr, questions);
        if (!questions)
            return;
        CUserManagerSafeQuestion *window = page()->safeQuestionWindow();
        // The window has no parent, so the page's destruction does not delete it through Qt's
        // parent chain, and it stays a top-level window.
        QVERIFY(window->isVisible() && window->isWindow() && !window->parentWidget());
        QCOMPARE(window->objectName(), QStringLiteral("CUserManagerSafeQustion"));
        // The window becomes enabled some time after it is shown, so this has to wait instead of
        // checking once.
        QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), PageHarness::kWaitMs);
        // The page's button shows the same window again.
        window->close();
        // close() may only hide the window. The pointer comparison below would fail if the page
        // made a second one.
        page()->on_btnSafeQuestion_clicked();
        QCOMPARE(page()->safeQuestionWindow(), window);
        QVERIFY(window->isVisible());
    }

    // The slots can still be called while the page is hidden, so each has to check visibility
    // itself. The refusal is silent: no dialog and no notice.
    void hiddenPageOpensNoDialog()
    {
        QVERIFY(showOn(-1));
        page()->hide();
        for (const char *slot : {"onAddUser", "onAddGroup", "onModifyUser", "onModifyGroup", "onModifyPassword",
                                 "onDeleteGroup"})
            QVERIFY2(whileModal([&] { QMetaObject::invokeMethod(page(), slot); }) == nullptr, slot);
        QVERIFY(TestSeam::recordedNotices().isEmpty());
    }

    // Each type belongs to one signal, which passes the result on unchanged, so the modify group
    // row must deliver -1007. A failed user deletion reaches none of the signals and is told by a
    // notice.
    void resultsReachTheDialogsAndRefresh_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("signal");
        QTest::newRow("add user") << 55 << 1 << "updateAddUserResult";
        QTest::newRow("add group") << 56 << 1 << "updateAddGroupResult";
        QTest::newRow("modify user") << 57 << 1 << "updateModifyUserResult";
        QTest::newRow("modify group") << 58 << -1007 << "updateModifyGroupResult";
        QTest::newRow("password") << 59 << 1 << "updateModifyPasswordResult";
        QTest::newRow("delete group") << 61 << 1 << "updateDeleteGroupResult";
        QTest::newRow("delete user failed") << 60 << 0 << "";
    }
    void resultsReachTheDialogsAndRefresh()
    {
        QFETCH(int, type);
        QFETCH(int, result);
        QFETCH(QString, signal);
        QVERIFY(showOn(-1));
        // Lets the traffic from showOn() finish first; otherwise a late read could be taken for a
        // refresh caused by the result.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        QSignalSpy addUser(page(), SIGNAL(updateAddUserResult(int)));
        QSignalSpy addGroup(page(), SIGNAL(updateAddGroupResult(int)));
        QSignalSpy modUser(page(), SIGNAL(updateModifyUserResult(int)));
        QSignalSpy modGroup(page(), SIGNAL(updateModifyGroupResult(int)));
        QSignalSpy password(page(), SIGNAL(updateModifyPasswordResult(int)));
        QSignalSpy delGroup(page(), SIGNAL(updateDeleteGroupResult(int)));
        // All six signals are watched, so a result sent to the wrong dialog shows up as well. For
        // the row with an empty name every count has to be 0.
        const QList<std::pair<QString, QSignalSpy *>> spies{
            {"updateAddUserResult", &addUser},       {"updateAddGroupResult", &addGroup},
            {"updateModifyUserResult", &modUser},     {"updateModifyGroupResult", &modGroup},
            {"updateModifyPasswordResult", &password}, {"updateDeleteGroupResult", &delGroup}};
        QueuedSpy reads(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
        // Handed to the slot directly, without any request from this test behind it.
        page()->onUpdateUserManagerResult(m_h.device(), -1, type, result);
        for (const auto &[name, spy] : spies) {
            QCOMPARE(spy->size(), name == signal ? 1 : 0);
            if (name == signal)
                QCOMPARE(spy->at(0).at(0).toInt(), result);
        }
        if (type == kDeleteUser)
            QCOMPARE(TestSeam::recordedNotices(), QStringList{"Delete User Failed!"});
        // Only a result above 0 changes the device's accounts, so only then is a refresh expected,
        // and it must be the first read.
        if (result > 0) {
            QVERIFY(reads.wait(PageHarness::kWaitMs));
            QCOMPARE(reads.at(0).at(2).toInt(), int(DeviceConfig_UserManagerRefrush));
        } else {
            // That nothing was read can be told only after the simulator is idle and waiting
            // events have been delivered.
            KestrinSim_WaitIdle(PageHarness::kWaitMs);
            QCoreApplication::processEvents();
            QCOMPARE(reads.size(), 0);
        }
    }

    // Refresh gets no answer, or the library refuses it: the failure is told
    // within the window's time limit and nothing waits for it any longer.
    void refreshThatFailsIsTold_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("no answer") << false;
        QTest::newRow("refused") << true;
    }
    void refreshThatFailsIsTold()
    {
        QFETCH(bool, refused);
        QVERIFY(showOn(-1));
        // The loading started by showOn() has to be over, or it could meet the failure meant for
        // Refresh.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        // Shortens the limit to 300 ms, so that an unanswered request gives up well before the
        // wait below ends.
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        if (refused)
            KestrinSim_ForceResult("GetDeviceConfig", -3, 1);
        else
            KestrinSim_DropAnswers("GetDeviceConfig", 1);
        TestSeam::recordNotices(true);
        QTest::mouseClick(button(QStringLiteral("Refresh")), Qt::LeftButton);
        // Both conditions matter: no request is left pending, and the failure was told. Joining
        // the notices allows a search for part of a text, whereas contains() on the list would
        // need the whole notice.
        const bool told = QTest::qWaitFor(
            [] {
                return PageHarness::window()->pendingRequestCount() == 0
                    && TestSeam::recordedNotices().join(QLatin1Char('|')).contains(QLatin1String("Get Config"));
            },
            PageHarness::kWaitMs);
        // These settings reach beyond this test, so they are put back before the checks. A failing
        // QVERIFY2 returns at once and would leave them in place for later tests.
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_DropAnswers("GetDeviceConfig", 0);
        KestrinSim_ForceResult("GetDeviceConfig", 0, 0);
        QVERIFY2(told, qPrintable(TestSeam::recordedNotices().join(QLatin1Char('|'))));
        // A failed refresh keeps the rows that were loaded before.
        QCOMPARE(rows(), (QStringList{"1 admin", "2 default", "3 guest"}));
    }

    void safeQuestionFollowsTheCapability()
    {
        QVERIFY(showOn(-1));
        // The capabilities are read as plain bytes with one flag for each function. They belong to
        // a static member shared by the configuration pages, not to this page alone.
        auto *capabilities = reinterpret_cast<char *>(CConfigPageBase::_commonInfo.deviceFunction);
        QVERIFY(capabilities);
        // Off comes first and on second, which also shows that a hidden button comes back.
        for (char flag : {char(0), char(1)}) {
            capabilities[SystemFunctionByte::PwdSafety] = flag;
            // Writing the flag alone changes nothing on screen. The page looks at it when a
            // configuration answer arrives, so its own buffer is handed in again as a successful
            // one.
            page()->onUpdateConfig(kRead, m_h.device(), -1, page()->configBuffer(), 1);
            QCOMPARE(button(QStringLiteral("SafeQuestion"))->isVisible(), flag != 0);
        }
    }

    // Counts come from the device and cannot be taken as they are: 500 has to be cut to the size
    // of the user list, and -4 has to give an empty table.
    void clampsCountsOfABadRecord()
    {
        QVERIFY(showOn(-1));
        record()->userNum = 500;
        record()->groupNum = 500;
        // The altered record goes in through the page's own buffer as the answer to a refresh,
        // type 62, with a result that means success.
        page()->onUpdateUserManagerInfo(m_h.device(), -1, 62, page()->configBuffer(), 1);
        QCOMPARE(page()->userModel()->rowCount(), kKestrinMaxUsers);
        record()->userNum = -4;
        page()->onUpdateUserManagerInfo(m_h.device(), -1, 62, page()->configBuffer(), 1);
        QCOMPARE(page()->userModel()->rowCount(), 0);
    }

    void addedGroupReachesTheDeleteDialog()
    {
        QVERIFY(showOn(-1));
        whileModal([] { page()->onAddGroup(); },
                   [](QDialog *d) {
                       d->findChild<QLineEdit *>("lineEditGroup")->setText(QStringLiteral("ops"));
                       QMetaObject::invokeMethod(d, "onbtnOK");
                       // The dialog closes itself on success. Waiting for that inside the callback
                       // keeps whileModal() from rejecting it before the result is in.
                       QVERIFY(QTest::qWaitFor([d] { return !d->isVisible(); }, PageHarness::kWaitMs));
                   });
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Add Group Success!")));
        // The delete dialog lists the groups of the page's record, so the refresh must have
        // brought the third group before that dialog is opened.
        QVERIFY(QTest::qWaitFor([] { return record()->groupNum == 3; }, PageHarness::kWaitMs));
        QStringList groups;
        whileModal([] { page()->onDeleteGroup(); },
                   [&](QDialog *d) {
                       auto *box = d->findChild<QComboBox *>("comboBoxGroup");
                       for (int i = 0; i < box->count(); ++i)
                           groups << box->itemText(i);
                   });
        QCOMPARE(groups, (QStringList{"admin", "user", "ops"}));
    }

    void fromTheMainWindow()
    {
        // init() has already set up a harness, which has to come down before another is set up
        // with different arguments.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        TestSeam::recordNotices(true);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        // The catalogue's "Test NVR" in the window's device tree.
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupSystemTools,
                                        CapabilityRules::Func_UserManager, "User Manager");
        // A failed check inside openFromMainWindow() returns from that helper only. Without this
        // test the code below would go on with a page that never opened.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(page()));
        QTRY_VERIFY_WITH_TIMEOUT(page()->isEnabled(), PageHarness::kWaitMs);
        QCOMPARE(rows(), (QStringList{"1 admin", "2 default", "3 guest"}));

        whileModal([] { QTest::mouseClick(button(QStringLiteral("Add Group")), Qt::LeftButton); },
                   [](QDialog *d) {
                       QTest::keyClicks(d->findChild<QLineEdit *>("lineEditGroup"), QStringLiteral("ops"));
                       QMetaObject::invokeMethod(d, "onbtnOK");
                       QVERIFY(QTest::qWaitFor([d] { return !d->isVisible(); }, PageHarness::kWaitMs));
                   });
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Add Group Success!"});
        // record() is evaluated anew at each try, so the check passes as soon as the refresh has
        // written the new count.
        QTRY_COMPARE_WITH_TIMEOUT(record()->groupNum, 3, PageHarness::kWaitMs);
        QStringList groups;
        whileModal([] { QTest::mouseClick(button(QStringLiteral("Delete Group")), Qt::LeftButton); },
                   [&](QDialog *d) {
                       auto *box = d->findChild<QComboBox *>("comboBoxGroup");
                       for (int i = 0; i < box->count(); ++i)
                           groups << box->itemText(i);
                   });
        QCOMPARE(groups, (QStringList{"admin", "user", "ops"}));

        // A user for the group "user", then its password.
        whileModal([] { QTest::mouseClick(button(QStringLiteral("Add User")), Qt::LeftButton); },
                   [](QDialog *d) {
                       addUser(d, QStringLiteral("op1"), QStringLiteral("user"), QStringLiteral("pw1"));
                   });
        // The notice about the group is still in the list, so only the last entry is compared.
        QCOMPARE(TestSeam::recordedNotices().last(), QStringLiteral("Add User Success!"));
        // The new account is added at the end and gets number 4, because the listing for the whole
        // device also counts "default".
        QTRY_COMPARE_WITH_TIMEOUT(rows(), (QStringList{"1 admin", "2 default", "3 guest", "4 op1"}),
                                  PageHarness::kWaitMs);
        QCOMPARE(page()->userModel()->item(3, 2)->text(), QStringLiteral("user"));
        whileModal([] { QTest::mouseClick(button(QStringLiteral("Modify Password")), Qt::LeftButton); },
                   [](QDialog *d) {
                       // The old password is the one "op1" was given just above, so the change
                       // succeeds only if the device really stored that account.
                       changePassword(d, QStringLiteral("op1"), QStringLiteral("pw1"), QStringLiteral("pw2"));
                   });
        QCOMPARE(TestSeam::recordedNotices().last(), QStringLiteral("Modify Password Success!"));
        // The change succeeded, but "op1" is not "admin", so no questions follow.
        QVERIFY(!page()->safeQuestionWindow());
    }
};

ZORVIK_TEST(tst_CUserManagerConfig)

} // namespace tst_cusermanagerconfig_cpp
#include "tst_cusermanagerconfig.moc"
