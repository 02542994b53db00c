/*
 * Binds the plate form to a private copy of the plate parameters, while the rectangle itself lives
 * in CRectAreaDialog. A load copies the record in and pushes it to the widgets through
 * onUpdateConfig; onSaveConfig brings the widget values back into the copy, and getPlateInfo hands
 * the copy out with the rectangle laid over it. The province list drives the city list and the
 * city list drives the prefix label, so the province has to be set first.
 */
#include "clprconfig.h"

#include "ui_clprconfig.h"

#include "records/platedetect.h"
#include "shell/fancymessagebox.h"
#include "shell/licenseplateletters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include <cstring>

// The letter table is made before the body runs because filling the province list already reads it
// through table().
CLPRConfig::CLPRConfig(QWidget *parent)
    : CRectAreaDialog(parent),
      ui(std::make_unique<Ui::CLPRConfig>()),
      _config(std::make_unique<tagKestrin_PlateDetectCfg>()),
      m_stProvinceLicensePlateLetterCode(LicensePlateLetters::makeTable())
{
    ui->setupUi(this);
    setWindowTitle(tr("Plate Area and Config"));
    std::memset(_config.get(), 0, sizeof(tagKestrin_PlateDetectCfg));

    LicensePlateLetters::fillProvinceNames(ui->comboBoxProvinceName, table());
    // Parked at -1 so that setting 0 after the connections is a real change. Qt emits
    // currentIndexChanged only on a change, and that signal is what fills the city list for the
    // first province.
    ui->comboBoxProvinceName->setCurrentIndex(-1);
    connect(ui->comboBoxProvinceName, &QComboBox::currentIndexChanged, this,
            &CLPRConfig::onCurrentProvinecNameChanged);
    connect(ui->comboBoxCityName, &QComboBox::currentIndexChanged, this, &CLPRConfig::onCurrentCityNameChanged);
    ui->comboBoxProvinceName->setCurrentIndex(0);

    // The defaults go to the fields only; _config keeps its zeros until a load or a save.
    ui->lineEditMaxWidth->setText(QString::number(LicensePlateLetters::kDefaultMaxWidth));
    ui->lineEditMinWidth->setText(QString::number(LicensePlateLetters::kDefaultMinWidth));

    setUpArea(ui->labelPicture);

    ui->checkBoxEnable->hide();
    ui->labellabelLicensePlateType->hide();
    ui->comboBoxlabelLicensePlateType->hide();
    ui->toolButtonApply->hide();
    for (QToolButton *button : {ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel})
        button->setObjectName(QStringLiteral("CommonToolButton"));

    connect(ui->toolButtonOK, &QAbstractButton::clicked, this, &CLPRConfig::onOK);
    connect(ui->toolButtonCancel, &QAbstractButton::clicked, this, &CLPRConfig::onCancel);
    connect(ui->toolButtonApply, &QAbstractButton::clicked, this, &CLPRConfig::onApply);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CLPRConfig::onStateChanged);
}

CLPRConfig::~CLPRConfig() = default;

bool CLPRConfig::initPlateInfo(const tagKestrin_PlateDetectCfg *config, const QString &picture)
{
    // Without parameters only the picture is new: loadArea gets no rectangle, so the edited one
    // and the one Cancel restores both stay, and only an open drag is dropped.
    if (!config) {
        loadArea(nullptr, picture);
        return true;
    }
    std::memcpy(_config.get(), config, sizeof(tagKestrin_PlateDetectCfg));
    // The arguments are placeholders: the slot ignores them and reads _config, which is why the
    // copy above comes first.
    onUpdateConfig(0, 0, 0, nullptr, 0);
    const tagKestrin_RECT_S &r = _config->astLpRect[0];
    const RectArea::Normalised area{r.leftX, r.topY, r.width, r.height};
    loadArea(&area, picture);
    return true;
}

bool CLPRConfig::getPlateInfo(tagKestrin_PlateDetectCfg *config) const
{
    if (!config)
        return true;
    // The whole copy goes out first, so values this dialog does not edit return as loaded. The
    // rectangle must follow, since the copy still holds the loaded one and would overwrite it.
    std::memcpy(config, _config.get(), sizeof(tagKestrin_PlateDetectCfg));
    // The rectangle as the operator left it (Cancel brings back the loaded one).
    const RectArea::Normalised a = area();
    config->astLpRect[0] = tagKestrin_RECT_S{a.x, a.y, a.width, a.height};
    return true;
}

bool CLPRConfig::setCurrentIndexByItemData(QComboBox *box, int value)
{
    return LicensePlateLetters::setCurrentIndexByItemData(box, value);
}

int CLPRConfig::getCurrentIndexByItemData(const QComboBox *box)
{
    return LicensePlateLetters::getCurrentIndexByItemData(box);
}

void CLPRConfig::onCurrentProvinecNameChanged(int index)
{
    if (index < 0)
        return;
    // The item data, not the row, is the number by which the table is searched for the province.
    const int province = ui->comboBoxProvinceName->itemData(index).toInt();
    LicensePlateLetters::fillCityNames(ui->comboBoxCityName, table(), province);
}

void CLPRConfig::onCurrentCityNameChanged(int index)
{
    if (index < 0 || ui->comboBoxProvinceName->currentIndex() < 0)
        return;
    // The province goes by its item data but the city by its row, so the city rows must keep the
    // order in which fillCityNames made them.
    const int province = getCurrentIndexByItemData(ui->comboBoxProvinceName);
    ui->labellabelLicensePlatePrefixShow->setText(LicensePlateLetters::platePrefix(table(), province, index));
}

void CLPRConfig::onUpdateConfig(int, long, int, char *, int)
{
    m_widths.load(ui->lineEditMaxWidth, ui->lineEditMinWidth, _config->iMaxWidth, _config->iMinWidth);
    // The province comes before the letter, because its change refills the city list and a letter
    // chosen earlier would be lost. The prefix keeper comes last so that it sees both lists as the
    // load left them.
    setCurrentIndexByItemData(ui->comboBoxProvinceName, _config->iDefaultP);
    setCurrentIndexByItemData(ui->comboBoxCityName, _config->iDefaultL);
    m_prefix.loaded(ui->comboBoxProvinceName, ui->comboBoxCityName);
}

void CLPRConfig::onSaveConfig()
{
    // A width the fields could not show stays as the device holds it until
    // the operator types one.
    if (!m_widths.save(ui->lineEditMaxWidth, ui->lineEditMinWidth, &_config->iMaxWidth, &_config->iMinWidth)) {
        FancyMessageBox::showMessage(tr("MaxWidth or MinWidth error."));
        return;
    }
    // A province or letter the lists could not show stays as the device
    // holds it until the operator picks another item.
    m_prefix.save(ui->comboBoxProvinceName, ui->comboBoxCityName, &_config->iDefaultP, &_config->iDefaultL);
}

void CLPRConfig::onOK()
{
    // The rectangle needs no saving here: it is already in the base, and accepting leaves it
    // there, while reject puts the loaded one back.
    onSaveConfig();
    accept();
}

void CLPRConfig::onApply()
{
    onSaveConfig();
}

void CLPRConfig::onCancel()
{
    reject();
}

void CLPRConfig::onStateChanged(int state)
{
    // A partly checked box (1) counts as on, just like a checked one (2).
    const bool on = state > 0;
    for (QWidget *w : {static_cast<QWidget *>(ui->comboBoxCityName), static_cast<QWidget *>(ui->comboBoxlabelLicensePlateType),
                       static_cast<QWidget *>(ui->comboBoxProvinceName), static_cast<QWidget *>(ui->lineEditMaxWidth),
                       static_cast<QWidget *>(ui->lineEditMinWidth), static_cast<QWidget *>(ui->labelPicture),
                       static_cast<QWidget *>(ui->labellabelLicensePlatePrefixShow)})
        w->setEnabled(on);
}
