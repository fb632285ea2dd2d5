// A clip showing a text rendered once with its own style: the rows and title of the high-score
// table. Multi-page texts show their first page (the clip is stopped).
#pragma once
#include <string>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"

class OText : public OClip {
 public:
  OText();
  ~OText() override;

  // Takes the font's colours, flags, size and face (not its character set) when one is given,
  // sizes the clip to the text when it has no size yet, then adds the text's pages as frames.
  // To change the text, Clear first.
  void SetText(const std::string& text, int layout, const OFontInfo* font);
  // Deletes the frames and sequences; the clip keeps its place and size and shows nothing.
  void Clear();
  // Sizes the clip so that every paragraph fits unwrapped on one page, measured with font.
  void Measure(const std::string& text);
  // The last c in s at or before index from, or null.
  static const char* FindCharBack(const char* s, char c, int from);

  OFontInfo font;
  unsigned char shadow = 0;
  int lineSpacing = 0;

 private:
  void Render(const std::string& text, int layout);
};
