// The frame step: a lifted ball travels at the chosen speed and lands, a new game in mid-move
// leaves nothing behind, removed balls pop and fly off, the end countdown, indicator and hover.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;

// What a Lines click handler leaves when it starts a move: the start cell emptied with its clips
// gone, the path, the colour, one lifted clip and the moving flag.
void LiftBall(AMyGame& g, int si, int sj, int ti, int tj) {
  // The colour is read before the cell is cleared; movingColour carries it through the flight.
  const int colour = g.cells[si][sj];
  g.selectedI = si;
  g.selectedJ = sj;
  g.pointerI = ti;
  g.pointerJ = tj;
  // Even kinds play on the square board and odd kinds on the hexagonal one; the search fills the
  // path from start to target.
  if ((g.gameKind & 1) == 0)
    g.FindPathSquare(si, sj, ti, tj);
  else
    g.FindPathHex(si, sj, ti, tj);
  g.movingColour = colour;
  // Emptying the cell and deleting both its clips leaves the ball existing only as the lifted clip
  // during the move.
  g.cells[si][sj] = 0;
  g.DeleteClip(g.ballClips[si][sj]);
  g.DeleteClip(g.shadowClips[si][sj]);
  auto* lifted = new OClip(*g.pictures[colour], 0);
  g.AddClip(lifted);
  g.liftedBalls.push_back(lifted);
  g.pathStep = 0;
  g.ballMoving = 1;
}

// Returns the 1-based frame on which ballMoving clears, or -1 if it is still set after limit
// frames; t is unused.
int CountFramesUntilLanded(GameScreenTest& t, AMyGame& g, int limit) {
  (void)t;
  for (int frame = 1; frame <= limit; ++frame) {
    g.OnTick(10);
    if (!g.ballMoving) return frame;
  }
  return -1;
}

TEST_F(GameScreenTest, ALiftedBallTravelsAtTheChosenSpeedAndLands) {
  // Six cells of 45 px to the right at 2, 5, 9 and 15 px a frame: each cell takes whole frames,
  // plus the frame that turns the lifted ball into a travelling one and the start way-point.
  const int speeds[4] = {2, 5, 9, 15};
  for (int speed = 0; speed < 4; ++speed) {
    SCOPED_TRACE(speed);
    AMyGame& g = Start(2);
    ClearBoard();
    g.gameSpeed = speed;
    g.cells[2][3] = 4;
    g.BuildSquareBoardClips();
    // Counted at rest, this includes the ball and its shadow, which the landing must rebuild at
    // the target.
    const size_t clipsAtRest = g.clips.size();
    LiftBall(g, 2, 3, 8, 3);
    // Seven way-points: the start cell and six more along j = 3.
    ASSERT_EQ(g.pathI.size(), 7u);
    // Whole frames per 45 px cell, rounded up: at 9 px a frame 53 / 9 = 5, so the landing frame
    // must fall between 2 + 30 = 32 and 2 + 36 = 38.
    const int perCell = (45 + speeds[speed] - 1) / speeds[speed];
    const int frames = CountFramesUntilLanded(*this, g, 1000);
    ASSERT_GT(frames, 0) << "the move ends";
    EXPECT_GE(frames, 2 + 6 * perCell);
    EXPECT_LE(frames, 2 + 6 * (perCell + 1));
    EXPECT_EQ(g.cells[8][3], 4);
    EXPECT_EQ(g.cells[2][3], 0);
    ASSERT_NE(g.ballClips[8][3], nullptr);
    EXPECT_EQ(g.ballClips[2][3], nullptr);
    // Square cell (i, j) sits at x = 116 + 45 * i, y = 28 + 45 * j: here 476 and 163.
    EXPECT_EQ(int(g.ballClips[8][3]->x), 116 + 45 * 8);
    EXPECT_EQ(int(g.ballClips[8][3]->y), 28 + 45 * 3);
    EXPECT_TRUE(g.travellingBalls.empty());
    EXPECT_TRUE(g.landedBalls.empty());
    EXPECT_TRUE(g.liftedBalls.empty());
    // Only the ball's own clips stand: no marker, traveller or shadow stayed behind.
    EXPECT_EQ(g.clips.size(), clipsAtRest);
  }
}

TEST_F(GameScreenTest, ABallOnTheHexBoardLandsOnItsTargetCell) {
  AMyGame& g = Start(3);
  ClearBoard();
  g.cells[6][0] = 2;
  g.BuildHexBoardClips();
  LiftBall(g, 6, 0, 0, 12);
  ASSERT_FALSE(g.pathI.empty());
  ASSERT_GT(CountFramesUntilLanded(*this, g, 2000), 0);
  EXPECT_EQ(g.cells[0][12], 2);
  ASSERT_NE(g.ballClips[0][12], nullptr);
  EXPECT_EQ(int(g.ballClips[0][12]->x), g.CellX(0, 12));
  // Row 0 of the hexagonal board sits at y 41.
  EXPECT_EQ(int(g.ballClips[0][12]->y), 41);
}

TEST_F(GameScreenTest, ATravellingBallFliesInFrontOfEverything) {
  AMyGame& g = Start(2);
  ClearBoard();
  g.cells[0][0] = 1;
  g.BuildSquareBoardClips();
  LiftBall(g, 0, 0, 11, 11);
  // One frame turns the lifted clip into a travelling one.
  Frames(1);
  ASSERT_EQ(g.travellingBalls.size(), 1u);
  // The traveller has the lowest z with its shadow one above, shows look 2, and being last in
  // clips it is drawn over the board.
  EXPECT_EQ(g.travellingBalls[0]->z, -100000);
  EXPECT_EQ(g.travellingShadows[0]->z, -99999);
  EXPECT_EQ(g.travellingBalls[0]->sequenceIndex, 2);
  EXPECT_EQ(g.clips.back(), g.travellingBalls[0]) << "drawn last, over the board";
}

TEST_F(GameScreenTest, ANewGameInMidMoveLeavesNoTraceAndTheNextMoveLands) {
  AMyGame& g = Start(2);
  ClearBoard();
  g.cells[1][1] = 3;
  g.BuildSquareBoardClips();
  LiftBall(g, 1, 1, 10, 10);
  // Five frames put the ball in flight before the new game starts.
  Frames(5);
  ASSERT_FALSE(g.travellingBalls.empty());
  g.NewGame();
  // Only the traveller and its shadow use z at or below -99999, so any such clip would be a
  // leftover.
  for (const OClip* clip : g.clips) EXPECT_GT(clip->z, -99999) << "no traveller or its shadow is left";
  EXPECT_TRUE(g.travellingBalls.empty() && g.travellingShadows.empty() && g.travelTargetX.empty());
  EXPECT_FALSE(g.ballMoving);
  ClearBoard();
  g.cells[4][4] = 5;
  g.BuildSquareBoardClips();
  // A second move after the reset shows no stale move state blocks it.
  LiftBall(g, 4, 4, 4, 9);
  ASSERT_GT(CountFramesUntilLanded(*this, g, 500), 0);
  EXPECT_EQ(g.cells[4][9], 5);
}

TEST_F(GameScreenTest, RemovedBallsPopThenFlyOffTogetherAndAreDeleted) {
  for (int kind : {2, 3}) {
    SCOPED_TRACE(kind);
    AMyGame& g = Start(kind);
    ClearBoard();
    g.gameSpeed = 0;
    const int marked[3][2] = {{6, 3}, {6, 4}, {6, 5}};
    for (const auto& c : marked) g.cells[c[0]][c[1]] = 2;
    g.cells[8][8] = 1;  // stays
    if (kind == 2)
      g.BuildSquareBoardClips();
    else
      g.BuildHexBoardClips();
    const size_t clipsBefore = g.clips.size();
    // Any positive timer marks a ball for removal; one frame later it pops, its cell and clip are
    // cleared and the timer is zeroed.
    for (const auto& c : marked) g.removalTimers[c[0]][c[1]] = 1 + c[1];  // any positive value
    Frames(1);
    ASSERT_EQ(g.poppedBalls.size(), 3u);
    for (const auto& c : marked) {
      EXPECT_EQ(g.cells[c[0]][c[1]], 0);
      EXPECT_EQ(g.ballClips[c[0]][c[1]], nullptr);
      EXPECT_EQ(g.removalTimers[c[0]][c[1]], 0);
    }
    EXPECT_EQ(g.cells[8][8], 1);
    // At speed 0 they stay popped for 8 + 1 frames after the pop.
    Frames(8);
    EXPECT_EQ(g.poppedBalls.size(), 3u);
    EXPECT_TRUE(g.flyingBalls.empty());
    Frames(1);
    EXPECT_TRUE(g.poppedBalls.empty());
    ASSERT_EQ(g.flyingBalls.size(), 3u);
    for (OClip* ball : g.flyingBalls) {
      EXPECT_EQ(ball->z, -10000);
      ASSERT_FALSE(ball->path.empty());
      EXPECT_LE(ball->path.back().y, -80) << "every flight ends above the window";
    }
    // The countdown cannot run out while a ball flies.
    g.endCountdown = 1;
    int frames = 0;
    // The 3000-frame cap ends the loop if a flight never finishes.
    while (!g.flyingBalls.empty() && frames < 3000) {
      Frames(1);
      ++frames;
      if (!g.flyingBalls.empty()) {
        EXPECT_EQ(g.gameOver, 0);
      }
    }
    EXPECT_TRUE(g.flyingBalls.empty());
    EXPECT_TRUE(g.flyingShadows.empty());
    // Three balls and their shadows are gone; nothing else was left on the screen.
    EXPECT_EQ(g.clips.size(), clipsBefore - 6);
  }
}

TEST_F(GameScreenTest, PopsOfTwoRemovalsLaunchTogetherAfterTheLast) {
  AMyGame& g = Start(2);
  ClearBoard();
  g.gameSpeed = 0;
  g.cells[2][2] = g.cells[9][9] = 3;
  g.BuildSquareBoardClips();
  // The two removals start two frames apart; the first pop waits for the second, and both launch 9
  // frames after the later pop.
  g.removalTimers[2][2] = removalTimerStart;
  Frames(2);
  g.removalTimers[9][9] = removalTimerStart;
  Frames(1);
  ASSERT_EQ(g.poppedBalls.size(), 2u);
  Frames(8);
  EXPECT_TRUE(g.flyingBalls.empty());
  Frames(1);
  EXPECT_EQ(g.flyingBalls.size(), 2u);
}

// From endCountdown 1, eight frames reach 9 and the ninth ends the game, resets the countdown to 0
// and sets movesMade to 100.
TEST_F(GameScreenTest, EndCountdownRunsNineFrameStepsThenTheGameIsOver) {
  AMyGame& g = Start(2);
  g.endCountdown = 1;
  Frames(8);
  EXPECT_EQ(g.gameOver, 0);
  EXPECT_EQ(g.endCountdown, 9);
  Frames(1);
  EXPECT_EQ(g.gameOver, 1);
  EXPECT_EQ(g.endCountdown, 0);
  EXPECT_EQ(g.movesMade, 100);
  // GameOverState is 1 here, against 2 for the won Jumping game further down.
  EXPECT_EQ(g.GameOverState(), 1);
  // No click and no hover once it is over.
  const int before = g.selectedI;
  ClickCell(3, 3);
  EXPECT_EQ(g.selectedI, before);
  // NewGame clears the over state.
  g.NewGame();
  EXPECT_EQ(g.gameOver, 0);
  EXPECT_EQ(g.GameOverState(), 0);
}

TEST_F(GameScreenTest, TheGameOverDialogOpensOnTheFrameTheGameEndsAndNeverInADemo) {
  AMyGame& g = Start(2);
  WithDialogs();
  // A countdown at 9 ends the game on the next frame.
  g.endCountdown = 9;
  g.demoRunning = true;
  Frames(1);
  EXPECT_EQ(g.gameOver, 1);
  EXPECT_EQ(currentScreen, game.get()) << "not while a demo runs";
  g.demoRunning = false;
  // Once the demo flag is off, the next frame opens the dialog even though the game ended a frame
  // earlier.
  Frames(1);
  EXPECT_EQ(currentScreen, gameOverScreen);
  EXPECT_EQ(gameOverScreen->parent, game.get());
}

// Without WithDialogs there is no game-over screen, so the game screen stays current.
TEST_F(GameScreenTest, WithoutAGameOverDialogTheGameStaysOverWithoutCrashing) {
  AMyGame& g = Start(2);
  g.endCountdown = 9;
  Frames(3);
  EXPECT_EQ(g.gameOver, 1);
  EXPECT_EQ(currentScreen, game.get());
}

struct TriesCase {
  int curTries;
  int shown;
};

TEST_F(GameScreenTest, AllowanceIndicatorShowsAtMostSixBallsAroundOneMiddle) {
  AMyGame& g = Start(2);
  // Negative allowances show nothing and values above six show six.
  const TriesCase cases[] = {{-3, 0}, {0, 0}, {1, 1}, {4, 4}, {6, 6}, {9, 6}};
  for (const auto& c : cases) {
    g.curTries = c.curTries;
    g.ShowTries();
    int shown = 0;
    for (int k = 0; k < 6; ++k) {
      ASSERT_NE(g.triesClips[k], nullptr);
      if (!g.triesClips[k]->visible) continue;
      ++shown;
      // Ball k sits at 708 + 10 * n - 20 * k: for n = 4 they are at 748, 728, 708 and 688, centred
      // on 718 like every count up to six.
      EXPECT_EQ(int(g.triesClips[k]->x), 708 + 10 * c.curTries - 20 * k);
      EXPECT_EQ(int(g.triesClips[k]->y), 175);
    }
    EXPECT_EQ(shown, c.shown) << c.curTries;
  }
}

TEST_F(GameScreenTest, JumpingNextColoursWithNoColourLeftEndAtOnce) {
  AMyGame& g = Start(0);
  // Kind 0 is Jumping; with no colour on the board there is nothing to add.
  g.colourCount = 0;
  for (bool& present : g.colourPresent) present = false;
  g.addNumber = 5;
  g.ChooseNextColours();
  EXPECT_EQ(g.addNumber, 0);
  // A settings list without room for the colour count gives no balls rather than a bad read.
  g.colourCount = 3;
  g.colourPresent[1] = true;
  g.addByColours = {1};
  g.ChooseNextColours();
  EXPECT_EQ(g.addNumber, 0);
  // With three colours this list gives four balls, all in colour 1, the only colour marked
  // present.
  g.addByColours = {1, 2, 4, 3, 2, 1};
  g.ChooseNextColours();
  ASSERT_EQ(g.addNumber, 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g.nextColours[k], 1) << "only colours still on the board";
}

TEST_F(GameScreenTest, PreviewShowsTheNextColoursCentred) {
  AMyGame& g = Start(2);
  g.addNumber = 3;
  g.nextColours[0] = 0;
  g.nextColours[1] = 4;
  g.nextColours[2] = 5;
  g.BuildPreviewClips();
  g.ShowPreviewClips();
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(g.previewClips[i], nullptr);
    EXPECT_TRUE(g.previewClips[i]->visible);
    // Slot i sits at 740 - 20 * i, so three balls at 740, 720 and 700 centre on 720; slot 3 stays
    // empty because addNumber is 3.
    EXPECT_EQ(int(g.previewClips[i]->x), 710 + 30 - 20 * i);
    EXPECT_EQ(int(g.previewClips[i]->y), 125);
  }
  EXPECT_EQ(g.previewClips[3], nullptr);
}

TEST_F(GameScreenTest, HoverHighlightsOnlyMarkedBallsAndKeepsItOffTheBoard) {
  AMyGame& g = Start(2);
  ClearBoard();
  g.cells[3][3] = 1;
  g.cells[5][5] = 2;
  g.BuildSquareBoardClips();
  for (auto& row : g.movableMarks)
    for (auto& m : row) m = 0;
  g.movableMarks[3][3] = 1;
  g.OnMouseMove(CellPointX(5, 5), CellPointY(5, 5));
  // -2 marks no highlight.
  EXPECT_EQ(g.highlightI, -2) << "an unmarked ball is not highlighted";
  g.OnMouseMove(CellPointX(3, 3), CellPointY(3, 3));
  EXPECT_EQ(g.highlightI, 3);
  // The highlighted ball shows look 1.
  EXPECT_EQ(g.ballClips[3][3]->sequenceIndex, 1);
  g.OnMouseMove(750, 300);  // off the board: the highlight stays
  EXPECT_EQ(g.highlightI, 3);
  // Moving onto an empty cell clears the highlight and puts the ball back on look 0.
  g.OnMouseMove(CellPointX(7, 7), CellPointY(7, 7));
  EXPECT_EQ(g.highlightI, -2);
  EXPECT_EQ(g.ballClips[3][3]->sequenceIndex, 0);
  g.gameOver = 1;
  g.OnMouseMove(CellPointX(3, 3), CellPointY(3, 3));
  EXPECT_EQ(g.highlightI, -2) << "no hover once the game is over";
}

TEST_F(GameScreenTest, EveryBallAtRestShowsItsRestingLookEachFrame) {
  AMyGame& g = Start(2);
  ClearBoard();
  g.cells[1][1] = g.cells[2][2] = g.cells[3][3] = 4;
  g.BuildSquareBoardClips();
  // These looks are forced off rest so the frame has something to reset.
  g.ballClips[1][1]->SetFrame(0, 1);
  g.ballClips[2][2]->SetFrame(0, 1);
  g.highlightI = 2;
  g.highlightJ = 2;
  g.selectedI = 3;
  g.selectedJ = 3;
  // One frame resets every ball to look 0 except the highlighted one, which keeps 1, and the
  // selected one, which gets 2.
  Frames(1);
  EXPECT_EQ(g.ballClips[1][1]->sequenceIndex, 0);
  EXPECT_EQ(g.ballClips[2][2]->sequenceIndex, 1) << "the highlighted ball keeps its look";
  EXPECT_EQ(g.ballClips[3][3]->sequenceIndex, 2) << "the selected ball shows its selected look";
}

}  // namespace

namespace {

using gametest::GameScreenTest;

TEST_F(GameScreenTest, JumpingWithOneColourLeftIsWonAfterTheCountdown) {
  AMyGame& g = Start(0);
  ClearBoard();
  // With only one colour on the board the countdown starts on its own; the frame that starts it
  // counts as the first of nine.
  g.cells[3][3] = g.cells[4][3] = 2;
  g.BuildSquareBoardClips();
  Frames(8);
  EXPECT_EQ(g.gameOver, 0);
  Frames(1);
  EXPECT_EQ(g.gameOver, 1) << "over on the ninth frame step counting the one that started it";
  EXPECT_EQ(g.GameOverState(), 2);
}

TEST_F(GameScreenTest, AClickDuringTheCountdownStillSelects) {
  AMyGame& g = Start(2);
  ClearBoard();
  g.cells[5][5] = 1;
  g.movableMarks[5][5] = 1;
  g.BuildSquareBoardClips();
  // A running countdown with the game not yet over does not block clicks.
  g.endCountdown = 3;
  ClickCell(5, 5);
  EXPECT_EQ(g.selectedI, 5);
}

TEST_F(GameScreenTest, ANewGameOutsideADemoTakesTheDemoSignAway) {
  AMyGame& g = Start(2);
  auto* sign = new OClip();
  sign->Load("clp/demo_mode.clp");
  g.AddClip(sign);
  // Slot 8 holds the demo sign; a new game outside a demo deletes it and clears the slot.
  g.hudClips[8] = sign;
  g.NewGame();
  EXPECT_EQ(g.hudClips[8], nullptr);
}

}  // namespace
