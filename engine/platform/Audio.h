// The sound output the engine needs from the system: WAV images played from memory on one voice.
// Two backends: sdl/SdlAudio for the real program, headless/HeadlessAudio for tests.
#pragma once
#include <cstddef>

namespace platform {

class Audio {
 public:
  virtual ~Audio() = default;

  // Starts a RIFF/WAVE image asynchronously and returns at once. The backend keeps its own copy,
  // so the caller may free its image straight away. interrupt: whatever sounds stops and this one
  // starts from its beginning (the same sound too). Otherwise the request is dropped while a sound
  // is audible. An image that is not a playable WAV is ignored: nothing starts, nothing stops.
  virtual void PlayWave(int id, const unsigned char* image, size_t size, bool interrupt) = 0;
  // Silences whatever sounds.
  virtual void StopAll() = 0;
  // True while a sound is audible.
  virtual bool IsPlaying() = 0;
};

namespace detail {
// Stands in while no backend is set (before start-up, after shut-down): plays nothing.
class SilentAudio final : public Audio {
 public:
  void PlayWave(int, const unsigned char*, size_t, bool) override {}
  void StopAll() override {}
  bool IsPlaying() override { return false; }
};
inline Audio* currentAudio = nullptr;
}  // namespace detail

// The backend in use, or a silent one when none is set; never dangling, so the sound bank may
// call it from its static destructor.
inline Audio& CurrentAudio() {
  // Never destroyed: static destructors in any order may still reach it.
  static Audio* const silent = new detail::SilentAudio;
  return detail::currentAudio ? *detail::currentAudio : *silent;
}
// Sets the backend (the program at start, or a test); null returns to silence. A backend clears
// itself here when it is destroyed.
inline void SetCurrentAudio(Audio* backend) { detail::currentAudio = backend; }

}  // namespace platform
