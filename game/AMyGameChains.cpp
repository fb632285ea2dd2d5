// The Chains members of the game screen: the click that sends a chain end on its way, chain ends
// and snapping, merges, long chains, the portals of the hexagonal board and the bridge clips.
#include <algorithm>

#include "engine/sound/OSound.h"
#include "game/AMyGame.h"
#include "game/KindSupport.h"
#include "game/rules/ChainRules.h"
#include "game/rules/LinesRules.h"

namespace rules = vortaline::rules;

namespace {

// Rebuilds movableMarks from a fresh mark set, so only the cells that MarkChainEnds flags as chain
// ends stay selectable and no mark from an earlier board survives.
void MarkEnds(AMyGame& game, bool hex) {
  rules::Marks ends{};
  rules::MarkChainEnds(kinds::BoardOf(game, hex), kinds::ChainsOf(game), ends);
  kinds::CopyMarks(ends, game.movableMarks);
}

// Deletes every bridge clip the chain holds and empties its list; a null chain, such as no
// selected chain, does nothing.
void ClearLinks(Chain* chain, AMyGame& game) {
  if (!chain) return;
  for (OClip*& clip : chain->linkClips) game.DeleteClip(clip);
  chain->linkClips.clear();
}

// With all false only the selected chain's bridges go, which is the one about to be lifted; with
// all true every chain's bridges go. Square and hex boards are handled alike.
void ClearChainClips(AMyGame& game, bool all) {
  if (!all) {
    ClearLinks(game.selectedChain, game);
    return;
  }
  for (Chain* chain : game.chains) ClearLinks(chain, game);
}

// Takes chain k out of the list and deletes it; the selected chain never dangles.
void DropChain(AMyGame& game, size_t k) {
  // An index past the end does nothing.
  if (k >= game.chains.size()) return;
  Chain* chain = game.chains[k];
  ClearLinks(chain, game);
  if (game.selectedChain == chain) game.selectedChain = nullptr;
  delete chain;
  // The list entry still holds the freed pointer until this erase, so nothing may read chains[k]
  // between the delete and here.
  game.chains.erase(game.chains.begin() + static_cast<long>(k));
}

// keep takes the merged cell lists step.i and step.j before drop is deleted. A step that did not
// merge, or that names either index outside the list, is ignored.
void ApplyMerge(AMyGame& game, const rules::MergeStep& step) {
  const int count = static_cast<int>(game.chains.size());
  if (!step.merged || step.keep < 0 || step.keep >= count || step.drop < 0 || step.drop >= count) return;
  game.chains[step.keep]->cellsI = step.i;
  game.chains[step.keep]->cellsJ = step.j;
  DropChain(game, static_cast<size_t>(step.drop));
}

bool MergeChains(AMyGame& game, bool hex) {
  const rules::BoardModel board = kinds::BoardOf(game, hex);
  // Only on the square board, and only once per move since justMoved is cleared. The moved end's
  // direction is its last cell minus the one before: a path ending (3,4) then (3,5) gives step
  // (0,1).
  if (!hex && game.justMoved && game.pathI.size() >= 2 && game.pathJ.size() >= 2) {
    game.justMoved = 0;
    // Uses the shorter of the two path lists, so lists of unequal length are never read past their
    // end.
    const size_t last = std::min(game.pathI.size(), game.pathJ.size()) - 1;
    const rules::Cell target{game.pathI[last], game.pathJ[last]};
    const rules::Cell step{target.i - game.pathI[last - 1], target.j - game.pathJ[last - 1]};
    ApplyMerge(game, rules::FindMovedEndMerge(board, kinds::ChainsOf(game), target, step, game.boardSize));
  }
  // One touching pair is merged per call. The result reports only this search, not the moved-end
  // merge above.
  const rules::MergeStep step = rules::FindTouchingPair(board, kinds::ChainsOf(game));
  ApplyMerge(game, step);
  return step.merged;
}

void BuildChainClips(AMyGame& game, bool hex) {
  ClearChainClips(game, true);
  const rules::BoardModel board = kinds::BoardOf(game, hex);
  for (Chain* chain : game.chains) {
    const int n = static_cast<int>(std::min(chain->cellsI.size(), chain->cellsJ.size()));
    for (int k = 0; k + 1 < n; ++k) {
      const rules::Bridge bridge =
          rules::BridgeBetween(board, {chain->cellsI[k], chain->cellsJ[k]}, {chain->cellsI[k + 1], chain->cellsJ[k + 1]});
      if (!bridge.present) continue;
      // Chain colours 1 to 6 map to clip sequences 0 to 5; any other colour is clamped into that
      // range.
      const int sequence = std::clamp(chain->colour - 1, 0, 5);
      if (OClip* clip = kinds::AddPicture(game, bridge.picture, bridge.x, bridge.y, 3, sequence))
        chain->linkClips.push_back(clip);
      // The hex board re-sorts after every bridge, while the square board sorts once after all
      // chains.
      if (hex) game.SortClips();
    }
  }
  game.SortClips();
}

void ChainsClick(AMyGame& game, bool hex, int x, int y) {
  if (!(hex ? game.HexCellAt(x, y) : game.SquareCellAt(x, y))) return;
  const rules::BoardModel board = kinds::BoardOf(game, hex);
  // The selection is kept and the end marks are rebuilt before the click is judged, so the movable
  // check below uses the current chains.
  kinds::KeepSelection(game, board, hex);
  MarkEnds(game, hex);
  const rules::Cell p{game.pointerI, game.pointerJ};
  if (!board.OnBoard(p)) return;
  // Clicking a chain end selects it and marks where it can go. Nothing moves until a second click
  // lands on an empty marked cell.
  if (board.cells[p.i][p.j] != 0 && game.movableMarks[p.i][p.j]) {
    game.selectedI = p.i;
    game.selectedJ = p.j;
    if (hex)
      game.MarkReachableHex(p.i, p.j);
    else
      game.MarkReachableSquare(p.i, p.j);
    return;
  }
  if (board.cells[p.i][p.j] != 0 || !game.targetMarks[p.i][p.j] || !kinds::HasSelectedBall(game, board)) return;
  const rules::Cell s{game.selectedI, game.selectedJ};
  // Only a chain end moves; a selection that is none (from demo data) starts nothing.
  const int index = rules::ChainWithEndAt(kinds::ChainsOf(game), s);
  if (index < 0) return;
  // The path search fills pathI and pathJ. If either list is empty there is no route and the move
  // is abandoned before it is counted.
  if (hex)
    game.FindPathHex(s.i, s.j, p.i, p.j);
  else
    game.FindPathSquare(s.i, s.j, p.i, p.j);
  if (game.pathI.empty() || game.pathJ.empty()) return;
  if (!game.demoRunning) ++game.movesMade;
  Chain* chain = game.chains[index];
  // chainTrack is the chain read from the moved end. For cells A,B,C with C selected, fromFirst is
  // false and the track becomes C,B,A.
  const bool fromFirst = chain->cellsI.front() == s.i && chain->cellsJ.front() == s.j;
  game.chainTrackI = chain->cellsI;
  game.chainTrackJ = chain->cellsJ;
  if (!fromFirst) {
    std::reverse(game.chainTrackI.begin(), game.chainTrackI.end());
    std::reverse(game.chainTrackJ.begin(), game.chainTrackJ.end());
  }
  game.selectedChain = chain;
  game.selectedChainIndex = index;
  const int length = static_cast<int>(std::min(chain->cellsI.size(), chain->cellsJ.size()));
  // A portal on the hex board can refuse the chain by colour and length. The move count and the
  // selected chain are already set, but the ball stays put and removal is re-enabled.
  if (hex && rules::PortalRefuses(board, p, chain->colour, length)) {
    game.ballMoving = 0;
    game.noRemoval = 0;
    return;
  }
  // Stored zero-based, unlike the chain's colour; PopCell reads it as a colour index.
  game.movingColour = chain->colour - 1;
  for (int k = 0; k < length; ++k) {
    const int ci = chain->cellsI[k], cj = chain->cellsJ[k];
    kinds::TakeBallClips(game, ci, cj);
    // Every cell's ball clips are taken. On the hex board, cells off the board or empty get no
    // lifted picture, and cells outside the grid never do.
    if (hex && (!board.OnBoard(ci, cj) || board.cells[ci][cj] == 0)) continue;
    if (!board.InGrid(ci, cj)) continue;
    if (OClip* lifted = kinds::AddPicture(game, chain->colour, board.BallX(ci, cj), board.BallY(ci, cj), 0, 1))
      game.liftedBalls.push_back(lifted);
  }
  game.pathStep = 1;
  game.ballMoving = 1;
  if (hex) game.noRemoval = 1;
  // Only the moving chain's bridges are removed; the other chains keep theirs.
  ClearChainClips(game, false);
}

}  // namespace

// Each member entry point passes false for the square board and true for the hex board to a shared
// helper.
void AMyGame::ChainsSquareClick(int x, int y) { ChainsClick(*this, false, x, y); }
void AMyGame::ChainsHexClick(int x, int y) { ChainsClick(*this, true, x, y); }
void AMyGame::MarkChainEndsSquare() { MarkEnds(*this, false); }
void AMyGame::MarkChainEndsHex() { MarkEnds(*this, true); }

void AMyGame::SnapSelectionToChainEnd() {
  // No selection (-1) is left as it is. Otherwise it is moved to whatever cell SnapToChainEnd
  // returns.
  if (selectedI == -1) return;
  const rules::Cell snapped = rules::SnapToChainEnd(kinds::ChainsOf(*this), {selectedI, selectedJ});
  selectedI = snapped.i;
  selectedJ = snapped.j;
}

bool AMyGame::MergeChainsSquare() { return MergeChains(*this, false); }
bool AMyGame::MergeChainsHex() { return MergeChains(*this, true); }

void AMyGame::RemoveLongChainsSquare() {
  // All bridges are removed first and rebuilt at the end, because chains are deleted along the
  // way.
  ClearChainClips(*this, true);
  noRemoval = 1;
  newlyMarked = 0;
  const std::vector<bool> flagged = rules::LongChains(kinds::ChainsOf(*this), straight != 0);
  // Walk back so that taking a chain out keeps the indexes of those still to come.
  for (size_t k = flagged.size(); k-- > 0;) {
    if (!flagged[k]) continue;
    const Chain* chain = chains[k];
    const size_t n = std::min(chain->cellsI.size(), chain->cellsJ.size());
    for (size_t c = 0; c < n; ++c) {
      kinds::RuleSound(*this, 5);
      // noRemoval stays 1 only if no chain cell was marked.
      noRemoval = 0;
      const int i = chain->cellsI[c], j = chain->cellsJ[c];
      // Only cells inside the grid get a removal timer, but newlyMarked counts every cell, and
      // that count drives the score.
      if (i >= 0 && i < kGridSize && j >= 0 && j < kGridSize) removalTimers[i][j] = removalTimerStart;
      ++newlyMarked;
    }
    DropChain(*this, k);
  }
  if (!demoRunning) score += rules::RemovalScore(newlyMarked);
  BuildChainClipsSquare();
}

void AMyGame::UpdatePortalLights() {
  // Each of the six portals records its new lit state in portalLit. A dark portal is reset to
  // frame 0 and stopped.
  const std::array<bool, 6> lit = rules::PortalLights(kinds::ChainsOf(*this));
  for (int k = 0; k < 6; ++k) {
    const bool wasLit = portalLit[k];
    portalLit[k] = lit[k];
    OClip* clip = portalClips[k];
    if (!clip) continue;
    if (lit[k]) {
      // A dark portal lights up from its first frame; one already lit goes on from frame 5.
      clip->SetFrame(!wasLit && !demoRunning ? 0 : 5, 0);
      clip->stopped = 0;
    } else {
      clip->SetFrame(0, 0);
      clip->stopped = 1;
    }
  }
}

// Both members do the same thing, since ClearChainClips does not depend on the board kind.
void AMyGame::ClearChainClipsSquare(bool all) { ClearChainClips(*this, all); }
void AMyGame::ClearChainClipsHex(bool all) { ClearChainClips(*this, all); }
void AMyGame::BuildChainClipsSquare() { BuildChainClips(*this, false); }
void AMyGame::BuildChainClipsHex() { BuildChainClips(*this, true); }
void AMyGame::AddBallsChainsSquare() { kinds::AddBalls(*this, false, true); }
void AMyGame::AddBallsChainsHex() { kinds::AddBalls(*this, true, true); }
