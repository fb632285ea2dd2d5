// The board both shapes share: cell geometry both ways, the ball, shadow and portal clips, free
// cells, the reach flood fill and the shortest-path wave.
#include "game/AMyGame.h"

#include <algorithm>
#include <cstdlib>

#include "game/rules/BoardModel.h"

namespace {

using vortaline::rules::Cell;
using Steps = std::vector<Cell>;

// Wave treats any non-zero value as taken. This value is written over portal cells while a search
// runs, and the cells get back what they held afterwards.
constexpr int kBlocked = 666;

// Breadth-first from the start over the empty board cells: the step count of every cell the
// wave reaches, -1 elsewhere. Each cell enters the queue once, so the work is linear in the
// board; the counts are the shortest ones, whatever order the cells are met in.
void Wave(const AMyGame& game, const Steps& steps, int si, int sj, int (&distances)[kGridSize][kGridSize]) {
  for (auto& row : distances)
    for (int& d : row) d = -1;
  // Sized for the whole grid: a cell's distance is set before it is queued, and the distance check
  // keeps it from being queued twice, so tail never passes 361. The start cell is queued even
  // though it holds the moving ball; only the cells stepped into must be empty.
  Cell queue[kGridSize * kGridSize];
  int head = 0, tail = 0;
  distances[si][sj] = 0;
  queue[tail++] = {si, sj};
  while (head < tail) {
    const Cell c = queue[head++];
    const int next = distances[c.i][c.j] + 1;
    for (const Cell& step : steps) {
      const int ni = c.i + step.i, nj = c.j + step.j;
      // OnBoard is tested first, so distances and cells are read only inside the grid.
      if (!game.OnBoard(ni, nj) || distances[ni][nj] >= 0 || game.cells[ni][nj] != 0) continue;
      distances[ni][nj] = next;
      queue[tail++] = {ni, nj};
    }
  }
}

// The reach of a ball: its own cell and every empty cell joined to it through empty cells.
void MarkReach(AMyGame& game, const Steps& steps, int a, int b) {
  // Marks cover the whole grid: 1 for each cell the wave reached, the start included, and 0
  // elsewhere.
  int distances[kGridSize][kGridSize];
  Wave(game, steps, a, b, distances);
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) game.targetMarks[i][j] = distances[i][j] >= 0 ? 1 : 0;
}

}  // namespace

// Rows from boardSize on are off the board. In the hexagonal shape a row's columns are limited to
// its span: with boardSize 13, row 0 spans j 6..12.
bool AMyGame::OnBoard(int i, int j) const {
  const int n = std::clamp(boardSize, 0, kGridSize);
  if (i < 0 || i >= n || j < 0 || j >= kGridSize) return false;
  if (IsSquareKind()) return j < n;
  return j >= hexRowStart[i] && j < hexRowStart[i] + hexRowLength[i];
}

// Square boards use i as the column. Hexagonal rows shift right by half a cell for each row away
// from the middle, the half rounded down. With 13 rows, row 0 has offset 6 and start 6, so cell
// [0][6] is at x 98 + 135 = 233, while the middle row starts at 98. The row is clamped so the
// arrays are read in range.
int AMyGame::CellX(int i, int j) const {
  if (IsSquareKind()) return squareOriginX + squareCellSize * i;
  const int row = std::clamp(i, 0, kGridSize - 1);
  return hexOriginX + (squareCellSize * hexRowOffset[row]) / 2 + squareCellSize * (j - hexRowStart[row]);
}

int AMyGame::CellY(int i, int j) const {
  if (IsSquareKind()) return squareOriginY + squareCellSize * j;
  return hexOriginY + hexRowHeight * i;
}

// n is kept at 1 or more, so the middle row m is a real row. With 13 rows, m is 6 and row i holds
// 13 - |i - 6| cells starting at column max(0, 6 - i): row 0 has 7 cells from column 6, and row 12
// has 7 from column 0. Rows past n are zeroed.
void AMyGame::InitHexGeometry() {
  const int n = std::clamp(boardSize, 1, kGridSize);
  const int m = n / 2;
  for (int i = 0; i < kGridSize; ++i) {
    if (i < n) {
      hexRowLength[i] = n - std::abs(i - m);
      hexRowStart[i] = std::max(0, m - i);
      hexRowOffset[i] = std::abs(i - m);
    } else {
      hexRowLength[i] = hexRowStart[i] = hexRowOffset[i] = 0;
    }
  }
  // Portals sit on the rim in this order: middle of the top row, right ends of the quarter and
  // three-quarter rows, middle of the bottom row, left ends of the three-quarter and quarter rows.
  // For 13 rows they are (0, 9), (3, 12), (9, 9), (12, 3), (9, 0) and (3, 3).
  const int last = n - 1, quarter = n / 4, threeQuarters = 3 * n / 4;
  auto lastCell = [this](int row) { return hexRowStart[row] + hexRowLength[row] - 1; };
  portalI[0] = 0;
  portalJ[0] = hexRowStart[0] + hexRowLength[0] / 2;
  portalI[1] = quarter;
  portalJ[1] = lastCell(quarter);
  portalI[2] = threeQuarters;
  portalJ[2] = lastCell(threeQuarters);
  portalI[3] = last;
  portalJ[3] = hexRowStart[last] + hexRowLength[last] / 2;
  portalI[4] = threeQuarters;
  portalJ[4] = hexRowStart[threeQuarters];
  portalI[5] = quarter;
  portalJ[5] = hexRowStart[quarter];
}

// The 13 and 10 px shifts move the hit grid against the drawn cells. Example: x 300 gives (300 -
// 129) / 45 = 3. Both indices are stored even when they fall off the board; callers read them only
// after a true result.
bool AMyGame::SquareCellAt(int x, int y) {
  const int i = (x - squareOriginX - 13) / squareCellSize;
  const int j = (y - squareOriginY - 10) / squareCellSize;
  pointerI = i;
  pointerJ = j;
  const int n = std::clamp(boardSize, 0, kGridSize);
  return i >= 0 && i < n && j >= 0 && j < n;
}

// The row comes from y in steps of 38, and a row off the board returns before any column is worked
// out, leaving pointerJ unchanged. Columns are 46 px wide and counted from the row's shifted
// start. With 13 rows, row 0 and x 400 give (400 - 98 - 138) / 46 = 3, so the column is 6 + 3 = 9.
bool AMyGame::HexCellAt(int x, int y) {
  const int i = (y - hexOriginY - 15) / hexRowHeight;
  pointerI = i;
  const int n = std::clamp(boardSize, 0, kGridSize);
  if (i < 0 || i >= n) return false;
  const int j = (x - hexOriginX - (hexCellWidth * hexRowOffset[i]) / 2) / hexCellWidth + hexRowStart[i];
  pointerJ = j;
  return j >= hexRowStart[i] && j < hexRowStart[i] + hexRowLength[i];
}

// Sweeps the whole grid, not just the board, so clips left beyond a smaller board are freed too.
void AMyGame::ResetBoardClips() {
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) {
      DeleteClip(ballClips[i][j]);
      DeleteClip(shadowClips[i][j]);
    }
}

// Only cell values 1..6 get clips. Each ball gets a shadow from entry 19, 3 px down and right at z
// 1, and the ball itself at z 0; square shadows are stopped. While a demo runs, its sign is made
// again after the balls.
void AMyGame::BuildBoardClips(bool hex) {
  ResetBoardClips();
  const int n = std::clamp(boardSize, 0, kGridSize);
  for (int i = 0; i < n; ++i) {
    const int first = hex ? hexRowStart[i] : 0;
    const int end = hex ? hexRowStart[i] + hexRowLength[i] : n;
    for (int j = first; j < end; ++j) {
      const int colour = cells[i][j];
      if (colour < 1 || colour > 6) continue;
      const int x = CellX(i, j), y = CellY(i, j);
      OClip* shadow = CopyPicture(19, x + 3, y + 3, 1, 0);
      if (shadow) {
        shadow->SetLevel(160);
        if (!hex) shadow->stopped = 1;
      }
      shadowClips[i][j] = PlaceClip(shadow);
      ballClips[i][j] = PlaceClip(CopyPicture(colour, x, y, 0, 0));
      SortClips();
    }
  }
  if (demoRunning) {
    DeleteClip(hudClips[8]);
    hudClips[8] = MakeDemoSign();
    SortClips();
  }
}

OClip* AMyGame::MakeDemoSign() {
  auto* sign = new OClip();
  sign->Load("clp/demo_mode.clp");
  sign->x = 260;
  sign->y = 550;
  sign->z = -10;
  return PlaceClip(sign);
}

void AMyGame::BuildSquareBoardClips() { BuildBoardClips(false); }

// Geometry comes first, since BuildBoardClips walks each row's span and CellX reads the row
// offsets.
void AMyGame::BuildHexBoardClips() {
  InitHexGeometry();
  BuildBoardClips(true);
}

void AMyGame::RemovePortalClips() {
  for (OClip*& clip : portalClips) DeleteClip(clip);
}

// Portal clips exist only in kind 7; other kinds just lose the old ones. Positions come from
// portalI and portalJ, so InitHexGeometry must run first. Each portal sits 9 px right of and 7 px
// below its cell's ball position at z 40, and is moved through the local pointer after it is
// placed.
void AMyGame::PlacePortalClips() {
  RemovePortalClips();
  if (gameKind != 7) return;
  for (int k = 0; k < 6; ++k) {
    auto* clip = new OClip(portalPictures[k], 0);
    clip->SetFrame(0, 0);
    portalClips[k] = PlaceClip(clip);
    SortClips();
    if (!portalClips[k]) continue;
    const int pi = std::clamp(portalI[k], 0, kGridSize - 1);
    clip->x = hexOriginX + (squareCellSize * hexRowOffset[pi]) / 2 + squareCellSize * (portalJ[k] - hexRowStart[pi]) + 9;
    clip->y = hexOriginY + hexRowHeight * pi + 7;
    clip->z = 40;
  }
}

// freeCellResult ends as 2 when an empty cell (neither a value nor a clip) lies off the border, 1
// when only border cells are empty, and 0 when none is. The search stops at the first inner cell;
// with 12 rows, inner means rows and columns 1..10.
bool AMyGame::FindFreeCellSquare() {
  freeCellResult = 0;
  const int n = std::clamp(boardSize, 0, kGridSize);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (cells[i][j] != 0 || ballClips[i][j]) continue;
      if (i >= 1 && i <= n - 2 && j >= 1 && j <= n - 2) {
        freeCellResult = 2;
        return true;
      }
      freeCellResult = 1;
    }
  return freeCellResult != 0;
}

// In kind 7 the first empty cell that is not a portal returns true at once, with freeCellResult
// left at 0, and border cells count there. Other kinds grade cells as the square search does, the
// border being the first and last rows and each row's two ends.
bool AMyGame::FindFreeCellHex() {
  freeCellResult = 0;
  const int n = std::clamp(boardSize, 0, kGridSize);
  const bool chains = gameKind == 7;
  for (int i = 0; i < n; ++i) {
    const int first = hexRowStart[i], last = hexRowStart[i] + hexRowLength[i] - 1;
    for (int j = first; j <= last; ++j) {
      if (cells[i][j] != 0 || ballClips[i][j]) continue;
      if (chains) {
        bool portal = false;
        for (int k = 0; k < 6; ++k) portal = portal || (portalI[k] == i && portalJ[k] == j);
        if (portal) continue;
        return true;
      }
      if (i != 0 && i != n - 1 && j != first && j != last) {
        freeCellResult = 2;
        return true;
      }
      freeCellResult = 1;
    }
  }
  return freeCellResult != 0;
}

// Counts cells whose value is 0; unlike the free-cell search, a clip on such a cell does not stop
// it counting.
int AMyGame::CountEmptyCellsSquare() {
  const int n = std::clamp(boardSize, 0, kGridSize);
  int count = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) count += cells[i][j] == 0 ? 1 : 0;
  return count;
}

int AMyGame::CountEmptyCellsHex() {
  const int n = std::clamp(boardSize, 0, kGridSize);
  int count = 0;
  for (int i = 0; i < n; ++i)
    for (int j = hexRowStart[i]; j < hexRowStart[i] + hexRowLength[i]; ++j) count += cells[i][j] == 0 ? 1 : 0;
  return count;
}

// Marks are cleared even when the start is off the board, which then leaves no mark at all.
void AMyGame::MarkReachableSquare(int a, int b) {
  for (auto& row : targetMarks)
    for (auto& mark : row) mark = 0;
  if (!OnBoard(a, b)) return;
  MarkReach(*this, vortaline::rules::SquareSteps(), a, b);
}

// In kind 7, a lit portal becomes a target when any of its board neighbours is reachable. A portal
// can therefore be reached only when lit, and it is never passed through.
void AMyGame::MarkReachableHex(int a, int b) {
  for (auto& row : targetMarks)
    for (auto& mark : row) mark = 0;
  if (!OnBoard(a, b)) return;
  const bool chains = gameKind == 7;
  // Portals block every way; what they held is put back afterwards.
  int held[6] = {};
  if (chains)
    for (int k = 0; k < 6; ++k)
      if (OnBoard(portalI[k], portalJ[k])) {
        held[k] = cells[portalI[k]][portalJ[k]];
        cells[portalI[k]][portalJ[k]] = kBlocked;
      }
  MarkReach(*this, vortaline::rules::HexSteps(), a, b);
  if (!chains) return;
  for (int k = 0; k < 6; ++k)
    if (OnBoard(portalI[k], portalJ[k])) cells[portalI[k]][portalJ[k]] = held[k];
  for (int k = 0; k < 6; ++k) {
    if (!portalLit[k] || !OnBoard(portalI[k], portalJ[k])) continue;
    // Every neighbour on the board: the two directions that leave it at a portal are off it.
    for (const Cell& step : vortaline::rules::HexSteps()) {
      const int ni = portalI[k] + step.i, nj = portalJ[k] + step.j;
      if (OnBoard(ni, nj) && targetMarks[ni][nj]) {
        targetMarks[portalI[k]][portalJ[k]] = 1;
        break;
      }
    }
  }
}

namespace {

// The walk back from the target along falling distances, built target first and turned round at
// the end; empty when the target was not reached. Among equal neighbours the first in step order
// wins.
void WalkBack(const AMyGame& game, const Steps& steps, int si, int sj, int ti, int tj, std::vector<int>& pathI,
              std::vector<int>& pathJ) {
  if (game.waveDistances[ti][tj] < 0) return;
  pathI.push_back(ti);
  pathJ.push_back(tj);
  int ci = ti, cj = tj;
  // A wave distance bounds the walk; the cap keeps a damaged grid from looping.
  for (int guard = 0; guard < kGridSize * kGridSize && !(ci == si && cj == sj); ++guard) {
    int bestI = -1, bestJ = -1, best = 0;
    for (const Cell& step : steps) {
      const int ni = ci + step.i, nj = cj + step.j;
      if (!game.OnBoard(ni, nj) || game.waveDistances[ni][nj] < 0) continue;
      if (bestI < 0 || game.waveDistances[ni][nj] < best) {
        bestI = ni;
        bestJ = nj;
        best = game.waveDistances[ni][nj];
      }
    }
    // Each step must fall strictly below the current distance, and if no neighbour does, the path
    // is emptied. The start is the only cell at 0, so the walk stops there. Example: a target at
    // distance 3 gives four cells, start first after the reversal.
    if (bestI < 0 || best >= game.waveDistances[ci][cj]) {
      pathI.clear();
      pathJ.clear();
      return;
    }
    ci = bestI;
    cj = bestJ;
    pathI.push_back(ci);
    pathJ.push_back(cj);
  }
  std::reverse(pathI.begin(), pathI.end());
  std::reverse(pathJ.begin(), pathJ.end());
}

}  // namespace

// Distances are reset first, so a start or target off the board leaves the grid all -1 and the
// path empty. The path runs from start to target, both included.
void AMyGame::FindPathSquare(int si, int sj, int ti, int tj) {
  pathI.clear();
  pathJ.clear();
  for (auto& row : waveDistances)
    for (auto& d : row) d = -1;
  if (!OnBoard(si, sj) || !OnBoard(ti, tj)) return;
  Wave(*this, vortaline::rules::SquareSteps(), si, sj, waveDistances);
  WalkBack(*this, vortaline::rules::SquareSteps(), si, sj, ti, tj, pathI, pathJ);
}

// The reach check runs first and also admits lit portals, overwriting targetMarks along the way;
// an unreachable target returns before the distances are reset. For the wave, every portal except
// the target is blocked, so a path may end in a portal but never cross one. The cells are put back
// before WalkBack, which reads only the distances.
void AMyGame::FindPathHex(int si, int sj, int ti, int tj) {
  pathI.clear();
  pathJ.clear();
  if (!OnBoard(si, sj) || !OnBoard(ti, tj)) return;
  MarkReachableHex(si, sj);
  if (!targetMarks[ti][tj]) return;
  for (auto& row : waveDistances)
    for (auto& d : row) d = -1;
  const bool chains = gameKind == 7;
  int held[6] = {};
  auto isTarget = [&](int k) { return portalI[k] == ti && portalJ[k] == tj; };
  if (chains)
    for (int k = 0; k < 6; ++k)
      if (!isTarget(k) && OnBoard(portalI[k], portalJ[k])) {
        held[k] = cells[portalI[k]][portalJ[k]];
        cells[portalI[k]][portalJ[k]] = kBlocked;
      }
  Wave(*this, vortaline::rules::HexSteps(), si, sj, waveDistances);
  if (chains)
    for (int k = 0; k < 6; ++k)
      if (!isTarget(k) && OnBoard(portalI[k], portalJ[k])) cells[portalI[k]][portalJ[k]] = held[k];
  WalkBack(*this, vortaline::rules::HexSteps(), si, sj, ti, tj, pathI, pathJ);
}
