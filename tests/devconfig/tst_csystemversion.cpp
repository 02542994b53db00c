/*
 * Checks the version page CSystemVersion against simulated devices: which rows it shows, what text
 * a record field becomes and what QR picture it draws for a UUID. A typical test starts from
 * normalRecord(), changes the fields it is about, passes the bytes to open() and reads the labels
 * through ui(). The page has two faces, kept here as uuidRows() and normalRows(): a device added
 * by its UUID shows the first set, an ordinary one the second. open() has to seed the record
 * before it shows the page, because the page reads the record on being shown. Setup and teardown
 * run around each test, so no page pointer may outlive one.
 */
#include "maintenancepages.h"
#include "testregistry.h"

#include "devconfig/system/cdeviceconfigpanel.h"
#include "devconfig/system/info/csystemversion.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/qrcode/ccqr_encode.h"
#include "shell/cbuttonpanel.h"
#include "shell/chomewidget.h"
#include "shell/czorvikmainwidget.h"
#include "ui_csystemversion.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_csystemversion_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

// The config type under which the version record is seeded, and for which
// failedReadKeepsOkUsable() makes the read fail.
constexpr int kType = 1;
constexpr int kSize = 1076;
// Has to equal the uuid in kP2pCamera, since addByUuid() finds the catalogue device by it. Its 20
// characters also settle the size of the QR symbol that uuidDeviceAndBack() expects.
const QString kUuid20 = QStringLiteral("ABCDEFGHIJKLMNOPQRST");

const char *const kP2pCamera = R"([device]
name = P2P Cam
address = 10.0.0.62
type = IPC
analog = 1
cloudSn = P2PSN0062
uuid = ABCDEFGHIJKLMNOPQRST
)";

// The record starts zeroed, so the texts copied in are terminated and both P2P result fields say
// "no answer" until a test sets them. The numbers are chosen to give distinct texts: 4 + 8
// channels show as 12, and a run time of 120 shows as 2.
tagKestrin_SysVersionInfo normalRecord()
{
    tagKestrin_SysVersionInfo v{};
    std::strcpy(v.strVirsion, "V4.02.R11.SIM");
    v.nByChannelCount = 4;
    v.nDigChannelCount = 8;
    v.nExtraChannelCount = 2;
    v.nAlarmInCount = 3;
    v.nAlarmOutCount = 1;
    v.nDevRunTime = 120;
    v.stSoftReleaseTime = tagKestrin_Time{2023, 11, 2, 4, 10, 30, 5, 0};
    v.stNatStateInfo.iNatStatus = 3;
    std::strcpy(v.stNatStateInfo.NatInfoCode, "NAT-OK");
    return v;
}

// Adds a catalogue device by its UUID; its id once logged in, or 0.
long addByUuid(const QString &uuid, const QString &name)
{
    // The spy has to exist before addDevice() is called, or a login reported early would be
    // missed.
    QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
    const int id = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_UUID, {}, 0, uuid, QStringLiteral("admin"),
                                                       QString(), name, 0, 0, 0, 0);
    // Looks through all the logins recorded so far, as another device may connect in the meantime;
    // the first signal argument is compared with the new id.
    const auto loggedIn = [&] {
        for (const QList<QVariant> &c : connected)
            if (c.at(0).value<long>() == id)
                return true;
        return false;
    };
    // An id of 0 or less ends here without waiting. A login that does not arrive in three times
    // kWaitMs gives 0 too, so callers need only test for a value above 0.
    return id > 0 && QTest::qWaitFor(loggedIn, 3 * PageHarness::kWaitMs) ? id : 0;
}

} // namespace

class tst_CSystemVersion : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // Looked up afresh on each call instead of being stored, because the window that holds the
    // page changes with each harness setup.
    static CSystemVersion *page() { return windowPage<CSystemVersion>(CapabilityRules::Func_Version); }
    static Ui::CSystemVersion *ui() { return page()->form(); }

    // With an empty record nothing is seeded, and the page shows what the simulated device reports
    // by itself. True means that the page was shown, not that its read succeeded:
    // failedReadKeepsOkUsable() relies on that.
    bool open(long device, const QByteArray &record = {})
    {
        if (!bindAndAnswer(device, -1))
            return false;
        if (!record.isEmpty()
            && KestrinSim_SeedConfigRecord(device, -1, kType, record.constData(), int(record.size())) != 1)
            return false;
        // Showing gets up to three tries of kWaitMs each before the test is told that it failed.
        for (int attempt = 0; attempt < 3; ++attempt)
            if (PageHarness::show(page(), PageHarness::kWaitMs))
                return true;
        return false;
    }
    // Captions and values that belong to a UUID device only. Tests check both lists each time, so
    // a row left over from the other kind of device is noticed.
    static QList<QWidget *> uuidRows()
    {
        return {ui()->labelFirmwareVersion_2, ui()->labelDeviceName_2, ui()->labelModel_2, ui()->labelUUID_2,
                ui()->labelTUTKVersion_2, ui()->labelFirmwareVersion, ui()->labelUUID};
    }
    static QList<QWidget *> normalRows()
    {
        return {ui()->labelCloudID, ui()->labelBuilTimeInfo, ui()->labelRunStatusInfo, ui()->labelRecordChansInfo,
                ui()->labelAlarmInChannels, ui()->labelAlarmOutChannels, ui()->label_2};
    }
    // With visible set to false this asks that each widget is hidden, not merely that one of them
    // is. A widget also counts as hidden while its page is, so call it only after open() has
    // returned true.
    static bool allVisible(const QList<QWidget *> &widgets, bool visible)
    {
        for (QWidget *w : widgets)
            if (w->isVisible() != visible)
                return false;
        return true;
    }

private slots:
    // Qt Test calls this before each test function and, for those with data, before each row, so a
    // row never sees the page state of the one before.
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    void p2pVersionText_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        // Each byte of the number becomes one part of the version, the highest byte first.
        QTest::newRow("01 02 03 04") << 0x01020304 << "V1.2.3.4";
        // The bytes are packed decimal: 0x10 is shown as 10 and 0x15 as 15, not as 16 and 21.
        QTest::newRow("packed decimal") << 0x01021015 << "V1.2.10.15";
        // 0x0A has a low digit that is not decimal; the expected part is 0, neither 10 nor A.
        QTest::newRow("a hexadecimal letter") << 0x0102030A << "V1.2.3.0";
        QTest::newRow("leading zero bytes") << 0x00000102 << "V0.0.1.2";
        // As an int this value is negative. The top byte must still come out as 99, so the sign
        // must not spread into it when the number is shifted down.
        QTest::newRow("top bit set") << int(0x99000001u) << "V99.0.0.1";
    }
    void p2pVersionText()
    {
        QFETCH(int, version);
        QFETCH(QString, text);
        QCOMPARE(CSystemVersion::p2pVersionText(version), text);
    }

    void normalDevice()
    {
        QVERIFY(open(m_h.device(), bytesOf(normalRecord())));
        QCOMPARE(page()->objectName(), QString("DeviceConfigWidget_CSystemVersion"));
        QVERIFY(allVisible(normalRows(), true));
        QVERIFY(allVisible(uuidRows(), false));
        // An ordinary device has no UUID to draw, so the label for the picture stays hidden.
        QVERIFY(!ui()->labelSnQRCode->isVisible());
        QCOMPARE(ui()->label->text(), QString("Version"));
        QCOMPARE(ui()->labelVersionInfo->text(), QString("V4.02.R11.SIM"));
        QCOMPARE(ui()->labelBuilTimeInfo->text(), QString("2023-11-02 10:30:05"));
        QCOMPARE(ui()->labelRunStatusInfo->text(), QString("2"));
        // Two fields are added up here: 4 channels from nByChannelCount and 8 from
        // nDigChannelCount. The 2 extra channels are not included and have a label of their own.
        QCOMPARE(ui()->labelRecordChansInfo->text(), QString("12"));
        QCOMPARE(ui()->labelAlarmInChannels->text(), QString("3"));
        QCOMPARE(ui()->labelAlarmOutChannels->text(), QString("1"));
        QCOMPARE(ui()->labelExtraChannel->text(), QString("2"));
        QCOMPARE(ui()->labelNatStatus->text(), QString("Connected"));
        QCOMPARE(ui()->labelNatStatusCode->text(), QString("NAT-OK"));
        QVERIFY(ui()->labelVersionInfo->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(ui()->labelCloudID->textInteractionFlags() & Qt::TextSelectableByMouse);
        // Nothing but the read went to the device; OK only goes back.
        QSignalSpy back(page(), &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("GetDeviceConfig"));
        // The encoder is made only once a UUID device needs it, so an ordinary device leaves the
        // pointer null.
        QVERIFY(!page()->encoder());
    }

    void runTimeAndNatTexts_data()
    {
        QTest::addColumn<int>("runTime");
        QTest::addColumn<int>("nat");
        QTest::addColumn<QString>("runText");
        QTest::addColumn<QString>("natText");
        // The run time is divided by 60 and rounded down: 59 gives 0, 61 gives 1 and 3600 gives
        // 60.
        QTest::newRow("59 s, disabled") << 59 << 0 << "0" << "Disabled";
        QTest::newRow("120, detecting") << 120 << 1 << "2" << "Detecting DNS";
        QTest::newRow("connecting") << 3600 << 2 << "60" << "Connecting";
        // Statuses outside 0 to 3 have no text, so the label must be empty, also for the negative
        // one below. The NAT code is shown whatever the status is.
        QTest::newRow("status 4") << 61 << 4 << "1" << "";
        QTest::newRow("status -1") << 0 << -1 << "0" << "";
    }
    void runTimeAndNatTexts()
    {
        QFETCH(int, runTime);
        QFETCH(int, nat);
        QFETCH(QString, runText);
        QFETCH(QString, natText);
        tagKestrin_SysVersionInfo v = normalRecord();
        v.nDevRunTime = runTime;
        v.stNatStateInfo.iNatStatus = nat;
        QVERIFY(open(m_h.device(), bytesOf(v)));
        QCOMPARE(ui()->labelRunStatusInfo->text(), runText);
        QCOMPARE(ui()->labelNatStatus->text(), natText);
        QCOMPARE(ui()->labelNatStatusCode->text(), QString("NAT-OK"));
    }

    void cloudIdSource()
    {
        const long camera = SimWorld::addDevice(0, "10.0.0.20");
        QVERIFY(camera > 0);
        // A product serial only counts with its product type.
        tagKestrin_SysVersionInfo v = normalRecord();
        // This flag stays true in both halves of the test; only the product type differs between
        // them.
        v.bSupportVersionProduct = true;
        std::strcpy(v.stAbilitySerialNo.serialNo, "PRODUCT-SN-1");
        QVERIFY(open(camera, bytesOf(v)));
        // With an empty product type the page shows the device's own serial, which is nowhere in
        // the seeded record.
        QCOMPARE(ui()->labelCloudID->text(), QString("TESTSN0001"));
        std::strcpy(v.stAbilitySerialNo.productType, "IPC");
        QVERIFY(open(camera, bytesOf(v)));
        QCOMPARE(ui()->labelCloudID->text(), QString("PRODUCT-SN-1"));
    }

    // Texts that fill their fields end there.
    void fullFieldsReadNoFurther()
    {
        tagKestrin_SysVersionInfo v = normalRecord();
        // Every byte of both fields is overwritten, so no terminator is left. The texts must end
        // after 64 and 256 characters instead of running on into the next field.
        std::memset(v.strVirsion, 'V', sizeof v.strVirsion);
        std::memset(v.stNatStateInfo.NatInfoCode, 'N', sizeof v.stNatStateInfo.NatInfoCode);
        QVERIFY(open(m_h.device(), bytesOf(v)));
        QCOMPARE(ui()->labelVersionInfo->text(), QString(64, 'V'));
        QCOMPARE(ui()->labelNatStatusCode->text(), QString(256, 'N'));
    }

    void uuidDeviceAndBack()
    {
        QCOMPARE(KestrinSim_AddDevices(kP2pCamera), 1);
        const long p2p = addByUuid(kUuid20, "P2P Cam");
        QVERIFY(p2p > 0);
        tagKestrin_SysVersionInfo v = normalRecord();
        std::strcpy(v.strVirsion, "HW-2.0");
        // The product and version count only while this result is 1, and the UUID only with
        // nGetTutkUUIDConfigResult; the second half of the test sets both to 0.
        v.nGetTutkVersionResult = 1;
        std::strcpy(v.stTutkVersion.Product, "ZVKP2P");
        v.stTutkVersion.version = 0x01021015;
        v.nGetTutkUUIDConfigResult = 1;
        std::strcpy(v.stTutkUUIDConfig.ID, qPrintable(kUuid20));
        QVERIFY(open(p2p, bytesOf(v)));

        QVERIFY(allVisible(uuidRows(), true));
        QVERIFY(allVisible(normalRows(), false));
        QCOMPARE(ui()->label->text(), QString("Hardware Version"));
        QCOMPARE(ui()->labelVersionInfo->text(), QString("HW-2.0"));
        // Put together from two places: the product name and the release date as yyyyMMdd.
        QCOMPARE(ui()->labelFirmwareVersion_2->text(), QString("ZVKP2P_20231102"));
        QCOMPARE(ui()->labelDeviceName_2->text(), QString("ZVKP2PB-1"));
        QCOMPARE(ui()->labelModel_2->text(), QString("ZVKP2PB-1"));
        QCOMPARE(ui()->labelTUTKVersion_2->text(), QString("V1.2.10.15"));
        QCOMPARE(ui()->labelUUID_2->text(), kUuid20);
        QCOMPARE(ui()->labelNatStatus->text(), QString("Connected"));

        // 20 capitals: version 1, 21 modules, 5 x 21 + 11 pixels a side.
        const CCQR_Encode *encoder = page()->encoder();
        QVERIFY(encoder);
        QCOMPARE(encoder->m_nSymbleSize, 21);
        const QImage image = page()->snImage();
        QCOMPARE(image.size(), QSize(116, 116));
        // The symbol starts 5 pixels in from the top left, where its corner module is dark. Its 21
        // modules of 5 pixels fill 5 to 109, which leaves 110 to 115 white.
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(5, 5), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(110, 110), qRgb(255, 255, 255)); // 6-pixel border at the bottom right
        QVERIFY(ui()->labelSnQRCode->isVisible());
        QCOMPARE(ui()->labelSnQRCode->size(), QSize(115, 115));
        // The label shows the 116-pixel image scaled to its own 115 pixels.
        QCOMPARE(ui()->labelSnQRCode->pixmap().size(), QSize(115, 115));

        // Without the P2P answers: empty texts and no picture.
        v.nGetTutkVersionResult = 0;
        v.nGetTutkUUIDConfigResult = 0;
        QVERIFY(open(p2p, bytesOf(v)));
        for (QLabel *l : {ui()->labelFirmwareVersion_2, ui()->labelDeviceName_2, ui()->labelModel_2,
                          ui()->labelTUTKVersion_2, ui()->labelUUID_2})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        QVERIFY(!ui()->labelSnQRCode->isVisible());

        // An ordinary device after it: its rows again, the encoder kept.
        QVERIFY(open(m_h.device(), bytesOf(normalRecord())));
        QVERIFY(allVisible(normalRows(), true));
        QVERIFY(allVisible(uuidRows(), false));
        QVERIFY(!ui()->labelSnQRCode->isVisible());
        QCOMPARE(ui()->label->text(), QString("Version"));
        // The same pointer as before: going back to an ordinary device hides the picture but does
        // not delete the encoder.
        QCOMPARE(page()->encoder(), encoder);
    }

    // The buffer holds 37 modules a side: a larger symbol is no picture.
    void symbolsAbove37ModulesFail()
    {
        CSystemVersion standalone;
        QByteArray text(63, 'k');
        // GetSn() gets a bare pointer without a length and depends on the terminator, which
        // QByteArray keeps after its data. This page never showed a UUID device, so it must refuse
        // the text and not write to buffers it lacks.
        QVERIFY(!standalone.GetSn(reinterpret_cast<unsigned char *>(text.data()))); // no buffers yet

        QCOMPARE(KestrinSim_AddDevices(kP2pCamera), 1);
        const long p2p = addByUuid(kUuid20, "P2P Cam");
        QVERIFY(p2p > 0);
        QVERIFY(open(p2p));
        QVERIFY(page()->GetSn(reinterpret_cast<unsigned char *>(text.data())));
        // 5 x 37 + 11 = 196: 63 small letters need exactly the largest symbol that fits.
        QCOMPARE(page()->snImage().size(), QSize(196, 196));
        QByteArray longer(100, 'k');
        QVERIFY(!page()->GetSn(reinterpret_cast<unsigned char *>(longer.data())));
        // The picture from the shorter text must be gone, or the page would go on showing a code
        // for something else.
        QVERIFY(page()->snImage().isNull());
        QByteArray empty;
        QVERIFY(!page()->GetSn(reinterpret_cast<unsigned char *>(empty.data())));
    }

    void failedReadKeepsOkUsable()
    {
        KestrinSim_SetConfigResult(kType, 0, -3);
        // The read fails, yet open() is true because the page itself is shown.
        QVERIFY(open(m_h.device()));
        QVERIFY(ui()->toolButtonOK->isEnabled());
        QVERIFY(!ui()->labelVersionInfo->isEnabled());
        QSignalSpy back(page(), &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        // The result goes back to success, and the second opening must enable the label that the
        // failed read had disabled.
        KestrinSim_SetConfigResult(kType, 0, 1);
        QVERIFY(open(m_h.device()));
        QVERIFY(ui()->labelVersionInfo->isEnabled());
    }

    // What the simulated devices report by themselves.
    void deviceDefaults()
    {
        QVERIFY(open(m_h.device()));
        QCOMPARE(ui()->labelVersionInfo->text(), QString("V9.9.9.TEST"));
        QCOMPARE(ui()->labelRecordChansInfo->text(), QString("8"));
        QCOMPARE(ui()->labelAlarmInChannels->text(), QString("4"));
        QCOMPARE(ui()->labelAlarmOutChannels->text(), QString("2"));
        QCOMPARE(ui()->labelNatStatus->text(), QString("Connected"));
        // Only checked for being there, as this test sets no release time that it could compare
        // with.
        QVERIFY(!ui()->labelBuilTimeInfo->text().isEmpty());
    }

    void underTheShippedStyleSheet()
    {
        ShippedStyle style;
        QVERIFY(!style.sheet().isEmpty());
        // A page on its own, without window or device, is enough here: only the captions from the
        // form are measured.
        CSystemVersion styled;
        styled.setStyleSheet(style.sheet());
        styled.resize(895, 667);
        styled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&styled));
        const QStringList cut = cutButtonTexts(&styled);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        // Every caption is readable in full.
        for (QLabel *caption : styled.findChildren<QLabel *>()) {
            // Hidden or empty labels are passed over, since they have no text on screen that could
            // be cut.
            if (caption->isHidden() || caption->text().isEmpty())
                continue;
            QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width(),
                     qPrintable(caption->objectName()));
        }
    }

    // "Test IPC" added by its UUID, from the main window down to its code.
    void fromTheMainWindow()
    {
        // init() has already set the harness up with its default arguments, so that session has to
        // end before another begins.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        const QString uuid = QStringLiteral("11111111-2222-3333-4444-555555555555");
        const long camera = addByUuid(uuid, "Test IPC");
        QVERIFY(camera > 0);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, camera, CapabilityRules::GroupGeneral, CapabilityRules::Func_Version,
                                        "Version Info", 3 * PageHarness::kWaitMs);
        // A failed check inside a helper only leaves that helper. Without this return the test
        // would go on with a page that may not be open.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(page()));
        QTRY_VERIFY_WITH_TIMEOUT(page()->isEnabled(), 3 * PageHarness::kWaitMs);
        QCOMPARE(ui()->labelUUID_2->text(), uuid);
        QVERIFY(ui()->labelUUID_2->isVisible());
        QVERIFY(!ui()->labelTUTKVersion_2->text().isEmpty());
        // 25 modules a side give a picture of 5 x 25 + 11 = 136 pixels.
        QCOMPARE(page()->encoder()->m_nSymbleSize, 25);
        QCOMPARE(page()->snImage().size(), QSize(136, 136));
        QVERIFY(ui()->labelSnQRCode->isVisible());
        QCOMPARE(ui()->labelSnQRCode->pixmap().size(), QSize(115, 115));
        // The picture a phone would scan reads back as the UUID.
        const QString zbar = QStandardPaths::findExecutable("zbarimg");
        // This comes last so that the checks above have run even where the tool is not installed.
        if (zbar.isEmpty())
            QSKIP("zbarimg is not installed: the picture was not read back");
        QTemporaryDir dir;
        // The label's pixmap is saved, not snImage(): shrinking from 136 to 115 pixels makes the
        // modules uneven, and the code must still be readable after it.
        QVERIFY(ui()->labelSnQRCode->pixmap().save(dir.path() + "/uuid.png"));
        QProcess reader;
        // With --raw the tool prints the text without the name of the code type before it;
        // trimmed() below removes the line end.
        reader.start(zbar, {"--raw", "-q", dir.path() + "/uuid.png"});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(QString::fromLatin1(reader.readAllStandardOutput()).trimmed(), uuid);
    }
};

ZORVIK_TEST(tst_CSystemVersion)

} // namespace tst_csystemversion_cpp
#include "tst_csystemversion.moc"
