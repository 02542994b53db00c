// What the lighting pages share about a controller's records: the
// control-mode word, temperatures in Celsius and Fahrenheit, powers, the
// controller's clock, the version text, channel names and the protection
// actions.
#pragma once

#include "kestrinclient.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace LightingRules {

// The control-mode word: 1 remote (else time) control, 4 temperature or 8
// illumination control, 16 Fahrenheit; 0 and 255 mark an abnormal channel.
enum class Control { None, Temperature, Illumination };
constexpr uint32_t kRemote = 1;
constexpr uint32_t kTime = 2;
constexpr uint32_t kTemperature = 4;
constexpr uint32_t kIllumination = 8;
constexpr uint32_t kFahrenheit = 16;

inline bool isAbnormal(uint32_t word) { return word == 0 || word == 255; }
inline bool isRemote(uint32_t word) { return (word & kRemote) != 0; }
// The word less 16 when it is above 16, else the word, read as the control.
Control controlOf(uint32_t word);
// What the Save of the light control dialog writes.
uint32_t makeWord(bool timeControl, Control control, bool fahrenheit);
// One of the twelve words makeWord gives: the words the dialog's controls
// can show.
bool isDialogWord(uint32_t word);

// Whole degrees, rounded half away from zero both ways.  Any int of a
// device converts without overflow.
qint64 toFahrenheit(qint64 celsius);
qint64 toCelsius(qint64 fahrenheit);

// Power: hundredths of a percent; 0 and 255 are off.
inline bool isOff(int powerGear) { return powerGear == 0 || powerGear == 255; }
inline int percentOf(int powerGear) { return powerGear / 100; }
// A percent the record cannot hold as hundredths (a gear of a device's own
// making may be any int) is held at the nearest value it can.
int powerGearOf(int percent);

// The controller's clock: [0] year - 2000, [1] month, [2] day, [3] hour,
// [4] minute; seconds 0.  Invalid for a year outside 1 to 9999 and for
// fields that make no date or time.
QDateTime clockOf(const int32_t *clock);
// Fields [0] to [4] from a time (the year modulo 100); [5] to [7] unchanged.
void writeClock(int32_t *clock, const QDateTime &at);
// Seconds from the computer's clock to the controller's (0 for a clock
// that is invalid, held within an int).
int offsetSeconds(const int32_t *clock);

// "V%1.%2%3" with the three version characters.
QString versionText(const char *versionNum);

// A switch time of a channel record: byte 0 hour, byte 1 minute (signed).
int hourOf(const char *time);
int minuteOf(const char *time);

// The channel's name (GBK text, read within its field) and a name written
// back: at most 31 bytes, never a character cut in half.
QString channelName(const Kestrin_EBM_Cfg &cfg);
void setChannelName(Kestrin_EBM_Cfg &cfg, const QString &name);

// The four protection actions, in the order of ProTempMode/ProLightMode.
QStringList protectionActions();

} // namespace LightingRules
