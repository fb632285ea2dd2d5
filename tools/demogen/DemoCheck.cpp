// Demo replay check: the real frame step drives the real schedule; only the observation is ours.
#include "tools/demogen/DemoCheck.h"

namespace demogen {

namespace {

// No step of ours needs more frames than this, whatever the speed.
constexpr int kFramesPerStepLimit = 4000;

// The prefix of every failure message, e.g. "demo3 at level 1, speed 2, 30 ms frames: ".
std::string Describe(int kind, int level, int speed, int tickMs) {
  return "demo" + std::to_string(kind) + " at level " + std::to_string(level) + ", speed " + std::to_string(speed) +
         ", " + std::to_string(tickMs) + " ms frames: ";
}

}  // namespace

// Row-major over boardSize x boardSize: on a board of size 2 with cells 0, 1, 2, 0 it gives
// "0\t1\t2\t0\t".
std::string BoardText(const AMyGame& game) {
  std::string text;
  for (int i = 0; i < game.boardSize; ++i)
    for (int j = 0; j < game.boardSize; ++j) text += std::to_string(game.cells[i][j]) + '\t';
  return text;
}

ReplayResult ReplayDemo(AMyGame& game, int kind, int level, int speed, int tickMs, int loops) {
  ReplayResult result;
  const std::string where = Describe(kind, level, speed, tickMs);
  // An earlier demo is stopped first, so the kind, level and speed set next reach a fresh NewGame
  // before playback starts.
  if (game.demoRunning) game.StopDemo();
  game.gameKind = kind;
  game.level = level;
  game.gameSpeed = speed;
  game.NewGame();
  game.StartDemo();
  if (!game.demoRunning) {
    result.message = where + "the demo does not start";
    return result;
  }
  const int steps = game.demoSteps;
  if (steps <= 0) {
    result.message = where + "the demo has no steps";
    return result;
  }

  int loopsDone = 0;
  int framesInStep = 0;
  int previousStep = game.demoStep;
  // A loop counts as done when demoStep falls below its previous value, i.e. playback has wrapped
  // to its start.
  while (loopsDone < loops) {
    game.OnTick(tickMs);
    const int step = game.demoStep;
    if (!game.demoRunning) {
      result.message = where + "the demo stopped at step " + std::to_string(previousStep);
      return result;
    }
    if (game.endCountdown > 0 || game.gameOver) {
      result.message = where + "step " + std::to_string(previousStep) + " reached an end of game";
      return result;
    }
    // The step advanced but no ball is moving, so the step's move was refused.
    if (step == previousStep + 1 && !game.ballMoving) {
      result.message = where + "the move of step " + std::to_string(previousStep) + " did not start";
      return result;
    }
    if (step < previousStep) ++loopsDone;
    // demoTick 1 is the first frame after the step's balls are placed; that board is compared with
    // the step's recorded Check.
    if (game.demoTick == 1 && step < steps) {
      // The step's balls have just been put down on the board the previous move left.
      const std::string expected = game.demoData.GetString(("Step_" + std::to_string(step) + ".Check").c_str(), "");
      if (BoardText(game) != expected) {
        result.message = where + "the board of step " + std::to_string(step) + " differs from the recorded one:";
        const std::string got = BoardText(game);
        // Walks both texts field by field and appends every differing cell as "(row,column) got
        // for expected"; cell 15 on a 13-board gives (1,2).
        for (size_t a = 0, b = 0, cell = 0; a < got.size() && b < expected.size(); ++cell) {
          const size_t ea = got.find('\t', a), eb = expected.find('\t', b);
          if (got.substr(a, ea - a) != expected.substr(b, eb - b))
            result.message += " (" + std::to_string(cell / game.boardSize) + "," + std::to_string(cell % game.boardSize) +
                              ") " + got.substr(a, ea - a) + " for " + expected.substr(b, eb - b);
          if (ea == std::string::npos || eb == std::string::npos) break;
          a = ea + 1;
          b = eb + 1;
        }
        return result;
      }
      ++result.stepsChecked;
    }
    // The counter restarts whenever the step changes; more than kFramesPerStepLimit frames in a
    // row on one step fail.
    framesInStep = step == previousStep ? framesInStep + 1 : 0;
    if (framesInStep > kFramesPerStepLimit) {
      result.message = where + "step " + std::to_string(step) + " stalls";
      return result;
    }
    previousStep = step;
  }
  // The demo is stopped only on success; a failed run leaves it running until the next ReplayDemo
  // stops it at its start.
  game.StopDemo();
  result.ok = true;
  return result;
}

}  // namespace demogen
