// Our own synthesis of the interface sounds: bell-like partials with exponential decays,
// pitch sweeps and a little noise, peak -3 dBFS, 5 ms fades at both ends.
#include "tools/assetgen/Sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace assetgen {
namespace {

using Samples = std::vector<double>;

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A struck tone: a few harmonics, each decaying faster the higher it is.
void AddBell(Samples& out, double start, double frequency, double length, double gain, double decay) {
  const int first = int(start * kSoundRate), count = int(length * kSoundRate);
  for (int i = 0; i < count && first + i < int(out.size()); ++i) {
    const double t = double(i) / kSoundRate;
    const double attack = std::min(1.0, t / 0.004);
    double v = 0;
    const double partials[3][2] = {{1, 1}, {2, 0.35}, {3.01, 0.15}};
    for (const auto& p : partials)
      v += p[1] * std::sin(2 * M_PI * frequency * p[0] * t) * std::exp(-t * decay * p[0]);
    out[first + i] += gain * attack * v;
  }
}

// A sine whose pitch slides from f0 to f1, with a decay.
void AddSweep(Samples& out, double f0, double f1, double gain, double decay) {
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kSoundRate, u = double(i) / out.size();
    phase += 2 * M_PI * (f0 + (f1 - f0) * u) / kSoundRate;
    out[i] += gain * std::sin(phase) * std::exp(-t * decay);
  }
}

void AddNoise(Samples& out, double gain, double decay) {
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kSoundRate;
    out[i] += gain * (vortaline::Rand() / double(vortaline::kRandMax) * 2 - 1) * std::exp(-t * decay);
  }
}

Samples Compose(int id) {
  Samples s(size_t(kSoundMilliseconds[id]) * kSoundRate / 1000, 0.0);
  switch (id) {
    case 0:  // click: a tiny bright tick
      AddSweep(s, 2400, 1800, 1, 140);
      AddNoise(s, 0.25, 300);
      break;
    case 1:  // won: a rising major arpeggio that rings out
    {
      static const int rising[4] = {0, 4, 7, 12};
      for (int k = 0; k < 4; ++k) AddBell(s, 0.16 * k, Note(3 + rising[k]), 1.5 - 0.16 * k, 0.6, 3.5);
    }
      AddBell(s, 0.64, Note(19), 0.86, 0.35, 3);
      break;
    case 2:  // game over: a falling minor phrase
    {
      static const int falling[4] = {-2, -5, -9, -14};
      for (int k = 0; k < 4; ++k) AddBell(s, 0.24 * k, Note(falling[k]), 1.2 - 0.24 * k, 0.6, 3.2);
    }
      break;
    case 3:  // new game: two quick rising chimes
      AddBell(s, 0.0, Note(15), 0.5, 0.6, 7);
      AddBell(s, 0.12, Note(22), 0.38, 0.6, 7);
      break;
    case 4:  // balls added: a soft plop
      AddSweep(s, 620, 180, 1, 22);
      break;
    case 5:  // balls removed: a sparkle of high pings
      for (int k = 0; k < 5; ++k) AddBell(s, 0.035 * k, Note(27 + 3 * k), 0.25 - 0.035 * k, 0.45, 22);
      break;
    default:  // move without removal: a muted tock
      AddSweep(s, 440, 300, 1, 45);
      AddNoise(s, 0.1, 200);
      break;
  }
  return s;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(uint8_t(value >> (8 * k)));
}

}  // namespace

std::vector<uint8_t> SynthesiseSound(int id) {
  if (id < 0 || id >= kSoundCount) return {};
  vortaline::SRand(uint32_t(1000 + id));
  Samples s = Compose(id);
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::fabs(v));
  const double gain = peak > 0 ? 0.707 / peak : 0;
  const size_t fade = kSoundRate * 5 / 1000;
  for (size_t i = 0; i < s.size(); ++i) {
    const double edge = std::min({1.0, double(i) / fade, double(s.size() - 1 - i) / fade});
    s[i] *= gain * edge;
  }
  const uint32_t dataBytes = uint32_t(s.size() * 2);
  std::vector<uint8_t> wav;
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  PutLe(wav, 36 + dataBytes, 4);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);               // PCM
  PutLe(wav, 1, 2);               // mono
  PutLe(wav, kSoundRate, 4);
  PutLe(wav, kSoundRate * 2, 4);  // bytes per second
  PutLe(wav, 2, 2);               // block align
  PutLe(wav, 16, 2);              // bits per sample
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  PutLe(wav, dataBytes, 4);
  for (double v : s) PutLe(wav, uint16_t(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))), 2);
  return wav;
}

}  // namespace assetgen
