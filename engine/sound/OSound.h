// The interface sound bank: the seven short WAV files held whole in memory and played by id,
// one at a time, through the platform's audio backend.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "engine/platform/Mixer.h"
#include "engine/sound/OVolumeOut.h"

class OMainWindow;

class OSound {
 public:
  struct WavInfoStruct {
    std::string fileName;             // the path it was loaded from
    std::vector<unsigned char> data;  // the whole file as read
    // The sound as the backend plays it, converted once when loaded (again only when another
    // backend takes over); null for an image that is not a sane WAV or lasts over 5 s, which
    // plays nothing.
    std::shared_ptr<const platform::Audio::Sound> prepared;
    const platform::Audio* preparedBy = nullptr;
  };

  // Watches the default card's wave output and remembers its volume.
  OSound();
  // The same over a given mixer (null: none).
  explicit OSound(std::unique_ptr<platform::Mixer> mixer);
  // Stops any sound, frees every image, and writes the remembered volume back only when this
  // program changed it meanwhile: otherwise it would undo what the user set.
  ~OSound();
  OSound(const OSound&) = delete;
  OSound& operator=(const OSound&) = delete;

  // Replaces the sound of id by the whole data file at path; false (id silent) when unreadable or
  // larger than any sound of ours could be.
  bool Load(int id, const char* path);
  // Plays the sound of id: interrupt stops the current sound, otherwise it is dropped while one
  // is audible. Nothing for an unknown id or while disabled.
  void Play(int id, bool interrupt);
  // -1 frees every sound; any other id frees that one.
  void Unload(int id);

  unsigned char enabled = 1;  // follows the sound option; 0 silences Play
  OVolumeOut volumeOut;
  int savedVolume = -1;  // the wave-output volume at construction; -1 when it could not be read
  std::map<int, WavInfoStruct> sounds;
};

// The program's one bank.
extern OSound soundBank;

// Loads "wav/i0.wav" .. "wav/i6.wav" into soundBank as ids 0 to 6; a missing or unreadable file
// leaves its id silent. The window is not used.
void LoadInterfaceSounds(OMainWindow* window);
