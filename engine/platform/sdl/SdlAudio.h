// The real sound backend: one SDL2 audio device and one voice, fed from our own decoded copy of
// each WAV image. Without a device it stays silent and every call is harmless.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/platform/Audio.h"

namespace platform {

class SdlAudio final : public Audio {
 public:
  SdlAudio();
  // Closes the device; leaves CurrentAudio silent when this was the backend in use.
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Starts SDL's audio and opens the default output device; false (and silent from then on) when
  // there is none.
  bool Open();
  bool IsOpen() const;

  // Sane WAV images are converted to the device's format with SDL's own functions, once.
  std::shared_ptr<const Sound> Prepare(const unsigned char* image, size_t size) override;
  void Play(int id, const std::shared_ptr<const Sound>& sound, bool interrupt) override;
  void StopAll() override;
  bool IsPlaying() override;

  struct Device;

 private:
  std::unique_ptr<Device> device;
};

}  // namespace platform
