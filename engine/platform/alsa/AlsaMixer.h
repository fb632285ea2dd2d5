// The system mixer over ALSA: one playback element of a card and its volume, behind platform::Mixer.
// ALSA stays inside this folder; the header names none of it.
#pragma once
#include <memory>

#include "engine/platform/Mixer.h"

namespace platform {

class AlsaMixer final : public Mixer {
 public:
  // Opens the mixer of an ALSA control device ("default": the default card); null when there is
  // no such card or it has no mixer. ALSA's own error printing is silenced: a missing card is normal.
  static std::unique_ptr<AlsaMixer> Open(const char* device = "default");
  ~AlsaMixer() override;
  AlsaMixer(const AlsaMixer&) = delete;
  AlsaMixer& operator=(const AlsaMixer&) = delete;

  // Wave output is the "PCM" element, else "Master"; the synthesiser "Synth"; speakers "Speaker",
  // else "Master". An element with a playback volume wins over one with only a switch.
  bool SelectLine(int lineType) override;
  bool HasVolume() override;
  int Channels() override;
  bool VolumeRange(int& minimum, int& maximum) override;
  bool GetVolume(int channel, int& value) override;
  bool SetVolume(int value) override;
  // Works the line's playback switch.
  bool SetLineEnabled(bool on) override;
  int VolumeControlId() override;
  bool TakeChange(int& controlId) override;

  struct State;

 private:
  explicit AlsaMixer(std::unique_ptr<State> state);
  std::unique_ptr<State> state;
};

}  // namespace platform
