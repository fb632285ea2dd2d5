// Shared Init of the quit, new-game and clear-table confirmations.
#include "dialogs/ConfirmationLayout.h"

#include "dialogs/AFramedWnd.h"
#include "engine/clip/OClipButton.h"

namespace {

// How far each button sits from its side of the frame: OK this far from the left edge, Cancel this
// far from the right.
constexpr int kButtonInset = 60;
constexpr int kButtonDepth = -4;

}  // namespace

bool InitConfirmation(AFramedWnd& dialog, OClipButton* ok, OClipButton* cancel, OClip* background,
                      const char* backgroundFile, int baseline) {
  ok->Load("clp/but_ok.clp");
  ok->SetFrame(0, 0);
  cancel->Load("clp/but_cancel.clp");
  cancel->SetFrame(0, 0);
  background->Load(backgroundFile);
  dialog.okButton = ok;
  dialog.cancelButton = cancel;
  dialog.background = background;
  // The three members are set before the base Init so that it sees these clips. The positions
  // below are written after it, so they override whatever the base placed.
  dialog.AFramedWnd::Init();

  ok->x = kButtonInset;
  // The button's bottom stands on the baseline: a 40-pixel-tall button with baseline 200 gets y
  // 160.
  ok->y = baseline - ok->height;
  ok->z = kButtonDepth;
  cancel->x = dialog.frameWidth - cancel->width - kButtonInset;
  cancel->y = baseline - cancel->height;
  cancel->z = kButtonDepth;
  // Replaces the centring of the base.
  background->x = 0;
  background->y = 0;
  return true;
}
