#include "cnetkeyboardconfig.h"

#include "ui_cnetkeyboardconfig.h"

#include "netpage.h"

#include "core/localtext.h"
#include "records/netextra.h"
#include "shell/fancymessagebox.h"

#include <cstring>

namespace {

constexpr int kTypeKeyboard = 30;
constexpr int kBoxWidth = 100;
constexpr int kFieldWidth = 150;

// Fills a list with the first `count` names the device offers (a count
// outside 0..N reads none or N) and shows the one equal to the chosen
// name, or none.
template <std::size_t N, std::size_t B, std::size_t F>
void fillNames(QComboBox *box, const char (&names)[N][B], int count, const char (&chosen)[F])
{
    box->clear();
    const int offered = qBound(0, count, int(N));
    for (int i = 0; i < offered; ++i)
        box->addItem(LocalText::readField(names[i]));
    box->setCurrentIndex(box->findText(LocalText::readField(chosen), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Writes the shown name into its field (a field already holding it is left
// as it is); while no item is shown, the device's name (one it does not
// offer, or none offered at all) goes back as read.  False, writing nothing,
// when the name and its terminator do not fit.
template <std::size_t F>
bool storeName(const QComboBox *box, char (&field)[F])
{
    if (box->currentIndex() < 0)
        return true;
    const QByteArray name = LocalText::toLocal8(box->currentText());
    // The device's own name, terminated or filling the field, stays as it
    // came; only a name the operator chose must fit with its terminator.
    if (name == LocalText::readFieldBytes(field, qsizetype(F)))
        return true;
    if (name.size() >= qsizetype(F))
        return false;
    std::memset(field, 0, F);
    std::memcpy(field, name.constData(), size_t(name.size()));
    return true;
}

} // namespace

CNetKeyBoardConfig::CNetKeyBoardConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetKeyBoardConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeKeyboard, &_config);
    connect(ui->checkBox, &QCheckBox::stateChanged, this, &CNetKeyBoardConfig::onStateChanged);
}

CNetKeyBoardConfig::~CNetKeyBoardConfig()
{
    delete ui;
}

void CNetKeyBoardConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBox, kBoxWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxTransferPro, ui->lineEditHostPort,
                                                       ui->comboBoxProtocol, ui->lineEditAddress})
        NetPage::fixSize(w, kFieldWidth);
}

void CNetKeyBoardConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetKeyBoardCfg &c = _config->stKeyBoardCfg;
    const tagKestrin_NetKeyboardAbility &a = _config->stKeyBoardAbility;
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBox->setChecked(flagOf(c.Enable));
            NetPage::showNumber(ui->lineEditHostPort, c.ListenPort);
            NetPage::showNumber(ui->lineEditAddress, c.deviceaddr);
            fillNames(ui->comboBoxTransferPro, a.vTransProtocol, a.nTransPNum, c.sTransProtocol);
            fillNames(ui->comboBoxProtocol, a.vParserProtocol, a.nParserNum, c.sParserProtocol);
        },
        [&] { onStateChanged(ui->checkBox->isChecked() ? Qt::Checked : Qt::Unchecked); });
}

void CNetKeyBoardConfig::onStateChanged(int state)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxTransferPro, ui->lineEditHostPort,
                                                       ui->comboBoxProtocol, ui->lineEditAddress})
        w->setEnabled(state == Qt::Checked);
}

void CNetKeyBoardConfig::onSaveConfig()
{
    tagKestrin_NetKeyBoardCfg &c = _config->stKeyBoardCfg;
    // Everything is checked before anything is written.
    tagKestrin_NetKeyBoardCfg edited = c;
    if (!NetPage::storeNumber(ui->lineEditHostPort, edited.ListenPort, ui->labelHostPort->text())
        || !NetPage::storeNumber(ui->lineEditAddress, edited.deviceaddr, ui->labelAddress->text()))
        return;
    // The device offers names of up to 31 bytes; the chosen transfer
    // protocol has room for 3.
    if (!storeName(ui->comboBoxTransferPro, edited.sTransProtocol)) {
        FancyMessageBox::showMessage(tr("TransferPro is too long"));
        return;
    }
    if (!storeName(ui->comboBoxProtocol, edited.sParserProtocol)) {
        FancyMessageBox::showMessage(tr("Protocol is too long"));
        return;
    }
    NetPage::storeFlag(ui->checkBox, edited.Enable);
    c = edited;
    CConfigPageBase::onSaveConfig();
}
