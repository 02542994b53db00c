/*
 * Gives each category declared in the header its one definition; the string is the name logging
 * rules match, and info is the default threshold.
 */
#include "debuglog.h"

Q_LOGGING_CATEGORY(lcCore, "zorvik.core", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "zorvik.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDevices, "zorvik.devices", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConfig, "zorvik.config", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "zorvik.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLiveView, "zorvik.liveview", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlayback, "zorvik.playback", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMap, "zorvik.map", QtInfoMsg)
