// The X display and window behind the game's SDL window, asked of SDL once as the window is made:
// the backend's own X requests (icons, the pointer, backgrounds, the cover) all go through them.
#pragma once
#include <SDL.h>

namespace platform {

struct XHandles {
  void* display = nullptr;   // the Display*, SDL's own connection; null where there is no X window
  unsigned long window = 0;  // the Window
  bool Usable() const { return display != nullptr && window != 0; }
};

// The window's X handles; none where it is no X11 window or the build has no X library.
XHandles XHandlesOf(SDL_Window* window);

// Waits at most timeoutMs until the display connection has something to read, Xlib holds events
// not yet taken, or a signal comes: 1 then, 0 once the time has passed, -1 at once where there is
// no X display to wait on.
int WaitForDisplayInput(const XHandles& handles, int timeoutMs);

}  // namespace platform
