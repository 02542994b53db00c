/*
 * Turns the facts of a binding into a list of buttons, each with its group, id and shown state.
 * termsOf first reduces the facts to a few shared terms, then afterBinding or afterAnswer
 * evaluates one expression per button. The functions keep no state between calls, so equal facts
 * give equal lists. The two lists differ in content: the network, system, version and exception
 * buttons are set by the binding alone, the overlay button by the answer alone.
 */
#include "capabilityrules.h"

#include "kestrinclient.h"

namespace CapabilityRules {

namespace B = SystemFunctionByte;

bool Facts::has(int byte) const
{
    // A missing record or an index outside 0 to Size - 1 counts as "not supported", so the rules
    // may ask before the record has arrived. Any nonzero byte counts as set. The record must hold
    // at least Size bytes.
    return record && byte >= 0 && byte < B::Size && record[byte] != 0;
}

bool configuredVendor(int vendor)
{
    return vendor == DeviceVendor_Qelt || vendor == DeviceVendor_Havrin || vendor == DeviceVendor_Havrin_Druvex
        || vendor == DeviceVendor_Havrin_Ostrel;
}

namespace {

// Terms shared by both rule sets.
struct Terms {
    // CH is a bound channel, IPC a camera, and NOTCH a channel of a device that is not a camera. A
    // and D are the analog and digital channel counts, AI and AO the alarm input and output
    // counts.
    bool CH, IPC, NOTCH, HUMAN, DETECT, OFF;
    int A, D, AI, AO, ch;
};

Terms termsOf(const Facts &f)
{
    Terms t{};
    t.CH = f.channelBound;
    t.IPC = f.ipc;
    t.NOTCH = t.CH && !t.IPC;
    // HumanDetectionDvr is left out on purpose of this term: it drives the human detection button
    // directly and does not move the choice between smart alert and video detection.
    t.HUMAN = f.has(B::HumanDetection) || f.has(B::NvrHumanDetection) || f.has(B::NvrHumanDetectionNew);
    t.DETECT = f.has(B::MotionDetect) || f.has(B::BlindDetect) || f.has(B::VideoLossDetect) || f.has(B::VideoAnalyse);
    // Offline counts only with a bound channel; for a whole device the fact is ignored.
    t.OFF = t.CH && f.offline;
    t.A = f.analog;
    t.D = f.digital;
    t.AI = f.alarmIn;
    t.AO = f.alarmOut;
    t.ch = f.channel;
    return t;
}

} // namespace

std::vector<ButtonState> afterBinding(const Facts &f)
{
    const Terms t = termsOf(f);
    // True for a whole device and for a camera, false for one channel of another device, which has
    // no network, user or default settings of its own.
    const bool ownDevice = !t.NOTCH;
    // With 4 analog channels and 2 alarm inputs, channels 0 and 1 pass by the first test, 2 and 3
    // fail both, and 4 upward pass by the second.
    const bool alarmInputs = (f.has(B::IOAlarm) || f.has(B::NetAlarm)) && (t.CH || t.IPC)
        && (t.ch < t.AI || (t.ch > t.AI && t.ch >= t.A));
    // Smart alert and video detection are opposites here, so exactly one is shown. Without a
    // record each has() is false, which leaves video detection, disk, record and snapshot to the
    // remaining terms.
    return {
        {GroupGeneral, Func_Network, ownDevice},
        {GroupGeneral, Func_System, ownDevice},
        {GroupGeneral, Func_Version, ownDevice},
        {GroupAlarm, Func_Exception, ownDevice},
        {GroupSystemTools, Func_UserManager, ownDevice},
        {GroupSystemTools, Func_Default, ownDevice},
        {GroupSystemTools, Func_More, ownDevice},
        {GroupGeneral, Func_Encode, t.IPC || (t.CH && (t.ch < t.A || f.has(B::DigitalEncode)))},
        {GroupGeneral, Func_PTZ, t.CH && t.A != 0 && f.has(B::RS485)},
        {GroupGeneral, Func_CameraParam, t.IPC || (f.has(B::ModifyFrontCfg) && t.D != 0)},
        {GroupGeneral, Func_Uart, f.has(B::RS232) && !t.NOTCH},
        {GroupAlarm, Func_VideoDetect, !t.HUMAN},
        {GroupAlarm, Func_SmartAlert, t.HUMAN},
        {GroupAlarm, Func_HumanDetect, f.has(B::HumanDetectionDvr)},
        {GroupAlarm, Func_AlarmInput, alarmInputs},
        {GroupAlarm, Func_AlarmOutput, f.has(B::IOAlarm) && !t.NOTCH && t.AO > 0},
        {GroupAlarm, Func_VideoAnalyse, (f.has(B::NewVideoAnalyze) || f.has(B::VideoAnalyse)) && t.CH && t.AO > 0},
        {GroupAlarm, Func_FaceDetect, f.has(B::FaceDetectV2) && f.has(B::FaceDetection) && t.CH && !t.IPC},
        {GroupAlarm, Func_PlateDetect, f.has(B::ParkingGuide) && t.CH && t.ch < t.A},
        {GroupStorage, Func_Disk, !t.NOTCH && !f.has(B::NoHddRecord)},
        {GroupStorage, Func_Record, !f.has(B::NoHddRecord)},
        {GroupStorage, Func_Snap, !(f.has(B::NoHddRecord) || (!t.CH && !t.IPC && f.has(B::SnapSchedule)))},
        {GroupStorage, Func_SnapSchedule, (t.CH || t.IPC || f.has(B::SnapSchedule)) && !f.has(B::NoHddRecord)},
        {GroupSystemTools, Func_DigitalChannel, !t.IPC},
        {GroupSystemTools, Func_ChannelMode, !t.IPC},
        {GroupSystemTools, Func_ChannelStatus, !t.IPC},
        {GroupSystemTools, Func_AIBox, f.has(B::AIBox) && !t.NOTCH},
    };
}

std::vector<ButtonState> afterAnswer(const Facts &f)
{
    const Terms t = termsOf(f);
    // True for a camera, an analog channel, or a digital channel that is online on a device with
    // DigitalEncode. With 4 analog channels, channel 5 loses it when offline, while channel 2
    // keeps it. A whole device that is no camera gives false.
    const bool V = t.IPC || (t.CH && (t.ch < t.A || (f.has(B::DigitalEncode) && !t.OFF)));
    const bool noHdd = f.has(B::NoHddRecord);
    // With 4 analog channels, channel 5 is on the digital side and channel 2 is not; without a
    // channel, one digital channel is enough.
    const bool digitalSide = t.CH ? t.ch >= t.A : t.D > 0;
    // Snapshot and snapshot schedule exclude each other here, since one needs the SnapSchedule
    // byte clear and the other needs it set.
    return {
        {GroupGeneral, Func_PTZ, V && t.CH && t.A != 0 && f.has(B::RS485) && !t.OFF},
        {GroupAlarm, Func_SmartAlert, V ? t.HUMAN && t.DETECT : t.HUMAN && t.CH},
        {GroupAlarm, Func_VideoDetect, V ? !t.HUMAN && t.DETECT : !t.HUMAN && t.CH},
        {GroupAlarm, Func_HumanDetect, f.has(B::HumanDetectionDvr)},
        {GroupAlarm, Func_VideoAnalyse, (f.has(B::NewVideoAnalyze) || f.has(B::VideoAnalyse)) && t.CH && t.AO >= 0},
        {GroupAlarm, Func_FaceDetect, f.has(B::FaceDetectV2) && f.has(B::FaceDetection) && t.CH && !t.OFF && !t.IPC},
        {GroupAlarm, Func_PlateDetect, f.has(B::ParkingGuide) && t.CH && !t.OFF && t.ch < t.A},
        {GroupAlarm, Func_AlarmInput,
         V && (f.has(B::IOAlarm) || f.has(B::NetAlarm)) && (t.CH || t.IPC) && (t.ch < t.AI || t.ch >= t.A) && !t.OFF},
        {GroupAlarm, Func_AlarmOutput, f.has(B::IOAlarm) && !t.NOTCH && t.AO >= 1 && !t.OFF},
        {GroupGeneral, Func_Uart, f.has(B::RS232) && !t.NOTCH},
        {GroupGeneral, Func_Overlay, !t.OFF},
        {GroupGeneral, Func_Encode, t.CH ? t.D == 0 : t.IPC},
        {GroupStorage, Func_Snap,
         f.has(B::SnapStream) && t.A != 0 && t.CH && !t.OFF && !f.has(B::SnapSchedule) && !noHdd},
        {GroupStorage, Func_SnapSchedule, t.CH && !t.OFF && f.has(B::SnapSchedule) && !noHdd},
        {GroupStorage, Func_Disk, !t.NOTCH && !noHdd},
        {GroupGeneral, Func_CameraParam,
         t.CH && !t.OFF && (t.IPC || (f.has(B::ModifyFrontCfg) && t.D != 0 && t.ch >= t.A))},
        {GroupStorage, Func_Record, !noHdd},
        {GroupSystemTools, Func_DigitalChannel, !t.IPC && digitalSide},
        {GroupSystemTools, Func_ChannelMode, !t.CH && !t.IPC && !t.OFF},
        {GroupSystemTools, Func_ChannelStatus, digitalSide},
        {GroupSystemTools, Func_UserManager, !t.NOTCH && !t.OFF},
        {GroupSystemTools, Func_Default, !t.NOTCH && !t.OFF},
        {GroupSystemTools, Func_More, !t.NOTCH && !t.OFF},
        {GroupSystemTools, Func_AIBox, f.has(B::AIBox) && !t.NOTCH && !t.OFF},
    };
}

} // namespace CapabilityRules
