/*
 * Asks SDL for the X display and window behind an SDL window, and waits on that display's
 * connection for input; where the build has no X11, both give nothing (empty handles, -1).
 */
#include "engine/platform/sdl/XHandles.h"

#ifdef VORTALINE_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

namespace platform {

XHandles XHandlesOf(SDL_Window* window) {
  XHandles handles;
#ifdef VORTALINE_HAVE_X11
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fills the info only once its version field is set.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
    handles.display = info.info.x11.display;
    handles.window = info.info.x11.window;
  }
#else
  (void)window;
#endif
  return handles;
}

int WaitForDisplayInput(const XHandles& handles, int timeoutMs) {
#ifdef VORTALINE_HAVE_X11
  if (!handles.Usable()) return -1;
  auto* display = static_cast<Display*>(handles.display);
  // Events Xlib already read sit in its queue, not on the socket, so poll alone would miss them;
  // this call also flushes pending requests.
  if (XEventsQueued(display, QueuedAfterFlush) > 0) return 1;
  pollfd input{ConnectionNumber(display), POLLIN, 0};
  // An error such as a signal (-1) is answered as 1.
  return poll(&input, 1, timeoutMs) == 0 ? 0 : 1;
#else
  (void)handles;
  (void)timeoutMs;
  return -1;
#endif
}

}  // namespace platform
