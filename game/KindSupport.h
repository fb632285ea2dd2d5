// What the members of the game kinds share: the game's board handed to the plain rules, marks
// written back, balls and bridges put on the screen, sounds and the end countdown.
#pragma once
#include <vector>

#include "game/AMyGame.h"
#include "game/rules/BoardModel.h"
#include "game/rules/ChainRules.h"

namespace kinds {

namespace rules = vortaline::rules;

// The current board of the game as plain data (ChainsHex with its portals).
rules::BoardModel BoardOf(const AMyGame& game, bool hex);
// Cells with a ball clip standing on them.
rules::Marks ClipMarks(const AMyGame& game);
void CopyMarks(const rules::Marks& from, unsigned char (&to)[kGridSize][kGridSize]);
rules::Marks MarksOf(const unsigned char (&from)[kGridSize][kGridSize]);

// The game's chains as cell lists, in list order.
std::vector<rules::ChainCells> ChainsOf(const AMyGame& game);

// A copy of picture entry at (x, y, z) showing frame 0 of sequence, added to the screen; null when
// the picture is missing (the screen refuses empty clips, and nobody would own it).
OClip* AddPicture(AMyGame& game, int entry, double x, double y, double z, int sequence);
// A new ball of colour in cell (i, j): the shadow first, then the ball, then the clips sorted.
void PutBall(AMyGame& game, const rules::BoardModel& board, int i, int j, int colour);
// Removes and deletes the ball and shadow clips of a cell.
void TakeBallClips(AMyGame& game, int i, int j);

// Sound of the rules: never while a demo runs, never interrupting.
void RuleSound(const AMyGame& game, int id);
// The end countdown starts unless it already runs.
void StartCountdown(AMyGame& game);

// The selection, when it is a ball on the board; none otherwise.
bool HasSelectedBall(const AMyGame& game, const rules::BoardModel& board);

// Lines, Mario and Chains: a selection whose ball has gone is dropped, otherwise its reach is
// computed again.
void KeepSelection(AMyGame& game, const rules::BoardModel& board, bool hex);

// The addition of Lines, Mario and Chains; for Chains each new ball is a chain of its own.
void AddBalls(AMyGame& game, bool hex, bool asChains);

}  // namespace kinds
