// The real backend on SDL's offscreen video driver, which needs no display: SDL events put in its
// queue come out as the backend translates them, and the scaled full screen is read back from
// the window's own picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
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
      {"Ctrl+V, then AltGr pressed before the paste's text arrives: no stray letter",
       {{SDLK_v, KMOD_LCTRL}, {SDLK_RALT, KMOD_LCTRL | KMOD_RALT}, {0, 0}},
       "v",
       {"key 86", "char 22", "syskey 18"}},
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

// A picture the program could present: 800 x 600, bottom-up 24-bit BGR, with one-pixel lines
// every 45 pixels and no two neighbouring pixels alike, so any pixel taken from a neighbouring
// row or column shows.
class Picture {
 public:
  static constexpr int kWidth = 800, kHeight = 600, kStride = kWidth * 3;
  Picture() : bytes(static_cast<size_t>(kStride) * kHeight) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Set(x, y, x % 45 == 0 || y % 45 == 0 ? 0x202020 : Noise(x, y, 0));
  }
  void Change(const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) Set(x, y, Noise(x, y, 0x5A));
  }
  const uint8_t* BottomRow() const { return bytes.data(); }

 private:
  static int Noise(int x, int y, int salt) { return ((x * 73 + y * 151 + salt) * 2654435761u >> 8) & 0xFFFFFF; }
  void Set(int x, int y, int rgb) {
    uint8_t* p = &bytes[static_cast<size_t>(kHeight - 1 - y) * kStride + static_cast<size_t>(x) * 3];
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
  }
  std::vector<uint8_t> bytes;
};

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

// Where the 800 x 600 picture stands on common displays: as large as it fits, its length rounded
// to the nearest pixel, centred.
TEST(FullScreenScaleTest, ThePictureFitsTheDisplayRoundedAndCentred) {
  const struct {
    int width, height;
    platform::WindowArea picture;
  } cases[] = {
      {1024, 768, {0, 0, 1024, 768}},    {1280, 1024, {0, 32, 1280, 960}}, {1920, 1080, {240, 0, 1440, 1080}},
      {1680, 1050, {140, 0, 1400, 1050}}, {1280, 800, {106, 0, 1067, 800}},  // 1066.67, not 1066
  };
  for (const auto& c : cases) {
    const platform::FullScreenScale scale = platform::FullScreenScale::Fit(800, 600, c.width, c.height);
    EXPECT_EQ(scale.x.start, c.picture.x) << c.width << " x " << c.height;
    EXPECT_EQ(scale.y.start, c.picture.y) << c.width << " x " << c.height;
    EXPECT_EQ(scale.x.length, c.picture.w) << c.width << " x " << c.height;
    EXPECT_EQ(scale.y.length, c.picture.h) << c.width << " x " << c.height;
  }
}

// Where balls moved: a partial present of those areas shows exactly what a whole present shows,
// and sending an unchanged area again changes nothing, at the common display sizes.
TEST_F(SdlOffscreenTest, ScaledFullScreenShowsThePixelsOfAWholePresentAroundEveryChangedArea) {
  const SDL_Rect areas[] = {{219, 173, 45, 45}, {301, 177, 41, 39}, {17, 503, 63, 29}, {700, 11, 37, 43}};
  const struct {
    int width, height;
  } sizes[] = {{1024, 768}, {1280, 1024}, {1920, 1080}};
  ASSERT_TRUE(backend.EnterFullScreen());
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  for (const auto& size : sizes) {
    // The offscreen driver shows no display change: the window is given the display's size.
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, size.width, size.height);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    ASSERT_EQ(w, size.width);
    ASSERT_EQ(h, size.height);
    Picture picture;
    auto present = [&](const SDL_Rect& r) {
      backend.Present(picture.BottomRow(), Picture::kStride, Picture::kWidth, Picture::kHeight, r.x, r.y, r.w, r.h,
                      0, 0);
      Drain();
    };
    const SDL_Rect whole{0, 0, Picture::kWidth, Picture::kHeight};
    std::vector<uint32_t> before, after, expected;
    present(whole);
    ASSERT_TRUE(backend.ReadWindow(before, w, h));
    ASSERT_EQ(w, size.width);

    const long long sentBefore = backend.SentPixels();
    for (const SDL_Rect& r : areas) backend.Present(picture.BottomRow(), Picture::kStride, Picture::kWidth,
                                                    Picture::kHeight, r.x, r.y, r.w, r.h, 0, 0);
    Drain();
    ASSERT_LT(backend.SentPixels() - sentBefore, static_cast<long long>(w) * h / 4) << "sent as parts";
    ASSERT_TRUE(backend.ReadWindow(after, w, h));
    EXPECT_EQ(Differing(before, after), 0) << size.width << " x " << size.height << ": unchanged areas sent again";

    for (const SDL_Rect& r : areas) picture.Change(r);
    for (const SDL_Rect& r : areas) backend.Present(picture.BottomRow(), Picture::kStride, Picture::kWidth,
                                                    Picture::kHeight, r.x, r.y, r.w, r.h, 0, 0);
    Drain();
    ASSERT_TRUE(backend.ReadWindow(after, w, h));
    present(whole);
    ASSERT_TRUE(backend.ReadWindow(expected, w, h));
    EXPECT_NE(Differing(before, expected), 0);
    EXPECT_EQ(Differing(after, expected), 0) << size.width << " x " << size.height << ": changed areas sent";
  }
}

}  // namespace
