#include "testregistry.h"
#include "logpagefixture.h"

#include "core/answerwait.h"
#include "logs/clogcsvwriter.h"
#include "logs/cloginfodevice.h"
#include "logs/cloginfowidget.h"
#include "logs/clogstorage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QToolButton>

namespace tst_devicelogrequests_cpp {

using namespace LogPageFixture;

// Every request of the device log tab, pressed from its control with each
// fate its answer can have: answered, refused at once (negative and 0),
// refused in its answer, kept, and late and then pressed again.  Each ends
// told within the time limit, with the table, the page buttons, the export
// file and the storage dialog as the operator should find them.
class tst_DeviceLogRequests : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CLogInfoWidget> m_page;
    long m_device = 0; // "dev 10.0.0.40", keeps log storage settings

    // The late answer comes half a limit after its request ended: the second
    // request, pressed at once, is still waiting for it then.
    static constexpr int kLimitMs = 600;
    static constexpr int kLateMs = 900;
    static constexpr int64_t kEntryPeriodS = 1800;
    static constexpr int kPageSize = 64;
    static constexpr int kEntries = 96;     // two days, one entry every half hour
    static constexpr int kOfOneType = 16;   // two kinds in each twelve are of a type
    static constexpr int kUserManager = 6;  // the type of the second search of a pair

    enum Fate { Answered, RefusedNegative, RefusedZero, RefusedInAnswer, Kept, LateThenAgain, KeptThenAgain };

    CLogInfoDevice *tab() const { return m_page->deviceTab(); }
    QTableView *table() const { return tab()->findChild<QTableView *>(); }
    QComboBox *types() const { return tab()->findChildren<QComboBox *>().at(0); }
    CLogStorage *dialog() const { return tab()->logStorageDialog(); }
    static QToolButton *button(QWidget *in, const QString &text)
    {
        for (QToolButton *b : in->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QToolButton *button(const QString &text) const { return button(tab(), text); }
    QCheckBox *flash() const
    {
        for (QCheckBox *b : dialog()->findChildren<QCheckBox *>())
            if (b->text() == "Flash")
                return b;
        return nullptr;
    }
    static void settle()
    {
        QVERIFY(KestrinSim_WaitIdle(kWaitMs) == 1);
        QCoreApplication::processEvents();
    }
    // The notices told, the clear's question aside.
    static QStringList told()
    {
        QStringList out;
        for (const QString &n : notices())
            if (!n.startsWith("question: "))
                out << n;
        return out;
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < table()->model()->rowCount(); ++r)
            out << cell(table(), r, c);
        return out;
    }
    QStringList exportFiles() const
    {
        return QDir(m_world.path() + "/export").entryList({"*.csv"}, QDir::Files);
    }
    QByteArray storage() const
    {
        QByteArray record(2, '\x7f');
        KestrinSim_ReadConfigRecord(m_device, -1, DeviceConfig_LOG_STORAGE, record.data(), 2);
        return record;
    }
    bool online() const
    {
        Kestrin_DeviceInfo info{};
        return CGlobalLogic::Instance()->getDeviceInfo(m_device, &info) > 0 && info.loginHandle > 0;
    }

    static QByteArray call(const QString &control)
    {
        if (control == "clear")
            return "ClearDevLog";
        if (control == "export")
            return "ExportDeviceLogInfo";
        if (control == "storage")
            return "SetDeviceConfig";
        if (control == "set")
            return "GetDeviceConfig";
        return "QueryDeviceLogInfo";
    }
    static QString failure(const QString &control, int code)
    {
        const QString error = code == -3 ? "Offline" : code == 0 ? "Unknow Error" : "Timeout";
        if (control == "clear")
            return "Clear device log error," + error;
        if (control == "export")
            return "Device log info export failed: " + error;
        if (control == "storage")
            return QString("Save Fail nRet=%1").arg(code);
        if (control == "set")
            return "Get Config " + error;
        return "No logs," + error;
    }
    static QStringList success(const QString &control)
    {
        if (control == "clear")
            return {"Clear device log success"};
        if (control == "export")
            return {"Device log info export success"};
        if (control == "storage")
            return {"Save Success !"};
        return {};
    }

    // Two whole days well in the past: 96 entries, one page of 64 and one
    // of 32.
    void setPeriod()
    {
        const int64_t begin = (QDateTime::currentSecsSinceEpoch() / kEntryPeriodS - 3 * 48) * kEntryPeriodS;
        const QList<QDateTimeEdit *> edits = tab()->findChildren<QDateTimeEdit *>();
        edits.at(0)->setDateTime(QDateTime::fromSecsSinceEpoch(begin));
        edits.at(1)->setDateTime(QDateTime::fromSecsSinceEpoch(begin + 2 * 48 * kEntryPeriodS - 1));
    }
    // Brings the control to where it can be pressed.
    void prepare(const QString &control)
    {
        if (control == "next") {
            QTest::mouseClick(button("Search"), Qt::LeftButton);
            settle();
            QCOMPARE(table()->model()->rowCount(), kPageSize);
        } else if (control == "storage") {
            QTest::mouseClick(button("Set"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(dialog()->isVisible(), kWaitMs);
            QTest::mouseClick(flash(), Qt::LeftButton); // memory is kept: flash can be chosen
            QVERIFY(flash()->isChecked());
        }
        recordNotices();
    }
    void press(const QString &control)
    {
        if (control == "search")
            QTest::mouseClick(button("Search"), Qt::LeftButton);
        else if (control == "next")
            QTest::mouseClick(button("Next Page"), Qt::LeftButton);
        else if (control == "clear") {
            TestSeam::queueQuestionAnswers({0});
            QTest::mouseClick(button("Clear"), Qt::LeftButton);
        } else if (control == "export")
            QTest::mouseClick(button("Export"), Qt::LeftButton);
        else if (control == "set")
            QTest::mouseClick(button("Set"), Qt::LeftButton);
        else
            QTest::mouseClick(button(dialog(), "Save"), Qt::LeftButton);
    }

    // What the operator finds after the control's request was taken.
    void expectTaken(const QString &control, int type = 0)
    {
        if (control == "search") {
            const int rows = type == 0 ? kPageSize : kOfOneType;
            QCOMPARE(table()->model()->rowCount(), rows);
            QCOMPARE(column(CLogInfoDevice::Column_No).last(), QString::number(rows));
            if (type == kUserManager)
                QCOMPARE(column(CLogInfoDevice::Column_Type), QStringList(rows, "UserManager"));
            QVERIFY(!button("Previous Page")->isEnabled());
            QCOMPARE(button("Next Page")->isEnabled(), type == 0);
        } else if (control == "next") {
            // The second page, numbered from 1.
            QCOMPARE(table()->model()->rowCount(), kEntries - kPageSize);
            QCOMPARE(cell(table(), 0, CLogInfoDevice::Column_No), QString("1"));
            QVERIFY(button("Previous Page")->isEnabled());
            QVERIFY(!button("Next Page")->isEnabled());
        } else if (control == "clear") {
            QCOMPARE(table()->model()->rowCount(), 0);
        } else if (control == "set") {
            // The dialog shows what the device holds (memory only).
            QTRY_VERIFY_WITH_TIMEOUT(dialog()->isVisible(), kWaitMs);
            QVERIFY(!flash()->isChecked());
            dialog()->reject();
        } else if (control == "export") {
            QCOMPARE(exportFiles().size(), 1);
            QFile file(tab()->exportFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = file.readAll().split('\n');
            const int rows = type == 0 ? kEntries : kOfOneType;
            QCOMPARE(lines.size(), rows + 2); // the header, the rows, the end of the last line
            QCOMPARE(lines.first(), CLogCsvWriter::deviceLogHeader() + "\r");
            if (type == kUserManager)
                for (int i = 1; i <= rows; ++i)
                    QVERIFY2(lines.at(i).contains("\"UserManager\""), lines.at(i).constData());
        } else {
            QVERIFY(!dialog()->isVisible());
            QCOMPARE(storage(), QByteArray("\x01\x01", 2));
        }
    }
    // What the operator finds after the request ended without it.
    void expectNotTaken(const QString &control, const QStringList &rowsBefore)
    {
        if (control == "search") {
            QCOMPARE(table()->model()->rowCount(), 0);
            QVERIFY(!button("Previous Page")->isEnabled());
            QVERIFY(!button("Next Page")->isEnabled());
        } else if (control == "next") {
            // The page it had, and Previous and Next as they were.
            QCOMPARE(column(CLogInfoDevice::Column_Time), rowsBefore);
            QVERIFY(!button("Previous Page")->isEnabled());
            QVERIFY(button("Next Page")->isEnabled());
        } else if (control == "clear") {
            QVERIFY(button("Clear")->isEnabled());
        } else if (control == "set") {
            QVERIFY(!dialog()->isVisible());
            QVERIFY(button("Set")->isEnabled());
        } else if (control == "export") {
            // No file that looks like a whole export.
            QCOMPARE(exportFiles(), QStringList());
            QVERIFY(button("Export")->isEnabled());
        } else {
            QVERIFY(dialog()->isVisible());
            QVERIFY(button(dialog(), "Save")->isEnabled());
            QVERIFY(flash()->isChecked());
        }
    }
    // The second request of a pair: a search or an export of another type.
    void pressAgain(const QString &control)
    {
        if (control == "search" || control == "export")
            types()->setCurrentIndex(kUserManager);
        press(control);
    }

private slots:
    void init()
    {
        QVERIFY(setUpWithKeeper(m_world));
        m_device = ZorvikTest::SimWorld::addDevice(0, "10.0.0.40");
        QVERIFY(m_device > 0);
        CAnswerWait::setTimeoutMs(kLimitMs);
        m_page = deviceLogPage(m_world.path() + "/export");
        settle();
        QTRY_VERIFY_WITH_TIMEOUT(button("Set")->isVisible(), kWaitMs);
        setPeriod();
        recordNotices();
    }
    void cleanup()
    {
        m_page.reset();
        settle();
        CAnswerWait::setTimeoutMs(0);
        TestSeam::clearQueues();
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void everyEndIsTold_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("fate");
        const QList<QPair<const char *, Fate>> fates{
            {"answered", Answered},  {"refused -3", RefusedNegative}, {"refused 0", RefusedZero},
            {"refused in its answer", RefusedInAnswer}, {"kept", Kept}, {"late, then again", LateThenAgain},
            {"kept, then again", KeptThenAgain},
        };
        // Clearing empties the device's log: last.
        for (const char *control : {"search", "next", "export", "set", "storage", "clear"})
            for (const auto &[name, fate] : fates)
                QTest::addRow("%s %s", control, name) << QString(control) << int(fate);
    }
    void everyEndIsTold()
    {
        QFETCH(QString, control);
        QFETCH(int, fate);
        prepare(control);
        const QStringList rowsBefore = column(CLogInfoDevice::Column_Time);
        const QByteArray tag = call(control);
        switch (fate) {
        case Answered:
            press(control);
            settle();
            QTRY_COMPARE_WITH_TIMEOUT(told(), success(control), kWaitMs);
            expectTaken(control);
            break;
        case RefusedNegative:
        case RefusedZero: {
            const int code = fate == RefusedZero ? 0 : -3;
            QCOMPARE(KestrinSim_ForceResult(tag.constData(), code, 1), 1);
            press(control);
            QCoreApplication::processEvents();
            // Told at once.
            QCOMPARE(told(), QStringList{failure(control, code)});
            expectNotTaken(control, rowsBefore);
            break;
        }
        case RefusedInAnswer:
            if (control == "storage" || control == "set") {
                KestrinSim_SetConfigResult(DeviceConfig_LOG_STORAGE, control == "storage" ? 1 : 0, -3);
                press(control);
            } else {
                // The device goes before it answers.
                KestrinSim_SetAnswerDelay(tag.constData(), 200);
                press(control);
                QVERIFY(KestrinSim_CutConnection("10.0.0.40", ZorvikTest::SimWorld::kPort) >= 0);
            }
            QTRY_COMPARE_WITH_TIMEOUT(told(), QStringList{failure(control, -3)}, kWaitMs);
            expectNotTaken(control, rowsBefore);
            if (control == "next") {
                // The refusal did not move the library's page: once the
                // device is back, Next brings the second page.
                KestrinSim_SetAnswerDelay(tag.constData(), 0);
                QVERIFY(KestrinSim_RestoreConnection("10.0.0.40", ZorvikTest::SimWorld::kPort) >= 0);
                QTRY_VERIFY_WITH_TIMEOUT(online(), kWaitMs);
                press(control);
                settle();
                expectTaken(control);
            }
            break;
        case Kept:
            QCOMPARE(KestrinSim_DropAnswers(tag.constData(), 1), 1);
            press(control);
            QTRY_COMPARE_WITH_TIMEOUT(told(), QStringList{failure(control, -4)}, kWaitMs);
            expectNotTaken(control, rowsBefore);
            break;
        case LateThenAgain:
        case KeptThenAgain:
            if (fate == KeptThenAgain)
                QCOMPARE(KestrinSim_DropAnswers(tag.constData(), 1), 1);
            else
                KestrinSim_SetAnswerDelay(tag.constData(), kLateMs);
            press(control);
            QTRY_COMPARE_WITH_TIMEOUT(told(), QStringList{failure(control, -4)}, 3 * kLimitMs);
            expectNotTaken(control, rowsBefore);
            // Pressed again at once, before the late answer comes (or while
            // the door still waits for the kept one): only the second's own
            // answer is shown and told.
            KestrinSim_SetAnswerDelay(tag.constData(), 0);
            pressAgain(control);
            if (fate == LateThenAgain && control == "next") {
                // The device took the first Next late and moved to the
                // second page with it; the page let that answer go (its
                // press had ended), and the second Next waited for it: it
                // asks for the page after, which the device answers empty.
                QTRY_COMPARE_WITH_TIMEOUT(CGlobalLogic::Instance()->requests()->waitingCount(), 0, kWaitMs);
                settle();
                QCOMPARE(told(), QStringList({failure(control, -4), "No logs"}));
                break;
            }
            QTRY_COMPARE_WITH_TIMEOUT(told(), QStringList{failure(control, -4)} + success(control), kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(CGlobalLogic::Instance()->requests()->waitingCount(), 0, kWaitMs);
            settle();
            QCOMPARE(told(), QStringList{failure(control, -4)} + success(control));
            expectTaken(control, control == "search" || control == "export" ? kUserManager : 0);
            break;
        }
    }

    // The read of the device's capabilities, made again as the operator
    // comes back to the tab, decides whether "Set" is offered: answered, it
    // is offered and nothing is told; refused or without an answer, it is
    // not offered and the failure is told within the limit.  Pressed again
    // after a late answer, the second read is shown, never the late one's.
    void capabilityReadEndsTold_data()
    {
        QTest::addColumn<int>("fate");
        QTest::newRow("answered") << int(Answered);
        QTest::newRow("refused -3") << int(RefusedNegative);
        QTest::newRow("refused in its answer") << int(RefusedInAnswer);
        QTest::newRow("its answer lost") << int(Kept);
        QTest::newRow("late, then again") << int(LateThenAgain);
    }
    void capabilityReadEndsTold()
    {
        QFETCH(int, fate);
        const auto comeBack = [this] {
            m_page->tabWidget()->setCurrentIndex(0);
            QVERIFY(m_page->tabWidget()->currentWidget() != tab());
            m_page->tabWidget()->setCurrentWidget(tab());
        };
        QToolButton *set = button("Set");
        QVERIFY(set->isVisible());
        switch (fate) {
        case Answered:
            comeBack();
            QVERIFY(!set->isVisible()); // not offered until the answer says so
            QTRY_VERIFY_WITH_TIMEOUT(set->isVisible(), kWaitMs);
            settle();
            QCOMPARE(told(), QStringList());
            break;
        case RefusedNegative:
            QCOMPARE(KestrinSim_ForceResult("GetDeviceConfig", -3, 1), 1);
            comeBack();
            QCOMPARE(told(), QStringList{"Get Config Offline"});
            break;
        case RefusedInAnswer:
            KestrinSim_SetConfigResult(DeviceConfig_SystemFunction, 0, -3);
            comeBack();
            QTRY_COMPARE_WITH_TIMEOUT(told(), QStringList{"Get Config Offline"}, kWaitMs);
            KestrinSim_SetConfigResult(DeviceConfig_SystemFunction, 0, 1);
            break;
        case Kept:
            QCOMPARE(KestrinSim_DropAnswers("GetDeviceConfig", 1), 1);
            comeBack();
            QTRY_COMPARE_WITH_TIMEOUT(told(), QStringList{"Get Config Timeout"}, 3 * kLimitMs);
            break;
        case LateThenAgain:
            KestrinSim_SetAnswerDelay("GetDeviceConfig", kLateMs);
            comeBack();
            QTRY_COMPARE_WITH_TIMEOUT(told(), QStringList{"Get Config Timeout"}, 3 * kLimitMs);
            QVERIFY(!set->isVisible());
            KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
            comeBack();
            QTRY_VERIFY_WITH_TIMEOUT(set->isVisible(), kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(CGlobalLogic::Instance()->requests()->waitingCount(), 0, kWaitMs);
            settle();
            QCOMPARE(told(), QStringList{"Get Config Timeout"});
            QVERIFY(set->isVisible());
            return;
        }
        settle();
        QCOMPARE(set->isVisible(), fate == Answered);
        if (fate != Answered)
            QCOMPARE(told().size(), 1);
    }
};

ZORVIK_TEST(tst_DeviceLogRequests)

} // namespace tst_devicelogrequests_cpp
#include "tst_devicelogrequests.moc"
