// Boards for the rule tests, drawn as text: one string per row of the square board (y down,
// x across), digits for colours and '.' for empty cells; hexagonal cells set one by one.
#pragma once
#include <string>
#include <vector>

#include "game/rules/BoardModel.h"

namespace rulestest {

using vortaline::rules::BoardModel;
using vortaline::rules::Cell;
using vortaline::rules::Marks;

// rows[j][i] is cell [i][j]; missing rows and columns stay empty.
inline BoardModel SquareBoard(const std::vector<std::string>& rows) {
  BoardModel board = BoardModel::Square();
  for (size_t j = 0; j < rows.size() && j < 12; ++j)
    for (size_t i = 0; i < rows[j].size() && i < 12; ++i)
      board.cells[i][j] = rows[j][i] == '.' ? 0 : rows[j][i] - '0';
  return board;
}

struct Ball {
  int i, j, colour;
};

inline BoardModel HexBoard(const std::vector<Ball>& balls) {
  BoardModel board = BoardModel::Hex();
  for (const Ball& b : balls) board.cells[b.i][b.j] = b.colour;
  return board;
}

inline BoardModel FullBoard(BoardModel board, int colour) {
  for (const Cell& c : board.AllCells()) board.cells[c.i][c.j] = colour;
  return board;
}

inline std::vector<Cell> Marked(const BoardModel& board, const Marks& marks) {
  std::vector<Cell> out;
  for (const Cell& c : board.AllCells())
    if (marks[c.i][c.j]) out.push_back(c);
  return out;
}

inline std::string Describe(const std::vector<Cell>& cells) {
  std::string s;
  for (const Cell& c : cells) s += "(" + std::to_string(c.i) + "," + std::to_string(c.j) + ")";
  return s;
}

}  // namespace rulestest
