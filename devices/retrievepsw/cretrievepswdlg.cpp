/*
 * Leads the user through resetting a device's password, one request at a time. Showing the dialog
 * sends the language; its end asks what the device offers, and that answer opens the question page
 * or the code page. A correct answer or code opens the new password page, and the result of that
 * last request closes the dialog. Each request is a numbered command with its own buffer bound to
 * a library handle. However it ends, it goes through closeCommand, then readEnded or writeEnded,
 * which choose the next step, then wipe. All requests share m_restorePwdInfo, which is refilled
 * before each is sent.
 */
#include "cretrievepswdlg.h"
#include "ui_cretrievepswdlg.h"
#include "core/debuglog.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/hexdigit.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/fancymessagebox.h"

#include <json/json.h>

#include <QDebug>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <cstring>
#include <string>

namespace {

constexpr int kEditHeightPx = 25;
constexpr int kMarginPx = 20;
constexpr int kMinPasswordChars = 6;
constexpr int kMaxPasswordChars = 18;
// Modules lie 3 pixels apart but are painted 4 wide, so each one covers the last pixel of the one
// before it. With 21 modules the image is 3 x 21 + 2 x 3 = 69 pixels wide, and the last module
// takes pixels 63 to 66.
constexpr int kModuleStepPx = 3;
constexpr int kModulePx = 4;
constexpr int kQuietPx = 3;

// One value as a JSON string (quotes, backslashes and control characters
// escaped), UTF-8 kept as it is.
QString jsonString(const QString &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return QString::fromStdString(Json::writeString(builder, Json::Value(value.toStdString())));
}

} // namespace

CRetrievePswDlg::CRetrievePswDlg(QWidget *parent)
    : CBoxDialog(parent, CBoxDialog::TitleBand | CBoxDialog::CaptionDrag | CBoxDialog::ScaledGradient),
      ui(std::make_unique<Ui::CRetrievePswDlg>()), m_wait(new CAnswerWait(this))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->setupUi(this);
    // The real id has to be set before the dialog is shown: showEvent looks the device up by it
    // and sends nothing if that fails.
    m_deviceID = -1;
    setWindowTitle(tr("Retrieve Password"));
    std::memset(static_cast<void *>(&m_restorePwdInfo), 0, sizeof m_restorePwdInfo);

    // These signals come from one shared object, so the handlers have to pick out the answers that
    // belong to this dialog's requests.
    auto *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::deviceConfigUpdated, this, &CRetrievePswDlg::onGetDevConfig);
    connect(gateway, &CGlobalLogic::deviceConfigSaved, this, &CRetrievePswDlg::onDeviceConfigSaved);
    connect(m_wait, &CAnswerWait::expired, this, [this](const CAnswerWait::Request &request) {
        // The tag is the command's number. The command leaves m_commands before its end is
        // handled, because that can open the next command; the buffer is wiped last, since
        // readEnded still reads it.
        Command command = closeCommand(request.tag);
        if (request.write)
            writeEnded(command, false, CAnswerWait::kTimeoutResult);
        else
            readEnded(command, false, CAnswerWait::kTimeoutResult);
        wipe(command);
    });
    // A write that ended with the failure it kept is told that failure.
    connect(m_wait, &CAnswerWait::settled, this, [this](const CAnswerWait::Request &request, int result) {
        if (!request.write)
            return;
        Command command = closeCommand(request.tag);
        writeEnded(command, true, result);
        wipe(command);
    });
    connect(ui->btnSafeQsConfirm, &QAbstractButton::clicked, this, &CRetrievePswDlg::onClickSafeQsConfirmBtn);
    connect(ui->btnSafeQsCancel, &QAbstractButton::clicked, this, &CRetrievePswDlg::onClieckSafeQsCancelBtn);
    connect(ui->btnSafeQsForget, &QAbstractButton::clicked, this, &CRetrievePswDlg::onClickSafeQsForgetBtn);
    connect(ui->btnQSCodeConfirm, &QAbstractButton::clicked, this, &CRetrievePswDlg::onClickQSCodeConfirmBtn);
    connect(ui->btnQSCodeCancel, &QAbstractButton::clicked, this, &CRetrievePswDlg::onClickQSCodeCancelBtn);
    connect(ui->btnModifyPsw, &QAbstractButton::clicked, this, &CRetrievePswDlg::onClickModifyPswBtn);
    limitUi();
}

CRetrievePswDlg::~CRetrievePswDlg()
{
    // The library writes no answer into a buffer given back.
    while (!m_commands.empty()) {
        // closeCommand erases the entry it returns, so begin() is a different command each time
        // round and the loop ends.
        Command command = closeCommand(m_commands.begin()->first);
        wipe(command);
    }
}

void CRetrievePswDlg::limitUi()
{
    setFixedSize(kWidthPx, kHeightPx);
    // The pages start under the title band.
    layout()->setContentsMargins(kMarginPx, CMainIni::currentBoxDialogTitleHeight() + kMarginPx / 2, kMarginPx,
                                 kMarginPx);
    const QList<QAbstractButton *> buttons{ui->btnSafeQsConfirm, ui->btnSafeQsCancel, ui->btnSafeQsForget,
                                           ui->btnQSCodeConfirm,  ui->btnQSCodeCancel, ui->btnModifyPsw};
    // The six buttons end up with one common object name, so they can be told apart by their ui
    // pointers but not by name.
    for (QAbstractButton *button : buttons)
        button->setObjectName(QStringLiteral("CommonToolButton"));
    // Field heights follow the GUI factor and are truncated: at 1.5, 25 becomes 37. The dialog
    // size set above is not scaled here.
    const int height = int(float(kEditHeightPx) * CMainIni::GetGuiScale());
    const QList<QWidget *> fields{ui->comboBoxQuestion, ui->comboBoxQuestion2, ui->lineEditAnswer,
                                  ui->lineEditAnswer2,  ui->editQSCode,        ui->comboBoxUserName,
                                  ui->lineEditPsw,      ui->lineEditConfirmPsw};
    for (QWidget *w : fields)
        w->setFixedHeight(height);
}

// ---------------------------------------------------------------------------
// Requests

std::optional<QByteArray> CRetrievePswDlg::requestText(const char *frame, const QStringList &values, int room)
{
    // %1, %2 ... of the frame become the values; the values themselves are
    // not searched again.
    QString text;
    const QString f = QString::fromLatin1(frame);
    for (qsizetype i = 0; i < f.size(); ++i) {
        // Only one digit is read, so a frame can have %1 to %9. A percent sign without a matching
        // value is copied as it stands. With the values a"b and %1, the frame [%1, %2] becomes
        // ["a\"b", "%1"].
        const int n = i + 1 < f.size() ? f.at(i + 1).digitValue() : -1;
        if (f.at(i) == QLatin1Char('%') && n >= 1 && n <= values.size()) {
            text += jsonString(values.at(n - 1));
            // Steps over the digit; the loop itself steps over the percent sign.
            ++i;
        } else {
            text += f.at(i);
        }
    }
    // The length is checked after conversion because one character can take several bytes in the
    // local encoding.
    QByteArray local = LocalText::toLocal8(text);
    // One byte is kept for the terminating zero, so a text of room - 1 bytes is the longest
    // accepted.
    if (local.size() + 1 > room)
        return std::nullopt;
    return local;
}

// Numbers count up and are not handed out twice, so a late answer to a finished command finds no
// entry instead of a newer command's.
quint64 CRetrievePswDlg::openCommand(const char *name, int size)
{
    const quint64 number = m_nextCommand++;
    Command &command = m_commands[number];
    command.name = name;
    // The buffer gets its final size before it is bound: the handle stands for this memory, and
    // resizing it while bound could move it. The zeros also terminate the text that writeCommand
    // copies in.
    command.buffer.assign(std::size_t(size), '\0');
    command.handle = Kestrin_BindBuffer(command.buffer.data(), size);
    return number;
}

// Takes the command out of the map and gives its handle back, so the contents the caller goes on
// to read no longer change. An unknown or already closed number returns an empty command, whose
// empty name makes readEnded and writeEnded do nothing.
CRetrievePswDlg::Command CRetrievePswDlg::closeCommand(quint64 number)
{
    const auto it = m_commands.find(number);
    if (it == m_commands.end())
        return {};
    Command command = std::move(it->second);
    m_commands.erase(it);
    if (command.handle != 0)
        Kestrin_ReleaseBuffer(command.handle);
    command.handle = 0;
    return command;
}

void CRetrievePswDlg::wipe(Command &command)
{
    // A buffer may hold a password.
    volatile char *p = command.buffer.data();
    // The writes go through a volatile pointer so that the compiler cannot drop them as useless;
    // clear() alone would leave the bytes in memory.
    for (std::size_t i = 0; i < command.buffer.size(); ++i)
        p[i] = 0;
    command.buffer.clear();
}

// Address, port and bJsonV2 must already be set in m_restorePwdInfo; only name, handle and length
// are filled in here. The answer arrives later in onGetDevConfig, or the wait expires.
void CRetrievePswDlg::readCommand(const char *name, int size)
{
    const quint64 number = openCommand(name, size);
    LocalText::writeField(m_restorePwdInfo.szName, sizeof m_restorePwdInfo.szName, QByteArray(name));
    m_restorePwdInfo.pBuf = m_commands[number].handle;
    m_restorePwdInfo.nBufLen = size;
    // The library answers naming the record it was given: a copy of its own
    // for each read, so the answer names its command.
    CAnswerWait::Request request;
    request.device = m_deviceID;
    request.channel = -1;
    request.type = DeviceConfig_GET_RESTORE_PWD_INFO;
    request.size = int(sizeof m_restorePwdInfo);
    // The number travels with the request and comes back as the tag, which is how an answer or a
    // timeout finds its buffer again.
    request.tag = number;
    const long device = m_deviceID;
    const int result = m_wait->read(request, &m_restorePwdInfo, [device](char *record) {
        return CGlobalLogic::Instance()->getDeviceConfig(device, -1, DeviceConfig_GET_RESTORE_PWD_INFO, record,
                                                         int(sizeof(tagKestrin_RestorePwdInfo)), -1);
    });
    // A positive result means the request is on its way, and the command stays open until it is
    // answered or expires.
    if (result > 0)
        return;
    // Refused at once: no answer will come.
    Command command = closeCommand(number);
    readEnded(command, false, result);
    wipe(command);
}

// The caller passes the same room here as to requestText: it was the limit for the text and is now
// the size of the buffer.
void CRetrievePswDlg::writeCommand(const char *name, const QByteArray &text, int room)
{
    const quint64 number = openCommand(name, room);
    Command &command = m_commands[number];
    // At most room - 1 bytes are copied, so the last byte stays zero.
    std::memcpy(command.buffer.data(), text.constData(), std::size_t(qMin<qsizetype>(text.size(), room - 1)));
    LocalText::writeField(m_restorePwdInfo.szName, sizeof m_restorePwdInfo.szName, QByteArray(name));
    m_restorePwdInfo.pBuf = command.handle;
    m_restorePwdInfo.nBufLen = room;
    CAnswerWait::Request request;
    request.device = m_deviceID;
    request.channel = -1;
    request.type = DeviceConfig_SET_RESTORE_PWD_INFO;
    request.tag = number;
    const long device = m_deviceID;
    // The record is captured by value: whenever the wait runs this call, it sends this command's
    // name and handle, even if the member has been refilled for another one by then.
    const int result = m_wait->write(request, [device, record = m_restorePwdInfo]() mutable {
        return CGlobalLogic::Instance()->saveDeviceConfig(device, -1, DeviceConfig_SET_RESTORE_PWD_INFO,
                                                          reinterpret_cast<char *>(&record), int(sizeof record));
    });
    if (result > 0)
        return;
    // A write refused at once is ended here with its own result and counts as not answered.
    Command ended = closeCommand(number);
    writeEnded(ended, false, result);
    wipe(ended);
}

// ---------------------------------------------------------------------------
// Pages

void CRetrievePswDlg::showEvent(QShowEvent *event)
{
    // A window brought back by the window system is no new showing.
    if (event->type() != QEvent::Show || event->spontaneous())
        return;
    // Each showing starts the sequence from the beginning with SetLanguage; the pages are chosen
    // later, by the answers.
    Kestrin_DeviceInfo info;
    std::memset(static_cast<void *>(&info), 0, sizeof info);
    if (CGlobalLogic::Instance()->getDeviceInfo(m_deviceID, &info) <= 0)
        return;
    // The record holds 31 bytes of an address: a longer one reaches no device.
    const QByteArray address = LocalText::readFieldBytes(info.IP, sizeof info.IP);
    if (address.size() >= qsizetype(sizeof m_restorePwdInfo.szIP))
        return;
    const std::optional<QByteArray> text =
        requestText(R"({"Language": %1})", {CMainIni::currentLanguage()}, kRequestBytes);
    if (!text) {
        FancyMessageBox::showMessage(tr("The input is too long!"));
        return;
    }
    // Address and port go in before writeCommand, which copies the record. Later commands do not
    // set them again and rely on these values.
    LocalText::writeField(m_restorePwdInfo.szIP, sizeof m_restorePwdInfo.szIP, address);
    m_restorePwdInfo.nPort = info.port;
    writeCommand("SetLanguage", *text, kRequestBytes);
}

// The page is switched without waiting: questions and codes are filled in by readEnded when their
// answers arrive.
void CRetrievePswDlg::showCurrentDlg(int page)
{
    if (page == kPage_Questions) {
        readCommand("GetSafetyQuestion", int(sizeof(tagKestrin_SafetyQuestion)));
    } else if (page == kPage_VerifyCode) {
        // The flag is part of the record sent, so it has to be set before the command is started.
        m_restorePwdInfo.bJsonV2 = true;
        // Only the first of two codes is asked for here; the end of this read asks for the second.
        readCommand("GetVerifyQRCode", int(sizeof(tagKestrin_QRCode)));
    } else if (page == kPage_NewPassword) {
        // Removes what was typed on an earlier visit to this page.
        ui->lineEditPsw->clear();
        ui->lineEditConfirmPsw->clear();
    }
    ui->stackedWidget->setCurrentIndex(page);
}

void CRetrievePswDlg::onClieckSafeQsCancelBtn()
{
    reject();
}

void CRetrievePswDlg::onClickQSCodeCancelBtn()
{
    reject();
}

void CRetrievePswDlg::onClickSafeQsForgetBtn()
{
    // Leaves the questions for the other way of proving the right to a new password.
    showCurrentDlg(kPage_VerifyCode);
}

void CRetrievePswDlg::onClickSafeQsConfirmBtn()
{
    const QString first = ui->lineEditAnswer->text();
    const QString second = ui->lineEditAnswer2->text();
    if (first.isEmpty() || second.isEmpty()) {
        FancyMessageBox::showMessage(tr("The answer can't be empty!"));
        return;
    }
    // The answers keep the order of the two questions. Quotes in them are escaped by requestText,
    // so they cannot break the JSON.
    const std::optional<QByteArray> text = requestText(R"({"Answer": [%1, %2]})", {first, second}, kRequestBytes);
    if (!text) {
        FancyMessageBox::showMessage(tr("The input is too long!"));
        return;
    }
    m_restorePwdInfo.bJsonV2 = true;
    writeCommand("CheckSafetyAnswer", *text, kRequestBytes);
}

void CRetrievePswDlg::onClickQSCodeConfirmBtn()
{
    const QString code = ui->editQSCode->text();
    if (code.isEmpty()) {
        FancyMessageBox::showMessage(tr("The verify code can't be empty!"));
        return;
    }
    // This command has a room of its own. Check and buffer must use the same one, or writeCommand
    // would cut a text that had passed the check.
    const std::optional<QByteArray> text = requestText(R"({"VerifyCode": %1})", {code}, kVerifyRequestBytes);
    if (!text) {
        FancyMessageBox::showMessage(tr("The input is too long!"));
        return;
    }
    m_restorePwdInfo.bJsonV2 = true;
    writeCommand("CheckVerifyCode", *text, kVerifyRequestBytes);
}

bool CRetrievePswDlg::passwordMeetsRule(const QString &password)
{
    // Counts whole code points, so a character that takes two UTF-16 units is one character
    // towards the 6 to 18.
    const QList<uint> chars = password.toUcs4();
    if (chars.size() < kMinPasswordChars || chars.size() > kMaxPasswordChars)
        return false;
    bool digit = false, lower = false, upper = false, other = false;
    // Only ASCII digits and letters have kinds of their own; anything else, accented letters
    // included, is the fourth kind. So "abc123" passes with two kinds and "abcdef" fails with one.
    for (uint c : chars) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c >= 'a' && c <= 'z')
            lower = true;
        else if (c >= 'A' && c <= 'Z')
            upper = true;
        else
            other = true;
    }
    return int(digit) + int(lower) + int(upper) + int(other) >= 2;
}

void CRetrievePswDlg::onClickModifyPswBtn()
{
    const QString password = ui->lineEditPsw->text();
    // The comparison comes first, so the message about an empty password appears only when both
    // fields are empty.
    if (password != ui->lineEditConfirmPsw->text()) {
        FancyMessageBox::showMessage(tr("Two passwords do not match"));
        return;
    }
    if (password.isEmpty()) {
        FancyMessageBox::showMessage(tr("Password is not empty!"));
        return;
    }
    if (!passwordMeetsRule(password)) {
        FancyMessageBox::showMessage(tr("Password of letters, numbers and special characters in a combination of at "
                                        "least two kinds, a length of 6-18."));
        return;
    }
    // The password now lies in the command's buffer, which wipe() overwrites once the write has
    // ended.
    const std::optional<QByteArray> text = requestText(R"({"NewPassword": %1})", {password}, kRequestBytes);
    if (!text) {
        FancyMessageBox::showMessage(tr("The input is too long!"));
        return;
    }
    m_restorePwdInfo.bJsonV2 = true;
    writeCommand("SetNewPassword", *text, kRequestBytes);
}

// ---------------------------------------------------------------------------
// Answers

void CRetrievePswDlg::onGetDevConfig(long deviceId, int channel, int type, const char *data, int size, int result)
{
    Q_UNUSED(deviceId)
    Q_UNUSED(channel)
    Q_UNUSED(size)
    // The answer names the record of its read: only a read still waiting
    // here takes it.
    CAnswerWait::Request request;
    if (type != DeviceConfig_GET_RESTORE_PWD_INFO || !m_wait->takeRead(data, &request))
        return;
    // The data pointer served only to identify the read. The answer itself is in the buffer that
    // openCommand bound, which is handed over here.
    Command command = closeCommand(request.tag);
    readEnded(command, true, result);
    wipe(command);
}

// Handles the end of a read and starts what follows it. answered is false when the request was
// refused or timed out; a result below 1 is a failure even if the device answered.
void CRetrievePswDlg::readEnded(Command &command, bool answered, int result)
{
    const QByteArray &name = command.name;
    // The name is empty when the command had already been closed.
    if (name.isEmpty())
        return;
    if (!answered || result < 1) {
        // The application's code follows whatever the device answered for
        // the first one; a read refused or not answered ends the step.
        if (answered && name == "GetVerifyQRCode") {
            m_restorePwdInfo.bJsonV2 = true;
            readCommand("GetAppQRCode", int(sizeof(tagKestrin_QRCode)));
            return;
        }
        FancyMessageBox::showMessage(tr("Network error"));
        return;
    }
    if (name == "GetVerifyQRCode") {
        // drawCode leaves the label alone when it cannot draw, so the old code is cleared first
        // and cannot be taken for the new one.
        ui->labVertifyRSCode->clear();
        drawCode(command, ui->labVertifyRSCode);
        m_restorePwdInfo.bJsonV2 = true;
        readCommand("GetAppQRCode", int(sizeof(tagKestrin_QRCode)));
    } else if (name == "GetSafetyAbility" && command.buffer.size() == sizeof(tagKestrin_SafetyAbility)) {
        tagKestrin_SafetyAbility ability;
        // Copied into a real structure, since the raw buffer need not be aligned for its fields.
        // The size test above makes sure that many bytes are there.
        std::memcpy(&ability, command.buffer.data(), sizeof ability);
        const int q = ability.nQuestion;
        const int v = ability.nVerifyQSCode;
        // 2 and 1 go straight to the code page. 1 and 0 show the questions without the way to the
        // code; 0 and 1 show the same page with its confirm button disabled and that way open.
        // Other pairs without a 1, such as 2 and 0, change no page.
        if (q == 2 && v == 1) {
            showCurrentDlg(kPage_VerifyCode);
        } else if (q == 1 || v == 1) {
            ui->btnSafeQsConfirm->setEnabled(q != 0);
            ui->btnSafeQsForget->setVisible(v != 0);
            showCurrentDlg(kPage_Questions);
        }
    } else if (name == "GetSafetyQuestion" && command.buffer.size() == sizeof(tagKestrin_SafetyQuestion)) {
        tagKestrin_SafetyQuestion questions;
        std::memcpy(&questions, command.buffer.data(), sizeof questions);
        // The page can be shown more than once, so old questions and typed answers go first. Each
        // box then holds the single question the device sent.
        ui->comboBoxQuestion->clear();
        ui->comboBoxQuestion2->clear();
        ui->lineEditAnswer->clear();
        ui->lineEditAnswer2->clear();
        ui->comboBoxQuestion->addItem(QString::fromUtf8(
            LocalText::readFieldBytes(questions.szQuestionFirst, sizeof questions.szQuestionFirst)));
        ui->comboBoxQuestion2->addItem(QString::fromUtf8(
            LocalText::readFieldBytes(questions.szQuestionSecond, sizeof questions.szQuestionSecond)));
    } else if (name == "GetAppQRCode") {
        ui->labAppQRCode->clear();
        drawCode(command, ui->labAppQRCode);
    }
}

void CRetrievePswDlg::onDeviceConfigSaved(long deviceId, int channel, int type, int result)
{
    Q_UNUSED(channel)
    if (type != DeviceConfig_SET_RESTORE_PWD_INFO)
        return;
    // The answer names only the device and type: the wait hands it to the
    // oldest write waiting, and lets the late answer of an ended one go.
    CAnswerWait::Request request;
    // A waiting write matches only if both its type and its device fit, so a save reported for
    // another device does not end this dialog's command.
    if (!m_wait->takeWrite(&result, &request, [deviceId](const CAnswerWait::Request &r) {
            return r.type == DeviceConfig_SET_RESTORE_PWD_INFO && r.device == deviceId;
        }))
        return;
    Command command = closeCommand(request.tag);
    writeEnded(command, true, result);
    wipe(command);
}

// Handles the end of a write. The command's name tells which step it was, and the result is either
// the device's code or a failure below 1.
void CRetrievePswDlg::writeEnded(const Command &command, bool answered, int result)
{
    const QByteArray &name = command.name;
    if (name == "SetLanguage") {
        qCDebug(lcDevices) << "Set Retrieve Psw Ret: " << result;
        // Whatever the device said of the language, it is asked what it
        // offers; a device that did not answer is not asked again.
        if (!answered) {
            FancyMessageBox::showMessage(tr("Network error"));
            return;
        }
        m_restorePwdInfo.bJsonV2 = true;
        readCommand("GetSafetyAbility", int(sizeof(tagKestrin_SafetyAbility)));
    } else if (name == "CheckSafetyAnswer" || name == "CheckVerifyCode") {
        // Both checks share their flow but have different codes for a wrong entry and for too many
        // tries. A code not listed here brings no message, and the page stays as it is.
        const bool answers = name == "CheckSafetyAnswer";
        if (result < 1)
            FancyMessageBox::showMessage(tr("Network error"));
        else if (result == kCode_Ok)
            showCurrentDlg(kPage_NewPassword);
        else if (result == (answers ? kCode_AnswersLimit : kCode_CodeLimit))
            FancyMessageBox::showMessage(tr("The number of verifications exceeds the limit."));
        else if (result == (answers ? kCode_WrongAnswer : kCode_WrongCode))
            FancyMessageBox::showMessage(tr("wrong answer"));
    } else if (name == "SetNewPassword") {
        if (result < 1)
            FancyMessageBox::showMessage(tr("Network error"));
        else if (result == kCode_Ok)
            FancyMessageBox::showMessage(tr("The modification is successful. Please login again."));
        else
            FancyMessageBox::showMessage(tr("fail to modify"));
        // Runs after every result, so the dialog's return value does not tell whether the device
        // took the new password.
        accept();
    }
}

// ---------------------------------------------------------------------------
// Codes

int CRetrievePswDlg::QSGenerator(const char *text, qsizetype maxChars, tagKestrin_DimenCode *code)
{
    if (!text || !code || maxChars < 2)
        return 0;
    // The field may fill its array without a terminating zero, so the search for the end stops at
    // maxChars.
    const qsizetype length = qsizetype(qstrnlen(text, std::size_t(maxChars)));
    if (length < 2)
        return 0;
    // Two leading characters, then pairs of hexadecimal digits; a last odd
    // character is ignored.
    const qsizetype bytes = qMin<qsizetype>((length - 2) / 2, qsizetype(sizeof code->code));
    // For "0x12345678" the first two characters are skipped and 4 bytes follow: 12, 34, 56 and 78
    // go to positions 3, 2, 1 and 0, and 32 bits are returned.
    for (qsizetype i = 0; i < bytes; ++i) {
        const int high = hexDigitValue(text[2 + 2 * i]);
        const int low = hexDigitValue(text[3 + 2 * i]);
        // A bad first digit makes the byte 0; a bad second digit leaves the value of the first
        // alone, so "4g" gives 4.
        const int value = high < 0 ? 0 : (low < 0 ? high : high * 16 + low);
        // Words come most significant byte first and are kept least
        // significant byte first.
        code->code[(i / 4) * 4 + (3 - i % 4)] = static_cast<unsigned char>(value);
    }
    // Only whole words of 4 bytes count. A word cut short has its high bytes filled but not its
    // low ones, where its first modules are, so 7 bytes still give 32 bits.
    return int(bytes / 4 * 32);
}

QImage CRetrievePswDlg::PaintQRCodes(const tagKestrin_DimenCode &code, int decodedBits)
{
    const int n = code.size;
    // Every module must have been decoded: a side of 21 needs 441 bits, which 14 words (448) cover
    // and 13 words (416) do not. The null image tells the caller that there is nothing to draw.
    if (n < kMinCodeSide || n > kMaxCodeSide || qint64(n) * n > decodedBits)
        return {};
    const int side = kModuleStepPx * n + 2 * kQuietPx;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int bit = r * n + c;
            // Modules run row after row without padding, lowest bit first. With a side of 21, row
            // 1 column 2 is bit 23, which is bit 7 of byte 2.
            const bool dark = (code.code[bit / 8] >> (bit % 8)) & 1;
            // Light modules are painted too: they cover the extra pixel that a dark neighbour to
            // the left or above has spilled into their place.
            painter.fillRect(kQuietPx + kModuleStepPx * c, kQuietPx + kModuleStepPx * r, kModulePx, kModulePx,
                             dark ? Qt::black : Qt::white);
        }
    }
    return image;
}

void CRetrievePswDlg::drawCode(const Command &command, QLabel *label)
{
    // Data of the wrong size, or a code that cannot be painted, leaves the label unchanged.
    if (command.buffer.size() != sizeof(tagKestrin_QRCode))
        return;
    tagKestrin_QRCode answer;
    std::memcpy(&answer, command.buffer.data(), sizeof answer);
    auto dimen = std::make_unique<tagKestrin_DimenCode>();
    std::memset(static_cast<void *>(dimen.get()), 0, sizeof *dimen);
    dimen->size = answer.nSize;
    const int bits = QSGenerator(answer.szCode, qsizetype(sizeof answer.szCode), dimen.get());
    const QImage image = PaintQRCodes(*dimen, bits);
    if (image.isNull())
        return;
    // Fast scaling keeps the module edges hard; smooth scaling would blur them into grey and make
    // the code harder to scan.
    label->setPixmap(QPixmap::fromImage(image).scaled(label->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}
