// The custom alarm voice a device channel is given (configuration type 346):
// the library takes the file "customAlarmVoice.pcm" the program leaves in
// its folder and uploads it; the record the program writes is only a text
// naming the channel.  Devices keep the last voice per channel.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>

namespace KestrinSim {

class VoiceFiles
{
public:
    static constexpr int kMaxBytes = 40960;
    static constexpr char kFileName[] = "customAlarmVoice.pcm";

    // Reads the voice file in `folder`: Success with its bytes, NoFile when
    // it cannot be read, OverLimit when it is larger than a device takes.
    static int take(const QString &folder, QByteArray *voice);

    void keep(int device, int channel, const QByteArray &voice) { m_voices.insert({device, channel}, voice); }
    // Null when the channel was never given a voice.
    const QByteArray *voice(int device, int channel) const;
    void clear() { m_voices.clear(); }

private:
    QHash<QPair<int, int>, QByteArray> m_voices;
};

} // namespace KestrinSim
