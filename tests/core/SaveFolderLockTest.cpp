// The save folder's lock: one holder at a time, let go at release and at the holder's end, never
// passed on to a program the game starts, and a lock file that is not a plain file is no hang.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/SaveFolderLock.h"
#include "support/TestData.h"

extern char** environ;

namespace {

using vortaline::SaveFolderLock;

class FolderLock : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::NewFolder("vortaline-lock", folder)); }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  std::string LockPath() const { return folder + "/" + vortaline::kSaveLockFileName; }
  std::string folder;
};

TEST_F(FolderLock, OneHolderAtATimeAndTheNextOnceItIsLetGo) {
  SaveFolderLock first;
  int error = -1;
  EXPECT_EQ(first.Take(folder, &error), SaveFolderLock::Taken);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(first.Holds());
  {
    SaveFolderLock second;
    EXPECT_EQ(second.Take(folder, &error), SaveFolderLock::Held);
    EXPECT_FALSE(second.Holds());
    first.Release();
    EXPECT_EQ(second.Take(folder), SaveFolderLock::Taken);
    SaveFolderLock third;
    EXPECT_EQ(third.Take(folder), SaveFolderLock::Held);
  }
  EXPECT_EQ(first.Take(folder), SaveFolderLock::Taken) << "the holder's end lets go";
  // The lock file stays: a removed one would let two copies lock two different files.
  struct stat st;
  EXPECT_EQ(stat(LockPath().c_str(), &st), 0);
}

TEST_F(FolderLock, AnotherProcessHoldsItUntilItEnds) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveFolderLock held;
    const char said = held.Take(folder) == SaveFolderLock::Taken ? 'y' : 'n';
    if (write(ready[1], &said, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char said = 0;
  ASSERT_EQ(read(ready[0], &said, 1), 1);
  close(ready[0]);
  ASSERT_EQ(said, 'y');
  SaveFolderLock mine;
  EXPECT_EQ(mine.Take(folder), SaveFolderLock::Held);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(mine.Take(folder), SaveFolderLock::Taken) << "a killed holder's lock is gone with it";
}

TEST_F(FolderLock, AProgramStartedWhileItIsHeldDoesNotKeepIt) {
  SaveFolderLock lock;
  ASSERT_EQ(lock.Take(folder), SaveFolderLock::Taken);
  // A browser the game opened lives on after it.
  char program[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {program, seconds, nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawnp(&child, program, nullptr, nullptr, argv, environ), 0);
  lock.Release();
  SaveFolderLock next;
  EXPECT_EQ(next.Take(folder), SaveFolderLock::Taken);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST_F(FolderLock, ALockFileThatIsNoPlainFileIsUnavailableAtOnce) {
  struct Case {
    const char* what;
    int (*make)(const char* path);
  };
  const Case cases[] = {
      {"a folder", [](const char* path) { return mkdir(path, 0755); }},
      {"a FIFO", [](const char* path) { return mkfifo(path, 0644); }},
      {"a link", [](const char* path) { return symlink("/tmp", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + LockPath() + "'").c_str());
    ASSERT_EQ(c.make(LockPath().c_str()), 0);
    SaveFolderLock lock;
    int error = 0;
    EXPECT_EQ(lock.Take(folder, &error), SaveFolderLock::Unavailable);
    EXPECT_NE(error, 0);
    EXPECT_FALSE(lock.Holds());
  }
  SaveFolderLock none;
  EXPECT_EQ(none.Take(folder + "/missing"), SaveFolderLock::Unavailable);
}

}  // namespace
