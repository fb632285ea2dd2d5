// Reading and writing the enciphered data files whole, in memory.
#include "engine/crypto/EncipheredFile.h"

#include <cerrno>

#include "engine/core/DataFiles.h"
#include "engine/crypto/Crc32.h"
#include "engine/crypto/Des.h"

namespace vortaline {
namespace {

constexpr size_t kChecksumSize = 4;

// Stores the reason only when the caller asked for one, and returns false so each failure path is
// a single return.
bool Fail(ContainerError reason, ContainerError* error) {
  if (error) *error = reason;
  return false;
}

}  // namespace

const char* DescribeContainerError(ContainerError error) {
  switch (error) {
    case ContainerError::None: return "no error";
    case ContainerError::Unreadable: return "the file cannot be opened or read";
    case ContainerError::BadLength: return "the file is shorter than its checksum or too large";
    case ContainerError::BadLastBlock: return "the last block does not decipher to a valid length (wrong key or damaged file)";
    case ContainerError::BadChecksum: return "the checksum does not match (wrong key or damaged file)";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "unknown error";
}

bool DecipherContainer(const void* data, size_t size, std::string* out, const char* key, int keyLength,
                       ContainerError* error) {
  // Bounding the size here also keeps the later casts of whole to int in range.
  if (!data || size < kChecksumSize || size > kMaxContainerSize) return Fail(ContainerError::BadLength, error);
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  // Only the whole blocks before the checksum count: up to 7 bytes past them are ignored, and a
  // file with no whole block at all holds the empty text (its checksum must then be zero).
  const size_t cipherLength = size - kChecksumSize;
  const size_t whole = cipherLength - cipherLength % 8;
  std::string plain(whole, '\0');
  int plainLength = 0;
  if (whole > 0) {
    // Decrypt gives whole - 8 plus the last block's byte 7. A 20-byte file has 16 cipher bytes; a
    // final byte 7 of 3 gives 11 plain bytes.
    plainLength = DesCbcDecrypt(0, bytes, static_cast<int>(whole), &plain[0], static_cast<int>(whole), key,
                                keyLength);
    // Catches the -1 that a byte 7 above 7 produces.
    if (plainLength < 0 || static_cast<size_t>(plainLength) > whole) return Fail(ContainerError::BadLastBlock, error);
  }
  const unsigned char* tail = bytes + cipherLength;
  // The checksum is stored little-endian: bytes 78 56 34 12 read as 0x12345678.
  unsigned stored = static_cast<unsigned>(tail[0]) | static_cast<unsigned>(tail[1]) << 8 |
                    static_cast<unsigned>(tail[2]) << 16 | static_cast<unsigned>(tail[3]) << 24;
  // The CRC covers only the plainLength bytes, before the block's filler is cut off.
  if (Crc32(plain.data(), plainLength, kCrc32Polynomial) != stored) return Fail(ContainerError::BadChecksum, error);
  plain.resize(static_cast<size_t>(plainLength));
  // out changes only here, after every check has passed.
  if (out) out->swap(plain);
  if (error) *error = ContainerError::None;
  return true;
}

// Builds the ciphertext followed by the CRC of the plain text. An 11-byte text gives 16 cipher
// bytes plus 4, making 20. An empty text still gives one block, 12 bytes, so an empty result
// always means failure.
std::vector<unsigned char> EncipherContainer(const std::string& text, const char* key, int keyLength) {
  // The reader would refuse a larger file.
  if (text.size() > kMaxContainerSize - 8 - kChecksumSize) return {};
  int length = static_cast<int>(text.size());
  unsigned crc = Crc32(text.data(), length, kCrc32Polynomial);
  int cipherLength = DesCbcCipherLength(length);
  std::vector<unsigned char> bytes(static_cast<size_t>(cipherLength) + kChecksumSize);
  // The capacity is exactly the ciphertext length, so any other return yields the empty failure
  // result.
  if (DesCbcEncrypt(0, text.data(), length, bytes.data(), cipherLength, key, keyLength) != cipherLength) return {};
  for (size_t i = 0; i < kChecksumSize; ++i) bytes[static_cast<size_t>(cipherLength) + i] = static_cast<unsigned char>(crc >> (8 * i));
  return bytes;
}

bool ReadEncipheredFile(const char* path, std::string* out, const char* key, int keyLength) {
  if (!path) return false;
  std::vector<unsigned char> bytes;
  if (!ReadDataFile(path, bytes, kMaxContainerSize)) return false;
  // The reason for a failure is dropped; callers only see false.
  return DecipherContainer(bytes.data(), bytes.size(), out, key, keyLength);
}

bool WriteEncipheredFile(const char* path, const std::string* text, const char* key, int keyLength,
                         int* errorNumber) {
  // Preset so that a null argument reports EINVAL; otherwise EFBIG or `WriteFileAtomically`
  // overwrite it.
  if (errorNumber) *errorNumber = EINVAL;
  if (!path || !text) return false;
  std::vector<unsigned char> bytes = EncipherContainer(*text, key, keyLength);
  if (bytes.empty()) {
    if (errorNumber) *errorNumber = EFBIG;
    return false;
  }
  return WriteFileAtomically(path, bytes.data(), bytes.size(), errorNumber);
}

}  // namespace vortaline
