// Chains played through the game screen's clicks: the slide, merges, long chains on the square
// board, portals on the hexagonal board, and selections that are no chain end.
#include "kinds/KindFixture.h"

using namespace kindstest;

namespace {

// No additions during the test's moves.
void QuietAllowance(AMyGame& g) {
  // Setting the limit, the cycle and the current count all to twenty leaves more tries than any of
  // these tests makes moves, so the ball counts that the checks compare stay what SetChains put
  // down.
  g.triesMax = g.triesCycle = g.curTries = 20;
}

}  // namespace

TEST_F(KindTest, AChainSlidesWithItsEndOnTheTarget) {
  AMyGame& g = Start(6);
  g.straight = 1;
  QuietAllowance(g);
  // The chain's first end is (3,0), and only an end may be picked.
  SetChains({{2, {{3, 0}, {2, 0}, {1, 0}}}});
  Move(3, 0, 7, 0);
  ASSERT_EQ(g.chains.size(), 1u);
  // The end travels from (3,0) to (7,0) and the two balls behind it follow its path. The chain
  // ends on the last three cells of that path, and (1,0), (2,0) and (3,0) are left empty.
  EXPECT_EQ(ChainText(*g.chains[0]), "(7,0)(6,0)(5,0)");
  EXPECT_EQ(Balls(), 3);
  EXPECT_EQ(g.cells[5][0], 2);
  EXPECT_EQ(g.cells[1][0], 0);
  EXPECT_EQ(g.selectedI, 7);  // the moved end stays selected
}

TEST_F(KindTest, AChainThatArrivesAtAnotherOfItsColourMergesWithIt) {
  AMyGame& g = Start(6);
  g.straight = 1;
  QuietAllowance(g);
  SetChains({{1, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}}, {1, {{5, 0}, {6, 0}, {7, 0}}}});
  // The end at (5,0) goes to (4,3), next to the end (3,3) of the four-ball chain of the same
  // colour, so the two chains become one chain of seven.
  Move(5, 0, 4, 3);
  ASSERT_EQ(g.chains.size(), 1u);
  EXPECT_EQ(g.chains[0]->cellsI.size(), 7u) << ChainText(*g.chains[0]);
  EXPECT_EQ(g.score, 0);  // seven, but not in one row
  // The merged chain keeps the four old cells first and then the arrived end at (4,3), so its
  // first five cells all have j=3.
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(g.chains[0]->cellsJ[k], 3);
}

TEST_F(KindTest, AStraightChainOfFiveGoes) {
  AMyGame& g = Start(6);
  g.straight = 1;
  QuietAllowance(g);
  // The one-ball chain at (4,8) lands on (4,3), the cell after the four in column j=3. That makes
  // a straight chain of five, which is removed for five points and takes the selection with it.
  SetChains({{1, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}}, {1, {{4, 8}}}});
  Move(4, 8, 4, 3);
  EXPECT_TRUE(g.chains.empty());
  EXPECT_EQ(g.score, 5);
  EXPECT_EQ(Balls(), 0);
  EXPECT_EQ(g.selectedChain, nullptr);
}

TEST_F(KindTest, OnlyAChainEndMoves) {
  AMyGame& g = Start(6);
  SetChains({{2, {{1, 0}, {2, 0}, {3, 0}}}});
  // Demo data can leave the selection on an inner cell with targets marked.
  g.selectedI = 2;
  g.selectedJ = 0;
  g.ChainsSquareClick(CellPointX(5, 5), CellPointY(5, 5));
  EXPECT_FALSE(g.ballMoving);
  EXPECT_EQ(g.movesMade, 0);
  EXPECT_EQ(Balls(), 3);
  // A click on the inner cell itself selects nothing.
  g.selectedI = -1;
  ClickCell(2, 0);
  EXPECT_EQ(g.selectedI, -1);
}

TEST_F(KindTest, AChainOfFiveEntersItsLitPortal) {
  AMyGame& g = Start(7);
  // This five-ball chain in colour 1 lights portal 0, and its end (1,9) is next to the portal at
  // (0,9).
  SetChains({{1, {{1, 9}, {1, 10}, {1, 11}, {1, 12}, {2, 12}}}});
  EXPECT_TRUE(g.portalLit[0]);
  Move(1, 9, 0, 9);
  EXPECT_TRUE(g.chains.empty());
  EXPECT_EQ(Balls(), 0);
  EXPECT_EQ(g.score, 5);
  EXPECT_FALSE(g.portalLit[0]);
}

TEST_F(KindTest, APortalRefusesShortChainsAndOtherColours) {
  AMyGame& g = Start(7);
  // Portal 0 (colour 1) is lit by a chain of five elsewhere.
  SetChains({{1, {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}}},
             {1, {{1, 12}, {1, 11}, {1, 10}, {1, 9}}},
             {2, {{0, 8}, {0, 7}, {0, 6}, {1, 6}, {1, 5}}}});
  ASSERT_TRUE(g.portalLit[0]);
  const int balls = Balls();
  // The first pass uses the four-ball chain in colour 1, with its end at (1,9). The second uses
  // the five-ball chain in colour 2, with its end at (0,8). In both, the click on the portal
  // counts as a move but moves no ball. Frames(3) lets anything still pending run, and the ball
  // count and the empty portal cell are then checked.
  for (auto [i, j] : {std::pair{1, 9}, std::pair{0, 8}}) {
    ClickCell(i, j);
    ASSERT_EQ(g.selectedI, i);
    ASSERT_TRUE(g.targetMarks[0][9]) << "a lit portal next to the end is a target";
    const int moves = g.movesMade;
    ClickCell(0, 9);
    EXPECT_FALSE(g.ballMoving);
    EXPECT_EQ(g.movesMade, moves + 1);
    Frames(3);
    EXPECT_EQ(Balls(), balls);
    EXPECT_EQ(g.cells[0][9], 0);
  }
}

TEST_F(KindTest, NewBallsAreOneBallChainsAndNeverOnAPortal) {
  AMyGame& g = Start(7, 12);
  for (int round = 0; round < 20; ++round) {
    g.toAdd = 5;
    g.training = 0;
    // Twenty rounds of five additions each, on seed 12, give many chances for a ball to land on a
    // portal or outside a chain.
    g.AddBallsChainsHex();
  }
  size_t cells = 0;
  for (const Chain* chain : g.chains) cells += chain->cellsI.size();
  EXPECT_EQ(cells, static_cast<size_t>(Balls()));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(g.cells[g.portalI[k]][g.portalJ[k]], 0) << k;
}

TEST_F(KindTest, TwoChainsOfFiveInOnePassScoreThirty) {
  AMyGame& g = Start(6);
  g.straight = 1;
  SetChains({{1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
             {2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}}},
             {3, {{9, 0}, {9, 1}, {9, 2}, {9, 3}, {9, 4}}}});
  // The colour-3 chain is the selected one and is itself removed, so the selection must be cleared
  // along with it.
  g.selectedChain = g.chains[2];
  g.RemoveLongChainsSquare();
  EXPECT_EQ(g.score, 30);
  ASSERT_EQ(g.chains.size(), 1u);
  // The colour-2 chain has six cells but bends at (4,3), so it is the only one left.
  EXPECT_EQ(g.chains[0]->colour, 2);
  EXPECT_EQ(g.selectedChain, nullptr);
  // (9,4) is the last cell of the removed colour-3 chain, and its removal timer starts at the full
  // value.
  EXPECT_EQ(g.removalTimers[9][4], removalTimerStart);
  EXPECT_FALSE(g.noRemoval);
  Frames(2);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Balls(), 6);
}

TEST_F(KindTest, AMergedAwayChainIsNoLongerTheSelectedOne) {
  AMyGame& g = Start(7);
  SetChains({{4, {{6, 6}}}, {4, {{5, 7}}}});
  g.selectedChain = g.chains[0];
  // (6,6) and (5,7) differ by (-1,+1), a neighbour step on the hexagonal board. The two one-ball
  // chains merge on the first call, and the second call finds nothing left to merge.
  EXPECT_TRUE(g.MergeChainsHex());
  ASSERT_EQ(g.chains.size(), 1u);
  EXPECT_EQ(ChainText(*g.chains[0]), "(6,6)(5,7)");
  EXPECT_EQ(g.selectedChain, nullptr);
  EXPECT_FALSE(g.MergeChainsHex());
}
