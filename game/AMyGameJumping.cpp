// The Jumping members of the game screen: the full starting board, the balls that can jump and
// where they land, the jump itself with its score, cut-off islands and the balls added later.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/sound/OSound.h"
#include "game/AMyGame.h"
#include "game/KindSupport.h"
#include "game/rules/Additions.h"
#include "game/rules/JumpingRules.h"
#include "game/rules/LinesRules.h"

namespace rules = vortaline::rules;

namespace {

// Copies the per-colour presence flags and the number of distinct colours from the board.
void CountColours(AMyGame& game, bool hex) {
  const rules::ColourCount count = rules::CountColours(kinds::BoardOf(game, hex));
  std::copy(count.present.begin(), count.present.end(), game.colourPresent);
  game.colourCount = count.count;
}

// A running demo loads its recorded start instead of a random board.
void FillBoard(AMyGame& game, bool hex) {
  if (game.demoRunning) {
    game.LoadDemoStart();
    return;
  }
  const rules::BoardModel board = kinds::BoardOf(game, hex);
  // Every cell gets a random colour 1 to 6; then the centre is emptied, leaving one empty cell.
  // For boardSize 13 the centre is (6,6).
  for (const rules::Cell& c : board.AllCells()) game.cells[c.i][c.j] = vortaline::Rand() % 6 + 1;
  const int centre = std::clamp(game.boardSize / 2, 0, kGridSize - 1);
  game.cells[centre][centre] = 0;
  CountColours(game, hex);
  // Indexed by colourCount minus one, so six colours read entry 5.
  game.addNumber = rules::ClampAddNumber(rules::ListEntry(game.addByColours, game.colourCount - 1));
  game.ChooseNextColours();
  game.BuildPreviewClips();
  game.ShowPreviewClips();
}

void MarkMovable(AMyGame& game, bool hex) {
  const rules::BoardModel board = kinds::BoardOf(game, hex);
  // With one colour or none, noMove is cleared and the movable marks are left untouched.
  if (rules::CountColours(board).count <= 1) {
    game.noMove = 0;
    return;
  }
  rules::Marks movable{};
  game.noMove = rules::MarkMovableBalls(board, movable) ? 0 : 1;
  kinds::CopyMarks(movable, game.movableMarks);
}

void MarkTargets(AMyGame& game, bool hex, int i, int j) {
  rules::Marks targets{};
  rules::MarkJumpTargets(kinds::BoardOf(game, hex), {i, j}, targets);
  kinds::CopyMarks(targets, game.targetMarks);
}

// A jump needs a selected ball and a target that is one of its landing cells on the board as it
// stands; marks left from another game (a demo that stopped) must not make one.
bool ValidJump(const rules::BoardModel& board, const AMyGame& game, rules::Cell target) {
  // The landing cells are recomputed from the current board, and the target must also be empty.
  if (!kinds::HasSelectedBall(game, board) || !board.IsEmptyCell(target.i, target.j)) return false;
  rules::Marks targets{};
  rules::MarkJumpTargets(board, {game.selectedI, game.selectedJ}, targets);
  return targets[target.i][target.j] != 0;
}

void JumpingClick(AMyGame& game, bool hex, int x, int y) {
  if (hex)
    game.MarkMovableBallsHex();
  else
    game.MarkMovableBallsSquare();
  // The countdown starts once here, and noMove is reset so the check begins fresh on the next
  // click.
  if (game.noMove) {
    kinds::StartCountdown(game);
    game.noMove = 0;
  }
  CountColours(game, hex);
  // The colour count is recorded before the jump so that RemoveIslands can see a colour vanish.
  game.coloursBefore = game.colourCount;
  if (!(hex ? game.HexCellAt(x, y) : game.SquareCellAt(x, y))) return;
  const rules::BoardModel board = kinds::BoardOf(game, hex);
  const rules::Cell p{game.pointerI, game.pointerJ};
  if (!board.OnBoard(p)) return;
  if (board.cells[p.i][p.j] != 0 && game.movableMarks[p.i][p.j]) {
    game.selectedI = p.i;
    game.selectedJ = p.j;
    MarkTargets(game, hex, p.i, p.j);
    return;
  }
  // Needs both the stored target mark and a fresh check on the current board.
  if (!game.targetMarks[p.i][p.j] || !ValidJump(board, game, p)) return;
  const rules::Cell s{game.selectedI, game.selectedJ};
  if (!game.demoRunning) ++game.movesMade;
  game.removedThisMove = 0;
  int k = 0;
  for (const rules::Cell& c : rules::JumpedCells(board, s, p)) {
    // A timer of 1 makes PopAndLaunch pop the ball on its next pass.
    game.removalTimers[c.i][c.j] = 1;
    ++game.removedThisMove;
    ++k;
    // The k-th jumped ball scores 2k, so jumping three balls scores 2+4+6 = 12 outside a demo.
    if (!game.demoRunning) game.score += 2 * k;
  }
  // The path is just the landing cell, and pathStep starts at 0.
  game.pathI.assign(1, p.i);
  game.pathJ.assign(1, p.j);
  kinds::TakeBallClips(game, s.i, s.j);
  // Here movingColour keeps the cell value 1 to 6, and picture 6 plus that value is lifted.
  game.movingColour = game.cells[s.i][s.j];
  game.cells[s.i][s.j] = 0;
  if (OClip* lifted = kinds::AddPicture(game, 6 + game.movingColour, board.BallX(s.i, s.j), board.BallY(s.i, s.j), -1, 1)) {
    game.SortClips();
    game.liftedBalls.push_back(lifted);
  }
  game.pathStep = 0;
  game.ballMoving = 1;
}

void RemoveIslands(AMyGame& game, bool hex) {
  const rules::BoardModel board = kinds::BoardOf(game, hex);
  rules::Marks flags{};
  rules::MarkIslands(board, flags);
  kinds::CopyMarks(flags, game.removalMarks);
  for (const rules::Cell& c : board.AllCells()) {
    // Only flagged cells holding a ball with a clip are removed, each worth 50 points.
    if (!flags[c.i][c.j] || board.cells[c.i][c.j] == 0 || !game.ballClips[c.i][c.j]) continue;
    game.removalTimers[c.i][c.j] = removalTimerStart;
    if (!game.demoRunning) game.score += 50;
    kinds::RuleSound(game, 5);
    ++game.removedThisMove;
  }
  CountColours(game, hex);
  if (game.colourCount > 1 && game.colourCount < game.coloursBefore) {
    // A colour has vanished: the same step as at the end of a move, which then sees no change.
    game.addBallsDue = 1;
    if (!game.demoRunning) game.score *= 2;
    game.coloursBefore = game.colourCount;
    // Tries come from triesByColours at colourCount itself, not colourCount minus one.
    game.triesCycle = game.curTries = rules::ListEntry(game.triesByColours, game.colourCount);
    game.ChooseNextColours();
    kinds::RuleSound(game, 5);
  } else if (game.colourCount <= 1) {
    game.endCountdown = 1;
  }
}

void AddBalls(AMyGame& game, bool hex) {
  if (game.demoRunning) return;
  // The sound plays even when only one colour remains and nothing is added.
  soundBank.Play(4, false);
  if (game.colourCount <= 1) return;
  game.addNumber = rules::ClampAddNumber(rules::ListEntry(game.addByColours, game.colourCount - 1));
  rules::BoardModel board = kinds::BoardOf(game, hex);
  for (int k = 0; k < game.addNumber; ++k) {
    const rules::FreeCell free = rules::FindFreeCell(board, kinds::ClipMarks(game));
    game.freeCellResult = free.result;
    // With no free cell, the countdown starts and the preview is not renewed.
    if (!free.found) {
      kinds::StartCountdown(game);
      return;
    }
    // Free cells without an empty neighbour to put a ball in end the addition here.
    const auto n = rules::PlaceJumpingBall(board, free.result, game.addedI, game.addedJ);
    // An empty result stops adding, but the free-cell check below still runs.
    if (!n) break;
    // nextColours holds zero-based colours, so 0 to 5 become cell values 1 to 6. The local board
    // copy is updated too, so the next search sees the new ball.
    const int colour = std::clamp(game.nextColours[k], 0, 5) + 1;
    game.addedI.push_back(n->i);
    game.addedJ.push_back(n->j);
    game.cells[n->i][n->j] = colour;
    board.cells[n->i][n->j] = colour;
    kinds::PutBall(game, board, n->i, n->j, colour);
  }
  const rules::FreeCell free = rules::FindFreeCell(board, kinds::ClipMarks(game));
  game.freeCellResult = free.result;
  if (!free.found) {
    kinds::StartCountdown(game);
    return;
  }
  // New preview colours are chosen only when a free cell remains after adding.
  game.ChooseNextColours();
  game.BuildPreviewClips();
  game.ShowPreviewClips();
}

}  // namespace

void AMyGame::JumpingSquareClick(int x, int y) { JumpingClick(*this, false, x, y); }
void AMyGame::JumpingHexClick(int x, int y) { JumpingClick(*this, true, x, y); }
void AMyGame::FillBoardJumpingSquare() { FillBoard(*this, false); }
void AMyGame::FillBoardJumpingHex() { FillBoard(*this, true); }
void AMyGame::MarkMovableBallsSquare() { MarkMovable(*this, false); }
void AMyGame::MarkMovableBallsHex() { MarkMovable(*this, true); }
void AMyGame::MarkJumpTargetsSquare(int i, int j) { MarkTargets(*this, false, i, j); }
void AMyGame::MarkJumpTargetsHex(int i, int j) { MarkTargets(*this, true, i, j); }
void AMyGame::CountColoursSquare() { CountColours(*this, false); }
void AMyGame::CountColoursHex() { CountColours(*this, true); }
void AMyGame::RemoveIslandsSquare() { RemoveIslands(*this, false); }
void AMyGame::RemoveIslandsHex() { RemoveIslands(*this, true); }
void AMyGame::AddBallsJumpingSquare() { AddBalls(*this, false); }
void AMyGame::AddBallsJumpingHex() { AddBalls(*this, true); }
