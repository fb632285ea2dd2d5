// Jumping's searches over the board: runs, landing walks, the islands fixpoint and placement.
#include "game/rules/JumpingRules.h"

#include "engine/core/Random.h"

namespace vortaline::rules {
namespace {

// Returns -1, 0 or 1. It reduces a straight offset to a single step.
int Sign(int v) { return (v > 0) - (v < 0); }

void ClearMarks(Marks& marks) {
  for (auto& row : marks) row.fill(0);
}

}  // namespace

ColourCount CountColours(const BoardModel& board) {
  ColourCount result;
  for (const Cell& c : board.AllCells()) {
    const int colour = board.cells[c.i][c.j];
    // Values outside 1..6 are ignored, and each colour is counted only once, however many balls it
    // has.
    if (colour >= 1 && colour <= 6 && !result.present[colour - 1]) {
      result.present[colour - 1] = true;
      ++result.count;
    }
  }
  return result;
}

const std::vector<Cell>& JumpDirections(const BoardModel& board) { return board.Steps(); }

bool MarkMovableBalls(const BoardModel& board, Marks& movable) {
  ClearMarks(movable);
  bool any = false;
  for (const Cell& e : board.AllCells()) {
    // The search works backwards from each empty cell e. It walks out over a run of one colour;
    // the first ball beyond that run differs in colour and can jump over the run into e. For
    // example, empty then 2, 2, 5 marks the 5.
    if (board.cells[e.i][e.j] != 0) continue;
    for (const Cell& d : JumpDirections(board)) {
      Cell a{e.i + d.i, e.j + d.j};
      const int runColour = board.At(a);
      if (runColour == 0) continue;
      Cell b = a;
      while (board.OnBoard(b) && board.cells[b.i][b.j] == runColour) b = {b.i + d.i, b.j + d.j};
      if (board.At(b) != 0) {
        movable[b.i][b.j] = 1;
        any = true;
      }
    }
  }
  return any;
}

void MarkJumpTargets(const BoardModel& board, Cell s, Marks& targets) {
  ClearMarks(targets);
  const int colour = board.At(s);
  // An empty or off-board start marks nothing.
  if (colour == 0) return;
  for (const Cell& d : JumpDirections(board)) {
    Cell p{s.i + d.i, s.j + d.j};
    int passed = 0;
    // The walk passes balls of any other colour and stops at an empty cell, the board edge (At
    // gives 0) or a ball of the mover's colour.
    while (board.At(p) != 0 && board.At(p) != colour) {
      p = {p.i + d.i, p.j + d.j};
      ++passed;
    }
    if (passed > 0 && board.OnBoard(p)) targets[p.i][p.j] = 1;
  }
}

std::vector<Cell> JumpedCells(const BoardModel& board, Cell s, Cell landing) {
  const int di = landing.i - s.i;
  const int dj = landing.j - s.j;
  // Straight means exactly one of di and dj is zero, or, on the hexagonal board, a (1, -1)
  // diagonal. For example, s = (2, 5) and landing = (4, 3) gives step (1, -1) and the jumped cell
  // (3, 4).
  const bool straight = (di == 0) != (dj == 0) || (board.IsHex() && di != 0 && di == -dj);
  std::vector<Cell> out;
  if (!straight) return out;
  const Cell step{Sign(di), Sign(dj)};
  for (Cell c{s.i + step.i, s.j + step.j}; c != landing; c = {c.i + step.i, c.j + step.j}) {
    // If the walk leaves the board before reaching landing, the result is empty.
    if (!board.OnBoard(c)) return {};
    out.push_back(c);
  }
  return out;
}

// For example, 3 jumped balls score 3 * 4 = 12, which is 2 + 4 + 6.
int JumpScore(int jumped) { return jumped > 0 ? jumped * (jumped + 1) : 0; }

void MarkIslands(const BoardModel& board, Marks& flags) {
  ClearMarks(flags);
  const auto cells = board.AllCells();
  for (const Cell& c : cells) flags[c.i][c.j] = 1;
  for (const Cell& c : cells)
    if (board.cells[c.i][c.j] != 0 && board.OnBorder(c.i, c.j)) flags[c.i][c.j] = 0;
  // Anchoring spreads one neighbour at a time. An inner ball with any unflagged on-board neighbour
  // is unflagged, and passes repeat until one changes nothing. Each pass unflags at least one
  // ball, so the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (const Cell& c : cells) {
      if (!flags[c.i][c.j] || board.cells[c.i][c.j] == 0 || board.OnBorder(c.i, c.j)) continue;
      for (const Cell& d : board.Steps()) {
        const Cell n{c.i + d.i, c.j + d.j};
        if (board.OnBoard(n) && !flags[n.i][n.j]) {
          flags[c.i][c.j] = 0;
          changed = true;
          break;
        }
      }
    }
  }
}

std::optional<Cell> JumpingNeighbour(const BoardModel& board, Cell p, int freeCellResult) {
  for (const Cell& d : board.Steps()) {
    const Cell n{p.i + d.i, p.j + d.j};
    if (!board.IsEmptyCell(n.i, n.j)) continue;
    // With result 2, border neighbours are passed over, so added balls land only inside the board.
    if (freeCellResult == 2 && board.OnBorder(n.i, n.j)) continue;
    return n;
  }
  return std::nullopt;
}

bool JumpingPlacementPossible(const BoardModel& board, int freeCellResult) {
  for (const Cell& p : board.AllCells())
    if (board.cells[p.i][p.j] == 0 && JumpingNeighbour(board, p, freeCellResult)) return true;
  return false;
}

Cell DrawBoardCell(const BoardModel& board) {
  const int n = board.boardSize;
  // The row is drawn first, and then a column within that row's range, so every draw is a board
  // cell.
  const int i = Rand() % n;
  if (!board.IsHex()) return {i, Rand() % n};
  return {i, board.hexRowStart[i] + Rand() % board.hexRowLength[i]};
}

std::optional<Cell> PlaceJumpingBall(const BoardModel& board, int freeCellResult, std::vector<int>& queueI,
                                     std::vector<int>& queueJ) {
  // Without this check a board of lone holes would keep the draw going for ever.
  if (!JumpingPlacementPossible(board, freeCellResult)) return std::nullopt;
  for (;;) {
    Cell p;
    // Queued cells are used first and are removed whether or not they turn out to be empty.
    do {
      if (!queueI.empty() && !queueJ.empty()) {
        p = {queueI.front(), queueJ.front()};
        queueI.erase(queueI.begin());
        queueJ.erase(queueJ.begin());
      } else {
        p = DrawBoardCell(board);
      }
    } while (!board.IsEmptyCell(p.i, p.j));
    // An empty cell with no allowed empty neighbour sends the draw round again. The check above
    // ensures such a pair exists.
    if (auto n = JumpingNeighbour(board, p, freeCellResult)) return n;
  }
}

}  // namespace vortaline::rules
