// The game window: the 800 x 600 screen around the board (backgrounds, menu buttons, the eight
// game-kind boxes, the score display), the options the dialogs read and write, window dragging,
// and the screen pointers and web addresses every screen shares.
#pragma once
#include <string>

#include "engine/config/OConfig.h"
#include "engine/screen/OEngine.h"
#include "game/TScoresTable.h"

class AClipNum;
class OClip;
class OClipButton;
class OClipControl;
class OWindow;

// Box i of the column on the left plays gameKindOfButton[i]; buttonOfGameKind is the inverse.
inline constexpr int gameKindOfButton[8] = {2, 3, 6, 7, 4, 5, 0, 1};
inline constexpr int buttonOfGameKind[8] = {6, 7, 0, 1, 4, 5, 2, 3};
inline constexpr int kindBoxX[8] = {40, 12, 6, 5, 10, 14, 20, 39};
// 13 is subtracted when the boxes are placed.
inline constexpr int kindBoxY[8] = {41, 106, 176, 247, 317, 389, 460, 528};

// The maker's web site; the one place its host is named.
inline constexpr char kMakerSite[] = "https://www.quillmarsh.example";
// Opened by the logo, the more-games and the mail buttons.
extern const std::string homePageUrl;
extern const std::string referralHomeUrl;
extern const std::string postcardUrl;

// The screens, each made once by the main window; the game window opens the dialogs through them.
extern OEngine* gameScreen;
extern OEngine* introScreen;
extern OEngine* gameOverScreen;
extern OEngine* helpScreen;
extern OEngine* optionsScreen;
extern OEngine* top10Screen;
extern OEngine* exitScreen;
extern OEngine* restartScreen;
extern OEngine* clearTop10Screen;

// Set by the game-over dialog; the game window's next tick starts the new game.
extern bool newGameRequested;
// Set by the intro when it hands over; the game's next frame switches to full screen if asked.
extern bool introFinished;
// The saved options ask for full screen (kept set once read).
extern bool fullScreenRequested;
// The last save or demo file read failed.
extern bool saveFileMissing;

// What the options dialog hands back when it closes with OK. The options dialog's class derives
// from this as well, so the game window can read the choice without knowing the dialog.
class AOptionsChoice {
 public:
  virtual ~AOptionsChoice() = default;
  virtual int ChosenLevel() const = 0;     // 0..2
  virtual bool ChosenSound() const = 0;    // the sound box is checked
  virtual bool ChosenAutosave() const = 0; // the autosave box is checked
  virtual int ChosenSpeed() const = 0;     // the speed row's value, 0..3
};

class AGameWnd : public OEngine {
 public:
  AGameWnd(OWindow* window, int x, int y, int width, int height);
  ~AGameWnd() override;

  void OnTick(int elapsedMs) override;
  OClipControl* OnMouseMove(int x, int y) override;
  OClipControl* OnMouseDown(int x, int y) override;
  OClipControl* OnMouseUp(int x, int y) override;
  int OnKeyDown(int virtualKey, int modifiers) override;
  void OnCommand(OClipControl* control) override;
  void OnChildClosed(OEngine* child, int result) override;

  // Lays the window out, then LoadOptions; true.
  virtual bool Init();
  virtual void NewGame() = 0;
  virtual void ShowHelp();
  virtual void ShowOptions();
  virtual void SaveOptions() = 0;
  virtual void LoadOptions() = 0;
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;
  virtual void StartDemo() = 0;
  virtual void StopDemo() = 0;
  // Stops a running demo as StopDemo does, but starts no fresh game of its own: for callers that
  // start a new game right after, so that one new game draws one set of balls.
  virtual void StopDemoBeforeNewGame() { StopDemo(); }
  // Called after the options dialog closed with OK.
  virtual void ApplyOptions() {}
  virtual void Resume() { paused = false; }
  // Called by FirstStart before Init.
  virtual void OnFirstStart() {}
  // 0 playing, 1 over, 2 Jumping won.
  virtual int GameOverState() { return 0; }

  // OnFirstStart, Init; true. The main window calls it once after every screen exists.
  bool FirstStart();

  // Shows a screen over this one when it exists (a dialog not built yet is skipped).
  void ShowScreen(OEngine* screen);

  int wantedKind = 0;
  std::string playerName;
  vortaline::TScoresTable scoresTable;
  vortaline::OConfig settings;
  std::string saveFileName;
  int dragX = 0, dragY = 0;
  bool dragging = false;
  OClip* squareBackground = nullptr;
  OClip* hexBackground = nullptr;
  OClip* commonBackground = nullptr;
  OClipButton* logoButton = nullptr;
  OClipButton* optionsButton = nullptr;
  OClipButton* newGameButton = nullptr;
  OClipButton* top10Button = nullptr;
  OClipButton* moreGamesButton = nullptr;
  OClipButton* minimiseButton = nullptr;
  OClipButton* helpButton = nullptr;
  OClipButton* closeButton = nullptr;
  OClipButton* fullScreenButton = nullptr;
  OClipButton* demoButton = nullptr;
  OClipButton* mailButton = nullptr;
  // 0-7 the game-kind boxes (OClipCheckBox), 8 the demo sign (null unless a demo runs),
  // 9 unused here: the score display is scoreDisplay.
  OClip* hudClips[10] = {};
  // The six-digit score; owned here (it owns its digit clips).
  AClipNum* scoreDisplay = nullptr;
  bool soundOn = true;
  bool autosave = true;
  bool demoRunning = false;
  bool paused = false;
  int level = 0;
  int gameKind = 0;
  int gameSpeed = 3;
  int movesMade = 0;
  int score = 0;
  // Ball, shadow and bridge pictures, entries 1..25, filled by the game; owned here.
  OClip* pictures[26] = {};
  std::string savedState;
  bool hasSavedState = false;

  // The score the display last showed; unset until the first tick has looked.
  int shownScore = 0;
  bool shownScoreSet = false;

 protected:
  // Adds a clip; one AddClip refuses (an empty picture) is deleted and null returned, so no
  // pointer to a clip that nobody owns stays behind.
  OClip* PlaceClip(OClip* clip);

 private:
  OClipButton* LoadButton(const char* file, double x, double y, double z);
};
