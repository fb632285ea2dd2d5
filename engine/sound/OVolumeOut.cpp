/*
 * Opens a mixer (the default card's, or one supplied), selects the requested line and records its
 * volume range; the newest object to open one becomes activeVolumeOut, which DispatchVolumeChanges
 * feeds. If the line cannot be selected, the mixer is closed and all flags are cleared, so every
 * query answers -1 or false. Volume writes are range-checked and mark changedByProgram.
 */
#include "engine/sound/OVolumeOut.h"

#include <climits>

#include "engine/platform/alsa/AlsaMixer.h"

OVolumeOut* activeVolumeOut = nullptr;

namespace {
// A fake or misbehaving mixer could report changes for ever; one call takes at most these.
constexpr int maxNoticesPerDispatch = 64;
}  // namespace

OVolumeOut::OVolumeOut(int type) : OVolumeOut(type, platform::AlsaMixer::Open()) {}

OVolumeOut::OVolumeOut(int type, std::unique_ptr<platform::Mixer> given)
    : lineType(static_cast<unsigned char>(type)), mixer(std::move(given)) {
  mixerOpen = OpenMixer();
  if (!mixerOpen) return;
  // Registered before the search and withdrawn if it fails, so an object with no line is never
  // dispatched to.
  activeVolumeOut = this;
  if (!FindVolumeControl()) {
    CloseMixer();
    activeVolumeOut = nullptr;
  }
}

OVolumeOut::~OVolumeOut() {
  if (mixerOpen) CloseMixer();
  if (activeVolumeOut == this) activeVolumeOut = nullptr;
}

bool OVolumeOut::OpenMixer() { return mixer != nullptr; }

bool OVolumeOut::FindVolumeControl() {
  if (!mixer || !mixer->SelectLine(lineType)) return false;
  if (mixer->HasVolume()) {
    int low = 0, high = 0;
    if (mixer->VolumeRange(low, high)) {
      controlFound = 1;
      minimum = low;
      maximum = high;
      // Worked in long long because high minus low can exceed int: from -1 to INT_MAX the span is
      // INT_MAX + 1, so steps is clamped to INT_MAX.
      long long span = static_cast<long long>(high) - low;
      steps = span > INT_MAX ? INT_MAX : static_cast<int>(span);
    }
  }
  // The line counts as found even without a volume control, so muting still works while every
  // volume query answers -1.
  channels = mixer->Channels();
  controlId = mixer->VolumeControlId();
  lineFound = 1;
  return true;
}

void OVolumeOut::CloseMixer() {
  mixer.reset();
  lineFound = 0;
  mixerOpen = 0;
  controlFound = 0;  // nothing may reach the closed mixer
}

bool OVolumeOut::IsAvailable() { return controlFound; }

bool OVolumeOut::EnableLine() { return SetLineEnabled(true); }

bool OVolumeOut::DisableLine() { return SetLineEnabled(false); }

bool OVolumeOut::SetLineEnabled(bool on) {
  if (!lineFound || !mixer) return false;
  return mixer->SetLineEnabled(on);
}

int OVolumeOut::GetSteps() { return controlFound ? steps : -1; }

int OVolumeOut::GetMinimum() { return controlFound ? minimum : -1; }

int OVolumeOut::GetMaximum() { return controlFound ? maximum : -1; }

int OVolumeOut::GetVolume() {
  if (!controlFound || !mixer) return -1;
  int value = 0;
  return mixer->GetVolume(0, value) ? value : -1;
}

void OVolumeOut::SetVolume(unsigned value) {
  if (!controlFound || !mixer) return;
  // Compared unsigned, so the -1 of a failed read lies outside every range.
  if (value > static_cast<unsigned>(INT_MAX)) return;
  int v = static_cast<int>(value);
  // With a range of 0 to 65535, a value of 70000 is ignored and changedByProgram stays as it was.
  if (v < minimum || v > maximum) return;
  if (mixer->SetVolume(v)) changedByProgram = true;
}

void OVolumeOut::SetChangeCallback(ChangeCallback cb, int userValue) {
  callback = cb;
  user = userValue;
}

void OVolumeOut::OnControlChange(int changedControlId) {
  // Notices about other controls on the same mixer are dropped.
  if (!controlFound || changedControlId != controlId) return;
  int volume = GetVolume();
  if (callback && volume != -1) callback(volume, user);
}

void DispatchVolumeChanges() {
  for (int n = 0; n < maxNoticesPerDispatch; ++n) {
    // Read again on every pass, so a callback that clears or replaces the active object is
    // followed.
    OVolumeOut* target = activeVolumeOut;
    int changed = -1;
    if (!target || !target->mixer || !target->mixer->TakeChange(changed)) return;
    target->OnControlChange(changed);
  }
}
