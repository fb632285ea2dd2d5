// The enciphered file container: the DES-CBC ciphertext of the text followed by the CRC-32/BZIP2
// of the plain text, little-endian. No header; the length is a multiple of 8 plus 4.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace vortaline {

// Our files are a few kilobytes; anything past this is damaged and is refused before it is read
// whole or deciphered.
constexpr size_t kMaxContainerSize = 4u << 20;

enum class ContainerError {
  None,
  Unreadable,    // the file could not be opened or read
  BadLength,     // shorter than the checksum, or larger than kMaxContainerSize
  BadLastBlock,  // the last block's length byte is not 0 to 7: a wrong key or a damaged file
  BadChecksum,   // the checksum does not match: a wrong key or a damaged file
};

// A short English description of an error, for tools and logs.
const char* DescribeContainerError(ContainerError error);

// Deciphers and checks a container held in memory. On success out holds exactly the plain text
// (any bytes, zeros included); on failure out is left as it was and error (when given) says why.
bool DecipherContainer(const void* data, size_t size, std::string* out, const char* key, int keyLength,
                       ContainerError* error = nullptr);

// The container bytes of text (the extra block's filler draws on vortaline::Rand()).
std::vector<unsigned char> EncipherContainer(const std::string& text, const char* key, int keyLength);

// Reads a container file. path is a data path, opened through ResolveDataPath (backslashes and
// letter case forgiven, relative to the data directory). out is left as it was on failure.
bool ReadEncipheredFile(const char* path, std::string* out, const char* key, int keyLength);

// Writes text as a container file at path (taken as it is), through a temporary file renamed over
// the old one, so a failed write leaves the old file whole. False on any failure, with errorNumber
// (when given) set to the errno.
bool WriteEncipheredFile(const char* path, const std::string* text, const char* key, int keyLength,
                         int* errorNumber = nullptr);

}  // namespace vortaline
