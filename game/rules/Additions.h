// Free cells and where the balls of an addition go (Lines, Mario and Chains draw any empty cell).
#pragma once
#include <optional>

#include "game/rules/BoardModel.h"

namespace vortaline::rules {

struct FreeCell {
  bool found = false;
  // 0 none, 1 free cells on the border only, 2 a free cell inside the board. With portals the
  // first free cell that is not a portal ends the search and leaves 0.
  int result = 0;
};

// A cell is free when it is empty and no ball clip stands on it (hasClip marks those).
FreeCell FindFreeCell(const BoardModel& board, const Marks& hasClip);

// The number of empty board cells; portal cells count.
int CountEmptyCells(const BoardModel& board);

// A random empty cell, drawn again until it is empty (and, with portals, not a portal).
// None, drawing nothing, when the board has no such cell.
std::optional<Cell> DrawEmptyCell(const BoardModel& board);

// An entry of a settings list; entries that are missing read as 0.
int ListEntry(const std::vector<int>& list, int index);

}  // namespace vortaline::rules
