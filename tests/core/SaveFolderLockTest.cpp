// The save folder's lock: one holder at a time, let go at release and at the holder's end, never
// passed on to a program the game starts, and held whatever stands at the lock file's name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/SaveFolderLock.h"
#include "support/Deadline.h"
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
  // A browser the game opened lives on after it. It says when it runs: the spawn returns while
  // the new program is still taking the place of the old, descriptors and all.
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], 1);
  char shell[] = "sh", option[] = "-c", script[] = "echo running; exec sleep 30";
  char* argv[] = {shell, option, script, nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawnp(&child, shell, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  char said = 0;
  EXPECT_EQ(read(ready[0], &said, 1), 1);
  close(ready[0]);
  lock.Release();
  SaveFolderLock next;
  EXPECT_EQ(next.Take(folder), SaveFolderLock::Taken);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// Whatever stands at the lock file's name (a synced folder's link, something hand-made) the
// folder is held, nothing there waits, no link is followed and nothing at its target changes.
TEST_F(FolderLock, WhateverStandsAtTheLockFileNameTheFolderIsHeldAndLeftAsItWas) {
  const std::string elsewhere = folder + "-elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
  const std::string file = elsewhere + "/file", none = elsewhere + "/none";
  struct Case {
    const char* what;
    std::function<int(const char* path)> make;
  };
  const Case cases[] = {
      {"a plain file", [](const char* path) { return close(open(path, O_WRONLY | O_CREAT, 0644)); }},
      {"a folder", [](const char* path) { return mkdir(path, 0755); }},
      {"a FIFO", [](const char* path) { return mkfifo(path, 0644); }},
      {"a link to a file", [&](const char* path) { return symlink(file.c_str(), path); }},
      {"a link to a folder", [&](const char* path) { return symlink(elsewhere.c_str(), path); }},
      {"a dangling link", [&](const char* path) { return symlink(none.c_str(), path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::system(("rm -rf '" + LockPath() + "'").c_str());
    ASSERT_EQ(c.make(LockPath().c_str()), 0);
    { std::ofstream(file, std::ios::trunc) << "the player's"; }
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
    struct stat before;
    ASSERT_EQ(lstat(LockPath().c_str(), &before), 0);
    testsupport::Deadline deadline("the lock waits on what stands at its name");
    SaveFolderLock first, second;
    int error = -1;
    EXPECT_EQ(first.Take(folder, &error), SaveFolderLock::Taken);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(second.Take(folder), SaveFolderLock::Held);
    EXPECT_FALSE(second.Holds());
    first.Release();
    EXPECT_EQ(second.Take(folder), SaveFolderLock::Taken) << "let go at release";
    struct stat after, target;
    ASSERT_EQ(lstat(LockPath().c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode) << "the entry stays what it was";
    ASSERT_EQ(stat(file.c_str(), &target), 0);
    EXPECT_EQ(target.st_size, 12) << "the link's target is not written";
    EXPECT_EQ(target.st_mtim.tv_sec, 1000000000);
    EXPECT_NE(access(none.c_str(), F_OK), 0) << "the dangling link's target is not made";
  }
  std::system(("rm -rf '" + elsewhere + "'").c_str());
}

// A copy of an earlier build locks the file alone: it still holds the folder against this one.
TEST_F(FolderLock, ALockOnTheFileAloneHoldsTheFolder) {
  const int earlier = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(earlier, 0);
  ASSERT_EQ(flock(earlier, LOCK_EX | LOCK_NB), 0);
  SaveFolderLock lock;
  EXPECT_EQ(lock.Take(folder), SaveFolderLock::Held);
  close(earlier);
  EXPECT_EQ(lock.Take(folder), SaveFolderLock::Taken);
}

TEST_F(FolderLock, AMissingFolderIsUnavailable) {
  SaveFolderLock none;
  int error = 0;
  EXPECT_EQ(none.Take(folder + "/missing", &error), SaveFolderLock::Unavailable);
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(none.Holds());
}

}  // namespace
