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
// A window of the program's own, above every other, that shows a picture over the game's window
// while that changes place, size or state; no window manager handles it. It owns its X window,
// made at its first showing and kept until Destroy, and the picture it shows until it is hidden.
class Cover {
 public:
  // Makes `background` the game's window's background, as SetBackgroundPicture does, and shows
  // `picture` at `at` (screen pixels) from the moment this returns. False where it cannot be
  // shown (as where SetBackgroundPicture cannot).
  bool Show(const XHandles& handles, const SDL_Rect& at, SDL_Surface* picture, SDL_Surface* background);
  // Takes the cover off the screen, showing what stands beneath it, and lets its picture go. Its
  // window is kept, not destroyed: a desktop tool going through the windows fails on one that
  // goes while it looks.
  void Hide();
  // Destroys its window, as the game's window goes.
  void Destroy();
  // Forgets its window without a word to the display, which is gone.
  void Forget() { window = 0; }

 private:
  XHandles handles;  // the game's window's, as last shown over it
  unsigned long window = 0;  // 0 before its first showing
};

// Asks the X server to map the window, raised, without waiting for the map. True where a window
// manager redirects maps, so the window is mapped when the manager gets to it; false where the
// server maps it at once, or where the window is no X one (nothing is asked then).
bool MapThroughManager(const XHandles& handles);
// Waits, at most timeoutMs (0: one look), until the window is mapped at `at` (screen pixels) with
// that size.
bool WaitUntilShownAt(const XHandles& handles, const SDL_Rect& at, int timeoutMs);

}  // namespace platform
