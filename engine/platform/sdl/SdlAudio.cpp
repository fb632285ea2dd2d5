#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <vector>

namespace platform {

struct SdlAudio::Device {
  SDL_AudioDeviceID id = 0;
  bool subsystemStarted = false;
  SDL_AudioSpec have{};
  // The voice, touched by the device thread: only under the device lock.
  std::vector<Uint8> samples;
  size_t position = 0;
};

namespace {

struct WavFree {
  void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

// Runs on SDL's audio thread with the device lock held.
void Fill(void* userdata, Uint8* stream, int length) {
  auto* device = static_cast<SdlAudio::Device*>(userdata);
  size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
  size_t copied = 0;
  if (device->position < device->samples.size()) {
    copied = device->samples.size() - device->position;
    if (copied > wanted) copied = wanted;
    std::memcpy(stream, device->samples.data() + device->position, copied);
    device->position += copied;
  }
  if (copied < wanted) std::memset(stream + copied, device->have.silence, wanted - copied);
}

// SDL allocates a chunk's declared length before reading it, so a damaged length would cost
// gigabytes: every length is cut to what the image holds. SDL then plays the whole frames there.
void CutChunkLengths(std::vector<Uint8>& image) {
  if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0) return;
  size_t pos = 12;
  for (int n = 0; n < 10000 && pos < image.size() && image.size() - pos >= 8; ++n) {
    Uint8* field = image.data() + pos + 4;
    Uint32 length = field[0] | (Uint32(field[1]) << 8) | (Uint32(field[2]) << 16) | (Uint32(field[3]) << 24);
    size_t available = image.size() - pos - 8;
    if (length > available) {
      length = static_cast<Uint32>(available);
      for (int i = 0; i < 4; ++i) field[i] = static_cast<Uint8>(length >> (8 * i));
    }
    pos += 8 + size_t(length) + (length & 1);
  }
}

// The image decoded and converted to the device's format; false when SDL cannot read it.
bool Decode(const unsigned char* image, size_t size, const SDL_AudioSpec& out, std::vector<Uint8>& samples) {
  if (!image || size == 0 || size > INT_MAX) return false;
  std::vector<Uint8> copy(image, image + size);
  CutChunkLengths(copy);
  SDL_RWops* stream = SDL_RWFromConstMem(copy.data(), static_cast<int>(copy.size()));
  if (!stream) return false;
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(stream, 1, &spec, &raw, &length)) return false;
  std::unique_ptr<Uint8, WavFree> wav(raw);
  if (!raw || length == 0 || length > INT_MAX) return false;

  SDL_AudioCVT cvt;
  int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, out.format, out.channels, out.freq);
  if (built < 0) return false;
  if (built == 0) {
    samples.assign(raw, raw + length);
    return true;
  }
  if (cvt.len_mult <= 0 || static_cast<unsigned long long>(length) * cvt.len_mult > INT_MAX) return false;
  std::vector<Uint8> work(static_cast<size_t>(length) * cvt.len_mult);
  std::memcpy(work.data(), raw, length);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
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
  return device.position < device.samples.size() && SDL_GetAudioDeviceStatus(device.id) == SDL_AUDIO_PLAYING;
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

void SdlAudio::PlayWave(int, const unsigned char* image, size_t size, bool interrupt) {
  if (!device->id) return;
  // A request that would be dropped is not worth decoding.
  if (!interrupt && IsPlaying()) return;
  std::vector<Uint8> decoded;
  if (!Decode(image, size, device->have, decoded)) return;
  {
    DeviceLock lock(device->id);
    if (!interrupt && Audible(*device)) return;
    device->samples.swap(decoded);
    device->position = 0;
  }
  // decoded now holds the previous sound, freed here outside the lock.
}

void SdlAudio::StopAll() {
  if (!device->id) return;
  std::vector<Uint8> old;
  DeviceLock lock(device->id);
  device->samples.swap(old);
  device->position = 0;
}

bool SdlAudio::IsPlaying() {
  if (!device->id) return false;
  DeviceLock lock(device->id);
  return Audible(*device);
}

}  // namespace platform
