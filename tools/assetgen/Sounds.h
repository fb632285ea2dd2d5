// The seven interface sounds, synthesised: canonical 16-bit mono PCM WAV images.
#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSoundRate = 22050;
constexpr int kSoundCount = 7;
// Length of each sound in milliseconds: click, won, game over, new game, balls added, balls
// removed, move without removal. The ones played during play are short: one sound plays at a
// time and a sound that does not interrupt is dropped while another plays.
constexpr int kSoundMilliseconds[kSoundCount] = {40, 1500, 1200, 500, 150, 250, 80};

// The WAV file of sound id (0..6); empty for another id.
std::vector<uint8_t> SynthesiseSound(int id);

}  // namespace assetgen
