/*
 * Fills three lists from the stream encoding record and writes the operator's choices back into
 * it. A matching reply is first tied to a channel slot, then the resolution table, the device's
 * ability mask and the main stream's frame size decide which snapshot sizes are listed. The values
 * shown come from a reference slot, which may differ from the slot that saving writes to. Saving
 * relies on the lists an earlier reply filled and on their edit marks, so untouched fields keep
 * what the record holds.
 */
#include "cencodesnapshotconfig.h"

#include "ui_cencodesnapshotconfig.h"

#include "devconfig/system/widgets/keptvalue.h"
#include "kestrinclient.h"

#include <QComboBox>
#include <cstring>

namespace {

constexpr int kTypeSnapshot = 43;
constexpr int kCode1080P = Kestrin_CAPTURE_SIZE_1080P;
constexpr int kCodes = Kestrin_CAPTURE_SIZE_EXT_V3_NR;

// The channel of the snapshot settings: the whole device (-1) is its first
// channel; none beyond the record's 64.
int snapshotChannel(int channel)
{
    if (channel == -1)
        return 0;
    return channel >= 0 && channel < ChannelRecords::kMaxChannels ? channel : -1;
}

} // namespace

CEncodeSnapShotConfig::CEncodeSnapShotConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CEncodeSnapShotConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CEncodeSnapShotConfig"));
    ui->setupUi(this);
    // The base gets the address of _config, which nothing else here assigns, so this has to run
    // before a reply or a save uses the pointer.
    init(kTypeSnapshot, &_config);
    for (QComboBox *box : {ui->comboBoxResolution, ui->comboBoxQuality, ui->comboBoxInterval})
        box->setFixedSize(scaled(100), scaled(22));
}

CEncodeSnapShotConfig::~CEncodeSnapShotConfig()
{
    // The form holder is not a QObject child, so it needs this delete; the widgets it points to
    // belong to the page.
    delete ui;
}

void CEncodeSnapShotConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const int ch = snapshotChannel(_commonInfo.nChannelNo);
    if (ch < 0) {
        onEnableAllControl(false);
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    onEnableAllControl(nResult != 0);
    m_resolution = ChannelRecords::resolutionTable(_config->stCfgNormal.iVideoFormat, "4KN");

    uint32_t mask = _config->stEncodeAbility.ImageSizePerChannel[ch];
    if (mask == 0)
        mask = _config->stEncodeAbility.vEncodeInfo[0].uiResolution;
    // The flag is copied out as a raw byte because a bool holding something other than 0 or 1 must
    // not be read directly. For channel 5, a byte of exactly 1 takes the reference values from
    // slot 5; another byte takes them from slot 0.
    unsigned char enabled = 0;
    std::memcpy(&enabled, &_config->stDigAllCfg[ch].vEncodeConfigAll[ch].dstSnapFmt[0].bVideoEnable, 1);
    const int r = enabled == 1 ? ch : 0;
    const tagKestrin_CONFIG_ENCODE &reference = _config->stEncodeCfgs.vEncodeConfigAll[r];
    const int mainCode = reference.dstMainFmt[0].vfFormat.iResolution;
    // A main resolution no table row describes bounds nothing above 1080P.
    const uint32_t bound = mainCode >= 0 && mainCode < kCodes ? m_resolution[size_t(mainCode)].dwSize
                                                              : m_resolution[size_t(kCode1080P)].dwSize;
    const tagKestrin_VIDEO_FORMAT &snap = reference.dstSnapFmt[0].vfFormat;

    ui->comboBoxResolution->clear();
    for (int i = 0; i < kCodes; ++i) {
        const uint32_t pixels = m_resolution[size_t(i)].dwSize;
        // Bit i of the mask stands for code i. With a PAL D1 main stream (405504 pixels) CIF at
        // 101376 passes and 720P at 921600 does not; with a 4K main stream the second test still
        // stops at 1080P.
        if (pixels <= bound && pixels <= m_resolution[size_t(kCode1080P)].dwSize && ((mask >> i) & 1u))
            ui->comboBoxResolution->addItem(tr(m_resolution[size_t(i)].text), i);
    }
    // A value a list lacks shows no item and is never written.
    KeptValue::setData(ui->comboBoxResolution, snap.iResolution);

    ui->comboBoxQuality->clear();
    const QStringList qualities{tr("Worst"), tr("Worse"), tr("General"), tr("Good"), tr("Better"), tr("Best")};
    for (int q = 0; q < qualities.size(); ++q)
        ui->comboBoxQuality->addItem(qualities[q], q + 1);
    KeptValue::setData(ui->comboBoxQuality, snap.iQuality);

    ui->comboBoxInterval->clear();
    if (_commonInfo.nDeviceType == DeviceType_IPC) {
        for (int s = 5; s <= 120; ++s)
            ui->comboBoxInterval->addItem(QString::number(s), -s);
        for (int s = 300; s <= 3600; s += 300)
            ui->comboBoxInterval->addItem(QString::number(s), -s);
    } else {
        // Positive data counts snapshots per second and negative data counts seconds per snapshot:
        // 2 is every 0.5 s, -5 is every 5 s.
        ui->comboBoxInterval->addItem(tr("0.5"), 2);
        ui->comboBoxInterval->addItem(tr("1"), 1);
        for (int s = 2; s <= 5; ++s)
            ui->comboBoxInterval->addItem(QString::number(s), -s);
    }
    KeptValue::setData(ui->comboBoxInterval, snap.nFPS);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CEncodeSnapShotConfig::onSaveConfig()
{
    const int ch = snapshotChannel(_commonInfo.nChannelNo);
    if (ch < 0)
        return; // no such channel in the record: nothing to save
    tagKestrin_VIDEO_FORMAT &snap = _config->stEncodeCfgs.vEncodeConfigAll[ch].dstSnapFmt[0].vfFormat;
    // The lists show the reference channel's values: only a value the
    // operator chose is written, into the channel's own format.
    const auto store = [](const QComboBox *box, int32_t &field) {
        // Without a selected item currentData() converts to 0, so the index test keeps that 0 out
        // of the record.
        if (KeptValue::edited(box) && box->currentIndex() >= 0)
            field = box->currentData().toInt();
    };
    store(ui->comboBoxResolution, snap.iResolution);
    store(ui->comboBoxQuality, snap.iQuality);
    store(ui->comboBoxInterval, snap.nFPS);
    CConfigPageBase::onSaveConfig();
}
