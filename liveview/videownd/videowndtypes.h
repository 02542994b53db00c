// Enumerations shared by the video panes and the grid that holds them.
#pragma once

#include <QMetaType>

// Window type of a grid; decides which pane class it builds.
enum _WND_TYPE {
    Monitor_Wnd = 0,
    Alarm_Wnd = 1,
    Playback_Wnd = 2,
    Decoder_Wnd = 3,
    Map_Wnd = 4,
    DevcieConfig_RealPlay_Wnd = 5,
    TourConfig_Wnd = 6,
};

// Buttons of a pane, as the owner receives them.
enum Btn_Type_EX {
    Btn_Stop_EX = 0,
    Btn_Record_EX = 1,
    Btn_Capture_EX = 2,
    Btn_Audio_EX = 3,
    Btn_Open_EX = 4,
    Btn_Play_EX = 5,
    Btn_Quick_EX = 6,
    Btn_Slow_EX = 7,
    Btn_Config_EX = 8,
    Btn_Upload_EX = 9,
};

// Messages an owner sends to a pane.
enum WndMessage_type {
    Mes_Sliderpose = 0,
    Mes_SPeed = 1,
    Mes_Voice = 2,
    Mes_Title = 3,
    Mes_Error = 4,
};

// Pane states an owner sets.
enum PaneState {
    PaneState_Idle = 0,
    PaneState_Playing = 1,
    PaneState_PlayingNoTitle = 2,
    PaneState_Picture = 3,
};

Q_DECLARE_METATYPE(_WND_TYPE)
Q_DECLARE_METATYPE(Btn_Type_EX)
Q_DECLARE_METATYPE(WndMessage_type)
