// Chains' rules on plain cell lists: chain ends, merges, long chains, portal lights, the slide
// route and the places of the bridges between linked balls.
#pragma once
#include <array>
#include <vector>

#include "game/rules/BoardModel.h"

namespace vortaline::rules {

// The cells of one chain from its first end to its last, and its colour 1..6.
struct ChainCells {
  std::vector<int> i;
  std::vector<int> j;
  int colour = 0;

  int Size() const { return static_cast<int>(i.size() < j.size() ? i.size() : j.size()); }
  Cell First() const { return Size() ? Cell{i.front(), j.front()} : Cell{}; }
  Cell Last() const { return Size() ? Cell{i[Size() - 1], j[Size() - 1]} : Cell{}; }
};

// One merge found: chain `keep` takes the joined cells, chain `drop` leaves the list.
struct MergeStep {
  bool merged = false;
  int keep = -1;
  int drop = -1;
  std::vector<int> i;
  std::vector<int> j;
};

// The index of the chain with an end at c, or -1.
int ChainWithEndAt(const std::vector<ChainCells>& chains, Cell c);
// The index of the chain holding c anywhere, or -1.
int ChainHolding(const std::vector<ChainCells>& chains, Cell c);

// Marks the first and the last cell of every chain (marks cleared first).
void MarkChainEnds(const BoardModel& board, const std::vector<ChainCells>& chains, Marks& ends);

// A selection on an inner cell of a chain moves to that chain's first cell.
Cell SnapToChainEnd(const std::vector<ChainCells>& chains, Cell selected);

// The square board's first merge step: the moved end at `target`, arrived by step `direction`,
// meets an end of another chain of its colour straight ahead; the two may hold at most `limit` balls.
MergeStep FindMovedEndMerge(const BoardModel& board, const std::vector<ChainCells>& chains, Cell target,
                            Cell direction, int limit);

// The first pair of chains of one colour whose ends touch, in list order. Square board: orthogonal
// neighbours and at most boardSize balls together; hexagonal board: five of the six neighbours
// (not (a - 1, b + 1)) and no limit, which fixes the order and orientation that saves rely on.
MergeStep FindTouchingPair(const BoardModel& board, const std::vector<ChainCells>& chains);

// Carries a merge out on a list of chains.
void ApplyMerge(std::vector<ChainCells>& chains, const MergeStep& step);

// Chains of five or more balls, with `straight` only those lying in one row or one column.
std::vector<bool> LongChains(const std::vector<ChainCells>& chains, bool straight);

// Portal k is lit while a chain of colour k + 1 holds five or more balls.
std::array<bool, 6> PortalLights(const std::vector<ChainCells>& chains);

// A move into portal cell `target` that the portal refuses: another colour, or fewer than five balls.
bool PortalRefuses(const BoardModel& board, Cell target, int colour, int length);

// The route of a sliding chain: path cells (from pathStep on) go in front of the track until the
// target leads it. Never takes more cells than the path holds.
void BuildSlideRoute(const std::vector<int>& pathI, const std::vector<int>& pathJ, int& pathStep,
                     Cell target, std::vector<int>& trackI, std::vector<int>& trackJ);

struct Bridge {
  bool present = false;
  int picture = 0;  // 22 vertical, 23 one row, 24 down-left, 25 down-right
  int x = 0;
  int y = 0;
};

// The bridge drawn between consecutive chain cells a (earlier in the chain) and b.
Bridge BridgeBetween(const BoardModel& board, Cell a, Cell b);

}  // namespace vortaline::rules
