// The ALSA simple-mixer side of platform::Mixer.
#include "engine/platform/alsa/AlsaMixer.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <climits>
#include <vector>

namespace platform {

namespace {

// Installed by Open as ALSA's error handler, so the library prints nothing.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

struct MixerCloser {
  void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
struct SelemIdFree {
  void operator()(snd_mixer_selem_id_t* id) const { snd_mixer_selem_id_free(id); }
};

int ClampToInt(long value) {
  if (value < INT_MIN) return INT_MIN;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

// Lives on the heap behind AlsaMixer so that its address stays fixed; SelectLine hands that
// address to ALSA as the element's callback data.
struct AlsaMixer::State {
  std::unique_ptr<snd_mixer_t, MixerCloser> mixer;
  snd_mixer_elem_t* element = nullptr;  // owned by the mixer; cleared when the card drops it
  std::vector<snd_mixer_selem_channel_id_t> channels;
  // The chosen element's position in the mixer's element list, or -1 when none is selected.
  int controlId = -1;
  // Set by OnElementEvent and cleared by TakeChange.
  bool changed = false;
};

namespace {

// Runs inside snd_mixer_handle_events, which TakeChange calls. Events for any element other than
// the selected one are ignored. On removal, later volume calls fail because element and channels
// are cleared.
int OnElementEvent(snd_mixer_elem_t* element, unsigned int mask) {
  auto* state = static_cast<AlsaMixer::State*>(snd_mixer_elem_get_callback_private(element));
  if (!state || state->element != element) return 0;
  if (mask == SND_CTL_EVENT_MASK_REMOVE) {
    state->element = nullptr;
    state->channels.clear();
    state->changed = true;
  } else if (mask & SND_CTL_EVENT_MASK_VALUE) {
    state->changed = true;
  }
  return 0;
}

// The id is freed on return by the unique_ptr; null on allocation failure or when no element at
// index 0 has that name.
snd_mixer_elem_t* FindElement(snd_mixer_t* mixer, const char* name) {
  snd_mixer_selem_id_t* raw = nullptr;
  if (snd_mixer_selem_id_malloc(&raw) < 0) return nullptr;
  std::unique_ptr<snd_mixer_selem_id_t, SelemIdFree> id(raw);
  snd_mixer_selem_id_set_index(raw, 0);
  snd_mixer_selem_id_set_name(raw, name);
  return snd_mixer_find_selem(mixer, raw);
}

bool UsableVolume(snd_mixer_elem_t* element) {
  return element && snd_mixer_selem_has_playback_volume(element) && snd_mixer_selem_is_active(element);
}

// Counts from 0 along the mixer's element list.
int OrdinalOf(snd_mixer_t* mixer, snd_mixer_elem_t* element) {
  int n = 0;
  for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e), ++n)
    if (e == element) return n;
  return -1;
}

}  // namespace

// The handler is set even when no device is given. Once state owns raw, each early return closes
// the mixer through MixerCloser.
std::unique_ptr<AlsaMixer> AlsaMixer::Open(const char* device) {
  snd_lib_error_set_handler(QuietAlsa);
  if (!device) return nullptr;
  snd_mixer_t* raw = nullptr;
  if (snd_mixer_open(&raw, 0) < 0 || !raw) return nullptr;
  auto state = std::make_unique<State>();
  state->mixer.reset(raw);
  if (snd_mixer_attach(raw, device) < 0) return nullptr;
  if (snd_mixer_selem_register(raw, nullptr, nullptr) < 0) return nullptr;
  if (snd_mixer_load(raw) < 0) return nullptr;
  return std::unique_ptr<AlsaMixer>(new AlsaMixer(std::move(state)));
}

AlsaMixer::AlsaMixer(std::unique_ptr<State> s) : state(std::move(s)) {}

AlsaMixer::~AlsaMixer() {
  // Detaches the callback before State, and with it the mixer, is destroyed.
  if (state->element) snd_mixer_elem_set_callback(state->element, nullptr);
}

bool AlsaMixer::SelectLine(int lineType) {
  static const char* const waveOut[] = {"PCM", "Master", nullptr};
  static const char* const synthesizer[] = {"Synth", nullptr};
  static const char* const speakers[] = {"Speaker", "Master", nullptr};
  const char* const* names = nullptr;
  switch (lineType) {
    case WaveOut: names = waveOut; break;
    case Synthesizer: names = synthesizer; break;
    case Speakers: names = speakers; break;
    default: return false;
  }
  // The old selection is dropped first, so a failed selection leaves no line selected and no
  // callback on the old element.
  if (state->element) snd_mixer_elem_set_callback(state->element, nullptr);
  state->element = nullptr;
  state->channels.clear();
  state->controlId = -1;

  snd_mixer_elem_t* chosen = nullptr;
  // The first element found is kept until a later name yields one with an active playback volume.
  // For speakers, a switch-only "Speaker" gives way to a usable "Master"; if "Master" is not
  // usable either, "Speaker" stays.
  for (const char* const* name = names; *name && !UsableVolume(chosen); ++name) {
    snd_mixer_elem_t* e = FindElement(state->mixer.get(), *name);
    if (e && (!chosen || UsableVolume(e))) chosen = e;
  }
  if (!chosen) return false;

  state->element = chosen;
  state->controlId = OrdinalOf(state->mixer.get(), chosen);
  // Channel indexes used by GetVolume map through this list: MONO alone, or every playback channel
  // present in ALSA's id order, with MONO as the fallback.
  if (snd_mixer_selem_is_playback_mono(chosen)) {
    state->channels.push_back(SND_MIXER_SCHN_MONO);
  } else {
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
      auto channel = static_cast<snd_mixer_selem_channel_id_t>(c);
      if (snd_mixer_selem_has_playback_channel(chosen, channel)) state->channels.push_back(channel);
    }
    if (state->channels.empty()) state->channels.push_back(SND_MIXER_SCHN_MONO);
  }
  // Private data goes in before the callback so that the callback finds State from its first call.
  snd_mixer_elem_set_callback_private(chosen, state.get());
  snd_mixer_elem_set_callback(chosen, OnElementEvent);
  return true;
}

bool AlsaMixer::HasVolume() { return UsableVolume(state->element); }

int AlsaMixer::Channels() { return static_cast<int>(state->channels.size()); }

bool AlsaMixer::VolumeRange(int& minimum, int& maximum) {
  if (!HasVolume()) return false;
  long low = 0, high = 0;
  if (snd_mixer_selem_get_playback_volume_range(state->element, &low, &high) < 0 || low > high) return false;
  minimum = ClampToInt(low);
  maximum = ClampToInt(high);
  return true;
}

bool AlsaMixer::GetVolume(int channel, int& value) {
  // channel indexes state->channels (0 to Channels() - 1), not an ALSA channel id.
  if (!HasVolume() || channel < 0 || channel >= Channels()) return false;
  long v = 0;
  if (snd_mixer_selem_get_playback_volume(state->element, state->channels[channel], &v) < 0) return false;
  value = ClampToInt(v);
  return true;
}

bool AlsaMixer::SetVolume(int value) {
  if (!HasVolume()) return false;
  // Sets every channel of the element to the same value.
  return snd_mixer_selem_set_playback_volume_all(state->element, value) >= 0;
}

bool AlsaMixer::SetLineEnabled(bool on) {
  // Needs only a selected element that has a switch, not a usable volume.
  if (!state->element || !snd_mixer_selem_has_playback_switch(state->element)) return false;
  return snd_mixer_selem_set_playback_switch_all(state->element, on ? 1 : 0) >= 0;
}

int AlsaMixer::VolumeControlId() { return state->controlId; }

// Polls ALSA's descriptors without blocking (timeout 0) and handles pending events only when they
// are readable, which may run OnElementEvent. Each change is reported once, with the id of the
// element last selected.
bool AlsaMixer::TakeChange(int& controlId) {
  snd_mixer_t* mixer = state->mixer.get();
  int count = snd_mixer_poll_descriptors_count(mixer);
  if (count > 0) {
    std::vector<pollfd> fds(static_cast<size_t>(count));
    int filled = snd_mixer_poll_descriptors(mixer, fds.data(), static_cast<unsigned>(count));
    if (filled > 0 && poll(fds.data(), static_cast<nfds_t>(filled), 0) > 0) {
      unsigned short revents = 0;
      if (snd_mixer_poll_descriptors_revents(mixer, fds.data(), static_cast<unsigned>(filled), &revents) >= 0 &&
          (revents & POLLIN))
        snd_mixer_handle_events(mixer);
    }
  }
  if (!state->changed) return false;
  state->changed = false;
  controlId = state->controlId;
  return true;
}

}  // namespace platform
