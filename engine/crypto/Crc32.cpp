// Table-driven CRC-32/BZIP2.
#include "engine/crypto/Crc32.h"

#include <array>
#include <cstdint>

namespace vortaline {
namespace {

using Crc32Table = std::array<uint32_t, 256>;

Crc32Table BuildCrc32Table(uint32_t polynomial) {
  Crc32Table table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t entry = i << 24;
    for (int bit = 0; bit < 8; ++bit) entry = (entry & 0x80000000u) ? (entry << 1) ^ polynomial : entry << 1;
    table[i] = entry;
  }
  return table;
}

}  // namespace

unsigned Crc32(const void* data, int length, unsigned polynomial) {
  if (!data || length <= 0) return 0;
  // Every caller uses the standard polynomial; its table is built once. Others get a table of
  // their own per call rather than a shared global that another call could rebuild under us.
  static const Crc32Table standard = BuildCrc32Table(kCrc32Polynomial);
  Crc32Table other;
  const Crc32Table* table = &standard;
  if (polynomial != kCrc32Polynomial) {
    other = BuildCrc32Table(polynomial);
    table = &other;
  }
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  uint32_t reg = 0xFFFFFFFFu;
  for (int i = 0; i < length; ++i) reg = (reg << 8) ^ (*table)[((reg >> 24) ^ bytes[i]) & 0xFF];
  return reg ^ 0xFFFFFFFFu;
}

}  // namespace vortaline
