#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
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
  // Guards everything below; SDL's audio thread takes it too, to read the voice.
  std::mutex lock;
  // The helper waits on it for work; the caller of Open and the destructor for its end.
  std::condition_variable changed;
  enum class State { Closed, Opening, Open, Closing } state = State::Closed;
  // What the game asks for; the helper makes the device follow.
  bool wantOpen = false;
  // Opening failed once: the session stays silent rather than trying again on every click.
  bool failed = false;
  bool quit = false;
  // Open while state is Open.
  SDL_AudioDeviceID id = 0;
  // The voice. Set while the device opens, it plays as soon as it stands.
  std::shared_ptr<const SdlSound> voice;
  size_t position = 0;
  // Main thread only: the clock's time when a sound last started or was last seen audible.
  uint64_t lastAudibleMs = 0;
};

namespace {

// The one format the device is opened with, with no changes allowed: SDL converts to whatever the
// hardware takes, so a sound prepared before any device exists always matches it.
constexpr int kRate = 44100;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr Uint8 kChannels = 2;
constexpr Uint8 kSilence = 0;  // of signed samples

// Runs on SDL's audio thread.
void Fill(void* userdata, Uint8* stream, int length) {
  auto* device = static_cast<SdlAudio::Device*>(userdata);
  size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
  size_t copied = 0;
  {
    std::lock_guard<std::mutex> hold(device->lock);
    const std::vector<Uint8>* samples = device->voice ? &device->voice->samples : nullptr;
    if (samples && device->position < samples->size()) {
      copied = samples->size() - device->position;
      if (copied > wanted) copied = wanted;
      std::memcpy(stream, samples->data() + device->position, copied);
      device->position += copied;
    }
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
  // The work buffer is several times the sound (a fast rate shrinks to ours): the sound keeps an
  // exact copy, not the whole buffer.
  samples.assign(work.begin(), work.begin() + cvt.len_cvt);
  return true;
}

// Under the lock. A sound waiting for the device to stand will play; a device that stopped
// (unplugged) plays nothing any more, so nothing may block the next sound.
bool Audible(const SdlAudio::Device& device) {
  if (device.failed || !device.voice || device.position >= device.voice->samples.size()) return false;
  if (device.state != SdlAudio::Device::State::Open) return device.wantOpen;
  return SDL_GetAudioDeviceStatus(device.id) == SDL_AUDIO_PLAYING;
}

// The device's own thread of ours: every SDL audio call that waits (starting the subsystem,
// opening, closing) runs here, never on the game's frame loop.
// An SDL thread, so SDL frees what it keeps for the thread (its error text) when it ends, and
// the signals that ask the program to end go to the frame loop's thread.
int RunHelper(void* data) {
  using State = SdlAudio::Device::State;
  std::shared_ptr<SdlAudio::Device> device = std::move(*static_cast<std::shared_ptr<SdlAudio::Device>*>(data));
  delete static_cast<std::shared_ptr<SdlAudio::Device>*>(data);
  // Kept once started: starting it again (a connection to the sound server) would delay the
  // first sound after every silence; without a device it runs no thread of its own.
  bool subsystemStarted = false;
  std::unique_lock<std::mutex> hold(device->lock);
  for (;;) {
    device->changed.wait(hold, [&] {
      return device->quit || (device->wantOpen && device->state == State::Closed && !device->failed) ||
             (!device->wantOpen && device->state == State::Open);
    });
    if (device->state == State::Open && (device->quit || !device->wantOpen)) {
      const SDL_AudioDeviceID id = device->id;
      device->state = State::Closing;
      device->id = 0;
      hold.unlock();
      // Stops and joins SDL's audio thread, which drains its buffers first.
      SDL_CloseAudioDevice(id);
      hold.lock();
      device->state = State::Closed;
      // A sound played meanwhile waits for the next open.
      if (!device->wantOpen) {
        device->voice.reset();
        device->position = 0;
      }
      device->changed.notify_all();
      continue;
    }
    if (device->quit) break;
    device->state = State::Opening;
    hold.unlock();
    SDL_AudioDeviceID id = 0;
    if (subsystemStarted || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      subsystemStarted = true;
      SDL_AudioSpec want{};
      want.freq = kRate;
      want.format = kFormat;
      want.channels = kChannels;
      want.samples = 512;  // about 12 ms: a click follows the button at once
      want.callback = Fill;
      want.userdata = device.get();
      SDL_AudioSpec have{};
      id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
      } else {
        SDL_PauseAudioDevice(id, 0);
      }
    }
    hold.lock();
    if (id == 0) {
      device->failed = true;
      device->voice.reset();
      device->state = State::Closed;
    } else {
      device->id = id;
      device->state = State::Open;
    }
    device->changed.notify_all();
  }
  hold.unlock();
  if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return 0;
}

}  // namespace

SdlAudio::SdlAudio(Clock now) : device(std::make_shared<Device>()), now(std::move(now)) {
  if (!this->now)
    this->now = [] {
      using namespace std::chrono;
      return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
}

SdlAudio::~SdlAudio() {
  if (detail::currentAudio == this) SetCurrentAudio(nullptr);
  if (!helper) return;
  {
    std::lock_guard<std::mutex> hold(device->lock);
    device->quit = true;
  }
  device->changed.notify_all();
  // The helper never waits for this thread, so the join ends once SDL has closed the device.
  SDL_WaitThread(helper, nullptr);
}

void SdlAudio::Want(bool open) {
  {
    std::lock_guard<std::mutex> hold(device->lock);
    device->wantOpen = open;
  }
  device->changed.notify_all();
  if (helper) return;
  auto* shared = new std::shared_ptr<Device>(device);
  helper = SDL_CreateThread(RunHelper, "sound device", shared);
  if (helper) return;
  // No thread, no sound: everything stays silent.
  delete shared;
  std::lock_guard<std::mutex> hold(device->lock);
  device->failed = true;
  device->voice.reset();
}

bool SdlAudio::Open() {
  {
    std::lock_guard<std::mutex> hold(device->lock);
    if (device->failed) return false;
    if (device->state == Device::State::Open && device->wantOpen) return true;
  }
  Want(true);
  std::unique_lock<std::mutex> hold(device->lock);
  device->changed.wait(hold, [&] { return device->failed || device->state == Device::State::Open; });
  return device->state == Device::State::Open;
}

bool SdlAudio::IsOpen() const {
  std::lock_guard<std::mutex> hold(device->lock);
  return device->state == Device::State::Open;
}

bool SdlAudio::OpenFailed() const {
  std::lock_guard<std::mutex> hold(device->lock);
  return device->failed;
}

std::shared_ptr<const Audio::Sound> SdlAudio::Prepare(const unsigned char* image, size_t size) {
  auto sound = std::make_shared<SdlSound>();
  if (!Convert(image, size, sound->samples)) return nullptr;
  return sound;
}

void SdlAudio::Play(int, const std::shared_ptr<const Sound>& sound, bool interrupt) {
  std::shared_ptr<const SdlSound> own = std::dynamic_pointer_cast<const SdlSound>(sound);
  // Nothing to play opens nothing.
  if (!own) return;
  bool wanted = false;
  {
    std::lock_guard<std::mutex> hold(device->lock);
    if (device->failed) return;
    if (!interrupt && Audible(*device)) return;
    device->voice.swap(own);
    device->position = 0;
    wanted = device->wantOpen;
  }
  device->lastAudibleMs = now();
  if (!wanted) Want(true);
  // own now holds the previous sound, released here outside the lock.
}

void SdlAudio::StopAll() {
  std::shared_ptr<const SdlSound> old;
  std::lock_guard<std::mutex> hold(device->lock);
  device->voice.swap(old);
  device->position = 0;
}

bool SdlAudio::IsPlaying() {
  std::lock_guard<std::mutex> hold(device->lock);
  return Audible(*device);
}

void SdlAudio::Idle() {
  bool audible = false;
  {
    std::lock_guard<std::mutex> hold(device->lock);
    if (device->state != Device::State::Open || !device->wantOpen) return;
    audible = Audible(*device);
  }
  const uint64_t t = now();
  if (audible)
    device->lastAudibleMs = t;
  else if (t >= device->lastAudibleMs + kIdleCloseMs)
    Want(false);
}

}  // namespace platform
