#include "engine/platform/headless/HeadlessAudio.h"

#include <cstring>

namespace platform {

namespace {

uint32_t Le32(const unsigned char* p) {
  return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Damaged files may claim any chunk count; looking further than this is not worth it.
constexpr int chunkLimit = 10000;

struct WaveFormat {
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
};

bool Playable(const WaveFormat& f) {
  uint16_t tag = f.tag;
  if (tag != 1 && tag != 3 && tag != 0xFFFE) return false;
  bool bitsOk = tag == 3 ? (f.bits == 32 || f.bits == 64)
                         : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk || f.channels < 1 || f.channels > 8 || f.rate == 0 || f.rate > 384000) return false;
  return f.blockAlign >= f.channels * (f.bits / 8);
}

}  // namespace

HeadlessAudio::~HeadlessAudio() {
  if (detail::currentAudio == this) SetCurrentAudio(nullptr);
}

std::vector<int> HeadlessAudio::StartedIds() const {
  std::vector<int> ids;
  for (const PlayRecord& r : plays)
    if (r.outcome == Started) ids.push_back(r.id);
  return ids;
}

bool HeadlessAudio::WaveDuration(const unsigned char* image, size_t size, uint32_t& ms) {
  if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
    return false;
  WaveFormat format;
  bool haveFormat = false;
  size_t pos = 12;
  for (int n = 0; n < chunkLimit && size - pos >= 8; ++n) {
    const unsigned char* chunk = image + pos;
    uint32_t length = Le32(chunk + 4);
    size_t available = size - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || available < 16) return false;
      format.tag = Le16(chunk + 8);
      format.channels = Le16(chunk + 10);
      format.rate = Le32(chunk + 12);
      format.blockAlign = Le16(chunk + 20);
      format.bits = Le16(chunk + 22);
      if (format.tag == 0xFFFE) {
        // The real sample type sits in the extension's sub-format.
        if (length < 40 || available < 40) return false;
        format.tag = Le16(chunk + 32);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat || !Playable(format)) return false;
      uint64_t bytes = length < available ? length : available;  // a cut-off file plays what it has
      uint64_t frames = bytes / format.blockAlign;
      if (frames == 0) return false;
      uint64_t total = (frames * 1000 + format.rate - 1) / format.rate;
      ms = total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
      return true;
    }
    if (length > available) return false;
    pos += 8 + size_t(length) + (length & 1);
    if (pos > size) return false;
  }
  return false;
}

void HeadlessAudio::PlayWave(int id, const unsigned char* image, size_t size, bool interrupt) {
  uint32_t at = Now();
  uint32_t duration = 0;
  if (!WaveDuration(image, size, duration)) {
    plays.push_back({at, id, interrupt, Ignored});
    return;
  }
  if (!interrupt && IsPlaying()) {
    plays.push_back({at, id, interrupt, Dropped});
    return;
  }
  plays.push_back({at, id, interrupt, Started});
  playingId = id;
  playingImage.assign(image, image + size);
  audibleUntil = at + duration;
}

void HeadlessAudio::StopAll() {
  ++stopCount;
  playingId = -1;
  playingImage.clear();
  audibleUntil = Now();
}

bool HeadlessAudio::IsPlaying() {
  return playingId >= 0 && static_cast<int32_t>(audibleUntil - Now()) > 0;
}

}  // namespace platform
