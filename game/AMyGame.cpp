// The game screen's life and flow: pictures, the frame step in its fixed order, hover, the click
// dispatch by kind, new games, the end countdown, the allowance indicator and the next-ball preview.
#include "game/AMyGame.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/clip/OClipCheckBox.h"
#include "engine/core/Random.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "engine/sound/OSound.h"
#include "engine/text/AClipNum.h"
#include "engine/window/OWindow.h"

namespace {

// Builds the file name from format and number in a 64-byte buffer, which snprintf cuts short
// rather than overruns, then allocates and loads a fresh clip that the caller owns until it is
// placed.
OClip* LoadPicture(const char* format, int number) {
  char file[64];
  std::snprintf(file, sizeof file, format, number);
  auto* picture = new OClip();
  picture->Load(file);
  return picture;
}

}  // namespace

AMyGame::AMyGame(OWindow* window, int x, int y, int width, int height)
    : AGameWnd(window, x, y, width, height) {
  // Entry 1 + c holds colour c, so a cell value 1..6 is itself the picture entry of its ball, and
  // BuildBoardClips passes the cell value straight to CopyPicture. Entries 7..18 hold the two
  // further sets, 19..21 the shadows and 22..25 the bridges.
  for (int c = 0; c < 6; ++c) pictures[1 + c] = LoadPicture("clp/ball%d.clp", c);
  for (int c = 0; c < 6; ++c) pictures[7 + c] = LoadPicture("clp/ballx%d.clp", c);
  for (int c = 0; c < 6; ++c) pictures[13 + c] = LoadPicture("clp/ballxx%d.clp", c);
  pictures[19] = LoadPicture("clp/shadow.clp", 0);
  pictures[20] = LoadPicture("clp/shadowx.clp", 0);
  pictures[21] = LoadPicture("clp/shadowxx.clp", 0);
  for (int k = 0; k < 6; ++k) {
    char file[64];
    std::snprintf(file, sizeof file, "clp/portal%d.clp", k);
    // Portal pictures are held by value and copied for each placement in PlacePortalClips.
    portalPictures[k].Load(file);
  }
  pictures[22] = LoadPicture("clp/vertical_bridge.clp", 0);
  pictures[23] = LoadPicture("clp/horizontal_bridge.clp", 0);
  pictures[24] = LoadPicture("clp/downleft_bridge.clp", 0);
  pictures[25] = LoadPicture("clp/downright_bridge.clp", 0);

  // A missing or damaged file leaves the text empty, so every setting takes its default.
  std::string text;
  vortaline::ReadEncipheredFile("main.dat", &text, vortaline::kDataFileKey, vortaline::kDataFileKeyLength);
  mainData.Parse(text.c_str());
  // Only 12 or 13 can come out: a Size of 19 gives 13, 5 gives 12, and a missing one takes the
  // default 13. NewGame sets the size again for each of kinds 0..7.
  boardSize = std::clamp(mainData.GetInt("Size", 13), 12, 13);

  CreateTriesIndicator();
  gameKind = 2;
  gameSpeed = 3;
  animateMoves = 1;
  endCountdown = 0;
}

// Only the chains are freed here, and the selected-chain pointer is cleared because it pointed
// into that list.
AMyGame::~AMyGame() {
  for (Chain* chain : chains) delete chain;
  chains.clear();
  selectedChain = nullptr;
}

// A clip found in the screen's list is handed to RemoveClip with true, and one never placed is
// deleted directly. The search is linear in the number of clips. Clearing the reference makes a
// second call on the same slot do nothing.
void AMyGame::DeleteClip(OClip*& clip) {
  if (!clip) return;
  if (std::find(clips.begin(), clips.end(), clip) != clips.end())
    RemoveClip(clip, true);
  else
    delete clip;
  clip = nullptr;
}

// Entries outside 1..25, or never loaded, give null, so callers must allow for a null result.
// Example: entry 19 at (x + 3, y + 3, 1) is the shadow laid under a ball.
OClip* AMyGame::CopyPicture(int entry, double x, double y, double z, int sequence) {
  if (entry < 1 || entry > 25 || !pictures[entry]) return nullptr;
  auto* clip = new OClip(*pictures[entry], 0);
  clip->SetFrame(0, sequence);
  clip->x = x;
  clip->y = y;
  clip->z = z;
  return clip;
}

// Clips are sorted before anything else. Moves are started, landed and ended before the selection
// look, the pops and the end countdown, so each of those sees the board as this frame's moves left
// it.
void AMyGame::OnTick(int elapsedMs) {
  SortClips();

  // Runs once, because the flag is cleared. The full-screen request is honoured only with a
  // window, and fullScreenHandedOver then records that the saved choice has been applied.
  if (introFinished) {
    if (fullScreenRequested && window) window->EnterFullScreen();
    introFinished = false;
    fullScreenHandedOver = true;
  }

  const bool jumping = gameKind == 0 || gameKind == 1;
  // Colours are recounted only while no ball moves. With one colour or none left the countdown
  // starts at 1, and the check on endCountdown keeps a countdown that is already running from
  // being reset.
  if (!ballMoving && jumping) {
    if (gameKind == 0)
      CountColoursSquare();
    else
      CountColoursHex();
    if (colourCount <= 1 && endCountdown <= 0) endCountdown = 1;
  }

  CleanUpFlyingBalls();
  StartMoves();
  LandBalls();
  // A false result ends the frame before the base tick. ballMoving drops to 0 only once no ball is
  // travelling.
  if (!EndMoves()) return;
  if (travellingBalls.empty()) ballMoving = 0;

  ShowTries();

  // A selectedI of -1 means no selection, and the OnBoard check keeps the indices in range.
  // Sequence 2 is set only when the ball shows another sequence.
  if (selectedI != -1 && OnBoard(selectedI, selectedJ)) {
    OClip* clip = ballClips[selectedI][selectedJ];
    if (clip && clip->sequenceIndex != 2) clip->SetFrame(0, 2);
  }

  PopAndLaunch();

  // Counts up once per frame: started at 1, it reaches 10 nine frames later, when the game is
  // marked over and the countdown reset. Until then the board clips are rebuilt every frame, and
  // the demo and move marking below are skipped.
  if (endCountdown > 0) {
    endCountdown += 1;
    if (endCountdown >= 10) {
      endCountdown = 0;
      gameOver = 1;
      movesMade = 100;
    }
    if (gameKind == 0) BuildSquareBoardClips();
    if (gameKind == 1) BuildHexBoardClips();
    AGameWnd::OnTick(elapsedMs);
    return;
  }

  // Playback waits until no ball is travelling, lifted or landed, and runs only while steps
  // remain. A true result means RunDemoSchedule has already ended the frame.
  if (demoRunning && travellingBalls.empty() && liftedBalls.empty() && landedBalls.empty() && demoSteps > 0) {
    if (RunDemoSchedule(elapsedMs)) return;
  }

  // A colourCount above 1 leaves out boards the colour check has already handed to the countdown.
  // A board where no ball can move (noMove) starts the countdown as well.
  if (!gameOver && !ballMoving && jumping && colourCount > 1) {
    if (gameKind == 0)
      MarkMovableBallsSquare();
    else
      MarkMovableBallsHex();
    if (noMove && endCountdown <= 0) endCountdown = 1;
  }

  AGameWnd::OnTick(elapsedMs);
}

// Returns 0 while the game runs. Returns 2 when a jumping game ended with at most one colour,
// after the board clips are rebuilt to show the final board. Returns 1 for every other ended game,
// including a jumping game that ran out of moves.
int AMyGame::GameOverState() {
  if (!gameOver) return 0;
  if ((gameKind == 0 || gameKind == 1) && colourCount <= 1) {
    if (gameKind == 0)
      BuildSquareBoardClips();
    else
      BuildHexBoardClips();
    return 2;
  }
  return 1;
}

// Hover is ignored while the game is over, a ball moves or a demo runs. A highlightI of -2 means
// nothing is highlighted. A ball leaving the highlight goes back to sequence 0 unless it is the
// selected one, and only a cell marked movable that holds a ball gets sequence 1.
OClipControl* AMyGame::OnMouseMove(int x, int y) {
  if (gameOver || ballMoving || demoRunning) return AGameWnd::OnMouseMove(x, y);
  const bool onBoard = IsSquareKind() ? SquareCellAt(x, y) : HexCellAt(x, y);
  if (onBoard) {
    // Copied because SquareCellAt or HexCellAt has just stored the cell under the pointer in
    // pointerI and pointerJ.
    const int pi = pointerI, pj = pointerJ;
    const bool highlighted = highlightI == pi && highlightJ == pj;
    if (!highlighted && highlightI != -2 && OnBoard(highlightI, highlightJ)) {
      OClip* old = ballClips[highlightI][highlightJ];
      if (old) {
        if (!(highlightI == selectedI && highlightJ == selectedJ)) old->SetFrame(0, 0);
        highlightI = -2;
      }
    }
    OClip* clip = ballClips[pi][pj];
    if (movableMarks[pi][pj] && clip && !(highlightI == pi && highlightJ == pj)) {
      if (!(pi == selectedI && pj == selectedJ)) clip->SetFrame(0, 1);
      highlightI = pi;
      highlightJ = pj;
    }
  }
  return AGameWnd::OnMouseMove(x, y);
}

// Clears the selection, the highlight and every target mark over the whole grid; ball pictures are
// not touched here.
void AMyGame::DropSelection() {
  selectedI = -1;
  highlightI = -2;
  for (auto& row : targetMarks)
    for (auto& mark : row) mark = 0;
}

// Comparing demoRunning before and after the base handler tells whether this press ended the demo.
// The flag is read by the release that follows.
OClipControl* AMyGame::OnMouseDown(int x, int y) {
  const bool wasDemo = demoRunning;
  OClipControl* result = AGameWnd::OnMouseDown(x, y);
  pressEndedDemo = wasDemo && !demoRunning;
  if (pressEndedDemo) DropSelection();
  return result;
}

int AMyGame::OnKeyDown(int virtualKey, int modifiers) {
  const bool wasDemo = demoRunning;
  const int result = AGameWnd::OnKeyDown(virtualKey, modifiers);
  if (wasDemo && !demoRunning) DropSelection();
  return result;
}

OClipControl* AMyGame::OnMouseUp(int x, int y) {
  // The release that ends a window drag, or that follows the press that ended a demo, is no
  // click on the board.
  const bool noBoardClick = dragging || pressEndedDemo;
  // Cleared before anything else, so it covers just one release.
  pressEndedDemo = false;
  OClipControl* result = AGameWnd::OnMouseUp(x, y);
  if (noBoardClick || gameOver || ballMoving) return result;
  // Kinds 2 and 4 share the square lines click, and 3 and 5 the hexagonal one; the odd kinds are
  // the hexagonal boards. Any other kind makes no board click.
  switch (gameKind) {
    case 0: JumpingSquareClick(x, y); break;
    case 1: JumpingHexClick(x, y); break;
    case 2:
    case 4: LinesSquareClick(x, y); break;
    case 3:
    case 5: LinesHexClick(x, y); break;
    case 6: ChainsSquareClick(x, y); break;
    case 7: ChainsHexClick(x, y); break;
    default: break;
  }
  return result;
}

// Every animation list frees its clips and is emptied, and poppedColours and the travel targets
// are emptied with them, so all these lists restart at index 0 together.
void AMyGame::ClearTransientClips() {
  for (auto* list : {&travellingBalls, &travellingShadows, &liftedBalls, &landedBalls, &flyingBalls, &flyingShadows,
                     &poppedBalls, &poppedShadows}) {
    for (OClip*& clip : *list) DeleteClip(clip);
    list->clear();
  }
  poppedColours.clear();
  travelTargetX.clear();
  travelTargetY.clear();
}

// Removal timers are cleared for the rows of the board size left by the game before, clamped into
// the grid.
void AMyGame::NewGame() {
  if (!demoRunning) soundBank.Play(3, true);
  ClearTransientClips();

  const int oldSize = std::clamp(boardSize, 0, kGridSize);
  for (int i = 0; i < oldSize; ++i)
    for (int j = 0; j < kGridSize; ++j) removalTimers[i][j] = 0;
  // When a saved game continues, the board cells and their clips are kept.
  if (!continueSavedGame) {
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) {
        DeleteClip(ballClips[i][j]);
        DeleteClip(shadowClips[i][j]);
        cells[i][j] = 0;
      }
  }

  ballMoving = 0;
  gameOver = 0;
  noMove = 0;
  addBallsDue = 0;
  endCountdown = 0;
  flyDelay = 0;
  selectedI = -1;
  highlightI = -2;
  // A selection or targets left from a demo or from the game before must not steer this one.
  for (auto& row : targetMarks)
    for (auto& mark : row) mark = 0;
  // The demo sign belongs to a running demo only.
  if (!demoRunning) DeleteClip(hudClips[8]);

  ReadKindSettings();
  ShowTries();

  // Odd kinds play on the hexagonal board, so the parity picks which background shows.
  const bool hex = (gameKind & 1) != 0;
  if (hexBackground) hexBackground->visible = hex ? 1 : 0;
  if (squareBackground) squareBackground->visible = hex ? 0 : 1;

  // Cleared again below when a saved game continues, since that game keeps its preview.
  newColoursPending = 1;

  // All eight kind boxes are unchecked, then the one buttonOfGameKind maps this kind to is
  // checked; the mask keeps the index in 0..7.
  for (int k = 0; k < 8; ++k)
    if (hudClips[k]) static_cast<OClipCheckBox*>(hudClips[k])->Uncheck();
  if (OClip* box = hudClips[buttonOfGameKind[gameKind & 7]]) static_cast<OClipCheckBox*>(box)->Check();

  if (continueSavedGame) {
    newColoursPending = 0;
    BuildPreviewClips();
    ShowPreviewClips();
  } else {
    // A fresh game frees the link clips and chains of both shapes, and resets the score and its
    // display.
    ClearChainClipsSquare(true);
    ClearChainClipsHex(true);
    for (Chain* chain : chains) delete chain;
    chains.clear();
    selectedChain = nullptr;
    score = 0;
    if (scoreDisplay) scoreDisplay->SetValue(0, true);
    newGameRequested = false;
  }
  movesMade = 0;

  const bool fresh = !continueSavedGame;
  // Each kind sets its board size first, then its geometry and portals, because the hexagonal
  // geometry depends on boardSize and the portal positions depend on that geometry.
  // PlacePortalClips shows portals only in kind 7, so for kinds 1, 3 and 5 it just clears old
  // ones. Only a fresh game refills the board.
  switch (gameKind) {
    case 0:
      boardSize = 12;
      RemovePortalClips();
      if (fresh) FillBoardJumpingSquare();
      BuildSquareBoardClips();
      CountColoursSquare();
      break;
    case 1:
      boardSize = 13;
      InitHexGeometry();
      PlacePortalClips();
      if (fresh) FillBoardJumpingHex();
      BuildHexBoardClips();
      CountColoursHex();
      break;
    case 2:
    case 4:
      boardSize = 12;
      RemovePortalClips();
      if (fresh) {
        ClearBoardSquare();
        AddBallsLinesSquare();
      }
      BuildSquareBoardClips();
      break;
    case 3:
    case 5:
      boardSize = 13;
      InitHexGeometry();
      PlacePortalClips();
      if (fresh) {
        ClearBoardHex();
        AddBallsLinesHex();
      }
      BuildHexBoardClips();
      break;
    case 6:
      boardSize = 12;
      RemovePortalClips();
      ClearChainClipsSquare(true);
      if (fresh) {
        ClearBoardSquare();
        AddBallsChainsSquare();
      }
      // Chains are merged whether or not the game is fresh, before the clips and the chain ends
      // are built from them.
      MergeChainsSquare();
      BuildSquareBoardClips();
      BuildChainClipsSquare();
      MarkChainEndsSquare();
      break;
    case 7:
      boardSize = 13;
      InitHexGeometry();
      PlacePortalClips();
      if (fresh) {
        ClearBoardHex();
        AddBallsChainsHex();
      }
      MergeChainsHex();
      BuildHexBoardClips();
      UpdatePortalLights();
      BuildChainClipsHex();
      MarkChainEndsHex();
      break;
    default:
      break;
  }

  if (gameKind == 0 || gameKind == 1) {
    // A settings list too short for the colours on the board gives no allowance at all.
    const int index = colourCount - 1;
    // Example: with four colours on the board the index is 3, so a list of four or more entries
    // gives triesByColours[3] and a list of three gives 0. Other kinds take triesMax.
    triesCycle = (index >= 0 && index < int(triesByColours.size())) ? triesByColours[index] : 0;
  } else {
    triesCycle = triesMax;
  }
  // A continued game keeps the allowance it had, and a fresh one starts full.
  if (!continueSavedGame) curTries = triesCycle;

  // continueSavedGame lasts for one new game: it is cleared here, so the next one starts fresh.
  if (continueSavedGame)
    continueSavedGame = 0;
  else if (!demoRunning)
    score = 0;
}

// Deleting the old clips first makes a second call replace the indicator rather than add to it.
// Six clips are made although triesClips holds ten, and ShowTries reads only the first six. Each
// clip starts hidden and stopped on frame 0.
void AMyGame::CreateTriesIndicator() {
  for (OClip*& clip : triesClips) DeleteClip(clip);
  for (int k = 0; k < 6; ++k) {
    auto* clip = new OClip();
    clip->Load("clp/balls4.clp");
    clip->stopped = 1;
    clip->SetFrame(0, 0);
    clip->visible = 0;
    clip->x = 740 - 20 * k;
    clip->y = 175;
    clip->z = -1;
    triesClips[k] = PlaceClip(clip);
    SortClips();
  }
}

// Shows the first curTries of the six clips in a row 20 px apart. For counts up to six the row is
// centred on x 718: with curTries 3 the clips sit at 738, 718 and 698. Zero or less shows none.
void AMyGame::ShowTries() {
  for (int k = 0; k < 6; ++k) {
    OClip* clip = triesClips[k];
    if (!clip) continue;
    if (k < curTries) {
      clip->SetFrame(0, 0);
      clip->visible = 1;
      clip->x = 708 + 10 * curTries - 20 * k;
      clip->y = 175;
      clip->z = -123;
    } else {
      clip->visible = 0;
    }
  }
}

void AMyGame::ChooseNextColours() {
  // In the jumping kinds the count comes from addByColours at colourCount - 1, clamped to 0..10.
  // Each colour is redrawn until it is one present on the board, and the anyPresent check lets
  // that loop end. Example: two colours and a list {1, 2, 3} give two balls. Other kinds keep
  // addNumber as set, clamped, and draw from all six colours.
  if (gameKind == 0 || gameKind == 1) {
    // With no colour left there is nothing to draw from; the draw would never end.
    const int index = colourCount - 1;
    const bool anyPresent = std::any_of(std::begin(colourPresent), std::end(colourPresent), [](bool p) { return p; });
    if (index < 0 || index >= int(addByColours.size()) || !anyPresent) {
      addNumber = 0;
      return;
    }
    addNumber = std::clamp(addByColours[index], 0, 10);
    for (int k = 0; k < addNumber; ++k) {
      int colour = vortaline::Rand() % 6;
      while (!colourPresent[colour]) colour = vortaline::Rand() % 6;
      nextColours[k] = colour;
    }
    return;
  }
  addNumber = std::clamp(addNumber, 0, 10);
  for (int k = 0; k < addNumber; ++k) nextColours[k] = vortaline::Rand() % 6;
}

// Frees the old preview first. The balls sit in a row 20 px apart centred on x 720, and they start
// hidden until ShowPreviewClips reveals them. Colours are clamped to 0..5 for the picture name.
void AMyGame::BuildPreviewClips() {
  for (OClip*& clip : previewClips) DeleteClip(clip);
  const int count = std::clamp(addNumber, 0, 10);
  for (int i = 0; i < count; ++i) {
    auto* clip = LoadPicture("clp/balls%d.clp", std::clamp(nextColours[i], 0, 5));
    clip->stopped = 1;
    clip->visible = 0;
    clip->x = 710 + 10 * count - 20 * i;
    clip->y = 125;
    clip->z = -123;
    previewClips[i] = PlaceClip(clip);
  }
  SortClips();
}

// Reveals the same count that BuildPreviewClips made, skipping empty slots.
void AMyGame::ShowPreviewClips() {
  const int count = std::clamp(addNumber, 0, 10);
  for (int i = 0; i < count; ++i)
    if (previewClips[i]) previewClips[i]->visible = 1;
}
