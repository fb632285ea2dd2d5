// Intro screen: the picture, the version line, the timer and the hand-over to the game screen.
#include "dialogs/AIntroWnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/clip/OClip.h"
#include "engine/core/Random.h"
#include "engine/text/AClipText.h"
#include "engine/window/OWindow.h"
#include "game/AGameWnd.h"

namespace {

constexpr unsigned kIntroMs = 6000;
constexpr int kTransparentKey = 0x004129;
constexpr int kIntroMissingExitCode = 255;

}  // namespace

AIntroWnd::AIntroWnd(OWindow* ownWindow, int x, int y, int w, int h) : OEngine(ownWindow, x, y, w, h) {
  picture = new OClip();
  if (!picture->Load("clp/intro.clp")) {
    ReportError("File intro.clp not found!!!");
    FatalExit(kIntroMissingExitCode);
  }
  picture->SetColourKey(kTransparentKey);

  versionText = new AClipText(false, 170, 355, 300, 100, nullptr, 0);
  versionText->font.textColour = 0xFFFFFF;
  versionText->font.backColour = 0x000100;
  versionText->font.flags = 0;
  versionText->font.charSet = 1;
  versionText->font.pointSize = 10;
  std::strcpy(versionText->font.faceName, "Times New Roman");
  versionText->shadow = 0;
  // The trailing blank matters: the text clip draws only words followed by one.
  const std::string version = "version 1.02 ";
  versionText->SetText(&version, 0);
  versionText->z = -5;

  AddClip(picture);
  AddClip(versionText);
}

AIntroWnd::~AIntroWnd() {
  // Clips the list refused (nothing to show) are still ours.
  for (OClip* clip : {static_cast<OClip*>(picture), static_cast<OClip*>(versionText)})
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) delete clip;
}

void AIntroWnd::OnTick(int elapsedMs) {
  elapsed += static_cast<unsigned>(elapsedMs > 0 ? elapsedMs : 0);
  // Every intro tick advances the game's random sequence by one draw.
  vortaline::Rand();
  if (elapsed <= kIntroMs) {
    OEngine::OnTick(elapsedMs);
    return;
  }
  Close(0);
  elapsed = 0;
}

OClipControl* AIntroWnd::OnMouseUp(int, int) {
  Close(0);
  return nullptr;
}

int AIntroWnd::OnKeyDown(int virtualKey, int modifiers) {
  Close(0);
  return OEngine::OnKeyDown(virtualKey, modifiers);
}

void AIntroWnd::Show(OEngine** current) {
  elapsed = 0;
  OEngine::Show(current);
}

void AIntroWnd::Close(int) {
  currentScreen = nullptr;
  OEngine::Close(0);
  // The window takes the game's size first, so the game screen's first frame fills it whole and
  // is the first thing shown at that size.
  if (window && gameScreen) {
    int screenWidth = 0, screenHeight = 0;
    window->GetScreenSize(screenWidth, screenHeight);
    window->SetPosition((screenWidth - gameScreen->width) / 2, (screenHeight - gameScreen->height) / 2,
                        gameScreen->width, gameScreen->height);
  }
  if (gameScreen) gameScreen->OEngine::Show(&currentScreen);
  introFinished = true;
}
