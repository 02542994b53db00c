/*
 * Checks the device manager page as a whole: its two tables, the buttons painted into the rows,
 * the search, the counters, the column widths and the dialogs it opens. Devices are mostly added
 * through the fixture before the page is built, since rows built with the page and rows added
 * later take different paths. Page, tables and search thread meet in the shared models and in
 * CFuncWidgetManager, so cleanup ends a running search before the world stops. Answers that arrive
 * through the event loop are awaited with the QTRY macros, while static helpers are called
 * directly.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "managerfixture.h"

#include "core/cfuncwidgetmanager.h"
#include "core/ini/cinifile.h"
#include "devices/csearchdevicethread.h"
#include "devices/manager/cdeviceeditdlg.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "shell/cloadingtableview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QStyleOptionHeader>
#include <QToolTip>

namespace tst_cdevicemanagerwidget_cpp {

using namespace ManagerFixture;
using DeviceModelFixture::model;
using Row = CDeviceManagerWidget::RowWidget;

// The pages are locals of the test functions and so are destroyed before cleanup runs. Page
// objects must not outlive a test, as the world they show is stopped there.
class tst_CDeviceManagerWidget : public QObject
{
    Q_OBJECT
    World m_world;

    static QAbstractButton *button(QWidget *page, const char *text) { return buttonWithText(page, text); }
    static CLoadingTableView *addedTable(QWidget *page) { return child<CLoadingTableView>(page, "AddedDeviceTable"); }
    static CLoadingTableView *searchedTable(QWidget *page)
    {
        return child<CLoadingTableView>(page, "SearchedDeviceTable");
    }
    // The row is looked up by device id at the moment of the call, because a row number can change
    // as devices are added. The result is -1 when the added list does not hold the device.
    static int rowOf(long id)
    {
        const QStandardItem *item = DeviceModelFixture::models()->findDeviceItem(ModelType_DeviceListAdded, id);
        return item ? item->row() : -1;
    }
    // The page keeps its settings in the directory of the user "admin"; autoModifySwitch reads
    // this file to see what was written.
    static QString userIni()
    {
        return CMainIni::userDir(QStringLiteral("admin")) + QStringLiteral("/config.ini");
    }

private slots:
    void init() { QVERIFY(m_world.start()); }
    void cleanup()
    {
        // This has to come first. A search still running would otherwise go on working against a
        // world that has been stopped.
        CFuncWidgetManager::Uninstance(); // waits for a search still running
        // Takes back the wait set by searchFillsTheTable, so that later searches run as usual.
        KestrinSim_SetSearchWait(-1);
        m_world.stop();
    }

    void formAndCounters()
    {
        // Added before the page is built, so the counters checked below have to be right from the
        // start without any later update.
        DeviceModelFixture::addDevice(0, kRecorder);
        CDeviceManagerWidget page;
        page.show();
        QCOMPARE(page.windowTitle(), QString("Device Manage"));
        QCOMPARE(page.objectName(), QString("MainWidget_CDeviceManagerWidget"));
        QVERIFY(searchedTable(&page));
        QVERIFY(addedTable(&page)->frozenTableView());
        QVERIFY(searchedTable(&page)->frozenTableView());
        // isHidden asks whether the button itself was hidden, whatever its parents do. The caption
        // is passed as the message, so a failure names the button.
        for (const char *hidden : {"Refresh Signal", "ModifyIP", "Retrieve Psw", "Show the devices had been added"})
            QVERIFY2(button(&page, hidden)->isHidden(), hidden);
        QVERIFY(!button(&page, "Add Group")->isHidden());
        QCOMPARE(button(&page, "Manual Add")->objectName(), QString("CommonToolButton"));
        QCOMPARE(child<QLabel>(&page, "labelAllDevicesNum")->text(), QString("1"));
        QCOMPARE(child<QLabel>(&page, "labelOnlineNum")->text(), QString("1"));
        // The select-all box covers the header of column 0.
        auto boxes = page.findChildren<QCheckBox *>();
        // The boxes are told apart by their tool tip; one belongs to each of the two tables, hence
        // two.
        int selectAll = 0;
        for (QCheckBox *b : boxes)
            selectAll += b->toolTip() == QLatin1String("Select All") ? 1 : 0;
        QCOMPARE(selectAll, 2);
    }

    void homePageOpensThePage()
    {
        // The home page gets its pages by number from the manager, so the number has to lead to
        // this class. The test deletes the page itself, while the world is still running.
        QWidget *page = CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceManager);
        QVERIFY(qobject_cast<CDeviceManagerWidget *>(page));
        delete page;
    }

    // The search button and the searched table are disabled while a search
    // runs, and a second search button leaves the running search alone.
    // What the page shows meanwhile is read by a probe the search thread
    // calls and waits for as it starts, not by polling: a GUI thread that
    // gets no turn for the whole search takes both changes in one pass.
    void searchFillsTheTable()
    {
        DeviceModelFixture::addDevice(0, kRecorder);
        // Stretches the search, so that there is a time in which the page can be seen waiting for
        // it.
        KestrinSim_SetSearchWait(200);
        CDeviceManagerWidget page;
        page.show();
        // The search thread belongs to the manager and not to the page. The spies therefore watch
        // the same object the page's buttons start.
        CSearchDeviceThread *thread = CFuncWidgetManager::Instance()->getSearchThread();
        QueuedSpy state(thread, &CSearchDeviceThread::searchStateChanged);
        QueuedSpy started(thread, &CSearchDeviceThread::searchStarted);
        QAbstractButton *ipv4 = button(&page, "IPV4 Search");
        QAbstractButton *ipv6 = button(&page, "IPV6 Search");
        struct During
        {
            // The starting values are the opposite of what is expected. If the probe never ran,
            // the checks on seen, ipv4, table and ipv6 below would all fail instead of passing by
            // chance.
            int seen = 0;
            bool ipv4 = true;
            bool table = true;
            bool ipv6 = false;
        } during;
        // The probe lives in the GUI thread, so the lambda runs there while the search thread
        // stands still in its emit. With a blocking queued connection the signal must come from
        // another thread, or the program would deadlock. Declared after the page and during, the
        // probe is destroyed before them, which ends the connection while what the lambda uses
        // still exists.
        QObject probe;
        connect(
            thread, &CSearchDeviceThread::searchStarted, &probe,
            [&] {
                // The page has taken the search's start (queued before this).
                during = {during.seen + 1, ipv4->isEnabled(), searchedTable(&page)->isEnabled(), ipv6->isEnabled()};
                // The IPv6 button stays enabled and takes the click. That started counts one
                // search in the end shows that the click did not begin another.
                QTest::mouseClick(ipv6, Qt::LeftButton); // the running search goes on
            },
            Qt::BlockingQueuedConnection);
        QTest::mouseClick(ipv4, Qt::LeftButton);
        // Two state changes make a complete search: true at its start, false at its end. The
        // checks below need both, as the buttons are enabled again after the second.
        QTRY_COMPARE_WITH_TIMEOUT(state.size(), 2, kWaitMs);
        QCOMPARE(state.at(0).at(0).toBool(), true);
        QCOMPARE(state.at(1).at(0).toBool(), false);
        QCOMPARE(during.seen, 1);
        QVERIFY(!during.ipv4);
        QVERIFY(!during.table);
        QVERIFY(during.ipv6);
        QVERIFY(ipv4->isEnabled());
        QVERIFY(searchedTable(&page)->isEnabled());
        QCOMPARE(started.count(), 1);
        // The searched model and the label are filled separately, so both are compared.
        QCOMPARE(model(ModelType_DeviceListSearched)->rowCount(), 2);
        QCOMPARE(child<QLabel>(&page, "labelOnlineDevicesNum")->text(), QString("2"));
        // The setting is in seconds, the thread's time-out in milliseconds. The setting is
        // normalized first, so a value out of range is compared as the thread uses it.
        QCOMPARE(thread->timeOut(), CMainIni::normalizeSearchDeviceTime(CMainIni::_nSearchDeviceTime) * 1000);
    }

    // For vendor 1 the row lacks the two address buttons and the refresh button; 2 + 1 gives its
    // three placeholders, which keep the remaining buttons in line with those of other rows.
    void rowWidgets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("vendor");
        QTest::addColumn<bool>("addressButtons");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<int>("placeholderCount");
        QTest::newRow("vendor 0") << kRecorder << 0 << true << true << 0;
        QTest::newRow("vendor 8") << kHavrin << 8 << true << true << 0;
        QTest::newRow("vendor 1") << kOnvif << 1 << false << false << 3;
    }
    // Rows present when the page is built (the later rows: cloudAccount).
    void rowWidgets()
    {
        QFETCH(QString, address);
        QFETCH(int, vendor);
        QFETCH(bool, addressButtons);
        QFETCH(bool, refresh);
        QFETCH(int, placeholderCount);
        const QByteArray a = address.toLatin1();
        // Added before the page exists, so the row takes the path of rows built with the page.
        const long id = DeviceModelFixture::addDevice(0, a.constData(), vendor);
        QVERIFY(id > 0);
        CDeviceManagerWidget page;
        page.show();
        const DeviceRowButton *edit = page.rowButton(Row::RowEdit, id);
        QVERIFY(edit);
        QCOMPARE(edit->tip, QString("Edit"));
        QCOMPARE(edit->objectName, QString("EditDeviceButton"));
        // The scaled size is cut to a whole number, not rounded, and the comparison has to do the
        // same.
        QCOMPARE(edit->size, int(20 * CMainIni::GetGuiScale()));
        // rowButton gives a null pointer for a button the row does not have, which is what the
        // conversion to bool tests.
        QCOMPARE(bool(page.rowButton(Row::RowDimenCode, id)), addressButtons);
        QCOMPARE(bool(page.rowButton(Row::RowModifyIp, id)), addressButtons);
        QCOMPARE(bool(page.rowButton(Row::RowRefresh, id)), refresh);
        QCOMPARE(page.rowPlaceholders(id), placeholderCount);
        QVERIFY(!page.rowButton(Row::RowCloud, id));
        // The indicator exists from the start but stays disabled: no status summary has been asked
        // for yet.
        QVERIFY(!page.rowButton(Row::RowDisk, id)->enabled);
        QCOMPARE(page.rowButton(Row::RowRecord, id)->tip, QString("Record status unkown"));
    }

    // One world for all the passwords, each on a device of its own that
    // takes it, so that its login succeeds (the catalogue's camera has none).
    void passwordIndicator()
    {
        // The table pins three conditions: at least eight bytes, letters mixed with digits or
        // signs, and no character outside the accepted set. "abcd1234" passes with exactly eight,
        // "abc1234" fails with seven, and "abcd?1234" fails with nine because of its "?".
        const struct {
            const char *password;
            bool safe;
        } cases[] = {
            {"abcd1234", true},   // letters and digits
            {"abcd!@#$", true},   // letters and signs
            {"abcdefgh", false},  // letters only
            {"abc1234", false},   // seven bytes
            {"abcd?1234", false}, // a sign outside the set
            {"", false},          // empty
        };
        QList<QPair<long, bool>> devices;
        int n = 0;
        for (const auto &c : cases) {
            const QByteArray p(c.password);
            // The rule is tested on its own first. The tool tips further down then show that the
            // page applies it to the stored password.
            QVERIFY2(CDeviceManagerWidget::isPasswordSafe(QString::fromLatin1(p)) == c.safe, c.password);
            QByteArray address = kCamera;
            if (!p.isEmpty()) {
                address = "10.2.0." + QByteArray::number(60 + n++);
                // The simulated device has to exist with its password before it is added below.
                // The call returns the number of devices it took from the text, here 1.
                QCOMPARE(KestrinSim_AddDevices(QByteArray("[device]\nname = Locked\naddress = " + address
                                                          + "\ntype = IPC\npassword = " + p + "\n")
                                                   .constData()),
                         1);
            }
            const long id = DeviceModelFixture::addDevice(0, address.constData(), 0, 0, 0, p.constData());
            QVERIFY2(id > 0, c.password);
            devices.append({id, c.safe});
        }
        CDeviceManagerWidget page;
        // The loop begins after all the devices were added, so one page shows every case and the
        // wait is long only for the first rows to arrive.
        for (const auto &[id, safe] : devices) {
            // The added list takes a device when the model's queued update arrives.
            QTRY_VERIFY_WITH_TIMEOUT(page.rowButton(Row::RowPassword, id), 10000);
            QCOMPARE(page.rowButton(Row::RowPassword, id)->tip,
                     safe ? QString("Password security")
                          : QString("The device password is too simple, please modify a more complex password (a "
                                    "combination of more than 8 digits + letters)."));
        }
    }

    void cloudAccount_data()
    {
        QTest::addColumn<int>("accountType");
        QTest::newRow("local") << 0;
        QTest::newRow("cloud") << 1;
    }
    void cloudAccount()
    {
        QFETCH(int, accountType);
        // Set before the page is built, because the page decides then whether to offer groups and
        // cloud buttons.
        KestrinSim_SetLoginedAccountType(accountType);
        const long first = DeviceModelFixture::addDevice(0, kRecorder);
        const long later = DeviceModelFixture::addDevice(0, kCamera);
        CDeviceManagerWidget page;
        page.show();
        // The camera's row as a device added while the page exists gets it.
        page.onDeviceRowAdded(QModelIndex(), rowOf(later), rowOf(later));
        // A cloud account has no groups to add; a local one keeps the button.
        QCOMPARE(button(&page, "Add Group")->isHidden(), accountType == 1);
        // Rows added to a page that exists already: larger buttons, no placeholders.
        QCOMPARE(page.rowButton(Row::RowEdit, first)->size, int(20 * CMainIni::GetGuiScale()));
        QCOMPARE(page.rowButton(Row::RowEdit, later)->size, int(22 * CMainIni::GetGuiScale()));
        QCOMPARE(page.rowPlaceholders(later), 0);
        QVERIFY(page.rowButton(Row::RowRefresh, later));
        for (long id : {first, later}) {
            const DeviceRowButton *cloud = page.rowButton(Row::RowCloud, id);
            QCOMPARE(bool(cloud), accountType == 1);
            if (cloud) {
                // The cloud button is there only for a cloud account. It starts checked, as a
                // device in such an account's list is already in the cloud.
                QVERIFY(cloud->checkable && cloud->checked);
                QCOMPARE(cloud->tip, QString("Device Has been Added to My Cloud"));
            }
        }
    }

    void recordToolTips_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QList<int>>("recording");
        QTest::addColumn<QString>("expected");
        // One state per channel, counted from 1 in the text. Lines are separated by a break, with
        // none after the last of these two.
        QTest::newRow("two channels") << 2 << QList<int>{1, 0} << "Channel1:Recording\nChannel2:unRecord";
        // The 5 has to read like a 1: what matters is that the state is not zero, not how large it
        // is.
        QTest::newRow("more than one is recording") << 1 << QList<int>{5} << "Channel1:Recording";
        QTest::newRow("no channel") << 0 << QList<int>{} << "";
    }
    void recordToolTips()
    {
        QFETCH(int, channels);
        QFETCH(QList<int>, recording);
        QFETCH(QString, expected);
        // One byte per channel, zeroed, so channels a row does not mention count as not recording.
        // A row may list at most 64 states.
        char states[64] = {};
        for (int i = 0; i < recording.size(); ++i)
            states[i] = char(recording.at(i));
        QCOMPARE(CDeviceManagerWidget::recordToolTip(states, channels), expected);
    }

    void statusIndicatorsFollowTheSummary()
    {
        const long recorder = DeviceModelFixture::addDevice(0, kRecorder);
        const long big = DeviceModelFixture::addDevice(0, kBig);
        // The false in last place sets this device apart from the other two: it is the one that
        // does not answer.
        const long away = DeviceModelFixture::addDevice(0, "10.2.0.99", 0, 0, 0, "", false);
        CDeviceManagerWidget page;
        // A device that never answered has no summary: both stay disabled.
        page.onUpdateOemDeviceStatusInfo(away);
        QVERIFY(!page.rowButton(Row::RowDisk, away)->enabled);
        QVERIFY(!page.rowButton(Row::RowRecord, away)->enabled);
        QCOMPARE(page.rowButton(Row::RowDisk, away)->tip, QString("Disk status unkown"));
        QCOMPARE(page.rowButton(Row::RowRecord, away)->tip, QString("Record status unkown"));

        // The library counts channels from 0, the tool tip from 1. Switching off channel 1 here is
        // what makes "Channel2:unRecord" appear below.
        QCOMPARE(KestrinSim_SetChannelRecordState(recorder, 1, 0), 1);
        // These calls only ask for the summary. The answers come back through the event loop,
        // which the QTRY macros below keep turning.
        CGlobalLogic::Instance()->getOemDeviceStatusInfo(recorder);
        CGlobalLogic::Instance()->getOemDeviceStatusInfo(big);
        QTRY_COMPARE_WITH_TIMEOUT(page.rowButton(Row::RowRecord, recorder)->tip,
                                  QString("Channel1:Recording\nChannel2:unRecord"), kWaitMs);
        QVERIFY(page.rowButton(Row::RowRecord, recorder)->enabled);
        QTRY_VERIFY_WITH_TIMEOUT(page.rowButton(Row::RowRecord, big)->enabled, kWaitMs);
        // No further wait is needed for the disk indicator, since the same summary sets both and
        // the record tip has already changed.
        QVERIFY(page.rowButton(Row::RowDisk, recorder)->enabled);
        // Only the beginning is compared, so the test does not depend on the size of the simulated
        // disk.
        QVERIFY(page.rowButton(Row::RowDisk, recorder)->tip.startsWith("Total Space:"));
        const QStringList lines = page.rowButton(Row::RowRecord, big)->tip.split('\n');
        QCOMPARE(lines.size(), 65); // 64 lines, the last one ending in a line break
        QCOMPARE(lines.last(), QString());
    }

    // The row buttons are painted by one delegate: the table holds as many
    // widgets for three rows as for one, a style sheet rule for a button's
    // object name paints that button and its tool tip shows over it.
    void rowButtonsArePainted()
    {
        const long recorder = DeviceModelFixture::addDevice(0, kRecorder);
        CDeviceManagerWidget page;
        // A pure red without a border gives the button a colour that can be counted exactly, and
        // the rule names one button only.
        page.setStyleSheet("#ItemOperationWidget QToolButton#EditDeviceButton { background: rgb(255, 0, 0); "
                           "border: none; }");
        page.resize(1400, 800);
        page.show();
        CLoadingTableView *table = addedTable(&page);
        // Counts the pixels of exactly that red inside one button's rectangle, on a picture of the
        // viewport. The rectangle is in viewport coordinates too, so no offset is needed. bottom()
        // and right() of a QRect are the last pixels inside it, hence the <= in the loops.
        const auto redPixels = [&](Row which, long id) {
            const QImage image = table->viewport()->grab().toImage();
            const QRect box = page.rowButtonRect(which, id);
            int red = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    red += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
            return red;
        };
        QVERIFY(redPixels(Row::RowEdit, recorder) > 0);
        // The neighbouring button has another object name. Any red here would mean that the rule
        // is applied to the whole row.
        QCOMPARE(redPixels(Row::RowModifyIp, recorder), 0);
        // Taken while one row is shown and compared again with three rows. A table that created a
        // widget per button would have more by then.
        const qsizetype widgetsForOne = table->findChildren<QWidget *>().size();

        const long camera = DeviceModelFixture::addDevice(0, kCamera);
        const long havrin = DeviceModelFixture::addDevice(0, kHavrin, 8);
        // The new rows reach the page through the event loop. Both must be there before anything
        // is painted or counted.
        QTRY_VERIFY_WITH_TIMEOUT(page.rowButton(Row::RowEdit, camera) && page.rowButton(Row::RowEdit, havrin),
                                 kWaitMs);
        QVERIFY(redPixels(Row::RowEdit, havrin) > 0);
        QCOMPARE(table->findChildren<QWidget *>().size(), widgetsForOne);

        const QPoint over = page.rowButtonRect(Row::RowRefresh, recorder).center();
        // A tool tip event sent by hand stands for the mouse resting there. It carries the
        // position twice, within the viewport and on the screen.
        QHelpEvent help(QEvent::ToolTip, over, table->viewport()->mapToGlobal(over));
        QApplication::sendEvent(table->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), QString("Refresh"));
        // The tool tip is shared by the whole program, so it is taken down before another test
        // looks at it.
        QToolTip::hideText();
    }

    void selectAllChecksEveryRow()
    {
        DeviceModelFixture::addDevice(0, kRecorder);
        DeviceModelFixture::addDevice(0, kCamera);
        CDeviceManagerWidget page;
        page.show();
        QList<QCheckBox *> boxes;
        for (QCheckBox *b : page.findChildren<QCheckBox *>())
            if (b->toolTip() == QLatin1String("Select All"))
                boxes << b;
        QCOMPARE(boxes.size(), 2);
        QStandardItemModel *added = model(ModelType_DeviceListAdded);
        // The existing list's box sits two levels below its table. Going by the parents keeps the
        // test independent of the order in which findChildren returns the boxes.
        QCheckBox *existing = boxes.at(0)->parentWidget()->parentWidget() == addedTable(&page) ? boxes.at(0)
                                                                                             : boxes.at(1);
        // setChecked emits the same toggled signal as a click. The rows are checked in the model,
        // so rows scrolled out of view count too.
        existing->setChecked(true);
        for (int r = 0; r < added->rowCount(); ++r)
            QCOMPARE(added->item(r, 0)->checkState(), Qt::Checked);
        existing->setChecked(false);
        for (int r = 0; r < added->rowCount(); ++r)
            QCOMPARE(added->item(r, 0)->checkState(), Qt::Unchecked);
    }

    // Both rows fit 28 equal parts of the width less 20, with fractions dropped. The columns take
    // 3, 3, 3, 6 and five times 2 parts, the last one 3 parts less 20. For 1020 that is 1000 * 3 /
    // 28 = 107, 1000 * 6 / 28 = 214, 1000 * 2 / 28 = 71 and 107 - 20 = 87.
    void columnWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("1020") << 1020 << QList<int>{107, 107, 107, 214, 71, 71, 71, 71, 71, 87};
        QTest::newRow("300") << 300 << QList<int>{30, 30, 30, 60, 20, 20, 20, 20, 20, 10};
    }
    void columnWidths()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, widths);
        QCOMPARE(CDeviceManagerWidget::addedColumnWidths(width), widths);
    }

    // The width less 20 is shared equally and the last column gives up another 20: 1000 / 4 = 250
    // and 230 at the end, or 1000 / 5 = 200 and 180 with the vendor column.
    void searchedColumnWidths_data()
    {
        QTest::addColumn<bool>("vendor");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("without vendor column") << false << QList<int>{250, 250, 250, 230};
        QTest::newRow("with vendor column") << true << QList<int>{200, 200, 200, 200, 180};
    }
    void searchedColumnWidths()
    {
        QFETCH(bool, vendor);
        QFETCH(QList<int>, widths);
        QCOMPARE(CDeviceManagerWidget::searchedColumnWidths(1020, vendor), widths);
    }

    // The columns are spread over the table's width at every width, the
    // data keeping its share whatever the titles need: a title too long for
    // its column ends with an ellipsis and shows itself whole as its tool tip.
    void resizeSpreadsTheColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("smallest window") << 1080;
        QTest::newRow("1200") << 1200;
        QTest::newRow("wide") << 1800;
    }
    void resizeSpreadsTheColumns()
    {
        QFETCH(int, width);
        CDeviceManagerWidget page;
        page.resize(width, 720);
        page.show();
        // Sizes are only final once the window is really on the screen; before that the tables may
        // still have their initial width.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (CLoadingTableView *table : {addedTable(&page), searchedTable(&page)}) {
            const bool added = table == addedTable(&page);
            // The searched table has a vendor column when its header counts more than five
            // sections: the check box column and four others make five, the vendor the sixth.
            const QList<int> spread = added ? CDeviceManagerWidget::addedColumnWidths(table->width())
                                            : CDeviceManagerWidget::searchedColumnWidths(table->width(), table->horizontalHeader()->count() > 5);
            QHeaderView *header = table->horizontalHeader();
            QCOMPARE(header->textElideMode(), Qt::ElideRight);
            // The last column stretches over what is left.
            for (int c = 1; c < header->count() - 1; ++c) {
                const QString title = table->model()->headerData(c, Qt::Horizontal).toString();
                // The widths leave out the check box column, so table column c has its share at c
                // - 1.
                QVERIFY2(table->columnWidth(c) >= spread.at(c - 1),
                         qPrintable(QStringLiteral("\"%1\" %2 px wide, its share %3")
                                        .arg(title).arg(table->columnWidth(c)).arg(spread.at(c - 1))));
                // The room the style leaves the title (the sort indicator
                // stands on column 0 alone).
                QStyleOptionHeader option;
                option.initFrom(header);
                option.section = c;
                const int around = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
                // A title that fits its column needs no tool tip, so the hover check below is made
                // for cut titles only.
                if (header->fontMetrics().horizontalAdvance(title) <= table->columnWidth(c) - around)
                    continue;
                // Hovered, a cut title shows itself whole.
                QToolTip::hideText();
                // The middle of the section, in the header's viewport, so the point is clearly
                // inside this column and away from the edges that resize it.
                const QPoint at(header->sectionViewportPosition(c) + table->columnWidth(c) / 2, header->height() / 2);
                QHelpEvent hover(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
                QCoreApplication::sendEvent(header->viewport(), &hover);
                QTRY_COMPARE(QToolTip::text(), title);
            }
            // The check box column has a fixed size, whatever the window's width.
            QCOMPARE(table->columnWidth(0), int(20 * CMainIni::GetGuiScale()));
        }
    }

    // A cell narrowed by the operator (its column's edge dragged) shows its
    // whole text as its tool tip; a cell that shows it whole shows none.
    void aCutCellShowsItsWholeText()
    {
        CDeviceManagerWidget page;
        page.resize(1200, 720);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        CSearchDeviceThread *thread = CFuncWidgetManager::Instance()->getSearchThread();
        QueuedSpy state(thread, &CSearchDeviceThread::searchStateChanged);
        QTest::mouseClick(button(&page, "IPV4 Search"), Qt::LeftButton);
        // The table has its rows once the search has ended, which is the second state change.
        QTRY_COMPARE_WITH_TIMEOUT(state.size(), 2, kWaitMs);
        CLoadingTableView *table = searchedTable(&page);
        QVERIFY(table->model()->rowCount() > 0);
        // Column 3 holds the address; a text long enough to be cut at 40 pixels is needed here.
        const QModelIndex address = table->model()->index(0, 3);
        const QString text = address.data().toString();
        QVERIFY(!text.isEmpty());
        // Hides the previous tip and waits until it is really gone, because QToolTip may take a
        // moment to close. Without that wait an old tip could pass for a new one.
        const auto hover = [table](const QModelIndex &index) {
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            const QPoint at = table->visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(table->viewport(), &help);
        };
        hover(address);
        // At its first width the cell shows the whole address, so the same event must bring up
        // nothing.
        QVERIFY(!QToolTip::isVisible());
        // Does in code what dragging the column's edge does.
        table->horizontalHeader()->resizeSection(3, 40);
        hover(address);
        QTRY_COMPARE(QToolTip::text(), text);
    }

    void autoModifySwitch()
    {
        auto *g = CGlobalLogic::Instance();
        QVERIFY(!g->autoModDeviceIP());
        {
            // The block ends this page before the second one is built, so the later checks can
            // rest only on the stored setting.
            CDeviceManagerWidget page;
            QVERIFY(!QFile::exists(userIni())); // building the page writes nothing
            QVERIFY(!g->autoModDeviceIP());
            QCheckBox *box = child<QCheckBox>(&page, "checkBoxAutoModIP");
            QVERIFY(!box->isChecked());
            // Ticking the box has two effects, both checked below: the library is switched on and
            // the setting is written to the user's file.
            box->setChecked(true);
            QVERIFY(g->autoModDeviceIP());
            QCOMPARE(CIniFile(userIni()).boolValue("System/automodifyip", false), true);
        }
        // Puts the library and the file at odds: off in the library, on in the file. The second
        // page must show what the file says and leave the library alone.
        g->enableAutoModDeviceIP(false);
        CDeviceManagerWidget again;
        QVERIFY(child<QCheckBox>(&again, "checkBoxAutoModIP")->isChecked());
        QVERIFY(!g->autoModDeviceIP()); // read, not sent again
    }

    void addButtonsOpenTheDialog_data()
    {
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<int>("loginType");
        QTest::newRow("Manual Add") << "Manual Add" << int(DeviceLoginType_Addr);
        QTest::newRow("Cloud Add") << "Cloud Add" << int(DeviceLoginType_CloudSN);
    }
    void addButtonsOpenTheDialog()
    {
        QFETCH(QString, buttonText);
        QFETCH(int, loginType);
        CDeviceManagerWidget page;
        page.show();
        int shownType = -9;
        QString title;
        // Kept in a variable of its own, because the lambda uses its constData() pointer when it
        // runs.
        const QByteArray text = buttonText.toLatin1();
        // The second lambda looks at the dialog while it is open. The values are copied out and
        // compared afterwards, since a failing QCOMPARE inside a lambda would only leave the
        // lambda.
        QVERIFY(inspectModal<CDeviceEditDlg>([&] { button(&page, text.constData())->click(); },
                                            [&](CDeviceEditDlg *dlg) {
                                                shownType = dlg->findChild<QComboBox *>("LoginType")
                                                                ->currentData()
                                                                .toInt();
                                                title = dlg->windowTitle();
                                            }));
        QCOMPARE(shownType, loginType);
        QCOMPARE(title, QString("Add Device"));
    }

    void editButtonOpensTheDevice()
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CDeviceManagerWidget page;
        page.show();
        QString name;
        // The edit button is painted and not a widget, so the click goes through clickRowButton,
        // which is given the button's kind and the device's id.
        QVERIFY(inspectModal<CDeviceEditDlg>([&] { QVERIFY(clickRowButton(page, Row::RowEdit, id)); },
                                            [&](CDeviceEditDlg *dlg) {
                                                name = dlg->findChild<QLineEdit *>("DeviceName")->text();
                                            }));
        // The fixture names a device after its address. Finding that name in the dialog shows that
        // the page passed on the right device id.
        QCOMPARE(name, QString("dev %1").arg(kRecorder));
    }
};

ZORVIK_TEST(tst_CDeviceManagerWidget)

} // namespace tst_cdevicemanagerwidget_cpp
#include "tst_cdevicemanagerwidget.moc"
