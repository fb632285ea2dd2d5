// What a raw X event says about the game's window, for the event translation: SDL hands each core
// X event on (as an SDL_SYSWMEVENT) just before the events it makes of it, so the raw one tells
// what SDL's own translation loses. Kept apart because the X headers define names (None, Status,
// Bool) that clash with ordinary code.
#pragma once
#include <SDL.h>

namespace platform {

struct XNote {
  enum Kind {
    Other,      // any other event, or one of another window
    Configure,  // the X server has given the window width x height
    Leave,      // the pointer left the window, crossing at (x, y) window pixels
  };
  Kind kind = Other;
  int x = 0, y = 0;
  int width = 0, height = 0;
};

// The note an SDL_SYSWMEVENT holding an X event gives about X window `window`.
XNote ReadXNote(const SDL_Event& event, unsigned long window);

// Asks SDL for the raw X events from here on.
void ReportXEvents();

}  // namespace platform
