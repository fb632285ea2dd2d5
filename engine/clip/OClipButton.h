// A push button: looks 0 normal, 1 pressed, 2 hover. A press arms it; the screen turns a release
// on the armed button into its OnCommand.
#pragma once
#include "engine/clip/OClipControl.h"

class OClipButton : public OClipControl {
 public:
  OClipButton() = default;

  bool OnMouseMove(int x, int y, bool buttonDown) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseUp(int x, int y) override;
  int OnKeyDown(int virtualKey, int modifiers) override;
  void OnChar(int ch, int modifiers) override;
  // Shows or drops the hover look; a button never takes the focus itself.
  void SetFocus(bool on) override;

  unsigned char highlighted = 0;

 protected:
  bool Hit(int px, int py) const;
  // Switches to a look unless it is the one shown (a look past the last one shows look 0).
  void ShowLook(int look);
};
