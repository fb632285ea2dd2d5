// The settings text: what the parser stores and returns, the getters' conversions, and the
// writer's output parsing back to the same store.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/config/OConfig.h"

using namespace vortaline;

namespace {

using Values = std::map<std::string, std::string>;

// One case of Parse: the text, the expected result (0 parsed, 1 syntax error) and the whole store
// expected afterwards.
struct ParseCase {
  const char* what;
  std::string text;
  int result;
  Values values;
};

}  // namespace

TEST(OConfigParse, StoresValuesAndReportsSyntaxErrors) {
  // For example, "x = { y=1 }" fails while the same text with a trailing line end parses; an
  // unclosed quote or bracket is closed in the stored value; and a list block at the very end
  // fails and drops that value, keeping the keys stored before it.
  const ParseCase cases[] = {
      {"flat and nested statements", "a=1 b={ c=2 } d=3\n", 0, {{"a", "1"}, {"b.c", "2"}, {"d", "3"}}},
      {"open blocks at the end", "x = { y = { z=5\n", 0, {{"x.y.z", "5"}}},
      {"closing brace as the last character", "x = { y=1 }", 1, {{"x.y", "1"}}},
      {"closing brace then a line end", "x = { y=1 }\n", 0, {{"x.y", "1"}}},
      {"closing brace at the top level", "}", 1, {}},
      {"too many closing braces", "a=1\n}\nb=2\n", 1, {{"a", "1"}}},
      {"a name alone", "a", 1, {}},
      {"no value", "a=", 1, {}},
      {"no equals sign", "a 5", 1, {}},
      {"error keeps earlier keys", "a=1\nb 2\nc=3\n", 1, {{"a", "1"}}},
      {"unclosed quote", "s=\"ab", 0, {{"s", "\"ab\""}}},
      {"unclosed bracket", "l=[1 2", 0, {{"l", "[1 2]"}}},
      {"list block", "v = { [1 2] junk [3] }\n", 0, {{"v", "{[1 2][3]}"}}},
      {"list block at the very end", "a=1 v = { [1 2] junk [3] }", 1, {{"a", "1"}}},
      {"list block with a comment", "v = { [1] // [9] ignored\n [2] }\n", 0, {{"v", "{[1][2]}"}}},
      {"comment to the end", "a=1 // trailing", 0, {{"a", "1"}}},
      {"comments between the parts", "a // c\n = // c\n 4\n", 0, {{"a", "4"}}},
      {"comment inside a value is text", "a=x//y\n", 0, {{"a", "x//y"}}},
      {"white space around the parts", "\r\n\t a \t=\r\n 7 \n", 0, {{"a", "7"}}},
      {"bare word ends at a brace", "b={c=2}\n", 0, {{"b.c", "2"}}},
      {"the last key given wins", "a=1 a=2\n", 0, {{"a", "2"}}},
      {"dotted names", "Game.Options.Sound=1\n", 0, {{"Game.Options.Sound", "1"}}},
      {"closing a block pops one component", "a = { b = { c=1 } d=2 } e=3\n", 0,
       {{"a.b.c", "1"}, {"a.d", "2"}, {"e", "3"}}},
      {"a dotted block name loses one component at its brace", "a.b = { x=1 } y=2\n", 0,
       {{"a.b.x", "1"}, {"a.y", "2"}}},
      {"escaped quote kept", "s=\"a\\\"b\"\n", 0, {{"s", "\"a\\\"b\""}}},
      {"a pair of backslashes does not escape", "s=\"a\\\\\" t=1\n", 0, {{"s", "\"a\\\\\""}, {"t", "1"}}},
      {"pair then escaped quote", "s=\"\\\\\\\"\" t=1\n", 0, {{"s", "\"\\\\\\\"\""}, {"t", "1"}}},
      {"quoted value with spaces and braces", "s=\"x } y\"\n", 0, {{"s", "\"x } y\""}}},
      {"empty text", "", 0, {}},
      {"only white space", " \n\t ", 0, {}},
      {"text ends in white space after a value", "a= ", 0, {{"a", " "}}},
      {"stray equals sign ends the parse", "a=1 =2 b=3\n", 0, {{"a", "1"}}},
  };
  for (const ParseCase& c : cases) {
    OConfig config;
    // Seeds a stale key before every parse; since no expected store contains it, Parse must empty
    // the store before reading.
    config.SetInt("stale", 1);
    EXPECT_EQ(config.Parse(c.text.c_str()), c.result) << c.what;
    // failed must match the returned result on every case.
    EXPECT_EQ(config.failed, c.result) << c.what;
    EXPECT_EQ(config.values, c.values) << c.what;
  }
}

TEST(OConfigParse, CopiesTheTextUpToItsFirstZero) {
  OConfig config;
  std::string text = "a=1\nb=2\n";
  // The zero after "a=1\n" ends the text, so b is never read; a null text returns 0 and leaves the
  // store empty.
  text[4] = '\0';
  config.Parse(text.c_str());
  EXPECT_EQ(config.values, (Values{{"a", "1"}}));
  EXPECT_EQ(config.Parse(nullptr), 0);
  EXPECT_TRUE(config.values.empty());
}

TEST(OConfigGet, ConvertsIntegers) {
  OConfig config;
  config.Parse("hex=0x1F bare=0x nodigit=0xZ big=0xFFFFFFFF num=12abc neg=-42 plus=+5 q=\"7\" "
               "huge=99999999999 tiny=-99999999999 list=[3 4]\n");
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"hex", 31},   {"bare", -5},       {"nodigit", -5},     {"big", -1},          {"num", 12}, {"neg", -42},
               {"plus", 5},   {"q", 0},           {"huge", 2147483647}, {"tiny", -2147483647 - 1}, {"list", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(config.GetInt(c.key, -5), c.expected) << c.key;
    // failed is set only by a missing key: a stored value that cannot be read still leaves it at
    // 0.
    EXPECT_EQ(config.failed, 0) << c.key << ": a stored default is not a missing key";
  }
  EXPECT_EQ(config.GetInt("missing", 9), 9);
  EXPECT_EQ(config.failed, 1);
  EXPECT_EQ(config.GetInt("hex", 0), 31);
  EXPECT_EQ(config.failed, 0) << "failed follows the last lookup";
}

TEST(OConfigGet, SplitsIntegerLists) {
  OConfig config;
  config.Parse("a=[1 2 3] b=[1 2 3 ] c=[5] d=[  7  8 ] e=[] f=1 g=[-1 x 4] h=[1,2,,3] i=12\n");
  struct Case {
    const char* key;
    char separator;
    std::vector<int> expected;
  } cases[] = {
      {"a", ' ', {1, 2, 3}}, {"b", ' ', {1, 2, 3}}, {"c", ' ', {5}},     {"d", ' ', {7, 8}},    {"e", ' ', {}},
      {"f", ' ', {}},        {"g", ' ', {-1, 0, 4}}, {"h", ',', {1, 2, 3}}, {"i", ' ', {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(config.GetIntList(c.key, c.separator), c.expected) << c.key;
    EXPECT_EQ(config.failed, 0) << c.key;
  }
  EXPECT_TRUE(config.GetIntList("missing", ' ').empty());
  EXPECT_EQ(config.failed, 1);
}

TEST(OConfigGet, DecodesStrings) {
  OConfig config;
  config.Parse("q=\"a\\tb\\nc\\\"d\\\\e\" bare=abc one=1 unknown=\"a\\qb\" zero=\"ab\\0cd\" empty=\"\"\n");
  struct Case {
    const char* key;
    std::string expected;
  } cases[] = {{"q", "a\tb\nc\"d\\e"}, {"bare", "b"}, {"one", ""}, {"unknown", "a\\qb"}, {"zero", "ab"}, {"empty", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(config.GetString(c.key, "default"), c.expected) << c.key;
    EXPECT_EQ(config.failed, 0) << c.key;
  }
  EXPECT_EQ(config.GetString("missing", "default"), "default");
  EXPECT_EQ(config.failed, 1);
  // A null default on a missing key gives an empty string.
  EXPECT_EQ(config.GetString("missing", nullptr), "");
}

TEST(OConfigWrite, WritesTabIndentedBlocksInKeyOrder) {
  OConfig config;
  config.SetInt("Game.Options.Sound", 1);
  config.SetString("Game.Options.PlayerName", "Anonymous");
  config.SetInt("Game.Options.Level", 0);
  config.failed = 1;
  // Dotted keys become nested blocks indented by tabs, with keys in sorted order; writing resets
  // failed from 1 to 0.
  EXPECT_EQ(config.SaveToString(),
            "Game = {\n\tOptions = {\n\t\tLevel=0\n\t\tPlayerName=\"Anonymous\"\n\t\tSound=1\n\t}\n}\n");
  EXPECT_EQ(config.failed, 0);
}

TEST(OConfigWrite, RoundTripsStoresThroughText) {
  OConfig config;
  config.SetInt("Size", 13);
  config.SetInt("Game.Options.Level", -2);
  config.SetString("Game.Options.PlayerName", "O'Neil \"the\" \\ \t\n\xE9");
  config.SetString("Game.Scores.Table", "14-12-126\tAnn\t201\t50\n");
  config.SetInt("Game.Chains.Chain_10_size", 3);
  config.SetInt("Game.Chains.Chain_1_color", 4);
  // Game.Chains is both a value and a block prefix; together with the raw list values, a high-byte
  // key and a trailing backslash, it covers the hard cases of writing and parsing back.
  config.SetInt("Game.Chains", 2);  // a key that is also a block
  config.SetInt("Game.a.b.c.d", 1);
  config.SetInt("Game.Z", 5);
  config.SetInt("Other.x", 6);
  config.values["LinesSquare.Level0.Islands"] = "[1 0 1]";
  config.values["Demo.Steps"] = "{[1 2][3]}";
  config.values["\xC0high.bytes"] = "1";
  config.SetString("Trailing", "ends in a backslash\\");

  std::string text = config.SaveToString();
  OConfig back;
  EXPECT_EQ(back.Parse(text.c_str()), 0) << text;
  EXPECT_EQ(back.values, config.values) << text;
  EXPECT_EQ(back.GetString("Trailing", ""), "ends in a backslash\\");
  EXPECT_EQ(back.GetString("Game.Options.PlayerName", ""), "O'Neil \"the\" \\ \t\n\xE9");
  // Parsing the text and writing it again must give identical text, not just the same store.
  EXPECT_EQ(back.SaveToString(), text) << "writing again gives the same text";
}

TEST(OConfigWrite, SetStringEscapesEveryControlCharacter) {
  OConfig config;
  config.SetString("s", std::string("q\"t\tn\nz\0b\\", 10));
  // The zero byte is escaped as \0, alongside the quote, the tab, the line end and the backslash.
  EXPECT_EQ(config.values["s"], "\"q\\\"t\\tn\\nz\\0b\\\\\"");
  OConfig back;
  back.Parse(config.SaveToString().c_str());
  // Reading back stops at the escaped zero, so "b\\" after it is lost.
  EXPECT_EQ(back.GetString("s", ""), "q\"t\tn\nz") << "a zero ends the text read back";
}
