/*
 * Drives the device manager page through its slots, row buttons and dialogs, and compares the
 * outcome with two tables, the searched and the added devices, and with what the simulated library
 * has stored. A typical test puts devices into the library, builds a page, runs a search where it
 * needs one, triggers an action and then reads the models, the last notice or the library's
 * records. The models, the logic singleton and the library's forced results are shared state
 * outside the page, so the setup and cleanup around each test matter. Dialogs are modal, so their
 * answers have to be arranged before the action that opens them.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "managerfixture.h"

#include "core/cfuncwidgetmanager.h"
#include "core/localtext.h"
#include "devices/csearchdevicethread.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "devices/manager/cgroupdialogs.h"
#include "devices/manager/cmodifydeviceip.h"
#include "devices/manager/cshowdimencode.h"
#include "shell/cloadingtableview.h"
#include "shell/cmyipaddredit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace tst_devicemanageractions_cpp {

using namespace ManagerFixture;
using DeviceModelFixture::model;
using Row = CDeviceManagerWidget::RowWidget;

// A rename the library is left to answer as it will.
constexpr int kAsIs = 1000;

// QtTest calls each private slot with init() before it and cleanup() after it, and does so again
// for each row of a _data slot. A renaming or addKinds row therefore gets its own start and stop
// of m_world and must add the devices it needs itself.
class tst_DeviceManagerActions : public QObject
{
    Q_OBJECT
    World m_world;

    static CLoadingTableView *addedTable(QWidget *page) { return child<CLoadingTableView>(page, "AddedDeviceTable"); }
    static QStandardItemModel *searched() { return model(ModelType_DeviceListSearched); }
    static QStandardItemModel *added() { return model(ModelType_DeviceListAdded); }
    // Rows move when others are removed, so tests keep the device id and look the row up again
    // each time. The result is -1 for an id that is not in the added table, which must not be
    // passed on to item().
    static int rowOf(long id)
    {
        const QStandardItem *item = DeviceModelFixture::models()->findDeviceItem(ModelType_DeviceListAdded, id);
        return item ? item->row() : -1;
    }
    // Asks the library side for the device and not the table, so a test can tell a stored change
    // from one that is merely displayed. Call it with the id of a stored device, since the result
    // of getDeviceInfo is not passed on.
    static Kestrin_DeviceInfo record(long id)
    {
        Kestrin_DeviceInfo info;
        CGlobalLogic::Instance()->getDeviceInfo(id, &info);
        return info;
    }
    static QString storedName(long id)
    {
        const Kestrin_DeviceInfo info = record(id);
        return LocalText::readField(info.name);
    }
    // A local-network search of the page, waited for to its end.
    static void search(CDeviceManagerWidget &page, int expectedRows)
    {
        KestrinSim_SetSearchWait(20);
        CSearchDeviceThread *thread = CFuncWidgetManager::Instance()->getSearchThread();
        // The spy has to exist before the search starts, or a quick end signal could be missed.
        QueuedSpy ended(CGlobalLogic::Instance(), &CGlobalLogic::searchDeviceEnded);
        page.onSearchDevice();
        QVERIFY(ended.wait(kWaitMs));
        // The end signal alone is not taken as proof that the table is filled or the thread has
        // stopped, so both are polled, each for up to kWaitMs. A failed check here returns from
        // this helper only; the calling test runs on, already marked as failed.
        QTRY_COMPARE_WITH_TIMEOUT(searched()->rowCount(), expectedRows, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!thread->isRunning(), kWaitMs);
    }
    // Compares the address role of the first column, not the visible text, and gives the first
    // match or -1. Look the row up before changing its address, because the old address no longer
    // finds it afterwards.
    static int searchedRowOf(const char *address)
    {
        for (int r = 0; r < searched()->rowCount(); ++r)
            if (searched()->item(r, 0)->data(MyDataRoleIP).toString() == QLatin1String(address))
                return r;
        return -1;
    }
    // Answers the group choice that `open` brings up: Save with the group at
    // `index`, or Cancel when index is -1.
    static bool answerChoice(int index, const std::function<void()> &open)
    {
        bool seen = false;
        // The timer is queued before open() runs because a modal dialog holds open() in its own
        // event loop, and the timer fires inside that loop. The return value is true only if a
        // CChoiceGroupdlg was the active modal widget at that moment, so callers also use it to
        // check that no dialog came up.
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<CChoiceGroupdlg *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            seen = true;
            if (index < 0) {
                buttonWithText(dlg, "Cancel")->click();
                return;
            }
            dlg->findChild<QComboBox *>()->setCurrentIndex(index);
            buttonWithText(dlg, "Save")->click();
        });
        open();
        return seen;
    }
    // Renames through the name cell's own editor, as a double click would.
    static void rename(CDeviceManagerWidget &page, long id, const QString &name)
    {
        CLoadingTableView *table = addedTable(&page);
        QAbstractItemDelegate *delegate = table->itemDelegateForColumn(AddedColumn_Name);
        const QModelIndex index = added()->index(rowOf(id), AddedColumn_Name);
        QStyleOptionViewItem option;
        QWidget *editor = delegate->createEditor(table->viewport(), option, index);
        QVERIFY(editor);
        // Loading the current name must come before setText, as it would otherwise overwrite the
        // new name.
        delegate->setEditorData(editor, index);
        qobject_cast<QLineEdit *>(editor)->setText(name);
        // No setModelData is called here: the rename depends on what reacts to closeEditor. The
        // editor is deleted only after the signal, since the receivers are handed its pointer and
        // may still read the text.
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        delete editor;
    }

private slots:
    void init()
    {
        QVERIFY(m_world.start());
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
    }
    // Runs after failed tests too, so an early return from a check doesn't leave the environment
    // variable or the search wait set for the next test. The widget manager is taken down while
    // the world is still running.
    void cleanup()
    {
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
        CFuncWidgetManager::Uninstance();
        KestrinSim_SetSearchWait(-1);
        m_world.stop();
    }

    void addWithoutCheckedRows()
    {
        CDeviceManagerWidget page;
        search(page, 3);
        // No row is checked after a search, so the page must stop with a notice before it asks for
        // a group.
        QVERIFY(!answerChoice(0, [&] { page.onAddSearchedDevice(); }));
        QCOMPARE(lastNotice(), QString("Please select one item in the above!"));
        QCOMPARE(added()->rowCount(), 0);
    }

    // Three checked rows, the second refused by the library.
    void addCheckedSearchedDevices()
    {
        // A device that is not on the network already holds the name the
        // second row will ask for.
        QVERIFY(DeviceModelFixture::addDevice(0, kBig) > 0);
        // The new group is the second entry of the choice, index 1 below; index 0 stands for group
        // id 0.
        const int yard = CGlobalLogic::Instance()->addGroup("Yard");
        CDeviceManagerWidget page;
        search(page, 3);
        QCOMPARE(CModelManager::m_nOnlineDevicesNum, 3);
        // Devices added by the fixture are named "dev" plus their address, so this gives row 1 a
        // name that is already taken.
        searched()->item(1, 1)->setText(QStringLiteral("dev %1").arg(kBig));
        // Remembered by address because the row number changes: once rows 0 and 2 have been added
        // and taken out, the refused row 1 is row 0.
        const QString refusedAddress = searched()->item(1, 0)->data(MyDataRoleIP).toString();
        for (int r = 0; r < 3; ++r)
            searched()->item(r, 0)->setCheckState(Qt::Checked);
        TestSeam::recordNotices(true);
        QVERIFY(answerChoice(1, [&] { page.onAddSearchedDevice(); }));
        QCOMPARE(searched()->rowCount(), 1);
        QCOMPARE(searched()->item(0, 0)->data(MyDataRoleIP).toString(), refusedAddress);
        QCOMPARE(searched()->item(0, 0)->checkState(), Qt::Checked);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Device Name Is Exist"});
        // The online count drops with each device that leaves the searched table: 3 found, 2
        // added, 1 left.
        QCOMPARE(CModelManager::m_nOnlineDevicesNum, 1);
        // The device stored beforehand plus the two accepted ones. The loop then checks that the
        // earlier device stayed in group 0 and only the new ones went to the chosen group.
        QCOMPARE(added()->rowCount(), 3);
        for (int r = 0; r < added()->rowCount(); ++r) {
            const long id = long(added()->item(r, 0)->data(NIDRole).toLongLong());
            const bool big = LocalText::readField(record(id).IP) == QLatin1String(kBig);
            QCOMPARE(record(id).lGroupID, big ? 0L : long(yard));
        }
    }

    void cancelledChoiceAddsNothing()
    {
        CDeviceManagerWidget page;
        search(page, 3);
        searched()->item(0, 0)->setCheckState(Qt::Checked);
        // Cancel must leave the check mark as well as the row, so the user can try again without
        // selecting anew.
        QVERIFY(answerChoice(-1, [&] { page.onAddSearchedDevice(); }));
        QCOMPARE(added()->rowCount(), 0);
        QCOMPARE(searched()->rowCount(), 3);
        QCOMPARE(searched()->item(0, 0)->checkState(), Qt::Checked);
    }

    // The expected text is the library's own account of the last add by address. For an IPv4
    // device the check box decides addType, 1 when off and 0 when on; an IPv6 address gives
    // addType=1 even with the box on.
    void addKinds_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("autoModify");
        QTest::addColumn<QString>("expected");
        QTest::newRow("IPv4, switch off")
            << QString(kCamera) << false << QString("address=%1;channels=1;deviceType=2;addType=1").arg(kCamera);
        QTest::newRow("IPv4, switch on")
            << QString(kCamera) << true << QString("address=%1;channels=1;deviceType=2;addType=0").arg(kCamera);
        QTest::newRow("IPv6, switch on") << "fe80::3" << true << "address=fe80::3;channels=1;deviceType=0;addType=1";
    }
    void addKinds()
    {
        QFETCH(QString, address);
        QFETCH(bool, autoModify);
        QFETCH(QString, expected);
        CDeviceManagerWidget page;
        child<QCheckBox>(&page, "checkBoxAutoModIP")->setChecked(autoModify);
        search(page, 3);
        // The IPv6 case borrows the kOnvif row and rewrites its address below, which is why its
        // expected deviceType differs from that of the kCamera cases.
        const int r = searchedRowOf(address == "fe80::3" ? kOnvif : kCamera);
        QVERIFY(r >= 0);
        // An IPv6 search lists the device under its IPv6 address.
        searched()->item(r, 0)->setData(address, MyDataRoleIP);
        searched()->item(r, 0)->setCheckState(Qt::Checked);
        QVERIFY(answerChoice(0, [&] { page.onAddSearchedDevice(); }));
        QCOMPARE(added()->rowCount(), 1);
        char args[256] = {};
        QVERIFY(KestrinSim_LastAddByAddress(args, sizeof args) > 0);
        QCOMPARE(QString::fromLatin1(args), expected);
    }

    void removeCheckedDevices()
    {
        const long recorder = DeviceModelFixture::addDevice(0, kRecorder);
        const long camera = DeviceModelFixture::addDevice(0, kCamera);
        const long havrin = DeviceModelFixture::addDevice(0, kHavrin, 8);
        CDeviceManagerWidget page;
        // Shows that row buttons can be found while a device is present, which gives meaning to
        // the later checks that those of the removed devices are gone.
        QVERIFY(page.rowButton(Row::RowEdit, camera));
        page.onRemoveDevice();
        QCOMPARE(lastNotice(), QString("Please select a device."));

        // The checked devices are the first and third added, with an unchecked one between them,
        // so the removal has to cope with rows shifting as it goes. The check marks survive the
        // "No" and are used again for the "Yes".
        added()->item(rowOf(recorder), 0)->setCheckState(Qt::Checked);
        added()->item(rowOf(havrin), 0)->setCheckState(Qt::Checked);
        TestSeam::queueQuestionAnswers({1}); // "No"
        page.onRemoveDevice();
        QCOMPARE(added()->rowCount(), 3);

        // Recording starts after the refused question, so the list must hold exactly one entry:
        // the second question, with no extra notice for a successful removal.
        TestSeam::recordNotices(true);
        TestSeam::queueQuestionAnswers({0}); // "Yes"
        page.onRemoveDevice();
        QCOMPARE(added()->rowCount(), 1);
        QCOMPARE(rowOf(camera), 0);
        QVERIFY(!page.rowButton(Row::RowEdit, recorder));
        QVERIFY(!page.rowButton(Row::RowEdit, havrin));
        QCOMPARE(TestSeam::recordedNotices(),
                 QStringList{"question: [Prompt] Are you sure to remove the devices?"});
    }

    // A removal that answers 0 leaves the device; the loop still ends and
    // visits every checked row once.
    void removalAnsweringZeroMovesOn()
    {
        const long recorder = DeviceModelFixture::addDevice(0, kRecorder);
        const long camera = DeviceModelFixture::addDevice(0, kCamera);
        CDeviceManagerWidget page;
        for (long id : {recorder, camera})
            added()->item(rowOf(id), 0)->setCheckState(Qt::Checked);
        // Three forced results for two checked rows leave one spare. A loop that started over
        // would use up the spare, and its next call would really remove a device, which the row
        // count would show.
        KestrinSim_ForceResult("RemoveDevice", 0, 3);
        TestSeam::queueQuestionAnswers({0});
        page.onRemoveDevice();
        // Withdraws the unused forced result so that it can't affect a later call.
        KestrinSim_ForceResult("RemoveDevice", 0, 0);
        QCOMPARE(added()->rowCount(), 2);
        QVERIFY(rowOf(recorder) >= 0);
        QVERIFY(rowOf(camera) >= 0);
    }

    void refusedRemovalIsWorded()
    {
        const long recorder = DeviceModelFixture::addDevice(0, kRecorder);
        CDeviceManagerWidget page;
        added()->item(rowOf(recorder), 0)->setCheckState(Qt::Checked);
        KestrinSim_ForceResult("RemoveDevice", -3, 1);
        TestSeam::queueQuestionAnswers({0});
        page.onRemoveDevice();
        QCOMPARE(lastNotice(), QString("remove device failed, please try again"));
        // The refused device keeps its row, and the user sees a general sentence instead of the
        // code -3.
        QCOMPARE(rowOf(recorder), 0);
    }

    void renaming_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("forced"); // the library's result, or kAsIs
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("stored");
        // The name renaming() gives its second device by adding kCamera, so the library has a real
        // clash to report.
        const QString other = QStringLiteral("dev %1").arg(kCamera);
        QTest::newRow("trailing apostrophe") << "Gate'" << kAsIs << "Device name can't contains ?\\/*\"<>|'" << false;
        QTest::newRow("vertical bar") << "Ga|te" << kAsIs << "Device name can't contains ?\\/*\"<>|'" << false;
        QTest::newRow("empty") << "" << kAsIs << "Device name can't be Empty" << false;
        QTest::newRow("64 bytes") << QString(64, 'g') << kAsIs << "Device name Maximum character limit is 64" << false;
        // The limit counts encoded bytes, not characters. These 32 characters are refused because
        // each takes at least two bytes, which makes 64 or more; 63 one-byte letters are the
        // longest name accepted here.
        QTest::newRow("32 wide characters") << QString(32, QChar(0x4E2D)) << kAsIs
                                            << "Device name Maximum character limit is 64" << false;
        QTest::newRow("63 bytes") << QString(63, 'g') << kAsIs << "" << true;
        QTest::newRow("another device's name") << other << kAsIs << "Device Name Is Exist" << false;
        QTest::newRow("refused -1") << "Gate" << -1 << "Device Name Is Exist" << false;
        QTest::newRow("refused -2") << "Gate" << -2 << "Device Not Exist" << false;
        QTest::newRow("refused -4") << "Gate" << -4 << "Timeout" << false;
        // The codes -1 and -12 lead to the same wording.
        QTest::newRow("refused -12") << "Gate" << -12 << "Device Name Is Exist" << false;
        // 0 is the library's "failed": nothing stored, the table keeps the
        // old name.
        QTest::newRow("refused 0") << "Gate" << 0 << "Unknow Error" << false;
        QTest::newRow("new name") << "Gate" << kAsIs << "" << true;
    }
    void renaming()
    {
        QFETCH(QString, name);
        QFETCH(int, forced);
        QFETCH(QString, notice);
        QFETCH(bool, stored);
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        // Its name is the one used by the "another device's name" row.
        DeviceModelFixture::addDevice(0, kCamera);
        const QString old = storedName(id);
        CDeviceManagerWidget page;
        if (forced != kAsIs)
            KestrinSim_ForceResult("EditDevice", forced, 1);
        TestSeam::recordNotices(true);
        rename(page, id, name);
        // Clears a forced result that was not used up, for instance if the page had turned the
        // name down before calling the library.
        KestrinSim_ForceResult("EditDevice", 0, 0);
        QCOMPARE(lastNotice(), notice);
        QCOMPARE(storedName(id), stored ? name : old);
        if (!stored) {
            // A refused name must be undone in both places that hold it, the name cell and the
            // name role of the first column. The alignment check makes sure that the restored cell
            // also keeps its centred layout.
            const QStandardItem *cell = added()->item(rowOf(id), AddedColumn_Name);
            QCOMPARE(cell->text(), old);
            QCOMPARE(added()->item(rowOf(id), 0)->data(MyDataRoleName).toString(), old);
            QCOMPARE(cell->textAlignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        }
    }

    // The same name sends nothing: a refusal waiting in the library stays unused.
    void sameNameSendsNothing()
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CDeviceManagerWidget page;
        KestrinSim_ForceResult("EditDevice", -2, 1);
        rename(page, id, storedName(id));
        QCOMPARE(lastNotice(), QString());
        // The forced refusal was still waiting, so a name that really differs now meets it.
        // Without this second step, the silence above could also mean that the refusal had never
        // been set up.
        rename(page, id, "Gate");
        QCOMPARE(lastNotice(), QString("Device Not Exist"));
    }

    void typedAddressUpdatesTheRow()
    {
        CDeviceManagerWidget page;
        search(page, 3);
        const int r = searchedRowOf(kCamera);
        page.onIPSaved(r, "10.2.0.77", 34570, "255.255.0.0", "10.2.0.254");
        QCOMPARE(searched()->item(r, 1)->text(), QString("10.2.0.77"));
        const QStandardItem *cell = searched()->item(r, 3);
        QCOMPARE(cell->text(), QString("10.2.0.77:34570"));
        QCOMPARE(cell->data(MyDataRoleIP).toString(), QString("10.2.0.77"));
        QCOMPARE(cell->data(MyDataRolePort).toInt(), 34570);
        QCOMPARE(cell->data(MyDataRoleSubmask).toString(), QString("255.255.0.0"));
        QCOMPARE(cell->data(MyDataRoleGateway).toString(), QString("10.2.0.254"));
        QCOMPARE(searched()->item(r, 0)->data(MyDataRoleIP).toString(), QString("10.2.0.77"));
        QCOMPARE(searched()->item(r, 0)->data(MyDataRolePort).toInt(), 34570);
        // A name of its own is kept.
        searched()->item(r, 1)->setText("Porch");
        page.onIPSaved(r, "10.2.0.78", 34570, "255.255.0.0", "10.2.0.254");
        QCOMPARE(searched()->item(r, 1)->text(), QString("Porch"));
        page.onIPSaved(-1, "10.2.0.79", 1, "", ""); // nothing
        // Row 99 lies past the three found rows, as -1 lies before them. Neither call may touch an
        // existing row, so the address is still the one from the last valid save.
        page.onIPSaved(99, "10.2.0.79", 1, "", "");
        QCOMPARE(searched()->item(r, 0)->data(MyDataRoleIP).toString(), QString("10.2.0.78"));
    }

    void addressButtonRefusals_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("vendor");
        QTest::addColumn<QString>("notice");
        QTest::newRow("vendor 1 with a MAC address") << QString(kOnvif) << 1 << "This device isn't support Modify IP!";
        QTest::newRow("never connected, no MAC") << "10.2.0.99" << 0
                                                 << "Manually add device isn't support Modify IP!";
        // No search runs in this test, so even a device with a connection behind it has no search
        // record to work from.
        QTest::newRow("not in the last search") << QString(kRecorder) << 0 << "No information is available on the LAN";
    }
    void addressButtonRefusals()
    {
        QFETCH(QString, address);
        QFETCH(int, vendor);
        QFETCH(QString, notice);
        const QByteArray a = address.toLatin1();
        const long id = DeviceModelFixture::addDevice(0, a.constData(), vendor, 0, 0, "", address != "10.2.0.99");
        QVERIFY(id > 0);
        CDeviceManagerWidget page;
        // The slot is called directly, and inspectModal must report that no dialog appeared; the
        // notice then tells which of the three refusals applied.
        QVERIFY(!inspectModal<CModifyDeviceIP>([&] { page.onModifyIP(int(id)); }, [](CModifyDeviceIP *) {}));
        QCOMPARE(lastNotice(), notice);
    }

    void addressButtonOpensTheDialog()
    {
        // Found by a search before it was added: the search record is there.
        KestrinSim_SetSearchWait(20);
        CGlobalLogic::Instance()->searchDevices(1000, true, SearchDeviceType_IPV4);
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CDeviceManagerWidget page;
        QString shownAddress;
        QVERIFY(inspectModal<CModifyDeviceIP>([&] { QVERIFY(clickRowButton(page, Row::RowModifyIp, id)); },
                                             [&](CModifyDeviceIP *dlg) {
                                                 // Copied out while the dialog is open, since its
                                                 // widgets can't be relied on after the modal call
                                                 // returns.
                                                 shownAddress = dlg->findChild<CMyIpAddrEdit *>("lineEditIPAddress")
                                                                    ->text();
                                             }));
        QCOMPARE(shownAddress, QString(kRecorder));
    }

    void qrButton()
    {
        const long recorder = DeviceModelFixture::addDevice(0, kRecorder);
        const long away = DeviceModelFixture::addDevice(0, "10.2.0.99", 0, 0, 0, "", false);
        CDeviceManagerWidget page;
        QString serial;
        QVERIFY(inspectModal<CShowDimenCode>([&] { QVERIFY(clickRowButton(page, Row::RowDimenCode, recorder)); },
                                            [&](CShowDimenCode *dlg) {
                                                serial = dlg->findChild<QLineEdit *>("labelSnQRCodeText")->text();
                                            }));
        QCOMPARE(serial, QString("RECSN0000001"));
        // No cloud serial: nothing opens, nothing is said.
        QVERIFY(!inspectModal<CShowDimenCode>([&] { page.onShowDimenCode(int(away)); }, [](CShowDimenCode *) {}));
        QCOMPARE(lastNotice(), QString());
    }

    void refreshAsksForTheSummary()
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CDeviceManagerWidget page;
        // The record button starts disabled and is enabled only once the refresh has brought in
        // its answer. That happens after the click returns, so the flag is polled.
        QVERIFY(!page.rowButton(Row::RowRecord, id)->enabled);
        QVERIFY(clickRowButton(page, Row::RowRefresh, id));
        QTRY_VERIFY_WITH_TIMEOUT(page.rowButton(Row::RowRecord, id)->enabled, kWaitMs);
    }

    void addGroupButtonOpensANewDialog()
    {
        CDeviceManagerWidget page;
        QString title;
        QVERIFY(inspectModal<CAddGroupDlg>([&] { buttonWithText(&page, "Add Group")->click(); },
                                          [&](CAddGroupDlg *dlg) {
                                              title = dlg->windowTitle();
                                              // The dialog is expected to have no parent, and this
                                              // can be checked only while it is open. A failure
                                              // here leaves just the callback, but the test is
                                              // still marked as failed.
                                              QVERIFY(!dlg->parentWidget());
                                          }));
        QCOMPARE(title, QString("Add Group"));
    }
};

ZORVIK_TEST(tst_DeviceManagerActions)

} // namespace tst_devicemanageractions_cpp
#include "tst_devicemanageractions.moc"
