// What the mark-up text clip asks of the outside world: measuring and drawing words, and reading
// the picture files a text registers. The defaults are the program's; tests put in fixed metrics.
#pragma once
#include <string>

struct OFontInfo;
class OBitmap;

class MarkupServices {
 public:
  virtual ~MarkupServices() = default;

  // Cell of text in style (copied into currentFontInfo first); false, outputs untouched, when
  // no face can be had. canvas may have no pixels: a scratch picture stands in then.
  virtual bool Measure(OBitmap* canvas, const OFontInfo& style, const char* text, int* width, int* height);
  // Draws text opaque on the style's back colour at (x, y) of target, clipped to it.
  virtual void Draw(OBitmap* target, const OFontInfo& style, const char* text, int x, int y);
  // Loads the JPEG file at a data path into picture; false leaves picture for the caller's stand-in,
  // also when its header gives more than maxPixels pixels, what is left of the text's picture
  // budget (nothing is decoded then).
  virtual bool LoadJpeg(OBitmap* picture, const std::string& path, long long maxPixels);
  // Makes picture share the first frame of the clip file at a data path (of its first sequence
  // when it has sequences), with that frame's key and level; false when there is none.
  virtual bool LoadClipPicture(OBitmap* picture, const std::string& path);

  // The program's services: the text renderer, the JPEG decoder and the clip-file reader.
  static MarkupServices& Default();
};
