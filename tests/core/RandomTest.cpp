#include <gtest/gtest.h>

#include "engine/core/Random.h"

using namespace vortaline;

// The sequence must be the Windows runtime's: saved demos and the game's arithmetic rely on it.
TEST(Random, MatchesTheWindowsRuntimeSequence) {
  SRand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(Rand(), value);
  SRand(1);
  EXPECT_EQ(Rand(), 41) << "reseeding restarts the sequence";
}

TEST(Random, StaysWithinRandMax) {
  SRand(12345);
  for (int i = 0; i < 100000; ++i) {
    int value = Rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, kRandMax);
  }
}
