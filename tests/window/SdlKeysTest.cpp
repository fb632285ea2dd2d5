// The key table of the real backend: SDL keys to the virtual-key numbers the screens test for.
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlKeys.h"

using namespace platform;

TEST(SdlKeys, VirtualKeyTable) {
  struct Case {
    SDL_Keycode key;
    int vk;
  } cases[] = {
      {SDLK_a, 0x41},      {SDLK_z, 0x5A},        {SDLK_0, 0x30},       {SDLK_9, 0x39},
      {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},         {SDLK_RETURN, 13},    {SDLK_KP_ENTER, 13},
      {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20},    {SDLK_PAGEUP, 0x21},  {SDLK_PAGEDOWN, 0x22},
      {SDLK_END, 0x23},    {SDLK_HOME, 0x24},     {SDLK_LEFT, 0x25},    {SDLK_UP, 0x26},
      {SDLK_RIGHT, 0x27},  {SDLK_DOWN, 0x28},     {SDLK_INSERT, 0x2D},  {SDLK_DELETE, 0x2E},
      {SDLK_KP_0, 0x60},   {SDLK_KP_9, 0x69},     {SDLK_F1, 0x70},      {SDLK_F3, 0x72},
      {SDLK_F4, 0x73},     {SDLK_F12, 0x7B},      {SDLK_LSHIFT, 0x10},  {SDLK_RCTRL, 0x11},
      {SDLK_LALT, 0x12},   {SDLK_CAPSLOCK, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.key, SDL_GetScancodeFromKey(c.key)), c.vk) << c.key;
}

TEST(SdlKeys, ControlCharacters) {
  struct Case {
    int vk, modifiers, ch;
  } cases[] = {
      {8, 0, 8},     {9, 0, 9},    {13, 0, 13},  {0x1B, 0, 27}, {'V', 2, 22},  {'A', 2, 1},
      {'Z', 3, 26},  {'V', 0, 0},  {0x70, 0, 0}, {'5', 2, 0},
      {'Q', 6, 0},  // Ctrl with Alt is AltGr: its letters are no control codes
  };
  for (const Case& c : cases) EXPECT_EQ(ControlCharOf(c.vk, c.modifiers), c.ch) << c.vk << "/" << c.modifiers;
  EXPECT_EQ(ModifiersOf(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL)), 3);
  EXPECT_EQ(ModifiersOf(static_cast<SDL_Keymod>(KMOD_RALT)), 4);
}

// Left Alt makes system keys that reach no screen and types nothing; AltGr (right Alt on X11,
// the mode switch, or Ctrl with Alt) types the third-level characters of the keyboard.
TEST(SdlKeys, SystemKeysAndTextUnderAltAndAltGr) {
  const int lalt = KMOD_LALT, ralt = KMOD_RALT, ctrlAlt = KMOD_LCTRL | KMOD_LALT, mode = KMOD_MODE;
  struct Case {
    const char* what;
    int vk, mod;
    bool system, text;
  } cases[] = {
      {"plain letter", 'Q', KMOD_NONE, false, true},
      {"shifted letter", 'Q', KMOD_LSHIFT, false, true},
      {"Ctrl+letter", 'V', KMOD_LCTRL, false, false},
      {"Alt itself", 0x12, lalt, true, false},
      {"right Alt itself", 0x12, ralt, true, true},
      {"Alt+letter", 'Q', lalt, true, false},
      {"Alt+Shift+letter", 'Q', lalt | KMOD_LSHIFT, true, false},
      {"Alt+F4", 0x73, lalt, true, false},
      {"F10", 0x79, KMOD_NONE, true, true},
      {"F4 alone", 0x73, KMOD_NONE, false, true},
      {"AltGr+Q (@ on German keyboards)", 'Q', ralt, false, true},
      {"AltGr+Shift", '7', ralt | KMOD_LSHIFT, false, true},
      {"mode switch", '8', mode, false, true},
      {"Ctrl+Alt+Q as Windows sends AltGr", 'Q', ctrlAlt, false, true},
      {"Ctrl+right Alt", 'E', KMOD_RCTRL | ralt, false, true},
      {"AltGr+F4 still closes", 0x73, ralt, true, true},
      {"Ctrl+Alt+F4 still closes", 0x73, ctrlAlt, true, true},
  };
  for (const Case& c : cases) {
    const auto mod = static_cast<SDL_Keymod>(c.mod);
    EXPECT_EQ(IsSystemKey(c.vk, mod), c.system) << c.what;
    EXPECT_EQ(TextArrives(mod), c.text) << c.what;
  }
}
