// The reach and the path search held against the searches they replaced, kept here as they
// were: repeated passes over the board until nothing changes, and a walk back that inserts each
// cell at the path's front. Many random boards of both shapes and of every size, with the
// ChainsHex portals: the same marks, distances and paths, cell for cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;

// Steps as (first index, second index) offsets. The hex set adds the two axial diagonals (1,-1)
// and (-1,1). The order matters: OldWalkBack keeps the first neighbour listed when several tie.
constexpr int kSquare[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kHex[6][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, 1}};
// A nonzero cell value, so the reach and the wave treat the cell as a wall; portal cells hold it
// only while a search runs, and their saved contents are written back afterwards.
constexpr int kBlocked = 666;

// pathI/pathJ run from start to target with both ends included, and are empty when there is no
// path; distances are -1 where unreached; marks are 1 where reachable.
struct Result {
  std::vector<int> pathI, pathJ;
  int distances[kGridSize][kGridSize];
  unsigned char marks[kGridSize][kGridSize];
};

// Flood fill by whole-board sweeps: each pass spreads a mark from every marked cell to its empty
// on-board neighbours, until a pass adds none. The start is marked even when it holds a ball,
// other cells only when empty; an off-board start leaves every mark 0.
template <size_t N>
void OldMarks(AMyGame& g, const int (&steps)[N][2], int a, int b, Result& r) {
  for (auto& row : r.marks)
    for (auto& m : row) m = 0;
  if (!g.OnBoard(a, b)) return;
  r.marks[a][b] = 1;
  // The clamp keeps the row loop inside the arrays whatever boardSize holds.
  const int n = std::clamp(g.boardSize, 0, kGridSize);
  const bool hex = N == 6;
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < n; ++i)
      for (int j = hex ? g.hexRowStart[i] : 0; j < (hex ? g.hexRowStart[i] + g.hexRowLength[i] : n); ++j) {
        if (!r.marks[i][j]) continue;
        for (const auto& step : steps) {
          const int ni = i + step[0], nj = j + step[1];
          if (!g.OnBoard(ni, nj) || r.marks[ni][nj] || g.cells[ni][nj] != 0) continue;
          r.marks[ni][nj] = 1;
          changed = true;
        }
      }
  }
}

// In ChainsHex (kind 7) every on-board portal is walled while the fill runs, so the reach never
// passes through a portal. Afterwards the portals get their contents back, and a lit portal is
// marked when any of its six neighbours is marked; an unlit portal stays unmarked.
void OldMarkHex(AMyGame& g, int a, int b, Result& r) {
  const bool chains = g.gameKind == 7;
  int held[6] = {};
  if (chains && g.OnBoard(a, b))
    for (int k = 0; k < 6; ++k)
      if (g.OnBoard(g.portalI[k], g.portalJ[k])) {
        held[k] = g.cells[g.portalI[k]][g.portalJ[k]];
        g.cells[g.portalI[k]][g.portalJ[k]] = kBlocked;
      }
  OldMarks(g, kHex, a, b, r);
  // With an off-board start nothing was walled, so there is nothing to restore.
  if (!chains || !g.OnBoard(a, b)) return;
  for (int k = 0; k < 6; ++k)
    if (g.OnBoard(g.portalI[k], g.portalJ[k])) g.cells[g.portalI[k]][g.portalJ[k]] = held[k];
  for (int k = 0; k < 6; ++k) {
    if (!g.portalLit[k] || !g.OnBoard(g.portalI[k], g.portalJ[k])) continue;
    for (const auto& step : kHex) {
      const int ni = g.portalI[k] + step[0], nj = g.portalJ[k] + step[1];
      if (g.OnBoard(ni, nj) && r.marks[ni][nj]) {
        r.marks[g.portalI[k]][g.portalJ[k]] = 1;
        break;
      }
    }
  }
}

// Relaxation by sweeps: a neighbour takes d + 1 whenever that beats its current value, and the
// passes repeat until none changes. The final values are shortest step counts through empty cells.
// The caller must preset -1 everywhere and pass an on-board start.
template <size_t N>
void OldWave(AMyGame& g, const int (&steps)[N][2], int si, int sj, Result& r) {
  r.distances[si][sj] = 0;
  const int n = std::clamp(g.boardSize, 0, kGridSize);
  const bool hex = N == 6;
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < n; ++i)
      for (int j = hex ? g.hexRowStart[i] : 0; j < (hex ? g.hexRowStart[i] + g.hexRowLength[i] : n); ++j) {
        const int d = r.distances[i][j];
        if (d < 0) continue;
        for (const auto& step : steps) {
          const int ni = i + step[0], nj = j + step[1];
          if (!g.OnBoard(ni, nj) || g.cells[ni][nj] != 0) continue;
          // Skips neighbours already at d + 1 or less; example: d = 1 beats a neighbour at 3,
          // which becomes 2. For an empty start, a neighbour at 1 offers it 2, and 0 <= 2 keeps
          // the start at 0.
          if (r.distances[ni][nj] != -1 && r.distances[ni][nj] <= d + 1) continue;
          r.distances[ni][nj] = d + 1;
          changed = true;
        }
      }
  }
}

// Walks back from the target, each time to the neighbour with the smallest distance (the first in
// step order on ties), and inserts it at the front, so the vectors read from start to target.
// guard caps the walk at kGridSize * kGridSize steps.
template <size_t N>
void OldWalkBack(AMyGame& g, const int (&steps)[N][2], int si, int sj, int ti, int tj, Result& r) {
  // An unreached target (-1) leaves the path empty.
  if (r.distances[ti][tj] < 0) return;
  r.pathI.push_back(ti);
  r.pathJ.push_back(tj);
  int ci = ti, cj = tj;
  for (int guard = 0; guard < kGridSize * kGridSize && !(ci == si && cj == sj); ++guard) {
    int bestI = -1, bestJ = -1, best = 0;
    for (const auto& step : steps) {
      const int ni = ci + step[0], nj = cj + step[1];
      if (!g.OnBoard(ni, nj) || r.distances[ni][nj] < 0) continue;
      if (bestI < 0 || r.distances[ni][nj] < best) {
        bestI = ni;
        bestJ = nj;
        best = r.distances[ni][nj];
      }
    }
    // Every step back must lower the distance; when none can, the walk gives an empty path.
    if (bestI < 0 || best >= r.distances[ci][cj]) {
      r.pathI.clear();
      r.pathJ.clear();
      return;
    }
    ci = bestI;
    cj = bestJ;
    r.pathI.insert(r.pathI.begin(), ci);
    r.pathJ.insert(r.pathJ.begin(), cj);
  }
}

// What the old searches gave; marks only for the hexagonal path search, which fills them again.
Result OldSearch(AMyGame& g, bool hex, int si, int sj, int ti, int tj) {
  Result r;
  // Distances start at -1, and marks are copied from the game's targetMarks, which the square
  // search leaves untouched.
  for (auto& row : r.distances)
    for (int& d : row) d = -1;
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) r.marks[i][j] = g.targetMarks[i][j];
  if (!hex) {
    // An off-board end gives all -1 distances and an empty path.
    if (!g.OnBoard(si, sj) || !g.OnBoard(ti, tj)) return r;
    OldWave(g, kSquare, si, sj, r);
    OldWalkBack(g, kSquare, si, sj, ti, tj, r);
    return r;
  }
  // Hexagonal: the distances stay as they were when the target is not reached.
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) r.distances[i][j] = g.waveDistances[i][j];
  // Off-board ends, or a target that OldMarkHex leaves unmarked, keep the game's previous
  // distances and give no path.
  if (!g.OnBoard(si, sj) || !g.OnBoard(ti, tj)) return r;
  OldMarkHex(g, si, sj, r);
  if (!r.marks[ti][tj]) return r;
  for (auto& row : r.distances)
    for (int& d : row) d = -1;
  const bool chains = g.gameKind == 7;
  int held[6] = {};
  auto isTarget = [&](int k) { return g.portalI[k] == ti && g.portalJ[k] == tj; };
  // Portals other than the target are walled during the wave, so a path may end in a portal but
  // never pass through one.
  if (chains)
    for (int k = 0; k < 6; ++k)
      if (!isTarget(k) && g.OnBoard(g.portalI[k], g.portalJ[k])) {
        held[k] = g.cells[g.portalI[k]][g.portalJ[k]];
        g.cells[g.portalI[k]][g.portalJ[k]] = kBlocked;
      }
  OldWave(g, kHex, si, sj, r);
  if (chains)
    for (int k = 0; k < 6; ++k)
      if (!isTarget(k) && g.OnBoard(g.portalI[k], g.portalJ[k])) g.cells[g.portalI[k]][g.portalJ[k]] = held[k];
  OldWalkBack(g, kHex, si, sj, ti, tj, r);
  return r;
}

// A board of the size with walls: random balls, sometimes in lines that leave a gap, so that
// paths wind.
void RandomBoard(AMyGame& g, std::mt19937& rng, int size) {
  g.boardSize = size;
  g.InitHexGeometry();
  for (auto& row : g.cells)
    for (int& c : row) c = 0;
  // Between 10 and 59 percent of the on-board cells get a ball of colour 1 to 6.
  const int fill = 10 + int(rng() % 50);
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j)
      if (g.OnBoard(i, j) && int(rng() % 100) < fill) g.cells[i][j] = 1 + int(rng() % 6);
  // On half the boards every odd row is filled except one gap column. The gap is drawn from 0 to
  // kGridSize - 1, so it can fall off the row and seal it.
  if (rng() % 2)
    for (int i = 1; i < size; i += 2) {
      const int gap = int(rng() % kGridSize);
      for (int j = 0; j < kGridSize; ++j)
        if (g.OnBoard(i, j) && j != gap) g.cells[i][j] = 1 + int(rng() % 6);
    }
  // Portal lighting is drawn for every board, though only the kind 7 searches read it.
  for (int k = 0; k < 6; ++k) g.portalLit[k] = rng() % 2 != 0;
}

// The paths are compared whole; the grids stop at the first differing cell, with its coordinates.
void ExpectSame(AMyGame& g, const Result& want) {
  EXPECT_EQ(g.pathI, want.pathI);
  EXPECT_EQ(g.pathJ, want.pathJ);
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) {
      ASSERT_EQ(g.waveDistances[i][j], want.distances[i][j]) << "distance at " << i << "," << j;
      ASSERT_EQ(g.targetMarks[i][j], want.marks[i][j]) << "mark at " << i << "," << j;
    }
}

TEST_F(GameScreenTest, PathSearchGivesTheOldSearchsPathsOnRandomBoards) {
  // Kinds 3 and 7 are odd and so run the hex searches; each kind gets its own fixed seed.
  for (int kind : {2, 3, 7}) {
    AMyGame& g = Start(kind);
    const bool hex = (kind & 1) != 0;
    std::mt19937 rng(4242u + unsigned(kind));
    for (int round = 0; round < 150; ++round) {
      // The first 24 rounds use the full size (13 hex, 12 square); later rounds use 8 + round %
      // 12, for example round 30 gives 14.
      const int size = round < 24 ? (hex ? 13 : 12) : 8 + round % 12;
      RandomBoard(g, rng, size);
      std::vector<std::pair<int, int>> balls, empties, all;
      for (int i = 0; i < kGridSize; ++i)
        for (int j = 0; j < kGridSize; ++j)
          if (g.OnBoard(i, j)) {
            all.emplace_back(i, j);
            (g.cells[i][j] ? balls : empties).emplace_back(i, j);
          }
      // A board without a ball gives no start and is skipped.
      if (balls.empty()) continue;
      // A ball's cell, as the games start from, and an empty cell: there the wave may come back
      // to its start, which must keep distance 0.
      std::vector<std::pair<int, int>> starts{balls[rng() % balls.size()]};
      if (!empties.empty()) starts.push_back(empties[rng() % empties.size()]);
      for (const auto& [si, sj] : starts) {
        // The old reach, then every kind of target: reached, walled off, a ball, itself, off the board.
        Result marks;
        if (hex)
          OldMarkHex(g, si, sj, marks);
        else
          OldMarks(g, kSquare, si, sj, marks);
        if (hex)
          g.MarkReachableHex(si, sj);
        else
          g.MarkReachableSquare(si, sj);
        for (int i = 0; i < kGridSize; ++i)
          for (int j = 0; j < kGridSize; ++j) ASSERT_EQ(g.targetMarks[i][j], marks.marks[i][j]) << i << "," << j;
        // The start itself, two off-board targets ((-1,3) and row size), twelve random on-board
        // cells that may hold balls, and about a sixth of the reached cells.
        std::vector<std::pair<int, int>> targets{{si, sj}, {-1, 3}, {size, 0}};
        for (int t = 0; t < 12; ++t) targets.push_back(all[rng() % all.size()]);
        for (int i = 0; i < kGridSize; ++i)
          for (int j = 0; j < kGridSize; ++j)
            if (marks.marks[i][j] && rng() % 6 == 0) targets.emplace_back(i, j);
        for (auto [ti, tj] : targets) {
          SCOPED_TRACE(testing::Message() << "kind " << kind << " round " << round << " size " << size << " from "
                                          << si << "," << sj << " to " << ti << "," << tj);
          // OldSearch runs first because it copies the game's targetMarks and waveDistances as the
          // previous search left them, so both searches start from the same state.
          const Result want = OldSearch(g, hex, si, sj, ti, tj);
          if (hex)
            g.FindPathHex(si, sj, ti, tj);
          else
            g.FindPathSquare(si, sj, ti, tj);
          ExpectSame(g, want);
          // The first fatal grid mismatch ends the whole test instead of repeating over later
          // targets.
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

}  // namespace
