// The window's icons, for the desktop to show on its panels and switchers.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "engine/platform/sdl/XHandles.h"

namespace platform {

struct WindowIcon {
  const uint32_t* pixels = nullptr;  // 0xAARRGGBB, top row first
  int size = 0;                      // square, in pixels
};

// Gives the window its icons, the large one first. SDL hands the desktop one picture; on X11
// every size goes into the window's icon property, so the window manager draws the one that
// fits (through `handles`, the window's own). Icons without pixels are left out; none at all is
// no error.
void SetWindowIcons(SDL_Window* window, const XHandles& handles, const WindowIcon* icons, int count);

}  // namespace platform
