// A small animated GIF (89a) writer: the frames share one palette of at most
// 255 colours plus one transparent index; pixels below half alpha become
// transparent.  Enough for spinners and tips, which is all the skin needs.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace GifWriter {

// Encodes frames of equal size shown delayMs each, looping for ever.
QByteArray encode(const QList<QImage> &frames, int delayMs);
bool write(const QString &path, const QList<QImage> &frames, int delayMs);

} // namespace GifWriter
