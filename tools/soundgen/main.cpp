// zorvik_soundgen <sound folder>
//
// Writes the alarm sounds: <sound folder>/<language>/<name>.wav for every
// interface language the program knows.  Each alarm type gets its own short
// pattern of synthesised tones (16-bit mono PCM), so the operator can tell
// them apart by ear.  Files that are already identical are left alone.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <QtMath>
#include <cstdio>

namespace {

constexpr int kRate = 16000;

struct Tone
{
    double hz;   // 0: silence
    int ms;
};

struct Sound
{
    const char *file;
    QList<Tone> tones;
};

// The file names the gateway and the alarm settings page play.
const QList<Sound> &sounds()
{
    static const QList<Sound> list = {
        {"lost.wav", {{880, 180}, {0, 60}, {660, 180}, {0, 60}, {440, 260}}},
        {"outAlarm.wav", {{988, 120}, {0, 50}, {988, 120}, {0, 50}, {988, 120}, {0, 50}, {988, 200}}},
        {"motion.wav", {{660, 140}, {0, 40}, {880, 140}, {0, 40}, {1175, 220}}},
        {"analyze.wav", {{784, 160}, {988, 160}, {784, 160}, {988, 220}}},
        {"cover.wav", {{523, 240}, {0, 80}, {523, 240}}},
        {"diskfull.wav", {{392, 200}, {0, 60}, {392, 200}, {0, 60}, {330, 320}}},
        {"diskerror.wav", {{349, 150}, {0, 40}, {294, 150}, {0, 40}, {349, 150}, {0, 40}, {294, 240}}},
        {"humanDetect.wav", {{698, 120}, {880, 120}, {1047, 120}, {0, 60}, {1047, 200}}},
        {"facedetect.wav", {{1047, 120}, {880, 120}, {698, 120}, {0, 60}, {698, 200}}},
    };
    return list;
}

// The languages of the program's language table, the value before the first
// settings load ("en_us") included.
const char *const kLanguages[] = {
    "en_us", "English", "SimpChinese", "TradChinese", "Italian", "Spanish", "Japanese", "Russian", "French",
    "German", "Portugal", "Turkey", "Poland", "Romanian", "Hungarian", "Korean", "Thai", "Greek", "Brazilian",
    "Portugues(Br)", "Arabic", "Czech", "Bulgarian", "Suomi", "Farsi", "Hebrew",
};

QByteArray pcm(const QList<Tone> &tones)
{
    QByteArray data;
    for (const Tone &tone : tones) {
        const int n = kRate * tone.ms / 1000;
        const int ramp = qMin(n / 4, kRate * 8 / 1000); // 8 ms fades: no clicks
        for (int i = 0; i < n; ++i) {
            double v = 0;
            if (tone.hz > 0) {
                const double t = double(i) / kRate;
                // A touch of the octave makes the beep carry on small speakers.
                v = 0.8 * qSin(2 * M_PI * tone.hz * t) + 0.2 * qSin(4 * M_PI * tone.hz * t);
                const double gain = qMin(1.0, qMin(double(i) / ramp, double(n - 1 - i) / ramp));
                v *= 0.55 * gain;
            }
            const qint16 s = qint16(qRound(v * 32767));
            char bytes[2];
            qToLittleEndian(s, bytes);
            data.append(bytes, 2);
        }
    }
    return data;
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

QByteArray wav(const QByteArray &samples)
{
    QByteArray out("RIFF");
    put32(out, quint32(36 + samples.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, quint32(samples.size()));
    out += samples;
    return out;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    old.close();
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zorvik_soundgen <sound folder>\n");
        return 2;
    }
    bool ok = true;
    for (const Sound &sound : sounds()) {
        const QByteArray bytes = wav(pcm(sound.tones));
        for (const char *language : kLanguages) {
            const QString dir = args.at(1) + QLatin1Char('/') + QLatin1String(language);
            const QString path = dir + QLatin1Char('/') + QLatin1String(sound.file);
            if (!QDir().mkpath(dir) || !write(path, bytes)) {
                std::fprintf(stderr, "soundgen: cannot write %s\n", qPrintable(path));
                ok = false;
            }
        }
    }
    return ok ? 0 : 1;
}
