// The high-score dialog: the ten best of the category, the clear flow, and the results address
// it opens (exact text, once, nothing for an empty category).
#include <gtest/gtest.h>

#include "dialogs/AClearTop10Wnd.h"
#include "dialogs/ATop10Wnd.h"
#include "dialogs/DialogFixtures.h"
#include "dialogs/ResultPublishing.h"
#include "dialogs/ScoreRecord.h"
#include "engine/clip/OClipButton.h"
#include "engine/text/OText.h"
#include "engine/window/OWindow.h"

namespace dialogs_test {
namespace {

using vortaline::TScoresTable;

// Category codes are game kind times 100 plus level, so kind 6 level 1 files under "601"; the
// first field is the same for every record here.
void Add(TScoresTable& table, const std::string& name, const std::string& category, int score) {
  table.AddRecordLine("1-1-126\t" + name + "\t" + category + "\t" + std::to_string(score));
}

// Scores 10 to 140 plus a tie at 100: only the ten highest come back, the later "late" ranks above
// p10, and "102" and "1010" are ignored even though "1010" starts with "101".
TEST(BestOfCategory, TenBestFirstNewestAmongEqualsOthersNever) {
  TScoresTable table;
  for (int i = 1; i <= 14; ++i) Add(table, "p" + std::to_string(i), "101", i * 10);
  Add(table, "late", "101", 100);  // ties with p10, added after it
  Add(table, "other", "102", 5000);
  Add(table, "other", "1010", 6000);
  std::vector<int> scores;
  const auto best = vortaline::BestOfCategory(table, "101", vortaline::kShownRecords, &scores);
  ASSERT_EQ(best.size(), 10u);
  const std::vector<int> expected = {140, 130, 120, 110, 100, 100, 90, 80, 70, 60};
  EXPECT_EQ(scores, expected);
  EXPECT_EQ(best[0]->name, "p14");
  EXPECT_EQ(best[4]->name, "late");
  EXPECT_EQ(best[5]->name, "p10");
  for (const auto* record : best) EXPECT_EQ(record->kindCode, "101");
}

class Top10 : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialog = Make<ATop10Wnd>(top10Screen, 172, 16, 458, 567);
    clear = Make<AClearTop10Wnd>(clearTop10Screen, 171, 171, 458, 257);
    // Kind 6 at level 1 gives the dialog category "601", the code the tests below file their
    // records under.
    game->gameKind = 6;
    game->level = 1;
  }
  size_t CategorySize(const std::string& category) const {
    // A limit of 1000 counts every record of the category, not just the ten shown.
    return vortaline::BestOfCategory(game->scoresTable, category, 1000).size();
  }

  ATop10Wnd* dialog = nullptr;
  AClearTop10Wnd* clear = nullptr;
};

// The rightmost column of a text clip's first frame that holds ink, or -1.
int RightmostInk(const OText& text) {
  // A text with no frame has nothing drawn, so the answer is -1.
  const OBitmap* page = text.frames.empty() ? nullptr : text.frames[0];
  if (!page) return -1;
  int right = -1;
  for (int y = 0; y < page->Height(); ++y)
    for (int x = right + 1; x < page->Width(); ++x) {
      // Rows are stored bottom-up, so screen row y lives at storage row Height - 1 - y; the three
      // bytes, blue first, are packed into a 0xRRGGBB value to compare with the background colour.
      const unsigned char* p = page->Pixels() + size_t(page->Height() - 1 - y) * page->Stride() + size_t(x) * 3;
      if (((p[2] << 16) | (p[1] << 8) | p[0]) != text.font.backColour) right = x;
    }
  return right;
}

TEST_F(Top10, EveryNameTheEntryAcceptsShowsWhole) {
  // Fifteen letters is what the name box takes; the widest letters must still end inside the
  // row, with the room the text clip keeps at its right.
  const std::string names[] = {"WWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMM", "W W W W W W W W", "Ann"};
  int score = 900;
  // score is lowered before each use, giving 800, 700, 600 and 500, so the rows keep the order of
  // names.
  for (const std::string& name : names) Add(game->scoresTable, name, "601", score -= 100);
  dialog->Show(&currentScreen);
  for (int k = 0; k < 4; ++k) {
    const OText& row = *dialog->rowTexts[k];
    SCOPED_TRACE(names[k]);
    const int right = RightmostInk(row);
    EXPECT_GT(right, 0);
    // The text clip keeps 10 px free at its right, so the ink must stop short of that margin.
    EXPECT_LT(right, row.width - 10 - 1) << "the name is cut at the row's edge";
    // A long name is drawn in a smaller font, but never below 8 points.
    EXPECT_GE(row.font.pointSize, 8);
  }
  EXPECT_EQ(dialog->rowTexts[3]->font.pointSize, 12) << "a name that fits keeps the row's size";
  Key(VK_RETURN);
}

// The lowest row of a text clip's first frame that holds ink, in its screen's coordinates, or -1.
int LowestInk(const OText& text) {
  const OBitmap* page = text.frames.empty() ? nullptr : text.frames[0];
  if (!page) return -1;
  // Same pixel layout as RightmostInk; scanning from the bottom row up, the first ink found is the
  // lowest.
  for (int y = page->Height() - 1; y >= 0; --y)
    for (int x = 0; x < page->Width(); ++x) {
      const unsigned char* p = page->Pixels() + size_t(page->Height() - 1 - y) * page->Stride() + size_t(x) * 3;
      // y counts from the top of the frame, so adding the clip's y gives the screen row.
      if (((p[2] << 16) | (p[1] << 8) | p[0]) != text.font.backColour) return int(text.y) + y;
    }
  return -1;
}

TEST_F(Top10, NamesAndScoresStandOnOneBaseline) {
  // Letters and digits that end flat on the baseline; the long name is drawn smaller.
  const std::string names[] = {"HIKN", "WWWWWWWWWWWWWWW", "Ann"};
  int score = 1247;
  // Scores 1147, 1047 and 947 mix four- and three-digit numbers in the score column.
  for (const std::string& name : names) Add(game->scoresTable, name, "601", score -= 100);
  dialog->Show(&currentScreen);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    // rowTexts holds the ten name texts first and then the score texts, so entry 10 + k is row k's
    // score.
    const int name = LowestInk(*dialog->rowTexts[k]), digits = LowestInk(*dialog->rowTexts[10 + k]);
    ASSERT_GT(name, 0);
    EXPECT_EQ(name, digits);
  }
  Key(VK_RETURN);
}

TEST_F(Top10, AnEmptyCategoryHidesClearAndPublish) {
  // A record for level 2 does not count for level 1, so the dialog's category stays empty.
  Add(game->scoresTable, "Ann", "602", 500);  // another level
  dialog->Show(&currentScreen);
  EXPECT_FALSE(dialog->clearButton->visible);
  EXPECT_FALSE(dialog->publishButton->visible);
  // Alone, the OK button centres as 458 / 2 - width / 2, which for an odd width such as 101 lands
  // one pixel right of the (458 - width) / 2 used when all three buttons show.
  EXPECT_EQ(int(dialog->ok->x), 458 / 2 - dialog->ok->width / 2);
  // A hidden button does not answer.
  Click(dialog->publishButton);
  EXPECT_EQ(currentScreen, dialog);
  EXPECT_TRUE(host.backend.openedUrls.empty());
  Key(VK_RETURN);

  Add(game->scoresTable, "Ann", "601", 10);
  dialog->Show(&currentScreen);
  EXPECT_TRUE(dialog->clearButton->visible);
  EXPECT_TRUE(dialog->publishButton->visible);
  EXPECT_EQ(int(dialog->ok->x), (458 - dialog->ok->width) / 2);
  // Every row text is listed in the dialog once the category has a record.
  for (OText* text : dialog->rowTexts) EXPECT_TRUE(Listed(dialog, text));
  Key(VK_RETURN);
}

TEST_F(Top10, ResultsReachTheOpener) {
  struct Case {
    int how;  // 0 Enter, 1 Esc, 2 OK click
    int result;
  };
  // Enter and the OK button close with 0, Escape with 1.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}}) {
    // The log is cleared each round so that exactly one close is counted for each way.
    game->closed.clear();
    dialog->Show(&currentScreen);
    if (c.how == 0) Key(VK_RETURN);
    if (c.how == 1) Key(VK_ESCAPE);
    if (c.how == 2) Click(dialog->okButton);
    ASSERT_EQ(game->closed.size(), 1u);
    EXPECT_EQ(game->closed[0].first, dialog);
    EXPECT_EQ(game->closed[0].second, c.result);
  }
}

TEST_F(Top10, ClearingAsksFirstAndErasesOnlyTheCurrentCategory) {
  Add(game->scoresTable, "Ann", "601", 300);
  Add(game->scoresTable, "Bob", "601", 200);
  Add(game->scoresTable, "Cy", "602", 100);
  Add(game->scoresTable, "Di", "701", 100);
  dialog->Show(&currentScreen);
  // Backing out of the confirmation by Escape or by its cancel button must leave the records and
  // the save count untouched.
  for (bool useKey : {true, false}) {
    Click(dialog->clearButton);
    ASSERT_EQ(currentScreen, clear);
    EXPECT_EQ(clear->parent, dialog);
    if (useKey)
      Key(VK_ESCAPE);
    else
      Click(clear->cancelButton);
    EXPECT_EQ(currentScreen, dialog);
    EXPECT_EQ(CategorySize("601"), 2u);
    EXPECT_EQ(game->saves, 0);
  }
  Click(dialog->clearButton);
  // Confirming erases only category 601, saves once and, with the category now empty, hides both
  // buttons again.
  Click(clear->okButton);
  EXPECT_EQ(currentScreen, dialog);
  EXPECT_EQ(CategorySize("601"), 0u);
  EXPECT_EQ(CategorySize("602"), 1u);
  EXPECT_EQ(CategorySize("701"), 1u);
  EXPECT_EQ(game->saves, 1);
  EXPECT_FALSE(dialog->clearButton->visible);
  EXPECT_FALSE(dialog->publishButton->visible);
  Key(VK_RETURN);
}

TEST_F(Top10, PublishOpensTheCategorysBestOnceAndCloses) {
  Add(game->scoresTable, "Bob", "601", 1234);
  Add(game->scoresTable, "Ann", "601", 99);
  Add(game->scoresTable, "Zoe", "701", 99999);
  game->score = 5;  // the current game plays no part
  game->playerName = "Ann";
  dialog->Show(&currentScreen);
  Click(dialog->publishButton);

  std::string digits;
  // Only the category's best record is sent: score 1234, game number 8 for kind 6 level 1, the
  // name and the fixed fragment; Ann's 99 and Zoe's other category are left out.
  vortaline::ScrambleResults("1234\t8\tBob\tvrt\texe", digits);
  ASSERT_EQ(host.backend.openedUrls.size(), 1u);
  EXPECT_EQ(host.backend.openedUrls[0], std::string(vortaline::kScoreServerHost) + "/cgi-bin/gameres.pl?g=vrt&e=" + digits);
  // The message has 18 characters, giving 3 * (18 + 2) = 60 digits.
  EXPECT_EQ(digits.size(), 3u * (18 + 2));
  // Publishing also closes the dialog with result 0 and returns to the game screen.
  EXPECT_EQ(currentScreen, game.get());
  ASSERT_EQ(game->closed.size(), 1u);
  EXPECT_EQ(game->closed[0].second, 0);
  std::string back;
  ASSERT_TRUE(vortaline::DescrambleResults(digits, back));
  EXPECT_EQ(back, "1234\t8\tBob\tvrt\texe");
}

TEST_F(Top10, PublishingAnEmptyCategoryOpensNothingAndCloses) {
  Add(game->scoresTable, "Zoe", "701", 99999);
  dialog->Show(&currentScreen);
  // Calling Publish directly gets past the hidden button; with nothing to send it still closes.
  dialog->Publish();
  EXPECT_TRUE(host.backend.openedUrls.empty());
  EXPECT_EQ(currentScreen, game.get());
  ASSERT_EQ(game->closed.size(), 1u);
  EXPECT_EQ(game->closed[0].second, 0);
}

TEST_F(Top10, AnOutOfRangeKindOrLevelStillGetsATitle) {
  game->gameKind = 12;
  game->level = -4;
  // The category code still follows kind * 100 + level, here 1196.
  Add(game->scoresTable, "Ann", std::to_string(12 * 100 - 4), 10);
  dialog->Show(&currentScreen);
  EXPECT_TRUE(dialog->publishButton->visible);
  Click(dialog->publishButton);
  ASSERT_EQ(host.backend.openedUrls.size(), 1u);
}

}  // namespace
}  // namespace dialogs_test
