// The desktop pointer, from the X server where there is one, else from SDL. Kept apart from the
// backend because the X headers define names (None, Status, Bool) that clash with ordinary code.
#include "engine/platform/sdl/SdlPointer.h"

#ifdef VORTALINE_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace platform {

void DesktopPointer(SDL_Window* window, int& x, int& y) {
#ifdef VORTALINE_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
    Display* display = info.info.x11.display;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &buttons)) {
      x = rootX;
      y = rootY;
      return;
    }
  }
#else
  (void)window;
#endif
  SDL_GetGlobalMouseState(&x, &y);
}

}  // namespace platform
