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

TEST(SdlKeys, ControlCharactersAndSystemKeys) {
  struct Case {
    int vk, modifiers, ch;
    bool system;
  } cases[] = {
      {8, 0, 8, false},      {9, 0, 9, false},     {13, 0, 13, false},     {0x1B, 0, 27, false},
      {'V', 2, 22, false},   {'A', 2, 1, false},   {'Z', 3, 26, false},    {'V', 0, 0, false},
      {0x70, 0, 0, false},   {0x12, 4, 0, true},   {'X', 4, 0, true},      {0x73, 4, 0, true},
      {0x79, 0, 0, true},    {'5', 2, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ControlCharOf(c.vk, c.modifiers), c.ch) << c.vk;
    EXPECT_EQ(IsSystemKey(c.vk, c.modifiers), c.system) << c.vk;
  }
  EXPECT_EQ(ModifiersOf(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL)), 3);
  EXPECT_EQ(ModifiersOf(static_cast<SDL_Keymod>(KMOD_RALT)), 4);
}
