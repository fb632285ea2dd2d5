// Number display over ten digit clips written into a scratch data folder: digits shown, places,
// leading zeros and overflow, the clips handed to and taken back from the screen, one-frame
// digits, and the fatal end when a digit file is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "clip/ClipFixtures.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/ClipFileWriter.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Random.h"
#include "engine/screen/OEngine.h"
#include "engine/text/AClipNum.h"
#include "screen/ScreenFixtures.h"

namespace {

// Every digit picture is this many pixels wide and 4 high, so a number of n places measures n * 30
// before any overlap.
constexpr int kDigitWidth = 30;

// Digit d, frame f: a flat colour naming both.
int DigitColour(int digit, int frame) { return 0x100000 * (digit + 1) + 0x000100 * (frame + 1); }

// Each test gets a scratch data folder, made the data directory in SetUp, and a headless window
// for its screen; TearDown points the lookup back at "." so it does not stay on this test's
// scratch folder.
class NumberClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clp subfolder must exist before WriteDigits puts num0.clp to num9.clp into it.
    std::filesystem::create_directories(folder.File("clp"));
    vortaline::SetDataDirectory(folder.path);
  }
  void TearDown() override { vortaline::SetDataDirectory("."); }

  // Writes one clip per digit, each with frames flat pictures coloured by DigitColour; skip leaves
  // that one digit's file out (-1 writes all ten). ASSERT_TRUE here returns from this helper only,
  // not from the calling test.
  void WriteDigits(int frames, int skip = -1) {
    for (int d = 0; d < 10; ++d) {
      if (d == skip) continue;
      clipfile::File file;
      for (int f = 0; f < frames; ++f)
        file.pictures.push_back(fixtures::FlatPicture(kDigitWidth, 4, clipfile::kRaw, DigitColour(d, f)));
      ASSERT_TRUE(clipfile::Write(folder.File("clp/num" + std::to_string(d) + ".clp"), file));
    }
  }

  // The digit a shown clip copies: the template whose first frame shares its pixels.
  static int DigitShown(const AClipNum& number, const OClip* clip) {
    // The match goes by the first frame only; no match, or a clip without frames, gives -1, which
    // Shown turns into '/' ('0' - 1).
    for (int d = 0; d < 10; ++d)
      if (!clip->frames.empty() && clip->frames[0]->data == number.digitClips[d]->frames[0]->data) return d;
    return -1;
  }

  // One character per digit clip, leftmost place first, in the order of number.digits.
  static std::string Shown(const AClipNum& number) {
    std::string out;
    for (const OClip* digit : number.digits) out += static_cast<char>('0' + DigitShown(number, digit));
    return out;
  }

  fixtures::TempDir folder;
  fixtures::HeadlessWindow host;
};

// Six places keep the lowest six decimal digits: 1234567 shows "234567" and INT_MAX (2147483647)
// "483647". Negative values, INT_MIN among them, are expected to show all zeros.
TEST_F(NumberClipTest, ShowsFixedWidthNumbers) {
  WriteDigits(3);
  OEngine screen(&host.window, 0, 0, 800, 600);
  // After the screen come the value 42, six places, x 682, y 65, -10 added to the digit width as
  // the step between places, and z 5, as the positions in the next test bear out.
  AClipNum number(&screen, 42, 6, 682, 65, -10, 5);
  EXPECT_EQ(Shown(number), "000042");
  struct Case {
    int value;
    const char* shown;
  } cases[] = {{1234, "001234"}, {1234567, "234567"}, {0, "000000"}, {999999, "999999"},
               {-17, "000000"}, {INT_MIN, "000000"}, {INT_MAX, "483647"}};
  for (const Case& c : cases) {
    // With true, every digit is expected to stop on its last frame, index 2 of the three written.
    number.SetValue(c.value, true);
    EXPECT_EQ(Shown(number), c.shown) << c.value;
    for (const OClip* digit : number.digits) {
      EXPECT_EQ(digit->stopped, 1);
      EXPECT_EQ(digit->frameIndex, 2);  // the last frame shows the digit
    }
  }
  // With false, the digits restart from frame 0 and run.
  number.SetValue(5, false);
  for (const OClip* digit : number.digits) {
    EXPECT_EQ(digit->stopped, 0);
    EXPECT_EQ(digit->frameIndex, 0);  // the digit plays its animation
  }
}

// Digits stand at x + i * (30 - 10): 100, 120, 140, 160. totalWidth is still 4 * 30 = 120, without
// the overlap. The second pass checks that SetValue moves nothing and keeps the screen order.
TEST_F(NumberClipTest, DigitsStandSideBySideInTheOwner) {
  WriteDigits(2);
  OEngine screen(&host.window, 0, 0, 800, 600);
  {
    AClipNum number(&screen, 7, 4, 100, 50, -10, 3);
    EXPECT_EQ(number.totalWidth, 4 * kDigitWidth);
    EXPECT_EQ(number.totalHeight, 4);
    ASSERT_EQ(number.digits.size(), 4u);
    EXPECT_EQ(screen.clips.size(), 4u);
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(number.digits[i]->x, 100 + i * (kDigitWidth - 10)) << i;
        EXPECT_EQ(number.digits[i]->y, 50);
        EXPECT_EQ(number.digits[i]->z, 3);
        EXPECT_EQ(screen.clips[i], number.digits[i]);
      }
      number.SetValue(9876, true);
    }
    // The templates never join the screen.
    for (const OClip* digit : number.digitClips)
      EXPECT_EQ(std::count(screen.clips.begin(), screen.clips.end(), digit), 0);
    screen.RedrawAll();
  }
  // Leaving the block destroys the number, and all four of its clips are expected to leave the
  // screen with it.
  EXPECT_TRUE(screen.clips.empty());
}

// With one frame there is no frame before the last to start from; Shuffle(true) is expected to
// fall back to frame 0, running.
TEST_F(NumberClipTest, ShuffleWithOneFrameDigitsNeitherDividesByZeroNorIndexesOutside) {
  WriteDigits(1);
  OEngine screen(&host.window, 0, 0, 800, 600);
  AClipNum number(&screen, 123, 3, 0, 0, 0, 0);
  number.Shuffle(true);
  for (const OClip* digit : number.digits) {
    EXPECT_EQ(digit->frameIndex, 0);
    EXPECT_EQ(digit->stopped, 0);
  }
  number.Shuffle(false);
  for (const OClip* digit : number.digits) EXPECT_EQ(digit->stopped, 1);
  // Stopping again shows the value unchanged.
  EXPECT_EQ(Shown(number), "123");
}

// Four frames leave frames 0 to 2 to start from. SRand(1) makes the twenty rounds repeat
// identically from run to run.
TEST_F(NumberClipTest, ShuffleStartsFromAFrameBeforeTheLast) {
  WriteDigits(4);
  OEngine screen(&host.window, 0, 0, 800, 600);
  AClipNum number(&screen, 0, 7, 0, 0, -2, 0);
  vortaline::SRand(1);
  for (int round = 0; round < 20; ++round) {
    number.Shuffle(true);
    for (const OClip* digit : number.digits) {
      EXPECT_GE(digit->frameIndex, 0);
      EXPECT_LT(digit->frameIndex, 3);
    }
  }
  number.Shuffle(false);
  // Stopping puts every digit on frame 3, the last, which shows the digit.
  for (const OClip* digit : number.digits) EXPECT_EQ(digit->frameIndex, 3);
}

using NumberClipDeathTest = NumberClipTest;

TEST_F(NumberClipDeathTest, MissingDigitEndsTheProgram) {
  // The threadsafe style runs the death statement in a fresh run of the test binary rather than in
  // a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Digit 3 is left out, so building any number must fail on num3.clp.
  WriteDigits(2, 3);
  OEngine screen(&host.window, 0, 0, 800, 600);
  EXPECT_EXIT({ AClipNum number(&screen, 0, 6, 0, 0, 0, 0); }, ::testing::ExitedWithCode(255),
              "Error: file clp/num3.clp not found!");
}

}  // namespace
