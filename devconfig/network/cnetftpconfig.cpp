/*
 * Edits the FTP upload record and, on devices that support it, has the device try the settings. An
 * accepted reply notes the device and channel, shows or hides the test controls and fills the
 * form. Two check boxes decide together whether the login can be edited: uploads must be on and
 * anonymous login off. Save and Test both begin with storeForm; a test then sends a copy of the
 * record through m_test and ends in testAnswered or testFailed, which enable the button again.
 */
#include "cnetftpconfig.h"

#include "ui_cnetftpconfig.h"

#include "netpage.h"

#include "core/cgloballogic.h"
#include "core/answerwait.h"
#include "records/netside.h"

namespace {

constexpr int kTypeFtp = 7;
constexpr int kTypeFtpTest = 347;
constexpr int kLabelWidth = 110;
constexpr int kFieldWidth = 150;
constexpr int kSizeWidth = 80;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kTestPassed = 1;

} // namespace

CNetFTPConfig::CNetFTPConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetFTPConfig)
{
    // Besides building the widgets, setupUi connects slots by name: on_btnTest_clicked is tied to
    // btnTest this way and has no connect below. Renaming either one breaks the link, and adding a
    // connect would start each test twice.
    ui->setupUi(this);
    applyStyleNames({ui->btnTest});
    limitUi();
    init(kTypeFtp, &_config);
    // The file length field is given the same limits as the port.
    NetPage::limitPorts({ui->lineEditServerPort, ui->lineEditMaxFileLen}, NetPage::kMinPort);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetFTPConfig::onCheckEnabledChanged);
    // Typing moves the cursor, so the port text is checked while it is being edited, and also when
    // the cursor merely moves.
    connect(ui->lineEditServerPort, &QLineEdit::cursorPositionChanged, this, &CNetFTPConfig::onServerPortChanged);
    connect(ui->checkBoxAnonymous, &QCheckBox::stateChanged, this, &CNetFTPConfig::oncheckBoxAnonymousChanged);
    ui->labelStatus->clear();
    m_test = new CAnswerWait(this);
    connect(m_test, &CAnswerWait::expired, this, &CNetFTPConfig::testFailed);
    // A test that ended with the failure it kept is told that failure.
    connect(m_test, &CAnswerWait::settled, this, &CNetFTPConfig::testAnswered);
}

CNetFTPConfig::~CNetFTPConfig()
{
    delete ui;
}

void CNetFTPConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kLabelWidth);
    NetPage::fixSize(ui->label, kLabelWidth);
    NetPage::fixSize(ui->btnTest, kButtonWidth, kButtonHeight);
    NetPage::fixHeight(ui->checkBoxAnonymous);
    for (QWidget *field : {ui->lineEditServerAddr, ui->lineEditServerPort, ui->lineEditUserName, ui->lineEditPassword,
                           ui->lineEditRemotePath})
        NetPage::fixSize(field, kFieldWidth);
    NetPage::fixSize(ui->lineEditMaxFileLen, kSizeWidth);
}

void CNetFTPConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    ui->checkBoxAnonymous->setChecked(false);
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    // Asked again for each accepted reply, since the answer depends on the device. Visibility is
    // separate from the enabled state that onCheckEnabledChanged sets.
    const bool canTest = NetPage::deviceSupports(SystemFunctionByte::kOther + OtherFunction_FTP_TEST);
    ui->btnTest->setVisible(canTest);
    ui->labelStatus->setVisible(canTest);
    const tagKestrin_FtpServerConfig &r = *_config;
    const bool enable = flagOf(r.bEnable);
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            // The order matters for the login fields. With uploads on and anonymous login set,
            // clearing this box first lets onCheckEnabledChanged open the login, and ticking it
            // afterwards makes oncheckBoxAnonymousChanged close it again, as the enable box is
            // already set by then.
            ui->checkBoxAnonymous->setChecked(false);
            ui->checkBoxEnable->setChecked(enable);
            onCheckEnabledChanged(enable ? Qt::Checked : Qt::Unchecked);
            ui->checkBoxAnonymous->setChecked(flagOf(r.Server.Anonymity));
            NetPage::showText(ui->lineEditServerAddr, r.Server.ServerName);
            NetPage::showNumber(ui->lineEditServerPort, r.Server.Port);
            NetPage::showText(ui->lineEditUserName, r.Server.UserName);
            NetPage::showText(ui->lineEditPassword, r.Server.Password);
            NetPage::showNumber(ui->lineEditMaxFileLen, r.iMaxFileLen);
            NetPage::showText(ui->lineEditRemotePath, r.cRemoteDir);
        },
        [&] {
            // Run once more when both boxes have their final state, because the login depends on
            // the anonymous box too and setChecked emits nothing if the state stays the same.
            onCheckEnabledChanged(enable ? Qt::Checked : Qt::Unchecked);
            for (QWidget *w : {static_cast<QWidget *>(ui->checkBoxAnonymous), static_cast<QWidget *>(ui->lineEditMaxFileLen),
                               static_cast<QWidget *>(ui->lineEditRemotePath),
                               static_cast<QWidget *>(ui->lineEditServerAddr),
                               static_cast<QWidget *>(ui->lineEditServerPort)})
                w->setEnabled(enable);
        });
}

void CNetFTPConfig::onCheckEnabledChanged(int state)
{
    const bool on = state != Qt::Unchecked;
    // The test button follows the switch, so settings with uploads off cannot be tried.
    for (QWidget *w : {static_cast<QWidget *>(ui->checkBoxAnonymous), static_cast<QWidget *>(ui->lineEditMaxFileLen),
                       static_cast<QWidget *>(ui->lineEditRemotePath), static_cast<QWidget *>(ui->lineEditServerAddr),
                       static_cast<QWidget *>(ui->lineEditServerPort), static_cast<QWidget *>(ui->btnTest)})
        w->setEnabled(on);
    // With uploads on, a ticked anonymous box still keeps the name and password closed.
    const bool named = on && !ui->checkBoxAnonymous->isChecked();
    ui->lineEditUserName->setEnabled(named);
    ui->lineEditPassword->setEnabled(named);
}

// Applies the same login rule as onCheckEnabledChanged, seen from the other box; a change to the
// rule has to be made in both.
void CNetFTPConfig::oncheckBoxAnonymousChanged(int state)
{
    // The account keeps its texts and is saved all the same.
    const bool named = ui->checkBoxEnable->isChecked() && state == Qt::Unchecked;
    ui->lineEditUserName->setEnabled(named);
    ui->lineEditPassword->setEnabled(named);
}

void CNetFTPConfig::onServerPortChanged(int, int)
{
    NetPage::clampPortText(ui->lineEditServerPort);
}

bool CNetFTPConfig::storeForm()
{
    tagKestrin_FtpServerConfig &r = *_config;
    // Both numbers come before the flags and texts, so a refused number leaves those parts of the
    // record as they were.
    if (!NetPage::storeNumber(ui->lineEditServerPort, r.Server.Port, ui->label_2->text())
        || !NetPage::storeNumber(ui->lineEditMaxFileLen, r.iMaxFileLen, ui->label_5->text()))
        return false;
    NetPage::storeFlag(ui->checkBoxEnable, r.bEnable);
    NetPage::storeFlag(ui->checkBoxAnonymous, r.Server.Anonymity);
    NetPage::storeText(ui->lineEditServerAddr, r.Server.ServerName);
    NetPage::storeText(ui->lineEditUserName, r.Server.UserName);
    NetPage::storeText(ui->lineEditPassword, r.Server.Password);
    NetPage::storeText(ui->lineEditRemotePath, r.cRemoteDir);
    return true;
}

void CNetFTPConfig::onSaveConfig()
{
    // A refused number ends the save here, and the base class is not called.
    if (storeForm())
        CConfigPageBase::onSaveConfig();
}

void CNetFTPConfig::on_btnTest_clicked()
{
    if (!storeForm())
        return;
    // Set before the write so that testFailed, called directly when the write returns zero or
    // less, can undo it.
    ui->btnTest->setEnabled(false);
    ui->labelStatus->setText(tr("Checking..."));
    const CAnswerWait::Request request{_lDeviceID, _nChannel, kTypeFtpTest, 0, true};
    // The library copies the record during the call, which may come once an
    // older test's turn is over: the record goes as it stands now.
    if (m_test->write(request,
                      [device = _lDeviceID, channel = _nChannel, record = QByteArray(_pConfig, _nConfigSize)]() mutable {
                          // Device and channel come from the captured copies, not from the
                          // members, which another reply may have changed by the time this runs.
                          return CGlobalLogic::Instance()->saveDeviceConfig(device, channel, kTypeFtpTest,
                                                                            record.data(), int(record.size()));
                      })
        <= 0)
        testFailed();
}

void CNetFTPConfig::testFailed()
{
    ui->btnTest->setEnabled(true);
    ui->labelStatus->setText(tr("Checking Failed!"));
}

void CNetFTPConfig::onUpdateNetFtpTestResult(long lDeviceID, int nChannel, int nResult)
{
    // Only the answer of a test still waiting for it is told: the late
    // answer of one that ended at the time limit belongs to no newer one.
    // A result other than a pass is a failure, also where two answers
    // could not be told apart.
    int result = nResult == kTestPassed ? kTestPassed : 0;
    CAnswerWait::Request asked;
    // The match is on device and channel alone, as the answer carries nothing else that names its
    // test.
    if (!m_test->takeWrite(&result, &asked, [lDeviceID, nChannel](const CAnswerWait::Request &r) {
            return r.device == lDeviceID && r.channel == nChannel;
        }))
        return;
    testAnswered(asked, result);
}

// Reached from a matching answer and from the settled signal. The result counts only if the page
// still shows the device and channel that were tested; a pass for another channel reads as a
// failed check.
void CNetFTPConfig::testAnswered(const CAnswerWait::Request &asked, int result)
{
    ui->btnTest->setEnabled(true);
    // The page shows another device or channel by now.
    if (asked.device != _lDeviceID || asked.channel != _nChannel)
        ui->labelStatus->setText(tr("Checking Failed!"));
    else
        ui->labelStatus->setText(result == kTestPassed ? tr("Test Success!") : tr("Connect Server Failed!"));
}
