// The save folder as the whole program takes it: one copy to a folder whatever stands at the lock
// file's name, a second copy's exit code, and nothing written into a working folder that is not
// the data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "app/OMainWindow.h"
#include "app/ProgramFixture.h"
#include "engine/core/SaveFolderLock.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "support/FolderEntries.h"

using platform::HeadlessPlatform;

namespace {

using testsupport::Contents;
using testsupport::Entries;

constexpr int kAlreadyRunningExitCode = 3;

// A run that Esc would end at the intro and again at the game.
void EscTwice(HeadlessPlatform& host) {
  host.Key(0x1B, 500);
  host.Key(0x1B, 500);
  host.SetIdleCloseMs(5000);
}

class SaveFolder : public fixtures::ProgramRun {
 protected:
  void TearDown() override {
    fixtures::ProgramRun::TearDown();
    for (const std::string& made : {elsewhere, working})
      if (!made.empty()) std::system(("rm -rf '" + made + "'").c_str());
  }
  // Enters a new empty working folder, left again by the caller's Leave.
  void EnterNewWorkingFolder() {
    ASSERT_TRUE(testsupport::NewFolder("vortaline-working", working));
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(working.c_str()), 0);
  }
  void Leave() { ASSERT_EQ(chdir(before), 0); }
  std::string elsewhere, working;
  char before[4096] = {};
};

TEST_F(SaveFolder, ASecondCopyEndsWithItsCodeWhateverStandsAtTheLockFilesName) {
  ASSERT_TRUE(testsupport::NewFolder("vortaline-elsewhere", elsewhere));
  const std::string lock = saveDir + "/" + vortaline::kSaveLockFileName;
  const std::string file = elsewhere + "/notes", none = elsewhere + "/none";
  struct Case {
    const char* what;
    std::function<int(const char* path)> make;
  };
  const Case cases[] = {
      {"nothing", [](const char*) { return 0; }},
      {"a folder", [](const char* path) { return mkdir(path, 0755); }},
      {"a FIFO", [](const char* path) { return mkfifo(path, 0644); }},
      {"a link to a file of the player's", [&](const char* path) { return symlink(file.c_str(), path); }},
      {"a dangling link", [&](const char* path) { return symlink(none.c_str(), path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + lock + "'").c_str());
    ASSERT_EQ(c.make(lock.c_str()), 0);
    { std::ofstream(file, std::ios::trunc) << "the player's notes"; }
    // The copy that runs: its start takes the folder as this does.
    vortaline::SaveFolderLock running;
    ASSERT_EQ(running.Take(saveDir), vortaline::SaveFolderLock::Taken);

    HeadlessPlatform second;
    EscTwice(second);
    ::testing::internal::CaptureStderr();
    const int code = VortalineMain(second);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, kAlreadyRunningExitCode) << said;
    ASSERT_EQ(second.messageBoxes.size(), 1u) << said;
    EXPECT_NE(second.messageBoxes[0].second.find("already running"), std::string::npos);
    EXPECT_TRUE(second.placements.empty()) << "no window for the second copy";
    EXPECT_EQ(Contents(file), "the player's notes");
    EXPECT_NE(access(none.c_str(), F_OK), 0) << "nothing made at the dangling link's target";
    EXPECT_EQ(Entries(elsewhere), std::set<std::string>{"notes"});
    std::set<std::string> inFolder = Entries(saveDir);
    inFolder.erase(vortaline::kSaveLockFileName);
    EXPECT_TRUE(inFolder.empty()) << "the second copy wrote " << *inFolder.begin();
  }
}

// With no save folder to be had (the program is told so) there is nothing to guard, and the lock
// file is not put into the working folder instead.
TEST_F(SaveFolder, WithNoSaveFolderNoLockFileLandsInTheWorkingFolder) {
  EnterNewWorkingFolder();
  std::ofstream(working + "/afile") << "x";
  setenv("XDG_DATA_HOME", (working + "/afile/below").c_str(), 1);
  vortaline::SetSaveDirectory("");
  HeadlessPlatform host;
  EscTwice(host);
  ::testing::internal::CaptureStderr();
  VortalineMain(host);
  const std::string said = ::testing::internal::GetCapturedStderr();
  unsetenv("XDG_DATA_HOME");
  Leave();
  EXPECT_NE(said.find("no folder to keep its save in"), std::string::npos) << said;
  EXPECT_EQ(Entries(working), std::set<std::string>{"afile"});
}

// With no data anywhere the program ends at its intro; the working folder, which is no data
// folder, is not taken for the save folder on the way.
TEST_F(SaveFolder, WithNoDataAnywhereNothingIsWrittenIntoTheWorkingFolder) {
  EnterNewWorkingFolder();
  Leave();
  std::string home;
  ASSERT_TRUE(testsupport::NewFolder("vortaline-home", home));
  elsewhere = home;
  // Forked where it stands, so the child runs in the folders made here.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        if (chdir(working.c_str()) != 0) std::_Exit(1);
        unsetenv("VORTALINE_DATA");
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/share").c_str(), 1);
        vortaline::SetDataDirectory(".");
        vortaline::SetSaveDirectory("");
        HeadlessPlatform host;
        EscTwice(host);
        VortalineMain(host);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(255), "File intro.clp not found!!!");
  EXPECT_TRUE(Entries(working).empty()) << "written into the working folder: " << *Entries(working).begin();
}

}  // namespace
