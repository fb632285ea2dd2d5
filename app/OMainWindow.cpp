#include "app/OMainWindow.h"

#include "engine/core/DataFiles.h"
#include "engine/screen/OEngine.h"
#include "engine/sound/OSound.h"
#include "dialogs/AClearTop10Wnd.h"
#include "dialogs/AExitWnd.h"
#include "dialogs/AGameOverWnd.h"
#include "dialogs/AIntroWnd.h"
#include "dialogs/AOptionsWnd.h"
#include "dialogs/ARestartWnd.h"
#include "dialogs/ATop10Wnd.h"
#include "dialogs/help/AHelpScreen.h"
#include "game/AMyGame.h"

OMainWindow mainWindow;

OMainWindow::~OMainWindow() = default;

namespace {

// Makes a framed screen at its place in the window, initialised, on its background colour.
template <typename Screen>
OEngine* MakeScreen(OWindow* window, int x, int y, int width, int height, int background) {
  auto* screen = new Screen(window, x, y, width, height);
  screen->Init();
  screen->backgroundColour = background;
  return screen;
}

constexpr int kDialogBackground = 0x607DFF;
constexpr int kSaveFailedExitCode = 2;

}  // namespace

bool OMainWindow::OnCreate() {
  currentScreen = nullptr;
  auto* game = new AMyGame(this, 0, 0, 800, 600);
  gameScreen = game;

  auto* intro = new AIntroWnd(this, 0, 0, 400, 400);
  introScreen = intro;
  intro->Init();
  intro->backgroundColour = 0xC8C8C8;

  // The window shrinks to the intro, centred; the intro becomes current.
  int screenWidth = 0, screenHeight = 0;
  GetScreenSize(screenWidth, screenHeight);
  SetPosition((screenWidth - 400) / 2, (screenHeight - 400) / 2, 400, 400);
  currentScreen = nullptr;
  intro->renderMode = RenderModeFull;
  intro->Show(&currentScreen);

  game->backgroundColour = 0xFE9F6D;
  closeDirectly = 1;
  game->renderMode = RenderModeFull;

  auto* help = new AHelpScreen(this, 70, 52, 678, 498);
  helpScreen = help;
  help->Init();
  help->backgroundColour = kDialogBackground;

  game->FirstStart();

  // The game-over dialog reads the game's score and digits, so it comes after the first start.
  gameOverScreen = MakeScreen<AGameOverWnd>(this, 181, 165, 438, 268, kDialogBackground);
  optionsScreen = MakeScreen<AOptionsWnd>(this, 211, 36, 378, 528, kDialogBackground);
  top10Screen = MakeScreen<ATop10Wnd>(this, 172, 16, 458, 567, kDialogBackground);
  exitScreen = MakeScreen<AExitWnd>(this, 210, 183, 378, 237, kDialogBackground);
  restartScreen = MakeScreen<ARestartWnd>(this, 211, 181, 378, 237, kDialogBackground);
  clearTop10Screen = MakeScreen<AClearTop10Wnd>(this, 171, 171, 458, 257, kDialogBackground);

  LoadInterfaceSounds(this);
  return true;
}

void OMainWindow::SaveGame() {
  auto* game = static_cast<AMyGame*>(gameScreen);
  if (!game) return;
  if (game->demoRunning) game->StopDemo();
  game->SaveOptions();
  lastSaveFailed = game->lastSaveFailed;
}

void OMainWindow::OnDestroy() {
  SaveGame();
  currentScreen = nullptr;
  // The game goes before the dialogs; no dialog's destructor looks at it.
  OEngine** order[] = {&introScreen, &gameScreen,   &gameOverScreen,   &helpScreen, &exitScreen,
                       &restartScreen, &clearTop10Screen, &top10Screen, &optionsScreen};
  for (OEngine** screen : order) {
    delete *screen;
    *screen = nullptr;
  }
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
  mainWindow.lastSaveFailed = false;
  const int code = mainWindow.Run();
  return code == 0 && mainWindow.lastSaveFailed ? kSaveFailedExitCode : code;
}
