// Blowfish block cipher (64-bit blocks, 32 to 448-bit keys) with ECB, CBC and
// CFB over whole blocks.  Bytes map to a block big-endian, so results equal
// the published cipher on big-endian blocks.
#pragma once

#include <cstddef>
#include <cstdint>

class CBlowFish
{
public:
    struct SBlock
    {
        unsigned int m_uil = 0; // left half: bytes 0-3, byte 0 most significant
        unsigned int m_uir = 0; // right half: bytes 4-7
        SBlock() = default;
        SBlock(unsigned int l, unsigned int r) : m_uil(l), m_uir(r) {}
    };

    enum { ECB = 0, CBC = 1, CFB = 2 };

    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::size_t kMaxKeyBytes = 56;

    // Keys longer than 56 bytes are cut to 56.  The chain block (zero in the
    // first form) seeds CBC and CFB.
    CBlowFish(const unsigned char *key, std::size_t keyLength);
    CBlowFish(const unsigned char *key, std::size_t keyLength, const SBlock &chain);

    void Encrypt(SBlock &block) const;
    void Decrypt(SBlock &block) const;

    // Buffer forms: a length of 0 or not a multiple of 8 leaves everything
    // untouched.  CBC and CFB start every call from the constructor's chain
    // block; the chain is not carried from one call to the next.
    void Encrypt(unsigned char *buffer, std::size_t length, int mode = ECB) const;
    void Decrypt(unsigned char *buffer, std::size_t length, int mode = ECB) const;
    void Encrypt(const unsigned char *in, unsigned char *out, std::size_t length, int mode = ECB) const;
    void Decrypt(const unsigned char *in, unsigned char *out, std::size_t length, int mode = ECB) const;

private:
    unsigned int F(unsigned int x) const;

    SBlock m_oChain0;
    SBlock m_oChain;
    unsigned int m_auiP[18];
    unsigned int m_auiS[4][256];

    static const unsigned int scm_auiInitP[18];
    static const unsigned int scm_auiInitS[4][256];
};
