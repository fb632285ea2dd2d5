#include "engine/core/Random.h"

#include <ctime>

namespace vortaline {
namespace {
uint32_t state = 1;
}

int Rand() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

void SRand(uint32_t seed) { state = seed; }

long Clock() { return static_cast<long>(std::clock() / (CLOCKS_PER_SEC / 1000)); }

}  // namespace vortaline
