// Starts the real SDL backend and goes through the window's own present path in three steps,
// each confirmed by the driving script (run_smoke.sh) through files in a shared folder:
//   1. the whole picture, then a patch presented as a partial rectangle, and a second patch
//      drawn but never presented (it must not reach the display);
//   2. full screen: the picture scaled over the whole display, the pointer mapped back;
//   3. back to the window, and the end.
// With --check SHOT STEP it verifies a screenshot (binary PPM) of the display after that step.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/bitmap/OBitmap.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/window/OWindow.h"

namespace {

constexpr int kLeft = 0xE02010, kRight = 0x10C0E0, kPatch = 0x20E040;
constexpr int kWidth = 200, kHeight = 100;
const RECT kShownPatch{30, 30, 70, 60}, kHiddenPatch{150, 60, 190, 90};

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class SmokeWindow : public OWindow {
 public:
  bool OnCreate() override {
    SetPosition(0, 0, kWidth, kHeight);
    picture.Create(kWidth, kHeight, kLeft);
    RECT right{100, 0, kWidth, kHeight};
    picture.fillColour = kRight;
    picture.Fill(&right);
    return true;
  }
  void OnPaint() override { BlitBitmap(&picture, 0, 0, nullptr); }
  void OnTick(int ms) override {
    elapsed += ms;
    if (elapsed > 150000) {  // the script went away, past each of its waits
      Close();
      return;
    }
    if (step == 0 && elapsed > 300) {
      BlitBitmap(&picture, 0, 0, nullptr);
      picture.fillColour = kPatch;
      picture.Fill(&kShownPatch);
      picture.Fill(&kHiddenPatch);
      BlitBitmap(&picture, 0, 0, &kShownPatch);
      Say(step = 1);
    } else if (step == 1 && Exists(dir + "/go1")) {
      if (!EnterFullScreen()) std::printf("full screen refused\n");
      Say(step = 2);
    } else if (step == 2 && Exists(dir + "/go2")) {
      int x = 0, y = 0;
      GetMousePos(x, y);
      std::printf("pointer %d,%d\n", x, y);
      LeaveFullScreen();
      Say(step = 3);
      Close();
    }
  }
  void Say(int n) {
    std::printf("step %d\n", n);
    std::fflush(stdout);
  }
  OBitmap picture;
  std::string dir;
  int elapsed = 0, step = 0;
};

bool Near(const unsigned char* p, int colour) {
  int r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
  return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
}

int Check(const char* path, int step) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return std::fprintf(stderr, "no screenshot %s\n", path), 1;
  int w = 0, h = 0, max = 0;
  if (std::fscanf(f, "P6 %d %d %d", &w, &h, &max) != 3 || max != 255 || w < kWidth || h < kHeight) {
    std::fclose(f);
    return std::fprintf(stderr, "screenshot is not a PPM of the display\n"), 1;
  }
  std::fgetc(f);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  size_t got = std::fread(pixels.data(), 1, pixels.size(), f);
  std::fclose(f);
  if (got != pixels.size()) return std::fprintf(stderr, "short screenshot\n"), 1;
  // Picture point (px, py) on the display: as it is in the window, or scaled to fill it.
  const double scale = step == 2 ? std::min(double(w) / kWidth, double(h) / kHeight) : 1;
  const double offX = step == 2 ? (w - kWidth * scale) / 2 : 0, offY = step == 2 ? (h - kHeight * scale) / 2 : 0;
  struct Probe {
    double px, py;
    int colour;
    const char* what;
  } probes[] = {
      {10, 50, kLeft, "left half"},
      {150, 20, kRight, "right half"},
      {50, 45, kPatch, "the patch presented as a partial rectangle"},
      {25, 45, kLeft, "beside the partial rectangle"},
      // The switch makes the window paint itself whole, so this holds in the window only.
      {170, 75, kRight, "the patch drawn but never presented"},
  };
  int bad = 0;
  for (const Probe& probe : probes) {
    if (step == 2 && probe.colour == kRight && probe.py > 50) continue;
    const int x = static_cast<int>(offX + probe.px * scale), y = static_cast<int>(offY + probe.py * scale);
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
    if (!Near(p, probe.colour)) {
      std::fprintf(stderr, "step %d, %s: display (%d,%d) is %02x%02x%02x, not %06x\n", step, probe.what, x, y, p[0],
                   p[1], p[2], probe.colour);
      ++bad;
    }
  }
  if (step == 2 && offY >= 2) {
    const unsigned char* band = &pixels[(static_cast<size_t>(offY / 2) * w + w / 2) * 3];
    if (!Near(band, 0)) std::fprintf(stderr, "step 2: the band above the scaled picture is not black\n"), ++bad;
  }
  if (bad) return 1;
  std::printf("step %d: the screenshot shows what was presented\n", step);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--check") == 0) return Check(argv[2], std::atoi(argv[3]));
  if (argc != 2) return std::fprintf(stderr, "usage: sdl_smoke DIR | --check SHOT STEP\n"), 2;
  platform::SdlPlatform backend;
  platform::SetCurrent(&backend);
  SmokeWindow window;
  window.dir = argv[1];
  window.closeDirectly = 1;
  if (!window.Create("Vortaline", "OMainWindow", kWidth, kHeight, 0)) return 1;
  window.SetFrameInterval(10);
  window.Show();
  return window.Run();
}
