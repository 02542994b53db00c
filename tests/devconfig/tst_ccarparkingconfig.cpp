/*
 * Tests the parking page of the device configuration against a simulated device: a record is
 * seeded, the page reads and shows one channel's entry, controls are changed, and the record is
 * read back from the device and compared. PageHarness carries the traffic between page and device,
 * while the helpers at the top build the seeded record and act on the modal region dialog. Each
 * test gets a fresh harness and page from init(), and cleanup() disposes of both. The last test
 * takes the whole way instead, from the main window to the stored record.
 */
#include "maintenancepages.h"
#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/alarm/ccarparkingconfig.h"
#include "devconfig/alarm/ccoverarea.h"
#include "devconfig/alarm/cdistrictsetdisplay.h"
#include "devconfig/system/capabilityrules.h"
#include "records/parking.h"
#include "ui_ccarparkingconfig.h"
#include "ui_cdistrictsetdisplay.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace tst_ccarparkingconfig_cpp {

using namespace ZorvikTest;
using ZorvikTest::Maintenance::addSimDevice;

namespace {

// The configuration type under which the record is seeded, read back and made to fail; it must
// match the one the page itself requests.
constexpr int kType = 345;
// Whole record in bytes: 64 entries of 144 bytes give 9216, so valid entries run from 0 to 63 and
// channel 64 is the first outside.
constexpr int kSize = 9216;
// Stride of one channel's entry; entry c starts at byte c * 144, which is how the save test finds
// the only range allowed to change.
constexpr int kEntry = 144;
using Record = tagKestrin_PgsDetectAll;

// Every channel's entry told apart: channel c enabled for odd c, city c
// mod 26, province c mod 36, plates 150 + c and 90 wide, two regions, the
// fields no control edits set.
std::unique_ptr<Record> parkingRecord()
{
    auto r = std::make_unique<Record>();
    // Clears padding and unused rectangles as well, so that comparing records byte by byte never
    // trips over stray memory.
    std::memset(static_cast<void *>(r.get()), 0, sizeof(Record));
    for (int c = 0; c < kKestrinPgsChannels; ++c) {
        tagKestrin_PgsDetect &e = r->vPgsDetect[c];
        e.bEnable = c % 2;
        e.bPlateSaveEnable = true;
        e.bErrorParkAlarm = true;
        tagKestrin_PgsDetectParam &p = e.stPgsParam;
        // Channel 40, for example, gets city 14, province 4 and a maximum width of 190, so an
        // entry taken from a wrong channel shows up in the controls.
        p.iDefaultL = c % 26;
        p.iDefaultP = c % 36;
        // No control edits the plate type, so a nonzero value here reveals a save that rebuilds
        // the entry instead of changing the one read.
        p.iPlateType = 7;
        p.iMaxWidth = 150 + c;
        p.iMinWidth = 90;
        p.iParkingLotNum = 2;
        p.stPgsRect[0] = {1000, 1000, 2000, 2000};
        p.stPgsRect[1] = {4096, 4096, 2048, 2048};
    }
    return r;
}

// Checks each of the four values against 0 to kKestrinPgsRegionSpan, both ends included. Left plus
// width is not checked, so a true result says nothing about where the far edge lies.
bool withinSpace(const tagKestrin_RECT_S &r)
{
    for (int v : {r.leftX, r.topY, r.width, r.height})
        if (v < 0 || v > kKestrinPgsRegionSpan)
            return false;
    return true;
}

// Runs `act` once `dialog` shows; it runs modally, so the test goes on
// inside its loop.
void whenShown(QObject *owner, QWidget *dialog, std::function<void()> act)
{
    // Call this before whatever opens the dialog: that call blocks in the dialog's own loop, and
    // only a timer already running can fire in there. Polling every 10 ms also covers a dialog
    // that opens some time later.
    auto *timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, dialog, act] {
        if (!dialog->isVisible())
            return;
        // Stopped before act() runs, since act() may process events itself and a further tick
        // would run it a second time.
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

} // namespace

// Qt Test runs init() and cleanup() around every test function, and around every row of
// nothingToEdit. Tests may therefore change the page and the stored record freely without
// affecting each other.
class tst_CCarParkingConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // Owned by the test only as long as it has no parent; once it has been placed in a window, the
    // parent deletes it.
    CCarParkingConfig *m_page = nullptr;
    QTemporaryDir m_dir;

    Ui::CCarParkingConfig *ui() const { return m_page->form(); }
    // Looks at the last call sent to the device only, so check it directly after the action in
    // question.
    bool sentSomething() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }
    // Seeds first and opens second, so that the page's read finds the record. The default argument
    // is built anew for each call, so no test sees another's changes.
    bool open(int channel, const std::unique_ptr<Record> &record = parkingRecord())
    {
        return m_h.seed(kType, channel, *record) && m_h.open(m_page, channel);
    }
    // Writes a plain 1920x1080 picture and returns its path, or an empty string when saving fails.
    // The file lives in m_dir and goes with it; a second call overwrites it.
    QString picture()
    {
        const QString path = m_dir.filePath("capture.png");
        QImage image(1920, 1080, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image.save(path) ? path : QString();
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CCarParkingConfig;
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // The parent has to be looked at before tearDown(), which may destroy the window and the
        // page with it. A page that was never opened has no parent and would leak if not deleted
        // here.
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    // The lists, the names and the texts of the page.
    void form()
    {
        QCOMPARE(m_page->objectName(), QString("DeviceConfig_PARKING_LOT_DETECT"));
        QCOMPARE(ui()->btnSet->objectName(), QString("CommonToolButton"));
        QVERIFY(m_page->recordSizeAgrees());
        // Items 0 to 35 for the provinces and 0 to 25 for the cities: the stored number is the
        // index into the list, the same ranges parkingRecord() wraps at.
        QCOMPARE(ui()->comboBoxProvince->count(), 36);
        QCOMPARE(ui()->comboBoxProvince->itemText(0), QString::fromUtf8("全国"));
        QCOMPARE(ui()->comboBoxProvince->itemText(1), QString::fromUtf8("京"));
        QCOMPARE(ui()->comboBoxProvince->itemText(35), QString::fromUtf8("学"));
        QCOMPARE(ui()->comboBoxCity->count(), 26);
        QCOMPARE(ui()->comboBoxCity->itemText(25), QString("Z"));
        QCOMPARE(ui()->btnSet->text(), QString("Drawing  parking  recognition area"));
    }

    // Channel 2's entry shown and saved: only its 144 bytes change; the
    // city letter, the plate type and the error alarm go back as read; text
    // that is no number saves 0.
    void showsAndSavesTheChannelsEntry()
    {
        auto seeded = parkingRecord();
        // parkingRecord() leaves even channels off, so channel 2 is switched on here to have its
        // controls enabled.
        seeded->vPgsDetect[2].bEnable = true;
        // 35 is the last province in the list and 4 is the fifth letter, E; both differ from the 2
        // that the record holds for channel 2 by default.
        seeded->vPgsDetect[2].stPgsParam.iDefaultP = 35;
        seeded->vPgsDetect[2].stPgsParam.iDefaultL = 4;
        QVERIFY(open(2, seeded));
        QCOMPARE(m_page->shownEntry(), 2);
        QVERIFY(ui()->checkBoxEnable->isChecked());
        QCOMPARE(ui()->comboBoxProvince->currentText(), QString::fromUtf8("学"));
        QCOMPARE(ui()->comboBoxCity->currentText(), QString("E"));
        QVERIFY(!ui()->comboBoxCity->isEnabled());
        QCOMPARE(ui()->lineEditMax->text(), QString("152"));
        QCOMPARE(ui()->lineEditMin->text(), QString("90"));
        QVERIFY(ui()->checkBoxSaveLog->isChecked());

        ui()->comboBoxProvince->setCurrentIndex(0);
        ui()->lineEditMax->setText("200");
        ui()->lineEditMin->setText("abc");
        ui()->checkBoxSaveLog->setChecked(false);
        const QByteArray stored = bytesOf(m_h.saveAndRead<Record>(m_page, 2));
        const tagKestrin_PgsDetect e = recordOf<Record>(stored).vPgsDetect[2];
        QCOMPARE(e.stPgsParam.iDefaultP, 0);
        QCOMPARE(e.stPgsParam.iDefaultL, 4);
        QCOMPARE(e.stPgsParam.iMaxWidth, 200);
        QCOMPARE(e.stPgsParam.iMinWidth, 0);
        QCOMPARE(e.stPgsParam.iPlateType, 7);
        QVERIFY(!CConfigPageBase::flagOf(e.bPlateSaveEnable));
        QVERIFY(CConfigPageBase::flagOf(e.bErrorParkAlarm));
        // Entry 2 covers bytes 288 to 431. Any difference before or after that range means the
        // save touched another channel, and the text returned says so.
        const QString outside = changedOutside(bytesOf(*seeded), stored, {{2 * kEntry, kEntry}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QCOMPARE(2 * kEntry, 288);
    }

    // A province the list lacks shows no item and goes back as read.
    void provinceOutsideTheList()
    {
        auto seeded = parkingRecord();
        seeded->vPgsDetect[1].stPgsParam.iDefaultP = 40;
        QVERIFY(open(1, seeded));
        // Index -1 is the combo box's "no selection". The save must not write it over the stored
        // 40, nor fall back to the first province.
        QCOMPARE(ui()->comboBoxProvince->currentIndex(), -1);
        QCOMPARE(m_h.saveAndRead<Record>(m_page, 1).vPgsDetect[1].stPgsParam.iDefaultP, 40);
    }

    // The regions through the dialog: confirmed with "2" and OK they go out
    // with Apply; a picture arriving while the dialog is open opens nothing
    // more; cancelled, the regions go out as they were.
    void regionsThroughTheDialog()
    {
        // Channel 1 is odd and so enabled, and its entry starts with two regions.
        QVERIFY(open(1));
        CDistrictSetDisplay *dialog = m_page->districtDialog();
        const QString path = picture();
        bool secondReturned = false;
        bool secondShown = false;
        QSize label;
        whenShown(this, dialog, [&] {
            label = dialog->form()->labelPicture->size();
            // Read before the selection changes: the seeded count of 2 must already show the
            // second region.
            secondShown = dialog->region(1)->isVisible();
            // Were this to open the dialog again, it would block in a nested loop and the flag on
            // the next line would stay false.
            m_page->onUpdateCapturePic(path); // the dialog is open already
            secondReturned = true;
            // Index n stands for n + 1 regions, so index 0 turns the seeded 2 into 1. The click on
            // OK ends the modal loop and lets the outer onUpdateCapturePic() return.
            dialog->form()->comboBox->setCurrentIndex(0);
            dialog->form()->btnOK->click();
        });
        m_page->onUpdateCapturePic(path);
        QVERIFY(secondReturned);
        QVERIFY(secondShown);
        // A 16:9 area: 630 * 9 / 16 is 354.375, cut to 354.
        QCOMPARE(label, QSize(630, 354));
        QVERIFY(!dialog->isVisible());
        Record stored = m_h.saveAndRead<Record>(m_page, 1);
        QCOMPARE(stored.vPgsDetect[1].stPgsParam.iParkingLotNum, 1);
        // Lowering the count to 1 leaves the second rectangle in the record as it was read.
        QCOMPARE(stored.vPgsDetect[1].stPgsParam.stPgsRect[1].leftX, 4096);

        // The page reads the record again, so the cancelled round starts from the stored count of
        // 1.
        QVERIFY(PageHarness::showRead(m_page) && m_page->canSave());
        whenShown(this, dialog, [&] {
            // Index 2 would mean three regions; because Cancel follows, the stored count must stay
            // 1.
            dialog->form()->comboBox->setCurrentIndex(2);
            dialog->form()->btnCancel->click();
        });
        m_page->onUpdateCapturePic(path);
        stored = m_h.saveAndRead<Record>(m_page, 1);
        QCOMPARE(stored.vPgsDetect[1].stPgsParam.iParkingLotNum, 1);
    }

    // A picture that arrives while the page is hidden opens nothing.
    void pictureForAHiddenPage()
    {
        QVERIFY(open(1));
        m_page->hide();
        m_page->onUpdateCapturePic(picture());
        QVERIFY(!m_page->districtDialog()->isVisible());
        // The picture must not even reach the dialog, or it would turn up there the next time it
        // opens.
        QVERIFY(m_page->districtDialog()->fileName().isEmpty());
    }

    // Unticking Enable greys all but Enable, OK, Apply and Cancel; the city
    // stays disabled either way; OK saves the function off and goes back.
    void enableSwitch()
    {
        QVERIFY(open(3));
        QVERIFY(ui()->checkBoxEnable->isChecked());
        QVERIFY(ui()->comboBoxProvince->isEnabled());
        // A check box reacts only to clicks on its indicator and text, so the click goes 8 pixels
        // from the left edge; the centre of a wide box could miss.
        QTest::mouseClick(ui()->checkBoxEnable, Qt::LeftButton, {}, QPoint(8, ui()->checkBoxEnable->height() / 2));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->comboBoxProvince, ui()->lineEditMax, ui()->btnSet,
                                                          ui()->checkBoxSaveLog, ui()->comboBoxCity})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // These have to stay usable, otherwise the switched-off state could not be saved or left.
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxEnable, ui()->btnOK, ui()->btnApply,
                                                          ui()->btnCancel})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QTest::mouseClick(ui()->checkBoxEnable, Qt::LeftButton, {}, QPoint(8, ui()->checkBoxEnable->height() / 2));
        QVERIFY(ui()->comboBoxProvince->isEnabled());
        QVERIFY(!ui()->comboBoxCity->isEnabled());
        ui()->checkBoxEnable->setChecked(false);
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->btnOK, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        // Polled, because the page has already gone back when the write is looked for on the
        // device.
        QTRY_COMPARE_WITH_TIMEOUT(int(m_h.stored<Record>(kType, 3).vPgsDetect[3].bEnable), 0, PageHarness::kWaitMs);
    }

    // A channel past the record's entries, or a failed read: nothing loaded
    // or sent, only Cancel usable; the failed read's notice names no page.
    void nothingToEdit_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("failedRead");
        QTest::newRow("channel 64") << 64 << false;
        QTest::newRow("read failed") << 1 << true;
    }
    void nothingToEdit()
    {
        QFETCH(int, channel);
        QFETCH(bool, failedRead);
        QVERIFY(m_h.seed(kType, -1, *parkingRecord()));
        // The error has to be in place before the page reads; -3 is also the code whose text the
        // notice must carry.
        if (failedRead)
            KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(channel);
        QVERIFY(PageHarness::showRead(m_page));
        // The entry follows from the channel alone, so a failed read still gives 1, while channel
        // 64 has no entry and gives -1.
        QCOMPARE(m_page->shownEntry(), failedRead ? 1 : -1);
        if (failedRead)
            QTRY_VERIFY(TestSeam::recordedNotices().contains(QStringLiteral(" Get Config ")
                                                             + CGlobalLogic::parseError(-3)));
        else
            QCOMPARE(ui()->lineEditMax->text(), QString());
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->btnApply, ui()->btnOK, ui()->checkBoxEnable,
                                                          ui()->btnSet})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(ui()->btnCancel->isEnabled());
        QVERIFY(!m_page->requestSave());
        // Called directly, past the refusal of requestSave(), to show that the saving step sends
        // nothing by itself either.
        m_page->onSaveConfig();
        QVERIFY(!sentSomething());
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->btnCancel, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
    }

    // The operator's road: a recorder with plate recognition from catalogue
    // text, "Device Config", its first channel in the tree, "License Plate
    // Detect", "Enable", the drawing button, "2", OK, Apply: the device keeps two
    // regions for the channel.  Its factory record went back unchanged
    // before, when applied without an edit.
    void fromTheMainWindow()
    {
        // Replaces the harness from init() with one set up by other arguments. m_page was never
        // opened here, so it has no parent, outlives this call and is deleted by cleanup().
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        const long recorder = addSimDevice("[device]\nname = Plate Recorder\naddress = 10.0.0.87\ntype = NVS\n"
                                           "analog = 4\ndigital = 0\ncapabilities = plate\nmainSize = 1920x1080\n",
                                           "10.0.0.87");
        QVERIFY(recorder > 0);
        // Reads the record straight from the simulator, so the comparisons do not depend on what
        // the page believes it saved.
        const auto stored = [&] {
            QByteArray out(kSize, '\0');
            KestrinSim_ReadConfigRecord(recorder, 0, kType, out.data(), kSize);
            return out;
        };
        // Taken before any page opens, as the reference for the unedited Apply further down.
        const QByteArray factory = stored();
        const Record defaults = recordOf<Record>(factory);
        // The device has four analog channels, so entry 3 is the last with factory values and
        // entry 4 the first left with none.
        QCOMPARE(defaults.vPgsDetect[3].stPgsParam.iParkingLotNum, 1);
        QCOMPARE(defaults.vPgsDetect[3].stPgsParam.iMaxWidth, 160);
        QCOMPARE(defaults.vPgsDetect[3].stPgsParam.iMinWidth, 100);
        QCOMPARE(defaults.vPgsDetect[4].stPgsParam.iParkingLotNum, 0);

        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, recorder, CapabilityRules::GroupAlarm,
                                        CapabilityRules::Func_PlateDetect, "License Plate Detect",
                                        3 * PageHarness::kWaitMs, 0);
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        auto *page = qobject_cast<CCarParkingConfig *>(w->stack()->currentWidget());
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->canSave(), 3 * PageHarness::kWaitMs);
        QCOMPARE(page->form()->lineEditMax->text(), QString("160"));
        QTest::mouseClick(page->form()->btnApply, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->isEnabled(), 3 * PageHarness::kWaitMs);
        // All 9216 bytes are compared, so an Apply without edits may not normalise any field of
        // any channel.
        QCOMPARE(stored(), factory);

        CDistrictSetDisplay *dialog = page->districtDialog();
        bool confirmed = false;
        QSize label;
        // Armed before the button is clicked. The lambda holds references to locals of this test,
        // which is why the test waits for confirmed before going on.
        whenShown(this, dialog, [&] {
            label = dialog->form()->labelPicture->size();
            // Index 1 means two regions, against the factory count of 1.
            dialog->form()->comboBox->setCurrentIndex(1);
            dialog->form()->btnOK->click();
            confirmed = true;
        });
        // The factory leaves the function off, and with it the drawing
        // button; the operator switches it on first.
        QVERIFY(!page->form()->btnSet->isEnabled());
        QTest::mouseClick(page->form()->checkBoxEnable, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(page->form()->btnSet->isEnabled());
        QTest::mouseClick(page->form()->btnSet, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(confirmed, 3 * PageHarness::kWaitMs);
        QCOMPARE(label, QSize(630, 354));
        QTest::mouseClick(page->form()->btnApply, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(recordOf<Record>(stored()).vPgsDetect[0].stPgsParam.iParkingLotNum, 2,
                                  3 * PageHarness::kWaitMs);
        // The switch and the region count were both edited before the one Apply, so both must have
        // arrived.
        QVERIFY(recordOf<Record>(stored()).vPgsDetect[0].bEnable);
        const tagKestrin_PgsDetectParam p = recordOf<Record>(stored()).vPgsDetect[0].stPgsParam;
        // The exact place of the regions is left open; only the permitted range of each value is
        // fixed.
        QVERIFY(withinSpace(p.stPgsRect[0]));
        QVERIFY(withinSpace(p.stPgsRect[1]));
    }
};

ZORVIK_TEST(tst_CCarParkingConfig)

} // namespace tst_ccarparkingconfig_cpp
#include "tst_ccarparkingconfig.moc"
