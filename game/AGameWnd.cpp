// The game window: lay-out, dragging, menu commands, the game-kind boxes, dialog results and the
// score display.
#include "game/AGameWnd.h"

#include <algorithm>
#include <cstdio>

#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipCheckBox.h"
#include "engine/core/Random.h"
#include "engine/sound/OSound.h"
#include "engine/text/AClipNum.h"
#include "engine/window/OWindow.h"

const std::string homePageUrl = std::string(kMakerSite) + "/";
const std::string referralHomeUrl = std::string(kMakerSite) + "/?r=vrt";
const std::string postcardUrl = std::string(kMakerSite) + "//flash_postcard?r=vrt";

OEngine* gameScreen = nullptr;
OEngine* introScreen = nullptr;
OEngine* gameOverScreen = nullptr;
OEngine* helpScreen = nullptr;
OEngine* optionsScreen = nullptr;
OEngine* top10Screen = nullptr;
OEngine* exitScreen = nullptr;
OEngine* restartScreen = nullptr;
OEngine* clearTop10Screen = nullptr;

bool newGameRequested = false;
bool introFinished = false;
bool fullScreenRequested = false;
bool saveFileMissing = false;

namespace {

// The top rows of the window drag it where no control stands.
constexpr int kDragStripBottom = 20;

}  // namespace

AGameWnd::AGameWnd(OWindow* window, int x, int y, int width, int height)
    : OEngine(window, x, y, width, height), saveFileName("Vortal.dat") {
  logoButton = new OClipButton();
}

AGameWnd::~AGameWnd() {
  delete scoreDisplay;
  scoreDisplay = nullptr;
  // Never added when its picture failed to load; otherwise the screen deletes it.
  if (logoButton && std::find(clips.begin(), clips.end(), logoButton) == clips.end()) delete logoButton;
  for (int k = 1; k < 26; ++k) {
    delete pictures[k];
    pictures[k] = nullptr;
  }
}

OClip* AGameWnd::PlaceClip(OClip* clip) {
  if (!clip) return nullptr;
  const size_t before = clips.size();
  AddClip(clip);
  if (clips.size() == before) {
    delete clip;
    return nullptr;
  }
  return clip;
}

OClipButton* AGameWnd::LoadButton(const char* file, double x, double y, double z) {
  auto* button = new OClipButton();
  button->Load(file);
  button->SetFrame(0, 0);
  button->x = x;
  button->y = y;
  button->z = z;
  const size_t before = controls.size();
  AddControl(button);
  if (controls.size() == before) {
    delete button;
    return nullptr;
  }
  return button;
}

bool AGameWnd::FirstStart() {
  OnFirstStart();
  Init();
  return true;
}

bool AGameWnd::Init() {
  vortaline::SRand(vortaline::FreshSeed());
  backgroundColour = 0xFFFFFF;
  soundOn = true;
  autosave = true;
  playerName.clear();
  dragging = false;
  demoRunning = false;

  auto background = [this](const char* file, double x, double y, double z) {
    auto* clip = new OClip();
    clip->Load(file);
    clip->x = x;
    clip->y = y;
    clip->z = z;
    return PlaceClip(clip);
  };
  squareBackground = background("clp/bg_s.clp", 110, 22, 33);
  hexBackground = background("clp/bg_h.clp", 90, 35, 33);
  commonBackground = background("clp/bg_c.clp", 0, 0, 44);

  logoButton->Load("clp/but_quillmarsh.clp");
  logoButton->SetFrame(0, 0);
  logoButton->x = 675;
  logoButton->y = 563;
  logoButton->z = -1;
  const size_t before = controls.size();
  AddControl(logoButton);
  if (controls.size() == before) {
    delete logoButton;
    logoButton = nullptr;
  }

  newGameButton = LoadButton("clp/but_new.clp", 675, 210, -1);
  optionsButton = LoadButton("clp/but_options.clp", 704, 352, -1);
  top10Button = LoadButton("clp/but_top10.clp", 698, 425, -1);
  moreGamesButton = LoadButton("clp/but_more.clp", 674, 492, -1);
  demoButton = LoadButton("clp/but_demo.clp", 700, 279, 0);

  // The title strip, right to left, each overlapping its right neighbour by 7 pixels. A button
  // whose picture is missing takes no room.
  const char* stripFiles[5] = {"clp/but_close.clp", "clp/but_full.clp", "clp/but_min.clp", "clp/but_help.clp",
                               "clp/but_Mail.clp"};
  OClipButton** stripButtons[5] = {&closeButton, &fullScreenButton, &minimiseButton, &helpButton, &mailButton};
  double rightX = width - 1;  // the close button stands at width - its width + 6
  for (int k = 0; k < 5; ++k) {
    OClipButton* button = LoadButton(stripFiles[k], 0, -2, -1);
    *stripButtons[k] = button;
    if (!button) continue;
    button->x = rightX - button->width + 7;
    rightX = button->x;
  }

  for (int i = 0; i < 8; ++i) {
    char file[64];
    std::snprintf(file, sizeof file, "clp/but_mode%d.clp", i);
    auto* box = new OClipCheckBox();
    box->Load(file);
    box->SetFrame(0, 0);
    box->x = kindBoxX[i];
    box->y = kindBoxY[i] - 13;
    box->z = -1;
    const size_t count = controls.size();
    AddControl(box);
    if (controls.size() == count) {
      delete box;
      box = nullptr;
    }
    hudClips[i] = box;
  }
  SortClips();

  scoreDisplay = new AClipNum(this, 0, 6, 682, 65, -10, 0);
  LoadOptions();
  return true;
}

void AGameWnd::ShowScreen(OEngine* screen) {
  if (screen) screen->Show(&currentScreen);
}

void AGameWnd::ShowHelp() { ShowScreen(helpScreen); }

void AGameWnd::ShowOptions() { ShowScreen(optionsScreen); }

void AGameWnd::OnTick(int elapsedMs) {
  if (newGameRequested) {
    NewGame();
    newGameRequested = false;
    OEngine::OnTick(elapsedMs);
    return;
  }
  if (dragging) {
    if (window) {
      int px = 0, py = 0;
      window->GetMousePos(px, py);
      window->SetPosition(window->windowX + px - dragX, window->windowY + py - dragY, window->clientWidth,
                          window->clientHeight);
    }
    OEngine::OnTick(elapsedMs);
    return;
  }
  if (!shownScoreSet) {
    shownScore = score;
    shownScoreSet = true;
  } else if (score != shownScore) {
    shownScore = score;
    if (scoreDisplay) scoreDisplay->SetValue(score, true);
  }
  // Without a game-over dialog the over game simply stays on the screen.
  if (GameOverState() != 0 && !demoRunning && gameOverScreen) {
    if (scoreDisplay) {
      scoreDisplay->SetValue(score, false);
      scoreDisplay->Shuffle(false);
    }
    ShowScreen(gameOverScreen);
    // Showing the dialog has drawn the screen; nothing moves in this frame.
    return;
  }
  OEngine::OnTick(elapsedMs);
}

OClipControl* AGameWnd::OnMouseMove(int x, int y) { return OEngine::OnMouseMove(x, y); }

OClipControl* AGameWnd::OnMouseDown(int x, int y) {
  // The title tabs stand over the strip: a tab that lights up under the pointer takes its press.
  OClipControl* control = OEngine::OnMouseDown(x, y);
  if (control) return control;
  if (y <= kDragStripBottom) {
    dragX = x;
    dragY = y;
    dragging = true;
    return nullptr;
  }
  if (demoRunning) StopDemo();
  Resume();
  return nullptr;
}

OClipControl* AGameWnd::OnMouseUp(int x, int y) {
  dragging = false;
  OClipControl* control = OEngine::OnMouseUp(x, y);
  if (!control) return nullptr;
  soundBank.Play(0, false);
  for (int i = 0; i < 8; ++i) {
    if (control != hudClips[i]) continue;
    auto* box = static_cast<OClipCheckBox*>(hudClips[i]);
    const int kind = gameKindOfButton[i];
    if (kind == gameKind) {
      box->Check();
      break;
    }
    // The demo's stop starts no game of its own: the new kind starts at once, or after the
    // confirmation, whose Cancel keeps the interrupted game.
    if (demoRunning) StopDemoBeforeNewGame();
    for (int k = 0; k < 8; ++k)
      if (hudClips[k]) static_cast<OClipCheckBox*>(hudClips[k])->Uncheck();
    if (score > 0 && restartScreen) {
      wantedKind = kind;
      // The screen stands still under the dialog: it must show the boxes as they are now.
      RedrawAll();
      ShowScreen(restartScreen);
    } else {
      // With no confirmation dialog to ask, a kind change cannot wait for one.
      gameKind = kind;
      wantedKind = kind;
      score = 0;
      NewGame();
    }
    break;
  }
  return control;
}

int AGameWnd::OnKeyDown(int virtualKey, int modifiers) {
  if (demoRunning) StopDemo();
  Resume();
  if (virtualKey == VK_ESCAPE) {
    if (window) window->Close();
  } else if (virtualKey == VK_F1) {
    ShowHelp();
  }
  return OEngine::OnKeyDown(virtualKey, modifiers);
}

void AGameWnd::OnCommand(OClipControl* control) {
  if (GameOverState() != 0 || !control) return;
  if (control == optionsButton) {
    ShowOptions();
  } else if (control == demoButton) {
    StartDemo();
  } else if (control == top10Button) {
    ShowScreen(top10Screen);
  } else if (control == closeButton) {
    if ((autosave && !demoRunning) || !exitScreen) {
      if (window) window->Close();
    } else {
      ShowScreen(exitScreen);
    }
  } else if (control == minimiseButton) {
    if (window) window->SetRestored(false);
  } else if (control == helpButton) {
    ShowHelp();
  } else if (control == fullScreenButton) {
    if (window) {
      if (window->fullScreen)
        window->LeaveFullScreen();
      else
        window->EnterFullScreen();
    }
  } else if (control == mailButton) {
    ShellOpen(postcardUrl.c_str());
  } else if (control == logoButton) {
    ShellOpen(homePageUrl.c_str());
  } else if (control == moreGamesButton) {
    ShellOpen(referralHomeUrl.c_str());
  } else if (control == newGameButton) {
    wantedKind = gameKind;
    ShowScreen(restartScreen);
  }
}

void AGameWnd::OnChildClosed(OEngine* child, int result) {
  if (!child) return;
  if (child == restartScreen) {
    if (result == 0) {
      gameKind = wantedKind;
      score = 0;
      NewGame();
    } else {
      OClip* box = hudClips[buttonOfGameKind[gameKind & 7]];
      if (box) static_cast<OClipCheckBox*>(box)->Check();
      wantedKind = gameKind;
      // Closing the dialog drew this screen before the box was checked again.
      RedrawAll();
    }
    return;
  }
  if (child == optionsScreen) {
    if (result != 0) return;
    const auto* choice = dynamic_cast<const AOptionsChoice*>(child);
    if (!choice) return;
    level = std::clamp(choice->ChosenLevel(), 0, 2);
    soundOn = choice->ChosenSound();
    soundBank.enabled = soundOn ? 1 : 0;
    autosave = choice->ChosenAutosave();
    gameSpeed = std::clamp(choice->ChosenSpeed(), 0, 3);
    ApplyOptions();
  }
}
