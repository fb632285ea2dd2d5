// The quit confirmation: OK saves and closes the program, Cancel goes back to the game.
#pragma once
#include "dialogs/AFramedWnd.h"

class OClipButton;

class AExitWnd : public AFramedWnd {
 public:
  AExitWnd(OWindow* window, int x, int y, int width, int height);
  ~AExitWnd() override;

  void Show(OEngine** current) override;
  bool Init() override;
  // Saves, then closes the main window; the dialog stays current until the program ends.
  void OnOk() override;
  void OnCancel() override;

 private:
  OClipButton* ok;
  OClipButton* cancel;
  OClip* picture;
};
