// Clips in memory: frames and sequences, frame actions and their timing, life time, bounds,
// sharing copies.
#include <gtest/gtest.h>

#include "clip/ClipFixtures.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"

namespace {

// Records the hooks a clip calls on itself.
class RecordingClip : public OClip {
 public:
  // Packs both parameters into one number, param1 * 100 + param2, so a test compares the whole
  // event history as one vector: an event with 3 and 4 records 304.
  void OnFrameEvent(int param1, int param2) override { events.push_back(param1 * 100 + param2); }
  // Counts calls, so a test can check that an end is reported once and not on every later Update.
  void OnFinished() override { ++finished; }
  void OnFrameChanged() override { ++changes; }
  std::vector<int> events;
  int finished = 0;
  int changes = 0;
};

// A leaf of three frames, colours 0x10, 0x11, 0x12.
void MakeLeaf(OClip& clip, int frames = 3) {
  // Frame f is a 2x2 solid picture of colour 0x10 + f, so the colour on screen tells which frame
  // is up.
  for (int f = 0; f < frames; ++f) clip.AddFrame(fixtures::SolidPicture(2, 2, 0x10 + f));
}

// Reads the top-left pixel of the first layer, i.e. the colour of the frame being shown.
int Shown(const OClip& clip) { return fixtures::PixelAt(clip.layers[0], 0, 0); }

TEST(ClipTest, AddFrameGrowsTheClipAndShowsTheFirstFrame) {
  OClip clip;
  clip.AddFrame(fixtures::SolidPicture(3, 1, 1));
  clip.AddFrame(fixtures::SolidPicture(1, 4, 2));
  // A null picture adds nothing: frameCount stays 2.
  clip.AddFrame(nullptr);
  EXPECT_EQ(clip.frameCount, 2);
  // The clip takes the largest size over its frames: width 3 from the first, height 4 from the
  // second.
  EXPECT_EQ(clip.width, 3);
  EXPECT_EQ(clip.height, 4);
  EXPECT_EQ(clip.layers[0], clip.frames[0]);
}

TEST(ClipTest, AddSequenceReplacesFramesAndSequencesGrowTheParent) {
  OClip clip;
  MakeLeaf(clip);
  // Adding a sequence drops the clip's own frames; the sequence keeps the clip as its parent and
  // passes its first frame and size up to it.
  OClip* sequence = clip.AddSequence();
  EXPECT_TRUE(clip.frames.empty());
  EXPECT_EQ(clip.frameCount, 0);
  EXPECT_EQ(clip.sequenceCount, 1);
  EXPECT_EQ(sequence->parent, &clip);
  sequence->AddFrame(fixtures::SolidPicture(5, 6, 7));
  EXPECT_EQ(clip.width, 5);
  EXPECT_EQ(clip.height, 6);
  EXPECT_EQ(clip.layers[0], sequence->frames[0]);
  // Adding a frame to a composite turns it back into a leaf: the sequences are dropped and the
  // frame count starts over at 1.
  clip.AddFrame(fixtures::SolidPicture(1, 1, 8));
  EXPECT_TRUE(clip.sequences.empty());
  EXPECT_EQ(clip.frameCount, 1);
}

TEST(ClipTest, FramesAdvanceEveryHundredMillisecondsAndWrap) {
  RecordingClip clip;
  MakeLeaf(clip);
  // Nine ticks of 10 ms make 90 ms, short of the 100 ms step, so frame 0 stays up; the tenth tick
  // reaches 100 and moves to frame 1.
  for (int tick = 0; tick < 9; ++tick) clip.Update(10);
  EXPECT_EQ(clip.frameIndex, 0);
  clip.Update(10);
  EXPECT_EQ(clip.frameIndex, 1);
  // A late tick shows the next frame only: the excess is dropped.
  clip.Update(250);
  EXPECT_EQ(clip.frameIndex, 2);
  // From frame 2 of three, one step wraps to frame 0, whose colour is 0x10.
  clip.Update(100);
  EXPECT_EQ(clip.frameIndex, 0);
  EXPECT_EQ(Shown(clip), 0x10);
}

TEST(ClipTest, OneFrameNeverAdvances) {
  OClip clip;
  MakeLeaf(clip, 1);
  clip.Update(100);
  clip.Update(100);
  EXPECT_EQ(clip.frameIndex, 0);
}

// One row per frame action: what to set on frame 1, and the frame index, stopped flag and finished
// state expected after one 100 ms update.
struct ActionCase {
  const char* name;
  int action, param1, param2;
  int frameAfter;
  bool stoppedAfter;
  bool finishedAfter;
};

class LeafActionTest : public ::testing::TestWithParam<ActionCase> {};

// The action on frame 1 of a three-frame leaf, run once.
TEST_P(LeafActionTest, RunsWhenTheFrameIsUp) {
  const ActionCase c = GetParam();
  RecordingClip clip;
  MakeLeaf(clip);
  // Sets the action on frame 1, with -1 in the last slot, where the composite tests pass a
  // sequence index; SetFrame(1) then puts frame 1 up for the update to run it.
  clip.SetFrameAction(c.action, c.param1, c.param2, 1, -1);
  clip.SetFrame(1);
  clip.Update(100);
  EXPECT_EQ(clip.frameIndex, c.frameAfter);
  EXPECT_EQ(bool(clip.stopped), c.stoppedAfter);
  EXPECT_EQ(clip.lifeTime == 0, c.finishedAfter);
  EXPECT_EQ(clip.finished, c.finishedAfter ? 1 : 0);
  // Whatever the action did, the layer shown must be the frame at the resulting index.
  EXPECT_EQ(clip.layers[0], clip.frames[clip.frameIndex]);
}

// For example, Jump to 9 is out of range and lands on frame 0; JumpStop to 2 stops there; Event
// 4/5 advances to 2; the unknown action 77 leaves frame 1 up. The last lambda names each test
// after its row.
INSTANTIATE_TEST_SUITE_P(Actions, LeafActionTest,
                         ::testing::Values(ActionCase{"Advance", FrameAdvance, 0, 0, 2, false, false},
                                           ActionCase{"Stop", FrameStop, 0, 0, 1, true, false},
                                           ActionCase{"Finish", FrameFinish, 0, 0, 1, false, true},
                                           ActionCase{"Jump", FrameJump, 0, -1, 0, false, false},
                                           ActionCase{"JumpOutOfRange", FrameJump, 9, -1, 0, false, false},
                                           ActionCase{"JumpStop", FrameJumpStop, 2, 1000, 2, true, false},
                                           ActionCase{"Event", FrameEvent, 4, 5, 2, false, false},
                                           ActionCase{"Unknown", 77, 0, 0, 1, false, false}),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST(ClipTest, StoppedClipNeitherAdvancesNorJumpsButJumpStopStillJumps) {
  OClip clip;
  MakeLeaf(clip);
  clip.stopped = 1;
  clip.Update(100);
  EXPECT_EQ(clip.frameIndex, 0);
  // While stopped, neither a plain advance nor FrameJump moves the clip; FrameJumpStop still
  // jumps, to frame 2.
  clip.SetFrameAction(FrameJump, 2, -1, 0, -1);
  clip.Update(100);
  EXPECT_EQ(clip.frameIndex, 0);
  clip.SetFrameAction(FrameJumpStop, 2, -1, 0, -1);
  clip.Update(100);
  EXPECT_EQ(clip.frameIndex, 2);
}

TEST(ClipTest, EventGoesToTheParentThenAdvances) {
  RecordingClip clip;
  fixtures::AddLooks(&clip, 2, 2, {0x100, 0x200}, 2);
  // The action sits on frame 0 of sequence 1; the update delivers event 304 to the composite and
  // then moves the sequence to frame 1, which becomes the shown layer.
  clip.SetFrameAction(FrameEvent, 3, 4, 0, 1);
  clip.SetFrame(0, 1);
  clip.Update(100);
  EXPECT_EQ(clip.events, std::vector<int>{304});
  EXPECT_EQ(clip.frameIndex, 0);  // the composite's own index follows SetFrame only
  EXPECT_EQ(clip.sequences[1]->frameIndex, 1);
  EXPECT_EQ(clip.layers[0], clip.sequences[1]->frames[1]);
}

// Jumps on a sequence: param2 -1 (action 3) or 1000 (action 4) stays inside the sequence, any
// other value selects a sequence of the parent.
TEST(ClipTest, SequenceJumpsTargetTheParentOrThemselves) {
  struct Case {
    int action, param1, param2;
    int sequenceAfter, frameAfter;
    bool stopped;
  } cases[] = {
      {FrameJump, 1, -1, 1, 1, false},      {FrameJump, 0, 0, 0, 0, false},
      {FrameJumpStop, 1, 1000, 1, 1, true}, {FrameJumpStop, 0, 0, 0, 0, true},
      {FrameJumpStop, 1, 5, 0, 1, true},  // sequence out of range: 0
  };
  for (const Case& c : cases) {
    OClip clip;
    fixtures::AddLooks(&clip, 2, 2, {0x100, 0x200}, 3);
    // The action sits on frame 2 of sequence 1, the last of three frames. In the out-of-range
    // case, param2 5 exceeds two sequences, so sequence 0 is chosen and its frame 1 shown.
    clip.SetFrameAction(c.action, c.param1, c.param2, 2, 1);
    clip.SetFrame(2, 1);
    clip.Update(100);
    EXPECT_EQ(clip.sequenceIndex, c.sequenceAfter) << c.action << " " << c.param2;
    EXPECT_EQ(clip.sequences[clip.sequenceIndex]->frameIndex, c.frameAfter) << c.action << " " << c.param2;
    // The composite's stopped is the one that counts: its sequences hand it back.
    EXPECT_EQ(bool(clip.stopped), c.stopped);
  }
}

TEST(ClipTest, FinishingSequenceFinishesItsParentOnce) {
  RecordingClip clip;
  fixtures::AddLooks(&clip, 2, 2, {0x100}, 2);
  // Finishing sequence 0 sets the composite's lifeTime to 0 while the sequence keeps -1; a later
  // Update and an explicit NotifyFinished add no second report.
  clip.SetFrameAction(FrameFinish, 0, 0, 0, 0);
  clip.Update(100);
  EXPECT_EQ(clip.lifeTime, 0);
  EXPECT_EQ(clip.sequences[0]->lifeTime, -1);
  EXPECT_EQ(clip.finished, 1);
  clip.Update(100);
  clip.NotifyFinished();
  EXPECT_EQ(clip.finished, 1);
}

TEST(ClipTest, ClipGivenANewLifeIsToldOfItsNextEndToo) {
  RecordingClip clip;
  MakeLeaf(clip);
  clip.Finish();
  clip.NotifyFinished();
  EXPECT_EQ(clip.finished, 1);
  // Giving the clip a new life of 10 ms, which one 10 ms update uses up, counts as a new end, so
  // the next NotifyFinished reports again: 2 in all.
  clip.lifeTime = 10;
  clip.Update(10);
  clip.NotifyFinished();
  EXPECT_EQ(clip.finished, 2);
}

TEST(ClipTest, FramesAddedAfterClearStillShow) {
  OClip clip;
  MakeLeaf(clip);
  clip.Clear();
  clip.AddFrame(fixtures::SolidPicture(2, 2, 0x42));
  // Clear must leave the clip able to show frames again; the ASSERT keeps layers[0] from being
  // read when the list is empty.
  ASSERT_FALSE(clip.layers.empty());
  EXPECT_EQ(clip.layers[0], clip.frames[0]);
}

TEST(ClipTest, LifeTimeCountsDownToZeroAndStays) {
  OClip clip;
  MakeLeaf(clip);
  clip.lifeTime = 25;
  clip.Update(10);
  EXPECT_EQ(clip.lifeTime, 15);
  // 4000000000 ms is far more than the 15 left, and more than an int holds; lifeTime stops at 0
  // instead of wrapping round, and stays there.
  clip.Update(4000000000u);
  EXPECT_EQ(clip.lifeTime, 0);
  clip.Update(10);
  EXPECT_EQ(clip.lifeTime, 0);
}

TEST(ClipTest, LeavingTheBoundsFinishesALeafButNotAComposite) {
  RecordingClip leaf;
  MakeLeaf(leaf);
  leaf.removeOutsideBounds = 1;
  leaf.boundsLeft = 0, leaf.boundsTop = 0, leaf.boundsRight = 10, leaf.boundsBottom = 10;
  leaf.x = 5;
  // At x 5 the leaf is inside the 0..10 bounds and keeps lifeTime -1; at x 9 it is finished, with
  // one report.
  leaf.Update(10);
  EXPECT_EQ(leaf.lifeTime, -1);
  leaf.x = 9;
  leaf.Update(10);
  EXPECT_EQ(leaf.lifeTime, 0);
  EXPECT_EQ(leaf.finished, 1);

  OClip composite;
  fixtures::AddLooks(&composite, 2, 2, {1});
  composite.removeOutsideBounds = 1;
  composite.boundsLeft = composite.boundsTop = composite.boundsRight = composite.boundsBottom = 0;
  composite.x = 50;
  // The composite lies outside its zero bounds at x 50 but is not finished: only leaves are
  // removed on leaving the bounds.
  composite.Update(10);
  EXPECT_EQ(composite.lifeTime, -1);
}

TEST(ClipTest, SetFrameClampsIndexes) {
  OClip clip;
  fixtures::AddLooks(&clip, 2, 2, {0x100, 0x200}, 2);
  // Both indexes are out of range and land on sequence 0, frame 0; frameCount becomes that
  // sequence's 2.
  clip.SetFrame(5, 9);
  EXPECT_EQ(clip.sequenceIndex, 0);
  EXPECT_EQ(clip.frameIndex, 0);
  EXPECT_EQ(clip.frameCount, 2);
  clip.SetFrame(1, 1);
  EXPECT_EQ(Shown(clip), 0x201);
  // Negative indexes select sequence 1 and its frame 0, colour 0x200; from 0x201 for (1, 1), a
  // frame's colour is its sequence's base plus the frame index.
  clip.SetFrame(-3, -1);
  EXPECT_EQ(clip.sequenceIndex, 1);
  EXPECT_EQ(Shown(clip), 0x200);
}

// A sequence that came without frames leaves the look empty instead of reading past its list.
TEST(ClipTest, EmptySequenceShowsNothing) {
  OClip clip;
  clip.AddSequence();
  clip.AddSequence()->AddFrame(fixtures::SolidPicture(2, 2, 5));
  clip.SetFrame(0, 0);
  EXPECT_EQ(clip.layers[0], nullptr);
  clip.Update(100);
  clip.SetFrameAction(FrameStop, 0, 0, 0, 0);
  // After the empty sequence, selecting sequence 1 shows its frame.
  clip.SetFrame(0, 1);
  EXPECT_NE(clip.layers[0], nullptr);
}

TEST(ClipTest, SetLevelAndColourKeyReachEveryFrame) {
  OClip clip;
  fixtures::AddLooks(&clip, 2, 2, {0x100, 0x200}, 2);
  clip.SetLevel(128);
  // Level 128 reaches the composite, every sequence and every frame; a key of -1 makes each
  // frame's key the colour at its top-left pixel.
  clip.SetColourKey(-1);
  EXPECT_EQ(clip.level, 128);
  for (OClip* sequence : clip.sequences) {
    EXPECT_EQ(sequence->level, 128);
    for (OBitmap* frame : sequence->frames) {
      EXPECT_EQ(frame->level, 128);
      EXPECT_EQ(frame->colourKey, fixtures::PixelAt(frame, 0, 0));
    }
  }
}

TEST(ClipTest, AddPathAppendsOrReplaces) {
  OClip clip;
  // With false, points are appended: 2 + 1 gives 3, the last with x 7; with true, the list is
  // replaced by one point whose third field, speed, is 12.
  clip.AddPath({{1, 2, 3}, {4, 5, 6}}, false);
  clip.AddPath({{7, 8, 9}}, false);
  ASSERT_EQ(clip.path.size(), 3u);
  EXPECT_EQ(clip.path.back().x, 7);
  clip.AddPath({{10, 11, 12}}, true);
  ASSERT_EQ(clip.path.size(), 1u);
  EXPECT_EQ(clip.path.front().speed, 12);
}

TEST(ClipTest, CopySharesPixelsAndOutlivesNeitherSide) {
  auto templ = std::make_unique<OClip>();
  fixtures::AddLooks(templ.get(), 3, 3, {0x100, 0x200}, 2);
  templ->sequences[1]->frames[1]->offsetX = 4;
  templ->SetFrameAction(FrameJump, 0, 1, 1, 1);
  templ->SetLevel(50);
  // The copy gets bitmap objects of its own that share pixel data with the template and keep its
  // offset, action and level; its sequences point back to the copy as their parent.
  auto copy = std::make_unique<OClip>(*templ, 0);
  ASSERT_EQ(copy->sequenceCount, 2);
  EXPECT_EQ(copy->width, 3);
  EXPECT_EQ(copy->frameCount, 2);
  EXPECT_EQ(copy->layers[0], copy->sequences[0]->frames[0]);
  const OBitmap* original = templ->sequences[1]->frames[1];
  const OBitmap* shared = copy->sequences[1]->frames[1];
  EXPECT_NE(original, shared);
  EXPECT_EQ(original->data, shared->data);
  EXPECT_EQ(shared->offsetX, 4);
  EXPECT_EQ(shared->action, FrameJump);
  EXPECT_EQ(shared->actionParam2, 1);
  EXPECT_EQ(shared->level, 50);
  EXPECT_EQ(copy->sequences[1]->parent, copy.get());
  // Destroying the copy leaves the template's shared pixels readable, and a second copy still
  // shows 0x201 after the template itself is gone.
  copy.reset();
  EXPECT_EQ(fixtures::PixelAt(templ->sequences[1]->frames[1], 0, 0), 0x201);
  auto second = std::make_unique<OClip>(*templ, 0);
  templ.reset();
  second->SetFrame(1, 1);
  EXPECT_EQ(Shown(*second), 0x201);
}

TEST(ClipTest, CopyOfNullOrMixedSourceChangesNothing) {
  OClip target;
  MakeLeaf(target);
  target.CopyFrom(nullptr, 0);
  EXPECT_EQ(target.frameCount, 3);
  OClip mixed;
  MakeLeaf(mixed);
  mixed.sequences.push_back(new OClip());
  // A source holding both frames and a sequence is neither a leaf nor a composite, and leaves the
  // target's three frames as they were, just as a null source does.
  target.CopyFrom(&mixed, 0);
  EXPECT_EQ(target.frameCount, 3);
}

}  // namespace
