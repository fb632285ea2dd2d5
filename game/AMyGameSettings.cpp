// The game screen's persistent state: the rule settings of a kind and level from "main.dat", the
// save file "Vortal.dat" (options, name, high scores, the game in progress) and the in-memory
// snapshot of the game a demo interrupts.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "engine/sound/OSound.h"
#include "engine/text/AClipNum.h"
#include "engine/window/OWindow.h"
#include "game/AMyGame.h"

using vortaline::OConfig;

namespace {

const char* const kKindNames[8] = {"JumpingSquare", "JumpingHex", "LinesSquare", "LinesHex",
                                   "MarioSquare",   "MarioHex",   "ChainsSquare", "ChainsHex"};

// The next-colour list and the preview have room for this many balls.
constexpr int kMaxAddNumber = 10;
// The Jumping lists are looked up by the number of colours on the board (index 0 to 5, and 6 is
// never reached); a short or missing list is padded so no lookup leaves it.
constexpr size_t kColourListLength = 7;
// Used when "main.dat" has no list at all for a Jumping kind and level.
constexpr int kFallbackTries = 5;
constexpr int kFallbackAdd = 2;
// The most chains or chain cells a board can hold (13 x 13).
constexpr int kMaxBoardCells = 169;

const char* LevelWord(int level) {
  if (level == 0) return "Novice";
  if (level == 1) return "Expert";
  return "Master";
}

// Pads a Jumping list with its last value (or fallback when empty) and keeps every entry in
// [low, high].
std::vector<int> SoundColourList(std::vector<int> list, int fallback, int low, int high) {
  if (list.empty()) list.push_back(fallback);
  while (list.size() < kColourListLength) list.push_back(list.back());
  for (int& value : list) value = std::clamp(value, low, high);
  return list;
}

// The decimal form of "Game.Field": every cell of the size x size grid, i outer, each followed
// by a TAB.
std::string FieldText(const int (&grid)[kGridSize][kGridSize], int size) {
  std::string text;
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j) text += std::to_string(grid[i][j]) + '\t';
  return text;
}

std::string ChainCellsText(const Chain& chain) {
  std::string text;
  for (size_t k = 0; k < chain.cellsI.size() && k < chain.cellsJ.size(); ++k)
    text += std::to_string(chain.cellsI[k]) + '\t' + std::to_string(chain.cellsJ[k]) + '\t';
  return text;
}

int KindBoardSize(int kind) { return (kind & 1) ? 13 : 12; }

// Saves that could not be read are kept beside the save file, this many at most.
constexpr int kKeptUnreadSaves = 3;
// Saves of earlier builds, written after one was set aside, name it here for the next start to
// tell; the start that finds such a file now tells it itself.
constexpr const char kSetAsideKey[] = "Game.SetAside";

}  // namespace

struct AMyGame::GameRecord {
  bool soundOn = true, autosave = false, paused = false;
  int level = 0, gameSpeed = 2, score = 0, gameKind = 2, boardSize = 12;
  int cells[kGridSize][kGridSize] = {};
  std::vector<Chain> chains;
  int curTries = 0, triesCycle = 0, addNumber = 0;
  int nextColours[10] = {};
  int coloursBefore = 0, movesMade = 0, gameOver = 0, endCountdown = 0, newColoursPending = 0;
};

namespace {

// Reads the blank-separated numbers of a snapshot; a damaged text gives false.
class NumberReader {
 public:
  explicit NumberReader(const std::string& text) : in(text) {}
  bool Next(int& value) {
    long long v;
    if (!(in >> v)) return false;
    value = static_cast<int>(std::clamp<long long>(v, -2147483647LL, 2147483647LL));
    return true;
  }

 private:
  std::istringstream in;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Kind settings

void AMyGame::ReadKindSettings() {
  if (gameKind < 0 || gameKind > 7) return;
  const std::string base = std::string(kKindNames[gameKind]) + LevelWord(level);
  auto key = [&](const char* suffix) { return base + suffix; };
  if (gameKind <= 1) {
    triesByColours = SoundColourList(mainData.GetIntList(key(".N").c_str(), ' '), kFallbackTries, 0, 1000);
    addByColours = SoundColourList(mainData.GetIntList(key(".D").c_str(), ' '), kFallbackAdd, 0, kMaxAddNumber);
    islands = mainData.GetInt(key(".Islands").c_str(), gameKind == 0 ? 2 : 1) == 1;
    toJump = std::max(0, mainData.GetInt(key(".ToJump").c_str(), 1));
    return;
  }
  triesMax = std::max(0, mainData.GetInt(key(".TriesMax").c_str(), 0));
  toAdd = std::clamp(mainData.GetInt(key(".ToAdd").c_str(), 3), 0, kMaxAddNumber);
  if (gameKind == 6) straight = mainData.GetInt(key(".Straight").c_str(), 1) == 1;
  training = mainData.GetInt(key(".Training").c_str(), 0) == 1;
  // The training formula assumes TrainingMin <= TrainingMax <= 10.
  trainingMax = std::clamp(mainData.GetInt(key(".TrainingMax").c_str(), 3), 0, kMaxAddNumber);
  trainingMin = std::clamp(mainData.GetInt(key(".TrainingMin").c_str(), 1), 0, trainingMax);
}

// ---------------------------------------------------------------------------------------------
// Board texts shared by the save file and the demo files

bool AMyGame::CellOnBoardOf(int kind, int i, int j) {
  const int size = KindBoardSize(kind);
  if (i < 0 || i >= size || j < 0 || j >= size) return false;
  if ((kind & 1) == 0) return true;
  const int middle = size / 2;
  const int start = std::max(0, middle - i);
  const int length = size - std::abs(i - middle);
  return j >= start && j < start + length;
}

bool AMyGame::IsPortalCellOf(int kind, int i, int j) {
  if (kind != 7) return false;
  static const int portals[6][2] = {{0, 9}, {3, 12}, {9, 9}, {12, 3}, {9, 0}, {3, 3}};
  for (const auto& p : portals)
    if (p[0] == i && p[1] == j) return true;
  return false;
}

bool AMyGame::CellsAreNeighbours(int kind, int i1, int j1, int i2, int j2) {
  const int di = i2 - i1, dj = j2 - j1;
  if ((kind & 1) == 0) return std::abs(di) + std::abs(dj) == 1;
  return (di == 0 && std::abs(dj) == 1) || (di == -1 && (dj == 0 || dj == 1)) ||
         (di == 1 && (dj == 0 || dj == -1));
}

void AMyGame::ReadBoardText(const std::string& text, int size, int (&grid)[kGridSize][kGridSize],
                            unsigned char (*marks)[kGridSize]) {
  // Each cell takes the characters up to the next TAB; an empty token keeps the cell, and once
  // the text runs out every later cell keeps its value.
  size = std::clamp(size, 0, static_cast<int>(kGridSize));
  size_t pos = 0;
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      size_t end = text.find('\t', pos);
      if (end == std::string::npos) end = text.size();
      if (end > pos) {
        long value = std::strtol(text.substr(pos, end - pos).c_str(), nullptr, 10);
        grid[i][j] = static_cast<int>(std::clamp<long>(value, 0, 1000));
        if (marks) marks[i][j] = grid[i][j] > 0;
      }
      pos = end < text.size() ? end + 1 : end;
    }
  }
}

bool AMyGame::ReadChainList(OConfig& store, const std::string& prefix, std::vector<Chain>& out) {
  out.clear();
  const int count = store.GetInt((prefix + "Size").c_str(), 0);
  if (count > kMaxBoardCells) return false;
  for (int n = 0; n < count; ++n) {
    const std::string base = prefix + "Chain_" + std::to_string(n);
    Chain chain;
    const int size = store.GetInt((base + "_size").c_str(), 0);
    chain.colour = store.GetInt((base + "_color").c_str(), 0);
    const std::string text = store.GetString((base + "_xy").c_str(), "");
    // An empty chain breaks every chain operation, and a huge count would run for ever.
    if (size < 1 || size > kMaxBoardCells) return false;
    size_t pos = 0;
    int previous = 0;
    for (int k = 0; k < 2 * size; ++k) {
      size_t end = text.find('\t', pos);
      if (end == std::string::npos) end = text.size();
      if (end > pos) {
        long value = std::strtol(text.substr(pos, end - pos).c_str(), nullptr, 10);
        previous = static_cast<int>(std::clamp<long>(value, 0, 1000));
      }
      (k % 2 == 0 ? chain.cellsI : chain.cellsJ).push_back(previous);
      pos = end < text.size() ? end + 1 : end;
      if (k % 2 == 1) previous = chain.cellsJ.back();
    }
    out.push_back(std::move(chain));
  }
  return true;
}

bool AMyGame::BoardIsSound(int kind, const int (&grid)[kGridSize][kGridSize], const std::vector<Chain>& list) {
  if (kind < 0 || kind > 7) return false;
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) {
      if (!CellOnBoardOf(kind, i, j)) continue;
      if (grid[i][j] < 0 || grid[i][j] > 6) return false;
      if (IsPortalCellOf(kind, i, j) && grid[i][j] != 0) return false;
    }
  if (kind <= 1) {
    // The Jumping allowance is looked up by the colour count, which an empty board makes 0.
    bool any = false;
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) any = any || (CellOnBoardOf(kind, i, j) && grid[i][j] > 0);
    if (!any) return false;
  }
  if (kind < 6) return list.empty();
  bool used[kGridSize][kGridSize] = {};
  for (const Chain& chain : list) {
    if (chain.colour < 1 || chain.colour > 6 || chain.cellsI.empty() || chain.cellsI.size() != chain.cellsJ.size())
      return false;
    for (size_t k = 0; k < chain.cellsI.size(); ++k) {
      const int i = chain.cellsI[k], j = chain.cellsJ[k];
      if (!CellOnBoardOf(kind, i, j) || used[i][j] || grid[i][j] != chain.colour) return false;
      if (k > 0 && !CellsAreNeighbours(kind, chain.cellsI[k - 1], chain.cellsJ[k - 1], i, j)) return false;
      used[i][j] = true;
    }
  }
  return true;
}

void AMyGame::ReplaceChains(std::vector<Chain>& list) {
  if (IsSquareKind())
    ClearChainClipsSquare(true);
  else
    ClearChainClipsHex(true);
  for (Chain* chain : chains) delete chain;
  chains.clear();
  selectedChain = nullptr;
  for (Chain& chain : list) {
    Chain* record = new Chain();
    record->cellsI = std::move(chain.cellsI);
    record->cellsJ = std::move(chain.cellsJ);
    record->colour = chain.colour;
    chains.push_back(record);
  }
  list.clear();
}

// ---------------------------------------------------------------------------------------------
// The save file

std::string AMyGame::SaveFilePath() const {
  const std::string folder = vortaline::SaveDirectory();
  return folder.empty() ? std::string() : folder + "/" + saveFileName;
}

void AMyGame::SaveOptions() {
  // While a demo runs the board on the screen is the demo's: the game to keep is the snapshot.
  GameRecord game;
  bool fromSnapshot = false;
  if (demoRunning && hasSavedState) {
    GameRecord snap;
    if (ParseSnapshot(savedState, snap)) {
      game = std::move(snap);
      fromSnapshot = true;
    }
  }
  if (!fromSnapshot) {
    game.score = score;
    game.gameKind = gameKind;
    game.boardSize = boardSize;
    std::copy(&cells[0][0], &cells[0][0] + kGridSize * kGridSize, &game.cells[0][0]);
    for (const Chain* chain : chains) game.chains.push_back(*chain);
    game.curTries = curTries;
    game.addNumber = addNumber;
    std::copy(nextColours, nextColours + 10, game.nextColours);
    // A ball on its way is in no cell: Jumping has already jumped (its balls are gone and
    // scored), so it goes to its landing cell; Lines and Mario have not scored the move yet, so
    // it goes back to its start.
    if (ballMoving && gameKind <= 5 && movingColour >= 1 && movingColour <= 6 && !pathI.empty()) {
      int i = gameKind <= 1 ? pathI.back() : selectedI;
      int j = gameKind <= 1 ? pathJ.back() : selectedJ;
      if (CellOnBoardOf(gameKind, i, j) && game.cells[i][j] == 0) game.cells[i][j] = movingColour;
    }
  }
  // A finished game (or one whose end is counting down) is no game in progress: the next start
  // begins a new one of the same kind and level. An empty board text says so.
  const bool finished = fromSnapshot ? game.gameOver != 0 || game.endCountdown > 0 : gameOver != 0 || endCountdown > 0;
  if (finished) {
    game.score = 0;
    game.chains.clear();
    game.curTries = 0;
  }
  game.autosave = autosave;
  game.soundOn = soundOn;
  game.paused = paused;
  game.level = level;
  game.gameSpeed = gameSpeed;

  settings.SetInt("Game.Options.Autosave", game.autosave ? 1 : 0);
  settings.SetInt("Game.Options.Sound", game.soundOn ? 1 : 0);
  settings.SetInt("Game.Options.Paused", game.paused ? 1 : 0);
  settings.SetInt("Game.Options.Level", game.level);
  settings.SetInt("Game.Options.GameSpeed", game.gameSpeed);
  settings.SetInt("Game.Options.Score", game.score);
  settings.SetInt("Game.Options.GameKind", game.gameKind);
  settings.SetString("Game.Options.PlayerName", playerName);
  settings.SetInt("Game.Options.cur_tries", game.curTries);
  settings.SetInt("Game.Options.add_number", game.addNumber);
  settings.SetInt("Game.Options.board_size", game.boardSize);
  for (int k = 0; k < 10; ++k)
    settings.SetInt(("Game.Options.Preview" + std::to_string(k)).c_str(), game.nextColours[k]);
  const bool fullScreen = window && window->fullScreen;
  settings.SetInt("Game.Options.FullScreen", fullScreen || (fullScreenRequested && !fullScreenHandedOver) ? 1 : 0);

  std::string table;
  scoresTable.SaveToText(table);
  settings.SetString("Game.Scores.Table", table);
  settings.SetString("Game.Field", finished ? std::string() : FieldText(game.cells, game.boardSize));

  // Chain keys of an earlier, longer list would otherwise stay in the file.
  for (auto it = settings.values.begin(); it != settings.values.end();)
    it = it->first.rfind("Game.Chains.", 0) == 0 ? settings.values.erase(it) : std::next(it);
  settings.SetInt("Game.Chains.Size", static_cast<int>(game.chains.size()));
  for (size_t n = 0; n < game.chains.size(); ++n) {
    const std::string base = "Game.Chains.Chain_" + std::to_string(n);
    const Chain& chain = game.chains[n];
    settings.SetInt((base + "_size").c_str(), static_cast<int>(chain.cellsI.size()));
    settings.SetInt((base + "_color").c_str(), chain.colour);
    settings.SetString((base + "_xy").c_str(), ChainCellsText(chain));
  }

  const std::string path = SaveFilePath();
  if (path.empty()) {
    lastSaveFailed = true;
    ReportNoSaveFolder();
    return;
  }
  if (!unreadSaveReason.empty()) {
    // The file the start could not read may still be worth something: it is never written over
    // unseen. Something that is no file (a folder) stays, and the write below fails on it.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
      int error = 0;
      const std::string aside = vortaline::SetAsideFile(path, kKeptUnreadSaves, &error);
      if (aside.empty()) {
        ReportSaveFailure(path, std::string("the unreadable save could not be moved aside: ") + std::strerror(error));
        return;
      }
      std::fprintf(stderr, "Vortaline: the save file %s %s; it was moved to %s\n", path.c_str(),
                   unreadSaveReason.c_str(), aside.c_str());
    }
    unreadSaveReason.clear();
  }

  // The text must end with a line feed: a last closing brace would read as a syntax error.
  std::string text = settings.SaveToString();
  if (text.empty() || text.back() != '\n') text += '\n';

  // A failed write leaves the old file whole; the game goes on either way.
  int error = 0;
  if (vortaline::WriteEncipheredFile(path.c_str(), &text, vortaline::kDataFileKey, vortaline::kDataFileKeyLength,
                                     &error)) {
    lastSaveFailed = false;
    failureBoxStands = false;
  } else {
    ReportSaveFailure(path, std::strerror(error));
  }
}

void AMyGame::ReportNoSaveFolder() {
  if (noSaveFolderTold) return;
  noSaveFolderTold = true;
  std::fprintf(stderr,
               "Vortaline: The game has no folder to keep its save in (HOME and XDG_DATA_HOME name none that can be "
               "made): options, the Top 10 and the game will not be kept.\n");
  if (window && !window->Destroyed())
    ReportError("The game has no folder to keep its save in:\nHOME and XDG_DATA_HOME name none that can be made.\n"
                "Options, the Top 10 and the game will not be kept.");
}

void AMyGame::ReportUnreadSave(const std::string& path) {
  // Something that is no file (a folder) is not moved aside: the save fails on it and says so.
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  if (window && !window->Destroyed())
    ReportError("The save file\n%s\n%s.\nThe game starts afresh. The file is kept:\n"
                "the first save moves it to\n%s.damaged-<date>-<time>",
                path.c_str(), unreadSaveReason.c_str(), path.c_str());
  else
    std::fprintf(stderr,
                 "Vortaline: the save file %s %s; the game starts afresh, and the first save moves it to "
                 "%s.damaged-<date>-<time>\n",
                 path.c_str(), unreadSaveReason.c_str(), path.c_str());
}

void AMyGame::ReportSaveFailure(const std::string& path, const std::string& reason) {
  lastSaveFailed = true;
  if (window && !window->Destroyed()) {
    if (!saveFailureShown) {
      saveFailureShown = true;
      failureBoxStands = true;
      ReportError("The game could not be saved to %s: %s", path.c_str(), reason.c_str());
      return;
    }
  } else if (window && !endedBySignal && !failureBoxStands) {
    // The closing save: the window is gone, and without a box a player started from the desktop
    // would never learn that the session was not kept.
    failureBoxStands = true;
    ReportError("The game could not be saved to %s: %s; it ends without saving.", path.c_str(), reason.c_str());
    return;
  }
  std::fprintf(stderr, "The game could not be saved to %s: %s\n", path.c_str(), reason.c_str());
}

void AMyGame::TellOfALinkedSave(const std::string& path) {
  char link[4096];
  const ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
  if (length <= 0) return;
  std::string pointed(link, static_cast<size_t>(length));
  if (pointed[0] != '/') pointed = path.substr(0, path.rfind('/') + 1) + pointed;
  // Read through, never written through: where someone else can plant a link (a shared folder)
  // a save through it would write over whatever it names. Replacing it leaves the copy there to
  // go stale, so the player hears where it is before the first save.
  if (window && !window->Destroyed())
    ReportError("Your save file\n%s\nis a link to\n%s\n\nThe game does not save through links:\nits next save "
                "replaces the link with a file of its own,\nand the file the link names is no longer kept up to date.",
                path.c_str(), pointed.c_str());
  else
    std::fprintf(stderr,
                 "Vortaline: the save file %s is a link to %s; the game does not save through links: its next save "
                 "replaces the link with a file of its own, and %s is no longer kept up to date\n",
                 path.c_str(), pointed.c_str(), pointed.c_str());
}

void AMyGame::LoadOptions() {
  const std::string path = SaveFilePath();
  std::vector<unsigned char> bytes;
  int error = 0;
  vortaline::FileRead found = vortaline::FileRead::Missing;
  if (path.empty()) {
    ReportNoSaveFolder();
  } else {
    // A kill between a save's write and its rename leaves the temporary file; it is no save.
    vortaline::RemoveStaleTemporary(path);
    TellOfALinkedSave(path);
    found = vortaline::ReadWholeFile(path, bytes, vortaline::kMaxContainerSize, &error);
  }
  bool own = true;
  if (found == vortaline::FileRead::Missing) {
    // The first start with a save folder apart from the data folder: a save left in the data
    // folder carries the player's name, scores and game over. It is only read, never moved.
    const std::string inData = vortaline::ResolveDataPath(saveFileName);
    if (inData != path && vortaline::ReadWholeFile(inData, bytes, vortaline::kMaxContainerSize) ==
                              vortaline::FileRead::Read) {
      found = vortaline::FileRead::Read;
      own = false;
    }
  }
  std::string text;
  bool read = found == vortaline::FileRead::Read &&
              vortaline::DecipherContainer(bytes.data(), bytes.size(), &text, vortaline::kDataFileKey,
                                           vortaline::kDataFileKeyLength);
  unreadSaveReason.clear();
  if (own) {
    if (found == vortaline::FileRead::Unreadable)
      unreadSaveReason = std::string("could not be read (") + std::strerror(error) + ")";
    else if (found == vortaline::FileRead::TooLarge)
      unreadSaveReason = "is too large to be a save";
    else if (found == vortaline::FileRead::NotAFile)
      unreadSaveReason = "is not a regular file";
    else if (found == vortaline::FileRead::Read && !read)
      unreadSaveReason = "is damaged or was written with another key";
  }
  if (!unreadSaveReason.empty()) ReportUnreadSave(path);
  saveFileMissing = !read;
  if (!read) {
    autosave = false;
    soundOn = true;
    paused = false;
    level = 0;
    gameSpeed = 2;
    score = 0;
    gameKind = 2;
    curTries = 0;
    playerName.clear();
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) cells[i][j] = 0;
    scoresTable.Clear();
    continueSavedGame = 0;
    soundBank.enabled = soundOn;
    NewGame();
    return;
  }

  settings.Parse(text.c_str());
  // The save written after an unreadable one was set aside: the player hears once where it went.
  if (settings.values.count(kSetAsideKey)) {
    const std::string name = settings.GetString(kSetAsideKey, "");
    settings.values.erase(kSetAsideKey);
    if (own && name.rfind(saveFileName + ".damaged-", 0) == 0 && name.find('/') == std::string::npos) {
      const std::string where = path.substr(0, path.rfind('/') + 1) + name;
      std::fprintf(stderr, "Vortaline: an earlier save file could not be read; it was moved to %s\n", where.c_str());
      if (window && !window->Destroyed())
        ReportError("Your earlier save file could not be read:\nthe game started afresh.\nThe old file was moved to\n%s",
                    where.c_str());
    }
  }
  autosave = settings.GetInt("Game.Options.Autosave", 0) != 0;
  soundOn = settings.GetInt("Game.Options.Sound", 0) != 0;
  paused = settings.GetInt("Game.Options.Paused", 0) != 0;
  level = std::clamp(settings.GetInt("Game.Options.Level", 0), 0, 2);
  gameSpeed = std::clamp(settings.GetInt("Game.Options.GameSpeed", 2), 0, 3);
  score = std::max(0, settings.GetInt("Game.Options.Score", 0));
  gameKind = settings.GetInt("Game.Options.GameKind", 2);
  if (gameKind < 0 || gameKind > 7) gameKind = 2;
  const int savedTries = std::max(0, settings.GetInt("Game.Options.cur_tries", 0));
  const int savedAddNumber = std::clamp(settings.GetInt("Game.Options.add_number", 0), 0, kMaxAddNumber);
  const int savedSize = settings.GetInt("Game.Options.board_size", 12);
  int savedColours[10];
  for (int k = 0; k < 10; ++k) {
    const int c = settings.GetInt(("Game.Options.Preview" + std::to_string(k)).c_str(), 0);
    savedColours[k] = c >= 0 && c <= 5 ? c : 0;
  }
  if (settings.GetInt("Game.Options.FullScreen", 0) == 1) fullScreenRequested = true;

  // Control characters would split or shift the high-score lines the name goes into.
  std::string name = settings.GetString("Game.Options.PlayerName", "");
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }),
             name.end());
  playerName = name;
  scoresTable.LoadFromText(settings.GetString("Game.Scores.Table", ""));

  // The board is read into a scratch copy and replaces the live one only when it is sound for
  // the saved kind; a damaged or hand-made board starts a fresh game instead.
  int grid[kGridSize][kGridSize];
  unsigned char marks[kGridSize][kGridSize];
  std::copy(&cells[0][0], &cells[0][0] + kGridSize * kGridSize, &grid[0][0]);
  std::copy(&movableMarks[0][0], &movableMarks[0][0] + kGridSize * kGridSize, &marks[0][0]);
  const bool sizeFits = savedSize == KindBoardSize(gameKind);
  // An empty board text is a finished game: nothing to continue.
  const std::string field = settings.GetString("Game.Field", "");
  ReadBoardText(field, sizeFits ? savedSize : 0, grid, gameKind >= 2 ? marks : nullptr);
  std::vector<Chain> list;
  const bool chainsRead = ReadChainList(settings, "Game.Chains.", list);
  // The last lookup tells whether the file was complete: a save cut short before its chains
  // resets the options (kept from older saves; the name and the table that loaded stay).
  const bool incomplete = chainsRead && settings.failed;
  bool boardSound = !field.empty() && sizeFits && chainsRead && BoardIsSound(gameKind, grid, list);

  if (incomplete) {
    soundOn = true;
    autosave = false;
    level = 0;
    gameSpeed = 2;
    score = 0;
    gameKind = 2;
    paused = false;
    demoRunning = false;
    hasSavedState = false;
    savedState.clear();
  }
  if (boardSound) {
    boardSize = savedSize;
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) {
        const bool on = CellOnBoardOf(gameKind, i, j);
        cells[i][j] = on ? grid[i][j] : 0;
        movableMarks[i][j] = on ? marks[i][j] : 0;
      }
    curTries = savedTries;
    addNumber = savedAddNumber;
    std::copy(savedColours, savedColours + 10, nextColours);
    ReplaceChains(list);
  } else {
    // Nothing of the damaged board may reach a continued game.
    list.clear();
    ReplaceChains(list);
    for (int i = 0; i < kGridSize; ++i)
      for (int j = 0; j < kGridSize; ++j) cells[i][j] = 0;
  }

  continueSavedGame = autosave && boardSound;
  soundBank.enabled = soundOn;
  const bool continued = continueSavedGame;
  NewGame();
  // A continued game has had moves, so a demo stopped before the next one brings it back
  // instead of starting afresh.
  if (continued) movesMade = std::max(movesMade, 1);
  if (scoreDisplay) scoreDisplay->SetValue(score, false);
}

// ---------------------------------------------------------------------------------------------
// The snapshot

std::string AMyGame::SnapshotText() const {
  std::string text;
  auto put = [&text](int value) { text += std::to_string(value) + ' '; };
  put(soundOn);
  put(autosave);
  put(paused);
  put(level);
  put(gameSpeed);
  put(score);
  put(gameKind);
  for (int i = 0; i < boardSize; ++i)
    for (int j = 0; j < boardSize; ++j) put(cells[i][j]);
  put(static_cast<int>(chains.size()));
  for (const Chain* chain : chains) {
    put(static_cast<int>(chain->cellsI.size()));
    put(chain->colour);
    for (size_t k = 0; k < chain->cellsI.size(); ++k) {
      put(chain->cellsI[k]);
      put(chain->cellsJ[k]);
    }
  }
  // The rest of the game a demo must not touch: the allowance, the next balls and the state of
  // the game's end.
  put(boardSize);
  put(curTries);
  put(triesCycle);
  put(addNumber);
  for (int c : nextColours) put(c);
  put(coloursBefore);
  put(movesMade);
  put(gameOver);
  put(endCountdown);
  put(newColoursPending);
  return text;
}

bool AMyGame::ParseSnapshot(const std::string& text, GameRecord& game) {
  NumberReader in(text);
  int v[7];
  for (int& x : v)
    if (!in.Next(x)) return false;
  game.soundOn = v[0] != 0;
  game.autosave = v[1] != 0;
  game.paused = v[2] != 0;
  game.level = v[3];
  game.gameSpeed = v[4];
  game.score = v[5];
  game.gameKind = v[6];
  if (game.gameKind < 0 || game.gameKind > 7) return false;
  const int size = KindBoardSize(game.gameKind);
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j)
      if (!in.Next(game.cells[i][j])) return false;
  int count;
  if (!in.Next(count) || count < 0 || count > kMaxBoardCells) return false;
  for (int n = 0; n < count; ++n) {
    Chain chain;
    int length;
    if (!in.Next(length) || length < 1 || length > kMaxBoardCells || !in.Next(chain.colour)) return false;
    for (int k = 0; k < length; ++k) {
      int i, j;
      if (!in.Next(i) || !in.Next(j)) return false;
      chain.cellsI.push_back(i);
      chain.cellsJ.push_back(j);
    }
    game.chains.push_back(std::move(chain));
  }
  int extra[19];
  for (int& x : extra)
    if (!in.Next(x)) return false;
  game.boardSize = extra[0];
  game.curTries = extra[1];
  game.triesCycle = extra[2];
  game.addNumber = std::clamp(extra[3], 0, kMaxAddNumber);
  for (int k = 0; k < 10; ++k) game.nextColours[k] = std::clamp(extra[4 + k], 0, 5);
  game.coloursBefore = extra[14];
  game.movesMade = extra[15];
  game.gameOver = extra[16];
  game.endCountdown = extra[17];
  game.newColoursPending = extra[18];
  // The text is our own, so only what could reach outside the grids is checked: a game that
  // broke a rule of its own still comes back.
  for (auto& row : game.cells)
    for (int& cell : row) cell = std::clamp(cell, 0, 6);
  for (const Chain& chain : game.chains)
    for (size_t k = 0; k < chain.cellsI.size(); ++k)
      if (!CellOnBoardOf(game.gameKind, chain.cellsI[k], chain.cellsJ[k])) return false;
  return true;
}

void AMyGame::SaveState() {
  savedState = SnapshotText();
  if (gameKind == 6) ClearChainClipsSquare(true);
  if (gameKind == 7) ClearChainClipsHex(true);
  hasSavedState = true;
}

void AMyGame::RestoreState() {
  if (!hasSavedState) return;
  GameRecord game;
  if (!ParseSnapshot(savedState, game)) return;
  // Reached with the demo still running only from the restart confirmation: finish the demo as
  // a stop would, so none of its clips stay behind.
  const bool endingDemo = demoRunning;
  if (endingDemo) EndDemoPlayback();
  // The options belong to the player, not to the interrupted game: a change made in the options
  // dialog during the demo stays.
  score = game.score;
  gameKind = game.gameKind;
  boardSize = KindBoardSize(gameKind);
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) {
      cells[i][j] = game.cells[i][j];
      targetMarks[i][j] = 0;
      removalTimers[i][j] = 0;
      // Demo moves cleared the marks of their start cells; the restored balls are selectable.
      movableMarks[i][j] = gameKind >= 2 && gameKind <= 5 && cells[i][j] > 0;
    }
  ReplaceChains(game.chains);
  curTries = game.curTries;
  triesCycle = game.triesCycle;
  addNumber = game.addNumber;
  std::copy(game.nextColours, game.nextColours + 10, nextColours);
  coloursBefore = game.coloursBefore;
  movesMade = game.movesMade;
  gameOver = static_cast<unsigned char>(game.gameOver != 0);
  endCountdown = game.endCountdown;
  newColoursPending = static_cast<unsigned char>(game.newColoursPending != 0);
  selectedI = selectedJ = -1;
  highlightI = highlightJ = -2;
  selectedChain = nullptr;

  if (scoreDisplay) scoreDisplay->SetValue(score, false);
  if (IsSquareKind()) {
    RemovePortalClips();
    BuildSquareBoardClips();
    if (gameKind == 6) {
      BuildChainClipsSquare();
      MarkChainEndsSquare();
    }
  } else {
    InitHexGeometry();
    PlacePortalClips();
    BuildHexBoardClips();
    if (gameKind == 7) {
      UpdatePortalLights();
      BuildChainClipsHex();
      MarkChainEndsHex();
    }
  }
  ShowTries();
  if (!newColoursPending) {
    BuildPreviewClips();
    ShowPreviewClips();
  }
  if (endingDemo) DeleteClip(hudClips[8]);
}
