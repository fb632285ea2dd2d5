// The formatted-text clip: canvas, clearing, the renderer and the two measuring queries. The
// layout that fills the lines is MarkupLayout.
#include "dialogs/help/AScrollText.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "dialogs/help/MarkupLayout.h"
#include "dialogs/help/MarkupServices.h"

namespace {

// Positions are summed in 64 bits and handed to the pictures in a range they can clip safely.
int ToCoordinate(long long value) {
  return static_cast<int>(std::clamp<long long>(value, -(1LL << 30), 1LL << 30));
}

OFontInfo DefaultStyle() {
  OFontInfo style;
  std::strcpy(style.faceName, "Arial");
  style.pointSize = 16;
  style.flags = 1;
  style.textColour = 0x004129;
  style.backColour = 0xFFFFFF;
  style.charSet = 1;
  return style;
}

}  // namespace

AScrollText::AScrollText(const OFontInfo* style, int x, int y, int width, int height, const std::string& text,
                         int alignment, bool shadow, int shadowColour, MarkupServices* textServices)
    : OClip(nullptr), services(textServices ? textServices : &MarkupServices::Default()) {
  stopped = 1;
  textStyle = style ? *style : DefaultStyle();
  this->x = x;
  this->y = y;
  // A box whose pictures are missing can ask for a negative size; it gets an empty canvas.
  this->width = std::max(0, width);
  this->height = std::max(0, height);
  shadowStyle = textStyle;
  shadowStyle.textColour = shadowColour;
  canvas = new OBitmap();
  canvas->Create(this->width, this->height, textStyle.backColour, nullptr);
  currentFontInfo = textStyle;
  AddFrame(canvas);
  canvas->SetColourKey(textStyle.backColour);
  shadowOn = shadow;
  if (!text.empty()) {
    AddText(text, alignment, false);
    Render(0, false);
  }
}

AScrollText::~AScrollText() {
  ClearPictures();
  DeleteLines();
}

void AScrollText::AddText(const std::string& text, int alignment, bool append) {
  MarkupLayout(*this).Run(text, alignment, append);
}

void AScrollText::ClearCanvas() {
  canvas->fillColour = textStyle.backColour;
  canvas->Fill(nullptr);
}

void AScrollText::ClearPictures() {
  pictures.clear();
  ownedPictures.clear();
}

void AScrollText::DeleteLines() { lines.clear(); }

void AScrollText::ClearAll() {
  ClearCanvas();
  ClearPictures();
  DeleteLines();
}

void AScrollText::SetStyle(const OFontInfo& style, int shadowColour) {
  textStyle = style;
  shadowStyle = style;
  shadowStyle.textColour = shadowColour;
}

int AScrollText::LinesFitting(int start) const {
  const int n = static_cast<int>(lines.size());
  if (start < 0) start = 0;
  int i = start;
  long long s = 0;
  while (i < n - 1 && s + lines[i]->height < height) {
    ++i;
    s += lines[i]->height;
  }
  return std::max(0, i - start);
}

int AScrollText::TotalHeight() const {
  long long total = 0;
  for (const auto& line : lines) total += static_cast<long long>(line->height) + lineGap;
  return static_cast<int>(std::min<long long>(total, INT_MAX));
}

void AScrollText::Render(int start, bool byPixels, bool wholeLines) {
  canvas->fillColour = textStyle.backColour;
  canvas->SetColourKey(textStyle.backColour);
  ClearCanvas();
  const size_t n = lines.size();
  if (n == 0) return;

  size_t first = 0;
  long long y = 0;
  if (byPixels && start != 0) {
    if (start > 0) {
      long long s = 0;
      size_t i = 0;
      while (s < start && i < n) {
        s += static_cast<long long>(lines[i]->height) + lineGap;
        ++i;
      }
      if (wholeLines) {
        // The first line whose top is at or below the offset; none past the end.
        first = i;
      } else {
        // The line the offset falls into is drawn first, cut at the top.
        --i;
        s -= static_cast<long long>(lines[i]->height) + lineGap;
        first = i;
      }
      y = s - start;
    }
  } else {
    // Line mode: the callers keep their positions at 0 or above.
    if (start < 0) start = 0;
    if (static_cast<size_t>(start) > n - 1) return;
    first = static_cast<size_t>(start);
  }

  for (size_t i = first; i < n; ++i) {
    const AScrollString& line = *lines[i];
    const long long pitch = static_cast<long long>(line.height) + lineGap;
    if (wholeLines && i > first && y + pitch > height) break;
    // The layout makes no line without items; one from elsewhere is passed over, not an end.
    if (!line.words.empty()) DrawLine(line, y);
    y += pitch;
    if (y > height) break;
  }
  wasVisible = 0;
}

void AScrollText::DrawLine(const AScrollString& line, long long y) {
  long long x = 0;
  if (line.alignment == AlignRight || line.alignment == AlignRightNoWrap)
    x = std::max(0LL, static_cast<long long>(width) - line.width);
  else if (line.alignment == AlignCentre)
    x = (static_cast<long long>(width) - line.width) / 2;
  x += line.indent;

  for (const auto& item : line.words) {
    const AScrollWord& word = *item;
    if (!word.isPicture && word.text == "\t") {
      int blank = 0, blankHeight = 0;
      services->Measure(canvas, word.textStyle, " ", &blank, &blankHeight);
      x += 5LL * blank;
      continue;
    }
    if (word.isPicture) {
      auto found = pictures.find(word.text);
      if (found != pictures.end()) {
        const OBitmap* picture = found->second;
        long long shift = 0;
        if (line.alignPictures) {
          if (line.verticalPlacement == 1) shift = line.height - picture->Height();
          if (line.verticalPlacement == 2) shift = (line.height - picture->Height()) / 2;
        }
        canvas->Blit(picture, ToCoordinate(x), ToCoordinate(y + shift));
      }
    } else {
      int w = 0, h = 0;
      services->Measure(canvas, word.textStyle, word.text.c_str(), &w, &h);
      long long shift = 0;
      if (!line.alignPictures) {
        if (line.verticalPlacement == 1) shift = line.height - h;
        if (line.verticalPlacement == 2) shift = (line.height - h) / 2;
      }
      DrawWord(word, ToCoordinate(x), ToCoordinate(y + shift));
    }
    x += word.width + (word.width != 0 ? line.wordGap : 0);
  }
}

void AScrollText::DrawWord(const AScrollWord& word, int x, int y) {
  const char* text = word.text.c_str();
  if (!word.shadowOn) {
    services->Draw(canvas, word.textStyle, text, x, y);
    return;
  }
  services->Draw(canvas, word.shadowStyle, text, x + shadowDx, y + shadowDy);
  // The word over its shadow with the word's background keyed out, so the shadow shows between
  // the letters. Only the part of the cell that lands on the canvas is made: a huge word must
  // not ask for a huge picture.
  int w = 0, h = 0;
  services->Measure(canvas, word.textStyle, text, &w, &h);
  const long long left = std::max<long long>(x, 0);
  const long long top = std::max<long long>(y, 0);
  const long long right = std::min<long long>(static_cast<long long>(x) + w + shadowDx + 2, width);
  const long long bottom = std::min<long long>(static_cast<long long>(y) + h + shadowDy + 2, height);
  if (right <= left || bottom <= top) return;
  OBitmap overlay;
  if (!overlay.Create(static_cast<int>(right - left), static_cast<int>(bottom - top), textStyle.backColour))
    return;
  services->Draw(&overlay, word.textStyle, text, ToCoordinate(x - left), ToCoordinate(y - top));
  overlay.SetColourKey(word.textStyle.backColour);
  canvas->Blit(&overlay, static_cast<int>(left), static_cast<int>(top));
}
