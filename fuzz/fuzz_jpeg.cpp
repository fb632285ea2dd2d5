// Feeds arbitrary bytes to the JPEG loader, into a fresh picture and into a shared section, as
// clip files and help-text pictures would; what loads is never past the pixel cap.
// link: engine_bitmap
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/bitmap/Jpeg.h"
#include "engine/bitmap/OBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  int length = static_cast<int>(size);
  {
    OBitmap picture;
    if (LoadJpegMemory(&picture, data, length, nullptr) &&
        static_cast<long long>(picture.Width()) * picture.Height() > kMaxFilePicturePixels)
      std::abort();
  }
  {
    DibSection* section = new DibSection();  // goes with the last picture placed in it
    if (!section->Create(64, 64)) {
      delete section;
      return 0;
    }
    OBitmap anchor(8, 8, section);
    OBitmap picture(4, 4, section);
    LoadJpegMemory(&picture, data, length, section);
  }
  return 0;
}
