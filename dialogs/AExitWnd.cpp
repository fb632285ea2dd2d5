// Quit confirmation.
#include "dialogs/AExitWnd.h"

#include "dialogs/ConfirmationLayout.h"
#include "dialogs/TheGame.h"
#include "engine/clip/OClipButton.h"
#include "engine/window/OWindow.h"

AExitWnd::AExitWnd(OWindow* ownWindow, int x, int y, int w, int h)
    : AFramedWnd(ownWindow, x, y, w, h), ok(new OClipButton()), cancel(new OClipButton()), picture(new OClip()) {}

// Only clips that the screen's list never took are deleted here. Listed ones go with the screen,
// so deleting them here as well would free them twice.
AExitWnd::~AExitWnd() {
  DeleteIfUnlisted(ok);
  DeleteIfUnlisted(cancel);
  DeleteIfUnlisted(picture);
}

void AExitWnd::Show(OEngine** current) { AFramedWnd::Show(current); }

bool AExitWnd::Init() { return InitConfirmation(*this, ok, cancel, picture, "clp/bg_quit.clp", 170); }

void AExitWnd::OnOk() {
  if (AGameWnd* game = TheGame()) game->SaveOptions();
  if (window) window->Close();
}

// Closes with result 0 and saves nothing, so the game screen underneath carries on as it was.
void AExitWnd::OnCancel() { Close(0); }
