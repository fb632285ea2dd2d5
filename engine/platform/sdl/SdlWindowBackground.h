// What the X server paints in a window by itself, before the program has drawn there: as the
// window is mapped, as it grows, where it is exposed; and the cover that shows a picture over the
// window while it changes. Each works on the window `handles` name.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "engine/platform/sdl/XHandles.h"

namespace platform {

// The window's background becomes `picture` (32-bit 0x00RRGGBB, its top-left at the window's), so
// the first frame the display shows of a window mapped next is that picture. False where the
// window is not an X11 one of a true-colour visual with 8 bits a channel.
bool SetBackgroundPicture(const XHandles& handles, SDL_Surface* picture);
// The window's background becomes one colour (0xRRGGBB), and a picture it had is the server's no
// more; nothing where it cannot.
void SetBackgroundColour(const XHandles& handles, uint32_t rgb);
// Makes `background` the window's background, as SetBackgroundPicture does, and shows a window of
// the program's own, above every other, with `picture` at `at` (screen pixels) from the moment
// this returns, while the window changes beneath it; no window manager handles it. `cover` is
// that window, made at the first call (0 before) and used again by later ones. False where it
// cannot be shown (as where SetBackgroundPicture cannot).
bool ShowCover(const XHandles& handles, const SDL_Rect& at, SDL_Surface* picture, SDL_Surface* background,
               uintptr_t& cover);
// Takes a cover off the screen, showing what stands beneath it, and lets its picture go. It is
// kept, not destroyed: a desktop tool going through the windows fails on one that goes while it
// looks.
void HideCover(const XHandles& handles, uintptr_t cover);
// Destroys the cover, with the window it belongs to.
void DestroyCover(const XHandles& handles, uintptr_t& cover);
// Asks the X server to map the window, raised, without waiting for the map. True where a window
// manager redirects maps, so the window is mapped when the manager gets to it; false where the
// server maps it at once, or where the window is no X one (nothing is asked then).
bool MapThroughManager(const XHandles& handles);
// Waits, at most timeoutMs (0: one look), until the window is mapped at `at` (screen pixels) with
// that size.
bool WaitUntilShownAt(const XHandles& handles, const SDL_Rect& at, int timeoutMs);

}  // namespace platform
