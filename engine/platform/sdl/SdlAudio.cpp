#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <climits>
#include <cstring>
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
  SDL_AudioDeviceID id = 0;
  bool subsystemStarted = false;
  SDL_AudioSpec have{};
  // The voice, touched by the device thread: only under the device lock.
  std::shared_ptr<const SdlSound> voice;
  size_t position = 0;
};

namespace {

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
  if (copied < wanted) std::memset(stream + copied, device->have.silence, wanted - copied);
}

// The image's samples converted to the device's format; false when it is not a sane sound.
bool Convert(const unsigned char* image, size_t size, const SDL_AudioSpec& out, std::vector<Uint8>& samples) {
  WaveImage wave;
  if (!ReadWaveImage(image, size, wave) || wave.sampleBytes > INT_MAX) return false;
  const SDL_AudioFormat format = wave.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(wave.channels), static_cast<int>(wave.rate),
                                      out.format, out.channels, out.freq);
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

SdlAudio::SdlAudio() : device(std::make_unique<Device>()) {}

SdlAudio::~SdlAudio() {
  if (detail::currentAudio == this) SetCurrentAudio(nullptr);
  if (device->id) SDL_CloseAudioDevice(device->id);
  if (device->subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (device->id) return true;
  if (!device->subsystemStarted) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    device->subsystemStarted = true;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms: a click follows the button at once
  want.callback = Fill;
  want.userdata = device.get();
  device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &device->have, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device->id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device->subsystemStarted = false;
    return false;
  }
  SDL_PauseAudioDevice(device->id, 0);
  return true;
}

bool SdlAudio::IsOpen() const { return device->id != 0; }

std::shared_ptr<const Audio::Sound> SdlAudio::Prepare(const unsigned char* image, size_t size) {
  if (!device->id) return nullptr;
  auto sound = std::make_shared<SdlSound>();
  if (!Convert(image, size, device->have, sound->samples)) return nullptr;
  return sound;
}

void SdlAudio::Play(int, const std::shared_ptr<const Sound>& sound, bool interrupt) {
  if (!device->id) return;
  std::shared_ptr<const SdlSound> own = std::dynamic_pointer_cast<const SdlSound>(sound);
  if (!own) return;
  {
    DeviceLock lock(device->id);
    if (!interrupt && Audible(*device)) return;
    device->voice.swap(own);
    device->position = 0;
  }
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

}  // namespace platform
