// The blits' row work. SSE2 is always there on x86-64: colour keys are compared and constant
// blends done sixteen bytes at a time, alpha rows cut into runs of one value. With AVX2, chosen
// at run time, alpha rows go 32 pixels a step and constant blends 32 bytes. Elsewhere the same
// runs are done byte by byte.
#include "engine/bitmap/BlitRows.h"

#include <cstring>

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#include <immintrin.h>
#define VORTALINE_BLIT_X86 1
#endif

namespace vortaline::blit {

namespace {

void BlendBytesPlain(uint8_t* d, const uint8_t* s, size_t bytes, unsigned weight) {
  for (size_t k = 0; k < bytes; ++k) d[k] = BlendByte(s[k], d[k], weight);
}

#ifdef VORTALINE_BLIT_X86

// The alpha steps below work out the weights in 16-bit lanes: offset is the level as a small
// signed number, and a pixel stays when alpha + offset leaves 0..254 or where keep is set. The
// weights are spread over the pixels' bytes by shuffles, each byte is blended, and the bytes of
// the pixels that stay are selected back. The blend is s * 256 + (d - s) * w taken modulo 2^16:
// the true value lies within 0..65280, so the wrapped products give it exactly.

inline __m128i BlendWeighted(__m128i vs, __m128i vd, __m128i w) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_add_epi16(
      _mm_unpacklo_epi8(zero, vs),
      _mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(vd, zero), _mm_unpacklo_epi8(vs, zero)), _mm_unpacklo_epi8(w, zero)));
  const __m128i high = _mm_add_epi16(
      _mm_unpackhi_epi8(zero, vs),
      _mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(vd, zero), _mm_unpackhi_epi8(vs, zero)), _mm_unpackhi_epi8(w, zero)));
  return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
}

__attribute__((target("avx2"), always_inline)) inline __m256i BlendWeighted(__m256i vs, __m256i vd, __m256i w) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i low = _mm256_add_epi16(
      _mm256_unpacklo_epi8(zero, vs),
      _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(vd, zero), _mm256_unpacklo_epi8(vs, zero)),
                         _mm256_unpacklo_epi8(w, zero)));
  const __m256i high = _mm256_add_epi16(
      _mm256_unpackhi_epi8(zero, vs),
      _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(vd, zero), _mm256_unpackhi_epi8(vs, zero)),
                         _mm256_unpackhi_epi8(w, zero)));
  return _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
}

void BlendBytesSse2(uint8_t* d, const uint8_t* s, size_t bytes, unsigned weight) {
  const __m128i w = _mm_set1_epi8(static_cast<char>(weight));
  size_t k = 0;
  for (; k + 16 <= bytes; k += 16) {
    const __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), BlendWeighted(vs, vd, w));
  }
  BlendBytesPlain(d + k, s + k, bytes - k, weight);
}

__attribute__((target("avx2"))) void BlendBytesAvx2(uint8_t* d, const uint8_t* s, size_t bytes,
                                                     unsigned weight) {
  const __m256i w = _mm256_set1_epi8(static_cast<char>(weight));
  size_t k = 0;
  for (; k + 32 <= bytes; k += 32) {
    const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k));
    const __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), BlendWeighted(vs, vd, w));
  }
  if (k + 16 <= bytes) {
    const __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), BlendWeighted(vs, vd, _mm256_castsi256_si128(w)));
    k += 16;
  }
  BlendBytesPlain(d + k, s + k, bytes - k, weight);
}

// Pixel k of sixteen owns bytes 3k..3k+2 of 48: which pixel each byte of the three 16-byte
// blocks takes.
#define VORTALINE_SPREAD0 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5
#define VORTALINE_SPREAD1 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10
#define VORTALINE_SPREAD2 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15

__attribute__((target("avx2"), always_inline)) inline void AlphaStep16(uint8_t* d, const uint8_t* s, const uint8_t* alpha,
                                                        __m128i offset, __m128i keep) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_set1_epi16(254);
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha));
  const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), offset);
  const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), offset);
  const __m128i stayLow = _mm_or_si128(_mm_cmplt_epi16(low, zero), _mm_cmpgt_epi16(low, top));
  const __m128i stayHigh = _mm_or_si128(_mm_cmplt_epi16(high, zero), _mm_cmpgt_epi16(high, top));
  const __m128i stay = _mm_or_si128(_mm_packs_epi16(stayLow, stayHigh), keep);
  const unsigned stayBits = static_cast<unsigned>(_mm_movemask_epi8(stay));
  if (stayBits == 0xFFFF) return;
  const __m128i weights = _mm_packus_epi16(low, high);
  if (stayBits == 0 && _mm_movemask_epi8(_mm_cmpeq_epi8(weights, zero)) == 0xFFFF) {
    std::memcpy(d, s, 48);
    return;
  }
  const __m128i spread[3] = {_mm_setr_epi8(VORTALINE_SPREAD0), _mm_setr_epi8(VORTALINE_SPREAD1),
                             _mm_setr_epi8(VORTALINE_SPREAD2)};
  const __m128i copy = _mm_andnot_si128(stay, _mm_cmpeq_epi8(weights, zero));
  // Blocks whose bytes all stay or are all copied need no blend.
#pragma GCC unroll 3
  for (int b = 0; b < 3; ++b) {
    const __m128i stays = _mm_shuffle_epi8(stay, spread[b]);
    if (_mm_movemask_epi8(stays) == 0xFFFF) continue;
    const __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * b));
    if (_mm_movemask_epi8(_mm_shuffle_epi8(copy, spread[b])) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * b), vs);
      continue;
    }
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16 * b));
    const __m128i r = BlendWeighted(vs, vd, _mm_shuffle_epi8(weights, spread[b]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * b), _mm_blendv_epi8(r, vd, stays));
  }
}

// Thirty-two pixels: 96 bytes in three registers. Shuffles stay within 128-bit lanes, so each
// register takes its pixels from a copy of the sixteen it needs in each lane.
__attribute__((target("avx2"), always_inline)) inline void AlphaStep32(uint8_t* d, const uint8_t* s, const uint8_t* alpha,
                                                        __m256i offset, __m256i keep) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i top = _mm256_set1_epi16(254);
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha));
  const __m256i low = _mm256_add_epi16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(a)), offset);
  const __m256i high = _mm256_add_epi16(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(a, 1)), offset);
  const __m256i stayLow = _mm256_or_si256(_mm256_cmpgt_epi16(zero, low), _mm256_cmpgt_epi16(low, top));
  const __m256i stayHigh = _mm256_or_si256(_mm256_cmpgt_epi16(zero, high), _mm256_cmpgt_epi16(high, top));
  // Packing works lane by lane; the quarter swap puts the pixels back in order.
  const __m256i stay =
      _mm256_or_si256(_mm256_permute4x64_epi64(_mm256_packs_epi16(stayLow, stayHigh), 0xD8), keep);
  const unsigned stayBits = static_cast<unsigned>(_mm256_movemask_epi8(stay));
  if (stayBits == 0xFFFFFFFFu) return;
  const __m256i weights = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
  if (stayBits == 0 && static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(weights, zero))) == 0xFFFFFFFFu) {
    std::memcpy(d, s, 96);
    return;
  }
  const __m256i control[3] = {_mm256_setr_epi8(VORTALINE_SPREAD0, VORTALINE_SPREAD1),
                              _mm256_setr_epi8(VORTALINE_SPREAD2, VORTALINE_SPREAD0),
                              _mm256_setr_epi8(VORTALINE_SPREAD1, VORTALINE_SPREAD2)};
  const __m256i weightSource[3] = {_mm256_permute2x128_si256(weights, weights, 0x00), weights,
                                   _mm256_permute2x128_si256(weights, weights, 0x11)};
  const __m256i staySource[3] = {_mm256_permute2x128_si256(stay, stay, 0x00), stay,
                                 _mm256_permute2x128_si256(stay, stay, 0x11)};
  const __m256i copy = _mm256_andnot_si256(stay, _mm256_cmpeq_epi8(weights, zero));
  const __m256i copySource[3] = {_mm256_permute2x128_si256(copy, copy, 0x00), copy,
                                 _mm256_permute2x128_si256(copy, copy, 0x11)};
  // Blocks whose bytes all stay or are all copied need no blend.
#pragma GCC unroll 3
  for (int b = 0; b < 3; ++b) {
    const __m256i stays = _mm256_shuffle_epi8(staySource[b], control[b]);
    if (_mm256_movemask_epi8(stays) == -1) continue;
    const __m256i vs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * b));
    if (_mm256_movemask_epi8(_mm256_shuffle_epi8(copySource[b], control[b])) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32 * b), vs);
      continue;
    }
    const __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 32 * b));
    const __m256i r = BlendWeighted(vs, vd, _mm256_shuffle_epi8(weightSource[b], control[b]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32 * b), _mm256_blendv_epi8(r, vd, stays));
  }
}

#undef VORTALINE_SPREAD0
#undef VORTALINE_SPREAD1
#undef VORTALINE_SPREAD2

// Set for the pixels of a step from count on (none when count covers the step).
__attribute__((target("avx2"), always_inline)) inline __m256i KeepFrom32(int count) {
  const __m256i index = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                         22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  return _mm256_cmpgt_epi8(index, _mm256_set1_epi8(static_cast<char>(count < 32 ? count - 1 : 31)));
}

__attribute__((target("avx2"), always_inline)) inline __m128i KeepFrom16(int count) {
  const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  return _mm_cmpgt_epi8(index, _mm_set1_epi8(static_cast<char>(count < 16 ? count - 1 : 15)));
}

// Steps of thirty-two, then one of sixteen. A row that ends between steps draws its last
// sixteen pixels first and keeps them in the steps that overlap them: read long after they were
// written, they come from the cache rather than a store still on its way. Rows under sixteen
// go pixel by pixel.
__attribute__((target("avx2"), always_inline)) inline void AlphaRowAvx2(uint8_t* d, const uint8_t* s,
                                                                         const uint8_t* alpha, int pixels, int offset) {
  const __m256i offset32 = _mm256_set1_epi16(static_cast<short>(offset));
  const __m128i offset16 = _mm_set1_epi16(static_cast<short>(offset));
  int end = pixels;  // pixels from end on are drawn
  if (pixels >= 16 && pixels % 16 != 0) {
    end = pixels - 16;
    AlphaStep16(d + 3 * static_cast<size_t>(end), s + 3 * static_cast<size_t>(end), alpha + end, offset16,
                _mm_setzero_si128());
  }
  int p = 0;
  for (; p + 32 <= pixels && p < end; p += 32)
    AlphaStep32(d + 3 * static_cast<size_t>(p), s + 3 * static_cast<size_t>(p), alpha + p, offset32,
                KeepFrom32(end - p));
  if (p + 16 <= pixels && p < end) {
    AlphaStep16(d + 3 * static_cast<size_t>(p), s + 3 * static_cast<size_t>(p), alpha + p, offset16,
                KeepFrom16(end - p));
    p += 16;
  }
  if (p >= end) return;
  for (; p < pixels; ++p) {
    const int sum = alpha[p] + offset;
    if (sum < 0 || sum > 254) continue;
    for (int k = 0; k < 3; ++k) d[3 * p + k] = BlendByte(s[3 * p + k], d[3 * p + k], static_cast<unsigned>(sum));
  }
}

__attribute__((target("avx2"))) void AlphaRowsAvx2(const Rows& rows, int offset) {
  uint8_t* d = rows.d;
  const uint8_t* s = rows.s;
  const uint8_t* alpha = rows.alpha;
  for (int r = 0; r < rows.count; ++r, d += rows.dStride, s += rows.sStride, alpha += rows.alphaStride)
    AlphaRowAvx2(d, s, alpha, rows.pixels, offset);
}

#endif

// The alpha rows by runs of one alpha value: copied, left or blended at one weight.
void AlphaRowsByRuns(const Rows& rows, int offset);

struct Kernels {
  void (*blendBytes)(uint8_t*, const uint8_t*, size_t, unsigned);
  void (*alphaRows)(const Rows&, int);
};

}  // namespace

bool HasAvx2() {
#ifdef VORTALINE_BLIT_X86
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

namespace {

Kernels KernelsFor(Instructions choice) {
#ifdef VORTALINE_BLIT_X86
  if (choice == Instructions::Best && HasAvx2()) return {BlendBytesAvx2, AlphaRowsAvx2};
  return {BlendBytesSse2, AlphaRowsByRuns};
#else
  (void)choice;
  return {BlendBytesPlain, AlphaRowsByRuns};
#endif
}

// Chosen on first use, so a blit made while statics are still being set up finds them too.
Kernels& Current() {
  static Kernels kernels = KernelsFor(Instructions::Best);
  return kernels;
}

inline void Blend(uint8_t* d, const uint8_t* s, size_t bytes, unsigned weight) {
  if (bytes < 16)
    BlendBytesPlain(d, s, bytes, weight);
  else
    Current().blendBytes(d, s, bytes, weight);
}

// The first index after i whose alpha differs from alpha[i].
inline int RunEnd(const uint8_t* alpha, int i, int pixels) {
  const uint8_t value = alpha[i];
  int j = i + 1;
#ifdef VORTALINE_BLIT_X86
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
  for (; j + 16 <= pixels; j += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + j));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, wanted))) & 0xFFFFu;
    if (other) return j + __builtin_ctz(other);
  }
#endif
  while (j < pixels && alpha[j] == value) ++j;
  return j;
}

inline bool IsKey(const uint8_t* pixel, uint32_t key) {
  uint32_t word;
  std::memcpy(&word, pixel, 4);
  return (word & 0xFFFFFFu) == key;
}

// Calls op(first, count) for every longest run of pixels that are not of colour key.
template <class Op>
void ForEachNonKeyRun(const uint8_t* s, int pixels, const KeyedDraw& how, Op&& op) {
  const uint32_t key = static_cast<uint32_t>(how.key);
  int start = -1;  // first pixel of the run still open
  int p = 0;
  auto close = [&](int end) {
    if (start >= 0) op(start, end - start);
    start = -1;
  };
#ifdef VORTALINE_BLIT_X86
  // Sixteen pixels are 48 bytes: three registers compared with the key's bytes in step. Pixel i
  // is the key when bits 3i, 3i + 1 and 3i + 2 of the byte mask are all set.
  constexpr uint64_t kEveryThird = 0x249249249249ULL;
  const __m128i k0 = _mm_load_si128(reinterpret_cast<const __m128i*>(how.keyBytes));
  const __m128i k1 = _mm_load_si128(reinterpret_cast<const __m128i*>(how.keyBytes + 16));
  const __m128i k2 = _mm_load_si128(reinterpret_cast<const __m128i*>(how.keyBytes + 32));
  auto keysAt = [&](int first) {
    const uint8_t* q = s + 3 * static_cast<size_t>(first);
    const uint64_t m0 = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), k0)));
    const uint64_t m1 = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16)), k1)));
    const uint64_t m2 = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 32)), k2)));
    const uint64_t m = m0 | m1 << 16 | m2 << 32;
    return m & (m >> 1) & (m >> 2) & kEveryThird;
  };
  // Pixels from..15 of the sixteen at first.
  auto walk = [&](int first, uint64_t keys, int from) {
    if (from == 0 && keys == 0) {
      if (start < 0) start = first;
      return;
    }
    if (from == 0 && keys == kEveryThird) {
      close(first);
      return;
    }
    for (int i = from; i < 16;) {
      const bool isKey = (keys >> (3 * i)) & 1;
      const uint64_t other = (isKey ? ~keys & kEveryThird : keys) >> (3 * i);
      const int j = other ? i + __builtin_ctzll(other) / 3 : 16;
      if (isKey)
        close(first + i);
      else if (start < 0)
        start = first + i;
      i = j;
    }
  };
  for (; p + 16 <= pixels; p += 16) walk(p, keysAt(p), 0);
  // The rest as the last sixteen of the row, the ones already walked skipped.
  if (p < pixels && pixels >= 16) {
    walk(pixels - 16, keysAt(pixels - 16), p - (pixels - 16));
    p = pixels;
  }
#endif
  for (; p < pixels; ++p) {
    if (IsKey(s + 3 * static_cast<size_t>(p), key))
      close(p);
    else if (start < 0)
      start = p;
  }
  close(pixels);
}

void Paint(uint8_t* d, int pixels, const uint8_t (&pattern)[48]) {
  size_t bytes = static_cast<size_t>(pixels) * 3;
  for (; bytes >= 48; bytes -= 48, d += 48) std::memcpy(d, pattern, 48);
  std::memcpy(d, pattern, bytes);
}

void AlphaRowByRuns(uint8_t* d, const uint8_t* s, const uint8_t* alpha, int pixels, int offset) {
  for (int i = 0; i < pixels;) {
    const int j = RunEnd(alpha, i, pixels);
    const unsigned weight = AlphaWeight(alpha[i], static_cast<unsigned>(offset));
    const size_t first = static_cast<size_t>(i) * 3, bytes = static_cast<size_t>(j - i) * 3;
    if (weight == 0)
      std::memmove(d + first, s + first, bytes);
    else if (weight != 256)
      Blend(d + first, s + first, bytes, weight);
    i = j;
  }
}

void AlphaRowsByRuns(const Rows& rows, int offset) {
  for (int r = 0; r < rows.count; ++r)
    AlphaRowByRuns(rows.d + r * rows.dStride, rows.s + r * rows.sStride, rows.alpha + r * rows.alphaStride, rows.pixels,
                   offset);
}

}  // namespace

void UseInstructions(Instructions choice) { Current() = KernelsFor(choice); }

void AlphaRows(const Rows& rows, unsigned level) {
  // alpha + level stays within 0..254 only for a level of -255..254; any other leaves every pixel.
  const int offset = static_cast<int>(level);
  if (offset < -255 || offset > 254) return;
  Current().alphaRows(rows, offset);
}

namespace {

void SixteenPixels(uint8_t (&out)[48], int colour) {
  for (int i = 0; i < 48; i += 3) {
    out[i] = static_cast<uint8_t>(colour);
    out[i + 1] = static_cast<uint8_t>(colour >> 8);
    out[i + 2] = static_cast<uint8_t>(colour >> 16);
  }
}

}  // namespace

KeyedDraw::KeyedDraw(int keyColour, unsigned drawLevel, int silhouette) : key(keyColour), level(drawLevel) {
  // Only what the blit will read: the key's bytes when some pixel can match, the silhouette's
  // when it paints.
  if (keyColour >= 0 && keyColour <= 0xFFFFFF) SixteenPixels(keyBytes, keyColour);
  if (drawLevel > 255) SixteenPixels(paintBytes, silhouette);
}

namespace {

void KeyRow(uint8_t* d, const uint8_t* s, int pixels, const KeyedDraw& how) {
  const unsigned level = how.level;
  auto run = [&](int first, int count) {
    const size_t offset = static_cast<size_t>(first) * 3, bytes = static_cast<size_t>(count) * 3;
    if (level == 0)
      std::memmove(d + offset, s + offset, bytes);
    else if (level <= 255)
      Blend(d + offset, s + offset, bytes, level);
    else
      Paint(d + offset, count, how.paintBytes);
  };
  // A key beyond 24 bits (-1 among them) matches no pixel: the row is one run.
  if (how.key < 0 || how.key > 0xFFFFFF)
    run(0, pixels);
  else
    ForEachNonKeyRun(s, pixels, how, run);
}

}  // namespace

void KeyRows(const Rows& rows, const KeyedDraw& how) {
  for (int r = 0; r < rows.count; ++r) KeyRow(rows.d + r * rows.dStride, rows.s + r * rows.sStride, rows.pixels, how);
}

}  // namespace vortaline::blit
