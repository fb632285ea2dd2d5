// The save file, the kind settings of "main.dat" and the demo snapshot: round trips of every
// saved key, missing, damaged and hand-made files, and the board texts' reading rules.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "save/GameFixture.h"

namespace {

using fixtures::GameTest;

// The chain's cells are kept as two parallel lists, i and j, in the order given. The chain is made
// with new; the tests put it into game.chains and delete the game's chains themselves before
// replacing them.
Chain* NewChain(int colour, std::vector<std::pair<int, int>> cells) {
  auto* chain = new Chain();
  chain->colour = colour;
  for (auto& c : cells) {
    chain->cellsI.push_back(c.first);
    chain->cellsJ.push_back(c.second);
  }
  return chain;
}

// ---------------------------------------------------------------------------------------------
// Round trips

TEST_F(GameTest, NoSaveFileStartsLinesSquareWithTheFirstStartDefaults) {
  // With no save, the start falls back to kind 2 at level 0, speed 2, sound on and autosave off.
  AMyGame& game = Start();
  EXPECT_TRUE(saveFileMissing);
  EXPECT_EQ(game.gameKind, 2);
  EXPECT_EQ(game.level, 0);
  EXPECT_EQ(game.gameSpeed, 2);
  EXPECT_TRUE(game.soundOn);
  EXPECT_FALSE(game.autosave);
  EXPECT_EQ(game.score, 0);
  EXPECT_EQ(game.playerName, "");
  EXPECT_TRUE(game.scoresTable.records.empty());
  EXPECT_EQ(game.boardSize, 12);
}

TEST_F(GameTest, EveryOptionAndTheTableComeBack) {
  AMyGame& game = Start();
  game.autosave = false;
  game.soundOn = false;
  game.paused = true;
  game.level = 2;
  game.gameSpeed = 1;
  game.gameKind = 3;
  // The quote and the backslash need escaping in the quoted save value, and the byte 0xE9 checks
  // that high bytes pass unchanged.
  game.playerName = "Q\"uo\\te \xE9";  // quote, backslash and a Windows-1252 letter
  // The leading spaces of the last field are not kept: the table comes back with "25" and "7", and
  // each record ends in a newline.
  game.scoresTable.AddRecordLine("14-12-126\tAnn\t302\t   25");
  game.scoresTable.AddRecordLine("1-1-126\tQ\"uo\\te \xE9\t0\t    7");
  game.SaveOptions();

  AMyGame& back = Start();
  EXPECT_FALSE(saveFileMissing);
  EXPECT_FALSE(back.autosave);
  EXPECT_FALSE(back.soundOn);
  EXPECT_TRUE(back.paused);
  EXPECT_EQ(back.level, 2);
  EXPECT_EQ(back.gameSpeed, 1);
  EXPECT_EQ(back.gameKind, 3);
  // Kind 3 comes back with a 13-cell board, as every odd kind does.
  EXPECT_EQ(back.boardSize, 13);
  EXPECT_EQ(back.playerName, "Q\"uo\\te \xE9");
  std::string table;
  back.scoresTable.SaveToText(table);
  EXPECT_EQ(table, "14-12-126\tAnn\t302\t25\n1-1-126\tQ\"uo\\te \xE9\t0\t7\n");
  // Autosave off: a fresh game, score 0.
  EXPECT_EQ(back.score, 0);
}

struct ContinueCase {
  const char* name;
  int kind;
  bool autosave;
};

class ContinuedGame : public GameTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinuedGame, BoardScoreAllowanceAndPreviewComeBackOnlyWithAutosave) {
  const ContinueCase& c = GetParam();
  AMyGame& game = Start();
  game.gameKind = c.kind;
  game.NewGame();
  game.autosave = c.autosave;
  // A known board instead of the drawn one: balls spread so nothing merges or lines up.
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) game.cells[i][j] = 0;
  // The game's chains are raw pointers, so they are deleted before the list is cleared.
  for (Chain* chain : game.chains) delete chain;
  game.chains.clear();
  int expected[kGridSize][kGridSize] = {};
  int n = 0;
  // Every second row and every third column. On the 12-cell square board that is rows 0 to 10 and
  // columns 0, 3, 6 and 9, which makes 24 cells before off-board and portal cells are skipped.
  for (int i = 0; i < game.boardSize; i += 2)
    for (int j = 0; j < game.boardSize; j += 3) {
      if (!AMyGame::CellOnBoardOf(c.kind, i, j) || AMyGame::IsPortalCellOf(c.kind, i, j)) continue;
      // n counts only balls actually placed, so colours cycle from 1 to 6 over them.
      const int colour = 1 + (n++ % 6);
      expected[i][j] = colour;
      game.cells[i][j] = colour;
      if (c.kind >= 6) game.chains.push_back(NewChain(colour, {{i, j}}));
    }
  // Column 11 is odd, so the loop above never placed a ball there. The chain lists its cells in
  // reverse, 2, 1, 0, so a save that reorders them shows.
  if (c.kind == 6) {
    // One longer chain too, so the cell order of a chain is checked.
    for (int j = 0; j < 3; ++j) expected[11][j] = game.cells[11][j] = 4;
    game.chains.push_back(NewChain(4, {{11, 2}, {11, 1}, {11, 0}}));
  }
  const size_t chainCount = game.chains.size();
  if (c.kind >= 6) {
    // At least twelve chains are needed, so the chain indices reach two digits.
    ASSERT_GT(chainCount, 11u) << "Chain_10 sorts before Chain_2 in the file";
  }
  game.score = 125;
  game.curTries = 2;
  game.addNumber = 3;
  // (k * 7) % 6 equals k % 6, giving 0 to 5 and then 0 to 3, so a preview value of 0 must come
  // back too.
  for (int k = 0; k < 10; ++k) game.nextColours[k] = (k * 7) % 6;
  game.SaveOptions();
  // Taken after the save as colour followed by i, j pairs, to compare with what the next start
  // loads.
  std::vector<std::vector<int>> chainCells;
  for (const Chain* chain : game.chains) {
    std::vector<int> cells{chain->colour};
    for (size_t k = 0; k < chain->cellsI.size(); ++k) {
      cells.push_back(chain->cellsI[k]);
      cells.push_back(chain->cellsJ[k]);
    }
    chainCells.push_back(cells);
  }

  AMyGame& back = Start();
  ASSERT_EQ(back.gameKind, c.kind);
  // Without autosave only the options come back; the fresh game has score 0 and nothing else is
  // checked.
  if (!c.autosave) {
    EXPECT_EQ(back.score, 0);
    return;
  }
  EXPECT_EQ(back.score, 125);
  EXPECT_EQ(back.curTries, 2);
  EXPECT_EQ(back.addNumber, 3);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(back.nextColours[k], (k * 7) % 6) << k;
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) ASSERT_EQ(back.cells[i][j], expected[i][j]) << i << "," << j;
  if (c.kind >= 6) {
    ASSERT_EQ(back.chains.size(), chainCount);
    for (size_t n = 0; n < chainCount; ++n) {
      std::vector<int> cells{back.chains[n]->colour};
      for (size_t k = 0; k < back.chains[n]->cellsI.size(); ++k) {
        cells.push_back(back.chains[n]->cellsI[k]);
        cells.push_back(back.chains[n]->cellsJ[k]);
      }
      EXPECT_EQ(cells, chainCells[n]) << "chain " << n;
    }
  }
  // Every ball has its clip again.
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) EXPECT_EQ(back.ballClips[i][j] != nullptr, expected[i][j] > 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContinuedGame,
                         ::testing::Values(ContinueCase{"LinesSquare", 2, true}, ContinueCase{"LinesSquareFresh", 2, false},
                                           ContinueCase{"MarioHex", 5, true}, ContinueCase{"ChainsSquare", 6, true},
                                           ContinueCase{"ChainsHex", 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, StaleChainKeysOfALongerListLeaveTheFile) {
  AMyGame& game = Start();
  game.gameKind = 6;
  game.NewGame();
  // A key for chain 40 stands for a longer list than this game saves, so the save must drop it
  // from the settings themselves.
  game.settings.SetInt("Game.Chains.Chain_40_size", 3);
  game.SaveOptions();
  EXPECT_EQ(game.settings.values.count("Game.Chains.Chain_40_size"), 0u);
}

TEST_F(GameTest, ASaveThatCannotBeWrittenKeepsTheOldFile) {
  AMyGame& game = Start();
  game.level = 1;
  game.SaveOptions();
  std::ifstream before(SavePath(), std::ios::binary);
  // The whole old file, byte for byte, to compare with after the failed save.
  std::string old((std::istreambuf_iterator<char>(before)), {});
  ASSERT_FALSE(old.empty());
  // The write fails after its temporary file is made, before the rename.
  vortaline::SetWriteFailureForTests(EIO);
  game.level = 2;
  ::testing::internal::CaptureStderr();
  game.SaveOptions();
  ::testing::internal::GetCapturedStderr();
  // Turned off before reading back, so the next start and later saves are not affected.
  vortaline::SetWriteFailureForTests(0);
  std::ifstream after(SavePath(), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), old);
  EXPECT_EQ(Start().level, 1);
}

TEST_F(GameTest, ABallOnItsWayIsSavedInItsStartCell) {
  AMyGame& game = Start();
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) game.cells[i][j] = game.movableMarks[i][j] = 0;
  game.cells[3][3] = 2;
  game.movableMarks[3][3] = 1;
  game.BuildSquareBoardClips();
  game.autosave = true;
  // The first click picks up the ball at (3, 3). The second, six steps of 45 further in y, sends
  // it toward (3, 9), the cell checked below.
  game.LinesSquareClick(151 + 45 * 3, 60 + 45 * 3);
  game.LinesSquareClick(151 + 45 * 3, 60 + 45 * 9);
  ASSERT_TRUE(game.ballMoving);
  ASSERT_EQ(game.cells[3][3], 0) << "the ball has left its cell";
  // A few frames, so the ball is still on its way when the save is made.
  Frames(3);
  game.SaveOptions();
  AMyGame& back = Start();
  // The ball is saved back in the cell it left, not at its target.
  EXPECT_EQ(back.cells[3][3], 2);
  EXPECT_EQ(back.cells[3][9], 0);
}

// ---------------------------------------------------------------------------------------------
// Damaged and hand-made save files

// A valid save of a continued Lines game; each case below breaks one thing.
std::string ValidSave(const std::string& options, const std::string& field, const std::string& chains = "Size=0") {
  // The text has Chains, Field, Options and Scores sections, and the given options follow
  // PlayerName. The TAB and newline escapes stay as backslash sequences in the text.
  return "Game = {\n Chains = {\n " + chains + "\n }\n Field=\"" + field +
         "\"\n Options = {\n Autosave=1\n GameKind=2\n Sound=1\n Score=40\n board_size=12\n PlayerName=\"Pat\"\n" + options +
         "\n }\n Scores = {\n Table=\"1-1-126\\tPat\\t200\\t40\\n\"\n }\n}\n";
}

// A 12 by 12 board with value at (0, 0) and 2 at (5, 7). Field writes it row by row, each value
// followed by an escaped TAB, 144 values in all.
std::string LinesField(int value = 3) {
  int grid[kGridSize][kGridSize] = {};
  grid[0][0] = value;
  grid[5][7] = 2;
  return GameTest::Field(grid, 12);
}

TEST_F(GameTest, AValidHandMadeSaveContinues) {
  WriteSave(ValidSave("", LinesField()));
  AMyGame& game = Start();
  EXPECT_EQ(game.score, 40);
  EXPECT_EQ(game.cells[0][0], 3);
  EXPECT_EQ(game.cells[5][7], 2);
  EXPECT_EQ(game.playerName, "Pat");
  EXPECT_TRUE(game.movableMarks[5][7]) << "a loaded ball is selectable";
}

struct BadValue {
  const char* name;
  std::string text;
  bool boardKept;  // the saved board is continued
};

class BadSaveValues : public GameTest, public ::testing::WithParamInterface<BadValue> {};

// Whatever the bad value, every option must land in its range and every cell must hold a value
// from 0 to 6.
TEST_P(BadSaveValues, GiveDefaultsOrClampedValuesAndNeverReachTheBoard) {
  WriteSave(GetParam().text);
  AMyGame& game = Start();
  EXPECT_GE(game.gameKind, 0);
  EXPECT_LE(game.gameKind, 7);
  EXPECT_GE(game.gameSpeed, 0);
  EXPECT_LE(game.gameSpeed, 3);
  EXPECT_GE(game.level, 0);
  EXPECT_LE(game.level, 2);
  EXPECT_GE(game.addNumber, 0);
  EXPECT_LE(game.addNumber, 10);
  // Odd kinds play on 13 cells, even ones on 12.
  EXPECT_EQ(game.boardSize, (game.gameKind & 1) ? 13 : 12);
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) {
      ASSERT_GE(game.cells[i][j], 0);
      ASSERT_LE(game.cells[i][j], 6);
    }
  for (const Chain* chain : game.chains) {
    ASSERT_FALSE(chain->cellsI.empty());
    for (size_t k = 0; k < chain->cellsI.size(); ++k)
      ASSERT_TRUE(game.OnBoard(chain->cellsI[k], chain->cellsJ[k]));
  }
  for (char ch : game.playerName) EXPECT_GE(static_cast<unsigned char>(ch), 32u);
  // A rejected board starts a fresh game with score 0; a board that is kept keeps the saved 40.
  EXPECT_EQ(game.score, GetParam().boardKept ? 40 : 0);
  // The game goes on: frames run.
  Frames(20);
}

// A bad speed, kind, level, add number or preview value keeps the board, while a bad board size,
// cell or chain drops it. CellMinusThree keeps the board because a negative cell reads as 0, as
// the board text test shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSaveValues,
    ::testing::Values(
        BadValue{"BoardSize50", ValidSave("board_size=50", LinesField()), false},
        BadValue{"BoardSizeNegative", ValidSave("board_size=-4", LinesField()), false},
        BadValue{"SpeedSeven", ValidSave("GameSpeed=7", LinesField()), true},
        BadValue{"SpeedNegative", ValidSave("GameSpeed=-1", LinesField()), true},
        BadValue{"KindNine", ValidSave("GameKind=9", LinesField()), true},
        BadValue{"LevelHuge", ValidSave("Level=99999999999", LinesField()), true},
        BadValue{"AddNumberFifteen", ValidSave("add_number=15", LinesField()), true},
        BadValue{"PreviewColourTwenty", ValidSave("Preview0=20\n add_number=2", LinesField()), true},
        BadValue{"CellSeven", ValidSave("", LinesField(7)), false},
        BadValue{"Cell999", ValidSave("", LinesField(999)), false},
        BadValue{"CellMinusThreeIsEmpty", ValidSave("", LinesField(-3)), true},
        BadValue{"ChainsOnALinesBoard",
                 ValidSave("", LinesField(), "Size=1\n Chain_0_size=1\n Chain_0_color=3\n Chain_0_xy=\"0\\t0\\t\""), false},
        BadValue{"ChainCellOffTheBoard",
                 ValidSave("GameKind=6", LinesField(),
                           "Size=1\n Chain_0_size=1\n Chain_0_color=3\n Chain_0_xy=\"40\\t3\\t\""),
                 false},
        BadValue{"ChainSizeNegative",
                 ValidSave("GameKind=6", LinesField(), "Size=1\n Chain_0_size=-1\n Chain_0_color=3\n Chain_0_xy=\"\""),
                 false},
        BadValue{"ChainSizeHuge",
                 ValidSave("GameKind=6", LinesField(),
                           "Size=1\n Chain_0_size=100000\n Chain_0_color=3\n Chain_0_xy=\"0\\t0\\t\""),
                 false},
        BadValue{"ChainCountHuge", ValidSave("GameKind=6", LinesField(), "Size=2147483647"), false},
        BadValue{"ChainColourWrong",
                 ValidSave("GameKind=6", LinesField(), "Size=1\n Chain_0_size=1\n Chain_0_color=5\n Chain_0_xy=\"0\\t0\\t\""),
                 false},
        BadValue{"ChainCellsApart",
                 ValidSave("GameKind=6", LinesField(),
                           "Size=1\n Chain_0_size=2\n Chain_0_color=3\n Chain_0_xy=\"0\\t0\\t5\\t7\\t\""),
                 false},
        BadValue{"NameWithControls",
                 "Game = {\n Chains = {\n Size=0\n }\n Options = {\n PlayerName=\"A\\tB\\nC\"\n }\n}\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedFile {
  const char* name;
  std::function<void(std::string&)> damage;
};

class DamagedSaveFile : public GameTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedSaveFile, StartsTheFirstStartDefaults) {
  // Level 2 and speed 0 differ from the first-start defaults, so either one read from a damaged
  // file would show.
  WriteSave(ValidSave("Level=2\n GameSpeed=0", LinesField()));
  std::string bytes;
  {
    std::ifstream in(SavePath(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  GetParam().damage(bytes);
  {
    std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  AMyGame& game = Start();
  EXPECT_TRUE(saveFileMissing);
  EXPECT_EQ(game.gameKind, 2);
  EXPECT_EQ(game.level, 0);
  EXPECT_EQ(game.gameSpeed, 2);
  EXPECT_EQ(game.score, 0);
  EXPECT_EQ(game.playerName, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveFile,
    ::testing::Values(DamagedFile{"Empty", [](std::string& b) { b.clear(); }},
                      DamagedFile{"CutShort", [](std::string& b) { b.resize(b.size() - 5); }},
                      DamagedFile{"OneBitFlipped", [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
                      DamagedFile{"ChecksumChanged", [](std::string& b) { b.back() ^= 1; }},
                      DamagedFile{"PlainText", [](std::string& b) { b = std::string(20, 'x') + "1234"; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, ASaveCutBeforeItsChainsResetsTheOptionsButKeepsNameAndTable) {
  // The last lookup, "Game.Chains.Size", fails: options as at a first start, kind LinesSquare.
  WriteSave("Game = {\n Options = {\n Autosave=1\n GameKind=5\n Level=2\n Sound=0\n PlayerName=\"Pat\"\n }\n"
            " Scores = {\n Table=\"1-1-126\\tPat\\t502\\t40\\n\"\n }\n}\n");
  AMyGame& game = Start();
  EXPECT_EQ(game.gameKind, 2);
  EXPECT_EQ(game.level, 0);
  EXPECT_TRUE(game.soundOn);
  EXPECT_FALSE(game.autosave);
  // The name and the table are kept even though the options were reset.
  EXPECT_EQ(game.playerName, "Pat");
  EXPECT_EQ(game.scoresTable.records.size(), 1u);
}

TEST_F(GameTest, FullScreenIsAskedForOnlyByTheValueOne) {
  // fullScreenRequested is a global that outlives each game, so it is cleared first and again at
  // the end.
  fullScreenRequested = false;
  WriteSave(ValidSave("FullScreen=2", LinesField()));
  Start();
  EXPECT_FALSE(fullScreenRequested);
  WriteSave(ValidSave("FullScreen=1", LinesField()));
  Start();
  EXPECT_TRUE(fullScreenRequested);
  fullScreenRequested = false;
}

// ---------------------------------------------------------------------------------------------
// Board texts

TEST(BoardText, TokensFollowTheFileRules) {
  struct Case {
    const char* text;
    std::vector<int> expected;  // the first cells, i = 0, j = 0.. ; the grid starts with 9s
  };
  const Case cases[] = {
      {"1\t2\t3\t", {1, 2, 3, 9}},    // a short text leaves later cells
      {"1\t\t3\t", {1, 9, 3, 9}},     // two TABs in a row leave the cell between
      {"-3\tabc\t+5\t", {0, 0, 5, 9}},  // negative and non-numbers read as 0
      {"4", {4, 9, 9, 9}},
      {"", {9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    int grid[kGridSize][kGridSize];
    // Every cell starts at 9, so cells the text does not reach stay 9.
    for (auto& row : grid)
      for (int& cell : row) cell = 9;
    // Fills row 0 first from the text, up to 12 by 12 values; the last argument is null.
    AMyGame::ReadBoardText(c.text, 12, grid, nullptr);
    for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_EQ(grid[0][k], c.expected[k]) << c.text << " cell " << k;
  }
}

TEST(BoardText, ChainCellsRepeatTheLastNumberWhenShort) {
  struct Case {
    const char* xy;
    int size;
    std::vector<int> cells;  // i j i j ...
  };
  const Case cases[] = {
      {"3\t4\t", 2, {3, 4, 4, 4}},
      {"-2\t5\t", 1, {0, 5}},
      {"", 2, {0, 0, 0, 0}},
      {"1\t\t2\t", 2, {1, 1, 2, 2}},
  };
  // A short list repeats its last number: "3\t4\t" with size 2 gives (3, 4) and then (4, 4). An
  // empty token also repeats the number before it, and a negative one reads as 0.
  for (const Case& c : cases) {
    vortaline::OConfig store;
    store.SetInt("C.Size", 1);
    store.SetInt("C.Chain_0_size", c.size);
    store.SetInt("C.Chain_0_color", 2);
    store.SetString("C.Chain_0_xy", c.xy);
    std::vector<Chain> list;
    ASSERT_TRUE(AMyGame::ReadChainList(store, "C.", list));
    ASSERT_EQ(list.size(), 1u);
    std::vector<int> cells;
    for (size_t k = 0; k < list[0].cellsI.size(); ++k) {
      cells.push_back(list[0].cellsI[k]);
      cells.push_back(list[0].cellsJ[k]);
    }
    EXPECT_EQ(cells, c.cells) << c.xy;
  }
}

// ---------------------------------------------------------------------------------------------
// Kind settings from "main.dat"

TEST_F(GameTest, KindSettingsFollowKindLevelAndDefaults) {
  AMyGame& game = Start();
  // Keys are named by kind and level: LinesSquareNovice is read for kind 2 at level 0. Lists are
  // written in square brackets.
  game.mainData.Parse(
      "LinesSquareNovice.TriesMax=4\nLinesSquareExpert.TriesMax=5\nLinesSquareMaster.TriesMax=6\n"
      "LinesSquareMaster.Training=2\nLinesSquareNovice.Training=1\nLinesSquareNovice.ToAdd=40\n"
      "LinesSquareNovice.TrainingMax=12\nLinesSquareNovice.TrainingMin=20\n"
      "JumpingSquareNovice.N=[4 3]\nJumpingSquareNovice.D=[1 12 2 2 2 2 2]\nJumpingSquareNovice.Islands=1\n"
      "ChainsSquareMaster.Straight=2\n");
  struct Case {
    int kind, level, triesMax;
    bool training;
  };
  // Level 5 reads the same as level 2, Master's 6. Novice's Training=1 is on, while Master's
  // Training=2 is not.
  for (const Case& c : {Case{2, 0, 4, true}, Case{2, 1, 5, false}, Case{2, 2, 6, false}, Case{2, 5, 6, false}}) {
    game.gameKind = c.kind;
    game.level = c.level;
    game.ReadKindSettings();
    EXPECT_EQ(game.triesMax, c.triesMax) << "level " << c.level;
    EXPECT_EQ(static_cast<bool>(game.training), c.training) << "level " << c.level;
  }
  game.level = 0;
  game.ReadKindSettings();
  EXPECT_EQ(game.toAdd, 10) << "no more balls than the preview holds";
  // TrainingMax 12 and TrainingMin 20 both come out as 10.
  EXPECT_EQ(game.trainingMax, 10);
  EXPECT_EQ(game.trainingMin, 10);

  // Jumping: a short list is padded with its last value, entries above 10 balls are cut.
  game.gameKind = 0;
  game.ReadKindSettings();
  ASSERT_GE(game.triesByColours.size(), 6u);
  EXPECT_EQ(game.triesByColours[0], 4);
  EXPECT_EQ(game.triesByColours[5], 3);
  EXPECT_EQ(game.addByColours[1], 10);
  EXPECT_TRUE(game.islands);
  // Missing lists still give six entries; the islands default differs by board.
  game.level = 1;
  game.ReadKindSettings();
  EXPECT_GE(game.triesByColours.size(), 6u);
  EXPECT_GE(game.addByColours.size(), 6u);
  EXPECT_FALSE(game.islands);
  game.gameKind = 1;
  game.ReadKindSettings();
  EXPECT_TRUE(game.islands);

  game.gameKind = 6;
  game.level = 2;
  game.ReadKindSettings();
  EXPECT_FALSE(game.straight) << "only the value 1 counts as on";
  game.level = 0;
  game.ReadKindSettings();
  EXPECT_TRUE(game.straight) << "the default is on";

  // No key for the kind and level: the built-in defaults.
  game.gameKind = 5;
  game.level = 1;
  game.ReadKindSettings();
  EXPECT_EQ(game.triesMax, 0);
  EXPECT_EQ(game.toAdd, 3);
  EXPECT_FALSE(game.training);
  EXPECT_EQ(game.trainingMin, 1);
  EXPECT_EQ(game.trainingMax, 3);

  // Kind 8 reads nothing and leaves the settings.
  const int before = game.triesMax;
  game.gameKind = 8;
  game.ReadKindSettings();
  EXPECT_EQ(game.triesMax, before);
}

TEST_F(GameTest, TheGeneratedMainDatGivesJumpingFullLists) {
  AMyGame& game = Start();
  // For both Jumping kinds at every level, the generated data must give full lists with no add
  // entry above 10.
  for (int kind : {0, 1})
    for (int level : {0, 1, 2}) {
      game.gameKind = kind;
      game.level = level;
      game.ReadKindSettings();
      EXPECT_GE(game.triesByColours.size(), 6u);
      EXPECT_GE(game.addByColours.size(), 6u);
      for (int d : game.addByColours) EXPECT_LE(d, 10);
    }
}

// ---------------------------------------------------------------------------------------------
// The snapshot

TEST_F(GameTest, SnapshotStartsWithTheOptionsBoardAndChains) {
  AMyGame& game = Start();
  // SaveState writes the snapshot as integers separated by spaces.
  game.SaveState();
  std::istringstream in(game.savedState);
  std::vector<int> numbers{std::istream_iterator<int>(in), {}};
  // 7 options, 144 cells and the chain count, then the allowance, the next balls and the end state.
  ASSERT_GE(numbers.size(), 152u);
  // Index 6 is the last option and index 151 the chain count after 7 + 144 values; it is 0 for the
  // Lines board a start gives.
  EXPECT_EQ(numbers[6], 2);
  EXPECT_EQ(numbers[151], 0);
  // Every number, the last included, is followed by a space.
  EXPECT_EQ(game.savedState.back(), ' ');
}

TEST_F(GameTest, RestoreWithoutSnapshotDoesNothingAndTwiceGivesTheSameGame) {
  AMyGame& game = Start();
  // With no snapshot, RestoreState leaves the board as it is.
  game.hasSavedState = false;
  const int before = game.cells[0][0];
  game.cells[0][0] = 0;
  game.RestoreState();
  EXPECT_EQ(game.cells[0][0], 0);
  game.cells[0][0] = before;

  game.score = 33;
  game.curTries = 1;
  game.SaveState();
  const std::string snapshot = game.savedState;
  // Restoring twice from one snapshot must give the same state both times, so a restore does not
  // use it up.
  for (int round = 0; round < 2; ++round) {
    game.score = 0;
    game.curTries = 5;
    // Column 3 is filled with colour 6, so a restore that missed the cells would show.
    for (int i = 0; i < 12; ++i) game.cells[i][3] = 6;
    game.RestoreState();
    EXPECT_EQ(game.score, 33);
    EXPECT_EQ(game.curTries, 1);
    EXPECT_EQ(game.SnapshotText(), snapshot);
  }
}

}  // namespace
