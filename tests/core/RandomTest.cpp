#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <vector>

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

// What the generator deals from a seed: its first numbers.
std::vector<int> Deal(uint32_t seed) {
  SRand(seed);
  std::vector<int> deal;
  for (int k = 0; k < 4; ++k) deal.push_back(Rand());
  return deal;
}

// Calls at once after each other, and the first call of each of several new processes, where
// the processor time used is about nought: every one deals differently.
TEST(Random, AFreshSeedDealsDifferentlyAtEveryCallAndInEveryProcess) {
  std::set<std::vector<int>> deals;
  constexpr int kCalls = 1000;
  for (int k = 0; k < kCalls; ++k) deals.insert(Deal(FreshSeed()));
  EXPECT_EQ(deals.size(), static_cast<size_t>(kCalls)) << "calls in a row";

  constexpr int kProcesses = 10;
  std::set<std::vector<int>> firsts;
  for (int k = 0; k < kProcesses; ++k) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const uint32_t seed = FreshSeed();
      _exit(write(ends[1], &seed, sizeof seed) == sizeof seed ? 0 : 1);
    }
    close(ends[1]);
    uint32_t seed = 0;
    const bool read = ::read(ends[0], &seed, sizeof seed) == sizeof seed;
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(read);
    firsts.insert(Deal(seed));
  }
  EXPECT_EQ(firsts.size(), static_cast<size_t>(kProcesses)) << "first calls of new processes";
}
