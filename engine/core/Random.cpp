#include "engine/core/Random.h"

#include <sys/time.h>
#include <unistd.h>

namespace vortaline {
namespace {
uint32_t state = 1;
uint32_t seedsGiven = 0;
}  // namespace

int Rand() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

void SRand(uint32_t seed) { state = seed; }

uint32_t FreshSeed() {
  timeval now{};
  gettimeofday(&now, nullptr);
  uint64_t v = static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_usec);
  v ^= static_cast<uint64_t>(getpid()) << 44;
  v += static_cast<uint64_t>(++seedsGiven) * 0x9E3779B97F4A7C15u;
  // The generator's top bit never reaches its output, and near times differ in the low bits
  // only: every input bit is spread over the whole seed.
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9u;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBu;
  v ^= v >> 31;
  return static_cast<uint32_t>(v);
}

}  // namespace vortaline
