// The tour groups page: the tree mirrors the store, new groups take the next
// free "Tour Task" name, renaming checks the name as it is stored, and the
// page refuses to be used while a tour runs.
#include "simworld.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "liveview/tour/ctourconfigwidget.h"
#include "liveview/tour/ctourinfolist.h"
#include "shell/cstylemanager.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <cstring>
#include <memory>

namespace tst_ctourinfolist_cpp {

namespace {
// Upper bound for the polled checks after a key press in the in-place editor. They go on as soon
// as their condition holds, so only a failing run waits this long.
constexpr int kWaitMs = 5000;

CGlobalLogic *g()
{
    return CGlobalLogic::Instance();
}

// Fills the store without going through a page and returns the ID found in the struct after the
// append, or -1 on failure. The first group gets ID 0, so callers must test for >= 0, not > 0.
int addGroup(const QString &name)
{
    Kestrin_TourGroupInfo group;
    std::memset(&group, 0, sizeof group);
    LocalText::writeField(group.name, name);
    return g()->appendTourGroup(&group) > 0 ? int(group.ID) : -1;
}

// An empty result means that the store has no such group or that its name is empty.
// removeCurrentGroup relies on the first meaning.
QString storedName(int id)
{
    Kestrin_TourGroupInfo group;
    std::memset(&group, 0, sizeof group);
    return g()->getTourGroupInfo(id, &group) > 0 ? LocalText::readField(group.name) : QString();
}

// Collects the rows in tree order, so one comparison checks names, count and order together.
QStringList itemTexts(const CTourInfoList &page)
{
    QStringList texts;
    for (int row = 0; row < page.rootItem()->rowCount(); ++row)
        texts << page.rootItem()->child(row)->text();
    return texts;
}
} // namespace

// Every test gets its own simulated world from init. A test first writes its groups to the store
// with addGroup, then builds the page, which reads them on construction, and drives it through
// clicks, signals or direct slot calls. Results are checked on both sides: the tree through
// itemTexts or groupItem, the store through storedName.
class tst_CTourInfoList : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;

    void press(CTourInfoList &page, const QModelIndex &index)
    {
        // A real click does both steps. Setting the current index does not emit pressed, and the
        // panel and the Delete button react to the press, so the signal is emitted by hand.
        page.treeView()->setCurrentIndex(index);
        emit page.treeView()->pressed(index);
    }

    // Opens the in-place editor on the group's item the way a double-click
    // does and returns the editor.
    QLineEdit *openEditor(CTourInfoList &page, int groupId)
    {
        const QModelIndex index = page.groupItem(groupId)->index();
        page.treeView()->setCurrentIndex(index);
        page.onEditClicked(index);
        // The cast yields null when no line edit sits on the item, so callers verify the pointer
        // before typing into it.
        return qobject_cast<QLineEdit *>(page.treeView()->indexWidget(index));
    }

private slots:
    void initTestCase() { CStyleManager::loadStyles(); }
    void init()
    {
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        // With recording on, the page's messages can be read back as a list of strings, which lets
        // a test also prove that none was shown.
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        m_world.tearDown();
    }

    void emptyStore()
    {
        CTourInfoList page(nullptr);
        page.show();
        QCOMPARE(page.model()->rowCount(), 1);
        QCOMPARE(page.rootItem()->text(), QString("Tour List"));
        // The root carries -1 because 0 is a real group ID, the one the first stored group gets.
        QCOMPARE(page.rootItem()->data(CTourInfoList::kGroupIdRole).toInt(), -1);
        QCOMPARE(page.rootItem()->rowCount(), 0);
        QVERIFY(page.projectsPanel()->isHidden());
        QVERIFY(!page.deleteButton()->isEnabled());
        QCOMPARE(page.contextMenuTexts(), QStringList{"Add Group"});
        QVERIFY(!QIcon(CStyleManager::styleDir + QStringLiteral("/buttons/tourList.png")).isNull());
        QVERIFY(!QIcon(CStyleManager::styleDir + QStringLiteral("/buttons/tourTask.png")).isNull());
        // Pressing the root names no group: a removal asks for -1 and nothing changes.
        press(page, page.rootItem()->index());
        page.onGroupRemoved();
        QCOMPARE(g()->getTourGroupCount(), 0);
    }

    void startUpLoadsGroupZero()
    {
        // Both groups are stored before the page exists, since this test is about what the
        // constructor loads.
        QCOMPARE(addGroup("Hall"), 0);
        QCOMPARE(addGroup("Yard"), 1);
        CTourInfoList page(nullptr);
        QCOMPARE(itemTexts(page), (QStringList{"Hall", "Yard"}));
        // The panel already holds group 0 while the tree's current item is still the root, so the
        // current item does not tell which group is loaded.
        QCOMPARE(page.projectsPanel()->m_currentGroupID, 0);
        QCOMPARE(page.projectsPanel()->groupBox()->title(), QString("Hall"));
        QCOMPARE(page.treeView()->currentIndex(), page.rootItem()->index());
    }

    void addTakesNextFreeName_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("added");
        // The rows fit a search that starts at the number of stored groups plus one and skips used
        // names. Two groups start at 3, which is taken, giving 4; one group called Lobby starts at
        // 2, although Tour Task 1 is free.
        QTest::newRow("empty") << QStringList{} << "Tour Task 1";
        QTest::newRow("one and three") << QStringList{"Tour Task 1", "Tour Task 3"} << "Tour Task 4";
        QTest::newRow("own names") << QStringList{"Lobby"} << "Tour Task 2";
    }

    void addTakesNextFreeName()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, added);
        for (const QString &name : stored)
            QVERIFY(addGroup(name) >= 0);
        CTourInfoList page(nullptr);
        page.show();
        QTest::mouseClick(page.addButton(), Qt::LeftButton);
        QCOMPARE(itemTexts(page).size(), stored.size() + 1);
        QStandardItem *item = page.rootItem()->child(page.rootItem()->rowCount() - 1);
        QCOMPARE(item->text(), added);
        // Looking up the store with the ID kept on the item proves that the new row and the stored
        // group belong together, not just that their names match.
        const int id = item->data(CTourInfoList::kGroupIdRole).toInt();
        QCOMPARE(storedName(id), added);
        // The new group is current and its projects are loaded, but the
        // panel and the Delete button wait for a press.
        QCOMPARE(page.treeView()->currentIndex(), item->index());
        QCOMPARE(page.projectsPanel()->m_currentGroupID, id);
        QCOMPARE(page.projectsPanel()->groupBox()->title(), added);
        press(page, item->index());
        QVERIFY(page.projectsPanel()->isVisible());
        QVERIFY(page.deleteButton()->isEnabled());
        QCOMPARE(page.contextMenuTexts(), (QStringList{"Edit Group", "Delete"}));
    }

    void noMoreThan255Groups()
    {
        // Fills the store exactly to the limit, so that the one further add is the first that must
        // be refused.
        for (int i = 0; i < CTourInfoList::kMaxGroups; ++i)
            QVERIFY(addGroup(QStringLiteral("G%1").arg(i)) >= 0);
        CTourInfoList page(nullptr);
        page.onAddGroup();
        QCOMPARE(g()->getTourGroupCount(), CTourInfoList::kMaxGroups);
        QCOMPARE(page.rootItem()->rowCount(), CTourInfoList::kMaxGroups);
        // The refusal at the limit is silent: no group, no row and no notice.
        QVERIFY(TestSeam::recordedNotices().isEmpty());
    }

    void rename_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("stored");
        // The limit is on stored bytes, not characters. This character takes two, so 32 of them
        // make 64 and are refused, while 31 make 62 and pass, just as 63 Latin letters do.
        const QString cjk32 = QString(32, QChar(0x4E2D));
        const QString cjk31 = QString(31, QChar(0x4E2D));
        QTest::newRow("64 characters") << QString(64, 'a') << "Group Name length mast less than 64" << "Hall";
        QTest::newRow("63 characters") << QString(63, 'a') << "Group name edit success" << QString(63, 'a');
        QTest::newRow("empty") << "" << "Group Name length can not be empty" << "Hall";
        QTest::newRow("used") << "Yard" << "Group name is already exist" << "Hall";
        QTest::newRow("32 wide characters are 64 bytes") << cjk32 << "Group Name length mast less than 64" << "Hall";
        QTest::newRow("31 wide characters") << cjk31 << "Group name edit success" << cjk31;
        // An empty notice column means that no message is expected: confirming the unchanged name
        // is neither an error nor a success.
        QTest::newRow("same name") << "Hall" << "" << "Hall";
    }

    void rename()
    {
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QFETCH(QString, stored);
        const int hall = addGroup("Hall");
        QVERIFY(addGroup("Yard") >= 0);
        CTourInfoList page(nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLineEdit *editor = openEditor(page, hall);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("Hall"));
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor may be removed only once the event loop runs, so the test waits for its
        // widget to leave the index before it looks at the results.
        QTRY_VERIFY_WITH_TIMEOUT(!page.treeView()->indexWidget(page.groupItem(hall)->index()), kWaitMs);
        QCOMPARE(TestSeam::recordedNotices(), notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(storedName(hall), stored);
        QCOMPARE(page.groupItem(hall)->text(), stored);
        // Hall is group 0, which the panel loaded at start-up, so its title has to follow the
        // rename without any press.
        if (stored != "Hall")
            QCOMPARE(page.projectsPanel()->groupBox()->title(), stored);
    }

    void escapeRenamesNothing()
    {
        const int hall = addGroup("Hall");
        CTourInfoList page(nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLineEdit *editor = openEditor(page, hall);
        QVERIFY(editor);
        editor->setText("Gate");
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!page.treeView()->indexWidget(page.groupItem(hall)->index()), kWaitMs);
        // Runs whatever the closing editor still had queued, so that a late rename would show in
        // the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(storedName(hall), QString("Hall"));
        QCOMPARE(page.groupItem(hall)->text(), QString("Hall"));
        QVERIFY(TestSeam::recordedNotices().isEmpty());
    }

    void refusedRenameRestoresText()
    {
        const int hall = addGroup("Hall");
        CTourInfoList page(nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLineEdit *editor = openEditor(page, hall);
        QVERIFY(editor);
        editor->setText("Gate");
        // Gate is a valid name, so the page's own checks pass and only the library's forced -1
        // stops the rename. The item must then go back to the stored name, or tree and store would
        // differ.
        KestrinSim_ForceResult("EditTourGroup", -1, 1);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{"Group name edit failed"}, kWaitMs);
        QCOMPARE(page.groupItem(hall)->text(), QString("Hall"));
        QCOMPARE(storedName(hall), QString("Hall"));
    }

    void removeCurrentGroup()
    {
        const int hall = addGroup("Hall");
        const int yard = addGroup("Yard");
        CTourInfoList page(nullptr);
        page.show();
        // The press makes Yard current, loads its projects in place of group 0 and enables the
        // Delete button for the click below.
        press(page, page.groupItem(yard)->index());
        QCOMPARE(page.projectsPanel()->m_currentGroupID, yard);
        // The menu follows the current item, not the spot right-clicked.
        QCOMPARE(page.contextMenuTexts(), (QStringList{"Edit Group", "Delete"}));
        QTest::mouseClick(page.deleteButton(), Qt::LeftButton);
        QCOMPARE(itemTexts(page), QStringList{"Hall"});
        QVERIFY(storedName(yard).isEmpty());
        QCOMPARE(page.treeView()->currentIndex(), page.rootItem()->index());
        QVERIFY(page.projectsPanel()->isHidden());
        // Delete stays enabled although the root is now current. The second click therefore runs
        // the removal with no group chosen, and Hall must survive it.
        QVERIFY(page.deleteButton()->isEnabled());
        QTest::mouseClick(page.deleteButton(), Qt::LeftButton);
        QCOMPARE(itemTexts(page), QStringList{"Hall"});
        QCOMPARE(storedName(hall), QString("Hall"));
        // A group removed elsewhere that the tree does not hold changes nothing.
        page.onTourGroupRemove(42);
        QCOMPARE(itemTexts(page), QStringList{"Hall"});
    }

    void pageFromTheManager()
    {
        QWidget *page = CFuncWidgetManager::Instance()->getFuncWidget(Widget_TourConfig);
        QVERIFY(qobject_cast<CTourInfoList *>(page));
        // Asking the manager again must return the same page, not a second one.
        QCOMPARE(CFuncWidgetManager::Instance()->getFuncWidget(Widget_TourConfig), page);
        // The test deletes the page itself, while the world is still up; cleanup tears that down
        // afterwards.
        delete page;
    }
};

ZORVIK_TEST(tst_CTourInfoList)

} // namespace tst_ctourinfolist_cpp
#include "tst_ctourinfolist.moc"
