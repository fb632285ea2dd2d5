// The publishing pieces that need no screen: titles and game numbers, the server address and the
// result scrambling against worked vectors.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/ResultPublishing.h"

using namespace vortaline;

namespace {

// Worked vectors use these values, not the program's own.
constexpr ScrambleKey kTestKey = {0x5A, 0x37, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};

// Kinds take blocks of three consecutive game numbers with the level added: kind 2 gives 1 to 3,
// kind 3 gives 4 to 6, kind 6 level 1 gives 8 and kind 1 level 2 gives 24, the last.
TEST(LevelTitles, EveryKindAndLevelHasItsTitleAndNumber) {
  struct Case {
    int kind, level;
    const char* title;
    int number;
  };
  const Case cases[] = {
      {2, 0, "Lines Square Novice", 1},   {2, 2, "Lines Square Master", 3},
      {3, 1, "Lines Hex Expert", 5},      {6, 1, "X-Ray Square Expert", 8},
      {7, 2, "X-Ray Hex Master", 12},     {4, 0, "Chaser Square Novice", 13},
      {5, 2, "Chaser Hex Master", 18},    {0, 0, "Jumper Square Novice", 19},
      {1, 1, "Jumper Hex Expert", 23},    {1, 2, "Jumper Hex Master", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.level));
    EXPECT_STREQ(LevelTitle(c.kind, c.level), c.title);
    EXPECT_EQ(GameNumber(c.kind, c.level), c.number);
  }
  // All 24 pairs give 24 distinct numbers.
  bool seen[25] = {};
  // Eight kinds times three levels give 24 pairs; seen has 25 slots so a number indexes it
  // directly, and a repeated number trips EXPECT_FALSE.
  for (int kind = 0; kind < 8; ++kind)
    for (int level = 0; level < 3; ++level) {
      const int n = GameNumber(kind, level);
      ASSERT_GE(n, 1);
      ASSERT_LE(n, 24);
      EXPECT_FALSE(seen[n]);
      seen[n] = true;
    }
}

TEST(LevelTitles, OutOfRangeKindOrLevelStaysInsideTheTable) {
  // Negative or too large values on either axis, including both at once, fall back to the first
  // table entry rather than reading past the table.
  for (auto [kind, level] : {std::pair{-1, 0}, {8, 0}, {2, -1}, {2, 3}, {1000000, 7}}) {
    EXPECT_STREQ(LevelTitle(kind, level), "Lines Square Novice");
    EXPECT_EQ(GameNumber(kind, level), 1);
  }
}

TEST(ScoreServer, AddressIsHostPathAndQueryStart) {
  EXPECT_EQ(ScoreServerUrl(), std::string(kScoreServerHost) + "/cgi-bin/gameres.pl?g=vrt&e=");
  // rfind with start 0 can only match at position 0, so this checks that the address begins with
  // the secure scheme.
  EXPECT_EQ(ScoreServerUrl().rfind("https://", 0), 0u);
  EXPECT_EQ(ScoreFragment(), "\tvrt\texe");
}

TEST(ScrambleResults, MatchesWorkedVectors) {
  struct Case {
    std::string message;
    const char* digits;
  };
  const Case cases[] = {
      {"1234\t8\tBob\tvrt\texe", "225042205007004001058057056065044015104123001000122100020023"},
      {"0\t1\tAnonymous\tvrt\texe",
       "218012209061061062079039008011022022001030003124120012015119109031030"},
      // A byte above 127 catches arithmetic on a signed char.
      {"5\t24\t\xE9\tvrt\texe", "112034080056062000058232233117005004126104024027"},
  };
  // Each message ends with the fragment checked above; every byte becomes three digits and two
  // more groups are added, so 18 characters give 60 digits.
  for (const Case& c : cases) {
    std::string digits;
    ScrambleResults(c.message, digits, kTestKey);
    EXPECT_EQ(digits, c.digits);
  }
  constexpr ScrambleKey zero = {0, 0, {}};
  std::string digits;
  ScrambleResults("AB", digits, zero);
  EXPECT_EQ(digits, "131000194003");
}

TEST(ScrambleResults, RoundTripsEveryByteWithTheProgramsKey) {
  std::string message;
  for (int b = 0; b < 256; ++b) message.push_back(static_cast<char>(b));
  for (const std::string& m : {std::string(), std::string("7\t1\tX\tvrt\texe"), message}) {
    std::string digits, back;
    ScrambleResults(m, digits);
    // This holds for the empty message too, which still yields six digits.
    ASSERT_EQ(digits.size(), 3 * (m.size() + 2));
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    ASSERT_TRUE(DescrambleResults(digits, back));
    EXPECT_EQ(back, m);
  }
}

TEST(ScrambleResults, DescramblingRefusesDamagedDigits) {
  std::string digits, back;
  ScrambleResults("100\t3\tAnn\tvrt\texe", digits);
  std::string flipped = digits;
  // Changing a single digit must make descrambling fail rather than produce a different message.
  flipped[10] = flipped[10] == '0' ? '1' : '0';
  EXPECT_FALSE(DescrambleResults(flipped, back));
  // Dropping the first digit leaves a length that is not a multiple of three.
  EXPECT_FALSE(DescrambleResults(digits.substr(1), back));
  // Six digits is what an empty message scrambles to, so these two are refused for what their
  // groups hold, not for their count.
  EXPECT_FALSE(DescrambleResults("999000", back));
  EXPECT_FALSE(DescrambleResults("12a456", back));
}

}  // namespace
