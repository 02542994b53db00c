#include "ccarparkingconfig.h"
#include "core/debuglog.h"

#include "ui_ccarparkingconfig.h"

#include "cdistrictsetdisplay.h"

#include "core/localtext.h"
#include "devconfig/system/widgets/keptvalue.h"
#include "records/parking.h"

#include <QDebug>

namespace {

constexpr int kType = 345;
constexpr int kCityLetters = 26;

// The default provinces of the plates, as this record numbers them: the
// whole country, then the one-character prefixes, as GB18030 bytes.
const char *const kProvinces[] = {
    "\xC8\xAB\xB9\xFA", // 全国
    "\xBE\xA9", "\xBD\xF2", "\xBB\xA6", "\xD3\xE5", "\xC7\xED", "\xCD\xEE", "\xD4\xC1", // 京 津 沪 渝 琼 皖 粤
    "\xBC\xBD", "\xD4\xA5", "\xD4\xC6", "\xC1\xC9", "\xBA\xDA", "\xCF\xE6", "\xC2\xB3", // 冀 豫 云 辽 黑 湘 鲁
    "\xD0\xC2", "\xCB\xD5", "\xD5\xE3", "\xB8\xD3", "\xB6\xF5", "\xB9\xF0", "\xB8\xCA", // 新 苏 浙 赣 鄂 桂 甘
    "\xBD\xFA", "\xC3\xC9", "\xC9\xC2", "\xBC\xAA", "\xC3\xF6", "\xB9\xF3", "\xC7\xE0", // 晋 蒙 陕 吉 闽 贵 青
    "\xB2\xD8", "\xB4\xA8", "\xC4\xFE", "\xBE\xAF", "\xB8\xDB", "\xB0\xC4", "\xD1\xA7", // 藏 川 宁 警 港 澳 学
};

} // namespace

CCarParkingConfig::CCarParkingConfig(QWidget *parent) : CAlarmLinkPage(parent), ui(new Ui::CCarParkingConfig)
{
    setObjectName(QStringLiteral("DeviceConfig_PARKING_LOT_DETECT"));
    ui->setupUi(this);
    limitUi();
    init(kType, &_config);
    _districtDlg = new CDistrictSetDisplay;
    for (int letter = 0; letter < kCityLetters; ++letter)
        ui->comboBoxCity->addItem(QString(QChar('A' + letter)));
    for (const char *province : kProvinces)
        ui->comboBoxProvince->addItem(LocalText::fromLocal8(province));
    // The city letter is shown, never edited here.
    setControlLocked(ui->comboBoxCity, true);
    ui->comboBoxCity->setEnabled(false);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CCarParkingConfig::onCheckEnabledChanged);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->checkBoxEnable, ui->btnOK, ui->btnApply, ui->btnCancel})
        spareFromEnable(w);
    connectAlarmButtons(ui->btnOK, ui->btnApply, ui->btnCancel);
    connect(ui->btnSet, &QPushButton::clicked, this, &CCarParkingConfig::onAreaSet);
    applyStyleNames({ui->btnSet, ui->btnOK, ui->btnApply, ui->btnCancel});
    // The style sheet knows this page by its record's name.
    setObjectName(QStringLiteral("DeviceConfig_PARKING_LOT_DETECT"));
}

CCarParkingConfig::~CCarParkingConfig()
{
    delete _districtDlg;
    delete ui;
}

void CCarParkingConfig::limitUi()
{
    const int margin = scaled(40);
    ui->gridLayout->setContentsMargins(margin, margin, margin, margin);
    ui->gridLayout->setHorizontalSpacing(scaled(10));
    ui->gridLayout->setVerticalSpacing(scaled(10));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->checkBoxEnable, ui->checkBoxSaveLog, ui->label_2})
        w->setFixedSize(scaled(140), scaled(22));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxProvince, ui->comboBoxCity, ui->lineEditMax,
                                                      ui->lineEditMin})
        w->setFixedSize(scaled(100), scaled(22));
    ui->btnSet->setFixedSize(scaled(280), scaled(22));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->btnOK, ui->btnApply, ui->btnCancel})
        w->setFixedSize(scaled(75), scaled(25));
}

void CCarParkingConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update CCarParkingConfig";
    // A channel past the record's 64 entries has none: a failed load.
    if (nChannel < 0 || nChannel >= kKestrinPgsChannels) {
        m_entry = -1;
        onEnableAllControl(false);
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    m_entry = nChannel;
    tagKestrin_PgsDetect &e = _config->vPgsDetect[m_entry];
    const tagKestrin_PgsDetectParam &p = e.stPgsParam;
    onEnableAllControl(nResult != 0);
    onCheckEnabledChanged(flagOf(e.bEnable) ? Qt::Checked : Qt::Unchecked);
    {
        const QSignalBlocker blocker(ui->checkBoxEnable);
        KeptValue::setFlag(ui->checkBoxEnable, e.bEnable);
    }
    // A value the list lacks shows no item and goes back as read.
    const auto show = [](QComboBox *box, int index) {
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    };
    show(ui->comboBoxCity, p.iDefaultL);
    show(ui->comboBoxProvince, p.iDefaultP);
    KeptValue::setNumber(ui->lineEditMax, p.iMaxWidth);
    KeptValue::setNumber(ui->lineEditMin, p.iMinWidth);
    KeptValue::setFlag(ui->checkBoxSaveLog, e.bPlateSaveEnable);
    _districtDlg->initPlateInfo(&e.stPgsParam, QString());
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CCarParkingConfig::onSaveConfig()
{
    if (m_entry < 0 || m_entry >= kKestrinPgsChannels || m_entry != _commonInfo.nChannelNo)
        return;
    tagKestrin_PgsDetect &e = _config->vPgsDetect[m_entry];
    tagKestrin_PgsDetectParam &p = e.stPgsParam;
    _districtDlg->getPlateInfo(&p);
    KeptValue::storeFlag(ui->checkBoxEnable, e.bEnable);
    KeptValue::storeFlag(ui->checkBoxSaveLog, e.bPlateSaveEnable);
    if (ui->comboBoxCity->currentIndex() >= 0)
        p.iDefaultL = ui->comboBoxCity->currentIndex();
    if (ui->comboBoxProvince->currentIndex() >= 0)
        p.iDefaultP = ui->comboBoxProvince->currentIndex();
    // Untouched, as read; typed, the number (not a number, or one past
    // what the record holds: 0).
    KeptValue::storeNumber(ui->lineEditMin, p.iMinWidth);
    KeptValue::storeNumber(ui->lineEditMax, p.iMaxWidth);
    CConfigPageBase::onSaveConfig();
}

void CCarParkingConfig::onAreaSet()
{
    emit catchPicture();
}

void CCarParkingConfig::onUpdateCapturePic(const QString &path)
{
    // The window answers every page that listens: only a shown page whose
    // dialog is closed asked for this picture.
    if (!isVisible() || _districtDlg->isVisible() || m_entry < 0 || m_entry >= kKestrinPgsChannels)
        return;
    _districtDlg->initPlateInfo(&_config->vPgsDetect[m_entry].stPgsParam, path);
    _districtDlg->exec();
}

void CCarParkingConfig::onCheckEnabledChanged(int state)
{
    onEnableCheckStatusChanged(state);
    ui->comboBoxCity->setEnabled(false);
}
