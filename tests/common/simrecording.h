// A recording as the simulated library writes one (its fixed header, then a
// few frames): a record file the library can convert.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace ZorvikTest {

inline bool writeSimRecording(const QString &path)
{
    QByteArray header("KSIMSTREAM1 {\"device\":1,\"channel\":0,\"begin\":1700000000,\"end\":1700000010,"
                      "\"label\":\"t\"}");
    header = header.leftJustified(255, ' ') + '\n';
    QByteArray frame(512, '\x41');
    frame[0] = 0, frame[1] = 0, frame[2] = 0, frame[3] = 1;
    const QByteArray bytes = header + frame.repeated(20);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace ZorvikTest
