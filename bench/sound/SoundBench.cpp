// How long the frame loop is held by the sound device: the Play that finds the device closed
// and the Idle that finds it silent past its time, each timed on the caller, beside SDL's own
// open and close of the same device timed where they run. SDL_AUDIODRIVER chooses the driver
// (dummy when unset: it needs no sound card and, like a real one, runs an audio thread).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/platform/sdl/SdlAudio.h"
#include "sound/WavFixture.h"

using platform::SdlAudio;
using Clock = std::chrono::steady_clock;

namespace {

// A 20 ms click at the device's rate, made as the sound tests make theirs.
std::vector<unsigned char> Click() { return soundtest::MakeWav(20, 44100, 1, 16); }

void UseDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

// Polls until the condition holds; false after two seconds.
template <typename F>
bool Within2s(F done) {
  const auto end = Clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Bench {
  uint64_t nowMs = 1000;
  SdlAudio audio{[this] { return nowMs; }};
  std::vector<unsigned char> wav = Click();
  std::shared_ptr<const platform::Audio::Sound> click = audio.Prepare(wav.data(), wav.size());

  // The device closed by a silence, as a player who stopped to think finds it.
  bool Closed() {
    if (!Within2s([&] { return !audio.IsPlaying(); })) return false;
    nowMs += SdlAudio::kIdleCloseMs;
    audio.Idle();
    return Within2s([&] { return !audio.IsOpen(); });
  }
  // The device open and silent, its silence just past the idle time.
  bool OpenAndDue() {
    audio.Play(0, click, true);
    if (!Within2s([&] { return audio.IsOpen() && !audio.IsPlaying(); })) return false;
    nowMs += SdlAudio::kIdleCloseMs;
    return true;
  }
};

void BM_PlayOnAClosedDevice(benchmark::State& state) {
  UseDriver();
  Bench b;
  if (!b.click || !b.audio.Open()) return state.SkipWithError("no audio device");
  for (auto _ : state) {
    if (!b.Closed()) return state.SkipWithError("the device did not close");
    const auto start = Clock::now();
    b.audio.Play(0, b.click, true);
    state.SetIterationTime(Seconds(start));
  }
  state.SetLabel(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
}
BENCHMARK(BM_PlayOnAClosedDevice)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_IdleThatClosesTheDevice(benchmark::State& state) {
  UseDriver();
  Bench b;
  if (!b.click || !b.audio.Open()) return state.SkipWithError("no audio device");
  for (auto _ : state) {
    if (!b.OpenAndDue()) return state.SkipWithError("the device did not open");
    const auto start = Clock::now();
    b.audio.Idle();
    state.SetIterationTime(Seconds(start));
  }
  state.SetLabel(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
}
BENCHMARK(BM_IdleThatClosesTheDevice)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void Fill(void*, Uint8* stream, int length) { std::memset(stream, 0, static_cast<size_t>(length)); }

// SDL's own open and close of the device the backend opens, each timed on the calling thread:
// what the frame loop waited for when it opened and closed the device itself.
void SdlOpenAndClose(benchmark::State& state, bool timeOpen) {
  UseDriver();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return state.SkipWithError("no audio driver");
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = Fill;
  for (auto _ : state) {
    auto start = Clock::now();
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!id) return state.SkipWithError("no audio device");
    SDL_PauseAudioDevice(id, 0);
    const double open = Seconds(start);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    start = Clock::now();
    SDL_CloseAudioDevice(id);
    state.SetIterationTime(timeOpen ? open : Seconds(start));
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void BM_SdlOpenItself(benchmark::State& state) { SdlOpenAndClose(state, true); }
BENCHMARK(BM_SdlOpenItself)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_SdlCloseItself(benchmark::State& state) { SdlOpenAndClose(state, false); }
BENCHMARK(BM_SdlCloseItself)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
