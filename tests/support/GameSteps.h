// Frame stepping for tests that drive the game screen: one OnTick(10) is one frame interval.
#pragma once
#include "game/AMyGame.h"

namespace testsupport {

inline void Frames(AMyGame& game, int count) {
  for (int k = 0; k < count; ++k) game.OnTick(10);
}

// Frames until no ball travels, lands, pops or flies; false when the bound is hit first, so a
// broken move fails the test instead of hanging it.
inline bool Settle(AMyGame& game, int limit = 3000) {
  for (int k = 0; k < limit; ++k) {
    if (!game.ballMoving && game.liftedBalls.empty() && game.travellingBalls.empty() && game.landedBalls.empty() &&
        game.poppedBalls.empty() && game.flyingBalls.empty())
      return true;
    game.OnTick(10);
  }
  return false;
}

}  // namespace testsupport
