// Face records and frames for the face widgets' tests.
#pragma once

#include "core/kestrinmetatypes.h"

#include <QColor>
#include <QRect>
#include <vector>

namespace AiFaceTest {

// The 30 records a feed carries, all zero.
inline std::vector<Kestrin_AIFaceInfo_CV_Face> noFaces()
{
    return std::vector<Kestrin_AIFaceInfo_CV_Face>(30);
}

// A face with the given age and sex on frame pixels left..right-1 x top..bottom-1.
inline void setFace(Kestrin_AIFaceInfo_CV_Face &face, int age, int male, int left = 8, int top = 8, int right = 24,
                    int bottom = 20)
{
    face.attr.age = age;
    face.attr.male = male;
    face.rect.left = left;
    face.rect.top = top;
    face.rect.right = right;
    face.rect.bottom = bottom;
}

// A frame of width x height pixels, 3 bytes each, whose bytes tell where
// they are: x, y, and (3x + y) mod 256.
inline std::vector<unsigned char> frame(int width, int height)
{
    std::vector<unsigned char> bytes(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char *p = bytes.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
            p[0] = uchar(x);
            p[1] = uchar(y);
            p[2] = uchar(3 * x + y);
        }
    return bytes;
}

// The colour a cut-out shows for frame pixel (x, y): the frame's third byte
// is red, its first blue.
inline QRgb cutOutColour(int x, int y)
{
    return qRgb(uchar(3 * x + y), uchar(y), uchar(x));
}

} // namespace AiFaceTest
