// A check box (also a radio box or a game-kind box): 2 looks (unchecked, checked), or 6 looks
// adding pressed and hover looks of each state. Screens read `checked` after mouse-ups.
#pragma once
#include "engine/clip/OClipControl.h"

class OBitmap;

class OClipCheckBox : public OClipControl {
 public:
  OClipCheckBox();
  ~OClipCheckBox() override;

  bool OnMouseMove(int x, int y, bool buttonDown) override;
  bool OnMouseDown(int x, int y) override;
  // A release on the box toggles it, pressed there or not.
  bool OnMouseUp(int x, int y) override;
  int OnKeyDown(int virtualKey, int modifiers) override;
  void OnChar(int, int) override {}
  void SetFocus(bool) override {}

  void Check();
  void Uncheck();

  unsigned char checked = 0;

 private:
  bool Hit(int px, int py) const;
  bool HasSixLooks() const { return sequenceCount >= 6; }
  int StateLook() const { return checked ? 1 : 0; }
  int PressedLook() const { return checked ? 3 : 2; }
  // Owned and never drawn into; kept for the layout the box has always had.
  OBitmap* sparePicture = nullptr;
};
