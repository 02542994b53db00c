// The password recovery record (type 75) of a device that has not been told
// otherwise: the five questions it offers and none of them chosen yet.  Text
// 0 is the entry that stands for "no question" (index 0).
#include "catalogue.h"
#include "configdefaults.h"
#include "kestrinclient.h"

#include <cstring>
#include <iterator>

namespace KestrinSim {
namespace {

const char *const kQuestions[] = {
    "Please select a question",
    "What is your mother's name?",
    "What is the name of your first school?",
    "What was the name of your first pet?",
    "In which city were you born?",
    "What is your favourite film?",
};

void safeQuestionDefaults(const SimDevice &, int, char *record, int size)
{
    if (size < int(sizeof(tagKestrin_SafeQustion)))
        return;
    tagKestrin_SafeQustion q{};
    q.stQuestionDelivery.nStrNum = int(std::size(kQuestions));
    for (int n = 0; n < q.stQuestionDelivery.nStrNum; ++n)
        std::strncpy(q.stQuestionDelivery.vQuestionStr[n], kQuestions[n], kKestrinQuestionBytes - 1);
    std::memcpy(record, &q, sizeof q);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_UserManagerSafeQuestion, safeQuestionDefaults)

} // namespace KestrinSim
