// One item of a laid-out line of mark-up text: a word, a tab or an inline picture's name.
#pragma once
#include <string>

#include "engine/bitmap/OBitmap.h"

class AScrollWord {
 public:
  bool isPicture = false;
  std::string text;  // the word, a single TAB, or a picture's name
  OFontInfo textStyle;
  OFontInfo shadowStyle;
  int width = 0;  // as measured at layout; the renderer advances by it
  bool shadowOn = false;
};
