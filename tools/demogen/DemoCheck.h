// Replays a demo file through the game's own playback and compares the board at every step with
// the board its maker recorded: the check of the build step and of the tests.
#pragma once
#include <string>

#include "game/AMyGame.h"

namespace demogen {

struct ReplayResult {
  bool ok = false;
  std::string message;  // what went wrong, for the build log
  int stepsChecked = 0;
};

// The board of the game as one text: every cell of the board's grid, first index outer, each
// followed by a TAB (the form of a save file's "Game.Field").
std::string BoardText(const AMyGame& game);

// Plays "demo<kind>.dat" of the data directory on a laid-out game screen with the settings of
// level and the speed option, each frame taking tickMs, for the given number of loops. Fails when
// the demo does not start, stops, stalls, reaches an end of game, a move does not start, or a
// step's board differs from its recorded "Check".
ReplayResult ReplayDemo(AMyGame& game, int kind, int level, int speed, int tickMs, int loops);

}  // namespace demogen
