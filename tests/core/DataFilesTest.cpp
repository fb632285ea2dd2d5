#include <dirent.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/DataFiles.h"
#include "support/Deadline.h"

using namespace vortaline;

namespace {

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.insert(entry->d_name);
    closedir(dir);
  }
  return names;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vortaline-files-XXXXXX";
    root = mkdtemp(pattern);
    mkdir((root + "/clp").c_str(), 0755);
    std::ofstream(root + "/clp/but_mail.clp") << "mail";
    std::ofstream(root + "/main.dat") << "main";
    SetDataDirectory(root);
  }
  void TearDown() override {
    SetDataDirectory(".");
    std::system(("rm -rf " + root).c_str());
  }
  std::string Read(const char* name) {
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
  EXPECT_NE(access((target + ".tmp").c_str(), F_OK), 0) << "no temporary file left behind";
  EXPECT_EQ(Entries(root), (std::set<std::string>{"clp", "main.dat", "Vortal.dat"})) << "no temporary file left behind";
  // A folder that does not exist: the write fails and reports it.
  EXPECT_FALSE(WriteFileAtomically(root + "/missing/Vortal.dat", "x", 1));
}

TEST_F(DataFilesTest, AtomicWriteMakesItsOwnTemporaryAndOpensNothingAlreadyThere) {
  const std::string target = root + "/Vortal.dat";
  const std::string victim = root + "/players-file";
  struct Case {
    const char* name;
    void (*plant)(const std::string& at, const std::string& victim);
  } cases[] = {
      {"a link to a file of the player's",
       [](const std::string& at, const std::string& v) { ASSERT_EQ(symlink(v.c_str(), at.c_str()), 0); }},
      {"a dangling link", [](const std::string& at, const std::string& v) {
         ASSERT_EQ(symlink((v + "-none").c_str(), at.c_str()), 0);
       }},
      {"a stale file of a crashed run", [](const std::string& at, const std::string&) { std::ofstream(at) << "half"; }},
      {"a folder", [](const std::string& at, const std::string&) { ASSERT_EQ(mkdir(at.c_str(), 0755), 0); }},
  };
  const mode_t mask = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(victim) << "keep me";
    unlink(target.c_str());
    c.plant(target + ".tmp", victim);
    EXPECT_TRUE(WriteFileAtomically(target, "saved", 5));
    EXPECT_EQ(Contents(victim), "keep me");
    EXPECT_EQ(access((victim + "-none").c_str(), F_OK), -1);
    struct stat st;
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the save is a file of its own, not the planted link";
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Contents(target), "saved");
    std::system(("rm -rf '" + target + ".tmp'").c_str());
  }
  umask(mask);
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
    EXPECT_EQ(bytes.size(), c.result == FileRead::Read ? c.size : 0u);
  }
}

TEST_F(DataFilesTest, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
  ASSERT_EQ(mkfifo((root + "/clp/pipe.clp").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((root + "/clp/folder.clp").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((root + "/Vortal.dat").c_str(), 0644), 0);
  testsupport::Deadline deadline("a read waits on a FIFO");
  for (const char* name : {"clp/pipe.clp", "clp/folder.clp", "Vortal.dat"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OpenDataFile(name, "rb"), nullptr);
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(ReadDataFile(name, bytes));
    int error = 0;
    EXPECT_EQ(ReadWholeFile(ResolveDataPath(name), bytes, 1000, &error), FileRead::NotAFile);
    EXPECT_NE(error, 0);
  }
}

TEST_F(DataFilesTest, SaveDirectoryFallsBackToXdgDataHome) {
  std::string xdg = root + "/xdg";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  SetSaveDirectory("");
  EXPECT_EQ(SaveDirectory(), xdg + "/vortaline");
  struct stat st;
  EXPECT_EQ(stat((xdg + "/vortaline").c_str(), &st), 0) << "created when missing";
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
  EXPECT_EQ(HomeFolder(), own[0] == '/' ? own : "");
  setenv("HOME", "relative/home", 1);
  EXPECT_EQ(HomeFolder(), own[0] == '/' ? own : "");
  setenv("HOME", root.c_str(), 1);
  EXPECT_EQ(HomeFolder(), root);
  if (oldHome) setenv("HOME", keptHome.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
