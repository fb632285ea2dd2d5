// Reach and path search on seeded random boards, checked against a plain breadth-first search
// written from the board's shape alone, plus the tie-break order and the ChainsHex portals.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;

// The square board is 12 by 12. The hex board uses axial cells 0..12 with 6 <= i + j <= 18: (0,6)
// is on the board, (0,5) is not.
bool OnSquare(int i, int j) { return i >= 0 && i < 12 && j >= 0 && j < 12; }
bool OnHex(int i, int j) { return i >= 0 && i <= 12 && j >= 0 && j <= 12 && i + j >= 6 && i + j <= 18; }

// The neighbour order here differs from the game's; BFS distances do not depend on it.
std::vector<std::pair<int, int>> Neighbours(bool hex, int i, int j) {
  std::vector<std::pair<int, int>> out;
  const int square[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  const int axial[6][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, -1}, {-1, 1}};
  if (hex) {
    for (const auto& d : axial)
      if (OnHex(i + d[0], j + d[1])) out.emplace_back(i + d[0], j + d[1]);
  } else {
    for (const auto& d : square)
      if (OnSquare(i + d[0], j + d[1])) out.emplace_back(i + d[0], j + d[1]);
  }
  return out;
}

bool Adjacent(bool hex, int i1, int j1, int i2, int j2) {
  for (auto [i, j] : Neighbours(hex, i1, j1))
    if (i == i2 && j == j2) return true;
  return false;
}

// Steps from the start through empty cells; -1 where it cannot go. blocked marks extra walls.
std::vector<std::vector<int>> Bfs(bool hex, const int (&cells)[kGridSize][kGridSize], int si, int sj,
                                  const std::vector<std::pair<int, int>>& blocked = {}) {
  // The start gets 0 even when it holds a ball; any other cell is entered only when empty and not
  // in blocked.
  std::vector<std::vector<int>> dist(kGridSize, std::vector<int>(kGridSize, -1));
  auto isBlocked = [&](int i, int j) {
    for (auto [bi, bj] : blocked)
      if (bi == i && bj == j) return true;
    return false;
  };
  // A FIFO queue fixes each cell's distance the first time it is reached, which is its shortest
  // one.
  std::deque<std::pair<int, int>> queue{{si, sj}};
  dist[si][sj] = 0;
  while (!queue.empty()) {
    auto [i, j] = queue.front();
    queue.pop_front();
    for (auto [ni, nj] : Neighbours(hex, i, j)) {
      if (dist[ni][nj] >= 0 || cells[ni][nj] != 0 || isBlocked(ni, nj)) continue;
      dist[ni][nj] = dist[i][j] + 1;
      queue.emplace_back(ni, nj);
    }
  }
  return dist;
}

// Random boards of a given fill for the kind; returns a ball cell to start from.
std::pair<int, int> RandomBoard(AMyGame& g, std::mt19937& rng, int fillPercent) {
  // Kinds with an odd number are laid out on the hex shape.
  const bool hex = (g.gameKind & 1) != 0;
  std::vector<std::pair<int, int>> balls;
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) {
      g.cells[i][j] = 0;
      const bool on = hex ? OnHex(i, j) : OnSquare(i, j);
      if (on && int(rng() % 100) < fillPercent) {
        g.cells[i][j] = 1 + int(rng() % 6);
        balls.emplace_back(i, j);
      }
    }
  // In ChainsHex every portal cell is emptied, and balls there are dropped from the candidates, so
  // the start is never a portal.
  if (g.gameKind == 7) {
    for (int k = 0; k < 6; ++k) g.cells[g.portalI[k]][g.portalJ[k]] = 0;
    std::vector<std::pair<int, int>> kept;
    for (auto cell : balls)
      if (g.cells[cell.first][cell.second] != 0) kept.push_back(cell);
    balls.swap(kept);
  }
  // With no ball drawn, one is placed at (6,6), which lies on both shapes.
  if (balls.empty()) {
    g.cells[6][6] = 1;
    return {6, 6};
  }
  return balls[rng() % balls.size()];
}

// Checks a path of expectedSteps + 1 cells whose neighbouring entries are adjacent; only the
// start, which holds the ball, may be nonempty.
void CheckPath(AMyGame& g, bool hex, int si, int sj, int ti, int tj, int expectedSteps) {
  ASSERT_EQ(g.pathI.size(), g.pathJ.size());
  ASSERT_EQ(int(g.pathI.size()), expectedSteps + 1) << "a shortest path, both ends included";
  EXPECT_EQ(g.pathI.front(), si);
  EXPECT_EQ(g.pathJ.front(), sj);
  EXPECT_EQ(g.pathI.back(), ti);
  EXPECT_EQ(g.pathJ.back(), tj);
  for (size_t k = 1; k < g.pathI.size(); ++k) {
    EXPECT_TRUE(Adjacent(hex, g.pathI[k - 1], g.pathJ[k - 1], g.pathI[k], g.pathJ[k]));
    EXPECT_EQ(g.cells[g.pathI[k]][g.pathJ[k]], 0) << "the path runs over empty cells";
  }
}

TEST_F(GameScreenTest, ReachAndPathAgreeWithABreadthFirstSearch) {
  for (int kind : {2, 3}) {
    AMyGame& g = Start(kind);
    const bool hex = kind == 3;
    std::mt19937 rng(1234u + unsigned(kind));
    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " round " << round);
      // The fill rises from 25 to 64 percent and then wraps.
      const auto [si, sj] = RandomBoard(g, rng, 25 + round % 40);
      const auto dist = Bfs(hex, g.cells, si, sj);
      if (hex)
        g.MarkReachableHex(si, sj);
      else
        g.MarkReachableSquare(si, sj);
      int marked = 0;
      for (int i = 0; i < kGridSize; ++i)
        for (int j = 0; j < kGridSize; ++j) {
          // A cell is marked exactly when the BFS reached it, so the start is marked too.
          ASSERT_EQ(g.targetMarks[i][j] != 0, dist[i][j] >= 0) << i << "," << j;
          marked += g.targetMarks[i][j] ? 1 : 0;
        }
      // A few targets per board, the farthest included.
      int farI = si, farJ = sj;
      for (int i = 0; i < kGridSize; ++i)
        for (int j = 0; j < kGridSize; ++j)
          if (dist[i][j] > dist[farI][farJ]) farI = i, farJ = j;
      std::vector<std::pair<int, int>> targets{{farI, farJ}};
      for (int i = 0; i < kGridSize; ++i)
        for (int j = 0; j < kGridSize; ++j)
          if (dist[i][j] > 0 && rng() % 10 == 0) targets.emplace_back(i, j);
      for (auto [ti, tj] : targets) {
        // The farthest cell is the start itself when nothing is reachable; that target is skipped.
        if (ti == si && tj == sj) continue;
        if (hex)
          g.FindPathHex(si, sj, ti, tj);
        else
          g.FindPathSquare(si, sj, ti, tj);
        CheckPath(g, hex, si, sj, ti, tj, dist[ti][tj]);
      }
      (void)marked;
    }
  }
}

TEST_F(GameScreenTest, ABallWalledInReachesOnlyItsOwnCellAndFindsNoPath) {
  AMyGame& g = Start(2);
  for (auto& row : g.cells)
    for (int& c : row) c = 0;
  g.cells[5][5] = 1;
  // All four square neighbours of (5,5) hold balls.
  g.cells[4][5] = g.cells[6][5] = g.cells[5][4] = g.cells[5][6] = 2;
  g.MarkReachableSquare(5, 5);
  int marked = 0;
  for (auto& row : g.targetMarks)
    for (auto mark : row) marked += mark ? 1 : 0;
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(g.targetMarks[5][5]);
  // (9,9) is empty but cannot be reached.
  g.FindPathSquare(5, 5, 9, 9);
  EXPECT_TRUE(g.pathI.empty());
}

// Among equally short paths each step back prefers the left column, then the right, then up,
// then down on the square board; on the hexagonal one up-left, down-right, left, right, ...
TEST_F(GameScreenTest, ShortestPathTieBreakFollowsTheNeighbourOrder) {
  AMyGame& g = Start(2);
  for (auto& row : g.cells)
    for (int& c : row) c = 0;
  g.cells[5][5] = 1;
  // From (7,7), (6,7) and (7,6) both lie at 3 and (6,7) comes first; from (6,7), (5,7) beats the
  // equally near (6,6); from (5,7), (5,6) at 1 is the nearest.
  g.FindPathSquare(5, 5, 7, 7);
  const std::vector<int> squareI{5, 5, 5, 6, 7}, squareJ{5, 6, 7, 7, 7};
  EXPECT_EQ(g.pathI, squareI);
  EXPECT_EQ(g.pathJ, squareJ);

  AMyGame& h = Start(3);
  for (auto& row : h.cells)
    for (int& c : row) c = 0;
  h.cells[6][6] = 1;
  h.FindPathHex(6, 6, 8, 8);
  // Back from (8, 8): up-left (7, 8) and left (8, 7) tie, up-left wins; from (6, 8) the left
  // neighbour (6, 7) is nearer than the up-left one.
  const std::vector<int> hexI{6, 6, 6, 7, 8}, hexJ{6, 7, 8, 8, 8};
  EXPECT_EQ(h.pathI, hexI);
  EXPECT_EQ(h.pathJ, hexJ);
}

TEST_F(GameScreenTest, ChainsHexPortalsBlockEveryWayAndOnlyALitOneIsATarget) {
  AMyGame& g = Start(7);
  std::mt19937 rng(99);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const auto [si, sj] = RandomBoard(g, rng, 20 + round);
    // Each portal is lit or dark at random, after RandomBoard has emptied every portal cell.
    for (int k = 0; k < 6; ++k) g.portalLit[k] = (rng() % 2) != 0;
    std::vector<std::pair<int, int>> portals;
    for (int k = 0; k < 6; ++k) portals.emplace_back(g.portalI[k], g.portalJ[k]);
    // Every portal is a wall for the reference BFS, so the dist values describe the reach around
    // the portals.
    const auto dist = Bfs(true, g.cells, si, sj, portals);
    g.MarkReachableHex(si, sj);
    // The portals are walled only while the reach runs, so they must come back empty.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(g.cells[g.portalI[k]][g.portalJ[k]], 0) << "portal cells come back empty";
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) {
        int portal = -1;
        for (int k = 0; k < 6; ++k)
          if (portals[k] == std::make_pair(i, j)) portal = k;
        if (portal < 0) {
          ASSERT_EQ(g.targetMarks[i][j] != 0, dist[i][j] >= 0) << i << "," << j;
          continue;
        }
        bool nextToReach = false;
        for (auto [ni, nj] : Neighbours(true, i, j)) nextToReach = nextToReach || dist[ni][nj] >= 0;
        // A portal is a target exactly when it is lit and one of its neighbours was reached.
        EXPECT_EQ(g.targetMarks[i][j] != 0, g.portalLit[portal] && nextToReach) << "portal " << portal;
        if (!g.targetMarks[i][j]) continue;
        // The way into a lit portal passes through no other portal.
        g.FindPathHex(si, sj, i, j);
        ASSERT_FALSE(g.pathI.empty());
        EXPECT_EQ(g.pathI.back(), i);
        EXPECT_EQ(g.pathJ.back(), j);
        // Only the inner cells are checked; the last one is the target portal itself.
        for (size_t s = 1; s + 1 < g.pathI.size(); ++s)
          for (auto p : portals) EXPECT_NE(std::make_pair(g.pathI[s], g.pathJ[s]), p);
        // Restore the marks of the start cell for the next portal.
        g.MarkReachableHex(si, sj);
      }
  }
}

}  // namespace
