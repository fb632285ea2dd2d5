// CRC-32 in its non-reflected form (CRC-32/BZIP2 with polynomial 0x04C11DB7); it tells a damaged
// enciphered file or a wrong key from a good one.
#pragma once

namespace vortaline {

constexpr unsigned kCrc32Polynomial = 0x04C11DB7u;

// Checksum of length bytes, most significant bit first, register preset to 0xFFFFFFFF and the
// result inverted. No bytes (or a length below 1) give 0. Safe to call from several threads.
unsigned Crc32(const void* data, int length, unsigned polynomial);

}  // namespace vortaline
