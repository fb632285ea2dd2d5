// The bilinear blit: whole positions match the plain blit, fractions mix the pixel with its
// left neighbour and the row above, and nothing outside the picture's pixels is sampled.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bitmap/PixelAccess.h"
#include "engine/bitmap/OBitmap.h"

namespace {

int Grey(int v) { return v * 0x010101; }

// A 4 x 3 source with distinct colours and an opaque alpha map.
void MakeSource(OBitmap& source) {
  ASSERT_TRUE(source.Create(4, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(source, x, y, 0x102030 * (x + 1) + 0x000004 * y);
  SetAlpha(source, 0);
}

std::vector<int> Snapshot(const OBitmap& picture) {
  std::vector<int> out;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) out.push_back(GetPixel(picture, x, y));
  return out;
}

TEST(BlitSubPixel, WholePositionsLandWhereBlitPutsThePicture) {
  struct Case {
    int x, y;
    bool hasArea;
    RECT area;
  } cases[] = {
      {0, 0, false, {}},    {2, 1, false, {}},     {-1, -1, false, {}}, {-3, 0, false, {}},
      {5, 4, false, {}},    {1, 1, true, {1, 1, 3, 3}}, {-2, 2, true, {0, 0, 4, 2}},
  };
  OBitmap source;
  MakeSource(source);
  for (const Case& c : cases) {
    OBitmap plain(6, 5), sub(6, 5);
    plain.Blit(&source, c.x, c.y, c.hasArea ? &c.area : nullptr);
    sub.BlitSubPixel(&source, c.x, c.y, c.hasArea ? &c.area : nullptr);
    EXPECT_EQ(Snapshot(sub), Snapshot(plain)) << c.x << "," << c.y;
  }
}

TEST(BlitSubPixel, FractionsMixWithTheLeftNeighbourAndTheRowAbove) {
  struct Case {
    const char* name;
    int sourceW, sourceH;
    std::vector<int> source;  // grey levels, row by row from the top
    double x, y;
    int destW, destH;
    std::vector<int> expected;  // grey levels on a white destination
  } cases[] = {
      // The first column mixes with the transparent space left of the picture, the column
      // after the last one with the space right of it.
      {"half right", 3, 1, {0, 100, 200}, 1.5, 0, 5, 1, {255, 126, 50, 150, 176}},
      {"half left of the origin", 3, 1, {0, 100, 200}, -0.5, 0, 3, 1, {50, 150, 176}},
      {"whole negative", 3, 1, {0, 100, 200}, -1.0, 0, 3, 1, {100, 200, 255}},
      // The top row mixes with the transparent space above, the row after the last with below.
      {"half down", 1, 2, {200, 0}, 0, 0.5, 1, 3, {176, 100, 126}},
      {"quarter weights", 2, 2, {40, 80, 120, 160}, 0.5, 0.5, 3, 3,
       {192, 141, 195, 146, 100, 156, 197, 161, 200}},
  };
  for (const Case& c : cases) {
    OBitmap source(c.sourceW, c.sourceH), dest(c.destW, c.destH);
    for (int y = 0; y < c.sourceH; ++y)
      for (int x = 0; x < c.sourceW; ++x) SetPixel(source, x, y, Grey(c.source[y * c.sourceW + x]));
    SetAlpha(source, 0);
    dest.BlitSubPixel(&source, c.x, c.y);
    for (int y = 0; y < c.destH; ++y)
      for (int x = 0; x < c.destW; ++x)
        EXPECT_EQ(GetPixel(dest, x, y), Grey(c.expected[y * c.destW + x]))
            << c.name << " at " << x << "," << y;
  }
}

TEST(BlitSubPixel, LevelAddsToTheAlpha) {
  OBitmap source(1, 1), dest(1, 1);
  SetPixel(source, 0, 0, Grey(200));
  SetAlpha(source, 0);
  source.level = 128;
  dest.fillColour = 0;
  dest.Fill(nullptr);
  dest.BlitSubPixel(&source, 0, 0);
  EXPECT_EQ(GetPixel(dest, 0, 0), Grey(100));
  source.level = 255;
  dest.BlitSubPixel(&source, 0, 0);
  EXPECT_EQ(GetPixel(dest, 0, 0), Grey(100));
}

TEST(BlitSubPixel, DrawsNothingWithoutAlphaOrAtImpossiblePositions) {
  OBitmap source(2, 2), dest(3, 3);
  source.fillColour = 0;
  source.Fill(nullptr);
  dest.BlitSubPixel(&source, 0.5, 0.5);  // no alpha map
  SetAlpha(source, 0);
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  for (double bad : {kNaN, kInf, -kInf, 1e300, -1e300, 3.0, 2.9e9}) {
    dest.BlitSubPixel(&source, bad, 0);
    dest.BlitSubPixel(&source, 0, bad);
    dest.BlitSubPixel(nullptr, bad, bad);
  }
  EXPECT_EQ(Snapshot(dest), std::vector<int>(9, 0xFFFFFF));
}

// A picture in a shared section next to another: the neighbour's pixels never bleed in.
TEST(BlitSubPixel, NeverSamplesTheNeighbourInASharedSection) {
  DibSection* section = new DibSection();
  ASSERT_TRUE(section->Create(4, 2));
  OBitmap left(2, 2, section), right(2, 2, section);
  left.fillColour = Grey(100);
  left.Fill(nullptr);
  right.fillColour = 0xFF0000;
  right.Fill(nullptr);
  SetAlpha(left, 0);
  OBitmap dest(2, 2);
  dest.BlitSubPixel(&left, 0, 0);
  EXPECT_EQ(Snapshot(dest), std::vector<int>(4, Grey(100)));

  OBitmap wide(4, 3);
  wide.fillColour = 0;
  wide.Fill(nullptr);
  wide.BlitSubPixel(&left, 0.5, 0.5);
  for (int colour : Snapshot(wide)) EXPECT_EQ(colour, Grey(colour & 0xFF)) << std::hex << colour;
}

}  // namespace
