// The real sound backend: one SDL2 audio device and one voice, fed from our own decoded copy of
// each WAV image. Nothing of SDL's audio runs until a sound is played: the first Play starts the
// audio subsystem and opens the device, and Idle closes the device again once the game has been
// silent for kIdleCloseMs, so a game left standing has no audio thread. Without a device it stays silent and
// every call is harmless.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/Audio.h"

namespace platform {

class SdlAudio final : public Audio {
 public:
  // Milliseconds of a monotonic clock; the default is std::chrono::steady_clock. A test passes
  // its own to drive Idle's timeout.
  using Clock = std::function<uint64_t()>;
  // How long the device stays open after the last audible moment. Opening (tens of ms on a
  // sound server) and closing (SDL drains two buffers, about 25 ms) each hold the main thread,
  // so the moves of a player who stops to think share one open; a game left standing loses the
  // audio thread within half a minute.
  static constexpr uint64_t kIdleCloseMs = 20000;

  explicit SdlAudio(Clock now = nullptr);
  // Closes the device; leaves CurrentAudio silent when this was the backend in use.
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Starts SDL's audio and opens the default output device now (Play does it when needed);
  // false when there is none. A failure is remembered: the device is not tried again in this
  // object's life, and everything stays silent.
  bool Open();
  bool IsOpen() const;
  // True once opening failed.
  bool OpenFailed() const;

  // Sane WAV images are converted with SDL's own functions, once, to the one format the device
  // is always opened with (44100 Hz, signed 16-bit, stereo; SDL converts to the hardware), so
  // this needs no device and starts nothing.
  std::shared_ptr<const Sound> Prepare(const unsigned char* image, size_t size) override;
  // Opens the device when it is closed (and has not failed).
  void Play(int id, const std::shared_ptr<const Sound>& sound, bool interrupt) override;
  void StopAll() override;
  bool IsPlaying() override;
  // Closes the device after kIdleCloseMs with nothing audible. No SDL
  // call and no clock reading while the device is closed.
  void Idle() override;

  struct Device;

 private:
  void Close();

  std::unique_ptr<Device> device;
  Clock now;
};

}  // namespace platform
