// Turns a text in the help's tag language into the laid-out lines of an AScrollText: rewriting,
// paragraphs, tokens, tags, picture registration, wrapping and stretched spacing.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/bitmap/OBitmap.h"

class AScrollString;
class AScrollText;

// A copy with the letters A to Z made lower case; every other byte stays as it is.
std::string ToLowerCopy(std::string_view s);

// Largest point size a font-size tag may ask for; larger, zero and negative sizes change nothing.
constexpr int kMaxMarkupPointSize = 200;
// Most pictures one text clip registers, ten times as many as the game's help: later add tags
// register nothing.
constexpr int kMaxMarkupPictures = 100;
// All the pictures one text registers share this many pixels (a few times the whole help box);
// past it a picture gets the missing-picture box, so no text can make the game swell.
constexpr long long kPicturePixelBudget = 4LL << 20;

class MarkupLayout {
 public:
  explicit MarkupLayout(AScrollText& clip);

  // The whole of AScrollText::AddText.
  void Run(const std::string& text, int alignment, bool append);

  // The text with every tag and tab standing apart between blanks and "<br>" made a newline.
  static std::string Rewrite(const std::string& text);

 private:
  struct Item {
    std::string text;
    bool isPicture = false;
    long long width = 0;
    long long height = 0;
    long long pictureHeight = 0;  // a picture's own height, whatever the line made of it
  };

  void LayParagraph(std::string_view paragraph);
  bool NoWrap() const;
  bool ApplyTag(const std::string& token);
  void Register(bool jpeg, const std::string& rest);
  // The token as an item; false when a picture does not fit beside what the line holds.
  bool MakeItem(const std::string& token, Item& item);
  // Appends the line with its spacing, unless it holds no item.
  void CloseLine(bool beforeOverWide);
  void PlaceAlone(const Item& item);
  // Ends the paragraph's float: further lines start below the picture, at full width.
  void MoveBelowFloat();
  void Place(const Item& item);
  void Measure(const OFontInfo& style, const char* text, long long& width, long long& height);
  long long BlankWidth(const OFontInfo& style);
  long long CapitalHeight(const OFontInfo& style);

  AScrollText& clip;
  // What each picture file named so far gave (null: nothing), by kind and path: a file named under
  // many keys is read once, so a text cannot make the same large file be decoded over and over.
  std::map<std::string, const OBitmap*> readFiles;
  // Pixels of the clip's pictures, summed once at the first registration (-1 before).
  long long usedPixels = -1;
  OFontInfo saved;
  int alignment = 0;
  long long clipWidth = 0;
  // Paragraph state.
  int placement = 2;
  bool picturesAligned = false;
  long long paragraphIndent = 0;
  size_t floatFirstLine = 0;  // the floating picture's own line among the clip's lines
  long long floatHeight = 0;
  long long lineHeight = 0;
  bool paragraphMadeLines = false;
  // Line state.
  std::unique_ptr<AScrollString> line;
  long long x = 0;
  bool pictureFirst = false;
};
