// Chains: merges in every end combination on both boards, long chains, portals, the slide
// route, selection snapping and bridge places.
#include <gtest/gtest.h>

#include "game/rules/ChainRules.h"
#include "rules/RuleBoards.h"

using namespace vortaline::rules;
using namespace rulestest;

namespace {

// Splits the cells into the parallel i and j vectors in the order given, so the first listed cell
// becomes the chain's first end. The default colour 1 lets chains merge unless a case passes
// another colour.
ChainCells MakeChain(std::vector<Cell> cells, int colour = 1) {
  ChainCells chain;
  for (const Cell& c : cells) {
    chain.i.push_back(c.i);
    chain.j.push_back(c.j);
  }
  chain.colour = colour;
  return chain;
}

// Rebuilds the cells in chain order before formatting, so expectations see which end comes first
// and not only which cells belong.
std::string CellsOf(const ChainCells& chain) {
  std::vector<Cell> cells;
  for (int n = 0; n < chain.Size(); ++n) cells.push_back({chain.i[n], chain.j[n]});
  return Describe(cells);
}

// Brackets each chain in vector order, so one comparison checks the number of chains, their order
// and each chain's cell order; an empty list gives an empty string.
std::string ListOf(const std::vector<ChainCells>& chains) {
  std::string s;
  for (const ChainCells& c : chains) s += "[" + CellsOf(c) + "]";
  return s;
}

// Paints every chain cell with its chain's colour on a copy, so functions that read the grid see
// the same balls as the chain list.
BoardModel WithChains(BoardModel board, const std::vector<ChainCells>& chains) {
  for (const ChainCells& c : chains)
    for (int n = 0; n < c.Size(); ++n) board.cells[c.i[n]][c.j[n]] = c.colour;
  return board;
}

}  // namespace

// Each case runs one find-and-merge step. In "last with last", (0,0)(1,0) and (3,0)(2,0) touch at
// (1,0)-(2,0) and become (3,0)(2,0)(1,0)(0,0). The square board caps a merge at twelve cells: 4 +
// 3 = 7 merges and 9 + 4 = 13 stays apart, while the hexagonal board merges the same 9 + 4.
TEST(ChainMerge, TouchingEndsInListOrder) {
  struct Case {
    const char* what;
    bool hex;
    std::vector<ChainCells> chains;
    std::string after;
  } cases[] = {
      {"first with first", false, {MakeChain({{2, 0}, {3, 0}, {4, 0}}), MakeChain({{1, 0}, {0, 0}})},
       "[(0,0)(1,0)(2,0)(3,0)(4,0)]"},
      {"first with last", false, {MakeChain({{2, 0}, {3, 0}, {4, 0}}), MakeChain({{0, 0}, {1, 0}})},
       "[(0,0)(1,0)(2,0)(3,0)(4,0)]"},
      {"last with first", false, {MakeChain({{0, 0}, {1, 0}}), MakeChain({{2, 0}, {3, 0}})}, "[(0,0)(1,0)(2,0)(3,0)]"},
      {"last with last", false, {MakeChain({{0, 0}, {1, 0}}), MakeChain({{3, 0}, {2, 0}})}, "[(3,0)(2,0)(1,0)(0,0)]"},
      {"other colour stays apart", false, {MakeChain({{0, 0}}, 1), MakeChain({{1, 0}}, 2)}, "[(0,0)][(1,0)]"},
      {"diagonal ends stay apart on the square board", false, {MakeChain({{0, 0}}), MakeChain({{1, 1}})},
       "[(0,0)][(1,1)]"},
      {"4 + 3 merge on the square board", false,
       {MakeChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), MakeChain({{4, 0}, {5, 0}, {6, 0}})},
       "[(0,0)(1,0)(2,0)(3,0)(4,0)(5,0)(6,0)]"},
      {"9 + 4 stay apart on the square board", false,
       {MakeChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}),
        MakeChain({{9, 0}, {10, 0}, {11, 0}, {11, 1}})},
       "[(0,0)(1,0)(2,0)(3,0)(4,0)(5,0)(6,0)(7,0)(8,0)][(9,0)(10,0)(11,0)(11,1)]"},
      {"9 + 4 merge on the hexagonal board", true,
       {MakeChain({{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}, {6, 8}}),
        MakeChain({{6, 9}, {6, 10}, {6, 11}, {6, 12}})},
       "[(6,0)(6,1)(6,2)(6,3)(6,4)(6,5)(6,6)(6,7)(6,8)(6,9)(6,10)(6,11)(6,12)]"},
      // (a - 1, b + 1) is not tested from the first chain; the pair merges the other way round.
      {"hex up-right touch merges from the second chain", true, {MakeChain({{6, 6}}), MakeChain({{5, 7}})},
       "[(6,6)(5,7)]"},
      {"hex down-left touch merges from the first chain", true, {MakeChain({{5, 7}}), MakeChain({{6, 6}})},
       "[(6,6)(5,7)]"},
  };
  for (auto& c : cases) {
    const BoardModel board = c.hex ? BoardModel::Hex() : BoardModel::Square();
    std::vector<ChainCells> chains = c.chains;
    const MergeStep step = FindTouchingPair(board, chains);
    // ApplyMerge also runs when nothing was found; the cases without a merge then expect the list
    // unchanged.
    ApplyMerge(chains, step);
    EXPECT_EQ(ListOf(chains), c.after) << c.what;
    // merged must be true exactly when the list got shorter, so a step that reports a merge
    // without one, or the reverse, fails.
    EXPECT_EQ(step.merged, chains.size() < c.chains.size()) << c.what;
  }
}

// The moved end is (5,5) and the step (1,0) points to (6,5), so only a chain with an end there can
// join. Either end of either chain may lie on those cells, and a chain whose own other end is
// ahead is left as it is.
TEST(ChainMerge, MovedEndMeetsTheChainAhead) {
  struct Case {
    const char* what;
    std::vector<ChainCells> chains;
    std::string after;
  } cases[] = {
      {"moved first, ahead first", {MakeChain({{5, 5}, {4, 5}}), MakeChain({{6, 5}, {7, 5}})},
       "[(4,5)(5,5)(6,5)(7,5)]"},
      {"moved first, ahead last", {MakeChain({{5, 5}, {4, 5}}), MakeChain({{7, 5}, {6, 5}})},
       "[(7,5)(6,5)(5,5)(4,5)]"},
      {"moved last, ahead last", {MakeChain({{4, 5}, {5, 5}}), MakeChain({{7, 5}, {6, 5}})},
       "[(7,5)(6,5)(5,5)(4,5)]"},
      {"moved last, ahead first", {MakeChain({{4, 5}, {5, 5}}), MakeChain({{6, 5}, {7, 5}})},
       "[(4,5)(5,5)(6,5)(7,5)]"},
      {"its own other end ahead", {MakeChain({{5, 5}, {5, 4}, {6, 4}, {6, 5}})}, "[(5,5)(5,4)(6,4)(6,5)]"},
      {"another colour ahead", {MakeChain({{5, 5}, {4, 5}}), MakeChain({{6, 5}, {7, 5}}, 2)},
       "[(5,5)(4,5)][(6,5)(7,5)]"},
      {"more than twelve together",
       {MakeChain({{5, 5}, {4, 5}, {3, 5}, {2, 5}, {1, 5}, {0, 5}}),
        MakeChain({{6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 5}, {11, 6}})},
       "[(5,5)(4,5)(3,5)(2,5)(1,5)(0,5)][(6,5)(7,5)(8,5)(9,5)(10,5)(11,5)(11,6)]"},
  };
  for (auto& c : cases) {
    const BoardModel board = WithChains(BoardModel::Square(), c.chains);
    std::vector<ChainCells> chains = c.chains;
    // The last argument is the size cap: in the final case 6 + 7 = 13 cells exceed 12, so both
    // chains stay apart.
    ApplyMerge(chains, FindMovedEndMerge(board, chains, {5, 5}, {1, 0}, 12));
    EXPECT_EQ(ListOf(chains), c.after) << c.what;
  }
}

// The four never counts as long. With true the L-shaped six is refused while the straight five and
// seven pass; with false the L counts too.
TEST(ChainRemoval, LongChainsAndStraightness) {
  const std::vector<ChainCells> chains{
      MakeChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}),          // straight five
      MakeChain({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}}),  // L of six
      MakeChain({{6, 0}, {6, 1}, {6, 2}, {6, 3}}),                  // four
      MakeChain({{9, 0}, {9, 1}, {9, 2}, {9, 3}, {9, 4}, {9, 5}, {9, 6}}),
  };
  EXPECT_EQ(LongChains(chains, true), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(LongChains(chains, false), (std::vector<bool>{true, true, false, true}));
}

TEST(ChainPortals, LightsAndRefusals) {
  const std::vector<ChainCells> chains{
      MakeChain({{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}}, 3),
      MakeChain({{8, 0}, {8, 1}, {8, 2}, {8, 3}}, 1),
      MakeChain({{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}}, 9),  // a hand-made colour lights nothing
  };
  // The five-cell chain of colour 3 lights entry 2, the four-cell chain of colour 1 leaves entry 0
  // dark, and colour 9 has no entry among the six.
  const auto lit = PortalLights(chains);
  EXPECT_EQ(lit, (std::array<bool, 6>{false, false, true, false, false, false}));
  BoardModel board = BoardModel::Hex();
  board.portals = true;
  EXPECT_FALSE(PortalRefuses(board, {0, 9}, 1, 5));
  EXPECT_TRUE(PortalRefuses(board, {0, 9}, 1, 4));
  EXPECT_TRUE(PortalRefuses(board, {0, 9}, 2, 5));
  EXPECT_FALSE(PortalRefuses(board, {3, 12}, 2, 6));
  EXPECT_FALSE(PortalRefuses(board, {6, 6}, 2, 1));
  // With portals switched off the cell (0,9) refuses nothing, even for a pair it was not shown to
  // accept.
  board.portals = false;
  EXPECT_FALSE(PortalRefuses(board, {0, 9}, 2, 1));
}

// Cells are taken from the path at index pathStep onward until the target (7,0) is reached and put
// in front of the track: 4, 5, 6, 7 arrive before 3, 2, 1, and pathStep ends at 5, one past the
// target's index 4.
TEST(ChainSlide, RouteAndNewCells) {
  std::vector<int> pathI{3, 4, 5, 6, 7}, pathJ{0, 0, 0, 0, 0};
  std::vector<int> trackI{3, 2, 1}, trackJ{0, 0, 0};
  int pathStep = 1;
  BuildSlideRoute(pathI, pathJ, pathStep, {7, 0}, trackI, trackJ);
  EXPECT_EQ(trackI, (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(pathStep, 5);
  // A path that never reaches the target stops at its end.
  std::vector<int> ti{3}, tj{0};
  int step = 1;
  // With an unreachable target indices 1 to 4 are taken, so the one-cell track grows to five.
  BuildSlideRoute(pathI, pathJ, step, {9, 9}, ti, tj);
  EXPECT_EQ(ti.size(), 5u);
  step = -4;
  std::vector<int> ui, uj;
  // An empty path with a negative step leaves the empty track as it was.
  BuildSlideRoute({}, {}, step, {1, 1}, ui, uj);
  EXPECT_TRUE(ui.empty());
}

TEST(ChainSelection, EndsAndSnapping) {
  const std::vector<ChainCells> chains{MakeChain({{1, 1}, {2, 1}, {3, 1}}), MakeChain({{5, 5}})};
  Marks ends{};
  ends[7][7] = 1;
  const BoardModel board = BoardModel::Square();
  // The stale mark at (7,7) is absent afterwards, so the grid is cleared first, and the one-cell
  // chain (5,5) counts as an end.
  MarkChainEnds(board, chains, ends);
  EXPECT_EQ(Describe(Marked(board, ends)), "(1,1)(3,1)(5,5)");
  // The middle cell (2,1) snaps to its chain's first end (1,1); an end stays put and a cell
  // outside every chain comes back unchanged.
  EXPECT_EQ(SnapToChainEnd(chains, {2, 1}), (Cell{1, 1}));
  EXPECT_EQ(SnapToChainEnd(chains, {3, 1}), (Cell{3, 1}));
  EXPECT_EQ(SnapToChainEnd(chains, {8, 8}), (Cell{8, 8}));
  // Only ends find a chain here, so the middle cell gives -1, while ChainHolding finds any cell of
  // a chain.
  EXPECT_EQ(ChainWithEndAt(chains, {3, 1}), 0);
  EXPECT_EQ(ChainWithEndAt(chains, {2, 1}), -1);
  EXPECT_EQ(ChainHolding(chains, {2, 1}), 0);
}

// On the square board swapping the two cells gives the same bridge and the diagonal pair gets
// none. On the hexagonal board (5,6)-(6,5) are neighbours and get a bridge, (6,5)-(5,7) are not,
// and swapping a pair moves x or y by one.
TEST(ChainBridges, PlacesOnBothBoards) {
  struct Case {
    bool hex;
    Cell a, b;
    Bridge expected;
  } cases[] = {
      {false, {2, 3}, {3, 3}, {true, 23, 248, 183}},
      {false, {3, 3}, {2, 3}, {true, 23, 248, 183}},
      {false, {4, 6}, {4, 5}, {true, 22, 316, 296}},
      {false, {4, 6}, {5, 5}, {false, 0, 0, 0}},
      {true, {6, 3}, {6, 4}, {true, 23, 275, 289}},
      {true, {5, 6}, {6, 6}, {true, 25, 376, 272}},
      {true, {6, 6}, {5, 6}, {true, 25, 378, 272}},
      {true, {5, 6}, {6, 5}, {true, 24, 354, 272}},
      {true, {6, 5}, {5, 6}, {true, 24, 354, 271}},
      {true, {6, 5}, {5, 7}, {false, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const BoardModel board = c.hex ? BoardModel::Hex() : BoardModel::Square();
    const Bridge b = BridgeBetween(board, c.a, c.b);
    // Only this expectation prints the cell pair; it locates the case when the others fail.
    EXPECT_EQ(b.present, c.expected.present) << c.a.i << "," << c.a.j << "-" << c.b.i << "," << c.b.j;
    EXPECT_EQ(b.picture, c.expected.picture);
    EXPECT_EQ(b.x, c.expected.x);
    EXPECT_EQ(b.y, c.expected.y);
  }
}
