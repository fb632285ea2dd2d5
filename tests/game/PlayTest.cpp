// Lines through the player's own input path: select, move, land; a completed line pops, scores
// and leaves the allowance; a drag release over the board clicks nothing; the end of a move
// counts the allowance down and adds balls.
#include <gtest/gtest.h>

#include <array>

#include "game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;

class LinesPlayTest : public GameScreenTest {
 protected:
  // An empty Lines board with the given balls, each selectable.
  AMyGame& Board(std::initializer_list<std::array<int, 3>> balls, int kind = 2) {
    AMyGame& g = Start(kind);
    ClearBoard();
    for (auto& row : g.movableMarks)
      for (auto& m : row) m = 0;
    for (const auto& b : balls) {
      g.cells[b[0]][b[1]] = b[2];
      g.movableMarks[b[0]][b[1]] = 1;
    }
    if ((kind & 1) == 0)
      g.BuildSquareBoardClips();
    else
      g.BuildHexBoardClips();
    g.selectedI = -1;
    return g;
  }
};

TEST_F(LinesPlayTest, AClickedBallMovesAlongItsPathAndLands) {
  AMyGame& g = Board({{{2, 2, 3}}, {{2, 3, 1}}, {{3, 2, 1}}});
  g.curTries = 5;
  ClickCell(2, 2);
  ASSERT_EQ(g.selectedI, 2);
  EXPECT_EQ(g.selectedJ, 2);
  Frames(1);
  EXPECT_EQ(g.ballClips[2][2]->sequenceIndex, 2) << "the selected ball shows its selected look";
  ClickCell(9, 9);
  ASSERT_TRUE(g.ballMoving);
  // A click while the ball travels does nothing.
  ClickCell(2, 3);
  EXPECT_EQ(g.pointerI, 9);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(g.cells[9][9], 3);
  EXPECT_EQ(g.cells[2][2], 0);
  EXPECT_EQ(g.movesMade, 1);
  EXPECT_EQ(g.curTries, 4) << "a move that removes nothing counts against the allowance";
  EXPECT_EQ(g.selectedI, 9) << "the landed ball stays selected";
}

TEST_F(LinesPlayTest, CompletingALinePopsItScoresAndLeavesTheAllowance) {
  AMyGame& g = Board({{{1, 5, 2}}, {{2, 5, 2}}, {{3, 5, 2}}, {{4, 5, 2}}, {{8, 1, 2}}});
  g.curTries = 3;
  ClickCell(8, 1);
  ClickCell(5, 5);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(g.score, 5);
  EXPECT_EQ(g.curTries, 3);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(g.cells[i][5], 0);
    EXPECT_EQ(g.ballClips[i][5], nullptr);
  }
  EXPECT_TRUE(g.flyingBalls.empty() && g.poppedBalls.empty());
}

TEST_F(LinesPlayTest, TheLastAllowedMoveAddsBalls) {
  AMyGame& g = Board({{{0, 0, 1}}});
  g.curTries = 0;
  g.addNumber = 3;
  for (int k = 0; k < 3; ++k) g.nextColours[k] = k;
  ClickCell(0, 0);
  ClickCell(11, 11);
  ASSERT_TRUE(Settle());
  int balls = 0;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) balls += g.cells[i][j] ? 1 : 0;
  EXPECT_GT(balls, 1) << "new balls arrived";
  EXPECT_GE(g.curTries, 0);
}

TEST_F(LinesPlayTest, TheReleaseThatEndsADragClicksNothing) {
  AMyGame& g = Board({{{3, 0, 4}}});
  // Square row 0 reaches up to y -6, so the drag strip lies over it.
  const int x = CellPointX(3, 0);
  g.OnMouseDown(x, 10);
  g.OnMouseUp(x, 10);
  EXPECT_EQ(g.selectedI, -1);
  // The same cell a little lower is a click.
  Click(x, 30);
  EXPECT_EQ(g.selectedI, 3);
}

TEST_F(LinesPlayTest, HexLinesPlaysThroughTheSameInput) {
  AMyGame& g = Board({{{6, 0, 5}}}, 3);
  g.curTries = 4;
  ClickCell(6, 0);
  ASSERT_EQ(g.selectedI, 6);
  ClickCell(12, 6);
  ASSERT_TRUE(g.ballMoving);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(g.cells[12][6], 5);
  EXPECT_EQ(g.cells[6][0], 0);
}

TEST_F(LinesPlayTest, AFullBoardEndsTheGameThroughTheCountdown) {
  AMyGame& g = Start(2);
  WithDialogs();
  // Every cell but two filled in a pattern with no run of five; the last move adds balls.
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) g.cells[i][j] = 1 + (i + 2 * j) % 6;
  g.cells[0][0] = 0;
  g.cells[11][11] = 1;
  g.cells[10][11] = 0;
  g.BuildSquareBoardClips();
  for (auto& row : g.movableMarks)
    for (auto& m : row) m = 1;
  g.curTries = 0;
  g.addNumber = 3;
  ClickCell(11, 11);
  ClickCell(10, 11);
  for (int frame = 0; frame < 400 && currentScreen == game.get(); ++frame) Frames(1);
  EXPECT_EQ(g.gameOver, 1);
  EXPECT_EQ(currentScreen, gameOverScreen) << "the game-over dialog opens";
}

}  // namespace

namespace {

using gametest::GameScreenTest;

// A chain slides like a snake from either end; sent one cell on from its last end, the chain
// keeps all three balls, on the target and the two cells behind it.
TEST_F(GameScreenTest, AChainSentFromItsLastEndSlidesAndKeepsEveryBall) {
  for (bool fromLast : {true, false}) {
    SCOPED_TRACE(fromLast);
    AMyGame& g = Start(6);
    g.ClearChainClipsSquare(true);
    for (Chain* chain : g.chains) delete chain;
    g.chains.clear();
    ClearBoard();
    auto* chain = new Chain;
    chain->cellsI = {2, 3, 4};
    chain->cellsJ = {6, 6, 6};
    chain->colour = 3;
    g.chains.push_back(chain);
    for (int i = 2; i <= 4; ++i) g.cells[i][6] = 3;
    g.BuildSquareBoardClips();
    g.BuildChainClipsSquare();
    g.MarkChainEndsSquare();
    g.curTries = 5;
    const int end = fromLast ? 4 : 2, target = fromLast ? 5 : 1;
    ClickCell(end, 6);
    ASSERT_EQ(g.selectedI, end);
    ClickCell(target, 6);
    ASSERT_TRUE(g.ballMoving);
    ASSERT_TRUE(Settle());
    const int expected[3] = {fromLast ? 3 : 1, fromLast ? 4 : 2, fromLast ? 5 : 3};
    for (int i : expected) {
      EXPECT_EQ(g.cells[i][6], 3) << i;
      EXPECT_NE(g.ballClips[i][6], nullptr) << i;
    }
    const int left = fromLast ? 2 : 4;
    EXPECT_EQ(g.cells[left][6], 0);
    EXPECT_EQ(g.ballClips[left][6], nullptr);
  }
}

}  // namespace

namespace {

using gametest::GameScreenTest;

// The press that ends a demo leaves no selection behind, and its release moves nothing.
TEST_F(GameScreenTest, ThePressThatEndsADemoIsNoMove) {
  AMyGame& g = Start(2);
  ClearBoard();
  g.cells[2][2] = 4;
  g.movableMarks[2][2] = 1;
  g.BuildSquareBoardClips();
  ClickCell(2, 2);
  ASSERT_EQ(g.selectedI, 2);
  g.demoRunning = true;  // as if the selection were the demo's
  g.movesMade = 1;
  ClickCell(7, 7);
  EXPECT_FALSE(g.demoRunning);
  EXPECT_EQ(g.selectedI, -1);
  EXPECT_FALSE(g.ballMoving);
  EXPECT_EQ(g.cells[2][2], 4);
  // A key that ends a demo drops the selection too.
  ClickCell(2, 2);
  ASSERT_EQ(g.selectedI, 2);
  g.demoRunning = true;
  g.OnKeyDown('A', 0);
  EXPECT_EQ(g.selectedI, -1);
}

}  // namespace
