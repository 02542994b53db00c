// DES in the program's own bit order, single or triple.
//
// The block function has the standard tables and schedule, but bytes are
// spread into bits least significant bit first (bit i of a block is bit
// i % 8 of byte i / 8), for data, key and the four-bit S-box outputs alike,
// so results differ from standard DES for the same key and data.
//
// A key of up to 8 bytes works in single mode; 9 to 16 bytes in triple mode
// (encipher with the first 8, decipher with the second 8, encipher with the
// first again).  Longer keys are cut to 16 bytes, shorter ones zero-padded.
#pragma once

#include <cstddef>
#include <cstdint>

// Both work on ceil(length / 8) whole blocks: input and output must each
// hold that many bytes.  false for a null pointer or a length below 1.
bool DesEncrypt(char *out, const char *in, long length, const char *key, int keyLength);
bool DesDecrypt(char *out, const char *in, long length, const char *key, int keyLength);

namespace Des {

enum class BitOrder {
    LsbFirst, // the program's
    MsbFirst, // standard DES, for checking the tables
};

// One 8-byte block with an 8-byte key.
void cipherBlock(const uint8_t in[8], uint8_t out[8], const uint8_t key[8], bool decrypt, BitOrder order);

} // namespace Des
