// Seeded random boards checked against independent reference forms of the rules: axial hex
// cells, run-length scans for Lines, union-find for islands, the jump seen from the jumping ball,
// and the chain invariants after merging everything that touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "game/rules/ChainRules.h"
#include "game/rules/JumpingRules.h"
#include "game/rules/LinesRules.h"
#include "rules/RuleBoards.h"

using namespace vortaline::rules;
using namespace rulestest;

namespace {

// Board cells written independently of BoardModel: the square, or the axial hexagon.
bool RefOnBoard(bool hex, int i, int j) {
  // A 13 × 13 square cut by 6 ≤ i + j ≤ 18 gives a hexagon of 127 cells in rows of 7 to 13; the
  // square is 12 × 12, 144 cells.
  if (hex) return i >= 0 && i <= 12 && j >= 0 && j <= 12 && i + j >= 6 && i + j <= 18;
  return i >= 0 && i < 12 && j >= 0 && j < 12;
}

// A hex cell is on the border when it lies in the first or last row or at either end of its row;
// the slanted edges are covered because every cell on them ends its row.
bool RefBorder(bool hex, int i, int j) {
  if (!hex) return i == 0 || j == 0 || i == 11 || j == 11;
  return i == 0 || i == 12 || !RefOnBoard(true, i, j - 1) || !RefOnBoard(true, i, j + 1);
}

// The hex steps add (1,-1) and (-1,1) to the square's four; (1,1) and (-1,-1) are not neighbours
// there.
std::vector<Cell> RefSteps(bool hex) {
  if (hex) return {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, -1}, {-1, 1}};
  return {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
}

// Only board cells of the 19 × 19 grid are filled. Each draws once for emptiness and, when filled,
// again for a colour from 1 to colours, so both draws shape a seed's sequence.
BoardModel RandomBoard(bool hex, std::mt19937& gen, int colours, int emptyPercent) {
  BoardModel board = hex ? BoardModel::Hex() : BoardModel::Square();
  for (int i = 0; i < 19; ++i)
    for (int j = 0; j < 19; ++j) {
      if (!RefOnBoard(hex, i, j)) continue;
      const bool empty = static_cast<int>(gen() % 100) < emptyPercent;
      board.cells[i][j] = empty ? 0 : 1 + static_cast<int>(gen() % colours);
    }
  return board;
}

// Runs of five or more along each axis, found by walking every maximal line once.
Marks RefLines(const BoardModel& board, bool hex) {
  // The square scans four axes, both diagonals included, the hexagon three. The loops from -19 to
  // 37 cover every start, and since each line of these shapes is contiguous, starting only where
  // the previous cell is off the board walks each maximal line once.
  Marks marks{};
  const std::vector<Cell> axes = hex ? std::vector<Cell>{{0, 1}, {1, 0}, {1, -1}}
                                     : std::vector<Cell>{{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (const Cell& d : axes)
    for (int i = -19; i < 38; ++i)
      for (int j = -19; j < 38; ++j) {
        // Start only where the previous cell of the line is off the board.
        if (!RefOnBoard(hex, i, j) || RefOnBoard(hex, i - d.i, j - d.j)) continue;
        std::vector<Cell> line;
        for (Cell c{i, j}; RefOnBoard(hex, c.i, c.j); c = {c.i + d.i, c.j + d.j}) line.push_back(c);
        // A run ends when k reaches the line's end or the colour changes; then a non-empty run of
        // five or more is marked and the next starts at k. For 2 2 2 2 2 0 the first run ends at k
        // = 5, marking cells 0 to 4.
        size_t start = 0;
        for (size_t k = 1; k <= line.size(); ++k) {
          const bool ends = k == line.size() || board.cells[line[k].i][line[k].j] != board.cells[line[start].i][line[start].j];
          if (!ends) continue;
          if (board.cells[line[start].i][line[start].j] != 0 && k - start >= 5)
            for (size_t n = start; n < k; ++n) marks[line[n].i][line[n].j] = 1;
          start = k;
        }
      }
  return marks;
}

// Each index starts as its own root; Find shortens paths on its way back, and Join puts a's root
// under b's root.
struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int Find(int x) { return parent[x] == x ? x : parent[x] = Find(parent[x]); }
  void Join(int a, int b) { parent[Find(a)] = Find(b); }
};

// Balls whose group of touching balls holds no ball on the border.
std::set<std::pair<int, int>> RefIslands(const BoardModel& board, bool hex) {
  // Cell (i, j) maps to i × 19 + j. Each ball is joined with every touching ball, groups holding a
  // border ball are anchored, and the remaining balls are the islands.
  UnionFind groups(19 * 19);
  for (int i = 0; i < 19; ++i)
    for (int j = 0; j < 19; ++j) {
      if (!RefOnBoard(hex, i, j) || !board.cells[i][j]) continue;
      for (const Cell& d : RefSteps(hex)) {
        const int a = i + d.i, b = j + d.j;
        if (RefOnBoard(hex, a, b) && board.cells[a][b]) groups.Join(i * 19 + j, a * 19 + b);
      }
    }
  std::set<int> anchored;
  for (int i = 0; i < 19; ++i)
    for (int j = 0; j < 19; ++j)
      if (RefOnBoard(hex, i, j) && board.cells[i][j] && RefBorder(hex, i, j)) anchored.insert(groups.Find(i * 19 + j));
  std::set<std::pair<int, int>> out;
  for (int i = 0; i < 19; ++i)
    for (int j = 0; j < 19; ++j)
      if (RefOnBoard(hex, i, j) && board.cells[i][j] && !anchored.count(groups.Find(i * 19 + j))) out.insert({i, j});
  return out;
}

// A ball can jump when, in some direction, a run of one other colour is followed by a hole.
std::set<std::pair<int, int>> RefMovable(const BoardModel& board, bool hex) {
  // In each direction the first neighbour must be a ball of another colour; the walk follows that
  // one colour and counts only when an on-board hole follows. A run that meets the edge or any
  // other colour, the mover's included, gives nothing.
  std::set<std::pair<int, int>> out;
  for (int i = 0; i < 19; ++i)
    for (int j = 0; j < 19; ++j) {
      if (!RefOnBoard(hex, i, j) || !board.cells[i][j]) continue;
      for (const Cell& d : RefSteps(hex)) {
        int a = i + d.i, b = j + d.j;
        if (!RefOnBoard(hex, a, b) || !board.cells[a][b] || board.cells[a][b] == board.cells[i][j]) continue;
        const int run = board.cells[a][b];
        while (RefOnBoard(hex, a, b) && board.cells[a][b] == run) a += d.i, b += d.j;
        if (RefOnBoard(hex, a, b) && board.cells[a][b] == 0) out.insert({i, j});
      }
    }
  return out;
}

// With ballsOnly, empty cells are left out, so only balls are compared.
std::set<std::pair<int, int>> AsSet(const BoardModel& board, const Marks& marks, bool ballsOnly) {
  std::set<std::pair<int, int>> out;
  for (const Cell& c : board.AllCells())
    if (marks[c.i][c.j] && (!ballsOnly || board.cells[c.i][c.j])) out.insert({c.i, c.j});
  return out;
}

}  // namespace

TEST(ReferenceCheck, LinesRunsMatchRunLengthScan) {
  for (bool hex : {false, true})
    for (unsigned seed = 1; seed <= 300; ++seed) {
      std::mt19937 gen(seed);
      // One to three colours make long runs likely, with up to 39% empty cells. ASSERT stops at
      // the first failing seed, which the message names.
      const BoardModel board = RandomBoard(hex, gen, 1 + seed % 3, static_cast<int>(seed % 40));
      Marks marks{};
      MarkLines(board, marks);
      ASSERT_EQ(AsSet(board, marks, false), AsSet(board, RefLines(board, hex), false)) << "hex " << hex << " seed " << seed;
    }
}

TEST(ReferenceCheck, IslandsMatchUnionFind) {
  for (bool hex : {false, true})
    for (unsigned seed = 1; seed <= 300; ++seed) {
      std::mt19937 gen(seed);
      // Six colours and 30% to 79% empty cells give many small groups.
      const BoardModel board = RandomBoard(hex, gen, 6, 30 + static_cast<int>(seed % 50));
      Marks flags{};
      MarkIslands(board, flags);
      ASSERT_EQ(AsSet(board, flags, true), RefIslands(board, hex)) << "hex " << hex << " seed " << seed;
    }
}

// Besides matching the reference, each movable ball must get an empty landing cell from
// MarkJumpTargets, tying the two functions together.
TEST(ReferenceCheck, MovableBallsMatchJumpsFromTheBall) {
  for (bool hex : {false, true})
    for (unsigned seed = 1; seed <= 300; ++seed) {
      std::mt19937 gen(seed);
      const BoardModel board = RandomBoard(hex, gen, 2 + seed % 5, static_cast<int>(seed % 30));
      Marks movable{};
      const bool any = MarkMovableBalls(board, movable);
      const auto expected = RefMovable(board, hex);
      ASSERT_EQ(AsSet(board, movable, false), expected) << "hex " << hex << " seed " << seed;
      ASSERT_EQ(any, !expected.empty());
      // Every ball that can jump has an empty landing cell.
      for (const auto& [i, j] : expected) {
        Marks targets{};
        MarkJumpTargets(board, {i, j}, targets);
        bool landing = false;
        for (const Cell& c : board.AllCells()) landing = landing || (targets[c.i][c.j] && board.cells[c.i][c.j] == 0);
        ASSERT_TRUE(landing) << "hex " << hex << " seed " << seed << " ball " << i << "," << j;
      }
    }
}

TEST(ReferenceCheck, MergedChainsKeepTheirInvariants) {
  for (bool hex : {false, true})
    for (unsigned seed = 1; seed <= 150; ++seed) {
      std::mt19937 gen(seed);
      const BoardModel board = RandomBoard(hex, gen, 1 + seed % 3, 50);
      std::vector<ChainCells> chains;
      for (const Cell& c : board.AllCells())
        if (board.cells[c.i][c.j]) chains.push_back({{c.i}, {c.j}, board.cells[c.i][c.j]});
      const size_t balls = chains.size();
      for (int guard = 0; guard < 1000; ++guard) {
        const MergeStep step = FindTouchingPair(board, chains);
        if (!step.merged) break;
        ApplyMerge(chains, step);
      }
      std::set<std::pair<int, int>> seen;
      for (const ChainCells& chain : chains) {
        // The square's twelve-cell cap, each cell's colour, one chain per cell and neighbouring
        // consecutive cells are checked for every chain.
        ASSERT_TRUE(hex || chain.Size() <= 12);
        for (int n = 0; n < chain.Size(); ++n) {
          ASSERT_EQ(board.cells[chain.i[n]][chain.j[n]], chain.colour);
          ASSERT_TRUE(seen.insert({chain.i[n], chain.j[n]}).second) << "cell in two chains";
          if (n == 0) continue;
          const int di = chain.i[n] - chain.i[n - 1], dj = chain.j[n] - chain.j[n - 1];
          const auto steps = RefSteps(hex);
          ASSERT_TRUE(std::any_of(steps.begin(), steps.end(), [&](const Cell& d) { return d.i == di && d.j == dj; }))
              << "hex " << hex << " seed " << seed << ": cells of a chain must be neighbours";
        }
      }
      // Equal counts show the merges lost and added no ball.
      ASSERT_EQ(seen.size(), balls);
      // Nothing that may merge is left: no two ends of one colour touch within the size limit.
      for (size_t a = 0; a < chains.size(); ++a)
        for (size_t b = 0; b < chains.size(); ++b) {
          if (a == b || chains[a].colour != chains[b].colour) continue;
          // The size cap applies only on the square board, matching the 9 + 4 case that merges on
          // the hexagon.
          if (!hex && chains[a].Size() + chains[b].Size() > 12) continue;
          for (const Cell& x : {chains[a].First(), chains[a].Last()})
            for (const Cell& y : {chains[b].First(), chains[b].Last()}) {
              const int di = y.i - x.i, dj = y.j - x.j;
              const auto steps = RefSteps(hex);
              ASSERT_FALSE(std::any_of(steps.begin(), steps.end(), [&](const Cell& d) { return d.i == di && d.j == dj; }))
                  << "hex " << hex << " seed " << seed << ": touching ends left apart";
            }
        }
    }
}
