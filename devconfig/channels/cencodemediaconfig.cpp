/*
 * Edits how one channel encodes its main and extra stream. onUpdateConfig fills the controls from
 * the channel's slot in _config while m_bGetConfig is false, which keeps the format handlers
 * quiet. Once it is true, a handler writes its value into the slot and asks for recommended bit
 * rates. The answer refills the rate list, and after a resolution change it also runs
 * GetSelectResolutionInfo, which fits both streams into the device's encoding power. onSaveConfig
 * writes what the handlers did not and then calls the base. stConfigEncodeSimplify keeps an
 * earlier copy of the slot, sent as the old format when a frame rate changes.
 */
#include "cencodemediaconfig.h"
#include "core/debuglog.h"

#include "ui_cencodemediaconfig.h"

#include "cmultichannelconfig.h"
#include "core/gatewayrequests.h"
#include "core/localtext.h"
#include "devconfig/system/configtypetable.h"
#include "shell/fancymessagebox.h"
#include "kestrinclient.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <cstring>

namespace {

constexpr int kTypeEncode = 41;
constexpr int kStreamMain = 0;
constexpr int kStreamExtra = 1;
constexpr int kCodes = Kestrin_CAPTURE_SIZE_EXT_V3_NR;
constexpr int kCode5M = Kestrin_CAPTURE_SIZE_5M;
constexpr int kCodeH265 = Kestrin_CAPTURE_COMP_H265;
constexpr int kCodeH264 = Kestrin_CAPTURE_COMP_H264;
constexpr int kMaxIFrame = 12;
constexpr int kValueBufferInts = 32;
constexpr int kRequestFlagElement = 7;
constexpr int kBitRateListLength = 6;
constexpr int kPalFpsCap = 25;
constexpr int kNtscFpsCap = 30;
constexpr int kStatusBytes = 50;

// Indexed by compression code, so the order must follow the codes; a list shorter than the array
// would leave null entries for the constructor's tr().
const char *const kCompressionNames[Kestrin_CAPTURE_COMP_NR] = {
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "DIVX MPEG4"), QT_TRANSLATE_NOOP("CEncodeMediaConfig", "MS MPEG4"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "MPEG2"),      QT_TRANSLATE_NOOP("CEncodeMediaConfig", "MPEG1"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "H.263"),      QT_TRANSLATE_NOOP("CEncodeMediaConfig", "MJPG"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "FCC MPEG4"),  QT_TRANSLATE_NOOP("CEncodeMediaConfig", "H.264"),
    QT_TRANSLATE_NOOP("CEncodeMediaConfig", "H.265"),
};

const char *const kAudioNames[AUDIO_ENCODE_TYPES_NR] = {
    "NONE",      "G729_8K",     "G726_16K",     "G726_24K",    "G726_32K",    "G726_40K",
    "PCM_8K16b", "PCM_A",       "PCM_U",        "ADPCM_8K16b", "ADPCM_16K16b", "G711A_8K16b",
    "MPEG2",     "AMR_8K16b",   "G711U_8K16b",  "IMA_ADPCM_8K16b", "AAC_8K16b", "AAC_44100Hz",
};

bool validCode(int code)
{
    return code >= 0 && code < kCodes;
}

// A power as the device's arithmetic keeps it: signed 32 bits.
int32_t power32(int64_t value)
{
    // Keeps the low 32 bits: 3,000,000,000 becomes -1,294,967,296, and a value within the signed
    // range stays as it is.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Without a function table the answer is no. The flag is copied out as a raw byte, because a
// device may send something other than 0 or 1 and reading such a value as bool is undefined.
bool showsH265x()
{
    const tagKestrin_SystemFunction *functions = CConfigPageBase::_commonInfo.deviceFunction;
    if (!functions)
        return false;
    unsigned char byte = 0;
    std::memcpy(&byte, &functions->vOtherFunction[OtherFunction_SUPPORT_SHOW_H265X], 1);
    return byte != 0;
}

// Whether a status text of a digital channel reads exactly "Connected",
// read no further than its field.
bool connected(const char (&status)[kStatusBytes])
{
    // The zero byte must lie inside the field as well; a field filled to its end without one does
    // not count as connected.
    return LocalText::readFieldBytes(status, kStatusBytes) == QByteArrayLiteral("Connected")
        && std::memchr(status, '\0', kStatusBytes) != nullptr;
}

} // namespace

// The lists with fixed contents are filled before the connections are made, so the selection Qt
// makes on the first addItem reaches no handler. The lists that depend on the device are filled in
// onUpdateConfig.
CEncodeMediaConfig::CEncodeMediaConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CEncodeMediaConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CEncodeMediaConfig"));
    ui->setupUi(this);
    limitUi();
    ui->checkBoxSmartH264Enable->hide();
    ui->labRemark->hide();
    ui->comboBoxCompressionExtra->hide();
    init(kTypeEncode, &_config);
    stConfigEncodeSimplify = new tagKestrin_CONFIG_ENCODE;
    std::memset(static_cast<void *>(stConfigEncodeSimplify), 0, sizeof *stConfigEncodeSimplify);

    for (int i = 0; i < Kestrin_CAPTURE_COMP_NR; ++i)
        m_mapCaptureComp[i] = tr(kCompressionNames[i]);
    for (int i = 0; i < AUDIO_ENCODE_TYPES_NR; ++i)
        m_strAudioType[i] = QString::fromLatin1(kAudioNames[i]);

    const QStringList qualities{tr("Worst"), tr("Worse"), tr("General"), tr("Good"), tr("Better"), tr("Best")};
    const QStringList controls{tr("CBR"), tr("VBR")};
    QStringList frames;
    for (int i = 1; i <= kMaxIFrame; ++i)
        frames << QString::number(i);
    for (QComboBox *box : {ui->comboBoxQualityMain, ui->comboBoxQualityExtra})
        box->addItems(qualities);
    for (QComboBox *box : {ui->comboBoxStreamCtrlMain, ui->comboBoxStreamCtrlExtra})
        box->addItems(controls);
    for (QComboBox *box : {ui->comboBoxIFrameInterMain, ui->comboBoxIFrameInterExtra})
        box->addItems(frames);

    using P = CEncodeMediaConfig;
    const auto changed = &QComboBox::currentIndexChanged;
    // Slots run in the order they were connected, so a new main compression is handled for the
    // main stream first and then for the extra one, and rates are requested for both.
    connect(ui->comboBoxCompressionMain, changed, this, &P::onChangeCurrentIndexCompressionMain);
    connect(ui->comboBoxCompressionMain, changed, this, &P::onChangeCurrentIndexCompressionExtra);
    connect(ui->comboBoxResolutionMain, changed, this, &P::onChangeCurrentIndexResolutionMain);
    connect(ui->comboBoxResolutionExtra, changed, this, &P::onChangeCurrentIndexResolutionExtra);
    connect(ui->comboBoxQualityMain, changed, this, &P::onChangeCurrentIndexQualityMain);
    connect(ui->comboBoxQualityExtra, changed, this, &P::onChangeCurrentIndexQualityExtra);
    connect(ui->comboBoxFPSMain, changed, this, &P::onChangeCurrentIndexFPSMain);
    // activated comes from the operator's choice, unlike currentIndexChanged, which also follows
    // changes made by code, so refilling the rate list does not mark the stream as edited.
    connect(ui->comboBoxBitRateMain, &QComboBox::activated, this, [this] { m_streamEdited[kStreamMain] = true; });
    connect(ui->comboBoxBitRateExtra, &QComboBox::activated, this, [this] { m_streamEdited[kStreamExtra] = true; });
    connect(ui->comboBoxFPSExtra, changed, this, &P::onChangeCurrentIndexFPSExtra);
    connect(ui->comboBoxStreamCtrlMain, changed, this, &P::onChangeCurrentIndexStreamCtrlMain);
    connect(ui->comboBoxStreamCtrlExtra, changed, this, &P::onChangeCurrentIndexStreamCtrlExtra);
    connect(ui->comboBoxSmartH264V2Main, changed, this, &P::onChangeCurrentIndexSmartH264Main);
    connect(ui->comboBoxSmartH264V2Extra, changed, this, &P::onChangeCurrentIndexSmartH264Extra);
    connect(ui->checkBoxVideoExtra, &QCheckBox::stateChanged, this, &P::onExtraVideoCheckStateChanged);
    connect(ui->checkBoxSmartH264Enable, &QCheckBox::stateChanged, this, &P::onChangedSmartH264Enable);
    applyStyleNames({ui->btnSet});
}

CEncodeMediaConfig::~CEncodeMediaConfig()
{
    delete stConfigEncodeSimplify;
    delete ui;
}

void CEncodeMediaConfig::limitUi()
{
    const QSize list(scaled(150), scaled(22));
    for (QComboBox *box : findChildren<QComboBox *>())
        box->setFixedSize(list);
    ui->btnSet->setFixedSize(list);
    for (QCheckBox *box : {ui->checkBoxVideoMain, ui->checkBoxAudioMain, ui->checkBoxVideoExtra, ui->checkBoxAudioExtra})
        box->setFixedSize(scaled(20), scaled(20));
    const int margin = scaled(40);
    ui->gridLayout->setSpacing(15);
    ui->gridLayout->setContentsMargins(margin, margin, margin, margin);
}

void CEncodeMediaConfig::InitResolutoinData(int nVideoFormat)
{
    m_resolution = ChannelRecords::resolutionTable(nVideoFormat);
}

// 0 for an unknown code, which makes such a stream cost nothing in the power sums of
// GetSelectResolutionInfo.
uint32_t CEncodeMediaConfig::pixelsOf(int code) const
{
    return validCode(code) ? m_resolution[size_t(code)].dwSize : 0;
}

void CEncodeMediaConfig::showEvent(QShowEvent *event)
{
    // Until the next accepted reply has filled the page, changes to the lists must not be written
    // into the record.
    m_bGetConfig = false;
    CConfigPageBase::showEvent(event);
}

// ---------------------------------------------------------------------------
// Slots and formats
// ---------------------------------------------------------------------------
tagKestrin_CONFIG_ENCODE &CEncodeMediaConfig::slot() const
{
    // The result refers into _config, so writing through it changes the record that is saved.
    // Without a slot it is the default place, which need not be this channel's; onSaveConfig
    // therefore checks m_slot before writing.
    return ChannelRecords::slotAt(*_config, m_slot.value_or(ChannelRecords::SlotPlace{}));
}

tagKestrin_MEDIA_FORMAT &CEncodeMediaConfig::streamFormat(int stream) const
{
    return stream == kStreamMain ? slot().dstMainFmt[0] : slot().dstExtraFmt[0];
}

// Local channels come first in the numbering. With 4 of them, channel 3 gives 3 + 1 - 4 = 0 and is
// local, channel 4 gives 1 and is digital.
bool CEncodeMediaConfig::isDigitalChannel() const
{
    // The counts are the device's: out of range they must not overflow.
    return nChannelID + 1 - ChannelRecords::clampCount(_config->nByChannelCount) > 0 && _config->nDigitChannelCount != 0;
}

// Copies the video format of one stream from the channel's own slot to its second place in the
// record, so call it after the slot was written. Enable flags are not copied. Local channels and
// channels without a mirror slot are left alone.
void CEncodeMediaConfig::mirror(int stream)
{
    if (!isDigitalChannel())
        return;
    const std::optional<ChannelRecords::SlotPlace> place = ChannelRecords::mirrorSlot(*_config, nChannelID);
    if (!place)
        return;
    tagKestrin_CONFIG_ENCODE &target = ChannelRecords::slotAt(*_config, *place);
    tagKestrin_MEDIA_FORMAT &to = stream == kStreamMain ? target.dstMainFmt[0] : target.dstExtraFmt[0];
    std::memmove(&to.vfFormat, &streamFormat(stream).vfFormat, sizeof to.vfFormat);
}

// The whole record goes out with the request, so the changed value must already be in it. From
// here on the stream counts as edited, and onSaveConfig takes the rate shown in its list.
void CEncodeMediaConfig::request(int stream, int *values)
{
    if (stream == kStreamMain || stream == kStreamExtra)
        m_streamEdited[stream] = true;
    // Lives only during the emit, so the connection must be direct; a queued receiver would get a
    // dangling pointer.
    int fresh[kValueBufferInts] = {};
    emit getCodeStearmValue(reinterpret_cast<char *>(_config), nChannelID, stream, values ? values : fresh);
}

// Sends two states: _config already holds the new frame rate, while the copy in
// stConfigEncodeSimplify still holds the format from before. The caller must therefore not refresh
// the copy after writing the new rate.
void CEncodeMediaConfig::requestByFrame(int stream)
{
    if (stream == kStreamMain || stream == kStreamExtra)
        m_streamEdited[stream] = true;
    int fresh[kValueBufferInts] = {};
    tagKestrin_MEDIA_FORMAT &old =
        stream == kStreamMain ? stConfigEncodeSimplify->dstMainFmt[0] : stConfigEncodeSimplify->dstExtraFmt[0];
    emit getCodeStreamValueByFrameChanged(reinterpret_cast<char *>(_config), nChannelID,
                                          reinterpret_cast<char *>(&old), stream, fresh);
}

// Turns a list position into a code by counting the offered ones. With codes 1 and 3 offered,
// position 0 gives 1 and position 1 gives 3; a position past the last gives -1. It works as long
// as list and table are filled in step.
int CEncodeMediaConfig::codeAtPosition(const int32_t (&offered)[kCodes], int position)
{
    int seen = 0;
    for (int code = 0; code < kCodes; ++code) {
        if (offered[code] == 0)
            continue;
        if (seen == position)
            return code;
        ++seen;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------
void CEncodeMediaConfig::fillChannelList(long lDeviceID)
{
    m_lListDeviceID = lDeviceID;
    ui->comboBoxCho->clear();
    const int local = ChannelRecords::clampCount(_commonInfo.nByChanNum);
    const int digital = ChannelRecords::clampCount(_commonInfo.nDigChanNum);
    const int total = qMin(local + digital, ChannelRecords::kMaxChannels);
    for (int i = 0; i < total; ++i) {
        // A digital channel is listed only while connected, with ConnType 0 and a non-zero display
        // mask. Its state is stored by digital position: with 4 local channels, i = 5 reads entry
        // 1. Skipped channels leave gaps, which is why each item carries its channel number as
        // data.
        if (i >= local) {
            const int k = i - local;
            if (!connected(_config->stDecorderChnState.ChnStatusAll[k].pStatus)
                || _config->stDecorderCfgs.DigitChnConf[k].ConnType != 0
                || _config->stEncodeChDisplay.displayChanelMask[i] == 0)
                continue;
        }
        ui->comboBoxCho->addItem(QString::number(i + 1), i);
    }
    // The item data -1 stands for all channels; onUpdateConfig treats a reply for -1 as channel 0.
    if (local + digital > 1 && digital == 0)
        ui->comboBoxCho->addItem(tr("ALL"), -1);
}

void CEncodeMediaConfig::fillCompression()
{
    // The label depends on m_bSHowH265x, so the caller must set that first. The item data holds
    // the code, because positions shift when a code is not offered.
    m_mapCaptureComp[kCodeH264] = m_bSHowH265x ? tr("H.265X") : tr("H.264");
    ui->comboBoxCompressionMain->clear();
    ui->comboBoxCompressionExtra->clear();
    for (int code = 0; code < Kestrin_CAPTURE_COMP_NR; ++code) {
        if (_config->nMainCodeMode[code] != 0)
            ui->comboBoxCompressionMain->addItem(m_mapCaptureComp[code], code);
        if (_config->nExpendCodeMode[code] != 0)
            ui->comboBoxCompressionExtra->addItem(m_mapCaptureComp[code], code);
    }
    setComboValue(ui->comboBoxCompressionMain, stConfigEncodeSimplify->dstMainFmt[0].vfFormat.iCompression);
    setComboValue(ui->comboBoxCompressionExtra, stConfigEncodeSimplify->dstExtraFmt[0].vfFormat.iCompression);
}

void CEncodeMediaConfig::fillResolutions()
{
    const auto fill = [this](QComboBox *box, const int32_t (&offered)[kCodes], int current) {
        box->clear();
        // A stored resolution that is not offered leaves the list without a choice. The stored
        // value survives, since onSaveConfig does not write the resolution from the list.
        int position = -1;
        for (int code = 0; code < kCodes; ++code) {
            if (offered[code] == 0)
                continue;
            if (code == current)
                position = box->count();
            box->addItem(tr(m_resolution[size_t(code)].text));
        }
        box->setCurrentIndex(position);
    };
    fill(ui->comboBoxResolutionMain, _config->nMainResolution, stConfigEncodeSimplify->dstMainFmt[0].vfFormat.iResolution);
    fill(ui->comboBoxResolutionExtra, _config->nExpendResolution,
         stConfigEncodeSimplify->dstExtraFmt[0].vfFormat.iResolution);
}

void CEncodeMediaConfig::fillStaticEncode()
{
    ui->comboBoxStaticEncodeMain->clear();
    m_bStatic = false;
    // The two branches read different records. An IPC with per-channel parameters stores 1 to 3
    // for the fixed list of three; otherwise the mask gives the list, and 5 (binary 101) offers
    // baseline and high profile, with high profile at position 1.
    if (_commonInfo.nDeviceType == DeviceType_IPC && flagOf(_config->bSupportEncodeStaticParams)) {
        ui->comboBoxStaticEncodeMain->addItem(tr("baseline"), 51);
        ui->comboBoxStaticEncodeMain->addItem(tr("main profile"), 41);
        ui->comboBoxStaticEncodeMain->addItem(tr("high profile"), 40);
        const int channel = qBound(0, nChannelID, ChannelRecords::kMaxChannels - 1);
        const int32_t stored = _config->stEncodeStaticParams.EncodeStaticParamAll[channel].profile;
        ui->comboBoxStaticEncodeMain->setCurrentIndex(stored >= 1 && stored <= 3 ? int(stored) - 1 : -1);
        m_bStatic = true;
    } else {
        const uint32_t offered = _config->stEncStaticParamAbility.encStaticParam;
        if (offered >= 1 && offered <= 7) {
            if (offered & 1)
                ui->comboBoxStaticEncodeMain->addItem(tr("baseline"));
            if (offered & 2)
                ui->comboBoxStaticEncodeMain->addItem(tr("main profile"));
            if (offered & 4)
                ui->comboBoxStaticEncodeMain->addItem(tr("high profile"));
            // The stored profile is a position in the offered list; one
            // outside it shows no choice and goes back as read.
            const int32_t position = _config->stEncodeStaticParam.profile;
            const int count = ui->comboBoxStaticEncodeMain->count();
            ui->comboBoxStaticEncodeMain->setCurrentIndex(position >= 0 && position < count ? int(position) : -1);
            m_bStatic = true;
        }
    }
    m_nStaticShown = ui->comboBoxStaticEncodeMain->currentIndex();
    ui->comboBoxStaticEncodeMain->setVisible(m_bStatic);
    ui->labelStaticEncode->setVisible(m_bStatic);
}

// Rebuilds the smart encoding lists, whose entries depend on the compression. With keepLevel the
// choice on screen survives a change of compression; without it the level comes from the record.
// Refilling fires the smart handlers even during loading, so the controls they lock end up
// matching the final selection.
void CEncodeMediaConfig::fillSmartLists(int compression, bool keepLevel)
{
    const bool v2 = flagOf(_config->bSupportSmartH264V2);
    const bool v1 = flagOf(_config->bSupportSmartH264);
    QComboBox *mainBox = ui->comboBoxSmartH264V2Main;
    QComboBox *extraBox = ui->comboBoxSmartH264V2Extra;
    // What the lists showed, to keep across the rebuild.
    const QVariant mainData = mainBox->currentData();
    const QVariant extraData = extraBox->currentData();
    const int mainPos = mainBox->currentIndex();
    const int extraPos = extraBox->currentIndex();
    mainBox->clear();
    extraBox->clear();
    const int channel = qBound(0, nChannelID, ChannelRecords::kMaxChannels - 1);
    if (!v2 && !v1) {
        ui->labelSmartH264Enable->hide();
        ui->checkBoxSmartH264Enable->hide();
        mainBox->hide();
        extraBox->hide();
        return;
    }
    ui->labelSmartH264Enable->show();
    mainBox->show();
    if (!v2) {
        extraBox->hide();
        mainBox->addItem(tr("Close"), 0);
        if (compression == kCodeH265)
            mainBox->addItem(tr("H265+"), 1);
        else
            mainBox->addItem(m_bSHowH265x ? tr("H265X") : tr("H264+"), 1);
        if (keepLevel) {
            mainBox->setCurrentIndex(mainPos < mainBox->count() ? mainPos : 0);
        } else {
            mainBox->setCurrentIndex(flagOf(_config->stSmartH264ParamAll.SmartH264All[channel].SmartH264) ? 1 : 0);
        }
        return;
    }
    extraBox->show();
    for (QComboBox *box : {mainBox, extraBox}) {
        box->addItem(tr("Close"), 0);
        if (compression == kCodeH265) {
            box->addItem(tr("H265+"), 1);
            box->addItem(m_bSHowH265x ? tr("H265AI") : tr("H265++"), 2);
        } else if (m_bSHowH265x) {
            box->addItem(tr("H265x"), 1);
        } else {
            box->addItem(tr("H264+"), 1);
            box->addItem(tr("H265x"), 2);
        }
    }
    const Kestrin_SmartH264V2 &smart = _config->stSmartH264AllV2.Smart264AllV2[channel];
    // A level the new list lacks falls back to Close. For example level 2 under H.265 has no entry
    // for another compression while m_bSHowH265x is set, as that list ends at level 1.
    const auto select = [](QComboBox *box, int level) {
        const int at = box->findData(level);
        box->setCurrentIndex(at < 0 ? 0 : at);
    };
    if (keepLevel) {
        select(mainBox, mainData.isValid() ? mainData.toInt() : 0);
        select(extraBox, extraData.isValid() ? extraData.toInt() : 0);
    } else {
        select(mainBox, ChannelRecords::smartLevel(smart, kStreamMain));
        select(extraBox, ChannelRecords::smartLevel(smart, kStreamExtra));
    }
    Q_UNUSED(extraPos)
}

void CEncodeMediaConfig::fillAudio()
{
    const bool audio = flagOf(_config->bSupportAudioEncode);
    ui->labelAudioEncodeMode->setVisible(audio);
    ui->comboBoxAudioEncodeMode->setVisible(audio);
    ui->comboBoxAudioEncodeMode->clear();
    if (!audio)
        return;
    const uint32_t offered = uint32_t(_config->stAudioSupportType.iSupportEncodeType);
    for (int t = 0; t < AUDIO_ENCODE_TYPES_NR; ++t)
        if (offered & (1u << t))
            ui->comboBoxAudioEncodeMode->addItem(m_strAudioType[t], t);
    setComboValue(ui->comboBoxAudioEncodeMode, _config->stAudioFormatType.iFormatEncodeType);
}

// Shows the channel of an accepted reply. The order matters: the table of resolutions, nChannelID
// and the copy of the slot must be set before the lists are filled, and m_bGetConfig turns true
// after them.
void CEncodeMediaConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    if (nChannel == -1)
        nChannel = 0;
    m_nSelectChannel = nChannel;

    // Choosing the channel here must not trigger another read, so the list is disconnected until
    // the index is set. Both ways out of this part connect it again.
    disconnect(m_channelConnection);
    if (lDeviceID != m_lListDeviceID)
        fillChannelList(lDeviceID);
    if (setComboIndexByData(m_nSelectChannel, ui->comboBoxCho) < 0 && ui->comboBoxCho->count() > 0) {
        // The channel is not one the list offers: the first listed one is
        // read instead, and this record is not shown.
        m_nSelectChannel = comboCurrentData(ui->comboBoxCho);
        m_channelConnection = connect(ui->comboBoxCho, &QComboBox::currentIndexChanged, this,
                                      &CEncodeMediaConfig::onChannelNoChanged);
        emit updateConfigByChannelChanged(m_lListDeviceID, m_nSelectChannel);
        return;
    }
    m_channelConnection =
        connect(ui->comboBoxCho, &QComboBox::currentIndexChanged, this, &CEncodeMediaConfig::onChannelNoChanged);
    qCDebug(lcConfig) << "Update Encode Media Config";
    m_bGetConfig = false;
    m_streamEdited[kStreamMain] = m_streamEdited[kStreamExtra] = false;
    ui->labelRemote->setVisible(flagOf(_config->bSupportMultiChannel));
    ui->btnSet->setVisible(flagOf(_config->bSupportMultiChannel));
    ui->checkBoxVideoMain->setEnabled(false);

    m_bSHowH265x = showsH265x();
    m_slot = ChannelRecords::encodeSlot(*_config, nChannel);
    // No slot for this channel: the controls keep what they showed, and m_bGetConfig stays false
    // so that the format handlers write nothing.
    if (!m_slot) {
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    nChannelNum = m_slot->block < 0 ? 0 : m_slot->slot;
    if (_config->nByChannelCount > 0)
        m_nVideoFormat = _config->stCfgNormal.iVideoFormat;
    else
        m_nVideoFormat = _config->stDigEncodeAbility[nChannel].videoFormat;
    InitResolutoinData(m_nVideoFormat);
    nChannelID = nChannel;
    // Position among the digital channels: with 4 local ones, channel 6 becomes 2. For a local
    // channel it is negative, so it is used after isDigitalChannel() only.
    nChanneld = nChannel - ChannelRecords::clampCount(_config->nByChannelCount);
    std::memcpy(static_cast<void *>(stConfigEncodeSimplify), &slot(), sizeof *stConfigEncodeSimplify);
    const tagKestrin_MEDIA_FORMAT &mainFmt = stConfigEncodeSimplify->dstMainFmt[0];
    const tagKestrin_MEDIA_FORMAT &extraFmt = stConfigEncodeSimplify->dstExtraFmt[0];

    fillCompression();
    fillResolutions();

    setComboNumber(ui->comboBoxQualityMain, mainFmt.vfFormat.iQuality);
    setComboNumber(ui->comboBoxQualityExtra, extraFmt.vfFormat.iQuality);
    const auto fillFps = [](QComboBox *box, int count, int fps) {
        box->clear();
        for (int i = 1; i <= count; ++i)
            box->addItem(QString::number(i));
        // A rate the list lacks shows no item; it goes back as read.
        box->setCurrentIndex(fps >= 1 && fps <= box->count() ? fps - 1 : -1);
    };
    fillFps(ui->comboBoxFPSMain, qMin(_config->nMainMaxFPS, 1000), mainFmt.vfFormat.nFPS);
    fillFps(ui->comboBoxFPSExtra, qMin(_config->nExpendMaxFPS, 1000), extraFmt.vfFormat.nFPS);
    ui->comboBoxStreamCtrlMain->setCurrentIndex(mainFmt.vfFormat.iBitRateControl);
    ui->comboBoxStreamCtrlExtra->setCurrentIndex(extraFmt.vfFormat.iBitRateControl);
    // The stream control handlers are quiet during loading, so the rate and quality boxes are set
    // by hand here.
    followStreamControl(kStreamMain);
    followStreamControl(kStreamExtra);
    setComboNumber(ui->comboBoxIFrameInterMain, mainFmt.vfFormat.iGOP);
    setComboNumber(ui->comboBoxIFrameInterExtra, extraFmt.vfFormat.iGOP);

    ui->checkBoxVideoMain->setChecked(flagOf(mainFmt.bVideoEnable));
    ui->checkBoxAudioMain->setChecked(flagOf(mainFmt.bAudioEnable));
    ui->checkBoxVideoExtra->setChecked(flagOf(extraFmt.bVideoEnable));
    ui->checkBoxAudioExtra->setChecked(flagOf(extraFmt.bAudioEnable));
    // setChecked signals only a change, so a box that already had this state would leave the
    // controls as they were; the direct call covers that. It comes after the audio box is set,
    // because it unticks audio when the extra video is off.
    onExtraVideoCheckStateChanged(flagOf(extraFmt.bVideoEnable) ? Qt::Checked : Qt::Unchecked);

    fillStaticEncode();
    ui->checkBoxSmartH264Enable->setChecked(false);
    ui->checkBoxSmartH264Enable->hide();
    fillSmartLists(comboValue(ui->comboBoxCompressionMain), false);
    fillAudio();

    m_bGetConfig = true;
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// ---------------------------------------------------------------------------
// Change handlers
// ---------------------------------------------------------------------------
void CEncodeMediaConfig::followStreamControl(int stream)
{
    QComboBox *control = stream == kStreamMain ? ui->comboBoxStreamCtrlMain : ui->comboBoxStreamCtrlExtra;
    QComboBox *rate = stream == kStreamMain ? ui->comboBoxBitRateMain : ui->comboBoxBitRateExtra;
    QComboBox *quality = stream == kStreamMain ? ui->comboBoxQualityMain : ui->comboBoxQualityExtra;
    // Position 0 is CBR, where the bit rate is chosen; under VBR the quality is chosen instead.
    const bool constant = control->currentIndex() == 0;
    rate->setEnabled(constant);
    quality->setEnabled(!constant);
}

void CEncodeMediaConfig::onChangeCurrentIndexCompressionMain(int index)
{
    if (index < 0)
        return;
    m_bSHowH265x = showsH265x();
    if (!m_bGetConfig)
        return;
    const int code = ui->comboBoxCompressionMain->itemData(index).toInt();
    _config->bSupportH265Bitrate[0] = code == kCodeH265;
    _config->bSupportH265Bitrate[1] = code == kCodeH265;
    fillSmartLists(code, true);
    streamFormat(kStreamMain).vfFormat.iCompression = code;
    mirror(kStreamMain);
    request(kStreamMain);
}

void CEncodeMediaConfig::onChangeCurrentIndexCompressionExtra(int index)
{
    if (index < 0 || !m_bGetConfig)
        return;
    const int code = ui->comboBoxCompressionExtra->itemData(index).toInt();
    _config->bSupportH265Bitrate[0] = code == kCodeH265;
    _config->bSupportH265Bitrate[1] = code == kCodeH265;
    streamFormat(kStreamExtra).vfFormat.iCompression = code;
    mirror(kStreamExtra);
    request(kStreamExtra);
}

void CEncodeMediaConfig::onChangeCurrentIndexResolutionMain(int index)
{
    if (index < 0 || !m_bGetConfig)
        return;
    const int code = codeAtPosition(_config->nMainResolution, index);
    if (code < 0)
        return;
    streamFormat(kStreamMain).vfFormat.iResolution = code;
    // An answer delivered inside the request finds the flag false and just fills the rate list.
    // The flag is raised afterwards, so the next onUpdateEncodeBitRateValue also recomputes what
    // fits through GetSelectResolutionInfo.
    bReslutionChanged = false;
    request(kStreamMain);
    bReslutionChanged = true;
}

void CEncodeMediaConfig::onChangeCurrentIndexResolutionExtra(int index)
{
    if (index < 0 || !m_bGetConfig)
        return;
    const int code = codeAtPosition(_config->nExpendResolution, index);
    if (code < 0)
        return;
    streamFormat(kStreamExtra).vfFormat.iResolution = code;
    bReslutionChanged = false;
    std::memset(m_nBitrateValueArr, 0, sizeof m_nBitrateValueArr);
    // Set for one request by GetSelectResolutionInfo and used up here. The array is a member and,
    // unlike the local buffer in request(), still exists after the emit.
    if (m_bNeedChangedExtraStreamValue) {
        m_nBitrateValueArr[kRequestFlagElement] = 1;
        m_bNeedChangedExtraStreamValue = false;
    }
    request(kStreamExtra, m_nBitrateValueArr);
    bReslutionChanged = true;
}

void CEncodeMediaConfig::onChangeCurrentIndexQualityMain(int index)
{
    if (index < 0 || !m_bGetConfig)
        return;
    // Quality is stored from 1: the first entry, Worst, is 1 and Best is 6.
    streamFormat(kStreamMain).vfFormat.iQuality = index + 1;
    mirror(kStreamMain);
    request(kStreamMain);
}

void CEncodeMediaConfig::onChangeCurrentIndexQualityExtra(int index)
{
    if (index < 0 || !m_bGetConfig)
        return;
    streamFormat(kStreamExtra).vfFormat.iQuality = index + 1;
    mirror(kStreamExtra);
    request(kStreamExtra);
}

void CEncodeMediaConfig::onChangeCurrentIndexFPSMain(int index)
{
    if (index < 0 || !m_bGetConfig)
        return;
    // For a digital channel the old format is refreshed before each change, so it is the rate just
    // left: going from 25 to 20 to 15 sends 20 the second time. For a local channel it stays as
    // loaded or last saved, here 25.
    if (isDigitalChannel())
        stConfigEncodeSimplify->dstMainFmt[0] = streamFormat(kStreamMain);
    streamFormat(kStreamMain).vfFormat.nFPS = index + 1;
    requestByFrame(kStreamMain);
}

void CEncodeMediaConfig::onChangeCurrentIndexFPSExtra(int index)
{
    if (index < 0 || !m_bGetConfig)
        return;
    if (isDigitalChannel())
        stConfigEncodeSimplify->dstExtraFmt[0] = streamFormat(kStreamExtra);
    streamFormat(kStreamExtra).vfFormat.nFPS = index + 1;
    requestByFrame(kStreamExtra);
}

void CEncodeMediaConfig::onChangeCurrentIndexStreamCtrlMain(int index)
{
    if (index < 0 || !m_bGetConfig)
        return;
    streamFormat(kStreamMain).vfFormat.iBitRateControl = index;
    followStreamControl(kStreamMain);
    request(kStreamMain);
}

void CEncodeMediaConfig::onChangeCurrentIndexStreamCtrlExtra(int index)
{
    if (index < 0 || !m_bGetConfig)
        return;
    streamFormat(kStreamExtra).vfFormat.iBitRateControl = index;
    followStreamControl(kStreamExtra);
    request(kStreamExtra);
}

// Locks or frees the stream's controls for a smart level. Position 0 is Close, and -1 comes while
// the list is being cleared; both free the controls. The bit rate is not freed under VBR, in line
// with followStreamControl.
void CEncodeMediaConfig::smartChanged(int stream, int index)
{
    QComboBox *iframe = stream == kStreamMain ? ui->comboBoxIFrameInterMain : ui->comboBoxIFrameInterExtra;
    QComboBox *control = stream == kStreamMain ? ui->comboBoxStreamCtrlMain : ui->comboBoxStreamCtrlExtra;
    QComboBox *rate = stream == kStreamMain ? ui->comboBoxBitRateMain : ui->comboBoxBitRateExtra;
    if (index <= 0) {
        iframe->setEnabled(true);
        control->setEnabled(true);
        if (control->currentIndex() != 1)
            rate->setEnabled(true);
        return;
    }
    iframe->setEnabled(false);
    control->setEnabled(false);
    rate->setEnabled(false);
    // Position 1 is an interval of 2 and, below, VBR. Once the page is loaded, the change of
    // stream control runs its own handler, which writes it to the record and requests rates; the
    // interval is written on saving.
    iframe->setCurrentIndex(1);
    control->setCurrentIndex(1);
}

void CEncodeMediaConfig::onChangeCurrentIndexSmartH264Main(int index)
{
    smartChanged(kStreamMain, index);
    if (!flagOf(_config->bSupportSmartH264V2))
        smartChanged(kStreamExtra, index);
}

void CEncodeMediaConfig::onChangeCurrentIndexSmartH264Extra(int index)
{
    smartChanged(kStreamExtra, index);
}

void CEncodeMediaConfig::EnableExpandVideo(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->checkBoxAudioExtra, ui->comboBoxFPSExtra,
                                                       ui->comboBoxQualityExtra, ui->comboBoxResolutionExtra})
        w->setEnabled(on);
    if (!on)
        return;
    // The loop above enabled the quality box regardless of the stream control; this narrows it to
    // what CBR or VBR allows, so it must come second.
    const bool constant = ui->comboBoxStreamCtrlExtra->currentIndex() == 0;
    ui->comboBoxBitRateExtra->setEnabled(constant);
    ui->comboBoxQualityExtra->setEnabled(!constant);
}

void CEncodeMediaConfig::onExtraVideoCheckStateChanged(int state)
{
    if (state == 0)
        ui->checkBoxAudioExtra->setChecked(false);
    EnableExpandVideo(state != 0);
    ui->checkBoxAudioExtra->setEnabled(state > 0);
}

void CEncodeMediaConfig::onChangedSmartH264Enable(int state)
{
    QList<QWidget *> streamControls{ui->comboBoxIFrameInterMain, ui->comboBoxIFrameInterExtra,
                                    ui->comboBoxStreamCtrlMain, ui->comboBoxStreamCtrlExtra};
    if (state != 0) {
        for (QWidget *w : streamControls)
            w->setEnabled(false);
        ui->comboBoxBitRateExtra->setEnabled(false);
        ui->checkBoxAudioMain->setEnabled(false);
        for (QComboBox *box : {ui->comboBoxIFrameInterMain, ui->comboBoxIFrameInterExtra, ui->comboBoxStreamCtrlMain,
                               ui->comboBoxStreamCtrlExtra})
            box->setCurrentIndex(1);
        return;
    }
    for (QWidget *w : streamControls)
        w->setEnabled(true);
}

void CEncodeMediaConfig::setCurrentFPSIndex(QComboBox *box, int index)
{
    // A list that got shorter selects its last entry: position 24 in a list of 12 becomes 11, that
    // is 12 frames per second. An empty list gives -1.
    box->setCurrentIndex(qMin(index, box->count() - 1));
}

void CEncodeMediaConfig::onChannelNoChanged(int nIndex)
{
    if (nIndex < 0 || m_lListDeviceID <= 0 || !isVisible())
        return;
    emit updateConfigByChannelChanged(m_lListDeviceID, ui->comboBoxCho->itemData(nIndex).toInt());
}

// ---------------------------------------------------------------------------
// Bit rates
// ---------------------------------------------------------------------------
void CEncodeMediaConfig::getBitRateControl(QComboBox **ppBox, tagKestrin_VIDEO_FORMAT *format, int nStreamType) const
{
    const bool main = nStreamType == kStreamMain;
    *ppBox = main ? ui->comboBoxBitRateMain : ui->comboBoxBitRateExtra;
    if (format)
        *format = streamFormat(main ? kStreamMain : kStreamExtra).vfFormat;
}

// Lists up to six rates, stopping at the first that is not positive, and selects the first one
// that reaches nCurrent. With 512, 1024, 2048 and a current rate of 1000 it shows 1024. The stored
// rate is untouched, as onSaveConfig writes the shown one for edited streams only.
void CEncodeMediaConfig::addBitRateComb(QComboBox *pBox, const int *pValues, int nCurrent)
{
    if (!pBox || !pValues)
        return;
    pBox->clear();
    int current = -1;
    for (int i = 0; i < kBitRateListLength && pValues[i] > 0; ++i) {
        pBox->addItem(QString::number(pValues[i]));
        if (current < 0 && pValues[i] >= nCurrent)
            current = i;
    }
    // None reaches the rate: the largest offered.
    pBox->setCurrentIndex(current >= 0 ? current : pBox->count() - 1);
}

// The pointer carries no length: it must hold six ints, or fewer ended by a value that is not
// positive. The rate to match comes from the record here, while onUpdateEncodeBitRateValue gets it
// with the answer.
void CEncodeMediaConfig::onUpdateQualifiedRate(int nStreamType, char *pQualifiedRate)
{
    QComboBox *box = nullptr;
    tagKestrin_VIDEO_FORMAT format{};
    getBitRateControl(&box, &format, nStreamType);
    addBitRateComb(box, reinterpret_cast<const int *>(pQualifiedRate), format.nBitRate);
}

void CEncodeMediaConfig::onUpdateEncodeBitRateValue(int nStreamType, const QByteArray &values, int nCurrent)
{
    // A list shorter than the library's is not one.
    if (values.size() < qsizetype(kBitRateListLength * sizeof(int)))
        return;
    QComboBox *box = nullptr;
    getBitRateControl(&box, nullptr, nStreamType);
    addBitRateComb(box, reinterpret_cast<const int *>(values.constData()), nCurrent);
    if (bReslutionChanged) {
        GetSelectResolutionInfo();
        // Cleared after the call, not before: GetSelectResolutionInfo reselects the extra
        // resolution, whose handler raises the flag again. Left raised, each answer would lead to
        // the next request without end.
        bReslutionChanged = false;
    }
}

void CEncodeMediaConfig::bitRatesEnded(const CRequestEnd &end)
{
    if (end.taken())
        return;
    FancyMessageBox::showMessage(
        readFailedNotice(ConfigTypeTable::readNoticeName(_type, _commonInfo.nChannelNo), end.result), this);
}

// ---------------------------------------------------------------------------
// Power budget
// ---------------------------------------------------------------------------
void CEncodeMediaConfig::GetMaxResolAndRate(int *pResolution, int *pFps, int nPower) const
{
    // Both arguments come in as the current format. They stay unchanged when there is no power or
    // no usable size, and become -1 when not even one frame of the current size fits.
    if (nPower <= 0 || !validCode(*pResolution))
        return;
    int64_t size = pixelsOf(*pResolution);
    if (size <= 0)
        return;
    if (nPower < size) {
        *pResolution = -1;
        *pFps = -1;
        return;
    }
    // The rate is for the size passed in: 921,600 pixels (1280 x 720) with a power of 9,216,000
    // gives 10 frames per second. The cap is 25 or, for a non-zero video format, 30.
    const int cap = _config->stCfgNormal.iVideoFormat != 0 ? kNtscFpsCap : kPalFpsCap;
    *pFps = int(qMin<int64_t>(nPower / size, cap));
    // Raises the resolution to the largest that fits as a single frame; the rate found above is
    // not recomputed for it.
    for (int code = 0; code < kCodes; ++code) {
        const int64_t pixels = pixelsOf(code);
        if (pixels <= nPower && pixels > size) {
            *pResolution = code;
            size = pixels;
        }
    }
}

// Fits the main and extra stream into the encoding power, counted in pixels per second, and
// rebuilds the lists that shrink or grow with it. It changes the record as it goes, so the extra
// format is copied before its lists are refilled and put back from the copy at the end.
void CEncodeMediaConfig::GetSelectResolutionInfo()
{
    tagKestrin_MEDIA_FORMAT &mainFmt = streamFormat(kStreamMain);
    tagKestrin_MEDIA_FORMAT &extraFmt = streamFormat(kStreamExtra);
    const int mainCode = mainFmt.vfFormat.iResolution;
    // Codes no table row describes: the lists stay as loaded.
    if (!validCode(mainCode) || !validCode(extraFmt.vfFormat.iResolution))
        return;
    const tagKestrin_CONFIG_EncodeAbility &ability = _config->stEncodeAbility;
    const int local = ChannelRecords::clampCount(_config->nByChannelCount);
    const auto cost = [this](const tagKestrin_MEDIA_FORMAT &f) -> int64_t {
        // A stream that is switched off uses no power. The product is 64 bits wide so that a large
        // frame rate from the device cannot wrap it.
        return flagOf(f.bVideoEnable) ? int64_t(pixelsOf(f.vfFormat.iResolution)) * f.vfFormat.nFPS : 0;
    };

    // 1-2: the power the other local channels leave, capped per channel.
    int64_t left = ability.iMaxEncodePower;
    for (int l = 0; l < local; ++l) {
        // This channel's own use is left out, as it is what gets fitted. A digital channel matches
        // no index here, so all local channels count.
        if (l == nChannelID)
            continue;
        const tagKestrin_CONFIG_ENCODE &other = _config->stEncodeCfgs.vEncodeConfigAll[l];
        left -= cost(other.dstMainFmt[0]) + cost(other.dstExtraFmt[0]);
    }
    const int32_t power = power32(left);
    int32_t budget = power;
    const int capIndex = qBound(0, nChannelID, ChannelRecords::kMaxChannels - 1);
    // 0 means no limit per channel. With 60,000,000 left and a limit of 40,000,000 the budget is
    // 40,000,000.
    const uint32_t cap = ability.nMaxPowerPerChannel[capIndex];
    if (cap != 0)
        budget = int32_t(qMin(uint32_t(power), cap));

    // 3-4: the extra codes the main resolution allows.
    const int row = qBound(0, isDigitalChannel() ? nChanneld : nChannelID, ChannelRecords::kMaxChannels - 1);
    // One bit per code, for this channel and this main resolution. The 32-bit shifts below hold
    // for codes up to 31.
    const uint32_t allowed = ability.ExImageSizePerChannelEx[row][mainCode];
    int largest = -1;
    for (int code = 0; code < kCodes; ++code)
        if ((allowed >> code) & 1u && (largest < 0 || pixelsOf(code) > pixelsOf(largest)))
            largest = code;
    // The record is lowered here at once, so the later copy of the extra format already has the
    // reduced resolution. An empty mask leaves it alone.
    if (largest >= 0 && pixelsOf(largest) < pixelsOf(extraFmt.vfFormat.iResolution))
        extraFmt.vfFormat.iResolution = largest;
    uint32_t extraMask = allowed;
    const uint32_t ownMask = m_resolution[size_t(mainCode)].dsMask;
    // Codes without a mask of their own limit the extra stream only by the
    // device's table, as 5M does.
    if (mainCode != kCode5M && ownMask != 0)
        extraMask &= ownMask;

    // 5: the main stream's frame rates.
    const int64_t mainCost = cost(mainFmt);
    int mainRes = mainCode;
    int mainFps = mainFmt.vfFormat.nFPS;
    GetMaxResolAndRate(&mainRes, &mainFps, budget);
    // The list runs from 1 upwards, so its count is its highest rate; an equal count needs no
    // rebuild.
    if (ui->comboBoxFPSMain->count() != mainFps) {
        const int position = ui->comboBoxFPSMain->currentIndex();
        {
            const QSignalBlocker blocker(ui->comboBoxFPSMain);
            ui->comboBoxFPSMain->clear();
            for (int i = 1; i <= qMin(mainFps, 1000); ++i)
                ui->comboBoxFPSMain->addItem(QString::number(i));
            // addItem has selected the first entry. Going back to -1 makes the selection after the
            // block a real change, so the frame rate handler runs and writes the rate, also when
            // the kept position is 0.
            ui->comboBoxFPSMain->setCurrentIndex(-1);
        }
        setCurrentFPSIndex(ui->comboBoxFPSMain, position);
    }

    // 6-7: what is left for the extra stream.
    int32_t extraBudget = power32(int64_t(budget) - mainCost);
    // With iChannelMaxSetSync set, each local channel gets an equal share of what the extra
    // streams leave. Power 100,000,000 less 20,000,000 over 4 channels allows 20,000,000 at most.
    // The count is tested above 0 because it divides.
    if (ability.iChannelMaxSetSync != 0 && _config->nByChannelCount > 0) {
        int64_t extraSum = 0;
        if (flagOf(_config->bSupportDoubleStream))
            for (int l = 0; l < local; ++l)
                extraSum += cost(_config->stEncodeCfgs.vEncodeConfigAll[l].dstExtraFmt[0]);
        const uint32_t share =
            uint32_t(power32(int64_t(ability.iMaxEncodePower) - extraSum)) / uint32_t(_config->nByChannelCount);
        extraBudget = int32_t(qMin(uint32_t(extraBudget), share));
    }
    int extraRes = extraFmt.vfFormat.iResolution;
    int extraFps = extraFmt.vfFormat.nFPS;
    GetMaxResolAndRate(&extraRes, &extraFps, extraBudget);
    EnableExpandVideo(flagOf(extraFmt.bVideoEnable));
    // Not even the current extra frame fits: the extra stream stays as it is.
    if (extraRes < 0 || extraFps < 0)
        return;

    // 8-9: the extra resolutions that fit.
    const tagKestrin_MEDIA_FORMAT mainCopy = mainFmt;
    const tagKestrin_VIDEO_FORMAT extraCopy = extraFmt.vfFormat;
    Q_UNUSED(mainCopy)
    if (!validCode(extraCopy.iResolution))
        return;
    // Clearing and refilling change the index, and the handlers would write those passing values
    // into the record and send requests.
    m_bGetConfig = false;
    ui->comboBoxResolutionExtra->clear();
    for (int code = 0; code < kCodes; ++code) {
        if (pixelsOf(code) > pixelsOf(extraRes) || !((extraMask >> code) & 1u)) {
            // The table is kept in step with the list, since codeAtPosition counts its non-zero
            // entries to find the code of a position.
            _config->nExpendResolution[code] = 0;
            continue;
        }
        ui->comboBoxResolutionExtra->addItem(QString::fromLatin1(m_resolution[size_t(code)].text));
        _config->nExpendResolution[code] = 1;
    }
    // 10: the extra frame rates.
    if (ui->comboBoxFPSExtra->count() != extraFps) {
        const int position = ui->comboBoxFPSExtra->currentIndex();
        ui->comboBoxFPSExtra->clear();
        for (int i = 1; i <= qMin(extraFps, 1000); ++i)
            ui->comboBoxFPSExtra->addItem(QString::number(i));
        setCurrentFPSIndex(ui->comboBoxFPSExtra, position);
    }

    // 11: the extra resolution again, asking for its rates.
    m_bGetConfig = true;
    // Adding items left the first one selected. From -1, choosing position 0 is also a change and
    // runs the handler that requests the rates.
    ui->comboBoxResolutionExtra->setCurrentIndex(-1);
    int position = 0;
    bool found = false;
    for (int code = 0; code < kCodes; ++code) {
        if (_config->nExpendResolution[code] == 0)
            continue;
        if (code == extraCopy.iResolution) {
            m_bNeedChangedExtraStreamValue = true;
            ui->comboBoxResolutionExtra->setCurrentIndex(position);
            m_bNeedChangedExtraStreamValue = false;
            streamFormat(kStreamExtra).vfFormat.iResolution = code;
            found = true;
            break;
        }
        ++position;
    }
    // The former resolution is no longer offered: the first entry is taken, and its handler writes
    // it to the record.
    if (!found)
        ui->comboBoxResolutionExtra->setCurrentIndex(0);

    // 12-13: the extra frame rate and the rest of the extra format.
    if (extraCopy.nFPS < extraFps) {
        setComboNumber(ui->comboBoxFPSExtra, extraCopy.nFPS);
        streamFormat(kStreamExtra).vfFormat.nFPS = extraCopy.nFPS;
    } else {
        // The stored rate reaches or passes the highest possible, which is used instead: 25
        // becomes 10 when 10 fit.
        setComboNumber(ui->comboBoxFPSExtra, extraFps);
        streamFormat(kStreamExtra).vfFormat.nFPS = extraFps;
    }
    tagKestrin_VIDEO_FORMAT &extra = streamFormat(kStreamExtra).vfFormat;
    extra.iBitRateControl = extraCopy.iBitRateControl;
    extra.iQuality = extraCopy.iQuality;
    extra.iGOP = extraCopy.iGOP;
    ui->comboBoxStreamCtrlExtra->setCurrentIndex(extraCopy.iBitRateControl);
    setComboNumber(ui->comboBoxQualityExtra, extraCopy.iQuality);
    setComboNumber(ui->comboBoxIFrameInterExtra, extraCopy.iGOP);
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------
void CEncodeMediaConfig::onSaveConfig()
{
    if (!m_slot) {
        CConfigPageBase::onSaveConfig();
        return;
    }
    const int channel = qBound(0, nChannelID, ChannelRecords::kMaxChannels - 1);
    QComboBox *profile = ui->comboBoxStaticEncodeMain;
    // The profile goes out only when the operator chose another one.
    const bool profileChosen = profile->currentIndex() >= 0 && profile->currentIndex() != m_nStaticShown;
    // isHidden() asks for the box's own state, so it is false for an offered list even when the
    // page around it is not on screen.
    if (!profile->isHidden() && profileChosen) {
        tagKestrin_EncodeStaticParam &own = _config->stEncodeStaticParams.EncodeStaticParamAll[channel];
        // Stored from 1 here, matching fillStaticEncode: "main profile" at position 1 of the IPC
        // list is saved as 2, with level 41.
        own.profile = profile->currentIndex() + 1;
        own.level = profile->currentData().toInt();
    }
    if (m_bStatic && profileChosen)
        _config->stEncodeStaticParam.profile = profile->currentIndex();

    const auto writeStream = [this](int stream) {
        const bool main = stream == kStreamMain;
        tagKestrin_MEDIA_FORMAT &f = streamFormat(stream);
        QComboBox *control = main ? ui->comboBoxStreamCtrlMain : ui->comboBoxStreamCtrlExtra;
        QComboBox *rate = main ? ui->comboBoxBitRateMain : ui->comboBoxBitRateExtra;
        QComboBox *iframe = main ? ui->comboBoxIFrameInterMain : ui->comboBoxIFrameInterExtra;
        QComboBox *compression = main ? ui->comboBoxCompressionMain : ui->comboBoxCompressionExtra;
        if (control->currentIndex() >= 0)
            f.vfFormat.iBitRateControl = control->currentIndex();
        bool number = false;
        const int bitRate = rate->currentText().toInt(&number);
        // The list shows an offered rate near the stored one, for example 1024 for 1000. Without
        // an edit the stored 1000 must go back, so the shown rate is taken for edited streams
        // only.
        if (number && m_streamEdited[stream])
            f.vfFormat.nBitRate = bitRate;
        if (iframe->currentIndex() >= 0)
            f.vfFormat.iGOP = iframe->currentIndex() + 1;
        // A flag byte goes back as read unless its box was switched.
        const auto flag = [](bool &field, bool checked) {
            if (flagOf(field) != checked)
                field = checked;
        };
        flag(f.bVideoEnable, (main ? ui->checkBoxVideoMain : ui->checkBoxVideoExtra)->isChecked());
        flag(f.bAudioEnable, (main ? ui->checkBoxAudioMain : ui->checkBoxAudioExtra)->isChecked());
        f.vfFormat.iCompression = comboValue(compression);
    };
    writeStream(kStreamMain);
    writeStream(kStreamExtra);
    // The format just written becomes the old one for the next requestByFrame.
    std::memcpy(static_cast<void *>(stConfigEncodeSimplify), &slot(), sizeof *stConfigEncodeSimplify);

    if (flagOf(_config->bSupportSmartH264V2)) {
        Kestrin_SmartH264V2 &smart = _config->stSmartH264AllV2.Smart264AllV2[channel];
        const QComboBox *lists[2] = {ui->comboBoxSmartH264V2Main, ui->comboBoxSmartH264V2Extra};
        for (int stream = 0; stream < 2; ++stream) {
            if (lists[stream]->currentIndex() < 0)
                continue;
            // The level shown stands for the two fields as read: only a
            // level that says otherwise rewrites them.
            const int level = lists[stream]->currentData().toInt();
            // Level 1 sets SmartH264 and level 2 sets SmartH264Plus, so a changed choice clears
            // the other field. A stored plus of 3 already agrees with level 2 and stays 3.
            bool &plain = smart.Smart264V2[stream].SmartH264;
            int32_t &plus = smart.Smart264PlusV2[stream].SmartH264Plus;
            if (flagOf(plain) != (level == 1))
                plain = level == 1;
            if ((plus != 0) != (level > 1))
                plus = level > 1 ? 1 : 0;
        }
    } else if (flagOf(_config->bSupportSmartH264) && ui->comboBoxSmartH264V2Main->currentIndex() >= 0) {
        bool &smart = _config->stSmartH264ParamAll.SmartH264All[channel].SmartH264;
        if (flagOf(smart) != (ui->comboBoxSmartH264V2Main->currentIndex() != 0))
            smart = ui->comboBoxSmartH264V2Main->currentIndex() != 0;
    }
    if (flagOf(_config->bSupportAudioEncode))
        _config->stAudioFormatType.iFormatEncodeType = comboValue(ui->comboBoxAudioEncodeMode);
    // Comes last, so that the record is complete when the base takes it.
    CConfigPageBase::onSaveConfig();
}

// ---------------------------------------------------------------------------
// Multi-channel encoding
// ---------------------------------------------------------------------------
void CEncodeMediaConfig::on_btnSet_clicked()
{
    // Created on the first click and kept; as a child it is deleted with the page. Its data is
    // copied in anew on each opening.
    if (!m_multiChannelDlg)
        m_multiChannelDlg = new CMultiChannelConfig(this);
    std::memcpy(m_multiChannelDlg->encode(), &_config->stMultiChannelEncode, sizeof _config->stMultiChannelEncode);
    std::memcpy(m_multiChannelDlg->ability(), &_config->stMultiChannelEncodeAbility,
                sizeof _config->stMultiChannelEncodeAbility);
    m_multiChannelDlg->InitResolutoinData(m_nVideoFormat, flagOf(_config->bSupportLowBitrate),
                                          flagOf(_config->bSupportFisheyeBitrate), m_bSHowH265x);
    // Cancel leaves the record alone. Accepting changes it in memory only, to go out with the
    // page's next save, and the ability is not copied back.
    if (m_multiChannelDlg->exec() == QDialog::Accepted)
        std::memcpy(&_config->stMultiChannelEncode, m_multiChannelDlg->encode(), sizeof _config->stMultiChannelEncode);
}
