// The text service behind OBitmap::DrawText and OBitmap::MeasureText: faces found through
// fontconfig, rasterised by FreeType with greyscale anti-aliasing, drawn opaque into pictures.
#pragma once
#include <memory>

#include "engine/bitmap/OBitmap.h"

namespace vortaline {

// A bottom-up 24-bit BGR picture to draw into: picture row r lies at memory row height - 1 - r.
struct TextTarget {
  unsigned char* bottomRow = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
};

class TextRenderer {
 public:
  // The one instance; faces are opened on first use and kept.
  static TextRenderer& Instance();

  // Starts fontconfig on a thread of its own, so its slow first reading of the font
  // configuration and caches overlaps the window's start. The service's first use waits for it.
  // Call from the thread that draws, before any other use; a call after the first, or after
  // the service's first use, does nothing.
  static void StartEarly();

  // Em height in pixels of a point size on the 96-dpi display the layouts were made for.
  static int PixelHeight(int pointSize);

  // Cell of one line: width the sum of the hinted advances, height ascent + descent of the face.
  // False (outputs untouched) when no face can be had for the style.
  bool Measure(const OFontInfo& style, const char* text, int* width, int* height);

  // Pixels from the top of the style's cell down to its baseline; 0 when no face can be had.
  int Ascent(const OFontInfo& style);

  // Fills the cell at picture point (x, y) with the back colour, then lays the glyphs over it
  // from the back colour toward the text colour by coverage; clipped to the target. Bytes are
  // Windows-1252; control bytes below 0x20 have no ink and no advance.
  bool Draw(const OFontInfo& style, const char* text, int x, int y, const TextTarget& target);

  // True when a face can be had for the style (the font exists and opens).
  bool HasFace(const OFontInfo& style);

  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

 private:
  TextRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace vortaline
