// The real backend's pointer under a real (virtual) X display: jumps of the pointer made by
// another client, as remote desktops and test tools make them, show at once in the position the
// window drag reads, not only after the next small movement.
#include <X11/Xlib.h>

#include <cstdio>

#include "engine/platform/sdl/SdlPlatform.h"

namespace {

void Pump(platform::SdlPlatform& sdl, int rounds) {
  platform::Event event;
  for (int k = 0; k < rounds; ++k) {
    while (sdl.PollEvent(event)) {
    }
    sdl.WaitForEvent(5);
  }
}

}  // namespace

int main() {
  platform::SdlPlatform sdl;
  if (!sdl.Init() || !sdl.CreateWindow("pointer", 200, 100, 0)) return 1;
  const int left = 40, top = 30;
  sdl.SetWindowRect(left, top, 200, 100);
  Pump(sdl, 20);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::fprintf(stderr, "no X display\n"), 1;
  struct {
    int x, y;
  } jumps[] = {{300, 200}, {5, 7}, {600, 400}, {620, 90}};
  int status = 0;
  for (const auto& jump : jumps) {
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, jump.x, jump.y);
    XSync(display, False);
    Pump(sdl, 5);
    int x = 0, y = 0;
    sdl.CursorClientPos(x, y);
    if (x != jump.x - left || y != jump.y - top) {
      std::fprintf(stderr, "pointer at %d,%d on the desktop reads %d,%d in the window, not %d,%d\n", jump.x, jump.y,
                   x, y, jump.x - left, jump.y - top);
      status = 1;
    }
  }
  XCloseDisplay(display);
  if (status == 0) std::printf("every jump of the pointer read at once\n");
  return status;
}
