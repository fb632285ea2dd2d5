#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/DataFiles.h"

using namespace vortaline;

namespace {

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
  // A folder that does not exist: the write fails and reports it.
  EXPECT_FALSE(WriteFileAtomically(root + "/missing/Vortal.dat", "x", 1));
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

}  // namespace
