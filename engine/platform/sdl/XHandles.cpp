#include "engine/platform/sdl/XHandles.h"

#ifdef VORTALINE_HAVE_X11
#include <SDL_syswm.h>
#endif

namespace platform {

XHandles XHandlesOf(SDL_Window* window) {
  XHandles handles;
#ifdef VORTALINE_HAVE_X11
  SDL_SysWMinfo info;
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

}  // namespace platform
