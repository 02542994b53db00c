// Which function buttons of the configuration window a bound device and
// channel offer: once when a device or channel is bound (from what is known
// at that moment) and again when the device's capability record has arrived.
// Both are pure functions of the binding's facts, so the rules are checked
// without any widget.
#pragma once

#include <vector>

namespace CapabilityRules {

// The four button groups of the function panel.
enum Group {
    GroupGeneral = 3,
    GroupAlarm = 4,
    GroupStorage = 5,
    GroupSystemTools = 6,
};

// Function ids of the window's buttons and pages (separate from the main
// window's function page ids).
enum FunctionId {
    Func_Network = 17,
    Func_Encode = 18,
    Func_PTZ = 19,
    Func_CameraParam = 20,
    Func_Uart = 21,
    Func_Exception = 22,
    Func_VideoDetect = 23,
    Func_VideoAnalyse = 24,
    Func_FaceDetect = 25,
    Func_PlateDetect = 26,
    Func_AlarmInput = 27,
    Func_AlarmOutput = 28,
    Func_IntelligentAlarm = 29, // no button shows it
    Func_Disk = 30,
    Func_Record = 31,
    Func_Snap = 32,
    Func_System = 33,
    Func_Version = 34,
    Func_UserManager = 36,
    Func_Default = 37,
    Func_More = 38,
    Func_DigitalChannel = 40,
    Func_ChannelMode = 41,
    Func_ChannelStatus = 42,
    Func_AIBox = 43,
    Func_Overlay = 44,
    Func_SmartAlert = 52,
    Func_SnapSchedule = 53,
    Func_HumanDetect = 55,
};

// What the rules look at.
struct Facts {
    bool channelBound = false; // a channel (0 or more) is bound, not the whole device
    bool ipc = false;          // the device is a camera
    int analog = 0;
    int digital = 0;
    int alarmIn = 0;
    int alarmOut = 0;
    int channel = -1;
    bool offline = false;          // the bound channel is reported as not connected
    const char *record = nullptr;  // the capability record (229 bytes), or none

    bool has(int byte) const;
};

struct ButtonState {
    int group;
    int id;
    bool shown;
    friend bool operator==(const ButtonState &, const ButtonState &) = default;
};

// Whether the window configures devices of this vendor itself (others stay
// on the panel with every group disabled).
bool configuredVendor(int vendor);

// The buttons a binding sets (others keep their state).
std::vector<ButtonState> afterBinding(const Facts &facts);
// The buttons the capability answer sets (others keep the binding's state).
std::vector<ButtonState> afterAnswer(const Facts &facts);

} // namespace CapabilityRules
