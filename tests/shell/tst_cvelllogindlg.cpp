/*
 * Checks a login dialog's layout, its ways out, its refusals and its remembered credentials, and
 * then a cloud account page. One simulated world serves the whole class and gains the user op2,
 * while init() gives each test no saved login, admin as the current user and an empty notice.
 * Widgets are looked up by object name, so renaming one in the dialogs breaks the tests. Refusals
 * are read back from the text of the shared message box.
 */
#include "simworld.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/security.h"
#include "kestrinsim.h"
#include "shell/cmycloudwidget.h"
#include "shell/cvelllogindlg.h"
#include "shell/fancymessagebox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tst_cvelllogindlg_cpp {

class tst_CVellLoginDlg : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

    // The message box is a single shared instance whose text outlives a test. init() empties it,
    // so a text found here was set by the current test.
    static QString notice() { return FancyMessageBox::Instance()->text(); }
    template <typename T>
    static T *child(QWidget *w, const char *name)
    {
        // An unknown name or a wrong type gives null, not a test failure, so a caller that is
        // unsure has to check the result.
        return w->findChild<T *>(QString::fromLatin1(name));
    }
    // Both fields carry the same object name: the first is the user name.
    static QLineEdit *field(QWidget *w, int index) { return w->findChildren<QLineEdit *>("VellLINE").value(index); }
    // The two large buttons share one object name and are told apart by their order as children: 0
    // is Login and 1 is Exit. A change in creation order would swap them here.
    static QList<QToolButton *> buttons(QWidget *w) { return w->findChildren<QToolButton *>("VellToolButton"); }

private slots:
    void initTestCase()
    {
        CMainIni::resetForTest();
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        // Added once, as the world lives as long as the class. The tests below log in with this
        // name and password, so the values must stay in step.
        QVERIFY(CGlobalLogic::Instance()->addUser("op2", "Pw-5678", 0) > 0);
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
        CMainIni::resetForTest();
    }
    void init()
    {
        // A login saved by one test would fill the fields of the next one. The file goes first,
        // then the settings state is reset, so nothing saved is left to be read.
        QFile::remove(CMainIni::programIniPath());
        CMainIni::resetForTest();
        CGlobalData::_User = "admin";
        FancyMessageBox::Instance()->setText(QString());
    }

    void form()
    {
        CVellLoginDlg dlg;
        QCOMPARE(dlg.objectName(), QString("VellLoginDlg"));
        QCOMPARE(dlg.size(), QSize(501, 350));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(child<QLabel>(&dlg, "label_4")->text(), QString("Login"));
        QCOMPARE(buttons(&dlg).size(), 2);
        QCOMPARE(buttons(&dlg).at(0)->text(), QString("Login"));
        QCOMPARE(buttons(&dlg).at(1)->text(), QString("Exit"));
        QCOMPARE(field(&dlg, 0)->placeholderText(), QString("UserName"));
        QCOMPARE(field(&dlg, 1)->placeholderText(), QString("Password"));
        QCOMPARE(field(&dlg, 1)->echoMode(), QLineEdit::Password);
        // Every name the user card stores fits.
        QCOMPARE(field(&dlg, 0)->maxLength(), CGlobalLogic::kUserNameMaxBytes);
        QCOMPARE(field(&dlg, 1)->maxLength(), 32);
        QCOMPARE(child<QCheckBox>(&dlg, "CommonCheckButton")->text(), QString("Remember Password"));
        // Key_Enter is the key on the numeric keypad. The main Return key has its own code,
        // Key_Return, and is tried from the password field in
        // successRemembersButKeepsTheOperator().
        QCOMPARE(buttons(&dlg).at(0)->shortcut(), QKeySequence(Qt::Key_Enter));
        QVERIFY(child<QToolButton>(&dlg, "logoBtn")->autoFillBackground());
    }

    void squareCornersNoMask()
    {
        CVellLoginDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // An empty mask means that no region is set to clip the window, so its corners stay
        // square.
        QVERIFY(dlg.mask().isEmpty());
        const QImage shot = dlg.grab().toImage();
        // The yellow strip along the top.
        QCOMPARE(shot.pixelColor(dlg.width() / 2, 3), QColor(253, 208, 0));
    }

    void closeAndExitReject_data()
    {
        QTest::addColumn<QString>("button");
        // "CloseBtn" is a real object name, while "exit" in the next row is only a marker: that
        // button shares its name with Login and has to be picked by index.
        QTest::newRow("close") << "CloseBtn";
        QTest::newRow("exit") << "exit";
    }
    void closeAndExitReject()
    {
        QFETCH(QString, button);
        CVellLoginDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSignalSpy rejected(&dlg, &QDialog::rejected);
        QToolButton *target = button == "exit" ? buttons(&dlg).at(1) : child<QToolButton>(&dlg, "CloseBtn");
        QTest::mouseClick(target, Qt::LeftButton);
        // Exactly one signal: a click that ran the reject path twice would fail here even though
        // the dialog ends up hidden.
        QCOMPARE(rejected.size(), 1);
        QVERIFY(dlg.isHidden());
    }

    void emptyUserIsRefused()
    {
        CVellLoginDlg dlg;
        // Cleared explicitly, so the test does not depend on whether the constructor filled in a
        // remembered name.
        field(&dlg, 0)->clear();
        QVERIFY(!dlg.onAccept());
        QCOMPARE(notice(), QString("Identification failed: user is empty!"));
    }

    void wrongPasswordShowsTheLibraryText()
    {
        CVellLoginDlg dlg;
        dlg.show();
        // op2 exists, so the refusal can only be about the password. The dialog must stay open for
        // another attempt.
        field(&dlg, 0)->setText("op2");
        field(&dlg, 1)->setText("wrong");
        QVERIFY(!dlg.onAccept());
        QCOMPARE(notice(), QString("Invalid Password"));
        QVERIFY(dlg.isVisible());
    }

    void successRemembersButKeepsTheOperator()
    {
        {
            CVellLoginDlg dlg;
            dlg.show();
            field(&dlg, 0)->setText("op2");
            field(&dlg, 1)->setText("Pw-5678");
            child<QCheckBox>(&dlg, "CommonCheckButton")->setChecked(true);
            QSignalSpy accepted(&dlg, &QDialog::accepted);
            // Return is pressed in the password field, so this covers the keyboard path as well as
            // the login itself.
            QTest::keyClick(field(&dlg, 1), Qt::Key_Return);
            QCOMPARE(accepted.size(), 1);
            QVERIFY(dlg.isHidden());
        }
        // The login was accepted for op2, yet the current user is still the admin set in init():
        // this dialog checks credentials without switching the operator.
        QCOMPARE(CGlobalData::_User, QString("admin"));
        const CIniFile ini(CMainIni::programIniPath());
        QCOMPARE(ini.stringValue("Login/username"), QString("op2"));
        // The stored text is decrypted before it is compared. If decryption yields no value,
        // value_or() supplies an empty string and the comparison fails cleanly.
        QCOMPARE(decryptPasswordText(ini.stringValue("Login/password")).value_or(QString()), QString("Pw-5678"));

        // Resetting makes the second dialog depend on what was written to the ini file, not on
        // state kept from the first login.
        CMainIni::resetForTest();
        CVellLoginDlg again;
        QCOMPARE(field(&again, 0)->text(), QString("op2"));
        QCOMPARE(field(&again, 1)->text(), QString("Pw-5678"));
        QVERIFY(child<QCheckBox>(&again, "CommonCheckButton")->isChecked());
    }

    // --- cloud account page ---------------------------------------------------------------

    void cloudFormIsInertAndLaidOut()
    {
        CMyCloudWidget page;
        QCOMPARE(page.objectName(), QString("CMyCloudWidget"));
        QCOMPARE(page.size(), QSize(769, 482));
        auto *grid = qobject_cast<QGridLayout *>(page.layout());
        QVERIFY(grid);
        QCOMPARE(grid->verticalSpacing(), 15);
        QCOMPARE(grid->contentsMargins(), QMargins(38, 18, 38, 18));
        const QList<std::pair<const char *, int>> cells{
            {"lineEditServerAddr", 1}, {"lineEditServerPort", 2}, {"lineEditUserName", 3}, {"lineEditPassword", 4}};
        for (const auto &[name, row] : cells) {
            auto *edit = child<QLineEdit>(&page, name);
            QVERIFY(edit);
            QVERIFY(edit->text().isEmpty());
            QCOMPARE(edit->echoMode(), QLineEdit::Normal);
            // The zeros matter: if the field is not in the grid, they are left unchanged and fail
            // against the expected rows, which start at 1.
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(edit), &r, &c, &rs, &cs);
            QCOMPARE(r, row);
            QCOMPARE(c, 2);
        }
        auto *ok = child<QToolButton>(&page, "toolButtonOK");
        QCOMPARE(ok->text(), QString("OK"));
        page.show();
        // The form is filled before OK is clicked, so the checks after it show that the click
        // neither clears the text nor closes the page.
        child<QLineEdit>(&page, "lineEditUserName")->setText("someone");
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(&page, "lineEditUserName")->text(), QString("someone"));
        QVERIFY(page.isVisible());
    }
};

ZORVIK_TEST(tst_CVellLoginDlg)

} // namespace tst_cvelllogindlg_cpp
#include "tst_cvelllogindlg.moc"
