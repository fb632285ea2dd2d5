// The real sound backend: one SDL2 audio device and one voice, fed from our own decoded copy of
// each WAV image. Nothing of SDL's audio runs until a sound is played: the first Play starts a
// helper thread that starts the audio subsystem and opens the device, and Idle has the helper
// close the device again once the game has been silent for kIdleCloseMs, so a game left standing
// has no audio thread. Opening and closing wait on the sound server and SDL's audio thread, so
// neither runs on the caller's thread. Without a device it stays silent and every call is harmless.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/Audio.h"

struct SDL_Thread;

namespace platform {

class SdlAudio final : public Audio {
 public:
  // Milliseconds of a monotonic clock; the default is std::chrono::steady_clock. A test passes
  // its own to drive Idle's timeout.
  using Clock = std::function<uint64_t()>;
  // How long the device stays open after the last audible moment. Opening (tens of ms on a
  // sound server) delays the first sound after a silence, so the moves of a player who stops to
  // think share one open; a game left standing loses the audio thread within half a minute.
  static constexpr uint64_t kIdleCloseMs = 20000;

  explicit SdlAudio(Clock now = nullptr);
  // Closes the device and waits for the helper; leaves CurrentAudio silent when this was the
  // backend in use.
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Starts SDL's audio and opens the default output device, and waits until it stands (Play
  // asks for it without waiting); false when there is none. A failure is remembered: the
  // device is not tried again in this object's life, and everything stays silent.
  bool Open();
  // Whether the device stands open now (not while the helper opens or closes it).
  bool IsOpen() const;
  // True once opening failed.
  bool OpenFailed() const;

  // Sane WAV images are converted with SDL's own functions, once, to the one format the device
  // is always opened with (44100 Hz, signed 16-bit, stereo; SDL converts to the hardware), so
  // this needs no device and starts nothing.
  std::shared_ptr<const Sound> Prepare(const unsigned char* image, size_t size) override;
  // Has the device opened when it is closed (and has not failed); the sound starts once it
  // stands, and counts as playing meanwhile.
  void Play(int id, const std::shared_ptr<const Sound>& sound, bool interrupt) override;
  void StopAll() override;
  bool IsPlaying() override;
  // Has the device closed after kIdleCloseMs with nothing audible. No clock reading while the
  // device is not open.
  void Idle() override;

  struct Device;

 private:
  // Asks the helper for the device open (or closed); starts the helper the first time.
  void Want(bool open);

  // Shared with the helper, which may outlive nothing of this object but this.
  std::shared_ptr<Device> device;
  SDL_Thread* helper = nullptr;
  Clock now;
};

}  // namespace platform
