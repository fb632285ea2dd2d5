// The sound output the engine needs from the system: WAV images played from memory on one voice.
// Two backends: sdl/SdlAudio for the real program, headless/HeadlessAudio for tests.
#pragma once
#include <cstddef>
#include <memory>

namespace platform {

class Audio {
 public:
  virtual ~Audio() = default;

  // A sound in the backend's own form: decoded and converted once, started any number of times.
  class Sound {
   public:
    virtual ~Sound() = default;
  };

  // Decodes and converts a RIFF/WAVE image once, into the backend's own copy (the caller may free
  // its image straight away). Null when the image is not one ReadWaveImage (WaveImage.h) takes as
  // sane, or the backend cannot play it.
  virtual std::shared_ptr<const Sound> Prepare(const unsigned char* image, size_t size) = 0;
  // Starts a prepared sound asynchronously and returns at once. interrupt: whatever sounds stops
  // and this one starts from its beginning (the same sound too). Otherwise the request is dropped
  // while a sound is audible. A null sound, or one another backend prepared, is ignored: nothing
  // starts, nothing stops.
  virtual void Play(int id, const std::shared_ptr<const Sound>& sound, bool interrupt) = 0;
  // Silences whatever sounds.
  virtual void StopAll() = 0;
  // True while a sound is audible.
  virtual bool IsPlaying() = 0;
  // Called by the frame loop on the main thread after every wait: a backend may release an
  // output device the game has not used for a while. Must be cheap: it runs hundreds of times a
  // second.
  virtual void Idle() {}

  // Prepare, then Play: for a sound played once.
  void PlayWave(int id, const unsigned char* image, size_t size, bool interrupt) {
    Play(id, Prepare(image, size), interrupt);
  }
};

namespace detail {
// Stands in while no backend is set (before start-up, after shut-down): plays nothing.
class SilentAudio final : public Audio {
 public:
  std::shared_ptr<const Sound> Prepare(const unsigned char*, size_t) override { return nullptr; }
  void Play(int, const std::shared_ptr<const Sound>&, bool) override {}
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
