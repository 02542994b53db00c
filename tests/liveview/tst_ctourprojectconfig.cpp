// The tour project editor: a new project's defaults, binding channels and
// views to panes, the stay time against the bound panes, the name checks and
// a store the library refuses; and the whole way from the tour page to a
// running tour.
#include "queuedspy.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "devices/cdevicetreewidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/tour/ctourconfigwidget.h"
#include "liveview/tour/ctourinfolist.h"
#include "liveview/tour/ctourprojectconfig.h"
#include "liveview/videownd/cvideownd.h"
#include "shell/cstylemanager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <cstring>

namespace tst_ctourprojectconfig_cpp {

namespace {
// Upper bound for answers that arrive through the event loop, such as a device connecting or a
// preview starting. A passing run goes on as soon as the answer is there.
constexpr int kWaitMs = 10000;

CGlobalLogic *g()
{
    return CGlobalLogic::Instance();
}

// Returns the ID found in the struct after the append, or -1 on failure; 0 is a valid ID.
int addGroup(const char *name)
{
    Kestrin_TourGroupInfo group;
    std::memset(&group, 0, sizeof group);
    LocalText::writeField(group.name, QString::fromUtf8(name));
    return g()->appendTourGroup(&group) > 0 ? int(group.ID) : -1;
}

// Adds a catalogue device under the name given and waits for its connect answer.
long addNamedDevice(const char *address, const char *password, const char *name)
{
    // The spy must exist before addDevice is called, or an answer that comes during the call would
    // be missed.
    QueuedSpy connected(g(), &CGlobalLogic::deviceConnected);
    const int id = g()->addDevice(0, DeviceLoginType_Addr, QString::fromLatin1(address), ZorvikTest::SimWorld::kPort,
                                  {}, QStringLiteral("admin"), QString::fromLatin1(password), QString::fromUtf8(name),
                                  0, 0, 0, 0);
    // Waits only for an accepted device whose answer has not come yet. The result of the wait is
    // not checked, so a device that never connects still returns its ID, after the full timeout.
    if (id > 0 && connected.isEmpty())
        connected.wait(kWaitMs);
    return id;
}

int scaled(int px)
{
    // Multiplies as float and cuts off the fraction: at a scale of 1.25, 800 becomes 1000 and 480
    // becomes 600. The size checks compare exact pixels, so rounding here instead could put them
    // off by one.
    return int(float(px) * CMainIni::GetGuiScale());
}

void clickSplit(CTourProjectConfig &editor, int mode)
{
    // The button IDs in the group are the pane counts themselves, so mode 16 finds the button for
    // sixteen panes. A failed QVERIFY leaves only this helper; the calling test carries on.
    QAbstractButton *b = editor.toolPanel()->splitButtons()->button(mode);
    QVERIFY(b);
    b->click();
}
} // namespace

// init gives every test a fresh world with two connected devices and one empty group. The tests
// drive the editor as its surroundings would: realPlay from the device tree binds a channel to the
// active pane, a split button changes the layout, and saving hands the project to the store and
// emits projectEdited. Checks compare what the panes show, what project() holds and what the store
// returns, since a change can reach one without the others.
class tst_CTourProjectConfig : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    long m_nvr = 0;
    long m_camera = 0;
    // Starts at -1 rather than 0 because 0 is a valid group ID.
    int m_group = -1;

private slots:
    void initTestCase() { CStyleManager::loadStyles(); }
    void init()
    {
        // The world has to be up with its catalogue before the devices below can be added and
        // connect.
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::TestCatalogue));
        TestSeam::recordNotices(true);
        m_nvr = addNamedDevice("10.0.0.10", "secret", "Test NVR");
        QVERIFY(m_nvr > 0);
        m_camera = addNamedDevice("10.0.0.20", "", "Test IPC");
        QVERIFY(m_camera > 0);
        m_group = addGroup("Hall");
        QVERIFY(m_group >= 0);
        // The stay times expected in the tests are built on these five seconds per pane: 4 panes
        // give 20, 9 give 45. If this default changes, those numbers change too.
        QCOMPARE(CTourProjectConfig::oneWindowTourTime(), 5);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        m_world.tearDown();
    }

    void newProjectDefaults()
    {
        CTourProjectConfig editor(nullptr, m_group);
        QCOMPARE(editor.objectName(), QString("BoxDialog_CTourProjectConfig"));
        QCOMPARE(editor.windowTitle(), QString("Tour Config"));
        // Minimum and maximum are equal, which fixes the dialog's size.
        QCOMPARE(editor.minimumSize(), QSize(scaled(800), scaled(480)));
        QCOMPARE(editor.maximumSize(), QSize(scaled(800), scaled(480)));
        QCOMPARE(editor.stayTimeEdit()->text(), QString("20"));
        QCOMPARE(editor.toolPanel()->splitButtons()->buttons().size(), 8);
        QVERIFY(!editor.toolPanel()->splitButtons()->button(25));
        QVERIFY(!editor.toolPanel()->functionButtons());
        // The stored names deliberately do not look like the default one. The editor must still
        // offer Project 3, so the number comes from the count of two plus one and not from the
        // names.
        for (int i = 0; i < 2; ++i) {
            tagKestrin_ProjectInfo p;
            std::memset(&p, 0, sizeof p);
            p.nGroupID = m_group;
            p.nWindowMode = 4;
            LocalText::writeField(p.name, QStringLiteral("Old %1").arg(i));
            QCOMPARE(g()->appendTourProject(&p), 1);
        }
        // An index of -1 asks for a new project; a stored project's ID would load that one
        // instead.
        editor.initProject(-1, m_group);
        QCOMPARE(editor.nameEdit()->text(), QString("Project 3"));
        QCOMPARE(editor.stayTimeEdit()->text(), QString("20"));
        QCOMPARE(editor.videoWnd()->GetWndCount(0), 4);
        // Goes over all the panes the editor can hold, not just the four shown, so that no hidden
        // pane starts out bound.
        for (int i = 0; i < CTourProjectConfig::kPanes; ++i)
            QCOMPARE(editor.paneText(i), QString("Unbinding Channel"));
    }

    void bindingChannels()
    {
        CTourProjectConfig editor(nullptr, m_group);
        editor.initProject(-1, m_group);
        editor.show();
        // The device tree reports an opened channel; it binds the active pane.
        emit editor.treeWidget()->realPlay(m_nvr, 0, 0, 0);
        QCOMPARE(editor.paneText(0), QString("Test NVR - 1 - Main Stream"));
        // Binding moves the active pane on by one, so successive channels fill successive panes
        // without a click between them.
        QCOMPARE(editor.videoWnd()->currentIndex(), 1);
        // The same channel in another stream elsewhere is refused.
        emit editor.treeWidget()->realPlay(m_nvr, 0, 1, 0);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Channel has been binded!"});
        QCOMPARE(editor.paneText(1), QString("Unbinding Channel"));
        // The pane's text and the project entry are checked separately: a refused channel must
        // leave no trace in the data that would be saved.
        QVERIFY(!editor.project().videoList[1].bValid);
        // On its own pane it replaces the binding.
        editor.videoWnd()->SetActiveWnd(0);
        emit editor.treeWidget()->realPlay(m_nvr, 0, 1, 0);
        QCOMPARE(editor.paneText(0), QString("Test NVR - 1 - Sub Stream"));
        QCOMPARE(editor.project().videoList[0].nStream, 1);
        // A camera shows its name only.
        emit editor.treeWidget()->realPlay(m_camera, 0, 0, 0);
        // Pane 1 is filled because rebinding pane 0 moved the active pane on again.
        QCOMPARE(editor.paneText(1), QString("Test IPC - Main Stream"));
        // A device the library does not know binds nothing, silently.
        emit editor.treeWidget()->realPlay(m_camera + 100, 0, 0, 0);
        QCOMPARE(editor.paneText(2), QString("Unbinding Channel"));
        // The list still holds the earlier refusal, so a size of one shows that the unknown device
        // added no notice.
        QCOMPARE(TestSeam::recordedNotices().size(), 1);
        // The pane's close button unbinds it.
        emit editor.videoWnd()->wndBtnClicked(editor.videoWnd()->HandleFromeIndex(1), Btn_Stop_EX);
        QCOMPARE(editor.paneText(1), QString("Unbinding Channel"));
        QVERIFY(!editor.project().videoList[1].bValid);
    }

    void splitSetsStayTime_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("stay");
        // The stay time follows the number of panes at five seconds each: 6 give 30, 16 give 80
        // and 64 give 320.
        QTest::newRow("1") << 1 << "5";
        QTest::newRow("6") << 6 << "30";
        QTest::newRow("16") << 16 << "80";
        QTest::newRow("64") << 64 << "320";
    }

    void splitSetsStayTime()
    {
        QFETCH(int, mode);
        QFETCH(QString, stay);
        CTourProjectConfig editor(nullptr, m_group);
        editor.initProject(-1, m_group);
        // Starts from a pane other than 0, so that the check at the end proves that the split
        // resets the active pane.
        editor.videoWnd()->SetActiveWnd(2);
        clickSplit(editor, mode);
        QCOMPARE(editor.stayTimeEdit()->text(), stay);
        QCOMPARE(editor.videoWnd()->GetWndCount(0), mode);
        QCOMPARE(editor.videoWnd()->currentIndex(), 0);
    }

    void saveChecks_data()
    {
        QTest::addColumn<int>("bound");
        QTest::addColumn<QString>("stay");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        QTest::newRow("nothing bound") << 0 << "20" << "P" << "Bind at least one camera !";
        // The minimum is five seconds for each bound pane, not for each pane shown. Three bound
        // panes need 15, so 14 is refused and 15 passes, although the four-pane layout suggests
        // 20.
        QTest::newRow("three bound, 14 s") << 3 << "14" << "P" << "stay time max more than 15 seconds";
        QTest::newRow("three bound, 15 s") << 3 << "15" << "P" << "";
        // An empty stay time is treated as too short even for a single bound pane.
        QTest::newRow("stay not a number") << 1 << "" << "P" << "stay time max more than 5 seconds";
        QTest::newRow("single quote") << 1 << "20" << "a'b" << "name can't contains American single quotes!";
        QTest::newRow("name in use") << 1 << "20" << "Used" << "Tour name already exist !";
        // The editor lets an empty name through; the library refuses it.
        QTest::newRow("empty name") << 1 << "20" << "" << "Save Failed!";
    }

    void saveChecks()
    {
        QFETCH(int, bound);
        QFETCH(QString, stay);
        QFETCH(QString, name);
        QFETCH(QString, notice);
        // This project is stored for every row, so that the name in use has something to clash
        // with; the other rows use different names.
        tagKestrin_ProjectInfo used;
        std::memset(&used, 0, sizeof used);
        used.nGroupID = m_group;
        used.nWindowMode = 1;
        LocalText::writeField(used.name, QStringLiteral("Used"));
        QCOMPARE(g()->appendTourProject(&used), 1);

        CTourProjectConfig editor(nullptr, m_group);
        editor.initProject(-1, m_group);
        editor.show();
        QSignalSpy edited(&editor, &CTourProjectConfig::projectEdited);
        // Success is announced twice, by the editor and by the global logic, and a refused save
        // must trigger neither.
        QueuedSpy added(g(), &CGlobalLogic::projectAdded);
        // Uses a different channel each time, because a channel already bound to another pane
        // would be refused. Channels 0 to bound - 1 land on the panes of the same index.
        for (int i = 0; i < bound; ++i)
            emit editor.treeWidget()->realPlay(m_nvr, i, 0, 0);
        editor.stayTimeEdit()->setText(stay);
        editor.nameEdit()->setText(name);
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        if (notice.isEmpty()) {
            QVERIFY(TestSeam::recordedNotices().isEmpty());
            QCOMPARE(edited.count(), 1);
            QCOMPARE(added.count(), 1);
            QVERIFY(!editor.isVisible());
            // The signal carries the saved project with its ID, which is used to read the project
            // back, so the checks below see what was stored and not what the editor holds.
            const auto stored = qvariant_cast<Kestrin_ProjectInfo>(edited.first().first());
            tagKestrin_ProjectInfo read;
            QCOMPARE(g()->getTourProjectInfo(stored.id, &read), 1);
            QCOMPARE(read.nStayTime, stay.toInt());
            // The layout is saved as chosen: four panes, even when fewer of them are bound.
            QCOMPARE(read.nWindowMode, 4);
            QCOMPARE(LocalText::readField(read.name), name);
            QCOMPARE(read.videoList[0].lDevID, int(m_nvr));
        } else {
            // Exactly one notice appears and the editor stays open, so the input can be corrected.
            QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
            QCOMPARE(edited.count(), 0);
            QCOMPARE(added.count(), 0);
            QVERIFY(editor.isVisible());
        }
    }

    void hiddenEntriesAreSavedButNotCounted()
    {
        CTourProjectConfig editor(nullptr, m_group);
        editor.initProject(-1, m_group);
        emit editor.treeWidget()->realPlay(m_nvr, 0, 0, 0);
        emit editor.treeWidget()->realPlay(m_nvr, 1, 0, 0);
        // Going down to one pane hides the second binding without removing it.
        clickSplit(editor, 1);
        // Five seconds are enough because only the visible pane counts; with both bindings
        // counted, ten would be needed.
        editor.stayTimeEdit()->setText("5");
        QSignalSpy edited(&editor, &CTourProjectConfig::projectEdited);
        editor.onSave();
        QCOMPARE(edited.count(), 1);
        const auto stored = qvariant_cast<Kestrin_ProjectInfo>(edited.first().first());
        QCOMPARE(stored.nWindowMode, 1);
        // The hidden entry is still stored as valid, so a reader of the project must go by
        // nWindowMode to know which entries are shown.
        QVERIFY(stored.videoList[1].bValid);
    }

    void refusedStoreKeepsTheEditorOpen()
    {
        CTourConfigWidget panel(nullptr);
        // This test goes through the panel, not a bare editor, because it also checks that a tile
        // appears only after a successful save.
        panel.initProjectData(m_group, "Hall");
        CTourProjectConfig *editor = panel.projectEditor();
        QTest::mouseClick(panel.addButton(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        emit editor->treeWidget()->realPlay(m_nvr, 0, 0, 0);
        QSignalSpy edited(editor, &CTourProjectConfig::projectEdited);
        // The forced refusal holds for one call only, which is why the second click below succeeds
        // without any reset.
        KestrinSim_ForceResult("AppendTourProject", -1, 1);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Save Failed!"});
        QVERIFY(editor->isVisible());
        QCOMPARE(edited.count(), 0);
        QVERIFY(panel.tiles().isEmpty());
        // The binding survives the refusal, so saving again needs no new input.
        QCOMPARE(editor->paneText(0), QString("Test NVR - 1 - Main Stream"));
        // The same attempt once the library takes it.
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(panel.tiles().size(), 1);
        QVERIFY(!editor->isVisible());
    }

    void saveAndContinueCountsAgain()
    {
        // Stores 29 projects, one short of the limit, so that the first save still fits and the
        // second is refused.
        for (int i = 0; i < 29; ++i) {
            tagKestrin_ProjectInfo p;
            std::memset(&p, 0, sizeof p);
            p.nGroupID = m_group;
            p.nWindowMode = 4;
            LocalText::writeField(p.name, QStringLiteral("P%1").arg(i));
            QCOMPARE(g()->appendTourProject(&p), 1);
        }
        CTourProjectConfig editor(nullptr, m_group);
        editor.initProject(-1, m_group);
        emit editor.treeWidget()->realPlay(m_nvr, 0, 0, 0);
        QSignalSpy edited(&editor, &CTourProjectConfig::projectEdited);
        QTest::mouseClick(editor.continueButton(), Qt::LeftButton);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(g()->getTourProjectCountByGroupID(m_group), 30);
        // Prepared again as a new project, with fresh defaults.
        QCOMPARE(editor.projectIndex(), -1);
        // The default number is the new count of 30 plus one. Preparing and binding a 31st project
        // is still allowed; the limit is enforced when it is saved.
        QCOMPARE(editor.nameEdit()->text(), QString("Project 31"));
        QCOMPARE(editor.paneText(0), QString("Unbinding Channel"));
        emit editor.treeWidget()->realPlay(m_nvr, 0, 0, 0);
        QTest::mouseClick(editor.continueButton(), Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"the tour project cann't more the 30"});
        QCOMPARE(edited.count(), 1);
        QCOMPARE(g()->getTourProjectCountByGroupID(m_group), 30);
    }

    void editingAStoredProject()
    {
        CTourProjectConfig editor(nullptr, m_group);
        editor.initProject(-1, m_group);
        emit editor.treeWidget()->realPlay(m_nvr, 2, 1, 0);
        editor.nameEdit()->setText("Front");
        editor.onSave();
        // Prepares the same editor for a second new project. Without this call it would still hold
        // what was saved as Front.
        editor.initProject(-1, m_group);
        // Makes pane 0 the target, since its text is checked after the project is loaded again.
        editor.videoWnd()->SetActiveWnd(0);
        emit editor.treeWidget()->realPlay(m_nvr, 3, 0, 0);
        editor.nameEdit()->setText("Back");
        // Created after the first save, so its first entry belongs to Back and supplies that
        // project's ID.
        QSignalSpy edited(&editor, &CTourProjectConfig::projectEdited);
        editor.onSave();
        const int back = qvariant_cast<Kestrin_ProjectInfo>(edited.first().first()).id;
        // Loading by ID must bring back the name and the binding from the store. Channel index 3
        // is shown as 4 because the pane text counts channels from one.
        editor.initProject(back, m_group);
        QCOMPARE(editor.projectIndex(), back);
        QCOMPARE(editor.nameEdit()->text(), QString("Back"));
        QCOMPARE(editor.paneText(0), QString("Test NVR - 4 -Main Stream"));
        // A stored project may take the name of another of its group.
        editor.nameEdit()->setText("Front");
        // Forces the library to accept the edit, so this checks only that the editor itself does
        // not object to the duplicate name, as it does for a new project.
        KestrinSim_ForceResult("EditTourProject", 1, 1);
        editor.onSave();
        // The spy has been counting since the save of Back, so two means one signal for each save.
        QCOMPARE(edited.count(), 2);
        QVERIFY(TestSeam::recordedNotices().isEmpty());
    }

    void nameFieldKeepsToTheStoredBytes()
    {
        CTourProjectConfig editor(nullptr, m_group);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.nameEdit()->clear();
        // Forty Latin letters are typed and 32 stay. This limit is on characters, as 32 letters
        // are well below the 63 bytes that stop the wide ones.
        QTest::keyClicks(editor.nameEdit(), QString(40, 'a'));
        QCOMPARE(editor.nameEdit()->text(), QString(32, 'a'));
        editor.nameEdit()->clear();
        // 31 wide characters are 62 bytes; the 32nd would pass 63.
        for (int i = 0; i < 32; ++i) {
            // QTest::keyClicks converts its text to Latin-1 and cannot type this character, so the
            // key event is built by hand with the character as its text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x4E2D)));
            QApplication::sendEvent(editor.nameEdit(), &press);
        }
        QCOMPARE(editor.nameEdit()->text(), QString(31, QChar(0x4E2D)));
    }

    void bindingAView()
    {
        // The view is made from running previews, so nine live panes are needed before any can
        // start.
        m_world.addPanes(0, 9);
        QueuedSpy shown(g(), &CGlobalLogic::showVideoRsp);
        // Channels 0 to 6 of the recorder take panes 0 to 6. Panes 7 and 8 go to two other devices
        // that are removed later.
        for (int w = 0; w < 7; ++w)
            g()->startRealPlay(m_nvr, w, w, 0);
        const long other = addNamedDevice("10.0.0.30", "", "Gone");
        QVERIFY(other > 0);
        g()->startRealPlay(other, 0, 7, 0);
        g()->startRealPlay(m_camera, 0, 8, 0);
        // All nine previews must have answered before the view is created from them.
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 9, kWaitMs);
        const int view = g()->createViewProject("Nine", 0, 9);
        QVERIFY2(view > 0, qPrintable(CGlobalLogic::parseError(view)));
        // Stops the previews before two of their devices are removed; the stored view remains.
        for (int w = 0; w < 9; ++w)
            g()->stopRealPlayByWnd(w, 0);
        // From here on, entries 7 and 8 of the view name devices the library no longer knows.
        QVERIFY(g()->removeDevice(other) > 0);
        QVERIFY(g()->removeDevice(m_camera) > 0);

        CTourProjectConfig editor(nullptr, m_group);
        editor.initProject(-1, m_group);
        emit editor.treeWidget()->doubleClickedView(view);
        QCOMPARE(editor.videoWnd()->GetWndCount(0), 9);
        // Nine panes at five seconds give 45: the stay time follows the layout, not the seven
        // panes that could be bound, which would give 35.
        QCOMPARE(editor.stayTimeEdit()->text(), QString("45"));
        // Counts over all the panes, so that a binding placed outside the nine shown would be
        // noticed too.
        int boundPanes = 0;
        for (int i = 0; i < CTourProjectConfig::kPanes; ++i)
            boundPanes += editor.project().videoList[i].bValid ? 1 : 0;
        QCOMPARE(boundPanes, 7);
        QCOMPARE(editor.paneText(6), QString("Test NVR - 7 - Main Stream"));
        QCOMPARE(editor.paneText(7), QString("Unbinding Channel"));
        QCOMPARE(editor.paneText(8), QString("Unbinding Channel"));
    }

    void fromThePageToARunningTour()
    {
        // Removes the group made by init, so that the page starts empty and the new group is named
        // Tour Task 1.
        QVERIFY(g()->removeTourGroup(m_group) > 0);
        CTourInfoList page(nullptr);
        page.show();
        QCOMPARE(page.rootItem()->rowCount(), 0);
        QVERIFY(!page.deleteButton()->isEnabled());
        page.onAddGroup();
        QStandardItem *item = page.rootItem()->child(0);
        QVERIFY(item);
        QCOMPARE(item->text(), QString("Tour Task 1"));
        const int group = item->data(CTourInfoList::kGroupIdRole).toInt();
        // Both steps of a click are needed: the current index picks the group, and the pressed
        // signal shows its panel.
        page.treeView()->setCurrentIndex(item->index());
        emit page.treeView()->pressed(item->index());
        CTourConfigWidget *panel = page.projectsPanel();
        QVERIFY(panel->isVisible());
        QTest::mouseClick(panel->addButton(), Qt::LeftButton);
        CTourProjectConfig *editor = panel->projectEditor();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->nameEdit()->text(), QString("Project 1"));
        QCOMPARE(editor->stayTimeEdit()->text(), QString("20"));
        QCOMPARE(editor->videoWnd()->GetWndCount(0), 4);
        QCOMPARE(editor->paneText(0), QString("Unbinding Channel"));
        emit editor->treeWidget()->realPlay(m_nvr, 0, 0, 0);
        QCOMPARE(editor->paneText(0), QString("Test NVR - 1 - Main Stream"));
        QCOMPARE(editor->videoWnd()->currentIndex(), 1);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(panel->tiles().size(), 1);
        const int project = panel->tiles().first()->index();
        QCOMPARE(panel->tiles().first()->label()->text(), QString("Project 1"));

        // The tour needs a live pane to play in; the editor's own panes are only placeholders for
        // bindings.
        m_world.addPanes(0, 1);
        QVERIFY(g()->startTour(0, group) > 0);
        // Polls until the last command sent to the recorder is a preview start for channel 0, the
        // one bound above. The lambda is called afresh on each try, because the macro evaluates
        // its expression again.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The buffers are zeroed so that they are valid empty strings even if nothing has
                // been sent yet.
                char function[64] = {};
                char data[128] = {};
                return KestrinSim_LastSent(m_nvr, function, sizeof function, data, sizeof data) >= 0
                       && QByteArray(function) == "StartPreview" && QByteArray(data).contains("channel=0");
            }(),
            kWaitMs);
        // The page looks for a running tour when it is shown, so it has to be hidden and shown
        // again to notice the one just started.
        page.hide();
        page.show();
        QVERIFY(!page.isEnabled());
        QCOMPARE(TestSeam::recordedNotices().last(), QString("please stop tour first"));
        // While it runs nothing is removed.
        panel->onRemoveProject(project);
        QCOMPARE(g()->getTourProjectCountByGroupID(group), 1);
        // The slot is called directly because the page is disabled and would ignore a click. The
        // group is still current, so only the running tour prevents its removal.
        page.onGroupRemoved();
        QCOMPARE(g()->getTourGroupCount(), 1);
        QVERIFY(g()->stopTour() > 0);
        // Stopping the tour is followed by another hide and show, since that is when the page
        // becomes usable again.
        page.hide();
        page.show();
        QVERIFY(page.isEnabled());
    }
};

ZORVIK_TEST(tst_CTourProjectConfig)

} // namespace tst_ctourprojectconfig_cpp
#include "tst_ctourprojectconfig.moc"
