// The two board shapes: row tables, portal cells, border, pixel places, the free-cell scan,
// the empty count and the random draw of an empty cell.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/rules/Additions.h"
#include "rules/RuleBoards.h"

using namespace vortaline::rules;
using namespace rulestest;

TEST(BoardModel, HexTablesAndPortalsOfThirteen) {
  const BoardModel board = BoardModel::Hex();
  // The lengths add up to 127: 7+8+9+10+11+12, doubled, plus 13.
  const int lengths[13] = {7, 8, 9, 10, 11, 12, 13, 12, 11, 10, 9, 8, 7};
  // Rows above the middle start at 6-i. The offset is the distance from row 6.
  const int starts[13] = {6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0};
  const int offsets[13] = {6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(board.hexRowLength[i], lengths[i]) << i;
    EXPECT_EQ(board.hexRowStart[i], starts[i]) << i;
    EXPECT_EQ(board.hexRowOffset[i], offsets[i]) << i;
  }
  // The six portal cells are the corners of the hexagon.
  const Cell portals[6] = {{0, 9}, {3, 12}, {9, 9}, {12, 3}, {9, 0}, {3, 3}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(board.portalI[k], portals[k].i) << k;
    EXPECT_EQ(board.portalJ[k], portals[k].j) << k;
  }
  EXPECT_EQ(board.AllCells().size(), 127u);
}

TEST(BoardModel, HexCellsAreTheAxialHexagon) {
  const BoardModel board = BoardModel::Hex();
  for (int i = -2; i < 21; ++i)
    for (int j = -2; j < 21; ++j) {
      // Row 0 holds j from 6 to 12, because i+j must be at least 6. That matches its start of 6
      // and its length of 7.
      const bool axial = i >= 0 && i <= 12 && j >= 0 && j <= 12 && i + j >= 6 && i + j <= 18;
      EXPECT_EQ(board.OnBoard(i, j), axial) << i << "," << j;
      // A fresh board reads 0 everywhere, including the indices from -2 to 20 that lie outside it.
      EXPECT_EQ(board.At(i, j), 0);
    }
}

TEST(BoardModel, BorderCells) {
  const BoardModel square = BoardModel::Square();
  EXPECT_TRUE(square.OnBorder(0, 5));
  EXPECT_TRUE(square.OnBorder(5, 11));
  EXPECT_FALSE(square.OnBorder(1, 10));
  EXPECT_FALSE(square.OnBorder(12, 5));  // off the board is no border
  const BoardModel hex = BoardModel::Hex();
  EXPECT_TRUE(hex.OnBorder(0, 7));
  EXPECT_TRUE(hex.OnBorder(12, 2));
  // (3,3) is on the border because 3+3=6 is the lowest sum a cell may have.
  EXPECT_TRUE(hex.OnBorder(3, 3));
  EXPECT_TRUE(hex.OnBorder(3, 12));
  EXPECT_TRUE(hex.OnBorder(6, 0));
  EXPECT_FALSE(hex.OnBorder(3, 4));
  EXPECT_FALSE(hex.OnBorder(6, 6));
}

TEST(BoardModel, BallPlaces) {
  const BoardModel square = BoardModel::Square();
  // Square cells are placed at x=116+45i and y=28+45j.
  EXPECT_EQ(square.BallX(0, 0), 116);
  EXPECT_EQ(square.BallY(0, 0), 28);
  EXPECT_EQ(square.BallX(11, 3), 116 + 45 * 11);
  EXPECT_EQ(square.BallY(11, 3), 28 + 45 * 3);
  const BoardModel hex = BoardModel::Hex();
  // In row 0, with an offset of 6, the first cell is shifted by half of 45 times 6, that is 135.
  EXPECT_EQ(hex.BallX(0, 6), 98 + 135);  // 45 * 6 / 2
  EXPECT_EQ(hex.BallX(1, 5), 98 + 112);  // 225 / 2 truncated
  EXPECT_EQ(hex.BallX(6, 12), 98 + 45 * 12);
  // Hexagonal rows are 38 pixels apart, so row 12 sits at 41+456=497.
  EXPECT_EQ(hex.BallY(12, 0), 41 + 38 * 12);
}

TEST(FreeCell, ResultsOfTheScan) {
  Marks noClips{};
  struct Case {
    const char* what;
    BoardModel board;
    bool found;
    int result;
  };
  // (0,4) and (11,11) are border cells, so a board with only these free expects result 1. Freeing
  // the inner cell (5,5) as well expects result 2.
  BoardModel borderOnly = FullBoard(BoardModel::Square(), 1);
  borderOnly.cells[0][4] = 0;
  borderOnly.cells[11][11] = 0;
  BoardModel inner = borderOnly;
  inner.cells[5][5] = 0;
  BoardModel hexBorder = FullBoard(BoardModel::Hex(), 2);
  hexBorder.cells[3][3] = 0;
  BoardModel chainsPortalsOnly = FullBoard(BoardModel::Hex(), 2);
  chainsPortalsOnly.portals = true;
  // Every cell is filled except the six portals. Only these are free, and the scan finds nothing.
  for (int k = 0; k < 6; ++k) chainsPortalsOnly.cells[chainsPortalsOnly.portalI[k]][chainsPortalsOnly.portalJ[k]] = 0;
  BoardModel chainsBorder = chainsPortalsOnly;
  chainsBorder.cells[12][0] = 0;
  Case cases[] = {
      {"full square", FullBoard(BoardModel::Square(), 3), false, 0},
      {"square border only", borderOnly, true, 1},
      {"square inner cell", inner, true, 2},
      {"hex first cell of a row", hexBorder, true, 1},
      {"chains hex with only portals free", chainsPortalsOnly, false, 0},
      {"chains hex border cell ends the scan at 0", chainsBorder, true, 0},
  };
  for (const Case& c : cases) {
    const FreeCell free = FindFreeCell(c.board, noClips);
    EXPECT_EQ(free.found, c.found) << c.what;
    EXPECT_EQ(free.result, c.result) << c.what;
  }
  Marks clipOnInner{};
  // A clip still on (5,5) keeps that cell from counting as free, so the result drops back to 1.
  clipOnInner[5][5] = 1;  // a ball still popping there
  EXPECT_EQ(FindFreeCell(inner, clipOnInner).result, 1);
}

TEST(FreeCell, EmptyCountIncludesPortals) {
  BoardModel board = BoardModel::Hex();
  board.portals = true;
  // All 127 cells count as empty, the six portals included.
  EXPECT_EQ(CountEmptyCells(board), 127);
  board = FullBoard(board, 4);
  board.cells[0][9] = 0;
  EXPECT_EQ(CountEmptyCells(board), 1);
}

TEST(FreeCell, DrawEmptyCellSkipsPortalsAndEnds) {
  // With the seed fixed at 7, (6,6) is the only free cell that is not a portal, so all twenty
  // draws must return it.
  vortaline::SRand(7);
  BoardModel board = FullBoard(BoardModel::Hex(), 1);
  board.portals = true;
  for (int k = 0; k < 6; ++k) board.cells[board.portalI[k]][board.portalJ[k]] = 0;
  EXPECT_FALSE(DrawEmptyCell(board).has_value());
  board.cells[6][6] = 0;
  for (int n = 0; n < 20; ++n) EXPECT_EQ(*DrawEmptyCell(board), (Cell{6, 6}));
  EXPECT_FALSE(DrawEmptyCell(FullBoard(BoardModel::Square(), 2)).has_value());
}

TEST(FreeCell, ListEntriesOutsideReadZero) {
  const std::vector<int> list{4, 5};
  EXPECT_EQ(ListEntry(list, 1), 5);
  // Indices past the end or below zero, and any index into an empty list, read 0.
  EXPECT_EQ(ListEntry(list, 2), 0);
  EXPECT_EQ(ListEntry(list, -1), 0);
  EXPECT_EQ(ListEntry({}, 0), 0);
}
