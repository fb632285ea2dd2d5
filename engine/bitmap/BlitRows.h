// The pixel rows of the blits: one destination row drawn from one source row, 24-bit pixels.
// A row is cut into runs that need the same work (copy, leave, blend at one weight, paint), and
// each run is done many pixels at a time: memcpy, or vector blends chosen once for the processor.
// Every path gives the pixels of the plain per-pixel blend, bit for bit.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vortaline::blit {

// Every blend of the program: d := s + floor((d - s) * weight / 256) per byte. Written as
// (s * (256 - weight) + d * weight) >> 8, which is the same number and never negative, with
// weight 0 giving s and 256 giving d.
inline uint8_t BlendByte(unsigned s, unsigned d, unsigned weight) {
  return static_cast<uint8_t>((s * (256 - weight) + d * weight) >> 8);
}

// What a picture's alpha value a turns into at a level: a + level taken as unsigned, 0 copies,
// 255 and above leave the destination (weight 256), anything between blends.
inline unsigned AlphaWeight(unsigned a, unsigned level) {
  const unsigned sum = a + level;
  return sum < 255 ? sum : 256;
}

// Which instructions the rows use: the best the processor has (the default), or the SSE2
// baseline every x86-64 processor has, so the tests can hold both against the reference.
enum class Instructions { Best, Baseline };
void UseInstructions(Instructions choice);
// True when the processor has AVX2, which Best then uses.
bool HasAvx2();

// The rows of one blit: the first row of each of destination, source and alpha map, the step
// to the next row of each, how many rows and how many pixels a row.
struct Rows {
  uint8_t* d;
  ptrdiff_t dStride;
  const uint8_t* s;
  ptrdiff_t sStride;
  const uint8_t* alpha;  // null without an alpha map
  ptrdiff_t alphaStride;
  int count;
  int pixels;
};

// Source pixels with their alpha map: each pixel at AlphaWeight(alpha, level).
void AlphaRows(const Rows& rows, unsigned level);

// How a source without an alpha map is drawn, worked out once per blit: pixels of colour key
// leave the destination; the others are copied (level 0), blended at the level (1..255) or
// painted with the silhouette colour (any other level).
struct KeyedDraw {
  KeyedDraw(int key, unsigned level, int silhouette);
  int key;
  unsigned level;
  alignas(16) uint8_t keyBytes[48];  // sixteen pixels of the key colour
  uint8_t paintBytes[48];            // sixteen pixels of the silhouette colour
};

// Reads each source pixel as one 32-bit word: the byte after each row must be readable.
void KeyRows(const Rows& rows, const KeyedDraw& how);

}  // namespace vortaline::blit
