// Kept apart from the backend because the X headers define names (None, Status, Bool) that
// clash with ordinary code.
#include "engine/platform/sdl/SdlWindowBackground.h"

#ifdef VORTALINE_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace platform {

#ifdef VORTALINE_HAVE_X11
namespace {

struct XTarget {
  Display* display = nullptr;
  Window window = 0;
  XWindowAttributes attributes{};
};

// The window's X display and attributes, when its pixels are 0x00RRGGBB as ours are.
bool FindTarget(SDL_Window* window, XTarget& target) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return false;
  target.display = info.info.x11.display;
  target.window = info.info.x11.window;
  if (!XGetWindowAttributes(target.display, target.window, &target.attributes)) return false;
  const Visual* visual = target.attributes.visual;
  return visual && target.attributes.depth >= 24 && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
         visual->blue_mask == 0xFF;
}

}  // namespace

bool SetBackgroundPicture(SDL_Window* window, SDL_Surface* picture) {
  XTarget target;
  if (!picture || picture->format->BytesPerPixel != 4 || !FindTarget(window, target)) return false;
  const bool locked = SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) == 0;
  if (SDL_MUSTLOCK(picture) && !locked) return false;
  XImage* image = XCreateImage(target.display, target.attributes.visual, static_cast<unsigned>(target.attributes.depth),
                               ZPixmap, 0, static_cast<char*>(picture->pixels), static_cast<unsigned>(picture->w),
                               static_cast<unsigned>(picture->h), 32, picture->pitch);
  bool done = false;
  if (image && image->bits_per_pixel == 32) {
    const Pixmap pixmap = XCreatePixmap(target.display, target.window, static_cast<unsigned>(picture->w),
                                        static_cast<unsigned>(picture->h),
                                        static_cast<unsigned>(target.attributes.depth));
    GC gc = XCreateGC(target.display, pixmap, 0, nullptr);
    XPutImage(target.display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture->w),
              static_cast<unsigned>(picture->h));
    XFreeGC(target.display, gc);
    XSetWindowBackgroundPixmap(target.display, target.window, pixmap);
    // The window holds on to it as long as it is its background.
    XFreePixmap(target.display, pixmap);
    done = true;
  }
  if (image) {
    image->data = nullptr;  // the surface's own
    XDestroyImage(image);
  }
  if (locked) SDL_UnlockSurface(picture);
  return done;
}

void SetBackgroundColour(SDL_Window* window, uint32_t rgb) {
  XTarget target;
  if (FindTarget(window, target)) XSetWindowBackground(target.display, target.window, rgb & 0xFFFFFF);
}

#else

bool SetBackgroundPicture(SDL_Window*, SDL_Surface*) { return false; }
void SetBackgroundColour(SDL_Window*, uint32_t) {}

#endif

}  // namespace platform
