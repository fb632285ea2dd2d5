// New-game confirmation.
#include "dialogs/ARestartWnd.h"

#include "dialogs/ConfirmationLayout.h"
#include "dialogs/TheGame.h"
#include "engine/clip/OClipButton.h"
#include "engine/core/Random.h"

ARestartWnd::ARestartWnd(OWindow* ownWindow, int x, int y, int w, int h)
    : AFramedWnd(ownWindow, x, y, w, h), ok(new OClipButton()), cancel(new OClipButton()), picture(new OClip()) {}

ARestartWnd::~ARestartWnd() {
  DeleteIfUnlisted(ok);
  DeleteIfUnlisted(cancel);
  DeleteIfUnlisted(picture);
}

bool ARestartWnd::Init() { return InitConfirmation(*this, ok, cancel, picture, "clp/bg_new.clp", 170); }

void ARestartWnd::OnOk() {
  AGameWnd* game = TheGame();
  // The whole demo stop, not only its snapshot: a bare restore would leave the demo sign and a
  // Chains demo's bridges on the board. The opener starts the new game, the only one.
  if (game && game->demoRunning) game->StopDemoBeforeNewGame();
  if (game) game->demoRunning = false;
  Close(0);
  vortaline::SRand(vortaline::FreshSeed());
}

void ARestartWnd::OnCancel() { Close(1); }
