// The real backend under a real (virtual) X display: a window mapped with a picture presented but
// not yet sent shows that picture from the map on, painted by the server as the window's
// background, not the desktop beneath it until the first flush.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/window/ShownWindow.h"

namespace {

constexpr unsigned long kDesk = 0x2E6A8C, kPicture = 0xE02010;

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::fprintf(stderr, "no X display\n"), 1;
  const Window root = DefaultRootWindow(display);
  XSetWindowBackground(display, root, kDesk);
  XClearWindow(display, root);
  XSync(display, False);
  platform::SdlPlatform sdl;
  if (!sdl.Init() || !sdl.CreateWindow("map", 400, 400, 0)) return 1;
  sdl.SetWindowRect(100, 80, 400, 400);
  std::vector<uint8_t> picture(400 * 400 * 3);
  for (size_t i = 0; i < picture.size(); i += 3) {
    picture[i] = kPicture & 255;
    picture[i + 1] = (kPicture >> 8) & 255;
    picture[i + 2] = (kPicture >> 16) & 255;
  }
  sdl.Present(picture.data(), 400 * 3, 400, 400, 0, 0, 400, 400, 0, 0);
  // Shown and never flushed: whatever the window shows, the server painted.
  sdl.ShowWindow();
  Window window = 0;
  const auto start = std::chrono::steady_clock::now();
  while (!(window = ShownWindow(display)) && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
  }
  if (!window) return std::fprintf(stderr, "the window never mapped\n"), 1;
  bool good = true;
  const int points[][2] = {{5, 5}, {200, 200}, {394, 20}, {20, 394}, {394, 394}};
  for (const auto& point : points) {
    XImage* image = XGetImage(display, window, point[0], point[1], 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : ~0ul;
    if (image) XDestroyImage(image);
    if (pixel == kPicture) continue;
    std::fprintf(stderr, "the mapped window shows %06lx at (%d,%d), not the picture's %06lx%s\n", pixel, point[0],
                 point[1], kPicture, pixel == kDesk ? " (the desktop beneath it)" : "");
    good = false;
  }
  XCloseDisplay(display);
  if (good) std::printf("the window showed its picture from its map on\n");
  return good ? 0 : 1;
}
