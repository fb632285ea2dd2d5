// Translation of SDL keys into Win32 virtual-key numbers and the control characters Windows
// makes of them; kept apart from the backend so a test can check the table without a display.
#pragma once
#include <SDL.h>

namespace platform {

// SDL key to virtual-key number; 0 for keys the program never looks at.
int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scan);
// The control character a key makes (8, 9, 13, 27, Ctrl+letter 1..26 without Alt), or 0.
int ControlCharOf(int vk, int modifiers);
// SDL modifier state to 1 Shift, 2 Ctrl, 4 Alt.
int ModifiersOf(SDL_Keymod mod);
// Whether the held modifiers choose a keyboard's third level: right Alt (AltGr on X11), the
// mode switch, or Ctrl with Alt (AltGr as Windows reports it).
bool IsAltGr(SDL_Keymod mod);
// Whether a key press arrives as a system key: Alt itself, F10, F4 under any Alt, and any other
// key under an Alt that is not AltGr.
bool IsSystemKey(int vk, SDL_Keymod mod);
// Whether the key only changes what other keys do (Shift, Ctrl, Alt, AltGr, the logo keys, the
// locks): it types nothing itself.
bool IsModifierKey(SDL_Keycode key);
// Whether typed text reaches the screens: not under Ctrl or Alt alone, but under AltGr, which
// types @ [ ] { } \ | ~ on many keyboards.
bool TextArrives(SDL_Keymod mod);

}  // namespace platform
