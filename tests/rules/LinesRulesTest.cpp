// Lines and Mario removals: which balls a check marks and what it scores, on both boards.
#include <gtest/gtest.h>

#include "game/rules/LinesRules.h"
#include "rules/RuleBoards.h"

using namespace vortaline::rules;
using namespace rulestest;

namespace {

// marked is what MarkRemovals returns and score is RemovalScore of that count, so one table drives
// both checks.
struct Case {
  const char* what;
  BoardModel board;
  bool mario;
  int marked;
  int score;
};

void Check(const Case& c) {
  Marks marks{};
  marks[0][0] = 1;  // stale marks of an earlier check must go
  const int n = MarkRemovals(c.board, c.mario, marks);
  // Printing the marked cells shows which balls a failing case took.
  EXPECT_EQ(n, c.marked) << c.what << " marked " << Describe(Marked(c.board, marks));
  EXPECT_EQ(RemovalScore(n), c.score) << c.what;
}

}  // namespace

TEST(LinesCheck, SquareRunsAndCrossings) {
  // Five balls score 5 and each extra ball 5 more. Two crossing fives share their centre, so 9
  // balls are taken once each for 25. The "no wrap" case puts two balls at the end of row 0 and
  // three at the start of row 1, which a scan over the flattened grid would read as five in a row.
  const Case cases[] = {
      {"run of four", SquareBoard({"", "1111"}), false, 0, 0},
      {"run of five across", SquareBoard({"", "", ".11111"}), false, 5, 5},
      {"run of six down", SquareBoard({"2", "2", "2", "2", "2", "2"}), false, 6, 10},
      {"run of seven", SquareBoard({"", "", "", "", "", "", "", "", "", "", "", ".....3333333"}), false, 7, 15},
      {"diagonal down-right", SquareBoard({"4", ".4", "..4", "...4", "....4"}), false, 5, 5},
      {"diagonal up-right at the top edge",
       SquareBoard({"....5", "...5", "..5", ".5", "5"}), false, 5, 5},
      {"five of mixed colours", SquareBoard({"11211"}), false, 0, 0},
      {"no wrap from row end to next row", SquareBoard({"..........11", "111"}), false, 0, 0},
      {"two fives through one ball score 25",
       SquareBoard({"..6", "..6", "66666", "..6", "..6"}), false, 9, 25},
      {"block is not a Lines figure", SquareBoard({"11", "11"}), false, 0, 0},
  };
  for (const Case& c : cases) Check(c);
}

// A 2 × 2 block of four scores 5, as five balls do. The cross whose arm lies in a run takes the
// five plus (1,1) and (1,3), seven balls for 15. A 2 × 3 block holds two overlapping blocks and
// takes all six, and the far-corner block shows the scan reaches row and column 11.
TEST(LinesCheck, SquareMarioFigures) {
  const Case cases[] = {
      {"plus cross", SquareBoard({".1", "111", ".1"}), true, 5, 5},
      {"diagonal cross", SquareBoard({"2.2", ".2.", "2.2"}), true, 5, 5},
      {"2 x 2 block", SquareBoard({"", "", "..33", "..33"}), true, 4, 5},
      {"2 x 2 block in the far corner",
       SquareBoard({"", "", "", "", "", "", "", "", "", "", "..........44", "..........44"}), true, 4, 5},
      {"L of three is nothing", SquareBoard({"55", "5"}), true, 0, 0},
      {"cross whose arm is in a run counts each ball once", SquareBoard({"", ".1", "11111", ".1"}), true, 7, 15},
      {"2 x 3 block is two blocks", SquareBoard({"66", "66", "66"}), true, 6, 10},
  };
  for (const Case& c : cases) Check(c);
}

// Row 0 of the hexagon ends at j = 12 and row 1 starts at j = 5, so each off-board case keeps only
// three of its five balls on the board.
TEST(LinesCheck, HexRunsAlongThreeAxes) {
  const Case cases[] = {
      {"row of five", HexBoard({{6, 2, 1}, {6, 3, 1}, {6, 4, 1}, {6, 5, 1}, {6, 6, 1}}), false, 5, 5},
      {"down-right axis", HexBoard({{2, 6, 2}, {3, 6, 2}, {4, 6, 2}, {5, 6, 2}, {6, 6, 2}, {7, 6, 2}}), false, 6, 10},
      {"down-left axis", HexBoard({{0, 10, 3}, {1, 9, 3}, {2, 8, 3}, {3, 7, 3}, {4, 6, 3}}), false, 5, 5},
      {"four on an axis", HexBoard({{0, 10, 3}, {1, 9, 3}, {2, 8, 3}, {3, 7, 3}}), false, 0, 0},
      {"run at the end of the top row", HexBoard({{0, 8, 4}, {0, 9, 4}, {0, 10, 4}, {0, 11, 4}, {0, 12, 4}}), false, 5, 5},
      // Grid entries past the row's end are off the board, whatever a hand-made file put there.
      {"no run through off-board cells", HexBoard({{0, 10, 4}, {0, 11, 4}, {0, 12, 4}, {0, 13, 4}, {0, 14, 4}}), false, 0, 0},
      {"no run through cells left of a row", HexBoard({{1, 3, 5}, {1, 4, 5}, {1, 5, 5}, {1, 6, 5}, {1, 7, 5}}), false, 0, 0},
  };
  for (const Case& c : cases) Check(c);
}

// A rhombus or a star of four scores 5. A ring of six takes a centre of another colour too, seven
// for 15, but around an empty cell six for 10; with a centre of its own colour the rhombi cover
// all seven.
TEST(LinesCheck, HexMarioFigures) {
  const Case cases[] = {
      {"rhombus flat", HexBoard({{5, 5, 1}, {5, 6, 1}, {6, 5, 1}, {6, 6, 1}}), true, 4, 5},
      {"rhombus leaning", HexBoard({{5, 5, 1}, {5, 6, 1}, {6, 4, 1}, {6, 5, 1}}), true, 4, 5},
      {"rhombus upright", HexBoard({{5, 5, 1}, {6, 4, 1}, {6, 5, 1}, {7, 4, 1}}), true, 4, 5},
      {"star one way", HexBoard({{6, 6, 2}, {6, 5, 2}, {7, 6, 2}, {5, 7, 2}}), true, 4, 5},
      {"star other way", HexBoard({{6, 6, 2}, {5, 6, 2}, {6, 7, 2}, {7, 5, 2}}), true, 4, 5},
      {"ring around another colour takes seven",
       HexBoard({{6, 6, 2}, {6, 5, 1}, {6, 7, 1}, {5, 6, 1}, {5, 7, 1}, {7, 5, 1}, {7, 6, 1}}), true, 7, 15},
      {"ring around an empty cell takes six",
       HexBoard({{6, 5, 1}, {6, 7, 1}, {5, 6, 1}, {5, 7, 1}, {7, 5, 1}, {7, 6, 1}}), true, 6, 10},
      {"ring around its own colour: the rhombi take all seven",
       HexBoard({{6, 6, 1}, {6, 5, 1}, {6, 7, 1}, {5, 6, 1}, {5, 7, 1}, {7, 5, 1}, {7, 6, 1}}), true, 7, 15},
      {"three in a triangle is nothing", HexBoard({{6, 6, 3}, {6, 7, 3}, {7, 6, 3}}), true, 0, 0},
      {"ring is not a Lines figure",
       HexBoard({{6, 5, 1}, {6, 7, 1}, {5, 6, 1}, {5, 7, 1}, {7, 5, 1}, {7, 6, 1}}), false, 0, 0},
  };
  for (const Case& c : cases) Check(c);
}

TEST(LinesScore, ScoreByBallsTaken) {
  // The table fits 5 for one to five balls and 5 × (n − 4) from five on: 6 gives 10, 9 gives 25.
  const int expected[][2] = {{0, 0}, {1, 5}, {4, 5}, {5, 5}, {6, 10}, {7, 15}, {9, 25}, {10, 30}};
  for (const auto& e : expected) EXPECT_EQ(RemovalScore(e[0]), e[1]) << e[0];
}

// The expected values fit min + (max − min + 1) × empty / cells in integer division, held to max
// and then to 0..10: for 64 of 127 cells, 3 × 64 / 127 = 1, giving 2; a full square gives 1 + 3 =
// 4, held to 3; 1..30 gives 31, held to 10.
TEST(LinesAddition, TrainingNumberFollowsTheEmptyCells) {
  struct Case {
    int min, max, empty, cells, expected;
  } cases[] = {
      {1, 3, 144, 144, 3},  // fresh square board: trainingMax
      {1, 3, 2, 144, 1},    // nearly full: trainingMin
      {1, 3, 48, 144, 2},   // a third empty: the span counts both ends, 3 * 48 / 144
      {1, 3, 96, 144, 3},   // two thirds empty: trainingMax before the board is fresh
      {1, 3, 127, 127, 3},  // fresh hexagonal board
      {1, 3, 64, 127, 2},
      {1, 30, 144, 144, 10},  // never more than ten at once
      {-5, -1, 0, 144, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrainingAddNumber(c.min, c.max, c.empty, c.cells), c.expected) << c.min << ".." << c.max << " " << c.empty;
  // ClampAddNumber holds a count to 0..10 on its own.
  EXPECT_EQ(ClampAddNumber(11), 10);
  EXPECT_EQ(ClampAddNumber(-1), 0);
}
