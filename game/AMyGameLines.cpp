// The Lines and Mario members of the game screen: the click that starts a move, the removal
// checks with their scores, the addition of new balls, and emptying the board.
#include <algorithm>

#include "game/AMyGame.h"
#include "game/KindSupport.h"
#include "game/rules/Additions.h"
#include "game/rules/LinesRules.h"

namespace rules = vortaline::rules;

namespace {

// A first click on a ball that has a ball and a movable mark selects it and marks the cells it can
// reach; a later click on an empty target cell, with a ball still selected, finds a path and
// starts the ball travelling.
void LinesClick(AMyGame& game, bool hex, int x, int y) {
  if (!(hex ? game.HexCellAt(x, y) : game.SquareCellAt(x, y))) return;
  const rules::BoardModel board = kinds::BoardOf(game, hex);
  kinds::KeepSelection(game, board, hex);
  const int pi = game.pointerI, pj = game.pointerJ;
  if (!board.OnBoard(pi, pj)) return;
  // A mark alone is not enough: marks stay on cells whose balls were removed.
  if (board.cells[pi][pj] != 0 && game.movableMarks[pi][pj]) {
    game.selectedI = pi;
    game.selectedJ = pj;
    if (hex)
      game.MarkReachableHex(pi, pj);
    else
      game.MarkReachableSquare(pi, pj);
    return;
  }
  if (board.cells[pi][pj] != 0 || !game.targetMarks[pi][pj] || !kinds::HasSelectedBall(game, board)) return;
  const int si = game.selectedI, sj = game.selectedJ;
  if (hex)
    game.FindPathHex(si, sj, pi, pj);
  else
    game.FindPathSquare(si, sj, pi, pj);
  // The travel reads the path's last cell; a move never starts without one.
  if (game.pathI.empty() || game.pathJ.empty()) return;
  // Moves played by a demo are not counted.
  if (!game.demoRunning) ++game.movesMade;
  kinds::TakeBallClips(game, si, sj);
  // The colour must be read before the start cell is emptied on the next line.
  game.movingColour = game.cells[si][sj];
  game.cells[si][sj] = 0;
  if (OClip* lifted = kinds::AddPicture(game, game.movingColour, board.BallX(si, sj), board.BallY(si, sj), 0, 1))
    game.liftedBalls.push_back(lifted);
  game.pathStep = 0;
  game.ballMoving = 1;
}

// Marks the cells to remove and scores only cells whose timer was still 0, so a cell marked by an
// earlier check is not scored again while its timer runs.
void CheckRemovals(AMyGame& game, bool hex, bool mario, int timerStart) {
  const rules::BoardModel board = kinds::BoardOf(game, hex);
  rules::Marks marks{};
  rules::MarkRemovals(board, mario, marks);
  kinds::CopyMarks(marks, game.removalMarks);
  // Stays 1 only when no cell is marked for removal.
  game.noRemoval = 1;
  game.newlyMarked = 0;
  for (const rules::Cell& c : board.AllCells()) {
    if (!marks[c.i][c.j]) continue;
    // The sound is played once for each marked cell, not once per check.
    kinds::RuleSound(game, 5);
    game.noRemoval = 0;
    if (game.removalTimers[c.i][c.j] == 0) {
      ++game.newlyMarked;
      game.removalTimers[c.i][c.j] = timerStart;
    }
  }
  // The score comes from the count of newly marked cells only; demo removals add nothing.
  if (!game.demoRunning) game.score += rules::RemovalScore(game.newlyMarked);
}

void ClearBoard(AMyGame& game) {
  // The clamp keeps both loops inside the grid even if boardSize holds a value outside 0 to
  // kGridSize.
  const int n = std::clamp(game.boardSize, 0, kGridSize);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (game.cells[i][j] == 0) continue;
      game.cells[i][j] = 0;
      kinds::TakeBallClips(game, i, j);
    }
}

}  // namespace

void AMyGame::LinesSquareClick(int x, int y) { LinesClick(*this, false, x, y); }
void AMyGame::LinesHexClick(int x, int y) { LinesClick(*this, true, x, y); }

void AMyGame::CheckLinesSquare() { CheckRemovals(*this, false, false, 1); }
// Only hex Lines starts its timers at removalTimerStart; the three other checks start them at 1.
void AMyGame::CheckLinesHex() { CheckRemovals(*this, true, false, removalTimerStart); }
void AMyGame::CheckShapesSquare() { CheckRemovals(*this, false, true, 1); }
void AMyGame::CheckShapesHex() { CheckRemovals(*this, true, true, 1); }

void AMyGame::AddBallsLinesSquare() { kinds::AddBalls(*this, false, false); }
void AMyGame::AddBallsLinesHex() { kinds::AddBalls(*this, true, false); }

void AMyGame::ClearBoardSquare() { ClearBoard(*this); }
void AMyGame::ClearBoardHex() { ClearBoard(*this); }
