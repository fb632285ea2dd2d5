// Jumping played through the game screen's clicks: jumps and their score, a vanished colour,
// islands, and the cases where outside data would have broken the jump or the addition.
#include "kinds/KindFixture.h"

using namespace kindstest;

TEST_F(KindTest, JumpOverThreeBallsScoresTwelveAndClearsTheSelection) {
  AMyGame& g = Start(0);
  g.islands = 0;
  g.toJump = 1;
  SetBalls({{0, 0, 1}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}, {8, 8, 2}, {9, 9, 3}});
  Move(0, 0, 4, 0);
  EXPECT_EQ(g.score, 12);
  EXPECT_EQ(g.cells[4][0], 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.cells[i][0], 0) << i;
  EXPECT_EQ(g.selectedI, -1);
  EXPECT_EQ(g.movesMade, 1);
}

TEST_F(KindTest, AVanishedColourDoublesTheScoreAndBringsBalls) {
  AMyGame& g = Start(0, 21);
  g.islands = 0;
  g.toJump = 1;
  g.addByColours = {1, 2, 3, 4, 5, 6};
  g.triesByColours = {3, 3, 3, 3, 3, 3};
  SetBalls({{0, 0, 1}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}, {8, 8, 3}, {9, 9, 4}});
  Move(0, 0, 4, 0);
  EXPECT_EQ(g.score, 24);
  EXPECT_EQ(Balls(), 3 + 3);  // addByColours at three colours less one
  EXPECT_EQ(g.curTries, 3);
}

TEST_F(KindTest, IslandsCutOffByAJumpGoWithIt) {
  AMyGame& g = Start(0, 8);
  g.islands = 1;
  g.toJump = 1;
  g.triesByColours = {3, 3, 3, 3, 3, 3};
  g.addByColours = {0, 0, 0, 0, 0, 0};
  // (3,5),(4,5) hang on the border only through (2,5), which the jump takes. Their colour stays
  // on the board, so no colour vanishes.
  std::vector<Ball> balls{{0, 5, 3}, {1, 5, 3}, {2, 5, 2}, {3, 5, 3}, {4, 5, 3}, {2, 4, 1}, {6, 0, 2}};
  for (int j = 7; j < 12; ++j) balls.push_back({2, j, 5});
  SetBalls(balls);
  Move(2, 4, 2, 6);
  EXPECT_EQ(g.cells[3][5], 0);
  EXPECT_EQ(g.cells[4][5], 0);
  EXPECT_EQ(g.cells[2][6], 1);
  EXPECT_EQ(g.cells[1][5], 3);
  EXPECT_EQ(g.score, 2 + 100);
}

TEST_F(KindTest, AJumpNeedsASelectedBallOnTheBoard) {
  AMyGame& g = Start(0);
  SetBalls({{0, 0, 1}, {1, 0, 2}, {9, 9, 3}});
  // Demo data can leave no selection, or one on an empty cell, with targets still marked.
  g.targetMarks[2][0] = 1;
  for (int sel : {-1, 5}) {
    g.selectedI = sel;
    g.selectedJ = sel;
    g.JumpingSquareClick(CellPointX(2, 0), CellPointY(2, 0));
    EXPECT_FALSE(g.ballMoving) << sel;
    EXPECT_TRUE(g.liftedBalls.empty());
  }
  g.MarkJumpTargetsSquare(-1, -1);
  g.MarkJumpTargetsSquare(40, 3);
  EXPECT_EQ(g.cells[1][0], 2);
}

TEST_F(KindTest, AdditionWithOnlyLoneHolesReturns) {
  AMyGame& g = Start(0, 13);
  std::vector<Ball> balls;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      if (!(i % 3 == 1 && j % 3 == 1)) balls.push_back({i, j, 1 + (i + j) % 2});
  SetBalls(balls);
  g.CountColoursSquare();
  g.addByColours = {4, 4, 4, 4, 4, 4};
  const int before = Balls();
  g.AddBallsJumpingSquare();
  EXPECT_EQ(Balls(), before);
  EXPECT_EQ(g.endCountdown, 0);  // cells are still free: not the end
}

TEST_F(KindTest, JumpingWithoutItsListsStillPlays) {
  AMyGame& g = Start(0, 17);
  g.islands = 0;
  g.toJump = 1;
  g.triesByColours.clear();
  g.addByColours.clear();
  SetBalls({{0, 0, 1}, {1, 0, 2}, {8, 8, 3}, {9, 9, 4}});
  Move(0, 0, 2, 0);
  EXPECT_EQ(g.score, 4);  // 2, doubled when colour 2 went
  g.CountColoursSquare();
  g.ChooseNextColours();
  g.AddBallsJumpingSquare();
  EXPECT_EQ(Balls(), 3);
}

TEST_F(KindTest, FreshJumpingBoardsAreFullButTheCentre) {
  for (int kind : {0, 1}) {
    AMyGame& g = Start(kind, 3);
    EXPECT_EQ(Balls(), kind == 0 ? 143 : 126) << kind;
    EXPECT_EQ(g.cells[6][6], 0);
  }
}

TEST_F(KindTest, OnlyJumpsOverMoreThanToJumpBallsLeaveTheAllowance) {
  AMyGame& g = Start(0, 5);
  g.islands = 0;
  g.toJump = 1;
  g.triesByColours = {5, 5, 5, 5, 5, 5};
  g.addByColours = {1, 1, 1, 1, 1, 1};
  SetBalls({{0, 0, 1}, {1, 0, 2}, {0, 3, 3}, {1, 3, 2}, {2, 3, 2}, {8, 8, 2}, {9, 9, 4}});
  g.curTries = g.triesCycle = 2;
  Move(0, 0, 2, 0);
  EXPECT_EQ(g.curTries, 1);
  Move(0, 3, 3, 3);
  EXPECT_EQ(g.curTries, 1);
  EXPECT_EQ(g.score, 2 + 6);
}
