// Check box looks and toggling.
#include "engine/clip/OClipCheckBox.h"

#include "engine/bitmap/OBitmap.h"

OClipCheckBox::OClipCheckBox() : sparePicture(new OBitmap()) {}

OClipCheckBox::~OClipCheckBox() { delete sparePicture; }

// Unlike the button's test, this one does not check visible, so a hidden box still hits.
bool OClipCheckBox::Hit(int px, int py) const {
  if (!InsideBox(px, py)) return false;
  return !pixelHitTest || !IsTransparentAt(px, py);
}

bool OClipCheckBox::OnMouseMove(int px, int py, bool buttonDown) {
  if (!Hit(px, py)) {
    SetFrame(0, StateLook());
    return false;
  }
  // Under a drag the box shows itself pressed, as the release there toggles it.
  if (!HasSixLooks())
    SetFrame(0, StateLook());
  else
    SetFrame(0, buttonDown ? PressedLook() : checked ? 5 : 4);
  return true;
}

bool OClipCheckBox::OnMouseDown(int px, int py) {
  if (!Hit(px, py)) {
    SetFrame(0, StateLook());
    return false;
  }
  // With six looks a press shows the pressed look of the current state, e.g. 3 when checked; with
  // two looks it keeps 0 or 1.
  SetFrame(0, HasSixLooks() ? PressedLook() : StateLook());
  return true;
}

bool OClipCheckBox::OnMouseUp(int px, int py) {
  if (!Hit(px, py)) {
    SetFrame(0, StateLook());
    return false;
  }
  // The box toggles before the look is chosen, so a six-look box released while unchecked shows 3,
  // the pressed look of checked.
  checked = !checked;
  SetFrame(0, HasSixLooks() ? PressedLook() : StateLook());
  return true;
}

int OClipCheckBox::OnKeyDown(int, int) {
  // Any key toggles the box. Check and Uncheck set looks 1 and 0 even on a six-look box.
  if (checked)
    Uncheck();
  else
    Check();
  return 0;
}

void OClipCheckBox::Check() {
  checked = 1;
  SetFrame(0, 1);
}

void OClipCheckBox::Uncheck() {
  checked = 0;
  SetFrame(0, 0);
}
