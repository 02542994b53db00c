#include "pageharness.h"
#include "testregistry.h"

#include "ui_cencodemediaconfig.h"

#include "core/answerwait.h"
#include "core/testseam.h"
#include "devconfig/channels/cmultichannelconfig.h"
#include "ui_cmultichannelconfig.h"
#include "shell/czorvikmainwidget.h"
#include "devconfig/channels/cencodeconfig.h"
#include "devconfig/channels/cencodemediaconfig.h"
#include "devconfig/channels/cencodesnapshotconfig.h"
#include "devconfig/system/capabilityrules.h"
#include "kestrinsim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <memory>

namespace tst_cencodeconfig_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = 41;
constexpr int kSize = int(sizeof(tagKestrin_EncodeMediaConfig));
using Record = tagKestrin_EncodeMediaConfig;

CEncodeConfig *container()
{
    return qobject_cast<CEncodeConfig *>(PageHarness::window()->pageOf(CapabilityRules::Func_Encode));
}

CEncodeMediaConfig *media()
{
    return container()->mediaPage();
}

Ui::CEncodeMediaConfig *form()
{
    return media()->form();
}

// Shows "Encode Config" in the window, as its button does, and waits until
// the media page has its record (or its read failed).
bool showEncode(int waitMs = PageHarness::kWaitMs)
{
    CDeviceConfigWidget *w = PageHarness::window();
    w->show();
    if (container()->isVisible())
        container()->hide();
    w->showConfigPage(container());
    container()->show();
    return QTest::qWaitFor([] { return media()->isEnabled() && !media()->readPending(); }, waitMs);
}

// The record a device holds, on the heap (it is close to 4 MB).
std::unique_ptr<Record> storedRecord(const PageHarness &h)
{
    auto r = std::make_unique<Record>();
    const QByteArray bytes = h.stored(kType, -1, kSize);
    std::memset(static_cast<void *>(r.get()), 0, sizeof *r);
    std::memcpy(static_cast<void *>(r.get()), bytes.constData(), size_t(qMin(int(bytes.size()), kSize)));
    return r;
}

bool seedRecord(const PageHarness &h, const Record &r)
{
    return h.seed(kType, -1, QByteArray(reinterpret_cast<const char *>(&r), kSize));
}

struct RateRequest {
    int stream, channel, element7, frameChanged;
    friend bool operator==(const RateRequest &, const RateRequest &) = default;
};

QList<RateRequest> rateRequests(long device)
{
    QList<RateRequest> out;
    std::vector<int> entries(4 * 64);
    const int n = KestrinSim_BitRateRequests(device, entries.data(), 64);
    for (int i = 0; i < qMin(n, 64); ++i)
        out.append({entries[size_t(4 * i)], entries[size_t(4 * i + 1)], entries[size_t(4 * i + 2)],
                    entries[size_t(4 * i + 3)]});
    return out;
}

char *toString(const RateRequest &r)
{
    return QTest::toString(QStringLiteral("(stream %1, channel %2, e7 %3, frame %4)")
                               .arg(r.stream)
                               .arg(r.channel)
                               .arg(r.element7)
                               .arg(r.frameChanged));
}

void waitForRates()
{
    QTRY_VERIFY_WITH_TIMEOUT(form()->comboBoxBitRateMain->count() > 0 && form()->comboBoxBitRateExtra->count() > 0,
                             PageHarness::kWaitMs);
}

} // namespace

class tst_CEncodeConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    void init() { QVERIFY(m_h.setUp("10.0.0.20", "")); }
    void cleanup()
    {
        KestrinSim_SetAnswerDelay("GetDeviceEncodeConfigBitRateValue", 0);
        TestSeam::recordNotices(false);
        CAnswerWait::setTimeoutMs(0);
        KestrinSim_SetConfigResult(kType, 0, 1);
        m_h.tearDown();
    }

    // A camera's one channel: "1" and no "ALL"; the record's streams, the
    // qualified rates of both streams and the "Media" tab on every showing.
    void showsTheCamerasStreams()
    {
        m_h.bind(0);
        QVERIFY(showEncode());
        QCOMPARE(container()->tabView()->count(), 1);
        QCOMPARE(container()->tabView()->tabText(0), QString("Media"));
        QVERIFY(container()->snapshotPage()->isHidden());
        QCOMPARE(comboTexts(form()->comboBoxCho), QStringList({"1"}));
        QCOMPARE(form()->comboBoxResolutionMain->currentText(), QString("1080P"));
        QCOMPARE(form()->comboBoxResolutionExtra->currentText(), QString("D1"));
        QCOMPARE(comboTexts(form()->comboBoxCompressionMain), QStringList({"H.264", "H.265"}));
        QCOMPARE(form()->comboBoxFPSMain->count(), 25);
        QCOMPARE(form()->comboBoxFPSMain->currentText(), QString("25"));
        QCOMPARE(form()->comboBoxStreamCtrlMain->currentText(), QString("CBR"));
        QVERIFY(form()->comboBoxBitRateMain->isEnabled());
        QVERIFY(!form()->comboBoxQualityMain->isEnabled());
        QVERIFY(!form()->checkBoxVideoMain->isEnabled());
        QVERIFY(form()->comboBoxCompressionExtra->isHidden());
        // The qualified rates of the 1080P and D1 rows, at the stored rates.
        waitForRates();
        QCOMPARE(comboTexts(form()->comboBoxBitRateMain),
                 QStringList({"1024", "2048", "3072", "4096", "6144", "8192"}));
        QCOMPARE(form()->comboBoxBitRateMain->currentText(), QString("2048"));
        QCOMPARE(form()->comboBoxBitRateExtra->currentText(), QString("512"));
        // Loading asked for nothing.
        QCOMPARE(rateRequests(m_h.device()), QList<RateRequest>());

        container()->tabView()->addTab(new QWidget, "Other");
        container()->tabView()->setCurrentIndex(1);
        QVERIFY(showEncode());
        QCOMPARE(container()->tabView()->currentIndex(), 0);
        delete container()->tabView()->widget(1);
    }

    // The default record shown, answered and applied unchanged goes back
    // byte for byte; OK saves and goes back to the panel at once, and no
    // snapshot request leaves the container.
    void unchangedRecordGoesBackAsRead()
    {
        const auto before = storedRecord(m_h);
        const int main[] = {1024, 2048, 3072, 4096, 6144, 8192};
        const int extra[] = {128, 256, 384, 512, 768, 1024};
        QCOMPARE(KestrinSim_QueueBitRates(m_h.device(), 0, main, 6, 2048), 1);
        QCOMPARE(KestrinSim_QueueBitRates(m_h.device(), 1, extra, 6, 512), 1);
        QSignalSpy snapshotReads(container()->snapshotPage(), &CConfigPageBase::getConfig);
        QSignalSpy saves(media(), &CConfigPageBase::saveConfig);
        QSignalSpy back(container(), &CConfigTabContainer::returnToMainPanel);
        m_h.bind(0);
        QVERIFY(showEncode());
        waitForRates();
        QCOMPARE(form()->comboBoxBitRateExtra->currentText(), QString("512"));
        QTest::mouseClick(container()->okButton(), Qt::LeftButton);
        QCOMPARE(saves.count(), 1);
        QCOMPARE(saves.at(0).at(0).toInt(), kType);
        QCOMPARE(saves.at(0).at(2).toInt(), kSize);
        QCOMPARE(back.count(), 1); // without waiting for the answer
        QCOMPARE(PageHarness::window()->stack()->currentWidget(),
                 static_cast<QWidget *>(PageHarness::window()->configPanel()));
        QTRY_VERIFY_WITH_TIMEOUT(media()->isEnabled(), PageHarness::kWaitMs);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        const auto after = storedRecord(m_h);
        QCOMPARE(changedOutside(bytesOf(*before), bytesOf(*after)), QString());
        QCOMPARE(snapshotReads.count(), 0);
    }

    // Smart encode above 0 fixes the I-frame interval at 2 and the stream
    // control at VBR, which the save stores; H.265 marks both streams'
    // H.265 tables before its request.
    void smartEncodeAndH265()
    {
        auto r = storedRecord(m_h);
        r->bSupportSmartH264V2 = true;
        r->stSmartH264AllV2.Smart264AllV2[0].Smart264V2[0].SmartH264 = true; // level 1 on the main stream
        QVERIFY(seedRecord(m_h, *r));
        m_h.bind(0);
        QVERIFY(showEncode());
        QCOMPARE(form()->comboBoxSmartH264V2Main->currentText(), QString("H264+"));
        QCOMPARE(form()->comboBoxIFrameInterMain->currentText(), QString("2"));
        QCOMPARE(form()->comboBoxStreamCtrlMain->currentText(), QString("VBR"));
        QVERIFY(!form()->comboBoxIFrameInterMain->isEnabled());
        QCOMPARE(form()->comboBoxSmartH264V2Extra->currentText(), QString("Close"));
        QVERIFY(form()->comboBoxIFrameInterExtra->isEnabled());

        QSignalSpy saves(media(), &CConfigPageBase::saveConfig);
        QCOMPARE(PageHarness::save(media()), 1);
        const auto saved = storedRecord(m_h);
        QCOMPARE(saves.count(), 1);
        QCOMPARE(saves.at(0).at(2).toInt(), kSize);
        // The smart encoder shows its own I-frame interval and VBR; saved
        // untouched, the stream's own values go back as the device sent them.
        QCOMPARE(saved->stEncodeCfgs.vEncodeConfigAll[0].dstMainFmt[0].vfFormat.iGOP,
                 r->stEncodeCfgs.vEncodeConfigAll[0].dstMainFmt[0].vfFormat.iGOP);
        QCOMPARE(saved->stEncodeCfgs.vEncodeConfigAll[0].dstMainFmt[0].vfFormat.iBitRateControl,
                 r->stEncodeCfgs.vEncodeConfigAll[0].dstMainFmt[0].vfFormat.iBitRateControl);
        QCOMPARE(ChannelRecords::smartLevel(saved->stSmartH264AllV2.Smart264AllV2[0], 0), 1);

        QList<QByteArray> flagsAtRequest;
        const QMetaObject::Connection watch = connect(media(), &CEncodeMediaConfig::getCodeStearmValue, this,
                [&](char *record, int, int, int *) { flagsAtRequest << QByteArray(record + 10, 2); });
        form()->comboBoxCompressionMain->setCurrentIndex(1); // H.265
        QCOMPARE(flagsAtRequest.size(), 2); // main, then extra
        QCOMPARE(flagsAtRequest.at(0), QByteArray("\x01\x01", 2));
        QCOMPARE(comboTexts(form()->comboBoxSmartH264V2Main), QStringList({"Close", "H265+", "H265++"}));
        QCOMPARE(form()->comboBoxSmartH264V2Main->currentText(), QString("H265+"));
        QCOMPARE(rateRequests(m_h.device()),
                 QList<RateRequest>({{0, 0, 0, 0}, {1, 0, 0, 0}}));
        // The H.265 row of 1080P comes back.
        QTRY_COMPARE_WITH_TIMEOUT(form()->comboBoxBitRateMain->itemText(0), QString("665"), PageHarness::kWaitMs);
        disconnect(watch);
    }

    // A bit-rate list that does not come within the limit is told as a
    // failed read; when it comes after, it is let go: the list shows what
    // it showed.
    void aLateBitRateListIsLetGo()
    {
        m_h.bind(0);
        QVERIFY(showEncode());
        waitForRates();
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        const QStringList shown = comboTexts(form()->comboBoxBitRateMain);
        CAnswerWait::setTimeoutMs(200);
        KestrinSim_SetAnswerDelay("GetDeviceEncodeConfigBitRateValue", 600);
        TestSeam::recordNotices(true);
        QSignalSpy rates(container(), &CEncodeConfig::updateEncodeBitRateValue);
        form()->comboBoxResolutionMain->setCurrentIndex(form()->comboBoxResolutionMain->findText("720P"));
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList({"Channel 1 Encode Get Config Timeout"}),
                                  PageHarness::kWaitMs);
        QCOMPARE(KestrinSim_WaitIdle(PageHarness::kWaitMs), 1);
        QTest::qWait(50);
        QCOMPARE(rates.count(), 0);
        QCOMPARE(comboTexts(form()->comboBoxBitRateMain), shown);
    }

    // After a resolution change and its answer the power left decides the
    // frame rates and the extra resolutions; the extra resolution is asked
    // for again, marked as the budget's.
    void powerBudgetAfterAResolutionChange()
    {
        auto r = storedRecord(m_h);
        r->stEncodeAbility.iMaxEncodePower = 51840000;
        r->stEncodeAbility.nMaxPowerPerChannel[0] = 0;
        r->nMainMaxFPS = 30;
        for (uint32_t &mask : r->stEncodeAbility.ExImageSizePerChannelEx[0])
            mask = 91;
        QVERIFY(seedRecord(m_h, *r));
        m_h.bind(0);
        QVERIFY(showEncode());
        QCOMPARE(form()->comboBoxFPSMain->count(), 30);
        QSignalSpy rates(container(), &CEncodeConfig::updateEncodeBitRateValue);
        form()->comboBoxResolutionMain->setCurrentIndex(form()->comboBoxResolutionMain->findText("720P"));
        QTRY_COMPARE_WITH_TIMEOUT(form()->comboBoxFPSMain->count(), 25, PageHarness::kWaitMs);
        QCOMPARE(form()->comboBoxFPSMain->currentText(), QString("25"));
        QCOMPARE(comboTexts(form()->comboBoxResolutionExtra), QStringList({"D1", "HD1", "CIF", "QCIF", "QVGA"}));
        QCOMPARE(form()->comboBoxResolutionExtra->currentText(), QString("D1"));
        QCOMPARE(form()->comboBoxFPSExtra->count(), 25);
        QCOMPARE(form()->comboBoxFPSExtra->currentText(), QString("12"));
        QCOMPARE(rateRequests(m_h.device()),
                 QList<RateRequest>({{0, 0, 0, 0}, {0, 0, 0, 1}, {1, 0, 1, 0}}));
        QTRY_VERIFY_WITH_TIMEOUT(rates.count() >= 3, PageHarness::kWaitMs);
        QCOMPARE(PageHarness::save(media()), 1);
        const auto saved = storedRecord(m_h);
        const tagKestrin_VIDEO_FORMAT &mainFmt = saved->stEncodeCfgs.vEncodeConfigAll[0].dstMainFmt[0].vfFormat;
        QCOMPARE(mainFmt.iResolution, int(Kestrin_CAPTURE_SIZE_720P));
        QCOMPARE(mainFmt.nBitRate, form()->comboBoxBitRateMain->currentText().toInt());
        QCOMPARE(saved->nExpendResolution[Kestrin_CAPTURE_SIZE_D1], 1);
        QCOMPARE(saved->nExpendResolution[Kestrin_CAPTURE_SIZE_VGA], 0);
    }

    // The budget's arithmetic: the cap follows the record's general video
    // format, not the table's; codes outside the table and powers of 0 or
    // less change nothing.
    void largestFrameThatFits_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("power");
        QTest::addColumn<int>("wantResolution");
        QTest::addColumn<int>("wantFps");
        QTest::newRow("1080P at its power") << 14 << 51840000 << 23 << 25; // 12M, the largest that fits
        QTest::newRow("D1, half a 1080P") << 0 << 1036800 << 19 << 2; // 1080N
        QTest::newRow("below the frame") << 14 << 1000000 << -1 << -1;
        QTest::newRow("no power") << 14 << 0 << 14 << 7;
        QTest::newRow("code 40") << 40 << 51840000 << 40 << 7;
        QTest::newRow("code -1") << -1 << 51840000 << -1 << 7;
    }
    void largestFrameThatFits()
    {
        QFETCH(int, resolution);
        QFETCH(int, power);
        QFETCH(int, wantResolution);
        QFETCH(int, wantFps);
        m_h.bind(0);
        QVERIFY(showEncode());
        int fps = 7;
        media()->GetMaxResolAndRate(&resolution, &fps, power);
        QCOMPARE(resolution, wantResolution);
        QCOMPARE(fps, wantFps);
    }

    // Bit-rate answers: at most six values ended by one of 0 or below; the
    // first reaching the rate is chosen, else the last.
    void bitRateLists_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("three") << QList<int>{512, 1024, 2048, 0} << 1000 << QStringList{"512", "1024", "2048"}
                               << "1024";
        QTest::newRow("six, none reaching") << QList<int>{256, 512, 768, 1024, 1536, 2048, 0} << 4096
                                            << QStringList{"256", "512", "768", "1024", "1536", "2048"} << "2048";
        QTest::newRow("three, none reaching") << QList<int>{256, 512, 768, 0} << 4096
                                              << QStringList{"256", "512", "768"} << "768";
        QTest::newRow("seven given") << QList<int>{1, 2, 3, 4, 5, 6, 7} << 7 << QStringList{"1", "2", "3", "4", "5", "6"}
                                     << "6";
        QTest::newRow("first zero") << QList<int>{0, 512} << 512 << QStringList{} << "";
        QTest::newRow("first negative") << QList<int>{-5, 512} << 512 << QStringList{} << "";
    }
    void bitRateLists()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, current);
        QFETCH(QStringList, shown);
        QFETCH(QString, chosen);
        QComboBox box;
        box.addItem("old");
        CEncodeMediaConfig::addBitRateComb(&box, values.constData(), current);
        QCOMPARE(comboTexts(&box), shown);
        QCOMPARE(box.currentText(), chosen);
    }

    // A list without a number keeps the stored rate; a stored resolution
    // code outside the table shows no item and goes back as read.
    void unreadableValuesGoBackAsRead()
    {
        auto r = storedRecord(m_h);
        r->stEncodeCfgs.vEncodeConfigAll[0].dstExtraFmt[0].vfFormat.iResolution = 40;
        const int stored = r->stEncodeCfgs.vEncodeConfigAll[0].dstExtraFmt[0].vfFormat.nBitRate;
        QVERIFY(seedRecord(m_h, *r));
        m_h.bind(0);
        QVERIFY(showEncode());
        QCOMPARE(form()->comboBoxResolutionExtra->currentIndex(), -1);
        // An answer whose rates the extra code gives none of.
        QTRY_VERIFY_WITH_TIMEOUT(form()->comboBoxBitRateMain->count() > 0, PageHarness::kWaitMs);
        QCOMPARE(form()->comboBoxBitRateExtra->count(), 0);
        QCOMPARE(PageHarness::save(media()), 1);
        const auto saved = storedRecord(m_h);
        const tagKestrin_VIDEO_FORMAT &extra = saved->stEncodeCfgs.vEncodeConfigAll[0].dstExtraFmt[0].vfFormat;
        QCOMPARE(extra.iResolution, 40);
        QCOMPARE(extra.nBitRate, stored);
        // The budget leaves the lists as loaded.
        const QStringList extraList = comboTexts(form()->comboBoxResolutionExtra);
        media()->GetSelectResolutionInfo();
        QCOMPARE(comboTexts(form()->comboBoxResolutionExtra), extraList);
        QCOMPARE(form()->comboBoxFPSMain->count(), 25);
    }

    // A failed read: the notice, the controls disabled, nothing saved by
    // Apply or OK, Cancel still there.
    void failedRead()
    {
        TestSeam::recordNotices(true);
        KestrinSim_SetConfigResult(kType, 0, -3);
        QSignalSpy saves(media(), &CConfigPageBase::saveConfig);
        m_h.bind(0);
        QVERIFY(showEncode());
        QTRY_VERIFY_WITH_TIMEOUT(!TestSeam::recordedNotices().isEmpty(), PageHarness::kWaitMs);
        QVERIFY(TestSeam::recordedNotices().constLast().startsWith("Channel 1 Encode Get Config"));
        TestSeam::recordNotices(false);
        QVERIFY(!form()->comboBoxResolutionMain->isEnabled());
        QVERIFY(!form()->comboBoxBitRateMain->isEnabled());
        QTest::mouseClick(container()->applyButton(), Qt::LeftButton);
        QTest::mouseClick(container()->okButton(), Qt::LeftButton);
        QCOMPARE(saves.count(), 0);
        QVERIFY(container()->cancelButton()->isEnabled());
    }

    // Recorder channel lists: only digital channels that are connected, in
    // single link and shown; a channel the list lacks is replaced once by
    // the first listed one.
    void recorderChannelList()
    {
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10"));
        auto r = storedRecord(m_h);
        for (int k = 0; k < 8; ++k) {
            std::memset(r->stDecorderChnState.ChnStatusAll[k].pStatus, 0, 50);
            std::strcpy(r->stDecorderChnState.ChnStatusAll[k].pStatus, "Connected");
            r->stDecorderCfgs.DigitChnConf[k].ConnType = 0;
            r->stEncodeChDisplay.displayChanelMask[k] = 1;
        }
        std::strcpy(r->stDecorderChnState.ChnStatusAll[1].pStatus, "Offline");
        r->stDecorderCfgs.DigitChnConf[2].ConnType = 1;
        r->stEncodeChDisplay.displayChanelMask[3] = 0;
        // "Connected" and then no terminator in all 50 bytes.
        std::memset(r->stDecorderChnState.ChnStatusAll[4].pStatus, 'x', 50);
        std::memcpy(r->stDecorderChnState.ChnStatusAll[4].pStatus, "Connected", 9);
        QVERIFY(seedRecord(m_h, *r));
        QSignalSpy changes(media(), &CEncodeMediaConfig::updateConfigByChannelChanged);
        m_h.bind(2);
        QVERIFY(showEncode());
        QCOMPARE(comboTexts(form()->comboBoxCho), QStringList({"1", "6", "7", "8"}));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(1).toInt(), 0);
        QCOMPARE(media()->shownChannel(), 0);
        QCOMPARE(form()->comboBoxCho->currentText(), QString("1"));
    }

    // A recorder's static profile is a position in the list of the profiles
    // it offers: shown as such, and an untouched Apply sends the profile
    // fields back as read; one outside the list shows no choice.
    void recorderProfile_data()
    {
        QTest::addColumn<uint>("offered");
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("shown");
        QTest::newRow("baseline and main, main") << 3u << 1 << "main profile";
        QTest::newRow("baseline and high, high") << 5u << 1 << "high profile";
        QTest::newRow("main and high, high") << 6u << 1 << "high profile";
        QTest::newRow("main and high, main") << 6u << 0 << "main profile";
        QTest::newRow("all three, high") << 7u << 2 << "high profile";
        QTest::newRow("past the list") << 3u << 2 << "";
        QTest::newRow("negative") << 7u << -5 << "";
    }
    void recorderProfile()
    {
        QFETCH(uint, offered);
        QFETCH(int, profile);
        QFETCH(QString, shown);
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10"));
        auto r = storedRecord(m_h);
        std::memset(r->stDecorderChnState.ChnStatusAll[0].pStatus, 0, 50);
        std::strcpy(r->stDecorderChnState.ChnStatusAll[0].pStatus, "Connected");
        r->stDecorderCfgs.DigitChnConf[0].ConnType = 0;
        r->stEncodeChDisplay.displayChanelMask[0] = 1;
        r->stEncStaticParamAbility.encStaticParam = offered;
        r->stEncodeStaticParam.profile = profile;
        r->stEncodeStaticParams.EncodeStaticParamAll[0].profile = 7;
        r->stEncodeStaticParams.EncodeStaticParamAll[0].level = 9;
        QVERIFY(seedRecord(m_h, *r));
        m_h.bind(0);
        QVERIFY(showEncode());
        QCOMPARE(media()->shownChannel(), 0);
        QComboBox *box = form()->comboBoxStaticEncodeMain;
        QVERIFY(box->isVisible());
        QCOMPARE(box->currentText(), shown);
        QTRY_VERIFY_WITH_TIMEOUT(form()->comboBoxBitRateMain->count() > 0, PageHarness::kWaitMs);
        QCOMPARE(PageHarness::save(media()), 1);
        auto saved = storedRecord(m_h);
        QCOMPARE(saved->stEncodeStaticParam.profile, profile);
        QCOMPARE(saved->stEncodeStaticParams.EncodeStaticParamAll[0].profile, 7);
        QCOMPARE(saved->stEncodeStaticParams.EncodeStaticParamAll[0].level, 9);
        // A choice the operator makes goes out as its position.
        const int other = box->currentIndex() == 0 ? 1 : 0;
        box->setCurrentIndex(other);
        QCOMPARE(PageHarness::save(media()), 1);
        saved = storedRecord(m_h);
        QCOMPARE(saved->stEncodeStaticParam.profile, other);
        QCOMPARE(saved->stEncodeStaticParams.EncodeStaticParamAll[0].profile, other + 1);
        QCOMPARE(saved->stEncodeStaticParams.EncodeStaticParamAll[0].level, 0);
    }

    // Two local channels list "ALL" (channel -1), shown as channel 1.
    void localChannelsListAll()
    {
        QCOMPARE(KestrinSim_AddDevices("[device]\nname = Two\naddress = 10.0.0.61\ntype = DVR\nanalog = 2\n"), 1);
        const long two = SimWorld::addDevice(0, "10.0.0.61");
        QVERIFY(two > 0);
        emit PageHarness::window()->bindDeviceChannel(two, 1);
        QVERIFY(showEncode());
        QCOMPARE(comboTexts(form()->comboBoxCho), QStringList({"1", "2", "ALL"}));
        QCOMPARE(form()->comboBoxCho->itemData(2).toInt(), -1);
        QCOMPARE(form()->comboBoxCho->currentText(), QString("2"));
        QSignalSpy changes(media(), &CEncodeMediaConfig::updateConfigByChannelChanged);
        form()->comboBoxCho->setCurrentIndex(2);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(1).toInt(), -1);
    }

    // "Set" opens "Remote Preview" on the record's multi-channel encoding,
    // showing the rate the stream has; a changed setting recommends one, and
    // what OK leaves goes out with the next save.
    void remotePreviewGoesOutWithTheSave()
    {
        auto r = storedRecord(m_h);
        r->bSupportMultiChannel = true;
        r->stMultiChannelEncodeAbility.Compression = 1u << Kestrin_CAPTURE_COMP_H264;
        r->stMultiChannelEncodeAbility.uiExImageSize = 0xFFFFFFFFu;
        r->stMultiChannelEncode.vfFormat = {Kestrin_CAPTURE_COMP_H264, Kestrin_CAPTURE_SIZE_D1, 0, 6, 12, 0, 2};
        QVERIFY(seedRecord(m_h, *r));
        m_h.bind(0);
        QVERIFY(showEncode());
        QVERIFY(!form()->btnSet->isHidden());
        QString opened;
        QString shown;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = media()->multiChannelDialog();
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->windowTitle(), QString("Remote Preview"));
            opened = dialog->form()->comboBoxBitRate->currentText();
            dialog->form()->comboBoxQuality->setCurrentIndex(0);
            dialog->form()->comboBoxQuality->setCurrentIndex(5);
            shown = dialog->form()->comboBoxBitRate->currentText();
            dialog->form()->checkBoxEnable->setChecked(true);
            QTest::mouseClick(dialog->form()->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(form()->btnSet, Qt::LeftButton);
        QCOMPARE(opened, QString("0"));
        QCOMPARE(shown, QString("1431"));
        QCOMPARE(PageHarness::save(media()), 1);
        const auto saved = storedRecord(m_h);
        QCOMPARE(saved->stMultiChannelEncode.vfFormat.nBitRate, 1431);
        QCOMPARE(int(saved->stMultiChannelEncode.bVideoEnable), 1);
    }

    // The operator's way: "Device Config", "Test IPC", "Encode Config"; main
    // 720P, its rates, OK; showing again reads 720P.
    void fromTheMainWindow()
    {
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.20", "", true));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupGeneral,
                                        CapabilityRules::Func_Encode, "Encode Config");
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->boundChannel(), 0);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(container()));
        QTRY_VERIFY_WITH_TIMEOUT(media()->isEnabled() && !media()->readPending(), PageHarness::kWaitMs);
        QCOMPARE(form()->comboBoxResolutionMain->currentText(), QString("1080P"));
        QCOMPARE(form()->comboBoxResolutionExtra->currentText(), QString("D1"));
        waitForRates();
        QSignalSpy rates(container(), &CEncodeConfig::updateEncodeBitRateValue);
        form()->comboBoxResolutionMain->setCurrentIndex(form()->comboBoxResolutionMain->findText("720P"));
        QTRY_VERIFY_WITH_TIMEOUT(!rates.isEmpty() && form()->comboBoxBitRateMain->itemText(0) == "1024",
                                 PageHarness::kWaitMs);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        const int rate = form()->comboBoxBitRateMain->currentText().toInt();
        QCOMPARE(rate, 2560); // the 720P row at quality 4
        QSignalSpy saved(w, &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(container()->okButton(), Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
        QTRY_VERIFY_WITH_TIMEOUT(!saved.isEmpty(), PageHarness::kWaitMs);
        const auto stored = storedRecord(m_h);
        QCOMPARE(stored->stEncodeCfgs.vEncodeConfigAll[0].dstMainFmt[0].vfFormat.iResolution,
                 int(Kestrin_CAPTURE_SIZE_720P));
        QCOMPARE(stored->stEncodeCfgs.vEncodeConfigAll[0].dstMainFmt[0].vfFormat.nBitRate, rate);
        QVERIFY(showEncode());
        QCOMPARE(form()->comboBoxResolutionMain->currentText(), QString("720P"));
    }
};

ZORVIK_TEST(tst_CEncodeConfig)

} // namespace tst_cencodeconfig_cpp
#include "tst_cencodeconfig.moc"
