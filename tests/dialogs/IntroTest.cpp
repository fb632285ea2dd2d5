// The intro screen: how long it shows, what ends it, the hand-over to the game screen, its one
// random draw per tick, and the exit when its picture is missing.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/AIntroWnd.h"
#include "dialogs/DialogFixtures.h"
#include "engine/core/Random.h"
#include "engine/text/AClipText.h"
#include "engine/window/OWindow.h"

namespace dialogs_test {
namespace {

class Intro : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    currentScreen = nullptr;  // the game waits behind the intro, not yet current
  }
  // As the start-up table does: made, coloured, the window shrunk to it, shown with no opener.
  AIntroWnd* StartIntro() {
    intro = std::make_unique<AIntroWnd>(&host.window, 0, 0, 400, 400);
    intro->backgroundColour = 0xC8C8C8;
    intro->renderMode = RenderModeFull;
    intro->Init();
    int sw = 0, sh = 0;
    host.window.GetScreenSize(sw, sh);
    host.window.SetPosition((sw - 400) / 2, (sh - 400) / 2, 400, 400);
    currentScreen = nullptr;
    intro->Show(&currentScreen);
    // A probe that moves one pixel on every tick the intro runs its frame step.
    probe = new OClip();
    probe->AddFrame(new OBitmap(1, 1));
    probe->velocityX = 1;
    intro->AddClip(probe);
    introScreen = intro.get();
    return intro.get();
  }
  void TearDown() override {
    intro.reset();
    DialogTest::TearDown();
  }
  void ExpectHandedOver() {
    EXPECT_EQ(currentScreen, game.get());
    EXPECT_EQ(game->parent, nullptr);
    EXPECT_TRUE(introFinished);
    ASSERT_FALSE(host.backend.placements.empty());
    const auto& last = host.backend.placements.back();
    EXPECT_EQ(last.x, (host.backend.desktopWidth - 800) / 2);
    EXPECT_EQ(last.y, (host.backend.desktopHeight - 600) / 2);
    EXPECT_EQ(last.width, 800);
    EXPECT_EQ(last.height, 600);
  }

  std::unique_ptr<AIntroWnd> intro;
  OClip* probe = nullptr;
};

TEST_F(Intro, ShowsItsPictureWithTheVersionLine) {
  StartIntro();
  EXPECT_EQ(currentScreen, intro.get());
  ASSERT_NE(intro->picture, nullptr);
  EXPECT_TRUE(Listed(intro.get(), intro->picture));
  ASSERT_FALSE(intro->picture->frames.empty());
  EXPECT_EQ(intro->picture->frames[0]->colourKey, 0x004129);
  ASSERT_NE(intro->versionText, nullptr);
  EXPECT_TRUE(Listed(intro.get(), intro->versionText));
  EXPECT_EQ(intro->versionText->x, 170);
  EXPECT_EQ(intro->versionText->y, 355);
  EXPECT_EQ(intro->versionText->z, -5);
  EXPECT_EQ(intro->versionText->font.pointSize, 10);
  EXPECT_EQ(intro->versionText->font.textColour, 0xFFFFFF);
}

TEST_F(Intro, RunsUpToSixThousandMillisecondsAndTheTickPastThemHandsOverWithoutDrawing) {
  StartIntro();
  for (int tick = 1; tick <= 600; ++tick) {
    currentScreen->OnTick(10);
    ASSERT_EQ(currentScreen, intro.get()) << tick;
    ASSERT_EQ(int(probe->x), tick);
  }
  EXPECT_FALSE(introFinished);
  currentScreen->OnTick(10);
  EXPECT_EQ(int(probe->x), 600);
  EXPECT_EQ(intro->elapsed, 0u);
  ExpectHandedOver();
}

TEST_F(Intro, AMouseReleaseOrAnyKeyHandsOverAtOnceButAPressDoesNot) {
  StartIntro();
  currentScreen->OnMouseDown(200, 200);
  currentScreen->OnTick(10);
  EXPECT_EQ(currentScreen, intro.get());
  EXPECT_EQ(currentScreen->OnMouseUp(200, 200), nullptr);
  ExpectHandedOver();

  for (int vk : {int(VK_MENU), int('A'), int(VK_ESCAPE), int(VK_RETURN), int(VK_F3)}) {
    SCOPED_TRACE(vk);
    introFinished = false;
    host.backend.placements.clear();
    StartIntro();
    currentScreen->OnKeyDown(vk, 0);
    ExpectHandedOver();
  }
}

// What the window holds once the hand-over returns is what the real backend puts on the display
// next, the first picture at the new size: the game screen whole, not the intro's picture kept at
// the top left with the rest unpainted.
TEST_F(Intro, TheWindowAtTheGameSizeHoldsTheGameScreenWhole) {
  StartIntro();
  currentScreen->OnTick(10);
  game->backgroundColour = 0x2050A0;
  Key(VK_ESCAPE);
  ExpectHandedOver();
  ASSERT_EQ(host.backend.windowWidth, 800);
  ASSERT_EQ(host.backend.windowHeight, 600);
  ASSERT_NE(game->backBuffer, nullptr);
  const OBitmap& drawn = *game->backBuffer;
  int wrong = 0;
  std::string first;
  for (int y = 0; y < 600; y += 7) {
    for (int x = 0; x < 800; x += 7) {
      const unsigned char* p = drawn.Pixels() + static_cast<size_t>(drawn.Height() - 1 - y) * drawn.Stride() + x * 3;
      const uint32_t want = static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
      if (host.backend.Pixel(x, y) == want) continue;
      if (!wrong++) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(wrong, 0) << "points of the window that are not the game screen, the first at " << first;
}

TEST_F(Intro, EveryTickDrawsOneRandomNumber) {
  StartIntro();
  vortaline::SRand(7);
  for (int i = 0; i < 50; ++i) currentScreen->OnTick(10);
  const int next = vortaline::Rand();
  vortaline::SRand(7);
  for (int i = 0; i < 50; ++i) vortaline::Rand();
  EXPECT_EQ(next, vortaline::Rand());
}

TEST_F(Intro, AMissingPictureEndsTheProgramWithCode255) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        vortaline::SetDataDirectory(::testing::TempDir() + "no-such-data-folder");
        AIntroWnd missing(&host.window, 0, 0, 400, 400);
      },
      ::testing::ExitedWithCode(255), "File intro.clp not found!!!");
}

}  // namespace
}  // namespace dialogs_test
