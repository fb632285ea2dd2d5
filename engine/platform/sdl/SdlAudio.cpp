#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/platform/WaveImage.h"

namespace platform {

namespace {

// This backend's form of a sound: samples in the device's own format.
class SdlSound final : public Audio::Sound {
 public:
  std::vector<Uint8> samples;
};

}  // namespace

struct SdlAudio::Device {
  // Open (and the audio subsystem started) while not 0; opened and closed on the main thread.
  SDL_AudioDeviceID id = 0;
  // Opening failed once: the session stays silent rather than trying again on every click.
  bool failed = false;
  // Kept once started: starting it again (a connection to the sound server) would delay the
  // first sound after every silence; without a device it runs no thread of its own.
  bool subsystemStarted = false;
  // The clock's time when a sound last started or was last seen audible by Idle.
  uint64_t lastAudibleMs = 0;
  // The voice, touched by the device thread: only under the device lock while the device is open.
  std::shared_ptr<const SdlSound> voice;
  size_t position = 0;
};

namespace {

// The one format the device is opened with, with no changes allowed: SDL converts to whatever the
// hardware takes, so a sound prepared before any device exists always matches it.
constexpr int kRate = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr Uint8 kChannels = 2;
constexpr Uint8 kSilence = 0;  // of signed samples

// Runs on SDL's audio thread with the device lock held.
void Fill(void* userdata, Uint8* stream, int length) {
  auto* device = static_cast<SdlAudio::Device*>(userdata);
  size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
  size_t copied = 0;
  const std::vector<Uint8>* samples = device->voice ? &device->voice->samples : nullptr;
  if (samples && device->position < samples->size()) {
    copied = samples->size() - device->position;
    if (copied > wanted) copied = wanted;
    std::memcpy(stream, samples->data() + device->position, copied);
    device->position += copied;
  }
  if (copied < wanted) std::memset(stream + copied, kSilence, wanted - copied);
}

// The image's samples converted to the device's format; false when it is not a sane sound.
// SDL_BuildAudioCVT and SDL_ConvertAudio need no audio subsystem (tried on SDL 2.26: the same
// bytes before SDL_InitSubSystem as after; the resampler's table is made on first use).
bool Convert(const unsigned char* image, size_t size, std::vector<Uint8>& samples) {
  WaveImage wave;
  if (!ReadWaveImage(image, size, wave) || wave.sampleBytes > INT_MAX) return false;
  const SDL_AudioFormat format = wave.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(wave.channels), static_cast<int>(wave.rate),
                                      kFormat, kChannels, kRate);
  if (built < 0) return false;
  if (built == 0) {
    samples.assign(wave.samples, wave.samples + wave.sampleBytes);
    return true;
  }
  if (cvt.len_mult <= 0 || static_cast<unsigned long long>(wave.sampleBytes) * cvt.len_mult > INT_MAX) return false;
  std::vector<Uint8> work(wave.sampleBytes * static_cast<size_t>(cvt.len_mult));
  std::memcpy(work.data(), wave.samples, wave.sampleBytes);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(wave.sampleBytes);
  if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt <= 0) return false;
  work.resize(static_cast<size_t>(cvt.len_cvt));
  samples.swap(work);
  return true;
}

class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID id) : id(id) { SDL_LockAudioDevice(id); }
  ~DeviceLock() { SDL_UnlockAudioDevice(id); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID id;
};

// Under the device lock. A device that stopped (unplugged) plays nothing any more, so nothing
// may block the next sound.
bool Audible(const SdlAudio::Device& device) {
  return device.voice && device.position < device.voice->samples.size() &&
         SDL_GetAudioDeviceStatus(device.id) == SDL_AUDIO_PLAYING;
}

}  // namespace

SdlAudio::SdlAudio(Clock now) : device(std::make_unique<Device>()), now(std::move(now)) {
  if (!this->now)
    this->now = [] {
      using namespace std::chrono;
      return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
}

SdlAudio::~SdlAudio() {
  if (detail::currentAudio == this) SetCurrentAudio(nullptr);
  Close();
  if (device->subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (device->id) return true;
  if (device->failed) return false;
  if (!device->subsystemStarted) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      device->failed = true;
      return false;
    }
    device->subsystemStarted = true;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = kFormat;
  want.channels = kChannels;
  want.samples = 512;  // about 12 ms: a click follows the button at once
  want.callback = Fill;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device->subsystemStarted = false;
    device->failed = true;
    return false;
  }
  device->lastAudibleMs = now();
  SDL_PauseAudioDevice(device->id, 0);
  return true;
}

void SdlAudio::Close() {
  if (!device->id) return;
  // Stops and joins SDL's audio thread: the voice is ours alone from here.
  SDL_CloseAudioDevice(device->id);
  device->id = 0;
  device->voice.reset();
  device->position = 0;
}

bool SdlAudio::IsOpen() const { return device->id != 0; }

bool SdlAudio::OpenFailed() const { return device->failed; }

std::shared_ptr<const Audio::Sound> SdlAudio::Prepare(const unsigned char* image, size_t size) {
  auto sound = std::make_shared<SdlSound>();
  if (!Convert(image, size, sound->samples)) return nullptr;
  return sound;
}

void SdlAudio::Play(int, const std::shared_ptr<const Sound>& sound, bool interrupt) {
  std::shared_ptr<const SdlSound> own = std::dynamic_pointer_cast<const SdlSound>(sound);
  // Nothing to play opens nothing.
  if (!own) return;
  // A closed device plays nothing, so any sound may start on it.
  if (!device->id && !Open()) return;
  {
    DeviceLock lock(device->id);
    if (!interrupt && Audible(*device)) return;
    device->voice.swap(own);
    device->position = 0;
  }
  device->lastAudibleMs = now();
  // own now holds the previous sound, released here outside the lock.
}

void SdlAudio::StopAll() {
  if (!device->id) return;
  std::shared_ptr<const SdlSound> old;
  DeviceLock lock(device->id);
  device->voice.swap(old);
  device->position = 0;
}

bool SdlAudio::IsPlaying() {
  if (!device->id) return false;
  DeviceLock lock(device->id);
  return Audible(*device);
}

void SdlAudio::Idle() {
  if (!device->id) return;
  const uint64_t t = now();
  bool audible = false;
  {
    DeviceLock lock(device->id);
    audible = Audible(*device);
  }
  if (audible)
    device->lastAudibleMs = t;
  else if (t >= device->lastAudibleMs + kIdleCloseMs)
    Close();
}

}  // namespace platform
