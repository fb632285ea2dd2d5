// What the X server paints in a window by itself, before the program has drawn there: as the
// window is mapped, as it grows, where it is exposed.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform {

// The window's background becomes `picture` (32-bit 0x00RRGGBB, its top-left at the window's), so
// the first frame the display shows of a window mapped next is that picture. False where the
// window is not an X11 one of a true-colour visual with 8 bits a channel.
bool SetBackgroundPicture(SDL_Window* window, SDL_Surface* picture);
// The window's background becomes one colour (0xRRGGBB); nothing where it cannot.
void SetBackgroundColour(SDL_Window* window, uint32_t rgb);
// A window of the program's own, above every other, that shows `picture` at `at` (screen pixels)
// from the moment this returns, while `window` changes beneath it; no window manager handles it.
// 0 where it cannot be made (as where SetBackgroundPicture cannot).
uintptr_t ShowCover(SDL_Window* window, const SDL_Rect& at, SDL_Surface* picture);
// Takes a cover away, showing what stands beneath it.
void RemoveCover(SDL_Window* window, uintptr_t cover);
// Waits, at most timeoutMs, until `window` is mapped at `at` (screen pixels) with that size.
bool WaitUntilShownAt(SDL_Window* window, const SDL_Rect& at, int timeoutMs);

}  // namespace platform
