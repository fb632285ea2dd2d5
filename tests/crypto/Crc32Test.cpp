// CRC-32/BZIP2 against the catalogue check value and known texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Crc32.h"

using namespace vortaline;

// Each text is summed whole with the standard polynomial, and the empty text sums to zero.
TEST(Crc32, MatchesCrc32Bzip2) {
  struct Case {
    std::string text;
    unsigned expected;
  } cases[] = {
      {"123456789", 0xFC891918u},
      {"", 0u},
      {"a", 0x19939B6Bu},
      {"Hello", 0x1A546492u},
      {"ABCDEFGH", 0xC52B92CEu},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Crc32(c.text.data(), static_cast<int>(c.text.size()), kCrc32Polynomial), c.expected) << c.text;
}

// A null buffer or a negative length both give zero, the same as the empty text.
TEST(Crc32, NothingToSumGivesZero) {
  EXPECT_EQ(Crc32(nullptr, 5, kCrc32Polynomial), 0u);
  EXPECT_EQ(Crc32("abc", -1, kCrc32Polynomial), 0u);
}

// A sum with another polynomial comes between two standard sums, so neither result may depend on
// which polynomial was used before it.
TEST(Crc32, OtherPolynomialsDoNotDisturbTheStandardOne) {
  unsigned other = Crc32("123456789", 9, 0x1EDC6F41u);
  EXPECT_NE(other, 0xFC891918u);
  EXPECT_EQ(Crc32("123456789", 9, kCrc32Polynomial), 0xFC891918u);
  EXPECT_EQ(Crc32("123456789", 9, 0x1EDC6F41u), other);
}
