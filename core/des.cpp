/*
 * Enciphers and deciphers buffers in 8-byte blocks, holding each bit as one bool so that the
 * tables apply by plain indexing. DesEncrypt and DesDecrypt go through run, which builds the
 * subkeys once per call and passes each block through cipher, once or three times. There spread
 * turns bytes into bits, sixteen rounds of roundFunction mix them, and gather packs them again.
 * cipherBlock reaches the same cipher for one block, with the bit order open to choice. Nothing is
 * kept between calls.
 */
#include "des.h"

#include <array>
#include <cstring>

namespace Des {

namespace {

// Tables as the standard numbers them: entries are 1-based bit positions.
constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// Undoes kIP, so the two must change together: kIP[0] is 58, and entry 57 here is 1.
constexpr uint8_t kIPInverse[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                            12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                            22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Positions 8, 16 and so on up to 64 are absent, so one bit of each key byte has no effect: the
// highest with LsbFirst, the lowest with MsbFirst.
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                              10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                              63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                              14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, a full turn of each half.
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kS[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

using Bits = std::array<bool, 64>;
using SubKeys = std::array<std::array<bool, 48>, 16>;

// Bit i of the value: its (i % 8)th bit counted from the low end (LsbFirst)
// or from the high end (MsbFirst), in byte i / 8.
void spread(const uint8_t *bytes, int bitCount, bool *bits, BitOrder order)
{
    for (int i = 0; i < bitCount; ++i) {
        // Bit 10 is in byte 1: shift 2 with LsbFirst, shift 5 with MsbFirst.
        const int shift = order == BitOrder::LsbFirst ? (i & 7) : 7 - (i & 7);
        bits[i] = (bytes[i >> 3] >> shift) & 1;
    }
}

void gather(const bool *bits, int bitCount, uint8_t *bytes, BitOrder order)
{
    // The loop below only ORs bits in, so old contents of the output would show through without
    // this.
    std::memset(bytes, 0, size_t((bitCount + 7) / 8));
    for (int i = 0; i < bitCount; ++i) {
        const int shift = order == BitOrder::LsbFirst ? (i & 7) : 7 - (i & 7);
        bytes[i >> 3] = uint8_t(bytes[i >> 3] | (uint8_t(bits[i]) << shift));
    }
}

template <size_t N>
void permute(const bool *in, const uint8_t (&table)[N], bool *out)
{
    // Collected apart from the output because cipher permutes arrays onto themselves; writing
    // directly would overwrite bits still to be read.
    bool tmp[N];
    for (size_t i = 0; i < N; ++i)
        tmp[i] = in[table[i] - 1];
    std::memcpy(out, tmp, N);
}

// Moves bits towards index 0, wrapping within 28: by 2, the old bit 2 lands at 0 and the old bit 1
// at 27.
void rotateLeft(bool *half, int by)
{
    bool tmp[28];
    for (int i = 0; i < 28; ++i)
        tmp[i] = half[(i + by) % 28];
    std::memcpy(half, tmp, 28);
}

SubKeys makeSubKeys(const uint8_t key[8], BitOrder order)
{
    bool bits[64];
    spread(key, 64, bits, order);
    bool cd[56];
    permute(bits, kPC1, cd);
    SubKeys keys{};
    for (int round = 0; round < 16; ++round) {
        // The halves turn separately and keep their position from round to round, so each subkey
        // depends on all shifts so far and the rounds must run in order.
        rotateLeft(cd, kShifts[round]);
        rotateLeft(cd + 28, kShifts[round]);
        permute(cd, kPC2, keys[size_t(round)].data());
    }
    return keys;
}

// f(R, K): expand, mix with the subkey, substitute, permute.
void roundFunction(const bool *right, const std::array<bool, 48> &subKey, bool *out, BitOrder order)
{
    bool x[48];
    permute(right, kE, x);
    for (int i = 0; i < 48; ++i)
        x[i] = x[i] != subKey[size_t(i)];
    bool s[32];
    for (int box = 0; box < 8; ++box) {
        const bool *in = x + box * 6;
        // The outer two bits choose the row, the inner four the column. Bits 1 0 1 1 0 1 give row
        // 3 and column 6, which in the first box holds 1; that goes out as 1 0 0 0 with LsbFirst
        // and 0 0 0 1 with MsbFirst.
        const int row = (in[0] << 1) | in[5];
        const int column = (in[1] << 3) | (in[2] << 2) | (in[3] << 1) | in[4];
        const uint8_t value = kS[box][row][column];
        for (int j = 0; j < 4; ++j)
            s[box * 4 + j] = (value >> (order == BitOrder::LsbFirst ? j : 3 - j)) & 1;
    }
    permute(s, kP, out);
}

// The input is fully spread into bits before the output is written, so both may be the same block,
// as run has them.
void cipher(const uint8_t in[8], uint8_t out[8], const SubKeys &keys, bool decrypt, BitOrder order)
{
    bool bits[64];
    spread(in, 64, bits, order);
    permute(bits, kIP, bits);
    bool *left = bits;
    bool *right = bits + 32;
    for (int round = 0; round < 16; ++round) {
        // Deciphering is the same sixteen rounds with the subkeys taken backwards, from 15 down to
        // 0.
        const auto &k = keys[size_t(decrypt ? 15 - round : round)];
        bool f[32];
        roundFunction(right, k, f, order);
        // Worked out in full before the copies below, since it needs the old left half, which the
        // old right half then replaces.
        bool newRight[32];
        for (int i = 0; i < 32; ++i)
            newRight[i] = left[i] != f[i];
        std::memcpy(left, right, 32);
        std::memcpy(right, newRight, 32);
    }
    // The halves are swapped before the final permutation.
    bool swapped[64];
    std::memcpy(swapped, right, 32);
    std::memcpy(swapped + 32, left, 32);
    permute(swapped, kIPInverse, swapped);
    gather(swapped, 64, out, order);
}

bool run(char *out, const char *in, long length, const char *key, int keyLength, bool decrypt)
{
    if (!out || !in || !key || length < 1)
        return false;
    uint8_t keyArea[16] = {};
    // The clamp keeps the copy inside keyArea, and a negative length copies nothing. The caller's
    // key must be readable for the clamped length.
    std::memcpy(keyArea, key, size_t(keyLength < 0 ? 0 : (keyLength > 16 ? 16 : keyLength)));
    const bool triple = keyLength > 8;
    // Kept per call, so unlike a shared key schedule these may run on any
    // number of threads at once.
    const SubKeys first = makeSubKeys(keyArea, BitOrder::LsbFirst);
    const SubKeys second = triple ? makeSubKeys(keyArea + 8, BitOrder::LsbFirst) : SubKeys{};

    // Rounds up: length 8 is one block, 9 is two. The last block is read whole from the input, not
    // padded here, so length 9 reads and writes 16 bytes.
    const long blocks = (length + 7) / 8;
    for (long b = 0; b < blocks; ++b) {
        uint8_t block[8];
        // Each block is copied out before its result is written, so the output may be the input
        // buffer itself.
        std::memcpy(block, in + b * 8, 8);
        cipher(block, block, first, decrypt, BitOrder::LsbFirst);
        if (triple) {
            // The middle pass runs the opposite way with the second key. Deciphering thus goes
            // decipher, encipher, decipher, undoing the three passes from last to first.
            cipher(block, block, second, !decrypt, BitOrder::LsbFirst);
            cipher(block, block, first, decrypt, BitOrder::LsbFirst);
        }
        std::memcpy(out + b * 8, block, 8);
    }
    return true;
}

} // namespace

// Single mode only, and the subkeys are built anew on each call.
void cipherBlock(const uint8_t in[8], uint8_t out[8], const uint8_t key[8], bool decrypt, BitOrder order)
{
    cipher(in, out, makeSubKeys(key, order), decrypt, order);
}

} // namespace Des

bool DesEncrypt(char *out, const char *in, long length, const char *key, int keyLength)
{
    return Des::run(out, in, length, key, keyLength, false);
}

// Writes whole blocks and does not cut the result to the original length, which the caller has to
// know.
bool DesDecrypt(char *out, const char *in, long length, const char *key, int keyLength)
{
    return Des::run(out, in, length, key, keyLength, true);
}
