/*
 * Edits the mail settings record and lets the device try it out. An accepted reply fills the form
 * and notes the device and channel it came for. Save and Test share storeForm, which moves the
 * form into the record; Save then goes on to the base class, while Test sends a copy of the record
 * through m_test. A test ends by a matching answer, by a signal of m_test or by a refused write,
 * and each of these ends in testAnswered or testFailed, which give the Test button back.
 */
#include "cnetemailconfig.h"

#include "ui_cnetemailconfig.h"

#include "netpage.h"

#include "core/cgloballogic.h"
#include "core/answerwait.h"
#include "core/localtext.h"
#include "records/netside.h"

namespace {

constexpr int kTypeEmail = 5;
// A test sends the same record as the settings, only under this type.
constexpr int kTypeEmailTest = 6;
constexpr int kLabelWidth = 90;
constexpr int kFieldWidth = 150;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kTestPassed = 1;
// The default port of each connection security, by list position.
constexpr int kPortPlain = 25;
constexpr int kPortSsl = 465;
constexpr int kPortTls = 587;
// A first recipient that is no recipient.
constexpr const char *kNoRecipient = "none";

} // namespace

CNetEmailConfig::CNetEmailConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetEmailConfig)
{
    ui->setupUi(this);
    applyStyleNames({ui->pushButtonTest});
    limitUi();
    init(kTypeEmail, &_config);
    NetPage::limitPorts({ui->lineEditSMTPPort}, 0);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetEmailConfig::onCheckEnabledChanged);
    connect(ui->checkBoxSafeConnection, &QCheckBox::stateChanged, this,
            &CNetEmailConfig::onCheckSafeConnectionEnabledChanged);
    connect(ui->pushButtonTest, &QAbstractButton::clicked, this, &CNetEmailConfig::onbtnTest);
    // The page is passed as parent, so the destructor does not delete m_test itself.
    m_test = new CAnswerWait(this);
    connect(m_test, &CAnswerWait::expired, this, &CNetEmailConfig::testFailed);
    // A test that ended with the failure it kept is told that failure.
    connect(m_test, &CAnswerWait::settled, this, &CNetEmailConfig::testAnswered);
    connect(ui->comboBoxSSL, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CNetEmailConfig::onSSLCurrentChanged);
    ui->label_5->setText(tr("Sender"));
    ui->labelStatus->clear();
    ui->checkBoxSafeConnection->hide();
}

CNetEmailConfig::~CNetEmailConfig()
{
    delete ui;
}

void CNetEmailConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kLabelWidth);
    NetPage::fixSize(ui->label, kLabelWidth);
    NetPage::fixSize(ui->pushButtonTest, kButtonWidth, kButtonHeight);
    NetPage::fixHeight(ui->checkBoxSafeConnection);
    // The casts give the braced list one element type; line edits and a combo box together would
    // not let the compiler deduce one.
    for (QWidget *field : {static_cast<QWidget *>(ui->lineEditSMTPServerAddr), static_cast<QWidget *>(ui->lineEditSMTPPort),
                           static_cast<QWidget *>(ui->lineEditUserName), static_cast<QWidget *>(ui->lineEditPassword),
                           static_cast<QWidget *>(ui->lineEditSender), static_cast<QWidget *>(ui->lineEditRecipient),
                           static_cast<QWidget *>(ui->lineEditSubject), static_cast<QWidget *>(ui->comboBoxSSL)})
        NetPage::fixSize(field, kFieldWidth);
}

void CNetEmailConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    // A test is sent for this device and channel, and testAnswered compares them with those of the
    // test that ended, so they have to follow each accepted reply.
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    const tagKestrin_NetEmailConfig &r = *_config;
    const bool enable = flagOf(r.Enable);
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(enable);
            NetPage::showText(ui->lineEditSMTPServerAddr, r.Server.ServerName);
            NetPage::showNumber(ui->lineEditSMTPPort, r.Server.Port);
            NetPage::showText(ui->lineEditSender, r.SendAddr);
            // The raw bytes are compared before conversion, and the placeholder is shown as an
            // empty field. storeForm compares the field with m_recipientShown: a slot holding
            // "none" shows as empty, and if it is left empty the slot keeps "none".
            const QByteArray recipient = LocalText::readFieldBytes(r.Recievers[0], sizeof r.Recievers[0]);
            m_recipientShown = recipient == kNoRecipient ? QString() : LocalText::fromLocal8(recipient);
            // The limit has to be set before the text, because QLineEdit cuts a text to its limit.
            // It is normally the slot's size less one, but grows to a longer text that was read;
            // otherwise the cut text would differ from m_recipientShown and an untouched field
            // would be written back.
            ui->lineEditRecipient->setMaxLength(qMax(int(sizeof r.Recievers[0]) - 1, int(m_recipientShown.size())));
            ui->lineEditRecipient->setText(m_recipientShown);
            NetPage::showText(ui->lineEditSubject, r.Title);
            NetPage::showText(ui->lineEditUserName, r.Server.UserName);
            NetPage::showText(ui->lineEditPassword, r.Server.Password);
            // Position is the record's value; TLS only where the device has it.
            ui->comboBoxSSL->clear();
            ui->comboBoxSSL->addItem(tr("NONE"), 0);
            ui->comboBoxSSL->addItem(tr("SSL"), 1);
            if (NetPage::deviceSupports(SystemFunctionByte::kNetServer + NetServerFunction_TYPES_EMAIL_TLS))
                ui->comboBoxSSL->addItem(tr("TSL"), 2);
            // Chosen last: filling the list can pass through the plain entry and its port 25, and
            // arriving at the record's own value makes onSSLCurrentChanged show the record's port
            // again.
            setComboValue(ui->comboBoxSSL, r.cEncryptType);
        },
        [&] {
            enableFields(enable);
            ui->labelStatus->clear();
        });
}

void CNetEmailConfig::enableFields(bool enable)
{
    // The enable box is not in this list, so the page can be switched on again.
    for (QWidget *w : {static_cast<QWidget *>(ui->comboBoxSSL), static_cast<QWidget *>(ui->lineEditPassword),
                       static_cast<QWidget *>(ui->lineEditRecipient), static_cast<QWidget *>(ui->lineEditSender),
                       static_cast<QWidget *>(ui->lineEditSMTPPort), static_cast<QWidget *>(ui->lineEditSMTPServerAddr),
                       static_cast<QWidget *>(ui->lineEditSubject), static_cast<QWidget *>(ui->lineEditUserName),
                       static_cast<QWidget *>(ui->pushButtonTest)})
        w->setEnabled(enable);
}

void CNetEmailConfig::onCheckEnabledChanged(int state)
{
    NetPage::followSwitch(state, [this](bool on) { enableFields(on); });
}

// Suggests a port for the chosen security. If the record holds SSL with port 2465, choosing NONE
// shows 25 and going back to SSL shows 2465, not 465. storeForm updates the record, so after a
// test the port that comes back is the one tested.
void CNetEmailConfig::onSSLCurrentChanged(int index)
{
    // The record's own security keeps the record's port; no item shown (a
    // security this device's list lacks) keeps it too.
    const int loaded = _config ? _config->cEncryptType : 0;
    if (index < 0 || comboValue(ui->comboBoxSSL) == loaded) {
        ui->lineEditSMTPPort->setText(QString::number(_config ? _config->Server.Port : kPortPlain));
        return;
    }
    // Works by list position, which matches the stored values because the entries are added in the
    // order 0, 1, 2.
    const int port = index == 1 ? kPortSsl : index == 2 ? kPortTls : kPortPlain;
    ui->lineEditSMTPPort->setText(QString::number(port));
}

void CNetEmailConfig::onCheckSafeConnectionEnabledChanged(int state)
{
    // Both boxes have to be on before the login, sender, recipient and subject can be edited.
    const bool enable = ui->checkBoxEnable->isChecked() && state != Qt::Unchecked;
    if (!ui->checkBoxEnable->isChecked())
        ui->checkBoxSafeConnection->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(ui->lineEditPassword), static_cast<QWidget *>(ui->lineEditRecipient),
                       static_cast<QWidget *>(ui->lineEditSender), static_cast<QWidget *>(ui->lineEditSubject),
                       static_cast<QWidget *>(ui->lineEditUserName)})
        w->setEnabled(enable);
}

bool CNetEmailConfig::storeForm()
{
    tagKestrin_NetEmailConfig &r = *_config;
    // The port is the one field that can be refused here, so it is stored before anything else in
    // the record is touched.
    if (!NetPage::storeNumber(ui->lineEditSMTPPort, r.Server.Port, ui->label_2->text()))
        return false;
    NetPage::storeFlag(ui->checkBoxEnable, r.Enable);
    NetPage::storeText(ui->lineEditSMTPServerAddr, r.Server.ServerName);
    NetPage::storeText(ui->lineEditSender, r.SendAddr);
    NetPage::storeText(ui->lineEditSubject, r.Title);
    NetPage::storeText(ui->lineEditUserName, r.Server.UserName);
    NetPage::storeText(ui->lineEditPassword, r.Server.Password);
    // The whole address, up to the slot's width less its terminator.
    if (ui->lineEditRecipient->text() != m_recipientShown)
        LocalText::writeField(r.Recievers[0], ui->lineEditRecipient->text());
    r.cEncryptType = int8_t(comboValue(ui->comboBoxSSL));
    return true;
}

void CNetEmailConfig::onSaveConfig()
{
    if (storeForm())
        CConfigPageBase::onSaveConfig();
}

void CNetEmailConfig::onbtnTest()
{
    // The form goes into the record even though nothing is saved yet, since the test sends the
    // record and not the fields.
    if (!storeForm())
        return;
    // Disabled before the write, because a refused write calls testFailed at once and that has to
    // be the last word on the button.
    ui->pushButtonTest->setEnabled(false);
    ui->labelStatus->setText(tr("Checking..."));
    const CAnswerWait::Request request{_lDeviceID, _nChannel, kTypeEmailTest, 0, true};
    // The library copies the record during the call, which may come once an
    // older test's turn is over: the record goes as it stands now.
    if (m_test->write(request,
                      [device = _lDeviceID, channel = _nChannel, record = QByteArray(_pConfig, _nConfigSize)]() mutable {
                          // The lambda is mutable because data() must hand out a writable pointer
                          // into its own copy of the record.
                          return CGlobalLogic::Instance()->saveDeviceConfig(device, channel, kTypeEmailTest,
                                                                            record.data(), int(record.size()));
                      })
        <= 0)
        testFailed();
}

void CNetEmailConfig::testFailed()
{
    ui->pushButtonTest->setEnabled(true);
    ui->labelStatus->setText(tr("Checking Failed!"));
}

void CNetEmailConfig::onUpdateNetEmailTestResult(long lDeviceID, int nChannel, int nResult)
{
    // Only the answer of a test still waiting for it is told: the late
    // answer of one that ended at the time limit belongs to no newer one.
    // A result other than a pass is a failure, also where two answers
    // could not be told apart.
    int result = nResult == kTestPassed ? kTestPassed : 0;
    // takeWrite gets the addresses of both variables, so testAnswered is told the request and
    // result as they stand after that call.
    CAnswerWait::Request asked;
    if (!m_test->takeWrite(&result, &asked, [lDeviceID, nChannel](const CAnswerWait::Request &r) {
            return r.device == lDeviceID && r.channel == nChannel;
        }))
        return;
    testAnswered(asked, result);
}

// Gives the button back whatever the result. A test started for channel 0 that passes while the
// page shows channel 1 reads "Checking Failed!", so that a success is not shown for settings it
// did not try.
void CNetEmailConfig::testAnswered(const CAnswerWait::Request &asked, int result)
{
    ui->pushButtonTest->setEnabled(true);
    // The page shows another device or channel by now.
    if (asked.device != _lDeviceID || asked.channel != _nChannel)
        ui->labelStatus->setText(tr("Checking Failed!"));
    else
        ui->labelStatus->setText(result == kTestPassed ? tr("Test Success!") : tr("Connect Server Failed!"));
}
