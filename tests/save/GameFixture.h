// A game screen over the headless backend with the generated data, its save file in a fresh
// temporary folder, and helpers to write hand-made save and demo files.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/DataFiles.h"
#include "engine/core/Random.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "game/AMyGame.h"
#include "screen/ScreenFixtures.h"
#include "support/GameSteps.h"
#include "support/TestData.h"

namespace fixtures {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseGeneratedData(&dataDir));
    ASSERT_TRUE(testsupport::UseNewSaveFolder("vortaline-game", saveDir));
    host = std::make_unique<HeadlessWindow>();
  }
  void TearDown() override {
    game.reset();
    gameScreen = nullptr;
    host.reset();
    if (!saveDir.empty()) std::system(("rm -rf '" + saveDir + "'").c_str());
    vortaline::SetSaveDirectory("");
    if (!dataDir.empty()) vortaline::SetDataDirectory(dataDir);
  }

  // A new game screen, laid out: it reads the save file as the program's start does.
  AMyGame& Start(uint32_t seed = 7) {
    game.reset();
    game = std::make_unique<AMyGame>(&host->window, 0, 0, 800, 600);
    gameScreen = game.get();
    game->Init();
    vortaline::SRand(seed);
    return *game;
  }
  // Starts over from the save file the running game leaves.
  AMyGame& Restart() {
    game->SaveOptions();
    return Start();
  }

  void Frames(int count) { testsupport::Frames(*game, count); }
  bool Settle(int limit = 3000) { return testsupport::Settle(*game, limit); }

  std::string SavePath() const { return saveDir + "/Vortal.dat"; }
  void WriteSave(const std::string& text) {
    ASSERT_TRUE(vortaline::WriteEncipheredFile(SavePath().c_str(), &text, vortaline::kDataFileKey,
                                               vortaline::kDataFileKeyLength));
  }


 public:
  static std::string Field(const int (&grid)[kGridSize][kGridSize], int size) {
    std::string text;
    for (int i = 0; i < size; ++i)
      for (int j = 0; j < size; ++j) text += std::to_string(grid[i][j]) + "\\t";
    return text;
  }


 protected:
  std::unique_ptr<HeadlessWindow> host;
  std::unique_ptr<AMyGame> game;
  std::string dataDir, saveDir;
};

}  // namespace fixtures
