// The game screen: the board and its clips, the eight game kinds, the frame step that animates
// moves and removals, the click dispatch by kind, new games and the end of a game.
#pragma once
#include <string>
#include <vector>

#include "engine/clip/OClip.h"
#include "engine/config/OConfig.h"
#include "game/AGameWnd.h"
#include "game/Chain.h"

// Indexed by the game-speed option 0..3 (0 slowest).
inline constexpr int ballSpeedBySpeed[4] = {2, 5, 9, 15};   // travelling balls, px per frame
inline constexpr int flySpeedBySpeed[4] = {10, 15, 25, 30};  // removed balls flying off
inline constexpr int stepFramesBySpeed[4] = {8, 5, 3, 1};    // frames a removed ball stays popped
inline constexpr int removalTimerStart = 37;

// Every grid is 19 x 19 and addressed [i][j]; only the current board's cells are used.
inline constexpr int kGridSize = 19;

// Cell geometry: square cell [i][j] (i column) at (116 + 45 i, 28 + 45 j); hexagonal cell [i][j]
// (i row) at (98 + 45 offset / 2 + 45 (j - start), 41 + 38 i).
inline constexpr int squareOriginX = 116;
inline constexpr int squareOriginY = 28;
inline constexpr int squareCellSize = 45;
inline constexpr int hexOriginX = 98;
inline constexpr int hexOriginY = 41;
inline constexpr int hexRowHeight = 38;
// The hexagonal hit test counts 46 px per cell against 45 for the drawing; recorded demo clicks
// depend on it.
inline constexpr int hexCellWidth = 46;

class AMyGame : public AGameWnd {
 public:
  AMyGame(OWindow* window, int x, int y, int width, int height);
  ~AMyGame() override;

  void OnTick(int elapsedMs) override;
  OClipControl* OnMouseMove(int x, int y) override;
  // A press or key that ends a demo also drops the demo's selection and marks, so they cannot
  // steer the game that comes back; the release of that press is no board click.
  OClipControl* OnMouseDown(int x, int y) override;
  OClipControl* OnMouseUp(int x, int y) override;
  int OnKeyDown(int virtualKey, int modifiers) override;
  void NewGame() override;
  void SaveOptions() override;
  void LoadOptions() override;
  void SaveState() override;
  void RestoreState() override;
  void StartDemo() override;
  void StopDemo() override;
  void StopDemoBeforeNewGame() override;
  int GameOverState() override;

  // Flow (the game screen).
  void CreateTriesIndicator();
  void ShowTries();
  void ChooseNextColours();
  void BuildPreviewClips();
  void ShowPreviewClips();

  // Board geometry, board clips, reach and path search.
  void InitHexGeometry();
  bool SquareCellAt(int x, int y);
  bool HexCellAt(int x, int y);
  void BuildSquareBoardClips();
  void BuildHexBoardClips();
  void RemovePortalClips();
  void PlacePortalClips();
  bool FindFreeCellSquare();
  bool FindFreeCellHex();
  int CountEmptyCellsSquare();
  int CountEmptyCellsHex();
  void MarkReachableSquare(int a, int b);
  void MarkReachableHex(int a, int b);
  void FindPathSquare(int si, int sj, int ti, int tj);
  void FindPathHex(int si, int sj, int ti, int tj);

  // Jumping.
  void JumpingSquareClick(int x, int y);
  void JumpingHexClick(int x, int y);
  void FillBoardJumpingSquare();
  void FillBoardJumpingHex();
  void MarkMovableBallsSquare();
  void MarkMovableBallsHex();
  void MarkJumpTargetsSquare(int i, int j);
  void MarkJumpTargetsHex(int i, int j);
  void CountColoursSquare();
  void CountColoursHex();
  void RemoveIslandsSquare();
  void RemoveIslandsHex();
  void AddBallsJumpingSquare();
  void AddBallsJumpingHex();

  // Lines and Mario.
  void LinesSquareClick(int x, int y);
  void LinesHexClick(int x, int y);
  void CheckLinesSquare();
  void CheckLinesHex();
  void CheckShapesSquare();
  void CheckShapesHex();
  void AddBallsLinesSquare();
  void AddBallsLinesHex();
  void ClearBoardSquare();
  void ClearBoardHex();

  // Chains.
  void ChainsSquareClick(int x, int y);
  void ChainsHexClick(int x, int y);
  void MarkChainEndsSquare();
  void MarkChainEndsHex();
  void SnapSelectionToChainEnd();
  bool MergeChainsSquare();
  bool MergeChainsHex();
  void RemoveLongChainsSquare();
  void UpdatePortalLights();
  void ClearChainClipsSquare(bool all);
  void ClearChainClipsHex(bool all);
  void BuildChainClipsSquare();
  void BuildChainClipsHex();
  void AddBallsChainsSquare();
  void AddBallsChainsHex();

  // Settings, saving and snapshots.
  void ReadKindSettings();
  // The game in progress as the save file and the snapshot hold it.
  struct GameRecord;
  // Empty when no save folder can be had.
  std::string SaveFilePath() const;
  // Tells the player where the save file points when it is a link (the next save replaces the
  // link): in the error box, which stderr also gets, while the window stands, else on stderr.
  void TellOfALinkedSave(const std::string& path);
  // Tells the player once, on stderr and in the error box, that nothing can be saved.
  void ReportNoSaveFolder();
  // Tells the player, at the start that finds it, that the save file did not read (why is in
  // unreadSaveReason) and where the file is kept.
  void ReportUnreadSave(const std::string& path);
  // Where a save that fails is reported: stderr always; the error box once a session while the
  // window stands, and for the closing save after it (a box of the desktop's own) unless a close
  // signal ended the session or the failure's box was shown with no good save since.
  void ReportSaveFailure(const std::string& path, const std::string& reason);
  std::string SnapshotText() const;
  // False for a damaged snapshot (a count or a chain cell out of range).
  static bool ParseSnapshot(const std::string& text, GameRecord& game);
  // Board texts of the save and demo files. They are read into scratch copies and checked for
  // the kind before they replace the live board.
  static bool CellOnBoardOf(int kind, int i, int j);
  static bool IsPortalCellOf(int kind, int i, int j);
  static bool CellsAreNeighbours(int kind, int i1, int j1, int i2, int j2);
  static void ReadBoardText(const std::string& text, int size, int (&grid)[kGridSize][kGridSize],
                            unsigned char (*marks)[kGridSize]);
  // False when a count is out of range (the list is then incomplete).
  static bool ReadChainList(vortaline::OConfig& store, const std::string& prefix, std::vector<Chain>& out);
  static bool BoardIsSound(int kind, const int (&grid)[kGridSize][kGridSize], const std::vector<Chain>& list);
  // Takes the link clips of the live chains off the screen, frees them and takes over list.
  void ReplaceChains(std::vector<Chain>& list);

  // Demo playback.
  void LoadDemoStart();
  void PlayDemoAddStep(int n);
  void PlayDemoMoveStep(int n);
  // The playback schedule of one frame step; true when it ended the frame (after the base tick).
  bool RunDemoSchedule(int elapsedMs);
  // Empties the board's clips and the cells that had one, as a demo start and restart do.
  void ClearDemoBoard();
  void BuildDemoBoardClips();
  // The "demo" sign at the bottom of the board, made and placed; null when its picture is missing.
  OClip* MakeDemoSign();
  // Ends playback: no move, timer or link clip of the demo stays; demoRunning false.
  void EndDemoPlayback();
  // The interrupted game back and the demo sign gone; with freshGameIfUnmoved a game that had no
  // move yet is replaced by a new one.
  void EndDemo(bool freshGameIfUnmoved);

  // Pixel position of a ball in cell [i][j] of the current board shape.
  int CellX(int i, int j) const;
  int CellY(int i, int j) const;
  // The cell lies on the current board (square: both in 0..boardSize-1; hexagonal: in its row).
  bool OnBoard(int i, int j) const;
  bool IsSquareKind() const { return (gameKind & 1) == 0; }
  // Removes and deletes a clip the screen holds (null does nothing) and clears the pointer.
  void DeleteClip(OClip*& clip);

  vortaline::OConfig mainData;
  OClip portalPictures[6];
  std::vector<int> triesByColours;  // ".N"; empty when the setting is missing
  std::vector<int> addByColours;    // ".D"
  int boardSize = 13;
  int triesCycle = 0, curTries = 0;
  bool colourPresent[6] = {};
  int colourCount = 0;
  OClip* ballClips[kGridSize][kGridSize] = {};
  OClip* portalClips[6] = {};
  OClip* triesClips[10] = {};
  OClip* previewClips[10] = {};
  std::vector<OClip*> flyingBalls, poppedBalls, flyingShadows, poppedShadows;
  std::vector<int> poppedColours;
  int flyDelay = 0;
  std::vector<OClip*> travellingBalls, liftedBalls, landedBalls, travellingShadows;
  std::vector<int> travelTargetX, travelTargetY;
  int nextColours[10] = {};
  int cells[kGridSize][kGridSize] = {};
  unsigned char movableMarks[kGridSize][kGridSize] = {};
  unsigned char targetMarks[kGridSize][kGridSize] = {};
  unsigned char removalMarks[kGridSize][kGridSize] = {};
  int waveDistances[kGridSize][kGridSize] = {};
  int hexRowLength[kGridSize] = {};
  int hexRowStart[kGridSize] = {};
  int hexRowOffset[kGridSize] = {};
  int selectedI = -1, selectedJ = -1;
  int highlightI = -2, highlightJ = -2;
  int pointerI = 0, pointerJ = 0;
  int toJump = 1, addNumber = 0, triesMax = 0, toAdd = 3, trainingMin = 1, trainingMax = 3;
  unsigned char noMove = 0, gameOver = 0, islands = 0, noRemoval = 0, straight = 0, addBallsDue = 0,
                training = 0;
  std::vector<int> pathI, pathJ;
  int pathStep = 0;
  unsigned char ballMoving = 0;
  unsigned char animateMoves = 1;
  unsigned char justMoved = 0, continueSavedGame = 0;
  std::vector<Chain*> chains;
  Chain* selectedChain = nullptr;
  int selectedChainIndex = 0;
  std::vector<int> chainTrackI, chainTrackJ;
  int movingColour = 0;
  int portalI[6] = {}, portalJ[6] = {};
  bool portalLit[6] = {};
  int endCountdown = 0;
  vortaline::OConfig demoData;
  int demoSteps = 0, demoStep = 0, demoTick = 0;
  OClip* shadowClips[kGridSize][kGridSize] = {};
  int removalTimers[kGridSize][kGridSize] = {};
  unsigned char newColoursPending = 0;
  std::vector<int> addedI, addedJ;
  int coloursBefore = 0, removedThisMove = 0, newlyMarked = 0;
  int freeCellResult = 0;
  unsigned char intoPortal = 0;
  // The current press ended a demo.
  bool pressEndedDemo = false;
  // Why the save file the start found could not be read whole and valid; empty when it read or
  // was missing. Such a file is set aside before the first save writes over it.
  std::string unreadSaveReason;
  bool saveFailureShown = false;
  // A failed save's box was shown and no save has reached the disk since.
  bool failureBoxStands = false;
  bool noSaveFolderTold = false;
  // A close signal ended the session (a logout, a closed terminal): the desktop the closing
  // save's box would go to may be going away, so a failure is told on stderr only.
  bool endedBySignal = false;
  // The intro has handed over and the game screen has applied the saved full screen, if asked:
  // until then the window stands as the intro has it, and the saved choice is still the player's.
  bool fullScreenHandedOver = false;
  // True when the latest save did not reach the disk.
  bool lastSaveFailed = false;

 private:
  // Frame-step sections.
  void CleanUpFlyingBalls();
  void StartMoves();
  void LandBalls();
  // False when the frame must end at once (an addition found the game over).
  bool EndMoves();
  bool EndMoveSingle();
  bool EndMoveJumping();
  bool EndMoveChains();
  void EnterPortals();
  // False when the allowance step found the game over after an addition.
  bool CountDownAllowance(void (AMyGame::*addBalls)());
  void PopAndLaunch();
  void LaunchPopped(size_t k);
  void PopCell(int i, int j);
  void ClearTransientClips();
  void DropSelection();
  // A copy of picture entry, at (x, y, z), showing frame 0 of sequence, or null when missing.
  OClip* CopyPicture(int entry, double x, double y, double z, int sequence);
  void BuildBoardClips(bool hex);
  void ResetBoardClips();
};
