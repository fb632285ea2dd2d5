#include "app/OMainWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/DataFiles.h"
#include "engine/core/SaveFolderLock.h"
#include "engine/platform/CloseSignals.h"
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

// The main window's title, and the caption of every error box, so the desktop names the game.
constexpr char kWindowTitle[] = "Vortaline";
constexpr int kDialogBackground = 0x607DFF;
constexpr int kSaveFailedExitCode = 2;
constexpr int kAlreadyRunningExitCode = 3;

// One game at a time keeps its save in a folder: a second copy would write its own table over
// the first one's when it closes. False (after saying so) when another copy holds the folder.
bool HoldSaveFolder(vortaline::SaveFolderLock& lock) {
  const std::string folder = vortaline::SaveDirectory();
  // No save folder: nothing is saved to guard, and no lock file goes into the working folder.
  if (folder.empty()) return true;
  int error = 0;
  switch (lock.Take(folder, &error)) {
    case vortaline::SaveFolderLock::Taken:
      return true;
    case vortaline::SaveFolderLock::Held: {
      // The folder in full: "." tells the player nothing.
      char* full = realpath(folder.c_str(), nullptr);
      ReportError("Vortaline is already running with its save in %s; this copy ends without saving.",
                  full ? full : folder.c_str());
      std::free(full);
      return false;
    }
    case vortaline::SaveFolderLock::Unavailable:
      break;
  }
  // A folder that takes no lock (read-only, or a file system without locks) still lets the game
  // be played; its save fails or stands on its own.
  std::fprintf(stderr, "Vortaline: the save folder %s could not be locked (%s); a second copy would not be noticed\n",
               folder.c_str(), std::strerror(error));
  return true;
}

}  // namespace

bool OMainWindow::OnCreate() {
  currentScreen = nullptr;
  gameStarted = false;
  closingSaveRan = false;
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
  gameStarted = true;
  // From here a close signal is the close request, and the end saves.
  platform::SetSaveRead(true);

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

OMainWindow::SaveResult OMainWindow::SaveGame() {
  auto* game = static_cast<AMyGame*>(gameScreen);
  // Until the first start has read the save, the game holds nothing of the player's: a save
  // then would write a blank one over theirs.
  if (!game || !gameStarted) return SaveNotRead;
  if (game->demoRunning) game->StopDemo();
  // A session that ends at the name entry keeps the record.
  if (auto* gameOver = static_cast<AGameOverWnd*>(gameOverScreen)) gameOver->KeepOfferedRecord();
  game->SaveOptions();
  lastSaveFailed = game->lastSaveFailed;
  return lastSaveFailed ? SaveFailed : Saved;
}

const char* OMainWindow::SaveAtDisplayLoss() {
  switch (closingSaveRan ? closingSave : SaveGame()) {
    case Saved:
      return "the game is saved and ends";
    case SaveFailed:
      return "the game could not be saved and ends";
    case SaveNotRead:
      break;
  }
  return "the save had not been read yet, so nothing was written; the game ends";
}

void OMainWindow::OnDestroy() {
  closingSave = SaveGame();
  closingSaveRan = true;
  gameStarted = false;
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
  // A signal that asks the program to end is the close request: the end saves the game.
  if (platform::TakeCloseSignal() != 0) {
    if (auto* game = static_cast<AMyGame*>(gameScreen)) game->endedBySignal = true;
    Close();
    return;
  }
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
  // A signal before the save is read ends the program at once: there is nothing yet to save.
  platform::SetSaveRead(false);
  SetReportCaption(kWindowTitle);
  // Held from before the save is read to the end of the session.
  vortaline::SaveFolderLock saveLock;
  if (!HoldSaveFolder(saveLock)) return kAlreadyRunningExitCode;
  mainWindow.backgroundColour = 0;
  mainWindow.noCaption = 1;
  mainWindow.fixedSize = 1;
  if (!mainWindow.Create(kWindowTitle, "OMainWindow", 800, 600, 0)) return 1;
  mainWindow.SetFrameInterval(10);
  mainWindow.Show();
  mainWindow.lastSaveFailed = false;
  const int code = mainWindow.Run();
  return code == 0 && mainWindow.lastSaveFailed ? kSaveFailedExitCode : code;
}
