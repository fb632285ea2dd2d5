// Fuzzes the clip file reader: any file is refused or loaded whole, and what loads can show every
// frame of every sequence, run its frame actions and be copied, sharing its pixels.
// link: engine_clip engine_bitmap engine_crypto engine_core
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"

namespace {

const std::string& FilePath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/vortaline-fuzz-clip-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    return std::string(pattern) + "/x.clp";
  }();
  return path;
}

void Exercise(OClip& clip) {
  for (int s = -1; s <= clip.sequenceCount; ++s)
    for (int f = -1; f <= clip.frameCount + 1; ++f) clip.SetFrame(f, s);
  for (int tick = 0; tick < 12; ++tick) clip.Update(100);
  for (OBitmap* layer : clip.layers)
    if (layer && layer->Pixels() && (layer->Width() < 1 || layer->Height() < 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(FilePath().c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);

  OClip clip;
  clip.Load(FilePath().c_str());
  // A refused file keeps what it received so far: that too must be safe to show and copy.
  OClip copy(clip, 0);
  Exercise(clip);
  Exercise(copy);
  OClip again;
  again.CopyFrom(&copy, 1);
  Exercise(again);
  return 0;
}
