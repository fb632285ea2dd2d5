// Clear-table confirmation.
#include "dialogs/AClearTop10Wnd.h"

#include "dialogs/ConfirmationLayout.h"
#include "engine/clip/OClipButton.h"

// The buttons and picture are made here; Init hands them to the shared confirmation layout, and
// the destructor deletes them.
AClearTop10Wnd::AClearTop10Wnd(OWindow* ownWindow, int x, int y, int w, int h)
    : AFramedWnd(ownWindow, x, y, w, h), ok(new OClipButton()), cancel(new OClipButton()), picture(new OClip()) {}

AClearTop10Wnd::~AClearTop10Wnd() {
  DeleteIfUnlisted(ok);
  DeleteIfUnlisted(cancel);
  DeleteIfUnlisted(picture);
}

bool AClearTop10Wnd::Init() { return InitConfirmation(*this, ok, cancel, picture, "clp/bg_clear.clp", 230); }

// OK closes with 0 and Cancel with 1, so the two choices end the dialog with different codes.
void AClearTop10Wnd::OnOk() { Close(0); }

void AClearTop10Wnd::OnCancel() { Close(1); }
