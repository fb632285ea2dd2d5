/*
 * Turns SDL key events into virtual-key numbers, control characters and a three-bit modifier mask,
 * and decides which presses count as system keys or should produce typed text. AltGr is detected
 * either from right Alt or the mode switch, or from Ctrl and Alt held together; the system-key and
 * text decisions both depend on that test.
 */
#include "engine/platform/sdl/SdlKeys.h"

namespace platform {

int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scan) {
  // Relies on SDL's letter, digit and F1..F12 keycodes each being a contiguous run, so 'q' gives
  // 'Q' and F3 gives 0x70 + 2 = 0x72.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    // Left and right variants, and the keypad Enter, share one number, so callers cannot tell them
    // apart.
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    default: break;
  }
  // Keypad digits keep their own numbers whatever NumLock says; the paste keys rely on 0x60.
  if (key == SDLK_KP_0) return 0x60;
  // SDLK_KP_5 gives 0x61 + 4 = 0x65.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + (key - SDLK_KP_1);
  (void)scan;
  return 0;
}

int ControlCharOf(int vk, int modifiers) {
  // Ctrl with Alt is AltGr: its letters type characters, not control codes.
  if (modifiers & 2) return (vk >= 'A' && vk <= 'Z' && !(modifiers & 4)) ? vk - 'A' + 1 : 0;
  switch (vk) {
    case 0x08: return 8;
    case 0x09: return 9;
    case 0x0D: return 13;
    case 0x1B: return 27;
    default: return 0;
  }
}

int ModifiersOf(SDL_Keymod mod) {
  return ((mod & KMOD_SHIFT) ? 1 : 0) | ((mod & KMOD_CTRL) ? 2 : 0) | ((mod & KMOD_ALT) ? 4 : 0);
}

bool IsAltGr(SDL_Keymod mod) {
  return (mod & (KMOD_RALT | KMOD_MODE)) || ((mod & KMOD_CTRL) && (mod & KMOD_ALT));
}

bool IsSystemKey(int vk, SDL_Keymod mod) {
  constexpr int kAlt = 0x12, kF4 = 0x73, kF10 = 0x79;
  if (vk == kAlt || vk == kF10) return true;
  if (!(mod & (KMOD_ALT | KMOD_MODE))) return false;
  // F4 stays a system key even under AltGr; with plain Alt, any key counts as one.
  return vk == kF4 || !IsAltGr(mod);
}

bool IsModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
    case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// Shift alone still lets text through; Ctrl+Alt counts as AltGr, so it does too.
bool TextArrives(SDL_Keymod mod) { return IsAltGr(mod) || !(mod & (KMOD_ALT | KMOD_CTRL)); }

}  // namespace platform
