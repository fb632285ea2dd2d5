// Fixed text metrics for layout tests: a character is a third of the point size wide and a cell
// is the point size + 4 high, whatever the text. Draws and picture reads are recorded.
#pragma once
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/help/AScrollText.h"
#include "dialogs/help/MarkupServices.h"
#include "engine/bitmap/OBitmap.h"

namespace fixtures {

struct Drawn {
  std::string text;
  int x, y;
  OFontInfo style;
  bool onCanvas;
};

class FakeMarkup : public MarkupServices {
 public:
  bool Measure(OBitmap*, const OFontInfo& style, const char* text, int* width, int* height) override {
    *width = static_cast<int>(std::string(text).size()) * (style.pointSize / 3);
    *height = style.pointSize + 4;
    return true;
  }
  void Draw(OBitmap* target, const OFontInfo& style, const char* text, int x, int y) override {
    drawn.push_back({text, x, y, style, target == canvas});
  }
  // A JPEG is made only within the limit, as the real loader reads its header first.
  bool LoadJpeg(OBitmap* picture, const std::string& path, long long maxPixels) override {
    return Load(picture, path, maxPixels);
  }
  bool LoadClipPicture(OBitmap* picture, const std::string& path) override { return Load(picture, path, -1); }

  // Pictures the loaders know, by path.
  struct Size {
    int w, h;
  };
  std::map<std::string, Size> files;
  std::map<std::string, int> opens;
  std::map<std::string, int> made;  // pictures made, by path
  std::vector<Drawn> drawn;
  const OBitmap* canvas = nullptr;

 private:
  bool Load(OBitmap* picture, const std::string& path, long long maxPixels) {
    ++opens[path];
    auto found = files.find(path);
    if (found == files.end()) return false;
    if (maxPixels >= 0 && static_cast<long long>(found->second.w) * found->second.h > maxPixels) return false;
    ++made[path];
    return picture->Create(found->second.w, found->second.h, 0x00FF00);
  }
};

// Bold-free 12-point text: a character and a blank are 4 px wide, a cell 16 high.
inline OFontInfo PlainStyle(int pointSize = 12) {
  OFontInfo style;
  style.pointSize = pointSize;
  style.flags = 0;
  style.textColour = 0x112233;
  style.backColour = 0x5946BE;
  return style;
}

// A text clip with the fake metrics, ready for AddText.
struct MarkupClip {
  explicit MarkupClip(int width, int height = 200, OFontInfo style = PlainStyle()) {
    clip = std::make_unique<AScrollText>(&style, 0, 0, width, height, "", 0, false, 0, &services);
    services.canvas = clip->canvas;
  }
  // Registers a picture of a size under a name, as an add tag would.
  void AddPicture(const std::string& name, int w, int h) {
    auto picture = std::make_unique<OBitmap>();
    picture->Create(w, h, 0x00FF00);
    clip->pictures[name] = picture.get();
    clip->ownedPictures.push_back(std::move(picture));
  }
  FakeMarkup services;
  std::unique_ptr<AScrollText> clip;
};

// One item: a word (runs of one letter longer than 3 as "a*10"), TAB, or PIC name.
inline std::string DescribeItem(const AScrollWord& word) {
  std::string text = word.text;
  if (word.isPicture) return "PIC " + text + "(" + std::to_string(word.width) + ")";
  if (text == "\t") return "TAB(" + std::to_string(word.width) + ")";
  if (text.empty()) text = "\"\"";
  if (text.size() > 3 && text.find_first_not_of(text[0]) == std::string::npos)
    text = std::string(1, text[0]) + "*" + std::to_string(text.size());
  return text + "(" + std::to_string(word.width) + ")";
}

// "w88 h16 al0 vp2 ap0 in0 g16: a*10(40) b*10(40)"
inline std::string DescribeLine(const AScrollString& line) {
  char head[96];
  std::snprintf(head, sizeof head, "w%d h%d al%d vp%d ap%d in%d g%d:", line.width, line.height, line.alignment,
                line.verticalPlacement, line.alignPictures ? 1 : 0, line.indent, line.wordGap);
  std::string out = head;
  for (const auto& word : line.words) out += " " + DescribeItem(*word);
  return out;
}

inline std::vector<std::string> DescribeLines(const AScrollText& clip) {
  std::vector<std::string> out;
  for (const auto& line : clip.lines) out.push_back(DescribeLine(*line));
  return out;
}

}  // namespace fixtures
