// Fuzzes WAV loading: the sound bank reads any file, the header reader decides, and both
// backends (the recording one, and SDL's conversion on its dummy driver) prepare and play what it
// passes without reading past the image or swelling.
// link: engine_sound engine_platform_sdl engine_platform engine_core
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/DataFiles.h"
#include "engine/platform/WaveImage.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/sound/OSound.h"

namespace {

struct Setup {
  std::string folder;
  platform::HeadlessAudio headless;
  platform::SdlAudio sdl;
  bool sdlOpen = false;
  Setup() {
    char pattern[] = "/tmp/vortaline-fuzz-wav-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    vortaline::SetDataDirectory(folder);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdlOpen = sdl.Open();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  FILE* f = std::fopen((setup.folder + "/i0.wav").c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);

  platform::WaveImage wave;
  const bool sane = platform::ReadWaveImage(data, size, wave);
  if (sane && (wave.samples < data || wave.samples + wave.sampleBytes > data + size || wave.sampleBytes == 0))
    std::abort();

  platform::SetCurrentAudio(&setup.headless);
  {
    OSound bank(nullptr);
    if (bank.Load(0, "i0.wav")) {
      // A sane image longer than the bank's 5 s, or of more frames than 5 s at 44100 Hz, is kept
      // unprepared; nothing else is.
      const bool playable = sane && wave.DurationMs() <= 5000 && wave.sampleBytes / wave.FrameBytes() <= 5 * 44100;
      if ((bank.sounds.at(0).prepared != nullptr) != playable) std::abort();
      bank.Play(0, true);
      bank.Play(0, false);
    }
  }
  setup.headless.plays.clear();
  if (setup.sdlOpen) {
    platform::SetCurrentAudio(&setup.sdl);
    auto sound = setup.sdl.Prepare(data, size);
    if (sound && !sane) std::abort();
    setup.sdl.Play(0, sound, true);
    setup.sdl.StopAll();
  }
  platform::SetCurrentAudio(nullptr);
  return 0;
}
