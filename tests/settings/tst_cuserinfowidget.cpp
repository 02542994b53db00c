/*
 * Drives the user card and its rights dialog through real widgets, then checks the outcome on
 * three sides: what the fields show, which notices were raised, and what the user store holds,
 * often by logging in with the old or new password. Most cases build a card with showCardOf,
 * switch it with enterEditMode or open the dialog with runRightsDialog, and act by clicks, key
 * strokes or direct text changes. The widgets are reached by object name, so those names are part
 * of what the cases depend on. Both the card and the stored users are made afresh for every test
 * function and data row, so no case sees the changes of another.
 */
#include "testregistry.h"
#include "userfixture.h"

#include "settings/cuserauthoritywidget.h"
#include "settings/cuserinfowidget.h"
#include "core/ini/cmainini.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace tst_cuserinfowidget_cpp {

using namespace UserTest;

namespace {
// Compared character for character with the notice raised by the card and with the result of
// nameRuleNotice, so any change of wording there has to be repeated here.
const QString kForbiddenNotice = QStringLiteral("User name can not contain <>.[ ] %\"\\ /|:*'?");
// Raised as soon as the encoded name reaches 64 bytes; 63 bytes is the longest name that is
// accepted.
const QString kLengthNotice = QStringLiteral("User name cannot be longer than 64 bits");
} // namespace

// Qt Test runs init before and cleanup after each private slot below and each of its data rows. A
// slot whose name ends in _data only fills the table for the slot of the same name without that
// ending.
class tst_CUserInfoWidget : public QObject
{
    Q_OBJECT

    Fixture m_fixture;
    // Empty until showCardOf has run. The accessors below dereference it unchecked, so a case must
    // show a card before it uses them.
    std::unique_ptr<CUserInfoWidget> m_card;

    // Looks a descendant up by type and object name. A miss gives null and a warning with the
    // name, so the log tells which widget was absent if the caller then fails on the null pointer.
    template <class T>
    T *part(const char *name) const
    {
        T *w = m_card->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("no %s on the card", name);
        return w;
    }
    QLineEdit *nameField() const { return part<QLineEdit>("lineEditName"); }
    QLineEdit *passwordField() const { return part<QLineEdit>("lineEditPassword"); }
    QLineEdit *confirmField() const { return part<QLineEdit>("lineEditConfirmPsw"); }
    QLabel *tick() const { return part<QLabel>("labelConfirmRight"); }
    // OK and Cancel share one object name and are told apart by their place in the child list. The
    // rights dialog is a descendant of the card too and has buttons of the same name, so indexes 0
    // and 1 mean the card's own pair only while that pair comes before the dialog's. value() gives
    // null when the index is out of range.
    QToolButton *okButton() const { return m_card->findChildren<QToolButton *>("CommonToolButton").value(0); }
    QToolButton *cancelButton() const { return m_card->findChildren<QToolButton *>("CommonToolButton").value(1); }
    QToolButton *editButton() const { return part<QToolButton>("EditDeviceButton"); }
    QToolButton *userButton() const { return part<QToolButton>("UserButton"); }
    QToolButton *removeButton() const { return part<QToolButton>("TabCloseButton"); }
    QToolButton *tagButton() const { return part<QToolButton>("ButtonUserTag"); }
    // Finds the dialog by type alone, which is enough while the card owns a single one. It can be
    // found before it is opened, which lets a case attach a signal spy first.
    CUserAuthorityWidget *rightsDialog() const { return m_card->findChild<CUserAuthorityWidget *>(); }

    // A shown card of a stored user.
    void showCardOf(const QString &name)
    {
        // Reads the record from the store instead of building one, so the card starts from the
        // values that later checks compare with.
        const auto user = storedUser(name);
        QVERIFY(user);
        m_card = std::make_unique<CUserInfoWidget>();
        m_card->initWithInfo(*user);
        m_card->show();
        // Key, focus and mouse events need a window that is really on screen, and isVisible() is
        // false for children of a hidden card.
        QVERIFY(QTest::qWaitForWindowExposed(m_card.get()));
    }

    // Enters edit mode the way a user does, through the edit button. That button has to be
    // visible, so this works only from display mode.
    void enterEditMode()
    {
        QVERIFY(editButton()->isVisible());
        QTest::mouseClick(editButton(), Qt::LeftButton);
        // QVERIFY returns from the function it stands in. A failure here is recorded, but the
        // calling test function carries on.
        QVERIFY(m_card->isEditing());
    }

    // Runs the rights dialog from the portrait; `inside` acts on the open
    // dialog and must close it.
    void runRightsDialog(const std::function<void(CUserAuthorityWidget *)> &inside)
    {
        // Stays false if the dialog never opened or was not visible when the timer fired, so a
        // case cannot pass with its inner checks skipped.
        bool ran = false;
        // The timer has to be queued before the click. The click opens the dialog and does not
        // return until it is closed, so the callback runs in the dialog's own event loop; queued
        // after the click it would come too late to close anything.
        QTimer::singleShot(0, m_card.get(), [&] {
            CUserAuthorityWidget *dialog = rightsDialog();
            ran = dialog && dialog->isVisible();
            if (dialog) {
                inside(dialog);
                // A failed check inside the callback returns from the callback early and leaves
                // the dialog open. Rejecting it here ends its event loop, so the run reports the
                // failure and does not hang.
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        QTest::mouseClick(userButton(), Qt::LeftButton);
        QVERIFY(ran);
    }

    // The rights table has one row per right: column 0 holds the number and the check box, column
    // 1 the name. Row n stands for bit n of the rights value. The result is null if the table uses
    // another kind of model.
    static QStandardItemModel *rightsModel(CUserAuthorityWidget *dialog)
    {
        return qobject_cast<QStandardItemModel *>(dialog->findChild<QTableView *>("tableViewRight")->model());
    }

private slots:
    void init()
    {
        // The fixture comes first, because the users below are added to the store it sets up.
        QVERIFY(m_fixture.setUp());
        // Has all sixteen low bits set, more than the ten the rights dialog shows, so a case can
        // tell rights that were left alone (0xFFFF) from rights that went through the dialog
        // (0x3FF).
        QVERIFY(addOperator(QStringLiteral("operator"), QStringLiteral("pw"), 0xFFFF) > 0);
        // 0x3 sets bits 0 and 1 only, which gives the dialog both checked and unchecked rows to
        // show.
        QVERIFY(addOperator(QStringLiteral("other"), QStringLiteral("secret"), 0x3) > 0);
    }
    void cleanup()
    {
        // The card is destroyed while the fixture it worked with is still up; the other order
        // would leave a live card over a store already torn down.
        m_card.reset();
        m_fixture.tearDown();
    }

    // The columns are the text put into the field, the text the field holds afterwards, and the
    // notice raised, empty for none. A refused text brings back the stored name, hence "operator"
    // in those rows.
    void nameRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notice");
        QTest::newRow("63 bytes") << QString(63, 'a') << QString(63, 'a') << QString();
        QTest::newRow("64 bytes") << QString(64, 'a') << "operator" << kLengthNotice;
        // Length counts in encoded bytes, not characters: 31 characters of two bytes plus one byte
        // make 63, which is accepted, while the 32 characters of the next row make 64 and are
        // refused.
        QTest::newRow("31 double-byte characters and one more byte") << QString(31, QChar(0x4E2D)) + "a"
                                                                       << QString(31, QChar(0x4E2D)) + "a"
                                                                       << QString();
        QTest::newRow("32 double-byte characters") << QString(32, QChar(0x4E2D)) << "operator" << kLengthNotice;
        // An ampersand is refused in first place only; the next row shows that it may stand
        // further on.
        QTest::newRow("leading &") << "&a" << "operator" << "user name an not begin with &";
        QTest::newRow("& further on") << "a&b" << "a&b" << QString();
        QTest::newRow("inner blank") << "a b" << "operator" << kForbiddenNotice;
        // Blanks at either end are dropped silently, whereas a blank between other characters is
        // refused as a forbidden character.
        QTest::newRow("trailing blank vanishes") << "ab " << "ab" << QString();
        QTest::newRow("leading blank vanishes") << " ab" << "ab" << QString();
        QTest::newRow("colon") << "a:b" << "operator" << kForbiddenNotice;
        QTest::newRow("double quote") << "a\"b" << "operator" << kForbiddenNotice;
        QTest::newRow("backslash") << "a\\b" << "operator" << kForbiddenNotice;
        QTest::newRow("question mark") << "a?" << "operator" << kForbiddenNotice;
        // The forbidden characters are looked for in the encoded bytes, so a single harmless
        // looking character is refused when one of its bytes equals one of them.
        QTest::newRow("a forbidden byte inside a character") << QString(QChar(0x4E55)) << "operator"
                                                             << kForbiddenNotice;
        // The field may be emptied without a notice, since a user clears it before typing a new
        // name. The empty name is refused later, on OK; see savingAnswers.
        QTest::newRow("emptied") << "" << "" << QString();
    }
    void nameRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, notice);
        showCardOf(QStringLiteral("operator"));
        // Called to discard what was raised while the card was built, so that the comparison below
        // sees the notices of this one change.
        takeNotices();
        nameField()->setText(typed); // as a paste does
        QCOMPARE(nameField()->text(), shown);
        QCOMPARE(takeNotices(), notice.isEmpty() ? QStringList() : QStringList{notice});
        // The rule can also be asked without a card and has to give the same answer for the raw
        // text, outer blanks included.
        QCOMPARE(CUserInfoWidget::nameRuleNotice(typed), notice);
    }

    void typedTrailingBlankVanishesAtOnce()
    {
        showCardOf(QStringLiteral("operator"));
        nameField()->setFocus();
        nameField()->end(false);
        // The blank is gone before the x arrives, so the x joins the name directly. Were the blank
        // kept until later, "operator x" would hold an inner blank and be refused with a notice.
        QTest::keyClicks(nameField(), QStringLiteral(" x"));
        QCOMPARE(nameField()->text(), QStringLiteral("operatorx"));
        QVERIFY(takeNotices().isEmpty());
    }

    void enteringEditMode_data()
    {
        // Both kinds of user run through the same checks, because the card must not reveal whether
        // a password is set.
        QTest::addColumn<QString>("user");
        QTest::newRow("empty password") << "admin";
        QTest::newRow("password set") << "operator";
    }
    void enteringEditMode()
    {
        QFETCH(QString, user);
        showCardOf(user);
        // Nothing can read a password back: every card shows the same mask.
        QCOMPARE(passwordField()->text(), QStringLiteral("********"));
        QVERIFY(!confirmField()->isVisible());
        QVERIFY(!okButton()->isVisible());
        QVERIFY(!tick()->isVisible());
        QVERIFY(!passwordField()->isEnabled());

        // Both fields start empty, which keeps the stored password.
        enterEditMode();
        QVERIFY(!editButton()->isVisible());
        QVERIFY(passwordField()->isEnabled());
        QVERIFY(!passwordField()->isReadOnly());
        QVERIFY(passwordField()->text().isEmpty());
        QVERIFY(confirmField()->isVisible());
        QVERIFY(cancelButton()->isVisible());
        QVERIFY(tick()->isVisible());
        // Two empty fields count as matching, so the tick shows and OK is enabled before anything
        // is typed.
        QVERIFY(okButton()->isEnabled());

        // The confirmation is typed first, so the match is tested from both sides: "pw" against an
        // empty password differs, "pw" against "pw" matches, and "pwz" against "pw" differs again.
        // Tick and OK follow at every step.
        QTest::keyClicks(confirmField(), QStringLiteral("pw"));
        QVERIFY(!tick()->isVisible());
        QVERIFY(!okButton()->isEnabled());
        QTest::keyClicks(passwordField(), QStringLiteral("pw"));
        QVERIFY(tick()->isVisible());
        QVERIFY(okButton()->isEnabled());
        QTest::keyClicks(passwordField(), QStringLiteral("z"));
        QVERIFY(!tick()->isVisible());
        QVERIFY(!okButton()->isEnabled());
    }

    void renameWithoutPasswordKeepsIt()
    {
        showCardOf(QStringLiteral("operator"));
        enterEditMode();
        nameField()->setText(QStringLiteral("renamed"));
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QVERIFY(!m_card->isEditing());
        QCOMPARE(passwordField()->text(), QStringLiteral("********"));
        QVERIFY(storedUser(QStringLiteral("renamed")));
        // An empty password must fail: it would succeed if the untouched password fields had been
        // stored as a new, empty password. The login with the old password below then shows that
        // it survived the rename.
        QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("renamed"), QString(), 0, nullptr), -7);
        QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("renamed"), QStringLiteral("pw"), 0, nullptr), 1);
    }

    // A folder of the new name left behind is never taken over: the rename
    // is refused with a notice, and both folders stay as they were.
    void renameOntoAFolderInTheWayIsRefused()
    {
        const QString inWay = CMainIni::userDir(QStringLiteral("bob"));
        QVERIFY(QDir().mkpath(inWay));
        // The file serves as a marker. Its content is read back at the end to prove that the
        // folder was neither replaced nor merged.
        QFile left(inWay + QStringLiteral("/config.ini"));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("left behind");
        left.close();
        // The user needs a data folder of its own, or there would be nothing to move and no clash
        // with the one in the way.
        QVERIFY(QDir().mkpath(CMainIni::userDir(QStringLiteral("operator"))));
        showCardOf(QStringLiteral("operator"));
        enterEditMode();
        nameField()->setText(QStringLiteral("bob"));
        takeNotices();
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QCOMPARE(takeNotices(), QStringList{QStringLiteral("A data folder of the user name \"bob\" is in the way (%1); "
                                                           "the user keeps the name \"operator\".")
                                                .arg(QDir::toNativeSeparators(inWay))});
        // The field returns to the old name as well, so the card does not show a name that was not
        // stored.
        QCOMPARE(nameField()->text(), QStringLiteral("operator"));
        QVERIFY(storedUser(QStringLiteral("operator")));
        QVERIFY(!storedUser(QStringLiteral("bob")));
        QVERIFY(QFileInfo(CMainIni::userDir(QStringLiteral("operator"))).isDir());
        // Opens the same path again, which fails if the folder was moved or deleted.
        QVERIFY(left.open(QIODevice::ReadOnly));
        QCOMPARE(left.readAll(), QByteArray("left behind"));
    }

    void savingAnswers_data()
    {
        // A value other than 0 makes the library answer the save with that code, which reaches
        // failures that are hard to cause for real.
        QTest::addColumn<int>("forced"); // 0: the library decides
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("editingAfter");
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored") << 0 << "renamed" << QString() << false << true;
        // A real clash, since init adds "other". The forced codes -38 and -2 below are treated the
        // same way: same notice, and the card stays in edit mode so that another name can be
        // tried.
        QTest::newRow("name of another user") << 0 << "other" << "the user was exist" << true << false;
        QTest::newRow("forced -38") << -38 << "renamed" << "the user was exist" << true << false;
        QTest::newRow("forced -2") << -2 << "renamed" << "the user was exist" << true << false;
        // A code with no wording of its own is appended to a general notice, and the card leaves
        // edit mode.
        QTest::newRow("forced -8") << -8 << "renamed" << "User edit error!-8" << false << false;
        QTest::newRow("empty name") << 0 << "" << "Input username please!" << true << false;
    }
    void savingAnswers()
    {
        QFETCH(int, forced);
        QFETCH(QString, newName);
        QFETCH(QString, notice);
        QFETCH(bool, editingAfter);
        QFETCH(bool, stored);
        showCardOf(QStringLiteral("operator"));
        enterEditMode();
        nameField()->setText(newName);
        // Both fields get the same text, otherwise OK would be disabled and the click below would
        // do nothing.
        passwordField()->setText(QStringLiteral("npw"));
        confirmField()->setText(QStringLiteral("npw"));
        // Set after the card is shown and just before OK, so that the forced answer meets the save
        // and no earlier call.
        if (forced != 0)
            QCOMPARE(KestrinSim_ForceResult("EditUser", forced, 1), 1);
        takeNotices();
        QVERIFY(okButton()->isEnabled());
        QTest::mouseClick(okButton(), Qt::LeftButton);

        QCOMPARE(takeNotices(), notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(m_card->isEditing(), editingAfter);
        const Kestrin_UserInfo record = m_card->userInfo();
        // The card never holds a password.
        QVERIFY(LocalText::readField(record.password).isEmpty());
        if (stored) {
            QCOMPARE(LocalText::readField(record.name), newName);
            const auto user = storedUser(newName);
            QVERIFY(user);
            // Saving from the card passes the rights through untouched, including the bits above
            // the ten that the dialog can show.
            QCOMPARE(user->right, 0xFFFF); // the rights stay
            // The rename changes the record in place; the old name must not remain as a second
            // user.
            QVERIFY(!storedUser(QStringLiteral("operator")));
            QCOMPARE(passwordField()->text(), QStringLiteral("********"));
            KestrinSim_ForceResult("EditUser", 0, 0);
            QCOMPARE(CGlobalLogic::Instance()->userLogin(newName, QStringLiteral("npw"), 0, nullptr), 1);
        } else {
            QCOMPARE(LocalText::readField(record.name), QStringLiteral("operator"));
            QVERIFY(storedUser(QStringLiteral("operator")));
            // The empty name is turned down with a request for input, and for that row the fields
            // are not compared.
            if (!newName.isEmpty()) {
                // Failed answers put the stored values back: the password
                // fields are empty while editing, the mask after.
                QCOMPARE(nameField()->text(), QStringLiteral("operator"));
                QCOMPARE(passwordField()->text(), editingAfter ? QString() : QStringLiteral("********"));
                QVERIFY(confirmField()->text().isEmpty());
            }
            KestrinSim_ForceResult("EditUser", 0, 0);
            // The old name with the old password still works, so a refused save changed neither of
            // them.
            QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("operator"), QStringLiteral("pw"), 0, nullptr),
                     1);
        }
    }

    void okRefusesBeforeSending_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("notice");
        QTest::newRow("differing") << "abc" << "abd" << "Two input password inconsistency!";
        // 32 characters of two bytes make 64 bytes, one more than fits, though the text is far
        // shorter when counted in characters.
        QTest::newRow("64 bytes") << QString(32, QChar(0x4E2D)) << QString(32, QChar(0x4E2D))
                                  << "Password cannot be longer than 64 bits";
        // 16 characters of four bytes make 64 as well. Each takes two QString units, so a count
        // that allowed two bytes per character would find only 32 bytes and let the text pass.
        QTest::newRow("four-byte characters") << QString::fromUcs4(U"\U00020000").repeated(16)
                                              << QString::fromUcs4(U"\U00020000").repeated(16)
                                              << "Password cannot be longer than 64 bits";
    }
    void okRefusesBeforeSending()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, notice);
        showCardOf(QStringLiteral("operator"));
        enterEditMode();
        passwordField()->setText(password);
        confirmField()->setText(confirm);
        takeNotices();
        // Called directly, because differing passwords disable the OK button and a click would
        // never reach the handler. This shows that the handler checks for itself.
        m_card->onOK();
        QCOMPARE(takeNotices(), QStringList{notice});
        QVERIFY(m_card->isEditing());
        // The typed text stays in place for correction, unlike after a failed save, which empties
        // the password fields.
        QCOMPARE(passwordField()->text(), password);
        // Nothing reached the library: the old password still logs in.
        QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("operator"), QStringLiteral("pw"), 0, nullptr), 1);
    }

    void longestPasswordIsStoredWhole()
    {
        showCardOf(QStringLiteral("operator"));
        enterEditMode();
        // 31 times two bytes plus one makes 63, the upper limit. Logging in with the full text
        // shows that nothing was cut off on the way into the store.
        const QString password = QString(31, QChar(0x4E2D)) + QLatin1Char('a'); // 63 bytes
        passwordField()->setText(password);
        confirmField()->setText(password);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QVERIFY(!m_card->isEditing());
        QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("operator"), password, 0, nullptr), 1);
    }

    void cancelPutsStoredValuesBack()
    {
        showCardOf(QStringLiteral("operator"));
        enterEditMode();
        nameField()->setText(QStringLiteral("changed"));
        passwordField()->setText(QStringLiteral("x"));
        confirmField()->setText(QStringLiteral("x"));
        QTest::mouseClick(cancelButton(), Qt::LeftButton);
        QVERIFY(!m_card->isEditing());
        QCOMPARE(nameField()->text(), QStringLiteral("operator"));
        QCOMPARE(passwordField()->text(), QStringLiteral("********"));
        QVERIFY(storedUser(QStringLiteral("operator")));
        // The new password "x" was typed in both fields and would have been accepted by OK, so
        // this login shows that Cancel sent nothing.
        QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("operator"), QStringLiteral("pw"), 0, nullptr), 1);
    }

    void passwordFieldsRefuseCopyAndPaste()
    {
        showCardOf(QStringLiteral("operator"));
        enterEditMode();
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        for (QLineEdit *field : {passwordField(), confirmField()}) {
            field->setText(QStringLiteral("ab"));
            field->setFocus();
            // Puts the cursor at the end without a selection, so that a paste that got through
            // would show as added text.
            field->end(false);
            QTest::keySequence(field, QKeySequence::Paste);
            QCOMPARE(field->text(), QStringLiteral("ab"));
            QTest::keySequence(field, QKeySequence::SelectAll);
            QVERIFY(!field->hasSelectedText());
            // Plain typing must still work. It also confirms that nothing was selected, since a
            // selection would be replaced and leave "c" instead of "abc".
            QTest::keyClicks(field, QStringLiteral("c"));
            QCOMPARE(field->text(), QStringLiteral("abc"));

            // A double click normally selects text in a line edit, so it is a second way round the
            // blocked Select All.
            QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
            QVERIFY(!field->hasSelectedText());
            // A drag across the text selects nothing either.
            QTest::mousePress(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
            // Built by hand so that the move reports the left button as held; QLineEdit extends a
            // selection only then, and without it the check below would prove nothing.
            QMouseEvent drag(QEvent::MouseMove, QPointF(field->width() - 2, field->height() / 2),
                             field->mapToGlobal(QPointF(field->width() - 2, field->height() / 2)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &drag);
            QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(field->width() - 2, field->height() / 2));
            QVERIFY(!field->hasSelectedText());
        }
        // The name field keeps its ordinary editing.
        nameField()->setFocus();
        // A counter-check: the same key sequence does select here, so the failed selections above
        // come from the password fields and not from the test setup.
        QTest::keySequence(nameField(), QKeySequence::SelectAll);
        QVERIFY(nameField()->hasSelectedText());
    }

    void buttonsFollowWhoIsLoggedIn_data()
    {
        // Who is logged in and whose card is shown both matter. In these rows the administrator's
        // card can never be removed or renamed, the rights and edit buttons depend on the
        // administrator being logged in, and the tag marks the card of the logged-in user.
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<bool>("nameEditable");
        QTest::addColumn<bool>("rightsButton");
        QTest::addColumn<bool>("editButton");
        QTest::addColumn<bool>("tagged");
        QTest::newRow("admin sees admin") << "admin" << "" << "admin" << false << false << false << true << true;
        QTest::newRow("admin sees operator") << "admin" << "" << "operator" << true << true << true << true << false;
        QTest::newRow("operator sees itself") << "operator" << "pw" << "operator" << true << true << false << false
                                              << true;
        QTest::newRow("operator sees admin") << "operator" << "pw" << "admin" << false << false << false << false
                                             << false;
    }
    void buttonsFollowWhoIsLoggedIn()
    {
        QFETCH(QString, loggedIn);
        QFETCH(QString, password);
        QFETCH(QString, card);
        QFETCH(bool, removable);
        QFETCH(bool, nameEditable);
        QFETCH(bool, rightsButton);
        QFETCH(bool, editButton);
        QFETCH(bool, tagged);
        // The login comes before the card is made, so that the card is set up for this user.
        QCOMPARE(CGlobalLogic::Instance()->userLogin(loggedIn, password, 0, nullptr), 1);
        showCardOf(card);
        QCOMPARE(removeButton()->isVisible(), removable);
        QCOMPARE(nameField()->isEnabled(), nameEditable);
        QCOMPARE(userButton()->isEnabled(), rightsButton);
        // The local flag hides the accessor of the same name, hence the explicit this.
        QCOMPARE(this->editButton()->isEnabled(), editButton);
        QCOMPARE(tagButton()->isVisible(), tagged);
        QCOMPARE(m_card->size(), QSize(180, 240));
        // The tag sits at the top centre, the remove button at the top right.
        QCOMPARE(tagButton()->pos(), QPoint((180 - 30) / 2, 0));
        QCOMPARE(removeButton()->pos(), QPoint(180 - 30, 5));
        // The name stays locked for the administrator through edit mode.
        if (editButton) {
            enterEditMode();
            QCOMPARE(nameField()->isEnabled(), nameEditable);
            // Leaving edit mode is checked as well, since switching the fields back could unlock a
            // name that must stay locked.
            QTest::mouseClick(cancelButton(), Qt::LeftButton);
            QCOMPARE(nameField()->isEnabled(), nameEditable);
        }
    }

    // Each label keeps its whole text and lies beside its field, not under
    // it, in both modes of the narrow card.
    void labelsBesideTheirFields_data()
    {
        // Edit mode adds the confirmation row, so the two modes have different layouts to check.
        QTest::addColumn<bool>("edit");
        QTest::newRow("display") << false;
        QTest::newRow("edit") << true;
    }
    void labelsBesideTheirFields()
    {
        QFETCH(bool, edit);
        showCardOf(QStringLiteral("operator"));
        if (edit)
            enterEditMode();
        const std::pair<const char *, QWidget *> rows[] = {
            {"labelName", nameField()}, {"labelPassword", passwordField()}, {"labelConfirm", confirmField()}};
        for (const auto &[name, field] : rows) {
            auto *label = part<QLabel>(name);
            QVERIFY(label);
            // A label must come and go with its field. In display mode this covers the
            // confirmation row, which is hidden and then skipped, because a hidden widget's
            // geometry says nothing about the layout.
            QCOMPARE(label->isVisible(), field->isVisible());
            if (!label->isVisible())
                continue;
            // Both rectangles are in the coordinates of the parent widget, so the comparison
            // supposes that label and field have the same parent. The row's name is passed along
            // as the failure message.
            QVERIFY2(!label->geometry().intersects(field->geometry()), name);
            // The text has to fit in the label's inner width in the font actually used; otherwise
            // it would be cut off without any overlap to detect.
            QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()), name);
            QVERIFY2(label->parentWidget()->contentsRect().contains(label->geometry()), name);
            QCOMPARE(label->height(), 25);
        }
        // Checked in display mode only, as the edit button is hidden while editing.
        if (!edit)
            QVERIFY(!editButton()->geometry().intersects(passwordField()->geometry()));
    }

    void removeButtonAsksTheList()
    {
        showCardOf(QStringLiteral("operator"));
        // The card only announces the wish to remove, carrying the user's id; the spy stands in
        // for the list that would act on it.
        QSignalSpy removal(m_card.get(), &CUserInfoWidget::removeUser);
        QTest::mouseClick(removeButton(), Qt::LeftButton);
        QCOMPARE(removal.count(), 1);
        QCOMPARE(removal.at(0).at(0).value<long>(), long(storedUser(QStringLiteral("operator"))->id));
        QVERIFY(storedUser(QStringLiteral("operator"))); // the list removes, not the card
    }

    void rightsDialogStoresTenBits()
    {
        showCardOf(QStringLiteral("operator"));
        // Starting from edit mode makes the check after the dialog meaningful: opening the rights
        // from the portrait has to end editing.
        enterEditMode();
        runRightsDialog([](CUserAuthorityWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("BoxDialog_CUserAuthorityDlg"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("User Rights"));
            QCOMPARE(dialog->size(), QSize(300, 280));
            QStandardItemModel *model = rightsModel(dialog);
            // The stored value 0xFFFF has bits beyond the tenth, yet the dialog shows ten rows,
            // all of them checked.
            QCOMPARE(model->rowCount(), 10);
            for (int row = 0; row < 10; ++row) {
                QCOMPARE(model->item(row, 0)->text(), QString::number(row + 1));
                QCOMPARE(model->item(row, 0)->checkState(), Qt::Checked);
            }
            QCOMPARE(model->item(0, 1)->text(), QStringLiteral("Monitor"));
            QCOMPARE(model->item(9, 1)->text(), QStringLiteral("Record"));
            QVERIFY(dialog->findChild<QCheckBox *>("checkBoxSelectAll")->isEnabled());
            // OK is pressed without changing a row. The result is still 0x3FF and not 0xFFFF,
            // because the value is rebuilt from the ten rows.
            QTest::mouseClick(dialog->findChildren<QToolButton *>("CommonToolButton").value(0), Qt::LeftButton);
        });
        QVERIFY(!m_card->isEditing()); // the portrait leaves edit mode
        QCOMPARE(m_card->userInfo().right, 0x3FF);
        QCOMPARE(storedUser(QStringLiteral("operator"))->right, 0x3FF);
        // No password went with the rights: the stored one stays.
        QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("operator"), QStringLiteral("pw"), 0, nullptr), 1);
    }

    void rightsDialogChoices_data()
    {
        // Rows are unchecked first, then the select-all box is applied, so the box has the last
        // word over the single rows.
        QTest::addColumn<QList<int>>("uncheckRows");
        QTest::addColumn<int>("selectAll"); // -1 untouched
        QTest::addColumn<int>("expected");
        // Rows 0 and 9 are bits 0x001 and 0x200; taken from 0x3FF they leave 0x1FE.
        QTest::newRow("two rights taken away") << QList<int>{0, 9} << -1 << 0x1FE;
        // Three rows are cleared first, so that the box has something to restore; otherwise all
        // rows would be checked from the start.
        QTest::newRow("select all") << QList<int>{0, 1, 2} << int(Qt::Checked) << 0x3FF;
        QTest::newRow("select none") << QList<int>{} << int(Qt::Unchecked) << 0;
    }
    void rightsDialogChoices()
    {
        QFETCH(QList<int>, uncheckRows);
        QFETCH(int, selectAll);
        QFETCH(int, expected);
        showCardOf(QStringLiteral("operator"));
        runRightsDialog([&](CUserAuthorityWidget *dialog) {
            QStandardItemModel *model = rightsModel(dialog);
            for (int row : uncheckRows)
                model->item(row, 0)->setCheckState(Qt::Unchecked);
            auto *all = dialog->findChild<QCheckBox *>("checkBoxSelectAll");
            // A check box emits nothing when it is set to the state it already has, so it is
            // checked first to make the unchecking below a real change.
            if (selectAll == int(Qt::Unchecked))
                all->setChecked(true); // a change is needed to reach the handler
            if (selectAll >= 0)
                all->setCheckState(Qt::CheckState(selectAll));
            QTest::mouseClick(dialog->findChildren<QToolButton *>("CommonToolButton").value(0), Qt::LeftButton);
        });
        // The card's own copy must follow the store, since the dialog is filled from it the next
        // time.
        QCOMPARE(m_card->userInfo().right, expected);
        QCOMPARE(storedUser(QStringLiteral("operator"))->right, expected);
    }

    void rightsDialogCancelSendsNothing()
    {
        showCardOf(QStringLiteral("other"));
        // The dialog exists as soon as the card does and is reused for each opening, so a spy
        // attached now sees whatever it sends later.
        QSignalSpy sent(rightsDialog(), &CUserAuthorityWidget::setUserInfo);
        runRightsDialog([](CUserAuthorityWidget *dialog) {
            QStandardItemModel *model = rightsModel(dialog);
            QCOMPARE(model->item(0, 0)->checkState(), Qt::Checked);
            // Row 2 is bit 0x4, which is not in 0x3. The case checks it and then cancels, so a
            // leak would show as 0x7 in the store.
            QCOMPARE(model->item(2, 0)->checkState(), Qt::Unchecked);
            model->item(2, 0)->setCheckState(Qt::Checked);
            QTest::mouseClick(dialog->findChildren<QToolButton *>("CommonToolButton").value(1), Qt::LeftButton);
        });
        QCOMPARE(sent.count(), 0);
        QCOMPARE(storedUser(QStringLiteral("other"))->right, 0x3);
        // Opening again shows the stored rights, not the abandoned choice.
        runRightsDialog([](CUserAuthorityWidget *dialog) {
            QCOMPARE(rightsModel(dialog)->item(2, 0)->checkState(), Qt::Unchecked);
            dialog->reject();
        });
    }

    void refusedRightsStoreKeepsOldRights()
    {
        showCardOf(QStringLiteral("other"));
        takeNotices();
        // Forces the save of the rights to fail; without it the store would accept the change.
        QCOMPARE(KestrinSim_ForceResult("EditUser", -8, 1), 1);
        runRightsDialog([](CUserAuthorityWidget *dialog) {
            auto *all = dialog->findChild<QCheckBox *>("checkBoxSelectAll");
            // Selecting everything asks for 0x3FF, clearly different from the stored 0x3, so both
            // comparisons below would notice rights kept in spite of the refusal.
            all->setCheckState(Qt::Checked);
            QTest::mouseClick(dialog->findChildren<QToolButton *>("CommonToolButton").value(0), Qt::LeftButton);
        });
        QCOMPARE(takeNotices(), QStringList{QStringLiteral("User edit error!-8")});
        QCOMPARE(m_card->userInfo().right, 0x3);
        QCOMPARE(storedUser(QStringLiteral("other"))->right, 0x3);
    }

    void administratorRightsAreReadOnly()
    {
        const auto admin = storedUser(QStringLiteral("admin"));
        QVERIFY(admin);
        // Used on its own, without a card. onShowUserAuthority returns at once here, so the checks
        // can follow it directly and need no timer as in runRightsDialog.
        CUserAuthorityWidget dialog;
        QCOMPARE(dialog.boxFeatures(), CBoxDialog::Features(CBoxDialog::Standard));
        QCOMPARE(dialog.maskRadius(), CMainIni::currentBoxDialogTitleArcR());
        QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        QSignalSpy sent(&dialog, &CUserAuthorityWidget::setUserInfo);
        dialog.onShowUserAuthority(*admin);
        QVERIFY(!dialog.findChild<QCheckBox *>("checkBoxSelectAll")->isEnabled());
        QVERIFY(!dialog.findChild<QTableView *>("tableViewRight")->isEnabled());
        const auto buttons = dialog.findChildren<QToolButton *>("CommonToolButton");
        QVERIFY(!buttons.value(0)->isEnabled());
        // Cancel stays usable, so the dialog can still be closed when nothing in it may be
        // changed.
        QVERIFY(buttons.value(1)->isEnabled());
        QCOMPARE(rightsModel(&dialog)->rowCount(), 10);
        // A click on a disabled button has no effect; the spy confirms that no rights are sent for
        // the administrator.
        QTest::mouseClick(buttons.value(0), Qt::LeftButton);
        QCOMPARE(sent.count(), 0);

        // An operator's record opens everything again.
        dialog.onShowUserAuthority(*storedUser(QStringLiteral("other")));
        QVERIFY(dialog.findChild<QCheckBox *>("checkBoxSelectAll")->isEnabled());
        QVERIFY(buttons.value(0)->isEnabled());
    }
};

// Stands inside the namespace so that the class can be named without a qualifier. The moc include
// after it is needed because a Q_OBJECT class defined in a source file gets its meta-object code
// from there.
ZORVIK_TEST(tst_CUserInfoWidget)

} // namespace tst_cuserinfowidget_cpp
#include "tst_cuserinfowidget.moc"
