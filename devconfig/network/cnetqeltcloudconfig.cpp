/*
 * Edits two values of the cloud record, the switch and the MTU, and hides the parts of the form
 * that have no counterpart in it. The constructor sets sizes, the MTU range and the record pointer
 * before it connects the switch. Answers go from the record to the form, saves go the other way,
 * and the MTU field can be edited only while the switch is on.
 */
#include "cnetqeltcloudconfig.h"

#include "ui_cnetqeltcloudconfig.h"

#include "netpage.h"

#include "core/debuglog.h"
#include "records/platform.h"
#include "shell/strictvalidators.h"

namespace {

constexpr int kTypeCloud = 4;
constexpr int kMaxMtu = 65535;
constexpr int kLabelWidth = 60;
constexpr int kFieldWidth = 150;
constexpr int kQrSide = 145;
constexpr int kQrTopMargin = 50;
constexpr int kQrSpacing = 30;

} // namespace

CNetQeltCloudConfig::CNetQeltCloudConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetQeltCloudConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    // The validator is given the range 0 to 65535, so 0 is a value the field may hold as well as
    // the upper end.
    ui->lineEditMTU->setValidator(new CStrictIntValidator(0, kMaxMtu, ui->lineEditMTU));
    init(kTypeCloud, &_config);
    connect(ui->checkBoxEnabe, &QCheckBox::stateChanged, this, &CNetQeltCloudConfig::onCheckEnabledChanged);
    // Nothing in the record fills or reads these.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->labelTarlioStatusText, ui->labelTarlioStatus, ui->labeliPhoneAPPQRCodeText,
             ui->labelAndroidAPPQRCodeText, ui->labelSnQRCodeText, ui->labeliPhoneAPPQRCode,
             ui->labelAndroidAPPQRCode, ui->labelSnQRCode, ui->checkBoxIGMP, ui->checkBoxSNMP})
        w->hide();
}

CNetQeltCloudConfig::~CNetQeltCloudConfig()
{
    delete ui;
}

void CNetQeltCloudConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout_3);
    // The margins run left, top, right, bottom: the 50 units go above the codes and the other
    // sides get none. The grid takes its distances through scaled, so new ones belong there too.
    ui->gridLayout->setContentsMargins(0, scaled(kQrTopMargin), 0, 0);
    ui->gridLayout->setHorizontalSpacing(scaled(kQrSpacing));
    ui->gridLayout->setVerticalSpacing(scaled(kQrSpacing));
    NetPage::fixHeight(ui->checkBoxEnabe);
    NetPage::fixSize(ui->label, kLabelWidth);
    NetPage::fixSize(ui->lineEditMTU, kFieldWidth);
    // kQrSide is passed for width and height to keep the labels square. The constructor hides them
    // afterwards, so the sizes matter only if a label is shown again.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labeliPhoneAPPQRCode, ui->labelAndroidAPPQRCode,
                                                       ui->labelSnQRCode})
        NetPage::fixSize(w, kQrSide, kQrSide);
}

void CNetQeltCloudConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "Update Qelt Cloud Config";
    const tagKestrin_QeltCloudConfig &r = *_config;
    // The second callback sets the MTU field from the record's flag, with the same result as
    // onCheckEnabledChanged. It is needed when the box already matched the answer and setChecked
    // stayed silent.
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnabe->setChecked(flagOf(r.bEnable));
            NetPage::showNumber(ui->lineEditMTU, r.nMTU);
        },
        [&] { ui->lineEditMTU->setEnabled(flagOf(r.bEnable)); });
}

void CNetQeltCloudConfig::onCheckEnabledChanged(int state)
{
    ui->lineEditMTU->setEnabled(state != Qt::Unchecked);
}

void CNetQeltCloudConfig::onSaveConfig()
{
    tagKestrin_QeltCloudConfig &r = *_config;
    // The MTU is stored whether or not the switch is on. If it is refused, the flag keeps its old
    // value and the base save is skipped.
    if (!NetPage::storeNumber(ui->lineEditMTU, r.nMTU, ui->label->text()))
        return;
    NetPage::storeFlag(ui->checkBoxEnabe, r.bEnable);
    CConfigPageBase::onSaveConfig();
}
