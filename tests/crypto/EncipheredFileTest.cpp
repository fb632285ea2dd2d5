// The enciphered file container: sizes, round trips, damaged files refused cleanly, the writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DataFiles.h"
#include "engine/core/Random.h"
#include "engine/crypto/Crc32.h"
#include "engine/crypto/Des.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "support/FolderEntries.h"

using namespace vortaline;

namespace {

using testsupport::Entries;

// Each test gets a fresh temporary folder that is also made the data directory, so names given
// without a folder are looked up there. TearDown points the data directory back at "." before
// removing the folder.
class EncipheredFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vortaline-container-XXXXXX";
    root = mkdtemp(pattern);
    SetDataDirectory(root);
  }
  void TearDown() override {
    SetDataDirectory(".");
    std::system(("rm -rf " + root).c_str());
  }
  std::string Path(const std::string& name) const { return root + "/" + name; }
  // Writes raw bytes without the writer, so tests can hand-make odd or damaged containers.
  void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A missing file reads as an empty vector.
  std::vector<unsigned char> ReadBytes(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string root;
};

// Each byte is (i * 7919 + 13) & 0xFF, which gives 13 for i = 0 and 252 for i = 1.
std::string Sample(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>((i * 7919 + 13) & 0xFF);  // zeros and 0xFF included
  return text;
}

// Appends the checksum low byte first, the order in which the writer's files end.
void PutChecksum(std::vector<unsigned char>& bytes, unsigned crc) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(crc >> (8 * i)));
}

}  // namespace

// The file is the framed ciphertext plus a 4-byte checksum. Texts of 0 to 7 bytes give 8 + 4 = 12,
// texts of 8 to 15 give 16 + 4 = 20, and 16 gives 24 + 4 = 28. 100000, a multiple of eight, gives
// 100008 + 4 = 100012.
TEST_F(EncipheredFileTest, RoundTripsTextsOfEveryFraming) {
  struct Case {
    size_t length;
    size_t fileSize;
  } cases[] = {{0, 12}, {1, 12}, {5, 12}, {7, 12}, {8, 20}, {9, 20}, {13, 20}, {16, 28}, {100000, 100012}};
  for (const Case& c : cases) {
    std::string text = Sample(c.length);
    ASSERT_TRUE(WriteEncipheredFile(Path("x.dat").c_str(), &text, kDataFileKey, kDataFileKeyLength)) << c.length;
    EXPECT_EQ(ReadBytes("x.dat").size(), c.fileSize) << c.length;
    // Starting from "old" shows that the reader replaces the output rather than appending to it.
    std::string back = "old";
    ASSERT_TRUE(ReadEncipheredFile("x.dat", &back, kDataFileKey, kDataFileKeyLength)) << c.length;
    EXPECT_EQ(back, text) << c.length;
  }
}

TEST_F(EncipheredFileTest, WritesTheExpectedBytes) {
  // A single short block has no random filler, so its bytes are fixed.
  std::string hello = "Hello";
  std::vector<unsigned char> bytes = EncipherContainer(hello, kDataFileKey, kDataFileKeyLength);
  // Eight cipher bytes come first, then the checksum low byte first. 0x92 0x64 0x54 0x1A is
  // 0x1A546492, the CRC-32 of "Hello" in the Crc32 tests, so the checksum is taken over the plain
  // text.
  std::vector<unsigned char> expected = {0xCF, 0x12, 0x7F, 0x9C, 0x7E, 0x73, 0x21, 0xAA, 0x92, 0x64, 0x54, 0x1A};
  EXPECT_EQ(bytes, expected);

  // An empty text is one extra block saying "no valid bytes", then the checksum of nothing.
  std::vector<unsigned char> empty = EncipherContainer("", kDataFileKey, kDataFileKeyLength);
  ASSERT_EQ(empty.size(), 12u);
  EXPECT_EQ(std::vector<unsigned char>(empty.begin() + 8, empty.end()), std::vector<unsigned char>(4, 0));
  DesKeySchedule schedule;
  DesSetKey(kDataFileKey, &schedule);
  // Under the zero starting vector the single block deciphers as a raw block, and its byte 7 is
  // the count of valid bytes.
  DesDecryptBlock(empty.data(), schedule);
  EXPECT_EQ(empty[7], 0);
}

// This container is not made by the writer. Bytes 0 to 6 are arbitrary and byte 7 says none of
// them is valid, so the text is empty and its checksum zero. It uses the help key, and the reader
// takes whichever key it is given.
TEST_F(EncipheredFileTest, AcceptsAHandMadeEmptyContainer) {
  unsigned char block[8] = {9, 8, 7, 6, 5, 4, 3, 0};
  DesKeySchedule schedule;
  DesSetKey(kHelpFileKey, &schedule);
  DesEncryptBlock(block, schedule);
  std::vector<unsigned char> bytes(block, block + 8);
  PutChecksum(bytes, 0);
  WriteBytes("help.dat", bytes);
  std::string out = "old";
  EXPECT_TRUE(ReadEncipheredFile("help.dat", &out, kHelpFileKey, kHelpFileKeyLength));
  EXPECT_EQ(out, "");
}

TEST_F(EncipheredFileTest, ReadsTheLengthsBetweenWholeBlocks) {
  const std::string text = "Game = {\n\tSize=13\n}\n";
  const std::vector<unsigned char> good = EncipherContainer(text, kDataFileKey, kDataFileKeyLength);
  // The container of a text with junk bytes between its last whole block and its checksum.
  auto withJunk = [](const std::vector<unsigned char>& container, size_t junk) {
    // Splits off the checksum, appends junk counting up from 0xA5, then puts the checksum back
    // last.
    std::vector<unsigned char> b(container.begin(), container.end() - 4);
    for (size_t i = 0; i < junk; ++i) b.push_back(static_cast<unsigned char>(0xA5 + i));
    b.insert(b.end(), container.end() - 4, container.end());
    return b;
  };
  // The largest text the writer takes makes a file 4 bytes short of the cap.
  const std::string largest = Sample(kMaxContainerSize - 12);
  const std::vector<unsigned char> largestFile = EncipherContainer(largest, kDataFileKey, kDataFileKeyLength);
  // With L = kMaxContainerSize - 12, the file is L - L % 8 + 12 = kMaxContainerSize - L % 8 bytes.
  // The asserted size therefore means L % 8 is 4, so the text ends in a four-byte short block.
  ASSERT_EQ(largestFile.size(), kMaxContainerSize - 4);
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    std::string expected;
  } cases[] = {
      // No whole block: the empty text, whose checksum is zero.
      {"checksum only", {0, 0, 0, 0}, ""},
      {"seven bytes", {1, 2, 3, 0, 0, 0, 0}, ""},
      {"eleven bytes", {9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0}, ""},
      // The bytes past the last whole block and before the checksum are ignored.
      {"one byte past the blocks", withJunk(good, 1), text},
      {"seven bytes past the blocks", withJunk(good, 7), text},
      {"exactly the cap: whole blocks and four bytes past them", withJunk(largestFile, 4), largest},
  };
  // The first three cases have no whole block before their last four bytes. Otherwise only whole
  // blocks before the last four bytes are read: good's 24 cipher bytes are used and up to seven
  // junk bytes are ignored. The last case is exactly kMaxContainerSize bytes and is still
  // accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("main.dat", c.bytes);
    std::string out = "untouched";
    EXPECT_TRUE(ReadEncipheredFile("main.dat", &out, kDataFileKey, kDataFileKeyLength));
    // Comparing with == keeps a failure from printing texts nearly kMaxContainerSize long; only
    // the sizes are shown.
    EXPECT_TRUE(out == c.expected) << out.size() << " bytes read, " << c.expected.size() << " expected";
  }
  // With no whole block the checksum must be that of nothing.
  std::string out = "untouched";
  ContainerError error = ContainerError::None;
  // Its last four bytes, 0, 0, 0, 1, read low byte first as a checksum of 0x01000000, not the zero
  // of an empty text.
  const unsigned char notEmpty[] = {0, 0, 0, 0, 0, 0, 1};
  EXPECT_FALSE(DecipherContainer(notEmpty, sizeof notEmpty, &out, kDataFileKey, 9, &error));
  EXPECT_EQ(error, ContainerError::BadChecksum);
  EXPECT_EQ(out, "untouched");
}

TEST_F(EncipheredFileTest, RefusesAFileLargerThanAnyOfOursBeforeReadingIt) {
  // A sparse file: its size is there without its bytes, so only a reader that reads it whole
  // before looking at the size would pay for it.
  const std::string path = Path("main.dat");
  {
    std::ofstream f(path, std::ios::binary);
    // 100 << 20 is 100 MiB, and putting one byte there leaves a hole before it.
    f.seekp(static_cast<std::streamoff>(100) << 20);
    f.put('x');
  }
  std::string out = "untouched";
  EXPECT_FALSE(ReadEncipheredFile("main.dat", &out, kDataFileKey, kDataFileKeyLength));
  EXPECT_EQ(out, "untouched");
  std::vector<unsigned char> bytes;
  // ReadWholeFile refuses by size alone and leaves bytes empty.
  EXPECT_EQ(ReadWholeFile(path, bytes, kMaxContainerSize), FileRead::TooLarge);
  EXPECT_TRUE(bytes.empty());

  // The largest text the writer takes still reads back; one byte more is refused on both sides.
  std::vector<unsigned char> big(kMaxContainerSize + 1, 0);
  ContainerError error = ContainerError::None;
  // One byte over the cap is refused as BadLength.
  EXPECT_FALSE(DecipherContainer(big.data(), big.size(), &out, kDataFileKey, 9, &error));
  EXPECT_EQ(error, ContainerError::BadLength);
  const std::string largest(kMaxContainerSize - 12, 'a');
  ASSERT_TRUE(WriteEncipheredFile(path.c_str(), &largest, kDataFileKey, kDataFileKeyLength));
  ASSERT_TRUE(ReadEncipheredFile("main.dat", &out, kDataFileKey, kDataFileKeyLength));
  EXPECT_EQ(out.size(), largest.size());
  // Here L % 8 is 5, so this text would also frame to kMaxContainerSize - 5 + 1 =
  // kMaxContainerSize - 4 bytes. The writer therefore refuses it by text length, not by file size.
  const std::string tooLarge(kMaxContainerSize - 11, 'a');
  EXPECT_FALSE(WriteEncipheredFile(path.c_str(), &tooLarge, kDataFileKey, kDataFileKeyLength));
}

TEST_F(EncipheredFileTest, RefusesDamagedFilesAndLeavesTheOutputAlone) {
  std::string text = "Game = {\n\tOptions = {\n\t\tSound=1\n\t}\n}\n";
  const std::vector<unsigned char> good = EncipherContainer(text, kDataFileKey, kDataFileKeyLength);

  // A block whose length byte is out of range, given a checksum that would otherwise match
  // whatever the reader might compute over the bytes past the data.
  auto badLastBlock = [](unsigned char last) {
    // Under the zero starting vector, this single raw-enciphered block deciphers back to exactly
    // these eight bytes.
    unsigned char block[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', last};
    DesKeySchedule schedule;
    DesSetKey(kDataFileKey, &schedule);
    DesEncryptBlock(block, schedule);
    std::vector<unsigned char> bytes(block, block + 8);
    PutChecksum(bytes, Crc32("abcdefg", 7, kCrc32Polynomial));
    return bytes;
  };

  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* key;
    ContainerError error;
  } cases[] = {
      {"empty file", {}, kDataFileKey, ContainerError::BadLength},
      {"three bytes", {1, 2, 3}, kDataFileKey, ContainerError::BadLength},
      {"eleven bytes, checksum not zero", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, kDataFileKey,
       ContainerError::BadChecksum},
      {"truncated by one byte", std::vector<unsigned char>(good.begin(), good.end() - 1), kDataFileKey,
       ContainerError::None},
      {"one byte too many", [&] { auto b = good; b.push_back(0); return b; }(), kDataFileKey, ContainerError::None},
      {"bad checksum", [&] { auto b = good; b.back() ^= 1; return b; }(), kDataFileKey, ContainerError::BadChecksum},
      {"changed cipher byte", [&] { auto b = good; b[3] ^= 0x40; return b; }(), kDataFileKey, ContainerError::None},
      {"wrong key", good, kHelpFileKey, ContainerError::None},
      {"last byte 8", badLastBlock(8), kDataFileKey, ContainerError::BadLastBlock},
      {"last byte 9", badLastBlock(9), kDataFileKey, ContainerError::BadLastBlock},
      {"last byte -1", badLastBlock(0xFF), kDataFileKey, ContainerError::BadLastBlock},
      {"last byte 0x80", badLastBlock(0x80), kDataFileKey, ContainerError::BadLastBlock},
  };
  // Truncated by one byte, good's last four bytes become the last cipher byte plus three checksum
  // bytes, and its whole blocks shrink from 24 to 16 bytes. With one byte more, the checksum is
  // read one byte late. Each case goes through both the file reader and DecipherContainer.
  for (const Case& c : cases) {
    WriteBytes("main.dat", c.bytes);
    std::string out = "untouched";
    EXPECT_FALSE(ReadEncipheredFile("main.dat", &out, c.key, 9)) << c.what;
    EXPECT_EQ(out, "untouched") << c.what;
    ContainerError error = ContainerError::None;
    // DecipherContainer also reports which check failed.
    EXPECT_FALSE(DecipherContainer(c.bytes.data(), c.bytes.size(), &out, c.key, 9, &error)) << c.what;
    // A changed byte or a wrong key may trip either check, depending on where it lands.
    if (c.error != ContainerError::None) {
      EXPECT_EQ(error, c.error) << c.what;
    }
    // In every case some error must be reported and the output left as it was.
    EXPECT_NE(error, ContainerError::None) << c.what;
    EXPECT_EQ(out, "untouched") << c.what;
  }
  std::string out = "untouched";
  // A missing file fails the same way without touching the output.
  EXPECT_FALSE(ReadEncipheredFile("absent.dat", &out, kDataFileKey, 9));
  EXPECT_EQ(out, "untouched");
}

// 29 bytes frame to 32 cipher bytes plus 4 checksum bytes. Flipping the low bit of any of those 36
// bytes must be rejected, whether it lands in the ciphertext or in the stored checksum.
TEST_F(EncipheredFileTest, EveryFlippedByteIsNoticed) {
  std::string text = Sample(29);
  const std::vector<unsigned char> good = EncipherContainer(text, kDataFileKey, kDataFileKeyLength);
  for (size_t i = 0; i < good.size(); ++i) {
    std::vector<unsigned char> bad = good;
    bad[i] ^= 0x01;
    std::string out = "untouched";
    EXPECT_FALSE(DecipherContainer(bad.data(), bad.size(), &out, kDataFileKey, 9)) << "byte " << i;
    EXPECT_EQ(out, "untouched");
  }
}

TEST_F(EncipheredFileTest, ReadsDataPathsFromTheDataDirectory) {
  std::string text = "help";
  ASSERT_TRUE(WriteEncipheredFile(Path("help.dat").c_str(), &text, kHelpFileKey, kHelpFileKeyLength));
  std::string out;
  // The file is written as help.dat but read as "HELP.DAT" with no folder, so the read finds it in
  // the data directory regardless of the case of its name.
  EXPECT_TRUE(ReadEncipheredFile("HELP.DAT", &out, kHelpFileKey, kHelpFileKeyLength));
  EXPECT_EQ(out, "help");
}

TEST_F(EncipheredFileTest, WriterReplacesWholeFilesOrNothing) {
  std::string first = "first text", second = "second";
  ASSERT_TRUE(WriteEncipheredFile(Path("Vortal.dat").c_str(), &first, kDataFileKey, kDataFileKeyLength));
  ASSERT_TRUE(WriteEncipheredFile(Path("Vortal.dat").c_str(), &second, kDataFileKey, kDataFileKeyLength));
  std::string out;
  ASSERT_TRUE(ReadEncipheredFile(Path("Vortal.dat").c_str(), &out, kDataFileKey, kDataFileKeyLength));
  EXPECT_EQ(out, "second");
  EXPECT_EQ(Entries(root), std::set<std::string>{"Vortal.dat"}) << "no temporary file is left behind";

  // A missing folder, a null path and a null text each make the write fail.
  EXPECT_FALSE(WriteEncipheredFile(Path("missing/dir/Vortal.dat").c_str(), &first, kDataFileKey, 9));
  EXPECT_FALSE(WriteEncipheredFile(nullptr, &first, kDataFileKey, 9));
  EXPECT_FALSE(WriteEncipheredFile(Path("x.dat").c_str(), nullptr, kDataFileKey, 9));

  // root is not bound by the folder's permission bits, so the read-only check runs only for other
  // users.
  if (geteuid() != 0) {
    // A folder we may not write to: the write fails and the old file stays as it was.
    std::vector<unsigned char> before = ReadBytes("Vortal.dat");
    // In a read-only folder no entry can be created, renamed or removed. The write fails, and the
    // old bytes must still be there.
    chmod(root.c_str(), 0555);
    EXPECT_FALSE(WriteEncipheredFile(Path("Vortal.dat").c_str(), &first, kDataFileKey, 9));
    // Write access comes back before the comparison, so TearDown can remove the folder.
    chmod(root.c_str(), 0755);
    EXPECT_EQ(ReadBytes("Vortal.dat"), before);
  }
}
