// Stand-ins for the Jumping members of the game screen, built only while game/AMyGameJumping.cpp is absent.
#include "game/AMyGame.h"

void AMyGame::JumpingSquareClick(int, int) {}
void AMyGame::JumpingHexClick(int, int) {}
void AMyGame::FillBoardJumpingSquare() {}
void AMyGame::FillBoardJumpingHex() {}
void AMyGame::MarkMovableBallsSquare() {}
void AMyGame::MarkMovableBallsHex() {}
void AMyGame::MarkJumpTargetsSquare(int, int) {}
void AMyGame::MarkJumpTargetsHex(int, int) {}
void AMyGame::CountColoursSquare() {}
void AMyGame::CountColoursHex() {}
void AMyGame::RemoveIslandsSquare() {}
void AMyGame::RemoveIslandsHex() {}
void AMyGame::AddBallsJumpingSquare() {}
void AMyGame::AddBallsJumpingHex() {}
