/*
 * Checks that a RIFF/WAVE image holds playable PCM and finds where its samples lie, without
 * copying anything. ReadWaveImage walks the chunks after the 12-byte RIFF header. It fills a local
 * WaveImage from the "fmt " chunk and copies it to out only when a later "data" chunk completes
 * it, so out is untouched on every failure. DurationMs then derives a length from the rate and the
 * whole frames found.
 */
#include "engine/platform/WaveImage.h"

#include <cstring>

namespace platform {

namespace {

uint32_t Le32(const unsigned char* p) {
  return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kPcm = 1;
constexpr uint16_t kExtensible = 0xFFFE;
constexpr uint32_t kLowestRate = 4000;
constexpr uint32_t kHighestRate = 192000;
// Damaged files may claim any chunk count; looking further than this is not worth it.
constexpr int kChunkLimit = 10000;

}  // namespace

uint32_t WaveImage::DurationMs() const {
  const size_t frameBytes = FrameBytes();
  if (rate == 0 || frameBytes == 0) return 0;
  // Rounds up, so even one frame at 44100 Hz gives (1000 + 44099) / 44100 = 1 ms.
  const uint64_t frames = sampleBytes / frameBytes;
  const uint64_t ms = (frames * 1000 + rate - 1) / rate;
  return ms > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ms);
}

bool ReadWaveImage(const unsigned char* image, size_t size, WaveImage& out) {
  if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
    return false;
  WaveImage found;
  bool haveFormat = false;
  size_t pos = 12;
  for (int n = 0; n < kChunkLimit && size - pos >= 8; ++n) {
    const unsigned char* chunk = image + pos;
    const uint32_t length = Le32(chunk + 4);
    const size_t available = size - pos - 8;
    if (length > available) return false;  // no chunk is longer than the file
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) return false;
      uint16_t tag = Le16(chunk + 8);
      const uint16_t channels = Le16(chunk + 10);
      const uint32_t rate = Le32(chunk + 12);
      const uint16_t blockAlign = Le16(chunk + 20);
      const uint16_t bits = Le16(chunk + 22);
      // The extensible sub-format's first two bytes, at offset 24 of the fmt body, hold the real
      // format tag.
      if (tag == kExtensible) {
        // The real sample type sits in the extension's sub-format.
        if (length < 40) return false;
        tag = Le16(chunk + 32);
      }
      if (tag != kPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < kLowestRate ||
          rate > kHighestRate || blockAlign != channels * (bits / 8))
        return false;
      // A second fmt chunk overwrites the first one.
      found.rate = rate;
      found.channels = channels;
      found.bits = bits;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A data chunk before any fmt chunk has no frame size to trim by, so it is refused.
      if (!haveFormat) return false;
      found.samples = chunk + 8;
      // Drops a trailing partial frame: 16-bit stereo (4-byte frames) with length 1003 keeps 1000.
      found.sampleBytes = length - length % found.FrameBytes();
      if (found.sampleBytes == 0) return false;
      out = found;
      return true;
    }
    // Odd-length chunks carry one pad byte, and the check after it catches padding that runs past
    // the end.
    pos += 8 + size_t(length) + (length & 1);
    if (pos > size) return false;
  }
  return false;
}

}  // namespace platform
