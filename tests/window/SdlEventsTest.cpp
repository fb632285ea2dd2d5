// The SDL backend's event translation fed by hand, as a full-screen switch queues its events: the
// X server's reports of the window (its new size, the pointer's leave) among SDL's own pointer
// events, which carry the points SDL was given and are read only after the switch. Every point
// the engine gets must be the one the player pointed at in the picture shown when it was made.
#include "engine/platform/sdl/SdlEvents.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using platform::Event;
using platform::FullScreenScale;
using platform::SdlEvents;
using platform::XNote;

namespace {

constexpr int kClientW = 800, kClientH = 600;
constexpr int kDisplayW = 1920, kDisplayH = 1080;

// One thing the translation reads, in the order the queue holds them.
struct Step {
  enum Kind {
    View,       // the backend's state at the read: a = full screen, its window size b x c now
    Configure,  // the X server: the window is b x c
    Leave,      // the X server: the pointer left, crossing at (b, c)
    OtherX,     // any other X event (a crossing into the window, a property)
    Motion,     // SDL's move to (b, c)
    Down,       // SDL's left press at (b, c)
    Up,         // SDL's left release at (b, c)
    SdlLeave,   // SDL: the pointer left the window
    SdlEnter,   // SDL: the pointer came into the window
  };
  Kind kind;
  int a = 0, b = 0, c = 0;
};

Step Windowed() { return {Step::View, 0, kClientW, kClientH}; }
Step Full() { return {Step::View, 1, kDisplayW, kDisplayH}; }
Step Configured(int w, int h) { return {Step::Configure, 0, w, h}; }
Step Left(int x, int y) { return {Step::Leave, 0, x, y}; }
Step Other() { return {Step::OtherX}; }
Step Move(int x, int y) { return {Step::Motion, 0, x, y}; }
Step Press(int x, int y) { return {Step::Down, 0, x, y}; }
Step Release(int x, int y) { return {Step::Up, 0, x, y}; }
Step SdlLeft() { return {Step::SdlLeave}; }
Step SdlEntered() { return {Step::SdlEnter}; }

struct Case {
  const char* what;
  bool followX;
  std::vector<Step> steps;
  std::vector<std::string> expected;
  int pointerX = 0, pointerY = 0;  // where the backend finds the pointer when it asks
};

// Runs the steps and names the engine's pointer events ("move 598,146"). The engine reads the
// queue after every step, as it may between two pumps: no move hides behind a later one.
std::vector<std::string> Translated(const Case& c) {
  SdlEvents events([&c](int& x, int& y) {
    x = c.pointerX;
    y = c.pointerY;
  });
  if (c.followX) events.FollowX(7, kClientW, kClientH);
  events.SetView(kClientW, kClientH, false, FullScreenScale::Fit(kClientW, kClientH, kClientW, kClientH));
  std::vector<std::string> seen;
  std::deque<Event> queue;
  for (const Step& step : c.steps) {
    SDL_Event sdl{};
    switch (step.kind) {
      case Step::View: {
        // As the backend measures it: scaled over the window now only in full screen.
        const FullScreenScale now = step.a ? FullScreenScale::Fit(kClientW, kClientH, step.b, step.c)
                                           : FullScreenScale::Fit(kClientW, kClientH, kClientW, kClientH);
        events.SetView(kClientW, kClientH, step.a != 0, now);
        continue;
      }
      case Step::Configure: {
        XNote note;
        note.kind = XNote::Configure;
        note.width = step.b;
        note.height = step.c;
        events.Note(note);
        continue;
      }
      case Step::Leave: {
        XNote note;
        note.kind = XNote::Leave;
        note.x = step.b;
        note.y = step.c;
        events.Note(note);
        continue;
      }
      case Step::OtherX:
        events.Note(XNote{});
        continue;
      case Step::Motion:
        sdl.type = SDL_MOUSEMOTION;
        sdl.motion.x = step.b;
        sdl.motion.y = step.c;
        break;
      case Step::Down:
      case Step::Up:
        sdl.type = step.kind == Step::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        sdl.button.button = SDL_BUTTON_LEFT;
        sdl.button.clicks = 1;
        sdl.button.x = step.b;
        sdl.button.y = step.c;
        break;
      case Step::SdlLeave:
      case Step::SdlEnter:
        sdl.type = SDL_WINDOWEVENT;
        sdl.window.event = step.kind == Step::SdlLeave ? SDL_WINDOWEVENT_LEAVE : SDL_WINDOWEVENT_ENTER;
        break;
    }
    events.Translate(sdl, queue);
    for (const Event& e : queue) {
      const char* name = e.type == Event::MouseMove     ? "move"
                         : e.type == Event::LButtonDown ? "down"
                         : e.type == Event::LButtonUp   ? "up"
                                                        : "other";
      seen.push_back(std::string(name) + " " + std::to_string(e.x) + "," + std::to_string(e.y));
    }
    queue.clear();
  }
  return seen;
}

// At 1920 x 1080 the picture stands 1440 x 1080 from x 240: the full-screen tab's place in the
// window, (758, 24), is then (287, 13) of the picture, a board cell; the pointer resting there
// stands at (1318, 264) of the full-screen window, (598, 146) of the picture.
TEST(SdlEventsTest, PointerEventsAreMappedByTheGeometryTheyWereMadeIn) {
  const Case cases[] = {
      {"entering full screen: the cover's leave and SDL's copy of its point, the new size, the cover gone",
       true,
       {Full(), Left(758, 24), Move(758, 24), SdlLeft(), Configured(kDisplayW, kDisplayH), Other(), SdlEntered(),
        Move(1318, 264)},
       {"move 598,146"}},
      {"entering full screen: a move and a click made before the new size, read after the switch",
       true,
       {Full(), Move(700, 30), Press(758, 24), Release(758, 24), Configured(kDisplayW, kDisplayH),
        Move(1318, 264)},
       {"move 700,30", "down 758,24", "up 758,24", "move 598,146"}},
      {"entering full screen under a window manager: first moved at the old size, then given the display",
       true,
       {Full(), Move(758, 24), Configured(kClientW, kClientH), Move(20, 30), Configured(kDisplayW, kDisplayH),
        Move(1318, 264)},
       {"move 758,24", "move 20,30", "move 598,146"}},
      {"leaving full screen: a move and a click made in full screen, the cover's leave, the old size, the cover "
       "gone",
       true,
       {Full(), Configured(kDisplayW, kDisplayH), Move(1318, 264), Windowed(), Move(1300, 250), Press(1318, 264),
        Release(1318, 264), Left(1318, 264), SdlLeft(), Configured(kClientW, kClientH), Other(), SdlEntered(),
        Move(758, 24)},
       {"move 598,146", "move 588,138", "down 598,146", "up 598,146", "move 758,24"}},
      {"leaving full screen with a click on the tab: the cover's leave, and SDL's copy of its point held inside "
       "the size it asked for; the pointer then stands outside the window",
       true,
       {Full(), Configured(kDisplayW, kDisplayH), Move(1604, 43), Press(1604, 43), Release(1604, 43), Windowed(),
        Left(1604, 43), Move(799, 43), SdlLeft(), Configured(kDisplayW, kDisplayH), Configured(kClientW, kClientH)},
       {"move 757,23", "down 757,23", "up 757,23"}},
      {"leaving full screen under a window manager: the display's size told again, the window's own size at "
       "the display's corner, then its place",
       true,
       {Full(), Configured(kDisplayW, kDisplayH), Windowed(), Configured(kDisplayW, kDisplayH), Move(1318, 264),
        Configured(kClientW, kClientH), Move(758, 24), Configured(kClientW, kClientH), Move(700, 20)},
       {"move 598,146", "move 758,24", "move 700,20"}},
      {"a full-screen window whose manager gives it less than the display: the picture as scaled over it",
       true,
       {Full(), Configured(kDisplayW, 1050), Move(960, 525)},
       {"move 400,300"}},
      {"without X events: mapped as the window stands now", false, {Full(), Move(1318, 264)}, {"move 598,146"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Translated(c), c.expected) << c.what;
}

// The engine hears of a pointer that left only by a move to where it went; one that did not move
// while the window was covered or taken from under it is told nothing.
TEST(SdlEventsTest, APointerThatLeavesIsToldWhereItWent) {
  const Case cases[] = {
      {"across the top edge over a tab",
       true,
       {Windowed(), Move(701, 8), Left(701, -1), SdlLeft()},
       {"move 701,8", "move 701,-1"}},
      {"across the right edge beside the close tab",
       true,
       {Windowed(), Move(797, 10), Left(802, 10), SdlLeft()},
       {"move 797,10", "move 802,10"}},
      {"a window covered under a pointer at rest, and SDL's copy of the point",
       true,
       {Windowed(), Move(400, 300), Left(400, 300), Move(400, 300), SdlLeft(), Other(), SdlEntered(),
        Move(400, 300)},
       {"move 400,300", "move 400,300"}},
      {"a leave SDL does not follow with its own (a grab's), then the grab's end brings the pointer back",
       true,
       {Windowed(), Move(400, 300), Left(400, 300), Move(400, 300), Other(), SdlEntered(), Move(410, 300)},
       {"move 400,300", "move 410,300"}},
      {"without X events, the pointer outside", false, {Windowed(), Move(5, 100), SdlLeft()}, {"move 5,100", "move -5,100"},
       -5, 100},
      {"without X events, the pointer back inside", false, {Windowed(), Move(5, 100), SdlLeft()}, {"move 5,100"}, 8,
       100},
  };
  for (const Case& c : cases) EXPECT_EQ(Translated(c), c.expected) << c.what;
}

}  // namespace
