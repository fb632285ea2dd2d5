#include <gtest/gtest.h>

#include "engine/core/CodePage.h"

using namespace vortaline;

TEST(CodePage, Utf8ToWindows1252) {
  struct Case {
    const char* utf8;
    std::string expected;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xE9"},
      {"\xE2\x82\xAC" "5", "\x80" "5"},          // euro sign lives at 0x80
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
      {"a\xE4\xB8\xADz", "az"},                   // no byte for it: dropped
      {"bad\xC3", "bad"},                         // truncated sequence
      {"x\x80y", "xy"},                           // stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.expected) << c.utf8;
}

TEST(CodePage, RoundTripsEveryDefinedByte) {
  for (int b = 1; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
  }
}
