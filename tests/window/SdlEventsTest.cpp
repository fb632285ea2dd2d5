// The real backend on SDL's offscreen video driver, which needs no display: SDL events put in its
// queue come out as the backend translates them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlPlatform.h"

using platform::Event;
using platform::SdlPlatform;

namespace {

bool HasOffscreenDriver() {
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    if (std::strcmp(SDL_GetVideoDriver(i), "offscreen") == 0) return true;
  return false;
}

class SdlOffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!HasOffscreenDriver()) GTEST_SKIP() << "no offscreen video driver in this SDL";
    ASSERT_TRUE(backend.Init());
    ASSERT_TRUE(backend.CreateWindow("test", 800, 600, 0));
    Drain();
  }

  // The backend's events as short words: "key 65", "syskey 18", "char 97", ...
  std::vector<std::string> Drain() {
    std::vector<std::string> out;
    Event e;
    while (backend.PollEvent(e)) {
      switch (e.type) {
        case Event::KeyDown: out.push_back("key " + std::to_string(e.vk)); break;
        case Event::SysKeyDown: out.push_back("syskey " + std::to_string(e.vk)); break;
        case Event::Char: out.push_back("char " + std::to_string(e.ch)); break;
        default: break;
      }
    }
    return out;
  }

  static void PushKey(SDL_Keycode key, int mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = static_cast<Uint16>(mod);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  static void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  SdlPlatform backend;
};

// Text comes after its press, sometimes after other presses (through an input method): it is
// judged by the modifiers of the press that typed it, never by a modifier pressed since.
TEST_F(SdlOffscreenTest, TypedTextIsJudgedByThePressThatMadeIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<SDL_Keycode, int>> presses;  // 0 as key: the text comes here
    const char* text;
    std::vector<std::string> expected;
  } cases[] = {
      {"a press, then its text", {{SDLK_a, KMOD_NONE}, {0, 0}}, "a", {"key 65", "char 97"}},
      {"a press, a later Alt press, then the first press's text",
       {{SDLK_a, KMOD_NONE}, {SDLK_LALT, KMOD_LALT}, {0, 0}},
       "a",
       {"key 65", "syskey 18", "char 97"}},
      {"a press, a later Ctrl press, then the first press's text",
       {{SDLK_b, KMOD_LSHIFT}, {SDLK_LCTRL, KMOD_LSHIFT | KMOD_LCTRL}, {0, 0}},
       "B",
       {"key 66", "key 17", "char 66"}},
      {"Alt+letter types nothing", {{SDLK_q, KMOD_LALT}, {0, 0}}, "q", {"syskey 81"}},
      {"an Alt+letter press, its Alt let go, then its text",
       {{SDLK_q, KMOD_LALT}, {SDLK_LSHIFT, KMOD_LSHIFT}, {0, 0}},
       "q",
       {"syskey 81", "key 16"}},
      {"AltGr+letter types", {{SDLK_q, KMOD_RALT}, {0, 0}}, "@", {"key 81", "char 64"}},
  };
  for (const Case& c : cases) {
    for (const auto& press : c.presses) {
      if (press.first)
        PushKey(press.first, press.second);
      else
        PushText(c.text);
    }
    EXPECT_EQ(Drain(), c.expected) << c.what;
  }
}

}  // namespace
