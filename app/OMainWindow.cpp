#include "app/OMainWindow.h"

#include "engine/core/DataFiles.h"
#include "engine/screen/OEngine.h"
#include "engine/sound/OSound.h"
#include "game/AMyGame.h"

OMainWindow mainWindow;

OMainWindow::~OMainWindow() = default;

bool OMainWindow::OnCreate() {
  currentScreen = nullptr;
  // The screens of the start-up table join here as they are built; until the intro exists
  // the window opens at its game size, centred, with the game current.
  auto* game = new AMyGame(this, 0, 0, 800, 600);
  gameScreen = game;

  int screenWidth = 0, screenHeight = 0;
  GetScreenSize(screenWidth, screenHeight);
  SetPosition((screenWidth - 800) / 2, (screenHeight - 600) / 2, 800, 600);

  game->backgroundColour = 0xFE9F6D;
  closeDirectly = 1;
  game->renderMode = RenderModeFull;

  game->FirstStart();

  currentScreen = nullptr;
  game->Show(&currentScreen);
  LoadInterfaceSounds(this);
  return true;
}

void OMainWindow::OnDestroy() {
  auto* game = static_cast<AMyGame*>(gameScreen);
  if (game) {
    if (game->demoRunning) game->StopDemo();
    game->SaveOptions();
  }
  currentScreen = nullptr;
  delete game;
  gameScreen = nullptr;
}

void OMainWindow::OnTick(int elapsedMs) {
  if (currentScreen) currentScreen->OnTick(elapsedMs);
}

void OMainWindow::OnPaint() {
  if (!currentScreen) return;
  currentScreen->RepaintParents();
  currentScreen->RedrawAll();
}

void OMainWindow::OnMouseMove(int x, int y) {
  if (currentScreen) currentScreen->OnMouseMove(x, y);
}

void OMainWindow::OnLButtonDown(int x, int y) {
  if (currentScreen) currentScreen->OnMouseDown(x, y);
}

void OMainWindow::OnLButtonUp(int x, int y) {
  if (currentScreen) currentScreen->OnMouseUp(x, y);
}

void OMainWindow::OnKeyDown(int virtualKey, int modifiers) {
  if (virtualKey == VK_F3) SetRestored(false);
  if (currentScreen) currentScreen->OnKeyDown(virtualKey, modifiers);
}

void OMainWindow::OnChar(int ch, int modifiers) {
  if (currentScreen) currentScreen->OnChar(ch, modifiers);
}

int VortalineMain(platform::Platform& backend) {
  // A caller that chose no data directory gets the one the entry point would choose.
  if (vortaline::DataDirectory() == ".") vortaline::InitDataDirectory(nullptr);
  platform::SetCurrent(&backend);
  mainWindow.backgroundColour = 0;
  mainWindow.noCaption = 1;
  mainWindow.fixedSize = 1;
  if (!mainWindow.Create("Vortaline", "OMainWindow", 800, 600, 0)) return 1;
  mainWindow.SetFrameInterval(10);
  mainWindow.Show();
  return mainWindow.Run();
}
