// Text rendered once into clip frames: paragraphs at line feeds, lines wrapped at single spaces,
// pages of the clip's height, an optional drop shadow two pixels right and down.
#include "engine/text/TextPages.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/clip/OClip.h"

namespace {

// Sizes with currentFontInfo; a 1 x 1 picture is enough to measure on.
void MeasureWithCurrentStyle(const std::string& text, int& width, int& height) {
  // Both sizes start at zero, so a measure that writes nothing leaves 0 x 0.
  OBitmap scratch(1, 1);
  width = 0;
  height = 0;
  scratch.MeasureText(text.c_str(), &width, &height);
}

// Each single space splits, so "a  b" gives "a", "", "b" and "one two " ends with an empty word.
// With dropLastWord that empty word is the one hidden, and "two" still shows.
std::vector<std::string> SplitAtSpaces(const std::string& paragraph) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    size_t space = paragraph.find(' ', start);
    if (space == std::string::npos) {
      words.push_back(paragraph.substr(start));
      return words;
    }
    words.push_back(paragraph.substr(start, space - start));
    start = space + 1;
  }
}

OBitmap* NewPage(int width, int height, int backColour) {
  OBitmap* page = new OBitmap();
  page->Create(width, height, backColour);  // a page of no width stays empty and draws nothing
  return page;
}

// Opaque on the background, or with a black copy 2 pixels right and down under a keyed copy.
void DrawWord(OBitmap& page, const std::string& word, int x, int y, const OFontInfo& style,
              bool shadow) {
  // An empty word from a doubled or trailing space takes its place in the line but draws nothing.
  if (word.empty()) return;
  if (!shadow) {
    page.DrawText(word.c_str(), x, y);
    return;
  }
  // The shadow is drawn in black from a copy of the style. The style is restored before measuring
  // so that the top copy has the real colour.
  currentFontInfo = style;
  currentFontInfo.textColour = 0;
  page.DrawText(word.c_str(), x + 2, y + 2);
  currentFontInfo = style;
  int width = 0, height = 0;
  MeasureWithCurrentStyle(word, width, height);
  OBitmap top;
  top.Create(width + 5, height + 5, style.backColour);
  // The top picture is keyed on the background, so only its glyphs cover the shadow.
  top.SetColourKey(style.backColour);
  top.DrawText(word.c_str(), 0, 0);
  page.Blit(&top, x, y);
}

}  // namespace

void RenderTextPages(OClip& clip, const std::string& text, int layout, const OFontInfo& style,
                     bool shadow, const TextPageRules& rules) {
  clip.visible = 1;
  // Pages take the rules' width, not the clip's, and the clip's height.
  const int pageWidth = rules.textWidth, pageHeight = clip.height;
  std::unique_ptr<OBitmap> page(NewPage(pageWidth, pageHeight, style.backColour));
  currentFontInfo = style;
  int unused = 0, lineHeight = 0, spaceWidth = 0;
  // The line height is measured once on the whole text, so every line advances by the same amount.
  MeasureWithCurrentStyle(text, unused, lineHeight);
  MeasureWithCurrentStyle(" ", spaceWidth, unused);
  const int advance = lineHeight - rules.lineSpacing;
  const bool rightAligned = layout == TextLayoutRight && rules.rightAlign;
  // Any other layout number, and 4 when rules.rightAlign is false, justifies.
  const bool plainSpacing = layout == TextLayoutLeft || layout == TextLayoutCentre || rightAligned;

  int y = 0;
  size_t position = 0;
  // Empty text runs no paragraph and still yields one empty frame. A final line feed adds no empty
  // paragraph.
  while (position < text.size()) {
    size_t lineFeed = text.find('\n', position);
    if (lineFeed == std::string::npos) lineFeed = text.size();
    const std::string paragraph = text.substr(position, lineFeed - position);
    position = lineFeed + 1;

    // Unwrapped paragraphs go on one line each at the left edge and never start a new page.
    if (layout == TextLayoutUnwrapped) {
      DrawWord(*page, paragraph, 0, y, style, shadow);
      y += advance;
      continue;
    }

    const std::vector<std::string> words = SplitAtSpaces(paragraph);
    std::vector<int> widths(words.size());
    for (size_t i = 0; i < words.size(); ++i) MeasureWithCurrentStyle(words[i], widths[i], unused);

    size_t first = 0;
    while (first < words.size()) {
      size_t taken = 0;
      long long sum = 0;
      while (first + taken < words.size()) {
        long long cost = static_cast<long long>(widths[first + taken]) + spaceWidth;
        // Each word costs its width plus one space, and a line stops before the sum reaches the
        // page width. With width 100, space 5 and words 40, 40, 20, the sums are 45 and 90, and
        // 115 ends the line at two words.
        if (sum + cost >= pageWidth) break;
        sum += cost;
        ++taken;
      }
      // A word wider than the line gets a line of its own, cut at the right edge.
      if (taken == 0) {
        taken = 1;
        sum = static_cast<long long>(widths[first]) + spaceWidth;
      }
      const int gaps = static_cast<int>(taken) - 1;
      const int divisor = std::max(1, gaps);
      // The trailing space is left out: 90 - 5 = 85.
      const int lineWidth = static_cast<int>(sum - spaceWidth);
      int spacing = spaceWidth;
      if (!plainSpacing) {
        spacing = rules.wideJustify
                      ? std::max(spaceWidth, ((pageWidth - lineWidth) + (gaps - 1) * spaceWidth) / divisor)
                      : (pageWidth - lineWidth) / divisor + spaceWidth;
      }

      // A page that already holds a line and has no room for this one becomes a frame.
      if (y > 0 && pageHeight <= y + lineHeight) {
        clip.AddFrame(page.release());
        page.reset(NewPage(pageWidth, pageHeight, style.backColour));
        y = 0;
      }

      auto drawn = [&](size_t index) {
        // Only the paragraph's last word is hidden, on whichever line it lands.
        return !(rules.dropLastWord && index == words.size() - 1);
      };
      auto isTab = [&](size_t index) { return rules.tabWords && words[index] == "\t"; };
      if (rightAligned) {
        // Words are placed from the right edge leftward, each with a space after it. Tab words
        // take no room here.
        int x = pageWidth;
        for (size_t i = taken; i-- > 0;) {
          size_t index = first + i;
          if (isTab(index)) continue;
          x -= widths[index] + spaceWidth;
          if (drawn(index)) DrawWord(*page, words[index], x, y, style, shadow);
        }
      } else {
        // Centring uses the clip's width, which for OText is 10 more than the page width.
        int x = layout == TextLayoutCentre ? (clip.width - lineWidth) / 2 : 0;
        for (size_t i = 0; i < taken; ++i) {
          size_t index = first + i;
          if (isTab(index)) {
            x += 4 * spacing;
            continue;
          }
          if (drawn(index)) DrawWord(*page, words[index], x, y, style, shadow);
          x += widths[index] + spacing;
        }
      }
      y += advance;
      first += taken;
    }
  }
  // The last page is always added, even when empty, and the background is keyed so it does not
  // show.
  clip.AddFrame(page.release());
  clip.SetColourKey(style.backColour);
}

void MeasureParagraphs(const std::string& text, const OFontInfo& style, int& widest, int& lineHeight,
                       int& spaceWidth, int& paragraphs) {
  currentFontInfo = style;
  int unused = 0;
  MeasureWithCurrentStyle(text, unused, lineHeight);
  MeasureWithCurrentStyle(" ", spaceWidth, unused);
  widest = 0;
  paragraphs = 0;
  size_t position = 0;
  while (position < text.size()) {
    size_t lineFeed = text.find('\n', position);
    if (lineFeed == std::string::npos) lineFeed = text.size();
    int width = 0;
    MeasureWithCurrentStyle(text.substr(position, lineFeed - position), width, unused);
    widest = std::max(widest, width);
    ++paragraphs;
    position = lineFeed + 1;
  }
}

void ClearTextPages(OClip& clip) {
  // The clip owns its frames and sequences. Counts and indexes are zeroed so that nothing still
  // points at the deleted ones.
  for (OClip* sequence : clip.sequences) delete sequence;
  for (OBitmap* frame : clip.frames) delete frame;
  clip.sequences.clear();
  clip.frames.clear();
  clip.frameCount = clip.sequenceCount = 0;
  clip.frameIndex = clip.sequenceIndex = 0;
  // Layer 0 showed one of the deleted frames; overlays behind it belong to others.
  if (clip.layers.empty())
    clip.layers.push_back(nullptr);
  else
    clip.layers[0] = nullptr;
}
