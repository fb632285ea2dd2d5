// How a session ends: one game to a save folder, the signals that end it saved, the record of a
// name entry that is still open, and a display lost before the save was read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/OMainWindow.h"
#include "app/ProgramFixture.h"
#include "dialogs/AGameOverWnd.h"
#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipEdit.h"
#include "engine/config/OConfig.h"
#include "engine/core/SaveFolderLock.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "engine/platform/CloseSignals.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/screen/OEngine.h"
#include "game/AMyGame.h"

using platform::Event;
using platform::HeadlessPlatform;

namespace {

Event Ev(Event::Type type, int a = 0) {
  Event e;
  e.type = type;
  e.vk = e.ch = a;
  return e;
}

AMyGame* Game() { return static_cast<AMyGame*>(gameScreen); }

bool GameIsCurrent() { return currentScreen && currentScreen == gameScreen; }

class SessionEnd : public fixtures::ProgramRun {
 protected:
  std::string SavePath() const { return saveDir + "/Vortal.dat"; }
  std::string SaveBytes() const {
    std::ifstream in(SavePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The save as the game reads it; false when there is none or it does not read.
  bool ReadSave(vortaline::OConfig& out) const {
    std::string text;
    if (!vortaline::ReadEncipheredFile(SavePath().c_str(), &text, vortaline::kDataFileKey,
                                       vortaline::kDataFileKeyLength))
      return false;
    out.Parse(text.c_str());
    return true;
  }
  // The next start, past the intro, comes back in full screen.
  void ExpectTheNextStartInFullScreen() {
    HeadlessPlatform next;
    next.Key(0x1B, 500);
    bool fullAtStart = false;
    next.onWait = [&](HeadlessPlatform& h) {
      if (fullAtStart || !GameIsCurrent() || !h.fullScreen) return;
      fullAtStart = true;
      h.Key(0x1B, 10);
    };
    next.SetIdleCloseMs(20000);
    EXPECT_EQ(VortalineMain(next), 0);
    EXPECT_TRUE(fullAtStart) << "the next start stayed in a window";
  }
  // The records of the saved table, as "name score" lines.
  std::vector<std::string> SavedRecords() const {
    vortaline::OConfig save;
    std::vector<std::string> lines;
    if (!ReadSave(save)) return lines;
    vortaline::TScoresTable table;
    table.LoadFromText(save.GetString("Game.Scores.Table", ""));
    for (const auto& [score, record] : table.records) lines.push_back(record.name + " " + std::to_string(score));
    return lines;
  }
};

TEST_F(SessionEnd, ASecondCopyOnTheSaveFolderSaysSoAndEndsWithoutReadingOrSaving) {
  // The first copy's save, and the first copy holding the folder.
  {
    HeadlessPlatform first;
    first.Key(0x1B, 500);
    first.Key(0x1B, 500);
    first.SetIdleCloseMs(5000);
    ASSERT_EQ(VortalineMain(first), 0);
  }
  const std::string before = SaveBytes();
  ASSERT_FALSE(before.empty());
  vortaline::SaveFolderLock running;
  ASSERT_EQ(running.Take(saveDir), vortaline::SaveFolderLock::Taken);

  HeadlessPlatform second;
  second.Key(0x1B, 500);
  second.Key(0x1B, 500);
  second.SetIdleCloseMs(5000);
  ::testing::internal::CaptureStderr();
  const int code = VortalineMain(second);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(code, 0);
  ASSERT_EQ(second.messageBoxes.size(), 1u);
  EXPECT_NE(second.messageBoxes[0].second.find("already running"), std::string::npos) << second.messageBoxes[0].second;
  EXPECT_NE(said.find("already running"), std::string::npos) << said;
  EXPECT_TRUE(second.placements.empty()) << "no window for the second copy";
  EXPECT_EQ(SaveBytes(), before) << "the second copy wrote over the first one's save";

  // Once the first copy has ended, a new one plays.
  running.Release();
  HeadlessPlatform next;
  next.Key(0x1B, 500);
  next.Key(0x1B, 500);
  next.SetIdleCloseMs(5000);
  EXPECT_EQ(VortalineMain(next), 0);
  EXPECT_TRUE(next.messageBoxes.empty());
}

// Each signal that asks the program to end, and two at once as a logout sends them: the game in
// progress is saved and the program ends as its close does.
TEST_F(SessionEnd, TheSignalsThatAskTheProgramToEndSaveTheGameInProgress) {
  struct Case {
    const char* what;
    std::vector<int> signals;
  };
  const Case cases[] = {
      {"SIGTERM", {SIGTERM}}, {"SIGINT", {SIGINT}}, {"SIGHUP", {SIGHUP}},
      {"SIGQUIT", {SIGQUIT}}, {"SIGTERM and SIGHUP", {SIGTERM, SIGHUP}},
  };
  platform::CatchCloseSignals();
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(SavePath().c_str());
    platform::TakeCloseSignal();
    const int score = 1000 + ++run;
    HeadlessPlatform host;
    host.Key(0x1B, 500);  // ends the intro
    uint32_t raisedAt = 0;
    host.onWait = [&](HeadlessPlatform& h) {
      if (raisedAt || !GameIsCurrent()) return;
      Game()->score = score;  // a game in progress, worth keeping
      raisedAt = h.NowMs();
      for (int number : c.signals) std::raise(number);
    };
    // Without the signal the run would end only here, long after.
    host.SetIdleCloseMs(60000);
    EXPECT_EQ(VortalineMain(host), 0);
    ASSERT_NE(raisedAt, 0u);
    EXPECT_LT(host.NowMs() - raisedAt, 1000u) << "the signal did not end the session";
    vortaline::OConfig save;
    ASSERT_TRUE(ReadSave(save));
    EXPECT_EQ(save.GetInt("Game.Options.Score", -1), score);
    EXPECT_NE(save.GetString("Game.Field", ""), "");
  }
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(number, SIG_DFL);
}

// Game over with a score that earns a place, a name typed in the box, and the session ends there,
// or just after the name was taken with OK, with the high-score table open.
TEST_F(SessionEnd, ASessionEndingAtTheNameEntryKeepsTheRecordWithTheTypedNameOnce) {
  enum End { CloseRequest, Signal, DisplayLoss };
  struct Case {
    const char* what;
    End end;
    bool okFirst;
  };
  const Case cases[] = {{"close request", CloseRequest, false},     {"signal", Signal, false},
                        {"display loss", DisplayLoss, false},       {"OK, then a close request", CloseRequest, true},
                        {"OK, then a signal", Signal, true},        {"OK, then a display loss", DisplayLoss, true}};
  platform::CatchCloseSignals();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(SavePath().c_str());
    platform::TakeCloseSignal();
    HeadlessPlatform host;
    host.Key(0x1B, 500);
    bool over = false, typed = false, confirmed = false, ended = false;
    std::vector<std::string> atDisplayLoss;
    std::string lossWords;
    host.onWait = [&](HeadlessPlatform& h) {
      if (!over && GameIsCurrent()) {
        over = true;
        Game()->score = 500;
        Game()->gameOver = 1;
        return;
      }
      auto* dialog = static_cast<AGameOverWnd*>(gameOverScreen);
      if (over && !typed && currentScreen == gameOverScreen && dialog->nameEntryShown) {
        typed = true;
        for (char ch : std::string("Ann")) h.PushAt(h.NowMs() + 10, Ev(Event::Char, ch));
        return;
      }
      const bool nameTyped = typed && dialog->nameEdit && dialog->nameEdit->text == "Ann";
      if (c.okFirst && nameTyped && !confirmed) {
        confirmed = true;
        h.Key(VK_RETURN, 10);
        return;
      }
      const bool atEnd = c.okFirst ? confirmed && currentScreen == top10Screen : nameTyped;
      if (atEnd && !ended) {
        ended = true;
        if (c.end == CloseRequest) h.PushAt(h.NowMs() + 10, Ev(Event::CloseRequest));
        if (c.end == Signal) std::raise(SIGHUP);
        if (c.end == DisplayLoss) {
          // What the real backend runs when the display goes, before the process ends.
          lossWords = mainWindow.SaveAtDisplayLoss();
          atDisplayLoss = SavedRecords();
          h.PushAt(h.NowMs() + 10, Ev(Event::CloseRequest));
        }
      }
    };
    host.SetIdleCloseMs(20000);
    EXPECT_EQ(VortalineMain(host), 0);
    ASSERT_TRUE(ended) << (confirmed ? "OK never opened the high-score table" : "the name entry was never reached");
    if (c.end == DisplayLoss) {
      EXPECT_EQ(atDisplayLoss, std::vector<std::string>{"Ann 500"});
      EXPECT_EQ(lossWords, "the game is saved and ends");
    }
    EXPECT_EQ(SavedRecords(), std::vector<std::string>{"Ann 500"}) << "one record, added once";
  }
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(number, SIG_DFL);
}

// The closing save runs after the window is gone. Its failure is told once, in a box of the
// desktop's own, before the program ends with 2; after a close signal (a logout, whose desktop is
// going away) on stderr only.
TEST_F(SessionEnd, AFailedClosingSaveIsToldInOneBoxUnlessACloseSignalEndedTheSession) {
  enum End { Esc, Signal, QuitDialog };
  struct Case {
    const char* what;
    bool folderIsAFile;  // else the save's own place holds a folder
    End end;
  };
  const Case cases[] = {{"a folder as the save, Esc", false, Esc},
                        {"a folder as the save, SIGTERM", false, Signal},
                        {"a file as the save folder, Esc", true, Esc},
                        {"a file as the save folder, SIGHUP", true, Signal},
                        // Its OK saves, and that failure's box stands for the closing one.
                        {"a folder as the save, the Quit dialog's OK", false, QuitDialog}};
  platform::CatchCloseSignals();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + saveDir + "'").c_str());
    if (c.folderIsAFile) {
      std::ofstream(saveDir) << "a file where the save folder should be";
    } else {
      ASSERT_EQ(mkdir(saveDir.c_str(), 0700), 0);
      ASSERT_EQ(mkdir(SavePath().c_str(), 0700), 0);
    }
    platform::TakeCloseSignal();
    HeadlessPlatform host;
    host.Key(0x1B, 500);  // ends the intro
    bool ended = false;
    host.onWait = [&](HeadlessPlatform& h) {
      if (ended || !GameIsCurrent()) return;
      ended = true;
      if (c.end == Signal) std::raise(c.folderIsAFile ? SIGHUP : SIGTERM);
      if (c.end == Esc) h.Key(0x1B, 10);  // Esc on the game screen closes the game
      if (c.end == QuitDialog) {
        Game()->ShowScreen(exitScreen);
        h.Key(VK_RETURN, 10);
      }
    };
    host.SetIdleCloseMs(60000);
    ::testing::internal::CaptureStderr();
    const int code = VortalineMain(host);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(host.windowExists);
    const size_t told = said.find("could not be saved");
    EXPECT_NE(told, std::string::npos) << said;
    if (c.end != QuitDialog) {
      EXPECT_EQ(told, said.rfind("could not be saved")) << "told once: " << said;
    }
    if (c.end == Signal) {
      EXPECT_TRUE(host.messageBoxes.empty()) << host.messageBoxes[0].second;
    } else {
      ASSERT_EQ(host.messageBoxes.size(), 1u);
      EXPECT_NE(host.messageBoxes[0].second.find("could not be saved to " + SavePath()), std::string::npos)
          << host.messageBoxes[0].second;
    }
  }
  std::system(("rm -rf '" + saveDir + "'").c_str());
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(number, SIG_DFL);
}

// The display lost after the closing save, as while its failure's box stands: the line of the
// lost display tells what that save did.
TEST_F(SessionEnd, ADisplayLostAfterTheClosingSaveSaysWhatItDid) {
  struct Case {
    const char* what;
    bool saveFails;
    const char* words;
  };
  const Case cases[] = {{"a failed closing save", true, "the game could not be saved and ends"},
                        {"a closing save that was written", false, "the game is saved and ends"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + SavePath() + "'").c_str());
    if (c.saveFails) {
      ASSERT_EQ(mkdir(SavePath().c_str(), 0700), 0);
    }
    HeadlessPlatform host;
    host.Key(0x1B, 500);  // ends the intro
    host.Key(0x1B, 500);  // Esc on the game screen ends the session
    host.SetIdleCloseMs(20000);
    ::testing::internal::CaptureStderr();
    const int code = VortalineMain(host);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.saveFails ? 2 : 0);
    EXPECT_EQ(host.messageBoxes.size(), c.saveFails ? 1u : 0u);
    auto onDisk = [&] {
      struct stat st;
      return stat(SavePath().c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? std::string("a folder") : SaveBytes();
    };
    const std::string saved = onDisk();
    // What the real backend runs when the display goes, the session's end behind it.
    EXPECT_EQ(std::string(mainWindow.SaveAtDisplayLoss()), c.words);
    EXPECT_EQ(onDisk(), saved) << "written again";
  }
  std::system(("rm -rf '" + SavePath() + "'").c_str());
}

// Full screen is the player's choice like any option: however the session ends while the game
// covers the display, the save says so, and the next start comes back in full screen.
TEST_F(SessionEnd, EveryEndInFullScreenSavesItAndTheNextStartReturnsToIt) {
  enum End { Esc, CloseTab, QuitDialog, Terminate, Logout, DisplayLoss };
  struct Case {
    const char* what;
    End end;
  };
  const Case cases[] = {{"Esc", Esc},
                        {"the close tab with Autosave on", CloseTab},
                        {"the Quit dialog's OK", QuitDialog},
                        {"SIGTERM", Terminate},
                        {"a logout's SIGTERM and SIGHUP", Logout},
                        {"a lost display", DisplayLoss}};
  auto press = [](HeadlessPlatform& h, const OClipButton* button) {
    Event e;
    e.x = static_cast<int>(button->x) + button->width / 2;
    e.y = static_cast<int>(button->y) + button->height * 3 / 4;
    for (Event::Type type : {Event::MouseMove, Event::LButtonDown, Event::LButtonUp}) {
      e.type = type;
      h.PushAt(h.NowMs() + 10, e);
    }
  };
  platform::CatchCloseSignals();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(SavePath().c_str());
    platform::TakeCloseSignal();
    fullScreenRequested = false;  // one process per start; here the last start's flag would stay
    {
      HeadlessPlatform host;
      host.Key(0x1B, 500);  // ends the intro
      enum { Playing, Switching, Full, Ending, Ended } step = Playing;
      std::string atLoss;
      host.onWait = [&](HeadlessPlatform& h) {
        if (step == Ending && c.end == QuitDialog && currentScreen && currentScreen == exitScreen) {
          step = Ended;
          h.Key(VK_RETURN, 10);  // the Quit dialog's OK
          return;
        }
        if (!GameIsCurrent()) return;
        if (step == Playing) {
          step = Switching;
          Game()->autosave = c.end == CloseTab;
          press(h, Game()->fullScreenButton);
        } else if (step == Switching && h.fullScreen) {
          step = Full;
        } else if (step == Full) {
          step = Ending;
          if (c.end == Esc) h.Key(0x1B, 10);
          if (c.end == CloseTab || c.end == QuitDialog) press(h, Game()->closeButton);
          if (c.end == Terminate) std::raise(SIGTERM);
          if (c.end == Logout) std::raise(SIGTERM), std::raise(SIGHUP);
          if (c.end == DisplayLoss) {
            // What the real backend runs when the display goes; the process ends there, so the
            // closing save that follows here is put aside below.
            EXPECT_EQ(std::string(mainWindow.SaveAtDisplayLoss()), "the game is saved and ends");
            atLoss = SaveBytes();
            h.PushAt(h.NowMs() + 10, Ev(Event::CloseRequest));
          }
        }
      };
      host.SetIdleCloseMs(60000);
      EXPECT_EQ(VortalineMain(host), 0);
      ASSERT_GE(step, c.end == QuitDialog ? Ended : Ending) << "the game never stood in full screen";
      if (c.end == DisplayLoss) std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << atLoss;
      vortaline::OConfig save;
      ASSERT_TRUE(ReadSave(save));
      EXPECT_EQ(save.GetInt("Game.Options.FullScreen", -1), 1);
    }
    ExpectTheNextStartInFullScreen();
  }
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(number, SIG_DFL);
}

// A save that asks for full screen, and the session ending while the intro stands, before the
// game screen has applied it: the window is still the intro's, but the choice stays the player's.
TEST_F(SessionEnd, AnEndDuringTheIntroKeepsTheSavedFullScreen) {
  enum End { Terminate, Logout, WindowManagersClose, DisplayLoss };
  struct Case {
    const char* what;
    End end;
  };
  const Case cases[] = {{"SIGTERM", Terminate},
                        {"a logout's SIGTERM and SIGHUP", Logout},
                        {"the window manager's close", WindowManagersClose},
                        {"a lost display", DisplayLoss}};
  // The player's save, asking for full screen.
  {
    HeadlessPlatform first;
    first.Key(0x1B, 500);
    first.Key(0x1B, 500);
    first.SetIdleCloseMs(5000);
    ASSERT_EQ(VortalineMain(first), 0);
  }
  vortaline::OConfig asked;
  ASSERT_TRUE(ReadSave(asked));
  asked.SetInt("Game.Options.FullScreen", 1);
  std::string askedText = asked.SaveToString() + "\n";
  platform::CatchCloseSignals();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(vortaline::WriteEncipheredFile(SavePath().c_str(), &askedText, vortaline::kDataFileKey,
                                               vortaline::kDataFileKeyLength));
    platform::TakeCloseSignal();
    fullScreenRequested = false;  // one process per start; here the last start's flag would stay
    {
      HeadlessPlatform host;
      bool ended = false;
      std::string atLoss;
      host.onWait = [&](HeadlessPlatform& h) {
        if (ended || !currentScreen || currentScreen != introScreen) return;
        ended = true;
        if (c.end == Terminate) std::raise(SIGTERM);
        if (c.end == Logout) std::raise(SIGTERM), std::raise(SIGHUP);
        if (c.end == WindowManagersClose) h.PushAt(h.NowMs() + 10, Ev(Event::CloseRequest));
        if (c.end == DisplayLoss) {
          // What the real backend runs when the display goes; the closing save that follows
          // here is put aside below.
          EXPECT_EQ(std::string(mainWindow.SaveAtDisplayLoss()), "the game is saved and ends");
          atLoss = SaveBytes();
          h.PushAt(h.NowMs() + 10, Ev(Event::CloseRequest));
        }
      };
      // Without an end the intro would hand over on its own at 6000 ms.
      host.SetIdleCloseMs(60000);
      EXPECT_EQ(VortalineMain(host), 0);
      ASSERT_TRUE(ended) << "the intro never stood";
      if (c.end == DisplayLoss) std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << atLoss;
      vortaline::OConfig save;
      ASSERT_TRUE(ReadSave(save));
      EXPECT_EQ(save.GetInt("Game.Options.FullScreen", -1), 1);
    }
    ExpectTheNextStartInFullScreen();
  }
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(number, SIG_DFL);
}

// The display goes while the window is being made, before the first start has read the save.
class LosesItsDisplayAtFirstPlacement : public HeadlessPlatform {
 public:
  void SetWindowRect(int x, int y, int width, int height) override {
    if (!lost) {
      lost = true;
      words = mainWindow.SaveAtDisplayLoss();  // what the real backend runs then
      onLoss();
    }
    HeadlessPlatform::SetWindowRect(x, y, width, height);
  }
  bool lost = false;
  std::string words;  // what the line of the lost display says was done
  std::function<void()> onLoss;
};

TEST_F(SessionEnd, ADisplayLostBeforeTheSaveIsReadLeavesTheSaveAsItWasAndOneAfterSaves) {
  // The player's save: a name, a record and a level.
  {
    HeadlessPlatform first;
    first.Key(0x1B, 500);
    bool set = false;
    first.onWait = [&](HeadlessPlatform&) {
      if (set || !GameIsCurrent()) return;
      set = true;
      Game()->playerName = "Ann";
      Game()->level = 2;
      Game()->scoresTable.AddRecordLine("1-1-125\tAnn\t202\t   700");
      first.PushAt(first.NowMs() + 10, Ev(Event::CloseRequest));
    };
    first.SetIdleCloseMs(20000);
    ASSERT_EQ(VortalineMain(first), 0);
    ASSERT_EQ(SavedRecords(), std::vector<std::string>{"Ann 700"});
  }
  const std::string before = SaveBytes();

  LosesItsDisplayAtFirstPlacement host;
  std::string atLoss;
  host.onLoss = [&] { atLoss = SaveBytes(); };
  host.Key(0x1B, 500);
  bool savedLater = false;
  host.onWait = [&](HeadlessPlatform& h) {
    if (savedLater || !GameIsCurrent()) return;
    savedLater = true;
    Game()->score = 4321;
    mainWindow.SaveGame();
    h.PushAt(h.NowMs() + 10, Ev(Event::CloseRequest));
  };
  host.SetIdleCloseMs(20000);
  EXPECT_EQ(VortalineMain(host), 0);
  ASSERT_TRUE(host.lost);
  EXPECT_TRUE(atLoss == before) << "a loss before the first start wrote over the save";
  EXPECT_NE(host.words.find("nothing was written"), std::string::npos) << host.words;
  EXPECT_EQ(host.words.find("saved"), std::string::npos) << "no word of a save that never was: " << host.words;
  ASSERT_TRUE(savedLater);
  vortaline::OConfig save;
  ASSERT_TRUE(ReadSave(save));
  EXPECT_EQ(save.GetInt("Game.Options.Score", -1), 4321);
  EXPECT_EQ(save.GetString("Game.Options.PlayerName", ""), "Ann");
  EXPECT_EQ(save.GetInt("Game.Options.Level", -1), 2);
  EXPECT_EQ(SavedRecords(), std::vector<std::string>{"Ann 700"});
}

}  // namespace

// A box waits in a loop of its own, which never takes a signal's note: a logout while one is up
// must still end the program, at once, whether the signal comes during the box or just before it.
TEST(ModalBox, ACloseSignalEndsTheProgramInsteadOfWaitingBehindABox) {
  class SignalDuringBox : public HeadlessPlatform {
   public:
    bool before = false;
    void MessageBox(const char* caption, const char* text) override {
      HeadlessPlatform::MessageBox(caption, text);
      if (!before) std::raise(SIGTERM);
    }
  };
  for (bool before : {false, true}) {
    SCOPED_TRACE(before ? "signal before the box" : "signal during the box");
    EXPECT_EXIT(
        {
          platform::CatchCloseSignals();
          platform::SetSaveRead(true);
          SignalDuringBox host;
          host.before = before;
          platform::SetCurrent(&host);
          if (before) std::raise(SIGTERM);
          ReportError("The game could not be saved");
          std::fprintf(stderr, "the box was answered\n");
          std::exit(0);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "could not be saved");
  }
  // Without a box, once the save has been read, the signal is only noted, for the frame loop to take.
  platform::CatchCloseSignals();
  platform::SetSaveRead(true);
  platform::TakeCloseSignal();
  std::raise(SIGHUP);
  EXPECT_EQ(platform::TakeCloseSignal(), SIGHUP);
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(number, SIG_DFL);
}
