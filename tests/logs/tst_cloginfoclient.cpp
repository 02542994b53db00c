/*
 * Drives the client log tab as a user would: rows are written through the log manager, counted in
 * the store until they have arrived, then searched with the tab's own buttons and read from its
 * table. The simulated world is set up once for the class, while each test gets a new page. Stored
 * rows outlive the test that wrote them, so tests keep apart by using kinds of their own or, for
 * the row texts, a time window of their own. One test skips the search and hands an end-of-page
 * result straight to the page.
 */
#include "testregistry.h"
#include "queuedspy.h"
#include "logpagefixture.h"

#include "logs/cloginfoclient.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <cstring>

namespace tst_cloginfoclient_cpp {

using namespace LogPageFixture;

// The client log tab over the real log manager: the filter lists, pages of
// 128 rows, the page buttons and the texts of a row.
class tst_CLogInfoClient : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CLogInfoClient> m_page;
    long m_device = 0;

    static constexpr int kPtz = 16; // the paging rows' kind; the row table uses others

    QTableView *table() const { return m_page->findChild<QTableView *>(); }
    QToolButton *button(const QString &text) const
    {
        for (QToolButton *b : m_page->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Found by position: the first combo box holds the log type, the second the kind. A new combo
    // box placed before them in the page would shift both.
    QComboBox *subTypes() const { return m_page->findChildren<QComboBox *>().at(1); }
    // Position decides here too: 0 is the begin of the search window, 1 its end.
    QList<QDateTimeEdit *> edits() const { return m_page->findChildren<QDateTimeEdit *>(); }
    int rows() const { return table()->model()->rowCount(); }
    // A kind that isn't listed gives index -1, which leaves the box without a selection, and its
    // current data then reads as 0. rowTexts() relies on this to notice such a kind and fall back
    // to "All".
    void selectKind(int subType) { subTypes()->setCurrentIndex(subTypes()->findData(subType)); }
    // A failed check returns from this helper only: the test is marked as failed, but the caller
    // runs on.
    void click(const QString &text)
    {
        QToolButton *b = button(text);
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        m_device = ZorvikTest::SimWorld::addDevice(0, "10.0.0.20");
        QVERIFY(m_device > 0);
    }
    void cleanupTestCase() { m_world.tearDown(); }
    void init()
    {
        m_page = std::make_unique<CLogInfoClient>();
        m_page->resize(1000, 600);
        m_page->show();
        recordNotices();
    }
    void cleanup()
    {
        // The page goes first, so its destructor has run by the time the queues are cleared.
        m_page.reset();
        TestSeam::clearQueues();
    }

    // A search of more rows than 128 pages of 128: every row can be paged
    // to, the last 50 included, and Previous steps back from there.
    void everyRowOfALongSearchCanBePagedTo()
    {
        constexpr int kTalk = 14; // "Start Talk": rows of this test alone
        // 16384 + 50 = 16434 rows: 128 full pages and a 129th with 50 rows.
        constexpr int kRows = 128 * 128 + 50;
        for (int i = 1; i <= kRows; ++i)
            CSqlLogManager::Instance()->writeLog(OpLogRow::operation(kTalk, -1, -1, QStringLiteral("row %1").arg(i)));
        // Rows may reach the store after writeLog() has returned, so the test polls the store
        // first; a search made too early could find only some of them.
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(kTalk), kRows, kWaitMs);
        selectKind(kTalk);
        click("Search");
        int pages = 1;
        int seen = rows();
        QCOMPARE(cell(table(), 0, CLogInfoClient::Column_Remark), QString("row 1"));
        // The bound stops the loop if Next Page stays on for ever. kRows / 128 + 1 is 129, so the
        // loop can go one page too far and no more, which the comparison of pages below then
        // catches.
        while (button("Next Page")->isEnabled() && pages <= kRows / 128 + 1) {
            click("Next Page");
            ++pages;
            seen += rows();
            // Page 2 has to begin with row 129 and page 129 with row 16385, so a row skipped or
            // repeated between pages shows at once.
            QCOMPARE(cell(table(), 0, CLogInfoClient::Column_Remark),
                     QStringLiteral("row %1").arg((pages - 1) * 128 + 1));
        }
        QCOMPARE(pages, 129);
        QCOMPARE(seen, kRows);
        QCOMPARE(rows(), 50);
        QCOMPARE(cell(table(), 49, CLogInfoClient::Column_Remark), QStringLiteral("row %1").arg(kRows));
        QVERIFY(!button("Next Page")->isEnabled());
        click("Previous Page");
        QCOMPARE(rows(), 128);
        // Back from page 129 to page 128, whose first row is 127 * 128 + 1 = 16257.
        QCOMPARE(cell(table(), 0, CLogInfoClient::Column_Remark), QStringLiteral("row %1").arg(127 * 128 + 1));
    }

    void filterListsTheSelectableKinds()
    {
        QComboBox *types = m_page->findChildren<QComboBox *>().at(0);
        QCOMPARE(types->count(), 1);
        QCOMPARE(types->itemText(0), QString("Operation Log"));
        QCOMPARE(subTypes()->count(), 19);
        QCOMPARE(subTypes()->currentText(), QString("All"));
        QList<int> values;
        for (int i = 0; i < subTypes()->count(); ++i)
            values << subTypes()->itemData(i).toInt();
        // 0 stands for "All". Kinds 3, 4 and 21 are no filter, yet rows of kinds 3 and 21 can be
        // stored and are found under "All", as rowTexts() shows.
        QCOMPARE(values, (QList<int>{0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
        QVERIFY(!button("Previous Page")->isEnabled());
        QVERIFY(!button("Next Page")->isEnabled());
        QCOMPARE(rows(), 0);
    }

    void pagesOf128()
    {
        // Two rows more than one page holds, so the second page is short and has nothing after it.
        for (int i = 1; i <= 130; ++i)
            CSqlLogManager::Instance()->writeLog(OpLogRow::operation(kPtz, -1, -1, QStringLiteral("row %1").arg(i)));
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(kPtz), 130, kWaitMs);
        selectKind(kPtz);

        click("Search");
        QCOMPARE(rows(), 128);
        QCOMPARE(cell(table(), 0, CLogInfoClient::Column_No), QString("1"));
        QCOMPARE(cell(table(), 127, CLogInfoClient::Column_No), QString("128"));
        QCOMPARE(cell(table(), 0, CLogInfoClient::Column_Remark), QString("row 1"));
        QVERIFY(button("Next Page")->isEnabled());
        QVERIFY(!button("Previous Page")->isEnabled());

        click("Next Page");
        QCOMPARE(rows(), 2);
        // The number counts within the page: the 129th row is shown as 1 again, so only the remark
        // tells which row it is.
        QCOMPARE(cell(table(), 0, CLogInfoClient::Column_No), QString("1"));
        QCOMPARE(cell(table(), 1, CLogInfoClient::Column_No), QString("2"));
        QCOMPARE(cell(table(), 1, CLogInfoClient::Column_Remark), QString("row 130"));
        QVERIFY(button("Previous Page")->isEnabled());
        QVERIFY(!button("Next Page")->isEnabled());

        click("Previous Page");
        QCOMPARE(rows(), 128);
        QCOMPARE(cell(table(), 0, CLogInfoClient::Column_Remark), QString("row 1"));
        QVERIFY(!button("Previous Page")->isEnabled());
        QVERIFY(button("Next Page")->isEnabled());
        QVERIFY(notices().isEmpty());
    }

    // Rows may still be on their way when the query call returns: until the
    // end of the page nothing can start a second query.
    void noSecondQueryUntilThePageEnds()
    {
        CSqlLogManager::Instance()->writeLog(OpLogRow::operation(kPtz + 1, -1, -1, QStringLiteral("one")));
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(kPtz + 1), 1, kWaitMs);
        CSqlLogManager *logs = CSqlLogManager::Instance();
        // Counts the ends of pages: one search has to give one end, whatever is tried while it
        // runs.
        QueuedSpy ends(logs, &CSqlLogManager::getQueryLogInfoNumResult);
        QList<bool> enabledDuringRows;
        const auto during = connect(logs, &CSqlLogManager::queryLogInfoResult, this, [&] {
            for (const QString &text : {"Search", "Previous Page", "Next Page", "Export"})
                enabledDuringRows << button(text)->isEnabled();
            // Disabled buttons stop clicks but not calls, so the slots are called directly: the
            // page itself must refuse a query while one is running. A second query let through
            // would raise the count of page ends below.
            m_page->onSearchLogInfo();
            m_page->onSearchNextLogInfo();
            m_page->onSearchPreviousLogInfo();
        });
        click("Search");
        disconnect(during);
        // Had no row arrived during the click, the list would be empty and the next check would
        // pass without having tested a single button.
        QVERIFY(!enabledDuringRows.isEmpty());
        QVERIFY(!enabledDuringRows.contains(true));
        QCOMPARE(ends.count(), 1);
        QVERIFY(!m_page->isQuerying());
        QVERIFY(button("Search")->isEnabled());
        QVERIFY(button("Export")->isEnabled());
    }

    void beginNotBeforeEndIsRefused()
    {
        // Equal times are refused as well, not just a begin after the end. No query is started, so
        // no page end arrives.
        edits().at(1)->setDateTime(edits().at(0)->dateTime());
        QueuedSpy ends(CSqlLogManager::Instance(), &CSqlLogManager::getQueryLogInfoNumResult);
        click("Search");
        QCOMPARE(notices(), QStringList{"Begin time more than end time"});
        QCOMPARE(ends.count(), 0);
        QVERIFY(button("Search")->isEnabled());
    }

    // Pages count from 0, and a count of 129 means a full page of 128 with at least one row more.
    // Next goes on for 129 but stays off for exactly 128; Previous is on for the pages after 0.
    // The high page numbers show that paging doesn't stop at 128 pages.
    void endOfPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("first page, more rows") << 0 << 129 << false << true << QStringList();
        QTest::newRow("first page, exactly full") << 0 << 128 << false << false << QStringList();
        QTest::newRow("empty page after the first") << 1 << 0 << true << false << QStringList{"No logs"};
        QTest::newRow("page 126, more rows") << 126 << 129 << true << true << QStringList();
        QTest::newRow("page 127, more rows") << 127 << 129 << true << true << QStringList();
        QTest::newRow("page 5000, more rows") << 5000 << 129 << true << true << QStringList();
    }
    void endOfPage()
    {
        QFETCH(int, page);
        QFETCH(int, count);
        // The result is passed in without a search, so a page number such as 5000 can be tried
        // without storing the rows for it.
        m_page->ongetQueryLogInfoNumResult(page, count, 0, 0);
        QTEST(button("Previous Page")->isEnabled(), "previous");
        QTEST(button("Next Page")->isEnabled(), "next");
        QTEST(notices(), "shown");
    }

    // Stored channels count from 0, so 0 is shown as 1 and 3 as 4, while -1 gives an empty cell.
    // In the preview rows "Sub" or "Main" in the text reduces the remark to the stream type, and
    // Main wins if both occur; lower-case main stays as written. Device 0 gives an empty cell, an
    // unknown id a fixed text, and an empty user name is shown as admin.
    void rowTexts_data()
    {
        QTest::addColumn<int>("subType");
        QTest::addColumn<int>("device"); // 0 none, 1 the added device, 2 an unknown id
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("descr");
        QTest::addColumn<QStringList>("cells"); // user, type, device, channel, remark
        QTest::newRow("sub stream") << 5 << 1 << 0 << "op" << "x Sub y"
                                    << QStringList{"op", "Start Preview", "dev 10.0.0.20", "1",
                                                   "Stream Type:Sub Stream"};
        QTest::newRow("main and sub") << 5 << 0 << -1 << "op" << "Sub then Main"
                                      << QStringList{"op", "Start Preview", "", "", "Stream Type:Main Stream"};
        QTest::newRow("lower-case main") << 6 << 2 << 3 << "op" << "main"
                                         << QStringList{"op", "Stop Preview", "Device Not Exist", "4", "main"};
        QTest::newRow("local playback") << 9 << 0 << 0 << "op" << "at Local Playback"
                                        << QStringList{"op", "Start Playback", "", "1", "Local Playback"};
        QTest::newRow("tour node") << 21 << 0 << 0 << "op" << "t"
                                   << QStringList{"op", "Save Tour Node", "", "1", "t"};
        QTest::newRow("kind without text") << 3 << 0 << 0 << "op" << "c"
                                           << QStringList{"op", "", "", "1", "c"};
        QTest::newRow("no user name") << 1 << 0 << 0 << "" << "in"
                                      << QStringList{"admin", "Login", "", "1", "in"};
    }
    void rowTexts()
    {
        QFETCH(int, subType);
        QFETCH(int, device);
        QFETCH(int, channel);
        QFETCH(QString, user);
        QFETCH(QString, descr);
        const long id = device == 1 ? m_device : device == 2 ? 9999 : 0;
        // Each case has a second of its own, and the search window is that second.
        static int k = 0;
        // The first case gets 22:00:02 and is searched up to 22:00:03, the second gets 22:00:04.
        // Steps of two seconds keep the windows apart even if the end itself counts as inside.
        const QDateTime when = todayAt(22, 0, 0).addSecs(2 * ++k);
        Kestrin_LogInfo row = OpLogRow::operation(subType, id, channel, descr, when);
        // The name is overwritten in the raw row so that it can also be empty. Clearing the whole
        // array first leaves a zero after the copied bytes, so a test name has to be shorter than
        // the array.
        std::memset(row.UserName, 0, sizeof row.UserName);
        std::memcpy(row.UserName, user.toLatin1().constData(), size_t(user.size()));
        // Two cases share kind 5, so the wait is for one row more than before and not for a fixed
        // number.
        const int before = storedRows(subType);
        CSqlLogManager::Instance()->writeLog(row);
        QTRY_COMPARE_WITH_TIMEOUT(storedRows(subType), before + 1, kWaitMs);
        selectKind(subType);
        if (subTypes()->currentData().toInt() != subType)
            selectKind(0); // kinds that are no filter are listed under "All"
        edits().at(0)->setDateTime(when);
        edits().at(1)->setDateTime(when.addSecs(1));
        click("Search");
        QCOMPARE(rows(), 1);
        const int last = 0;
        // The outer parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        QTEST((QStringList{cell(table(), last, CLogInfoClient::Column_UserName),
                           cell(table(), last, CLogInfoClient::Column_Type),
                           cell(table(), last, CLogInfoClient::Column_Device),
                           cell(table(), last, CLogInfoClient::Column_Channel),
                           cell(table(), last, CLogInfoClient::Column_Remark)}),
              "cells");
    }
};

ZORVIK_TEST(tst_CLogInfoClient)

} // namespace tst_cloginfoclient_cpp
#include "tst_cloginfoclient.moc"
