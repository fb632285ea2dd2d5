// Board geometry: pointer to cell on both boards (with the hexagonal hit area's drift that the
// recorded demos rely on), the hexagonal row tables and portals, free cells and clip rebuilds.
#include <gtest/gtest.h>

#include "game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;

struct PointCase {
  int x, y;
  bool onBoard;
  int i, j;  // only read when onBoard
};

TEST_F(GameScreenTest, SquarePointerToCellTable) {
  AMyGame& g = Start(2);
  const PointCase cases[] = {
      {129, 38, true, 0, 0},      // the first column's drawn edge plus its margin
      {85, -6, true, 0, 0},       // truncation: 44 px left of and above the first cell still count
      {84, 50, false, 0, 0},      // one more pixel left leaves the board
      {85, -7, false, 0, 0},
      {173, 82, true, 0, 0},      // last pixel of cell 0
      {174, 83, true, 1, 1},
      {129 + 45 * 11 + 44, 38 + 45 * 11 + 44, true, 11, 11},
      {129 + 45 * 12, 300, false, 0, 0},  // column 12 is off the 12 x 12 board
      {300, 38 + 45 * 12, false, 0, 0},
      {400, 300, true, 6, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    ASSERT_EQ(g.SquareCellAt(c.x, c.y), c.onBoard);
    if (!c.onBoard) continue;
    EXPECT_EQ(g.pointerI, c.i);
    EXPECT_EQ(g.pointerJ, c.j);
  }
}

TEST_F(GameScreenTest, HexPointerToCellTable) {
  AMyGame& g = Start(3);
  const PointCase cases[] = {
      {98 + 23 * 6, 56, true, 0, 6},        // row 0 starts at cell 6, offset 6 half cells
      {98 + 23 * 6, 19, true, 0, 6},        // up to 37 px above the first row still map to it
      {98 + 23 * 6, 18, false, 0, 0},
      {98 + 23 * 6 - 45, 60, true, 0, 6},   // 45 px left of a row's first cell map to it
      {98 + 23 * 6 - 46, 60, false, 0, 0},
      {98 + 23 * 6 + 46 * 6 + 45, 60, true, 0, 12},
      {98 + 23 * 6 + 46 * 7, 60, false, 0, 0},  // past the row's last cell
      {98, 56 + 38 * 6, true, 6, 0},        // the middle row has no offset
      {98 + 46 * 12 + 45, 56 + 38 * 6 + 37, true, 6, 12},
      {98 + 46 * 13, 56 + 38 * 6, false, 0, 0},
      {98 + 23 * 6 + 10, 56 + 38 * 12 + 10, true, 12, 0},
      {300, 56 + 38 * 13, false, 0, 0},     // below the last row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    ASSERT_EQ(g.HexCellAt(c.x, c.y), c.onBoard);
    if (!c.onBoard) continue;
    EXPECT_EQ(g.pointerI, c.i);
    EXPECT_EQ(g.pointerJ, c.j);
  }
}

// The hit test counts 46 px per cell against 45 for the drawing: near a long row's right end a
// point over a drawn ball belongs to its left neighbour.
TEST_F(GameScreenTest, HexHitAreaDriftsRightOfTheDrawnBalls) {
  AMyGame& g = Start(3);
  const int row = 6;
  const int drawnLeft = g.CellX(row, 12);  // 98 + 45 * 12
  ASSERT_TRUE(g.HexCellAt(drawnLeft + 2, 56 + 38 * row));
  EXPECT_EQ(g.pointerJ, 11);
  ASSERT_TRUE(g.HexCellAt(drawnLeft + 12, 56 + 38 * row));
  EXPECT_EQ(g.pointerJ, 12);
}

TEST_F(GameScreenTest, EveryCellsHitPointMapsBackToIt) {
  for (int kind : {2, 3}) {
    AMyGame& g = Start(kind);
    for (int i = 0; i < g.boardSize; ++i)
      for (int j = 0; j < kGridSize; ++j) {
        if (!g.OnBoard(i, j)) continue;
        const bool hit = kind == 2 ? g.SquareCellAt(CellPointX(i, j), CellPointY(i, j))
                                   : g.HexCellAt(CellPointX(i, j), CellPointY(i, j));
        ASSERT_TRUE(hit) << kind << ": " << i << "," << j;
        EXPECT_EQ(g.pointerI, i);
        EXPECT_EQ(g.pointerJ, j);
      }
  }
}

TEST_F(GameScreenTest, HexRowsAndPortalsOfTheThirteenRowBoard) {
  AMyGame& g = Start(7);
  const int lengths[13] = {7, 8, 9, 10, 11, 12, 13, 12, 11, 10, 9, 8, 7};
  const int starts[13] = {6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0};
  const int offsets[13] = {6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  int cellsOnBoard = 0;
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(g.hexRowLength[i], lengths[i]);
    EXPECT_EQ(g.hexRowStart[i], starts[i]);
    EXPECT_EQ(g.hexRowOffset[i], offsets[i]);
    // An independent description of the hexagon: 6 <= i + j <= 18.
    for (int j = 0; j < kGridSize; ++j) {
      const bool axial = j <= 12 && i + j >= 6 && i + j <= 18;
      EXPECT_EQ(g.OnBoard(i, j), axial) << i << "," << j;
      cellsOnBoard += axial ? 1 : 0;
    }
  }
  EXPECT_EQ(cellsOnBoard, 127);
  const int portals[6][2] = {{0, 9}, {3, 12}, {9, 9}, {12, 3}, {9, 0}, {3, 3}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(g.portalI[k], portals[k][0]);
    EXPECT_EQ(g.portalJ[k], portals[k][1]);
    ASSERT_NE(g.portalClips[k], nullptr) << "ChainsHex shows its portals";
    EXPECT_EQ(int(g.portalClips[k]->x), g.CellX(portals[k][0], portals[k][1]) + 9);
    EXPECT_EQ(int(g.portalClips[k]->y), g.CellY(portals[k][0], portals[k][1]) + 7);
  }
  // Another kind takes them away.
  g.gameKind = 3;
  g.NewGame();
  for (OClip* clip : g.portalClips) EXPECT_EQ(clip, nullptr);
}

TEST_F(GameScreenTest, FreeCellResultTellsBorderFromInside) {
  AMyGame& g = Start(2);
  auto fill = [&](int colour) {
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) g.cells[i][j] = colour;
    g.BuildSquareBoardClips();
  };
  fill(1);
  EXPECT_FALSE(g.FindFreeCellSquare());
  EXPECT_EQ(g.freeCellResult, 0);
  EXPECT_EQ(g.CountEmptyCellsSquare(), 0);

  g.cells[0][5] = 0;
  g.cells[11][11] = 0;
  g.BuildSquareBoardClips();
  EXPECT_TRUE(g.FindFreeCellSquare());
  EXPECT_EQ(g.freeCellResult, 1);

  g.cells[4][4] = 0;
  g.BuildSquareBoardClips();
  EXPECT_TRUE(g.FindFreeCellSquare());
  EXPECT_EQ(g.freeCellResult, 2);
  EXPECT_EQ(g.CountEmptyCellsSquare(), 3);

  // A cell whose value is gone but whose ball clip still stands is not free.
  fill(2);
  g.cells[5][5] = 0;
  EXPECT_FALSE(g.FindFreeCellSquare());
}

TEST_F(GameScreenTest, ChainsHexBoardWithOnlyPortalsFreeCountsAsFull) {
  AMyGame& g = Start(7);
  for (int i = 0; i < 13; ++i)
    for (int j = 0; j < kGridSize; ++j)
      if (g.OnBoard(i, j)) g.cells[i][j] = 3;
  for (int k = 0; k < 6; ++k) g.cells[g.portalI[k]][g.portalJ[k]] = 0;
  g.BuildHexBoardClips();
  EXPECT_FALSE(g.FindFreeCellHex());
  EXPECT_EQ(g.CountEmptyCellsHex(), 6);  // the count includes the portal cells
  g.cells[6][6] = 0;
  g.BuildHexBoardClips();
  EXPECT_TRUE(g.FindFreeCellHex());
  EXPECT_EQ(g.freeCellResult, 0);  // ChainsHex answers at once and leaves the result alone
}

TEST_F(GameScreenTest, RebuildMirrorsTheCellsAndLeavesNoOldClips) {
  AMyGame& g = Start(3);
  for (int i = 0; i < 13; ++i)
    for (int j = 0; j < kGridSize; ++j)
      if (g.OnBoard(i, j)) g.cells[i][j] = 1 + (i + j) % 6;
  g.BuildHexBoardClips();
  // Down to the square board: every clip of the hexagonal one goes.
  g.gameKind = 2;
  g.boardSize = 12;
  for (auto& row : g.cells)
    for (int& c : row) c = 0;
  g.cells[3][4] = 5;
  g.BuildSquareBoardClips();
  int balls = 0;
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) {
      balls += g.ballClips[i][j] ? 1 : 0;
      EXPECT_EQ(g.ballClips[i][j] != nullptr, g.shadowClips[i][j] != nullptr);
    }
  EXPECT_EQ(balls, 1);
  ASSERT_NE(g.ballClips[3][4], nullptr);
  EXPECT_EQ(int(g.ballClips[3][4]->x), 116 + 45 * 3);
  EXPECT_EQ(int(g.ballClips[3][4]->y), 28 + 45 * 4);
  EXPECT_EQ(int(g.shadowClips[3][4]->x), 116 + 45 * 3 + 3);
  EXPECT_EQ(g.shadowClips[3][4]->level, 160);
}

}  // namespace
