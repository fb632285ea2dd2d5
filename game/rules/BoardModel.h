// The board the eight game kinds share, as plain data: the 19 x 19 grids, the square and the
// hexagonal shape with its row tables and portal cells, and the pixel places of the cells.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace vortaline::rules {

constexpr int kGridSize = 19;

template <class T>
using Grid = std::array<std::array<T, kGridSize>, kGridSize>;
using Marks = Grid<uint8_t>;

struct Cell {
  int i = -1;
  int j = -1;
  bool operator==(const Cell& other) const { return i == other.i && j == other.j; }
  bool operator!=(const Cell& other) const { return !(*this == other); }
};

enum class BoardShape { Square, Hex };

// Pixel constants of the two boards.
constexpr int squareOriginX = 116;
constexpr int squareOriginY = 28;
constexpr int squareCellSize = 45;
constexpr int hexOriginX = 98;
constexpr int hexOriginY = 41;
constexpr int hexRowHeight = 38;

struct BoardModel {
  BoardShape shape = BoardShape::Square;
  int boardSize = 12;
  Grid<int> cells{};
  std::array<int, kGridSize> hexRowLength{};
  std::array<int, kGridSize> hexRowStart{};
  std::array<int, kGridSize> hexRowOffset{};
  std::array<int, 6> portalI{};
  std::array<int, 6> portalJ{};
  // ChainsHex: the six portal cells are part of the rules (never free, never passed through).
  bool portals = false;

  static BoardModel Square(int size = 12);
  static BoardModel Hex(int size = 13);

  // Fills the row tables and the portal cells from boardSize (clamped to the grid).
  void InitHexGeometry();

  bool IsHex() const { return shape == BoardShape::Hex; }
  bool InGrid(int i, int j) const { return i >= 0 && i < kGridSize && j >= 0 && j < kGridSize; }
  bool OnBoard(int i, int j) const;
  bool OnBoard(Cell c) const { return OnBoard(c.i, c.j); }
  // First or last row or column; on the hexagonal board also the first and last cell of each row.
  bool OnBorder(int i, int j) const;
  // The colour of a board cell; 0 for an empty cell and for anything off the board.
  int At(int i, int j) const { return OnBoard(i, j) ? cells[i][j] : 0; }
  int At(Cell c) const { return At(c.i, c.j); }
  bool IsEmptyCell(int i, int j) const { return OnBoard(i, j) && cells[i][j] == 0; }
  // The portal index 0..5 of a cell, -1 when it is none or the board has no portals.
  int PortalAt(int i, int j) const;

  // The columns of row (or column) i that belong to the board: [RowBegin, RowEnd).
  int RowBegin(int i) const;
  int RowEnd(int i) const;
  // Every board cell in scan order, i outer and j inner.
  std::vector<Cell> AllCells() const;
  // 144 on the square board, 127 on the hexagonal board of 13.
  int CellCount() const;

  // The neighbour steps in the board's search order: square (i-1,j),(i+1,j),(i,j-1),(i,j+1);
  // hexagonal the same, then (i+1,j-1),(i-1,j+1).
  const std::vector<Cell>& Steps() const;

  int BallX(int i, int j) const;
  int BallY(int i, int j) const;

  // A board cell with every grid entry off the board kept at 0 (hand-made input may say otherwise).
  void ClearOffBoard();
};

// The neighbour steps of each shape in search order, the one table the rules and the game
// screen's reach and path search share; the order is the tie-break of the path's walk back.
const std::vector<Cell>& SquareSteps();
const std::vector<Cell>& HexSteps();

}  // namespace vortaline::rules
