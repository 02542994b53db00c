// A device's own password reset, as the device answers its commands: what
// it offers, its security questions, the codes it shows, the checks of the
// answers and of the verification code, and the new password.  The device is
// reached by address, without a login (its password is what was forgotten).
// Requests are JSON texts.  Every method runs with the library lock held.
#pragma once

#include <QByteArray>
#include <QHash>

namespace KestrinSim {

struct SimDevice;

namespace RestoreCode {
constexpr int Ok = 100;
constexpr int BadRequest = 101;    // not the JSON the command takes
constexpr int NotVerified = 102;   // a new password before a passed check, or a check the device does not offer
constexpr int UnknownCommand = 103;
constexpr int AnswersLimit = 219;  // too many wrong answers
constexpr int WrongAnswer = 220;
constexpr int CodeLimit = 221;     // too many wrong verification codes
constexpr int WrongCode = 222;
} // namespace RestoreCode

class PasswordRestore
{
public:
    // A read command: writes its answer record (exactly `size` bytes, the
    // record's own size) into `out`; the read's result.
    int read(const SimDevice &sim, const QByteArray &name, char *out, int size) const;
    // A write command with its request text (local 8-bit JSON): the code the
    // device answers with.  A new password replaces the device's password.
    int write(SimDevice &sim, const QByteArray &name, const QByteArray &text);

    void clear() { m_progress.clear(); }

private:
    struct Progress {
        int wrongAnswers = 0;
        int wrongCodes = 0;
        bool verified = false;
    };
    QHash<int, Progress> m_progress; // by catalogue key
};

} // namespace KestrinSim
