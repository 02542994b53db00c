/*
 * Drives the in-place editors of the device table and the delegates that create them. Each test
 * starts a fresh simulated world and stops it afterwards. The address tests fill the editor, save,
 * and look at the notice and the ipSaved signal, some with a forced library reply. The delegate
 * tests follow the order a view uses: create the editor, load it from the cell, change it, and
 * write it back or relay its signal.
 */
#include "testregistry.h"

#include "managerfixture.h"

#include "devices/manager/cmodifyipwidget.h"
#include "devices/manager/devicemanagerdelegates.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QToolButton>

namespace tst_devicemanagereditors_cpp {

using namespace ManagerFixture;

class tst_DeviceManagerEditors : public QObject
{
    Q_OBJECT
    World m_world;

    static QLineEdit *field(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }

private slots:
    void init() { QVERIFY(m_world.start()); }
    void cleanup()
    {
        // Zeros replace any reply a test has forced, so that one left unused does not reach the
        // next test.
        KestrinSim_ForceResult("ModifyIPWithoutLogin", 0, 0);
        m_world.stop();
    }

    // Only the reply 1 leads to the success notice and a signal. Both -7 and 0 show the text of
    // parseError() and emit nothing, so a zero must not be taken for success.
    void addressEditorSends_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("emitted");
        QTest::newRow("changed") << 1 << "Success!" << 1;
        QTest::newRow("wrong password") << -7 << CGlobalLogic::parseError(-7) << 0;
        QTest::newRow("unknown") << 0 << CGlobalLogic::parseError(0) << 0;
    }
    void addressEditorSends()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        QFETCH(int, emitted);
        CModifyIPWidget editor;
        editor.setIndex(3);
        // The ID is the serial number and the hardware address joined by an underscore, the same
        // form the address delegate builds from its cell.
        editor.setID("RECSN0000001_00:12:00:00:00:01");
        editor.setIP("10.2.0.11");
        editor.setPort(34568);
        editor.setSubmask("255.255.255.0");
        editor.setGateway("10.2.0.254");
        QSignalSpy saved(&editor, &CModifyIPWidget::ipSaved);
        // The reply has to be forced before the click, because saving calls the library at once.
        KestrinSim_ForceResult("ModifyIPWithoutLogin", result, 1);
        QTest::mouseClick(editor.findChild<QToolButton *>("toolButtonOK"), Qt::LeftButton);
        QCOMPARE(lastNotice(), notice);
        QCOMPARE(saved.count(), emitted);
        // Arguments are compared only when a signal is expected, since the spy's list is empty
        // otherwise. They run row, address, port, mask, gateway; the ID is not among them.
        if (emitted)
            QCOMPARE(saved.first(),
                     (QVariantList{3, QString("10.2.0.11"), 34568, QString("255.255.255.0"), QString("10.2.0.254")}));
    }

    // No reply is forced here, so the simulator itself has to find the device by its ID and accept
    // the new address.
    void addressEditorReallyChangesTheDevice()
    {
        // A searched device's address changes without it being added.
        CModifyIPWidget editor;
        editor.setID("RECSN0000001_00:12:00:00:00:01");
        editor.setIP("10.2.0.21");
        editor.setPort(34567);
        editor.setSubmask("255.255.255.0");
        editor.setGateway("10.2.0.1");
        QSignalSpy saved(&editor, &CModifyIPWidget::ipSaved);
        editor.onSave();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.first().first().toInt(), -1); // no row was given
    }

    // Text that is not wholly a number gives 0: "8o" ends in a letter, and the leading 8 is not
    // kept.
    void portTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("not a number") << "8o" << 0;
        QTest::newRow("number") << "8000" << 8000;
    }
    void portTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        CModifyIPWidget editor;
        field(&editor, "lineEditPort")->setText(text);
        QCOMPARE(editor.getPort(), port);
    }

    void addressFieldsTakeDottedAddresses()
    {
        CModifyIPWidget editor;
        editor.setIP("192.168.1.10");
        QCOMPARE(editor.getIP(), QString("192.168.1.10"));
        QCOMPARE(field(&editor, "lineEditPassword")->echoMode(), QLineEdit::Normal);
        QCOMPARE(editor.objectName(), QString("ItemDelegateWidget"));
    }

    void nameEditorCarriesItsRow()
    {
        // Six rows let the test use row 5, which could not be confused with a default of 0.
        QStandardItemModel model(6, 2);
        for (int r = 0; r < 6; ++r)
            model.setItem(r, 1, new QStandardItem(QString("dev %1").arg(r)));
        CItemDeviceNameDelegate delegate;
        QWidget parent;
        const QModelIndex cell = model.index(5, 1);
        // The editor is declared after its parent widget, so it is destroyed first and the parent
        // does not delete it a second time.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), cell));
        auto *line = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(line);
        // The row number travels in the placeholder text, so code that holds only the editor can
        // still tell which row it belongs to.
        QCOMPARE(line->placeholderText(), QString("5"));
        delegate.setEditorData(line, cell);
        QCOMPARE(line->text(), QString("dev 5"));
        line->setText("renamed");
        delegate.setModelData(line, &model, cell);
        QCOMPARE(model.item(5, 1)->text(), QString("renamed"));
    }

    // Index 0 is the default group and 1 is the added one. The match is exact, letter case
    // included, and a text without a match selects nothing (-1) instead of falling back to some
    // group.
    void groupChooser_data()
    {
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<int>("selected");
        QTest::newRow("default group") << "Default Group" << 0;
        QTest::newRow("own group") << "Hall" << 1;
        QTest::newRow("case differs") << "hall" << -1;
        QTest::newRow("no such group") << "Gone" << -1;
    }
    void groupChooser()
    {
        QFETCH(QString, cellText);
        QFETCH(int, selected);
        // The group must exist before createEditor(), because the box is already filled when that
        // call returns.
        const long hall = CGlobalLogic::Instance()->addGroup("Hall");
        QVERIFY(hall > 0);
        QStandardItemModel model(1, 5);
        model.setItem(0, 4, new QStandardItem(cellText));
        CItemCBGroupDelegate delegate;
        QWidget parent;
        const QModelIndex cell = model.index(0, 4);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), cell));
        auto *box = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString("Default Group"));
        // Each entry carries its group ID as data, so the ID can be stored without looking the
        // name up again.
        QCOMPARE(box->itemData(1).toLongLong(), qlonglong(hall));
        delegate.setEditorData(box, cell);
        QCOMPARE(box->currentIndex(), selected);
        // Picks the added group whatever the cell said before, so every row ends with the same
        // write-back: the name as text and the ID under its own role.
        box->setCurrentIndex(1);
        delegate.setModelData(box, &model, cell);
        QCOMPARE(model.item(0, 4)->text(), QString("Hall"));
        QCOMPARE(model.item(0, 4)->data(MyDataRoleGroupID).toLongLong(), qlonglong(hall));
    }

    void addressDelegateFillsAndPlacesItsEditor()
    {
        QStandardItemModel model(3, 4);
        // The shown text joins address and port, while the editor is filled from the separate
        // roles below.
        auto *cellItem = new QStandardItem("10.2.0.1:34567");
        cellItem->setData("10.2.0.1", MyDataRoleIP);
        cellItem->setData(34567, MyDataRolePort);
        cellItem->setData("RECSN0000001", MyDataRoleSN);
        cellItem->setData("255.255.0.0", MyDataRoleSubmask);
        cellItem->setData("10.2.0.254", MyDataRoleGateway);
        cellItem->setData("00:12:00:00:00:01", MyDataRoleMac);
        model.setItem(2, 3, cellItem);
        QWidget page;
        CItemModifyIPDelegate delegate(&page);
        QWidget viewport(&page);
        const QModelIndex cell = model.index(2, 3);
        std::unique_ptr<QWidget> created(delegate.createEditor(&viewport, QStyleOptionViewItem(), cell));
        auto *editor = qobject_cast<CModifyIPWidget *>(created.get());
        QVERIFY(editor);
        // The editor is a child of the page and not of the viewport it was asked for, so the
        // viewport's edges do not clip it when it is wider than the cell.
        QCOMPARE(editor->parentWidget(), &page);
        delegate.setEditorData(editor, cell);
        QCOMPARE(editor->getIndex(), 2);
        // Serial number and hardware address come from two roles and are joined with an
        // underscore.
        QCOMPARE(editor->getID(), QString("RECSN0000001_00:12:00:00:00:01"));
        QCOMPARE(editor->getIP(), QString("10.2.0.1"));
        QCOMPARE(editor->getPort(), 34567);
        QCOMPARE(editor->getSubmask(), QString("255.255.0.0"));
        QCOMPARE(editor->getGateway(), QString("10.2.0.254"));

        QStyleOptionViewItem option;
        // The cell is 60 wide and the editor 170, so 110 extra pixels are split evenly: 100 - 55
        // gives the left edge 45. The centre stays at 130 for both, and the top stays at 50.
        option.rect = QRect(100, 50, 60, 25);
        delegate.updateEditorGeometry(editor, option, cell);
        // Widened and centred on the cell; the editor keeps its own fixed height.
        QCOMPARE(editor->geometry().topLeft(), QPoint(45, 50));
        QCOMPARE(editor->width(), 170);

        // The delegate passes the editor's signal on, so a listener need not know the short-lived
        // editor. The forced 1 makes the save succeed, without which there would be nothing to
        // relay.
        QSignalSpy relayed(&delegate, &CItemModifyIPDelegate::ipSaved);
        KestrinSim_ForceResult("ModifyIPWithoutLogin", 1, 1);
        editor->onSave();
        QCOMPARE(relayed.count(), 1);
    }
};

ZORVIK_TEST(tst_DeviceManagerEditors)

} // namespace tst_devicemanagereditors_cpp
#include "tst_devicemanagereditors.moc"
