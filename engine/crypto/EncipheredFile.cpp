// Reading and writing the enciphered data files whole, in memory.
#include "engine/crypto/EncipheredFile.h"

#include <climits>

#include "engine/core/DataFiles.h"
#include "engine/crypto/Crc32.h"
#include "engine/crypto/Des.h"

namespace vortaline {
namespace {

constexpr size_t kChecksumSize = 4;
// The cipher's interface counts in int; anything larger cannot be one of our files.
constexpr size_t kLargestContainer = static_cast<size_t>(INT_MAX) - 16;

bool Fail(ContainerError reason, ContainerError* error) {
  if (error) *error = reason;
  return false;
}

}  // namespace

const char* DescribeContainerError(ContainerError error) {
  switch (error) {
    case ContainerError::None: return "no error";
    case ContainerError::Unreadable: return "the file cannot be opened or read";
    case ContainerError::BadLength: return "the file length is not a multiple of 8 plus 4 (at least 12 bytes)";
    case ContainerError::BadLastBlock: return "the last block does not decipher to a valid length (wrong key or damaged file)";
    case ContainerError::BadChecksum: return "the checksum does not match (wrong key or damaged file)";
  }
  return "unknown error";
}

bool DecipherContainer(const void* data, size_t size, std::string* out, const char* key, int keyLength,
                       ContainerError* error) {
  // Our writer always emits at least one block; a shorter file or one with a partial block is
  // damaged, and reading it as if it fitted would look at bytes that are not there.
  if (!data || size < 8 + kChecksumSize || (size - kChecksumSize) % 8 != 0 || size > kLargestContainer)
    return Fail(ContainerError::BadLength, error);
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  int cipherLength = static_cast<int>(size - kChecksumSize);
  std::string plain(static_cast<size_t>(cipherLength), '\0');
  int plainLength = DesCbcDecrypt(0, bytes, cipherLength, &plain[0], cipherLength, key, keyLength);
  if (plainLength < 0 || plainLength > cipherLength) return Fail(ContainerError::BadLastBlock, error);
  const unsigned char* tail = bytes + cipherLength;
  unsigned stored = static_cast<unsigned>(tail[0]) | static_cast<unsigned>(tail[1]) << 8 |
                    static_cast<unsigned>(tail[2]) << 16 | static_cast<unsigned>(tail[3]) << 24;
  if (Crc32(plain.data(), plainLength, kCrc32Polynomial) != stored) return Fail(ContainerError::BadChecksum, error);
  plain.resize(static_cast<size_t>(plainLength));
  if (out) out->swap(plain);
  if (error) *error = ContainerError::None;
  return true;
}

std::vector<unsigned char> EncipherContainer(const std::string& text, const char* key, int keyLength) {
  if (text.size() > kLargestContainer) return {};
  int length = static_cast<int>(text.size());
  unsigned crc = Crc32(text.data(), length, kCrc32Polynomial);
  int cipherLength = DesCbcCipherLength(length);
  std::vector<unsigned char> bytes(static_cast<size_t>(cipherLength) + kChecksumSize);
  if (DesCbcEncrypt(0, text.data(), length, bytes.data(), cipherLength, key, keyLength) != cipherLength) return {};
  for (size_t i = 0; i < kChecksumSize; ++i) bytes[static_cast<size_t>(cipherLength) + i] = static_cast<unsigned char>(crc >> (8 * i));
  return bytes;
}

bool ReadEncipheredFile(const char* path, std::string* out, const char* key, int keyLength) {
  if (!path) return false;
  std::vector<unsigned char> bytes;
  if (!ReadDataFile(path, bytes)) return false;
  return DecipherContainer(bytes.data(), bytes.size(), out, key, keyLength);
}

bool WriteEncipheredFile(const char* path, const std::string* text, const char* key, int keyLength) {
  if (!path || !text) return false;
  std::vector<unsigned char> bytes = EncipherContainer(*text, key, keyLength);
  if (bytes.empty()) return false;
  return WriteFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace vortaline
