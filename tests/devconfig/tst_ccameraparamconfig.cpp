// The "Camera Param" page: what it shows of a camera channel's image record,
// what each control writes back (and nothing else), the gates of the
// record's flags, the camera's ability and the device's capabilities, the
// exposure checks, bad records, and the debug text exchange of cameras.
#include "cameraparamrecords.h"
#include "maintenancepages.h"
#include "testregistry.h"

#include "devconfig/channels/ccameraparamconfig.h"
#include "records/cameraparam.h"
#include "shell/fancymessagebox.h"
#include "ui_ccameraparamconfig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStackedLayout>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <memory>

namespace tst_ccameraparamconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;
using namespace ZorvikTest::CameraParam;

namespace {

// Config type of the camera parameter record. The debug texts go out under two other types, 348
// and 349, and so are not touched by a result forced for this one.
constexpr int kType = 45;
// Size of the whole record, which holds entries for many channels. A save writes all of it back,
// so the tests compare all of it too.
constexpr int kSize = 90872;
constexpr const char *kCamera = "10.0.0.20";
// Offsets of entry 0 of each per-channel array. Sums built on them address channel 0 only, which
// is why the byte checks bind that channel.
constexpr int kParams = int(offsetof(tagKestrin_CameraParamConfig, stCamraParam));
constexpr int kExtended = int(offsetof(tagKestrin_CameraParamConfig, stCameraParamEx));
constexpr int kFog = int(offsetof(tagKestrin_CameraParamConfig, stCameraClearFogAll));
constexpr int kFisheye = int(offsetof(tagKestrin_CameraParamConfig, stFishEyeParam));
// Start of the camera's list of exposure times, which the page sorts for display and which the
// comparisons therefore treat apart.
constexpr int kSpeeds = int(offsetof(tagKestrin_CameraParamConfig, stCameraAbility.speeds));
// One text serves both ends of the range, so a test has to vary one end at a time to know which
// limit was hit.
const QString kExposureNotice = QStringLiteral("The exposure time must be more than 0.1 ms and less than 80 ms");

// A camera that offers the two hidden day/night gates and corridor mode.
const char *const kGatedCamera = R"([device]
name = Gated IPC
address = 10.0.0.66
type = IPC
capabilityBytes = 174, 178, 216
)";
// A camera that leaves out the three normal day/night modes.
const char *const kHiddenModesCamera = R"([device]
name = Hidden Modes IPC
address = 10.0.0.69
type = IPC
capabilityBytes = 216
)";
// A recorder with more channels than the record has entries.
const char *const kBigRecorder = R"([device]
name = NVR-72
address = 10.0.0.67
type = NVS
digital = 72
capabilityBytes = 158
)";

// Takes a deep copy, so a test may go on editing the record and still hold the bytes as they were
// seeded.
QByteArray bytesOfRecord(const Record &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), kSize);
}

// The sorted speeds the page stores in place of the read ones.
ByteRange speedRange()
{
    // A start and a length, not a start and an end: three times of 4 bytes each, as many as
    // cameraRecord() offers.
    return {kSpeeds, 3 * 4};
}

// Reads the shared message box, which gives the latest text only. Where the number of notices
// matters, the test records them through TestSeam instead.
QString lastNotice()
{
    return FancyMessageBox::Instance()->text();
}

} // namespace

// The page belongs to the device config window and is looked up afresh on every call, so no test
// keeps a pointer to it across a teardown. Records travel as raw bytes through the simulator:
// open() puts one in and makes the page read it, saveAndRead() saves and fetches what the device
// then holds.
class tst_CCameraParamConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CCameraParamConfig *page() { return windowPage<CCameraParamConfig>(CapabilityRules::Func_CameraParam); }
    static Ui::CCameraParamConfig *ui() { return page()->form(); }

    // Binds the device and channel, stores the record and then shows the page, in that order, so
    // that the read made by showing finds the seeded bytes. It is true only if the page ends up
    // able to save, so tests of failed reads have to take these steps one by one.
    bool open(const Record &record, int channel = 0, long device = 0)
    {
        // 0 stands for the harness's own camera; tests that add another device pass its handle
        // here and again to saveAndRead().
        if (!device)
            device = m_h.device();
        if (!bindAndAnswer(device, channel))
            return false;
        if (KestrinSim_SeedConfigRecord(device, channel, kType, reinterpret_cast<const char *>(&record), kSize) != 1)
            return false;
        return PageHarness::showRead(page()) && page()->canSave();
    }
    // Returns an empty array when the save or the read back fails. Comparing the size with kSize
    // first tells such a failure from a wrong byte.
    QByteArray saveAndRead(int channel = 0, long device = 0)
    {
        if (PageHarness::save(page()) != 1)
            return {};
        // Sized in advance because the simulator writes straight into the array's memory.
        QByteArray out(kSize, '\0');
        if (KestrinSim_ReadConfigRecord(device ? device : m_h.device(), channel, kType, out.data(), kSize) != 1)
            return {};
        return out;
    }
    // Puts a device described by catalogue text into the simulator, then adds it by the same
    // address the text gives. 0 means failure, so callers check for a handle above 0 before they
    // use it.
    static long addDevice(const char *catalogue, const char *address)
    {
        if (KestrinSim_AddDevices(catalogue) != 1)
            return 0;
        return SimWorld::addDevice(0, address);
    }

private slots:
    void init() { QVERIFY(m_h.setUp(kCamera, "")); }
    void cleanup()
    {
        // failedRead leaves reads of this type failing; without the reset the setting could carry
        // over into the next test.
        KestrinSim_SetConfigResult(kType, 0, 1);
        m_h.tearDown();
    }

    // Builds a page with no device behind it, so what it shows comes from its constructor alone
    // and not from a record.
    void formBeforeTheFirstAnswer()
    {
        CCameraParamConfig fresh;
        Ui::CCameraParamConfig *f = fresh.form();
        QCOMPARE(fresh.objectName(), QString("DeviceConfigWidget_CCameraParamConfig"));
        QCOMPARE(fresh.configType(), kType);
        QCOMPARE(fresh.configSize(), kSize);
        QVERIFY(fresh.recordSizeAgrees());
        // All seven modes are listed at first; once a record arrives, the device's capabilities
        // and the record's flags decide which of them remain.
        QCOMPARE(comboTexts(f->comboBoxDayNightMode),
                 QStringList({"Star IR", "Full Color", "BlackAndWhiteMode", "IntellMotionDetect", "WarmLight",
                              "IntelligentInfrared", "LicensePlateMode"}));
        QCOMPARE(comboTexts(f->comboBoxSlowShutter), QStringList({"None", "Low", "Middle", "Strong"}));
        QCOMPARE(comboTexts(f->comboBoxParamMode),
                 QStringList({"NormalMode", "CorridorMode1", "Reflection", "CorridorMode2"}));
        QCOMPARE(comboTexts(f->comboBoxFisheyeSecene), QStringList({"ORIG", "R", "P360_SEPE", "RRRR_R"}));
        QCOMPARE(comboTexts(f->comboBoxFisheyeApp), QStringList({"Ceil", "Tabl", "Wall"}));
        QVERIFY(!f->comboBoxFisheyeApp->isEnabled());
        // No item is selected until a record says whether clear fog is on or off.
        QCOMPARE(f->comboBoxClearFog->currentIndex(), -1);
        QCOMPARE(f->label_13->text(), QString("30"));
        QCOMPARE(f->label_14->text(), QString("5"));
        QCOMPARE(f->horizontalSliderDNCThreshold->value(), 20);
        QVERIFY(f->SoftPhotoAdjustSlider->isHidden());
        // These buttons share one object name, so findChild cannot tell them apart; the tests
        // reach them through the form's pointers.
        for (QToolButton *b : {f->toolButtonApply, f->toolButtonOK, f->toolButtonCancel, f->btnSend, f->btnSave})
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
        QCOMPARE(f->lineEditAGCUpper->contextMenuPolicy(), Qt::NoContextMenu);
    }

    // A camera's own record: the exposure times of its ability longest
    // first, and its other defaults.
    void cameraDefaults()
    {
        // Uses the harness's own open, which seeds nothing, so the values below are the simulated
        // camera's defaults.
        QVERIFY(m_h.open(page(), 0));
        // An item's label is one second divided by the time in microseconds: 40000 gives 1/25,
        // 20000 gives 1/50 and 10000 gives 1/100.
        QCOMPARE(comboTexts(ui()->comboBoxExposureMode),
                 QStringList({"Auto", "HandOper1/25", "HandOper1/50", "HandOper1/100"}));
        QCOMPARE(ui()->comboBoxExposureMode->currentIndex(), 0);
        // The record counts microseconds and the fields show milliseconds with three decimals, so
        // 100 appears as 0.100 and 40000 as 40.000.
        QCOMPARE(ui()->lineEditExposureModeTimeLower->text(), QString("0.100"));
        QCOMPARE(ui()->lineEditExposureModeTimeUpper->text(), QString("40.000"));
        QCOMPARE(ui()->sliderLDC->minimum(), -10);
        QCOMPARE(ui()->sliderLDC->maximum(), 10);
        QVERIFY(ui()->lineEditDebugInfo->isVisible());
        QVERIFY(!ui()->comboBoxFisheyeApp->isVisible());
    }

    // Shown, answered and saved without an edit: the record comes back as
    // read but for the sorted exposure times.
    void untouchedRecordComesBackAsRead()
    {
        const auto read = cameraRecord();
        QVERIFY(open(*read));
        QCOMPARE(comboTexts(ui()->comboBoxExposureMode),
                 QStringList({"Auto", "HandOper1/25", "HandOper1/50", "HandOper1/100"}));
        const QByteArray after = saveAndRead();
        // A failed save would give an empty array, and this check reports it as such before the
        // bytes are compared.
        QCOMPARE(after.size(), kSize);
        // The page sorts the camera's exposure times for its lists; saved
        // untouched they go back in the device's own order, as the whole
        // record does.
        QCOMPARE(after, bytesOfRecord(*read));
    }

    // Each control writes its own field of the bound channel and nothing
    // else.
    void controlToRecordMap()
    {
        // How a row's value is applied: as a list index, as the data attached to an item, as typed
        // text or as a slider position. Index and data differ where a list is filtered or its
        // stored numbers have gaps.
        enum Kind { Index, Data, Text, Slider };
        // One edit and the field it must reach. The offset counts bytes from the start of the
        // whole record, and expected is the number in the record's own unit.
        struct Row {
            const char *control;
            Kind kind;
            QString value;
            int offset;
            int size;
            int expected;
        };
        const int p = kParams, x = kExtended;
        // Several rows convert on the way: 0.5 ms is stored as 500, 60 ms as 60000, and slow
        // shutter index 3 as 6, since each level counts two. The distance correction is signed, so
        // -7 has to survive as it is.
        const QList<Row> rows{
            {"comboBoxSceneMode", Index, "2", p + 0, 4, 2},
            {"comboBoxDayNightMode", Data, "2", p + 4, 4, 2},
            {"lineEditAEReference", Text, "77", p + 8, 4, 77},
            {"comboBoxAutoIris", Index, "0", p + 12, 4, 0},
            {"comboBoxBlacklight", Index, "1", p + 16, 4, 1},
            {"comboBoxExposureMode", Index, "2", p + 20, 4, 2},
            {"lineEditExposureModeTimeLower", Text, "0.5", p + 24, 4, 500},
            {"lineEditExposureModeTimeUpper", Text, "60", p + 28, 4, 60000},
            {"lineEditAGCUpper", Text, "99", p + 32, 4, 99},
            {"comboBoxAGC", Index, "0", p + 36, 4, 0},
            {"comboBoxFlip", Index, "1", p + 40, 4, 1},
            {"comboBoxMirror", Index, "0", p + 44, 4, 0},
            {"comboBoxAntiFlashing", Index, "1", p + 48, 4, 1},
            {"comboBoxSlowShutter", Index, "3", p + 52, 4, 6},
            {"comboBoxIRCUT", Index, "0", p + 56, 4, 0},
            {"horizontalSliderDNCThreshold", Slider, "45", p + 60, 4, 45},
            {"horizontalSliderAESensitivity", Slider, "10", p + 64, 4, 10},
            {"comboBoxDayNTLevel", Index, "5", p + 68, 4, 5},
            {"comboBoxNightNTLevel", Index, "0", p + 72, 4, 0},
            {"comboBoxIRSwap", Index, "0", p + 76, 4, 0},
            {"lineEditWideDynamicUpper", Text, "12", x + 0, 4, 12},
            {"comboBoxWideDynamic", Index, "0", x + 4, 4, 0},
            {"comboBoxVideoProfile", Index, "0", x + 8, 4, 0},
            {"comboBoxNoRedFaceExposure", Index, "0", x + 40, 4, 0},
            {"SoftPhotoAdjustSlider", Slider, "5", x + 48, 4, 5},
            {"sliderLDC", Slider, "-7", x + 52, 4, -7},
            {"comboBoxClearFog", Index, "0", kFog + 0, 1, 0},
            {"lineEditClearFogLevel", Text, "9", kFog + 4, 4, 9},
            {"comboBoxFisheyeSecene", Data, "10", kFisheye + 4, 4, 10},
        };
        const auto read = cameraRecord();
        // A single snapshot seeds every row and serves as the reference for every comparison, so
        // an earlier row's edit cannot hide or cause a difference in a later one.
        const QByteArray before = bytesOfRecord(*read);
        QVERIFY(bindAndAnswer(m_h.device(), 0));
        for (const Row &row : rows) {
            const QByteArray what = row.control;
            // The previous row's save changed the stored record, so it is put back before the page
            // reads again.
            QVERIFY(m_h.seed(kType, 0, before));
            QVERIFY2(PageHarness::showRead(page()), what.constData());
            // Looks the control up by its form name; a renamed control fails here with the row's
            // name instead of being passed over.
            QWidget *control = page()->findChild<QWidget *>(row.control);
            QVERIFY2(control, what.constData());
            // The control's class picks the way of setting it, and the row's kind matters only to
            // tell a combo box's data from its index. Data that is not in the list yields -1,
            // which clears the selection and fails the check below.
            if (auto *box = qobject_cast<QComboBox *>(control))
                box->setCurrentIndex(row.kind == Data ? box->findData(row.value.toInt()) : row.value.toInt());
            else if (auto *edit = qobject_cast<QLineEdit *>(control))
                edit->setText(row.value);
            else if (auto *slider = qobject_cast<QSlider *>(control))
                slider->setValue(row.value.toInt());
            const QByteArray after = saveAndRead();
            QVERIFY2(after.size() == kSize, what.constData());
            // The clear fog switch is a single byte; reading four there would mix in its
            // neighbours, and the unsigned cast keeps a high value from turning negative.
            const int got = row.size == 1 ? int(quint8(after[row.offset])) : intAt(after, row.offset);
            QVERIFY2(got == row.expected, qPrintable(QStringLiteral("%1: %2").arg(row.control).arg(got)));
            // Besides the row's own field only the list of exposure times may differ; any other
            // changed byte is reported under the control's name.
            const QString outside = changedOutside(before, after, {{row.offset, row.size}, speedRange()});
            QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(row.control, outside)));
        }
    }

    // The automatic range: 0.1 to 80 ms goes out in microseconds; anything
    // outside shows the notice, sends nothing and keeps OK on the page.
    void exposureRange_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<int>("least"); // -1: refused
        QTest::addColumn<int>("most");
        // Both limits are themselves allowed: 0.1 ms goes out as 100 and 80 ms as 80000.
        QTest::newRow("both ends") << "0.1" << "80" << 100 << 80000;
        QTest::newRow("fractions") << "1.25" << "33.333" << 1250 << 33333;
        // One microsecond below the lower limit, 99 instead of 100; the next row is one above the
        // upper limit, 80001 instead of 80000.
        QTest::newRow("below 0.1") << "0.099" << "80" << -1 << -1;
        QTest::newRow("above 80") << "0.1" << "80.001" << -1 << -1;
        QTest::newRow("empty") << "" << "80" << -1 << -1;
    }
    void exposureRange()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(int, least);
        QFETCH(int, most);
        QVERIFY(open(*cameraRecord()));
        // The two fields adjust each other whenever their text changes. With the upper time set
        // first, the lower one never exceeds it and so does not drag it along.
        ui()->lineEditExposureModeTimeUpper->setText(upper);
        ui()->lineEditExposureModeTimeLower->setText(lower);
        if (least < 0) {
            QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
            QCOMPARE(lastNotice(), kExposureNotice);
            // The last command is still the read that filled the page, so the refused OK sent
            // nothing.
            QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
            QCOMPARE(PageHarness::window()->stack()->currentWidget(), static_cast<QWidget *>(page()));
            QVERIFY(page()->isEnabled());
            return;
        }
        // The refused rows have returned by now; for the others the stored times must equal the
        // typed ones to the microsecond.
        const auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(int(saved.stCamraParam[0].exposureConfig.leastTime), least);
        QCOMPARE(int(saved.stCamraParam[0].exposureConfig.mostTime), most);
    }

    // A stored range of 0 and 0 reads as the whole range and goes back as
    // read while untouched; an edited lower time of 0 is refused; manual
    // exposure hides the times and leaves them.
    void zeroRangeAndManualExposure()
    {
        auto r = cameraRecord();
        // Sets the exposure level and both times to 0. The page shows this as 0 and 80.0, but
        // those are display values and must not be stored by an untouched save.
        r->stCamraParam[0].exposureConfig = {0, 0, 0};
        QVERIFY(open(*r));
        QCOMPARE(ui()->lineEditExposureModeTimeLower->text(), QString("0"));
        QCOMPARE(ui()->lineEditExposureModeTimeUpper->text(), QString("80.0"));
        QVERIFY(ui()->lineEditExposureModeTimeLower->isVisible());
        QByteArray after = saveAndRead();
        QCOMPARE(after.size(), kSize);
        QString outside = changedOutside(bytesOfRecord(*r), after, {speedRange()});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));

        QVERIFY(open(*r));
        // The number is the same as the 0 shown before, yet the text has been edited, so the range
        // check applies and 0 is below 0.1 ms.
        ui()->lineEditExposureModeTimeLower->setText("0.0");
        // kNoAnswer is what the harness gives when the save was held back and no result can come
        // from the device.
        QCOMPARE(PageHarness::save(page()), PageHarness::kNoAnswer);
        QCOMPARE(lastNotice(), kExposureNotice);

        // Reads again so that the refused edit is gone before the exposure mode is tried.
        QVERIFY(open(*r));

        ui()->comboBoxExposureMode->setCurrentIndex(1);
        QVERIFY(!ui()->lineEditExposureModeTimeLower->isVisible());
        QVERIFY(!ui()->label_4->isVisible());
        const auto saved = recordOf<Record>(saveAndRead());
        // The index of the manual time is stored as the level, while the two hidden times keep
        // their zeros and are not checked against the range.
        QCOMPARE(saved.stCamraParam[0].exposureConfig.level, 1);
        QCOMPARE(saved.stCamraParam[0].exposureConfig.leastTime, 0u);
        QCOMPARE(saved.stCamraParam[0].exposureConfig.mostTime, 0u);
    }

    // Typing a lower time above the upper one takes the upper along, and an
    // upper below the lower is replaced at once; the fields take only what
    // their checks let through.
    void exposureFieldsWhileTyping()
    {
        QVERIFY(open(*cameraRecord()));
        QLineEdit *lower = ui()->lineEditExposureModeTimeLower;
        QLineEdit *upper = ui()->lineEditExposureModeTimeUpper;
        QCOMPARE(upper->text(), QString("40.000"));
        lower->clear();
        // Typed key by key, because the upper field follows after each character. It stood at
        // 40.000, and 50 already exceeds that, so it ends at 50.5 together with the lower one.
        QTest::keyClicks(lower, "50.5");
        QCOMPARE(lower->text(), QString("50.5"));
        QCOMPARE(upper->text(), QString("50.5"));
        // An empty upper field counts as below the lower time, so clearing it fills it at once
        // with 50.5.
        upper->clear();
        QCOMPARE(upper->text(), QString("50.5"));
        lower->clear();
        // The third digit is not taken, which leaves 12, a value inside the range.
        QTest::keyClicks(lower, "123");
        QCOMPARE(lower->text(), QString("12"));
        lower->clear();
        // The fourth decimal is dropped: 0.001 ms is one microsecond, the smallest step the record
        // can hold.
        QTest::keyClicks(lower, "1.2345");
        QCOMPARE(lower->text(), QString("1.234"));
        QLineEdit *agc = ui()->lineEditAGCUpper;
        agc->clear();
        // 150 stops at 15 because the last digit is refused, while 100 goes through below, so the
        // limit lies at 100 or just above it.
        QTest::keyClicks(agc, "150");
        QCOMPARE(agc->text(), QString("15"));
        agc->clear();
        QTest::keyClicks(agc, "100");
        QCOMPARE(agc->text(), QString("100"));
    }

    // The ability's list as a device may send it: a count past the list,
    // below zero, and times of zero.
    void abilityListBounded_data()
    {
        QTest::addColumn<int>("count");
        // Index of the exposure time to overwrite with 0, or -1 to leave the list alone.
        QTest::addColumn<int>("zeroAt");
        QTest::addColumn<QStringList>("items");
        // No items are given here because the expected list is computed in the test from the
        // sixteen times it fills in.
        QTest::newRow("count 40") << 40 << -1 << QStringList();
        QTest::newRow("count -5") << -5 << -1 << QStringList({"Auto"});
        QTest::newRow("count 0") << 0 << -1 << QStringList({"Auto"});
        // A time of 0 has no 1/n label, since the division would be by zero, so it is skipped. The
        // label that disappears is 1/25, which shows that the record holds its longest time at
        // index 1 and is not sorted itself.
        QTest::newRow("a time of 0") << 3 << 1 << QStringList({"Auto", "HandOper1/50", "HandOper1/100"});
    }
    void abilityListBounded()
    {
        QFETCH(int, count);
        QFETCH(int, zeroAt);
        QFETCH(QStringList, items);
        auto r = cameraRecord();
        tagKestrin_CameraAbility &a = r->stCameraAbility;
        a.count = count;
        // The list has room for 16 times, so a reported 40 must stop there. The times are stored
        // rising from 1000 to 16000 and expected falling: the first label is 1000000 / 16000, cut
        // to 62, and the last is 1000.
        if (count > 16) {
            items = QStringList{"Auto"};
            for (int i = 0; i < 16; ++i) {
                a.speeds[i] = quint32(1000 * (i + 1));
                items << QStringLiteral("HandOper1/%1").arg(1000000 / (1000 * (16 - i)));
            }
        }
        if (zeroAt >= 0)
            a.speeds[zeroAt] = 0;
        QVERIFY(open(*r));
        QCOMPARE(comboTexts(ui()->comboBoxExposureMode), items);
    }

    // Day/night modes as the device's capabilities and the record's flags
    // offer them.
    void dayNightModesByGates_data()
    {
        // gated picks the device with the extra capabilities, flags sets both support flags of the
        // record, and corridor is the number that CorridorMode1 must be stored as.
        QTest::addColumn<bool>("gated");
        QTest::addColumn<bool>("flags");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("corridor"); // saved after choosing CorridorMode1
        // Without the capabilities the licence plate mode is left out and the three normal modes
        // stay; the flags add the three light and detection modes.
        QTest::newRow("plain camera, flags") << false << true
                                             << QStringList({"Star IR", "Full Color", "BlackAndWhiteMode",
                                                             "IntellMotionDetect", "WarmLight",
                                                             "IntelligentInfrared"})
                                             << 3;
        QTest::newRow("plain camera, no flags")
            << false << false << QStringList({"Star IR", "Full Color", "BlackAndWhiteMode"}) << 3;
        // The capabilities work both ways here: they take the three normal modes away and add the
        // plate mode, and CorridorMode1 is stored as 1 instead of 3.
        QTest::newRow("normal modes hidden, plate mode, corridor")
            << true << true
            << QStringList({"IntellMotionDetect", "WarmLight", "IntelligentInfrared", "LicensePlateMode"}) << 1;
    }
    void dayNightModesByGates()
    {
        QFETCH(bool, gated);
        QFETCH(bool, flags);
        QFETCH(QStringList, items);
        QFETCH(int, corridor);
        const long device = gated ? addDevice(kGatedCamera, "10.0.0.66") : m_h.device();
        QVERIFY(device > 0);
        auto r = cameraRecord();
        r->bSupportIntellDoubleLight = flags;
        r->bSupportSoftPhotoSensitive = flags;
        // Mode 4 is WarmLight, which is offered only with the flags. In the row without them the
        // box shows no text, yet the 4 still has to come back from the save.
        r->stCamraParam[0].dayNightColor = 4;
        QVERIFY(open(*r, 0, device));
        QCOMPARE(comboTexts(ui()->comboBoxDayNightMode), items);
        QCOMPARE(ui()->comboBoxDayNightMode->currentText(), flags ? QString("WarmLight") : QString());
        // Mode 4 shows the adjustment in place of the threshold.
        QVERIFY(!ui()->horizontalSliderDNCThreshold->isVisible());
        QVERIFY(ui()->SoftPhotoAdjustSlider->isVisible());
        ui()->comboBoxParamMode->setCurrentIndex(1);
        // The record is read from the device that was opened; the default would be the harness's
        // own camera, which did not take part in this save.
        const auto saved = recordOf<Record>(saveAndRead(0, device));
        QCOMPARE(saved.stCamraParam[0].dayNightColor, 4u);
        // The corridor mode is written by the device's capability.
        QCOMPARE(saved.stCameraParamEx[0].corridorMode, corridor);
    }

    // A device with none of the day/night gates leaves the box empty: the
    // stored mode goes back as read, and its row is the threshold's.
    void emptyDayNightBoxKeepsTheMode()
    {
        const long device = addDevice(kHiddenModesCamera, "10.0.0.69");
        QVERIFY(device > 0);
        auto r = cameraRecord();
        r->bSupportIntellDoubleLight = false;
        r->bSupportSoftPhotoSensitive = false;
        // The box has no item for this mode, or for any other. Only mode 4 brings up the soft
        // light slider, so mode 1 leaves the threshold in its row.
        r->stCamraParam[0].dayNightColor = 1;
        QVERIFY(open(*r, 0, device));
        QCOMPARE(ui()->comboBoxDayNightMode->count(), 0);
        QVERIFY(ui()->horizontalSliderDNCThreshold->isVisible());
        QVERIFY(!ui()->SoftPhotoAdjustSlider->isVisible());
        const auto saved = recordOf<Record>(saveAndRead(0, device));
        QCOMPARE(saved.stCamraParam[0].dayNightColor, 1u);
    }

    // Mode 3 switches the channel's human detection on; no other mode ever
    // switches it off, and nothing else of the rules changes.
    void intelligentModeEnablesHumanDetection()
    {
        auto r = cameraRecord();
        // Detection starts switched off, so a 1 after the save can only come from choosing mode 3.
        r->pHumanDetectCfgs[0].bEnable = false;
        QVERIFY(open(*r));
        // Searches by the stored mode number, because an item's position depends on which modes
        // the gates let through.
        ui()->comboBoxDayNightMode->setCurrentIndex(ui()->comboBoxDayNightMode->findData(3));
        QByteArray after = saveAndRead();
        auto saved = recordOf<Record>(after);
        QCOMPARE(saved.stCamraParam[0].dayNightColor, 3u);
        // Reads the switch as a raw byte, since a bool that holds anything but 0 or 1 must not be
        // read as a bool in C++.
        QCOMPARE(int(reinterpret_cast<const quint8 &>(saved.pHumanDetectCfgs[0].bEnable)), 1);
        QString outside =
            changedOutside(bytesOfRecord(*r), after,
                           {{kParams + 4, 4}, {int(offsetof(Record, pHumanDetectCfgs)), 1}, speedRange()});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));

        // Reads back what was just saved without seeding again, so detection is on when mode 0 is
        // chosen and has to stay on.
        QVERIFY(PageHarness::showRead(page()));
        ui()->comboBoxDayNightMode->setCurrentIndex(ui()->comboBoxDayNightMode->findData(0));
        saved = recordOf<Record>(saveAndRead());
        QCOMPARE(saved.stCamraParam[0].dayNightColor, 0u);
        QCOMPARE(int(reinterpret_cast<const quint8 &>(saved.pHumanDetectCfgs[0].bEnable)), 1);

        // Stored as the mode already, an untouched Apply leaves detection
        // as the device has it.
        r->stCamraParam[0].dayNightColor = 3;
        QVERIFY(open(*r));
        after = saveAndRead();
        // Detection follows the operator's change to mode 3, not the stored mode: with 3 already
        // in the record and no edit, the switch stays 0.
        QCOMPARE(int(reinterpret_cast<const quint8 &>(recordOf<Record>(after).pHumanDetectCfgs[0].bEnable)), 0);
        outside = changedOutside(bytesOfRecord(*r), after, {speedRange()});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // Stored numbers the controls cannot show or their checks would refuse
    // go back as read from an untouched page, and are never refused.
    void untouchedNumbersGoBackAsRead_data()
    {
        // Byte offset into the record, so that one test body can plant a number in any field of
        // entry 0.
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label"); // a value label's text, or none
        const int p = kParams, x = kExtended;
        QTest::newRow("gain -7") << p + 32 << -7 << QString();
        QTest::newRow("elecLevel -1") << p + 8 << -1 << QString();
        QTest::newRow("wide dynamic gain -3") << x + 0 << -3 << QString();
        QTest::newRow("ae_sensitivity 0") << p + 64 << 0 << "label_14";
        QTest::newRow("dnc_thr 5") << p + 60 << 5 << "label_13";
        QTest::newRow("dnc_thr 60") << p + 60 << 60 << "label_13";
        QTest::newRow("soft light 9") << x + 48 << 9 << "SoftPhotoAdjustSliderValue";
        QTest::newRow("LDC 99") << x + 52 << 99 << "labelLDCValue";
        QTest::newRow("fog level -5") << kFog + 4 << -5 << QString();
        QTest::newRow("fog level 500") << kFog + 4 << 500 << QString();
        // 50 microseconds lies below the limit of 100, and the 90000 in the next row above 80000;
        // typed in, either would be refused, but as read they pass.
        QTest::newRow("least exposure 50 us") << p + 24 << 50 << QString();
        QTest::newRow("most exposure 90 ms") << p + 28 << 90000 << QString();
    }
    void untouchedNumbersGoBackAsRead()
    {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(QString, label);
        auto r = cameraRecord();
        // Copies the bytes in at the offset, which gets past the fields' differing types and lets
        // a negative number into an unsigned one.
        std::memcpy(reinterpret_cast<char *>(r.get()) + offset, &value, sizeof value);
        QVERIFY(open(*r));
        // The slider cannot stand at such a value, so the label beside it has to show the stored
        // number and not the slider's position.
        if (!label.isEmpty())
            QCOMPARE(page()->findChild<QLabel *>(label)->text(), QString::number(value));
        const QByteArray after = saveAndRead();
        QCOMPARE(after.size(), kSize);
        QCOMPARE(intAt(after, offset), value);
        const QString outside = changedOutside(bytesOfRecord(*r), after, {speedRange()});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A flag byte other than 0 and 1 goes back as read until switched.
    void clearFogFlagByte()
    {
        auto r = cameraRecord();
        // Written through an unsigned char because assigning 2 to a bool would store 1. The box
        // treats any value but 0 as on and shows index 1.
        reinterpret_cast<unsigned char &>(r->stCameraClearFogAll[0].enable) = 2;
        QVERIFY(open(*r));
        QCOMPARE(ui()->comboBoxClearFog->currentIndex(), 1);
        QByteArray after = saveAndRead();
        QCOMPARE(int(quint8(after[kFog])), 2);
        QVERIFY(open(*r));
        // An explicit change replaces the odd byte with a plain 0, whereas the untouched save
        // above returned the 2.
        ui()->comboBoxClearFog->setCurrentIndex(0);
        after = saveAndRead();
        QCOMPARE(int(quint8(after[kFog])), 0);
    }

    // Stored values the controls cannot show: boxes show no item and write
    // the value back, a slider keeps the stored value until moved, an odd
    // slow shutter shows no level.
    void valuesOutsideTheControls()
    {
        auto r = cameraRecord();
        tagKestrin_CameraParam &p = r->stCamraParam[0];
        p.whiteBalance = 7;
        p.ircut_mode = -3;
        p.dnc_thr = 60;
        // Slow shutter levels are stored as twice their index, 0, 2, 4 and 6, so 3 falls between
        // two levels and selects none.
        p.EsShutter = 3;
        r->stCameraParamEx[0].style = 9;
        r->stFishEyeParam.secene = 4;
        QVERIFY(open(*r));
        QCOMPARE(ui()->comboBoxSceneMode->currentIndex(), -1);
        QCOMPARE(ui()->comboBoxIRCUT->currentIndex(), -1);
        QCOMPARE(ui()->comboBoxFisheyeSecene->currentIndex(), -1);
        QCOMPARE(ui()->comboBoxSlowShutter->currentIndex(), -1);
        QCOMPARE(ui()->label_13->text(), QString("60"));
        // Saving without an edit has to return every one of these numbers, although no control on
        // the page can represent them.
        auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(saved.stCamraParam[0].whiteBalance, 7u);
        QCOMPARE(saved.stCamraParam[0].ircut_mode, -3);
        QCOMPARE(saved.stCamraParam[0].dnc_thr, 60);
        QCOMPARE(saved.stCamraParam[0].EsShutter, 3u);
        QCOMPARE(saved.stCameraParamEx[0].style, 9);
        QCOMPARE(saved.stFishEyeParam.secene, 4);

        // A slow shutter beyond the list goes back whole, odd bit included.
        r->stCamraParam[0].EsShutter = 9;
        // Halved, 9 would be index 4 in a list of four items that ends at 3, so the box stays
        // without a selection.
        QVERIFY(open(*r));
        QCOMPARE(ui()->comboBoxSlowShutter->currentIndex(), -1);
        saved = recordOf<Record>(saveAndRead());
        QCOMPARE(saved.stCamraParam[0].EsShutter, 9u);

        // Moved, the slider writes its own value; chosen, a level its own.
        QVERIFY(open(*r));
        ui()->horizontalSliderDNCThreshold->setValue(40);
        QCOMPARE(ui()->label_13->text(), QString("40"));
        // Choosing a level replaces the odd 9 with the level's own number, 1 * 2 = 2.
        ui()->comboBoxSlowShutter->setCurrentIndex(1);
        saved = recordOf<Record>(saveAndRead());
        QCOMPARE(saved.stCamraParam[0].dnc_thr, 40);
        QCOMPARE(saved.stCamraParam[0].EsShutter, 2u);
    }

    // Fisheye scenes follow the mounting: a table mounting has none, and
    // the scene goes back as read.
    void fisheyeScenes_data()
    {
        QTest::addColumn<int>("app");
        QTest::addColumn<QStringList>("scenes");
        QTest::newRow("ceiling") << 0 << QStringList({"ORIG", "R", "P360_SEPE", "RRRR_R"});
        QTest::newRow("table") << 1 << QStringList();
        QTest::newRow("wall") << 2 << QStringList({"ORIG"});
    }
    void fisheyeScenes()
    {
        QFETCH(int, app);
        QFETCH(QStringList, scenes);
        auto r = cameraRecord();
        r->stFishEyeParam.appType = app;
        // Scene 6 has to survive all three mountings, also the table, where the list is empty, and
        // the wall, whose only item stands for 3.
        r->stFishEyeParam.secene = 6;
        QVERIFY(open(*r));
        QCOMPARE(ui()->comboBoxFisheyeApp->currentIndex(), app);
        QCOMPARE(comboTexts(ui()->comboBoxFisheyeSecene), scenes);
        // The same ORIG text is listed for the ceiling as well, so the item's data is checked here
        // and not just its name.
        if (app == 2)
            QCOMPARE(ui()->comboBoxFisheyeSecene->itemData(0).toInt(), 3);
        const auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(saved.stFishEyeParam.secene, 6);
        QCOMPARE(saved.stFishEyeParam.appType, app);
    }

    // Without the record's flags and the ability the rows are hidden and
    // their fields go back as read.
    void gatedRowsHiddenAndKept()
    {
        auto r = cameraRecord();
        r->bSupportBroadTrends = false;
        r->bSupportClearFog = false;
        r->bSupportCorridorMode = false;
        r->bSupportFishEyeParam = false;
        r->bSupportSoftPhotoSensitive = false;
        r->stCameraAbility.isSupportPreventOverExpo = 0;
        r->stCameraAbility.isSupportSetLDC = 0;
        // Beyond the slider's range of -10 to 10, so a save that took the hidden slider's position
        // would change the field and be noticed.
        r->stCameraParamEx[0].LDCValue = 99;
        QVERIFY(open(*r));
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui()->comboBoxWideDynamic, ui()->comboBoxClearFog, ui()->lineEditClearFogLevel,
                 ui()->comboBoxParamMode, ui()->comboBoxFisheyeSecene, ui()->comboBoxNoRedFaceExposure,
                 ui()->sliderLDC, ui()->labelLDC})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        // An edit to a hidden box must not reach the record. The byte comparison below permits the
        // exposure times only, so a written fog switch would fail it.
        ui()->comboBoxClearFog->setCurrentIndex(0);
        const QByteArray after = saveAndRead();
        const QString outside = changedOutside(bytesOfRecord(*r), after, {speedRange()});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    void failedRead()
    {
        // Set before the page is shown, so the read fails with -3. showRead still succeeds, as it
        // waits for an answer of either kind.
        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(bindAndAnswer(m_h.device(), 0));
        QVERIFY(PageHarness::showRead(page()));
        // Only the beginning is compared; the rest of the notice depends on the error text.
        QVERIFY(lastNotice().startsWith("Camera Get Config "));
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        QVERIFY(!ui()->toolButtonOK->isEnabled());
        QVERIFY(!ui()->comboBoxSceneMode->isEnabled());
        // Cancel is the one button left working, since the operator still needs a way back to the
        // panel.
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QCOMPARE(PageHarness::save(page()), PageHarness::kNoAnswer);
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
        QTest::mouseClick(ui()->toolButtonCancel, Qt::LeftButton);
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
    }

    // Channel 64 has no entry in the record: nothing to edit, nothing sent.
    void channelBeyondTheRecord()
    {
        const long device = addDevice(kBigRecorder, "10.0.0.67");
        QVERIFY(device > 0);
        // The record has entries 0 to 63, so 64 is the first index past its end, on a recorder
        // with 72 channels. open() is not used because it would report failure for a page that
        // cannot save.
        QVERIFY(bindAndAnswer(device, 64));
        PageHarness::showRead(page());
        QVERIFY(!ui()->toolButtonOK->isEnabled());
        QVERIFY(!ui()->comboBoxSceneMode->isEnabled());
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QCOMPARE(PageHarness::save(page()), PageHarness::kNoAnswer);
        // The last command is a read, so the attempted save put nothing on the wire for a channel
        // that has no place in the record.
        QCOMPARE(PageHarness::lastSent(device), QString("GetDeviceConfig"));
    }

    // The debug row of cameras: texts on the device as a whole.
    void debugTexts()
    {
        QVERIFY(open(*cameraRecord()));
        QVERIFY(ui()->lineEditDebugInfo->isVisible());
        // Collects the results of saves as device, channel and config type, which lets the test
        // tell the debug texts from any other save.
        QueuedSpy saved(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved);
        // Keeps the event loop running until a result of the given type is among those collected,
        // or gives up after the harness's time limit. It looks through the whole list, so a result
        // that came in earlier counts too.
        const auto answered = [&](int type) {
            return QTest::qWaitFor(
                [&] {
                    for (const QList<QVariant> &s : saved)
                        if (s.at(2).toInt() == type)
                            return true;
                    return false;
                },
                PageHarness::kWaitMs);
        };

        QTest::mouseClick(ui()->btnSave, Qt::LeftButton);
        QVERIFY(answered(349));
        QCOMPARE(saved.last().at(0).value<long>(), m_h.device());
        // Channel -1 addresses the device as a whole, not one of its channels.
        QCOMPARE(saved.last().at(1).toInt(), -1);
        // Save sends a fixed text together with its closing zero, 10 bytes in all; the length is
        // given so that the zero takes part in the comparison.
        QCOMPARE(lastRecord(m_h.device()), QByteArray("debugsave\0", 10));
        QCOMPARE(lastNotice(), QString("Save Success"));

        // An empty field sends nothing.
        const int before = saved.size();
        // The last command and its record are still those of the Save click, which shows that Send
        // with an empty field added no other.
        QTest::mouseClick(ui()->btnSend, Qt::LeftButton);
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("SetDeviceConfig"));
        QCOMPARE(lastRecord(m_h.device()), QByteArray("debugsave\0", 10));

        QTest::keyClicks(ui()->lineEditDebugInfo, "abc");
        QTest::mouseClick(ui()->btnSend, Qt::LeftButton);
        QVERIFY(answered(348));
        // Exactly one result was added: the click on the empty field produced none, and this one a
        // single answer.
        QCOMPARE(saved.size(), before + 1);
        QCOMPARE(saved.last().at(1).toInt(), -1);
        // Unlike the fixed text, a typed one goes out without a closing zero, so abc is 3 bytes.
        QCOMPARE(lastRecord(m_h.device()), QByteArray("abc"));
        QCOMPARE(lastNotice(), QString("Send Success"));
        QCOMPARE(ui()->lineEditDebugInfo->text(), QString("abc"));

        // Characters outside ASCII go with their whole 8-bit length.
        ui()->lineEditDebugInfo->setText(QString::fromUtf8("调试a"));
        QTest::mouseClick(ui()->btnSend, Qt::LeftButton);
        // Three characters make 5 bytes, two for each of the first two and one for the a; a length
        // taken in characters would cut the text at 3. The send is not finished when the click
        // returns, so the size is awaited.
        QTRY_COMPARE_WITH_TIMEOUT(lastRecord(m_h.device()).size(), 5, PageHarness::kWaitMs);
        QVERIFY(page()->isEnabled());
    }

    // A debug text the library refuses at once, that the device refuses, or
    // whose result does not come within the window's time limit (never, or
    // a success coming after it): the failure is told once, nothing else,
    // and the page stays enabled.
    void debugTextFailuresAreTold_data()
    {
        QTest::addColumn<bool>("send"); // Send with a text, else Save
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("notice");
        // Two buttons times four kinds of failure give eight rows. The first two kinds share the
        // Offline notice and the last two the Timeout notice.
        for (const bool send : {true, false}) {
            const QString button = send ? "Send" : "Save";
            QTest::newRow(qPrintable(button + ", refused")) << send << "refused" << "BugInformation Save Config Offline";
            QTest::newRow(qPrintable(button + ", failed")) << send << "failed" << "BugInformation Save Config Offline";
            QTest::newRow(qPrintable(button + ", kept")) << send << "kept" << "BugInformation Save Config Timeout";
            QTest::newRow(qPrintable(button + ", late")) << send << "late" << "BugInformation Save Config Timeout";
        }
    }
    void debugTextFailuresAreTold()
    {
        QFETCH(bool, send);
        QFETCH(QString, how);
        QFETCH(QString, notice);
        QVERIFY(open(*cameraRecord()));
        QVERIFY(ui()->lineEditDebugInfo->isVisible());
        ui()->lineEditDebugInfo->setText("abc");
        // Lets the answers to the page's own read arrive and be handled first, so the failure set
        // up below strikes the debug text alone.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        const int type = send ? 348 : 349;
        // Shortens the window's wait to 300 ms, so the kept and late rows run out of time quickly.
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        // The four failures strike at different points: the call itself returns an error, the
        // device answers with one, no answer comes, or a success comes after 900 ms, well past the
        // 300 ms limit.
        if (how == "refused")
            KestrinSim_ForceResult("SetDeviceConfig", -3, 1);
        else if (how == "failed")
            KestrinSim_SetConfigResult(type, 1, -3);
        else if (how == "kept")
            KestrinSim_DropAnswers("SetDeviceConfig", 1);
        else
            KestrinSim_SetAnswerDelay("SetDeviceConfig", 900);
        TestSeam::recordNotices(true);
        QTest::mouseClick(send ? ui()->btnSend : ui()->btnSave, Qt::LeftButton);
        // The outcome is kept and checked further down, because a QVERIFY failing here would
        // return at once and leave the failures switched on for the tests that follow.
        const bool told = QTest::qWaitFor([] { return !TestSeam::recordedNotices().isEmpty(); }, 300 + 4000);
        // Gives a second notice the time to appear, so that the comparison below can rule one out.
        QTest::qWait(300);
        // A late result is in, and handed on, before the notices are read.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        // Undoes every kind of failure whichever one was chosen, along with the shortened limit,
        // before the first check that may end the test.
        KestrinSim_ForceResult("SetDeviceConfig", 0, 0);
        KestrinSim_SetConfigResult(type, 1, 1);
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QVERIFY(told);
        // Compares the whole list, so a repeated notice or a late success message fails just as a
        // missing notice would.
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(page()->isEnabled());
        QVERIFY(ui()->btnSend->isEnabled());
        QVERIFY(ui()->btnSave->isEnabled());
    }

    // The same record on channel 1 of a recorder: the debug row depends on the kind of device, not
    // on what the record holds.
    void noDebugRowOnRecorders()
    {
        const long device = addDevice(kBigRecorder, "10.0.0.67");
        QVERIFY(device > 0);
        QVERIFY(open(*cameraRecord(1), 1, device));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->labelBugInformation, ui()->lineEditDebugInfo,
                                                           ui()->btnSend, ui()->btnSave})
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // The whole way: a recorder that configures its cameras, "Device
    // Config", its channel 1 in the tree, "Camera Param", "Indoor", OK.
    void fromTheMainWindow()
    {
        // init has already set up the default world; it is torn down and built again with the
        // extra argument, and cleanup then tears down this second one.
        m_h.tearDown();
        QVERIFY(m_h.setUp(kCamera, "", true));
        QCOMPARE(KestrinSim_AddDevices("[device]\nname = NVR-4\naddress = 10.0.0.68\ntype = NVS\ndigital = 4\n"
                                       "capabilityBytes = 158\n"),
                 1);
        const long device = SimWorld::addDevice(0, "10.0.0.68");
        QVERIFY(device > 0);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, device, CapabilityRules::GroupGeneral,
                                        CapabilityRules::Func_CameraParam, "Camera Param", PageHarness::kWaitMs, 1);
        // A failed check inside the helper returns from the helper only, so the test has to ask
        // whether it failed before it goes on with a page that may not be there.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(page()));
        // Enabled alone is not enough; canSave shows that the record has arrived, without which an
        // edit would have nothing to change.
        QTRY_VERIFY_WITH_TIMEOUT(page()->isEnabled() && page()->canSave(), PageHarness::kWaitMs);
        QCOMPARE(ui()->comboBoxSceneMode->currentText(), QString("Auto"));
        ui()->comboBoxSceneMode->setCurrentIndex(ui()->comboBoxSceneMode->findText("Indoor"));
        // Connected before the click, since the result is announced only once and a later spy
        // could miss it.
        QSignalSpy results(w, &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        // OK returns to the panel straight away, while the save's result is still to come and is
        // awaited on the next line.
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), PageHarness::kWaitMs);
        QByteArray held(kSize, '\0');
        QCOMPARE(KestrinSim_ReadConfigRecord(device, 1, kType, held.data(), kSize), 1);
        // Indoor is stored as 1 in entry 1, the channel picked in the tree, while entry 0 keeps
        // its 0; an edit that ignored the channel would change the wrong entry.
        QCOMPARE(recordOf<Record>(held).stCamraParam[1].whiteBalance, 1u);
        QCOMPARE(recordOf<Record>(held).stCamraParam[0].whiteBalance, 0u);
    }
};

ZORVIK_TEST(tst_CCameraParamConfig)

} // namespace tst_ccameraparamconfig_cpp
#include "tst_ccameraparamconfig.moc"
