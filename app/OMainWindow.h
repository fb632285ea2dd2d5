// The main window: builds every screen once at its place in the window, hands ticks, input
// and paint requests to the current screen, and saves and deletes everything at the end.
#pragma once
#include "engine/platform/Platform.h"
#include "engine/window/OWindow.h"

class OMainWindow : public OWindow {
 public:
  ~OMainWindow() override;
  bool OnCreate() override;
  void OnDestroy() override;
  void OnTick(int elapsedMs) override;
  void OnPaint() override;
  void OnMouseMove(int x, int y) override;
  void OnLButtonDown(int x, int y) override;
  void OnLButtonUp(int x, int y) override;
  void OnKeyDown(int virtualKey, int modifiers) override;
  void OnChar(int ch, int modifiers) override;

  // What the end saves: the game a demo interrupted is brought back first. Also the way out
  // when the display goes away under the game.
  enum SaveResult { Saved, SaveFailed, SaveNotRead };
  SaveResult SaveGame();
  // Saves as the end does when the display goes away, and says what was done, as the line of
  // the lost display ends ("the game is saved and ends").
  const char* SaveAtDisplayLoss();

  // The last save of the session did not reach the disk; the program's exit code says so.
  bool lastSaveFailed = false;
  // The game screen's first start has read the save (or found none); SaveGame saves only then.
  bool gameStarted = false;
  // What the closing save did, once it has run: a display lost after it (while its failure's box
  // stands, say) finds the game gone, the save already written or failed.
  bool closingSaveRan = false;
  SaveResult closingSave = SaveNotRead;
};

extern OMainWindow mainWindow;

// The program as its entry point runs it, over the given backend: makes the window, runs the
// frame loop, returns the exit code: 1 when the window cannot be made, 2 when the last save failed,
// 3 when another copy of the game holds the save folder (nothing is then read or saved).
int VortalineMain(platform::Platform& backend);
