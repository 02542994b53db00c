/*
 * Pure conversions between a controller's raw record fields and what the lighting pages show. One
 * group takes the control-mode word apart and builds it from the same constants, so the two stay
 * in step. The others convert degrees, percents and clock fields, and do so in 64-bit or bounded
 * steps, because a device may send any int. Nothing here keeps state, so calls may come in any
 * order.
 */
#include "lightingrules.h"

#include "core/localtext.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace LightingRules {

Control controlOf(uint32_t word)
{
    // Word 22 is 16 + 4 + 2: less 16 it is 6, which is below 8 and at least 4, so temperature
    // control.
    const uint32_t k = word > kFahrenheit ? word - kFahrenheit : word;
    // The larger constant is tested first: an illumination word such as 10 (8 + 2) would also pass
    // the test for 4.
    if (k >= kIllumination)
        return Control::Illumination;
    if (k >= kTemperature)
        return Control::Temperature;
    return Control::None;
}

uint32_t makeWord(bool timeControl, Control control, bool fahrenheit)
{
    uint32_t word = timeControl ? kTime : kRemote;
    if (control == Control::Temperature)
        word += kTemperature;
    else if (control == Control::Illumination)
        word += kIllumination;
    if (fahrenheit)
        word += kFahrenheit;
    return word;
}

bool isDialogWord(uint32_t word)
{
    for (bool timeControl : {false, true})
        for (Control control : {Control::None, Control::Temperature, Control::Illumination})
            for (bool fahrenheit : {false, true})
                if (word == makeWord(timeControl, control, fahrenheit))
                    return true;
    return false;
}

qint64 toFahrenheit(qint64 celsius)
{
    // 37 degrees give 98.6, which rounds to 99.
    return qint64(std::llround(double(celsius) * 1.8 + 32));
}

qint64 toCelsius(qint64 fahrenheit)
{
    return qint64(std::llround(double(fahrenheit - 32) / 1.8));
}

int powerGearOf(int percent)
{
    // Multiplied in 64 bits, since a percent above 21474836 would overflow an int once it is in
    // hundredths.
    return int(std::clamp<qint64>(qint64(percent) * 100, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

QDateTime clockOf(const int32_t *clock)
{
    // The year field is the device's: bounded before it is added to.
    if (clock[0] < 1 - 2000 || clock[0] > 9999 - 2000)
        return {};
    // Month, day, hour and minute go in unchecked: month 13 or hour 25 makes the QDate or QTime
    // invalid, and isValid() on the result reports it.
    return QDateTime(QDate(clock[0] + 2000, clock[1], clock[2]), QTime(clock[3], clock[4]));
}

void writeClock(int32_t *clock, const QDateTime &at)
{
    // The year 2031 is stored as 31, which clockOf reads back as 2031.
    clock[0] = at.date().year() % 100;
    clock[1] = at.date().month();
    clock[2] = at.date().day();
    clock[3] = at.time().hour();
    clock[4] = at.time().minute();
}

int offsetSeconds(const int32_t *clock)
{
    const QDateTime at = clockOf(clock);
    if (!at.isValid())
        return 0;
    return int(std::clamp<qint64>(QDateTime::currentDateTime().secsTo(at), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

QString versionText(const char *versionNum)
{
    return QStringLiteral("V%1.%2%3")
        .arg(QString(QChar::fromLatin1(versionNum[0])), QString(QChar::fromLatin1(versionNum[1])),
             QString(QChar::fromLatin1(versionNum[2])));
}

int hourOf(const char *time)
{
    return static_cast<signed char>(time[0]);
}

int minuteOf(const char *time)
{
    return static_cast<signed char>(time[1]);
}

QString channelName(const Kestrin_EBM_Cfg &cfg)
{
    return LocalText::readField(cfg.ChannelName);
}

void setChannelName(Kestrin_EBM_Cfg &cfg, const QString &name)
{
    LocalText::writeField(cfg.ChannelName, name);
}

QStringList protectionActions()
{
    const QString shut = QCoreApplication::translate("CLightControlDialog", "Shut down");
    const QString adjust = QCoreApplication::translate("CLightControlDialog", "Adjust the brightness");
    return {QStringLiteral("%1 1").arg(shut), QStringLiteral("%1 1").arg(adjust), QStringLiteral("%1 2").arg(shut),
            QStringLiteral("%1 2").arg(adjust)};
}

} // namespace LightingRules
