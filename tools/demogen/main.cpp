// "demogen --data <folder>": a fixed-seed bot plays each kind through the game's own playback (so
// it records what playback does) and writes "demo<kind>.dat" there; every file is then replayed at
// every level, speed and frame length and must reach its recorded boards.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/DataFiles.h"
#include "engine/core/Random.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/window/OWindow.h"
#include "game/AMyGame.h"
#include "tools/demogen/DemoCheck.h"

namespace {

constexpr int kStepsPerDemo = 24;
constexpr int kFewestSteps = 8;
constexpr uint32_t kSeed = 20261215;
// Moves the bot tries in one step before it gives the demo up at that step.
constexpr int kTriesPerStep = 40;

class ToolWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

struct Ball {
  int colour, i, j;  // colour counted from 0
};

struct Step {
  std::vector<Ball> balls;
  std::vector<Chain> chains;  // Chains kinds: the whole list after the balls
  int si = -1, sj = -1, ti = -1, tj = -1, mx = -1, my = -1;
  std::string check;
};

struct Move {
  int si, sj, ti, tj, value;
  bool operator<(const Move& o) const {
    return std::tie(si, sj, ti, tj) < std::tie(o.si, o.sj, o.ti, o.tj);
  }
};

int Rand(int n) { return n > 0 ? vortaline::Rand() % n : 0; }

std::string ChainCellsText(const Chain& chain) {
  std::string text;
  for (size_t k = 0; k < chain.cellsI.size(); ++k)
    text += std::to_string(chain.cellsI[k]) + '\t' + std::to_string(chain.cellsJ[k]) + '\t';
  return text;
}

void PutChains(vortaline::OConfig& store, const std::string& prefix, const std::vector<Chain>& chains) {
  store.SetInt((prefix + "Size").c_str(), static_cast<int>(chains.size()));
  for (size_t n = 0; n < chains.size(); ++n) {
    const std::string base = prefix + "Chain_" + std::to_string(n);
    store.SetInt((base + "_size").c_str(), static_cast<int>(chains[n].cellsI.size()));
    store.SetInt((base + "_color").c_str(), chains[n].colour);
    store.SetString((base + "_xy").c_str(), ChainCellsText(chains[n]));
  }
}

class DemoMaker {
 public:
  DemoMaker(AMyGame& g, int k, std::string dir) : game(g), kind(k), folder(std::move(dir)) {}

  // Plays the bot's game and writes the file; false (with a message) when no demo could be made.
  bool Make(std::string& message) {
    // A running demo gives the interrupted game back when it stops, kind included.
    if (game.demoRunning) game.StopDemo();
    vortaline::SRand(kSeed + kind);
    game.gameKind = kind;
    // Master: islands off on the square board, only straight chains removed; the bot's own
    // checks keep the outcome the same at the other levels.
    game.level = 2;
    game.gameSpeed = 3;
    game.NewGame();
    startField = demogen::BoardText(game);
    for (const Chain* chain : game.chains) startChains.push_back(*chain);
    for (Chain& chain : startChains) chain.linkClips.clear();
    if (!Restart()) {
      message = "the start position does not load";
      return false;
    }
    std::set<Move> banned;
    while (static_cast<int>(steps.size()) < kStepsPerDemo) {
      const int n = static_cast<int>(steps.size());
      Step step;
      step.balls = ChooseBalls();
      if (kind >= 6) step.chains = ChainsWith(step.balls);
      bool made = false;
      for (int attempt = 0; attempt < kTriesPerStep && !made; ++attempt) {
        if (attempt > 0 && !Restart()) break;
        if (!PlayAdd(n, step, &step.check)) break;
        Move move;
        if (!ChooseMove(banned, move)) break;
        step.si = move.si;
        step.sj = move.sj;
        step.ti = move.ti;
        step.tj = move.tj;
        if (!ClickPixel(move.ti, move.tj, step.mx, step.my)) {
          banned.insert(move);
          continue;
        }
        if (PlayMove(n, step) && StateIsSound()) {
          made = true;
        } else {
          if (std::getenv("DEMOGEN_VERBOSE"))
            std::fprintf(stderr, "demo%d step %d: move %d,%d -> %d,%d refused (moving %d, countdown %d)\n", kind, n,
                         move.si, move.sj, move.ti, move.tj, game.ballMoving, game.endCountdown);
          banned.insert(move);
        }
      }
      if (!made) break;
      banned.clear();
      steps.push_back(step);
    }
    if (static_cast<int>(steps.size()) < kFewestSteps) {
      message = "the bot found only " + std::to_string(steps.size()) + " steps";
      return false;
    }
    game.StopDemo();
    return Write(static_cast<int>(steps.size()), message);
  }

 private:
  bool Hex() const { return (kind & 1) != 0; }
  bool OnBoard(int i, int j) const { return AMyGame::CellOnBoardOf(kind, i, j); }
  bool Portal(int i, int j) const { return AMyGame::IsPortalCellOf(kind, i, j); }

  std::vector<std::pair<int, int>> Neighbours(int i, int j, bool diagonals) const {
    std::vector<std::pair<int, int>> out;
    static const int square[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static const int squareDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    static const int hex[6][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, 1}, {1, -1}};
    if (Hex()) {
      for (auto& d : hex)
        if (OnBoard(i + d[0], j + d[1])) out.push_back({i + d[0], j + d[1]});
    } else {
      for (auto& d : square)
        if (OnBoard(i + d[0], j + d[1])) out.push_back({i + d[0], j + d[1]});
      if (diagonals)
        for (auto& d : squareDiagonal)
          if (OnBoard(i + d[0], j + d[1])) out.push_back({i + d[0], j + d[1]});
    }
    return out;
  }

  bool OnBorder(int i, int j) const {
    const int size = game.boardSize;
    if (!Hex()) return i == 0 || j == 0 || i == size - 1 || j == size - 1;
    return i == 0 || i == size - 1 || !OnBoard(i, j - 1) || !OnBoard(i, j + 1);
  }

  // Writes the file with the first count steps (count 0: the start position only).
  bool Write(int count, std::string& message) {
    vortaline::OConfig demo;
    demo.SetInt("Size", count);
    demo.SetString("StartPosition.Field", startField);
    if (kind >= 6) PutChains(demo, "StartPosition.Chains.", startChains);
    for (int n = 0; n < count; ++n) {
      PutStep(demo, n, steps[n]);
      demo.SetString(("Step_" + std::to_string(n) + ".Check").c_str(), steps[n].check);
    }
    std::string text = demo.SaveToString();
    if (text.empty() || text.back() != '\n') text += '\n';
    const std::string path = folder + "/demo" + std::to_string(kind) + ".dat";
    if (!vortaline::WriteEncipheredFile(path.c_str(), &text, vortaline::kDataFileKey, vortaline::kDataFileKeyLength)) {
      message = "cannot write " + path;
      return false;
    }
    return true;
  }

  // Starts the demo of the steps made so far from the file and plays them again, so a move
  // that went wrong leaves no trace.
  bool Restart() {
    std::string message;
    if (game.demoRunning) game.StopDemo();
    if (!Write(0, message)) return false;
    game.StartDemo();
    if (!game.demoRunning) return false;
    // The steps are written into the running demo one by one, as the bot goes.
    for (int n = 0; n < static_cast<int>(steps.size()); ++n)
      if (!PlayAdd(n, steps[n]) || !PlayMove(n, steps[n])) return false;
    return true;
  }

  // The keys of one step, as the game's playback reads them.
  void PutStep(vortaline::OConfig& demo, int n, const Step& s) {
    const std::string base = "Step_" + std::to_string(n) + ".";
    demo.SetInt((base + "add_number").c_str(), static_cast<int>(s.balls.size()));
    for (size_t k = 0; k < s.balls.size(); ++k) {
      demo.SetInt((base + "color" + std::to_string(k)).c_str(), s.balls[k].colour);
      demo.SetInt((base + "x" + std::to_string(k)).c_str(), s.balls[k].i);
      demo.SetInt((base + "y" + std::to_string(k)).c_str(), s.balls[k].j);
    }
    if (kind >= 6) PutChains(demo, base + "Chains.", s.chains);
    demo.SetInt((base + "s_x").c_str(), s.si);
    demo.SetInt((base + "s_y").c_str(), s.sj);
    demo.SetInt((base + "p_x").c_str(), s.ti);
    demo.SetInt((base + "p_y").c_str(), s.tj);
    demo.SetInt((base + "m_x").c_str(), s.mx);
    demo.SetInt((base + "m_y").c_str(), s.my);
  }

  // The step's balls go down and the nine waiting frames of the schedule pass. The schedule
  // itself stays idle (no steps), so the bot can look at the board between the two halves.
  bool PlayAdd(int n, const Step& s, std::string* check = nullptr) {
    PutStep(game.demoData, n, s);
    game.demoSteps = n + 1;
    game.PlayDemoAddStep(n);
    game.demoSteps = 0;
    if (!game.demoRunning) return false;
    if (check) *check = demogen::BoardText(game);
    for (int k = 0; k < 9; ++k) game.OnTick(10);
    return game.demoRunning;
  }

  bool PlayMove(int n, const Step& s) {
    PutStep(game.demoData, n, s);
    game.demoSteps = n + 1;
    game.PlayDemoMoveStep(n);
    game.demoSteps = 0;
    if (!game.demoRunning || !game.ballMoving) return false;
    for (int k = 0; k < 4000; ++k) {
      if (!game.ballMoving && game.liftedBalls.empty() && game.travellingBalls.empty() && game.landedBalls.empty() &&
          game.poppedBalls.empty() && game.flyingBalls.empty())
        return game.demoRunning;
      game.OnTick(10);
    }
    return false;
  }

  // The pixel the hit test maps to cell (i, j), checked against the game's own hit test.
  bool ClickPixel(int i, int j, int& x, int& y) {
    if (Hex()) {
      y = 75 + 38 * i;
      x = 98 + 23 * game.hexRowOffset[i] + hexCellWidth * (j - game.hexRowStart[i]) + 23;
      return game.HexCellAt(x, y) && game.pointerI == i && game.pointerJ == j;
    }
    x = 151 + squareCellSize * i;
    y = 60 + squareCellSize * j;
    return game.SquareCellAt(x, y) && game.pointerI == i && game.pointerJ == j;
  }

  int FreeCells() const {
    int free = 0;
    for (int i = 0; i < game.boardSize; ++i)
      for (int j = 0; j < game.boardSize; ++j) free += OnBoard(i, j) && !Portal(i, j) && game.cells[i][j] == 0;
    return free;
  }

  // Balls the computer adds before the move. None for Jumping; for the others one or two on
  // empty cells with no neighbour of their colour, so they complete no line, figure or chain of
  // their own (playback runs no check after the additions).
  std::vector<Ball> ChooseBalls() {
    std::vector<Ball> balls;
    if (kind <= 1) return balls;
    const int wanted = FreeCells() < 40 ? 0 : 1 + Rand(2);
    int grid[kGridSize][kGridSize];
    std::copy(&game.cells[0][0], &game.cells[0][0] + kGridSize * kGridSize, &grid[0][0]);
    for (int tries = 0; tries < 500 && static_cast<int>(balls.size()) < wanted; ++tries) {
      const int i = Rand(game.boardSize), j = Rand(game.boardSize), colour = Rand(6);
      if (!OnBoard(i, j) || Portal(i, j) || grid[i][j] != 0) continue;
      bool lonely = true;
      for (auto [ni, nj] : Neighbours(i, j, true)) lonely = lonely && grid[ni][nj] != colour + 1;
      if (!lonely) continue;
      grid[i][j] = colour + 1;
      balls.push_back({colour, i, j});
    }
    return balls;
  }

  std::vector<Chain> ChainsWith(const std::vector<Ball>& balls) const {
    std::vector<Chain> list;
    for (const Chain* chain : game.chains) {
      Chain copy = *chain;
      copy.linkClips.clear();
      list.push_back(copy);
    }
    for (const Ball& ball : balls) {
      Chain single;
      single.colour = ball.colour + 1;
      single.cellsI.push_back(ball.i);
      single.cellsJ.push_back(ball.j);
      list.push_back(single);
    }
    return list;
  }

  void MarkReach(int i, int j) {
    if (Hex())
      game.MarkReachableHex(i, j);
    else
      game.MarkReachableSquare(i, j);
  }

  bool ChooseMove(const std::set<Move>& banned, Move& best) {
    std::vector<Move> moves;
    if (kind <= 1)
      JumpMoves(moves);
    else if (kind <= 5)
      LineMoves(moves);
    else
      ChainMoves(moves);
    std::vector<Move> top;
    int bestValue = -1;
    for (const Move& m : moves) {
      if (banned.count(m)) continue;
      if (m.value > bestValue) {
        bestValue = m.value;
        top.clear();
      }
      if (m.value == bestValue) top.push_back(m);
    }
    if (top.empty()) return false;
    best = top[Rand(static_cast<int>(top.size()))];
    return true;
  }

  // Jumping: every jump a player could make that leaves no ball cut off from the border (the
  // islands rule differs between levels and runs with the fly-off timing), at least two colours
  // and a jump for the next step.
  void JumpMoves(std::vector<Move>& moves) {
    if (Hex())
      game.MarkMovableBallsHex();
    else
      game.MarkMovableBallsSquare();
    unsigned char movable[kGridSize][kGridSize];
    std::copy(&game.movableMarks[0][0], &game.movableMarks[0][0] + kGridSize * kGridSize, &movable[0][0]);
    for (int si = 0; si < game.boardSize; ++si)
      for (int sj = 0; sj < game.boardSize; ++sj) {
        if (!OnBoard(si, sj) || !movable[si][sj] || game.cells[si][sj] == 0) continue;
        if (Hex())
          game.MarkJumpTargetsHex(si, sj);
        else
          game.MarkJumpTargetsSquare(si, sj);
        for (int ti = 0; ti < game.boardSize; ++ti)
          for (int tj = 0; tj < game.boardSize; ++tj) {
            if (!OnBoard(ti, tj) || !game.targetMarks[ti][tj] || game.cells[ti][tj] != 0) continue;
            int grid[kGridSize][kGridSize];
            std::copy(&game.cells[0][0], &game.cells[0][0] + kGridSize * kGridSize, &grid[0][0]);
            const int di = (ti > si) - (ti < si), dj = (tj > sj) - (tj < sj);
            int jumped = 0;
            for (int i = si + di, j = sj + dj; i != ti || j != tj; i += di, j += dj) {
              grid[i][j] = 0;
              ++jumped;
            }
            const int colour = grid[si][sj];
            grid[si][sj] = 0;
            // While the ball is in the air neither its start nor its landing cell holds it, and
            // a removed ball leaving the screen then runs the islands rule.
            if (HasIsland(grid)) continue;
            grid[ti][tj] = colour;
            if (HasIsland(grid) || Colours(grid) < 2 || !HasJump(grid)) continue;
            moves.push_back({si, sj, ti, tj, jumped});
          }
      }
  }

  int Colours(const int (&grid)[kGridSize][kGridSize]) const {
    bool seen[7] = {};
    int count = 0;
    for (int i = 0; i < game.boardSize; ++i)
      for (int j = 0; j < game.boardSize; ++j)
        if (OnBoard(i, j) && grid[i][j] > 0 && !seen[grid[i][j]]) {
          seen[grid[i][j]] = true;
          ++count;
        }
    return count;
  }

  bool HasIsland(const int (&grid)[kGridSize][kGridSize]) const {
    bool anchored[kGridSize][kGridSize] = {};
    std::vector<std::pair<int, int>> open;
    for (int i = 0; i < game.boardSize; ++i)
      for (int j = 0; j < game.boardSize; ++j)
        if (OnBoard(i, j) && grid[i][j] > 0 && OnBorder(i, j)) {
          anchored[i][j] = true;
          open.push_back({i, j});
        }
    while (!open.empty()) {
      auto [i, j] = open.back();
      open.pop_back();
      for (auto [ni, nj] : Neighbours(i, j, false))
        if (grid[ni][nj] > 0 && !anchored[ni][nj]) {
          anchored[ni][nj] = true;
          open.push_back({ni, nj});
        }
    }
    for (int i = 0; i < game.boardSize; ++i)
      for (int j = 0; j < game.boardSize; ++j)
        if (OnBoard(i, j) && grid[i][j] > 0 && !anchored[i][j]) return true;
    return false;
  }

  // The search for balls that can jump: over a run of one colour into an empty cell.
  bool HasJump(const int (&grid)[kGridSize][kGridSize]) const {
    static const int square[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static const int hex[6][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, 1}, {1, -1}};
    const int count = Hex() ? 6 : 4;
    for (int i = 0; i < game.boardSize; ++i)
      for (int j = 0; j < game.boardSize; ++j) {
        if (!OnBoard(i, j) || grid[i][j] != 0) continue;
        for (int d = 0; d < count; ++d) {
          const int di = Hex() ? hex[d][0] : square[d][0], dj = Hex() ? hex[d][1] : square[d][1];
          int a = i + di, b = j + dj;
          if (!OnBoard(a, b) || grid[a][b] == 0) continue;
          const int colour = grid[a][b];
          while (OnBoard(a, b) && grid[a][b] == colour) a += di, b += dj;
          if (OnBoard(a, b) && grid[a][b] > 0) return true;
        }
      }
    return false;
  }

  // The longest run of colour through (i, j) on the board without the cell (si, sj).
  int RunThrough(int i, int j, int colour, int si, int sj) const {
    static const int squareAxes[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    static const int hexAxes[3][2] = {{0, 1}, {1, 0}, {1, -1}};
    const int axes = Hex() ? 3 : 4;
    int best = 1;
    for (int a = 0; a < axes; ++a) {
      const int di = Hex() ? hexAxes[a][0] : squareAxes[a][0], dj = Hex() ? hexAxes[a][1] : squareAxes[a][1];
      int run = 1;
      for (int sign : {1, -1}) {
        int x = i + sign * di, y = j + sign * dj;
        while (OnBoard(x, y) && !(x == si && y == sj) && game.cells[x][y] == colour) {
          ++run;
          x += sign * di;
          y += sign * dj;
        }
      }
      best = std::max(best, run);
    }
    return best;
  }

  void LineMoves(std::vector<Move>& moves) {
    for (int si = 0; si < game.boardSize; ++si)
      for (int sj = 0; sj < game.boardSize; ++sj) {
        if (!OnBoard(si, sj) || game.cells[si][sj] == 0) continue;
        MarkReach(si, sj);
        for (int ti = 0; ti < game.boardSize; ++ti)
          for (int tj = 0; tj < game.boardSize; ++tj) {
            if ((ti == si && tj == sj) || !OnBoard(ti, tj) || !game.targetMarks[ti][tj] || game.cells[ti][tj] != 0)
              continue;
            moves.push_back({si, sj, ti, tj, RunThrough(ti, tj, game.cells[si][sj], si, sj)});
          }
      }
  }

  // Chains: a chain end to a reachable empty cell, best next to an end of a chain of its colour;
  // on the hexagonal board a lit portal of the chain's colour is best of all.
  void ChainMoves(std::vector<Move>& moves) {
    for (size_t c = 0; c < game.chains.size(); ++c) {
      const Chain& chain = *game.chains[c];
      const size_t last = chain.cellsI.size() - 1;
      std::vector<size_t> ends{0};
      if (last > 0) ends.push_back(last);
      for (size_t end : ends) {
        const int si = chain.cellsI[end], sj = chain.cellsJ[end];
        MarkReach(si, sj);
        for (int ti = 0; ti < game.boardSize; ++ti)
          for (int tj = 0; tj < game.boardSize; ++tj) {
            if ((ti == si && tj == sj) || !OnBoard(ti, tj) || !game.targetMarks[ti][tj]) continue;
            if (Portal(ti, tj)) {
              int k = 0;
              while (k < 6 && !(game.portalI[k] == ti && game.portalJ[k] == tj)) ++k;
              if (k < 6 && game.portalLit[k] && chain.colour == k + 1 && chain.cellsI.size() >= 5)
                moves.push_back({si, sj, ti, tj, 1000});
              continue;
            }
            if (game.cells[ti][tj] != 0) continue;
            int value = 1;
            for (auto [ni, nj] : Neighbours(ti, tj, false))
              for (size_t o = 0; o < game.chains.size(); ++o) {
                if (o == c) continue;
                const Chain& other = *game.chains[o];
                const size_t oLast = other.cellsI.size() - 1;
                if (other.colour == chain.colour &&
                    ((other.cellsI[0] == ni && other.cellsJ[0] == nj) ||
                     (other.cellsI[oLast] == ni && other.cellsJ[oLast] == nj)))
                  value += 10 * static_cast<int>(other.cellsI.size());
              }
            moves.push_back({si, sj, ti, tj, value});
          }
      }
    }
  }

  // What every level and speed must agree on after a move.
  bool StateIsSound() {
    if (game.endCountdown > 0 || game.gameOver) return false;
    if (kind <= 1) {
      int grid[kGridSize][kGridSize];
      std::copy(&game.cells[0][0], &game.cells[0][0] + kGridSize * kGridSize, &grid[0][0]);
      return Colours(grid) >= 2 && HasJump(grid) && !HasIsland(grid);
    }
    // Every chain of five or more on the square board must have gone: a bent one would stay at
    // Master and go at the other levels.
    if (kind == 6)
      for (const Chain* chain : game.chains)
        if (chain->cellsI.size() >= 5) return false;
    return FreeCells() > 10;
  }

  AMyGame& game;
  const int kind;
  const std::string folder;
  std::string startField;
  std::vector<Chain> startChains;
  std::vector<Step> steps;
};

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  for (int k = 1; k + 1 < argc; ++k)
    if (std::strcmp(argv[k], "--data") == 0) folder = argv[k + 1];
  if (folder.empty()) {
    std::fprintf(stderr, "usage: demogen --data <folder>\n");
    return 2;
  }
  vortaline::SetDataDirectory(folder);
  // No save file of a player may reach the bot's game.
  char saves[] = "/tmp/vortaline-demogen-XXXXXX";
  if (!mkdtemp(saves)) {
    std::fprintf(stderr, "demogen: no temporary folder\n");
    return 1;
  }
  vortaline::SetSaveDirectory(saves);

  platform::HeadlessPlatform host;
  platform::SetCurrent(&host);
  ToolWindow window;
  window.SetFrameInterval(10);
  window.Create("demogen", "demogen", 800, 600, 0);
  int failures = 0;
  {
    auto game = std::make_unique<AMyGame>(&window, 0, 0, 800, 600);
    gameScreen = game.get();
    game->Init();
    for (int kind = 0; kind < 8; ++kind) {
      std::string message;
      DemoMaker maker(*game, kind, folder);
      if (!maker.Make(message)) {
        std::fprintf(stderr, "demogen: demo%d.dat: %s\n", kind, message.c_str());
        ++failures;
        continue;
      }
      int checked = 0;
      for (int level = 0; level < 3 && failures == 0; ++level)
        for (int speed = 0; speed < 4; ++speed)
          for (int tick : {10, 30}) {
            demogen::ReplayResult result = demogen::ReplayDemo(*game, kind, level, speed, tick, 2);
            if (!result.ok) {
              std::fprintf(stderr, "demogen: %s\n", result.message.c_str());
              ++failures;
              break;
            }
            checked = result.stepsChecked;
          }
      std::printf("demogen: demo%d.dat: %d steps, replayed at every level and speed\n", kind, checked / 2);
    }
    gameScreen = nullptr;
  }
  platform::SetCurrent(nullptr);
  std::system(("rm -rf '" + std::string(saves) + "'").c_str());
  return failures == 0 ? 0 : 1;
}
