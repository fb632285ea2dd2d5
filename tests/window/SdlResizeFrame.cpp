// The real backend under a real (virtual) X display: a shown window given a new size, as at the
// intro's hand-over to the game, shows at that size only the picture drawn for it, never the old
// picture in its corner with the rest unpainted.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/window/ShownWindow.h"

namespace {

constexpr unsigned long kOld = 0xE02010, kNew = 0x2050A0;

void Pump(platform::SdlPlatform& sdl, int rounds) {
  platform::Event event;
  for (int k = 0; k < rounds; ++k) {
    while (sdl.PollEvent(event)) {
    }
    sdl.WaitForEvent(5);
  }
}

void PresentSolid(platform::SdlPlatform& sdl, int width, int height, unsigned long colour) {
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < picture.size(); i += 3) {
    picture[i] = colour & 255;
    picture[i + 1] = (colour >> 8) & 255;
    picture[i + 2] = (colour >> 16) & 255;
  }
  sdl.Present(picture.data(), width * 3, width, height, 0, 0, width, height, 0, 0);
}

unsigned long PixelAt(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0ul;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

// False, saying what it saw, when the window stands at 800 x 600 with anything but the new picture.
bool NewSizeShowsNewPicture(Display* display, const char* when, bool mustBeResized) {
  XSync(display, False);
  const Window window = ShownWindow(display);
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(display, window, &attributes))
    return std::fprintf(stderr, "%s: no shown window\n", when), false;
  if (attributes.width != 800 || attributes.height != 600) {
    if (!mustBeResized) return true;
    return std::fprintf(stderr, "%s: the window is %d x %d, not 800 x 600\n", when, attributes.width,
                        attributes.height),
           false;
  }
  bool good = true;
  const int points[][2] = {{20, 20}, {390, 390}, {600, 100}, {100, 500}, {790, 590}};
  for (const auto& point : points) {
    const unsigned long pixel = PixelAt(display, window, point[0], point[1]);
    if (pixel == kNew) continue;
    std::fprintf(stderr, "%s: the window at 800 x 600 shows %06lx at (%d,%d), not the new picture's %06lx\n", when,
                 pixel, point[0], point[1], kNew);
    good = false;
  }
  return good;
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::fprintf(stderr, "no X display\n"), 1;
  platform::SdlPlatform sdl;
  if (!sdl.Init() || !sdl.CreateWindow("resize", 800, 600, 0)) return 1;
  sdl.SetWindowRect(100, 80, 400, 400);
  sdl.ShowWindow();
  PresentSolid(sdl, 400, 400, kOld);
  Pump(sdl, 20);
  sdl.SetWindowRect(0, 0, 800, 600);  // the whole 800 x 600 display, every point readable
  bool good = NewSizeShowsNewPicture(display, "right after the new size was asked", false);
  PresentSolid(sdl, 800, 600, kNew);
  good = NewSizeShowsNewPicture(display, "as the new picture is presented", false) && good;
  Pump(sdl, 20);
  good = NewSizeShowsNewPicture(display, "after the flush", true) && good;
  XCloseDisplay(display);
  if (good) std::printf("the window showed at its new size only the picture drawn for it\n");
  return good ? 0 : 1;
}
