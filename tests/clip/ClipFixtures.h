// Small builders shared by the clip, widget and screen tests: pictures of known pixels, clips
// with looks made in memory, and a scratch folder for clip files.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/ClipFileWriter.h"
#include "engine/clip/OClip.h"

namespace fixtures {

// 0xRRGGBB of picture pixel (x, y), row 0 at the top.
inline int PixelAt(const OBitmap* picture, int x, int y) {
  const unsigned char* p = picture->Pixels() + (picture->Height() - 1 - y) * picture->Stride() + x * 3;
  return p[0] | p[1] << 8 | p[2] << 16;
}

// A w x h picture of one colour.
inline OBitmap* SolidPicture(int w, int h, int colour) {
  OBitmap* picture = new OBitmap(w, h);
  picture->fillColour = colour;
  picture->Fill(nullptr);
  return picture;
}

// A clip of one frame, a w x h picture of one colour, at (x, y).
inline OClip* SolidClip(int w, int h, int colour, double x = 0, double y = 0) {
  auto* clip = new OClip();
  clip->AddFrame(SolidPicture(w, h, colour));
  clip->x = x;
  clip->y = y;
  return clip;
}

// A clip whose looks are sequences; look s has framesPerLook frames of colour looks[s] + frame.
inline void AddLooks(OClip* clip, int w, int h, const std::vector<int>& looks, int framesPerLook = 1) {
  for (int colour : looks) {
    OClip* sequence = clip->AddSequence();
    for (int f = 0; f < framesPerLook; ++f) sequence->AddFrame(SolidPicture(w, h, colour + f));
  }
  clip->SetFrame(0, 0);
}

// Distinct BGR values per pixel, top row first.
inline clipfile::Picture PatternPicture(int w, int h, int type, int seed) {
  clipfile::Picture picture;
  picture.width = w;
  picture.height = h;
  picture.type = type;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      picture.bgr.push_back(uint8_t(seed + x * 7));
      picture.bgr.push_back(uint8_t(seed * 3 + y * 11));
      picture.bgr.push_back(uint8_t(x * 5 + y * 13));
    }
  if (type == 4 || type == 5 || type == 6 || type == 26)
    for (int i = 0; i < w * h; ++i) picture.alpha.push_back(uint8_t(i * 37 + seed));
  return picture;
}

// A flat picture: what a JPEG keeps close to exactly.
inline clipfile::Picture FlatPicture(int w, int h, int type, int colour) {
  clipfile::Picture picture;
  picture.width = w;
  picture.height = h;
  picture.type = type;
  for (int i = 0; i < w * h; ++i) {
    picture.bgr.push_back(uint8_t(colour));
    picture.bgr.push_back(uint8_t(colour >> 8));
    picture.bgr.push_back(uint8_t(colour >> 16));
  }
  if (type == 4 || type == 5 || type == 6 || type == 26)
    for (int i = 0; i < w * h; ++i) picture.alpha.push_back(uint8_t(i * 29));
  return picture;
}

// A scratch folder removed with the object.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/vortaline-clip-XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "/tmp";
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

}  // namespace fixtures
