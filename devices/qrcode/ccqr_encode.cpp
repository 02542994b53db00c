#include "ccqr_encode.h"

#include <cstring>
#include <memory>
#include <qrencode.h>
#include <string>

namespace {

constexpr int kMaxVersion = 40;
constexpr int kAutomaticMask = -1;

bool levelOf(int nLevel, QRecLevel *level)
{
    switch (nLevel) {
    case 0: *level = QR_ECLEVEL_L; return true;
    case 1: *level = QR_ECLEVEL_M; return true;
    case 2: *level = QR_ECLEVEL_Q; return true;
    case 3: *level = QR_ECLEVEL_H; return true;
    default: return false;
    }
}

} // namespace

CCQR_Encode::CCQR_Encode() = default;

CCQR_Encode::~CCQR_Encode() = default;

bool CCQR_Encode::EncodeData(int nLevel, int nVersion, bool bAutoExtent, int nMaskingNo, const char *lpsSource,
                             int ncSource)
{
    QRecLevel level = QR_ECLEVEL_M;
    if (!lpsSource || !levelOf(nLevel, &level) || nVersion < 0 || nVersion > kMaxVersion
        || nMaskingNo != kAutomaticMask)
        return false;
    // The encoder takes zero-terminated text.
    const std::string text = ncSource < 1 ? std::string(lpsSource)
                                          : std::string(lpsSource, strnlen(lpsSource, size_t(ncSource)));
    if (text.empty())
        return false;
    // The version is the smallest allowed: the encoder raises it as far as
    // the text needs.  The 8-bit hint with case sensitivity still lets digits
    // and capitals form their compact segments.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.c_str(), nVersion, level, QR_MODE_8, 1), &QRcode_free);
    if (!code || code->version < 1 || code->version > kMaxVersion || code->width != 4 * code->version + 17)
        return false;
    if (nVersion > 0 && code->version != nVersion && !bAutoExtent)
        return false;
    const int side = code->width;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            m_byModuleData[column][row] = (code->data[row * side + column] & 0x01) ? 1 : 0; // bit 0: dark
    m_nSymbleSize = side;
    m_nLevel = nLevel;
    m_nVersion = code->version;
    m_nMaskingNo = nMaskingNo;
    return true;
}
