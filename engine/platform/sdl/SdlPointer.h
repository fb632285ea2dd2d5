// Where the pointer stands on the desktop, read afresh at every call.
#pragma once
#include "engine/platform/sdl/XHandles.h"

namespace platform {

// The pointer's desktop position. On X11 it is asked of the X server: SDL's own answer there
// is a copy that only a movement of the device itself renews, so a jump of the pointer (a warp,
// as remote desktops and test tools make) would show only at the next small movement.
void DesktopPointer(const XHandles& handles, int& x, int& y);

}  // namespace platform
