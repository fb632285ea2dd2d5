// The whole program over the headless backend, played through the intro, a game, two dialogs,
// the full-screen switch and a demo: after every tick that drew, the window must show exactly
// what a full redraw of the current screen gives, while far fewer pixels are sent. And the title
// tabs' looks and clicks as a player meets them from a fresh start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/OMainWindow.h"
#include "app/ProgramFixture.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClipButton.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/screen/OEngine.h"
#include "game/AMyGame.h"

using platform::Event;
using platform::HeadlessPlatform;

namespace {

Event At(Event::Type type, int x, int y) {
  Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  return e;
}

class DrawingRun : public fixtures::ProgramRun {
 protected:
  void Click(int x, int y) {
    host.Push(At(Event::MouseMove, x, y));
    host.Push(At(Event::LButtonDown, x, y));
    host.Push(At(Event::LButtonUp, x, y));
  }
  // A player's click on a button, with the move that brings the pointer there.
  void ClickButton(const OClipButton* button) {
    Click(static_cast<int>(button->x) + button->width / 2, static_cast<int>(button->y) + button->height * 3 / 4);
  }

  // The screen's area of the window against a full redraw of its state; counts wrong pixels.
  int Mismatches(OEngine& screen) {
    OBitmap whole(screen.width, screen.height);
    screen.DrawAllInto(whole);
    int wrong = 0;
    for (int y = 0; y < screen.height; ++y) {
      const unsigned char* row = whole.Pixels() + static_cast<size_t>(screen.height - 1 - y) * whole.Stride();
      for (int x = 0; x < screen.width; ++x) {
        const int wx = screen.originX + x, wy = screen.originY + y;
        if (wx >= host.windowWidth || wy >= host.windowHeight) continue;
        const unsigned char* p = row + x * 3;
        if (host.Pixel(wx, wy) != (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])) ++wrong;
      }
    }
    return wrong;
  }

  HeadlessPlatform host;
};

TEST_F(DrawingRun, EveryDrawnFrameEqualsAFullRedrawOfTheSameState) {
  host.desktopWidth = 1024;
  host.desktopHeight = 768;
  host.Push(At(Event::MouseMove, 200, 200), 400);
  host.Push(At(Event::LButtonDown, 200, 200));  // a click ends the intro
  host.Push(At(Event::LButtonUp, 200, 200));

  // Steps scripted once the game screen stands, at virtual times after it appeared.
  std::mt19937 pick(5);
  std::vector<std::function<void()>> steps;
  auto game = [] { return static_cast<AMyGame*>(gameScreen); };
  auto pause = [&](uint32_t ms) { host.Push(At(Event::MouseMove, 400, 590), ms); };
  steps.push_back([&] {
    // Hovering over the panel, then cells clicked at random: selections, moves, removals.
    for (int k = 0; k < 40; ++k) {
      pause(120);
      const int i = static_cast<int>(pick() % 12), j = static_cast<int>(pick() % 12);
      Click(129 + 45 * i + 20, 38 + 45 * j + 20);
    }
    pause(1500);
    ClickButton(game()->optionsButton);
    pause(600);
    host.Key(0x1B, 0);  // Esc cancels the dialog
    pause(400);
    host.Key(0x70, 0);  // F1: help
    pause(800);
    host.Key(0x1B, 0);
    pause(400);
    ClickButton(game()->fullScreenButton);
    pause(300);
    ClickButton(game()->fullScreenButton);
    pause(300);
    ClickButton(game()->demoButton);
    pause(6000);
    Click(400, 300);  // a click ends the demo
    pause(1000);
    host.Key(0x1B, 0);  // Esc ends the program
  });

  int compared = 0, wrongFrames = 0, ticks = 0;
  uint32_t lastTick = 0;
  int eventsBefore = 0;
  OEngine* screenBefore = nullptr;
  bool skipBefore = true, scripted = false;
  bool wasFull = false;
  uint32_t leftFullAt = 0;
  int staleHover = 0;
  // Leaving full screen puts the pointer, which stays where it was on the display, off the
  // buttons; none of them may stay lit.
  host.onSwitch = [&](HeadlessPlatform& h) {
    if (wasFull && !h.fullScreen) {
      h.cursorX = 400, h.cursorY = 590;
      leftFullAt = h.NowMs();
    }
    wasFull = h.fullScreen;
  };
  host.onWait = [&](HeadlessPlatform&) {
    if (leftFullAt && host.NowMs() > leftFullAt + 100 && host.NowMs() < leftFullAt + 300 &&
        host.eventsTaken == eventsBefore)
      for (const OClipButton* b : {game()->fullScreenButton, game()->closeButton, game()->minimiseButton})
        if (b->sequenceIndex == 2) ++staleHover;  // the hover look
    if (!scripted && currentScreen && currentScreen == gameScreen) {
      scripted = true;
      for (auto& step : steps) step();
    }
    const bool ticked = mainWindow.lastTickTime != lastTick;
    if (ticked) ++ticks;
    // Only a tick with no input after it shows the state it drew.
    if (ticked && host.eventsTaken == eventsBefore && currentScreen && currentScreen == screenBefore && !skipBefore &&
        currentScreen->backBuffer) {
      ++compared;
      const int wrong = Mismatches(*currentScreen);
      if (wrong && ++wrongFrames <= 3) ADD_FAILURE() << wrong << " pixels differ at " << host.NowMs() << " ms";
    }
    lastTick = mainWindow.lastTickTime;
    eventsBefore = host.eventsTaken;
    screenBefore = currentScreen;
    skipBefore = currentScreen ? currentScreen->skipNextRender != 0 : true;
  };
  host.SetIdleCloseMs(20000);
  EXPECT_EQ(VortalineMain(host), 0);
  EXPECT_TRUE(scripted);
  EXPECT_EQ(wrongFrames, 0);
  EXPECT_NE(leftFullAt, 0u) << "full screen was never left";
  EXPECT_EQ(staleHover, 0) << "a title-strip button stayed lit after leaving full screen";
  EXPECT_GT(compared, 1000) << "too few frames compared to show anything";
  // A full redraw would send the whole 800 x 600 client on every tick.
  const double perTick = static_cast<double>(host.presentedPixels) / ticks;
  std::printf("%d ticks, %d frames compared, %.0f pixels sent per tick (a full redraw sends 480000)\n", ticks,
              compared, perTick);
  EXPECT_LT(perTick, 800 * 600 / 4);
}

// The pointer leaves the window while it is minimised and no move reaches the game: after the
// restore the tab that minimised it must not stay lit.
TEST_F(DrawingRun, TheMinimiseTabIsNotLitAfterARestoreWithThePointerElsewhere) {
  host.Push(At(Event::MouseMove, 200, 200), 400);
  host.Push(At(Event::LButtonDown, 200, 200));  // a click ends the intro
  host.Push(At(Event::LButtonUp, 200, 200));
  auto tab = [] { return static_cast<AMyGame*>(gameScreen)->minimiseButton; };
  auto size = [](int w, int h) {
    Event e = At(Event::Size, 0, 0);
    e.w = w;
    e.h = h;
    return e;
  };
  bool scripted = false, litWhenMinimised = false;
  uint32_t restoredAt = 0;
  int checks = 0, lit = 0;
  host.onWait = [&](HeadlessPlatform& h) {
    if (!scripted && currentScreen && currentScreen == gameScreen) {
      scripted = true;
      ClickButton(tab());
    }
    if (!restoredAt && h.minimiseCount == 1) {
      litWhenMinimised = tab()->sequenceIndex == 2;
      // The desktop minimises the window; the pointer moves on meanwhile; the task bar restores it.
      restoredAt = h.NowMs() + 1000;
      h.PushAt(h.NowMs() + 20, size(0, 0));
      h.cursorX = 400, h.cursorY = 700;
      h.PushAt(restoredAt, At(Event::Activate, 0, 0));
      h.PushAt(restoredAt, size(800, 600));
      h.PushAt(restoredAt, At(Event::Paint, 0, 0));
      Event esc = At(Event::KeyDown, 0, 0);
      esc.vk = 0x1B;  // Esc ends the program
      h.PushAt(restoredAt + 500, esc);
    }
    if (restoredAt && h.NowMs() > restoredAt + 100 && h.NowMs() < restoredAt + 400) {
      ++checks;
      if (tab()->sequenceIndex == 2) ++lit;
    }
  };
  host.SetIdleCloseMs(5000);
  EXPECT_EQ(VortalineMain(host), 0);
  ASSERT_EQ(host.minimiseCount, 1);
  EXPECT_TRUE(litWhenMinimised) << "the tab under the pointer shows its hover look when it is clicked";
  EXPECT_GT(checks, 0);
  EXPECT_EQ(lit, 0) << "the minimise tab stayed lit after the restore";
}

// On a fresh start the first event the game screen gets is a press on a tab's upper rows, which
// stand over the drag strip: the tab answers, and the window does not move.
TEST_F(DrawingRun, ATitleTabAnswersAFirstClickOnItsUpperRows) {
  struct Case {
    const char* tab;
    OClipButton* AMyGame::*button;
    int y;
    bool (*answered)(const HeadlessPlatform&);
  } cases[] = {
      {"help", &AMyGame::helpButton, 8, [](const HeadlessPlatform&) { return currentScreen == helpScreen; }},
      {"minimise", &AMyGame::minimiseButton, 14, [](const HeadlessPlatform& h) { return h.minimiseCount == 1; }},
      // A new player has no autosave: the close tab asks first.
      {"close", &AMyGame::closeButton, 19, [](const HeadlessPlatform&) { return currentScreen == exitScreen; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    TearDown();
    SetUp();
    HeadlessPlatform h;
    size_t placements = 0;
    bool scripted = false, answered = false;
    h.onWait = [&](HeadlessPlatform& p) {
      if (!scripted && currentScreen && currentScreen == gameScreen) {
        // The intro handed over on its own; no move has reached the game.
        scripted = true;
        placements = p.placements.size();
        const OClipButton* tab = static_cast<AMyGame*>(gameScreen)->*c.button;
        const int x = static_cast<int>(tab->x) + tab->width / 2;
        p.Push(At(Event::LButtonDown, x, c.y), 50);
        p.Push(At(Event::MouseMove, x + 40, c.y + 30), 20);
        p.Push(At(Event::MouseMove, x, c.y), 20);
        p.Push(At(Event::LButtonUp, x, c.y), 20);
      }
      if (scripted) answered = answered || c.answered(p);
    };
    h.SetIdleCloseMs(7000);
    EXPECT_EQ(VortalineMain(h), 0);
    ASSERT_TRUE(scripted) << "the game screen never came";
    EXPECT_TRUE(answered) << "the first click on the tab did nothing";
    EXPECT_EQ(h.placements.size(), placements) << "the press on the tab dragged the window";
  }
}

// The close tab, clicked with no autosave, opens the quit dialog and the pointer then leaves the
// window: the screen under the dialog gets no moves, and the tab must not stay lit meanwhile.
TEST_F(DrawingRun, TheCloseTabIsNotLitUnderTheQuitDialog) {
  host.Push(At(Event::MouseMove, 200, 200), 400);
  host.Push(At(Event::LButtonDown, 200, 200));  // a click ends the intro
  host.Push(At(Event::LButtonUp, 200, 200));
  auto tab = [] { return static_cast<AMyGame*>(gameScreen)->closeButton; };
  // The tab's pixels as the window shows them.
  auto shown = [&] {
    std::vector<uint32_t> pixels;
    const OClipButton* b = tab();
    for (int y = 0; y < b->height - 2; ++y)
      for (int x = static_cast<int>(b->x); x < std::min(800, static_cast<int>(b->x) + b->width); ++x)
        pixels.push_back(host.Pixel(x, y));
    return pixels;
  };
  Event esc;
  esc.type = Event::KeyDown;
  esc.vk = 0x1B;
  std::vector<uint32_t> normal;
  uint32_t openedAt = 0, closedAt = 0;
  int checks = 0, lit = 0, litPixels = 0;
  host.onWait = [&](HeadlessPlatform& h) {
    if (normal.empty() && currentScreen && currentScreen == gameScreen && h.NowMs() > 1000) {
      normal = shown();
      // As a player clicks: the tab lit by the pointer's arrival, then pressed, each drawn.
      const int x = static_cast<int>(tab()->x) + tab()->width / 2, y = 24;
      h.Push(At(Event::MouseMove, x, y));
      h.Push(At(Event::LButtonDown, x, y), 100);
      h.Push(At(Event::LButtonUp, x, y), 100);
    }
    if (!openedAt && currentScreen && currentScreen == exitScreen) {
      openedAt = h.NowMs();
      h.PushAt(openedAt + 100, At(Event::MouseMove, 820, 300));  // off the window
      h.PushAt(openedAt + 400, esc);                              // back to the game
    }
    if (openedAt && !closedAt && currentScreen == gameScreen) closedAt = h.NowMs();
    // While the dialog stands, and after it closed with the pointer still off the window.
    const bool dialog = openedAt && h.NowMs() > openedAt && !closedAt;
    const bool after = closedAt && h.NowMs() > closedAt + 50 && h.NowMs() < closedAt + 300;
    if (dialog || after) {
      ++checks;
      if (tab()->sequenceIndex == 2) ++lit;
      if (shown() != normal) ++litPixels;
    }
  };
  host.SetIdleCloseMs(1000);
  EXPECT_EQ(VortalineMain(host), 0);
  ASSERT_NE(openedAt, 0u) << "the quit dialog never opened";
  ASSERT_NE(closedAt, 0u) << "the quit dialog never closed";
  EXPECT_GT(checks, 20);
  EXPECT_EQ(lit, 0) << "the close tab showed its hover look";
  EXPECT_EQ(litPixels, 0) << "the window showed the close tab lit";
}

}  // namespace
