// The desktop pointer, from the X server where there is one, else from SDL. Kept apart from the
// backend because the X headers define names (None, Status, Bool) that clash with ordinary code.
#include "engine/platform/sdl/SdlPointer.h"

#ifdef VORTALINE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace platform {

void DesktopPointer(const XHandles& handles, int& x, int& y) {
#ifdef VORTALINE_HAVE_X11
  if (handles.Usable()) {
    Display* display = static_cast<Display*>(handles.display);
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
  (void)handles;
#endif
  SDL_GetGlobalMouseState(&x, &y);
}

}  // namespace platform
