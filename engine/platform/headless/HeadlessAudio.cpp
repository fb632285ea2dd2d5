/*
 * A test Audio backend that plays nothing and records what it is asked. Prepare accepts only
 * images that ReadWaveImage accepts, keeping a copy and the duration in a HeadlessSound. Play
 * appends each request to plays with its outcome and keeps one voice, whose end time is Now() plus
 * that duration. IsPlaying compares that end time with the clock, so moving the test clock ends a
 * sound.
 */
#include "engine/platform/headless/HeadlessAudio.h"

#include <memory>

#include "engine/platform/WaveImage.h"

namespace platform {

namespace {

// This backend's form of a sound: its own copy of the image and its length.
class HeadlessSound final : public Audio::Sound {
 public:
  std::vector<unsigned char> image;
  uint32_t durationMs = 0;
};

}  // namespace

HeadlessAudio::~HeadlessAudio() {
  // Clears the global current audio only when it points at this backend.
  if (detail::currentAudio == this) SetCurrentAudio(nullptr);
}

std::vector<int> HeadlessAudio::StartedIds() const {
  std::vector<int> ids;
  for (const PlayRecord& r : plays)
    if (r.outcome == Started) ids.push_back(r.id);
  return ids;
}

bool HeadlessAudio::WaveDuration(const unsigned char* image, size_t size, uint32_t& ms) {
  WaveImage wave;
  if (!ReadWaveImage(image, size, wave)) return false;
  ms = wave.DurationMs();
  return true;
}

std::shared_ptr<const Audio::Sound> HeadlessAudio::Prepare(const unsigned char* image, size_t size) {
  uint32_t duration = 0;
  if (!WaveDuration(image, size, duration)) return nullptr;
  ++prepareCount;
  auto sound = std::make_shared<HeadlessSound>();
  sound->image.assign(image, image + size);
  sound->durationMs = duration;
  return sound;
}

void HeadlessAudio::Play(int id, const std::shared_ptr<const Sound>& sound, bool interrupt) {
  const uint32_t at = Now();
  const auto* own = dynamic_cast<const HeadlessSound*>(sound.get());
  // Any sound not made by this backend, null included, fails the cast and is recorded as Ignored.
  if (!own) {
    plays.push_back({at, id, interrupt, Ignored});
    return;
  }
  // A play without interrupt while a sound is still audible is Dropped; an interrupting play
  // replaces the current one.
  if (!interrupt && IsPlaying()) {
    plays.push_back({at, id, interrupt, Dropped});
    return;
  }
  plays.push_back({at, id, interrupt, Started});
  playingId = id;
  playingImage = own->image;
  audibleUntil = at + own->durationMs;
}

void HeadlessAudio::StopAll() {
  ++stopCount;
  playingId = -1;
  playingImage.clear();
  audibleUntil = Now();
}

bool HeadlessAudio::IsPlaying() {
  // The signed difference survives clock wraparound: audibleUntil 5 against Now 0xFFFFFFFE gives
  // 7, still playing.
  return playingId >= 0 && static_cast<int32_t>(audibleUntil - Now()) > 0;
}

}  // namespace platform
