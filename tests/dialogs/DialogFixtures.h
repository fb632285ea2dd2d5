// What the dialog tests share: a headless window over the generated data, a stand-in game screen
// that counts the game's operations and logs the results its dialogs hand back, and input helpers
// that go through the current screen as the main window does.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"
#include "engine/clip/OClipControl.h"
#include "engine/core/DataFiles.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/screen/OEngine.h"
#include "engine/sound/OSound.h"
#include "game/AGameWnd.h"
#include "screen/ScreenFixtures.h"
#include "support/TestData.h"

namespace dialogs_test {

// The options, score and table of a game screen without its board: enough for every dialog.
class FakeGame : public AGameWnd {
 public:
  explicit FakeGame(OWindow* window) : AGameWnd(window, 0, 0, 800, 600) {}
  void NewGame() override {
    ++newGames;
    newGameLevels.push_back(level);
    score = 0;
    newGameRequested = false;
  }
  void SaveOptions() override { ++saves; }
  void LoadOptions() override {}
  void SaveState() override {}
  void RestoreState() override { ++restores; }
  void StartDemo() override { demoRunning = true; }
  void StopDemo() override {
    ++demoStops;
    demoRunning = false;
  }
  int GameOverState() override { return gameOverState; }
  void OnChildClosed(OEngine* child, int result) override {
    closed.emplace_back(child, result);
    AGameWnd::OnChildClosed(child, result);
  }

  int newGames = 0, saves = 0, restores = 0, demoStops = 0, gameOverState = 1;
  std::vector<int> newGameLevels;
  std::vector<std::pair<OEngine*, int>> closed;
};

// Every test runs over the generated data with a fresh window, game screen and shared pointers.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseGeneratedData());
    platform::SetCurrentAudio(&audio);
    audio.FollowClock(&host.backend);
    ResetShared();
    game = std::make_unique<FakeGame>(&host.window);
    gameScreen = game.get();
    game->Show(&currentScreen);
    PaintGame(0xFFFFFF);
  }

  void TearDown() override {
    // As at the program's end: the game screen goes before the dialogs.
    game.reset();
    gameScreen = nullptr;
    owned.clear();
    ResetShared();
    platform::SetCurrentAudio(nullptr);
  }

  static void ResetShared() {
    currentScreen = nullptr;
    gameScreen = introScreen = gameOverScreen = helpScreen = optionsScreen = nullptr;
    top10Screen = exitScreen = restartScreen = clearTop10Screen = nullptr;
    newGameRequested = introFinished = false;
  }

  // Made and initialised as the main window's start-up table does, kept until the test ends.
  template <typename Dialog>
  Dialog* Make(OEngine*& shared, int x, int y, int w, int h) {
    auto dialog = std::make_unique<Dialog>(&host.window, x, y, w, h);
    dialog->Init();
    dialog->backgroundColour = 0x607DFF;
    Dialog* raw = dialog.get();
    owned.push_back(std::move(dialog));
    shared = raw;
    return raw;
  }

  void PaintGame(int colour) {
    game->backBuffer->fillColour = colour;
    game->backBuffer->Fill(nullptr);
  }

  // A press and release in the middle of the clip, in window coordinates, through the current screen.
  static void Click(const OClip* clip) {
    ASSERT_NE(currentScreen, nullptr);
    ASSERT_NE(clip, nullptr);
    const int x = currentScreen->originX + int(clip->x) + clip->width / 2;
    const int y = currentScreen->originY + int(clip->y) + clip->height / 2;
    currentScreen->OnMouseMove(x, y);
    currentScreen->OnMouseDown(x, y);
    currentScreen->OnMouseUp(x, y);
  }
  static void Key(int vk) {
    ASSERT_NE(currentScreen, nullptr);
    currentScreen->OnKeyDown(vk, 0);
  }
  static void Type(const std::string& text) {
    for (char c : text) currentScreen->OnChar(static_cast<unsigned char>(c), 0);
  }

  static bool Listed(const OEngine* screen, const OClip* clip) {
    return clip && std::find(screen->clips.begin(), screen->clips.end(), clip) != screen->clips.end();
  }
  // No control pointer that is not also one of the screen's clips.
  static bool ControlsAreListed(const OEngine* screen) {
    for (const OClipControl* c : screen->controls)
      if (!Listed(screen, c)) return false;
    return true;
  }

  fixtures::HeadlessWindow host;
  platform::HeadlessAudio audio;
  std::unique_ptr<FakeGame> game;
  std::vector<std::unique_ptr<OEngine>> owned;
};

}  // namespace dialogs_test
