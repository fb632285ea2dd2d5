// A laid-out game screen over the headless backend with the generated data and a throw-away save
// folder, stand-in dialogs that record being shown, and helpers to click cells and step frames.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/DataFiles.h"
#include "engine/core/Random.h"
#include "engine/screen/OEngine.h"
#include "game/AMyGame.h"
#include "screen/ScreenFixtures.h"
#include "support/GameSteps.h"
#include "support/TestData.h"

namespace gametest {

// A dialog that only remembers how it was closed to; results go back through Close.
class StandInDialog : public OEngine {
 public:
  explicit StandInDialog(OWindow* window) : OEngine(window, 200, 150, 400, 300) {}
};

class GameScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseGeneratedData());
    ASSERT_TRUE(testsupport::UseNewSaveFolder("vortaline-gamecore", saveDir));
    host = std::make_unique<fixtures::HeadlessWindow>();
    newGameRequested = false;
    introFinished = false;
    fullScreenRequested = false;
  }
  void TearDown() override {
    currentScreen = nullptr;
    gameScreen = gameOverScreen = optionsScreen = restartScreen = exitScreen = top10Screen = helpScreen = nullptr;
    game.reset();
    restart.reset();
    gameOver.reset();
    exitDialog.reset();
    options.reset();
    host.reset();
    if (!saveDir.empty()) std::system(("rm -rf '" + saveDir + "'").c_str());
    vortaline::SetSaveDirectory("");
  }

  // The game screen as the program lays it out, current, with the generator seeded.
  AMyGame& Start(int kind = 2, uint32_t seed = 11) {
    game = std::make_unique<AMyGame>(&host->window, 0, 0, 800, 600);
    gameScreen = game.get();
    game->FirstStart();
    currentScreen = nullptr;
    game->Show(&currentScreen);
    vortaline::SRand(seed);
    game->gameKind = kind;
    game->score = 0;
    game->NewGame();
    return *game;
  }
  void WithDialogs() {
    restart = std::make_unique<StandInDialog>(&host->window);
    gameOver = std::make_unique<StandInDialog>(&host->window);
    exitDialog = std::make_unique<StandInDialog>(&host->window);
    options = std::make_unique<StandInDialog>(&host->window);
    restartScreen = restart.get();
    gameOverScreen = gameOver.get();
    exitScreen = exitDialog.get();
    optionsScreen = options.get();
  }

  void Frames(int count) { testsupport::Frames(*game, count); }
  bool Settle(int limit = 3000) { return testsupport::Settle(*game, limit); }
  // A point inside the hit area of a cell of the current board.
  int CellPointX(int i, int j) const {
    if ((game->gameKind & 1) == 0) return 129 + 45 * i + 20;
    return 98 + 23 * game->hexRowOffset[i] + 46 * (j - game->hexRowStart[i]) + 20;
  }
  int CellPointY(int i, int j) const {
    if ((game->gameKind & 1) == 0) return 38 + 45 * j + 20;
    return 56 + 38 * i + 15;
  }
  // A player's click: press and release at the same point.
  void Click(int x, int y) {
    game->OnMouseDown(x, y);
    game->OnMouseUp(x, y);
  }
  void ClickCell(int i, int j) { Click(CellPointX(i, j), CellPointY(i, j)); }
  // Empties the board and its clips, keeping the kind.
  void ClearBoard() {
    for (auto& row : game->cells)
      for (int& c : row) c = 0;
    if ((game->gameKind & 1) == 0)
      game->BuildSquareBoardClips();
    else
      game->BuildHexBoardClips();
  }

  std::unique_ptr<fixtures::HeadlessWindow> host;
  std::unique_ptr<AMyGame> game;
  std::unique_ptr<StandInDialog> restart, gameOver, exitDialog, options;
  std::string saveDir;
};

}  // namespace gametest
