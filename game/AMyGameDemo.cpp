// Demo playback: a recorded game of the current kind replayed through the game's own click
// handlers from "demo<kind>.dat", looping until the player interrupts it; the interrupted game
// waits in the snapshot.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "game/AMyGame.h"

using vortaline::OConfig;

namespace {

// Frames from a step's added balls to its move.
constexpr int kDemoStepFrames = 10;
// A step adds at most a board's worth of balls.
constexpr int kMaxAddedBalls = 169;

int KindBoardSize(int kind) { return (kind & 1) ? 13 : 12; }

std::string StepKey(int n, const std::string& suffix) { return "Step_" + std::to_string(n) + "." + suffix; }

}  // namespace

void AMyGame::ClearDemoBoard() {
  const int size = std::clamp(boardSize, 0, kGridSize);
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j) {
      if (ballClips[i][j]) {
        DeleteClip(ballClips[i][j]);
        cells[i][j] = 0;
      }
      DeleteClip(shadowClips[i][j]);
    }
}

void AMyGame::BuildDemoBoardClips() {
  if (IsSquareKind()) {
    BuildSquareBoardClips();
    if (gameKind == 6) {
      ClearChainClipsSquare(true);
      BuildChainClipsSquare();
    }
  } else {
    BuildHexBoardClips();
    if (gameKind == 7) {
      ClearChainClipsHex(true);
      BuildChainClipsHex();
      UpdatePortalLights();
    }
  }
}

void AMyGame::StartDemo() {
  // A second press would take the demo's board as the game to come back to, and a ball on its
  // way would be lost: the button waits until neither is the case.
  if (demoRunning || ballMoving || !liftedBalls.empty() || !travellingBalls.empty() || !landedBalls.empty()) return;
  if (gameKind < 0 || gameKind > 7) return;

  // The file is read and its start position checked before anything of the game is touched, so
  // a missing or damaged demo leaves the game exactly as it was.
  std::string text;
  const std::string name = "demo" + std::to_string(gameKind) + ".dat";
  const bool read = vortaline::ReadEncipheredFile(name.c_str(), &text, vortaline::kDataFileKey,
                                                  vortaline::kDataFileKeyLength);
  saveFileMissing = !read;
  if (!read) return;
  OConfig data;
  data.Parse(text.c_str());
  int start[kGridSize][kGridSize] = {};
  ReadBoardText(data.GetString("StartPosition.Field", ""), KindBoardSize(gameKind), start, nullptr);
  std::vector<Chain> startChains;
  if (!ReadChainList(data, "StartPosition.Chains.", startChains) || !BoardIsSound(gameKind, start, startChains)) {
    saveFileMissing = true;
    return;
  }

  SaveState();
  ClearTransientClips();
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) removalTimers[i][j] = 0;
  // The interrupted game's end state waits in the snapshot; the demo plays from a running game.
  endCountdown = 0;
  gameOver = 0;
  selectedI = selectedJ = -1;
  highlightI = highlightJ = -2;

  demoData = std::move(data);
  demoSteps = std::max(0, demoData.GetInt("Size", 0));
  demoStep = 0;
  demoTick = 0;

  ClearDemoBoard();
  LoadDemoStart();
  BuildDemoBoardClips();
  if (!hudClips[8]) hudClips[8] = MakeDemoSign();
  SortClips();
  demoRunning = true;
}

void AMyGame::LoadDemoStart() {
  // The start position was checked when the demo started; an unsound one leaves the board empty.
  int grid[kGridSize][kGridSize];
  std::copy(&cells[0][0], &cells[0][0] + kGridSize * kGridSize, &grid[0][0]);
  ReadBoardText(demoData.GetString("StartPosition.Field", ""), boardSize, grid, nullptr);
  std::vector<Chain> list;
  if (ReadChainList(demoData, "StartPosition.Chains.", list) && BoardIsSound(gameKind, grid, list)) {
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) cells[i][j] = CellOnBoardOf(gameKind, i, j) ? grid[i][j] : 0;
  } else {
    list.clear();
  }
  ReplaceChains(list);
  if (gameKind == 6) BuildChainClipsSquare();
  if (gameKind == 7) BuildChainClipsHex();
}

void AMyGame::PlayDemoAddStep(int n) {
  if (n < 0 || n >= demoSteps) return;
  // Every ball and the step's chain list are checked before the board changes; a step that
  // does not fit the board ends the demo.
  struct Ball {
    int colour, i, j;
  };
  std::vector<Ball> balls;
  const int count = demoData.GetInt(StepKey(n, "add_number").c_str(), 0);
  if (count < 0 || count > kMaxAddedBalls) {
    StopDemo();
    return;
  }
  int after[kGridSize][kGridSize];
  std::copy(&cells[0][0], &cells[0][0] + kGridSize * kGridSize, &after[0][0]);
  for (int k = 0; k < count; ++k) {
    const std::string index = std::to_string(k);
    Ball ball{demoData.GetInt(StepKey(n, "color" + index).c_str(), 0), demoData.GetInt(StepKey(n, "x" + index).c_str(), 0),
              demoData.GetInt(StepKey(n, "y" + index).c_str(), 0)};
    if (ball.colour < 0 || ball.colour > 5 || !CellOnBoardOf(gameKind, ball.i, ball.j) ||
        IsPortalCellOf(gameKind, ball.i, ball.j)) {
      StopDemo();
      return;
    }
    after[ball.i][ball.j] = ball.colour + 1;
    balls.push_back(ball);
  }
  std::vector<Chain> list;
  const bool chainKind = gameKind == 6 || gameKind == 7;
  if (chainKind && (!ReadChainList(demoData, StepKey(n, "Chains."), list) || !BoardIsSound(gameKind, after, list))) {
    StopDemo();
    return;
  }

  for (const Ball& ball : balls) {
    const int i = ball.i, j = ball.j;
    cells[i][j] = ball.colour + 1;
    DeleteClip(ballClips[i][j]);
    DeleteClip(shadowClips[i][j]);
    const double x = CellX(i, j), y = CellY(i, j);
    if (OClip* shadow = CopyPicture(19, x + 3, y + 3, 1, 0)) {
      shadow->SetLevel(160);
      if (IsSquareKind()) shadow->stopped = 1;
      shadowClips[i][j] = PlaceClip(shadow);
    }
    ballClips[i][j] = PlaceClip(CopyPicture(ball.colour + 1, x, y, 0, 0));
  }
  SortClips();

  if (!chainKind) return;
  ReplaceChains(list);
  if (gameKind == 6) {
    RemoveLongChainsSquare();
    BuildChainClipsSquare();
  } else {
    BuildChainClipsHex();
    // A chain the step made long enough lights its portal before the step's move, as the end
    // of a move would have in the recorded game.
    UpdatePortalLights();
    MarkChainEndsHex();
  }
}

void AMyGame::PlayDemoMoveStep(int n) {
  if (n < 0 || n >= demoSteps) return;
  const int si = demoData.GetInt(StepKey(n, "s_x").c_str(), -1);
  const int sj = demoData.GetInt(StepKey(n, "s_y").c_str(), -1);
  const int pi = demoData.GetInt(StepKey(n, "p_x").c_str(), -1);
  const int pj = demoData.GetInt(StepKey(n, "p_y").c_str(), -1);
  const int mx = demoData.GetInt(StepKey(n, "m_x").c_str(), -1);
  const int my = demoData.GetInt(StepKey(n, "m_y").c_str(), -1);

  // A selection is either none (-1) or a ball on the board; for Chains it must be a chain end,
  // the only cells a move can start from.
  const bool none = si == -1 && sj == -1;
  bool sound = none || (CellOnBoardOf(gameKind, si, sj) && cells[si][sj] >= 1 && cells[si][sj] <= 6);
  if (sound && !none && (gameKind == 6 || gameKind == 7)) {
    sound = false;
    for (const Chain* chain : chains) {
      if (chain->cellsI.empty()) continue;
      const size_t last = chain->cellsI.size() - 1;
      if ((chain->cellsI[0] == si && chain->cellsJ[0] == sj) || (chain->cellsI[last] == si && chain->cellsJ[last] == sj))
        sound = true;
    }
  }
  if (!sound) {
    StopDemo();
    return;
  }
  selectedI = si;
  selectedJ = sj;
  pointerI = pi;
  pointerJ = pj;
  switch (gameKind) {
    case 0:
      if (!none) MarkJumpTargetsSquare(si, sj);
      JumpingSquareClick(mx, my);
      break;
    case 1:
      if (!none) MarkJumpTargetsHex(si, sj);
      JumpingHexClick(mx, my);
      break;
    case 2:
    case 4:
      LinesSquareClick(mx, my);
      break;
    case 3:
    case 5:
      LinesHexClick(mx, my);
      break;
    case 6:
      ChainsSquareClick(mx, my);
      break;
    case 7:
      ChainsHexClick(mx, my);
      break;
    default:
      break;
  }
}

bool AMyGame::RunDemoSchedule(int elapsedMs) {
  if (!demoRunning || !travellingBalls.empty() || !liftedBalls.empty() || !landedBalls.empty() || demoSteps <= 0)
    return false;
  if (demoStep < demoSteps) {
    if (demoTick <= 0) {
      PlayDemoAddStep(demoStep);
      if (!demoRunning) return false;
    }
    demoTick += 1;
    if (demoTick < kDemoStepFrames) {
      AGameWnd::OnTick(elapsedMs);
      return true;
    }
    demoTick = 0;
    PlayDemoMoveStep(demoStep);
    if (demoRunning) demoStep += 1;
    return false;
  }

  // Every step played: back to the start position.
  ClearTransientClips();
  demoStep = 0;
  endCountdown = 0;
  gameOver = 0;
  selectedI = selectedJ = -1;
  ClearDemoBoard();
  LoadDemoStart();
  BuildDemoBoardClips();
  return false;
}

void AMyGame::EndDemoPlayback() {
  ClearTransientClips();
  ballMoving = 0;
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) removalTimers[i][j] = 0;
  if (IsSquareKind())
    ClearChainClipsSquare(true);
  else
    ClearChainClipsHex(true);
  demoRunning = false;
}

void AMyGame::StopDemo() { EndDemo(true); }

void AMyGame::StopDemoBeforeNewGame() { EndDemo(false); }

void AMyGame::EndDemo(bool freshGameIfUnmoved) {
  if (!demoRunning) return;
  EndDemoPlayback();
  if (hasSavedState) RestoreState();
  DeleteClip(hudClips[8]);
  ballMoving = 0;
  if (freshGameIfUnmoved && movesMade == 0) NewGame();
}
