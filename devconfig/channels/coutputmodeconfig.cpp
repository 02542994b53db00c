/*
 * Shows and edits what is laid over a channel's picture: name, time, text lines and covered
 * regions, plus device-wide settings for the entry ALL. After a reply onUpdateConfig derives the
 * kind of channel from _config, shows the fitting controls, fills them and places draggable boxes
 * over the picture. The positions as placed are kept in m_placed and m_maskPlaced, and saving
 * converts back only what moved. Visibility carries meaning: a channel setting whose control is
 * hidden is neither filled nor saved, and a hidden mask is one switched off. onSaveConfig also
 * renders the texts into dot pictures and calls the base class last.
 */
#include "coutputmodeconfig.h"
#include "core/debuglog.h"

#include "cchannelnameset.h"
#include "cosdinfodlg.h"
#include "cosdinfowidget.h"
#include "overlaygeometry.h"
#include "titledotmatrix.h"
#include "ui_coutputmodeconfig.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devconfig/system/widgets/coverplayosdwidget.h"
#include "devconfig/system/widgets/cregionalcoveragewidget.h"
#include "devconfig/system/widgets/keptvalue.h"
#include "records/overlay.h"
#include "shell/fancymessagebox.h"

#include <QDebug>
#include <cstddef>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

namespace {

// writeAlways below works with byte offsets into this record, so a change of the record's size
// must stop the build here.
static_assert(sizeof(tagKestrin_OUTPUT_MODE_CONFIG_INFO) == 1413520);

// Counted in bytes of the 8-bit code page, not in characters: 21 two-byte characters fill it.
constexpr int kMaxNameBytes = 42;
constexpr int kTitleRows = 24;
constexpr int kTitlePixelsPerByte = 8;
constexpr int kAlphaMin = 128;
constexpr int kAlphaMax = 255;
// The boxes are numbered 0 for the name, 1 for the time and 2 for the text lines; m_placed uses
// the same numbers.
constexpr int kTextLineBox = 2;

int guiScaled(int px)
{
    return int(px * CMainIni::GetGuiScale());
}

QByteArray local8(const QString &text)
{
    return LocalText::toLocal8(text);
}

} // namespace

COutputModeConfig::COutputModeConfig(QWidget *parent)
    : CConfigPageBase(parent), m_pWidget(new QWidget(this)), ui(new Ui::CEncodeOverlayConfig)
{
    init(kType, &_config);
    // The title and text lines are rendered into dot pictures on every
    // save: the device overlays the client's rendering.
    using Record = tagKestrin_OUTPUT_MODE_CONFIG_INFO;
    writeAlways(int(offsetof(Record, stOutPutConfig.stTitleDot)), int(sizeof(_config->stOutPutConfig.stTitleDot)));
    writeAlways(int(offsetof(Record, stOutPutConfig.stOsdDot)), int(sizeof(_config->stOutPutConfig.stOsdDot)));
    ui->setupUi(m_pWidget);
    setObjectName(QStringLiteral("DeviceConfigWidget_COutputModeConfig"));
    setMouseTracking(true);
    for (QToolButton *b : {ui->toolButtonChannelNameSetting, ui->toolButtonAddReginMask, ui->btnSetOsd})
        b->setObjectName(QStringLiteral("CommonToolButton"));

    _btnApply = new QToolButton(this);
    _btnApply->setText(tr("Apply"));
    _btnOK = new QToolButton(this);
    _btnOK->setText(tr("OK"));
    _btnCancel = new QToolButton(this);
    _btnCancel->setText(tr("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(_btnApply);
    buttons->addWidget(_btnOK);
    buttons->addWidget(_btnCancel);
    buttons->setContentsMargins(0, 0, scaled(30), 0);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, scaled(10));
    page->addWidget(m_pWidget);
    page->addLayout(buttons);
    page->addStretch(1);
    limitUi();
    applyStyleNames({_btnApply, _btnOK, _btnCancel});
    connectButtons(_btnOK, _btnApply, _btnCancel);

    // The transparency controls are out of sight but still in use: the slider carries the value
    // that onSaveConfig compares.
    ui->label_4->hide();
    ui->horizontalSliderTransparency->hide();
    ui->label_5->hide();

    connect(ui->toolButtonAddReginMask, &QToolButton::clicked, this, &COutputModeConfig::onAddReginMask);
    connect(ui->checkBoxReginMaskOverLay, &QCheckBox::stateChanged, this, &COutputModeConfig::onReginMaskStateChanged);
    connect(ui->checkBoxEnableChannel, &QCheckBox::stateChanged, this, &COutputModeConfig::onChannelStateChanegd);
    connect(ui->checkBoxOsd, &QCheckBox::stateChanged, this, &COutputModeConfig::onOsdStateChanged);
    connect(ui->checkBoxEnableTime, &QCheckBox::stateChanged, this, &COutputModeConfig::onTimeStateChanged);
    connect(ui->lineEditChannelName, &QLineEdit::textChanged, this, &COutputModeConfig::onChannelNameChanged);
    connect(ui->toolButtonChannelNameSetting, &QToolButton::clicked, this, &COutputModeConfig::onChannelNameSetting);
    connect(ui->btnSetOsd, &QToolButton::clicked, this, &COutputModeConfig::onOsdInfoSetting);
    connect(ui->comboBoxCho, &QComboBox::currentIndexChanged, this, &COutputModeConfig::onChannelNoChanged);
    if (auto *window = qobject_cast<CDeviceConfigWidget *>(parent))
        connect(window, &CDeviceConfigWidget::deviceChanged, this, &COutputModeConfig::onDeviceChanged);
}

COutputModeConfig::~COutputModeConfig()
{
    delete ui;
}

void COutputModeConfig::limitUi()
{
    ui->horizontalLayout->setContentsMargins(scaled(20), scaled(30), scaled(20), scaled(10));
    ui->horizontalLayout->setSpacing(scaled(10));
    ui->gridLayout->setSpacing(scaled(10));
    // This fixed size is the picture area: getVideoArea returns it, and box positions are
    // converted against it.
    ui->Video->setFixedSize(scaled(550), scaled(500));
    ui->label->setFixedSize(scaled(100), scaled(22));
    ui->lineEditChannelName->setFixedSize(scaled(120), scaled(22));
    ui->toolButtonChannelNameSetting->setFixedSize(scaled(75), scaled(25));
    ui->btnSetOsd->setFixedSize(scaled(75), scaled(25));
    ui->toolButtonAddReginMask->setFixedSize(scaled(25), scaled(25));
    ui->comboBoxResolution->setFixedSize(scaled(140), scaled(22));
    for (QCheckBox *box : {ui->checkBoxEnableChannel, ui->checkBoxEnableTime, ui->checkBoxRecordStatus,
                           ui->checkBoxAlarmStatus, ui->checkBoxAntiShake})
        box->setFixedHeight(scaled(22));
    for (QToolButton *b : {_btnApply, _btnOK, _btnCancel})
        b->setFixedSize(scaled(75), scaled(25));
}

// In the page's own coordinates, because the boxes and masks are children of the page and not of
// the picture label.
QRect COutputModeConfig::getVideoArea() const
{
    return QRect(ui->Video->mapTo(this, QPoint(0, 0)), ui->Video->size());
}

// The current channel's entry, or null for ALL (-1) and for channels past the record's slots.
// Callers use a non-null result as proof that m_nChannelID may index the record's per-channel
// arrays.
tagKestrin_CONFIG_VIDEOWIDGET *COutputModeConfig::slot() const
{
    if (m_nChannelID < 0 || m_nChannelID >= kKestrinOverlayChannels)
        return nullptr;
    return &_config->stOutPutConfig.stVideoWidgetCfgs.vVideoWidegetConfigAll[m_nChannelID];
}

// The digital channels get only the slots the analog ones leave: with 64 slots, 60 analog and 16
// digital channels count as 60 + 4 = 64. A negative count is taken as 0.
int COutputModeConfig::channelCount() const
{
    const int analog = qBound(0, _config->stOutPutConfig.nAnologChannelNum, kKestrinOverlayChannels);
    const int digital = qBound(0, _config->stOutPutConfig.nDigitalChnnelNum, kKestrinOverlayChannels - analog);
    return analog + digital;
}

// --- taking a reply ------------------------------------------------------------------

void COutputModeConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    // Controls are enabled only for a non-zero result; the steps below still run after a failed
    // one, with what the buffer holds.
    onEnableAllControl(nResult != 0);
    m_lDevID = lDeviceID;
    m_nChannelID = nChannel;
    // Hidden up front because applyVisibility returns early for a channel beyond the device's and
    // would leave the row of the last reply in place.
    ui->label_2->hide();
    ui->toolButtonChannelNameSetting->hide();
    ui->label_4->hide();
    ui->horizontalSliderTransparency->hide();
    ui->label_5->hide();

    fillChannelList(lDeviceID, nChannel, nResult != 0);
    // Has to come before the filling: the steps below ask isHidden to learn which settings this
    // channel has. isHidden tests the control's own flag, so the answer also holds while the page
    // itself is not on screen.
    applyVisibility(kindOf(nChannel));
    showResolution(nChannel);

    const tagKestrin_OutPutConfig &c = _config->stOutPutConfig;
    tagKestrin_CONFIG_VIDEOWIDGET *w = slot();
    if (w && !ui->lineEditChannelName->isHidden())
        showName(LocalText::readField(c.stChannelNameCfgs.channelTitle[m_nChannelID]));
    // Taken from the field, not the record: if showName refused the name, the field keeps its
    // earlier text and saving still sees no edit.
    m_shownName = ui->lineEditChannelName->text();
    fillBlocked({ui->checkBoxEnableChannel, ui->checkBoxEnableTime, ui->checkBoxOsd, ui->checkBoxReginMaskOverLay,
                 ui->checkBoxRecordStatus, ui->checkBoxAlarmStatus, ui->checkBoxAntiShake,
                 ui->horizontalSliderTransparency},
                [&] {
                    if (w && !ui->checkBoxEnableChannel->isHidden())
                        KeptValue::setFlag(ui->checkBoxEnableChannel, w->ChannelTitle.bEncodeBlend);
                    if (w && !ui->checkBoxOsd->isHidden())
                        KeptValue::setFlag(ui->checkBoxOsd,
                                           c.stOSDInfoCfgs.vOSDInfoAll[m_nChannelID].OSDInfoWidget.bEncodeBlend);
                    if (w && !ui->checkBoxEnableTime->isHidden())
                        KeptValue::setFlag(ui->checkBoxEnableTime, w->TimeTitle.bEncodeBlend);
                    // The raw value is kept beside the bounded one: a stored 100 puts the slider
                    // at 128, onSaveConfig bounds 100 to 128 again, finds no difference and leaves
                    // the 100 in the record.
                    m_readAlpha = c.stGuiSetCfg.iWindowAlpha;
                    ui->horizontalSliderTransparency->setValue(qBound(kAlphaMin, m_readAlpha, kAlphaMax));
                    ui->label_5->setText(QString::number(ui->horizontalSliderTransparency->value()));
                    // Flag bytes other than 0 and 1 go back as read until
                    // their boxes are switched.
                    KeptValue::setFlag(ui->checkBoxRecordStatus, c.stGuiSetCfg.bRecordStatus);
                    KeptValue::setFlag(ui->checkBoxAlarmStatus, c.stGuiSetCfg.bAlarmStatus);
                    KeptValue::setFlag(ui->checkBoxAntiShake, c.stGuiSetCfg.bDeflick);
                });
    // The boxes are placed after the check boxes are filled, since onShowTimeChannel takes each
    // box's visibility from its check mark. A box left from an earlier channel is hidden when this
    // one has no such setting.
    if (w && !ui->checkBoxEnableChannel->isHidden())
        onShowTimeChannel(0);
    else if (_channelWidget)
        _channelWidget->hide();
    if (w && !ui->checkBoxOsd->isHidden())
        onShowTimeChannel(kTextLineBox);
    else if (_osdInfoWidget)
        _osdInfoWidget->hide();
    if (w && !ui->checkBoxEnableTime->isHidden())
        onShowTimeChannel(1);
    else if (_timeWidget)
        _timeWidget->hide();

    if (w && !ui->toolButtonAddReginMask->isHidden()) {
        // The check mark is derived: one mask switched on is enough.
        bool any = false;
        for (int i = 0; i < kMasks; ++i)
            any = any || flagOf(w->dstCovers[i].bEncodeBlend);
        {
            // Blocked so that filling the mark does not run onReginMaskStateChanged, which treats
            // a cleared mark as the user switching the masks off.
            const QSignalBlocker blocker(ui->checkBoxReginMaskOverLay);
            ui->checkBoxReginMaskOverLay->setChecked(any);
        }
        ui->toolButtonAddReginMask->setEnabled(any && nResult != 0);
        onShowRegionMask();
    } else {
        for (CRegionalCoverageWidget *m : _regionalCoverageWidget)
            if (m)
                m->hide();
    }
    // Runs on each accepted reply; the unique connection keeps one change from being handled
    // several times.
    connect(ui->horizontalSliderTransparency, &QSlider::valueChanged, this, &COutputModeConfig::onSliderValueChanged,
            Qt::UniqueConnection);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void COutputModeConfig::fillChannelList(long device, int channel, bool good)
{
    QComboBox *list = ui->comboBoxCho;
    // Selecting the channel in code must not look like a choice by the user, which would request
    // the channel again.
    const QSignalBlocker blocker(list);
    if (good) {
        const int n = channelCount();
        // After a good reply the list is rebuilt only for another device or count. Items show
        // numbers from 1 but carry channels from 0, and ALL carries -1.
        if (device != m_lChannelListDevID || n != m_nListedChannels) {
            list->clear();
            for (int i = 0; i < n; ++i)
                list->addItem(QString::number(i + 1), i);
            list->addItem(tr("ALL"), -1);
            m_lChannelListDevID = device;
            m_nListedChannels = n;
        }
    } else if (device != m_lChannelListDevID) {
        // The buffer holds no count of this device: list nothing until a
        // good reply.
        list->clear();
        m_lChannelListDevID = -1;
        m_nListedChannels = -1;
    }
    const int at = list->findData(channel);
    if (at >= 0)
        list->setCurrentIndex(at);
}

COutputModeConfig::Kind COutputModeConfig::kindOf(int channel) const
{
    // "ALL" is the whole device on a camera too: no slot -1 is shown or saved.
    if (channel < 0)
        return Kind::All;
    if (channel >= kKestrinOverlayChannels)
        return Kind::Beyond;
    const tagKestrin_OutPutConfig &c = _config->stOutPutConfig;
    // On a camera each channel within the slots is of the camera kind. Otherwise the analog
    // channels come first: with 4 analog and 2 digital ones, 0 to 3 are analog, 4 and 5 digital,
    // and 6 is beyond.
    if (flagOf(c.bIsIPC))
        return Kind::Camera;
    const int analog = qBound(0, c.nAnologChannelNum, kKestrinOverlayChannels);
    if (channel < analog)
        return Kind::Analog;
    if (channel < channelCount())
        return Kind::Digital;
    return Kind::Beyond;
}

// Turns the kind into visible controls: a digital channel gets only its name, an analog one adds
// the overlays, a camera adds overlays and status boxes, and ALL has the status boxes and the
// channel name button. The text line controls also need bSupportOSD.
void COutputModeConfig::applyVisibility(Kind kind)
{
    if (kind == Kind::Beyond)
        return; // the names row is hidden already
    const bool osd = flagOf(_config->stOutPutConfig.bSupportOSD);
    const bool name = kind != Kind::All;
    const bool display = kind == Kind::Camera || kind == Kind::Analog;
    const bool status = kind == Kind::Camera || kind == Kind::All;
    ui->label->setVisible(name);
    ui->lineEditChannelName->setVisible(name);
    for (QWidget *w : {static_cast<QWidget *>(ui->checkBoxEnableChannel), static_cast<QWidget *>(ui->checkBoxEnableTime),
                       static_cast<QWidget *>(ui->checkBoxReginMaskOverLay),
                       static_cast<QWidget *>(ui->toolButtonAddReginMask)})
        w->setVisible(display);
    ui->checkBoxOsd->setVisible(display && osd);
    ui->btnSetOsd->setVisible(display && osd);
    for (QCheckBox *box : {ui->checkBoxRecordStatus, ui->checkBoxAlarmStatus, ui->checkBoxAntiShake})
        box->setVisible(status);
    ui->label_2->setVisible(kind == Kind::All);
    ui->toolButtonChannelNameSetting->setVisible(kind == Kind::All);
}

void COutputModeConfig::showResolution(int channel)
{
    const tagKestrin_OutPutConfig &c = _config->stOutPutConfig;
    // The count comes from the record, so it is bounded to the list before use. The choice belongs
    // to the whole device and appears only for ALL.
    const int n = qBound(0, c.stVGAResilutionAbility.vVGANum, kKestrinVgaEntries);
    if (n == 0 || channel != -1) {
        ui->label_3->hide();
        ui->comboBoxResolution->hide();
        return;
    }
    QComboBox *box = ui->comboBoxResolution;
    const QSignalBlocker blocker(box);
    box->clear();
    const QString current = QStringLiteral("%1*%2").arg(c.stVGAresolution.nWidth).arg(c.stVGAresolution.nHeight);
    int chosen = -1;
    for (int i = 0; i < n; ++i) {
        const QString text = LocalText::readField(c.stVGAResilutionAbility.vVGAList[i]);
        box->addItem(text);
        // An entry matches when the current size, such as 1024*768, begins with its text; a later
        // match replaces an earlier one. Without a match the index stays -1 and nothing is
        // selected.
        if (current.startsWith(text))
            chosen = i;
    }
    box->setCurrentIndex(chosen);
    ui->label_3->show();
    box->show();
}

// --- the channel name --------------------------------------------------------------------

bool COutputModeConfig::takeName(const QString &text, bool notify)
{
    // Backslash and double quote are refused, with a message if asked for; a name that is too long
    // is refused silently. The length is measured after conversion to 8-bit text.
    if (text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char('"'))) {
        if (notify)
            FancyMessageBox::showMessage(tr("Unsupport character"));
        return false;
    }
    return local8(text).size() <= kMaxNameBytes;
}

void COutputModeConfig::showName(const QString &name)
{
    // The rules apply to the whole name the device sent, before the field's
    // length limit could shorten it.
    if (!takeName(name, true))
        return;
    ui->lineEditChannelName->setText(name);
    strChannelName = name;
}

void COutputModeConfig::onChannelNameChanged(const QString &text)
{
    if (!takeName(text, true)) {
        // Puts back the last accepted name; blocked so that this does not enter the slot again.
        const QSignalBlocker blocker(ui->lineEditChannelName);
        ui->lineEditChannelName->setText(strChannelName);
        return;
    }
    if (text == strChannelName)
        return;
    strChannelName = text;
    if (_channelWidget) {
        _channelWidget->setLabelText(text);
        resizeTitleBox(_channelWidget, text);
        const QRect a = getVideoArea();
        _channelWidget->setPicRect(a.x(), a.y(), a.width(), a.height(), text);
    }
}

// --- boxes and masks -----------------------------------------------------------------------

COverplayOSDWidget *COutputModeConfig::titleBox(int type)
{
    // A reference to the member itself, so the box made on first use is stored there and found the
    // next time. It starts hidden; the caller decides when it shows.
    COverplayOSDWidget *&box = type == 0 ? _channelWidget : _timeWidget;
    if (!box) {
        box = new COverplayOSDWidget(this, type);
        box->hide();
    }
    return box;
}

COsdInfoWidget *COutputModeConfig::textLineBox()
{
    if (!_osdInfoWidget) {
        _osdInfoWidget = new COsdInfoWidget(this);
        _osdInfoWidget->hide();
    }
    return _osdInfoWidget;
}

CRegionalCoverageWidget *COutputModeConfig::maskAt(int i)
{
    if (!_regionalCoverageWidget[i]) {
        const QRect a = getVideoArea();
        _regionalCoverageWidget[i] = new CRegionalCoverageWidget(a.x(), a.y(), a.width(), a.height(), this, true);
        _regionalCoverageWidget[i]->hide();
    }
    return _regionalCoverageWidget[i];
}

void COutputModeConfig::resizeTitleBox(COverplayOSDWidget *box, const QString &text)
{
    const int advance = QFontMetrics(box->label()->font()).horizontalAdvance(text);
    // The next multiple of 8 above the text's width: 50 gives 56, and 48 also gives 56, so the box
    // is always a little wider than its text.
    box->resize(advance / 8 * 8 + 8, guiScaled(kTitleRows));
}

// Places one of the three boxes from the record and then shows or hides it by its check mark.
// Replies call it, and so do the state slots when a box does not exist yet. It does nothing
// without a slot or for an unknown type.
void COutputModeConfig::onShowTimeChannel(int type)
{
    tagKestrin_CONFIG_VIDEOWIDGET *w = slot();
    if (!w || type < 0 || type > kTextLineBox)
        return;
    const QRect a = getVideoArea();
    const tagKestrin_OutPutConfig &c = _config->stOutPutConfig;
    if (type == kTextLineBox) {
        const Kestrin_OSDInfoConfig &info = c.stOSDInfoCfgs.vOSDInfoAll[m_nChannelID];
        COsdInfoWidget *box = textLineBox();
        // Called once here to load the record, because lines() reads the box's own copy, and again
        // below, because the drag limits depend on the final size.
        box->setPicRect(a.x(), a.y(), a.width(), a.height(), kOsdLines, &info);
        // Two widths: the byte count times 8 pixels goes into the position, the font's advance
        // into the box size.
        int widestBytes = 0;
        int widest = 0;
        const QFontMetrics metrics(box->label()->font());
        for (const QString &line : box->lines()) {
            widestBytes = qMax(widestBytes, int(local8(line).size()));
            widest = qMax(widest, metrics.horizontalAdvance(line));
        }
        const int height = guiScaled(kTitleRows * kOsdLines);
        const QPoint at = a.topLeft()
            + OverlayGeometry::titleOffset(a.size(), info.OSDInfoWidget.rcRelativePos.left,
                                           info.OSDInfoWidget.rcRelativePos.top, kTitlePixelsPerByte * widestBytes,
                                           height);
        box->move(at);
        box->resize(widest / 8 * 8 + 8, height);
        box->setPicRect(a.x(), a.y(), a.width(), a.height(), kOsdLines, &info);
        box->raise();
        box->setVisible(ui->checkBoxOsd->isChecked());
        // saveTitlePosition compares against this point to see whether the user moved the box.
        m_placed[kTextLineBox] = at;
        return;
    }
    const tagKestrin_VIDEO_WIDGET &title = type == 0 ? w->ChannelTitle : w->TimeTitle;
    const QString text = type == 0 ? LocalText::readField(w->ChannelName.strName)
                                   : OverlayGeometry::timeText(_config->stGeneralConfig.stConfigNormal.sysTime,
                                                               _config->stGeneralConfig.stConfigNormal.iDateFormat,
                                                               _config->stGeneralConfig.stConfigNormal.iDateSeparator,
                                                               _config->stGeneralConfig.stConfigNormal.iTimeFormat);
    COverplayOSDWidget *box = titleBox(type);
    placeTitleBox(box, text, title.rcRelativePos.left, title.rcRelativePos.top);
    m_placed[type] = box->pos();
    box->setVisible((type == 0 ? ui->checkBoxEnableChannel : ui->checkBoxEnableTime)->isChecked());
}

void COutputModeConfig::placeTitleBox(COverplayOSDWidget *box, const QString &text, int left, int top)
{
    const QRect a = getVideoArea();
    // Eight pixels a byte: a name of 9 bytes counts as 72, whatever the font on screen.
    const int width = kTitlePixelsPerByte * int(local8(text).size());
    const QPoint at = a.topLeft() + OverlayGeometry::titleOffset(a.size(), left, top, width, guiScaled(kTitleRows));
    box->move(at);
    box->setLabelText(text);
    resizeTitleBox(box, text);
    box->setPicRect(a.x(), a.y(), a.width(), a.height(), text);
    box->raise();
}

void COutputModeConfig::onShowRegionMask()
{
    tagKestrin_CONFIG_VIDEOWIDGET *w = slot();
    if (!w)
        return;
    const QRect a = getVideoArea();
    for (int i = 0; i < kMasks; ++i) {
        CRegionalCoverageWidget *m = maskAt(i);
        const tagKestrin_VIDEO_WIDGET &cover = w->dstCovers[i];
        if (flagOf(cover.bEncodeBlend)) {
            m->setArea(OverlayGeometry::maskGeometry(a, cover.rcRelativePos));
            m_maskPlaced[i] = m->geometry();
            m->show();
            m->raise();
        } else {
            // An empty rectangle differs from the geometry of a mask the user adds later, so that
            // mask's edges get saved.
            m_maskPlaced[i] = QRect();
            m->hide();
        }
    }
}

void COutputModeConfig::onAddReginMask()
{
    for (int i = 0; i < kMasks; ++i) {
        CRegionalCoverageWidget *m = maskAt(i);
        // The first hidden mask is brought up again, with the geometry it last had; when all are
        // in view the button does nothing.
        if (m->isHidden()) {
            m->show();
            m->raise();
            return;
        }
    }
}

void COutputModeConfig::onChannelStateChanegd(int state)
{
    // The box may not exist yet. Without a slot onShowTimeChannel makes none, hence the second
    // test.
    if (!_channelWidget)
        onShowTimeChannel(0);
    if (_channelWidget)
        _channelWidget->setVisible(state == Qt::Checked);
}

void COutputModeConfig::onTimeStateChanged(int state)
{
    if (!_timeWidget)
        onShowTimeChannel(1);
    if (_timeWidget)
        _timeWidget->setVisible(state == Qt::Checked);
}

void COutputModeConfig::onOsdStateChanged(int state)
{
    if (!_osdInfoWidget)
        onShowTimeChannel(kTextLineBox);
    if (_osdInfoWidget)
        _osdInfoWidget->setVisible(state == Qt::Checked);
}

void COutputModeConfig::onReginMaskStateChanged(int state)
{
    const bool on = state == Qt::Checked;
    // Switching on only frees the add button; the masks come back one at a time through
    // onAddReginMask. Switching off hides them all, and onSaveRegionMask then stores them as off.
    ui->toolButtonAddReginMask->setEnabled(on);
    if (on)
        return;
    for (CRegionalCoverageWidget *m : _regionalCoverageWidget)
        if (m)
            m->hide();
}

void COutputModeConfig::onSliderValueChanged(int value)
{
    ui->label_5->setText(QString::number(value));
}

// --- channels, device and picture ------------------------------------------------------------

void COutputModeConfig::onChannelNoChanged(int nIndex)
{
    // Ignores an emptied list, a list that belongs to no device yet, and changes made while the
    // page is not visible. For ALL the request carries channel -1.
    if (nIndex < 0 || m_lChannelListDevID <= 0 || !isVisible())
        return;
    emit updateConfigByChannelChanged(m_lChannelListDevID, ui->comboBoxCho->itemData(nIndex).toInt());
}

void COutputModeConfig::onDeviceChanged(long lDeviceID, int nChannel)
{
    m_lDevID = lDeviceID;
    // A negative channel becomes 0 here, so this path does not select ALL.
    m_nChannelID = qMax(0, nChannel);
    Kestrin_DeviceInfo device;
    if (CGlobalLogic::Instance()->getDeviceInfo(lDeviceID, &device) <= 0)
        return;
    const bool analog = device.analogChanNum > 0;
    ui->checkBoxReginMaskOverLay->setVisible(analog);
    ui->toolButtonAddReginMask->setVisible(analog);
}

void COutputModeConfig::onUpdateCapturePic(QString path)
{
    m_lastCapture = path;
    const QPixmap picture(path);
    if (picture.isNull()) {
        ui->Video->setPixmap(QPixmap());
        return;
    }
    // Stretched without keeping its ratio, so the picture fills the whole area against which both
    // axes of a position are converted.
    ui->Video->setPixmap(picture.scaled(ui->Video->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void COutputModeConfig::mouseMoveEvent(QMouseEvent *event)
{
    CConfigPageBase::mouseMoveEvent(event);
}

void COutputModeConfig::showEvent(QShowEvent *event)
{
    emit capture();
    CConfigPageBase::showEvent(event);
}

void COutputModeConfig::hideEvent(QHideEvent *event)
{
    ui->Video->setPixmap(QPixmap());
    CConfigPageBase::hideEvent(event);
}

void COutputModeConfig::onCancel()
{
    emit returnToMainPanel();
}

// --- dialogs -----------------------------------------------------------------------------------

void COutputModeConfig::onOsdInfoSetting()
{
    if (!slot())
        return;
    COsdInfoDlg dialog(this);
    // The dialog reads the record held in memory, and after OK its edited lines go back there, to
    // be part of the next save. The box is then drawn again from the record.
    dialog.initData(kOsdLines, int(m_nChannelID), &_config->stOutPutConfig.stOSDInfoCfgs);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.getOsdInfo(&_config->stOutPutConfig.stOSDInfoCfgs);
    onShowTimeChannel(kTextLineBox);
}

void COutputModeConfig::onChannelNameSetting()
{
    const tagKestrin_OutPutConfig &c = _config->stOutPutConfig;
    const int all = channelCount();
    const int analog = qBound(0, c.nAnologChannelNum, kKestrinOverlayChannels);
    auto *dialog = new CChannelNameSet(nullptr);
    dialog->setDataInfo(&c.stChannelNameCfgs, all, analog, all - analog);
    dialog->resize(guiScaled(550), all / 2 * 35 + guiScaled(100));
    if (dialog->exec() == QDialog::Accepted)
        dialog->getDataInfo(&_config->stOutPutConfig.stChannelNameCfgs);
    delete dialog;
}

// --- saving --------------------------------------------------------------------------------------

void COutputModeConfig::saveTitlePosition(QWidget *box, QPoint placed, int &left, int &top) const
{
    // A box the user left where the reply put it keeps the device's values.
    if (!box || box->pos() == placed)
        return;
    // The offset inside the picture, converted for each axis by that axis's own length. left and
    // top are references into the record, so they are written directly.
    const QRect a = getVideoArea();
    left = OverlayGeometry::toSpace(box->x() - a.x(), a.width());
    top = OverlayGeometry::toSpace(box->y() - a.y(), a.height());
}

// Called only for a box whose check mark is set, so a box switched off keeps its stored position.
void COutputModeConfig::onSaveTimeChannel(int type)
{
    tagKestrin_CONFIG_VIDEOWIDGET *w = slot();
    if (!w)
        return;
    if (type == 0)
        saveTitlePosition(_channelWidget, m_placed[0], w->ChannelTitle.rcRelativePos.left,
                          w->ChannelTitle.rcRelativePos.top);
    else if (type == 1)
        saveTitlePosition(_timeWidget, m_placed[1], w->TimeTitle.rcRelativePos.left, w->TimeTitle.rcRelativePos.top);
    else if (type == kTextLineBox) {
        tagKestrin_Rect &pos = _config->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[m_nChannelID].OSDInfoWidget.rcRelativePos;
        saveTitlePosition(_osdInfoWidget, m_placed[kTextLineBox], pos.left, pos.top);
    }
}

void COutputModeConfig::onSaveRegionMask()
{
    tagKestrin_CONFIG_VIDEOWIDGET *w = slot();
    if (!w)
        return;
    const QRect a = getVideoArea();
    for (int i = 0; i < kMasks; ++i) {
        CRegionalCoverageWidget *m = _regionalCoverageWidget[i];
        if (!m)
            continue;
        tagKestrin_VIDEO_WIDGET &cover = w->dstCovers[i];
        // A mask never made is skipped above. A hidden one is stored as off but keeps its edges,
        // and only a moved or resized one gets new edges.
        if (m->isHidden()) {
            cover.bEncodeBlend = false;
            continue;
        }
        cover.bEncodeBlend = true;
        if (m->geometry() != m_maskPlaced[i])
            OverlayGeometry::maskEdges(a, m->geometry(), cover.rcRelativePos);
    }
    // Also reaches entries without a widget, which the loop above skipped.
    if (!ui->checkBoxReginMaskOverLay->isChecked())
        for (int i = 0; i < kMasks; ++i)
            w->dstCovers[i].bEncodeBlend = false;
}

void COutputModeConfig::onSaveBuf()
{
    // The picture is rendered from the name box's text; before such a box exists the picture in
    // the record stays as it is.
    if (!_channelWidget)
        return;
    TitleDotMatrix::store(TitleDotMatrix::render({_channelWidget->getName()}), _config->stOutPutConfig.stTitleDot);
}

// Renders from the record, not the box, so lines changed in the dialog are included. All kOsdLines
// lines are passed, empty ones too, so the list has the same length at each save.
void COutputModeConfig::onSaveOsdBuf()
{
    if (!slot())
        return;
    const Kestrin_OSDInfoConfig &info = _config->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[m_nChannelID];
    QStringList lines;
    for (int i = 0; i < kOsdLines; ++i)
        lines << LocalText::readField(info.ppInfo[i]);
    TitleDotMatrix::store(TitleDotMatrix::render(lines), _config->stOutPutConfig.stOsdDot);
}

// Moves the controls into the record and calls the base class last, when the record is complete.
// Each channel part is skipped without a slot or with its control hidden, so ALL changes only the
// device-wide settings.
void COutputModeConfig::onSaveConfig()
{
    tagKestrin_OutPutConfig &c = _config->stOutPutConfig;
    tagKestrin_CONFIG_VIDEOWIDGET *w = slot();
    if (w && !ui->lineEditChannelName->isHidden()) {
        onSaveBuf();
        // A name the user did not edit keeps its slot's bytes.
        const QString name = ui->lineEditChannelName->text();
        if (name != m_shownName)
            LocalText::writeField(c.stChannelNameCfgs.channelTitle[m_nChannelID], name);
    }
    if (w && !ui->checkBoxEnableChannel->isHidden()) {
        KeptValue::storeFlag(ui->checkBoxEnableChannel, w->ChannelTitle.bEncodeBlend);
        if (ui->checkBoxEnableChannel->isChecked())
            onSaveTimeChannel(0);
    }
    if (w && !ui->checkBoxEnableTime->isHidden()) {
        KeptValue::storeFlag(ui->checkBoxEnableTime, w->TimeTitle.bEncodeBlend);
        if (ui->checkBoxEnableTime->isChecked())
            onSaveTimeChannel(1);
    }
    if (w && !ui->checkBoxOsd->isHidden()) {
        c.nOsdNum = kOsdLines;
        tagKestrin_VIDEO_WIDGET &box = c.stOSDInfoCfgs.vOSDInfoAll[m_nChannelID].OSDInfoWidget;
        box.bEncodeBlend = ui->checkBoxOsd->isChecked();
        box.bPreviewBlend = ui->checkBoxOsd->isChecked();
        if (ui->checkBoxOsd->isChecked())
            onSaveTimeChannel(kTextLineBox);
        onSaveOsdBuf();
    }
    // The transparency row is never shown: the value goes back as read
    // unless it moved.
    if (ui->horizontalSliderTransparency->value() != qBound(kAlphaMin, m_readAlpha, kAlphaMax))
        c.stGuiSetCfg.iWindowAlpha = ui->horizontalSliderTransparency->value();
    KeptValue::storeFlag(ui->checkBoxRecordStatus, c.stGuiSetCfg.bRecordStatus);
    KeptValue::storeFlag(ui->checkBoxAlarmStatus, c.stGuiSetCfg.bAlarmStatus);
    KeptValue::storeFlag(ui->checkBoxAntiShake, c.stGuiSetCfg.bDeflick);
    if (!ui->comboBoxResolution->isHidden()) {
        const QString text = ui->comboBoxResolution->currentText();
        const qsizetype star = text.indexOf(QLatin1Char('*'));
        bool wide = false;
        bool high = false;
        // 1024*768 splits at position 4 into 1024 and 768. Without a star, or with a part that is
        // no number, the stored resolution stays.
        const int width = text.left(star).toInt(&wide);
        const int height = text.mid(star + 1).toInt(&high);
        if (star > 0 && wide && high) {
            c.stVGAresolution.nWidth = width;
            c.stVGAresolution.nHeight = height;
        }
    }
    if (w && !ui->toolButtonAddReginMask->isHidden())
        onSaveRegionMask();
    CConfigPageBase::onSaveConfig();
}

void COutputModeConfig::saveTaken()
{
    // Makes the saved values the new basis for comparison. Suppose A was shown and B saved:
    // without this step, going back to A would look like no edit and would not be stored.
    m_shownName = ui->lineEditChannelName->text();
    m_readAlpha = _config->stOutPutConfig.stGuiSetCfg.iWindowAlpha;
}
