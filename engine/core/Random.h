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
// A seed for a new deal: the time of day in microseconds with the process id and a count of
// the calls, so that no two starts and no two calls give the same one. The processor time used
// so far is about the same at every start, and so was the deal it seeded.
uint32_t FreshSeed();

}  // namespace vortaline
