// The high-score table: reading lines (bad ones dropped), order among equal scores, the cap of
// ten per player and category when written, erasing a category.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/config/OConfig.h"
#include "game/TScoresTable.h"

using namespace vortaline;

namespace {

// The records best first, as the dialogs read them: "name/category/score".
std::vector<std::string> Listed(const TScoresTable& table) {
  std::vector<std::string> out;
  // Records are ordered by score ascending, so walking them backwards lists the highest first;
  // among equal scores the one inserted last comes first.
  for (auto it = table.records.rbegin(); it != table.records.rend(); ++it)
    out.push_back(it->second.name + "/" + it->second.kindCode + "/" + std::to_string(it->first));
  return out;
}

std::string Line(const std::string& name, const std::string& kind, int score) {
  // Builds one well-formed line: date, name, category and score joined by TABs and ended by a line
  // feed.
  return "1-2-126\t" + name + "\t" + kind + "\t" + std::to_string(score) + "\n";
}

}  // namespace

TEST(TScoresTable, LoadsWellFormedLinesOnly) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"empty text", "", {}},
      {"one line", "d\tAnn\t201\t50\n", {"Ann/201/50"}},
      {"last line without a line feed", "d\tAnn\t201\t50\nd\tBob\t0\t7", {"Ann/201/50", "Bob/0/7"}},
      {"two TABs skipped, next line read", "d\tAnn\t50\nd\tBob\t0\t7\n", {"Bob/0/7"}},
      {"four TABs skipped", "d\tAnn\t201\t50\tx\nd\tBob\t0\t7\n", {"Bob/0/7"}},
      {"carriage returns ignored", "d\tAnn\t2\r01\t50\r\nd\tBob\t0\t7\r\n", {"Ann/201/50", "Bob/0/7"}},
      {"score texts read as atol", "d\ta\t0\t  12\nd\tb\t0\t+7\nd\tc\t0\t-3\nd\te\t0\tabc\nd\tf\t0\t12x\n",
       {"f/0/12", "a/0/12", "b/0/7", "e/0/0", "c/0/-3"}},
      {"huge score clamps", "d\ta\t0\t99999999999999999999\n", {"a/0/2147483647"}},
      {"trailing TAB at the very end joins the score", "d\ta\t0\t5\t", {"a/0/5"}},
      {"blank lines", "\n\n\nd\ta\t0\t5\n\n", {"a/0/5"}},
      {"empty fields", "\t\t\t\n", {"//0"}},
  };
  // A fresh table per case keeps records from carrying over. LoadFromText returns true even when
  // lines are dropped. In the atol case, "f" is listed before "a" at 12 only because it was added
  // later.
  for (const Case& c : cases) {
    TScoresTable table;
    EXPECT_TRUE(table.LoadFromText(c.text));
    EXPECT_EQ(Listed(table), c.expected) << c.what;
  }
}

TEST(TScoresTable, LoadingAddsToTheRecordsHeld) {
  TScoresTable table;
  // A second load keeps the records of the first and adds its own.
  table.LoadFromText(Line("Ann", "0", 5));
  table.LoadFromText(Line("Bob", "0", 9));
  EXPECT_EQ(Listed(table), (std::vector<std::string>{"Bob/0/9", "Ann/0/5"}));
  table.Clear();
  EXPECT_TRUE(table.records.empty());
}

TEST(TScoresTable, AddsRecordLinesFromTheGameOverDialog) {
  TScoresTable table;
  // The leading spaces before 42 are skipped as atol skips them.
  table.AddRecordLine("15-12-126\tAnn\t201\t     42");
  // With only two fields, the category stays empty and the score becomes 0.
  table.AddRecordLine("15-12-126\tBob");
  ASSERT_EQ(table.records.size(), 2u);
  EXPECT_EQ(Listed(table), (std::vector<std::string>{"Ann/201/42", "//0"}))
      << "the text after the last TAB is the score; missing fields stay empty";
  const TScoresTableRec& ann = table.records.rbegin()->second;
  EXPECT_EQ(ann.date, "15-12-126");
}

TEST(TScoresTable, EqualScoresListTheLastAddedFirst) {
  TScoresTable table;
  table.AddRecordLine("d\tFirst\t0\t10");
  table.AddRecordLine("d\tSecond\t0\t10");
  EXPECT_EQ(Listed(table), (std::vector<std::string>{"Second/0/10", "First/0/10"}));
  std::string text;
  table.SaveToText(text);
  // Writing goes highest first, so among equal scores the last added is written first. Loading
  // then inserts in file order, which reverses the pair again.
  EXPECT_EQ(text, "d\tSecond\t0\t10\nd\tFirst\t0\t10\n");
  TScoresTable reloaded;
  reloaded.LoadFromText(text);
  EXPECT_EQ(Listed(reloaded), (std::vector<std::string>{"First/0/10", "Second/0/10"}))
      << "equal scores swap places at every write and load";
}

TEST(TScoresTable, WritesTenBestPerPlayerAndCategory) {
  TScoresTable table;
  // Eleven records of Ann in category 1, the two lowest equal: the earlier added is dropped.
  for (int score : {5, 80, 70, 60, 50, 40, 30, 20, 10, 90}) table.AddRecordLine("d\tAnn\t1\t" + std::to_string(score));
  table.AddRecordLine("early\tAnn\t1\t5");
  // emplace inserts without going through AddRecordLine; the fields are date, name and category in
  // that order. As the last of three fives inserted, this record is written first and takes the
  // tenth place, so "early" and the loop's own 5 fall beyond the cap.
  table.records.emplace(5, TScoresTableRec{"late", "Ann", "1"});
  table.AddRecordLine("d\tAnn\t2\t1");  // another category
  table.AddRecordLine("d\tBob\t1\t1");  // another player
  // The text starts non-empty to show that SaveToText appends rather than replaces.
  std::string text = "kept\n";
  EXPECT_TRUE(table.SaveToText(text));
  TScoresTable written;
  written.LoadFromText(text);
  EXPECT_EQ(Listed(written), (std::vector<std::string>{"Ann/1/90", "Ann/1/80", "Ann/1/70", "Ann/1/60", "Ann/1/50",
                                                       "Ann/1/40", "Ann/1/30", "Ann/1/20", "Ann/1/10", "Ann/1/5",
                                                       "Ann/2/1", "Bob/1/1"}));
  EXPECT_EQ(text.compare(0, 5, "kept\n"), 0) << "the text is appended";
  EXPECT_NE(text.find("late\tAnn\t1\t5\n"), std::string::npos);
  EXPECT_EQ(text.find("early"), std::string::npos);
  // Fourteen records: twelve of Ann in category 1, plus Ann in category 2 and Bob in category 1.
  EXPECT_EQ(table.records.size(), 14u) << "records beyond the cap stay in memory";

  // Writing again counts from zero.
  std::string again;
  // An empty target string gives exactly what the first write appended after its five-character
  // prefix.
  table.SaveToText(again);
  EXPECT_EQ(again, text.substr(5));
}

TEST(TScoresTable, CapKeepsNameAndCategoryApart) {
  // "X10" in category 0 and "X" in category 100 would share one counter if the two were joined
  // without a separator; each has ten records of its own.
  TScoresTable table;
  // Ten records each for two name and category pairs, so all twenty are within the cap and must be
  // written.
  for (int i = 1; i <= 10; ++i) {
    table.AddRecordLine("d\tX10\t0\t" + std::to_string(i));
    table.AddRecordLine("d\tX\t100\t" + std::to_string(100 + i));
  }
  std::string text;
  table.SaveToText(text);
  TScoresTable written;
  written.LoadFromText(text);
  EXPECT_EQ(written.records.size(), 20u);
}

TEST(TScoresTable, ErasesOneCategoryExactly) {
  TScoresTable table;
  // "201" is added twice, next to categories that share its leading digits.
  for (const char* kind : {"201", "20", "200", "2010", "201", "1"}) table.AddRecordLine(std::string("d\tA\t") + kind + "\t3");
  // Both "201" records go, while "20", "200" and "2010" stay, so the match is on the whole
  // category and not on a prefix.
  table.EraseKind("201");
  EXPECT_EQ(Listed(table), (std::vector<std::string>{"A/1/3", "A/2010/3", "A/200/3", "A/20/3"}));
  table.EraseKind("20");
  EXPECT_EQ(Listed(table), (std::vector<std::string>{"A/1/3", "A/2010/3", "A/200/3"}));
}

TEST(TScoresTable, SurvivesTheSaveFileRoundTrip) {
  TScoresTable table;
  // The name holds a double quote, a backslash and a byte above 0x7F, which the config text must
  // carry through unchanged.
  table.AddRecordLine("d\tO\"Ne\\il \xE9\t301\t77");
  table.AddRecordLine("d\tAnn\t0\t5");
  std::string text;
  table.SaveToText(text);
  OConfig config;
  config.SetString("Game.Scores.Table", text);
  OConfig back;
  // The config text is parsed into a second OConfig, as a saved file would be read back.
  back.Parse(config.SaveToString().c_str());
  TScoresTable loaded;
  loaded.LoadFromText(back.GetString("Game.Scores.Table", ""));
  EXPECT_EQ(Listed(loaded), Listed(table));
  EXPECT_EQ(loaded.records.rbegin()->second.name, "O\"Ne\\il \xE9");
}
