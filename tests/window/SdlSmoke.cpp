// Starts the real SDL backend, presents a known picture through the window's own path and keeps
// the window up for a while; with --check it verifies a screenshot (binary PPM) of the display.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/bitmap/OBitmap.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/window/OWindow.h"

namespace {

constexpr int kLeft = 0xE02010, kRight = 0x10C0E0;

class SmokeWindow : public OWindow {
 public:
  bool OnCreate() override {
    SetPosition(0, 0, 200, 100);
    picture.Create(200, 100, kLeft);
    RECT right{100, 0, 200, 100};
    picture.fillColour = kRight;
    picture.Fill(&right);
    return true;
  }
  void OnPaint() override { BlitBitmap(&picture, 0, 0, nullptr); }
  void OnTick(int ms) override {
    BlitBitmap(&picture, 0, 0, nullptr);
    elapsed += ms;
    if (elapsed > lifetime) Close();
  }
  OBitmap picture;
  int elapsed = 0, lifetime = 3000;
};

bool Near(const unsigned char* p, int colour) {
  int r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
  return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
}

int Check(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return std::fprintf(stderr, "no screenshot %s\n", path), 1;
  int w = 0, h = 0, max = 0;
  if (std::fscanf(f, "P6 %d %d %d", &w, &h, &max) != 3 || max != 255 || w < 200 || h < 100) {
    std::fclose(f);
    return std::fprintf(stderr, "screenshot is not a PPM of the display\n"), 1;
  }
  std::fgetc(f);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  size_t got = std::fread(pixels.data(), 1, pixels.size(), f);
  std::fclose(f);
  if (got != pixels.size()) return std::fprintf(stderr, "short screenshot\n"), 1;
  auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * w + x) * 3]; };
  if (!Near(at(50, 50), kLeft) || !Near(at(150, 50), kRight)) {
    std::fprintf(stderr, "presented picture not on screen: (50,50)=%02x%02x%02x (150,50)=%02x%02x%02x\n",
                 at(50, 50)[0], at(50, 50)[1], at(50, 50)[2], at(150, 50)[0], at(150, 50)[1], at(150, 50)[2]);
    return 1;
  }
  std::printf("screenshot shows the presented picture\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(argv[2]);
  platform::SdlPlatform backend;
  platform::SetCurrent(&backend);
  SmokeWindow window;
  window.closeDirectly = 1;
  if (argc == 2) window.lifetime = std::atoi(argv[1]);
  if (!window.Create("Vortaline", "OMainWindow", 200, 100, 0)) return 1;
  window.SetFrameInterval(10);
  window.Show();
  return window.Run();
}
