// Lines and Mario played through the game screen's clicks: removals and scores, the allowance and
// additions, freed cells as targets, and settings that ask too much.
#include <array>

#include "kinds/KindFixture.h"

using namespace kindstest;

namespace {

// Sets the limit, the cycle and the current tries to the same value, and the number of balls added
// each time. Training is switched off so that toAdd is used as given.
void Allowance(AMyGame& g, int triesMax, int toAdd) {
  g.triesMax = triesMax;
  g.triesCycle = triesMax;
  g.curTries = triesMax;
  g.toAdd = toAdd;
  g.training = 0;
}

}  // namespace

TEST_F(KindTest, LinesMoveCompletingARunRemovesItAndKeepsTheAllowance) {
  AMyGame& g = Start(2);
  Allowance(g, 2, 3);
  // Four balls of colour 1 in column j=5, from i=0 to 3, plus one more at (4,8). Moving that ball
  // to (4,5) makes a run of five.
  SetBalls({{0, 5, 1}, {1, 5, 1}, {2, 5, 1}, {3, 5, 1}, {4, 8, 1}});
  Move(4, 8, 4, 5);
  EXPECT_EQ(g.score, 5);
  EXPECT_EQ(Balls(), 0);
  // A move that removes balls leaves the current tries at two.
  EXPECT_EQ(g.curTries, 2);
  EXPECT_EQ(g.movesMade, 1);
  // The freed cells keep their old marks: clicking one with a ball selected must move, not select.
  g.cells[9][9] = 3;
  Rebuild();
  g.movableMarks[9][9] = 1;
  Move(9, 9, 2, 5);
  EXPECT_EQ(g.cells[2][5], 3);
  EXPECT_EQ(g.cells[9][9], 0);
}

TEST_F(KindTest, LinesMovesWithoutRemovalBringBallsInTheAllowanceCycle) {
  AMyGame& g = Start(2, 5);
  // The target for each move is the first empty marked cell in row-then-column order, so the moves
  // and the moves after which balls appear are fixed for seed 5.
  Allowance(g, 2, 1);
  SetBalls({{0, 0, 2}});
  std::vector<int> additionsAfter;
  int ballI = 0, ballJ = 0;
  for (int move = 1; move <= 9; ++move) {
    const int before = Balls();
    // Any free cell nearby that the ball can reach.
    int ti = -1, tj = -1;
    ClickCell(ballI, ballJ);
    // The scan stops at the first cell found, because ti turns non-negative.
    for (int i = 0; i < 12 && ti < 0; ++i)
      for (int j = 0; j < 12 && ti < 0; ++j)
        if (g.targetMarks[i][j] && g.cells[i][j] == 0) ti = i, tj = j;
    ASSERT_GE(ti, 0);
    ClickCell(ti, tj);
    ASSERT_TRUE(Settle());
    ballI = ti, ballJ = tj;
    if (Balls() > before) additionsAfter.push_back(move);
  }
  EXPECT_EQ(additionsAfter, (std::vector<int>{3, 5, 6, 9}));
}

TEST_F(KindTest, LinesAllowanceOfZeroAddsAfterEveryQuietMove) {
  AMyGame& g = Start(2, 9);
  // With an allowance of zero, one quiet move adds the full three balls, which gives the expected
  // four balls and three entries in addedI.
  Allowance(g, 0, 3);
  SetBalls({{0, 0, 2}});
  Move(0, 0, 5, 5);
  EXPECT_EQ(Balls(), 4);
  EXPECT_EQ(g.addedI.size(), 3u);
  EXPECT_EQ(g.curTries, 0);
}

TEST_F(KindTest, AdditionsNeverExceedTenBallsAtOnce) {
  AMyGame& g = Start(2, 4);
  // Fifty balls are asked for, but one addition places at most ten. The training range of 20 to 40
  // then gets the same limit.
  Allowance(g, 0, 50);
  SetBalls({{0, 0, 2}});
  Move(0, 0, 0, 1);
  EXPECT_LE(g.addNumber, 10);
  EXPECT_EQ(g.addedI.size(), 10u);
  g.training = 1;
  g.trainingMin = 20;
  g.trainingMax = 40;
  g.AddBallsLinesSquare();
  EXPECT_EQ(g.addedI.size(), 10u);
}

TEST_F(KindTest, TheLastFreeCellFilledStartsTheCountdown) {
  AMyGame& g = Start(2, 6);
  std::vector<Ball> balls;
  // A full board but for two cells, in a pattern without runs of five.
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      if (!(i == 5 && j == 5) && !(i == 6 && j == 6)) balls.push_back({i, j, 1 + (i + 2 * j) % 6});
  SetBalls(balls);
  g.toAdd = 3;
  g.training = 0;
  g.AddBallsLinesSquare();
  EXPECT_EQ(Balls(), 144);
  // Three balls are asked for, but only the two free cells can take one, and filling the last of
  // them starts the end countdown.
  EXPECT_EQ(g.addedI.size(), 2u);
  EXPECT_EQ(g.endCountdown, 1);
}

TEST_F(KindTest, MarioBlockOfFourScoresFive) {
  AMyGame& g = Start(4);
  Allowance(g, 2, 3);
  // Moving (9,9) to (6,6) completes a two-by-two block of colour 3. The four balls go for five
  // points.
  SetBalls({{5, 5, 3}, {6, 5, 3}, {5, 6, 3}, {9, 9, 3}});
  Move(9, 9, 6, 6);
  EXPECT_EQ(g.score, 5);
  EXPECT_EQ(Balls(), 0);
}

TEST_F(KindTest, MarioHexRingTakesTheEnclosedBall) {
  AMyGame& g = Start(5);
  Allowance(g, 2, 3);
  // The colour-1 balls sit on five of the six hexagonal neighbours of (6,6). The ball from (10,3)
  // fills the sixth, at (7,6), which closes the ring. All seven balls go for fifteen points.
  SetBalls({{6, 6, 2}, {6, 5, 1}, {6, 7, 1}, {5, 6, 1}, {5, 7, 1}, {7, 5, 1}, {10, 3, 1}});
  Move(10, 3, 7, 6);
  EXPECT_EQ(g.score, 15);
  EXPECT_EQ(Balls(), 0);
}

TEST_F(KindTest, LinesHexRunAlongTheSlantingAxis) {
  AMyGame& g = Start(3);
  Allowance(g, 2, 3);
  // Each ball is one step of (+1,-1) from the one before, so (7,5) completes a run of five on the
  // slanting axis.
  SetBalls({{3, 9, 4}, {4, 8, 4}, {5, 7, 4}, {6, 6, 4}, {12, 0, 4}});
  Move(12, 0, 7, 5);
  EXPECT_EQ(g.score, 5);
  EXPECT_EQ(Balls(), 0);
}

TEST_F(KindTest, LinesClickWithoutSelectionOrOutOfReachStartsNothing) {
  AMyGame& g = Start(2);
  SetBalls({{0, 0, 1}, {1, 0, 2}, {0, 1, 2}, {6, 6, 3}});
  ClickCell(7, 7);
  EXPECT_FALSE(g.ballMoving);
  // (1,0) and (0,1) block both ways out of the corner.
  ClickCell(0, 0);  // walled in: only its own cell is reachable
  ClickCell(7, 7);
  EXPECT_FALSE(g.ballMoving);
  EXPECT_EQ(g.movesMade, 0);
  EXPECT_EQ(g.selectedI, 0);
}

TEST_F(KindTest, LinesInADemoScoreNothingAndAddNothing) {
  AMyGame& g = Start(2);
  Allowance(g, 0, 3);
  SetBalls({{0, 5, 1}, {1, 5, 1}, {2, 5, 1}, {3, 5, 1}, {4, 8, 1}, {9, 9, 2}});
  // Demo playback calls the handler itself; a press would stop the demo.
  g.demoRunning = true;
  for (const auto& m : {std::array<int, 4>{4, 8, 4, 5}, std::array<int, 4>{9, 9, 9, 10}}) {
    g.LinesSquareClick(CellPointX(m[0], m[1]), CellPointY(m[0], m[1]));
    g.LinesSquareClick(CellPointX(m[2], m[3]), CellPointY(m[2], m[3]));
    ASSERT_TRUE(Settle());
  }
  g.demoRunning = false;
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.movesMade, 0);
  EXPECT_EQ(Balls(), 1);
  EXPECT_EQ(g.curTries, 0);
}

TEST_F(KindTest, ASecondCheckMarksAgainButScoresOnce) {
  // Kind 2 uses a column of five. Kind 3 uses six balls at the start of hexagonal row 6, which
  // scores ten.
  for (int kind : {2, 3}) {
    AMyGame& g = Start(kind);
    if (kind == 2)
      SetBalls({{0, 5, 1}, {1, 5, 1}, {2, 5, 1}, {3, 5, 1}, {4, 5, 1}});
    else
      SetBalls({{6, 0, 1}, {6, 1, 1}, {6, 2, 1}, {6, 3, 1}, {6, 4, 1}, {6, 5, 1}});
    for (int round = 0; round < 2; ++round) {
      if (kind == 2)
        g.CheckLinesSquare();
      else
        g.CheckLinesHex();
      EXPECT_FALSE(g.noRemoval);
      // The second check must mark no new balls, so nothing is scored twice.
      EXPECT_EQ(g.newlyMarked, round == 0 ? Balls() : 0);
    }
    EXPECT_EQ(g.score, kind == 2 ? 5 : 10);
    EXPECT_EQ(g.removalTimers[kind == 2 ? 4 : 6][kind == 2 ? 5 : 5], kind == 2 ? 1 : removalTimerStart);
    EXPECT_TRUE(g.removalMarks[kind == 2 ? 0 : 6][kind == 2 ? 5 : 0]);
  }
}
