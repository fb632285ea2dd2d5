// The game screen's drawing work for one frame: clear the 800 x 600 back buffer, then draw 150
// ball sprites through their alpha maps and 150 shadows at a constant level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/bitmap/OBitmap.h"

namespace {

constexpr int kSprites = 150;
constexpr int kSize = 44;

// A round ball: opaque inside, a soft rim, transparent corners.
void MakeBall(OBitmap& ball) {
  ball.Create(kSize, kSize, 0x3060C0);
  int w = kSize, h = kSize;
  ball.data->alpha = new unsigned char[static_cast<size_t>(w) * h + w + 1];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int dx = 2 * x - w + 1, dy = 2 * y - h + 1, d2 = dx * dx + dy * dy;
      int r2 = w * w;
      int a = d2 >= r2 ? 255 : d2 >= r2 * 8 / 10 ? 128 : 0;
      ball.data->alpha[static_cast<size_t>(h - 1 - y) * w + x] = static_cast<unsigned char>(a);
    }
  for (int i = w * h; i < w * h + w + 1; ++i) ball.data->alpha[i] = 255;
}

void MakeShadow(OBitmap& shadow) {
  shadow.Create(kSize, kSize, 0xFF00FF);
  shadow.fillColour = 0x000000;
  RECT disc{6, 6, kSize - 6, kSize - 6};
  shadow.Fill(&disc);
  shadow.colourKey = 0xFF00FF;
  shadow.level = 160;
}

struct Scene {
  Scene() : screen(800, 600) {
    screen.fillColour = 0xFE9F6D;
    MakeBall(ball);
    MakeShadow(shadow);
    for (int i = 0; i < kSprites; ++i) places.emplace_back(20 + (i * 53) % 740, 30 + (i * 37) % 540);
  }
  void Clear() { screen.Fill(nullptr); }
  void Shadows() {
    for (const auto& p : places) screen.Blit(&shadow, p.first + 5, p.second + 5);
  }
  void Balls() {
    for (const auto& p : places) screen.Blit(&ball, p.first, p.second);
  }
  OBitmap screen, ball, shadow;
  std::vector<std::pair<int, int>> places;
};

void BM_GameFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Clear();
    scene.Shadows();
    scene.Balls();
    benchmark::DoNotOptimize(scene.screen.Pixels());
    benchmark::ClobberMemory();
  }
  state.SetLabel("time per frame");
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// The floor for the frame above: the same bytes moved by plain memory copies, a memset of the
// frame and one row copy per sprite row, from the same pictures into the same screen.
void BM_FrameCopy(benchmark::State& state) {
  Scene scene;
  unsigned char* screen = scene.screen.Pixels();
  const int stride = scene.screen.Stride(), width = scene.screen.Width(), height = scene.screen.Height();
  // Cut at the right and bottom edges as the blits cut the sprites there.
  auto copy = [&](const OBitmap& sprite, int x, int y) {
    const unsigned char* from = sprite.Pixels();
    const size_t rowBytes = static_cast<size_t>(std::min(kSize, width - x)) * 3;
    for (int r = 0; r < std::min(kSize, height - y); ++r)
      std::memcpy(screen + static_cast<size_t>(height - 1 - (y + r)) * stride + x * 3,
                  from + static_cast<size_t>(kSize - 1 - r) * sprite.Stride(), rowBytes);
  };
  for (auto _ : state) {
    std::memset(screen, 0x6D, static_cast<size_t>(stride) * height);
    for (const auto& p : scene.places) copy(scene.shadow, p.first + 5, p.second + 5);
    for (const auto& p : scene.places) copy(scene.ball, p.first, p.second);
    benchmark::DoNotOptimize(screen);
    benchmark::ClobberMemory();
  }
  state.SetLabel("plain copy of the frame's bytes");
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

// The three parts of the frame on their own.
void BM_FrameClear(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Clear();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameClear)->Unit(benchmark::kMicrosecond);

void BM_FrameShadows(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Shadows();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameShadows)->Unit(benchmark::kMicrosecond);

void BM_FrameBalls(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Balls();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameBalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
