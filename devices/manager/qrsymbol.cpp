#include "qrsymbol.h"

#include <memory>
#include <qrencode.h>

std::optional<QrSymbol> encodeQrSymbol(const QByteArray &text)
{
    if (text.isEmpty() || text.contains('\0'))
        return std::nullopt;
    // Version 0: the smallest that holds the text; the 8-bit hint with case
    // sensitivity lets digits and capitals still form their compact segments.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    QrSymbol symbol;
    symbol.side = code->width;
    const std::size_t n = std::size_t(code->width) * std::size_t(code->width);
    symbol.dark.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        symbol.dark[i] = (code->data[i] & 0x01) != 0; // bit 0: dark module
    return symbol;
}
