// The new-game confirmation, opened over the game screen or over the options dialog.
#pragma once
#include "dialogs/AFramedWnd.h"

class OClipButton;

class ARestartWnd : public AFramedWnd {
 public:
  ARestartWnd(OWindow* window, int x, int y, int width, int height);
  ~ARestartWnd() override;

  bool Init() override;
  // Ends a running demo (bringing its interrupted game back), closes with 0, then reseeds the
  // random generator; the opener starts the new game inside the close.
  void OnOk() override;
  void OnCancel() override;

 private:
  OClipButton* ok;
  OClipButton* cancel;
  OClip* picture;
};
