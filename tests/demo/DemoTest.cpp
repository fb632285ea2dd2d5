// Demo playback: start, steps and loop, stop with the interrupted game back, damaged and
// hand-made demo files, and the eight generated demos replayed to their recorded boards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/sound/OSound.h"
#include "save/GameFixture.h"
#include "tools/demogen/DemoCheck.h"

namespace {

// Hand-made demo files go into a data folder of their own that links to every generated file.
class DemoTest : public fixtures::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fatal failure in the base SetUp leaves no game to work with, so nothing more is set up.
    if (HasFatalFailure()) return;
    // ownData receives the new folder's path; the predicate checks whether a file name starts with
    // "demo".
    ASSERT_TRUE(testsupport::LinkedFolder(
        dataDir, "vortaline-demo-data", [](const std::string& name) { return name.rfind("demo", 0) == 0; }, ownData));
    // From here on the game reads its data through ownData, so a demo written by a test takes the
    // place of the generated one without touching the shared folder.
    vortaline::SetDataDirectory(ownData);
  }
  void TearDown() override {
    GameTest::TearDown();
    // ownData stays empty when the folder was never made, and then nothing is removed.
    if (!ownData.empty()) std::system(("rm -rf '" + ownData + "'").c_str());
  }

  void WriteDemo(int kind, const std::string& text) {
    const std::string path = ownData + "/demo" + std::to_string(kind) + ".dat";
    // Enciphered with the data-file key, as the game reads its demo files.
    ASSERT_TRUE(vortaline::WriteEncipheredFile(path.c_str(), &text, vortaline::kDataFileKey,
                                               vortaline::kDataFileKeyLength));
  }

  // A Lines game with a move made: a few known balls and a score.
  AMyGame& InterruptedLinesGame() {
    AMyGame& game = Start();
    // Clearing every cell first leaves the two balls below as the only ones, so anything the demo
    // leaves behind shows up in BoardText.
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) game.cells[i][j] = 0;
    game.cells[2][3] = 4;
    game.cells[9][1] = 5;
    // The direct writes to cells bypass the ball clips, so they are rebuilt to match.
    game.BuildSquareBoardClips();
    // Score, moves and tries get values a fresh game would not have, so a restore can be told
    // apart from a restart.
    game.score = 55;
    game.movesMade = 3;
    game.curTries = 1;
    return game;
  }

  static std::string Square(int i, int j) {
    // Click point of square (i, j) for the m_x/m_y keys; for example Square(5, 8) gives m_x=376
    // and m_y=420.
    return "m_x=" + std::to_string(151 + 45 * i) + "\nm_y=" + std::to_string(60 + 45 * j) + "\n";
  }

  // Two steps on an empty square board: a ball put down at (0, 0), then (5, 5) to (5, 8) and on
  // to (7, 8).
  std::string LinesDemo(const std::string& extraStep = "") {
    // Start board: colour 1 at (5, 5), colour 6 at (11, 11), every other cell empty.
    int start[kGridSize][kGridSize] = {};
    start[5][5] = 1;
    start[11][11] = 6;
    // Step 0 adds one ball at (0, 0), selects (5, 5) and clicks (5, 8); step 1 selects (5, 8) and
    // clicks (7, 8); extraStep is spliced into step 0 just before its closing brace.
    return "Size=2\nStartPosition = {\n Field=\"" + Field(start, 12) +
           "\"\n}\nStep_0 = {\nadd_number=1\ncolor0=1\nx0=0\ny0=0\ns_x=5\ns_y=5\n" + Square(5, 8) + extraStep +
           "}\nStep_1 = {\ns_x=5\ns_y=8\n" + Square(7, 8) + "}\n";
  }

  // Frames until the demo is at step n with its balls just put down (or it stopped).
  bool RunToStep(int n, int limit = 3000) {
    for (int k = 0; k < limit; ++k) {
      // Each call advances the game by one frame with an argument of 10.
      game->OnTick(10);
      // A demo that has stopped can never reach the wanted step, so the wait ends at once with
      // false.
      if (!game->demoRunning) return false;
      // Returns at the first frame that reports step n together with demoTick 1.
      if (game->demoStep == n && game->demoTick == 1) return true;
    }
    // Running out of frames counts as failure, so a demo that never reaches the step cannot hang
    // the test.
    return false;
  }

  std::string ownData;
};

TEST_F(DemoTest, PlaysItsStepsLoopsAndGivesTheInterruptedGameBack) {
  WriteDemo(2, LinesDemo());
  AMyGame& game = InterruptedLinesGame();
  // This board text, taken before the demo, is what StopDemo must bring back.
  const std::string before = demogen::BoardText(game);

  game.StartDemo();
  ASSERT_TRUE(game.demoRunning);
  ASSERT_NE(game.hudClips[8], nullptr) << "the demo sign";
  EXPECT_EQ(game.hudClips[8]->x, 260);
  EXPECT_EQ(game.hudClips[8]->y, 550);
  EXPECT_EQ(game.cells[5][5], 1);
  // (2, 3) held a ball in the interrupted game, so finding it empty shows the demo replaced the
  // board rather than drawing over it.
  EXPECT_EQ(game.cells[2][3], 0) << "the demo's own board";

  ASSERT_TRUE(RunToStep(1));
  EXPECT_EQ(game.cells[0][0], 2) << "step 0 put its ball down";
  EXPECT_EQ(game.cells[5][5], 0);
  EXPECT_EQ(game.cells[5][8], 1) << "and moved (5, 5) to (5, 8)";
  // The ball moves of the demo must leave the interrupted game's score of 55 alone.
  EXPECT_EQ(game.score, 55) << "a demo scores nothing";

  // After the last step the start position comes back and step 0 plays again.
  ASSERT_TRUE(RunToStep(0));
  // (5, 5) is full again and (7, 8), where step 1 left its ball, is empty: the start position was
  // rebuilt before step 0 replayed.
  EXPECT_EQ(game.cells[5][5], 1);
  EXPECT_EQ(game.cells[7][8], 0);
  EXPECT_EQ(game.cells[0][0], 2) << "step 0's ball again";

  game.StopDemo();
  EXPECT_FALSE(game.demoRunning);
  EXPECT_EQ(game.hudClips[8], nullptr);
  // Stop must give back the board, score, counters and an empty selection exactly as they were.
  EXPECT_EQ(demogen::BoardText(game), before);
  EXPECT_EQ(game.score, 55);
  EXPECT_EQ(game.movesMade, 3);
  EXPECT_EQ(game.curTries, 1);
  EXPECT_EQ(game.selectedI, -1);
  // Every restored ball can be selected again, and has its clip.
  EXPECT_TRUE(game.movableMarks[2][3]);
  EXPECT_TRUE(game.movableMarks[9][1]);
  EXPECT_NE(game.ballClips[2][3], nullptr);
  // No ball clip is left where only the demo had a ball.
  EXPECT_EQ(game.ballClips[5][5], nullptr);
}

TEST_F(DemoTest, AStopBeforeTheFirstMoveStartsAFreshGame) {
  WriteDemo(2, LinesDemo());
  AMyGame& game = Start();
  // No move has been made, so StopDemo has no interrupted game to give back.
  ASSERT_EQ(game.movesMade, 0);
  game.StartDemo();
  ASSERT_TRUE(game.demoRunning);
  game.StopDemo();
  EXPECT_FALSE(game.demoRunning);
  // Both start balls present together would mean the demo's board stayed; a board missing either
  // one passes.
  EXPECT_EQ(game.cells[11][11] == 6 && game.cells[5][5] == 1, false) << "not the demo's start position";
  EXPECT_EQ(game.score, 0);
}

TEST_F(DemoTest, AContinuedSavedGameSurvivesADemoStoppedBeforeItsFirstMove) {
  WriteDemo(2, LinesDemo());
  AMyGame& saved = InterruptedLinesGame();
  // With autosave on, SaveOptions writes the board, and the next Start picks it up as a continued
  // game.
  saved.autosave = true;
  const std::string board = demogen::BoardText(saved);
  saved.SaveOptions();
  AMyGame& game = Start();
  // Confirms the saved board came back before the demo is started over it.
  ASSERT_EQ(demogen::BoardText(game), board);
  game.StartDemo();
  ASSERT_TRUE(game.demoRunning);
  game.StopDemo();
  // Stopping at once must still return the continued board, not a fresh game.
  EXPECT_EQ(demogen::BoardText(game), board);
  EXPECT_EQ(game.score, 55);
}

TEST_F(DemoTest, ASaveDuringADemoKeepsTheInterruptedGame) {
  WriteDemo(2, LinesDemo());
  AMyGame& game = InterruptedLinesGame();
  game.autosave = true;
  const std::string before = demogen::BoardText(game);
  game.StartDemo();
  ASSERT_TRUE(RunToStep(1));
  game.SaveOptions();  // as the quit dialog's OK does while the demo plays
  // A new Start reads what the save wrote; it must be the interrupted game, not the demo's board
  // at step 1.
  AMyGame& back = Start();
  EXPECT_EQ(demogen::BoardText(back), before);
  EXPECT_EQ(back.score, 55);
}

TEST_F(DemoTest, OptionsChangedDuringADemoStay) {
  WriteDemo(2, LinesDemo());
  AMyGame& game = InterruptedLinesGame();
  game.StartDemo();
  ASSERT_TRUE(game.demoRunning);
  // What the options dialog's OK does while the demo plays on.
  game.soundOn = false;
  soundBank.enabled = 0;
  game.gameSpeed = 0;
  game.autosave = true;
  // StopDemo must not roll these options back to the values held when the demo started.
  game.StopDemo();
  EXPECT_FALSE(game.soundOn);
  EXPECT_EQ(soundBank.enabled, 0);
  EXPECT_EQ(game.gameSpeed, 0);
  EXPECT_TRUE(game.autosave);
  // soundBank outlives this test, so sound is switched back on for the tests that follow.
  soundBank.enabled = 1;
}

TEST_F(DemoTest, TheButtonDoesNothingWhileADemoRunsOrABallMoves) {
  WriteDemo(2, LinesDemo());
  AMyGame& game = InterruptedLinesGame();
  const std::string before = demogen::BoardText(game);
  game.ballMoving = 1;
  // With a ball in flight the press is ignored: no demo runs and no snapshot is taken.
  game.StartDemo();
  EXPECT_FALSE(game.demoRunning);
  EXPECT_FALSE(game.hasSavedState);
  game.ballMoving = 0;

  game.StartDemo();
  ASSERT_TRUE(game.demoRunning);
  ASSERT_TRUE(RunToStep(1));
  game.StartDemo();  // a second press must not take the demo's board as the game to come back to
  game.StopDemo();
  // The board after the stop is the original, so the second press kept the first snapshot.
  EXPECT_EQ(demogen::BoardText(game), before);
}

TEST_F(DemoTest, AMissingOrUnreadableDemoLeavesTheGameUntouched) {
  AMyGame& game = InterruptedLinesGame();
  const std::string before = demogen::BoardText(game);
  const size_t clips = game.clips.size();
  // First pass with no demo file at all, second with a damaged one.
  for (bool present : {false, true}) {
    if (present) {
      WriteDemo(2, LinesDemo());
      // Opening for input as well as output keeps the file's contents instead of truncating them,
      // so only the byte at offset 3 changes.
      std::ofstream damage(ownData + "/demo2.dat", std::ios::binary | std::ios::in | std::ios::out);
      damage.seekp(3);
      damage.put('\x5A');
    }
    game.StartDemo();
    EXPECT_FALSE(game.demoRunning) << (present ? "damaged" : "missing");
    EXPECT_TRUE(saveFileMissing);
    EXPECT_FALSE(game.hasSavedState);
    EXPECT_EQ(demogen::BoardText(game), before);
    // An unchanged clip count shows the failed start left no clip behind.
    EXPECT_EQ(game.clips.size(), clips);
  }
}

// One hand-made demo of the given game kind whose step 0 holds the keys under test.
struct BadDemo {
  const char* name;
  int kind;
  std::string step0;  // the keys of step 0
  bool starts;        // the start position itself is sound
};

// Runs each BadDemo case in DemoTest's own data folder.
class DamagedDemo : public DemoTest, public ::testing::WithParamInterface<BadDemo> {};

TEST_P(DamagedDemo, StopsCleanlyWithTheInterruptedGameBack) {
  const BadDemo& bad = GetParam();
  // Start board for every case: colour 1 at (5, 5) and colour 2 at (6, 6).
  int start[kGridSize][kGridSize] = {};
  start[5][5] = 1;
  start[6][6] = 2;
  // Odd kinds pass 13 as Field's second argument, even kinds 12.
  std::string text = "Size=3\nStartPosition = {\n Field=\"" + Field(start, (bad.kind & 1) ? 13 : 12) + "\"\n";
  // Kinds 6 and up also list both start balls as one-ball chains, with colours matching the board.
  if (bad.kind >= 6) text += " Chains = {\n Size=2\n Chain_0_size=1\n Chain_0_color=1\n Chain_0_xy=\"5\\t5\\t\"\n"
                            " Chain_1_size=1\n Chain_1_color=2\n Chain_1_xy=\"6\\t6\\t\"\n }\n";
  text += "}\nStep_0 = {\n" + bad.step0 + "\n}\n";
  WriteDemo(bad.kind, text);

  AMyGame& game = Start();
  // The kind is set before NewGame so both the board and the demo file read are of that kind.
  game.gameKind = bad.kind;
  game.NewGame();
  // Two moves made turn the board into an interrupted game, which the stop must give back.
  game.movesMade = 2;
  ASSERT_TRUE(Settle());
  const std::string before = demogen::BoardText(game);
  game.StartDemo();
  if (!bad.starts) {
    EXPECT_FALSE(game.demoRunning);
    EXPECT_EQ(demogen::BoardText(game), before);
    return;
  }
  ASSERT_TRUE(game.demoRunning);
  // At most 400 frames; the loop ends as soon as the bad step stops the demo.
  for (int k = 0; k < 400 && game.demoRunning; ++k) game.OnTick(10);
  EXPECT_FALSE(game.demoRunning) << "the bad step ends the demo";
  EXPECT_EQ(game.hudClips[8], nullptr);
  EXPECT_EQ(demogen::BoardText(game), before);
  // The game keeps ticking for 50 frames after the demo has ended.
  Frames(50);
}

// The lambda at the end turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDemo,
    ::testing::Values(BadDemo{"BallOffTheBoard", 2, "add_number=1\nx0=40\ny0=3", true},
                      BadDemo{"BallColourNine", 3, "add_number=1\ncolor0=9\nx0=6\ny0=3", true},
                      BadDemo{"BallCountHuge", 2, "add_number=2000000000", true},
                      BadDemo{"JumpingWithoutTheSelectionOnTheBoard", 0, "s_x=-7\ns_y=3\nm_x=200\nm_y=200", true},
                      BadDemo{"SelectionOnAnEmptyCell", 4, "s_x=0\ns_y=0\nm_x=200\nm_y=200", true},
                      BadDemo{"ChainsSelectionNotAChainEnd", 6, "s_x=3\ns_y=3\nm_x=200\nm_y=200", true},
                      BadDemo{"ChainsStepListOffTheBoard", 7,
                              "Chains = {\n Size=1\n Chain_0_size=1\n Chain_0_color=1\n Chain_0_xy=\"40\\t40\\t\"\n}", true},
                      BadDemo{"ChainsStepListWrongColour", 6,
                              "Chains = {\n Size=1\n Chain_0_size=1\n Chain_0_color=4\n Chain_0_xy=\"5\\t5\\t\"\n}", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoTest, AnUnsoundStartPositionNeverStarts) {
  // The start position here is a one-entry Field, which the game must reject before touching the
  // board.
  WriteDemo(2, "Size=1\nStartPosition = {\n Field=\"9\\t\"\n}\n");
  AMyGame& game = InterruptedLinesGame();
  game.StartDemo();
  EXPECT_FALSE(game.demoRunning);
  // The interrupted game's ball at (2, 3) is still in place.
  EXPECT_EQ(game.cells[2][3], 4);
}

TEST_F(DemoTest, TheRestartConfirmationDuringAChainsDemoLeavesNoDemoClips) {
  // The shared data folder is used, so the generated demo for kind 6 plays.
  vortaline::SetDataDirectory(dataDir);  // the generated ChainsSquare demo
  AMyGame& game = Start();
  game.gameKind = 6;
  game.NewGame();
  // One move made, so starting the demo takes a snapshot to give back.
  game.movesMade = 1;
  ASSERT_TRUE(Settle());
  const size_t clips = game.clips.size();
  game.StartDemo();
  ASSERT_TRUE(game.demoRunning);
  // The confirmation can come while a demo chain slides.
  for (int k = 0; k < 3000 && game.travellingBalls.empty(); ++k) game.OnTick(10);
  ASSERT_FALSE(game.travellingBalls.empty());
  // The confirmation's OK: the snapshot back, the demo flag down.
  game.RestoreState();
  game.demoRunning = false;
  EXPECT_EQ(game.hudClips[8], nullptr);
  EXPECT_EQ(game.clips.size(), clips) << "no bridge or sign of the demo stays";
}

TEST_F(DemoTest, AJumpingDemoLeavesTheAllowanceAndTheNextColours) {
  vortaline::SetDataDirectory(dataDir);
  AMyGame& game = Start();
  game.gameKind = 0;
  game.NewGame();
  game.movesMade = 1;
  game.curTries = 2;
  // Allowance and colours are set to values of the test's own that StopDemo must not replace with
  // the demo's.
  game.triesCycle = 4;
  // The colours run 0, 1, 2, 3, 4, 5, 0, 1, 2, 3 for k from 0 to 9.
  for (int k = 0; k < 10; ++k) game.nextColours[k] = k % 6;
  game.StartDemo();
  ASSERT_TRUE(game.demoRunning);
  Frames(2000);
  game.StopDemo();
  EXPECT_EQ(game.curTries, 2);
  EXPECT_EQ(game.triesCycle, 4);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(game.nextColours[k], k % 6);
  // The demo must leave no game-over state or countdown in the game it hands back.
  EXPECT_EQ(game.gameOver, 0);
  EXPECT_EQ(game.endCountdown, 0);
}

// The shipped demos, made by the build: each replays to its recorded boards, twice round.
class GeneratedDemo : public fixtures::GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(GeneratedDemo, ReplaysToItsRecordedBoards) {
  const int kind = GetParam();
  // Without the build's demo files the test fails with this hint instead of replaying nothing.
  ASSERT_EQ(access((dataDir + "/demo" + std::to_string(kind) + ".dat").c_str(), R_OK), 0)
      << "the build makes the demo files (target vortaline_demos)";
  AMyGame& game = Start();
  // Two levels times two speeds gives four replays on the same game object.
  for (int level : {0, 2})
    for (int speed : {1, 3}) {
      demogen::ReplayResult result = demogen::ReplayDemo(game, kind, level, speed, 10, 2);
      ASSERT_TRUE(result.ok) << result.message;
      EXPECT_GE(result.stepsChecked, 16);
    }
}

// One run for each kind from 0 to 7.
INSTANTIATE_TEST_SUITE_P(Kinds, GeneratedDemo, ::testing::Range(0, 8));

}  // namespace
