/*
 * Lets the user edit one video format and its enable flag, and works out a new bit rate after each
 * change of the format. The owner fills the records behind encode() and ability() and calls
 * InitResolutoinData before showing the dialog, because showEvent fills the controls from them.
 * During that filling m_bInit is false, which keeps the combo box slots from writing into the
 * record. Afterwards each slot stores its choice in the record at once, and onUpdateBitRate
 * replaces the stored rate. The enable flag is the exception: only OK stores it.
 */
#include "cmultichannelconfig.h"

#include "ui_cmultichannelconfig.h"

#include "devconfig/system/cconfigpagebase.h"
#include "records/encoding.h"
#include "shell/cstylemanager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QShowEvent>
#include <QToolButton>
#include <cstring>

namespace {

constexpr int kCodes = Kestrin_CAPTURE_SIZE_EXT_V3_NR;
constexpr int kCodeH265 = Kestrin_CAPTURE_COMP_H265;
constexpr int kPalFps = 25;
constexpr int kNtscFps = 30;

// Indexed by compression code: position i names code i, so the order must follow the codes. The
// entries are only marked for translation here; InitResolutoinData translates them when it runs.
const char *const kCompressionNames[Kestrin_CAPTURE_COMP_NR] = {
    QT_TRANSLATE_NOOP("CMultiChannelConfig", "DIVX MPEG4"), QT_TRANSLATE_NOOP("CMultiChannelConfig", "MS MPEG4"),
    QT_TRANSLATE_NOOP("CMultiChannelConfig", "MPEG2"),      QT_TRANSLATE_NOOP("CMultiChannelConfig", "MPEG1"),
    QT_TRANSLATE_NOOP("CMultiChannelConfig", "H.263"),      QT_TRANSLATE_NOOP("CMultiChannelConfig", "MJPG"),
    QT_TRANSLATE_NOOP("CMultiChannelConfig", "FCC MPEG4"),  QT_TRANSLATE_NOOP("CMultiChannelConfig", "H.264"),
    QT_TRANSLATE_NOOP("CMultiChannelConfig", "H.265"),
};

bool validCode(int code)
{
    return code >= 0 && code < kCodes;
}

} // namespace

CMultiChannelConfig::CMultiChannelConfig(QWidget *parent) : CBoxDialog(parent), ui(new Ui::CMultiChannelConfig)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // setupUi connects on_btnOK_clicked and on_btnCancel_clicked by the buttons' object names, so
    // it has to run before those names are replaced by the shared style name below.
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_CMultiChannelConfig"));
    // Named before limitUi sizes (and so styles) them: the style sheet picks
    // a widget's rules when it is first polished.
    ui->btnOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->btnCancel->setObjectName(QStringLiteral("CommonToolButton"));
    limitUi();
    setWindowTitle(tr("Remote Preview"));
    setWindowIcon(QIcon(CStyleManager::styleDir + QStringLiteral("/icons/zorvik.png")));
    m_multiChannelEncodeAbility = new tagKestrin_MultiChannelEncodeAbility{};
    m_multiChannelEncode = new tagKestrin_MultiChannelEncode{};
    ui->comboBoxBitRate->setEnabled(false);
    ui->comboBoxQuality->addItems({tr("Worst"), tr("Worse"), tr("General"), tr("Good"), tr("Better"), tr("Best")});
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CMultiChannelConfig::onCheckEnabledChanged);
    const auto changed = &QComboBox::currentIndexChanged;
    connect(ui->comboBoxCompression, changed, this, &CMultiChannelConfig::onChangeCurrentIndexCompression);
    connect(ui->comboBoxFrameRate, changed, this, &CMultiChannelConfig::onChangeCurrentIndexFrameRate);
    connect(ui->comboBoxQuality, changed, this, &CMultiChannelConfig::onChangeCurrentIndexQuality);
    connect(ui->comboBoxResolution, changed, this, &CMultiChannelConfig::onChangeCurrentIndexResolution);
    BoxDialog::centreOnScreen(this);
}

CMultiChannelConfig::~CMultiChannelConfig()
{
    delete m_multiChannelEncodeAbility;
    delete m_multiChannelEncode;
    delete ui;
}

void CMultiChannelConfig::limitUi()
{
    const auto s = [](int px) { return CConfigPageBase::scaled(px); };
    ui->gridLayout->setContentsMargins(s(40), s(60), s(40), s(20));
    ui->checkBoxEnable->setFixedSize(s(20), s(20));
    for (QComboBox *box : {ui->comboBoxCompression, ui->comboBoxResolution, ui->comboBoxFrameRate,
                           ui->comboBoxQuality, ui->comboBoxBitRate})
        box->setFixedSize(s(100), s(22));
    for (QToolButton *button : {ui->btnOK, ui->btnCancel})
        button->setFixedSize(s(75), s(25));
    adjustSize();
}

// Fills the tables that iniDlg reads, so it must run before the dialog is shown. The two bit rate
// flags are kept for recommendedBitRate, where low bit rate goes before fisheye and both go before
// the choice by codec.
void CMultiChannelConfig::InitResolutoinData(int nVideoFormat, bool bLowBitrate, bool bFisheyeBitrate, bool bH265x)
{
    m_nVideoFormat = nVideoFormat;
    m_bLowBitrate = bLowBitrate;
    m_bFisheyeBitrate = bFisheyeBitrate;
    m_resolution = ChannelRecords::resolutionTable(nVideoFormat);
    for (int i = 0; i < Kestrin_CAPTURE_COMP_NR; ++i)
        m_mapCaptureComp[i] = tr(kCompressionNames[i]);
    // Only the label changes: the item still carries the H.264 code, so the record stores that
    // code and the H.265 rate table is not chosen for it.
    if (bH265x)
        m_mapCaptureComp[Kestrin_CAPTURE_COMP_H264] = tr("H.265X");
}

int CMultiChannelConfig::frameLimit() const
{
    return m_nVideoFormat != 0 ? kNtscFps : kPalFps;
}

// Works on the caller's values in place. With a power of 2000000 and a current frame of 400000
// pixels the rate becomes 2000000 / 400000 = 5, and the top then climbs to the largest frame of at
// most 2000000 pixels. The rate belongs to the current frame, not to the top one found afterwards.
void CMultiChannelConfig::GetMaxResolAndRate(int *pResolution, int *pFps, int nMaxPower, int nVideoFormat) const
{
    if (nMaxPower <= 0 || !validCode(*pResolution))
        return;
    int64_t size = m_resolution[size_t(*pResolution)].dwSize;
    // The current frame does not fit: it stays the top, at the format's rate.
    if (size <= 0 || size > nMaxPower)
        return;
    *pFps = int(qMin<int64_t>(nMaxPower / size, nVideoFormat != 0 ? kNtscFps : kPalFps));
    for (int i = 0; i < kCodes; ++i) {
        const int64_t d = m_resolution[size_t(i)].dwSize;
        if (d <= nMaxPower && d > size) {
            *pResolution = i;
            size = d;
        }
    }
}

// Bit n of uiExImageSize permits code n: a mask of 5 permits codes 0 and 2. The frame must also be
// no larger than the top one. An invalid top lists nothing, and code itself must already be a
// valid index.
bool CMultiChannelConfig::listed(int code, int top) const
{
    return validCode(top) && m_resolution[size_t(code)].dwSize <= m_resolution[size_t(top)].dwSize
        && (m_multiChannelEncodeAbility->uiExImageSize >> code) & 1u;
}

void CMultiChannelConfig::showEvent(QShowEvent *event)
{
    iniDlg();
    CBoxDialog::showEvent(event);
}

void CMultiChannelConfig::iniDlg()
{
    // Clearing and filling the boxes below emits index changes; with the flag down the combo box
    // slots ignore them and the format stays as read.
    m_bInit = false;
    const tagKestrin_VIDEO_FORMAT &f = m_multiChannelEncode->vfFormat;
    ui->checkBoxEnable->setChecked(CConfigPageBase::flagOf(m_multiChannelEncode->bVideoEnable));

    ui->comboBoxCompression->clear();
    for (int i = 0; i < Kestrin_CAPTURE_COMP_NR; ++i)
        if ((m_multiChannelEncodeAbility->Compression >> i) & 1u)
            ui->comboBoxCompression->addItem(m_mapCaptureComp[i], i);
    m_bH265Bitrate = f.iCompression == kCodeH265;
    // A compression the device does not offer shows the first item instead, while the record keeps
    // its own code until the user picks one.
    ui->comboBoxCompression->setCurrentIndex(qMax(0, ui->comboBoxCompression->findData(f.iCompression)));

    int limit = frameLimit();
    int top = f.iResolution;
    GetMaxResolAndRate(&top, &limit, int(m_multiChannelEncodeAbility->uiMaxEncodePower), m_nVideoFormat);

    ui->comboBoxResolution->clear();
    for (int i = 0; i < kCodes; ++i) {
        if (!listed(i, top))
            continue;
        ui->comboBoxResolution->addItem(tr(m_resolution[size_t(i)].text), i);
        if (i == f.iResolution)
            ui->comboBoxResolution->setCurrentIndex(ui->comboBoxResolution->count() - 1);
    }
    CConfigPageBase::setComboNumber(ui->comboBoxQuality, f.iQuality);
    ui->comboBoxFrameRate->clear();
    for (int i = 1; i <= limit; ++i)
        ui->comboBoxFrameRate->addItem(QString::number(i));
    // Item n - 1 holds rate n. A stored rate at or above the limit shows the last item, so 30
    // under a limit of 25 shows 25 while the record still says 30.
    if (f.nFPS < limit)
        CConfigPageBase::setComboNumber(ui->comboBoxFrameRate, f.nFPS);
    else
        ui->comboBoxFrameRate->setCurrentIndex(limit - 1);
    m_bInit = true;
    // Filling shows the rate the stream has: an untouched OK gives it back
    // as read.  The first change of a setting recommends one.
    showBitRate(f.nBitRate);
}

// Scales the table's value v by the frame rate. With iGOP 2 under PAL, 25 frames give (2 * 25 + 9)
// * v / (2 * 25 + 9) = v, and 5 frames give 19 * v / 59, so v = 1180 becomes 380. Without a table
// value the result is 0.
int CMultiChannelConfig::recommendedBitRate() const
{
    const tagKestrin_VIDEO_FORMAT &f = m_multiChannelEncode->vfFormat;
    const KestrinBitRates::Table &table = m_bLowBitrate     ? KestrinBitRates::kLowBitrate
                                          : m_bFisheyeBitrate ? KestrinBitRates::kFisheye
                                          : m_bH265Bitrate    ? KestrinBitRates::kH265
                                                              : KestrinBitRates::kNormal;
    const int64_t v = KestrinBitRates::valueAt(table, f.iResolution, f.iQuality);
    if (v == 0)
        return 0;
    const int64_t divisor = int64_t(f.iGOP) * frameLimit() + 9;
    if (divisor == 0)
        return 0;
    const int64_t rate = (int64_t(f.iGOP) * f.nFPS + 9) * v / divisor;
    return int(qBound(int64_t(INT32_MIN), rate, int64_t(INT32_MAX)));
}

void CMultiChannelConfig::onUpdateBitRate()
{
    const int rate = recommendedBitRate();
    m_multiChannelEncode->vfFormat.nBitRate = rate;
    showBitRate(rate);
}

void CMultiChannelConfig::showBitRate(int rate)
{
    ui->comboBoxBitRate->clear();
    ui->comboBoxBitRate->addItem(QString::number(rate));
    ui->comboBoxBitRate->setCurrentIndex(0);
}

void CMultiChannelConfig::onChangeCurrentIndexCompression(int index)
{
    if (!m_bInit)
        return;
    const unsigned code = ui->comboBoxCompression->itemData(index).toUInt();
    m_bH265Bitrate = code == unsigned(kCodeH265);
    m_multiChannelEncode->vfFormat.iCompression = int(code);
    onUpdateBitRate();
}

void CMultiChannelConfig::onChangeCurrentIndexFrameRate(int index)
{
    if (!m_bInit)
        return;
    m_multiChannelEncode->vfFormat.nFPS = index + 1;
    onUpdateBitRate();
}

void CMultiChannelConfig::onChangeCurrentIndexQuality(int index)
{
    if (!m_bInit)
        return;
    // Quality counts from 1: index 0, Worst, is stored as 1 and index 5, Best, as 6.
    m_multiChannelEncode->vfFormat.iQuality = index + 1;
    onUpdateBitRate();
}

void CMultiChannelConfig::onChangeCurrentIndexResolution(int index)
{
    if (!m_bInit || index < 0)
        return;
    // Each item carries its code: the list as filled, not one worked out
    // again from the resolution chosen meanwhile.
    bool ok = false;
    const int code = ui->comboBoxResolution->itemData(index).toInt(&ok);
    if (!ok || !validCode(code))
        return;
    m_multiChannelEncode->vfFormat.iResolution = code;
    onUpdateBitRate();
}

void CMultiChannelConfig::onCheckEnabledChanged(int nState)
{
    const bool on = nState == Qt::Checked;
    // Only direct children are visited, and layouts drop out at the cast. The check box must stay
    // usable to switch the rest back on, and the buttons to leave the dialog; the bit rate box
    // stays disabled in both states.
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w == ui->checkBoxEnable || w == ui->comboBoxBitRate || w == ui->btnOK || w == ui->btnCancel)
            continue;
        w->setEnabled(on);
    }
}

void CMultiChannelConfig::on_btnOK_clicked()
{
    // A flag byte other than 0 and 1 goes back as read unless switched.
    if (CConfigPageBase::flagOf(m_multiChannelEncode->bVideoEnable) != ui->checkBoxEnable->isChecked())
        m_multiChannelEncode->bVideoEnable = ui->checkBoxEnable->isChecked();
    accept();
}

void CMultiChannelConfig::on_btnCancel_clicked()
{
    // The record already holds the format changes made so far; the rejected result tells the owner
    // not to take them.
    reject();
}
