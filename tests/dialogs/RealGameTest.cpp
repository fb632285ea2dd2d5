// The dialogs over the real game screen: a name entry that survives the save file, the new game
// that follows the high scores, and a new game confirmed while a Chains demo runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/AGameOverWnd.h"
#include "dialogs/ARestartWnd.h"
#include "dialogs/ATop10Wnd.h"
#include "dialogs/ScoreRecord.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Random.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/window/OWindow.h"
#include "game/AMyGame.h"
#include "screen/ScreenFixtures.h"
#include "support/TestData.h"

namespace {

class RealGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseGeneratedData());
    ASSERT_TRUE(testsupport::UseNewSaveFolder("vortaline-dialogs", saveDir));
    platform::SetCurrentAudio(&audio);
    Reset();
    game = StartGame();
  }
  void TearDown() override {
    // As at the program's end: the game screen goes before the dialogs.
    game.reset();
    gameOver.reset();
    top10.reset();
    restart.reset();
    Reset();
    platform::SetCurrentAudio(nullptr);
    std::system(("rm -rf '" + saveDir + "'").c_str());
    vortaline::SetSaveDirectory("");
  }
  static void Reset() {
    currentScreen = nullptr;
    gameScreen = gameOverScreen = top10Screen = restartScreen = optionsScreen = nullptr;
    newGameRequested = introFinished = false;
  }
  std::unique_ptr<AMyGame> StartGame() {
    auto made = std::make_unique<AMyGame>(&host.window, 0, 0, 800, 600);
    gameScreen = made.get();
    made->FirstStart();
    currentScreen = nullptr;
    made->Show(&currentScreen);
    return made;
  }
  template <typename Dialog>
  std::unique_ptr<Dialog> Make(OEngine*& shared, int x, int y, int w, int h) {
    auto dialog = std::make_unique<Dialog>(&host.window, x, y, w, h);
    dialog->Init();
    dialog->backgroundColour = 0x607DFF;
    shared = dialog.get();
    return dialog;
  }

  fixtures::HeadlessWindow host;
  platform::HeadlessAudio audio;
  std::string saveDir;
  std::unique_ptr<AMyGame> game;
  std::unique_ptr<AGameOverWnd> gameOver;
  std::unique_ptr<ATop10Wnd> top10;
  std::unique_ptr<ARestartWnd> restart;
};

TEST_F(RealGame, ANameEntrySurvivesTheSaveFileAndTheNewGameFollowsTheHighScores) {
  gameOver = Make<AGameOverWnd>(gameOverScreen, 181, 165, 438, 268);
  top10 = Make<ATop10Wnd>(top10Screen, 172, 16, 458, 567);
  game->gameKind = 2;
  game->level = 1;
  game->score = 345;
  game->playerName = "";
  gameOver->Show(&currentScreen);
  ASSERT_TRUE(gameOver->nameEntryShown);
  for (char c : std::string("Kim")) currentScreen->OnChar(c, 0);
  currentScreen->OnKeyDown(VK_RETURN, 0);
  ASSERT_EQ(currentScreen, top10.get());
  currentScreen->OnKeyDown(VK_RETURN, 0);
  ASSERT_EQ(currentScreen, game.get());
  EXPECT_TRUE(newGameRequested);
  game->OnTick(10);
  EXPECT_FALSE(newGameRequested);
  EXPECT_EQ(game->score, 0);

  // A fresh start reads the record back from the save file.
  game.reset();
  gameScreen = nullptr;
  game = StartGame();
  const auto best = vortaline::BestOfCategory(game->scoresTable, "201", 10);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0]->name, "Kim");
  EXPECT_EQ(game->scoresTable.records.rbegin()->first, 345);
  EXPECT_EQ(game->playerName, "Kim");
}

// A game with no move yet, interrupted by a demo, then a new game chosen: the new game is the
// only one started, so its balls are the first draws after the choice.
TEST_F(RealGame, ANewGameChosenDuringADemoIsOneNewGame) {
  restart = Make<ARestartWnd>(restartScreen, 211, 181, 378, 237);
  struct Case {
    const char* how;
    int kind;
  } cases[] = {{"confirmed with the new-game button", 2}, {"a kind box with no score", 4}};
  for (const Case& c : cases) {
    game->gameKind = 2;
    game->score = 0;
    game->NewGame();
    ASSERT_EQ(game->movesMade, 0);
    game->StartDemo();
    ASSERT_TRUE(game->demoRunning) << "the generated data holds no Lines demo";
    for (int k = 0; k < 200; ++k) game->OnTick(10);
    vortaline::SRand(99);
    if (c.kind == 2) {
      game->wantedKind = 2;
      restart->Show(&currentScreen);
      currentScreen->OnKeyDown(VK_RETURN, 0);
    } else {
      const OClip* box = game->hudClips[buttonOfGameKind[c.kind]];
      const int x = int(box->x) + box->width / 2, y = int(box->y) + box->height / 2;
      game->OnMouseDown(x, y);
      game->OnMouseUp(x, y);
    }
    ASSERT_EQ(currentScreen, game.get()) << c.how;
    ASSERT_FALSE(game->demoRunning) << c.how;
    ASSERT_EQ(game->gameKind, c.kind) << c.how;
    auto balls = [&] {
      std::vector<int> out(&game->cells[0][0], &game->cells[0][0] + kGridSize * kGridSize);
      out.insert(out.end(), std::begin(game->nextColours), std::end(game->nextColours));
      return out;
    };
    const std::vector<int> chosen = balls();
    // The same game again from the same draws.
    vortaline::SRand(99);
    game->NewGame();
    EXPECT_EQ(chosen, balls()) << c.how << ": these are the balls of a second new game";
  }
}

TEST_F(RealGame, ANewGameConfirmedDuringAChainsDemoLeavesNoDemoClipsBehind) {
  restart = Make<ARestartWnd>(restartScreen, 211, 181, 378, 237);
  game->gameKind = 6;
  game->score = 0;
  game->NewGame();
  game->StartDemo();
  ASSERT_TRUE(game->demoRunning) << "the generated data holds no Chains demo";
  // Into the demo until it has chains on the board and a ball on its way.
  for (int k = 0; k < 3000 && (game->chains.empty() || game->travellingBalls.empty()); ++k) game->OnTick(10);
  ASSERT_FALSE(game->chains.empty());
  ASSERT_FALSE(game->travellingBalls.empty());
  ASSERT_NE(game->hudClips[8], nullptr);
  std::set<OClip*> demoBridges;
  for (const Chain* chain : game->chains)
    for (OClip* link : chain->linkClips) demoBridges.insert(link);

  // The new-game button does not stop a demo; its confirmation must.
  game->wantedKind = 6;
  restart->Show(&currentScreen);
  currentScreen->OnKeyDown(VK_RETURN, 0);
  ASSERT_EQ(currentScreen, game.get());
  EXPECT_FALSE(game->demoRunning);
  EXPECT_EQ(game->hudClips[8], nullptr);
  EXPECT_TRUE(game->travellingBalls.empty());
  EXPECT_TRUE(game->travellingShadows.empty());
  EXPECT_FALSE(game->ballMoving);
  // A clip of the demo's bridges still on screen must be one the new game owns again.
  std::set<OClip*> owned;
  for (const Chain* chain : game->chains)
    for (OClip* link : chain->linkClips) owned.insert(link);
  for (auto& row : game->ballClips)
    for (OClip* ball : row) owned.insert(ball);
  for (auto& row : game->shadowClips)
    for (OClip* shadow : row) owned.insert(shadow);
  for (OClip* clip : game->clips) {
    if (demoBridges.count(clip)) {
      EXPECT_TRUE(owned.count(clip)) << "an orphaned bridge of the demo";
    }
  }
}

}  // namespace
