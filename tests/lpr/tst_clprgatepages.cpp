/*
 * Checks the gate control page and the entry/exit page against a simulated camera, from the read
 * on showing to the write on Apply. A test seeds a raw record, shows the page, waits for the
 * notice that the read ended, works the widgets and then compares the simulator's stored bytes
 * with the expected ones. The rule behind most cases is that a value the operator did not change
 * goes back exactly as read, even one the widgets cannot express. Without a successful read for
 * the current device and channel, Apply must stay disabled and write nothing.
 */
#include "testregistry.h"

#include "lprworld.h"
#include "lpr/clprautoconrolgatewidget.h"
#include "lpr/clprentryexitsetwidget.h"
#include "records/lprconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "ui_clprautoconrolgatewidget.h"
#include "ui_clprentryexitsetwidget.h"

namespace tst_clprgatepages_cpp {

using namespace LprTest;

namespace {

// Compares records as raw memory, so bytes that no widget shows count as well. It suits only plain
// records without pointers.
template <typename Record>
QByteArray bytes(const Record &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

// Reads straight from the simulator, past the pages, so a test sees what was really written. The
// record starts zeroed, so bytes the simulator does not fill compare as zero.
template <typename Record>
Record stored(long device, int channel, int type)
{
    Record r{};
    KestrinSim_ReadFunctionRecord(device, channel, type, reinterpret_cast<char *>(&r), int(sizeof r));
    return r;
}

template <typename Record>
bool seed(long device, int channel, int type, const Record &r)
{
    return KestrinSim_SeedFunctionRecord(device, channel, type, reinterpret_cast<const char *>(&r), int(sizeof r)) > 0;
}

// Runs the event loop while waiting, which lets an answer reach the page; false means that the
// notice did not come within kWaitMs.
bool noticeShown(const char *text)
{
    return QTest::qWaitFor([text] { return TestSeam::recordedNotices().contains(QString::fromLatin1(text)); }, kWaitMs);
}

// Copies by length and not up to a terminator, so a name may hold zero bytes or fill its 24 bytes
// with no terminator at all. A shorter name is followed by zeros from the initialisation.
tagKestrin_LprEntryExitSet entryExit(int8_t mode, const QByteArray &name)
{
    tagKestrin_LprEntryExitSet r{};
    r.chEntryExit = mode;
    std::memcpy(r.pEntryExitName, name.constData(), size_t(qMin<qsizetype>(name.size(), 24)));
    return r;
}

} // namespace

class tst_CLprGatePages : public QObject
{
    Q_OBJECT

    World m_world;

    // The order matters: the page needs its device and channel before show starts the read, and
    // clearing in between keeps an older notice from satisfying the next wait.
    template <typename Page>
    static void show(Page &page, long device, int channel = 0)
    {
        page.initData(device, channel);
        World::clearNotices();
        page.show();
    }

private slots:
    void init() { QVERIFY(m_world.setUp()); }
    void cleanup() { m_world.tearDown(); }

    void gateWritesWhatIsTicked()
    {
        const tagKestrin_LprAutoContrlGate onDevice{1, 0};
        QVERIFY(seed(m_world.camera, 0, DeviceConfigByFunction_LPRAutoContrlGate, onDevice));
        CLPRAutoConrolGateWidget page;
        // Nothing has been read yet, so there is no record that Apply could send back.
        QVERIFY(!page.form()->toolButtonApply->isEnabled());
        show(page, m_world.camera);
        QVERIFY(noticeShown("Get Auto Control Gate Config Success"));
        QVERIFY(page.form()->checkBoxEntryEnable->isChecked());
        QVERIFY(!page.form()->checkBoxExitEnable->isChecked());

        // Applied untouched, the camera's record stays as it was.
        World::clearNotices();
        QTest::mouseClick(page.form()->toolButtonApply, Qt::LeftButton);
        QVERIFY(noticeShown("Set Auto Control Gate Config Success"));
        QCOMPARE(bytes(stored<tagKestrin_LprAutoContrlGate>(m_world.camera, 0, DeviceConfigByFunction_LPRAutoContrlGate)),
                 bytes(onDevice));

        // Clicks near the left edge, where the box itself is drawn; the centre of a wide check box
        // can lie beyond its label and miss.
        QTest::mouseClick(page.form()->checkBoxEntryEnable, Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseClick(page.form()->checkBoxExitEnable, Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(!page.form()->checkBoxEntryEnable->isChecked());
        QVERIFY(page.form()->checkBoxExitEnable->isChecked());
        World::clearNotices();
        QTest::mouseClick(page.form()->toolButtonApply, Qt::LeftButton);
        QVERIFY(noticeShown("Set Auto Control Gate Config Success"));
        QCOMPARE(bytes(stored<tagKestrin_LprAutoContrlGate>(m_world.camera, 0, DeviceConfigByFunction_LPRAutoContrlGate)),
                 bytes(tagKestrin_LprAutoContrlGate{0, 1}));
    }

    // Flags other than 0 and 1 go back as read unless the operator turns
    // them the other way.
    void gateFlagsOtherThanZeroAndOne_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("exit");
        QTest::addColumn<bool>("toggleEntry");
        QTest::addColumn<QByteArray>("written");
        // The boxes can only say on or off, yet 5 and -1 must come back as 5 and -1 and not as 1
        // and 1.
        QTest::newRow("5 and -1 untouched") << 5 << -1 << false << bytes(tagKestrin_LprAutoContrlGate{5, -1});
        // Only the entry flag is turned, so it becomes a plain 0 while the exit flag keeps its -1.
        QTest::newRow("5 turned off") << 5 << -1 << true << bytes(tagKestrin_LprAutoContrlGate{0, -1});
        // A flag turned on by the operator is written as 1; the untouched 7 stays.
        QTest::newRow("0 turned on") << 0 << 7 << true << bytes(tagKestrin_LprAutoContrlGate{1, 7});
    }
    void gateFlagsOtherThanZeroAndOne()
    {
        QFETCH(int, entry);
        QFETCH(int, exit);
        QFETCH(bool, toggleEntry);
        QFETCH(QByteArray, written);
        QVERIFY(seed(m_world.camera, 0, DeviceConfigByFunction_LPRAutoContrlGate,
                     tagKestrin_LprAutoContrlGate{int8_t(entry), int8_t(exit)}));
        CLPRAutoConrolGateWidget page;
        show(page, m_world.camera);
        QVERIFY(noticeShown("Get Auto Control Gate Config Success"));
        QCOMPARE(page.form()->checkBoxEntryEnable->isChecked(), entry != 0);
        // No row has a zero exit flag, so this box is ticked in all of them.
        QVERIFY(page.form()->checkBoxExitEnable->isChecked());
        if (toggleEntry)
            QTest::mouseClick(page.form()->checkBoxEntryEnable, Qt::LeftButton, {}, QPoint(6, 6));
        World::clearNotices();
        QTest::mouseClick(page.form()->toolButtonApply, Qt::LeftButton);
        QVERIFY(noticeShown("Set Auto Control Gate Config Success"));
        QCOMPARE(bytes(stored<tagKestrin_LprAutoContrlGate>(m_world.camera, 0, DeviceConfigByFunction_LPRAutoContrlGate)),
                 written);
    }

    void failedReadsWriteNothing()
    {
        // A camera without plate functions answers the read with a failure.
        const long plain = ZorvikTest::SimWorld::addDevice(0, "10.0.0.20");
        QVERIFY(plain > 0);
        // The good camera holds 1 and 1 on channel 0, so a stray write of these flags to channel 1
        // would show up at the end.
        QVERIFY(seed(m_world.camera, 0, DeviceConfigByFunction_LPRAutoContrlGate, tagKestrin_LprAutoContrlGate{1, 1}));
        CLPRAutoConrolGateWidget gate;
        show(gate, plain);
        QVERIFY(noticeShown("Get Auto Control Gate Config Failed"));
        QVERIFY(!gate.form()->toolButtonApply->isEnabled());
        // Calls the slot directly, since a click on a disabled button would never reach it: the
        // slot must refuse by itself as well.
        gate.onBtnApply();
        QCOMPARE(lastRequest(plain).write, 0);

        CLPREntryExitSetWidget entry;
        show(entry, plain);
        QVERIFY(noticeShown("Get Entry Exit Set Config Failed"));
        QVERIFY(!TestSeam::recordedNotices().contains(QStringLiteral("Get Entry Exit Set Config Success")));
        QVERIFY(!entry.form()->toolButtonApply->isEnabled());
        QCOMPARE(entry.form()->comboBoxCameraMode->currentText(), QStringLiteral("Entry"));

        // A refused read, then a read of channel 0 shown for channel 1.
        KestrinSim_ForceResult("GetDeviceConfigByFunction", -3, 1);
        // A page that is already visible gets no new show event, so it is hidden first to make the
        // next show read again.
        gate.hide();
        show(gate, m_world.camera);
        // Checked without waiting: a refused call is reported before show returns, unlike a
        // failure that comes as the camera's answer.
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Get Auto Control Gate Config Failed")));
        QVERIFY(!gate.form()->toolButtonApply->isEnabled());
        gate.hide();
        show(gate, m_world.camera);
        QVERIFY(noticeShown("Get Auto Control Gate Config Success"));
        // The page still displays the flags of channel 0. Naming another channel must withdraw
        // them, or Apply would copy one channel's settings onto the other.
        gate.initData(m_world.camera, 1);
        QVERIFY(!gate.form()->toolButtonApply->isEnabled());
        gate.onBtnApply();
        QCOMPARE(lastRequest(m_world.camera).write, 0);
        QCOMPARE(bytes(stored<tagKestrin_LprAutoContrlGate>(m_world.camera, 1, DeviceConfigByFunction_LPRAutoContrlGate)),
                 bytes(tagKestrin_LprAutoContrlGate{0, 0}));
    }

    void entryExitName_data()
    {
        QTest::addColumn<QByteArray>("deviceName");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shownMode");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("exit with a name") << QByteArray("Gate 3") << 1 << "Exit" << "Gate 3";
        // The 24 letters fill the field completely, so the page has to stop at the field's end and
        // not look for a terminator.
        QTest::newRow("24 bytes, no terminator") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWX") << 0 << "Entry"
                                                 << "ABCDEFGHIJKLMNOPQRSTUVWX";
        // Mode 5 has no entry in the box, so the box shows no text; the untouched mode must still
        // be written back as 5.
        QTest::newRow("mode the box does not know") << QByteArray("North") << 5 << "" << "North";
        // The length 7 is given because the literal would otherwise end at its first zero: 4
        // letters, the terminator and 2 more bytes. Only the letters are shown.
        QTest::newRow("bytes after the terminator") << QByteArray("East\0\x7f\x01", 7) << 0 << "Entry" << "East";
    }
    void entryExitName()
    {
        QFETCH(QByteArray, deviceName);
        QFETCH(int, mode);
        QFETCH(QString, shownMode);
        QFETCH(QString, shownName);
        const tagKestrin_LprEntryExitSet onDevice = entryExit(int8_t(mode), deviceName);
        QVERIFY(seed(m_world.camera, 0, DeviceConfigByFunction_LPREntryExitConfig, onDevice));
        CLPREntryExitSetWidget page;
        show(page, m_world.camera);
        QVERIFY(noticeShown("Get Entry Exit Set Config Success"));
        QCOMPARE(page.form()->comboBoxCameraMode->currentText(), shownMode);
        QCOMPARE(page.form()->lineEditCameraName->text(), shownName);
        QVERIFY(page.form()->toolButtonApply->isEnabled());
        // Applied untouched: every byte as the camera gave it, an unterminated
        // name and the bytes after a terminator too.
        World::clearNotices();
        QTest::mouseClick(page.form()->toolButtonApply, Qt::LeftButton);
        QVERIFY(noticeShown("Set Entry Exit Set Config Success"));
        QCOMPARE(bytes(stored<tagKestrin_LprEntryExitSet>(m_world.camera, 0, DeviceConfigByFunction_LPREntryExitConfig)),
                 bytes(onDevice));
    }

    void longNameIsCutToTheField()
    {
        QVERIFY(seed(m_world.camera, 0, DeviceConfigByFunction_LPREntryExitConfig, entryExit(0, "Old")));
        CLPREntryExitSetWidget page;
        show(page, m_world.camera);
        QVERIFY(noticeShown("Get Entry Exit Set Config Success"));
        page.form()->comboBoxCameraMode->setCurrentIndex(1);
        // An edited name is written with a terminator, so of these 30 digits 23 are kept and the
        // 24th byte is zero. An untouched 24-byte name, by contrast, goes back whole.
        page.form()->lineEditCameraName->setText(QStringLiteral("123456789012345678901234567890"));
        World::clearNotices();
        QTest::mouseClick(page.form()->toolButtonApply, Qt::LeftButton);
        QVERIFY(noticeShown("Set Entry Exit Set Config Success"));
        // Checks the request as sent as well as the stored record, which shows that the cut
        // happens before the data leaves the page.
        const Request sent = lastRequest(m_world.camera, 25);
        QCOMPARE(sent.write, 1);
        QCOMPARE(sent.type, int(DeviceConfigByFunction_LPREntryExitConfig));
        QCOMPARE(sent.data, bytes(entryExit(1, "12345678901234567890123")));
        QCOMPARE(bytes(stored<tagKestrin_LprEntryExitSet>(m_world.camera, 0, DeviceConfigByFunction_LPREntryExitConfig)),
                 bytes(entryExit(1, "12345678901234567890123")));
    }

    // Both pages are destroyed at the end of the inner block, perhaps with reads still under way.
    // Waiting for the simulator and then running the event loop gives late answers their chance to
    // arrive while no page exists.
    void pagesGoneBeforeTheirAnswers()
    {
        {
            CLPREntryExitSetWidget entry;
            CLPRAutoConrolGateWidget gate;
            show(entry, m_world.camera);
            // Started by hand, because the helper would clear the notices again after the first
            // page's read had begun.
            gate.initData(m_world.camera, 0);
            gate.show();
        }
        // The answers land in the kept buffers, not in the freed pages.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QVERIFY(!TestSeam::recordedNotices().contains(QStringLiteral("Get Entry Exit Set Config Success")));
    }
};

ZORVIK_TEST(tst_CLprGatePages)

} // namespace tst_clprgatepages_cpp
#include "tst_clprgatepages.moc"
