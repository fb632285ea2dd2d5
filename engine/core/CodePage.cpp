/*
 * Converts between Windows-1252 bytes and Unicode code points, singly and as whole strings. A
 * 32-entry table covers bytes 0x80..0x9F, and every other byte equals its code point. Decoding
 * UTF-8 reads each sequence from its lead byte, skips one byte at any malformed or cut-off
 * sequence, and drops characters the page lacks. Encoding writes one to three bytes per character,
 * because every mapped code point fits in 16 bits.
 */
#include "engine/core/CodePage.h"

namespace vortaline {
namespace {

// 0x80..0x9F; the rest of the page equals Latin-1. Zero marks an undefined byte.
const uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For example, 0xE9 becomes 0xC3 (0xC0 | 3) followed by 0xA9 (0x80 | 0x29).
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

uint32_t Cp1252ToUnicode(unsigned char byte) {
  // Only table entries that are not zero replace the byte; everything else passes through.
  if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
  return byte;
}

int UnicodeToCp1252(uint32_t codePoint) {
  // ASCII and 0xA0..0xFF are the same in both encodings.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == codePoint) return 0x80 + i;
  // The five undefined bytes stand for themselves, so they survive a round trip.
  if (codePoint >= 0x80 && codePoint < 0xA0 && kHigh[codePoint - 0x80] == 0) return static_cast<int>(codePoint);
  return -1;
}

std::string Utf8ToCp1252(const std::string& utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The count of continuation bytes, taken from the lead byte; a stray continuation byte or 0xF8
    // and above gives -1.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // For extra above 0, the sequence must end inside the string; e.g. a three-byte lead at index
    // 0 of a two-byte string is skipped.
    if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation bytes.
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    int byte = UnicodeToCp1252(cp);
    // Code points the page cannot hold are dropped, but their bytes are still consumed.
    if (byte >= 0) out += static_cast<char>(byte);
  }
  return out;
}

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) AppendUtf8(out, Cp1252ToUnicode(c));
  return out;
}

}  // namespace vortaline
