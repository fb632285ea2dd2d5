// Fuzzes the mark-up layout and renderer: any text, at any clip width and alignment, with pictures
// of every awkward width registered, must end with items on every line, draw inside the canvas and
// register no more pictures than a clip may have.
// link: dialogs_help engine_clip engine_bitmap engine_core
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "dialogs/help/AScrollText.h"
#include "dialogs/help/MarkupLayout.h"
#include "dialogs/help/MarkupServices.h"
#include "engine/bitmap/OBitmap.h"

namespace {

// Fixed metrics, so runs are fast and repeatable; picture files get sizes from their names.
class FixedMetrics : public MarkupServices {
 public:
  bool Measure(OBitmap*, const OFontInfo& style, const char* text, int* width, int* height) override {
    *width = static_cast<int>(std::string(text).size()) * (style.pointSize / 3);
    *height = style.pointSize + 4;
    return true;
  }
  void Draw(OBitmap*, const OFontInfo&, const char*, int, int) override {}
  bool LoadJpeg(OBitmap* picture, const std::string& path, long long) override { return Load(picture, path); }
  bool LoadClipPicture(OBitmap* picture, const std::string& path) override { return Load(picture, path); }

 private:
  static bool Load(OBitmap* picture, const std::string& path) {
    if (path.size() < 2) return false;
    const int w = static_cast<unsigned char>(path[0]) % 200, h = static_cast<unsigned char>(path[1]) % 90;
    return picture->Create(std::max(1, w), std::max(1, h), 0x00FF00);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static FixedMetrics metrics;
  const int width = data[0] * 2 - 20;  // negative widths too
  const int alignment = data[1] % 7;   // 6 is no alignment of the tags
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  OFontInfo style;
  style.pointSize = 12;
  AScrollText clip(&style, 0, 0, width, 60, "", alignment, false, 0, &metrics);
  const int w = clip.width;
  const int sizes[][2] = {{50, 20}, {w - 5, 30}, {w - 3, 10}, {w, 8}, {w + 1, 40}, {w + 50, 5}, {0, 0}};
  const char* names[] = {"a", "b", "c", "d", "e", "f", "g"};
  for (int i = 0; i < 7; ++i) {
    auto picture = std::make_unique<OBitmap>();
    picture->Create(std::max(0, sizes[i][0]), sizes[i][1], 0x0000FF);
    clip.pictures[names[i]] = picture.get();
    clip.ownedPictures.push_back(std::move(picture));
  }
  clip.AddText(text, alignment, false);
  if (clip.pictures.size() > static_cast<size_t>(kMaxMarkupPictures)) std::abort();
  for (const auto& line : clip.lines)
    if (line->words.empty()) std::abort();  // such a line would hide the text after it
  clip.Render(0, false);
  clip.Render(static_cast<int>(clip.lines.size() / 2), false);
  clip.Render(clip.TotalHeight() / 3, true);
  clip.Render(-5, true);
  if (clip.LinesFitting(0) < 0 || clip.TotalHeight() < 0) std::abort();
  // Appending and laying out again over the pictures the text registered.
  clip.AddText(text, 0, true);
  return 0;
}
