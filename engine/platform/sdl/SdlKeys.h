// Translation of SDL keys into Win32 virtual-key numbers and the control characters Windows
// makes of them; kept apart from the backend so a test can check the table without a display.
#pragma once
#include <SDL.h>

namespace platform {

// SDL key to virtual-key number; 0 for keys the program never looks at.
int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scan);
// The control character a key makes (8, 9, 13, 27, Ctrl+letter 1..26), or 0.
int ControlCharOf(int vk, int modifiers);
// SDL modifier state to 1 Shift, 2 Ctrl, 4 Alt.
int ModifiersOf(SDL_Keymod mod);
// Whether a key press arrives as a system key: Alt itself, any key under Alt, F10.
bool IsSystemKey(int vk, int modifiers);

}  // namespace platform
