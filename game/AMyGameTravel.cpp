// The middle of the frame step: a lifted ball (or a whole chain) starts travelling, lands on its
// target, and the end-of-move order of the kind runs; ChainsHex chains drain into their portal.
#include <algorithm>
#include <deque>

#include "engine/sound/OSound.h"
#include "game/AMyGame.h"

namespace {

// A merge loop that a rule bug could keep reporting merges must still end.
constexpr int kMergeLimit = 1000;

bool IsJumping(int kind) { return kind == 0 || kind == 1; }
bool IsChains(int kind) { return kind == 6 || kind == 7; }

}  // namespace

// Deletes the lifted-ball clips and starts the move. Other kinds send one ball along pathI/pathJ
// from the selected cell. Chains kinds send every ball of the selected chain along the route. Each
// started ball is added at the same index of travellingBalls, travellingShadows, travelTargetX and
// travelTargetY, which LandBalls and EnterPortals later read together.
void AMyGame::StartMoves() {
  // With nothing lifted no move starts and nothing is queued for landing.
  if (liftedBalls.empty()) return;
  for (OClip*& clip : liftedBalls) DeleteClip(clip);
  liftedBalls.clear();
  // The speed index is clamped to the table's 0..3, so a gameSpeed of 7 reads entry 3.
  const double speed = ballSpeedBySpeed[std::clamp(gameSpeed, 0, 3)];

  if (!IsChains(gameKind)) {
    // Without a path the ball goes straight to its target cell.
    if (pathI.empty() || pathI.size() != pathJ.size()) {
      pathI.assign(1, pointerI);
      pathJ.assign(1, pointerJ);
    }
    const bool jumping = IsJumping(gameKind);
    // Jumping kinds draw pictures 13..18 (12 + colour), and the other kinds draw pictures 1..6.
    const int colour = std::clamp(movingColour, 1, 6);
    // The shadow starts d pixels down and right, but its path points sit 3 off. For jumping kinds
    // the shadow's offset therefore shrinks from 20 to 3 during the travel.
    const int d = jumping ? 20 : 3;
    const int sx = CellX(selectedI, selectedJ), sy = CellY(selectedI, selectedJ);
    // The ball's z is one less than its shadow's.
    OClip* ball = CopyPicture(jumping ? 12 + colour : colour, sx, sy, -100000, 2);
    OClip* shadow = CopyPicture(jumping ? 21 : 19, sx + d, sy + d, -99999, 0);
    if (shadow) shadow->SetLevel(160);
    std::deque<PointSpeed> ballPath, shadowPath;
    // Each path cell becomes one point at the common speed, so the last point is the target cell.
    for (size_t k = 0; k < pathI.size(); ++k) {
      const int x = CellX(pathI[k], pathJ[k]), y = CellY(pathI[k], pathJ[k]);
      ballPath.emplace_back(x, y, speed);
      shadowPath.emplace_back(x + 3, y + 3, speed);
    }
    ball = PlaceClip(ball);
    shadow = PlaceClip(shadow);
    if (!ball) {
      // A ball that cannot be shown lands at once, so the move still ends.
      DeleteClip(shadow);
      // The empty clip is only a token: EndMoves deletes it and runs one end-of-move for it.
      landedBalls.push_back(new OClip());
      return;
    }
    ball->AddPath(ballPath, true);
    if (shadow) shadow->AddPath(shadowPath, true);
    SortClips();
    travellingBalls.push_back(ball);
    travellingShadows.push_back(shadow);
    // The target is the last path point cut to int. LandBalls needs the ball's x and y to equal it
    // exactly.
    travelTargetX.push_back(int(ballPath.back().x));
    travelTargetY.push_back(int(ballPath.back().y));
    return;
  }

  // Without a chain to move there is nothing to travel, and the move is marked as over.
  if (!selectedChain || selectedChain->cellsI.empty()) {
    ballMoving = 0;
    return;
  }
  // The route: the path from the target back to the chain, then the chain's own cells.
  while (!chainTrackI.empty() && !(chainTrackI.front() == pointerI && chainTrackJ.front() == pointerJ)) {
    // A path that runs out before reaching the pointer cell stops the loop instead of reading past
    // its end.
    if (pathStep < 0 || pathStep >= int(pathI.size()) || pathStep >= int(pathJ.size())) break;
    chainTrackI.insert(chainTrackI.begin(), pathI[pathStep]);
    chainTrackJ.insert(chainTrackJ.begin(), pathJ[pathStep]);
    ++pathStep;
  }
  intoPortal = 0;
  // In ChainsHex the move goes into a portal when the target is one of the six portal cells.
  if (gameKind == 7)
    for (int k = 0; k < 6; ++k)
      if (portalI[k] == pointerI && portalJ[k] == pointerJ) intoPortal = 1;

  // n is the route length and m is the number of chain cells that fit on it.
  const int n = int(std::min(chainTrackI.size(), chainTrackJ.size()));
  const int m = std::min(int(selectedChain->cellsI.size()), n);
  // Here movingColour is clamped to 0..5 and shifted by one, so a colour of 0 still draws picture
  // 1.
  const int entry = 1 + std::clamp(movingColour, 0, 5);
  bool anyShown = false;
  for (int k = 0; k < m; ++k) {
    // Balls start on the last m route cells, which are the chain's cells. With n = 4 and m = 2,
    // ball 0 starts at index 2 and ball 1 at index 3.
    const int from = n - m + k;
    const int x = CellX(chainTrackI[from], chainTrackJ[from]), y = CellY(chainTrackI[from], chainTrackJ[from]);
    OClip* ball = PlaceClip(CopyPicture(entry, x, y, 0, 2));
    OClip* shadow = CopyPicture(19, x + 3, y + 3, 1, 0);
    if (shadow) shadow->SetLevel(160);
    shadow = PlaceClip(shadow);
    SortClips();
    std::deque<PointSpeed> ballPath, shadowPath;
    // Normally ball k stops at route cell k, so the whole chain moves forward by n - m cells. Into
    // a portal, every ball runs on to cell 0, the portal.
    const int until = intoPortal ? 0 : k;
    // The path walks the route backwards from the start cell. Ball 1 with from = 3 visits cells 3,
    // 2 and 1.
    for (int r = from; r >= until; --r) {
      const int px = CellX(chainTrackI[r], chainTrackJ[r]), py = CellY(chainTrackI[r], chainTrackJ[r]);
      ballPath.emplace_back(px, py, speed);
      shadowPath.emplace_back(px + 3, py + 3, speed);
    }
    // A ball that cannot be shown is skipped, and its shadow, already placed, is deleted.
    if (!ball) {
      DeleteClip(shadow);
      continue;
    }
    anyShown = true;
    ball->AddPath(ballPath, true);
    if (shadow) shadow->AddPath(shadowPath, true);
    travellingBalls.push_back(ball);
    travellingShadows.push_back(shadow);
    // For portal moves this target is never compared, because LandBalls leaves those moves to
    // EnterPortals.
    travelTargetX.push_back(CellX(chainTrackI[k], chainTrackJ[k]));
    travelTargetY.push_back(CellY(chainTrackI[k], chainTrackJ[k]));
  }
  // With no ball to watch the chain lands at once (a portal move then simply ends).
  if (!anyShown && !intoPortal) landedBalls.push_back(new OClip());
}

// Clears away travellers that have reached their targets and queues one landing token for each.
// Other kinds land ball by ball. A chain lands all at once when its first ball arrives.
void AMyGame::LandBalls() {
  if (!IsChains(gameKind)) {
    // k only advances past balls still on their way. After an erase, the next ball has moved down
    // to index k.
    for (size_t k = 0; k < travellingBalls.size();) {
      OClip* ball = travellingBalls[k];
      if (ball->x != travelTargetX[k] || ball->y != travelTargetY[k]) {
        ++k;
        continue;
      }
      DeleteClip(travellingBalls[k]);
      DeleteClip(travellingShadows[k]);
      travellingBalls.erase(travellingBalls.begin() + long(k));
      travellingShadows.erase(travellingShadows.begin() + long(k));
      travelTargetX.erase(travelTargetX.begin() + long(k));
      travelTargetY.erase(travelTargetY.begin() + long(k));
      landedBalls.push_back(new OClip());
    }
    return;
  }
  if (travellingBalls.empty()) return;
  // Balls going into a portal are removed by EnterPortals as they reach it, not here.
  if (gameKind == 7 && intoPortal) return;
  OClip* lead = travellingBalls.front();
  // Only the lead ball is checked: all balls move at one speed, and when the lead arrives the
  // whole chain counts as landed.
  if (lead->x != travelTargetX.front() || lead->y != travelTargetY.front()) return;
  const int m = selectedChain ? int(selectedChain->cellsI.size()) : 1;
  // One token per chain cell, and at least one, so EndMoves sees that the chain landed.
  for (int k = 0; k < std::max(m, 1); ++k) landedBalls.push_back(new OClip());
  for (OClip*& clip : travellingBalls) DeleteClip(clip);
  for (OClip*& clip : travellingShadows) DeleteClip(clip);
  travellingBalls.clear();
  travellingShadows.clear();
  travelTargetX.clear();
  travelTargetY.clear();
}

// Runs the end-of-move rules for the landed tokens and returns false as soon as one of them does.
// Chains kinds clear every token and run EndMoveChains once. Other kinds run EndMoveSingle once
// per token, oldest first, and leave the remaining tokens queued after a false.
bool AMyGame::EndMoves() {
  if (IsChains(gameKind)) {
    if (!landedBalls.empty()) {
      for (OClip*& clip : landedBalls) DeleteClip(clip);
      landedBalls.clear();
      if (!EndMoveChains()) return false;
    }
    // This runs on every call in ChainsHex, even with nothing landed, so balls reaching portals
    // are taken off over successive calls.
    if (gameKind == 7) EnterPortals();
    return true;
  }
  while (!landedBalls.empty()) {
    DeleteClip(landedBalls.front());
    landedBalls.erase(landedBalls.begin());
    if (!EndMoveSingle()) return false;
  }
  return true;
}

// Counts one try down. Below zero, addBalls runs and the cycle restarts one try shorter, wrapping
// to triesMax below zero. For example, curTries 0 and triesCycle 2 give an addition, then
// triesCycle 1 and curTries 1. Returns false only when the addition ended the game.
bool AMyGame::CountDownAllowance(void (AMyGame::*addBalls)()) {
  curTries -= 1;
  if (curTries < 0) {
    (this->*addBalls)();
    if (gameOver) return false;
    triesCycle -= 1;
    if (triesCycle < 0) triesCycle = triesMax;
    curTries = triesCycle;
  } else {
    soundBank.Play(6, false);
  }
  return true;
}

// Puts the moved ball into the pointer cell and updates the selection and reach. It then runs the
// kind's removal and allowance rules.
bool AMyGame::EndMoveSingle() {
  const int ti = pointerI, tj = pointerJ;
  // A target off the board only drops the selection.
  if (!OnBoard(ti, tj)) {
    selectedI = -1;
    return true;
  }
  const int si = selectedI, sj = selectedJ;
  cells[ti][tj] = std::clamp(movingColour, 1, 6);
  DeleteClip(ballClips[ti][tj]);
  DeleteClip(shadowClips[ti][tj]);
  const int x = CellX(ti, tj), y = CellY(ti, tj);
  OClip* ball = CopyPicture(cells[ti][tj], x, y, 0, 2);
  OClip* shadow = CopyPicture(19, x + 3, y + 3, 1, 0);
  if (shadow) shadow->SetLevel(160);
  shadowClips[ti][tj] = PlaceClip(shadow);
  ballClips[ti][tj] = PlaceClip(ball);
  SortClips();

  movableMarks[ti][tj] = 1;
  // The source cell is emptied unless it is off the board or is the target itself.
  if (OnBoard(si, sj) && !(si == ti && sj == tj)) {
    cells[si][sj] = 0;
    movableMarks[si][sj] = 0;
  }
  selectedI = ti;
  selectedJ = tj;
  // Jumping kinds drop the selection. The others keep the landed ball selected and switch its clip
  // to sequence 2, and drop the selection if the ball has no clip.
  if (IsJumping(gameKind)) {
    selectedI = -1;
  } else if (ballClips[ti][tj]) {
    if (ballClips[ti][tj]->sequenceIndex != 2) ballClips[ti][tj]->SetFrame(0, 2);
  } else {
    selectedI = -1;
  }
  // The reach is computed again from the new selection, which may be -1.
  if (IsSquareKind())
    MarkReachableSquare(selectedI, selectedJ);
  else
    MarkReachableHex(selectedI, selectedJ);

  auto removalCheck = [this] {
    switch (gameKind) {
      case 2: CheckLinesSquare(); break;
      case 3: CheckLinesHex(); break;
      case 4: CheckShapesSquare(); break;
      case 5: CheckShapesHex(); break;
      default: break;
    }
  };
  removalCheck();

  // Kinds 2..5 spend a try when the move removed nothing, outside the demo. The check then runs
  // again, because the allowance may have added balls.
  if (gameKind >= 2 && gameKind <= 5) {
    if (noRemoval && !demoRunning) {
      const bool square = gameKind == 2 || gameKind == 4;
      if (!CountDownAllowance(square ? &AMyGame::AddBallsLinesSquare : &AMyGame::AddBallsLinesHex)) return false;
    }
    removalCheck();
    return true;
  }
  if (IsJumping(gameKind)) return EndMoveJumping();
  return true;
}

// After a jumping move, this removes islands when enabled, recounts the colours, and settles the
// tries and score. Any ball addition is held back until the end, where it happens once.
bool AMyGame::EndMoveJumping() {
  const bool square = gameKind == 0;
  if (islands) {
    if (square)
      RemoveIslandsSquare();
    else
      RemoveIslandsHex();
  }
  if (square)
    CountColoursSquare();
  else
    CountColoursHex();
  // A settings list too short for the colour count gives no allowance rather than a bad read.
  auto triesAt = [this](int index) {
    // triesAt returns 0 when the index falls outside the settings list.
    return (index >= 0 && index < int(triesByColours.size())) ? triesByColours[index] : 0;
  };
  if (colourCount > 1) {
    // Losing a colour doubles the score outside the demo. It also resets the tries from the table
    // at the new count and always schedules an addition.
    if (colourCount < coloursBefore) {
      addBallsDue = 1;
      if (!demoRunning) score *= 2;
      coloursBefore = colourCount;
      triesCycle = triesAt(colourCount);
      curTries = triesCycle;
      ChooseNextColours();
      if (!demoRunning) soundBank.Play(5, false);
    }
    // Removing more balls than toJump costs no try. Otherwise the move spends one, and running out
    // schedules an addition and shortens the cycle.
    if (removedThisMove > toJump) {
      if (!demoRunning) soundBank.Play(5, false);
    } else {
      curTries -= 1;
      if (curTries < 0) {
        addBallsDue = 1;
        if (gameOver) return false;
        triesCycle -= 1;
        // Here an exhausted cycle wraps to the table entry one below the colour count, not to
        // triesMax.
        if (triesCycle < 0) triesCycle = triesAt(colourCount - 1);
        curTries = triesCycle;
      } else if (!demoRunning) {
        soundBank.Play(6, false);
      }
    }
  }
  // One colour or none left starts the end countdown.
  if (colourCount <= 1) {
    if (colourCount < coloursBefore) {
      if (!demoRunning) score *= 2;
      ChooseNextColours();
    }
    endCountdown = 1;
  }
  // The addition runs once even when both the colour loss and the exhausted tries asked for it.
  if (addBallsDue) {
    if (square)
      AddBallsJumpingSquare();
    else
      AddBallsJumpingHex();
    addBallsDue = 0;
  }
  return true;
}

// Moves the selected chain onto the first m route cells, so its first end becomes the target. For
// example, route [T,X,C1,C2] with a two-cell chain becomes T,X. It then merges chains, applies the
// allowance and selects the landed end again.
bool AMyGame::EndMoveChains() {
  Chain* chain = selectedChain;
  if (!chain) {
    ballMoving = 0;
    return true;
  }
  // Taking the smallest of the four sizes keeps both the chain lists and the route within range.
  const int m = int(std::min({chain->cellsI.size(), chain->cellsJ.size(), chainTrackI.size(), chainTrackJ.size()}));
  const int entry = 1 + std::clamp(movingColour, 0, 5);
  // The old cells are emptied before any new one is filled: a chain that moves from its last end
  // lists its cells the other way round from the route, and emptying them cell by cell between
  // the fills would empty new cells again.
  for (int k = 0; k < m; ++k) {
    const int oi = chain->cellsI[k], oj = chain->cellsJ[k];
    if (OnBoard(oi, oj)) cells[oi][oj] = 0;
  }
  for (int k = 0; k < m; ++k) {
    const int ri = chainTrackI[k], rj = chainTrackJ[k];
    if (!OnBoard(ri, rj)) continue;
    DeleteClip(ballClips[ri][rj]);
    DeleteClip(shadowClips[ri][rj]);
    const int x = CellX(ri, rj), y = CellY(ri, rj);
    OClip* ball = CopyPicture(entry, x, y, 0, 0);
    OClip* shadow = CopyPicture(19, x + 3, y + 3, 1, 0);
    if (shadow) shadow->SetLevel(160);
    cells[ri][rj] = entry;
    ballClips[ri][rj] = PlaceClip(ball);
    shadowClips[ri][rj] = PlaceClip(shadow);
    chain->cellsI[k] = ri;
    chain->cellsJ[k] = rj;
    SortClips();
  }

  // The selection goes to the target cell, snapped by SnapSelectionToChainEnd. It is dropped if no
  // ball clip stands there.
  auto selectTarget = [this] {
    selectedI = pointerI;
    selectedJ = pointerJ;
    SnapSelectionToChainEnd();
    OClip* clip = OnBoard(selectedI, selectedJ) ? ballClips[selectedI][selectedJ] : nullptr;
    if (clip)
      clip->SetFrame(0, 0);
    else
      selectedI = -1;
  };

  if (gameKind == 6) {
    ClearChainClipsSquare(true);
    justMoved = 1;
    // Merging repeats until no merge is reported, for at most kMergeLimit rounds.
    for (int guard = 0; guard < kMergeLimit && MergeChainsSquare(); ++guard) {
    }
    MarkChainEndsSquare();
    RemoveLongChainsSquare();
    // The square kind spends a try only when nothing was removed and no demo runs, and it returns
    // false if the addition ended the game.
    if (noRemoval && !demoRunning && !CountDownAllowance(&AMyGame::AddBallsChainsSquare)) return false;
    RemoveLongChainsSquare();
    for (int guard = 0; guard < kMergeLimit && MergeChainsSquare(); ++guard) {
    }
    MarkChainEndsSquare();
    selectTarget();
    MarkReachableSquare(selectedI, selectedJ);
    RemoveLongChainsSquare();
    BuildChainClipsSquare();
    ballMoving = 0;
    return true;
  }

  ClearChainClipsHex(true);
  for (int guard = 0; guard < kMergeLimit && MergeChainsHex(); ++guard) {
  }
  MarkChainEndsHex();
  if (noRemoval && !demoRunning) {
    if (!CountDownAllowance(&AMyGame::AddBallsChainsHex)) return false;
  } else if (!demoRunning) {
    soundBank.Play(5, false);
  }
  for (int guard = 0; guard < kMergeLimit && MergeChainsHex(); ++guard) {
  }
  MarkChainEndsHex();
  UpdatePortalLights();
  selectTarget();
  MarkReachableHex(selectedI, selectedJ);
  BuildChainClipsHex();
  ballMoving = 0;
  return true;
}

// Removes every travelling ball that stands exactly on the position of an on-board portal cell.
// For each one, the selected chain loses its last cell. When the chain is empty it is scored,
// taken out of the list and deleted.
void AMyGame::EnterPortals() {
  for (size_t k = 0; k < travellingBalls.size();) {
    OClip* ball = travellingBalls[k];
    int portal = -1;
    for (int p = 0; p < 6 && portal < 0; ++p)
      if (OnBoard(portalI[p], portalJ[p]) && ball->x == CellX(portalI[p], portalJ[p]) &&
          ball->y == CellY(portalI[p], portalJ[p]))
        portal = p;
    if (portal < 0) {
      ++k;
      continue;
    }
    if (!demoRunning) soundBank.Play(5, false);
    DeleteClip(travellingBalls[k]);
    DeleteClip(travellingShadows[k]);
    travellingBalls.erase(travellingBalls.begin() + long(k));
    travellingShadows.erase(travellingShadows.begin() + long(k));
    travelTargetX.erase(travelTargetX.begin() + long(k));
    travelTargetY.erase(travelTargetY.begin() + long(k));
    Chain* chain = selectedChain;
    // Once the chain is gone, later balls at portals are still removed but take no cells.
    if (!chain) continue;
    if (!chain->cellsI.empty() && chain->cellsI.size() == chain->cellsJ.size()) {
      const int li = chain->cellsI.back(), lj = chain->cellsJ.back();
      if (OnBoard(li, lj)) cells[li][lj] = 0;
      chain->cellsI.pop_back();
      chain->cellsJ.pop_back();
      if (!demoRunning) newlyMarked += 1;
      noRemoval = 0;
      UpdatePortalLights();
    }
    if (chain->cellsI.empty()) {
      if (!demoRunning && newlyMarked > 0) {
        // A chain that marked seven cells scores 5 + 5 * 2 = 15, and one that marked three scores
        // 5.
        score += 5 + 5 * std::max(0, newlyMarked - 5);
        newlyMarked = 0;
      }
      // The index may be stale; the chain itself is what leaves the list.
      auto it = std::find(chains.begin(), chains.end(), chain);
      if (it != chains.end()) chains.erase(it);
      // Its bridges leave the screen with it; only those still on the screen are ours to delete.
      for (OClip* link : chain->linkClips)
        if (std::find(clips.begin(), clips.end(), link) != clips.end()) RemoveClip(link, true);
      delete chain;
      selectedChain = nullptr;
      UpdatePortalLights();
    }
  }
}
