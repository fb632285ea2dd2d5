// One line of the system's audio mixer and its volume control: read, set, mute and watch it.
// Without a card, a mixer or a usable control every query answers -1 or false and nothing changes.
#pragma once
#include <memory>

#include "engine/platform/Mixer.h"

class OVolumeOut {
 public:
  // Called with (volume, user) when the volume changed by any means.
  using ChangeCallback = int (*)(int value, int user);

  // lineType: 0 wave output, 1 synthesizer, 2 speakers. Opens the default card's mixer.
  explicit OVolumeOut(int lineType);
  // The same over a given mixer (null: none), so tests need no card.
  OVolumeOut(int lineType, std::unique_ptr<platform::Mixer> mixer);
  virtual ~OVolumeOut();
  OVolumeOut(const OVolumeOut&) = delete;
  OVolumeOut& operator=(const OVolumeOut&) = delete;

  // True when a usable volume control was found.
  virtual bool IsAvailable();
  // Unmutes the line; true when at least one control was set.
  virtual bool EnableLine();
  // Mutes the line; true when at least one control was set.
  virtual bool DisableLine();
  // Step count and bounds of the volume control; -1 without one.
  virtual int GetSteps();
  virtual int GetMinimum();
  virtual int GetMaximum();
  // The first channel's volume; -1 without a control or when the read failed.
  virtual int GetVolume();
  // Sets every channel to value; nothing without a control or outside minimum .. maximum.
  virtual void SetVolume(unsigned value);
  // The callback for volume changes (null: none), called with user.
  virtual void SetChangeCallback(ChangeCallback callback, int user);

  // True once this object itself changed the volume, so writing back an earlier value undoes
  // only its own change.
  bool ChangedByProgram() const { return changedByProgram; }

  unsigned char lineType = 0;
  unsigned char mixerOpen = 0;
  unsigned char lineFound = 0;
  unsigned char controlFound = 0;
  std::unique_ptr<platform::Mixer> mixer;
  int controlId = -1;
  int channels = 0;
  int minimum = -1;
  int maximum = -1;
  int steps = 0;
  ChangeCallback callback = nullptr;
  int user = 0;

 private:
  friend void DispatchVolumeChanges();
  bool OpenMixer();
  bool FindVolumeControl();
  void CloseMixer();
  bool SetLineEnabled(bool on);
  void OnControlChange(int changedControlId);

  bool changedByProgram = false;
};

// The object whose mixer's change notices are forwarded; the latest that opened a mixer.
extern OVolumeOut* activeVolumeOut;

// Takes the change notices waiting on activeVolumeOut's mixer, without blocking, and forwards
// them to it; the frame loop may call it between frames.
void DispatchVolumeChanges();
