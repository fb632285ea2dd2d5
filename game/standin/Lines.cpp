// Stand-ins for the Lines members of the game screen, built only while game/AMyGameLines.cpp is absent.
#include "game/AMyGame.h"

void AMyGame::LinesSquareClick(int, int) {}
void AMyGame::LinesHexClick(int, int) {}
void AMyGame::CheckLinesSquare() {}
void AMyGame::CheckLinesHex() {}
void AMyGame::CheckShapesSquare() {}
void AMyGame::CheckShapesHex() {}
void AMyGame::AddBallsLinesSquare() {}
void AMyGame::AddBallsLinesHex() {}
void AMyGame::ClearBoardSquare() {}
void AMyGame::ClearBoardHex() {}
