// The window's message switch and frame loop, driven through the headless backend.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/OBitmap.h"
#include "engine/platform/Audio.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/sound/OVolumeOut.h"
#include "engine/window/OWindow.h"

using platform::Event;
using platform::HeadlessPlatform;

namespace {

// A window that writes down every call it receives.
class RecordingWindow : public OWindow {
 public:
  bool OnCreate() override {
    ++creates;
    return createResult;
  }
  void OnDestroy() override { ++destroys; }
  void OnTick(int ms) override {
    ticks.push_back(ms);
    if (onTick) onTick(*this, ms);
  }
  void OnPaint() override { log.push_back("paint"); }
  void OnMouseMove(int x, int y) override { log.push_back("move " + Pt(x, y)); }
  void OnLButtonDown(int x, int y) override { log.push_back("down " + Pt(x, y)); }
  void OnLButtonUp(int x, int y) override { log.push_back("up " + Pt(x, y)); }
  void OnLButtonDblClk(int x, int y) override { log.push_back("dbl " + Pt(x, y)); }
  void OnRButtonDown(int, int) override { log.push_back("rdown"); }
  void OnKeyDown(int vk, int mods) override {
    log.push_back("key " + std::to_string(vk) + "/" + std::to_string(mods));
    if (onKey) onKey(*this, vk);
  }
  void OnKeyUp(int vk, int) override { log.push_back("keyup " + std::to_string(vk)); }
  void OnChar(int ch, int) override { log.push_back("char " + std::to_string(ch)); }
  static std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

  bool createResult = true;
  int creates = 0, destroys = 0;
  std::vector<int> ticks;
  std::vector<std::string> log;
  std::function<void(RecordingWindow&, int)> onTick, onKey;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrent(&host);
    window.closeDirectly = 1;
    window.backgroundColour = 0;
    ASSERT_TRUE(window.Create("Vortaline", "OMainWindow", 800, 600, 0));
    window.SetFrameInterval(10);
  }
  void TearDown() override { platform::SetCurrent(nullptr); }
  Event Ev(Event::Type type, int a = 0, int b = 0) {
    Event e;
    e.type = type;
    e.vk = e.ch = e.x = a;
    e.y = b;
    return e;
  }
  // Runs until the window closes, with a close scheduled after `ms` virtual milliseconds.
  int RunFor(uint32_t ms) {
    host.PushAt(host.NowMs() + ms, Ev(Event::CloseRequest));
    return window.Run();
  }
  HeadlessPlatform host;
  RecordingWindow window;
};

TEST_F(WindowTest, TicksEveryIntervalWithTheRealElapsedTime) {
  std::vector<uint32_t> at;
  window.onTick = [&](RecordingWindow& w, int) {
    at.push_back(host.NowMs());
    if (w.ticks.size() == 2) host.Advance(35);  // a slow frame
  };
  RunFor(100);
  ASSERT_GE(window.ticks.size(), 5u);
  EXPECT_EQ(window.ticks[0], 10);
  EXPECT_EQ(window.ticks[1], 10);
  EXPECT_EQ(window.ticks[2], 35) << "the stall is reported in full, not capped";
  EXPECT_EQ(at[2], at[1] + 35) << "a late tick comes at once, with no wait on top of the stall";
  // The next tick comes one whole interval after the late one and reports just that: the 35 ms
  // were handed out once. What the screens' whole-interval movement cannot use they carry.
  EXPECT_EQ(window.ticks[3], 10);
  EXPECT_EQ(at[3], at[2] + 10);
  EXPECT_EQ(window.ticks[4], 10);
  EXPECT_EQ(window.destroys, 1);
}

// What the ticks hand out must be the time that passed: the screens' clocks (animations, life
// times, the caret, the intro's run) count it, so any time handed out twice makes them run fast.
TEST_F(WindowTest, TheTicksHandOutTheTimeThatPassedOnceOverALongRunWithLateTicks) {
  struct Case {
    const char* what;
    std::function<uint32_t(size_t)> stallAfterTick;  // ms the tick's own work takes
    uint32_t lateWake;                               // ms each wait oversleeps
  } cases[] = {
      {"waits that wake 1 ms late", [](size_t) { return 0u; }, 1},
      {"a 16 ms present after every tick", [](size_t) { return 16u; }, 0},
      {"stalls of 0 to 35 ms", [](size_t n) { return uint32_t(n * 7 % 36); }, 0},
  };
  for (const Case& c : cases) {
    RecordingWindow w;
    w.closeDirectly = 1;
    ASSERT_TRUE(w.Create("Vortaline", "OMainWindow", 800, 600, 0));
    w.SetFrameInterval(10);
    const uint32_t start = host.NowMs();
    uint32_t lastTickAt = start;
    w.onTick = [&](RecordingWindow& self, int) {
      lastTickAt = host.NowMs();
      host.Advance(c.stallAfterTick(self.ticks.size()));
    };
    host.onWait = [&](HeadlessPlatform& h) { h.Advance(c.lateWake); };
    host.PushAt(start + 3000, Ev(Event::CloseRequest));
    w.Run();
    host.onWait = nullptr;
    long long handed = 0;
    for (int ms : w.ticks) handed += ms;
    std::printf("%s: %zu ticks handed out %lld ms over %u ms of clock\n", c.what, w.ticks.size(), handed,
                lastTickAt - start);
    ASSERT_GT(w.ticks.size(), 50u) << c.what;
    EXPECT_EQ(handed, static_cast<long long>(lastTickAt - start)) << c.what;
    for (int ms : w.ticks) EXPECT_GE(ms, 10) << c.what;
  }
}

// A mixer whose volume control (id 7) changes when the test says so.
class NoticeMixer : public platform::Mixer {
 public:
  bool SelectLine(int) override { return true; }
  bool HasVolume() override { return true; }
  int Channels() override { return 1; }
  bool VolumeRange(int& minimum, int& maximum) override {
    minimum = 0;
    maximum = 100;
    return true;
  }
  bool GetVolume(int, int& value) override {
    value = volume;
    return true;
  }
  bool SetVolume(int value) override {
    volume = value;
    return true;
  }
  bool SetLineEnabled(bool) override { return false; }
  int VolumeControlId() override { return 7; }
  bool TakeChange(int& controlId) override {
    if (!changed) return false;
    changed = false;
    controlId = 7;
    return true;
  }
  int volume = 50;
  bool changed = false;
};

std::vector<std::pair<int, uint32_t>> volumeCalls;  // value, virtual time of the call
HeadlessPlatform* volumeClock = nullptr;
int OnVolume(int value, int) {
  volumeCalls.emplace_back(value, volumeClock ? volumeClock->NowMs() : 0);
  return 0;
}

TEST_F(WindowTest, TheLoopDeliversVolumeChangeNotices) {
  auto owned = std::make_unique<NoticeMixer>();
  NoticeMixer* mixer = owned.get();
  OVolumeOut volume(0, std::move(owned));
  ASSERT_EQ(activeVolumeOut, &volume);
  volume.SetChangeCallback(OnVolume, 0);
  volumeCalls.clear();
  volumeClock = &host;
  uint32_t changedAt = 0;
  window.onTick = [&](RecordingWindow& w, int) {
    if (w.ticks.size() == 3) {
      mixer->volume = 80;  // someone else turns the volume up
      mixer->changed = true;
      changedAt = host.NowMs();
    }
  };
  RunFor(100);
  volumeClock = nullptr;
  ASSERT_EQ(volumeCalls.size(), 1u);
  EXPECT_EQ(volumeCalls[0].first, 80);
  EXPECT_LE(volumeCalls[0].second, changedAt + 10) << "the notice waited for more than one pass of the loop";
}

// Counts the loop's idle calls, each with the virtual time it came at.
class IdleCountingAudio final : public platform::Audio {
 public:
  std::shared_ptr<const Sound> Prepare(const unsigned char*, size_t) override { return nullptr; }
  void Play(int, const std::shared_ptr<const Sound>&, bool) override {}
  void StopAll() override {}
  bool IsPlaying() override { return false; }
  void Idle() override { idleAt.push_back(clock->NowMs()); }
  HeadlessPlatform* clock = nullptr;
  std::vector<uint32_t> idleAt;
};

TEST_F(WindowTest, TheLoopGivesTheSoundBackendItsIdleCallAfterEveryWait) {
  IdleCountingAudio audio;
  audio.clock = &host;
  platform::SetCurrentAudio(&audio);
  RunFor(100);
  platform::SetCurrentAudio(nullptr);
  ASSERT_GE(audio.idleAt.size(), window.ticks.size());
  // A still window still gets the call at least once an interval.
  for (size_t i = 1; i < audio.idleAt.size(); ++i) EXPECT_LE(audio.idleAt[i], audio.idleAt[i - 1] + 10);
}

// After a switch the client stands elsewhere under a pointer that did not move; no move event
// comes, so the window reports the pointer's new place itself.
TEST_F(WindowTest, AFullScreenSwitchReportsWhereThePointerNowIs) {
  window.onTick = [&](RecordingWindow& w, int) {
    if (w.ticks.size() == 2) {
      host.cursorX = 123, host.cursorY = 45;
      w.EnterFullScreen();
    } else if (w.ticks.size() == 4) {
      host.cursorX = -5, host.cursorY = 700;  // outside the client after the window shrank
      w.LeaveFullScreen();
    }
  };
  RunFor(80);
  // A pointer outside the client is over none of its controls: it is told as nowhere.
  EXPECT_EQ(window.log, (std::vector<std::string>{"move 123,45", "move 65535,65535"}));
}

// A minimised window misses the pointer's moves; restored, it reports where the pointer is. A
// size change that is no restore reports nothing.
TEST_F(WindowTest, ARestoreReportsWhereThePointerNowIs) {
  Event minimised = Ev(Event::Size), restored = Ev(Event::Size);
  restored.w = 800;
  restored.h = 600;
  host.PushAt(host.NowMs() + 10, restored);
  host.PushAt(host.NowMs() + 20, minimised);
  window.onTick = [&](RecordingWindow& w, int) {
    if (w.ticks.size() == 3) host.cursorX = 610, host.cursorY = 20;
  };
  host.PushAt(host.NowMs() + 50, restored);
  RunFor(80);
  EXPECT_EQ(window.log, (std::vector<std::string>{"move 610,20"}));
}

TEST_F(WindowTest, NoTickWhileInputWaits) {
  // Fifty events visible at once, each taking 1 ms to handle: the loop drains them all first.
  host.SetNow(5000);
  for (int i = 0; i < 50; ++i) host.PushAt(5000, Ev(Event::KeyDown, 'A'));
  int handled = 0;
  window.onKey = [&](RecordingWindow& w, int) {
    ++handled;
    host.Advance(1);
    EXPECT_TRUE(w.ticks.empty()) << "a tick came between queued events";
  };
  RunFor(100);
  EXPECT_EQ(handled, 50);
  ASSERT_FALSE(window.ticks.empty());
  EXPECT_GE(window.ticks[0], 50) << "the time spent on input is handed over with the first tick";
}

TEST_F(WindowTest, TicksCarryOnAcrossTheClockWrap) {
  host.SetNow(0xFFFFFFF0u);
  RunFor(60);
  ASSERT_GE(window.ticks.size(), 5u);
  for (int ms : window.ticks) EXPECT_EQ(ms, 10);
}

TEST_F(WindowTest, ShortWaitsGiveNoTick) {
  window.SetFrameInterval(100);
  host.SetNow(1000);
  // Input every 9 ms keeps waking the loop; ticks still come once 100 ms have passed.
  for (uint32_t t = 1009; t < 1300; t += 9) host.PushAt(t, Ev(Event::MouseMove, 1, 1));
  host.PushAt(1300, Ev(Event::CloseRequest));
  window.Run();
  ASSERT_FALSE(window.ticks.empty());
  for (int ms : window.ticks) EXPECT_GE(ms, 100);
}

TEST_F(WindowTest, MessageSwitchTable) {
  struct Case {
    Event event;
    int modifiers;
    std::vector<std::string> expected;
  } cases[] = {
      {Ev(Event::KeyDown, 0x70), 0, {"key 112/0"}},
      {Ev(Event::KeyDown, 'V'), 2, {"key 86/2"}},
      {Ev(Event::KeyUp, 'V'), 0, {"keyup 86"}},
      {Ev(Event::Char, 0xE9), 0, {"char -23"}},  // delivered as a signed byte
      {Ev(Event::SysKeyDown, 0x12), 4, {"key 18/4"}},  // Alt alone
      {Ev(Event::SysKeyUp, 0x12), 0, {"keyup 18"}},
      {Ev(Event::SysKeyDown, 'X'), 4, {}},  // Alt+X reaches nothing
      {Ev(Event::SysKeyDown, 0x79), 0, {}},  // F10 neither
      {Ev(Event::MouseMove, 10, 20), 0, {"move 10,20"}},
      {Ev(Event::MouseMove, 799, 599), 0, {"move 799,599"}},
      // Outside the client, with no button held, the pointer is over nothing the window shows,
      // though a control's box may reach past the edge: it is told as nowhere.
      {Ev(Event::MouseMove, 803, 10), 0, {"move 65535,65535"}},
      {Ev(Event::MouseMove, 10, 600), 0, {"move 65535,65535"}},
      {Ev(Event::MouseMove, -1, -2), 0, {"move 65535,65535"}},
      {Ev(Event::LButtonDown, 5, 6), 0, {"down 5,6"}},
      // A drag follows the pointer anywhere, its point in unsigned words.
      {Ev(Event::MouseMove, -1, -2), 0, {"move 65535,65534"}},
      {Ev(Event::MouseMove, 803, 10), 0, {"move 803,10"}},
      {Ev(Event::LButtonDblClk, 5, 6), 0, {"dbl 5,6"}},
      {Ev(Event::LButtonUp, 5, 6), 0, {"up 5,6"}},
      {Ev(Event::MouseMove, 803, 10), 0, {"move 65535,65535"}},
      {Ev(Event::RButtonDown, 5, 6), 0, {"rdown"}},
      {Ev(Event::MouseMove, 803, 10), 0, {"move 803,10"}},
      {Ev(Event::RButtonUp, 5, 6), 0, {}},
      {Ev(Event::MouseMove, 803, 10), 0, {"move 65535,65535"}},
      {Ev(Event::Paint), 0, {"paint"}},
      {Ev(Event::Shown), 0, {"paint"}},
  };
  for (const Case& c : cases) {
    window.log.clear();
    host.modifiers = c.modifiers;
    window.HandleEvent(c.event);
    EXPECT_EQ(window.log, c.expected) << "event type " << c.event.type;
  }
  EXPECT_FALSE(window.Destroyed());
}

TEST_F(WindowTest, AltF4ClosesAtOnceAndTheLoopEnds) {
  host.modifiers = 4;
  host.PushAt(host.NowMs() + 30, Ev(Event::SysKeyDown, 0x73));
  host.PushAt(host.NowMs() + 31, Ev(Event::KeyDown, 'A'));
  EXPECT_EQ(window.Run(), 0);
  EXPECT_TRUE(window.Destroyed());
  EXPECT_EQ(window.destroys, 1);
  for (const std::string& entry : window.log) EXPECT_NE(entry, "key 65/4") << "input after the close";
  EXPECT_FALSE(host.windowExists);
}

TEST_F(WindowTest, CloseInsideAHandlerFinishesTheHandlerOnly) {
  bool afterClose = false;
  window.onKey = [&](RecordingWindow& w, int vk) {
    if (vk != 0x1B) return;
    w.Close();
    afterClose = true;
  };
  host.Key(0x1B, 20);
  host.Key('B', 1);
  window.Run();
  EXPECT_TRUE(afterClose);
  EXPECT_EQ(window.destroys, 1);
  for (const std::string& entry : window.log) {
    EXPECT_NE(entry, "char 27") << "the Esc character came after the close";
    EXPECT_NE(entry, "key 66/0");
  }
  OBitmap picture(4, 4);
  EXPECT_EQ(window.BlitBitmap(&picture, 0, 0, nullptr), 0) << "nothing is presented once the window is gone";
}

TEST_F(WindowTest, PositionAndFullScreen) {
  window.SetPosition(100, 50, 400, 400);
  ASSERT_EQ(host.placements.size(), 1u);
  EXPECT_EQ(window.clientWidth, 400);
  window.SetPosition(10, 10, 0, 0);
  EXPECT_EQ(window.clientWidth, 400) << "0 keeps the size";

  host.failFullScreen = true;
  EXPECT_FALSE(window.EnterFullScreen());
  EXPECT_EQ(window.fullScreen, 0);
  EXPECT_FALSE(window.EnterFullScreen()) << "a failed switch leaves nothing that later reports success";

  host.failFullScreen = false;
  EXPECT_TRUE(window.EnterFullScreen());
  EXPECT_TRUE(window.EnterFullScreen());
  EXPECT_EQ(window.fullScreen, 1);
  size_t placed = host.placements.size();
  window.SetPosition(300, 300, 800, 600);
  EXPECT_EQ(host.placements.size(), placed) << "no placement while full screen";
  EXPECT_EQ(window.windowX, 10) << "not even the stored position changes";

  // Re-activation in full screen must not move the window to its windowed place.
  window.HandleEvent(Ev(Event::Activate));
  Event size = Ev(Event::Size);
  size.w = 800;
  size.h = 600;
  window.HandleEvent(size);
  EXPECT_EQ(host.placements.size(), placed);

  EXPECT_TRUE(window.LeaveFullScreen());
  EXPECT_EQ(window.fullScreen, 0);
  EXPECT_FALSE(host.fullScreen);
  ASSERT_EQ(host.placements.size(), placed + 1);
  EXPECT_EQ(host.placements.back().x, 10);
  EXPECT_EQ(host.placements.back().width, 400);
}

TEST_F(WindowTest, RestoreAfterActivationPlacesTheWindowOnce) {
  window.SetPosition(40, 30, 800, 600);
  size_t placed = host.placements.size();
  Event size = Ev(Event::Size);
  size.w = 800;
  size.h = 600;
  window.HandleEvent(size);
  EXPECT_EQ(host.placements.size(), placed) << "no activation, no re-placement";
  window.HandleEvent(Ev(Event::Activate));
  Event minimised = Ev(Event::Size);
  window.HandleEvent(minimised);
  EXPECT_EQ(host.placements.size(), placed) << "an empty client area waits";
  window.HandleEvent(size);
  window.HandleEvent(size);
  ASSERT_EQ(host.placements.size(), placed + 1);
  EXPECT_EQ(host.placements.back().x, 40);
}

TEST_F(WindowTest, ClipboardIsCutAndAbsentTextChangesNothing) {
  std::string out = "kept";
  EXPECT_FALSE(window.ReadClipboard(out, 100));
  EXPECT_EQ(out, "kept");
  host.hasClipboard = true;
  host.clipboard = std::string(150, 'x');
  EXPECT_TRUE(window.ReadClipboard(out, 100));
  EXPECT_EQ(out.size(), 100u);
}

TEST_F(WindowTest, BlitBitmapPresentsTheSourceAreaAtItsOwnPlace) {
  OBitmap picture(10, 10);
  picture.fillColour = 0x112233;
  picture.Fill(nullptr);
  RECT inner{2, 3, 6, 5};
  picture.fillColour = 0xABCDEF;
  picture.Fill(&inner);
  RECT source{2, 3, 6, 5};
  EXPECT_EQ(window.BlitBitmap(&picture, 100, 200, &source), 1);
  EXPECT_EQ(host.Pixel(102, 203), 0xABCDEFu);
  EXPECT_EQ(host.Pixel(105, 204), 0xABCDEFu);
  EXPECT_EQ(host.Pixel(101, 203), 0u) << "outside the source area the window keeps its content";
  EXPECT_EQ(host.Pixel(106, 204), 0u);
  EXPECT_EQ(window.BlitBitmap(nullptr, 0, 0, nullptr), 0);
  EXPECT_EQ(window.BlitBitmap(&picture, 795, 595, nullptr), 1) << "clipped to the client area";
  EXPECT_EQ(host.Pixel(795, 595), 0x112233u);
  EXPECT_EQ(host.Pixel(799, 599), 0xABCDEFu);
}

TEST_F(WindowTest, ReportErrorAndShellOpen) {
  ReportError("Error: file %s not found!", "clp/num0.clp");
  ASSERT_EQ(host.messageBoxes.size(), 1u);
  EXPECT_EQ(host.messageBoxes[0].first, "");
  EXPECT_EQ(host.messageBoxes[0].second, "Error: file clp/num0.clp not found!");
  std::string longText(3000, 'y');
  ReportError("%s", longText.c_str());
  EXPECT_EQ(host.messageBoxes[1].second.size(), 1023u);

  const char* refused[] = {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "http://", "",
                           "https://example.com/\n--help", "ftp://example.com"};
  for (const char* target : refused) ShellOpen(target);
  EXPECT_TRUE(host.openedUrls.empty());
  ShellOpen("http://www.example.com/?r=vrt");
  ShellOpen("HTTPS://example.com/cgi-bin/gameres.pl?g=vrt&e=001");
  EXPECT_EQ(host.openedUrls.size(), 2u);
}

TEST(WindowCreate, FailuresAreReportedAndLeaveNoWindow) {
  struct Case {
    bool failInit, failCreate, onCreate;
    const char* message;
  } cases[] = {
      {true, false, true, "Can't register window class"},
      {false, true, true, "Can't create window"},
      {false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    HeadlessPlatform host;
    host.failInit = c.failInit;
    host.failCreate = c.failCreate;
    platform::SetCurrent(&host);
    RecordingWindow window;
    window.createResult = c.onCreate;
    EXPECT_FALSE(window.Create("Vortaline", "OMainWindow", 800, 600, 0));
    if (c.message) {
      ASSERT_EQ(host.messageBoxes.size(), 1u);
      EXPECT_EQ(host.messageBoxes[0].first, "Error");
      EXPECT_EQ(host.messageBoxes[0].second, c.message);
    } else {
      EXPECT_EQ(window.destroys, 1) << "OnDestroy follows a refused OnCreate";
      EXPECT_FALSE(host.windowExists);
    }
    platform::SetCurrent(nullptr);
  }
}

}  // namespace
