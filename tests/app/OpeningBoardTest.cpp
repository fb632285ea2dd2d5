// The deal: every start of the program, and every confirmed new game, opens on a board of its own.
// Each start runs in a process of its own, as a player's does, so it begins with the processor
// time at nought.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/OMainWindow.h"
#include "app/ProgramFixture.h"
#include "engine/clip/OClipButton.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/screen/OEngine.h"
#include "game/AMyGame.h"

using platform::Event;
using platform::HeadlessPlatform;

namespace {

AMyGame* Game() { return static_cast<AMyGame*>(gameScreen); }

bool GameIsCurrent() { return currentScreen && currentScreen == gameScreen; }

// The balls on the board and the colours that come next.
std::string Board(const AMyGame& game) {
  std::string out = std::to_string(game.gameKind) + ":";
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) out += char('0' + game.cells[i][j]);
  out += ":";
  for (int colour : game.nextColours) out += char('0' + colour);
  return out;
}

void Click(HeadlessPlatform& h, const OClipButton* button) {
  Event e;
  e.x = static_cast<int>(button->x) + button->width / 2;
  e.y = static_cast<int>(button->y) + button->height / 2;
  for (Event::Type type : {Event::MouseMove, Event::LButtonDown, Event::LButtonUp}) {
    e.type = type;
    h.PushAt(h.NowMs() + 10, e);
  }
}

constexpr int kNewGames = 2;

// One start with no save, in a child process: the opening board, then the board of each new
// game confirmed with OK, one a line in `out`.
void PlayOneStart(const std::string& out) {
  HeadlessPlatform host;
  host.Key(0x1B, 500);  // ends the intro
  std::vector<std::string> boards;
  bool asked = false;
  host.onWait = [&](HeadlessPlatform& h) {
    if (currentScreen && currentScreen == restartScreen && asked) {
      asked = false;
      h.Key(VK_RETURN, 10);  // the new-game dialog's OK
      return;
    }
    if (asked || !GameIsCurrent() || static_cast<int>(boards.size()) > kNewGames) return;
    boards.push_back(Board(*Game()));
    if (static_cast<int>(boards.size()) > kNewGames) {
      h.PushAt(h.NowMs() + 10, Event{Event::CloseRequest});
      return;
    }
    asked = true;
    Click(h, Game()->newGameButton);
  };
  host.SetIdleCloseMs(20000);
  const int code = VortalineMain(host);
  {
    std::ofstream file(out);
    for (const std::string& board : boards) file << board << "\n";
  }
  std::_Exit(code == 0 && static_cast<int>(boards.size()) == kNewGames + 1 ? 0 : 1);
}

using OpeningBoard = fixtures::ProgramRun;

TEST_F(OpeningBoard, NoTwoStartsAndNoTwoConfirmedNewGamesDealTheSameBoard) {
  GTEST_FLAG_SET(death_test_style, "fast");
  constexpr int kStarts = 10;
  std::map<std::string, std::string> seen;  // board, where it was dealt
  for (int start = 0; start < kStarts; ++start) {
    const std::string out = saveDir + "/boards";
    std::remove((saveDir + "/Vortal.dat").c_str());
    std::remove(out.c_str());
    EXPECT_EXIT(PlayOneStart(out), ::testing::ExitedWithCode(0), "") << "start " << start;
    std::ifstream in(out);
    std::string board;
    for (int deal = 0; std::getline(in, board); ++deal) {
      const std::string where = "start " + std::to_string(start) +
                                (deal == 0 ? ", opening" : ", new game " + std::to_string(deal));
      const auto [at, fresh] = seen.emplace(board, where);
      EXPECT_TRUE(fresh) << where << " dealt the board of " << at->second;
    }
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kStarts * (kNewGames + 1)));
}

}  // namespace
