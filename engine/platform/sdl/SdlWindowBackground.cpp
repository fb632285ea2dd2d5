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

// A pixmap of the target's depth holding `picture`; 0 where it cannot be made.
Pixmap MakePixmap(const XTarget& target, SDL_Surface* picture) {
  if (!picture || picture->format->BytesPerPixel != 4) return 0;
  const bool locked = SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) == 0;
  if (SDL_MUSTLOCK(picture) && !locked) return 0;
  XImage* image = XCreateImage(target.display, target.attributes.visual, static_cast<unsigned>(target.attributes.depth),
                               ZPixmap, 0, static_cast<char*>(picture->pixels), static_cast<unsigned>(picture->w),
                               static_cast<unsigned>(picture->h), 32, picture->pitch);
  Pixmap pixmap = 0;
  if (image && image->bits_per_pixel == 32) {
    pixmap = XCreatePixmap(target.display, target.window, static_cast<unsigned>(picture->w),
                           static_cast<unsigned>(picture->h), static_cast<unsigned>(target.attributes.depth));
    GC gc = XCreateGC(target.display, pixmap, 0, nullptr);
    XPutImage(target.display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture->w),
              static_cast<unsigned>(picture->h));
    XFreeGC(target.display, gc);
  }
  if (image) {
    image->data = nullptr;  // the surface's own
    XDestroyImage(image);
  }
  if (locked) SDL_UnlockSurface(picture);
  return pixmap;
}

}  // namespace

bool SetBackgroundPicture(SDL_Window* window, SDL_Surface* picture) {
  XTarget target;
  if (!FindTarget(window, target)) return false;
  const Pixmap pixmap = MakePixmap(target, picture);
  if (!pixmap) return false;
  XSetWindowBackgroundPixmap(target.display, target.window, pixmap);
  // The window holds on to it as long as it is its background.
  XFreePixmap(target.display, pixmap);
  return true;
}

bool ShowCover(SDL_Window* window, const SDL_Rect& at, SDL_Surface* picture, uintptr_t& cover) {
  XTarget target;
  if (!FindTarget(window, target) || at.w <= 0 || at.h <= 0) return false;
  const Pixmap pixmap = MakePixmap(target, picture);
  if (!pixmap) return false;
  if (!cover) {
    // Override-redirect: no window manager places, frames, focuses or lists it, and the server
    // maps it at once above every other window.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.border_pixel = 0;
    attributes.colormap = target.attributes.colormap;
    cover = XCreateWindow(target.display, target.attributes.root, at.x, at.y, static_cast<unsigned>(at.w),
                          static_cast<unsigned>(at.h), 0, target.attributes.depth, InputOutput,
                          target.attributes.visual, CWOverrideRedirect | CWBorderPixel | CWColormap, &attributes);
  } else {
    XMoveResizeWindow(target.display, static_cast<Window>(cover), at.x, at.y, static_cast<unsigned>(at.w),
                      static_cast<unsigned>(at.h));
  }
  if (cover) {
    XSetWindowBackgroundPixmap(target.display, static_cast<Window>(cover), pixmap);
    XMapRaised(target.display, static_cast<Window>(cover));
  }
  XFreePixmap(target.display, pixmap);
  // Its picture is on the screen once the server has done the map.
  XSync(target.display, False);
  return cover != 0;
}

void HideCover(SDL_Window* window, uintptr_t cover) {
  XTarget target;
  if (!cover || !FindTarget(window, target)) return;
  XUnmapWindow(target.display, static_cast<Window>(cover));
  XSync(target.display, False);
}

void DestroyCover(SDL_Window* window, uintptr_t& cover) {
  XTarget target;
  if (cover && FindTarget(window, target)) XDestroyWindow(target.display, static_cast<Window>(cover));
  cover = 0;
}

namespace {

// Where the shown window stands on the screen and its size, as the X server has it now.
bool PlaceOnScreen(SDL_Window* window, SDL_Rect& rect) {
  XTarget target;
  if (!FindTarget(window, target) || target.attributes.map_state != IsViewable) return false;
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(target.display, target.window, target.attributes.root, 0, 0, &x, &y, &child))
    return false;
  rect = SDL_Rect{x, y, target.attributes.width, target.attributes.height};
  return true;
}

}  // namespace

bool WaitUntilShownAt(SDL_Window* window, const SDL_Rect& at, int timeoutMs) {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    // A window manager places the window when it gets to it: each look asks the server anew.
    SDL_Rect now{0, 0, 0, 0};
    if (PlaceOnScreen(window, now) && now.x == at.x && now.y == at.y && now.w == at.w && now.h == at.h) return true;
    if (SDL_GetTicks() - start >= static_cast<Uint32>(timeoutMs)) return false;
    SDL_Delay(2);
  }
}

void SetBackgroundColour(SDL_Window* window, uint32_t rgb) {
  XTarget target;
  if (FindTarget(window, target)) XSetWindowBackground(target.display, target.window, rgb & 0xFFFFFF);
}

#else

bool SetBackgroundPicture(SDL_Window*, SDL_Surface*) { return false; }
void SetBackgroundColour(SDL_Window*, uint32_t) {}
bool ShowCover(SDL_Window*, const SDL_Rect&, SDL_Surface*, uintptr_t&) { return false; }
void HideCover(SDL_Window*, uintptr_t) {}
void DestroyCover(SDL_Window*, uintptr_t& cover) { cover = 0; }
bool WaitUntilShownAt(SDL_Window*, const SDL_Rect&, int) { return false; }

#endif

}  // namespace platform
