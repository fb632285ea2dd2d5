#include "engine/sound/OSound.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/DataFiles.h"
#include "engine/platform/Audio.h"
#include "engine/platform/WaveImage.h"

OSound soundBank;

namespace {
constexpr int interfaceSoundCount = 7;
// The interface sounds are short clicks and jingles of a few dozen kilobytes.
constexpr size_t kMaxSoundFileBytes = 1u << 20;
// The longest of them lasts under two seconds. A file of a slow rate holds minutes of sound inside
// the byte cap, which the device's format would swell to a hundred megabytes: longer is no
// interface sound, judged from the header before anything is converted.
constexpr uint32_t kMaxSoundMs = 5000;
// Converting takes time by the frames of the file: a fast rate holds several times the frames of
// the device's in the same time. So many frames as that length at the device's 44100 Hz, no more.
constexpr size_t kMaxSoundFrames = size_t(kMaxSoundMs) * 44100 / 1000;

// A sound that is no sane WAV, or too long, stays without one and plays nothing; one too long is
// named with the cap that refused it.
void Prepare(OSound::WavInfoStruct& entry, platform::Audio& audio) {
  platform::WaveImage wave;
  entry.prepared = nullptr;
  entry.preparedBy = &audio;
  if (!platform::ReadWaveImage(entry.data.data(), entry.data.size(), wave)) return;
  const size_t frames = wave.sampleBytes / wave.FrameBytes();
  if (wave.DurationMs() > kMaxSoundMs) {
    vortaline::TellRefused(vortaline::ResolveDataPath(entry.fileName),
                           "a sound of " + std::to_string(wave.DurationMs()) + " ms, over the " +
                               std::to_string(kMaxSoundMs) + " a sound may last");
    return;
  }
  if (frames > kMaxSoundFrames) {
    vortaline::TellRefused(vortaline::ResolveDataPath(entry.fileName),
                           "a sound of " + std::to_string(frames) + " frames, over the " +
                               std::to_string(kMaxSoundFrames) + " a sound may have");
    return;
  }
  entry.prepared = audio.Prepare(entry.data.data(), entry.data.size());
}
}  // namespace

OSound::OSound() : volumeOut(platform::Mixer::WaveOut) { savedVolume = volumeOut.GetVolume(); }

OSound::OSound(std::unique_ptr<platform::Mixer> mixer) : volumeOut(platform::Mixer::WaveOut, std::move(mixer)) {
  savedVolume = volumeOut.GetVolume();
}

OSound::~OSound() {
  platform::CurrentAudio().StopAll();
  Unload(-1);
  if (volumeOut.ChangedByProgram()) volumeOut.SetVolume(static_cast<unsigned>(savedVolume));
}

bool OSound::Load(int id, const char* path) {
  Unload(id);
  if (!path) return false;
  std::vector<unsigned char> bytes;
  if (!vortaline::ReadDataFile(path, bytes, kMaxSoundFileBytes)) return false;
  WavInfoStruct& entry = sounds[id];
  entry.fileName = path;
  entry.data.swap(bytes);
  Prepare(entry, platform::CurrentAudio());
  return true;
}

void OSound::Play(int id, bool interrupt) {
  auto found = sounds.find(id);
  if (found == sounds.end() || !enabled) return;
  platform::Audio& audio = platform::CurrentAudio();
  WavInfoStruct& entry = found->second;
  if (entry.preparedBy != &audio) Prepare(entry, audio);
  // The backend holds its own copy, so unloading later never pulls memory from under a sound.
  audio.Play(id, entry.prepared, interrupt);
}

void OSound::Unload(int id) {
  if (id == -1)
    sounds.clear();
  else
    sounds.erase(id);
}

void LoadInterfaceSounds(OMainWindow*) {
  for (int id = 0; id < interfaceSoundCount; ++id) {
    char name[32];
    std::snprintf(name, sizeof name, "wav/i%d.wav", id);
    soundBank.Load(id, name);
  }
}
