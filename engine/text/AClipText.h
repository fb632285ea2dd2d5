// A clip showing a text rendered once with its own style: the intro's version line.
#pragma once
#include <string>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"

class AClipText : public OClip {
 public:
  // plainFont: Arial 10 points black on white; otherwise Times New Roman 14 points bold italic
  // in 0x004129 on white. A text, when given, is set at once.
  AClipText(bool plainFont, int x, int y, int width, int height, const std::string* text, int layout);
  ~AClipText() override;

  // Adds the text's pages as frames (Clear first to replace a text). Only words followed by a
  // space are drawn, so a paragraph's last word shows only when a space ends the paragraph.
  void SetText(const std::string* text, int layout);
  // Deletes the frames and sequences; the clip keeps its place and size and shows nothing.
  void Clear();

  OFontInfo font;
  unsigned char shadow = 0;
};
