// Base of the clips that take input from their screen: mouse in screen coordinates, and keys and
// characters while the control has the focus.
#pragma once
#include "engine/clip/OClip.h"

class OClipControl : public OClip {
 public:
  OClipControl() = default;

  // Each returns whether the point hit the control.
  virtual bool OnMouseMove(int /*x*/, int /*y*/, bool /*buttonDown*/) { return false; }
  virtual bool OnMouseDown(int /*x*/, int /*y*/) { return false; }
  virtual bool OnMouseUp(int /*x*/, int /*y*/) { return false; }
  virtual int OnKeyDown(int /*virtualKey*/, int /*modifiers*/) { return 0; }
  virtual void OnChar(int /*ch*/, int /*modifiers*/) {}
  virtual void SetFocus(bool /*on*/) {}

  // True outside layer 0's picture (at the clip position plus its offsets) or on a pixel of its
  // colour key; a control that shows nothing is transparent everywhere.
  bool IsTransparentAt(int px, int py) const;
  // The clip's box, both edges inclusive.
  bool InsideBox(int px, int py) const;

  unsigned char armed = 0;
  unsigned char hasFocus = 0;
  unsigned char pixelHitTest = 0;
};
