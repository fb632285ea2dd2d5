// The screen base: the frame step (factor, way points, velocity, expiry), drawing, input routing
// and the screen protocol, driven through the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clip/ClipFixtures.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"
#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipCheckBox.h"
#include "engine/clip/OClipEdit.h"
#include "engine/clip/OClipControl.h"
#include "engine/screen/OEngine.h"
#include "screen/ScreenFixtures.h"

namespace {

std::vector<std::string>* journal = nullptr;
void Note(const std::string& entry) {
  if (journal) journal->push_back(entry);
}

class TracedClip : public OClip {
 public:
  explicit TracedClip(std::string clipName) : name(std::move(clipName)) {
    AddFrame(fixtures::SolidPicture(4, 4, 0x808080));
  }
  ~TracedClip() override { Note("delete " + name); }
  void Update(unsigned ms) override {
    Note("update " + name);
    OClip::Update(ms);
  }
  void OnWayPoint(PointSpeed p) override {
    Note("clip waypoint " + name + " " + std::to_string(int(p.x)));
    if (stopOnWayPoint) moving = 0;
  }
  void OnPathEnd(PointSpeed p) override { Note("clip pathend " + name + " " + std::to_string(int(p.x))); }
  void OnFinished() override { Note("finished " + name); }
  std::string name;
  bool stopOnWayPoint = false;
};

class TracedScreen : public OEngine {
 public:
  TracedScreen(OWindow* window, std::string screenName, int x = 0, int y = 0, int w = 100, int h = 80)
      : OEngine(window, x, y, w, h), name(std::move(screenName)) {}
  void OnClipWayPoint(OClip* clip, PointSpeed) override { Note("screen waypoint " + Name(clip)); }
  void OnClipPathEnd(OClip* clip, PointSpeed) override { Note("screen pathend " + Name(clip)); }
  void OnClipFinished(OClip* clip) override { Note("screen finished " + Name(clip)); }
  void OnCommand(OClipControl* control) override { commands.push_back(control); }
  void OnChildClosed(OEngine* child, int result) override {
    Note(name + " child closed " + std::to_string(result) + (currentScreen == this ? " current" : " not current"));
    lastChild = child;
    if (onChildClosed) onChildClosed();
  }
  static std::string Name(OClip* clip) {
    auto* traced = dynamic_cast<TracedClip*>(clip);
    return traced ? traced->name : "?";
  }
  std::string name;
  std::vector<OClipControl*> commands;
  OEngine* lastChild = nullptr;
  std::function<void()> onChildClosed;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  void TearDown() override {
    journal = nullptr;
    currentScreen = nullptr;
  }
  std::vector<std::string> log;
  fixtures::HeadlessWindow host;
};

TEST_F(ScreenTest, FactorIsWholeFrameIntervalsAtMostFive) {
  const struct {
    int elapsed;
    double moved;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {49, 4}, {50, 5}, {200, 5}, {-30, 0}};
  for (const auto& c : cases) {
    TracedScreen screen(&host.window, "s");
    auto* clip = new TracedClip("a");
    clip->AddPath({{1000, 0, 1}}, true);
    screen.AddClip(clip);
    screen.OnTick(c.elapsed);
    EXPECT_DOUBLE_EQ(clip->x, c.moved) << c.elapsed;
    // Velocity moves by the same factor (on a screen of its own: a tick's rest moves with the next).
    TracedScreen other(&host.window, "v");
    auto* flier = new TracedClip("b");
    flier->velocityX = 2;
    flier->velocityZ = -1;
    other.AddClip(flier);
    other.OnTick(c.elapsed);
    EXPECT_DOUBLE_EQ(flier->x, 2 * c.moved) << c.elapsed;
    EXPECT_DOUBLE_EQ(flier->z, -c.moved) << c.elapsed;
  }
}

// The ticks hand over real time, seldom whole intervals: what a tick leaves of an interval moves
// with the next one, so the movement keeps to the clock.
TEST_F(ScreenTest, ARestOfAnIntervalMovesWithTheNextTick) {
  const struct {
    int elapsed;
    double x;
  } ticks[] = {{15, 1}, {15, 3}, {15, 4}, {15, 6}, {57, 11}, {13, 13}, {9, 13}, {1, 14}, {19, 15}};
  TracedScreen screen(&host.window, "s");
  auto* clip = new TracedClip("a");
  clip->velocityX = 1;
  screen.AddClip(clip);
  for (const auto& t : ticks) {
    screen.OnTick(t.elapsed);
    EXPECT_DOUBLE_EQ(clip->x, t.x) << "after the tick of " << t.elapsed;
  }
}

TEST_F(ScreenTest, PathStepsAlongTheLineAndLandsExactly) {
  TracedScreen screen(&host.window, "s");
  auto* clip = new TracedClip("a");
  clip->velocityX = 7;
  clip->velocityY = 8;
  clip->velocityZ = 9;
  clip->AddPath({{30, 40, 5}}, true);
  screen.AddClip(clip);
  for (int tick = 1; tick <= 9; ++tick) {
    screen.OnTick(10);
    EXPECT_NEAR(clip->x, 3 * tick, 1e-9);
    EXPECT_NEAR(clip->y, 4 * tick, 1e-9);
  }
  log.clear();
  screen.OnTick(10);
  EXPECT_EQ(clip->x, 30);
  EXPECT_EQ(clip->y, 40);
  EXPECT_TRUE(clip->path.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"clip pathend a 30", "screen pathend a", "update a"}));
  EXPECT_EQ(clip->velocityX, 0);
  EXPECT_EQ(clip->velocityY, 0);
  EXPECT_EQ(clip->velocityZ, 9);
  EXPECT_EQ(clip->moving, 1);
  // The hooks fire once; a velocity set later moves the clip again.
  log.clear();
  screen.OnTick(10);
  EXPECT_EQ(log, std::vector<std::string>{"update a"});
  clip->velocityX = 1;
  screen.OnTick(10);
  EXPECT_EQ(clip->x, 31);
}

TEST_F(ScreenTest, LateTickWalksItsPathOneIntervalAtATime) {
  TracedScreen screen(&host.window, "s");
  auto* clip = new TracedClip("a");
  clip->AddPath({{300, 400, 1}}, true);
  screen.AddClip(clip);
  screen.OnTick(200);
  EXPECT_NEAR(clip->x, 3, 1e-9);
  EXPECT_NEAR(clip->y, 4, 1e-9);

  // Points closer than a tick's travel: each interval of a late tick takes the next one, as
  // that many ticks would, and what is left after the last point moves by velocity.
  auto* walker = new TracedClip("w");
  walker->velocityZ = 2;
  walker->AddPath({{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}, true);
  screen.RemoveClip(clip, true);
  screen.AddClip(walker);
  log.clear();
  screen.OnTick(50);
  EXPECT_EQ(log, (std::vector<std::string>{"clip waypoint w 0", "screen waypoint w", "clip waypoint w 0",
                                           "screen waypoint w", "clip pathend w 0", "screen pathend w",
                                           "update w"}));
  EXPECT_EQ(walker->y, 3);
  EXPECT_EQ(walker->z, 4) << "the two intervals after the last point move by velocity";

  // The same journey in one-interval ticks ends at the same place after the same time.
  auto* stepper = new TracedClip("t");
  stepper->velocityZ = 2;
  stepper->AddPath({{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}, true);
  screen.RemoveClip(walker, true);
  screen.AddClip(stepper);
  for (int tick = 0; tick < 5; ++tick) screen.OnTick(10);
  EXPECT_EQ(stepper->y, 3);
  EXPECT_EQ(stepper->z, 4);

  // A hook that stops the clip stops the rest of the tick's walk.
  auto* stopper = new TracedClip("s");
  stopper->AddPath({{0, 1, 1}, {0, 2, 1}, {0, 3, 1}}, true);
  stopper->stopOnWayPoint = true;
  screen.RemoveClip(stepper, true);
  screen.AddClip(stopper);
  screen.OnTick(50);
  EXPECT_EQ(stopper->y, 1);
  EXPECT_EQ(stopper->path.size(), 2u);
}

TEST_F(ScreenTest, NearAxisRulesAndStandingOnThePoint) {
  TracedScreen screen(&host.window, "s");
  auto* vertical = new TracedClip("v");
  vertical->AddPath({{0, 100, 2}}, true);
  auto* standing = new TracedClip("p");
  standing->x = 5;
  standing->y = 6;
  standing->AddPath({{5, 6, 3}}, true);
  auto* still = new TracedClip("z");
  still->AddPath({{50, 50, 0}}, true);
  screen.AddClip(vertical);
  screen.AddClip(standing);
  screen.AddClip(still);
  // Below one interval nothing moves, yet a clip on its point has the point popped.
  screen.OnTick(5);
  EXPECT_EQ(vertical->y, 0);
  EXPECT_TRUE(standing->path.empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "screen pathend p"), 1);
  screen.OnTick(10);
  EXPECT_DOUBLE_EQ(vertical->x, 0.00001);
  EXPECT_DOUBLE_EQ(vertical->y, 2);
  for (int i = 0; i < 100; ++i) screen.OnTick(50);
  EXPECT_EQ(still->path.size(), 1u);
  EXPECT_EQ(still->x, 0);
}

TEST_F(ScreenTest, ExpiredClipLeavesInTheSameTickAndTheNextIsStillUpdated) {
  TracedScreen screen(&host.window, "s");
  auto* first = new TracedClip("a");
  auto* dying = new TracedClip("b");
  auto* last = new TracedClip("c");
  dying->lifeTime = 15;
  screen.AddClip(first);
  screen.AddClip(dying);
  screen.AddClip(last);
  screen.OnTick(10);
  log.clear();
  screen.OnTick(10);
  EXPECT_EQ(log, (std::vector<std::string>{"update a", "update b", "screen finished b", "finished b", "delete b",
                                           "update c"}));
  EXPECT_EQ(screen.clips, (std::vector<OClip*>{first, last}));
}

TEST_F(ScreenTest, FinishActionEndsTheClipWithOneNotification) {
  TracedScreen screen(&host.window, "s");
  auto* clip = new TracedClip("a");
  clip->SetFrameAction(FrameFinish, 0, 0, 0, -1);
  screen.AddClip(clip);
  for (int i = 0; i < 10; ++i) screen.OnTick(10);
  EXPECT_TRUE(screen.clips.empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "finished a"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "screen finished a"), 1);
}

// Every way a screen deletes a clip also drops it from the controls.
TEST_F(ScreenTest, DeletedControlsLeaveTheControlList) {
  const struct {
    const char* how;
    void (*remove)(OEngine& screen, OClipButton* button);
  } cases[] = {
      {"RemoveClip", [](OEngine& s, OClipButton* b) { s.RemoveClip(b, true); }},
      {"RemoveControl", [](OEngine& s, OClipButton* b) { s.RemoveControl(b, true); }},
      {"Purge",
       [](OEngine& s, OClipButton* b) {
         b->lifeTime = 0;
         s.PurgeFinishedClips(true);
       }},
      {"Expiry",
       [](OEngine& s, OClipButton* b) {
         b->lifeTime = 5;
         s.OnTick(10);
       }},
  };
  for (const auto& c : cases) {
    TracedScreen screen(&host.window, "s");
    auto* button = new OClipButton();
    fixtures::AddLooks(button, 10, 10, {1, 2, 3});
    auto* other = new OClipButton();
    fixtures::AddLooks(other, 10, 10, {1, 2, 3});
    screen.AddControl(button);
    screen.AddControl(other);
    c.remove(screen, button);
    EXPECT_EQ(screen.controls, std::vector<OClipControl*>{other}) << c.how;
    EXPECT_EQ(screen.clips, std::vector<OClip*>{other}) << c.how;
    screen.OnMouseDown(5, 5);
    screen.OnMouseUp(5, 5);
    screen.OnKeyDown(9, 0);
  }
}

TEST_F(ScreenTest, RemovingWithoutDeletionKeepsTheClipAliveAndNotesItsArea) {
  TracedScreen screen(&host.window, "s");
  screen.renderMode = RenderModeDirty;
  auto* clip = new TracedClip("a");
  clip->x = 7;
  screen.AddClip(clip);
  screen.RemoveClip(clip, false);
  screen.RemoveClip(clip, false);  // not in the list any more: ignored
  EXPECT_TRUE(screen.clips.empty());
  ASSERT_EQ(screen.dirtyRects.size(), 1u);
  EXPECT_EQ(screen.dirtyRects[0].left, 0);
  EXPECT_EQ(screen.dirtyRects[0].right, 11);
  delete clip;
}

// Only the dirty-rectangle mode empties the list, so the full-redraw mode must not fill it.
TEST_F(ScreenTest, FullRedrawModeCollectsNoRectangles) {
  TracedScreen screen(&host.window, "s");
  screen.Show(&currentScreen);
  journal = nullptr;
  for (int i = 0; i < 10000; ++i) {
    auto* clip = new OClip();
    clip->AddFrame(fixtures::SolidPicture(2, 2, 0x010203));
    clip->lifeTime = 1;
    screen.AddClip(clip);
    if (i % 3 == 0) {
      clip->lifeTime = 0;
      screen.PurgeFinishedClips(true);
    }
  }
  screen.OnTick(10);  // the rest expire here
  auto* kept = new OClip();
  kept->AddFrame(fixtures::SolidPicture(2, 2, 0x010203));
  screen.AddClip(kept);
  screen.RemoveClip(kept, true);
  EXPECT_TRUE(screen.clips.empty());
  EXPECT_TRUE(screen.dirtyRects.empty());

  // A list left from the dirty-rectangle mode goes with the first drawing in full-redraw mode.
  screen.renderMode = RenderModeDirty;
  auto* gone = fixtures::SolidClip(2, 2, 0x010203);
  screen.AddClip(gone);
  screen.RemoveClip(gone, true);
  ASSERT_FALSE(screen.dirtyRects.empty());
  screen.renderMode = RenderModeFull;
  screen.OnTick(10);
  EXPECT_TRUE(screen.dirtyRects.empty());
}

// The full-redraw mode draws only what changed; every change below must leave the window exactly
// as a full redraw of the same state would, and an unchanged screen sends nothing.
TEST_F(ScreenTest, FullRedrawModeRedrawsOnlyWhatChangedWithTheSamePixels) {
  struct Step {
    const char* what;
    std::function<void(TracedScreen&, std::vector<OClip*>&)> change;
    bool sends;
    bool whole = false;  // a change of order is drawn whole
  };
  OBitmap* overlay = fixtures::SolidPicture(3, 3, 0x00FFFF);
  const Step steps[] = {
      {"nothing", [](TracedScreen&, std::vector<OClip*>&) {}, false},
      {"move", [](TracedScreen&, std::vector<OClip*>& c) { c[0]->x += 3.6; }, true},
      {"move below a step", [](TracedScreen&, std::vector<OClip*>& c) { c[0]->x += 0.2; }, false},
      {"other look", [](TracedScreen&, std::vector<OClip*>& c) { c[1]->SetFrame(1); }, true},
      {"level", [](TracedScreen&, std::vector<OClip*>& c) { c[1]->SetLevel(100); }, true},
      {"key", [](TracedScreen&, std::vector<OClip*>& c) { c[1]->layers[0]->colourKey = 0xFF55FF; }, true},
      {"key removed", [](TracedScreen&, std::vector<OClip*>& c) { c[1]->layers[0]->colourKey = -1; }, true},
      {"hide", [](TracedScreen&, std::vector<OClip*>& c) { c[2]->visible = 0; }, true},
      {"show", [](TracedScreen&, std::vector<OClip*>& c) { c[2]->visible = 1; }, true},
      {"overlay layer", [&](TracedScreen&, std::vector<OClip*>& c) { c[2]->layers.push_back(overlay); }, true},
      {"overlay gone", [](TracedScreen&, std::vector<OClip*>& c) { c[2]->layers.pop_back(); }, true},
      {"own pixels redrawn",
       [](TracedScreen&, std::vector<OClip*>& c) {
         OBitmap* picture = c[3]->layers[0];
         picture->fillColour = 0x445566;
         picture->Fill(nullptr);
         c[3]->wasVisible = 0;  // how a clip says it redrew its own picture
       },
       true},
      // Pictures written in place, as the caret and the text clips do, with nothing else told.
      {"pixels rewritten in place",
       [](TracedScreen&, std::vector<OClip*>& c) {
         c[0]->layers[0]->fillColour = 0x13579B;
         c[0]->layers[0]->Fill(nullptr);
       },
       true},
      {"picture drawn into",
       [&](TracedScreen&, std::vector<OClip*>& c) { c[2]->layers[0]->Blit(overlay, 2, 2); }, true},
      {"removed",
       [](TracedScreen& s, std::vector<OClip*>& c) {
         s.RemoveClip(c[3], true);
         c.erase(c.begin() + 3);
       },
       true},
      {"added",
       [](TracedScreen& s, std::vector<OClip*>& c) {
         auto* clip = fixtures::SolidClip(6, 6, 0x123456, 30, 12);
         s.AddClip(clip);
         c.push_back(clip);
       },
       true},
      {"order", [](TracedScreen& s, std::vector<OClip*>& c) { c[0]->z = -1, c[1]->z = 2, s.SortClips(); }, true, true},
      {"partly off the screen", [](TracedScreen&, std::vector<OClip*>& c) { c[0]->x = -3, c[0]->y = 77; }, true},
      // Just over a third of the screen is still drawn in parts; only more than half goes whole.
      {"a third of the screen",
       [](TracedScreen& s, std::vector<OClip*>& c) {
         auto* clip = fixtures::SolidClip(41, 40, 0x654321, 10, 30);
         s.AddClip(clip);
         c.push_back(clip);
       },
       true},
      {"over half of the screen", [](TracedScreen&, std::vector<OClip*>& c) { c.back()->y = -5; }, true, true},
  };
  TracedScreen screen(&host.window, "s", 7, 5, 60, 80);
  screen.backgroundColour = 0x203040;
  std::vector<OClip*> made;
  const int colours[] = {0xAA0000, 0x00AA00, 0x0000AA, 0x777777};
  for (int i = 0; i < 4; ++i) {
    auto* clip = new OClip();
    clip->AddFrame(fixtures::SolidPicture(12, 10, colours[i]));
    clip->AddFrame(fixtures::SolidPicture(8, 14, colours[i] ^ 0xFFFFFF));
    clip->x = 4 + 9 * i;  // each overlaps the next
    clip->y = 3 + 5 * i;
    clip->SetFrame(0);
    clip->frameDelay = 1 << 30;  // looks change only when a step says so
    screen.AddClip(clip);
    made.push_back(clip);
  }
  screen.Show(&currentScreen);
  screen.OnTick(10);
  OBitmap whole(60, 80);
  for (const Step& step : steps) {
    step.change(screen, made);
    const int presents = host.backend.presentCount;
    const long long pixels = host.backend.presentedPixels;
    screen.OnTick(10);
    EXPECT_EQ(host.backend.presentCount > presents, step.sends) << step.what;
    if (!step.whole) {
      EXPECT_LT(host.backend.presentedPixels - pixels, 60 * 80 / 2) << step.what << ": sent more than the change";
    } else {
      EXPECT_EQ(host.backend.presentedPixels - pixels, 60 * 80) << step.what << ": not drawn whole";
    }
    screen.DrawAllInto(whole);
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 60; ++x)
        if (host.backend.Pixel(7 + x, 5 + y) != static_cast<uint32_t>(fixtures::PixelAt(&whole, x, y))) ++wrong;
    EXPECT_EQ(wrong, 0) << step.what;
  }
  delete overlay;
}

TEST_F(ScreenTest, EmptyClipsAreNotAdded) {
  TracedScreen screen(&host.window, "s");
  OClip empty;
  screen.AddClip(&empty);
  screen.AddClip(nullptr);
  OClipButton button;
  screen.AddControl(&button);
  EXPECT_TRUE(screen.clips.empty());
  EXPECT_TRUE(screen.controls.empty());
}

TEST_F(ScreenTest, SortIsStableByDepthFarthestFirst) {
  TracedScreen screen(&host.window, "s");
  std::vector<TracedClip*> made;
  const double depths[] = {1, 5, 1, 3, 5};
  for (int i = 0; i < 5; ++i) {
    made.push_back(new TracedClip(std::to_string(i)));
    made.back()->z = depths[i];
    screen.AddClip(made.back());
  }
  screen.SortClips();
  EXPECT_EQ(screen.clips, (std::vector<OClip*>{made[1], made[4], made[3], made[0], made[2]}));
}

TEST_F(ScreenTest, RedrawAllFillsDrawsTruncatedAndPresentsAtTheOrigin) {
  TracedScreen screen(&host.window, "s", 30, 20, 40, 30);
  OEngine* current = nullptr;
  screen.backgroundColour = 0x112233;
  auto* a = fixtures::SolidClip(4, 4, 0xFF0000, -0.7, 2.9);   // drawn at (0, 2)
  auto* b = fixtures::SolidClip(4, 4, 0x00FF00, 10 - 1.2, 10);  // drawn at (8, 10)
  b->frames[0]->offsetX = 2;  // plus the frame's place inside the clip
  auto* hidden = fixtures::SolidClip(4, 4, 0x0000FF);
  hidden->visible = 0;
  auto* empty = new OClip();  // a composite whose sequence has no frames
  empty->AddSequence();
  screen.AddClip(a);
  screen.AddClip(b);
  screen.AddClip(hidden);
  screen.AddClip(empty);
  screen.Show(&current);
  auto pixel = [&](int x, int y) { return int(host.backend.Pixel(30 + x, 20 + y)); };
  EXPECT_EQ(pixel(0, 2), 0xFF0000);
  EXPECT_EQ(pixel(3, 5), 0xFF0000);
  EXPECT_EQ(pixel(4, 2), 0x112233);
  EXPECT_EQ(pixel(0, 1), 0x112233);
  EXPECT_EQ(pixel(9, 10), 0x112233);
  EXPECT_EQ(pixel(10, 10), 0x00FF00);
  EXPECT_EQ(pixel(13, 13), 0x00FF00);
  EXPECT_EQ(pixel(14, 10), 0x112233);
  EXPECT_EQ(pixel(1, 0), 0x112233);  // the hidden clip
  EXPECT_EQ(b->lastX, 10);
  EXPECT_EQ(b->lastW, 4);
  EXPECT_EQ(empty->lastW, 0);
  EXPECT_NE(host.backend.Pixel(29, 20), 0x112233u);  // nothing outside the screen's area
}

TEST_F(ScreenTest, DirtyRectanglesMergeOnOverlapOnlyAndRedrawWhatMoved) {
  TracedScreen screen(&host.window, "s", 0, 0, 60, 40);
  OEngine* current = nullptr;
  screen.renderMode = RenderModeDirty;
  screen.backgroundColour = 0x000010;
  auto* mover = fixtures::SolidClip(5, 5, 0xAA0000);
  auto* still = fixtures::SolidClip(5, 5, 0x00AA00, 5);  // touches the mover's box without overlapping it
  screen.AddClip(mover);
  screen.AddClip(still);
  screen.Show(&current);
  // The first tick draws both new clips; nothing changed since, so nothing is collected.
  screen.OnTick(10);
  EXPECT_TRUE(screen.dirtyRects.empty());
  EXPECT_EQ(host.backend.Pixel(2, 2), 0xAA0000u);
  screen.CollectDirtyRects(mover);
  screen.CollectDirtyRects(still);
  EXPECT_TRUE(screen.dirtyRects.empty());
  mover->x = 20;
  mover->y = 20;
  const int presentsBefore = host.backend.presentCount;
  screen.OnTick(10);
  EXPECT_EQ(host.backend.presentCount - presentsBefore, 2);  // old and new place
  EXPECT_EQ(host.backend.Pixel(2, 2), 0x000010u);
  EXPECT_EQ(host.backend.Pixel(22, 22), 0xAA0000u);
  EXPECT_EQ(host.backend.Pixel(6, 2), 0x00AA00u);
  // An overlapping move merges old and new place into one rectangle.
  mover->x = 22;
  screen.CollectDirtyRects(mover);
  screen.CollectDirtyRects(still);
  ASSERT_EQ(screen.dirtyRects.size(), 1u);
  EXPECT_EQ(screen.dirtyRects[0].left, 20);
  EXPECT_EQ(screen.dirtyRects[0].right, 27);
  screen.RedrawDirty();
  EXPECT_EQ(host.backend.Pixel(21, 22), 0x000010u);
  EXPECT_EQ(host.backend.Pixel(26, 22), 0xAA0000u);
}

TEST_F(ScreenTest, TouchingRectanglesStaySeparate) {
  TracedScreen screen(&host.window, "s");
  auto* a = fixtures::SolidClip(5, 5, 1);
  auto* b = fixtures::SolidClip(5, 5, 2, 5);
  auto* c = fixtures::SolidClip(5, 5, 3, 7, 20);
  screen.AddClip(a);
  screen.AddClip(b);
  screen.AddClip(c);
  screen.CollectDirtyRects(a);
  screen.CollectDirtyRects(b);
  EXPECT_EQ(screen.dirtyRects.size(), 2u);
  c->y = 3;  // now it overlaps b only, and the merged rectangle then meets nothing else
  screen.CollectDirtyRects(c);
  ASSERT_EQ(screen.dirtyRects.size(), 2u);
  EXPECT_EQ(screen.dirtyRects[1].left, 5);
  EXPECT_EQ(screen.dirtyRects[1].right, 12);
  EXPECT_EQ(screen.dirtyRects[1].bottom, 8);
}

TEST_F(ScreenTest, ViewportChangeRemakesTheBackBuffer) {
  TracedScreen screen(&host.window, "s", 0, 0, 40, 30);
  EXPECT_EQ(screen.backBuffer, nullptr);
  screen.SetViewport(5, 6, 20, 10);
  EXPECT_EQ(screen.backBuffer, nullptr);  // none before Show
  screen.Show(nullptr);
  ASSERT_NE(screen.backBuffer, nullptr);
  EXPECT_EQ(screen.SetViewport(1, 2, 30, 12), 1);
  EXPECT_EQ(screen.backBuffer->Width(), 30);
  EXPECT_EQ(screen.originY, 2);
}

// The same size at a new place: the back buffer made again (most often where the old one stood
// in memory) holds nothing yet, and the window has nothing of the screen there.
TEST_F(ScreenTest, ViewportChangeIsDrawnWholeAtItsNewPlace) {
  TracedScreen screen(&host.window, "s", 0, 0, 40, 30);
  screen.backgroundColour = 0x102030;
  screen.AddClip(fixtures::SolidClip(4, 4, 0xAA0000, 1, 2));
  screen.Show(&currentScreen);
  screen.OnTick(10);
  screen.SetViewport(100, 50, 40, 30);
  const long long before = host.backend.presentedPixels;
  screen.OnTick(10);
  EXPECT_EQ(host.backend.presentedPixels - before, 40 * 30);
  int wrong = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool onClip = x >= 1 && x < 5 && y >= 2 && y < 6;
      if (host.backend.Pixel(100 + x, 50 + y) != (onClip ? 0xAA0000u : 0x102030u)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

// Buttons A and B side by side; each row is a press and a release.
TEST_F(ScreenTest, ClickRuleNeedsPressAndReleaseOnTheSameButton) {
  TracedScreen screen(&host.window, "s", 100, 50);
  auto* a = new OClipButton();
  fixtures::AddLooks(a, 10, 10, {1, 2, 3});
  auto* b = new OClipButton();
  fixtures::AddLooks(b, 10, 10, {1, 2, 3});
  b->x = 20;
  screen.AddControl(a);
  screen.AddControl(b);
  const int ax = 105, bx = 125, y = 55, nowhere = 300;
  // Press and release on A: A's command, A stays armed.
  screen.OnMouseDown(ax, y);
  EXPECT_EQ(screen.OnMouseUp(ax, y), a);
  EXPECT_EQ(screen.commands, std::vector<OClipControl*>{a});
  EXPECT_EQ(a->armed, 1);
  // Press on B, release on A: the press went to B alone, so A's earlier click is spent.
  screen.OnMouseDown(bx, y);
  EXPECT_EQ(b->armed, 1);
  EXPECT_EQ(a->armed, 0);
  EXPECT_EQ(screen.OnMouseUp(ax, y), a);
  EXPECT_EQ(screen.commands.size(), 1u);
  EXPECT_EQ(b->armed, 0);
  // A release over nothing fires nothing and disarms everyone.
  screen.OnMouseDown(ax, y);
  EXPECT_EQ(screen.OnMouseUp(nowhere, y), nullptr);
  EXPECT_EQ(screen.commands.size(), 1u);
  EXPECT_EQ(a->armed, 0);
  EXPECT_EQ(b->armed, 0);
  // A press over nothing disarms the button of the last click.
  screen.OnMouseDown(ax, y);
  screen.OnMouseUp(ax, y);
  ASSERT_EQ(screen.commands.size(), 2u);
  screen.OnMouseDown(nowhere, y);
  EXPECT_EQ(a->armed, 0);
  EXPECT_EQ(screen.OnMouseUp(ax, y), a);
  EXPECT_EQ(screen.commands.size(), 2u);
  // A hidden button takes no press and fires nothing.
  b->visible = 0;
  screen.OnMouseDown(bx, y);
  EXPECT_EQ(screen.OnMouseUp(bx, y), nullptr);
  EXPECT_EQ(screen.commands.size(), 2u);
}

// Buttons A (columns 0 to 10, both edges its own) and B (8 to 18), B drawn over A. Under every
// point, for a move, a press, a drag and a release: at most one lights, it is the one the release
// fires, and a release fires only the button the press went to.
TEST_F(ScreenTest, OverlappingButtonsLightAndFireOneButtonPerPoint) {
  TracedScreen screen(&host.window, "s", 100, 50);
  auto* a = new OClipButton();
  fixtures::AddLooks(a, 10, 10, {1, 2, 3});
  auto* b = new OClipButton();
  fixtures::AddLooks(b, 10, 10, {1, 2, 3});
  b->x = 8;
  screen.AddControl(a);
  screen.AddControl(b);
  const int y = 55;
  auto lit = [&] {
    std::vector<OClipControl*> on;
    for (OClipControl* c : {a, b})
      if (c->sequenceIndex != 0) on.push_back(c);
    return on;
  };
  auto only = [](OClipControl* c) { return c ? std::vector<OClipControl*>{c} : std::vector<OClipControl*>{}; };
  auto fired = [&](size_t before) {
    return std::vector<OClipControl*>(screen.commands.begin() + long(before), screen.commands.end());
  };
  struct Start {
    int column;
    OClipButton* button;
  };
  const Start starts[] = {{2, a}, {15, b}, {40, nullptr}};
  for (int column = -1; column <= 20; ++column) {
    SCOPED_TRACE(testing::Message() << "column " << column);
    const int x = 100 + column;
    OClipButton* owner = column >= 8 && column <= 18 ? b : column >= 0 && column <= 10 ? a : nullptr;
    EXPECT_EQ(screen.OnMouseMove(x, y), owner);
    EXPECT_EQ(lit(), only(owner)) << "hover";
    size_t before = screen.commands.size();
    EXPECT_EQ(screen.OnMouseDown(x, y), owner);
    EXPECT_EQ(lit(), only(owner)) << "pressed";
    EXPECT_EQ(screen.OnMouseUp(x, y), owner);
    EXPECT_EQ(fired(before), only(owner)) << "click";
    for (const Start& start : starts) {
      SCOPED_TRACE(testing::Message() << "drag from column " << start.column);
      screen.OnMouseDown(100 + start.column, y);
      screen.OnMouseMove(x, y);
      // The pressed button keeps a point that is on it; no other lights under the drag.
      OClipButton* held = start.button && start.button->InsideBox(column, 5) ? start.button : nullptr;
      EXPECT_EQ(lit(), only(held)) << "dragged";
      before = screen.commands.size();
      screen.OnMouseUp(x, y);
      EXPECT_EQ(fired(before), only(held)) << "released";
    }
  }
}

// A button armed by its last click, that a press in the overlap passed by, fires nothing when the
// press is dragged onto it and let go.
TEST_F(ScreenTest, APressThatWentToAnotherButtonDisarmsTheOneUnderIt) {
  TracedScreen screen(&host.window, "s", 100, 50);
  auto* a = new OClipButton();
  fixtures::AddLooks(a, 10, 10, {1, 2, 3});
  auto* b = new OClipButton();
  fixtures::AddLooks(b, 10, 10, {1, 2, 3});
  b->x = 8;
  screen.AddControl(a);
  screen.AddControl(b);
  const int y = 55;
  screen.OnMouseDown(102, y);
  screen.OnMouseUp(102, y);
  ASSERT_EQ(screen.commands, std::vector<OClipControl*>{a});
  ASSERT_EQ(a->armed, 1);
  EXPECT_EQ(screen.OnMouseDown(109, y), b);
  EXPECT_EQ(a->armed, 0) << "A gave the press up";
  EXPECT_EQ(b->armed, 1);
  screen.OnMouseMove(102, y);
  EXPECT_EQ(a->sequenceIndex, 0) << "A lights under a press that is not its own";
  EXPECT_EQ(screen.OnMouseUp(102, y), a);
  EXPECT_EQ(screen.commands.size(), 1u) << "A fired";
}

// A control that records what reaches it and takes the focus when asked.
class Probe : public OClipControl {
 public:
  explicit Probe(bool takes) : takesFocus(takes) { AddFrame(fixtures::SolidPicture(4, 4, 1)); }
  void SetFocus(bool on) override {
    seen += on ? "+" : "-";
    if (takesFocus) hasFocus = on;
  }
  int OnKeyDown(int vk, int) override {
    keys.push_back(vk);
    return 0;
  }
  void OnChar(int ch, int) override { chars.push_back(ch); }
  bool takesFocus;
  std::string seen;
  std::vector<int> keys, chars;
};

TEST_F(ScreenTest, TabMovesTheFocus) {
  {  // One edit box: its focus is taken and given back.
    TracedScreen screen(&host.window, "s");
    auto* edit = new Probe(true);
    screen.AddControl(edit);
    edit->hasFocus = 1;
    screen.OnKeyDown(9, 0);
    EXPECT_EQ(edit->seen, "-+");
    EXPECT_EQ(edit->hasFocus, 1);
  }
  {  // Edit, edit: moves on; from the last it wraps to the first.
    TracedScreen screen(&host.window, "s");
    auto* a = new Probe(true);
    auto* b = new Probe(true);
    screen.AddControl(a);
    screen.AddControl(b);
    a->hasFocus = 1;
    screen.OnKeyDown(9, 0);
    EXPECT_EQ(a->hasFocus, 0);
    EXPECT_EQ(b->hasFocus, 1);
    screen.OnKeyDown(9, 0);
    EXPECT_EQ(a->hasFocus, 1);
    EXPECT_EQ(b->hasFocus, 0);
  }
  {  // Edit then button: the button is highlighted, nobody keeps the focus, Tab then does nothing.
    TracedScreen screen(&host.window, "s");
    auto* edit = new Probe(true);
    auto* button = new OClipButton();
    fixtures::AddLooks(button, 4, 4, {1, 2, 3});
    screen.AddControl(edit);
    screen.AddControl(button);
    edit->hasFocus = 1;
    screen.OnKeyDown(9, 0);
    EXPECT_EQ(edit->hasFocus, 0);
    EXPECT_EQ(button->hasFocus, 0);
    EXPECT_EQ(button->highlighted, 1);
    EXPECT_EQ(button->sequenceIndex, 2);
    screen.OnKeyDown(9, 0);
    EXPECT_EQ(edit->seen, "-");
  }
}

TEST_F(ScreenTest, KeysAndCharactersReachFocusedControlsEvenHidden) {
  TracedScreen screen(&host.window, "s");
  auto* focused = new Probe(true);
  auto* other = new Probe(true);
  screen.AddControl(focused);
  screen.AddControl(other);
  focused->hasFocus = 1;
  focused->visible = 0;
  screen.OnKeyDown(0x25, 0);
  screen.OnChar(-23, 0);  // a signed char 0xE9 arrives unsigned
  EXPECT_EQ(focused->keys, std::vector<int>{0x25});
  EXPECT_EQ(focused->chars, std::vector<int>{0xE9});
  EXPECT_TRUE(other->keys.empty());
  EXPECT_TRUE(other->chars.empty());
}

TEST_F(ScreenTest, PasteSendsClipboardBytesToTheFocus) {
  const struct {
    int vk, modifiers;
    bool pastes;
  } keys[] = {{0x56, 2, true},  {0x56, 3, true},  {0x2D, 1, true},  {0x60, 1, true},
              {0x56, 0, false}, {0x56, 1, false}, {0x2D, 2, false}, {0x60, 0, false}};
  for (const auto& k : keys) {
    TracedScreen screen(&host.window, "s");
    auto* probe = new Probe(true);
    screen.AddControl(probe);
    probe->hasFocus = 1;
    host.backend.hasClipboard = true;
    host.backend.clipboard = std::string("a\tb\xE9", 4);
    screen.OnKeyDown(k.vk, k.modifiers);
    if (k.pastes) {
      EXPECT_EQ(probe->chars, (std::vector<int>{'a', 9, 'b', 0xE9})) << k.vk << " " << k.modifiers;
      EXPECT_TRUE(probe->keys.empty());  // the paste key itself goes nowhere
    } else {
      EXPECT_TRUE(probe->chars.empty());
      EXPECT_EQ(probe->keys, std::vector<int>{k.vk});
    }
  }
  TracedScreen screen(&host.window, "s");
  auto* probe = new Probe(true);
  screen.AddControl(probe);
  probe->hasFocus = 1;
  host.backend.clipboard = std::string(150, 'x');
  screen.OnKeyDown(0x56, 2);
  EXPECT_EQ(probe->chars.size(), 100u);
  probe->chars.clear();
  host.backend.hasClipboard = false;
  screen.OnKeyDown(0x56, 2);
  EXPECT_TRUE(probe->chars.empty());
}

TEST_F(ScreenTest, ShowFreezesTheOpenerAndCloseHandsTheResultBack) {
  TracedScreen game(&host.window, "game", 0, 0, 100, 80);
  TracedScreen dialog(&host.window, "dialog", 20, 10, 40, 30);
  game.backgroundColour = 0x0000AA;
  dialog.backgroundColour = 0xAA0000;
  auto* ticking = new TracedClip("g");
  game.AddClip(ticking);
  game.Show(&currentScreen);
  EXPECT_EQ(currentScreen, &game);
  EXPECT_EQ(game.parent, nullptr);
  dialog.Show(&currentScreen);
  EXPECT_EQ(currentScreen, &dialog);
  EXPECT_EQ(dialog.parent, &game);
  EXPECT_EQ(game.skipNextRender, 1);
  // The dialog shows over the opener's last picture, which stays around it.
  EXPECT_EQ(host.backend.Pixel(25, 15), 0xAA0000u);
  EXPECT_EQ(host.backend.Pixel(5, 5), 0x0000AAu);
  // Showing the opener again while it is covered is refused.
  game.Show(&currentScreen);
  EXPECT_EQ(currentScreen, &dialog);

  dialog.Close(7);
  EXPECT_EQ(currentScreen, &game);
  EXPECT_EQ(game.lastChild, &dialog);
  EXPECT_EQ(dialog.backBuffer, nullptr);
  EXPECT_EQ(dialog.parent, nullptr);
  EXPECT_EQ(dialog.skipNextRender, 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "game child closed 7 current"), log.end());
  EXPECT_EQ(host.backend.Pixel(25, 15), 0x0000AAu);  // the opener redrew at once
  // The opener's first tick after the change draws nothing, the next ones do.
  game.backgroundColour = 0x00AA00;
  game.OnTick(10);
  EXPECT_EQ(host.backend.Pixel(5, 5), 0x0000AAu);
  EXPECT_EQ(game.skipNextRender, 0);
  game.OnTick(10);
  EXPECT_EQ(host.backend.Pixel(5, 5), 0x00AA00u);
}

TEST_F(ScreenTest, ThreeScreensNestAndAChildMayOpenAnotherFromOnChildClosed) {
  TracedScreen game(&host.window, "game");
  TracedScreen options(&host.window, "options", 10, 10, 50, 40);
  TracedScreen confirm(&host.window, "confirm", 20, 20, 20, 10);
  game.Show(&currentScreen);
  options.Show(&currentScreen);
  confirm.Show(&currentScreen);
  EXPECT_EQ(confirm.parent, &options);
  EXPECT_EQ(options.skipNextRender, 1);
  // Options closes itself when the confirmation comes back.
  options.onChildClosed = [&] { options.Close(3); };
  confirm.Close(1);
  EXPECT_EQ(currentScreen, &game);
  EXPECT_EQ(options.lastChild, &confirm);
  EXPECT_EQ(game.lastChild, &options);
  const std::vector<std::string> expected{"options child closed 1 current", "game child closed 3 current"};
  std::vector<std::string> closes;
  for (const auto& entry : log)
    if (entry.find("child closed") != std::string::npos) closes.push_back(entry);
  EXPECT_EQ(closes, expected);
  // The opener may show the same child again from its OnChildClosed; it keeps its new parent.
  game.onChildClosed = [&] {
    if (game.lastChild == &options && !options.parent) options.Show(&currentScreen);
  };
  options.onChildClosed = nullptr;
  options.Show(&currentScreen);
  options.Close(0);
  EXPECT_EQ(currentScreen, &options);
  EXPECT_EQ(options.parent, &game);
  game.onChildClosed = nullptr;
  options.Close(0);
  EXPECT_EQ(currentScreen, &game);
}

TEST_F(ScreenTest, CloseWithoutParentKeepsTheCurrentScreen) {
  TracedScreen intro(&host.window, "intro");
  intro.Show(&currentScreen);
  ASSERT_NE(intro.backBuffer, nullptr);
  intro.Close(0);
  EXPECT_EQ(intro.backBuffer, nullptr);
  EXPECT_EQ(currentScreen, &intro);
  intro.RedrawAll();  // no back buffer: nothing
  intro.OnTick(10);
}

TEST_F(ScreenTest, RepaintParentsDrawsBottomFirst) {
  TracedScreen game(&host.window, "game", 0, 0, 100, 80);
  TracedScreen a(&host.window, "a", 10, 10, 60, 50);
  TracedScreen b(&host.window, "b", 20, 20, 20, 20);
  game.backgroundColour = 0x000001;
  a.backgroundColour = 0x000002;
  b.backgroundColour = 0x000003;
  game.Show(&currentScreen);
  a.Show(&currentScreen);
  b.Show(&currentScreen);
  host.backend.frame.assign(host.backend.frame.size(), 0);
  b.RepaintParents();
  EXPECT_EQ(host.backend.Pixel(5, 5), 1u);
  EXPECT_EQ(host.backend.Pixel(25, 25), 2u);  // a painted over game, b itself not yet
  b.RedrawAll();
  EXPECT_EQ(host.backend.Pixel(25, 25), 3u);
}

TEST_F(ScreenTest, ShowHoverLooksFollowTheCursor) {
  TracedScreen screen(&host.window, "s", 50, 50, 100, 100);
  auto* button = new OClipButton();
  fixtures::AddLooks(button, 10, 10, {1, 2, 3});
  screen.AddControl(button);
  host.backend.cursorX = 55;
  host.backend.cursorY = 55;
  screen.Show(&currentScreen);
  EXPECT_EQ(button->sequenceIndex, 2);
}

// Nothing under a dialog answers the pointer, so nothing there may stay lit: the control under
// the pointer goes out when a dialog opens beside it, on the screen too, and lights again when the
// dialog closes with the pointer still on it.
TEST_F(ScreenTest, ADialogOpeningPutsOutTheHoverOfTheScreenUnderIt) {
  struct Case {
    const char* what;
    OClipControl* (*make)();
    int normal, hover;  // looks
  } cases[] = {
      {"button",
       [] {
         auto* c = new OClipButton();
         fixtures::AddLooks(c, 10, 10, {0x100000, 0x200000, 0x300000});
         return static_cast<OClipControl*>(c);
       },
       0, 2},
      {"check box",
       [] {
         auto* c = new OClipCheckBox();
         fixtures::AddLooks(c, 10, 10, {0x100000, 0x110000, 0x120000, 0x130000, 0x140000, 0x150000});
         return static_cast<OClipControl*>(c);
       },
       0, 4},
      {"edit box",
       [] {
         auto* c = new OClipEdit();
         fixtures::AddLooks(c, 10, 10, {0x100000, 0x200000, 0x300000});
         return static_cast<OClipControl*>(c);
       },
       0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    currentScreen = nullptr;
    TracedScreen game(&host.window, "game", 0, 0, 100, 80);
    TracedScreen dialog(&host.window, "dialog", 40, 30, 50, 40);
    OClipControl* control = c.make();
    control->x = 5;
    control->y = 5;
    game.AddControl(control);
    game.Show(&currentScreen);
    game.OnMouseMove(8, 8);
    host.backend.cursorX = host.backend.cursorY = 8;
    game.OnTick(10);
    ASSERT_EQ(control->sequenceIndex, c.hover);
    const uint32_t lit = host.backend.Pixel(8, 8);
    dialog.Show(&currentScreen);
    EXPECT_EQ(control->sequenceIndex, c.normal);
    EXPECT_EQ(host.backend.Pixel(8, 8), 0x100000u) << "the window still shows it lit";
    dialog.Close(0);
    EXPECT_EQ(control->sequenceIndex, c.hover);
    game.OnTick(10);  // the first tick after a close draws nothing
    game.OnTick(10);
    EXPECT_EQ(host.backend.Pixel(8, 8), lit);
  }
}

}  // namespace
