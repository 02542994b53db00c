// Leads the operator through a device's own password reset: the device says
// what it offers (two security questions, or a recovery code that a mobile
// application scans to give a verification code); after a passed check the
// administrator's password is set anew.  Every step is one named command that
// travels in the one request record through configuration types 351 (reads)
// and 352 (writes); the command the record names when an answer arrives says
// what the answer is.
//
// Every command waits for its answer through the program's one wait, which
// hands each answer to its own command: a command refused at once or not
// answered within the limit is told as the failure it is, and an answer
// that comes after its command ended is let go.  Each command has a buffer
// of its own, named by handle and given back when the command ends, so a
// late answer writes nothing.
//
// The caller sets the device and shows the dialog; the showing starts the
// reset from its first step.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class CRetrievePswDlg;
}
class CAnswerWait;
class QLabel;

class CRetrievePswDlg : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kWidthPx = 480;
    static constexpr int kHeightPx = 450;
    static constexpr int kPage_Questions = 0;
    static constexpr int kPage_VerifyCode = 1;
    static constexpr int kPage_NewPassword = 2;
    // Room for the request texts, terminator included.
    static constexpr int kRequestBytes = 256;
    static constexpr int kVerifyRequestBytes = 128;
    // The device's answer codes.
    static constexpr int kCode_Ok = 100;
    static constexpr int kCode_AnswersLimit = 219;
    static constexpr int kCode_WrongAnswer = 220;
    static constexpr int kCode_CodeLimit = 221;
    static constexpr int kCode_WrongCode = 222;
    // The sides a code may have (QR Code versions 1 to 40).
    static constexpr int kMinCodeSide = 21;
    static constexpr int kMaxCodeSide = 177;

    explicit CRetrievePswDlg(QWidget *parent = nullptr);
    ~CRetrievePswDlg() override;

    void setDeviceID(int deviceId) { m_deviceID = deviceId; }
    int getDeviceID() const { return m_deviceID; }

    // Enters a page: asks the device for what the page shows, then shows it.
    void showCurrentDlg(int page);

    // Decodes a device's code text of at most maxChars characters into
    // module bits (module n is bit n mod 8 of byte n / 8); the number of
    // bits decoded, in whole 32-bit words.
    static int QSGenerator(const char *text, qsizetype maxChars, tagKestrin_DimenCode *code);
    // The picture of a code of code.size modules a side: 3 x N + 6 pixels,
    // each module a 4 x 4 square from (3 + 3c, 3 + 3r).  Null when the side is
    // out of range or the decoded bits do not hold N x N modules.
    static QImage PaintQRCodes(const tagKestrin_DimenCode &code, int decodedBits);
    // The password rule: 6 to 18 characters of at least two kinds (digits,
    // lower-case and upper-case letters, others).
    static bool passwordMeetsRule(const QString &password);
    // A request text: the frame with each value written as a JSON string, in
    // the local 8-bit text; none when it does not fit `room` bytes with its
    // terminator.
    static std::optional<QByteArray> requestText(const char *frame, const QStringList &values, int room);

public slots:
    void onGetDevConfig(long deviceId, int channel, int type, const char *data, int size, int result);
    void onDeviceConfigSaved(long deviceId, int channel, int type, int result);
    void onClickSafeQsConfirmBtn();
    void onClieckSafeQsCancelBtn();
    void onClickSafeQsForgetBtn();
    void onClickQSCodeConfirmBtn();
    void onClickQSCodeCancelBtn();
    void onClickModifyPswBtn();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A command on its way: its name and the buffer the record names.
    struct Command {
        QByteArray name;
        std::vector<char> buffer;
        uint32_t handle = 0;
    };

    void limitUi();
    // A new command with a zeroed buffer of `size` bytes, bound for the
    // library; its number.
    quint64 openCommand(const char *name, int size);
    // The command ends: its buffer is given back to it (the library writes
    // it no more) and it leaves the list.
    Command closeCommand(quint64 number);
    static void wipe(Command &command);
    // The record names the command and its buffer, and goes to the device.
    void readCommand(const char *name, int size);
    void writeCommand(const char *name, const QByteArray &text, int room);
    // The reactions to a command's end: `answered` false when it was
    // refused at once or not answered within the limit.
    void readEnded(Command &command, bool answered, int result);
    void writeEnded(const Command &command, bool answered, int result);
    static void drawCode(const Command &command, QLabel *label);

    std::unique_ptr<Ui::CRetrievePswDlg> ui;
    int m_deviceID = -1;
    tagKestrin_RestorePwdInfo m_restorePwdInfo;
    CAnswerWait *m_wait = nullptr;
    std::map<quint64, Command> m_commands; // by number, waiting for their answers
    quint64 m_nextCommand = 1;
};
