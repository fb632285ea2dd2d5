// The high-score table's text clip: wrapped, aligned and paged text in frames.
#include "engine/text/OText.h"

#include <cstring>

#include "engine/text/TextPages.h"

namespace {
// Room the renderer keeps free at the right of every line.
constexpr int kRightMargin = 10;
}  // namespace

OText::OText() {
  stopped = 1;
  font.pointSize = 14;  // otherwise the record's defaults: black Arial on white
}

OText::~OText() = default;

void OText::SetText(const std::string& text, int layout, const OFontInfo* newFont) {
  if (newFont) {
    font.textColour = newFont->textColour;
    font.backColour = newFont->backColour;
    font.flags = newFont->flags;
    font.pointSize = newFont->pointSize;
    std::memcpy(font.faceName, newFont->faceName, sizeof font.faceName);
    font.faceName[sizeof font.faceName - 1] = 0;
  }
  if (width == 0 || height == 0) Measure(text);
  Render(text, layout);
}

void OText::Clear() { ClearTextPages(*this); }

void OText::Measure(const std::string& text) {
  int widest = 0, lineHeight = 0, spaceWidth = 0, paragraphs = 0;
  MeasureParagraphs(text, font, widest, lineHeight, spaceWidth, paragraphs);
  if (paragraphs < 1) paragraphs = 1;
  // Lines wrap at width - kRightMargin, counting a space after every word; a page takes a line
  // only while the line's whole cell stays above its bottom edge.
  width = widest + spaceWidth + kRightMargin + 1;
  height = (paragraphs - 1) * (lineHeight - lineSpacing) + lineHeight + 1;
}

const char* OText::FindCharBack(const char* s, char c, int from) {
  if (!s || from < 0) return nullptr;
  int length = static_cast<int>(std::strlen(s));
  if (from >= length) from = length - 1;
  for (int i = from; i >= 0; --i)
    if (s[i] == c) return s + i;
  return nullptr;
}

void OText::Render(const std::string& text, int layout) {
  TextPageRules rules;
  rules.textWidth = width - kRightMargin;
  rules.lineSpacing = lineSpacing;
  rules.rightAlign = true;
  rules.tabWords = true;
  RenderTextPages(*this, text, layout, font, shadow != 0, rules);
}
