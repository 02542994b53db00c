/*
 * Drives the two login dialogs against a simulated client library and checks who gets in, what the
 * dialog tells the operator and what is left in the program ini file. One world serves the whole
 * class, with the account op1 beside admin, so the user list carries over from test to test. The
 * ini file, the current user name, the passing strip and the simulated capabilities are put back
 * before each test instead. Tests that add users or alter the list on disk restore it themselves,
 * because later ones log in as op1. Those that alter the file drop the CGlobalLogic instance first
 * and make a new one afterwards, so that the library starts from the altered list.
 */
#include "immutablefile.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "kestrinsim.h"
#include "shell/clogindlg.h"
#include "shell/cvelllogindlg.h"
#include "core/security.h"
#include "shell/fancymessagebox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tst_clogindlg_cpp {

class tst_CLoginDlg : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

    // The passing strip would stand over the fields the operator types into
    // again: a refusal stays in the dialog instead.
    static bool stripShown() { return FancyMessageBox::Instance()->isVisible(); }
    // Searches the whole child tree by type and object name and gives null when either does not
    // match. Many callers use the result unchecked, so the names passed here have to equal those
    // the dialog gives its widgets.
    template <typename T>
    static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QString::fromLatin1(name));
    }

private slots:
    // op1 is the account with a password that later tests type into the dialogs, and also the one
    // they switch to when another user has to be removed. addUser() answers with a positive value
    // on success.
    void initTestCase()
    {
        CMainIni::resetForTest();
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        QVERIFY(CGlobalLogic::Instance()->addUser("op1", "Pw-1234", 0) > 0);
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
        CMainIni::resetForTest();
    }
    // Runs before each test and each data row. The file is removed first and the settings reset
    // second, so nothing read after the reset can come from a previous test's file.
    void init()
    {
        QFile::remove(CMainIni::programIniPath());
        CMainIni::resetForTest();
        // The value that a refused login has to leave alone; wrongPasswordShowsTheLibraryText()
        // compares against it.
        CGlobalData::_User = "admin";
        FancyMessageBox::Instance()->dismiss();
        // The second mask decides which account types the dialog offers, and 0x1 means Local
        // alone. accountTypesFollowThePlatform() changes it, so it is set back here for the tests
        // that follow.
        KestrinSim_SetCapabilities(0x3, 0x1);
    }

    // Every name the user card stores (up to its byte limit) logs in, typed
    // into either login dialog, and so does the name remembered from it.
    void everyStorableNameLogsIn_data()
    {
        QTest::addColumn<bool>("vell");
        QTest::addColumn<QString>("name");
        const QString longest(CGlobalLogic::kUserNameMaxBytes, QLatin1Char('n'));
        // Half the limit in characters fills the limit in bytes only where the local encoding
        // takes two bytes for this one. In UTF-8 it takes three, the name would be half as long
        // again as the limit, and the size check that opens the test would fail.
        const QString wide = QString(CGlobalLogic::kUserNameMaxBytes / 2, QChar(0x4E2D)); // two bytes each
        for (const bool vell : {false, true}) {
            const char *dialog = vell ? "second dialog" : "login dialog";
            QTest::addRow("%s, 40 characters", dialog) << vell << longest.left(40);
            QTest::addRow("%s, the longest name", dialog) << vell << longest;
            QTest::addRow("%s, double-byte characters", dialog) << vell << wide;
        }
    }
    // Adds the user, logs in through the dialog the row names and then opens a CLoginDlg, which
    // has to show the same name from the stored settings. The remembered name is thus checked in
    // CLoginDlg even when the second dialog did the login.
    void everyStorableNameLogsIn()
    {
        QFETCH(bool, vell);
        QFETCH(QString, name);
        QVERIFY(LocalText::toLocal8(name).size() <= CGlobalLogic::kUserNameMaxBytes);
        QVERIFY(CGlobalLogic::Instance()->addUser(name, "pw", 0) > 0);
        // The list as it was: the logged-in user cannot be removed.
        const auto cleanup = qScopeGuard([&] {
            // Runs on an early return from a failed check too, so no row leaves its user in the
            // list that the other tests share. The dialog has made the new user the current one,
            // hence the switch to op1 before the removal.
            CGlobalLogic::Instance()->userLogin("op1", "Pw-1234", 0, nullptr);
            CGlobalLogic::Instance()->removeUser(name);
            CGlobalData::_User = "admin";
        });
        // The dialog comes in as a plain QDialog and its onAccept() as a callable, because each of
        // the two classes brings its own onAccept().
        const auto login = [&](QDialog &dlg, auto accept) {
            dlg.show();
            QLineEdit *user = nullptr;
            QLineEdit *password = nullptr;
            // The name field is known by its placeholder text or by its object name, whichever the
            // dialog sets, and the password field by its echo mode.
            for (QLineEdit *edit : dlg.findChildren<QLineEdit *>()) {
                if (edit->placeholderText() == "UserName" || edit->objectName() == "UserName")
                    user = edit;
                else if (edit->echoMode() == QLineEdit::Password)
                    password = edit;
            }
            QVERIFY(user && password);
            user->clear();
            user->insert(name); // as typed or pasted: the field cuts what is over its limit
            // Had the field's length limit been shorter than the name, insert() would have cut it,
            // and the difference shows here before a login is tried.
            QCOMPARE(user->text(), name);
            password->setText("pw");
            QVERIFY(accept());
            Kestrin_UserInfo in{};
            // Asks the library rather than the dialog who is logged in, so a name shortened or
            // garbled on its way through the local encoding is noticed.
            QCOMPARE(CGlobalLogic::Instance()->getCurrentUser(&in), 1);
            QCOMPARE(LocalText::readField(in.name), name);
        };
        if (vell) {
            CVellLoginDlg dlg;
            login(dlg, [&] { return dlg.onAccept(); });
        } else {
            CLoginDlg dlg;
            login(dlg, [&] { return dlg.onAccept(); });
        }
        // The next dialog shows the remembered name whole.
        CMainIni::resetForTest();
        // Made after the settings were reset, so the name has to come from the ini file.
        CLoginDlg again;
        QCOMPARE(child<QLineEdit>(&again, "UserName")->text(), name);
    }

    void emptyUserIsRefusedLocally()
    {
        CLoginDlg dlg;
        // Cleared explicitly, because the dialog can fill the field from remembered settings.
        child<QLineEdit>(&dlg, "UserName")->clear();
        QVERIFY(!dlg.onAccept());
        QCOMPARE(dlg.noticeText(), QString("Identification failed: user is empty!"));
        QVERIFY(!stripShown());
    }

    void wrongPasswordShowsTheLibraryText()
    {
        CLoginDlg dlg;
        // The visibility checks below need the dialog on screen: a child widget reports itself
        // visible only while its window is shown.
        dlg.show();
        child<QLineEdit>(&dlg, "UserName")->setText("op1");
        child<QLineEdit>(&dlg, "Password")->setText("nope");
        QVERIFY(!dlg.onAccept());
        QCOMPARE(dlg.noticeText(), QString("Invalid Password"));
        QVERIFY(child<QLabel>(&dlg, "LoginNotice")->isVisible());
        QVERIFY(!stripShown());
        QVERIFY(dlg.isVisible());
        QCOMPARE(CGlobalData::_User, QString("admin"));
        // init() removed the file, so its mere existence would mean that the refused attempt
        // stored something.
        QVERIFY(!QFile::exists(CMainIni::programIniPath()));
    }

    // Logs in with the Return key in the password field instead of calling onAccept(), which
    // covers the way from the key to the login as well.
    void rememberedPasswordIsStoredEnciphered()
    {
        {
            CLoginDlg dlg;
            dlg.show();
            child<QLineEdit>(&dlg, "UserName")->setText("op1");
            auto *password = child<QLineEdit>(&dlg, "Password");
            password->setText("Pw-1234");
            child<QCheckBox>(&dlg, "CommonCheckButton")->setChecked(true);
            QSignalSpy accepted(&dlg, &QDialog::accepted);
            QTest::keyClick(password, Qt::Key_Return);
            // Exactly one: Return must not reach the login twice, for instance through the field
            // and through a default button.
            QCOMPARE(accepted.count(), 1);
            QVERIFY(!dlg.isVisible());
        }
        QCOMPARE(CGlobalData::_User, QString("op1"));
        const CIniFile ini(CMainIni::programIniPath());
        const QString stored = ini.stringValue("Login/password");
        QVERIFY(!stored.isEmpty());
        // What is stored has to differ from the typed text and consist of upper-case hexadecimal
        // digits. That it can be turned back is shown at the end, where the second dialog fills in
        // Pw-1234 again.
        QVERIFY(stored != "Pw-1234");
        QCOMPARE(stored, stored.toUpper());
        QVERIFY(stored.contains(QRegularExpression("^[0-9A-F]+$")));
        QVERIFY(ini.boolValue("Login/savepassword", false));

        // The next dialog fills the fields from what was stored.
        CMainIni::resetForTest();
        CLoginDlg again;
        QCOMPARE(child<QLineEdit>(&again, "UserName")->text(), QString("op1"));
        QCOMPARE(child<QLineEdit>(&again, "Password")->text(), QString("Pw-1234"));
    }

    void forgettingThePasswordStoresNone()
    {
        CLoginDlg dlg;
        dlg.show();
        child<QLineEdit>(&dlg, "UserName")->setText("op1");
        child<QLineEdit>(&dlg, "Password")->setText("Pw-1234");
        child<QCheckBox>(&dlg, "CommonCheckButton")->setChecked(false);
        QVERIFY(dlg.onAccept());
        const CIniFile ini(CMainIni::programIniPath());
        // The defaults are the opposite of what is expected, so a missing entry would give "x"
        // here and true below. Only an empty password and a false that were really stored pass.
        QCOMPARE(ini.stringValue("Login/password", "x"), QString());
        QVERIFY(!ini.boolValue("Login/savepassword", true));
    }

    // The dialog is accepted without having been shown, so name and password can come only from
    // the ini file prepared here.
    void automaticLoginStoresNothingButNamesTheOperator()
    {
        CMainIni::setUser("op1", *encryptPasswordText("Pw-1234"), 0);
        CMainIni::setSavePassword(true);
        // QFile::copy() does not overwrite an existing file, which is why the copy is removed
        // again at the end.
        QFile::copy(CMainIni::programIniPath(), m_world.path() + "/before.ini");
        CMainIni::resetForTest();
        CLoginDlg dlg;
        QVERIFY(dlg.onAccept()); // never shown
        QCOMPARE(CGlobalData::_User, QString("op1"));
        QFile a(CMainIni::programIniPath()), b(m_world.path() + "/before.ini");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Compares the raw bytes, so a file rewritten with the same values in another order would
        // be noticed too.
        QCOMPARE(a.readAll(), b.readAll());
        QFile::remove(m_world.path() + "/before.ini");
    }

    void accountTypesFollowThePlatform_data()
    {
        // In these rows bit 0 gives Local, bit 1 Cloud and bit 2 Platform. The remembered type is
        // a position in the resulting list, not a bit number, and the register labels appear
        // exactly where Cloud is offered.
        QTest::addColumn<int>("platformBits");
        QTest::addColumn<int>("rememberedType");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("registerShown");
        QTest::newRow("local only") << 0b0001 << 0 << QStringList{"Local"} << 0 << false;
        QTest::newRow("cloud only") << 0b0010 << 0 << QStringList{"Cloud"} << 0 << true;
        QTest::newRow("local and cloud, cloud remembered") << 0b0011 << 1 << QStringList{"Local", "Cloud"} << 1 << true;
        // Bits 0 and 2 give two entries at positions 0 and 1. The remembered 2 lies past them, so
        // nothing is selected and the index is -1, although Platform is in the list.
        QTest::newRow("position past the end") << 0b0101 << 2 << QStringList{"Local", "Platform"} << -1 << false;
    }
    void accountTypesFollowThePlatform()
    {
        QFETCH(int, platformBits);
        QFETCH(int, rememberedType);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        QFETCH(bool, registerShown);
        // Both settings are made before the dialog is constructed, since it has to find them when
        // it fills its list.
        KestrinSim_SetCapabilities(0x3, platformBits);
        CMainIni::setUser("admin", QString(), rememberedType);
        CLoginDlg dlg;
        dlg.show();
        auto *combo = child<QComboBox>(&dlg, "comboBoxAccountType");
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        QCOMPARE(names, items);
        QCOMPARE(combo->currentIndex(), current);
        // The box is filled and positioned but stays hidden, even in the rows with two entries.
        QVERIFY(!combo->isVisible());
        QCOMPARE(child<QLabel>(&dlg, "labelRegister")->isVisible(), registerShown);
        QCOMPARE(child<QLabel>(&dlg, "labelNoAccount")->isVisible(), registerShown);
    }

    void paintsTheSkinnedTitleBand()
    {
        CLoginDlg dlg;
        dlg.resize(500, 310);
        const QImage shot = dlg.grab().toImage();
        // Checked before the pixels are read: on a scaled display the picture would have more
        // pixels than the dialog has units, and the positions below would fall elsewhere.
        QCOMPARE(shot.size(), QSize(500, 310));
        // The band sits at the top and is not the dialog's plain background.
        QVERIFY(shot.pixelColor(250, 20) != shot.pixelColor(250, 200));
    }

    void dragsByItsCaption()
    {
        CLoginDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // A spot of the title band that no child covers.
        QPoint spot(-1, -1);
        // Walks the top 40 pixels in steps of 2 down and 4 across. The break leaves only the inner
        // loop; the outer one ends because spot.x() is no longer negative.
        for (int y = 2; y < 40 && spot.x() < 0; y += 2)
            for (int x = 2; x < dlg.width() - 2; x += 4)
                if (!dlg.childAt(QPoint(x, y))) {
                    spot = QPoint(x, y);
                    break;
                }
        QVERIFY(spot.x() >= 0);
        const QPoint start = dlg.pos();
        const QPoint from = dlg.mapToGlobal(spot);
        const QPoint to = from + QPoint(40, 25);
        // The local position is worked out anew for each event. Once the move has shifted the
        // dialog by (40, 25), the release at the same global point maps back to the spot that was
        // pressed.
        const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(dlg.mapFromGlobal(global)), QPointF(global), button, held,
                              Qt::NoModifier);
            QApplication::sendEvent(&dlg, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(dlg.pos(), start + QPoint(40, 25));
    }

    // A user list that lost its administrator: the dialog names the damaged
    // copy, and there is no way in without a password.  An automatic login
    // that cannot proceed says so in the dialog.
    void damagedUserListIsNamedAndOffersNoWayIn()
    {
        const QString users = m_world.path() + "/data/clientusers.json";
        const auto restartLibrary = [] {
            CGlobalLogic::Uninstance();
            CGlobalLogic::Instance();
        };
        // The library is stopped while its file is cut and started again afterwards, so the new
        // instance meets the damaged list.
        CGlobalLogic::Uninstance();
        QFile file(users);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        // Keeping a third, say 300 of 900 bytes, leaves JSON that breaks off in the middle and
        // cannot be parsed.
        QVERIFY(file.resize(whole.size() / 3));
        file.close();
        CGlobalLogic::Instance();

        // Prepares an automatic login as admin with an empty password, which does succeed on a
        // sound list, as the end of this test shows.
        CMainIni::setUser("admin", QString(), 0);
        CMainIni::setAutoLogin(true);
        CMainIni::resetForTest();
        {
            CLoginDlg dlg;
            QVERIFY(!dlg.onAccept()); // the automatic login
            // The end of the copy's name is not known beforehand, so it is found by pattern. There
            // has to be exactly one, and the notice has to contain its name.
            const QStringList copies = QDir(m_world.path() + "/data").entryList({"clientusers.json.damaged-*"});
            QCOMPARE(copies.size(), 1);
            auto *line = child<QLabel>(&dlg, "LoginNotice");
            QVERIFY(line);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QVERIFY(line->isVisible());
            // The whole notice shows: inside the dialog, as tall as its
            // wrapped lines, below the buttons.
            QVERIFY2(dlg.rect().contains(line->geometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                    .arg(line->x()).arg(line->y()).arg(line->width()).arg(line->height())
                                    .arg(dlg.width()).arg(dlg.height())));
            QVERIFY2(line->height() >= line->heightForWidth(line->width()),
                     qPrintable(QStringLiteral("%1 px for %2").arg(line->height()).arg(line->heightForWidth(line->width()))));
            QToolButton *login = nullptr;
            for (QToolButton *b : dlg.findChildren<QToolButton *>())
                if (b->text() == "Login")
                    login = b;
            QVERIFY(login && login->isVisible());
            // mapTo() gives the button's lower edge in the dialog's coordinates, since the
            // button's own position is relative to its parent, which need not be the dialog.
            QVERIFY(login->mapTo(&dlg, QPoint(0, login->height())).y() <= line->y());
            // The notice may make the dialog taller but not wider: 500 is also its width without a
            // notice.
            QCOMPARE(dlg.width(), 500);
            QVERIFY2(line->text().contains(copies.first()), qPrintable(line->text()));
            QVERIFY(line->text().contains("no administrator"));
            QVERIFY(!stripShown());
            QCOMPARE(dlg.noticeText(), line->text());
        }
        // Goes past the dialog to the library itself, where 1 would mean that admin got in.
        QVERIFY(CGlobalLogic::Instance()->userLogin("admin", QString(), 0, nullptr) != 1);
        // The next start still names it.
        restartLibrary();
        {
            CLoginDlg dlg;
            QVERIFY(dlg.noticeText().contains("clientusers.json.damaged-"));
        }

        // The list removed by hand while the users' folders remain: still no
        // way in, and the dialog says why.
        CGlobalLogic::Uninstance();
        // The pattern takes the damaged copies along with the list, so only the users' folders are
        // left to hint at earlier users.
        for (const QString &f : QDir(m_world.path() + "/data").entryList({"clientusers.json*"}))
            QVERIFY(QFile::remove(m_world.path() + "/data/" + f));
        CGlobalLogic::Instance();
        {
            CLoginDlg dlg;
            QVERIFY(!dlg.onAccept());
            QVERIFY2(dlg.noticeText().contains("clientusers.json is missing"), qPrintable(dlg.noticeText()));
            QVERIFY(dlg.noticeText().contains(m_world.path() + "/data/users"));
            QVERIFY(!stripShown());
        }

        // A fresh start for whatever runs next.
        CGlobalLogic::Uninstance();
        // List and folders both have to be gone, since the block above shows that the folders
        // alone keep admin out. With neither present, admin gets in with an empty password again
        // and op1 can be added back.
        QVERIFY(QDir(m_world.path() + "/data/users").removeRecursively());
        CGlobalLogic::Instance();
        QCOMPARE(CGlobalLogic::Instance()->userLogin("admin", QString(), 0, nullptr), 1);
        QVERIFY(CGlobalLogic::Instance()->addUser("op1", "Pw-1234", 0) > 0);
        CLoginDlg sound;
        QVERIFY(sound.noticeText().isEmpty());
        QCOMPARE(sound.size(), QSize(500, 310));
    }

    // A damaged user list without administrator that cannot be moved aside
    // stays where it is: the dialog names no copy, since none was made.
    void damagedUserListLeftInPlaceNamesNoCopy()
    {
        const QString data = m_world.path() + "/data";
        const QString users = data + "/clientusers.json";
        CGlobalLogic::Uninstance();
        QFile file(users);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The whole list is kept in memory for the guard below, as this test expects no copy on
        // disk.
        const QByteArray original = file.readAll();
        QVERIFY(file.resize(original.size() / 3));
        file.close();
        // The immutable-file object lives in the inner block and is destroyed before this guard
        // runs, on an early return as well. The order matters because the guard has to write to
        // that file.
        const auto restore = qScopeGuard([&] {
            CGlobalLogic::Uninstance();
            QFile f(users);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(original);
            f.close();
            CGlobalLogic::Instance();
        });
        {
            const ZorvikTest::ImmutableFile immovable(users);
            if (!immovable.isSet())
                QSKIP("files cannot be made immutable here");
            // Started only now, when the list is both cut and fixed in place, so that the library
            // meets a file it cannot move aside.
            CGlobalLogic::Instance();
            CLoginDlg dlg;
            const QString told = dlg.noticeText();
            QVERIFY2(told.contains("no administrator") && told.contains("left as it is"), qPrintable(told));
            // Words that would be true only if a copy had been made.
            for (const char *untrue : {"copy", "kept as "})
                QVERIFY2(!told.contains(QLatin1String(untrue)), qPrintable(told));
            QVERIFY(QDir(data).entryList({"clientusers.json.damaged-*"}).isEmpty());
            // No instance is left running when the file becomes writable again and the guard puts
            // the old list back.
            CGlobalLogic::Uninstance();
        }
    }

    // A user list that reads whole but holds no administrator: the dialog
    // says so and where the users' data is, names no copy (none was made),
    // and nobody gets in as an administrator; the list stays as it is.
    void userListWithoutAdministratorIsToldAsItIs_data()
    {
        QTest::addColumn<bool>("operatorsKept");
        QTest::newRow("no user at all") << false;
        QTest::newRow("operators only") << true;
    }
    void userListWithoutAdministratorIsToldAsItIs()
    {
        QFETCH(bool, operatorsKept);
        const QString data = m_world.path() + "/data";
        const QString users = data + "/clientusers.json";
        // A file that cannot be opened reads as empty bytes, which the comparison at the end would
        // report as a difference.
        const auto readList = [&users] {
            QFile f(users);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const auto writeList = [&users](const QByteArray &bytes) {
            QFile f(users);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
        };
        CGlobalLogic::Uninstance();
        const QByteArray original = readList();
        const auto restore = qScopeGuard([&] {
            CGlobalLogic::Uninstance();
            QVERIFY(writeList(original));
            CGlobalLogic::Instance();
        });
        // Valid JSON with an empty user array, so this row tests a list that is readable yet holds
        // nobody.
        QByteArray without = "{\"nextId\":5,\"users\":[]}";
        if (operatorsKept) {
            // Takes out the entries of type 0, the administrators; one without a type would read
            // as 0 and go too. Exactly one has to remain, so this row relies on earlier tests
            // having removed the users they added.
            QJsonObject root = QJsonDocument::fromJson(original).object();
            QJsonArray kept;
            for (const QJsonValue &u : root.value("users").toArray())
                if (u.toObject().value("type").toInt() != 0)
                    kept.append(u);
            QCOMPARE(kept.size(), 1); // op1
            root.insert("users", kept);
            without = QJsonDocument(root).toJson();
        }
        QVERIFY(writeList(without));

        // The second round starts from whatever the first one left. Had the first start moved or
        // rewritten the list, the second notice or the final byte comparison would tell.
        for (int start = 0; start < 2; ++start) {
            CGlobalLogic::Uninstance();
            CGlobalLogic::Instance();
            CLoginDlg dlg;
            const QString told = dlg.noticeText();
            QVERIFY2(told.contains("clientusers.json holds no administrator"), qPrintable(told));
            QVERIFY2(told.contains(QDir::toNativeSeparators(data) + ":"), qPrintable(told));
            for (const char *untrue : {"copy", "kept as ", "moved aside", "damaged"})
                QVERIFY2(!told.contains(QLatin1String(untrue)), qPrintable(told));
            QVERIFY(QDir(data).entryList({"clientusers.json.damaged-*"}).isEmpty());
            child<QLineEdit>(&dlg, "UserName")->setText("admin");
            child<QLineEdit>(&dlg, "Password")->clear();
            QVERIFY(!dlg.onAccept());
            // The refusal may add words of its own, but the notice about the list has to stay in
            // front of them.
            QVERIFY2(dlg.noticeText().startsWith(told), qPrintable(dlg.noticeText()));
            // op1 still gets in with its own password when the operators were kept, and fails when
            // the list is empty.
            QCOMPARE(CGlobalLogic::Instance()->userLogin("op1", "Pw-1234", 0, nullptr) == 1, operatorsKept);
        }
        CGlobalLogic::Uninstance();
        // Read after the library has stopped, so a write made during shutdown would show as well.
        QCOMPARE(readList(), without);
    }
};

ZORVIK_TEST(tst_CLoginDlg)

} // namespace tst_clogindlg_cpp
#include "tst_clogindlg.moc"
