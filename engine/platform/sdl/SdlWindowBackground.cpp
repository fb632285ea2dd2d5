// Kept apart from the backend because the X headers define names (None, Status, Bool) that
// clash with ordinary code.
#include "engine/platform/sdl/SdlWindowBackground.h"

#ifdef VORTALINE_HAVE_X11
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
bool FindTarget(const XHandles& handles, XTarget& target) {
  if (!handles.Usable()) return false;
  target.display = static_cast<Display*>(handles.display);
  target.window = handles.window;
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

bool SetBackgroundPicture(const XHandles& handles, SDL_Surface* picture) {
  XTarget target;
  if (!FindTarget(handles, target)) return false;
  const Pixmap pixmap = MakePixmap(target, picture);
  if (!pixmap) return false;
  XSetWindowBackgroundPixmap(target.display, target.window, pixmap);
  // The window holds on to it as long as it is its background.
  XFreePixmap(target.display, pixmap);
  return true;
}

bool Cover::Show(const XHandles& over, const SDL_Rect& at, SDL_Surface* picture, SDL_Surface* background) {
  XTarget target;
  if (!FindTarget(over, target) || at.w <= 0 || at.h <= 0) return false;
  const Pixmap pixmap = MakePixmap(target, picture);
  if (!pixmap) return false;
  // One pixmap where both are one picture: a full-screen switch then puts one display-sized
  // picture in the server, not two.
  if (background == picture) {
    XSetWindowBackgroundPixmap(target.display, target.window, pixmap);
  } else if (!SetBackgroundPicture(over, background)) {
    XFreePixmap(target.display, pixmap);
    return false;
  }
  handles = over;
  if (!window) {
    // Override-redirect: no window manager places, frames, focuses or lists it, and the server
    // maps it at once above every other window.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.border_pixel = 0;
    attributes.colormap = target.attributes.colormap;
    window = XCreateWindow(target.display, target.attributes.root, at.x, at.y, static_cast<unsigned>(at.w),
                           static_cast<unsigned>(at.h), 0, target.attributes.depth, InputOutput,
                           target.attributes.visual, CWOverrideRedirect | CWBorderPixel | CWColormap, &attributes);
  } else {
    XMoveResizeWindow(target.display, window, at.x, at.y, static_cast<unsigned>(at.w), static_cast<unsigned>(at.h));
  }
  if (window) {
    XSetWindowBackgroundPixmap(target.display, window, pixmap);
    XMapRaised(target.display, window);
  }
  XFreePixmap(target.display, pixmap);
  // Its picture is on the screen once the server has done the map.
  XSync(target.display, False);
  return window != 0;
}

void Cover::Hide() {
  if (!window || !handles.Usable()) return;
  auto* display = static_cast<Display*>(handles.display);
  XUnmapWindow(display, window);
  // Unmapped, it paints nothing: the picture, as large as the display after a full-screen switch,
  // would only hold the server's memory until the next switch.
  XSetWindowBackgroundPixmap(display, window, None);
  XSync(display, False);
}

void Cover::Destroy() {
  if (window && handles.Usable()) XDestroyWindow(static_cast<Display*>(handles.display), window);
  window = 0;
}

namespace {

// Where the shown window stands on the screen and its size, as the X server has it now.
bool PlaceOnScreen(const XHandles& handles, SDL_Rect& rect) {
  XTarget target;
  if (!FindTarget(handles, target) || target.attributes.map_state != IsViewable) return false;
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(target.display, target.window, target.attributes.root, 0, 0, &x, &y, &child))
    return false;
  rect = SDL_Rect{x, y, target.attributes.width, target.attributes.height};
  return true;
}

}  // namespace

bool WaitUntilShownAt(const XHandles& handles, const SDL_Rect& at, int timeoutMs) {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    // A window manager places the window when it gets to it: each look asks the server anew.
    SDL_Rect now{0, 0, 0, 0};
    if (PlaceOnScreen(handles, now) && now.x == at.x && now.y == at.y && now.w == at.w && now.h == at.h) return true;
    if (SDL_GetTicks() - start >= static_cast<Uint32>(timeoutMs)) return false;
    SDL_Delay(2);
  }
}

bool MapThroughManager(const XHandles& handles) {
  if (!handles.Usable()) return false;
  auto* display = static_cast<Display*>(handles.display);
  XWindowAttributes window{}, root{};
  if (!XGetWindowAttributes(display, handles.window, &window) || !XGetWindowAttributes(display, window.root, &root))
    return false;
  XMapRaised(display, handles.window);
  XFlush(display);
  return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

void SetBackgroundColour(const XHandles& handles, uint32_t rgb) {
  XTarget target;
  if (!FindTarget(handles, target)) return;
  // The server lets a picture go once no window has it as its background.
  XSetWindowBackground(target.display, target.window, rgb & 0xFFFFFF);
  XFlush(target.display);
}

#else

bool SetBackgroundPicture(const XHandles&, SDL_Surface*) { return false; }
void SetBackgroundColour(const XHandles&, uint32_t) {}
bool Cover::Show(const XHandles&, const SDL_Rect&, SDL_Surface*, SDL_Surface*) { return false; }
void Cover::Hide() {}
void Cover::Destroy() { window = 0; }
bool MapThroughManager(const XHandles&) { return false; }
bool WaitUntilShownAt(const XHandles&, const SDL_Rect&, int) { return false; }

#endif

}  // namespace platform
