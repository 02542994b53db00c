// What the face widgets share: the attribute picture of a face and the
// limits of the face records and frames they are given.
#pragma once

#include <QString>

namespace AiFace {

// Face records a feed carries; a count of faces is taken only below it.
constexpr int kMaxFaces = 30;
// The largest frame a feed may carry, 3 bytes a pixel.
constexpr int kMaxFrameWidth = 4096;
constexpr int kMaxFrameHeight = 2048;

// The program folder's "/face/%1%2%3%4.png" for male, glasses, smiling and
// hat, each 1 when its value is above 0 (1010.png: a smiling man).
QString attributeIconPath(int male, int glasses, int smiling, int hat);

} // namespace AiFace
