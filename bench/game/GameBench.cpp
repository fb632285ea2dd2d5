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

// The growth with the board: boards of 8 to 19 with walls every other line (square columns,
// hexagonal rows) that leave one gap at alternating ends, so the path winds through the whole
// board; the search runs from a corner ball to the cell whose path is longest.
void BM_PathSearchBySize(benchmark::State& state) {
  Host host;
  const int kind = int(state.range(0)), size = int(state.range(1));
  const bool hex = (kind & 1) != 0;
  auto game = FilledGame(host, kind);
  game->boardSize = size;
  game->InitHexGeometry();
  for (auto& row : game->cells)
    for (int& c : row) c = 0;
  // Square cells are [column][row], hexagonal ones [row][place in the row]: either way a wall
  // line is cells[line][k].
  for (int line = 1; line < size; line += 2) {
    const int first = hex ? game->hexRowStart[line] : 0;
    const int last = hex ? first + game->hexRowLength[line] - 1 : size - 1;
    const int gap = (line / 2) % 2 ? first : last;
    for (int k = first; k <= last; ++k) game->cells[line][k] = k == gap ? 0 : 1;
  }
  const int si = 0, sj = hex ? game->hexRowStart[0] : 0;
  game->cells[si][sj] = 3;
  int ti = si, tj = sj;
  size_t longest = 0;
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < kGridSize; ++j) {
      if (!game->OnBoard(i, j) || game->cells[i][j] != 0) continue;
      hex ? game->FindPathHex(si, sj, i, j) : game->FindPathSquare(si, sj, i, j);
      if (game->pathI.size() > longest) longest = game->pathI.size(), ti = i, tj = j;
    }
  for (auto _ : state) {
    hex ? game->FindPathHex(si, sj, ti, tj) : game->FindPathSquare(si, sj, ti, tj);
    benchmark::DoNotOptimize(game->pathI.data());
  }
  state.counters["steps"] = double(longest);
}
BENCHMARK(BM_PathSearchBySize)->ArgsProduct({{2, 3}, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}})->ArgNames({"kind", "size"});

}  // namespace

BENCHMARK_MAIN();
