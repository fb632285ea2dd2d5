// SDL's events turned into the engine's, in the order they came: virtual keys and Windows-1252
// characters, and pointer events in client pixels. Kept apart from the backend so the rule that
// maps a pointer event's point can be tested without a display.
#pragma once
#include <SDL.h>

#include <deque>
#include <functional>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FullScreenScale.h"
#include "engine/platform/sdl/XNote.h"

namespace platform {

class SdlEvents {
 public:
  // pointerNow gives where the pointer stands at the moment of asking, in client pixels.
  explicit SdlEvents(std::function<void(int& x, int& y)> pointerNow) : pointerNow(std::move(pointerNow)) {}

  // From here on the X events of `window` come among SDL's: the window's geometry is then the
  // one the X server reports in the stream, starting at width x height, not scaled.
  void FollowX(unsigned long window, int width, int height);
  // How the backend shows the picture as the events that follow are read: the client's size,
  // whether it has asked for full screen, and the client's place in the window as it is now
  // (the geometry used without X events).
  void SetView(int clientWidth, int clientHeight, bool fullScreen, const FullScreenScale& now);
  // Queues what the event means to the engine (runs of moves collapse into the last one); true
  // when the window's whole picture must be sent again.
  bool Translate(const SDL_Event& event, std::deque<Event>& queue);
  // A raw X event's note; Translate reads the raw events SDL hands on into these.
  void Note(const XNote& note);

 private:
  // Where the client stood in the window when the event now read was made.
  FullScreenScale Geometry() const;
  void Queue(const Event& event, std::deque<Event>& queue) const;
  void QueuePointer(Event::Type type, int x, int y, std::deque<Event>& queue) const;

  std::function<void(int&, int&)> pointerNow;
  int clientWidth = 1, clientHeight = 1;
  bool fullScreen = false;
  FullScreenScale now = FullScreenScale::Fit(1, 1, 1, 1);
  bool followX = false;
  unsigned long window = 0;
  // The window's size as the stream has told it, and whether the picture was shown scaled over
  // it: the mode the backend had asked for when that size was read.
  int width = 1, height = 1;
  bool scaled = false;
  // The last X event was our window's leave, not yet followed by SDL's leave.
  bool leavePending = false;
  int leaveX = 0, leaveY = 0;
  // The modifiers of the last press of a key that types: its text follows it in the queue, often
  // after the keys were let go or another modifier was pressed.
  SDL_Keymod typedWith = KMOD_NONE;
};

}  // namespace platform
