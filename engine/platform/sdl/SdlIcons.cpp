// Kept apart from the backend because the X headers define names (None, Status, Bool) that
// clash with ordinary code.
#include "engine/platform/sdl/SdlIcons.h"

#include <vector>

#ifdef VORTALINE_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

bool Usable(const WindowIcon& icon) { return icon.pixels && icon.size > 0 && icon.size <= 1024; }

}  // namespace

void SetWindowIcons(SDL_Window* window, const XHandles& handles, const WindowIcon* icons, int count) {
  if (!window || !icons || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    if (!Usable(icons[i])) continue;
    const int size = icons[i].size;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icons[i].pixels), size, size,
                                                              32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (picture) {
      SDL_SetWindowIcon(window, picture);
      SDL_FreeSurface(picture);
    }
    break;
  }
#ifdef VORTALINE_HAVE_X11
  if (!handles.Usable()) return;
  // _NET_WM_ICON: width, height, then the pixels, for each icon; Xlib takes 32-bit items as longs.
  std::vector<unsigned long> property;
  for (int i = 0; i < count; ++i) {
    if (!Usable(icons[i])) continue;
    const int size = icons[i].size;
    property.push_back(static_cast<unsigned long>(size));
    property.push_back(static_cast<unsigned long>(size));
    property.insert(property.end(), icons[i].pixels, icons[i].pixels + size * size);
  }
  if (property.empty()) return;
  Display* display = static_cast<Display*>(handles.display);
  XChangeProperty(display, handles.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(property.data()),
                  static_cast<int>(property.size()));
  XFlush(display);
#else
  (void)handles;
#endif
}

}  // namespace platform
