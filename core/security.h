// Secrets the program stores or sends: remembered passwords as upper-case
// hexadecimal Blowfish text, and short digests of security answers.
//
// The stored format is fixed (settings files and device backups carry it):
// the text's bytes, zero-padded to the next whole block with at least one
// zero byte, enciphered with Blowfish ECB under the program's fixed key, each
// cipher byte written as two upper-case hexadecimal digits.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>

// Size of the buffers the callers hold stored password texts in; the longest
// text that fits is 119 bytes (240 digits and the terminating zero).
constexpr std::size_t kPasswordTextBufferSize = 256;

// Enciphers the zero-terminated text into out as 2 x L digits plus a
// terminating zero, L being the padded length.  Returns false, leaving out
// untouched, when that does not fit in outSize bytes or an argument is null.
bool EncryptStringEX(const char *plain, char *out, std::size_t outSize);
// Deciphers a text EncryptStringEX wrote: the plain bytes up to their first
// zero, and that zero, go into out.  Returns false, leaving out untouched, for
// an odd length, a character other than '0'-'9' and 'A'-'F', a length that is
// not a whole number of blocks, or a result that does not fit in outSize.
bool DecryptStringEX(const char *hex, char *out, std::size_t outSize);

template <std::size_t N>
inline bool EncryptStringEX(const char *plain, char (&out)[N]) { return EncryptStringEX(plain, out, N); }
template <std::size_t N>
inline bool DecryptStringEX(const char *hex, char (&out)[N]) { return DecryptStringEX(hex, out, N); }

// The same through Qt texts, converting the password with the local 8-bit
// helpers; nullopt where the buffer forms return false.
std::optional<QString> encryptPasswordText(const QString &plain);
std::optional<QString> decryptPasswordText(const QString &hex);

// Each byte as two upper-case digits, high digit first; exactly 2 x count
// characters, no terminator.
bool SC_TO_DC(const unsigned char *bytes, char *out, std::size_t count);
// The reverse; refuses (false) an odd length, lower-case digits, any other
// character, or more than outSize bytes of result.  Writes length / 2 bytes.
bool DC_TO_SC(const char *hex, unsigned char *out, std::size_t outSize);

// Eight characters from [0-9A-Za-z] derived from the MD5 digest of the text;
// no terminator is written.
void MD5Encrypt(char *out, const char *text);
// Hexadecimal MD5 text with a terminating zero: kind 0/1 the middle eight
// digest bytes in lower/upper case (17 bytes written), kind 2/3 all sixteen
// (33 bytes written); any other kind writes nothing.
void MD5EncryptV2(char *out, const char *text, int kind);
