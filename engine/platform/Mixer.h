// One playback line of the system's audio mixer and its volume control, in the engine's terms.
// Backend: alsa/AlsaMixer (the default card); tests supply their own.
#pragma once

namespace platform {

class Mixer {
 public:
  // Lines a mixer can be asked for.
  enum LineType { WaveOut = 0, Synthesizer = 1, Speakers = 2 };

  virtual ~Mixer() = default;

  // Picks the line of that type as the one every other member works on; false when there is none.
  virtual bool SelectLine(int lineType) = 0;
  // True when the selected line has a volume control that can be read and set.
  virtual bool HasVolume() = 0;
  // Channels of the selected line's volume control (at least 1 once a line is selected).
  virtual int Channels() = 0;
  // Bounds of the volume control; false (arguments untouched) without one.
  virtual bool VolumeRange(int& minimum, int& maximum) = 0;
  // Reads one channel's volume; false (value untouched) when the read failed.
  virtual bool GetVolume(int channel, int& value) = 0;
  // Sets every channel of the volume control to value; false when nothing was set.
  virtual bool SetVolume(int value) = 0;
  // Unmutes (true) or mutes (false) the selected line; false when it has no control for that.
  virtual bool SetLineEnabled(bool on) = 0;
  // A number naming the volume control in change notices.
  virtual int VolumeControlId() = 0;
  // Takes one waiting change notice without blocking: true with the changed control's id.
  virtual bool TakeChange(int& controlId) = 0;
};

}  // namespace platform
