// Stand-ins for the Chains members of the game screen, built only while game/AMyGameChains.cpp is absent.
#include "game/AMyGame.h"

void AMyGame::ChainsSquareClick(int, int) {}
void AMyGame::ChainsHexClick(int, int) {}
void AMyGame::MarkChainEndsSquare() {}
void AMyGame::MarkChainEndsHex() {}
void AMyGame::SnapSelectionToChainEnd() {}
bool AMyGame::MergeChainsSquare() { return false; }
bool AMyGame::MergeChainsHex() { return false; }
void AMyGame::RemoveLongChainsSquare() {}
void AMyGame::UpdatePortalLights() {}
void AMyGame::ClearChainClipsSquare(bool) {}
void AMyGame::ClearChainClipsHex(bool) {}
void AMyGame::BuildChainClipsSquare() {}
void AMyGame::BuildChainClipsHex() {}
void AMyGame::AddBallsChainsSquare() {}
void AMyGame::AddBallsChainsHex() {}
