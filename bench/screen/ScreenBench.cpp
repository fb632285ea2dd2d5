// One frame of a screen carrying the game screen's load: an 800 x 600 background, 150 balls of
// 44 x 44 with alpha, 150 shadows at a translucency level, 20 balls travelling along paths.
// OnTick with the full redraw and the present to the headless backend, timed per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <vector>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/screen/OEngine.h"
#include "engine/window/OWindow.h"

namespace {

class BenchWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

OBitmap* Solid(int w, int h, int colour) {
  OBitmap* picture = new OBitmap(w, h);
  picture->fillColour = colour;
  picture->Fill(nullptr);
  return picture;
}

// A round ball: opaque inside, transparent in the corners, a soft rim.
OBitmap* Ball(int colour) {
  const int size = 44;
  OBitmap* picture = Solid(size, size, colour);
  unsigned char* alpha = new unsigned char[size * size + size + 1];
  std::memset(alpha, 255, size * size + size + 1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int dx = 2 * x - size + 1, dy = 2 * y - size + 1;
      const int d = dx * dx + dy * dy, r = size * size;
      alpha[y * size + x] = d < r - 4 * size ? 0 : (d < r ? 128 : 255);
    }
  picture->data->alpha = alpha;
  return picture;
}

void OneFrame(benchmark::State& state) {
  platform::HeadlessPlatform backend;
  platform::SetCurrent(&backend);
  {
    BenchWindow window;
    window.SetFrameInterval(10);
    window.Create("bench", "bench", 800, 600, 0);
    OEngine screen(&window, 0, 0, 800, 600);
    auto* background = new OClip();
    background->AddFrame(Solid(800, 600, 0x101840));
    background->z = 1000;
    screen.AddClip(background);
    std::vector<OClip*> movers;
    for (int i = 0; i < 150; ++i) {
      const int cx = 60 + (i % 15) * 46, cy = 40 + (i / 15) * 50;
      auto* shadow = new OClip();
      shadow->AddFrame(Ball(0x000000));
      shadow->SetLevel(160);
      shadow->x = cx + 4;
      shadow->y = cy + 4;
      shadow->z = 10;
      screen.AddClip(shadow);
      auto* ball = new OClip();
      ball->AddFrame(Ball(0x2060F0 + i * 0x010203));
      ball->x = cx;
      ball->y = cy;
      ball->z = 5;
      screen.AddClip(ball);
      if (i % 7 == 0 && movers.size() < 20) movers.push_back(ball);
    }
    screen.SortClips();
    OEngine* current = nullptr;
    screen.Show(&current);
    // Each mover travels back and forth between its start and a far point.
    std::vector<PointSpeed> ends[2];
    for (size_t i = 0; i < movers.size(); ++i) {
      ends[0].push_back({movers[i]->x, movers[i]->y, 5});
      ends[1].push_back({double(40 + (i * 131) % 700), double(30 + (i * 71) % 520), 5});
    }
    std::vector<int> leg(movers.size(), 0);
    for (auto _ : state) {
      for (size_t i = 0; i < movers.size(); ++i)
        if (movers[i]->path.empty()) {
          leg[i] ^= 1;
          movers[i]->AddPath({ends[leg[i]][i]}, true);
        }
      screen.OnTick(10);
      benchmark::DoNotOptimize(backend.frame.data());
    }
    state.counters["presents"] = backend.presentCount;
  }
  platform::SetCurrent(nullptr);
}

BENCHMARK(OneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
