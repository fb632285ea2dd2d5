// Text measuring and drawing with the real fonts: cell sizes, the opaque cell, pixels left exactly
// as they were outside it, clipping at the picture's edges and the code page.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "bitmap/PixelAccess.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/bitmap/TextRenderer.h"

using vortaline::TextRenderer;

namespace {

constexpr int kCanvas = 0x00FF00;  // a colour no text style here uses

OFontInfo Style(const char* face, int points, int flags, int text = 0x000000, int back = 0xFFFFFF) {
  OFontInfo style;
  std::strncpy(style.faceName, face, sizeof style.faceName - 1);
  style.pointSize = points;
  style.flags = flags;
  style.textColour = text;
  style.backColour = back;
  return style;
}

struct Size {
  int width = -1, height = -1;
};

Size Measure(const OFontInfo& style, const char* text) {
  currentFontInfo = style;
  OBitmap scratch(1, 1);
  Size size;
  EXPECT_TRUE(scratch.MeasureText(text, &size.width, &size.height)) << text;
  return size;
}

class TextTest : public ::testing::Test {
 protected:
  void TearDown() override { InitTextGlobals(); }
};

TEST(TextRenderer, PixelHeightIsPointsAt96Dpi) {
  const int table[][2] = {{8, 11}, {9, 12}, {10, 13}, {12, 16}, {13, 17},
                          {14, 19}, {16, 21}, {18, 24}, {20, 27}, {24, 32}};
  for (const auto& row : table) EXPECT_EQ(TextRenderer::PixelHeight(row[0]), row[1]) << row[0];
}

TEST_F(TextTest, DefaultsBeforeAnyRenderer) {
  OFontInfo fresh;
  InitTextGlobals();
  EXPECT_EQ(currentFontInfo.textColour, 0);
  EXPECT_EQ(currentFontInfo.backColour, 0xFFFFFF);
  EXPECT_EQ(currentFontInfo.pointSize, 10);
  EXPECT_EQ(currentFontInfo.charSet, 1);
  EXPECT_STREQ(currentFontInfo.faceName, "Arial");
  EXPECT_STREQ(fresh.faceName, "Arial");
}

TEST_F(TextTest, MeasureIsTheSumOfAdvancesOverOneCellHeight) {
  for (const OFontInfo& style : {Style("Arial", 10, 0), Style("Times New Roman", 12, 3),
                                 Style("Times New Roman", 14, 1), Style("Arial", 14, 2)}) {
    Size hello = Measure(style, "Hello");
    Size h = Measure(style, "H"), ello = Measure(style, "ello");
    Size empty = Measure(style, "");
    EXPECT_GT(hello.width, 0);
    EXPECT_EQ(hello.width, h.width + ello.width) << style.faceName;  // no kerning
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, hello.height);
    EXPECT_EQ(Measure(style, "gjpqy").height, hello.height);
    // The cell is at least the em height and not much more.
    int em = TextRenderer::PixelHeight(style.pointSize);
    EXPECT_GE(hello.height, em);
    EXPECT_LE(hello.height, em + em / 2);
  }
  EXPECT_EQ(Measure(Style("Arial", 10, 0), "x").height, 15);  // Arial-metric face at 13 pixels
}

TEST_F(TextTest, BoldIsWiderAndFacesDiffer) {
  const char* text = "Vortaline scores";
  EXPECT_GT(Measure(Style("Arial", 12, 1), text).width, Measure(Style("Arial", 12, 0), text).width);
  EXPECT_NE(Measure(Style("Times New Roman", 12, 0), text).width,
            Measure(Style("Arial", 12, 0), text).width);
  EXPECT_GT(Measure(Style("Arial", 24, 0), text).width, Measure(Style("Arial", 12, 0), text).width);
}

TEST_F(TextTest, WindowsFaceNamesUseTheirMetricTwins) {
  const char* text = "Vortaline 1234567890 WWW iii";
  for (int flags : {0, 1, 2, 3}) {
    EXPECT_EQ(Measure(Style("Times New Roman", 12, flags), text).width,
              Measure(Style("Liberation Serif", 12, flags), text).width) << flags;
    EXPECT_EQ(Measure(Style("arial", 12, flags), text).width,
              Measure(Style("Liberation Sans", 12, flags), text).width) << flags;
  }
}

TEST_F(TextTest, MeasureNeedsAPictureWithPixels) {
  currentFontInfo = Style("Arial", 10, 0);
  OBitmap empty;
  int w = 123, h = 456;
  EXPECT_FALSE(empty.MeasureText("abc", &w, &h));
  EXPECT_EQ(w, 123);
  EXPECT_EQ(h, 456);
}

TEST_F(TextTest, CodePageBytesAndControlBytes) {
  OFontInfo style = Style("Arial", 12, 0);
  EXPECT_GT(Measure(style, "\xE9").width, 0);   // e acute
  EXPECT_GT(Measure(style, "\x80").width, 0);   // euro sign
  EXPECT_EQ(Measure(style, "\t").width, 0);     // control bytes take no room
  EXPECT_EQ(Measure(style, "a\tb").width, Measure(style, "ab").width);
}

// Draws text into a canvas-coloured picture and reports what it finds.
struct Drawn {
  OBitmap picture;
  Size cell;
};

void Draw(Drawn& out, const OFontInfo& style, const char* text, int width, int height, int x, int y) {
  out.cell = Measure(style, text);
  ASSERT_TRUE(out.picture.Create(width, height, kCanvas));
  currentFontInfo = style;
  out.picture.DrawText(text, x, y);
}

bool IsBlendOf(int pixel, int a, int b) {
  for (int shift = 0; shift < 24; shift += 8) {
    int p = (pixel >> shift) & 0xFF, lo = (a >> shift) & 0xFF, hi = (b >> shift) & 0xFF;
    if (lo > hi) std::swap(lo, hi);
    if (p < lo || p > hi) return false;
  }
  return true;
}

TEST_F(TextTest, DrawnIntoItsMeasuredSizeFillsEveryRow) {
  OFontInfo style = Style("Times New Roman", 12, 3, 0xC1F6FF, 0x000100);
  Drawn d;
  Size cell = Measure(style, "Highscore");
  Draw(d, style, "Highscore", cell.width, cell.height, 0, 0);
  int ink = 0;
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      int p = GetPixel(d.picture, x, y);
      EXPECT_NE(p, kCanvas) << x << "," << y;
      EXPECT_TRUE(IsBlendOf(p, style.textColour, style.backColour)) << std::hex << p;
      if (p == style.textColour) ++ink;
    }
  EXPECT_GT(ink, 10);
}

TEST_F(TextTest, PixelsOutsideTheCellStayExactly) {
  OFontInfo style = Style("Arial", 14, 0, 0x102030, 0xFFFFFF);
  Drawn d;
  Draw(d, style, "Home", 80, 40, 7, 5);
  int untouchedBack = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      int p = GetPixel(d.picture, x, y);
      bool inCell = x >= 7 && x < 7 + d.cell.width && y >= 5 && y < 5 + d.cell.height;
      if (!inCell) {
        EXPECT_EQ(p, kCanvas) << x << "," << y;
      } else {
        EXPECT_TRUE(IsBlendOf(p, style.textColour, style.backColour));
        if (p == style.backColour) ++untouchedBack;
      }
    }
  // Most of the cell is background, and exactly the background colour (keys rely on it).
  EXPECT_GT(untouchedBack, d.cell.width * d.cell.height / 3);
}

TEST_F(TextTest, ClippedAtEveryEdge) {
  OFontInfo style = Style("Arial", 20, 4);
  const int positions[][2] = {{-10, -8}, {30, 10}, {-1000, 0}, {0, -1000}, {1 << 30, 0}, {0, 1 << 30}};
  for (const auto& at : positions) {
    Drawn d;
    Draw(d, style, "Wide words", 40, 20, at[0], at[1]);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        bool inCell = x >= at[0] && x < at[0] + d.cell.width && y >= at[1] && y < at[1] + d.cell.height;
        if (!inCell) {
          EXPECT_EQ(GetPixel(d.picture, x, y), kCanvas) << at[0] << "," << at[1];
        }
      }
  }
}

TEST_F(TextTest, UnderlineAddsALineInTheCell) {
  auto dark = [](const OBitmap& picture) {
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) count += GetPixel(picture, x, y) == 0;
    return count;
  };
  Drawn plain, underlined;
  Size cell = Measure(Style("Arial", 12, 0), "mmmm");
  Draw(plain, Style("Arial", 12, 0), "mmmm", cell.width, cell.height, 0, 0);
  Draw(underlined, Style("Arial", 12, 4), "mmmm", cell.width, cell.height, 0, 0);
  EXPECT_GE(dark(underlined.picture), dark(plain.picture) + cell.width - 2);
}

TEST_F(TextTest, UnknownFaceFallsBackAndDamagedStylesAreSafe) {
  OFontInfo style = Style("No Such Face 123", 12, 0);
  EXPECT_GT(Measure(style, "abc").width, 0);
  OFontInfo damaged = Style("", 0, 0);
  std::memset(damaged.faceName, 'x', sizeof damaged.faceName);  // no terminator
  damaged.pointSize = -100000;
  Size s = Measure(damaged, "abc");
  EXPECT_GE(s.height, 0);
  damaged.pointSize = 1 << 30;
  Drawn d;
  Draw(d, damaged, "abc", 10, 10, 0, 0);
}

}  // namespace

// The early start runs fontconfig on another thread; the first use must wait for it and find
// the same faces. The child is forked before this process makes the service, so when the test
// runs on its own (as CTest runs it) the child is a fresh start; after other tests it checks that
// a late early start changes nothing.
TEST(TextRendererEarlyStart, FirstUseWaitsAndMeasuresAsUsual) {
  const OFontInfo serif = Style("Times New Roman", 10, 0);
  const OFontInfo bold = Style("Arial", 14, 1);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    TextRenderer::StartEarly();
    TextRenderer::StartEarly();  // a second call changes nothing
    const Size got[2] = {Measure(serif, "version 1.02 "), Measure(bold, "Top 10")};
    const bool sent = write(fds[1], got, sizeof got) == static_cast<ssize_t>(sizeof got);
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  Size got[2];
  const ssize_t received = read(fds[0], got, sizeof got);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  ASSERT_EQ(received, static_cast<ssize_t>(sizeof got));

  TextRenderer::StartEarly();  // after other tests the service is made: a late start must leave it be
  const Size expected[2] = {Measure(serif, "version 1.02 "), Measure(bold, "Top 10")};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(got[i].width, expected[i].width) << i;
    EXPECT_EQ(got[i].height, expected[i].height) << i;
  }
}
