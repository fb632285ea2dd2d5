// DES against published and OpenSSL-made vectors, the CBC framing, and standard DES-CBC as
// deciphered by OpenSSL.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/crypto/Des.h"
#include "engine/crypto/Keys.h"

using namespace vortaline;

namespace {

// Each two hex digits make one byte, and a lone trailing digit is dropped, so "ABC" gives one
// byte.
std::vector<unsigned char> FromHex(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Digits are upper case and high half first, so the result compares directly with the vectors
// below.
std::string ToHex(const unsigned char* bytes, size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

// Enciphers under a text key whose length is its strlen. The buffer is one block longer than the
// text, which is room for the framing's extra block. A failed call leaves the result empty.
std::vector<unsigned char> Encrypt(const std::string& text, const char* key) {
  std::vector<unsigned char> out(text.size() + 8);
  int n = DesCbcEncrypt(0, text.data(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()), key,
                        static_cast<int>(std::char_traits<char>::length(key)));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

}  // namespace

// The first case gives its key as hex bytes and the others as eight-character text keys. Each
// block is enciphered and compared, then deciphered back to its plaintext.
TEST(DesBlock, MatchesKnownVectors) {
  struct Case {
    const char* keyHex;  // or a text key when keyText is set
    const char* keyText;
    const char* plainHex;
    const char* cipherHex;
  } cases[] = {
      {"133457799BBCDFF1", nullptr, "0123456789ABCDEF", "85E813540F0AB405"},
      {nullptr, "PaLiSoBu", "0000000000000000", "FC82C538B02C429B"},
      {nullptr, "TrosVimK", "0000000000000000", "93211B9EE44AB558"},
      {nullptr, "MarnTuqo", "0000000000000000", "FC6E1D47AC04F2E8"},
  };
  for (const Case& c : cases) {
    // Hex keys become raw bytes, so both kinds reach DesSetKey as eight key bytes.
    std::string key = c.keyText ? c.keyText : "";
    if (!c.keyText)
      for (unsigned char b : FromHex(c.keyHex)) key += static_cast<char>(b);
    DesKeySchedule schedule;
    DesSetKey(key.c_str(), &schedule);
    std::vector<unsigned char> block = FromHex(c.plainHex);
    DesEncryptBlock(block.data(), schedule);
    EXPECT_EQ(ToHex(block.data(), 8), c.cipherHex) << (c.keyText ? c.keyText : c.keyHex);
    DesDecryptBlock(block.data(), schedule);
    EXPECT_EQ(ToHex(block.data(), 8), c.plainHex);
  }
}

// Ciphertext is the whole blocks plus one more block. 13 bytes give 13 - 5 + 8 = 16, and 8 bytes
// also give 16, because a text ending on a block boundary gets an extra block whose count byte is
// 0.
TEST(DesCbc, FramesTheLastBlockAndRoundTrips) {
  for (int length : {0, 1, 5, 7, 8, 9, 13, 15, 16, 17, 1000}) {
    std::string text;
    // In the longer texts the byte values wrap past 255, so zero bytes appear.
    for (int i = 0; i < length; ++i) text += static_cast<char>(i * 37 + 11);
    std::vector<unsigned char> cipher = Encrypt(text, kDataFileKey);
    ASSERT_EQ(cipher.size(), static_cast<size_t>(length - length % 8 + 8)) << length;
    std::vector<unsigned char> plain(cipher.size());
    int n = DesCbcDecrypt(0, cipher.data(), static_cast<int>(cipher.size()), plain.data(),
                          static_cast<int>(plain.size()), kDataFileKey, kDataFileKeyLength);
    ASSERT_EQ(n, length);
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + n), text);
    EXPECT_EQ(plain.back(), length % 8) << "byte 7 of the last block counts its valid bytes";
  }
}

// "sixteen bytes!!!" is two whole blocks, so an extra block with generator filler follows.
// Reseeding with 7 before each call makes the filler equal, which leaves the key as the only
// difference. A ninth key byte changes nothing, while a change in the eighth changes the
// ciphertext of "abc", which draws no filler.
TEST(DesCbc, UsesOnlyTheFirstEightKeyBytes) {
  SRand(7);
  std::vector<unsigned char> nine = Encrypt("sixteen bytes!!!", "PaLiSoBuK");
  SRand(7);
  std::vector<unsigned char> eight = Encrypt("sixteen bytes!!!", "PaLiSoBu");
  EXPECT_EQ(nine, eight);
  EXPECT_NE(Encrypt("abc", "PaLiSoBX"), Encrypt("abc", "PaLiSoBu"));
}

// Reseeding and stepping the generator by hand counts what each encipherment drew. After
// "12345678", the next number equals the eighth after a reseed, while after "1234567" it equals
// the first.
TEST(DesCbc, ExtraBlockFillerComesFromTheSharedGenerator) {
  SRand(99);
  Encrypt("12345678", kDataFileKey);
  int afterEncrypt = Rand();
  SRand(99);
  for (int i = 0; i < 7; ++i) Rand();
  EXPECT_EQ(afterEncrypt, Rand()) << "a text of whole blocks draws seven numbers";
  SRand(99);
  Encrypt("1234567", kDataFileKey);
  int afterShort = Rand();
  SRand(99);
  EXPECT_EQ(afterShort, Rand()) << "a short last block draws nothing";
}

// Deciphering fewer than 8 bytes yields 0 bytes rather than an error. A capacity below the whole
// blocks is refused with -1. Enciphering 8 bytes needs 16 bytes of room, and a negative length is
// refused.
TEST(DesCbc, RefusesWhatDoesNotFit) {
  unsigned char source[24] = {};
  unsigned char out[24] = {};
  struct Case {
    const char* what;
    int length;
    int capacity;
    int expected;
  } decrypts[] = {
      {"fewer than 8 bytes", 7, 24, 0},
      {"no bytes", 0, 24, 0},
      {"capacity below the whole blocks", 16, 15, -1},
      {"no capacity", 16, 0, -1},
  };
  for (const Case& c : decrypts)
    EXPECT_EQ(DesCbcDecrypt(0, source, c.length, out, c.capacity, kDataFileKey, 9), c.expected) << c.what;
  EXPECT_EQ(DesCbcEncrypt(0, source, 8, out, 15, kDataFileKey, 9), -1) << "ciphertext of 8 bytes needs 16";
  EXPECT_EQ(DesCbcEncrypt(0, source, -1, out, 24, kDataFileKey, 9), -1);
}

// The 15 bytes hold one whole block and seven trailing 0xAA bytes. Only the block is deciphered,
// giving the five bytes of "abcde".
TEST(DesCbc, IgnoresTrailingBytesAndRejectsAnImpossibleLength) {
  std::vector<unsigned char> cipher = Encrypt("abcde", kDataFileKey);
  cipher.resize(15, 0xAA);
  unsigned char plain[16];
  EXPECT_EQ(DesCbcDecrypt(0, cipher.data(), 15, plain, 16, kDataFileKey, 9), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), 5), "abcde");

  // Blocks whose last byte deciphers to 0xFF (-1 as a signed byte), 8 or more: none fits a block.
  for (unsigned char last : {0xFF, 0x08, 0x09, 0x80}) {
    // With the zero starting vector, a single CBC block deciphers exactly as the raw block cipher
    // does, so byte 7 comes back as last.
    unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, last};
    DesKeySchedule schedule;
    DesSetKey(kDataFileKey, &schedule);
    DesEncryptBlock(block, schedule);
    EXPECT_EQ(DesCbcDecrypt(0, block, 8, plain, 16, kDataFileKey, 9), -1) << int(last);
  }
}

namespace {

// True when the shell exits with status 0; all output is thrown away.
bool HaveCommand(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A missing file yields an empty vector, which the size checks below then catch.
std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed before the statement ends.
void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// Our ciphertext must be plain DES-CBC with a zero vector, so any standard tool reads it.
TEST(DesCbc, InteroperatesWithOpenSsl) {
  if (!HaveCommand("command -v openssl")) GTEST_SKIP() << "openssl is not installed";
  // mkdtemp fills in the X's of pattern in place and returns it.
  char pattern[] = "/tmp/vortaline-des-XXXXXX";
  std::string dir = mkdtemp(pattern);
  // Only the key's first eight bytes are passed, written as hex.
  const std::string keyHex = ToHex(reinterpret_cast<const unsigned char*>(kDataFileKey), 8);
  // -nopad stops OpenSSL from adding or stripping padding of its own, since the framing already
  // fills whole blocks. DES sits in OpenSSL's legacy provider, and naming default as well keeps
  // the other algorithms loaded.
  const std::string options = " -des-cbc -nopad -K " + keyHex +
                              " -iv 0000000000000000 -provider legacy -provider default";
  // Deciphering one zero block is a probe. It fails where DES cannot be loaded, and that case is
  // skipped rather than failed.
  WriteAll(dir + "/probe", std::vector<unsigned char>(8, 0));
  if (!HaveCommand("openssl enc -d" + options + " -in " + dir + "/probe -out " + dir + "/probe.out")) {
    std::system(("rm -rf " + dir).c_str());
    GTEST_SKIP() << "openssl has no DES (its legacy provider is missing)";
  }
  // The lengths cover empty, short, exact-block and long texts.
  for (int length : {0, 3, 8, 21, 64, 4097}) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>((i * 131 + length) & 0xFF);
    std::vector<unsigned char> cipher = Encrypt(text, kDataFileKey);
    WriteAll(dir + "/ours", cipher);
    ASSERT_TRUE(HaveCommand("openssl enc -d" + options + " -in " + dir + "/ours -out " + dir + "/plain")) << length;
    std::vector<unsigned char> plain = ReadAll(dir + "/plain");
    // Without padding OpenSSL returns every deciphered byte, the extra block included, so its
    // output is as long as the ciphertext.
    ASSERT_EQ(plain.size(), cipher.size()) << length;
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + length), text) << length;
    EXPECT_EQ(plain.back(), length % 8) << length;

    // And the other way: OpenSSL enciphers our framed plaintext, we decipher it.
    ASSERT_TRUE(HaveCommand("openssl enc -e" + options + " -in " + dir + "/plain -out " + dir + "/theirs")) << length;
    std::vector<unsigned char> theirs = ReadAll(dir + "/theirs");
    // The framed plaintext already holds the filler, so enciphering it again must give back our
    // ciphertext byte for byte.
    EXPECT_EQ(theirs, cipher) << length;
  }
  std::system(("rm -rf " + dir).c_str());
}
