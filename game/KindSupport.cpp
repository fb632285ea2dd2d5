// Shared plumbing of the game kinds' members over the plain rules.
#include "game/KindSupport.h"

#include <algorithm>

#include "engine/sound/OSound.h"
#include "game/rules/Additions.h"
#include "game/rules/LinesRules.h"

namespace kinds {

// Copies the whole grid, off-board cells included, into a square or hex model of boardSize.
// Portals are switched on only for the hex board of kind 7.
rules::BoardModel BoardOf(const AMyGame& game, bool hex) {
  rules::BoardModel board = hex ? rules::BoardModel::Hex(game.boardSize) : rules::BoardModel::Square(game.boardSize);
  board.portals = hex && game.gameKind == 7;
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) board.cells[i][j] = game.cells[i][j];
  board.ClearOffBoard();
  return board;
}

rules::Marks ClipMarks(const AMyGame& game) {
  rules::Marks marks{};
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) marks[i][j] = game.ballClips[i][j] ? 1 : 0;
  return marks;
}

void CopyMarks(const rules::Marks& from, unsigned char (&to)[kGridSize][kGridSize]) {
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) to[i][j] = from[i][j];
}

rules::Marks MarksOf(const unsigned char (&from)[kGridSize][kGridSize]) {
  rules::Marks marks{};
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) marks[i][j] = from[i][j];
  return marks;
}

// A null chain still gives an empty entry, so index k of the result matches index k of
// game.chains.
std::vector<rules::ChainCells> ChainsOf(const AMyGame& game) {
  std::vector<rules::ChainCells> out;
  for (const Chain* chain : game.chains) {
    rules::ChainCells cells;
    if (chain) {
      cells.i = chain->cellsI;
      cells.j = chain->cellsJ;
      cells.colour = chain->colour;
    }
    out.push_back(std::move(cells));
  }
  return out;
}

OClip* AddPicture(AMyGame& game, int entry, double x, double y, double z, int sequence) {
  // Only entries 1..25 with a loaded picture are copied.
  if (entry < 1 || entry > 25 || !game.pictures[entry]) return nullptr;
  auto* clip = new OClip(*game.pictures[entry], 0);
  clip->SetFrame(0, sequence);
  clip->x = x;
  clip->y = y;
  clip->z = z;
  const size_t before = game.clips.size();
  game.AddClip(clip);
  // A refused clip is detected by the clip count not growing. It is then deleted so that nothing
  // holds it.
  if (game.clips.size() == before) {
    delete clip;
    return nullptr;
  }
  return clip;
}

// Coordinates outside the grid or a colour outside 1..6 change nothing. The shadow sits 3 pixels
// off at z 1, under the ball at z 0.
void PutBall(AMyGame& game, const rules::BoardModel& board, int i, int j, int colour) {
  if (!board.InGrid(i, j) || colour < 1 || colour > 6) return;
  TakeBallClips(game, i, j);
  const int x = board.BallX(i, j), y = board.BallY(i, j);
  if (game.pictures[19]) {
    auto* shadow = new OClip(*game.pictures[19], 0);
    shadow->SetFrame(0, 0);
    shadow->x = x + 3;
    shadow->y = y + 3;
    shadow->z = 1;
    shadow->SetLevel(160);
    const size_t before = game.clips.size();
    game.AddClip(shadow);
    // The shadow is recorded in the cell only when the screen accepted it.
    if (game.clips.size() == before)
      delete shadow;
    else
      game.shadowClips[i][j] = shadow;
  }
  game.ballClips[i][j] = AddPicture(game, colour, x, y, 0, 0);
  game.SortClips();
}

void TakeBallClips(AMyGame& game, int i, int j) {
  // Indices outside the grid are ignored rather than read.
  if (i < 0 || i >= kGridSize || j < 0 || j >= kGridSize) return;
  game.DeleteClip(game.ballClips[i][j]);
  game.DeleteClip(game.shadowClips[i][j]);
}

void RuleSound(const AMyGame& game, int id) {
  if (!game.demoRunning) soundBank.Play(id, false);
}

void StartCountdown(AMyGame& game) {
  // A countdown already running is not restarted.
  if (game.endCountdown <= 0) game.endCountdown = 1;
}

bool HasSelectedBall(const AMyGame& game, const rules::BoardModel& board) {
  // A selectedI of -1 means no selection. Only colours 1..6 count as a ball.
  return game.selectedI != -1 && board.OnBoard(game.selectedI, game.selectedJ) &&
         board.cells[game.selectedI][game.selectedJ] >= 1 && board.cells[game.selectedI][game.selectedJ] <= 6;
}

// Shared by Lines, Mario and Chains: the reach of the selected ball is kept up to date, and a
// selection whose ball has gone is dropped.
void KeepSelection(AMyGame& game, const rules::BoardModel& board, bool hex) {
  if (game.selectedI == -1) return;
  if (!HasSelectedBall(game, board)) {
    game.selectedI = -1;
    return;
  }
  if (hex)
    game.MarkReachableHex(game.selectedI, game.selectedJ);
  else
    game.MarkReachableSquare(game.selectedI, game.selectedJ);
}

// The addition of Lines, Mario and Chains; Chains also makes each new ball a chain of its own.
void AddBalls(AMyGame& game, bool hex, bool asChains) {
  // The added-cell lists are emptied even in the demo, where nothing is added.
  game.addedI.clear();
  game.addedJ.clear();
  if (game.demoRunning) return;
  soundBank.Play(4, false);
  rules::BoardModel board = BoardOf(game, hex);
  // Training derives the count from the empty and total cell counts; otherwise toAdd is clamped.
  if (game.training)
    game.addNumber = rules::TrainingAddNumber(game.trainingMin, game.trainingMax, rules::CountEmptyCells(board),
                                              board.CellCount());
  else
    game.addNumber = rules::ClampAddNumber(game.toAdd);
  if (game.newColoursPending) {
    game.ChooseNextColours();
    game.BuildPreviewClips();
    game.newColoursPending = 0;
  }
  const int count = rules::ClampAddNumber(game.addNumber);
  for (int k = 0; k < count; ++k) {
    // Each ball first checks for a free cell. If there is none, the countdown starts and the
    // remaining balls are not added.
    const rules::FreeCell free = rules::FindFreeCell(board, ClipMarks(game));
    game.freeCellResult = free.result;
    const auto cell = free.found ? rules::DrawEmptyCell(board) : std::nullopt;
    if (!cell) {
      StartCountdown(game);
      return;
    }
    // The next colours are stored 0-based and clamped to 0..5, so an entry of 2 gives colour 3.
    const int colour = std::clamp(game.nextColours[k], 0, 5) + 1;
    game.addedI.push_back(cell->i);
    game.addedJ.push_back(cell->j);
    game.cells[cell->i][cell->j] = colour;
    // The local board is updated too, so the next search and draw see the new ball.
    board.cells[cell->i][cell->j] = colour;
    game.movableMarks[cell->i][cell->j] = 1;
    PutBall(game, board, cell->i, cell->j, colour);
    if (asChains) game.chains.push_back(new Chain{{cell->i}, {cell->j}, {}, colour});
  }
  // If the board is full after the addition, the countdown starts and no new preview is built.
  const rules::FreeCell free = rules::FindFreeCell(board, ClipMarks(game));
  game.freeCellResult = free.result;
  if (!free.found) {
    StartCountdown(game);
    return;
  }
  game.ChooseNextColours();
  game.BuildPreviewClips();
  game.ShowPreviewClips();
}

}  // namespace kinds
