// The sound inside a RIFF/WAVE image, for every backend alike: which images are sane enough to
// play, and where their samples lie.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

struct WaveImage {
  uint32_t rate = 0;  // frames per second
  int channels = 0;   // 1 or 2
  int bits = 0;       // 8 (unsigned) or 16 (signed, little-endian)
  const unsigned char* samples = nullptr;  // the data chunk, inside the image
  size_t sampleBytes = 0;                  // whole frames only

  size_t FrameBytes() const { return static_cast<size_t>(channels) * static_cast<size_t>(bits / 8); }
  // The length in milliseconds, rounded up.
  uint32_t DurationMs() const;
};

// Sane sounds only: integer PCM (plain, or in the extensible format), 4,000 to 192,000 frames a
// second, 1 or 2 channels, 8 or 16 bits, a data chunk that the image holds whole (no longer than
// the file) with at least one frame. Anything else is false: such an image plays nothing.
bool ReadWaveImage(const unsigned char* image, size_t size, WaveImage& out);

}  // namespace platform
