#include "voicefile.h"

#include "simulator/results.h"

#include <QFile>

namespace KestrinSim {

int VoiceFiles::take(const QString &folder, QByteArray *voice)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return Result::NoFile;
    // One byte past the limit tells a file too large without reading it all.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return Result::OverLimit;
    if (voice)
        *voice = bytes;
    return Result::Success;
}

const QByteArray *VoiceFiles::voice(int device, int channel) const
{
    auto it = m_voices.constFind({device, channel});
    return it == m_voices.constEnd() ? nullptr : &*it;
}

} // namespace KestrinSim
