// Shapes, row tables and cell places of the two boards.
#include "game/rules/BoardModel.h"

#include <algorithm>
#include <cstdlib>

namespace vortaline::rules {

const std::vector<Cell>& SquareSteps() {
  static const std::vector<Cell> steps{{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  return steps;
}

const std::vector<Cell>& HexSteps() {
  static const std::vector<Cell> steps{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, 1}};
  return steps;
}

BoardModel BoardModel::Square(int size) {
  BoardModel board;
  board.shape = BoardShape::Square;
  // The square board fills no row tables, so only the size is clamped; 1..19 keeps every later
  // index into the 19 x 19 grid in range.
  board.boardSize = std::clamp(size, 1, kGridSize);
  return board;
}

BoardModel BoardModel::Hex(int size) {
  BoardModel board;
  board.shape = BoardShape::Hex;
  board.boardSize = size;
  board.InitHexGeometry();
  return board;
}

void BoardModel::InitHexGeometry() {
  boardSize = std::clamp(boardSize, 1, kGridSize);
  const int n = boardSize;
  // m is the middle row. For n = 13, m = 6: row 0 gets length 7, start 6, offset 6; row 6 gets
  // length 13, start 0; row 12 gets length 7, start 0. The lengths 7..13..7 add up to 127 cells.
  const int m = n / 2;
  hexRowLength.fill(0);
  hexRowStart.fill(0);
  hexRowOffset.fill(0);
  for (int i = 0; i < n; ++i) {
    hexRowLength[i] = n - std::abs(i - m);
    hexRowStart[i] = std::max(0, m - i);
    hexRowOffset[i] = std::abs(i - m);
  }
  const int last = n - 1;
  const int quarter = n / 4;
  const int threeQuarters = 3 * n / 4;
  // The six portals go clockwise from the top: the middle of row 0, the right ends of rows n/4 and
  // 3n/4, the middle of the last row, then the left ends of rows 3n/4 and n/4. For n = 13, portal
  // 0 is (0, 6 + 7/2) = (0, 9) and portal 1 is (3, 3 + 10 - 1) = (3, 12).
  portalI = {0, quarter, threeQuarters, last, threeQuarters, quarter};
  portalJ = {hexRowStart[0] + hexRowLength[0] / 2,
             hexRowStart[quarter] + hexRowLength[quarter] - 1,
             hexRowStart[threeQuarters] + hexRowLength[threeQuarters] - 1,
             hexRowStart[last] + hexRowLength[last] / 2,
             hexRowStart[threeQuarters],
             hexRowStart[quarter]};
}

bool BoardModel::OnBoard(int i, int j) const {
  // Checking against kGridSize as well as boardSize keeps the row-table lookups below in bounds.
  if (i < 0 || i >= boardSize || i >= kGridSize || j < 0 || j >= kGridSize) return false;
  if (!IsHex()) return j < boardSize;
  return j >= hexRowStart[i] && j < hexRowStart[i] + hexRowLength[i];
}

bool BoardModel::OnBorder(int i, int j) const {
  if (!OnBoard(i, j)) return false;
  if (i == 0 || i == boardSize - 1) return true;
  if (!IsHex()) return j == 0 || j == boardSize - 1;
  return j == hexRowStart[i] || j == hexRowStart[i] + hexRowLength[i] - 1;
}

int BoardModel::PortalAt(int i, int j) const {
  if (!portals || !IsHex()) return -1;
  // The returned index k is the portal's number, which PortalRefuses pairs with colour k + 1.
  for (int k = 0; k < 6; ++k)
    if (portalI[k] == i && portalJ[k] == j) return k;
  return -1;
}

int BoardModel::RowBegin(int i) const {
  // Rows outside the board give the empty range [0, 0), so loops over them do nothing.
  if (i < 0 || i >= boardSize) return 0;
  return IsHex() ? hexRowStart[i] : 0;
}

int BoardModel::RowEnd(int i) const {
  if (i < 0 || i >= boardSize) return 0;
  return IsHex() ? hexRowStart[i] + hexRowLength[i] : boardSize;
}

std::vector<Cell> BoardModel::AllCells() const {
  std::vector<Cell> out;
  for (int i = 0; i < boardSize; ++i)
    for (int j = RowBegin(i); j < RowEnd(i); ++j) out.push_back({i, j});
  return out;
}

// These are fixed values, not derived from boardSize: 12 x 12, and the 127 cells of the hexagon of
// 13.
int BoardModel::CellCount() const { return IsHex() ? 127 : 144; }

const std::vector<Cell>& BoardModel::Steps() const { return IsHex() ? HexSteps() : SquareSteps(); }

int BoardModel::BallX(int i, int j) const {
  // On the square board i runs along x and j along y. For example, cell (2, 3) sits at x = 116 +
  // 90 = 206.
  if (!IsHex()) return squareOriginX + squareCellSize * i;
  const int row = std::clamp(i, 0, kGridSize - 1);
  // Each row is shifted half a cell per row of distance from the middle row. For n = 13, row 0 has
  // offset 6, so its first cell (j = 6) sits at x = 98 + 135.
  return hexOriginX + (squareCellSize * hexRowOffset[row]) / 2 + squareCellSize * (j - hexRowStart[row]);
}

int BoardModel::BallY(int i, int j) const {
  if (!IsHex()) return squareOriginY + squareCellSize * j;
  // Hexagonal rows are 38 pixels apart, closer than the 45-pixel cell width, so the rows
  // interlock.
  return hexOriginY + hexRowHeight * i;
}

void BoardModel::ClearOffBoard() {
  // The whole 19 x 19 grid is scanned, not just the board rows, so stray entries beyond boardSize
  // are cleared too.
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j)
      if (!OnBoard(i, j)) cells[i][j] = 0;
}

}  // namespace vortaline::rules
