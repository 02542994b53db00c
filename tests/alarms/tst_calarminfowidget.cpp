/*
 * Drives a shown CAlarmInfoWidget as a user and an alarm source would, and compares its table,
 * count button and settings with the shared alarm model. Alarms enter through CModelManager,
 * become rows of alarmModel(), and come back as the "unprocessed/total" text on the button. The
 * manager and model outlive a page, so init sets the fixture up before a test and cleanup destroys
 * the page before tearing it down. The tests call showPage themselves, before or after adding
 * alarms, because a page must both pick up rows that exist already and follow new ones.
 */
#include "alarmsfixture.h"
#include "testregistry.h"

#include "alarms/calarminfowidget.h"
#include "core/ini/cmainini.h"
#include "devices/devicemodelroles.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <optional>

namespace tst_calarminfowidget_cpp {

using namespace AlarmsTest;

// The alarm list page: the counts on its button, marking rows processed one
// by one or all at once, clearing, and its column widths.
class tst_CAlarmInfoWidget : public QObject
{
    Q_OBJECT
    Fixture m_fixture;
    // Empty until showPage runs; the other helpers that use the page dereference it unchecked, so
    // showPage has to come first.
    std::unique_ptr<CAlarmInfoWidget> m_page;

    // Feeds alarms through the manager's own entry point rather than into the model, so the counts
    // are updated as well. The second argument alternates 0, 1, 0, 1.
    static void addAlarms(int count)
    {
        for (int i = 0; i < count; ++i)
            CModelManager::Instance()->onAlarmInfo(alarm(AlarmType_Motion, i % 2));
    }
    // A failing QVERIFY here returns from this helper only; the calling test goes on, though it is
    // already marked as failed.
    void showPage(QSize size = QSize(1000, 600))
    {
        m_page = std::make_unique<CAlarmInfoWidget>();
        m_page->resize(size);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    QString count() const { return m_page->countButton()->text(); }
    // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the view.
    // The row has to be laid out, or the rectangle is invalid and nothing is clicked.
    void doubleClick(int row, int column)
    {
        QTableView *view = m_page->tableView();
        const QRect cell = view->visualRect(view->model()->index(row, column));
        QVERIFY(cell.isValid());
        // Qt's double-click helper needs the press before it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static QString status(int row) { return alarmModel()->item(row, 1)->text(); }

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        // The page goes first because its view still shows the alarm model while the fixture is
        // being torn down.
        m_page.reset();
        m_fixture.tearDown();
    }

    void layoutOfThePage()
    {
        showPage();
        QCOMPARE(m_page->objectName(), QString("MainWidget_CAlarmInfoWidget"));
        QTableView *view = m_page->tableView();
        QCOMPARE(view->model(), alarmModel());
        QVERIFY(view->verticalHeader()->isHidden());
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(view->focusPolicy(), Qt::NoFocus);
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), 25);
        QCOMPARE(m_page->countButton()->height(), 25);
        QVERIFY(m_page->countButton()->width() >= 70);
        QCOMPARE(m_page->clearButton()->text(), QString("Clear List"));
        QCOMPARE(m_page->countButton()->objectName(), QString("CommonToolButton"));
        // Stays false if no label has this text, so a missing label fails the test just as a
        // hidden one does.
        bool labelFound = false;
        for (QLabel *l : m_page->findChildren<QLabel *>()) {
            if (l->text() == "Untreated/All")
                labelFound = l->isVisible();
            if (l->text() == "Log Number")
                QVERIFY(l->isHidden());
        }
        QVERIFY(labelFound);
        QComboBox *logs = m_page->findChild<QComboBox *>();
        QVERIFY(logs->isHidden());
        QCOMPARE(logs->count(), 3);
        QCOMPARE(logs->itemText(2), QString("9"));
        QCOMPARE(logs->itemData(2).toInt(), 3);
        // Choosing an entry must reach the settings at once, with no separate save step.
        logs->setCurrentIndex(1);
        QCOMPARE(CMainIni::GetLogsNumType(), 1);
    }

    void columnsFillTheTable_data()
    {
        QTest::addColumn<int>("tableWidth");
        QTest::newRow("640") << 640;
        QTest::newRow("1000") << 1000;
        // A width that need not divide evenly among the columns, to exercise the rounding.
        QTest::newRow("odd") << 653;
    }
    // The columns after the first share what the viewport leaves, the name
    // column twice as wide as the others, with no horizontal scroll bar.
    void columnsFillTheTable()
    {
        QFETCH(int, tableWidth);
        // The page's margins are 35 each side.
        showPage(QSize(tableWidth + 70, 500));
        QTableView *view = m_page->tableView();
        // The layout may settle only after the page is exposed, so the width is polled instead of
        // read once.
        QTRY_COMPARE(view->width(), tableWidth);
        QCOMPARE(view->columnWidth(0), 40);
        const int room = view->viewport()->width() - 40;
        QList<int> got;
        for (int c = 1; c < 6; ++c)
            got << view->columnWidth(c);
        // The name column is rounded from 2 * room, not doubled from the rounded share. With a
        // room of 613 the widths are 204 and four times 102, 612 in all, so one pixel is left over
        // and nothing overflows. With 617 the name column is 205, where doubling 102 would give
        // 204.
        QCOMPARE(got, (QList<int>{2 * room / 6, room / 6, room / 6, room / 6, room / 6}));
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        // Rows enough for a vertical scroll bar: the columns make room for it.
        addAlarms(40);
        QTRY_VERIFY(view->verticalScrollBar()->isVisible());
        // The scroll bar narrows the viewport, so the expected share is worked out anew on each
        // retry.
        QTRY_COMPARE(view->columnWidth(2), (view->viewport()->width() - 40) / 6);
        QVERIFY(!view->horizontalScrollBar()->isVisible());
    }

    void countsOnANewPage()
    {
        addAlarms(12);
        showPage();
        QCOMPARE(count(), QString("12/12"));
        // No page exists while the next two rows are marked, so the new page can only learn of
        // them from the model: 12 rows less 2 gives 10.
        m_page.reset();

        // Rows processed before the page opens are not counted again.
        CModelManager::Instance()->onProcessSatusChanged(3, true);
        CModelManager::Instance()->onProcessSatusChanged(4, true);
        showPage();
        QCOMPARE(count(), QString("10/12"));
    }

    // Counts up to the list's limit are shown whole, the button as wide
    // for each of them (it does not jump as the counts grow).
    void countsUpToTheLimitShowWhole()
    {
        showPage();
        const int atRest = m_page->countButton()->width();
        // Pairs are total first, then unprocessed, the reverse of the order on the button: {11336,
        // 16} reads "16/11336". The last pair is the longest text, at the default limit of 30000.
        const QList<QPair<int, int>> counts{{1000, 1000}, {9903, 9903}, {11336, 16}, {30000, 29999}, {30000, 30000}};
        for (const auto &[total, unprocessed] : counts) {
            m_page->onUpdateAlarmNum(total, unprocessed);
            QToolButton *button = m_page->countButton();
            QCOMPARE(button->text(), QStringLiteral("%1/%2").arg(unprocessed).arg(total));
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(QStringLiteral("\"%1\" needs %2 px, %3 px shown")
                                    .arg(button->text()).arg(button->sizeHint().width()).arg(button->width())));
            QCOMPARE(button->width(), atRest);
        }
    }

    void countsFollowTheModel()
    {
        showPage();
        QCOMPARE(count(), QString("0/0"));
        // Sets the text directly while the model is still empty. The three alarms that follow must
        // replace it with the model's own 3/3, not add to it.
        m_page->onUpdateAlarmNum(20, 5);
        QCOMPARE(count(), QString("5/20"));
        addAlarms(3);
        QCOMPARE(count(), QString("3/3"));
    }

    void doubleClickTogglesOneRow()
    {
        addAlarms(4);
        showPage();
        // Column 1 holds the status. The toggle has to change the text, the flag under MyDataRole
        // and the button together.
        doubleClick(2, 1);
        QCOMPARE(status(2), QString("Processed"));
        QCOMPARE(alarmModel()->item(2, 1)->data(MyDataRole).toBool(), true);
        QCOMPARE(count(), QString("3/4"));
        doubleClick(2, 1);
        QCOMPARE(status(2), QString("Unprocess"));
        QCOMPARE(count(), QString("4/4"));

        // Other columns change nothing.
        for (int column : {0, 2, 3, 4, 5})
            doubleClick(1, column);
        QCOMPARE(status(1), QString("Unprocess"));
        QCOMPARE(count(), QString("4/4"));
        // An invalid index must be ignored, leaving rows and counts as they were.
        m_page->onItemDoubleClicked(QModelIndex());
        QCOMPARE(count(), QString("4/4"));
    }

    void countButtonMarksAllAndClearEmpties()
    {
        showPage();
        // With an empty list the click has nothing to mark and must not create rows.
        QTest::mouseClick(m_page->countButton(), Qt::LeftButton);
        QCOMPARE(alarmModel()->rowCount(), 0);
        QCOMPARE(count(), QString("0/0"));

        addAlarms(5);
        QTest::mouseClick(m_page->countButton(), Qt::LeftButton);
        QCOMPARE(count(), QString("0/5"));
        for (int r = 0; r < 5; ++r)
            QCOMPARE(status(r), QString("Processed"));

        // Clearing removes the rows themselves, so the total falls to 0 too, unlike marking all,
        // which keeps 5.
        QTest::mouseClick(m_page->clearButton(), Qt::LeftButton);
        QCOMPARE(alarmModel()->rowCount(), 0);
        QCOMPARE(count(), QString("0/0"));
    }

    // The demo camera's alarms as the page lists them: each alarm's start
    // before its end, motion and alarm input alike.
    void demoAlarmsListTheirStartFirst()
    {
        // The simulated camera has to be known before addDevice below connects to the same
        // address.
        QCOMPARE(KestrinSim_AddDevices("[device]\nname = Demo\naddress = 10.0.0.77\ntype = IPC\nalarmIn = 1\n"
                                       "demoAlarms = 0.2\n"),
                 1);
        CMainIni::EnableMotionDetect(true);
        CMainIni::EnableSoundMD(true);
        CMainIni::EnableIOAlarm(true);
        showPage();
        // The motion sound is played as the motion begins: read as its row
        // comes, not later.
        std::optional<QStringList> soundsAtTheFirstRow;
        // Using the page as context ends this connection when cleanup destroys the page. The slot
        // takes only the first argument of the signal, the total.
        connect(CModelManager::Instance(), &CModelManager::updateUnprocessedAlarmNum, m_page.get(),
                [this, &soundsAtTheFirstRow](int total) {
                    // Only the first report with a total of 1 takes the snapshot; a sound played
                    // after that row is not in it.
                    if (total == 1 && !soundsAtTheFirstRow)
                        soundsAtTheFirstRow = m_fixture.sounds;
                });
        QVERIFY(ZorvikTest::SimWorld::addDevice(0, "10.0.0.77") > 0);
        // The camera raises its alarms in its own time, and more than four may have come by the
        // time this is checked, so only the first four rows are compared.
        QTRY_VERIFY_WITH_TIMEOUT(alarmModel()->rowCount() >= 4, 10000);
        QVERIFY(soundsAtTheFirstRow);
        QCOMPARE(soundsAtTheFirstRow->filter(QStringLiteral("motion.wav")).size(), 1);
        QStringList listed;
        for (int row = 0; row < 4; ++row)
            listed << alarmModel()->item(row, 2)->text();
        QCOMPARE(listed, (QStringList{"Motion Detect Happen ", "Motion Detect Stop", "Exteranl Happen",
                                      "Exteranl Stop"}));
    }

    void maxLengthIsSetByName()
    {
        showPage();
        QCOMPARE(m_page->maxAlarmInfoNum(), 30000);
        QVERIFY(m_page->metaObject()->indexOfMethod("setMaxAlarmInfoNum(int)") >= 0);
        // invokeMethod finds the method by name at run time and returns false if it is not there,
        // so it must stay a slot or be invokable, with an int parameter.
        QVERIFY(QMetaObject::invokeMethod(m_page.get(), "setMaxAlarmInfoNum", Q_ARG(int, 60000)));
        QCOMPARE(m_page->maxAlarmInfoNum(), 60000);
    }
};

ZORVIK_TEST(tst_CAlarmInfoWidget)

} // namespace tst_calarminfowidget_cpp
#include "tst_calarminfowidget.moc"
