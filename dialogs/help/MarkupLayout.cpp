// The line layout of mark-up text. Every line closed takes at least one item, so any text, however
// it is made, ends; an item that cannot fit beside what a line holds waits for the next line, one
// that cannot fit beside a floating picture goes below it, and one that cannot fit on an empty line
// stands alone on a line of its own.
#include "dialogs/help/MarkupLayout.h"

#include <algorithm>
#include <climits>
#include <string>

#include "dialogs/help/AScrollString.h"
#include "dialogs/help/AScrollText.h"
#include "dialogs/help/MarkupServices.h"
#include "engine/core/DataFiles.h"

namespace {

constexpr int kBold = 1, kItalic = 2, kUnderline = 4;
// The red block that stands in for a picture that cannot be read.
constexpr int kMissingPictureSize = 10;
constexpr int kMissingPictureColour = 0xFF0000;

char LowerByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithLower(std::string_view text, size_t at, std::string_view lowerTag) {
  if (text.size() - at < lowerTag.size()) return false;
  for (size_t k = 0; k < lowerTag.size(); ++k)
    if (LowerByte(text[at + k]) != lowerTag[k]) return false;
  return true;
}

// The runtime's atol: leading white space, a sign, digits; saturated instead of overflowing.
long long ReadNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
  return negative ? -value : value;
}

// Picture paths of a text stay inside the data directory: no absolute path, no "..".
bool IsDataPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

int ToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

std::string ToLowerCopy(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) c = LowerByte(c);
  return lower;
}

MarkupLayout::MarkupLayout(AScrollText& textClip) : clip(textClip) {}

std::string MarkupLayout::Rewrite(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4 + 8);
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\t') {
      out += "\t ";
      ++i;
    } else if (StartsWithLower(text, i, "<br>")) {
      out += " \n";
      i += 4;
    } else if (StartsWithLower(text, i, "<tab>")) {
      out += "\t ";
      i += 5;
    } else if (c == '<') {
      // The byte after a "<" is looked at only for a ">"; so "<<b>" keeps its second "<".
      out += " <";
      ++i;
      if (i < text.size()) {
        out += text[i];
        if (text[i] == '>') out += ' ';
        ++i;
      }
    } else if (c == '>') {
      out += "> ";
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

void MarkupLayout::Run(const std::string& text, int startAlignment, bool append) {
  if (!append) clip.DeleteLines();
  if (text.empty() || text == " ") return;
  saved = clip.textStyle;
  alignment = startAlignment;
  clipWidth = clip.width;
  const std::string rewritten = Rewrite(text + " \n");
  std::string_view rest(rewritten);
  while (!rest.empty()) {
    const size_t newline = rest.find('\n');
    const std::string_view paragraph = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (!paragraph.empty()) LayParagraph(paragraph);
  }
  clip.textStyle = saved;
}

void MarkupLayout::LayParagraph(std::string_view paragraph) {
  placement = 2;
  picturesAligned = false;
  paragraphIndent = 0;
  lineHeight = 0;
  paragraphMadeLines = false;
  size_t cursor = 0;
  while (cursor < paragraph.size()) {
    line = std::make_unique<AScrollString>();
    x = paragraphIndent;
    pictureFirst = false;
    // A line that holds nothing yet always takes the next item, whatever its x: so every line
    // moves the paragraph on. Closing a line lets go of it.
    while (line && cursor < paragraph.size() && (NoWrap() || x < clipWidth || line->words.empty())) {
      const size_t tokenStart = cursor;
      size_t blank = paragraph.find(' ', cursor);
      if (blank == std::string_view::npos) blank = paragraph.size();
      const std::string token(paragraph.substr(cursor, blank - cursor));
      cursor = blank;
      while (cursor < paragraph.size() && paragraph[cursor] == ' ') ++cursor;
      if (ApplyTag(token)) continue;

      Item item;
      const bool joins = MakeItem(token, item);
      if (joins) lineHeight = std::max(lineHeight, item.height);
      if (joins && (NoWrap() || x + item.width <= clipWidth)) {
        Place(item);
      } else if (joins && line->words.empty() && paragraphIndent > 0) {
        // No room beside the floating picture: the rest of the paragraph runs below it at full
        // width, and the item is taken again there.
        cursor = tokenStart;
        MoveBelowFloat();
      } else if (joins && (item.width > clipWidth || line->words.empty())) {
        PlaceAlone(item);
      } else {
        // Taken again first on the next line; a picture comes back as its whole reference.
        cursor = tokenStart;
        CloseLine(false);
      }
    }
    if (line) CloseLine(false);
  }
  // The last line of a paragraph keeps natural spacing.
  if (paragraphMadeLines) clip.lines.back()->wordGap = ToInt(BlankWidth(clip.textStyle));
}

bool MarkupLayout::NoWrap() const { return alignment == AlignLeftNoWrap || alignment == AlignRightNoWrap; }

bool MarkupLayout::ApplyTag(const std::string& token) {
  if (token.empty() || token[0] != '<') return false;
  const std::string lower = ToLowerCopy(token);
  OFontInfo& text = clip.textStyle;
  OFontInfo& shadow = clip.shadowStyle;
  auto setFlag = [&](int bit, bool on) {
    text.flags = on ? (text.flags | bit) : (text.flags & ~bit);
    shadow.flags = on ? (shadow.flags | bit) : (shadow.flags & ~bit);
  };
  if (lower == "<b>") {
    setFlag(kBold, true);
  } else if (lower == "</b>") {
    setFlag(kBold, false);
  } else if (lower == "<sh>") {
    clip.shadowOn = true;
  } else if (lower == "</sh>") {
    clip.shadowOn = false;
  } else if (lower == "<i>") {
    setFlag(kItalic, true);
  } else if (lower == "</i>") {
    setFlag(kItalic, false);
  } else if (lower == "<u>") {
    setFlag(kUnderline, true);
  } else if (lower == "</u>") {
    setFlag(kUnderline, false);
  } else if (lower == "<normal>") {
    text.flags = 0;
    shadow.flags = 0;
  } else if (lower.compare(0, 11, "<font_size_") == 0) {
    std::string number = token.substr(11);
    if (!number.empty()) number.pop_back();
    const long long size = ReadNumber(number);
    // Zero changes nothing; so do sizes no text of ours needs, which only exhaust memory.
    if (size >= 1 && size <= kMaxMarkupPointSize) {
      text.pointSize = static_cast<int>(size);
      shadow.pointSize = static_cast<int>(size);
    }
  } else if (lower == "</font_size>") {
    text.pointSize = saved.pointSize;
    shadow.pointSize = saved.pointSize;
  } else if (lower == "<inverse>") {
    std::swap(text.textColour, text.backColour);
    clip.shadowOn = false;
  } else if (lower == "<left>") {
    alignment = AlignLeft;
  } else if (lower == "<right>") {
    alignment = AlignRight;
  } else if (lower == "<center>") {
    alignment = AlignCentre;
  } else if (lower == "<justify>") {
    alignment = AlignJustify;
  } else if (lower == "<left_clip>") {
    alignment = AlignLeftNoWrap;
  } else if (lower == "<right_clip>") {
    alignment = AlignRightNoWrap;
  } else if (lower.compare(0, 10, "<add_jpeg_") == 0) {
    Register(true, token.substr(10));
  } else if (lower.compare(0, 10, "<add_clip_") == 0) {
    Register(false, token.substr(10));
  } else {
    return false;
  }
  return true;
}

void MarkupLayout::Register(bool jpeg, const std::string& rest) {
  const size_t separator = rest.find('_');
  if (separator == std::string::npos) return;
  const std::string key = rest.substr(0, separator);
  if (clip.pictures.count(key)) return;  // registered once; the file is not read again
  // Every key costs a picture and a read, even one naming nothing.
  if (clip.pictures.size() >= static_cast<size_t>(kMaxMarkupPictures)) return;
  std::string path = rest.substr(separator + 1);
  if (!path.empty()) path.pop_back();
  auto picture = std::make_unique<OBitmap>();
  MarkupServices& services = clip.Services();
  if (usedPixels < 0) {
    // What the clip held before this text; from here on each new picture is added as it comes.
    usedPixels = 0;
    for (const auto& owned : clip.ownedPictures) usedPixels += static_cast<long long>(owned->Width()) * owned->Height();
  }
  const long long left = kPicturePixelBudget - usedPixels;
  const std::string fileKey = (jpeg ? "jpeg:" : "clip:") + path;
  const auto earlier = readFiles.find(fileKey);
  bool loaded = false;
  if (earlier != readFiles.end()) {
    // The budget only shrinks, so a file that gave nothing before gives nothing now.
    loaded = earlier->second && picture->Share(earlier->second);
  } else {
    // A JPEG's size is in its header: one past what is left is refused before it is decoded.
    loaded = IsDataPath(path) && left >= 0 &&
             (jpeg ? services.LoadJpeg(picture.get(), path, left) : services.LoadClipPicture(picture.get(), path));
    if (IsDataPath(path) && left < 0)
      vortaline::TellRefused(vortaline::ResolveDataPath(path), "the pictures of its text already have the " +
                                                                   std::to_string(kPicturePixelBudget) +
                                                                   " pixels they may share");
  }
  if (loaded && static_cast<long long>(picture->Width()) * picture->Height() > left) {
    loaded = false;
    vortaline::TellRefused(vortaline::ResolveDataPath(path),
                           "a picture of " + std::to_string(picture->Width()) + " x " +
                               std::to_string(picture->Height()) + " pixels, over the " + std::to_string(left) +
                               " left of the " + std::to_string(kPicturePixelBudget) +
                               " the pictures of its text may share");
  }
  if (earlier == readFiles.end()) readFiles[fileKey] = loaded ? picture.get() : nullptr;
  if (!loaded) {
    picture = std::make_unique<OBitmap>();
    picture->Create(kMissingPictureSize, kMissingPictureSize, kMissingPictureColour);
  }
  usedPixels += static_cast<long long>(picture->Width()) * picture->Height();
  clip.pictures[key] = picture.get();
  clip.ownedPictures.push_back(std::move(picture));
}

bool MarkupLayout::MakeItem(const std::string& token, Item& item) {
  long long w = 0, h = 0;
  Measure(clip.textStyle, token.c_str(), w, h);
  if (token.empty()) w = 0;
  if (token == "\t") {
    Measure(clip.textStyle, " ", w, h);
    w *= 5;
  }
  item.text = token;
  const std::string lower = ToLowerCopy(token);
  const bool up = lower.find("<pic_up_") != std::string::npos;
  const bool down = lower.find("<pic_down_") != std::string::npos;
  const bool centre = lower.find("<pic_center_") != std::string::npos;
  if (up || down || centre) {
    std::string name = token;
    if (up) name.erase(0, std::min<size_t>(8, name.size()));
    if (down) name.erase(0, std::min<size_t>(10, name.size()));
    if (centre) name.erase(0, std::min<size_t>(12, name.size()));
    if (!name.empty()) name.pop_back();
    const auto found = clip.pictures.find(name);
    if (found == clip.pictures.end()) {
      item.text = "NO_SUCH_PICTURE";
      Measure(clip.textStyle, item.text.c_str(), w, h);
    } else {
      const long long pw = std::max(0, found->second->Width());
      long long ph = std::max(0, found->second->Height());
      if (x + pw > clipWidth && pw < clipWidth && !line->words.empty()) return false;
      if (ph < lineHeight) picturesAligned = true;
      if (x == 0) {
        // First on a later line: the picture floats at the left and the paragraph's further
        // lines run beside it. Without room for it and its margin there is nothing beside it.
        paragraphIndent = pw + 5;
        pictureFirst = true;
        floatFirstLine = clip.lines.size();
        floatHeight = std::max(0, found->second->Height());
        ph = lineHeight;
        x = 5;
        if (pw + 5 > clipWidth) paragraphIndent = 0;
      }
      placement = up ? 0 : (down ? 1 : 2);
      item.isPicture = true;
      item.text = name;
      item.pictureHeight = found->second->Height();
      w = pw;
      if (pw >= clipWidth) ph = lineHeight;
      h = ph;
    }
  }
  item.width = w;
  item.height = h;
  return true;
}

void MarkupLayout::Place(const Item& item) {
  auto word = std::make_unique<AScrollWord>();
  word->isPicture = item.isPicture;
  word->text = item.text;
  word->textStyle = clip.textStyle;
  word->shadowStyle = clip.shadowStyle;
  word->width = ToInt(item.width);
  word->shadowOn = clip.shadowOn;
  line->words.push_back(std::move(word));
  x += item.width + BlankWidth(clip.textStyle);
}

void MarkupLayout::CloseLine(bool beforeOverWide) {
  // A line without items would only be an empty gap in the text; it is not kept.
  if (!line || line->words.empty()) {
    line.reset();
    return;
  }
  // The space left is spread over the gaps between the items; before an over-wide item that
  // item counts as one of them.
  const int items = static_cast<int>(line->words.size());
  const int divisor = std::max(1, beforeOverWide ? items : items - 1);
  const long long blank = BlankWidth(saved);
  if (lineHeight == 0) lineHeight = CapitalHeight(saved);
  // Only left and justified lines are stretched to the width: a stretched centred or right line
  // would be pushed past the right edge by its offset, and a line that does not wrap may be wider
  // than the clip, where stretching would pile its words onto each other.
  const long long gap =
      (alignment == AlignLeft || alignment == AlignJustify) ? (clipWidth - x) / divisor + blank : blank;
  const long long indent = pictureFirst ? 0 : paragraphIndent;
  line->Setup(ToInt(x), ToInt(lineHeight), alignment, placement, picturesAligned, ToInt(indent), ToInt(gap));
  clip.lines.push_back(std::move(line));
  paragraphMadeLines = true;
  lineHeight = CapitalHeight(clip.textStyle);
}

void MarkupLayout::PlaceAlone(const Item& item) {
  long long height = lineHeight;  // already counts the item
  const long long indent = pictureFirst ? 0 : paragraphIndent;
  CloseLine(true);
  if (item.isPicture) height = std::max(height, item.pictureHeight);
  line = std::make_unique<AScrollString>();
  Place(item);
  line->Setup(ToInt(item.width), ToInt(height), alignment, placement, picturesAligned, ToInt(indent),
              ToInt(BlankWidth(saved)));
  clip.lines.push_back(std::move(line));
  paragraphMadeLines = true;
  lineHeight = CapitalHeight(clip.textStyle);
}

void MarkupLayout::MoveBelowFloat() {
  // The lines from the picture's own down to the last one beside it; what they leave of the
  // picture's height becomes a line of its own, holding one empty item, so the next line starts
  // below the picture.
  long long used = 0;
  for (size_t k = floatFirstLine; k < clip.lines.size(); ++k) used += clip.lines[k]->height + clip.lineGap;
  if (used < floatHeight) {
    auto gap = std::make_unique<AScrollString>();
    auto empty = std::make_unique<AScrollWord>();
    empty->textStyle = clip.textStyle;
    empty->shadowStyle = clip.shadowStyle;
    gap->words.push_back(std::move(empty));
    const long long height = std::max(0LL, floatHeight - used - clip.lineGap);
    gap->Setup(0, ToInt(height), alignment, placement, picturesAligned, 0, ToInt(BlankWidth(saved)));
    clip.lines.push_back(std::move(gap));
    paragraphMadeLines = true;
  }
  paragraphIndent = 0;
  x = 0;
}

void MarkupLayout::Measure(const OFontInfo& style, const char* text, long long& width, long long& height) {
  int w = 0, h = 0;
  if (!clip.Services().Measure(clip.canvas, style, text, &w, &h)) w = h = 0;
  width = w;
  height = h;
}

long long MarkupLayout::BlankWidth(const OFontInfo& style) {
  long long w = 0, h = 0;
  Measure(style, " ", w, h);
  return w;
}

long long MarkupLayout::CapitalHeight(const OFontInfo& style) {
  long long w = 0, h = 0;
  Measure(style, "W", w, h);
  return h;
}
