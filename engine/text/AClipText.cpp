// The intro's text clip: the same renderer as OText with its own spacing rules.
#include "engine/text/AClipText.h"

#include <cstring>

#include "engine/text/TextPages.h"

// The style fields are filled first and the size after them; SetText is called last because it
// reads width as the wrap width.
AClipText::AClipText(bool plainFont, int clipX, int clipY, int clipWidth, int clipHeight,
                     const std::string* text, int layout) {
  font.charSet = 1;
  font.backColour = 0xFFFFFF;
  if (plainFont) {
    std::strcpy(font.faceName, "Arial");
    font.pointSize = 10;
    font.flags = 0;
    font.textColour = 0;
  } else {
    std::strcpy(font.faceName, "Times New Roman");
    font.pointSize = 14;
    font.flags = 3;
    font.textColour = 0x004129;
  }
  x = clipX;
  y = clipY;
  width = clipWidth;
  height = clipHeight;
  shadow = 0;
  if (text) SetText(text, layout);
}

AClipText::~AClipText() = default;

void AClipText::SetText(const std::string* text, int layout) {
  if (!text) return;
  TextPageRules rules;
  // Lines wrap to the whole clip width, with no margin kept at the right.
  rules.textWidth = width;
  rules.wideJustify = true;
  rules.dropLastWord = true;
  // rightAlign stays false here, so layout 4 justifies like every number other than 0, 2 and 3.
  RenderTextPages(*this, *text, layout, font, shadow != 0, rules);
}

void AClipText::Clear() { ClearTextPages(*this); }
