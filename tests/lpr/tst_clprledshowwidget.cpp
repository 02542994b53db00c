/*
 * Drives the LED show page against a simulated camera and checks both what the page displays and
 * which bytes the camera holds afterwards. A case seeds a record, opens the page so that it reads,
 * edits widgets, presses Apply, and reads the record back straight from the simulator rather than
 * from the page. The read has to succeed first: a page whose read failed keeps Apply disabled and
 * writes nothing. Notices pile up in one shared list, so it is emptied before each action whose
 * notice is waited for.
 */
#include "testregistry.h"

#include "lprworld.h"
#include "lpr/clprledshowwidget.h"
#include "records/lprconfig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "ui_clprledshowwidget.h"

namespace tst_clprledshowwidget_cpp {

using namespace LprTest;

namespace {

QByteArray bytes(const tagKestrin_LprLedShow &r) { return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r)); }

// The simulator's result is not checked here; the record starts zeroed, so a read that fills
// nothing compares as zeros instead of stray bytes.
tagKestrin_LprLedShow stored(long device, int channel)
{
    tagKestrin_LprLedShow r{};
    KestrinSim_ReadFunctionRecord(device, channel, DeviceConfigByFunction_LPRLedShow, reinterpret_cast<char *>(&r),
                                  int(sizeof r));
    return r;
}

// Seeds channel 0, the channel showAndRead() gives the page; the two must agree or the page reads
// another record.
bool seed(long device, const tagKestrin_LprLedShow &r)
{
    return KestrinSim_SeedFunctionRecord(device, 0, DeviceConfigByFunction_LPRLedShow, reinterpret_cast<const char *>(&r),
                                         int(sizeof r))
           > 0;
}

// Runs the event loop while waiting, so that answers can reach the page. The text must equal a
// whole notice, since the list is searched by entry and not by substring.
bool noticeShown(const char *text)
{
    return QTest::qWaitFor([text] { return TestSeam::recordedNotices().contains(QString::fromLatin1(text)); }, kWaitMs);
}

// The value comes before the pad here but after it in the record, so that the pad can default to
// 0.
tagKestrin_LprLedShow show(int8_t type, int8_t line, int8_t interval, int32_t value, int8_t pad = 0)
{
    return tagKestrin_LprLedShow{type, line, interval, pad, value};
}

} // namespace

class tst_CLPRLedShowWidget : public QObject
{
    Q_OBJECT

    World m_world;
    std::unique_ptr<CLPRLedShowWidget> m_page;

    Ui::CLPRLedShowWidget *ui() const { return m_page->form(); }

    bool showAndRead()
    {
        // The device and channel must be set before show(), because showing the page is what
        // starts the read.
        m_page->initData(m_world.camera, 0);
        World::clearNotices();
        m_page->show();
        return noticeShown("Get Led Show Config Success");
    }
    bool apply()
    {
        World::clearNotices();
        // A disabled button ignores the click, so without a successful read this ends in a timeout
        // and returns false.
        QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
        return noticeShown("Set Led Show Config Success");
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        m_page = std::make_unique<CLPRLedShowWidget>();
    }
    void cleanup()
    {
        // The page goes while the camera it was given still exists.
        m_page.reset();
        m_world.tearDown();
    }

    void readShowsTheRecord_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QByteArray>("applied");
        QTest::newRow("amount, line 2") << bytes(show(1, 2, 5, 30)) << "Amount" << "2" << "5" << "30" << "yuan"
                                        << bytes(show(1, 2, 5, 30));
        QTest::newRow("places, line 1") << bytes(show(0, 1, 127, 999)) << "Free parking" << "1" << "127" << "999" << "ge"
                                        << bytes(show(0, 1, 127, 999));
        // Values outside what can be typed are shown as the camera gave them;
        // a show type or line no item stands for is shown with none chosen
        // and goes back as read.
        QTest::newRow("out of range") << bytes(show(5, 0, -56, -3, 9)) << "" << "" << "-56" << "-3" << "ge"
                                      << bytes(show(5, 0, -56, -3, 9));
    }
    void readShowsTheRecord()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, type);
        QFETCH(QString, line);
        QFETCH(QString, interval);
        QFETCH(QString, data);
        QFETCH(QString, unit);
        QFETCH(QByteArray, applied);
        tagKestrin_LprLedShow r{};
        std::memcpy(&r, answer.constData(), sizeof r);
        QVERIFY(seed(m_world.camera, r));
        QVERIFY(showAndRead());
        QCOMPARE(ui()->comboBoxShowType->currentText(), type);
        QCOMPARE(ui()->comboBoxLineNo->currentText(), line);
        QCOMPARE(ui()->lineEditInterval->text(), interval);
        QCOMPARE(ui()->lineEditData->text(), data);
        QCOMPARE(ui()->labelData2->text(), unit);
        // Applied untouched, the camera keeps every byte it can be shown.
        QVERIFY(apply());
        QCOMPARE(bytes(stored(m_world.camera, 0)), applied);
    }

    // A show type and line no item stands for are shown as unknown, never
    // as the choice of the record before, and go back as read; chosen, they
    // are written.
    void unknownTypeAndLineGoBackAsRead_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("chooseType");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("type 4, line 3") << 4 << 3 << -1 << bytes(show(4, 3, 10, 7));
        QTest::newRow("type -1, line 0") << -1 << 0 << -1 << bytes(show(-1, 0, 10, 7));
        QTest::newRow("type 4 then Amount chosen") << 4 << 3 << 1 << bytes(show(1, 3, 10, 7));
    }
    void unknownTypeAndLineGoBackAsRead()
    {
        QFETCH(int, type);
        QFETCH(int, line);
        QFETCH(int, chooseType);
        QFETCH(QByteArray, written);
        // A record with known choices goes first, so both boxes hold a real item and the -1
        // checked below can only come from the second read.
        QVERIFY(seed(m_world.camera, show(1, 2, 5, 30)));
        QVERIFY(showAndRead());
        // show() on a visible page does nothing, so the page is hidden to make the next show()
        // read again.
        m_page->hide();
        QVERIFY(seed(m_world.camera, show(int8_t(type), int8_t(line), 10, 7)));
        QVERIFY(showAndRead());
        QCOMPARE(ui()->comboBoxShowType->currentIndex(), -1);
        QCOMPARE(ui()->comboBoxLineNo->currentIndex(), -1);
        if (chooseType >= 0)
            ui()->comboBoxShowType->setCurrentIndex(chooseType);
        QVERIFY(apply());
        QCOMPARE(bytes(stored(m_world.camera, 0)), written);
    }

    void intervalTakesZeroTo127Only_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The third digit would make 300, above 127, so that key is refused and 30 stays. In the
        // same way 200 leaves 20, and -5 loses only its minus.
        QTest::newRow("300") << "300" << "30";
        QTest::newRow("200") << "200" << "20";
        QTest::newRow("127") << "127" << "127";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("minus") << "-5" << "5";
    }
    void intervalTakesZeroTo127Only()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QVERIFY(seed(m_world.camera, show(0, 1, 3, 1)));
        QVERIFY(showAndRead());
        // The seeded 3 would otherwise stand in front of the typed digits.
        ui()->lineEditInterval->clear();
        QTest::keyClicks(ui()->lineEditInterval, typed);
        QCOMPARE(ui()->lineEditInterval->text(), kept);
        QVERIFY(apply());
        // The "letters" row leaves the field empty; toInt() gives 0 for it, so an empty interval
        // is expected to be written as 0.
        QCOMPARE(int(stored(m_world.camera, 0).chInterval), kept.toInt());
    }

    void choicesAreWritten()
    {
        QVERIFY(seed(m_world.camera, show(0, 1, 3, 1)));
        QVERIFY(showAndRead());
        ui()->comboBoxShowType->setCurrentIndex(1);
        QCOMPARE(ui()->labelData->text(), QStringLiteral("Amount"));
        ui()->comboBoxLineNo->setCurrentIndex(1);
        ui()->lineEditData->setText(QStringLiteral("25"));
        QVERIFY(apply());
        QCOMPARE(bytes(stored(m_world.camera, 0)), bytes(show(1, 2, 3, 25)));
    }

    void noWriteWithoutARead()
    {
        QVERIFY(seed(m_world.camera, show(1, 2, 9, 40)));
        // Makes the next read call fail at once, which is why the failure notice is checked below
        // without waiting.
        KestrinSim_ForceResult("GetDeviceConfigByFunction", -3, 1);
        m_page->initData(m_world.camera, 0);
        World::clearNotices();
        m_page->show();
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Get Led Show Config Failed")));
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        // Called directly, since the disabled button would swallow a click; the slot itself must
        // refuse to write.
        m_page->onBtnApply();
        QCOMPARE(lastRequest(m_world.camera).write, 0);
        QCOMPARE(bytes(stored(m_world.camera, 0)), bytes(show(1, 2, 9, 40)));
    }
};

ZORVIK_TEST(tst_CLPRLedShowWidget)

} // namespace tst_clprledshowwidget_cpp
#include "tst_clprledshowwidget.moc"
