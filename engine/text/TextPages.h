// The renderer behind the text clips: splits a text into paragraphs, wraps them at spaces to a
// width, aligns each line by a layout number and turns every filled page into one clip frame.
#pragma once
#include <string>

#include "engine/bitmap/OBitmap.h"

class OClip;

// Layout numbers the screens pass; any other number justifies.
enum TextLayout {
  TextLayoutLeft = 0,
  TextLayoutCentre = 2,
  TextLayoutUnwrapped = 3,
  TextLayoutRight = 4,  // text clips only; the version-line clip justifies it
};

// Where the two text clip families differ.
struct TextPageRules {
  int textWidth = 0;          // W: the width lines wrap to
  int lineSpacing = 0;        // pixels taken off each line's advance
  bool rightAlign = false;    // layout 4 right-aligns (else it justifies)
  bool wideJustify = false;   // justified spacing: max(space, (W - line + (gaps - 1) space) / gaps)
  bool tabWords = false;      // a word "\t" is not drawn and advances four spacings
  bool dropLastWord = false;  // only words followed by a space are drawn
};

// Renders text into frames of clip (W x clip height pages filled with the style's background,
// keyed on it afterwards) and writes style into currentFontInfo. The clip's frames are added to.
void RenderTextPages(OClip& clip, const std::string& text, int layout, const OFontInfo& style,
                     bool shadow, const TextPageRules& rules);

// Width of the widest paragraph, the line height, the width of a space and the number of
// paragraphs, measured with style.
void MeasureParagraphs(const std::string& text, const OFontInfo& style, int& widest, int& lineHeight,
                       int& spaceWidth, int& paragraphs);

// Empties a text clip's frames and sequences; the clip keeps its place, size and flags and
// shows nothing until it is given a text again.
void ClearTextPages(OClip& clip);
