// Removed balls: each marked cell's ball pops on the board, the popped balls of a removal fly off
// together in a curl out of the window, and leave the screen once they are outside it.
#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/Random.h"
#include "game/AMyGame.h"

namespace {

// A flight is over once its clip is this far outside the window.
constexpr int kLeaveMargin = 50;
// A flight that somehow never climbs above the window still ends.
constexpr int kMaxFlightSteps = 4000;

}  // namespace

void AMyGame::CleanUpFlyingBalls() {
  for (size_t k = 0; k < flyingBalls.size(); ++k) {
    OClip* ball = flyingBalls[k];
    const bool outside = !ball || ball->x < -kLeaveMargin || ball->x > width + kLeaveMargin ||
                         ball->y < -kLeaveMargin || ball->y > height + kLeaveMargin;
    if (!outside) continue;
    DeleteClip(flyingBalls[k]);
    flyingBalls.erase(flyingBalls.begin() + long(k));
    if (k < flyingShadows.size()) {
      DeleteClip(flyingShadows[k]);
      flyingShadows.erase(flyingShadows.begin() + long(k));
    }
    if (islands) {
      if (gameKind == 0) RemoveIslandsSquare();
      if (gameKind == 1) RemoveIslandsHex();
    }
    // The ball that moved into place k is looked at on the next frame.
  }
  if (!flyingBalls.empty() && endCountdown > 0) endCountdown = 1;
}

void AMyGame::LaunchPopped(size_t k) {
  const OClip* popped = poppedBalls[k];
  if (!popped) return;
  const int speed = flySpeedBySpeed[std::clamp(gameSpeed, 0, 3)];
  int x = int(popped->x), y = int(popped->y);
  OClip* ball = CopyPicture(13 + std::clamp(poppedColours[k], 0, 5), x, y, -10000, 2);
  OClip* shadow = CopyPicture(21, x + 40, y + 40, -9999, 0);
  if (shadow) shadow->SetLevel(160);

  std::deque<PointSpeed> ballPath, shadowPath;
  int r = 0;
  double a = 0.0;
  const double d = (vortaline::Rand() % 2) != 0 ? 1.0 : -1.0;
  for (int step = 0; y > -80; ++step) {
    if (step >= kMaxFlightSteps) {
      y = -81;
    } else {
      x = int(x + std::cos(a) * r);
      y = int(y + std::sin(a) * r);
    }
    ballPath.emplace_back(x, y, speed);
    shadowPath.emplace_back(x + 20, y + 20, speed);
    r += vortaline::Rand() % speed;
    a += 0.1 * d;
  }
  ball = PlaceClip(ball);
  shadow = PlaceClip(shadow);
  if (!ball) {
    DeleteClip(shadow);
    return;
  }
  ball->AddPath(ballPath, true);
  if (shadow) shadow->AddPath(shadowPath, true);
  SortClips();
  flyingBalls.push_back(ball);
  flyingShadows.push_back(shadow);
}

void AMyGame::PopCell(int i, int j) {
  flyDelay = 0;
  DeleteClip(ballClips[i][j]);
  DeleteClip(shadowClips[i][j]);
  // ChainsSquare pops in the moved chain's colour.
  const int colourIndex = gameKind == 6 ? movingColour : cells[i][j] - 1;
  if (colourIndex >= 0 && colourIndex <= 5) {
    const int x = CellX(i, j), y = CellY(i, j);
    OClip* ball = PlaceClip(CopyPicture(7 + colourIndex, x, y, 0, 2));
    OClip* shadow = CopyPicture(20, x + 10, y + 10, 1, 0);
    if (shadow) shadow->SetLevel(160);
    shadow = PlaceClip(shadow);
    SortClips();
    if (ball) {
      poppedBalls.push_back(ball);
      poppedShadows.push_back(shadow);
      poppedColours.push_back(colourIndex);
    } else {
      DeleteClip(shadow);
    }
  }
  cells[i][j] = 0;
}

void AMyGame::PopAndLaunch() {
  flyDelay += 1;
  if (flyDelay > stepFramesBySpeed[std::clamp(gameSpeed, 0, 3)]) {
    flyDelay = 0;
    for (size_t k = 0; k < poppedBalls.size() && k < poppedColours.size(); ++k) LaunchPopped(k);
    for (OClip*& clip : poppedBalls) DeleteClip(clip);
    for (OClip*& clip : poppedShadows) DeleteClip(clip);
    poppedBalls.clear();
    poppedShadows.clear();
    poppedColours.clear();
  }

  const bool hex = !IsSquareKind();
  const int n = std::clamp(boardSize, 0, kGridSize);
  for (int i = 0; i < n; ++i) {
    const int first = hex ? hexRowStart[i] : 0;
    const int end = hex ? hexRowStart[i] + hexRowLength[i] : n;
    for (int j = first; j < end; ++j) {
      OClip* clip = ballClips[i][j];
      const bool highlighted = i == highlightI && j == highlightJ;
      const bool selected = i == selectedI && j == selectedJ;
      if (clip && !highlighted && !selected) clip->SetFrame(0, 0);
      if (removalTimers[i][j] <= 0) continue;
      removalTimers[i][j] = 0;
      if (ballClips[i][j])
        PopCell(i, j);
      else if (hex)
        cells[i][j] = 0;
    }
  }
}
