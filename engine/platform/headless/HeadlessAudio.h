// The test sound backend: records every play against a clock the test sets and keeps the one-voice
// rules, judging a sound's length from its WAV header. No device is touched.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/Platform.h"

namespace platform {

class HeadlessAudio final : public Audio {
 public:
  enum Outcome { Started, Dropped, Ignored };  // Ignored: not a playable WAV image
  struct PlayRecord {
    uint32_t at;  // clock time of the request
    int id;
    bool interrupt;
    Outcome outcome;
  };

  HeadlessAudio() = default;
  // Leaves CurrentAudio silent when this was the backend in use.
  ~HeadlessAudio() override;
  HeadlessAudio(const HeadlessAudio&) = delete;
  HeadlessAudio& operator=(const HeadlessAudio&) = delete;

  // The clock: its own (SetNow, Advance), or a platform's virtual clock once one is followed.
  void FollowClock(Platform* platform) { clock = platform; }
  void SetNow(uint32_t ms) { now = ms; }
  void Advance(uint32_t ms) { now += ms; }
  uint32_t Now() { return clock ? clock->NowMs() : now; }

  // Records.
  std::vector<PlayRecord> plays;
  int stopCount = 0;
  int playingId = -1;                      // the sound started last; -1 before any or after StopAll
  uint32_t audibleUntil = 0;               // clock time its sound ends; a test may move it
  std::vector<unsigned char> playingImage;  // this backend's own copy of that sound's image
  // Ids of the plays that started, in order.
  std::vector<int> StartedIds() const;

  // Length in milliseconds (rounded up) of a sane WAV image (ReadWaveImage), up to its last whole
  // sample frame; false when the image is not one that plays.
  static bool WaveDuration(const unsigned char* image, size_t size, uint32_t& ms);
  // Images prepared so far: a sound is converted once, not on every play.
  int prepareCount = 0;

  // Audio.
  std::shared_ptr<const Sound> Prepare(const unsigned char* image, size_t size) override;
  void Play(int id, const std::shared_ptr<const Sound>& sound, bool interrupt) override;
  void StopAll() override;
  bool IsPlaying() override;

 private:
  Platform* clock = nullptr;
  uint32_t now = 0;
};

}  // namespace platform
