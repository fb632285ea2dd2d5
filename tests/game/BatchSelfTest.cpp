// The batch self-test: every kind at every level with a few seeds, played with legal moves through
// the player's own clicks, the board checked against its clips and chains after every move.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;

bool Neighbours(bool hex, int i1, int j1, int i2, int j2) {
  const int di = i2 - i1, dj = j2 - j1;
  if (!hex) return std::abs(di) + std::abs(dj) == 1;
  return (di == 0 && std::abs(dj) == 1) || (dj == 0 && std::abs(di) == 1) || (di == 1 && dj == -1) ||
         (di == -1 && dj == 1);
}

class BatchSelfTest : public GameScreenTest, public ::testing::WithParamInterface<int> {
 protected:
  std::vector<std::pair<int, int>> Cells(bool wantBall, const unsigned char (&marks)[kGridSize][kGridSize]) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j)
        if (game->OnBoard(i, j) && marks[i][j] && (game->cells[i][j] != 0) == wantBall) out.emplace_back(i, j);
    return out;
  }

  // One legal move through the clicks: a selectable ball, then one of its targets. False when the
  // board offers none.
  bool PlayOneMove(std::mt19937& rng) {
    // The player sees at least a frame between moves; Jumping marks its selectable balls there.
    Frames(2);
    auto balls = Cells(true, game->movableMarks);
    std::shuffle(balls.begin(), balls.end(), rng);
    for (auto [bi, bj] : balls) {
      ClickCell(bi, bj);
      if (game->selectedI != bi || game->selectedJ != bj) continue;
      auto targets = Cells(false, game->targetMarks);
      std::shuffle(targets.begin(), targets.end(), rng);
      for (size_t t = 0; t < targets.size() && t < 4; ++t) {
        ClickCell(targets[t].first, targets[t].second);
        if (game->ballMoving) return true;
        if (game->selectedI != bi) break;
      }
    }
    return false;
  }

  // Frames until the move has landed and its removals have left the board (flights may go on:
  // the next click does not wait for them).
  bool Landed(int limit = 3000) {
    for (int k = 0; k < limit; ++k) {
      if (!game->ballMoving && game->liftedBalls.empty() && game->travellingBalls.empty() &&
          game->landedBalls.empty() && game->poppedBalls.empty())
        return true;
      game->OnTick(10);
    }
    return false;
  }

  void CheckBoard(const char* when) {
    SCOPED_TRACE(when);
    AMyGame& g = *game;
    const bool hex = (g.gameKind & 1) != 0;
    int balls = 0;
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) {
        const int c = g.cells[i][j];
        ASSERT_GE(c, 0);
        ASSERT_LE(c, 6);
        if (!g.OnBoard(i, j)) {
          ASSERT_EQ(c, 0) << "off the board " << i << "," << j;
          ASSERT_EQ(g.ballClips[i][j], nullptr);
          continue;
        }
        ASSERT_EQ(c != 0, g.ballClips[i][j] != nullptr) << "cell and clip disagree at " << i << "," << j;
        ASSERT_EQ(c != 0, g.shadowClips[i][j] != nullptr) << i << "," << j;
        if (!c) continue;
        ++balls;
        ASSERT_EQ(int(g.ballClips[i][j]->x), g.CellX(i, j));
        ASSERT_EQ(int(g.ballClips[i][j]->y), g.CellY(i, j));
        ASSERT_NE(std::find(g.clips.begin(), g.clips.end(), g.ballClips[i][j]), g.clips.end());
      }
    if (g.gameKind == 7) {
      for (int k = 0; k < 6; ++k) ASSERT_EQ(g.cells[g.portalI[k]][g.portalJ[k]], 0) << "portal " << k;
    }
    if (g.gameKind >= 6) {
      std::set<std::pair<int, int>> chained;
      for (const Chain* chain : g.chains) {
        ASSERT_EQ(chain->cellsI.size(), chain->cellsJ.size());
        ASSERT_FALSE(chain->cellsI.empty());
        for (size_t k = 0; k < chain->cellsI.size(); ++k) {
          const int i = chain->cellsI[k], j = chain->cellsJ[k];
          ASSERT_EQ(g.cells[i][j], chain->colour);
          ASSERT_TRUE(chained.emplace(i, j).second) << "a cell in two chains";
          if (k > 0) {
            ASSERT_TRUE(Neighbours(hex, chain->cellsI[k - 1], chain->cellsJ[k - 1], i, j));
          }
        }
      }
      ASSERT_EQ(int(chained.size()), balls) << "every ball belongs to one chain";
    }
  }
};

TEST_P(BatchSelfTest, LegalMovesKeepTheBoardSound) {
  const int kind = GetParam();
  for (int level = 0; level < 3; ++level)
    for (uint32_t seed : {3u, 17u, 2024u}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " level " << level << " seed " << seed);
      TearDown();
      SetUp();
      game = std::make_unique<AMyGame>(&host->window, 0, 0, 800, 600);
      gameScreen = game.get();
      game->FirstStart();
      // Current but never shown: no back buffer, so the frames run without drawing.
      currentScreen = game.get();
      vortaline::SRand(seed);
      std::mt19937 rng(seed);
      AMyGame& g = *game;
      g.level = level;
      g.gameKind = kind;
      g.gameSpeed = 3;
      g.score = 0;
      g.NewGame();
      ASSERT_TRUE(Landed());
      CheckBoard("at the start");
      int lastScore = g.score;
      int played = 0;
      for (int move = 0; move < 40 && !g.gameOver; ++move) {
        if (!PlayOneMove(rng)) break;
        ++played;
        ASSERT_TRUE(Landed()) << "move " << move << " ends";
        ASSERT_NO_FATAL_FAILURE(CheckBoard("after a move"));
        EXPECT_GE(g.score, lastScore) << "scores never fall";
        lastScore = g.score;
        EXPECT_LE(g.clips.size(), 600u) << "no clips pile up";
      }
      EXPECT_GT(played, 0) << "a fresh board offers a move";
      // Whatever stands, a running countdown ends the game within its frames.
      if (g.endCountdown > 0) {
        Frames(20);
        EXPECT_TRUE(g.gameOver);
      }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BatchSelfTest, ::testing::Range(0, 8));

}  // namespace
