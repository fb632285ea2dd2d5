// A clip whose one frame is a canvas of formatted text: lines of words in several styles, with
// shadows, tabs, inline pictures and per-paragraph alignment, drawn from a line or pixel offset.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/help/AScrollString.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"

class MarkupServices;

class AScrollText : public OClip {
 public:
  // A null style is bold Arial 16 in 0x004129 on white. A text that is not empty is laid out and
  // drawn at once. services null: the program's own (tests pass fixed metrics).
  AScrollText(const OFontInfo* style, int x, int y, int width, int height, const std::string& text,
              int alignment, bool shadowOn, int shadowColour, MarkupServices* services = nullptr);
  ~AScrollText() override;

  // Lays the mark-up text out after the lines there are (append) or in their place. Draws nothing.
  void AddText(const std::string& text, int alignment, bool append);
  // Redraws the canvas from line start, or from pixel offset start into the text. wholeLines:
  // a line cut by the top or bottom edge is left out (the first line shown is drawn even when it
  // is taller than the clip), so text at rest shows no slivers.
  void Render(int start, bool byPixels, bool wholeLines = false);
  // How many lines from start on fill the clip's height (line gaps not counted).
  int LinesFitting(int start) const;
  // Height of the whole text, every line with its gap.
  int TotalHeight() const;

  void ClearCanvas();
  // Forgets the registered pictures; items naming them draw as empty space from then on.
  void ClearPictures();
  void DeleteLines();
  void ClearAll();
  void SetStyle(const OFontInfo& style, int shadowColour);
  int ShadowColour() const { return shadowStyle.textColour; }
  MarkupServices& Services() const { return *services; }

  OBitmap* canvas = nullptr;  // owned by the frame list
  OFontInfo textStyle;
  OFontInfo shadowStyle;
  std::map<std::string, OBitmap*> pictures;  // names of the pictures below
  std::vector<std::unique_ptr<OBitmap>> ownedPictures;
  std::vector<std::unique_ptr<AScrollString>> lines;
  bool shadowOn = false;
  int shadowDx = 1, shadowDy = 1;
  int lineGap = 2;

 private:
  void DrawLine(const AScrollString& line, long long y);
  void DrawWord(const AScrollWord& word, int x, int y);

  MarkupServices* services = nullptr;
};
