// A ball's travel through the real frame loop: a display that takes 16 ms to show each frame must
// not slow the game down, since the ticks keep real time and nothing waits on the display.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/screen/OEngine.h"
#include "engine/window/OWindow.h"
#include "game/AMyGame.h"
#include "game/GameScreenFixture.h"

namespace {

using platform::Event;

// The main window's forwarding, no more.
class LoopWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
  void OnTick(int ms) override {
    if (currentScreen) currentScreen->OnTick(ms);
  }
  void OnLButtonDown(int x, int y) override {
    if (currentScreen) currentScreen->OnMouseDown(x, y);
  }
  void OnLButtonUp(int x, int y) override {
    if (currentScreen) currentScreen->OnMouseUp(x, y);
  }
};

// The game fixture's data and save folder; the loop gets a backend and window of its own.
class LoopTimingTest : public gametest::GameScreenTest {
 protected:
  static Event At(Event::Type type, int x, int y) {
    Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
  }

  // Virtual milliseconds the ball spends travelling from cell (0, 0) to cell (11, 11).
  uint32_t TravelTime(uint32_t presentMs, int* ticks) {
    platform::HeadlessPlatform host;
    host.presentMs = presentMs;
    platform::SetCurrent(&host);
    LoopWindow window;
    window.closeDirectly = 1;
    EXPECT_TRUE(window.Create("test", "test", 800, 600, 0));
    window.SetFrameInterval(10);
    AMyGame game(&window, 0, 0, 800, 600);
    gameScreen = &game;
    game.FirstStart();
    currentScreen = nullptr;
    game.Show(&currentScreen);
    vortaline::SRand(11);
    game.gameKind = 2;  // Lines on the square board
    game.NewGame();
    for (auto& row : game.cells)
      for (int& c : row) c = 0;
    for (auto& row : game.movableMarks)
      for (auto& m : row) m = 0;
    game.cells[0][0] = 3;
    game.movableMarks[0][0] = 1;
    game.curTries = 5;
    game.BuildSquareBoardClips();
    game.selectedI = -1;
    auto cell = [](int i) { return 45 * i + 20; };
    const uint32_t start = host.NowMs();
    host.PushAt(start + 100, At(Event::LButtonDown, 129 + cell(0), 38 + cell(0)));
    host.PushAt(start + 100, At(Event::LButtonUp, 129 + cell(0), 38 + cell(0)));
    host.PushAt(start + 200, At(Event::LButtonDown, 129 + cell(11), 38 + cell(11)));
    host.PushAt(start + 200, At(Event::LButtonUp, 129 + cell(11), 38 + cell(11)));
    // The travel proper: from the first tick with the ball on its way to the first without.
    // Lifting and landing count frames, not time, and are not part of it.
    uint32_t departed = 0, arrived = 0;
    int count = 0;
    uint32_t lastTick = window.lastTickTime;
    host.onWait = [&](platform::HeadlessPlatform& h) {
      const bool ticked = window.lastTickTime != lastTick;
      lastTick = window.lastTickTime;
      if (!ticked) return;
      const bool onTheWay = !game.travellingBalls.empty();
      if (onTheWay && !departed) departed = lastTick;
      if (departed && !arrived) ++count;
      if (departed && !onTheWay && !arrived) arrived = lastTick;
      if (arrived && !game.ballMoving) h.Push(At(Event::CloseRequest, 0, 0));
      if (h.NowMs() - start > 20000) h.Push(At(Event::CloseRequest, 0, 0));
    };
    window.Run();
    currentScreen = nullptr;
    gameScreen = nullptr;
    platform::SetCurrent(&this->host->backend);
    EXPECT_NE(departed, 0u);
    EXPECT_EQ(game.cells[11][11], 3) << "the ball did not arrive";
    *ticks = count;
    return arrived - departed;
  }
};

TEST_F(LoopTimingTest, ASlowDisplayLeavesTheTravelTimeAsItIs) {
  int instantTicks = 0, slowTicks = 0;
  const uint32_t instant = TravelTime(0, &instantTicks);
  const uint32_t slow = TravelTime(16, &slowTicks);
  std::printf("travel: %u ms in %d ticks with an instant display, %u ms in %d ticks with a 16 ms one\n", instant,
              instantTicks, slow, slowTicks);
  ASSERT_GT(instant, 200u);
  // The ticks keep real time, and a tick of two intervals walks the way points as two ticks of
  // one would, so the journey ends within one of the slow display's ticks (at most two intervals)
  // of the instant one. A loop that waited on the display, dropped the part of an interval its
  // step cannot use, or let a way point swallow the rest of a step lost 4 to 40 % here.
  constexpr uint32_t kOneSlowTick = 20;
  EXPECT_LE(slow, instant + kOneSlowTick);
  EXPECT_GE(slow + kOneSlowTick, instant);
  EXPECT_LT(slowTicks, instantTicks) << "the slow display should have given fewer, longer ticks";
}

}  // namespace
