// The removal figures of Lines and Mario and the score of a removal, shared with Chains.
#pragma once
#include "game/rules/BoardModel.h"

namespace vortaline::rules {

// Marks every straight window of five balls of one colour (a run of n >= 5 is marked whole):
// square board along (1,0), (0,1), (1,1), (1,-1); hexagonal board along (0,1), (1,0), (1,-1).
// Returns the number of marked cells.
int MarkLines(const BoardModel& board, Marks& marks);

// Adds Mario's figures to the marks: square plus cross, diagonal cross and 2 x 2 block;
// hexagonal rhombi in three orientations, three-armed stars in two, and rings of six with an
// enclosed ball of another colour. Figure cells off the board count as empty.
void MarkShapes(const BoardModel& board, Marks& marks);

// 5 for up to five balls, 5 more for each ball beyond; nothing when no ball was newly taken.
int RemovalScore(int newlyMarked);

// The Lines and Mario check of a kind: the runs, plus the figures for Mario. Marks are cleared first.
int MarkRemovals(const BoardModel& board, bool mario, Marks& marks);

// Balls of the next addition with the training rule: the emptier the board, the more balls
// (trainingMin + (trainingMax - trainingMin + 1) * empty / cells, at most trainingMax).
int TrainingAddNumber(int trainingMin, int trainingMax, int emptyCells, int boardCells);

// addNumber indexes ten next colours and ten preview clips.
int ClampAddNumber(int addNumber);

}  // namespace vortaline::rules
