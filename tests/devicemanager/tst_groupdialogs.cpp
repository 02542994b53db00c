/*
 * Exercises the dialog that adds a device group and the one that chooses among existing groups.
 * Tests type into the name field, click buttons found by their text, and then check the last
 * notice, whether the dialog is still open, and the group list read back from CGlobalLogic. The
 * world is started and stopped around each test, so groups added in one do not show up in the
 * next. A group's ID links the two dialogs' subjects: adding returns it, and choosing emits it.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "managerfixture.h"

#include "core/cgloballogic.h"
#include "devices/manager/cgroupdialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace tst_groupdialogs_cpp {

using namespace ManagerFixture;

class tst_GroupDialogs : public QObject
{
    Q_OBJECT
    World m_world;

    static QLineEdit *nameField(QWidget *dlg) { return dlg->findChild<QLineEdit *>("lineEditGroupName"); }
    // Reads the names back from the logic layer and not from a dialog. The count goes in as the
    // array's capacity and comes back as the number of records to read.
    static QStringList groupNames()
    {
        QStringList names;
        Kestrin_DeviceGroupInfo groups[CGlobalLogic::kGroupRecords] = {};
        int count = CGlobalLogic::kGroupRecords;
        CGlobalLogic::Instance()->getGroupList(groups, &count);
        for (int i = 0; i < count; ++i)
            names << QString::fromLocal8Bit(groups[i].name);
        return names;
    }

private slots:
    void init() { QVERIFY(m_world.start()); }
    void cleanup() { m_world.stop(); }

    void form()
    {
        CAddGroupDlg add;
        QCOMPARE(add.objectName(), QString("BoxDialog_CAddGroupDlg"));
        QCOMPARE(add.windowTitle(), QString("Add Group"));
        // Each side is scaled and then cut to a whole number: a scale of 1.25 gives 500 by 250.
        QCOMPARE(add.size(), QSize(int(400 * CMainIni::GetGuiScale()), int(200 * CMainIni::GetGuiScale())));
        QCOMPARE(nameField(&add)->placeholderText(), QString("Input group name please"));
        // These buttons share one object name, so the tests have to tell them apart by their text.
        for (const char *text : {"Save", "Save and Continue", "Cancel"})
            QCOMPARE(buttonWithText(&add, text)->objectName(), QString("CommonToolButton"));
        CChoiceGroupdlg choice;
        QCOMPARE(choice.objectName(), QString("BoxDialog_CChoiceGroupDlg"));
        QCOMPARE(choice.windowTitle(), QString("Choice Group"));
    }

    // 63 bytes stand; a 64th byte brings the notice and the 63 bytes back.
    void lengthIsCountedInBytes()
    {
        CAddGroupDlg dlg;
        dlg.show();
        QLineEdit *field = nameField(&dlg);
        const QString bytes63(63, QLatin1Char('a'));
        field->setText(bytes63);
        QCOMPARE(field->text(), bytes63);
        // Exactly 63 bytes must pass silently, or the notice checked below would prove nothing
        // about the 64th.
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        field->setFocus();
        // Puts the cursor at the end without selecting, so the key adds a byte instead of
        // replacing the text.
        field->end(false);
        QTest::keyClick(field, Qt::Key_B);
        QCOMPARE(field->text(), bytes63);
        QCOMPARE(lastNotice(), QString("Group name Maximum character limit is 64"));
        // Two-byte characters: 31 of them (62 bytes) pass, 32 do not.
        const QString wide31(31, QChar(0x4E2D));
        field->setText(wide31);
        QCOMPARE(field->text(), wide31);
        // The 32nd character brings the text to 64 bytes, and the field returns to the 31 whole
        // characters it held before.
        field->setText(wide31 + QChar(0x4E2D));
        QCOMPARE(field->text(), wide31);
    }

    // Trimming happens as soon as the text is set, not at saving. Only the ends are cut, so the
    // space inside "North gate" stays.
    void spacesAtTheEndsNeverStand()
    {
        CAddGroupDlg dlg;
        dlg.show();
        QLineEdit *field = nameField(&dlg);
        field->setText("   ");
        QCOMPARE(field->text(), QString());
        field->setText(" North gate ");
        QCOMPARE(field->text(), QString("North gate"));
        field->clear();
        // An empty name is refused before anything is added, and Save then leaves the dialog open.
        // A name already in use takes another path, on which Save closes it.
        buttonWithText(&dlg, "Save")->click();
        QCOMPARE(lastNotice(), QString("Input group name!"));
        QVERIFY(dlg.isVisible());
    }

    // Covers names the dialog turns down by itself. A single quote is refused inside the name as
    // well as at its start, and through both saving buttons.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        QTest::newRow("save, quote") << "Save" << "Yard's" << "Group name can't contains American single quotes!";
        QTest::newRow("continue, quote")
            << "Save and Continue" << "'Yard" << "Group name can't contains American single quotes!";
        QTest::newRow("continue, empty") << "Save and Continue" << "" << "Input group name!";
    }
    void refusedNames()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, notice);
        // The list is taken beforehand so that the final comparison shows nothing was added,
        // whatever groups exist from the start.
        const QStringList before = groupNames();
        CAddGroupDlg dlg;
        dlg.show();
        nameField(&dlg)->setText(name);
        buttonWithText(&dlg, button.toLatin1().constData())->click();
        QCOMPARE(lastNotice(), notice);
        QVERIFY(dlg.isVisible());
        // The refused text stays in the field for the user to correct.
        QCOMPARE(nameField(&dlg)->text(), name);
        QCOMPARE(groupNames(), before);
    }

    void usedNameIsRefused()
    {
        QVERIFY(CGlobalLogic::Instance()->addGroup("Yard") > 0);
        {
            CAddGroupDlg dlg;
            dlg.show();
            nameField(&dlg)->setText("Yard");
            // This button has to be tried first, because Save closes the dialog and would end the
            // sequence.
            buttonWithText(&dlg, "Save and Continue")->click();
            QCOMPARE(lastNotice(), QString("Group name exist!"));
            QVERIFY(dlg.isVisible());
            QCOMPARE(nameField(&dlg)->text(), QString("Yard"));
            buttonWithText(&dlg, "Save")->click();
            QCOMPARE(lastNotice(), QString("Group name exist!"));
            QVERIFY(!dlg.isVisible()); // Save closes whatever the outcome
        }
        // Two refused attempts must leave the single group added at the top.
        QCOMPARE(groupNames().count("Yard"), 1);
    }

    void newNamesAreAdded()
    {
        QVERIFY(CGlobalLogic::Instance()->addGroup("Yard") > 0);
        // The spy starts after "Yard" is added, so the expected count of 2 covers only "yard" and
        // "Gate".
        QueuedSpy added(CGlobalLogic::Instance(), &CGlobalLogic::groupAdded);
        CAddGroupDlg dlg;
        dlg.show();
        nameField(&dlg)->setText("yard"); // letter case makes it another name
        buttonWithText(&dlg, "Save and Continue")->click();
        QCOMPARE(lastNotice(), QString("Added Success!"));
        QVERIFY(dlg.isVisible());
        // Success empties the field for the next name, while a refusal keeps the text.
        QCOMPARE(nameField(&dlg)->text(), QString());
        nameField(&dlg)->setText("Gate");
        buttonWithText(&dlg, "Save")->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(added.count(), 2);
        QVERIFY(groupNames().contains("yard"));
        QVERIFY(groupNames().contains("Gate"));
    }

    // The library's refusal is worded and the typed name stays for another try.
    void refusedAddKeepsTheName()
    {
        // The failure is forced before the click, so a valid name passes the dialog's own checks
        // and is turned down only by the library.
        KestrinSim_ForceResult("AddGroup", -14, 1);
        CAddGroupDlg dlg;
        dlg.show();
        nameField(&dlg)->setText("Gate");
        buttonWithText(&dlg, "Save and Continue")->click();
        QCOMPARE(lastNotice(), CGlobalLogic::parseError(-14));
        QCOMPARE(nameField(&dlg)->text(), QString("Gate"));
        QVERIFY(!groupNames().contains("Gate"));
    }

    void choiceListsTheGroups()
    {
        const int yard = CGlobalLogic::Instance()->addGroup("Yard");
        QVERIFY(yard > 0);
        CChoiceGroupdlg dlg;
        // Fills the box from the current groups; groups added later appear only after another
        // call.
        dlg.updateGroupInfo();
        auto *combo = dlg.findChild<QComboBox *>("comboBoxGroupName");
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QString("Default Group"));
        // The default group has ID 0, so 0 is a valid choice here and does not mean that nothing
        // was chosen.
        QCOMPARE(combo->itemData(0).toInt(), 0);
        QCOMPARE(combo->itemText(1), QString("Yard"));
        QCOMPARE(combo->itemData(1).toInt(), yard);

        QSignalSpy chosen(&dlg, &CChoiceGroupdlg::choiceGroupInfo);
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        dlg.show();
        buttonWithText(&dlg, "Save")->click();
        QCOMPARE(chosen.count(), 1);
        // The signal carries the group's ID as a long, not its position in the box.
        QCOMPARE(chosen.at(0).at(0).value<long>(), 0L);
        QCOMPARE(accepted.count(), 1);

        combo->setCurrentIndex(1);
        dlg.show();
        buttonWithText(&dlg, "Save")->click();
        // The same dialog is shown again and the spy keeps its earlier entry, so the second choice
        // is at position 1.
        QCOMPARE(chosen.at(1).at(0).value<long>(), long(yard));
        // A refill after a new group starts from the first one again.
        CGlobalLogic::Instance()->addGroup("Gate");
        dlg.updateGroupInfo();
        // Three entries and not five: the refill replaces the old two instead of adding to them.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentIndex(), 0);
    }

    void choiceCancelRejects()
    {
        CChoiceGroupdlg dlg;
        dlg.updateGroupInfo();
        QSignalSpy chosen(&dlg, &CChoiceGroupdlg::choiceGroupInfo);
        // Starts at -1, which is neither Rejected (0) nor Accepted (1), so the value checked must
        // come from exec().
        int result = -1;
        // exec() blocks until the dialog closes, so the click is queued first and runs inside the
        // dialog's own event loop.
        QTimer::singleShot(0, &dlg, [&] { buttonWithText(&dlg, "Cancel")->click(); });
        result = dlg.exec();
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(chosen.count(), 0);
    }
};

ZORVIK_TEST(tst_GroupDialogs)

} // namespace tst_groupdialogs_cpp
#include "tst_groupdialogs.moc"
