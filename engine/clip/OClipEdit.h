// A single-line edit box: printable characters 32..127 up to maxLength, caret keys, a blinking
// caret, and a text that scrolls by whole characters when it passes the box's right edge.
#pragma once
#include <string>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClipButton.h"

// Milliseconds gathered toward the next caret blink, shared by every edit box.
extern int caretBlinkElapsed;

class OClipEdit : public OClipButton {
 public:
  // Takes its text style from currentFontInfo as it is now.
  OClipEdit();
  ~OClipEdit() override;

  bool Load(const char* fileName) override;
  void CopyFrom(const OClip* source, int extra) override;
  // The caret blink only: an edit box runs no frame animation and no life time.
  void Update(unsigned elapsedMs) override;

  bool OnMouseMove(int x, int y, bool buttonDown) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseUp(int x, int y) override;
  int OnKeyDown(int virtualKey, int modifiers) override;
  void OnChar(int ch, int modifiers) override;
  // Focusing shows the caret at the start of the text; unfocusing hides it.
  void SetFocus(bool on) override;

  void RenderText();
  void PlaceCaret();
  // Width in pixels of the characters from scrollPos to caretPos in textStyle.
  int CaretOffset();

  std::string text;
  int caretPos = 0;
  int maxLength = 255;
  int marginX = 0, marginY = 0;
  int boxWidth = 1, boxHeight = 1;
  OFontInfo textStyle;
  OBitmap* textPicture = nullptr;
  OBitmap* caretPicture = nullptr;
  unsigned char focused = 0;
  int scrollPos = 0;

 private:
  bool Fits() { return CaretOffset() <= boxWidth - marginX; }
  // The first visible character when the caret should stand near the right edge.
  void ScrollToCaret();
  void AttachLayers();
};
