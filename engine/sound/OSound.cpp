#include "engine/sound/OSound.h"

#include <cstdio>

#include "engine/core/DataFiles.h"
#include "engine/platform/Audio.h"

OSound soundBank;

namespace {
constexpr int interfaceSoundCount = 7;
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
  if (!vortaline::ReadDataFile(path, bytes)) return false;
  WavInfoStruct& entry = sounds[id];
  entry.fileName = path;
  entry.data.swap(bytes);
  return true;
}

void OSound::Play(int id, bool interrupt) {
  auto found = sounds.find(id);
  if (found == sounds.end() || !enabled) return;
  const std::vector<unsigned char>& image = found->second.data;
  // The backend copies the image, so unloading it later never pulls memory from under a sound.
  platform::CurrentAudio().PlayWave(id, image.data(), image.size(), interrupt);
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
