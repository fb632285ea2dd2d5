// The vortaline-data command: its files are the program's own, and damage is reported with a
// non-zero exit and a message that says what is wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"

using namespace vortaline;

namespace {

class DataToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the six X characters in place, so root takes its own copy of the new
    // folder's name before the local pattern array goes out of scope.
    char pattern[] = "/tmp/vortaline-datatool-XXXXXX";
    root = mkdtemp(pattern);
  }
  // Removes the whole temporary folder, together with every file the tool or the test wrote into
  // it.
  void TearDown() override { std::system(("rm -rf " + root).c_str()); }
  std::string Path(const std::string& name) const { return root + "/" + name; }

  // Runs the tool; returns its exit status and keeps what it wrote to stderr.
  int Run(const std::string& arguments) {
    // Sending stderr to a file in the test's own folder lets each Run keep the tool's messages
    // apart from the test's output; each call overwrites the file.
    std::string command = std::string(DATATOOL_PATH) + " " + arguments + " 2>" + Path("stderr");
    int status = std::system(command.c_str());
    errors = Read("stderr");
    // A tool ended by a signal gives -1, which no expected status in these tests equals, so such a
    // run always fails its check.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    // Reads the whole file as raw bytes; a missing file yields an empty string because the stream
    // never opens.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string root;
  std::string errors;
};

}  // namespace

TEST_F(DataToolTest, EncodesFilesTheProgramReads) {
  // operator+ appends the zero byte and the 0xFF byte without cutting the string, so a round trip
  // that stopped at a zero or changed a high byte would fail the comparisons below.
  const std::string text = std::string("Game = {\n\tSize=13\n}\n") + '\0' + "\xFF";
  Write("main.txt", text);
  ASSERT_EQ(Run("encode main " + Path("main.txt") + " " + Path("main.dat")), 0) << errors;
  std::string read;
  // Reading back with the library and the data-file key, not with the tool, shows the tool writes
  // the form the program itself reads.
  ASSERT_TRUE(ReadEncipheredFile(Path("main.dat").c_str(), &read, kDataFileKey, kDataFileKeyLength));
  EXPECT_EQ(read, text);

  EXPECT_EQ(Run("check main " + Path("main.dat")), 0) << errors;
  ASSERT_EQ(Run("decode main " + Path("main.dat") + " " + Path("back.txt")), 0) << errors;
  EXPECT_EQ(Read("back.txt"), text);

  std::string help = "<b>Help</b>";
  // The help file is made by the library with the help key and decoded by the tool, covering the
  // other key in the opposite direction.
  ASSERT_TRUE(WriteEncipheredFile(Path("help.dat").c_str(), &help, kHelpFileKey, kHelpFileKeyLength));
  ASSERT_EQ(Run("decode help " + Path("help.dat") + " " + Path("help.txt")), 0) << errors;
  EXPECT_EQ(Read("help.txt"), help);
}

TEST_F(DataToolTest, ReportsDamageAndWritesNothing) {
  std::string text = "some settings text";
  ASSERT_TRUE(WriteEncipheredFile(Path("good.dat").c_str(), &text, kDataFileKey, kDataFileKeyLength));
  std::string good = Read("good.dat");
  std::string badChecksum = good;
  // Flipping the lowest bit of the final byte keeps the length the same and changes only the
  // content.
  badChecksum.back() ^= 1;
  Write("crc.dat", badChecksum);
  // One byte shorter than the good file.
  Write("short.dat", good.substr(0, good.size() - 1));

  struct Case {
    const char* what;
    std::string arguments;
    int status;
    const char* message;
  } cases[] = {
      {"bad checksum", "check main " + Path("crc.dat"), 1, "checksum"},
      {"truncated", "check main " + Path("short.dat"), 1, "length"},
      {"wrong key", "check help " + Path("good.dat"), 1, "wrong key"},
      {"missing file", "check main " + Path("none.dat"), 1, "cannot be opened"},
      {"unknown key", "check vortal " + Path("good.dat"), 2, "unknown key"},
      {"no command", "", 2, "usage"},
      {"decode of a damaged file", "decode main " + Path("crc.dat") + " " + Path("out.txt"), 1, "checksum"},
  };
  // Status 1 marks a damaged, mismatched or unopenable file and 2 a usage error; each case must
  // also leave its key words somewhere in stderr.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), c.status) << c.what;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << ": " << errors;
  }
  // The damaged decode above named out.txt as its target, so the file must not exist afterwards.
  EXPECT_NE(access(Path("out.txt").c_str(), F_OK), 0) << "a failed decode writes no output";
}
