/*
 * Drives a snapshot encoding page against a simulated device and checks what its combo boxes
 * offer, what they show for a stored record and what goes back on save. A test sets up the
 * harness, creates the page, usually seeds an edited record, opens the page on a channel, then
 * saves and reads the record back. The order matters: the seed has to be in place before the page
 * reads it. The harness and the current page pointer are shared by the test methods and reset
 * between them.
 */
#include "pageharness.h"
#include "testregistry.h"

#include "ui_cencodesnapshotconfig.h"

#include "devconfig/channels/cencodesnapshotconfig.h"
#include "kestrinsim.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <memory>

namespace tst_cencodesnapshotconfig_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = 43;
constexpr int kSize = int(sizeof(tagKestrin_EncodeMediaConfig));
using Record = tagKestrin_EncodeMediaConfig;

// Collects the item data in list order, to compare with an expected list. An item without integer
// data reads as 0, which no expected interval list here contains, so it fails the comparison.
QList<int> comboData(const QComboBox *box)
{
    QList<int> out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemData(i).toInt();
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, apart from init, cleanup and the _data slot, which
// supplies rows. As Q_OBJECT is used in a .cpp file, the .moc include has to stay below the class.
class tst_CEncodeSnapShotConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // Set by each test after setUp; form() dereferences it without a check, so it is usable only
    // from then until cleanup.
    CEncodeSnapShotConfig *m_page = nullptr;

    // The device's snapshot record with every resolution allowed on each
    // channel and channel 0's main stream at 720P.
    bool seedAllowingAll()
    {
        // Starts from the record already stored, so fields not edited here keep the device's
        // values.
        auto r = storedSnapshot();
        for (uint32_t &mask : r->stEncodeAbility.ImageSizePerChannel)
            mask = 0xFFFFFFFFu;
        // With every mask bit set, the main stream is what limits the resolution list: 720P is
        // offered and 1080P is not.
        r->stEncodeCfgs.vEncodeConfigAll[0].dstMainFmt[0].vfFormat.iResolution = Kestrin_CAPTURE_SIZE_720P;
        tagKestrin_VIDEO_FORMAT &snap = r->stEncodeCfgs.vEncodeConfigAll[0].dstSnapFmt[0].vfFormat;
        snap.iResolution = Kestrin_CAPTURE_SIZE_CIF;
        snap.iQuality = 5;
        // A negative rate is an interval in seconds, so -300 shows as "300".
        snap.nFPS = -300;
        return m_h.seed(kType, -1, QByteArray(reinterpret_cast<const char *>(r.get()), kSize));
    }

    Ui::CEncodeSnapShotConfig *form() const { return m_page->form(); }

    // Zeroes the record before copying, so a stored blob shorter than kSize leaves zeros at the
    // end; a longer one is cut at kSize.
    std::unique_ptr<Record> storedSnapshot() const
    {
        auto r = std::make_unique<Record>();
        const QByteArray bytes = m_h.stored(kType, -1, kSize);
        std::memset(static_cast<void *>(r.get()), 0, sizeof *r);
        std::memcpy(static_cast<void *>(r.get()), bytes.constData(), size_t(qMin(int(bytes.size()), kSize)));
        return r;
    }

private slots:
    // Nothing common to prepare: each test calls setUp itself, because the arguments differ
    // between camera and recorder.
    void init() {}
    void cleanup()
    {
        m_page = nullptr;
        m_h.tearDown();
    }

    // A camera: resolutions up to the main stream's, 128 intervals from 5 s
    // to an hour; the whole device counts as its first channel.
    void cameraIntervals()
    {
        QVERIFY(m_h.setUp("10.0.0.20", ""));
        m_page = new CEncodeSnapShotConfig(PageHarness::window());
        QVERIFY(seedAllowingAll());
        QVERIFY(m_h.open(m_page, -1));
        QStringList texts;
        QList<int> data;
        // Builds both expected lists together, the text as positive seconds and the data negated:
        // 5 gives "5" and -5.
        const auto add = [&](int seconds) {
            texts << QString::number(seconds);
            data << -seconds;
        };
        for (int s = 5; s <= 120; ++s)
            add(s);
        // 5 to 120 gives 116 entries and 300 to 3600 in steps of 300 gives 12, which makes the 128
        // checked below.
        for (int s = 300; s <= 3600; s += 300)
            add(s);
        QCOMPARE(form()->comboBoxInterval->count(), 128);
        QCOMPARE(comboTexts(form()->comboBoxInterval), texts);
        QCOMPARE(comboData(form()->comboBoxInterval), data);
        QCOMPARE(form()->comboBoxInterval->currentText(), QString("300"));
        QCOMPARE(form()->comboBoxQuality->currentText(), QString("Better"));
        QCOMPARE(form()->comboBoxResolution->currentText(), QString("CIF"));
        QVERIFY(!comboTexts(form()->comboBoxResolution).contains("1080P"));
        QVERIFY(comboTexts(form()->comboBoxResolution).contains("720P"));

        // Changes only the interval, so the quality and resolution checks after the save prove
        // that the other two fields survive.
        form()->comboBoxInterval->setCurrentIndex(form()->comboBoxInterval->findText("3600"));
        QCOMPARE(PageHarness::save(m_page), 1);
        const auto saved = storedSnapshot();
        const tagKestrin_VIDEO_FORMAT &snap = saved->stEncodeCfgs.vEncodeConfigAll[0].dstSnapFmt[0].vfFormat;
        QCOMPARE(snap.nFPS, -3600);
        QCOMPARE(snap.iQuality, 5);
        QCOMPARE(snap.iResolution, int(Kestrin_CAPTURE_SIZE_CIF));
    }

    // Values the lists lack show no item and go back as read: the whole
    // record comes back unchanged from an untouched Apply.
    void valuesTheListsLack_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("fps");
        // Each of the first three rows puts one field outside its list and keeps the other two at
        // listed values; the last row combines them.
        QTest::newRow("1080P above the main stream") << int(Kestrin_CAPTURE_SIZE_1080P) << 5 << -300;
        QTest::newRow("quality 9") << int(Kestrin_CAPTURE_SIZE_CIF) << 9 << -300;
        QTest::newRow("interval -7000") << int(Kestrin_CAPTURE_SIZE_CIF) << 5 << -7000;
        QTest::newRow("all three") << int(Kestrin_CAPTURE_SIZE_1080P) << 9 << -7000;
    }
    void valuesTheListsLack()
    {
        QFETCH(int, resolution);
        QFETCH(int, quality);
        QFETCH(int, fps);
        QVERIFY(m_h.setUp("10.0.0.20", ""));
        m_page = new CEncodeSnapShotConfig(PageHarness::window());
        QVERIFY(seedAllowingAll());
        auto r = storedSnapshot();
        tagKestrin_VIDEO_FORMAT &snap = r->stEncodeCfgs.vEncodeConfigAll[0].dstSnapFmt[0].vfFormat;
        snap.iResolution = resolution;
        snap.iQuality = quality;
        snap.nFPS = fps;
        // The bytes are copied after the three edits, so they are the exact baseline for the
        // comparison after saving.
        const QByteArray before(reinterpret_cast<const char *>(r.get()), kSize);
        QVERIFY(m_h.seed(kType, -1, before));
        QVERIFY(m_h.open(m_page, -1));
        // Checks both directions: in the "quality 9" row the quality box must have no selection,
        // while resolution and interval must have one.
        QCOMPARE(form()->comboBoxResolution->currentIndex() < 0, resolution != int(Kestrin_CAPTURE_SIZE_CIF));
        QCOMPARE(form()->comboBoxQuality->currentIndex() < 0, quality == 9);
        QCOMPARE(form()->comboBoxInterval->currentIndex() < 0, fps == -7000);
        QCOMPARE(PageHarness::save(m_page), 1);
        const QString outside = changedOutside(before, m_h.stored(kType, -1, kSize));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));

        // Chosen, an item writes its value.
        QVERIFY(m_h.open(m_page, -1));
        // findData looks up the stored value, not the label. Were 2 not listed, it would give -1,
        // clear the selection and fail the final check.
        form()->comboBoxQuality->setCurrentIndex(form()->comboBoxQuality->findData(2));
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(storedSnapshot()->stEncodeCfgs.vEncodeConfigAll[0].dstSnapFmt[0].vfFormat.iQuality, 2);
    }

    // A channel whose snapshot stream is off shows the first channel's
    // values; an untouched Apply writes none of them into its own.
    void referenceChannelNotWrittenUntouched()
    {
        QVERIFY(m_h.setUp("10.0.0.10"));
        m_page = new CEncodeSnapShotConfig(PageHarness::window());
        auto r = storedSnapshot();
        for (uint32_t &mask : r->stEncodeAbility.ImageSizePerChannel)
            mask = 0xFFFFFFFFu;
        // The switch cleared here sits in stDigAllCfg, while the qualities set below sit in
        // stEncodeCfgs.
        std::memset(&r->stDigAllCfg[1].vEncodeConfigAll[1].dstSnapFmt[0].bVideoEnable, 0, 1);
        // The two qualities differ so the source is visible: showing 2 means channel 0's value is
        // displayed, and a 2 saved over channel 1's 6 would appear as a difference.
        r->stEncodeCfgs.vEncodeConfigAll[0].dstSnapFmt[0].vfFormat.iQuality = 2;
        r->stEncodeCfgs.vEncodeConfigAll[1].dstSnapFmt[0].vfFormat.iQuality = 6;
        const QByteArray before(reinterpret_cast<const char *>(r.get()), kSize);
        QVERIFY(m_h.seed(kType, 1, before));
        QVERIFY(m_h.open(m_page, 1));
        QCOMPARE(form()->comboBoxQuality->currentData().toInt(), 2);
        QCOMPARE(PageHarness::save(m_page), 1);
        const QString outside = changedOutside(before, m_h.stored(kType, 1, kSize));
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A recorder: six intervals, "0.5" s as two pictures a second.
    void recorderIntervals()
    {
        QVERIFY(m_h.setUp("10.0.0.10"));
        m_page = new CEncodeSnapShotConfig(PageHarness::window());
        QVERIFY(m_h.open(m_page, 0));
        QCOMPARE(comboTexts(form()->comboBoxInterval), QStringList({"0.5", "1", "2", "3", "4", "5"}));
        // The sign changes the unit: 2 means two pictures a second, hence "0.5", while -2 means
        // one every two seconds. One second is stored as 1, not -1.
        QCOMPARE(comboData(form()->comboBoxInterval), QList<int>({2, 1, -2, -3, -4, -5}));
    }

    // A channel the record has no room for saves nothing.
    void channelBeyondTheRecord()
    {
        QVERIFY(m_h.setUp("10.0.0.20", ""));
        m_page = new CEncodeSnapShotConfig(PageHarness::window());
        // Binds channel 64 by emitting the window's signal directly, then shows the page, instead
        // of going through open as the other tests do.
        emit PageHarness::window()->bindDeviceChannel(m_h.device(), 64);
        QVERIFY(PageHarness::showRead(m_page));
        // The spy is attached after the read, so it counts only signals from requestSave, which
        // must both return false and emit none.
        QSignalSpy saves(m_page, &CConfigPageBase::saveConfig);
        QVERIFY(!m_page->requestSave());
        QCOMPARE(saves.count(), 0);
    }
};

ZORVIK_TEST(tst_CEncodeSnapShotConfig)

} // namespace tst_cencodesnapshotconfig_cpp
#include "tst_cencodesnapshotconfig.moc"
