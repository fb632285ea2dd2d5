// Chain merges, long chains, portals, the slide route and bridge places on plain cell lists.
#include "game/rules/ChainRules.h"

#include <algorithm>
#include <cstdlib>

namespace vortaline::rules {
namespace {

struct Cells {
  std::vector<int> i;
  std::vector<int> j;
};

// Only the first Size() entries are copied, so when i and j have different lengths the longer list
// is trimmed to match.
Cells Forward(const ChainCells& chain) {
  const int n = chain.Size();
  return {std::vector<int>(chain.i.begin(), chain.i.begin() + n), std::vector<int>(chain.j.begin(), chain.j.begin() + n)};
}

Cells Reversed(const ChainCells& chain) {
  Cells out = Forward(chain);
  std::reverse(out.i.begin(), out.i.end());
  std::reverse(out.j.begin(), out.j.end());
  return out;
}

// The result is front followed by back. keep and drop are list indices from before ApplyMerge
// erases anything.
MergeStep Joined(int keep, int drop, Cells front, const Cells& back) {
  MergeStep step;
  step.merged = true;
  step.keep = keep;
  step.drop = drop;
  front.i.insert(front.i.end(), back.i.begin(), back.i.end());
  front.j.insert(front.j.end(), back.j.begin(), back.j.end());
  step.i = std::move(front.i);
  step.j = std::move(front.j);
  return step;
}

// On the hexagonal board only the (+1, -1) offset from a to b counts, not (-1, +1). Whether two
// ends touch therefore depends on which chain is passed as a.
bool Touch(const BoardModel& board, Cell a, Cell b) {
  const int di = b.i - a.i;
  const int dj = b.j - a.j;
  if (std::abs(di) + std::abs(dj) == 1) return true;
  return board.IsHex() && di == 1 && dj == -1;
}

}  // namespace

int ChainWithEndAt(const std::vector<ChainCells>& chains, Cell c) {
  for (size_t k = 0; k < chains.size(); ++k)
    if (chains[k].Size() > 0 && (chains[k].First() == c || chains[k].Last() == c)) return static_cast<int>(k);
  return -1;
}

int ChainHolding(const std::vector<ChainCells>& chains, Cell c) {
  for (size_t k = 0; k < chains.size(); ++k)
    for (int n = 0; n < chains[k].Size(); ++n)
      if (chains[k].i[n] == c.i && chains[k].j[n] == c.j) return static_cast<int>(k);
  return -1;
}

void MarkChainEnds(const BoardModel& board, const std::vector<ChainCells>& chains, Marks& ends) {
  for (auto& row : ends) row.fill(0);
  for (const ChainCells& chain : chains) {
    if (chain.Size() == 0) continue;
    // InGrid keeps ends that lie outside the grid, such as (-1, -1), from being written.
    for (const Cell& c : {chain.First(), chain.Last()})
      if (board.InGrid(c.i, c.j)) ends[c.i][c.j] = 1;
  }
}

Cell SnapToChainEnd(const std::vector<ChainCells>& chains, Cell selected) {
  for (const ChainCells& chain : chains)
    for (int n = 1; n + 1 < chain.Size(); ++n)
      if (chain.i[n] == selected.i && chain.j[n] == selected.j) return chain.First();
  return selected;
}

MergeStep FindMovedEndMerge(const BoardModel& board, const std::vector<ChainCells>& chains, Cell target,
                            Cell direction, int limit) {
  const Cell ahead{target.i + direction.i, target.j + direction.j};
  // Nothing merges unless the moved end is a ball and the cell ahead is on the board and holds the
  // same colour.
  if (!board.OnBoard(ahead) || board.At(target) == 0 || board.At(ahead) != board.At(target)) return {};
  const int m = ChainWithEndAt(chains, target);
  if (m < 0) return {};
  int c = -1;
  // The partner is the first other chain in list order with an end on the ahead cell.
  for (size_t k = 0; k < chains.size() && c < 0; ++k)
    if (static_cast<int>(k) != m && chains[k].Size() > 0 && (chains[k].First() == ahead || chains[k].Last() == ahead))
      c = static_cast<int>(k);
  if (c < 0 || chains[m].Size() + chains[c].Size() > limit) return {};
  const ChainCells& mc = chains[m];
  const ChainCells& cc = chains[c];
  const bool pFirst = mc.First() == target, pLast = mc.Last() == target;
  const bool qFirst = cc.First() == ahead, qLast = cc.Last() == ahead;
  // Each case orders the cells so that target and ahead end up side by side. For example, with
  // both at first ends, mc is reversed: mc's old last cell ... target, then ahead ... cc's last
  // cell. Only the last-meets-first case keeps m; the other three keep c.
  if (pFirst && qFirst) return Joined(c, m, Reversed(mc), Forward(cc));
  if (pFirst && qLast) return Joined(c, m, Forward(cc), Forward(mc));
  if (pLast && qLast) return Joined(c, m, Forward(cc), Reversed(mc));
  if (pLast && qFirst) return Joined(m, c, Forward(mc), Forward(cc));
  return {};
}

MergeStep FindTouchingPair(const BoardModel& board, const std::vector<ChainCells>& chains) {
  const int count = static_cast<int>(chains.size());
  for (int j = 0; j < count; ++j) {
    for (int k = 0; k < count; ++k) {
      const ChainCells& a = chains[j];
      const ChainCells& b = chains[k];
      // The pair is skipped if both indices are the same chain, the colours differ, or either
      // chain is empty.
      if (j == k || a.colour != b.colour || a.Size() == 0 || b.Size() == 0) continue;
      // The square board caps a merged chain at boardSize balls; the hexagonal board has no cap.
      if (!board.IsHex() && a.Size() + b.Size() > board.boardSize) continue;
      // The four end pairings are tried in a fixed order, and the first hit wins. This fixes which
      // chain is kept and the direction of its cells.
      if (Touch(board, a.First(), b.First())) return Joined(j, k, Reversed(b), Forward(a));
      if (Touch(board, a.First(), b.Last())) return Joined(k, j, Forward(b), Forward(a));
      if (Touch(board, a.Last(), b.First())) return Joined(j, k, Forward(a), Forward(b));
      if (Touch(board, a.Last(), b.Last())) return Joined(k, j, Forward(b), Reversed(a));
    }
  }
  return {};
}

void ApplyMerge(std::vector<ChainCells>& chains, const MergeStep& step) {
  const int count = static_cast<int>(chains.size());
  // A step that did not merge, or that has an index out of range, leaves the list untouched.
  if (!step.merged || step.keep < 0 || step.keep >= count || step.drop < 0 || step.drop >= count) return;
  chains[step.keep].i = step.i;
  chains[step.keep].j = step.j;
  // keep is assigned before the erase. If drop < keep, the kept chain just moves down one place in
  // the list.
  chains.erase(chains.begin() + step.drop);
}

std::vector<bool> LongChains(const std::vector<ChainCells>& chains, bool straight) {
  std::vector<bool> flags;
  for (const ChainCells& chain : chains) {
    const int n = chain.Size();
    bool flagged = n >= 5;
    if (flagged && straight) {
      // A chain is straight when all its i values are equal or all its j values are equal. n >= 5
      // guarantees that element 0 exists.
      const bool oneI = std::all_of(chain.i.begin(), chain.i.begin() + n, [&](int v) { return v == chain.i[0]; });
      const bool oneJ = std::all_of(chain.j.begin(), chain.j.begin() + n, [&](int v) { return v == chain.j[0]; });
      flagged = oneI || oneJ;
    }
    flags.push_back(flagged);
  }
  return flags;
}

std::array<bool, 6> PortalLights(const std::vector<ChainCells>& chains) {
  std::array<bool, 6> lit{};
  for (const ChainCells& chain : chains)
    if (chain.Size() >= 5 && chain.colour >= 1 && chain.colour <= 6) lit[chain.colour - 1] = true;
  return lit;
}

bool PortalRefuses(const BoardModel& board, Cell target, int colour, int length) {
  const int k = board.PortalAt(target.i, target.j);
  // Portal k admits only colour k + 1 with five or more balls. For example, portal 2 takes a chain
  // of colour 3 of length 5 or more and refuses everything else.
  return k >= 0 && (colour != k + 1 || length < 5);
}

void BuildSlideRoute(const std::vector<int>& pathI, const std::vector<int>& pathJ, int& pathStep,
                     Cell target, std::vector<int>& trackI, std::vector<int>& trackJ) {
  const int pathLength = static_cast<int>(std::min(pathI.size(), pathJ.size()));
  // A negative step is reset to the start of the path.
  if (pathStep < 0) pathStep = 0;
  // Each path cell is pushed onto the front of the track until the front equals target. For
  // example, with path a, b, c and target b, the track gains a and then b, and pathStep ends at 2.
  while (pathStep < pathLength && (trackI.empty() || trackJ.empty() || Cell{trackI[0], trackJ[0]} != target)) {
    trackI.insert(trackI.begin(), pathI[pathStep]);
    trackJ.insert(trackJ.begin(), pathJ[pathStep]);
    ++pathStep;
  }
}

Bridge BridgeBetween(const BoardModel& board, Cell a, Cell b) {
  Bridge out;
  const int di = b.i - a.i;
  const int dj = b.j - a.j;
  if (!board.IsHex()) {
    // A neighbour along i is the same screen row (i is the x axis), so it gets the one-row picture
    // 23. It is placed 42 pixels right of the left cell's x.
    if (dj == 0 && std::abs(di) == 1) {
      out = {true, 23, squareOriginX + squareCellSize * std::min(a.i, b.i) + 42, squareOriginY + squareCellSize * a.j + 20};
    } else if (di == 0 && std::abs(dj) == 1) {
      out = {true, 22, squareOriginX + squareCellSize * a.i + 20, squareOriginY + squareCellSize * std::min(a.j, b.j) + 43};
    }
    return out;
  }
  // Two cells of one hexagonal row get picture 23 at the left cell's position.
  if (di == 0 && std::abs(dj) == 1) {
    const int left = std::min(a.j, b.j);
    return {true, 23, board.BallX(a.i, left) + 42, board.BallY(a.i, left) + 20};
  }
  // Cells that are not in adjacent rows get no bridge.
  if (std::abs(di) != 1) return out;
  const bool aLower = di < 0;
  const Cell upper = aLower ? b : a;
  const Cell lower = aLower ? a : b;
  const int upperX = board.BallX(upper.i, upper.j), upperY = board.BallY(upper.i, upper.j);
  const int lowerX = board.BallX(lower.i, lower.j);
  // The x offset depends on whether a is the lower cell, so the picture lines up with whichever
  // ball is drawn first.
  if (lower.j == upper.j) return {true, 25, aLower ? lowerX + 10 : upperX + 31, upperY + 41};
  // Lower cell at column j - 1 gives the down-left picture 24. Any other column offset between
  // adjacent rows leaves present false.
  if (lower.j == upper.j - 1) {
    if (aLower) return {true, 24, upperX + 9, upperY + 40};
    return {true, 24, lowerX + 31, upperY + 41};
  }
  return out;
}

}  // namespace vortaline::rules
