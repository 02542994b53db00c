// The simulated installation the benchmarks measure: recorders of 16 to 64
// digital channels at addresses of their own, in groups of 250.
#pragma once

#include <QByteArray>
#include <QString>

namespace BenchDevices {

constexpr int kDefaultDevices = 1000;
constexpr int kDevicesPerGroup = 250; // a group list holds at most 512 devices

inline QString address(int i)
{
    return QStringLiteral("10.50.%1.%2").arg(i / 250).arg(i % 250 + 1);
}

inline int channelsOf(int i)
{
    return 16 + (i * 37) % 49; // 16..64
}

inline QString name(int i)
{
    return QStringLiteral("Bench %1").arg(i);
}

// Catalogue text of `count` devices; `channels` receives their channel total.
inline QByteArray catalogue(int count, long long *channels = nullptr)
{
    QByteArray text;
    long long total = 0;
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("[device]\nname = %1\naddress = %2\ntype = NVS\ndigital = %3\n")
                    .arg(name(i), address(i))
                    .arg(channelsOf(i))
                    .toLatin1();
        total += channelsOf(i);
    }
    if (channels)
        *channels = total;
    return text;
}

} // namespace BenchDevices
