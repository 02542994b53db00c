/*
 * Answers the commands a device takes while its password is being reset, out of the fields of the
 * SimDevice. The reading side fills fixed-size records and changes nothing; the writing side
 * parses the JSON request first and then picks the command by name. What ties separate calls
 * together is a Progress entry per sim.key: a passed check of the answers or of the code sets its
 * verified flag, and the new password needs that flag and uses it up. So a caller checks first and
 * sets the password afterwards, and each further change takes another check.
 */
#include "passwordrestore.h"

#include "catalogue.h"
#include "kestrinclient.h"
#include "localtext.h"
#include "results.h"

#include <json/json.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace KestrinSim {

namespace {

// The request as a JSON object; none for a text that is not one.
std::optional<Json::Value> parseRequest(const QByteArray &text)
{
    const std::string utf8 = LocalText::fromLocal8(text).toStdString();
    Json::CharReaderBuilder builder;
    // Strict mode also turns down comments, duplicate keys and text after the root value.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(utf8.data(), utf8.data() + utf8.size(), &root, &errors) || !root.isObject())
        return std::nullopt;
    return root;
}

std::optional<QString> stringMember(const Json::Value &root, const char *name)
{
    // On a const value a missing member reads as null and is not inserted, so absent and
    // non-string members both end as nullopt. The root must be an object, which parseRequest has
    // made sure of.
    const Json::Value &v = root[name];
    if (!v.isString())
        return std::nullopt;
    return QString::fromStdString(v.asString());
}

// A UTF-8 text into a field of `size` bytes, whole characters only; a text
// that fills the field has no terminator.
void writeUtf8(char *field, int size, const QString &text)
{
    std::memset(field, 0, size_t(size));
    QByteArray bytes = text.toUtf8();
    QString t = text;
    // Cuts whole characters off the end until the UTF-8 form fits, taking both halves of a
    // surrogate pair at once. With a size of 4, "ab€" is 5 bytes, loses the euro sign and is
    // stored as 2 bytes and two zeros.
    while (bytes.size() > size) {
        t.chop(t.size() >= 2 && t.at(t.size() - 1).isLowSurrogate() ? 2 : 1);
        bytes = t.toUtf8();
    }
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

void writeCode(tagKestrin_QRCode *out, int side, const QString &text)
{
    out->nSize = side;
    LocalText::writeField(out->szCode, sizeof out->szCode, text.toLatin1(), false); // may fill the field
}

} // namespace

int PasswordRestore::read(const SimDevice &sim, const QByteArray &name, char *out, int size) const
{
    if (name == "GetSafetyAbility") {
        if (size != int(sizeof(tagKestrin_SafetyAbility)))
            return Result::InvalidParam;
        tagKestrin_SafetyAbility a{sim.safetyQuestions, sim.safetyVerifyCode};
        std::memcpy(out, &a, sizeof a);
        return Result::Success;
    }
    if (name == "GetSafetyQuestion") {
        if (size != int(sizeof(tagKestrin_SafetyQuestion)))
            return Result::InvalidParam;
        auto *q = reinterpret_cast<tagKestrin_SafetyQuestion *>(out);
        writeUtf8(q->szQuestionFirst, sizeof q->szQuestionFirst, sim.safetyQuestion1);
        writeUtf8(q->szQuestionSecond, sizeof q->szQuestionSecond, sim.safetyQuestion2);
        return Result::Success;
    }
    if (name == "GetVerifyQRCode" || name == "GetAppQRCode") {
        if (size != int(sizeof(tagKestrin_QRCode)))
            return Result::InvalidParam;
        auto *code = reinterpret_cast<tagKestrin_QRCode *>(out);
        std::memset(code, 0, sizeof *code);
        if (name == "GetVerifyQRCode")
            writeCode(code, sim.verifyQRSize, sim.verifyQRText);
        else
            writeCode(code, sim.appQRSize, sim.appQRText);
        return Result::Success;
    }
    return Result::NotSupported;
}

int PasswordRestore::write(SimDevice &sim, const QByteArray &name, const QByteArray &text)
{
    // A bad text is not refused here: each command decides, so an unknown name is answered with
    // UnknownCommand whatever its text holds.
    const std::optional<Json::Value> request = parseRequest(text);
    Progress &p = m_progress[sim.key];
    if (name == "SetLanguage")
        return request && stringMember(*request, "Language") ? RestoreCode::Ok : RestoreCode::BadRequest;

    if (name == "CheckSafetyAnswer") {
        if (!request)
            return RestoreCode::BadRequest;
        const Json::Value &answers = (*request)["Answer"];
        if (!answers.isArray() || answers.size() != 2 || !answers[0].isString() || !answers[1].isString())
            return RestoreCode::BadRequest;
        if (sim.safetyQuestions == 0)
            return RestoreCode::NotVerified;
        // The limit is tested before the answers. With restoreTries at 3, three wrong pairs give
        // WrongAnswer and the fourth try gives AnswersLimit even if it is right. Malformed
        // requests return earlier and cost no try.
        if (p.wrongAnswers >= sim.restoreTries)
            return RestoreCode::AnswersLimit;
        if (QString::fromStdString(answers[0].asString()) != sim.safetyAnswer1
            || QString::fromStdString(answers[1].asString()) != sim.safetyAnswer2) {
            ++p.wrongAnswers;
            return RestoreCode::WrongAnswer;
        }
        p.wrongAnswers = 0;
        p.verified = true;
        return RestoreCode::Ok;
    }

    if (name == "CheckVerifyCode") {
        const std::optional<QString> code = request ? stringMember(*request, "VerifyCode") : std::nullopt;
        if (!code)
            return RestoreCode::BadRequest;
        if (sim.safetyVerifyCode == 0 || sim.verifyCode.isEmpty())
            return RestoreCode::NotVerified;
        // Codes have a counter of their own, so used-up answers leave this way open.
        if (p.wrongCodes >= sim.restoreTries)
            return RestoreCode::CodeLimit;
        if (*code != sim.verifyCode) {
            ++p.wrongCodes;
            return RestoreCode::WrongCode;
        }
        p.wrongCodes = 0;
        p.verified = true;
        return RestoreCode::Ok;
    }

    if (name == "SetNewPassword") {
        const std::optional<QString> password = request ? stringMember(*request, "NewPassword") : std::nullopt;
        if (!password || password->isEmpty())
            return RestoreCode::BadRequest;
        if (!p.verified)
            return RestoreCode::NotVerified;
        // From now on only the new password logs in.
        sim.password = *password;
        p.verified = false;
        return RestoreCode::Ok;
    }
    return RestoreCode::UnknownCommand;
}

} // namespace KestrinSim
