// The game screen for the kinds' tests: boards set up by hand, moves made through the player's
// clicks, and the checks every settled board must pass.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameScreenFixture.h"

namespace kindstest {

struct Ball {
  int i, j, colour;
};

class KindTest : public gametest::GameScreenTest {
 protected:
  bool Hex() const { return (game->gameKind & 1) != 0; }

  // An empty board of the current kind holding only these balls, each a ball the player may pick.
  void SetBalls(const std::vector<Ball>& balls) {
    DropChains();
    ClearBoard();
    for (auto& row : game->movableMarks)
      for (auto& m : row) m = 0;
    for (const Ball& b : balls) game->cells[b.i][b.j] = b.colour;
    Rebuild();
    for (const Ball& b : balls) game->movableMarks[b.i][b.j] = 1;
    game->selectedI = -1;
  }

  // Chains as given (cells from the first end), on an otherwise empty board.
  void SetChains(const std::vector<std::pair<int, std::vector<std::pair<int, int>>>>& chains) {
    std::vector<Ball> balls;
    for (const auto& [colour, cells] : chains)
      for (const auto& [i, j] : cells) balls.push_back({i, j, colour});
    SetBalls(balls);
    for (const auto& [colour, cells] : chains) {
      auto* chain = new Chain;
      for (const auto& [i, j] : cells) {
        chain->cellsI.push_back(i);
        chain->cellsJ.push_back(j);
      }
      chain->colour = colour;
      game->chains.push_back(chain);
    }
    if (Hex()) {
      game->UpdatePortalLights();
      game->BuildChainClipsHex();
      game->MarkChainEndsHex();
    } else {
      game->BuildChainClipsSquare();
      game->MarkChainEndsSquare();
    }
  }

  void DropChains() {
    game->ClearChainClipsSquare(true);
    for (Chain* chain : game->chains) delete chain;
    game->chains.clear();
    game->selectedChain = nullptr;
  }

  void Rebuild() {
    if (Hex())
      game->BuildHexBoardClips();
    else
      game->BuildSquareBoardClips();
  }

  // A move as the player makes it: click the ball, click the target, wait until all is still.
  void Move(int fi, int fj, int ti, int tj) {
    ClickCell(fi, fj);
    ClickCell(ti, tj);
    ASSERT_TRUE(Settle()) << "the move settles";
  }

  int Balls() const {
    int n = 0;
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) n += game->cells[i][j] != 0;
    return n;
  }

  std::string ChainText(const Chain& chain) const {
    std::string s;
    for (size_t k = 0; k < chain.cellsI.size(); ++k)
      s += "(" + std::to_string(chain.cellsI[k]) + "," + std::to_string(chain.cellsJ[k]) + ")";
    return s;
  }
};

}  // namespace kindstest
