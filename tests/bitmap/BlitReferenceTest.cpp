// Every blit held against a plain per-pixel reference kept here: random pictures and alpha planes,
// every mode, every level 0..255 and beyond, clipping at every edge and negative positions. The
// pictures stand between neighbours in shared sections, and the whole section memory is compared,
// so a write outside the clipped rectangle or a read of a neighbour's pixels shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bitmap/PixelAccess.h"
#include "engine/bitmap/BlitRows.h"
#include "engine/bitmap/OBitmap.h"

namespace {

// ------------------------------------------------------------------------------------------------
// The reference: one pixel at a time, picture coordinates, nothing clever.

int AlphaAt(const OBitmap& picture, int x, int y) {
  return picture.data->alpha[static_cast<size_t>(picture.Height() - 1 - y) * picture.Width() + x];
}

unsigned char BlendByte(int s, int d, unsigned a) {
  return static_cast<unsigned char>(s + (((d - s) * static_cast<int>(a)) >> 8));
}

void BlendInto(OBitmap& dest, int x, int y, int colour, unsigned a) {
  unsigned char* d = PixelAt(dest, x, y);
  for (int k = 0; k < 3; ++k) d[k] = BlendByte((colour >> (8 * k)) & 0xFF, d[k], a);
}

struct SourceRect {
  int left, top, right, bottom;  // inclusive
};

bool SourceRectOf(const OBitmap& source, const RECT* area, SourceRect& r) {
  r = {0, 0, source.Width() - 1, source.Height() - 1};
  if (area) {
    r.left = std::max(area->left, 0);
    r.right = std::min(source.Width() - 1, area->right - 1);
    r.top = std::max(area->top, 0);
    r.bottom = std::min(source.Height() - 1, area->bottom - 1);
  }
  return r.left <= r.right && r.top <= r.bottom;
}

void ReferenceBlit(OBitmap& dest, const OBitmap& source, int x, int y, const RECT* area) {
  if (x >= dest.Width() || y >= dest.Height() || !dest.Pixels() || !source.Pixels()) return;
  SourceRect r;
  if (!SourceRectOf(source, area, r)) return;
  const unsigned level = static_cast<unsigned>(source.level);
  for (int dy = 0; dy < dest.Height(); ++dy)
    for (int dx = 0; dx < dest.Width(); ++dx) {
      const long long sx = static_cast<long long>(dx) - x, sy = static_cast<long long>(dy) - y;
      if (sx < r.left || sx > r.right || sy < r.top || sy > r.bottom) continue;
      const int colour = GetPixel(source, int(sx), int(sy));
      if (source.data->alpha) {
        const unsigned a = static_cast<unsigned>(AlphaAt(source, int(sx), int(sy))) + level;
        if (a == 0)
          SetPixel(dest, dx, dy, colour);
        else if (a < 255)
          BlendInto(dest, dx, dy, colour, a);
      } else if (colour != source.colourKey) {
        if (level == 0)
          SetPixel(dest, dx, dy, colour);
        else if (level <= 255)
          BlendInto(dest, dx, dy, colour, level);
        else
          SetPixel(dest, dx, dy, dest.fillColour);
      }
    }
}

// Destination (dx, dy) mixes source (sx, sy), (sx - 1, sy), (sx, sy - 1) and (sx - 1, sy - 1)
// with (dx, dy) = (sx + ix, sy + iy); samples outside the area are transparent black.
void ReferenceBlitSubPixel(OBitmap& dest, const OBitmap& source, double x, double y, const RECT* area) {
  if (!source.data->alpha) return;
  const int dw = dest.Width(), dh = dest.Height();
  const double lowX = x < 0 ? x - 1 : x, lowY = y < 0 ? y - 1 : y;
  if (!(lowX < dw) || !(lowY < dh) || lowX < -2e9 || lowY < -2e9) return;
  if (!dest.Pixels() || !source.Pixels()) return;
  const int ix = static_cast<int>(lowX), iy = static_cast<int>(lowY);
  const double fx = lowX - ix + (x < 0 ? 1 : 0), fy = lowY - iy + (y < 0 ? 1 : 0);
  SourceRect r;
  if (!SourceRectOf(source, area, r)) return;
  const unsigned weights[4] = {static_cast<unsigned>((1 - fx) * (1 - fy) * 256),
                               static_cast<unsigned>(fx * (1 - fy) * 256),
                               static_cast<unsigned>((1 - fx) * fy * 256),
                               static_cast<unsigned>(fx * fy * 256)};
  const unsigned level = static_cast<unsigned>(source.level);
  for (int dy = 0; dy < dh; ++dy)
    for (int dx = 0; dx < dw; ++dx) {
      const long long sx = static_cast<long long>(dx) - ix, sy = static_cast<long long>(dy) - iy;
      const long long px[4] = {sx, sx - 1, sx, sx - 1}, py[4] = {sy, sy, sy - 1, sy - 1};
      unsigned colour[3] = {0, 0, 0}, alpha = 0;
      bool covered = false;
      for (int k = 0; k < 4; ++k) {
        if (px[k] < r.left || px[k] > r.right || py[k] < r.top || py[k] > r.bottom) {
          alpha += 255 * weights[k];
          continue;
        }
        covered = covered || weights[k] > 0;
        const int c = GetPixel(source, int(px[k]), int(py[k]));
        for (int b = 0; b < 3; ++b) colour[b] += ((c >> (8 * b)) & 0xFF) * weights[k];
        alpha += static_cast<unsigned>(AlphaAt(source, int(px[k]), int(py[k]))) * weights[k];
      }
      if (!covered) continue;
      const int mixed = int(colour[0] >> 8 & 0xFF) | int(colour[1] >> 8 & 0xFF) << 8 | int(colour[2] >> 8 & 0xFF) << 16;
      const unsigned a = ((alpha >> 8) & 0xFF) + level;
      if (a == 0)
        SetPixel(dest, dx, dy, mixed);
      else if (a < 255)
        BlendInto(dest, dx, dy, mixed, a);
    }
}

// ------------------------------------------------------------------------------------------------
// Random pictures. Colours come from a small palette that holds the key, so key pixels come in
// runs and alone; alpha planes are runs of opaque, transparent and edge values.

enum class Mode { Alpha, Key, KeyLevel, Silhouette, SubPixel };

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::Alpha: return "alpha plane";
    case Mode::Key: return "colour key";
    case Mode::KeyLevel: return "constant level";
    case Mode::Silhouette: return "silhouette";
    case Mode::SubPixel: return "sub-pixel";
  }
  return "?";
}

constexpr int kKey = 0xFF00FF;

int RandomColour(std::mt19937& rng) {
  // The key, and colours one off it in each of its bytes.
  static const int palette[] = {kKey, 0x000000, 0xFFFFFF, 0x3060C0, 0xFF00FE, 0xFF01FF, 0xFE00FF, 0x7F0080};
  constexpr unsigned kColours = sizeof palette / sizeof palette[0];
  return rng() % 3 == 0 ? palette[rng() % kColours] : static_cast<int>(rng() & 0xFFFFFF);
}

void FillRandom(OBitmap& picture, std::mt19937& rng) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width();) {
      const int run = 1 + int(rng() % 9);
      const int colour = RandomColour(rng);
      for (int k = 0; k < run && x < picture.Width(); ++k, ++x)
        SetPixel(picture, x, y, rng() % 4 == 0 ? RandomColour(rng) : colour);
    }
}

void RandomAlpha(OBitmap& picture, std::mt19937& rng, int level) {
  SetAlpha(picture, 255);
  // The values where the weight alpha + level turns from copy to blend to leave.
  const unsigned l = static_cast<unsigned>(level);
  const unsigned edges[] = {0, 255, 1, 254, 128, (255u - l) & 0xFF, (256u - l) & 0xFF, (0u - l) & 0xFF};
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width();) {
      const int run = 1 + int(rng() % 24);
      const int kind = int(rng() % 4);
      for (int k = 0; k < run && x < picture.Width(); ++k, ++x) {
        const unsigned value = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? edges[rng() % 8] : rng() % 256;
        SetAlphaAt(picture, x, y, static_cast<unsigned char>(value));
      }
    }
}

// A picture standing between two neighbours in one section, all three filled at random.
struct Slice {
  Slice(int w, int h, std::mt19937& rng) {
    section = new DibSection();
    section->Create(w + 9, h + 2);
    left.Create(4, h + 2, 0, section);
    picture.Create(w, h, 0, section);
    right.Create(5, h + 1, 0, section);
    FillRandom(left, rng);
    FillRandom(picture, rng);
    FillRandom(right, rng);
    // The guard row, the padding and the spare word too.
    const size_t bytes = static_cast<size_t>(section->height + 1) * section->stride + 4;
    for (size_t k = 0; k < static_cast<size_t>(section->height) * section->stride; ++k)
      if (rng() % 7 == 0) section->bits[k] ^= static_cast<unsigned char>(rng());
    for (size_t k = static_cast<size_t>(section->height) * section->stride; k < bytes; ++k)
      section->bits[k] = static_cast<unsigned char>(rng());
    FillRandom(picture, rng);
  }
  std::vector<unsigned char> Memory() const {
    const size_t bytes = static_cast<size_t>(section->height + 1) * section->stride + 4;
    return std::vector<unsigned char>(section->bits, section->bits + bytes);
  }
  DibSection* section;  // goes with the last picture placed in it
  OBitmap left, picture, right;
};

struct Blit {
  Mode mode;
  int level;
  int sourceW, sourceH, destW, destH;
  double x, y;
  bool hasArea;
  RECT area;
  unsigned seed;
};

std::string Describe(const Blit& b) {
  std::string out = std::string(ModeName(b.mode)) + " level " + std::to_string(b.level) + " source " +
                    std::to_string(b.sourceW) + "x" + std::to_string(b.sourceH) + " dest " +
                    std::to_string(b.destW) + "x" + std::to_string(b.destH) + " at " + std::to_string(b.x) +
                    "," + std::to_string(b.y);
  if (b.hasArea)
    out += " area " + std::to_string(b.area.left) + "," + std::to_string(b.area.top) + "," +
           std::to_string(b.area.right) + "," + std::to_string(b.area.bottom);
  return out + " seed " + std::to_string(b.seed);
}

// Runs one blit twice on identical pictures, the program's way and the reference's, and compares
// both sections byte for byte.
void Check(const Blit& b) {
  std::mt19937 rngA(b.seed), rngB(b.seed);
  Slice destA(b.destW, b.destH, rngA), sourceA(b.sourceW, b.sourceH, rngA);
  Slice destB(b.destW, b.destH, rngB), sourceB(b.sourceW, b.sourceH, rngB);
  const bool alpha = b.mode == Mode::Alpha || b.mode == Mode::SubPixel;
  for (Slice* source : {&sourceA, &sourceB}) {
    std::mt19937& rng = source == &sourceA ? rngA : rngB;
    OBitmap& s = source->picture;
    s.level = b.level;
    s.colourKey = rng() % 5 == 0 ? (rng() % 2 ? -1 : kKey | 0x1000000) : kKey;
    if (alpha) RandomAlpha(s, rng, b.level);
  }
  const int fill = static_cast<int>(rngA() & 0xFFFFFF);
  destA.picture.fillColour = destB.picture.fillColour = fill;
  ASSERT_EQ(destA.Memory(), destB.Memory());
  const RECT* areaA = b.hasArea ? &b.area : nullptr;
  if (b.mode == Mode::SubPixel) {
    destA.picture.BlitSubPixel(&sourceA.picture, b.x, b.y, areaA);
    ReferenceBlitSubPixel(destB.picture, sourceB.picture, b.x, b.y, areaA);
  } else {
    destA.picture.Blit(&sourceA.picture, int(b.x), int(b.y), areaA);
    ReferenceBlit(destB.picture, sourceB.picture, int(b.x), int(b.y), areaA);
  }
  const std::vector<unsigned char> got = destA.Memory(), want = destB.Memory();
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k)
    if (got[k] != want[k]) {
      const int stride = destA.section->stride;
      FAIL() << Describe(b) << ": section memory row " << k / stride << " byte " << k % stride << " is "
             << int(got[k]) << ", the reference gives " << int(want[k]);
    }
  EXPECT_EQ(sourceA.Memory(), sourceB.Memory()) << Describe(b) << ": the source was written";
}

const Mode kModes[] = {Mode::Alpha, Mode::Key, Mode::KeyLevel, Mode::Silhouette, Mode::SubPixel};

using vortaline::blit::Instructions;

// Each case runs with the AVX2 rows and with the SSE2 baseline. A processor without AVX2 would
// run the baseline twice: those cases say they were skipped instead of passing for AVX2.
class BlitReference : public testing::TestWithParam<Instructions> {
 protected:
  void SetUp() override {
    if (GetParam() == Instructions::Best && !vortaline::blit::HasAvx2())
      GTEST_SKIP() << "this processor has no AVX2; the SSE2 cases cover the rows it runs";
    vortaline::blit::UseInstructions(GetParam());
  }
  void TearDown() override { vortaline::blit::UseInstructions(Instructions::Best); }
};

TEST_P(BlitReference, EveryModeAtEveryLevel) {
  // Widths that leave every remainder of the vector lengths, at random places and areas.
  std::mt19937 rng(20261215);
  // Without an alpha plane level 0 is the colour key, 1..255 the constant level and the rest
  // (negative ones too) the silhouette.
  for (Mode mode : {Mode::Alpha, Mode::Key, Mode::SubPixel}) {
    std::vector<int> levels;
    for (int v = 0; v < 256; ++v) levels.push_back(v);
    for (int v : {256, 257, 300, 1000, INT_MAX, -1, -2, -100, -254, -255, -256, -1000, INT_MIN}) levels.push_back(v);
    for (int v : levels) {
      Blit b{};
      b.mode = mode;
      b.level = v;
      b.sourceW = 1 + int(rng() % 75);
      b.sourceH = 1 + int(rng() % 12);
      b.destW = 1 + int(rng() % 90);
      b.destH = 1 + int(rng() % 14);
      b.x = int(rng() % (b.destW + b.sourceW + 4)) - b.sourceW - 2;
      b.y = int(rng() % (b.destH + b.sourceH + 4)) - b.sourceH - 2;
      if (mode == Mode::SubPixel) {
        b.x += (rng() % 4) * 0.25 + (rng() % 2 ? 0.1 : 0);
        b.y += (rng() % 4) * 0.25;
      }
      b.hasArea = rng() % 3 == 0;
      if (b.hasArea)
        b.area = {int(rng() % 8) - 3, int(rng() % 5) - 2, int(rng() % (b.sourceW + 6)),
                  int(rng() % (b.sourceH + 4))};
      b.seed = static_cast<unsigned>(rng());
      Check(b);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_P(BlitReference, ClippingAtEveryEdgeAndNegativePositions) {
  const int sw = 37, sh = 6, dw = 53, dh = 9;
  // Wholly left or above, cut by the first column or row, inside, cut by the last, wholly past it.
  const int xs[] = {-sw - 1, -sw, -sw + 1, -5, -1, 0, 1, 8, dw - sw - 1, dw - sw, dw - sw + 1, dw - 1, dw, dw + 3};
  const int ys[] = {-sh - 1, -sh, -sh + 1, -2, -1, 0, 1, dh - sh, dh - sh + 1, dh - 1, dh, dh + 1};
  struct Area {
    bool has;
    RECT r;
  };
  const Area areas[] = {
      {false, {}},
      {true, {0, 0, 0, 0}},                 // empty: right and bottom are exclusive
      {true, {3, 1, sw - 4, sh - 1}},       // inside
      {true, {-7, -3, sw + 9, sh + 5}},     // larger than the source
      {true, {sw - 1, sh - 1, sw, sh}},     // the last pixel alone
      {true, {9, 4, 2, 1}},                 // turned round: nothing
      {true, {0, 2, 5, 3}},                 // one row
  };
  unsigned seed = 7;
  for (Mode mode : kModes)
    for (const Area& area : areas)
      for (int x : xs)
        for (int y : ys) {
          Blit b{};
          b.mode = mode;
          b.level = mode == Mode::Silhouette ? 256 : mode == Mode::KeyLevel ? 96 : mode == Mode::Key ? 0 : int(seed % 3) * 40;
          b.sourceW = sw;
          b.sourceH = sh;
          b.destW = dw;
          b.destH = dh;
          b.x = x + (mode == Mode::SubPixel ? (seed % 2 ? 0.5 : 0.0) : 0.0);
          b.y = y + (mode == Mode::SubPixel ? (seed % 3 ? 0.25 : 0.0) : 0.0);
          b.hasArea = area.has;
          b.area = area.r;
          b.seed = seed++;
          Check(b);
          if (HasFatalFailure()) return;
        }
}

// Wide rows: long opaque, transparent and keyed runs next to single edge pixels, as the game's
// balls, shadows and backgrounds have them.
TEST_P(BlitReference, WideRowsAtTheGamesLevels) {
  unsigned seed = 99;
  for (Mode mode : kModes)
    for (int level : {0, 1, 95, 128, 160, 254, 255})
      for (int w : {44, 63, 64, 65, 129, 800}) {
        Blit b{};
        b.mode = mode;
        b.level = mode == Mode::Silhouette ? 256 + level : mode == Mode::Key ? 0 : mode == Mode::KeyLevel ? std::max(level, 1) : level;
        b.sourceW = w;
        b.sourceH = 3;
        b.destW = w + 40;
        b.destH = 4;
        b.x = int(seed % 50) - 10 + (mode == Mode::SubPixel ? 0.75 : 0.0);
        b.y = int(seed % 3) - 1;
        b.seed = seed++;
        Check(b);
        if (HasFatalFailure()) return;
      }
}

INSTANTIATE_TEST_SUITE_P(Instructions, BlitReference, testing::Values(Instructions::Best, Instructions::Baseline),
                         [](const testing::TestParamInfo<Instructions>& info) {
                           return info.param == Instructions::Best ? std::string("Avx2") : std::string("Sse2");
                         });

}  // namespace
