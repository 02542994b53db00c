/*
 * Renames a group and a device through the in-place editor of a live-view CDeviceTree and checks
 * what follows in three places: the message box text, the item in the shared model and the record
 * the library returns. The session, two groups and one recorder are made once and shared, so
 * init() puts the starting names back before it builds the tree that listens for edits. A rename
 * runs from context menu entry to line editor to Enter, and the editor's disappearance is the sign
 * that the queued commit has been handled. Library failures are provoked with forced results,
 * which cleanup() resets after each test.
 */
#include "testregistry.h"

#include "devicemodelfixture.h"

#include "core/localtext.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "shell/fancymessagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <cstring>

namespace tst_cdevicetreenames_cpp {

using namespace DeviceModelFixture;

namespace {
// Both names are what init() restores and what the refused rows expect to find again, so a test
// may not assume a name left by an earlier one.
constexpr const char *kGroupName = "Outdoor";
constexpr const char *kDeviceName = "Recorder";
const QString kCjk = QString::fromUtf8("\u95e8"); // two bytes in the local 8-bit code page

// Compares the exact text and looks at the menu's own entries, not inside submenus. Returns null
// when nothing matches.
QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The message box is a single shared object that keeps its last text. init() empties it, so an
// empty result here means that no message was set during the test.
QString notice()
{
    return FancyMessageBox::Instance()->text();
}

Kestrin_DeviceInfo readRecord(long id)
{
    Kestrin_DeviceInfo info;
    CGlobalLogic::Instance()->getDeviceInfo(id, &info);
    return info;
}

// The record with its name field blanked, to compare everything else.
QByteArray withoutName(Kestrin_DeviceInfo info)
{
    // The record was passed by value, so blanking it leaves the caller's copy intact. The whole
    // field is cleared, not just its first character, because the comparison covers the bytes
    // behind the terminator too.
    std::memset(info.name, 0, sizeof info.name);
    info.loginHandle = 0; // the connection may be renewed meanwhile
    return QByteArray(reinterpret_cast<const char *>(&info), int(sizeof info));
}
} // namespace

// Renaming groups and devices in place in the live view's tree.
class tst_CDeviceTreeNames : public QObject
{
    Q_OBJECT
    Session m_session;
    // The ids are set once in initTestCase() and stay valid for the whole run, while the tree is
    // rebuilt for each test and each data row.
    long m_group = 0;
    long m_other = 0;
    long m_recorder = 0;
    std::unique_ptr<CDeviceTree> m_tree;

    // Opens the editor through the menu entry and commits the text with Enter.
    void rename(QStandardItem *item, const QString &entry, const QString &text)
    {
        // The menu is held until the function returns, so the action stays alive while it is
        // triggered and the editor is used.
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(item->index()));
        QAction *action = actionNamed(menu.get(), entry);
        QVERIFY(action);
        action->trigger();
        // The editor is looked up directly after the trigger, so the menu entry has to open it
        // synchronously as a child of the viewport.
        QLineEdit *editor = m_tree->treeView()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(text);
        commit(editor);
    }
    // The delegate commits and closes the editor on Enter, queued.
    static void commit(QLineEdit *editor)
    {
        // QPointer turns null when the editor is destroyed. Waiting for that, rather than
        // returning after the key press, keeps callers from reading the notice and the record
        // before the queued commit has run.
        const QPointer<QLineEdit> guard(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!guard);
    }
    // The items are looked up in the shared model on each call and not through the tree, so both
    // helpers also work while m_tree is null, as in init().
    QStandardItem *groupItem() const { return models()->findGroupItem(ModelType_DeviceTreeNormal, m_group); }
    QStandardItem *deviceItem() const { return models()->findDeviceItem(ModelType_DeviceTreeNormal, m_recorder); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_group = CGlobalLogic::Instance()->addGroup(kGroupName);
        m_other = CGlobalLogic::Instance()->addGroup("Indoor");
        QVERIFY(m_group > 0 && m_other > 0);
        // The group items show up in the model some time after addGroup() returns, hence the wait.
        // init() uses the item pointers without a null check and relies on this setup having
        // finished.
        QTRY_VERIFY_WITH_TIMEOUT(models()->findGroupItem(ModelType_DeviceTreeNormal, m_other), kWaitMs);
        m_recorder = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, kRecorder, kPort, {}, "admin", "",
                                                         kDeviceName, 0, 0, 0, 0);
        QVERIFY(m_recorder > 0);
        // Let the connection and the first answers settle: they touch the item too.
        QTRY_VERIFY_WITH_TIMEOUT(deviceItem() && deviceItem()->data(CommandRole).toInt() == 1, kWaitMs);
        // The recorder has eight child rows once its channels are in. Starting earlier would let
        // late channel or status updates mix with the changes the tests make.
        QTRY_VERIFY_WITH_TIMEOUT(deviceItem()->rowCount() == 8, kWaitMs);
        QVERIFY(KestrinSim_WaitIdle(kWaitMs) >= 0);
        QCoreApplication::processEvents();
    }
    void cleanupTestCase()
    {
        // The tree goes first, so it no longer listens when the devices are removed and the
        // session stops.
        m_tree.reset();
        removeAllDevices();
        m_session.stop();
    }
    void init()
    {
        // Back to the starting names, before any tree listens.
        CGlobalLogic::Instance()->editGroupInfoByID(m_group, kGroupName);
        // The library and the item are restored separately because a test can leave them
        // different: the "trimmed" row ends with "Gate" in the record and "  Gate  " in the item.
        groupItem()->setText(kGroupName);
        // The current record is read first and just its name replaced, so that editDevice() gets
        // the other fields back as they were.
        Kestrin_DeviceInfo info = readRecord(m_recorder);
        LocalText::writeField(info.name, QString(kDeviceName));
        QVERIFY(CGlobalLogic::Instance()->editDevice(m_recorder, &info) >= 0);
        deviceItem()->setText(kDeviceName);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        // Cleared after the pending events have run, so a message caused by the restoring cannot
        // be taken for one from the test.
        FancyMessageBox::Instance()->setText({});
        m_tree = std::make_unique<CDeviceTree>(nullptr, DeviceTreeType_RealPlay);
        m_tree->resize(300, 600);
        m_tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tree.get()));
    }
    void cleanup()
    {
        m_tree.reset();
        // A test that fails early may leave its forced result unused. Resetting all four here
        // keeps it from reaching the next test.
        KestrinSim_ForceResult("EditGroup", 0, 0);
        KestrinSim_ForceResult("EditDevice", 0, 0);
        KestrinSim_ForceResult("GetDeviceInfo", 0, 0);
        KestrinSim_ForceResult("GetGroupInfo", 0, 0);
    }

    // The limit counts bytes in the local code page, not characters: 31 wide characters make 62
    // bytes and pass, 32 make 64 and are refused, just like 64 plain letters. Refused rows expect
    // the starting name back.
    void groupName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        const QString success("Group name edit success");
        const QString tooLong("Group Name length mast less than 64");
        QTest::newRow("plain") << "Parking" << "Parking" << success;
        QTest::newRow("63 characters") << QString(63, 'g') << QString(63, 'g') << success;
        QTest::newRow("64 characters") << QString(64, 'g') << kGroupName << tooLong;
        QTest::newRow("32 wide characters, 64 bytes") << kCjk.repeated(32) << kGroupName << tooLong;
        QTest::newRow("31 wide characters") << kCjk.repeated(31) << kCjk.repeated(31) << success;
        QTest::newRow("empty") << "" << kGroupName << "Group Name length can not be empty";
        QTest::newRow("apostrophe") << "Bob's" << kGroupName << "Group name can't contains American single quotes!";
        QTest::newRow("existing") << "Indoor" << kGroupName << "Group name is already exist";
        // The check for an existing name is case-sensitive, so "INDOOR" is accepted beside the
        // group "Indoor".
        QTest::newRow("existing in other case") << "INDOOR" << "INDOOR" << success;
    }
    void groupName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        rename(groupItem(), "Edit Group Name", typed);
        QCOMPARE(notice(), shown);
        QCOMPARE(groupItem()->text(), stored);
        // The tooltip has to agree with the text in the refused rows as well, not just after a
        // successful edit.
        QCOMPARE(groupItem()->toolTip(), stored);
        Kestrin_DeviceGroupInfo record{};
        CGlobalLogic::Instance()->getGroupInfo(m_group, &record);
        QCOMPARE(LocalText::readField(record.name), stored);
    }

    // Zero counts as a failure just like a negative code. In the last row reading the group back
    // fails too, and the old name must still return to the item.
    void groupNameRefusedByLibrary_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("recordUnreadable");
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("negative") << -2 << false;
        QTest::newRow("record unreadable too") << -2 << true;
    }
    void groupNameRefusedByLibrary()
    {
        QFETCH(int, code);
        QFETCH(bool, recordUnreadable);
        KestrinSim_ForceResult("EditGroup", code, 1);
        if (recordUnreadable)
            KestrinSim_ForceResult("GetGroupInfo", -6, 1);
        rename(groupItem(), "Edit Group Name", "Parking");
        QCOMPARE(notice(), QString("Group name edit failed"));
        QCOMPARE(groupItem()->text(), QString(kGroupName));
    }

    // The stored name and the item text are separate columns because the name is trimmed for the
    // library while the item keeps what was typed. " Recorder" trims to the present name, so no
    // message is expected, yet the item keeps its leading space.
    void deviceName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("itemText");
        QTest::addColumn<QString>("shown");
        const QString success("Device Name Eidt Success !");
        const QString tooLong("Device name Maximum character limit is 64");
        QTest::newRow("plain") << "Front Door" << "Front Door" << "Front Door" << success;
        QTest::newRow("trimmed") << "  Gate  " << "Gate" << "  Gate  " << success;
        QTest::newRow("63 bytes") << QString(63, 'd') << QString(63, 'd') << QString(63, 'd') << success;
        QTest::newRow("64 bytes") << QString(64, 'd') << kDeviceName << kDeviceName << tooLong;
        QTest::newRow("32 wide characters") << kCjk.repeated(32) << kDeviceName << kDeviceName << tooLong;
        // Three spaces trim to nothing, so this row takes the path for an empty name.
        QTest::newRow("blank") << "   " << kDeviceName << kDeviceName << "Device name is Empty!";
        QTest::newRow("vertical bar") << "a|b" << kDeviceName << kDeviceName
                                      << "Device name can't contains ?\\/*\"<>|'";
        QTest::newRow("question mark") << "who?" << kDeviceName << kDeviceName
                                       << "Device name can't contains ?\\/*\"<>|'";
        QTest::newRow("same after trimming") << " Recorder" << kDeviceName << " Recorder" << "";
    }
    void deviceName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, itemText);
        QFETCH(QString, shown);
        // Taken before the rename, so the last comparison can show that the edit left the other
        // fields alone.
        const Kestrin_DeviceInfo before = readRecord(m_recorder);
        rename(deviceItem(), "Edit Device Name", typed);
        QCOMPARE(notice(), shown);
        QCOMPARE(deviceItem()->text(), itemText);
        const Kestrin_DeviceInfo after = readRecord(m_recorder);
        QCOMPARE(LocalText::readField(after.name), stored);
        // Only the name changes in the library.
        QCOMPARE(withoutName(after), withoutName(before));
    }

    void deviceNameRefusedByLibrary_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        // The tree tells the two codes apart: -1 means the name is taken, 0 gives the general
        // error text.
        QTest::newRow("name taken") << -1 << "Device Name Is Exist !";
        QTest::newRow("zero") << 0 << "Unknow Error";
    }
    // Refused (0 being the library's "failed"): told, and the tree shows the
    // name the library keeps.
    void deviceNameRefusedByLibrary()
    {
        QFETCH(int, code);
        QFETCH(QString, shown);
        KestrinSim_ForceResult("EditDevice", code, 1);
        rename(deviceItem(), "Edit Device Name", "Front Door");
        QCOMPARE(notice(), shown);
        QCOMPARE(deviceItem()->text(), QString(kDeviceName));
        QCOMPARE(LocalText::readField(readRecord(m_recorder).name), QString(kDeviceName));
    }

    // Repeats the steps of rename() by hand, because the failure has to be forced between opening
    // the editor and committing it.
    void unreadableDeviceSendsNothing()
    {
        const Kestrin_DeviceInfo before = readRecord(m_recorder);
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(deviceItem()->index()));
        actionNamed(menu.get(), "Edit Device Name")->trigger();
        QLineEdit *editor = m_tree->treeView()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText("Front Door");
        // The record goes away while the editor is open.
        KestrinSim_ForceResult("GetDeviceInfo", -1, 1);
        commit(editor);
        QCOMPARE(notice(), QString("Read Device Info Error!"));
        QCOMPARE(deviceItem()->text(), QString(kDeviceName));
        // This read expects the real record again, so the forced -1 must have been used up by the
        // commit.
        const Kestrin_DeviceInfo after = readRecord(m_recorder);
        QCOMPARE(LocalText::readField(after.name), QString(kDeviceName));
        QCOMPARE(withoutName(after), withoutName(before));
    }

    void stateUpdateWhileEditingIsNotTheEdit()
    {
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(deviceItem()->index()));
        actionNamed(menu.get(), "Edit Device Name")->trigger();
        QLineEdit *editor = m_tree->treeView()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Adding 1 guarantees a different value; QStandardItem reports no change when the same
        // value is set again. The update reaches the tree as an item change while an edit is
        // pending, and must neither show a message nor use up that edit.
        deviceItem()->setData(deviceItem()->data(MyDataRolePlayStatus).toInt() + 1, MyDataRolePlayStatus);
        QCOMPARE(notice(), QString());
        editor->setText("Front Door");
        commit(editor);
        QCOMPARE(notice(), QString("Device Name Eidt Success !"));
        QCOMPARE(LocalText::readField(readRecord(m_recorder).name), QString("Front Door"));
    }

    // The tree is listening here, but no editor was opened. Texts set by other code must therefore
    // not be sent to the library or reported.
    void changesWithoutPendingEditPass()
    {
        deviceItem()->setText("Renamed elsewhere");
        groupItem()->setText("Also elsewhere");
        QCOMPARE(notice(), QString());
        QCOMPARE(LocalText::readField(readRecord(m_recorder).name), QString(kDeviceName));
    }

    void otherTreeTypesDoNotListen()
    {
        CDeviceTree tour(nullptr, DeviceTreeType_TourConfig);
        // With the live tree gone, the tour tree is the one left that could react. The text
        // contains "|", which the live tree refuses with a message, so a listener would give
        // itself away in the notice.
        m_tree.reset();
        deviceItem()->setText("x|y");
        QCOMPARE(notice(), QString());
    }
};

ZORVIK_TEST(tst_CDeviceTreeNames)

} // namespace tst_cdevicetreenames_cpp
#include "tst_cdevicetreenames.moc"
