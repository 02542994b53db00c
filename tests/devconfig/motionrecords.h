// Motion detection records of the page tests: a record whose every byte
// the motion page must keep, with what the page reads made sensible.
#pragma once

#include "alarmrecords.h"

#include <cstring>

namespace ZorvikTest::MotionRecords {

using namespace ZorvikTest::AlarmRecords;

inline constexpr int kRows = 18;
inline constexpr int kColumns = 22;
inline constexpr uint32_t kFullRow = 0x3FFFFF;

inline void setVoice(tagKestrin_MotionDetectConfig &r, int k, int id, const char *text)
{
    r.stVoiceTips.stVoiceSingleTip[k].nVoiceEnum = id;
    std::memset(r.stVoiceTips.stVoiceSingleTip[k].sVoiceText, 0, kKestrinVoiceTextBytes);
    std::strncpy(r.stVoiceTips.stVoiceSingleTip[k].sVoiceText, text, kKestrinVoiceTextBytes - 1);
}

// Every byte patterned, then what the page reads made sensible: an 18 x 22
// grid of marked cells offered to the dialogs, the alarm on at level 4, a
// 30-second interval, the voice "Warning" of three, the humanoid switch on
// for every channel (each entry and ability otherwise patterned) and a
// linkage as the other alarm pages get it.
inline tagKestrin_MotionDetectConfig motionRecord(int channels = 4, int outputs = 2)
{
    tagKestrin_MotionDetectConfig r;
    auto *bytes = reinterpret_cast<unsigned char *>(&r);
    for (size_t i = 0; i < sizeof r; ++i)
        bytes[i] = static_cast<unsigned char>(i * 13 + 5);
    fillHead(r, channels, 0, outputs, true);
    r.bHumanDetectCfgs = true;
    r.bNvrHumanDetect = false;
    r.bPeaInHumanPed = false;
    r.bSupportVoiceType = true;
    r.stMotionDetectFun = Kestrin_MotionDetectFunction{kRows, kColumns};
    Kestrin_MotionConfig &m = r.pMotionConfigs.stMonionConfig;
    m.bEnable = true;
    m.iLevel = 4;
    for (int row = 0; row < kRows; ++row)
        m.mRegion[row] = (0x155555U << (row % 2)) & kFullRow;
    fillLinkage(m.hEvent, channels, outputs);
    m.hEvent.bPtzEn = true;
    m.hEvent.iEventLatch = 30;
    m.hEvent.bVoice = true;
    m.hEvent.voiceType = 2;
    r.pMotionConfigs.bShowLevelRegion = true;
    for (tagKestrin_HumanDectionCfg &human : r.pHumanDetectCfgs.vHumanDectionCfg)
        human.bEnable = true;
    r.stVoiceTips.nCount = 3;
    setVoice(r, 0, 1, "Alarm");
    setVoice(r, 1, 2, "Warning");
    setVoice(r, 2, kKestrinCustomVoice, "Custom");
    return r;
}

} // namespace ZorvikTest::MotionRecords
