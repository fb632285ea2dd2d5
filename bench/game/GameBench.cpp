// The game screen's own work per frame (sort, looks, removal scan, travel) on a well-filled board,
// without drawing, and the path search on both boards. Run from the data folder or with
// VORTALINE_DATA pointing at it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/DataFiles.h"
#include "engine/core/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/window/OWindow.h"
#include "game/AMyGame.h"

namespace {

class BenchWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

struct Host {
  Host() {
    if (const char* data = std::getenv("VORTALINE_DATA")) vortaline::SetDataDirectory(data);
    vortaline::SetSaveDirectory("/tmp");
    platform::SetCurrent(&backend);
    window.SetFrameInterval(10);
    window.Create("bench", "bench", 800, 600, 0);
  }
  ~Host() { platform::SetCurrent(nullptr); }
  platform::HeadlessPlatform backend;
  BenchWindow window;
};

// A game of the kind with about two thirds of the board filled, laid out but never shown.
std::unique_ptr<AMyGame> FilledGame(Host& host, int kind) {
  auto game = std::make_unique<AMyGame>(&host.window, 0, 0, 800, 600);
  game->FirstStart();
  vortaline::SRand(5);
  game->gameKind = kind;
  game->NewGame();
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j)
      if (game->OnBoard(i, j)) game->cells[i][j] = (i * 7 + j * 3) % 3 == 0 ? 0 : 1 + (i + 2 * j) % 6;
  if (kind & 1)
    game->BuildHexBoardClips();
  else
    game->BuildSquareBoardClips();
  return game;
}

void BM_GameFrameStep(benchmark::State& state) {
  Host host;
  auto game = FilledGame(host, int(state.range(0)));
  for (auto _ : state) game->OnTick(10);
}
BENCHMARK(BM_GameFrameStep)->Arg(4)->Arg(5);

void BM_PathSearch(benchmark::State& state) {
  Host host;
  const int kind = int(state.range(0));
  auto game = FilledGame(host, kind);
  for (auto& row : game->cells)
    for (int& c : row) c = 0;
  game->cells[0][6] = 1;
  for (auto _ : state) {
    if (kind & 1)
      game->FindPathHex(6, 0, 12, 6);
    else
      game->FindPathSquare(0, 6, 11, 5);
    benchmark::DoNotOptimize(game->pathI.data());
  }
}
BENCHMARK(BM_PathSearch)->Arg(2)->Arg(3);

}  // namespace

BENCHMARK_MAIN();
