// Tiny PCM WAV images made in memory, and files of them, for the sound tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace soundtest {

inline void PutLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

inline void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A canonical 44-byte-header PCM WAV of frames frames: a square wave, so it is not silence.
inline std::vector<unsigned char> MakeWavOfFrames(uint32_t frames, uint32_t rate = 8000, int channels = 1,
                                                  int bits = 8) {
  uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  uint32_t dataBytes = frames * blockAlign;
  std::vector<unsigned char> out;
  PutTag(out, "RIFF");
  PutLe(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(channels), 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * blockAlign, 4);
  PutLe(out, blockAlign, 2);
  PutLe(out, static_cast<uint32_t>(bits), 2);
  PutTag(out, "data");
  PutLe(out, dataBytes, 4);
  for (uint32_t f = 0; f < frames; ++f) {
    bool high = (f / 20) % 2 == 0;
    for (int c = 0; c < channels; ++c) {
      if (bits == 8)
        out.push_back(high ? 0xA0 : 0x60);
      else
        PutLe(out, high ? 0x2000u : 0xE000u, bits / 8);
    }
  }
  return out;
}

// The same of ms milliseconds.
inline std::vector<unsigned char> MakeWav(uint32_t ms, uint32_t rate = 8000, int channels = 1, int bits = 8) {
  return MakeWavOfFrames(static_cast<uint32_t>(uint64_t(rate) * ms / 1000), rate, channels, bits);
}

inline bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace soundtest
