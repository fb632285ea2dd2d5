// The game-over dialog: who earns the name entry, the record it adds, what it saves and opens,
// and that repeated openings leave no stale clips or controls behind.
#include <gtest/gtest.h>

#include <cstdio>

#include "dialogs/AGameOverWnd.h"
#include "dialogs/ATop10Wnd.h"
#include "dialogs/DialogFixtures.h"
#include "dialogs/ScoreRecord.h"
#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipEdit.h"
#include "engine/text/AClipNum.h"
#include "engine/window/OWindow.h"

namespace dialogs_test {
namespace {

using vortaline::TScoresTable;

void AddRecords(TScoresTable& table, const std::string& category, std::initializer_list<int> scores,
                const std::string& name = "Old") {
  for (int s : scores) table.AddRecordLine("1-1-100\t" + name + "\t" + category + "\t" + std::to_string(s));
}

TEST(Qualification, TenthRecordOfTheCategoryIsTheBar) {
  struct Case {
    const char* what;
    std::initializer_list<int> category;  // records of "201"
    std::initializer_list<int> others;    // records of "301"
    int score;
    bool earns;
  };
  const Case cases[] = {
      {"empty, zero", {}, {}, 0, false},
      {"empty, one", {}, {}, 1, true},
      {"nine, one", {9, 8, 7, 6, 5, 4, 3, 2, 1}, {}, 1, true},
      {"ten, equal to the tenth", {95, 90, 85, 80, 75, 70, 65, 60, 55, 50}, {}, 50, true},
      {"ten, below the tenth", {95, 90, 85, 80, 75, 70, 65, 60, 55, 50}, {}, 49, false},
      // Between the eleventh and the tenth it would rank eleventh and never be shown.
      {"eleven, below the tenth", {100, 95, 90, 85, 80, 75, 70, 65, 62, 60, 50}, {}, 55, false},
      {"eleven, equal to the tenth", {100, 95, 90, 85, 80, 75, 70, 65, 62, 60, 50}, {}, 60, true},
      {"others never count", {}, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 1, true},
      {"negative", {}, {}, -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TScoresTable table;
    AddRecords(table, "201", c.category);
    AddRecords(table, "301", c.others);
    EXPECT_EQ(vortaline::EarnsPlace(table, "201", c.score), c.earns);
  }
}

TEST(RecordText, DateNameCategoryAndScore) {
  std::tm day{};
  day.tm_mday = 14;
  day.tm_mon = 11;
  day.tm_year = 126;
  EXPECT_EQ(vortaline::RecordDate(day), "14-12-126");
  EXPECT_EQ(vortaline::CategoryText(6, 1), "601");
  EXPECT_EQ(vortaline::CategoryText(0, 0), "0");
  EXPECT_EQ(vortaline::RecordLine("14-12-126", "Ann", "601", 1234), "14-12-126\tAnn\t601\t   1234");
  EXPECT_EQ(vortaline::EntryName(""), "Anonymous");
  EXPECT_EQ(vortaline::EntryName("\t\n"), "Anonymous");
  EXPECT_EQ(vortaline::EntryName("abcdefghijklmnopqrst"), "abcdefghijklmno");
  EXPECT_EQ(vortaline::EntryName("A\tB\rC"), "ABC");

  TScoresTable table;
  table.AddRecordLine(vortaline::RecordLine("14-12-126", "Ann", "601", 1234));
  ASSERT_EQ(table.records.size(), 1u);
  EXPECT_EQ(table.records.begin()->first, 1234);
  EXPECT_EQ(table.records.begin()->second.name, "Ann");
  EXPECT_EQ(table.records.begin()->second.kindCode, "601");
}

class GameOver : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    LoadInterfaceSounds(nullptr);
    dialog = Make<AGameOverWnd>(gameOverScreen, 181, 165, 438, 268);
    top10 = Make<ATop10Wnd>(top10Screen, 172, 16, 458, 567);
    game->gameKind = 6;
    game->level = 1;
    game->score = 100;
  }
  void TearDown() override {
    soundBank.Unload(-1);
    DialogTest::TearDown();
  }
  // The records of the current category, best first.
  std::vector<const vortaline::TScoresTableRec*> Records() const {
    return vortaline::BestOfCategory(game->scoresTable, "601", 100);
  }

  AGameOverWnd* dialog = nullptr;
  ATop10Wnd* top10 = nullptr;
};

TEST_F(GameOver, NameEntryAddsTheRecordSavesAndOpensTheHighScores) {
  game->playerName = "";
  dialog->Show(&currentScreen);
  EXPECT_TRUE(newGameRequested);
  EXPECT_EQ(game->saves, 1);
  ASSERT_TRUE(dialog->nameEntryShown);
  ASSERT_NE(dialog->nameEdit, nullptr);
  EXPECT_TRUE(dialog->nameEdit->hasFocus);
  Type("abcdefghijklmnopqrst");
  EXPECT_EQ(dialog->nameEdit->text, "abcdefghijklmno");
  Key(VK_RETURN);

  const auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->name, "abcdefghijklmno");
  // "day-month-year" with the year counted from 1900, as the record keeps it.
  int day = 0, month = 0, year = 0;
  char rest = 0;
  EXPECT_EQ(std::sscanf(records[0]->date.c_str(), "%d-%d-%d%c", &day, &month, &year, &rest), 3) << records[0]->date;
  EXPECT_TRUE(day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 100 && year <= 199) << records[0]->date;
  EXPECT_EQ(game->scoresTable.records.begin()->first, 100);
  EXPECT_EQ(game->playerName, "abcdefghijklmno");
  EXPECT_EQ(game->saves, 2);
  // The high scores open over the game; the new game waits for the game's next tick.
  EXPECT_EQ(currentScreen, top10);
  EXPECT_EQ(top10->parent, game.get());
  EXPECT_EQ(game->newGames, 0);
  EXPECT_TRUE(newGameRequested);
  ASSERT_EQ(game->closed.size(), 1u);
  EXPECT_EQ(game->closed[0].second, 0);
}

TEST_F(GameOver, AnEmptyNameIsStoredAsAnonymousAndTheLastNameIsOfferedNextTime) {
  game->playerName = "";
  dialog->Show(&currentScreen);
  Click(dialog->okButton);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0]->name, "Anonymous");
  EXPECT_EQ(game->playerName, "Anonymous");
  top10->Close(0);

  game->score = 200;
  dialog->Show(&currentScreen);
  EXPECT_EQ(dialog->nameEdit->text, "Anonymous");
  Key(VK_ESCAPE);
}

TEST_F(GameOver, CancelOrEscStartANewGameWithoutARecord) {
  for (bool useKey : {true, false}) {
    dialog->Show(&currentScreen);
    ASSERT_TRUE(dialog->nameEntryShown);
    if (useKey)
      Key(VK_ESCAPE);
    else
      Click(dialog->cancelButton);
    EXPECT_EQ(currentScreen, game.get());
    game->score = 100;
  }
  EXPECT_EQ(game->newGames, 2);
  EXPECT_TRUE(game->scoresTable.records.empty());
}

TEST_F(GameOver, WithoutAPlaceEnterAndEscBothStartTheNewGame) {
  game->score = 0;
  for (int vk : {VK_RETURN, VK_ESCAPE}) {
    dialog->Show(&currentScreen);
    EXPECT_FALSE(dialog->nameEntryShown);
    EXPECT_EQ(dialog->cancelButton, nullptr);
    Key(vk);
    EXPECT_EQ(currentScreen, game.get());
  }
  EXPECT_EQ(game->newGames, 2);
  EXPECT_TRUE(game->scoresTable.records.empty());
}

// What the window shows of the dialog, read from the presented frame in dialog coordinates.
class GameOverLook : public GameOver {
 protected:
  int Blue(int x, int y) const { return host.backend.Pixel(dialog->originX + x, dialog->originY + y) & 0xFF; }
  // The score panel's rows at a column clear of the clips: the title band and the panel are
  // dark, the dialog's face between and under them light.
  void Panel(int x, int& gapAbove, int& top, int& bottom) const {
    constexpr int kFace = 0xB0;
    int y = 24;  // inside the title band
    while (y < dialog->height && Blue(x, y) <= kFace) ++y;
    const int faceFrom = y;
    while (y < dialog->height && Blue(x, y) > kFace) ++y;
    gapAbove = y - faceFrom;
    top = y;
    while (y < dialog->height && Blue(x, y) <= kFace) ++y;
    bottom = y;
  }
  // The words after each key cap of the footer: left and right end of their pale ink.
  std::vector<std::pair<int, int>> KeyActions() const {
    // Row 230 runs through the caps above their letters; the words, pale on the dark band, are
    // centred on row 236.
    constexpr int kCap = 0xA8D6E9, kCapRow = 230, kRow = 236;
    auto near = [this](int x, int y, int colour, int slack) {
      const uint32_t p = host.backend.Pixel(dialog->originX + x, dialog->originY + y);
      for (int shift : {0, 8, 16})
        if (std::abs(int((p >> shift) & 255) - ((colour >> shift) & 255)) > slack) return false;
      return true;
    };
    std::vector<std::pair<int, int>> caps;
    int run = 0;
    for (int x = 0; x <= dialog->width; ++x) {
      if (x < dialog->width && near(x, kCapRow, kCap, 60)) {
        ++run;
        continue;
      }
      if (run >= 25) caps.emplace_back(x - run, x);
      run = 0;
    }
    // A word runs from its cap to the next one, clear of the caps' rounded ends.
    std::vector<std::pair<int, int>> actions;
    for (size_t k = 0; k < caps.size(); ++k) {
      const int end = k + 1 < caps.size() ? caps[k + 1].first - 4 : std::min(dialog->width, caps[k].second + 60);
      int left = -1, right = -1;
      for (int x = caps[k].second + 4; x < end; ++x)
        for (int y = kRow - 7; y <= kRow + 7; ++y)
          if (((host.backend.Pixel(dialog->originX + x, dialog->originY + y) >> 8) & 255) > 0x90) {
            if (left < 0) left = x;
            right = x;
          }
      actions.emplace_back(left, right);
    }
    return actions;
  }
};

TEST_F(GameOverLook, WithoutAnEntryThePanelFillsTheRoomAndEscSaysOk) {
  // Each opening shows the look of its own state, whatever the one before showed.
  for (bool entry : {false, true, false}) {
    SCOPED_TRACE(entry ? "with the entry" : "without");
    game->score = entry ? 100 : 0;
    dialog->Show(&currentScreen);
    ASSERT_EQ(dialog->nameEntryShown != 0, entry);
    currentScreen->RedrawAll();
    int gapAbove = 0, top = 0, bottom = 0;
    Panel(60, gapAbove, top, bottom);
    EXPECT_GE(gapAbove, 6) << "the score panel keeps off the title band";
    // The caption's and the digits' pictures stand in the panel.
    EXPECT_GE(dialog->scoreCaption->y, top);
    EXPECT_LE(dialog->scoreDisplay->y + dialog->scoreDisplay->totalHeight, bottom);
    if (entry) {
      EXPECT_EQ(dialog->ok->x, 10);
      EXPECT_EQ(dialog->ok->y, 175);
    } else {
      // The lone OK keeps its place; the panel reaches down near it.
      EXPECT_EQ(dialog->ok->x, (438 - dialog->ok->width) / 2);
      EXPECT_EQ(dialog->ok->y, 165);
      EXPECT_LE(dialog->ok->y - bottom, 16) << "empty room between the panel and the OK";
    }
    // Enter and Esc, each followed by what it does: the same word where both do OK's work.
    const auto actions = KeyActions();
    ASSERT_EQ(actions.size(), 2u);
    const int enterWidth = actions[0].second - actions[0].first, escWidth = actions[1].second - actions[1].first;
    ASSERT_GT(enterWidth, 5);
    if (entry)
      EXPECT_GT(escWidth, enterWidth + 10) << "Esc says Cancel";
    else
      EXPECT_NEAR(escWidth, enterWidth, 2) << "Esc says OK";
    Key(VK_ESCAPE);
  }
}

TEST_F(GameOver, RepeatedOpeningsKeepOneEntryAndNoneAfterAnEntrylessOne) {
  auto count = [this](auto pred) {
    int n = 0;
    for (OClip* clip : dialog->clips) n += pred(clip);
    return n;
  };
  auto edits = [](OClip* c) { return dynamic_cast<OClipEdit*>(c) != nullptr; };
  auto buttons = [](OClip* c) { return dynamic_cast<OClipButton*>(c) != nullptr && !dynamic_cast<OClipEdit*>(c); };
  for (int round = 0; round < 3; ++round) {
    dialog->Show(&currentScreen);
    EXPECT_EQ(count(edits), 1);
    EXPECT_EQ(count(buttons), 2);
    EXPECT_TRUE(Listed(dialog, dialog->nameCaption));
    EXPECT_TRUE(ControlsAreListed(dialog));
    dialog->Close(0);
  }
  game->score = 0;
  dialog->Show(&currentScreen);
  EXPECT_EQ(count(edits), 0);
  EXPECT_EQ(count(buttons), 1);
  EXPECT_EQ(dialog->nameEdit, nullptr);
  EXPECT_EQ(dialog->nameCaption, nullptr);
  EXPECT_EQ(dialog->cancelButton, nullptr);
  EXPECT_EQ(dialog->controls.size(), 1u);
  EXPECT_TRUE(ControlsAreListed(dialog));
  // A pointer move over where the edit stood reaches no freed control.
  currentScreen->OnMouseMove(dialog->originX + 200, dialog->originY + 140);
  Key(VK_RETURN);
}

TEST_F(GameOver, PlaysTheWonSoundOnlyWhenJumpingWasWon) {
  for (int state : {2, 1}) {
    audio.plays.clear();
    game->gameOverState = state;
    dialog->Show(&currentScreen);
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].id, state == 2 ? 1 : 2);
    EXPECT_TRUE(audio.plays[0].interrupt);
    Key(VK_ESCAPE);
    game->score = 100;
  }
}

TEST_F(GameOver, ASavedNameWithControlCharactersCannotSplitTheRecord) {
  game->playerName = "Al\tice\n";
  dialog->Show(&currentScreen);
  EXPECT_EQ(dialog->nameEdit->text, "Alice");
  Key(VK_RETURN);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0]->name, "Alice");
  EXPECT_EQ(Records()[0]->kindCode, "601");
}

TEST_F(GameOver, ThePlayerKeepsAtMostTenRecordsOfACategoryInTheSave) {
  game->playerName = "Zed";
  for (int i = 1; i <= 11; ++i) {
    game->score = 10 * i;
    dialog->Show(&currentScreen);
    ASSERT_TRUE(dialog->nameEntryShown) << i;
    Key(VK_RETURN);
    ASSERT_EQ(currentScreen, top10);
    Key(VK_RETURN);
    ASSERT_EQ(currentScreen, game.get());
  }
  EXPECT_EQ(Records().size(), 11u);
  std::string saved;
  game->scoresTable.SaveToText(saved);
  int lines = 0;
  for (size_t at = saved.find("\tZed\t601\t"); at != std::string::npos; at = saved.find("\tZed\t601\t", at + 1))
    ++lines;
  EXPECT_EQ(lines, 10);
  // The lowest one is the one left out.
  EXPECT_EQ(saved.find("\tZed\t601\t10\n"), std::string::npos);
}

}  // namespace
}  // namespace dialogs_test
