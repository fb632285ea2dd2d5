// Jumping: balls that can jump, landing cells, jumped balls and their score, islands, colour
// counts and where added balls go.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "game/rules/JumpingRules.h"
#include "rules/RuleBoards.h"

using namespace vortaline::rules;
using namespace rulestest;

// Each string is a row: the character index is i and the string index j, so "122." puts 1 at
// (0,0), 2 at (1,0) and (2,0) and a hole at (3,0). In "132." the 1 cannot cross the mixed 3, 2,
// but the 3 jumps the single 2 into (3,0).
TEST(JumpingSelect, BallsThatCanJump) {
  struct Case {
    const char* what;
    BoardModel board;
    std::vector<Cell> movable;
  } cases[] = {
      {"over a run of one colour", SquareBoard({"122."}), {{0, 0}}},
      {"not over a mixed run; the inner ball jumps its neighbour", SquareBoard({"132."}), {{1, 0}}},
      {"run reaching the edge gives nothing", SquareBoard({".22"}), {}},
      {"a ball of the run's own colour is part of the run", SquareBoard({"222."}), {}},
      {"several holes", SquareBoard({".1", "1.21", ".2", ".3"}), {{1, 2}, {1, 3}, {2, 1}, {3, 1}}},
      {"hex third axis", HexBoard({{6, 6, 1}, {5, 7, 2}, {4, 8, 0}, {7, 5, 3}}), {{6, 6}}},
  };
  for (auto& c : cases) {
    Marks movable{};
    // Set beforehand so the expectation also shows that the call clears earlier marks.
    movable[11][11] = 1;
    const bool any = MarkMovableBalls(c.board, movable);
    EXPECT_EQ(Describe(Marked(c.board, movable)), Describe(c.movable)) << c.what;
    // The return value must be true exactly when some ball is marked.
    EXPECT_EQ(any, !c.movable.empty()) << c.what;
  }
}

// Landing is wider than selection: in "1324." the ball at (0,0) lands at (4,0) beyond the mixed
// run 3, 2, 4, and at (0,2) beyond the 4 at (0,1).
TEST(JumpingSelect, LandingCells) {
  struct Case {
    const char* what;
    BoardModel board;
    Cell selected;
    std::vector<Cell> targets;
  } cases[] = {
      {"beyond one ball", SquareBoard({"12."}), {0, 0}, {{2, 0}}},
      {"beyond a mixed run", SquareBoard({"1324.", "4", "."}), {0, 0}, {{0, 2}, {4, 0}}},
      // The walk stops on the mover's own colour: marked, but no empty landing there.
      {"stopped by its own colour", SquareBoard({"121.."}), {0, 0}, {{2, 0}}},
      {"no ball passed: no landing", SquareBoard({"1.2."}), {0, 0}, {}},
      {"run to the edge", SquareBoard({"122222222222"}), {0, 0}, {}},
      {"empty selection marks nothing", SquareBoard({".2."}), {0, 0}, {}},
      {"off-board selection marks nothing", SquareBoard({"12."}), {-1, -1}, {}},
      {"hex six directions",
       HexBoard({{6, 6, 1}, {6, 5, 2}, {6, 7, 2}, {5, 6, 2}, {5, 7, 2}, {7, 5, 2}, {7, 6, 2}}),
       {6, 6},
       {{4, 6}, {4, 8}, {6, 4}, {6, 8}, {8, 4}, {8, 6}}},
  };
  for (auto& c : cases) {
    Marks targets{};
    // This stale mark must be gone afterwards.
    targets[3][3] = 1;
    MarkJumpTargets(c.board, c.selected, targets);
    EXPECT_EQ(Describe(Marked(c.board, targets)), Describe(c.targets)) << c.what;
  }
}

TEST(JumpingMove, JumpedCellsAndScore) {
  const BoardModel square = BoardModel::Square();
  // The cells strictly between start and end are listed from the start: three for (0,0) to (4,0),
  // one for (3,5) to (3,3).
  EXPECT_EQ(Describe(JumpedCells(square, {0, 0}, {4, 0})), "(1,0)(2,0)(3,0)");
  EXPECT_EQ(Describe(JumpedCells(square, {3, 5}, {3, 3})), "(3,4)");
  EXPECT_TRUE(JumpedCells(square, {0, 0}, {2, 2}).empty());  // no diagonal jumps on the square board
  const BoardModel hex = BoardModel::Hex();
  // (6,6) to (3,9) steps by (-1,+1), a hex neighbour step; (6,6) to (4,4) would step by (-1,-1),
  // which is not one, so nothing is jumped.
  EXPECT_EQ(Describe(JumpedCells(hex, {6, 6}, {3, 9})), "(5,7)(4,8)");
  EXPECT_TRUE(JumpedCells(hex, {6, 6}, {4, 4}).empty());
  // Each expected score equals n × (n + 1): 1 gives 2, 4 gives 20, 0 gives 0.
  const int scores[][2] = {{1, 2}, {2, 6}, {3, 12}, {4, 20}, {0, 0}};
  for (const auto& s : scores) EXPECT_EQ(JumpScore(s[0]), s[1]) << s[0];
}

// The ring of 1s touches the border, so it is anchored; the 2 at (2,2) is parted from it by empty
// cells. On the hexagon (3,7) reaches (2,8) by (-1,+1), and that column reaches row 0.
TEST(JumpingIslands, BallsCutOffFromTheBorder) {
  struct Case {
    const char* what;
    BoardModel board;
    std::vector<Cell> islands;
  } cases[] = {
      {"two balls alone", SquareBoard({"", "", "", "", "", ".....11"}), {{5, 5}, {6, 5}}},
      {"anchored through a chain to the border", SquareBoard({"", "", "", "1111"}), {}},
      {"a diagonal touch does not anchor", SquareBoard({"", "", "", "111", "...2"}), {{3, 4}}},
      {"an enclosed hole keeps nothing", SquareBoard({"11111", "1...1", "1.2.1", "1...1", "11111"}), {{2, 2}}},
      {"hex up-right neighbour anchors", HexBoard({{0, 8, 1}, {1, 8, 2}, {2, 8, 3}, {3, 7, 4}}), {}},
      {"hex lone pair", HexBoard({{6, 6, 1}, {6, 7, 2}}), {{6, 6}, {6, 7}}},
  };
  for (auto& c : cases) {
    Marks flags{};
    MarkIslands(c.board, flags);
    std::vector<Cell> balls;
    // Flags on empty cells are dropped before comparing, so the cases say nothing about them.
    for (const Cell& cell : Marked(c.board, flags))
      if (c.board.cells[cell.i][cell.j]) balls.push_back(cell);
    EXPECT_EQ(Describe(balls), Describe(c.islands)) << c.what;
  }
}

// present is indexed by colour minus one: colours 1, 3 and 6 set entries 0, 2 and 5.
TEST(JumpingColours, CountsColoursOnTheBoard) {
  const ColourCount none = CountColours(BoardModel::Square());
  EXPECT_EQ(none.count, 0);
  BoardModel board = SquareBoard({"1136", "6"});
  board.cells[15][15] = 2;  // off the board: not counted
  const ColourCount some = CountColours(board);
  EXPECT_EQ(some.count, 3);
  EXPECT_TRUE(some.present[0] && some.present[2] && some.present[5]);
  EXPECT_FALSE(some.present[1]);
}

TEST(JumpingAddition, NeighbourOrderAndBorder) {
  BoardModel board = FullBoard(BoardModel::Square(), 1);
  board.cells[1][1] = 0;
  board.cells[0][1] = 0;
  board.cells[2][1] = 0;
  // (i-1, j) comes first, but with an inner free cell the ball may not go to the border.
  EXPECT_EQ(*JumpingNeighbour(board, {1, 1}, 1), (Cell{0, 1}));
  EXPECT_EQ(*JumpingNeighbour(board, {1, 1}, 2), (Cell{2, 1}));
  BoardModel hex = FullBoard(BoardModel::Hex(), 1);
  hex.cells[6][6] = 0;
  hex.cells[5][7] = 0;
  EXPECT_EQ(*JumpingNeighbour(hex, {6, 6}, 2), (Cell{5, 7}));  // the last of the six steps
}

TEST(JumpingAddition, QueueBeforeRandomDraws) {
  // Seeding the engine's generator makes the random draws repeat from run to run.
  vortaline::SRand(3);
  BoardModel board = FullBoard(BoardModel::Square(), 2);
  board.cells[5][5] = 0;
  board.cells[6][5] = 0;
  board.cells[9][9] = 0;
  std::vector<int> qi{3, 5, 9}, qj{3, 5, 9};  // (3,3) holds a ball: passed over
  // The queue is read in order: (3,3) holds a ball and is dropped, the ball goes to (6,5) beside
  // the queued hole (5,5), and only (9,9) stays queued.
  auto n = PlaceJumpingBall(board, 2, qi, qj);
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(*n, (Cell{6, 5}));
  EXPECT_EQ(qi, std::vector<int>{9});
  EXPECT_EQ(qj, std::vector<int>{9});
}

TEST(JumpingAddition, LoneHolesEndTheDraw) {
  vortaline::SRand(11);
  BoardModel board = FullBoard(BoardModel::Square(), 3);
  // k = 1, 3, 5, 7, 9 opens five diagonal holes with no two side by side, so with 2 neither the
  // check nor the placement finds a cell, even when random draws are left to do it.
  for (int k = 1; k < 11; k += 2) board.cells[k][k] = 0;  // no two holes side by side
  std::vector<int> qi, qj;
  EXPECT_FALSE(JumpingPlacementPossible(board, 2));
  EXPECT_FALSE(PlaceJumpingBall(board, 2, qi, qj).has_value());
  // Only a border pair left while the test asks for an inner cell: nothing either.
  board.cells[0][4] = 0;
  board.cells[0][5] = 0;
  EXPECT_FALSE(PlaceJumpingBall(board, 2, qi, qj).has_value());
  // With 1 the border pair is accepted, and either of its cells may be drawn.
  auto n = PlaceJumpingBall(board, 1, qi, qj);
  ASSERT_TRUE(n.has_value());
  EXPECT_TRUE(*n == (Cell{0, 4}) || *n == (Cell{0, 5}));
}
