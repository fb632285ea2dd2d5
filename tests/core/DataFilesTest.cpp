/*
 * Exercises the data file helpers against a real folder made fresh for each test. It covers
 * finding data files by name, with backslashes and other letter case; whole reads under a size
 * cap; refusing anything that is not a regular file; atomic writes through a temporary name of the
 * writer's own; setting damaged saves aside; and choosing the save and home folders from the
 * environment and the password database. The fixture fills the folder with a clp subfolder and two
 * small files, points the data directory at it, and deletes it afterwards. A replacement fsync
 * records which names get synced while noteSyncs is set. A temporary-name hook lets a test plant
 * an entry at the exact name the writer picks. Tests that change umask, HOME or XDG_DATA_HOME set
 * them back or unset them before they end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <utility>

#include "engine/core/DataFiles.h"
#include "support/Deadline.h"
#include "support/FolderEntries.h"

using namespace vortaline;

namespace {

using testsupport::Contents;
using testsupport::Entries;

// While noted, every fsync of this binary leaves the name its descriptor has at that moment: a
// file synced before its rename shows its temporary name, one synced after it the final one.
bool noteSyncs = false;
// Holds the synced names in call order, with "?" for a descriptor whose link could not be read;
// only the sync test clears and reads it.
std::vector<std::string> synced;

}  // namespace

// The program's calls reach this definition, the executable's own, before the C library's.
extern "C" int fsync(int fd) {
  if (noteSyncs) {
    char link[64], name[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink writes no terminating zero, so the string is built from the returned length n; the
    // buffer is one byte short so n never fills it.
    const ssize_t n = readlink(link, name, sizeof name - 1);
    synced.push_back(n > 0 ? std::string(name, static_cast<size_t>(n)) : "?");
  }
  // Goes straight to the system call, because calling fsync by name here would reach this same
  // function again.
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in the array in place, and root copies the resulting path before
    // the array goes out of scope.
    char pattern[] = "/tmp/vortaline-files-XXXXXX";
    root = mkdtemp(pattern);
    mkdir((root + "/clp").c_str(), 0755);
    std::ofstream(root + "/clp/but_mail.clp") << "mail";
    std::ofstream(root + "/main.dat") << "main";
    SetDataDirectory(root);
  }
  void TearDown() override {
    // The data directory goes back to "." before the folder is removed, so later lookups do not
    // resolve into a folder that no longer exists.
    SetDataDirectory(".");
    std::system(("rm -rf " + root).c_str());
  }
  std::string Read(const char* name) {
    // Returns the "<missing>" marker when the open fails, and reads at most 63 bytes, which is
    // plenty for the short contents used here.
    FILE* f = OpenDataFile(name, "rb");
    if (!f) return "<missing>";
    char buffer[64] = {};
    size_t n = fread(buffer, 1, sizeof buffer - 1, f);
    fclose(f);
    return std::string(buffer, n);
  }
  std::string root;
};

TEST_F(DataFilesTest, FindsFilesByExactNameBackslashesAndOtherCase) {
  struct Case {
    const char* name;
    const char* content;
  } cases[] = {
      {"main.dat", "main"},           {"clp/but_mail.clp", "mail"}, {"clp\\but_mail.clp", "mail"},
      {"clp/but_Mail.clp", "mail"},   {"CLP\\BUT_MAIL.CLP", "mail"}, {"MAIN.DAT", "main"},
      {"clp/none.clp", "<missing>"},  {"nothere/x.clp", "<missing>"},
  };
  // Every spelling of an existing file must give its content: both separators, any letter case in
  // folder or file name; a missing file or folder gives "<missing>".
  for (const Case& c : cases) EXPECT_EQ(Read(c.name), c.content) << c.name;
}

TEST_F(DataFilesTest, ReadsWholeFiles) {
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(ReadDataFile("clp/BUT_MAIL.clp", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "mail");
  EXPECT_FALSE(ReadDataFile("absent.dat", bytes));
}

TEST_F(DataFilesTest, AtomicWriteReplacesOnlyOnSuccess) {
  std::string target = root + "/Vortal.dat";
  ASSERT_TRUE(WriteFileAtomically(target, "first", 5));
  ASSERT_TRUE(WriteFileAtomically(target, "second", 6));
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(ReadDataFile("Vortal.dat", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
  // Checked two ways: the fixed ".tmp" name is absent, and the folder lists exactly the fixture's
  // two entries plus the save, so no temporary name of any form is left.
  EXPECT_NE(access((target + ".tmp").c_str(), F_OK), 0) << "no temporary file left behind";
  EXPECT_EQ(Entries(root), (std::set<std::string>{"clp", "main.dat", "Vortal.dat"})) << "no temporary file left behind";
  // A folder that does not exist: the write fails and reports it.
  EXPECT_FALSE(WriteFileAtomically(root + "/missing/Vortal.dat", "x", 1));
}

// What someone plants at the first temporary name the writer picks, the moment it is picked.
std::function<void(const std::string& name)> takePickedName;
std::string takenName;
// Runs the planted action at most once: std::exchange empties takePickedName before calling it, so
// only the first picked name is planted on. It also records that name in takenName, so the checks
// look where the entry was planted.
void TakeThePickedName(const std::string& name) {
  if (!takePickedName) return;
  takenName = name;
  std::exchange(takePickedName, nullptr)(name);
}

TEST_F(DataFilesTest, AtomicWriteMakesItsOwnTemporaryAndOpensNothingAlreadyThere) {
  const std::string target = root + "/Vortal.dat";
  const std::string victim = root + "/players-file";
  struct Case {
    const char* name;
    void (*plant)(const std::string& at, const std::string& victim);
    bool whenPicked;  // at the name the writer picks, just as it picks it; else at the old fixed name
  } cases[] = {
      {"a link to a file of the player's",
       [](const std::string& at, const std::string& v) { ASSERT_EQ(symlink(v.c_str(), at.c_str()), 0); }, false},
      {"a dangling link", [](const std::string& at, const std::string& v) {
         ASSERT_EQ(symlink((v + "-none").c_str(), at.c_str()), 0);
       }, false},
      {"a stale file of a crashed run", [](const std::string& at, const std::string&) { std::ofstream(at) << "half"; },
       false},
      {"a folder", [](const std::string& at, const std::string&) { ASSERT_EQ(mkdir(at.c_str(), 0755), 0); }, false},
      {"a file of someone else's, made as the name is picked",
       [](const std::string& at, const std::string&) { std::ofstream(at) << "half"; }, true},
      {"a second name of the player's file, made as the name is picked",
       [](const std::string& at, const std::string& v) { ASSERT_EQ(link(v.c_str(), at.c_str()), 0); }, true},
      {"a link to the player's file, made as the name is picked",
       [](const std::string& at, const std::string& v) { ASSERT_EQ(symlink(v.c_str(), at.c_str()), 0); }, true},
  };
  // Sets a known mask so the 0600 mode check below does not depend on the mask the tests were
  // started with; the old mask is restored at the end.
  const mode_t mask = umask(022);
  SetTemporaryNameHookForTests(TakeThePickedName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim) << "keep me";
    unlink(target.c_str());
    // Cases not planted at pick time use the fixed name target + ".tmp"; cases planted at pick
    // time overwrite takenName through the hook.
    takenName = target + ".tmp";
    if (c.whenPicked)
      takePickedName = [&](const std::string& at) { c.plant(at, victim); };
    else
      c.plant(takenName, victim);
    EXPECT_TRUE(WriteFileAtomically(target, "saved", 5));
    // For pick-time cases a still-set takePickedName would mean the hook never ran; for the others
    // it is null from the start.
    EXPECT_EQ(takePickedName, nullptr) << "no name was picked";
    EXPECT_EQ(Contents(victim), "keep me");
    // The dangling link must not have been followed: writing through it would create victim-none.
    EXPECT_EQ(access((victim + "-none").c_str(), F_OK), -1);
    struct stat st;
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the save is a file of its own, not the planted link";
    // Mode 0600 exactly: only the owner may read the save.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Contents(target), "saved");
    // Whatever was planted must still exist at its own name; if it is a regular file, it must not
    // hold the save's bytes.
    EXPECT_EQ(lstat(takenName.c_str(), &st), 0) << "what was planted stays where it was";
    if (S_ISREG(st.st_mode)) {
      EXPECT_NE(Contents(takenName), "saved") << "what was planted is not written into";
    }
    // Removes the planted entry, quoting the path, so each case starts clean; a folder needs rm
    // -rf rather than unlink.
    std::system(("rm -rf '" + takenName + "'").c_str());
  }
  SetTemporaryNameHookForTests(nullptr);
  umask(mask);
}

// A crash just after the rename must find the new save's bytes under the name, not an empty file.
TEST_F(DataFilesTest, AtomicWriteSyncsTheTemporaryFileBeforeItsRenameAndTheFolderAfter) {
  // The /proc fd links give resolved paths, so root is resolved too, in case /tmp is itself a
  // link.
  char* real = realpath(root.c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  const std::string folder = real;
  std::free(real);
  const std::string target = root + "/Vortal.dat";
  synced.clear();
  noteSyncs = true;
  const bool wrote = WriteFileAtomically(target, "saved", 5);
  noteSyncs = false;
  ASSERT_TRUE(wrote);
  // Exactly two syncs: first the file under a name starting "Vortal.dat.tmp-", which shows it was
  // synced before the rename, then the folder, which makes the rename itself durable.
  ASSERT_EQ(synced.size(), 2u);
  EXPECT_EQ(synced[0].rfind(folder + "/Vortal.dat.tmp-", 0), 0u) << synced[0];
  EXPECT_EQ(synced[1], folder);
}

// Saves set aside in quick succession share the second of their names' stamps and, on a coarse
// clock, their times: the newest are kept all the same.
TEST_F(DataFilesTest, OfFilesSetAsideWithinOneSecondTheNewestAreKept) {
  const std::string path = root + "/Vortal.dat";
  // Runs twice: once with every copy stamped with the same modification time, so the choice of
  // which to keep cannot rest on times alone, and once with the files' own times.
  for (const bool sameTime : {true, false}) {
    SCOPED_TRACE(sameTime ? "the same modification time" : "their own modification times");
    std::system(("rm -f '" + path + "'.damaged-*").c_str());
    std::vector<std::string> moved;
    for (int k = 0; k < 5; ++k) {
      std::ofstream(path) << "damaged " << k;
      const struct timespec when[2] = {{1600000000, 0}, {1600000000, 0}};
      if (sameTime) {
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), when, 0), 0);
      }
      int error = 0;
      // Each call moves the save aside with a keep count of 3 and returns the new path; an empty
      // path means failure, with the errno left in error. After five calls, only moved[2] to
      // moved[4] may remain.
      moved.push_back(SetAsideFile(path, 3, &error));
      ASSERT_FALSE(moved.back().empty()) << std::strerror(error);
    }
    std::set<std::string> left;
    for (const std::string& name : Entries(root))
      if (name.rfind("Vortal.dat.damaged-", 0) == 0) left.insert(root + "/" + name);
    EXPECT_EQ(left, (std::set<std::string>{moved[2], moved[3], moved[4]}));
    for (int k = 2; k < 5; ++k) EXPECT_EQ(Contents(moved[k]), "damaged " + std::to_string(k));
  }
}

TEST_F(DataFilesTest, ReadsAFileExactlyAtItsLimitAndRefusesOneByteMore) {
  struct Case {
    size_t size, limit;
    FileRead result;
  } cases[] = {
      {10, 10, FileRead::Read},        {10, 9, FileRead::TooLarge},       {10, 11, FileRead::Read},
      {0, 0, FileRead::Read},          {65536, 65536, FileRead::Read},    {65537, 65536, FileRead::TooLarge},
      {200000, 200000, FileRead::Read}, {200000, 199999, FileRead::TooLarge},
  };
  const std::string path = root + "/sized.dat";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(c.size, 'x');
    std::vector<unsigned char> bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes, c.limit), c.result);
    // On refusal the vector must come back empty rather than partly filled.
    EXPECT_EQ(bytes.size(), c.result == FileRead::Read ? c.size : 0u);
  }
}

TEST_F(DataFilesTest, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
  ASSERT_EQ(mkfifo((root + "/clp/pipe.clp").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((root + "/clp/folder.clp").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((root + "/Vortal.dat").c_str(), 0644), 0);
  // Opening a FIFO for reading blocks until a writer appears, so this deadline guards the loop
  // against hanging.
  testsupport::Deadline deadline("a read waits on a FIFO");
  for (const char* name : {"clp/pipe.clp", "clp/folder.clp", "Vortal.dat"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OpenDataFile(name, "rb"), nullptr);
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(ReadDataFile(name, bytes));
    int error = 0;
    // Resolves the name first, because ReadWholeFile takes a path rather than a data name; it must
    // report NotAFile and set a nonzero error.
    EXPECT_EQ(ReadWholeFile(ResolveDataPath(name), bytes, 1000, &error), FileRead::NotAFile);
    EXPECT_NE(error, 0);
  }
}

// Named on stderr, each once and only the first few: a help text can name thousands.
TEST_F(DataFilesTest, WhatIsNoRegularFileIsNamedOnceAndOnlyTheFirstFewAre) {
  ASSERT_EQ(mkfifo((root + "/clp/pipe.clp").c_str(), 0644), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(OpenDataFile("clp/pipe.clp", "rb"), nullptr);
  std::vector<unsigned char> bytes;
  EXPECT_FALSE(ReadDataFile("clp/pipe.clp", bytes));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(root + "/clp/pipe.clp is not a regular file"), std::string::npos) << said;
  // find equal to rfind means pipe.clp appears once, even though both OpenDataFile and
  // ReadDataFile refused it.
  EXPECT_EQ(said.find("pipe.clp"), said.rfind("pipe.clp")) << said;

  ::testing::internal::CaptureStderr();
  for (int k = 0; k < 100; ++k) {
    const std::string name = "clp/pipe" + std::to_string(k) + ".clp";
    ASSERT_EQ(mkfifo((root + "/" + name).c_str(), 0644), 0);
    EXPECT_EQ(OpenDataFile(name.c_str(), "rb"), nullptr);
  }
  said = ::testing::internal::GetCapturedStderr();
  // A hundred distinct FIFOs produce at most 21 lines, so the messages stop after the first few.
  EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 21) << said;
}

// A file over the size its reader takes is named with that size, once, as what is no regular
// file is; one within it is read and named nowhere.
TEST_F(DataFilesTest, AFileOverItsReadersSizeIsNamedOnceWithTheSize) {
  std::vector<unsigned char> bytes;
  const std::vector<unsigned char> content(2048, 'x');
  ASSERT_TRUE(WriteFileAtomically(root + "/large.dat", content.data(), content.size()));
  const struct {
    size_t limit;
    bool read;
    const char* said;  // the size as it is named; null: nothing said
  } cases[] = {{2048, true, nullptr}, {1024, false, "over 1 KiB"}, {2047, false, nullptr}, {1000, false, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReadDataFile("large.dat", bytes, c.limit), c.read);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Named the first time it is refused only: 2047 and 1000 find it named already.
    if (c.said)
      EXPECT_NE(said.find(root + "/large.dat is refused at a cap: " + c.said + ", the most its reader takes\n"),
                std::string::npos)
          << said;
    else
      EXPECT_EQ(said, "");
  }
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(ReadDataFile("larger.dat", bytes, 1000));  // missing: not refused, passed over unsaid
  ASSERT_TRUE(WriteFileAtomically(root + "/odd.dat", content.data(), content.size()));
  EXPECT_FALSE(ReadDataFile("odd.dat", bytes, 1500));
  const std::string said = ::testing::internal::GetCapturedStderr();
  // A cap that is not a whole KiB, here 1500, is named in bytes; the missing larger.dat adds
  // nothing to this output.
  EXPECT_EQ(said, "Vortaline: the data file " + root + "/odd.dat is refused at a cap: over 1500 bytes, the most its "
                  "reader takes\n");
  // Only the first few: a help text can name thousands.
  ::testing::internal::CaptureStderr();
  for (int k = 0; k < 100; ++k) {
    const std::string name = "large" + std::to_string(k) + ".dat";
    ASSERT_TRUE(WriteFileAtomically(root + "/" + name, content.data(), content.size()));
    EXPECT_FALSE(ReadDataFile(name.c_str(), bytes, 1024));
  }
  const std::string many = ::testing::internal::GetCapturedStderr();
  EXPECT_LE(std::count(many.begin(), many.end(), '\n'), 21) << many;
}

TEST_F(DataFilesTest, SaveDirectoryFallsBackToXdgDataHomeMadeForThePlayerAlone) {
  std::string xdg = root + "/xdg";
  // XDG_DATA_HOME points at a folder that does not exist yet, so SaveDirectory must create both it
  // and the vortaline folder inside it.
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  SetSaveDirectory("");
  const mode_t mask = umask(022);
  // Under umask 022 a default mkdir would give 0755, so the 0700 checked below must come from the
  // code asking for it.
  EXPECT_EQ(SaveDirectory(), xdg + "/vortaline");
  umask(mask);
  // The save holds the player's name and scores: no other user lists or reads the folders made.
  for (const std::string& made : {xdg, xdg + "/vortaline"}) {
    struct stat st;
    ASSERT_EQ(stat(made.c_str(), &st), 0) << made << " created when missing";
    EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
  }
  unsetenv("XDG_DATA_HOME");
}

// The save folder never lands in the working folder by chance: relative values are ignored, and
// when no folder can be made there is none.
TEST_F(DataFilesTest, SaveDirectoryTakesOnlyAbsoluteFoldersAndIsEmptyWhenNoneCanBeMade) {
  const std::string home = root + "/home";
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  std::ofstream(root + "/afile") << "x";
  struct Case {
    const char* xdg;   // null: unset
    const char* home;  // null: unset; "~": the test's own home folder
    std::string wanted;
  } cases[] = {
      {"@/xdg", "~", root + "/xdg/vortaline"},
      {"relative/xdg", "~", home + "/.local/share/vortaline"},
      {"", "~", home + "/.local/share/vortaline"},
      {nullptr, "~", home + "/.local/share/vortaline"},
      {"@/afile/below", "~", ""},
      {nullptr, "@/afile", ""},
  };
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    // Turns a case's marker into a real value: "@" plus the rest of the text appended to root, "~"
    // the prepared home folder, anything else as given.
    auto value = [&](const char* v) { return v[0] == '@' ? root + (v + 1) : v[0] == '~' ? home : std::string(v); };
    if (c.xdg) setenv("XDG_DATA_HOME", value(c.xdg).c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (c.home) setenv("HOME", value(c.home).c_str(), 1); else unsetenv("HOME");
    SetSaveDirectory("");
    EXPECT_EQ(SaveDirectory(), c.wanted);
  }
  unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", keptHome.c_str(), 1); else unsetenv("HOME");
}

TEST_F(DataFilesTest, TheHomeFolderComesFromThePasswordDatabaseWhenHomeIsUnsetOrRelative) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  const std::string own = entry->pw_dir;
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  unsetenv("HOME");
  // With HOME unset or relative, the password entry's folder is used when it is absolute,
  // otherwise empty; an absolute HOME is taken as it stands.
  EXPECT_EQ(HomeFolder(), own[0] == '/' ? own : "");
  setenv("HOME", "relative/home", 1);
  EXPECT_EQ(HomeFolder(), own[0] == '/' ? own : "");
  setenv("HOME", root.c_str(), 1);
  EXPECT_EQ(HomeFolder(), root);
  if (oldHome) setenv("HOME", keptHome.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
