// The one random generator of the program, the 32-bit Windows runtime's rand()/srand(),
// so the game's arithmetic on RAND_MAX 32767 holds and a seed replays a game exactly.
#pragma once
#include <cstdint>

namespace vortaline {

constexpr int kRandMax = 32767;

// Next number in 0..kRandMax.
int Rand();
// Restarts the sequence; the runtime's first value after SRand(1) is 41.
void SRand(uint32_t seed);
// Processor time in milliseconds, the runtime's clock(); used only as a seed.
long Clock();

}  // namespace vortaline
