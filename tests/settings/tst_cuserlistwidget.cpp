/*
 * Drives the user list page through its buttons and slots and checks what results in the row of
 * cards, the user store, the notices and the data folders. A test that needs extra users adds them
 * first and then builds the list, because the expected cards must be there as soon as the list is
 * shown. The row's layout serves as the record of what is on show: cards in order, then the add
 * button, then a filler. Some tests force an answer from the user library to reach its refusals.
 * The last test opens the page through the main window instead of building the list directly.
 */
#include "testregistry.h"
#include "userfixture.h"

#include "core/cfuncwidgetmanager.h"
#include "settings/cuserinfowidget.h"
#include "settings/cuserlistwidget.h"
#include "settings/cusermanagewidget.h"
#include "shell/czorvikmainwidget.h"

#include "core/ini/cmainini.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedLayout>
#include <QToolButton>

namespace tst_cuserlistwidget_cpp {

using namespace UserTest;

class tst_CUserListWidget : public QObject
{
    Q_OBJECT

    Fixture m_fixture;
    // Built by makeList() and not by init(), so that a test can fill the store first. It is null
    // until then, so row(), addButton() and cardOf() may be called only after makeList().
    std::unique_ptr<CUserListWidget> m_list;

    // Needs a list that holds a group box named "ButtonPanelGroup" with a horizontal layout; the
    // result is used unchecked by the other helpers.
    QHBoxLayout *row() const
    {
        return qobject_cast<QHBoxLayout *>(m_list->findChild<QGroupBox *>("ButtonPanelGroup")->layout());
    }
    QToolButton *addButton() const { return m_list->findChild<QToolButton *>("AddUserButton"); }

    // What the row holds, in order: card names, "+" for the add button and
    // "-" for the filler.
    QStringList rowContents() const
    {
        QStringList out;
        for (int i = 0; i < row()->count(); ++i) {
            // A layout item that is not a widget gives null here. The cast then gives null too,
            // and the entry becomes "-". A hidden add button still counts as "+", because a layout
            // keeps its hidden widgets.
            QWidget *w = row()->itemAt(i)->widget();
            if (auto *card = qobject_cast<CUserInfoWidget *>(w))
                out << LocalText::readField(card->userInfo().name);
            else
                out << (w == addButton() ? QStringLiteral("+") : QStringLiteral("-"));
        }
        return out;
    }

    // Finds the card by the user's name and returns null if there is none. A removed card remains
    // a child of the list but leaves the row, so the indexOf() test keeps such a leftover from
    // being returned.
    CUserInfoWidget *cardOf(const QString &name) const
    {
        for (auto *card : m_list->findChildren<CUserInfoWidget *>())
            if (LocalText::readField(card->userInfo().name) == name && row()->indexOf(card) >= 0)
                return card;
        return nullptr;
    }

    // The list is really shown, because isVisible() is false for every child of a window that was
    // never shown. A failing QVERIFY in here returns only from this helper, not from the test that
    // called it.
    void makeList()
    {
        m_list = std::make_unique<CUserListWidget>();
        m_list->resize(1400, 400);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    // Order matters: the list and then the manager's pages go before the fixture is torn down, so
    // no widget outlives the user store it works on.
    void cleanup()
    {
        m_list.reset();
        CFuncWidgetManager::Uninstance();
        m_fixture.tearDown();
    }

    // The names are added in reverse alphabetical order, so a row sorted by name would fail here.
    void cardsStandInArrivalOrder()
    {
        for (const char *name : {"zed", "bob", "amy"})
            QVERIFY(addOperator(QLatin1String(name)) > 0);
        makeList();
        QCOMPARE(rowContents(), (QStringList{"admin", "zed", "bob", "amy", "+", "-"}));
        QCOMPARE(m_list->userCount(), 4);
        QVERIFY(addButton()->isVisible());
        QCOMPARE(addButton()->toolTip(), QStringLiteral("Add"));
        QVERIFY(addButton()->text().isEmpty());
        QVERIFY(addButton()->icon().isNull());
        // Cards and the button pack from the left; the filler takes the rest.
        QCOMPARE(row()->stretch(0), 0);
        // With four cards, position 3 is amy's card, 4 is the add button and 5 is the filler. At
        // these positions the expected stretch equals the position.
        QCOMPARE(row()->stretch(3), 3);
        QCOMPARE(row()->stretch(4), 4);
        QCOMPARE(row()->stretch(5), 5);
        QVERIFY(cardOf("amy")->x() < addButton()->x());
    }

    // "existing" holds the operators present before the click, "added" the name the click must
    // choose. The first name has no number and the next is "operator2". With "operator" and
    // "operator3" present the lowest free name, "operator2", is taken, not "operator4".
    void addButtonNamesTheNextOperator_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("added");
        QTest::newRow("first") << QStringList{} << "operator";
        QTest::newRow("second") << QStringList{"operator"} << "operator2";
        QTest::newRow("third") << QStringList{"operator", "operator2"} << "operator3";
        QTest::newRow("gap filled first") << QStringList{"operator", "operator3"} << "operator2";
    }
    void addButtonNamesTheNextOperator()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, added);
        for (const QString &name : existing)
            QVERIFY(addOperator(name, QStringLiteral("pw"), 1) > 0);
        makeList();
        QTest::mouseClick(addButton(), Qt::LeftButton);

        const auto user = storedUser(added);
        QVERIFY(user);
        // The existing operators were added with right 1, so 0xFFFF shows that a new user's rights
        // are not copied from them.
        QCOMPARE(user->right, 0xFFFF);
        QCOMPARE(user->type, int(UserType_Operator));
        QCOMPARE(CGlobalLogic::Instance()->userLogin(added, QString(), 0, nullptr), 1); // empty password
        CUserInfoWidget *card = cardOf(added);
        QVERIFY(card);
        QCOMPARE(rowContents().last(2), (QStringList{"+", "-"}));
        // The last card stands just before "+" and "-". In the gap row the contents are admin,
        // operator, operator3, operator2, +, -: six entries, so index 3 is the new "operator2". It
        // goes to the end, not into the gap.
        QCOMPARE(rowContents().at(rowContents().size() - 3), added);
        // The two extra names are "admin" and the user just added.
        QCOMPARE(storedNames().size(), existing.size() + 2);
    }

    void everyNameTakenAddsNothing()
    {
        makeList();
        // The refusal is forced right before the click and reset right after it, so that it covers
        // just this one attempt. The attempt must end quietly: no card, no stored user and no
        // notice.
        KestrinSim_ForceResult("AddUser", -38, -1);
        QTest::mouseClick(addButton(), Qt::LeftButton);
        KestrinSim_ForceResult("AddUser", 0, 0);
        QCOMPARE(m_list->userCount(), 1);
        QCOMPARE(storedNames(), QStringList{"admin"});
        QVERIFY(takeNotices().isEmpty());
    }

    // The administrator and three operators make four cards, so the button still shows. The click
    // adds the fifth card, and the button hides itself.
    void addButtonHidesFromFiveCards()
    {
        for (const char *name : {"a1", "a2", "a3"})
            QVERIFY(addOperator(QLatin1String(name)) > 0);
        makeList();
        QVERIFY(addButton()->isVisible());
        QTest::mouseClick(addButton(), Qt::LeftButton);
        QCOMPARE(m_list->userCount(), 5);
        QVERIFY(!addButton()->isVisible());

        // Removing asks nothing and brings the button back.
        CUserInfoWidget *card = cardOf("a2");
        // The click comes from a button inside the card being removed, and the test uses the card
        // pointer afterwards, so the card must outlive its own removal.
        QTest::mouseClick(card->findChild<QToolButton *>("TabCloseButton"), Qt::LeftButton);
        QCOMPARE(m_list->userCount(), 4);
        QVERIFY(card->isHidden());
        QVERIFY(m_list->isAncestorOf(card)); // kept, not destroyed
        QVERIFY(addButton()->isVisible());
        QVERIFY(!storedUser("a2"));
        QCOMPARE(rowContents(), (QStringList{"admin", "a1", "a3", "operator", "+", "-"}));
        QVERIFY(takeNotices().isEmpty());
    }

    // Five cards is the limit for showing the add button, not for the cards: users already in the
    // store all get one.
    void moreThanFiveUsersAllGetCards()
    {
        for (int i = 1; i <= 6; ++i)
            QVERIFY(addOperator(QStringLiteral("u%1").arg(i)) > 0);
        makeList();
        QCOMPARE(m_list->userCount(), 7);
        QVERIFY(!addButton()->isVisible());
        // Seven cards, the hidden add button and the filler.
        QCOMPARE(rowContents().size(), 9);
    }

    // Zero counts as a refusal just like the negative answers, so the card may go only on a
    // positive one.
    void refusedRemovalKeepsTheCard_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no power") << -15;
        QTest::newRow("user missing") << -8;
        QTest::newRow("failure") << 0;
    }
    void refusedRemovalKeepsTheCard()
    {
        QFETCH(int, answer);
        QVERIFY(addOperator("keep") > 0);
        makeList();
        CUserInfoWidget *card = cardOf("keep");
        QCOMPARE(KestrinSim_ForceResult("RemoveUser", answer, 1), 1);
        // The slot is called directly with the user's id, the same way in for each forced answer.
        // Neither the card, the count nor the store may change.
        m_list->onUserRemoved(card->userInfo().id);
        QVERIFY(!card->isHidden());
        QCOMPARE(m_list->userCount(), 2);
        QCOMPARE(rowContents(), (QStringList{"admin", "keep", "+", "-"}));
        QVERIFY(storedUser("keep"));
    }

    // A removed user's data go out of every user's reach, and the
    // administrator is told where: a later user of the name starts without
    // them.  So does a user the add button makes where data were left.
    void removedUsersDataGoAside()
    {
        // Puts a config.ini with known text into the named user's data folder and creates the
        // folder if needed. The file is closed when the lambda ends, before the list touches the
        // folder.
        const auto leave = [](const QString &name, const QByteArray &text) {
            QVERIFY(QDir().mkpath(CMainIni::userDir(name)));
            QFile file(CMainIni::userDir(name) + QStringLiteral("/config.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        QVERIFY(addOperator("bob", QStringLiteral("pw")) > 0);
        leave(QStringLiteral("bob"), "bob's own");
        leave(QStringLiteral("operator"), "left behind");
        makeList();
        // Empties the notices gathered so far, so that the count of one below belongs to the
        // removal alone.
        takeNotices();
        QTest::mouseClick(cardOf("bob")->findChild<QToolButton *>("TabCloseButton"), Qt::LeftButton);
        QVERIFY(!storedUser("bob"));
        QVERIFY(!QFileInfo::exists(CMainIni::userDir(QStringLiteral("bob"))));
        const QStringList removed = takeNotices();
        QCOMPARE(removed.size(), 1);
        const QString aside = CMainIni::programDir() + QStringLiteral("/data/removed-users/");
        // Just the start of the notice is compared, as the name of the folder made for bob is not
        // known beforehand. For the same reason the folder is found by listing the directory,
        // where it must be the single entry.
        QVERIFY2(removed.first().startsWith(QStringLiteral("The data of the removed user \"bob\" were moved to %1")
                                                .arg(QDir::toNativeSeparators(aside))),
                 qPrintable(removed.first()));
        const QStringList kept = QDir(aside).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(kept.size(), 1);
        QFile keptFile(aside + kept.first() + QStringLiteral("/config.ini"));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), QByteArray("bob's own"));

        QVERIFY(addOperator("bob", QStringLiteral("pw")) > 0);
        QVERIFY(!QFileInfo::exists(CMainIni::userDir(QStringLiteral("bob")) + QStringLiteral("/config.ini")));

        // No user "operator" existed, just a folder of that name. The click must move that folder
        // aside before the new user can take over its settings.
        QTest::mouseClick(addButton(), Qt::LeftButton);
        QVERIFY(storedUser("operator"));
        QVERIFY(!QFileInfo::exists(CMainIni::userDir(QStringLiteral("operator")) + QStringLiteral("/config.ini")));
        const QStringList added = takeNotices();
        QCOMPARE(added.size(), 1);
        QVERIFY2(added.first().startsWith(QStringLiteral("Data left under the user name \"operator\" were moved to %1")
                                              .arg(QDir::toNativeSeparators(aside))),
                 qPrintable(added.first()));
        // One folder from bob and one from "operator"; the second move must not replace the first.
        QCOMPARE(QDir(aside).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    void unknownIdRemovesNothing()
    {
        QVERIFY(addOperator("keep") > 0);
        makeList();
        m_list->onUserRemoved(9999);
        QCOMPARE(m_list->userCount(), 2);
        QVERIFY(storedUser("keep"));
    }

    // Under the shipped style sheet the add button and the card's pictures
    // show something: the sheet's picture exists and the names match.
    void styledPageShowsItsButtons()
    {
        // The selectors are looked for first, so that a renamed object is reported by its name and
        // not just as a missing picture later.
        const QString sheet = CStyleManager::applicationStyleSheet();
        for (const char *name : {"#AddUserButton", "#RadiusFrame", "#UserButton", "#EditDeviceButton",
                                 "#ButtonUserTag", "#BoxDialog_CUserAuthorityDlg", "#MainWidget_UserManageWidget"})
            QVERIFY2(sheet.contains(QLatin1String(name)), name);
        qApp->setStyleSheet(sheet);
        makeList();
        // Counts the different colours in a widget's picture. A flat face with a plain frame gives
        // only a few, so more than three means that an image was drawn.
        auto colours = [](QWidget *w) {
            const QImage image = w->grab().toImage();
            QSet<QRgb> seen;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    seen.insert(image.pixel(x, y));
            return seen.size();
        };
        CUserInfoWidget *admin = cardOf("admin");
        QVERIFY(admin);
        const int addColours = colours(addButton());
        const int portraitColours = colours(admin->findChild<QToolButton *>("UserButton"));
        const int tagColours = colours(admin->findChild<QToolButton *>("ButtonUserTag"));
        // The sheet applies to the whole application. It is cleared before the three colour
        // checks, since a failing check returns at once and would leave the sheet set for the
        // tests that follow.
        qApp->setStyleSheet(QString());
        QVERIFY2(addColours > 3, qPrintable(QString::number(addColours)));
        QVERIFY2(portraitColours > 3, qPrintable(QString::number(portraitColours)));
        QVERIFY2(tagColours > 3, qPrintable(QString::number(tagColours)));
    }

    void mainWindowOpensThePageForTheAdministrator()
    {
        QVERIFY(addOperator("operator", QStringLiteral("pw"), 1) > 0);
        CZorvikMainWidget window(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        window.onSelectedFuction(Widget_UserManager);
        auto *page = qobject_cast<CUserManageWidget *>(window.currentPage());
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("MainWidget_UserManageWidget"));
        QCOMPARE(qobject_cast<QStackedLayout *>(page->layout())->count(), 1);
        CUserListWidget *list = page->userList();
        QCOMPARE(list->userCount(), 2);
        // The children come in the order they were added to their parent, so value(0) is expected
        // to be the administrator's card and value(1) the operator's.
        const auto cards = list->findChildren<CUserInfoWidget *>();
        QCOMPARE(cards.size(), 2);
        CUserInfoWidget *admin = cards.value(0);
        QCOMPARE(LocalText::readField(admin->userInfo().name), QStringLiteral("admin"));
        // The window is never shown in this test, so isVisible() would be false for everything.
        // isHidden() still tells whether a button was itself hidden. The administrator has no
        // close button, has a tag and cannot be renamed, while the operator can be removed.
        QVERIFY(admin->findChild<QToolButton *>("TabCloseButton")->isHidden());
        QVERIFY(!admin->findChild<QToolButton *>("ButtonUserTag")->isHidden());
        QVERIFY(!admin->findChild<QLineEdit *>("lineEditName")->isEnabled());
        QCOMPARE(LocalText::readField(cards.value(1)->userInfo().name), QStringLiteral("operator"));
        QVERIFY(!cards.value(1)->findChild<QToolButton *>("TabCloseButton")->isHidden());
        // The page lives on with the manager.
        QCOMPARE(CFuncWidgetManager::Instance()->getFuncWidget(Widget_UserManager), page);
    }
};

ZORVIK_TEST(tst_CUserListWidget)

} // namespace tst_cuserlistwidget_cpp
#include "tst_cuserlistwidget.moc"
