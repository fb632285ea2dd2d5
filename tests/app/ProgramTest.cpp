// The whole program over the headless backend: start-up, forwarding to the current screen, end.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/OMainWindow.h"
#include "app/ProgramFixture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/core/DataFiles.h"
#include "engine/core/SaveFolderLock.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "engine/screen/OEngine.h"
#include "engine/sound/OSound.h"
#include "support/TestData.h"

using platform::Event;
using platform::HeadlessPlatform;

namespace {

// A screen that writes down what the main window hands it.
class StubScreen : public OEngine {
 public:
  explicit StubScreen(OWindow* window) : OEngine(window, 0, 0, 800, 600) {}
  void OnTick(int ms) override { log.push_back("tick " + std::to_string(ms)); }
  OClipControl* OnMouseMove(int x, int y) override { return Log("move", x, y); }
  OClipControl* OnMouseDown(int x, int y) override { return Log("down", x, y); }
  OClipControl* OnMouseUp(int x, int y) override { return Log("up", x, y); }
  int OnKeyDown(int vk, int) override {
    log.push_back("key " + std::to_string(vk));
    return 0;
  }
  void OnChar(int ch, int) override { log.push_back("char " + std::to_string(ch)); }
  OClipControl* Log(const char* what, int x, int y) {
    log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    return nullptr;
  }
  std::vector<std::string> log;
};

Event Ev(Event::Type type, int a = 0, int b = 0) {
  Event e;
  e.type = type;
  e.vk = e.ch = e.x = a;
  e.y = b;
  return e;
}

using fixtures::ProgramRun;

TEST_F(ProgramRun, StartsWithTheIntroHandsOverToTheGameAndAltF4EndsIt) {
  HeadlessPlatform host;
  host.desktopWidth = 1366;
  host.desktopHeight = 768;
  // The intro hands over on its own after 6000 ms.
  host.PushAt(host.NowMs() + 7000, Ev(Event::SysKeyDown, 0x73));
  EXPECT_EQ(VortalineMain(host), 0);
  ASSERT_GE(host.placements.size(), 2u);
  EXPECT_EQ(host.placements[0].x, 483);
  EXPECT_EQ(host.placements[0].y, 184);
  EXPECT_EQ(host.placements[0].width, 400);
  EXPECT_EQ(host.placements.back().x, 283);
  EXPECT_EQ(host.placements.back().y, 84);
  EXPECT_EQ(host.placements.back().width, 800);
  EXPECT_EQ(host.placements.back().height, 600);
  EXPECT_EQ(mainWindow.GetFrameInterval(), 10);
  EXPECT_FALSE(host.windowExists);
  EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(ProgramRun, EscOnTheGameScreenEndsTheProgramAndTheGameIsSaved) {
  HeadlessPlatform host;
  host.Key(0x1B, 500);   // the first key ends the intro
  host.Key(0x1B, 500);   // Esc on the game screen closes the program
  host.SetIdleCloseMs(5000);
  EXPECT_EQ(VortalineMain(host), 0);
  std::string text;
  EXPECT_TRUE(vortaline::ReadEncipheredFile((saveDir + "/Vortal.dat").c_str(), &text, vortaline::kDataFileKey,
                                            vortaline::kDataFileKeyLength));
  EXPECT_NE(text.find("Game"), std::string::npos) << text.substr(0, 200);

  // A second run starts from that save without complaint.
  HeadlessPlatform again;
  again.Key(0x1B, 500);
  again.Key(0x1B, 500);
  EXPECT_EQ(VortalineMain(again), 0);
  EXPECT_TRUE(again.messageBoxes.empty());
}

TEST_F(ProgramRun, ALastSaveThatFailedEndsWithAnErrorCodeALineOnStderrAndABox) {
  // A folder where the save should go: the save on closing cannot replace it.
  const std::string save = saveDir + "/Vortal.dat";
  ASSERT_EQ(mkdir(save.c_str(), 0755), 0);
  HeadlessPlatform host;
  host.Key(0x1B, 500);
  host.Key(0x1B, 500);
  host.SetIdleCloseMs(5000);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(VortalineMain(host), 2);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(save + ": Is a directory"), std::string::npos) << said;
  // The window is gone when the last save runs; the box is one of the desktop's own.
  ASSERT_EQ(host.messageBoxes.size(), 1u);
  EXPECT_NE(host.messageBoxes[0].second.find(save + ": Is a directory"), std::string::npos)
      << host.messageBoxes[0].second;
  ASSERT_EQ(rmdir(save.c_str()), 0);

  // The next session's save succeeds, and so does the program.
  HeadlessPlatform again;
  again.Key(0x1B, 500);
  again.Key(0x1B, 500);
  EXPECT_EQ(VortalineMain(again), 0);
}

// A box without a title shows an empty title bar and no name in a task bar: every box the game
// raises, the ones at its start among them, is named as its window is.
TEST_F(ProgramRun, EveryBoxOfTheGameCarriesTheWindowsTitle) {
  HeadlessPlatform plain;
  plain.Key(0x1B, 500);
  plain.Key(0x1B, 500);
  plain.SetIdleCloseMs(5000);
  ASSERT_EQ(VortalineMain(plain), 0);
  const std::string title = plain.windowTitle;
  ASSERT_FALSE(title.empty());

  const std::string save = saveDir + "/Vortal.dat";
  const std::string other = saveDir + "/elsewhere.dat";
  vortaline::SaveFolderLock running;
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a damaged save", [&] { std::system(("head -c 300 /dev/zero | tr '\\0' x >'" + save + "'").c_str()); }},
      {"a save that is a link", [&] {
         std::system(("cp '" + save + ".kept' '" + other + "'").c_str());
         ASSERT_EQ(symlink(other.c_str(), save.c_str()), 0);
       }},
      {"a second copy", [&] { ASSERT_EQ(running.Take(saveDir), vortaline::SaveFolderLock::Taken); }},
      {"a last save that fails", [&] { ASSERT_EQ(mkdir(save.c_str(), 0755), 0); }},
  };
  std::system(("cp '" + save + "' '" + save + ".kept'").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + save + "' '" + other + "'").c_str());
    c.make();
    HeadlessPlatform host;
    host.Key(0x1B, 500);
    host.Key(0x1B, 500);
    host.SetIdleCloseMs(5000);
    ::testing::internal::CaptureStderr();
    VortalineMain(host);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(host.messageBoxes.empty()) << said;
    for (const auto& box : host.messageBoxes) EXPECT_EQ(box.first, title) << box.second;
    running.Release();
  }
}

TEST_F(ProgramRun, AWindowThatCannotBeMadeEndsWithAnErrorCode) {
  HeadlessPlatform host;
  host.failCreate = true;
  EXPECT_NE(VortalineMain(host), 0);
  ASSERT_EQ(host.messageBoxes.size(), 1u);
  EXPECT_EQ(host.messageBoxes[0].second, "Can't create window");
}

TEST_F(ProgramRun, ForwardsToTheCurrentScreenOnly) {
  HeadlessPlatform host;
  StubScreen* screen = nullptr;
  // Once the window stands, a stub screen becomes current.
  host.onWait = [&](HeadlessPlatform&) {
    if (!screen) {
      screen = new StubScreen(&mainWindow);
      currentScreen = screen;
    }
  };
  uint32_t t = host.NowMs() + 50;
  host.PushAt(t, Ev(Event::MouseMove, 10, 20));
  host.PushAt(t, Ev(Event::LButtonDown, 10, 20));
  host.PushAt(t, Ev(Event::LButtonDblClk, 10, 20));  // the second press of a pair is dropped
  host.PushAt(t, Ev(Event::LButtonUp, 10, 20));
  host.PushAt(t, Ev(Event::RButtonDown, 10, 20));
  host.PushAt(t, Ev(Event::RButtonUp, 10, 20));
  host.PushAt(t, Ev(Event::KeyDown, 0x72));  // F3
  host.PushAt(t, Ev(Event::KeyUp, 0x72));
  host.PushAt(t, Ev(Event::Char, 'a'));
  host.PushAt(t + 30, Ev(Event::CloseRequest));
  EXPECT_EQ(VortalineMain(host), 0);
  ASSERT_NE(screen, nullptr);
  std::vector<std::string> input;
  int ticks = 0;
  for (const std::string& entry : screen->log) {
    if (entry.rfind("tick", 0) == 0)
      ++ticks;
    else
      input.push_back(entry);
  }
  EXPECT_EQ(input, (std::vector<std::string>{"move 10,20", "down 10,20", "up 10,20", "key 114", "char 97"}));
  EXPECT_EQ(host.minimiseCount, 1) << "F3 minimises and is still passed on";
  EXPECT_GT(ticks, 2);
  currentScreen = nullptr;
  delete screen;
  platform::SetCurrent(nullptr);
}

TEST_F(ProgramRun, LoadsTheSevenInterfaceSoundsAtStart) {
  soundBank.Unload(-1);
  HeadlessPlatform host;
  host.PushAt(host.NowMs() + 50, Ev(Event::CloseRequest));
  EXPECT_EQ(VortalineMain(host), 0);
  EXPECT_EQ(soundBank.sounds.size(), 7u) << "every wav/i%d.wav of the data directory";
}

}  // namespace
