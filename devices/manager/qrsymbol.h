// The QR Code symbol of a short text, as the device dialogs draw a cloud
// serial: error-correction level M, the smallest version that holds the
// text, the mask the standard's penalty rules choose, case kept (8-bit
// segments for everything that is not digits or upper-case alphanumerics).
#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

struct QrSymbol
{
    int side = 0;           // modules per row and column (4 x version + 17)
    std::vector<bool> dark; // side x side, row by row

    bool isDark(int column, int row) const { return dark[std::size_t(row) * std::size_t(side) + std::size_t(column)]; }
};

// nullopt for an empty text or one the encoder refuses (too long).
std::optional<QrSymbol> encodeQrSymbol(const QByteArray &text);
