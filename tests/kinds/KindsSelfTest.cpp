// Every kind played for a while with legal moves chosen at random, through the player's clicks,
// with the board checked after every move: cells, clips, marks and chains agree.
#include <random>
#include <set>

#include "kinds/KindFixture.h"

using namespace kindstest;

namespace {

// The parameter is the game kind, from 0 to 7, as set by the instantiation at the end of the file.
class SelfTest : public KindTest, public ::testing::WithParamInterface<int> {
 protected:
  bool OnBoard(int i, int j) const { return game->OnBoard(i, j); }

  void CheckBoard(int move) {
    AMyGame& g = *game;
    SCOPED_TRACE("kind " + std::to_string(g.gameKind) + " move " + std::to_string(move));
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) {
        // A cell outside the board's shape must hold no ball and no clip. This matters on the
        // hexagonal kinds, whose grid has corners that are off the board.
        if (!OnBoard(i, j)) {
          ASSERT_EQ(g.cells[i][j], 0);
          ASSERT_EQ(g.ballClips[i][j], nullptr);
          continue;
        }
        ASSERT_GE(g.cells[i][j], 0);
        ASSERT_LE(g.cells[i][j], 6);
        // Each ball needs both a ball clip and a shadow clip, and an empty cell must have neither.
        ASSERT_EQ(g.cells[i][j] != 0, g.ballClips[i][j] != nullptr) << i << "," << j;
        ASSERT_EQ(g.cells[i][j] != 0, g.shadowClips[i][j] != nullptr) << i << "," << j;
        // On kinds 2 to 5, every ball on the board must stay marked as movable after each move.
        if (g.gameKind >= 2 && g.gameKind <= 5 && g.cells[i][j]) {
          ASSERT_TRUE(g.movableMarks[i][j]) << i << "," << j;
        }
      }
    // Only kinds 6 and 7 keep chains, so the chain checks stop here for the other kinds.
    if (g.gameKind < 6) return;
    std::set<std::pair<int, int>> seen;
    for (const Chain* chain : g.chains) {
      ASSERT_FALSE(chain->cellsI.empty());
      ASSERT_EQ(chain->cellsI.size(), chain->cellsJ.size());
      for (size_t k = 0; k < chain->cellsI.size(); ++k) {
        const int i = chain->cellsI[k], j = chain->cellsJ[k];
        ASSERT_TRUE(OnBoard(i, j));
        ASSERT_EQ(g.cells[i][j], chain->colour);
        // A failed insert means a cell already seen in an earlier chain. Later, the size of the
        // set equal to the ball count shows that every ball lies in some chain.
        ASSERT_TRUE(seen.insert({i, j}).second) << "a ball in two chains";
        if (k == 0) continue;
        const int di = i - chain->cellsI[k - 1], dj = j - chain->cellsJ[k - 1];
        const bool square = std::abs(di) + std::abs(dj) == 1;
        // Each pair of consecutive cells must differ by one step along i or j. Kind 7 also allows
        // the slanting step: for example (6,6) to (5,7) gives di=-1 and dj=1.
        ASSERT_TRUE(square || (g.gameKind == 7 && di == -dj && std::abs(di) == 1)) << "chain cells are neighbours";
      }
    }
    ASSERT_EQ(static_cast<int>(seen.size()), Balls()) << "every ball is in a chain";
  }

  // The cells the selected ball may be sent to, as the player would see them.
  std::vector<std::pair<int, int>> Targets() const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j)
        if (OnBoard(i, j) && game->targetMarks[i][j] && game->cells[i][j] == 0) out.push_back({i, j});
    return out;
  }
};

TEST_P(SelfTest, LegalMovesKeepTheBoardWhole) {
  const int kind = GetParam();
  // One seed per kind, kind+1, so each kind starts from its own fixed board.
  for (uint32_t seed : {1u + static_cast<uint32_t>(kind)}) {
    AMyGame& g = Start(kind, seed);
    g.gameSpeed = 3;
    // Seeding from seed*31+kind makes the choice of balls and targets repeat from run to run. For
    // kind 2 that is 3*31+2=95.
    std::mt19937 choose(seed * 31 + kind);
    ASSERT_TRUE(Settle());
    CheckBoard(0);
    int lastScore = g.score;
    int made = 0;
    for (int move = 1; move <= 12 && !g.gameOver; ++move) {
      // Kinds 0 and 1 have the movable marks recomputed before each move, then the balls are read
      // from those marks.
      if (kind <= 1) {
        if (kind == 0)
          g.MarkMovableBallsSquare();
        else
          g.MarkMovableBallsHex();
      }
      std::vector<std::pair<int, int>> balls;
      for (int i = 0; i < kGridSize; ++i)
        for (int j = 0; j < kGridSize; ++j)
          if (OnBoard(i, j) && g.cells[i][j] && g.movableMarks[i][j]) balls.push_back({i, j});
      std::shuffle(balls.begin(), balls.end(), choose);
      bool moved = false;
      for (const auto& [bi, bj] : balls) {
        ClickCell(bi, bj);
        // If the click did not leave this ball selected, the ball is skipped and the next one in
        // the shuffled list is tried.
        if (g.selectedI != bi || g.selectedJ != bj) continue;
        const auto targets = Targets();
        if (targets.empty()) continue;
        const auto [ti, tj] = targets[choose() % targets.size()];
        ClickCell(ti, tj);
        // Whether a ball is moving right after the target click shows that the move really
        // started.
        moved = g.ballMoving != 0;
        if (moved) break;
      }
      ASSERT_TRUE(Settle()) << "kind " << kind << " move " << move;
      // When no ball could be moved, the game stops here. The check at the end still asks for at
      // least three moves made.
      if (!moved) break;
      ++made;
      CheckBoard(move);
      // Across every kind, a move must never lower the score.
      ASSERT_GE(g.score, lastScore);
      lastScore = g.score;
    }
    EXPECT_GE(made, 3) << "kind " << kind << " found legal moves";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SelfTest, ::testing::Range(0, 8));

}  // namespace
