// Push button looks and arming.
#include "engine/clip/OClipButton.h"

namespace {
// Indices into the button's looks: normal, pressed, hover.
constexpr int kNormal = 0, kPressed = 1, kHover = 2;
}

bool OClipButton::Hit(int px, int py) const {
  if (visible != 1 || !InsideBox(px, py)) return false;
  // With pixel testing on, a colour-key pixel inside the box lets the point through to whatever
  // lies below.
  return !pixelHitTest || !IsTransparentAt(px, py);
}

void OClipButton::ShowLook(int look) {
  if (look != sequenceIndex) SetFrame(0, look);
}

bool OClipButton::OnMouseMove(int px, int py, bool buttonDown) {
  if (Hit(px, py)) {
    // Under a drag only the button the press went to lights: no other fires at the release.
    ShowLook(!buttonDown ? kHover : armed ? kPressed : kNormal);
    return true;
  }
  SetFocus(false);
  return false;
}

bool OClipButton::OnMouseDown(int px, int py) {
  if (Hit(px, py)) {
    // A button with fewer than two looks has no pressed look, so it is given frame -1 instead.
    if (sequenceCount < 2)
      SetFrame(0, -1);
    else
      SetFrame(0, kPressed);
    // Marks the button the press went to, so that moves with the button held show it pressed.
    armed = 1;
    return true;
  }
  SetFrame(0, -1);
  return false;
}

// A release over the button shows the hover look, as a move with the button up does.
bool OClipButton::OnMouseUp(int px, int py) { return OnMouseMove(px, py, false); }

int OClipButton::OnKeyDown(int, int) { return 0; }

void OClipButton::OnChar(int, int) {}

void OClipButton::SetFocus(bool on) {
  if (on) {
    if (hasFocus) return;
    ShowLook(kHover);
    highlighted = 1;
  } else {
    ShowLook(kNormal);
    highlighted = 0;
  }
}
