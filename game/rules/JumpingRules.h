// Jumping's rules as plain functions: colours on the board, balls that can jump, landing cells,
// the jumped balls, cut-off islands and where an added ball goes.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "game/rules/BoardModel.h"

namespace vortaline::rules {

struct ColourCount {
  std::array<bool, 6> present{};
  int count = 0;
};

ColourCount CountColours(const BoardModel& board);

// The straight directions a ball can jump in: four on the square board, six on the hexagonal one.
const std::vector<Cell>& JumpDirections(const BoardModel& board);

// Marks every ball that can jump over a run of one other colour into an empty cell.
// Returns whether any ball can (the marks are cleared first).
bool MarkMovableBalls(const BoardModel& board, Marks& movable);

// Marks, for the ball at s, the cell after each run of balls not of its colour (the run may mix
// colours); a marked cell may hold a ball of the mover's colour, which is no landing. Nothing is
// marked when s is off the board or empty.
void MarkJumpTargets(const BoardModel& board, Cell s, Marks& targets);

// The cells strictly between s and landing on their common line; empty when they share none.
std::vector<Cell> JumpedCells(const BoardModel& board, Cell s, Cell landing);

// n jumped balls score 2 + 4 + ... + 2n.
int JumpScore(int jumped);

// Flags every cell not anchored to the border through a chain of balls; empty cells stay flagged.
void MarkIslands(const BoardModel& board, Marks& flags);

// Whether some empty cell has an empty neighbour where an added ball may go: any board cell when
// the free-cell result is 1, a cell off the border when it is 2.
bool JumpingPlacementPossible(const BoardModel& board, int freeCellResult);

// The first empty neighbour of p, in search order, allowed by the free-cell result; none if none.
std::optional<Cell> JumpingNeighbour(const BoardModel& board, Cell p, int freeCellResult);

// Draws the cell for one added ball: cells of earlier additions first (taken off the front of the
// queue), then random cells, until an empty one with an allowed empty neighbour turns up; that
// neighbour is returned. None, drawing nothing, when no such pair exists on the board.
std::optional<Cell> PlaceJumpingBall(const BoardModel& board, int freeCellResult, std::vector<int>& queueI,
                                     std::vector<int>& queueJ);

// A random board cell: i = rand() % boardSize, then j (on the hexagonal board within row i).
Cell DrawBoardCell(const BoardModel& board);

}  // namespace vortaline::rules
