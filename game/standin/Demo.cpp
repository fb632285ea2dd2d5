// Stand-ins for demo playback, built only while game/AMyGameDemo.cpp is absent.
#include "game/AMyGame.h"

void AMyGame::StartDemo() {}
void AMyGame::StopDemo() {}
void AMyGame::LoadDemoStart() {}
void AMyGame::PlayDemoAddStep(int) {}
void AMyGame::PlayDemoMoveStep(int) {}
bool AMyGame::RunDemoSchedule(int) { return false; }
