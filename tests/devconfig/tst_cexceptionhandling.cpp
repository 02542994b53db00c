#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/alarm/cexceptionhandling.h"
#include "records/exceptions.h"
#include "ui_cexceptionhandling.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_cexceptionhandling_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = 46;
constexpr int kSize = 12868;
using Record = tagKestrin_ExceptionHandling;

enum Flags {
    NetIP = 1,
    NetAbort = 2,
    StorageFailed = 4,
    StorageLess = 8,
    StorageNoExist = 16,
    AllEvents = 31,
    NetAbortExtent = 32,
    Camera = 64,
};

// A device's record with the events `flags` names, every reaction it can
// link, and marks in each entry: the network abort entry records on
// channels 1 and 5 to 11 (bytes 0 and 4..10).
std::unique_ptr<Record> exceptionRecord(int flags)
{
    auto r = std::make_unique<Record>();
    std::memset(static_cast<void *>(r.get()), 0, sizeof(Record));
    r->bPMS = true;
    r->bEmail = true;
    r->bBeep = true;
    r->bNetIP = flags & NetIP;
    r->bNetAbort = flags & NetAbort;
    r->bStorageFailed = flags & StorageFailed;
    r->bStorageLess = flags & StorageLess;
    r->bStorageNoExist = flags & StorageNoExist;
    r->bNetAbortExtent = flags & NetAbortExtent;
    r->bIPC = flags & Camera;
    r->nDigCount = 3;
    r->stExceptionNoExist.bEnable = true;
    r->stExceptionNoExist.hEvent.bTip = true;
    r->stExceptionLowSpace.iLowerLimit = 17;
    r->stExceptionLowSpace.iRecordTime = 77;
    r->stExceptionLowSpace.EnableType = 3;
    r->stExceptionFailed.bEnable = true;
    r->stExceptionFailed.bRebootEnable = true;
    r->stExceptionFailed.bRebooted = 5;
    r->stExceptionFailed.hEvent.bBeep = true;
    r->stExceptionFailed.hEvent.bMail = true;
    r->stExceptionNetAbort.bEnable = true;
    r->stExceptionNetAbort.hEvent.dwRecord[0] = 1;
    for (int i = 4; i <= 10; ++i)
        r->stExceptionNetAbort.hEvent.dwRecord[i] = 1;
    r->stExceptionIpConflict.hEvent.bLog = true;
    return r;
}

} // namespace

class tst_CExceptionHandling : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CExceptionHandling *m_page = nullptr;
    tagKestrin_SystemFunction m_functions{};

    Ui::CExceptionHandling *ui() const { return m_page->form(); }
    bool sentSomething() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }
    // The record seeded, the page shown for the device with `analog`
    // analog channels and the capability bytes of m_functions.
    bool open(const std::unique_ptr<Record> &record, int analog = 4)
    {
        if (!m_h.seed(kType, -1, *record))
            return false;
        m_h.bind(-1);
        // The binding's own capability answer has come once the page read.
        if (!PageHarness::showRead(m_page))
            return false;
        CConfigPageBase::_commonInfo.nByChanNum = analog;
        CConfigPageBase::_commonInfo.deviceFunction = &m_functions;
        return PageHarness::showRead(m_page) && m_page->canSave();
    }
    void selectEvent(const QString &text)
    {
        QComboBox *list = ui()->comboBoxExceptionHandlingEvent;
        const int index = list->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        list->setCurrentIndex(index);
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_functions = tagKestrin_SystemFunction{};
        m_page = new CExceptionHandling;
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    // The list holds the events the device reports, in one order; a camera
    // has no screen tip.
    void listedEvents_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("network only") << (NetIP | NetAbort) << QStringList{"IP Conflict", "Network Abort"};
        QTest::newRow("camera, every event")
            << (AllEvents | Camera)
            << QStringList{"Storage Device Not Exist", "Storage Space Lack Alarm", "Storage Failure", "IP Conflict",
                           "Network Abort"};
    }
    void listedEvents()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, events);
        QCOMPARE(m_page->objectName(), QString("DeviceConfigWidget_CExceptionHandling"));
        QVERIFY(m_page->recordSizeAgrees());
        QVERIFY(open(exceptionRecord(flags)));
        QCOMPARE(comboTexts(ui()->comboBoxExceptionHandlingEvent), events);
        QCOMPARE(ui()->comboBoxExceptionHandlingEvent->currentIndex(), 0);
        QCOMPARE(ui()->checkBoxScreenTip->isVisibleTo(m_page), !(flags & Camera));
        QVERIFY(!ui()->checkBoxWriteLog->isVisibleTo(m_page));
    }

    // Network abort on a camera that records by channel: the channels of
    // the analog count, ticked ones marked; ticking the second and saving
    // writes the list and clears the rest of the mask; the notice names the
    // page.
    void networkAbortChannels()
    {
        QVERIFY(open(exceptionRecord(AllEvents | NetAbortExtent | Camera)));
        const QByteArray seeded = bytesOf(*exceptionRecord(AllEvents | NetAbortExtent | Camera));
        selectEvent("Network Abort");
        QVERIFY(ui()->comboBoxRecordChannel->isVisibleTo(m_page));
        QVERIFY(!ui()->checkBoxSendEmail->isVisibleTo(m_page));
        QVERIFY(!ui()->lineEditLowerLimit->isVisibleTo(m_page));
        QCOMPARE(comboTexts(ui()->comboBoxRecordChannel),
                 (QStringList{"Channel1 Enable", "Channel2", "Channel3", "Channel4"}));
        QVERIFY(ui()->checkBoxEnableRecord->isChecked());
        ui()->comboBoxRecordChannel->setCurrentIndex(1);
        QVERIFY(!ui()->checkBoxEnableRecord->isChecked());
        QTest::mouseClick(ui()->checkBoxEnableRecord, Qt::LeftButton, {},
                          QPoint(ui()->checkBoxEnableRecord->width() - 8, ui()->checkBoxEnableRecord->height() / 2));
        QCOMPARE(ui()->comboBoxRecordChannel->itemText(1), QString("Channel2 Enable"));

        QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_h.stored<Record>(kType, -1).stExceptionNetAbort.hEvent.dwRecord[1]), 1,
                                  PageHarness::kWaitMs);
        const Record stored = m_h.stored<Record>(kType, -1);
        QCOMPARE(int(stored.stExceptionNetAbort.hEvent.dwRecord[0]), 1);
        // The channels not switched, and every byte past them, as read.
        const int mask = ZT_FIELD(Record, stExceptionNetAbort.hEvent.dwRecord).offset;
        for (int i = 2; i < kKestrinAlarmMaskBytes; ++i)
            QVERIFY2(stored.stExceptionNetAbort.hEvent.dwRecord[i] == seeded.at(mask + i), qPrintable(QString::number(i)));
        const QString outside = changedOutside(seeded, bytesOf(stored), {ZT_FIELD(Record, stExceptionNetAbort)});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QTRY_VERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Exception Save Config ")
                                                         + CGlobalLogic::parseError(1)));
    }

    // Without the per-channel flags the list stays hidden and empty, and a
    // save leaves the channels the device keeps as they are.
    void networkAbortKeepsChannelsItDoesNotShow()
    {
        QVERIFY(open(exceptionRecord(AllEvents)));
        selectEvent("Network Abort");
        QVERIFY(!ui()->comboBoxRecordChannel->isVisibleTo(m_page));
        ui()->checkBoxBusser->setChecked(true);
        const Record stored = m_h.saveAndRead<Record>(m_page, -1);
        QVERIFY(CConfigPageBase::flagOf(stored.stExceptionNetAbort.hEvent.bBeep));
        QCOMPARE(bytesOf(stored.stExceptionNetAbort.hEvent.dwRecord),
                 bytesOf(exceptionRecord(AllEvents)->stExceptionNetAbort.hEvent.dwRecord));
    }

    // A device counting more channels than the mask holds lists 128.
    void recordChannelsBounded()
    {
        QVERIFY(open(exceptionRecord(NetAbort | NetAbortExtent | Camera), 200));
        QCOMPARE(ui()->comboBoxRecordChannel->count(), 128);
        QCOMPARE(ui()->comboBoxRecordChannel->itemText(127), QString("Channel128"));
        QCOMPARE(PageHarness::save(m_page), 1);
    }

    // Storage failure: "Auto Reboot" by capability byte 168; hidden, the
    // reboot switch goes back as read; shown, it saves what is ticked.
    void autoReboot_data()
    {
        QTest::addColumn<bool>("capable");
        QTest::newRow("byte 168 clear") << false;
        QTest::newRow("byte 168 set") << true;
    }
    void autoReboot()
    {
        QFETCH(bool, capable);
        m_functions.vOtherFunction[OtherFunction_STORAGE_FAIL_REBOOT] = capable ? 1 : 0;
        QVERIFY(open(exceptionRecord(AllEvents)));
        selectEvent("Storage Failure");
        QCOMPARE(ui()->checkBoxAutoReboot->isVisibleTo(m_page), capable);
        QVERIFY(ui()->checkBoxAutoReboot->isChecked());
        QVERIFY(ui()->checkBoxBusser->isChecked());
        QVERIFY(ui()->checkBoxSendEmail->isChecked());
        if (capable)
            QTest::mouseClick(ui()->checkBoxAutoReboot, Qt::LeftButton, {}, QPoint(8, 8));
        const Record stored = m_h.saveAndRead<Record>(m_page, -1);
        QCOMPARE(int(stored.stExceptionFailed.bRebootEnable), capable ? 0 : 1);
        QCOMPARE(stored.stExceptionFailed.bRebooted, 5);
    }

    // Low space shows its limit, usable once the event is switched on; OK
    // with the field empty saves 0 and goes back to the panel; the
    // validator takes 0..99 only.
    void lowerLimit()
    {
        QVERIFY(open(exceptionRecord(AllEvents)));
        selectEvent("Storage Space Lack Alarm");
        QVERIFY(ui()->lineEditLowerLimit->isVisibleTo(m_page));
        QCOMPARE(ui()->lineEditLowerLimit->text(), QString("17"));
        QLineEdit *edit = ui()->lineEditLowerLimit;
        // The event is off in the record: its fields wait for the switch.
        QVERIFY(!ui()->checkBoxEnable->isChecked());
        QVERIFY(!edit->isEnabled());
        ui()->checkBoxEnable->setChecked(true);
        QVERIFY(edit->isEnabled());
        edit->clear();
        QTest::keyClicks(edit, "100");
        QCOMPARE(edit->text(), QString("10"));
        edit->clear();
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_h.stored<Record>(kType, -1).stExceptionLowSpace.iLowerLimit, 0,
                                  PageHarness::kWaitMs);
        const Record stored = m_h.stored<Record>(kType, -1);
        QCOMPARE(stored.stExceptionLowSpace.iRecordTime, 77);
        QCOMPARE(stored.stExceptionLowSpace.EnableType, 3);
    }

    // Changes to one event are dropped by choosing another; only the shown
    // event's entry is written.
    void switchingEventsDropsEdits()
    {
        QVERIFY(open(exceptionRecord(AllEvents)));
        const QByteArray seeded = bytesOf(*exceptionRecord(AllEvents));
        selectEvent("Storage Failure");
        ui()->checkBoxBusser->setChecked(false);
        ui()->checkBoxEnable->setChecked(false);
        selectEvent("IP Conflict");
        QVERIFY(!ui()->checkBoxEnable->isChecked());
        QVERIFY(!ui()->checkBoxPMS->isVisibleTo(m_page));
        selectEvent("Storage Failure");
        QVERIFY(ui()->checkBoxBusser->isChecked());
        QVERIFY(ui()->checkBoxEnable->isChecked());
        selectEvent("IP Conflict");
        ui()->checkBoxEnable->setChecked(true);
        const QByteArray stored = bytesOf(m_h.saveAndRead<Record>(m_page, -1));
        QCOMPARE(int(stored.at(10304)), 1);
        const QString outside = changedOutside(seeded, stored, {{10304, 1}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // The enable switch greys the reactions, not the event list or the
    // buttons.
    void enableSwitch()
    {
        QVERIFY(open(exceptionRecord(AllEvents)));
        selectEvent("Storage Space Lack Alarm");
        QVERIFY(!ui()->checkBoxEnable->isChecked());
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxScreenTip, ui()->lineEditLowerLimit,
                                                          ui()->checkBoxBusser})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxEnable, ui()->comboBoxExceptionHandlingEvent,
                                                          ui()->toolButtonApply, ui()->toolButtonOK,
                                                          ui()->toolButtonCancel})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QTest::mouseClick(ui()->checkBoxEnable, Qt::LeftButton, {}, QPoint(8, ui()->checkBoxEnable->height() / 2));
        QVERIFY(ui()->lineEditLowerLimit->isEnabled());
    }

    // A failed read: the notice, every control but Cancel disabled, nothing
    // sent.
    void failedRead()
    {
        KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(-1);
        QVERIFY(PageHarness::showRead(m_page));
        QTRY_VERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Exception Get Config ")
                                                         + CGlobalLogic::parseError(-3)));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->toolButtonApply, ui()->toolButtonOK,
                                                          ui()->checkBoxEnable, ui()->comboBoxExceptionHandlingEvent})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QVERIFY(!m_page->requestSave());
        QVERIFY(!sentSomething());
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->toolButtonCancel, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
    }

    // What the simulated device reports before anything was written, shown
    // and applied without an edit, goes back byte for byte.
    void deviceDefaultGoesBackUnchanged()
    {
        const QByteArray before = m_h.stored(kType, -1, kSize);
        const Record defaults = recordOf<Record>(before);
        QVERIFY(defaults.bNetIP && defaults.bNetAbort && defaults.bStorageFailed && defaults.bStorageLess
                && defaults.bStorageNoExist);
        QVERIFY(!defaults.bIPC);
        m_h.bind(-1);
        QVERIFY(PageHarness::showRead(m_page) && m_page->canSave());
        QCOMPARE(ui()->comboBoxExceptionHandlingEvent->count(), 5);
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, -1, kSize), before);
    }
};

ZORVIK_TEST(tst_CExceptionHandling)

} // namespace tst_cexceptionhandling_cpp
#include "tst_cexceptionhandling.moc"
