// Fuzzes the help text with its real picture loaders and text renderer: the first bytes become a
// picture file that the text registers both as a JPEG and as a clip, beside pictures of the
// generated data; the rest is the mark-up. Any input lays out, draws inside the canvas and keeps
// the pictures within their budget.
// link: dialogs_help engine_clip engine_bitmap engine_crypto engine_core
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/help/AScrollText.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/core/DataFiles.h"

namespace {

struct Setup {
  std::string folder;
  Setup() {
    char pattern[] = "/tmp/vortaline-fuzz-help-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    const char* generated = std::getenv("VORTALINE_DATA");
    const std::string from = generated && *generated ? generated : VORTALINE_FUZZ_DATA;
    if (symlink((from + "/clp").c_str(), (folder + "/clp").c_str()) != 0) std::abort();
    vortaline::SetDataDirectory(folder);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  if (size < 3) return 0;
  const size_t pictureBytes = std::min<size_t>(size - 3, size_t(data[0]) << 8 | data[1]);
  const int width = 40 + data[2] * 3;
  FILE* f = std::fopen((setup.folder + "/p.bin").c_str(), "wb");
  if (!f) std::abort();
  if (pictureBytes > 0 && std::fwrite(data + 3, 1, pictureBytes, f) != pictureBytes) std::abort();
  std::fclose(f);
  const std::string text = "<add_jpeg_j_p.bin><add_clip_c_P.BIN><add_clip_k_clp\\balls0.clp>" +
                           std::string(reinterpret_cast<const char*>(data + 3 + pictureBytes), size - 3 - pictureBytes);

  OFontInfo style;
  style.pointSize = 12;
  AScrollText clip(&style, 0, 0, width, 120, "", 1, true, 0);
  clip.AddText(text, 1, false);
  long long pixels = 0;
  for (const auto& picture : clip.ownedPictures) pixels += static_cast<long long>(picture->Width()) * picture->Height();
  if (pixels > (4LL << 20)) std::abort();
  clip.Render(0, false);
  clip.Render(clip.TotalHeight() / 2, true);
  clip.AddText(text, 0, true);
  clip.Render(1, false);
  return 0;
}
