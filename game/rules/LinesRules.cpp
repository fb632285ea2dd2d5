// Runs of five and Mario's figures, found as fixed cell patterns over the board.
#include "game/rules/LinesRules.h"

#include <algorithm>
#include <vector>

namespace vortaline::rules {
namespace {

using Figure = std::vector<Cell>;

// Four forward directions are enough, because every cell is tried as a window start; the opposite
// directions would only find the same windows again.
const std::vector<Cell>& SquareLineSteps() {
  static const std::vector<Cell> steps{{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  return steps;
}

// These are the three axes of the hexagonal grid.
const std::vector<Cell>& HexLineSteps() {
  static const std::vector<Cell> steps{{0, 1}, {1, 0}, {1, -1}};
  return steps;
}

const std::vector<Figure>& SquareFigures() {
  static const std::vector<Figure> figures{
      {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}},     // plus cross
      {{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}},   // diagonal cross
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}},               // 2 x 2 block
  };
  return figures;
}

const std::vector<Figure>& HexFigures() {
  static const std::vector<Figure> figures{
      {{0, 0}, {0, 1}, {1, 0}, {1, 1}},     // rhombi
      {{0, 0}, {0, 1}, {1, -1}, {1, 0}},
      {{0, 0}, {1, -1}, {1, 0}, {2, -1}},
      {{0, 0}, {0, -1}, {1, 0}, {-1, 1}},   // three-armed stars
      {{0, 0}, {-1, 0}, {0, 1}, {1, -1}},
  };
  return figures;
}

// The colour shared by every cell of the figure placed at (i, j), or 0.
int FigureColour(const BoardModel& board, int i, int j, const Figure& figure) {
  // At gives 0 off the board, so a figure that sticks out past the edge never matches.
  const int colour = board.At(i + figure[0].i, j + figure[0].j);
  if (colour == 0) return 0;
  for (const Cell& d : figure)
    if (board.At(i + d.i, j + d.j) != colour) return 0;
  return colour;
}

void MarkFigure(int i, int j, const Figure& figure, Marks& marks) {
  // There is no bounds check here. It is called only after FigureColour matched, which puts every
  // figure cell on the board.
  for (const Cell& d : figure) marks[i + d.i][j + d.j] = 1;
}

int CountMarks(const BoardModel& board, const Marks& marks) {
  int count = 0;
  for (const Cell& c : board.AllCells()) count += marks[c.i][c.j] ? 1 : 0;
  return count;
}

}  // namespace

int MarkLines(const BoardModel& board, Marks& marks) {
  const auto& steps = board.IsHex() ? HexLineSteps() : SquareLineSteps();
  for (const Cell& c : board.AllCells()) {
    for (const Cell& d : steps) {
      // Windows overlap, so a run of seven matches at three starts and all seven cells get marked.
      const Figure window{{0, 0}, {d.i, d.j}, {2 * d.i, 2 * d.j}, {3 * d.i, 3 * d.j}, {4 * d.i, 4 * d.j}};
      if (FigureColour(board, c.i, c.j, window) != 0) MarkFigure(c.i, c.j, window, marks);
    }
  }
  // The count includes marks already present before this call, since marks is not cleared here.
  return CountMarks(board, marks);
}

void MarkShapes(const BoardModel& board, Marks& marks) {
  const auto& figures = board.IsHex() ? HexFigures() : SquareFigures();
  for (const Cell& c : board.AllCells())
    for (const Figure& figure : figures)
      if (FigureColour(board, c.i, c.j, figure) != 0) MarkFigure(c.i, c.j, figure, marks);
  if (!board.IsHex()) return;
  // Rings: the six neighbours of one colour, with an enclosed ball of another colour taken too.
  for (const Cell& c : board.AllCells()) {
    Figure ring;
    // The ring is the six neighbours without the centre, so the colour test ignores the centre
    // ball.
    for (const Cell& d : HexSteps()) ring.push_back(d);
    const int colour = FigureColour(board, c.i, c.j, ring);
    if (colour == 0) continue;
    MarkFigure(c.i, c.j, ring, marks);
    const int inside = board.At(c.i, c.j);
    // A centre of the ring's own colour is not marked by the ring, though another figure may mark
    // it.
    if (inside != 0 && inside != colour) marks[c.i][c.j] = 1;
  }
}

int RemovalScore(int newlyMarked) {
  if (newlyMarked <= 0) return 0;
  // For example, 3 balls score 5 and 7 balls score 5 + 10 = 15.
  return 5 + 5 * std::max(0, newlyMarked - 5);
}

int MarkRemovals(const BoardModel& board, bool mario, Marks& marks) {
  // Clearing first makes the returned count cover only this check.
  for (auto& row : marks) row.fill(0);
  MarkLines(board, marks);
  if (mario) MarkShapes(board, marks);
  return CountMarks(board, marks);
}

int TrainingAddNumber(int trainingMin, int trainingMax, int emptyCells, int boardCells) {
  // A non-positive cell count would divide by zero, so trainingMin is used instead.
  if (boardCells <= 0) return ClampAddNumber(trainingMin);
  // long long keeps span * emptyCells from overflowing. For example, min 3, max 5, 100 empty of
  // 144 gives 3 + 300/144 = 5. A fully empty board gives 6, which is capped at 5.
  const long long span = static_cast<long long>(trainingMax) - trainingMin + 1;
  long long number = trainingMin + (span * emptyCells) / boardCells;
  if (number > trainingMax) number = trainingMax;
  // The ±1000 clamp keeps the cast to int in range; ClampAddNumber then narrows the result to
  // 0..10.
  return ClampAddNumber(static_cast<int>(std::clamp<long long>(number, -1000, 1000)));
}

int ClampAddNumber(int addNumber) { return std::clamp(addNumber, 0, 10); }

}  // namespace vortaline::rules
