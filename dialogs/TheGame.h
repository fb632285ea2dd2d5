// The game screen as the dialogs reach it: through the shared screen pointer, as the game window
// that holds the options, the score, the table and the game's operations.
#pragma once
#include "game/AGameWnd.h"

// Null until the main window made the game screen.
inline AGameWnd* TheGame() { return static_cast<AGameWnd*>(gameScreen); }
