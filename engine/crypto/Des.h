// The DES block cipher (FIPS 46-3) and the program's CBC framing: zero initial vector, the last
// block's byte 7 holding the number of valid bytes in it, an extra block when the text fills
// whole blocks. The enciphered data files and the pictures inside clip files use it.
#pragma once
#include <cstdint>

namespace vortaline {

// The sixteen round subkeys, each as eight 6-bit values.
struct DesKeySchedule {
  uint8_t subkeys[16][8];
};

// The key schedule from the key's first 8 bytes (parity bits play no part). A key shorter than
// 8 characters is read up to its terminating zero and padded with zero bytes; null is all zeros.
void DesSetKey(const char* key, DesKeySchedule* schedule);
// One 8-byte block in place, standard DES.
void DesEncryptBlock(unsigned char* block, const DesKeySchedule& schedule);
void DesDecryptBlock(unsigned char* block, const DesKeySchedule& schedule);

// Length of the ciphertext of a text of length bytes: length - length % 8 + 8.
int DesCbcCipherLength(int length);

// Enciphers length bytes of source into destination. Returns the ciphertext length
// (DesCbcCipherLength), or -1 without touching destination when the length is negative or
// destinationCapacity is smaller than the ciphertext. mode 0 is standard DES, the only mode;
// keyLength is ignored (only the key's first 8 bytes count). The extra block's filler comes
// from vortaline::Rand(), seven draws.
int DesCbcEncrypt(int mode, const void* source, int length, void* destination, int destinationCapacity,
                  const char* key, int keyLength);

// Deciphers the whole 8-byte blocks of length bytes (trailing bytes beyond them are ignored)
// into destination and returns the plaintext length, whole - 8 + the last block's byte 7.
// Returns 0 when there is not one whole block; -1 when destinationCapacity is smaller than the
// whole blocks, or when the last block's byte 7 is not 0 to 7 (a wrong key or a damaged file;
// the plaintext length would not fit the blocks).
int DesCbcDecrypt(int mode, const void* source, int length, void* destination, int destinationCapacity,
                  const char* key, int keyLength);

}  // namespace vortaline
