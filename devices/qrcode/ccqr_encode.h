// The QR Code encoder of the device pages and dialogs: one symbol of a short
// text, its modules kept as a matrix indexed by column, then row.
//
// The symbols are those of libqrencode with the text split into the
// smallest segments: digits and upper-case letters still go in numeric and
// alphanumeric segments, everything else in 8-bit ones, case kept.  The
// mask is always the one the penalty rules choose (masks 0 to 7 tried in
// turn, the lower number kept on a tie).
#pragma once

class CCQR_Encode
{
public:
    static constexpr int MAX_MODULESIZE = 177; // version 40

    CCQR_Encode();
    ~CCQR_Encode();

    // nLevel: 0 L, 1 M, 2 Q, 3 H.  nVersion: 1..40, or 0 for the smallest
    // that holds the text; a given version too small for the text is raised
    // when bAutoExtent, and fails otherwise.  nMaskingNo: -1, the mask chosen
    // by the penalty rules (the only one offered).  ncSource below 1: the text
    // runs to its terminating zero; otherwise at most ncSource bytes, and no
    // further than a zero byte among them.
    // True when the symbol was built into m_byModuleData and m_nSymbleSize;
    // false for an empty text, one no allowed version holds, or a bad
    // argument, with both left as they were.
    bool EncodeData(int nLevel, int nVersion, bool bAutoExtent, int nMaskingNo, const char *lpsSource,
                    int ncSource = 0);

    int m_nLevel = 0;
    int m_nVersion = 0;
    int m_nMaskingNo = -1;
    // Modules per side of the last symbol: 4 x version + 17.
    int m_nSymbleSize = 0;
    // [column][row]; non-zero is a dark module.  Only the first m_nSymbleSize
    // entries of each index belong to the last symbol.
    unsigned char m_byModuleData[MAX_MODULESIZE][MAX_MODULESIZE] = {};
};
