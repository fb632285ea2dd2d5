// Pixel store layout, filling, the colour key, every blit mode with its arithmetic, clipping and
// the owner counts of shared pixel records and sections.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "bitmap/PixelAccess.h"
#include "engine/bitmap/OBitmap.h"

namespace {

TEST(DibSection, StrideGuardRowAndPlacement) {
  DibSection section;
  ASSERT_TRUE(section.Create(10, 4));
  EXPECT_EQ(section.stride, 32);  // 30 bytes padded to 4
  EXPECT_NE(section.bits, nullptr);
  EXPECT_NE(section.bitmap, nullptr);
  EXPECT_EQ(section.width, 10);
  EXPECT_EQ(section.height, 4);

  DibSection empty;
  EXPECT_FALSE(empty.Create(0, 4));
  EXPECT_FALSE(empty.Create(4, -1));
  EXPECT_EQ(empty.bits, nullptr);
}

TEST(OBitmap, RowsAreStoredBottomUp) {
  OBitmap picture(10, 4);
  ASSERT_FALSE(picture.failed);
  EXPECT_EQ(picture.Stride(), 32);
  EXPECT_EQ(picture.Pixels(), picture.data->dib->bits);
  picture.fillColour = 0x112233;
  RECT topRow{0, 0, 10, 1};
  picture.Fill(&topRow);
  // Picture row 0 lies at memory row height - 1; bytes blue, green, red.
  const unsigned char* top = picture.data->dib->bits + 3 * 32;
  EXPECT_EQ(top[0], 0x33);
  EXPECT_EQ(top[1], 0x22);
  EXPECT_EQ(top[2], 0x11);
  EXPECT_EQ(picture.data->dib->bits[0], 0xFF);  // bottom row keeps the white of Create
}

TEST(OBitmap, FillClipsAndTreatsRightBottomAsExclusive) {
  OBitmap picture(4, 4);
  picture.fillColour = 0;
  picture.Fill(nullptr);
  picture.fillColour = 0xABCDEF;
  RECT nothing{2, 2, 2, 5};
  picture.Fill(&nothing);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(picture, x, y), 0);
  RECT beyond{-3, 3, 100, 100};
  picture.Fill(&beyond);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(GetPixel(picture, x, 3), 0xABCDEF);
    EXPECT_EQ(GetPixel(picture, x, 2), 0);
  }
}

TEST(OBitmap, CreateWithFillColourAndKeepingIt) {
  OBitmap picture;
  ASSERT_TRUE(picture.Create(3, 2, 0x00FF00));
  EXPECT_EQ(picture.fillColour, 0x00FF00);
  EXPECT_EQ(GetPixel(picture, 2, 1), 0x00FF00);
  ASSERT_TRUE(picture.Create(5, 5, -1));  // again on a live picture: lets go of the old pixels
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(GetPixel(picture, 4, 4), 0x00FF00);
}

TEST(OBitmap, SetColourKeyMinusOneTakesTheTopLeftPixel) {
  OBitmap picture(2, 2);
  picture.fillColour = 0x0000FF;
  picture.Fill(nullptr);
  SetPixel(picture, 0, 0, 0x00FF00);
  picture.SetColourKey(-1);
  EXPECT_EQ(picture.colourKey, 0x00FF00);
  picture.SetColourKey(0x123456);
  EXPECT_EQ(picture.colourKey, 0x123456);
}

// One source pixel over one destination pixel in every mode.
TEST(OBitmap, BlitModesAndBlendArithmetic) {
  struct Case {
    const char* name;
    int source, dest;
    int alpha;  // -1: no alpha map
    int level;
    int key;
    int destFill;
    int expected;
  } cases[] = {
      {"alpha 0 copies", 0x102030, 0x000000, 0, 0, -1, 0, 0x102030},
      {"alpha 255 keeps", 0x102030, 0x445566, 255, 0, -1, 0, 0x445566},
      {"alpha 100 + level 100 blends at 200", 0xC8C8C8, 0x000000, 100, 100, -1, 0, 0x2B2B2B},
      {"alpha plus level 255 keeps", 0xC8C8C8, 0x000000, 155, 100, -1, 0, 0x000000},
      {"alpha ignores the key", 0x102030, 0x000000, 0, 0, 0x102030, 0, 0x102030},
      {"alpha with a negative level keeps", 0x102030, 0x445566, 0, -1, -1, 0, 0x445566},
      {"200 over 0 at 128 gives 100", 0xC8C8C8, 0x000000, -1, 128, -1, 0, 0x646464},
      {"201 over 0 at 100 gives 122", 0xC9C9C9, 0x000000, -1, 100, -1, 0, 0x7A7A7A},
      {"0 over 255 at 128 gives 127", 0x000000, 0xFFFFFF, -1, 128, -1, 0, 0x7F7F7F},
      {"level 255 without alpha still blends", 0x000000, 0xFFFFFF, -1, 255, -1, 0, 0xFEFEFE},
      {"blend skips key pixels", 0x000000, 0xFFFFFF, -1, 128, 0x000000, 0, 0xFFFFFF},
      {"key -1 copies every pixel", 0x000000, 0xFFFFFF, -1, 0, -1, 0, 0x000000},
      {"key colour leaves the destination", 0x0000FF, 0x777777, -1, 0, 0x0000FF, 0, 0x777777},
      {"one off the key in blue is copied", 0x0000FE, 0x777777, -1, 0, 0x0000FF, 0, 0x0000FE},
      {"one off the key in green is copied", 0x0001FF, 0x777777, -1, 0, 0x0000FF, 0, 0x0001FF},
      {"one off the key in red is copied", 0x0100FF, 0x777777, -1, 0, 0x0000FF, 0, 0x0100FF},
      {"one off a bright key in red is copied", 0xFEFFFF, 0x777777, -1, 0, 0xFFFFFF, 0, 0xFEFFFF},
      {"silhouette paints the destination's fill", 0xFFFFFF, 0x000000, -1, 256, -1, 0x123456, 0x123456},
      {"silhouette skips key pixels", 0xFFFFFF, 0x000000, -1, 256, 0xFFFFFF, 0x123456, 0x000000},
      {"negative level is a silhouette", 0x010101, 0x000000, -1, -5, -1, 0xABCDEF, 0xABCDEF},
  };
  // One pixel goes the per-pixel way; a row of 33 the sixteen-at-a-time way and its tail.
  for (const Case& c : cases)
    for (int width : {1, 33}) {
      OBitmap source(width, 1), dest(width, 1);
      for (int x = 0; x < width; ++x) SetPixel(source, x, 0, c.source);
      if (c.alpha >= 0) SetAlpha(source, static_cast<unsigned char>(c.alpha));
      source.level = c.level;
      source.colourKey = c.key;
      for (int x = 0; x < width; ++x) SetPixel(dest, x, 0, c.dest);
      dest.fillColour = c.destFill;
      dest.Blit(&source, 0, 0);
      for (int x = 0; x < width; ++x)
        EXPECT_EQ(GetPixel(dest, x, 0), c.expected) << c.name << ", pixel " << x << " of " << width;
    }
}

// A source whose every pixel names its own column and row.
int SourceColour(int x, int y) { return 0x010000 * (y + 1) + 0x000100 * (x + 1) + 0x80; }

TEST(OBitmap, BlitClipsAtEveryEdge) {
  constexpr int kSourceW = 8, kSourceH = 3, kDestW = 5, kDestH = 4;
  struct Case {
    const char* name;
    int x, y;
    bool hasArea;
    RECT area;
    // Expected source rectangle drawn (inclusive) and where its top-left lands; empty when none.
    bool draws;
    int firstX, firstY, lastX, lastY;  // source columns and rows that reach the destination
  } cases[] = {
      {"at the origin", 0, 0, false, {}, true, 0, 0, 4, 2},
      {"x at the destination width", kDestW, 0, false, {}, false, 0, 0, 0, 0},
      {"y at the destination height", 0, kDestH, false, {}, false, 0, 0, 0, 0},
      {"x -5 starts at source column 5", -5, 0, false, {}, true, 5, 0, 7, 2},
      {"x -8 is wholly left", -8, 0, false, {}, false, 0, 0, 0, 0},
      {"right and bottom cut", 3, 2, false, {}, true, 0, 0, 1, 1},
      {"negative y", 0, -2, false, {}, true, 0, 2, 4, 2},
      {"far negative y", 0, -1000000, false, {}, false, 0, 0, 0, 0},
      {"far negative x", INT_MIN + 1, 0, false, {}, false, 0, 0, 0, 0},
      {"empty area", 0, 0, true, {0, 0, 0, 0}, false, 0, 0, 0, 0},
      {"area larger than the source", 0, 0, true, {-5, -5, 100, 100}, true, 0, 0, 4, 2},
      {"inner area", 0, 0, true, {2, 1, 4, 3}, true, 2, 1, 3, 2},
      {"inner area moved left", -3, 1, true, {2, 1, 6, 3}, true, 3, 1, 5, 2},
  };
  for (const Case& c : cases) {
    OBitmap source(kSourceW, kSourceH), dest(kDestW, kDestH);
    for (int y = 0; y < kSourceH; ++y)
      for (int x = 0; x < kSourceW; ++x) SetPixel(source, x, y, SourceColour(x, y));
    dest.fillColour = 0;
    dest.Fill(nullptr);
    dest.Blit(&source, c.x, c.y, c.hasArea ? &c.area : nullptr);
    for (int y = 0; y < kDestH; ++y)
      for (int x = 0; x < kDestW; ++x) {
        long long sx = static_cast<long long>(x) - c.x, sy = static_cast<long long>(y) - c.y;
        bool inside = c.draws && sx >= c.firstX && sx <= c.lastX && sy >= c.firstY && sy <= c.lastY;
        int expected = inside ? SourceColour(static_cast<int>(sx), static_cast<int>(sy)) : 0;
        EXPECT_EQ(GetPixel(dest, x, y), expected) << c.name << " at " << x << "," << y;
      }
  }
}

TEST(OBitmap, BlitOfNullOrEmptySourceDrawsNothing) {
  OBitmap dest(3, 3), empty;
  dest.fillColour = 0x010203;
  dest.Fill(nullptr);
  dest.Blit(nullptr, 0, 0);
  dest.Blit(&empty, 0, 0);
  EXPECT_EQ(GetPixel(dest, 1, 1), 0x010203);
}

TEST(OBitmap, SharedRecordLivesAsLongAsItsLastOwner) {
  auto first = std::make_unique<OBitmap>(4, 3);
  first->fillColour = 0x345678;
  first->Fill(nullptr);
  first->level = 7;
  first->colourKey = 0x345678;
  first->offsetX = 3;
  first->offsetY = 4;
  first->fillColour = 0x111111;
  first->action = 2;

  auto second = std::make_unique<OBitmap>(*first);
  EXPECT_EQ(second->data, first->data);
  EXPECT_EQ(first->data->extraOwners, 1);
  EXPECT_EQ(second->level, 7);
  EXPECT_EQ(second->colourKey, 0x345678);
  EXPECT_EQ(second->offsetX, 3);
  EXPECT_EQ(second->offsetY, 4);
  EXPECT_EQ(second->fillColour, 0xFFFFFF);  // not taken over
  EXPECT_EQ(second->action, 0);

  OBitmap third;
  EXPECT_TRUE(third.Share(second.get()));
  EXPECT_EQ(first->data->extraOwners, 2);
  EXPECT_TRUE(third.Share(&third));  // sharing with itself changes nothing
  EXPECT_TRUE(third.Share(first.get()));  // already an owner: the count stays
  EXPECT_EQ(first->data->extraOwners, 2);
  EXPECT_FALSE(third.Share(nullptr));
  EXPECT_EQ(third.data, second->data);

  first.reset();
  EXPECT_EQ(GetPixel(*second, 3, 2), 0x345678);
  second.reset();
  EXPECT_EQ(GetPixel(third, 0, 0), 0x345678);
  EXPECT_EQ(third.data->extraOwners, 0);
}  // the last owner frees record and section (the leak checker watches)

TEST(OBitmap, PicturesShareOneSectionSideBySide) {
  DibSection* section = new DibSection();  // goes with the last picture placed in it
  ASSERT_TRUE(section->Create(80, 10));
  auto a = std::make_unique<OBitmap>(30, 10, section);
  auto b = std::make_unique<OBitmap>(50, 6, section);
  EXPECT_EQ(a->data->dibX, 0);
  EXPECT_EQ(b->data->dibX, 30);
  EXPECT_EQ(section->nextX, 80);
  EXPECT_EQ(section->users, 2);
  EXPECT_EQ(b->Pixels(), section->bits + 90);
  EXPECT_EQ(b->Stride(), section->stride);

  // Neither wider than the room left nor taller than the section.
  OBitmap tooWide(1, 1, section);
  EXPECT_EQ(tooWide.failed, 1);
  EXPECT_EQ(tooWide.Pixels(), nullptr);
  EXPECT_EQ(section->users, 2);
  EXPECT_EQ(section->nextX, 80);

  // Drawing in b stays inside b's slice.
  b->fillColour = 0x00FF00;
  b->Fill(nullptr);
  EXPECT_EQ(GetPixel(*a, 29, 9), 0xFFFFFF);

  a.reset();
  EXPECT_EQ(section->users, 1);
  b.reset();
}

TEST(OBitmap, MadeAgainInTheSectionItWasAloneIn) {
  DibSection* section = new DibSection();
  ASSERT_TRUE(section->Create(40, 4));
  OBitmap picture(10, 4, section);
  ASSERT_EQ(section->users, 1);
  // Letting go of the old slice must not take the section with it: the new one goes there too.
  ASSERT_TRUE(picture.Create(20, 3, 0x010203, section));
  EXPECT_EQ(picture.data->dib, section);
  EXPECT_EQ(picture.data->dibX, 10);
  EXPECT_EQ(section->users, 1);
  EXPECT_EQ(GetPixel(picture, 19, 2), 0x010203);
}

TEST(OBitmap, SectionRefusesATallPicture) {
  DibSection* section = new DibSection();
  ASSERT_TRUE(section->Create(20, 5));
  OBitmap tall;
  EXPECT_FALSE(tall.Create(10, 6, -1, section));
  EXPECT_EQ(tall.failed, 1);
  EXPECT_EQ(section->users, 0);
  EXPECT_EQ(tall.Width(), 10);  // keeps its size, has no pixels
  SetAlpha(tall, 0);            // freed with the picture all the same (the leak checker watches)
  {
    OBitmap fits(20, 5, section);
    EXPECT_FALSE(fits.failed);
  }  // the section went with it
}

TEST(OBitmap, FailedPictureIsHarmless) {
  OBitmap failed(-4, 3);
  EXPECT_EQ(failed.failed, 1);
  EXPECT_EQ(failed.Pixels(), nullptr);
  OBitmap good(4, 4);
  SetAlpha(good, 0);
  failed.Fill(nullptr);
  failed.SetColourKey(-1);
  EXPECT_EQ(failed.colourKey, -1);
  failed.Blit(&good, 0, 0);
  failed.BlitSubPixel(&good, 0.5, 0.5);
  good.Blit(&failed, 0, 0);
  good.BlitSubPixel(&failed, 0.5, 0.5);
  failed.DrawText("x", 0, 0);
  int w = -7, h = -7;
  EXPECT_FALSE(failed.MeasureText("x", &w, &h));
  EXPECT_EQ(w, -7);
  EXPECT_EQ(h, -7);

  // Recovering: a later Create that succeeds clears the mark.
  EXPECT_TRUE(failed.Create(2, 2));
  EXPECT_EQ(failed.failed, 0);
}

TEST(OBitmap, OversizedPictureFailsCleanly) {
  OBitmap huge(100000, 100000);
  EXPECT_EQ(huge.failed, 1);
  EXPECT_EQ(huge.Pixels(), nullptr);
}

}  // namespace
