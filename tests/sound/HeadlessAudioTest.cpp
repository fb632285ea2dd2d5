// The test backend's WAV judgement: it decides what the bank tests see as playable and how long.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "sound/WavFixture.h"

using platform::HeadlessAudio;
using soundtest::MakeWav;
using soundtest::PutLe;
using soundtest::PutTag;

namespace {

using Image = std::vector<unsigned char>;

// Writes value little-endian into four bytes starting at at; the caller must keep at + 4 within
// the image, since nothing here grows or checks it.
void SetLe32(Image& image, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A canonical image with an extra chunk of the given length placed before "fmt ".
Image WithChunkBeforeFormat(uint32_t declared, size_t present) {
  // The extra chunk goes in at offset 12, right after the RIFF header, so the parser must walk
  // past it to reach "fmt ". Passing a declared length different from present lets a case claim
  // more bytes than exist.
  Image wav = MakeWav(100);
  Image extra;
  PutTag(extra, "LIST");
  PutLe(extra, declared, 4);
  extra.insert(extra.end(), present, 'x');
  wav.insert(wav.begin() + 12, extra.begin(), extra.end());
  return wav;
}

// One image case: make builds the bytes, playable is the expected verdict, and ms is the expected
// length, checked only when playable is true.
struct DurationCase {
  const char* name;
  std::function<Image()> make;
  bool playable;
  uint32_t ms;
};

// Lets gtest print a failing case by its name instead of dumping the struct bytes.
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }

class WaveDurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(WaveDurationTest, JudgesImage) {
  const DurationCase& c = GetParam();
  Image image = c.make();
  // Seeded with an arbitrary value so that a playable verdict that never writes ms fails the
  // comparison, unless the expected length happens to be 12345.
  uint32_t ms = 12345;
  bool playable = HeadlessAudio::WaveDuration(image.data(), image.size(), ms);
  EXPECT_EQ(playable, c.playable);
  if (c.playable) {
    EXPECT_EQ(ms, c.ms);
  }
}

// Each lambda runs per test, so every case gets a fresh image. The final lambda names each test
// after its name field, so names must be unique and valid identifiers. In DataOfAHalfFrame, 401
// bytes at 8000 Hz stereo 16-bit (4 bytes per frame) hold 100 whole frames, 12.5 ms, and 13 is
// expected. OddChunkPadded declares 3 bytes but supplies 4, the pad byte that keeps the next chunk
// on an even offset.
INSTANTIATE_TEST_SUITE_P(
    Images, WaveDurationTest,
    ::testing::Values(
        DurationCase{"Mono8Bit", [] { return MakeWav(100); }, true, 100},
        DurationCase{"Stereo16Bit", [] { return MakeWav(250, 22050, 2, 16); }, true, 250},
        DurationCase{"Empty", [] { return Image(); }, false, 0},
        DurationCase{"HeaderOnly", [] { Image w = MakeWav(100); w.resize(20); return w; }, false, 0},
        DurationCase{"NotRiff", [] { Image w = MakeWav(100); w[0] = 'X'; return w; }, false, 0},
        DurationCase{"NoSamples", [] { return MakeWav(0); }, false, 0},
        // Data longer than the file: a cut-off or damaged file plays nothing.
        DurationCase{"DataCutShort", [] { Image w = MakeWav(100); w.resize(44 + 400); return w; }, false, 0},
        DurationCase{"DataLengthBeyondFile", [] { Image w = MakeWav(100); SetLe32(w, 40, 0xFFFFFFF0u); return w; },
                     false, 0},
        DurationCase{"DataOfAHalfFrame", [] { Image w = MakeWav(100, 8000, 2, 16); w.resize(44 + 401); SetLe32(w, 40, 401); return w; },
                     true, 13},
        // The sane ranges: 4,000 to 192,000 Hz, 1 or 2 channels, 8 or 16 bits.
        DurationCase{"OneHertz", [] { Image w = MakeWav(100); SetLe32(w, 24, 1); return w; }, false, 0},
        DurationCase{"JustBelowTheLowestRate", [] { return MakeWav(100, 3999); }, false, 0},
        DurationCase{"TheLowestRate", [] { return MakeWav(100, 4000); }, true, 100},
        DurationCase{"TheHighestRate", [] { return MakeWav(10, 192000, 2, 16); }, true, 10},
        DurationCase{"JustAboveTheHighestRate", [] { return MakeWav(10, 192001); }, false, 0},
        DurationCase{"ThreeChannels", [] { return MakeWav(100, 8000, 3, 8); }, false, 0},
        DurationCase{"TwentyFourBits", [] { return MakeWav(100, 8000, 1, 24); }, false, 0},
        DurationCase{"FloatSamples", [] { Image w = MakeWav(100, 8000, 1, 32); w[20] = 3; return w; }, false, 0},
        DurationCase{"BlockAlignOfAnotherFormat", [] { Image w = MakeWav(100); w[32] = 2; return w; }, false, 0},
        DurationCase{"ChunkLengthBeyondFile", [] { return WithChunkBeforeFormat(0xFFFFFFF0u, 4); }, false, 0},
        DurationCase{"OddChunkPadded", [] { return WithChunkBeforeFormat(3, 4); }, true, 100},
        DurationCase{"UnsupportedBits", [] { Image w = MakeWav(100); w[34] = 12; return w; }, false, 0},
        DurationCase{"ZeroChannels", [] { Image w = MakeWav(100); w[22] = 0; return w; }, false, 0},
        DurationCase{"ZeroRate", [] { Image w = MakeWav(100); SetLe32(w, 24, 0); return w; }, false, 0},
        DurationCase{"ZeroBlockAlign", [] { Image w = MakeWav(100); w[32] = 0; return w; }, false, 0},
        DurationCase{"DataBeforeFormat", [] {
                       // Keeps the 12-byte RIFF header, then puts the data chunk (from 36 on)
                       // ahead of the fmt chunk (bytes 12 to 35).
                       Image w = MakeWav(100);
                       Image out(w.begin(), w.begin() + 12);
                       out.insert(out.end(), w.begin() + 36, w.end());
                       out.insert(out.end(), w.begin() + 12, w.begin() + 36);
                       return out; }, false, 0},
        DurationCase{"CompressedFormat", [] { Image w = MakeWav(100); w[20] = 2; return w; }, false, 0}),
    [](const ::testing::TestParamInfo<DurationCase>& info) { return std::string(info.param.name); });

TEST(HeadlessAudioTest, FollowsThePlatformClockAndLeavesSilenceBehind) {
  platform::HeadlessPlatform screen;
  Image wav = MakeWav(100);
  {
    HeadlessAudio audio;
    platform::SetCurrentAudio(&audio);
    // Ties the backend's notion of now to the headless platform, so SetNow and Advance move
    // playback time.
    audio.FollowClock(&screen);
    screen.SetNow(5000);
    platform::CurrentAudio().PlayWave(3, wav.data(), wav.size(), true);
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].at, 5000u);
    // A 100 ms image started at 5000 stays audible until 5100.
    EXPECT_EQ(audio.audibleUntil, 5100u);
    screen.Advance(99);
    EXPECT_TRUE(audio.IsPlaying());
    // At 5099 the sound still plays and at 5100 it has stopped, so the end time itself counts as
    // silent.
    screen.Advance(1);
    EXPECT_FALSE(audio.IsPlaying());
  }
  // The destroyed backend is no longer reachable.
  platform::CurrentAudio().PlayWave(3, wav.data(), wav.size(), true);
  EXPECT_FALSE(platform::CurrentAudio().IsPlaying());
}

}  // namespace
