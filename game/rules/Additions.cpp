// The free-cell scan, the empty count and the random draw of an empty cell.
#include "game/rules/Additions.h"

#include <vector>

#include "game/rules/JumpingRules.h"

namespace vortaline::rules {
namespace {

// A drawable cell is empty and is not a portal.
bool Drawable(const BoardModel& board, Cell c) { return board.IsEmptyCell(c.i, c.j) && board.PortalAt(c.i, c.j) < 0; }

}  // namespace

// result stays 0 when no free cell exists, becomes 1 when only border cells are free, and 2 on the
// first free inner cell. A board with portals stops at the first free non-portal cell and leaves
// result 0.
FreeCell FindFreeCell(const BoardModel& board, const Marks& hasClip) {
  FreeCell out;
  for (const Cell& c : board.AllCells()) {
    if (board.cells[c.i][c.j] != 0 || hasClip[c.i][c.j]) continue;
    if (board.portals) {
      if (board.PortalAt(c.i, c.j) >= 0) continue;
      out.found = true;
      return out;
    }
    if (!board.OnBorder(c.i, c.j)) {
      out.result = 2;
      out.found = true;
      return out;
    }
    out.result = 1;
  }
  out.found = out.result != 0;
  return out;
}

int CountEmptyCells(const BoardModel& board) {
  int count = 0;
  // Portal cells count too when empty.
  for (const Cell& c : board.AllCells()) count += board.cells[c.i][c.j] == 0 ? 1 : 0;
  return count;
}

std::optional<Cell> DrawEmptyCell(const BoardModel& board) {
  bool any = false;
  for (const Cell& c : board.AllCells()) any = any || Drawable(board, c);
  // The existence check comes first, so the random draws below cannot loop forever.
  if (!any) return std::nullopt;
  for (;;) {
    const Cell c = DrawBoardCell(board);
    if (Drawable(board, c)) return c;
  }
}

int ListEntry(const std::vector<int>& list, int index) {
  // An index outside the list reads as 0.
  if (index < 0 || index >= static_cast<int>(list.size())) return 0;
  return list[index];
}

}  // namespace vortaline::rules
