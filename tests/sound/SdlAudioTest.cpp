// The SDL voice on SDL's dummy driver, which consumes sound in real time without a device: the
// one-voice rules with real timing, decoding, conversion and the no-device fallback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/platform/sdl/SdlAudio.h"
#include "sound/WavFixture.h"

using platform::SdlAudio;
using soundtest::MakeWav;

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the voice falls silent; false when it is still busy after limitMs.
bool WaitForSilence(SdlAudio& audio, int limitMs) {
  auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (audio.IsPlaying()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio.Open()) GTEST_SKIP() << "no dummy audio driver in this SDL";
  }
  SdlAudio audio;
};

TEST_F(SdlAudioTest, PlaysFromItsOwnCopyUntilTheSoundEnds) {
  {
    std::vector<unsigned char> wav = MakeWav(800);
    audio.PlayWave(1, wav.data(), wav.size(), true);
  }  // the caller's image is gone; the voice must not need it
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_TRUE(WaitForSilence(audio, 5000));
}

TEST_F(SdlAudioTest, QuietSoundIsDroppedWhileAnotherPlays) {
  std::vector<unsigned char> longer = MakeWav(1500), shorter = MakeWav(50);
  audio.PlayWave(1, longer.data(), longer.size(), true);
  audio.PlayWave(5, shorter.data(), shorter.size(), false);
  Sleep(400);
  // Had the short sound replaced the long one it would be over by now.
  EXPECT_TRUE(audio.IsPlaying());
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying());
}

TEST_F(SdlAudioTest, InterruptingSoundReplacesTheCurrentOne) {
  std::vector<unsigned char> longer = MakeWav(4000), shorter = MakeWav(100);
  audio.PlayWave(1, longer.data(), longer.size(), true);
  audio.PlayWave(2, shorter.data(), shorter.size(), true);
  EXPECT_TRUE(WaitForSilence(audio, 2500));
}

TEST_F(SdlAudioTest, DamagedImagesAreIgnoredAndStopNothing) {
  std::vector<unsigned char> wav = MakeWav(1500);
  audio.PlayWave(1, wav.data(), wav.size(), true);
  std::vector<unsigned char> cut(wav.begin(), wav.begin() + 30), junk(300, 0x5A), bogusLength = MakeWav(100);
  bogusLength[40] = bogusLength[41] = bogusLength[42] = bogusLength[43] = 0xFF;
  audio.PlayWave(2, nullptr, 0, true);
  audio.PlayWave(2, cut.data(), cut.size(), true);
  audio.PlayWave(2, junk.data(), junk.size(), true);
  // A data length beyond the file, or a rate no sound has, is no sound either.
  std::vector<unsigned char> oneHertz = MakeWav(100);
  oneHertz[24] = 1;
  oneHertz[25] = oneHertz[26] = oneHertz[27] = 0;
  audio.PlayWave(3, bogusLength.data(), bogusLength.size(), true);
  audio.PlayWave(3, oneHertz.data(), oneHertz.size(), true);
  EXPECT_EQ(audio.Prepare(bogusLength.data(), bogusLength.size()), nullptr);
  EXPECT_EQ(audio.Prepare(oneHertz.data(), oneHertz.size()), nullptr);
  Sleep(300);
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_TRUE(WaitForSilence(audio, 2500));
}

TEST_F(SdlAudioTest, OtherFormatsAreConvertedToTheDevice) {
  for (auto wav : {MakeWav(400, 11025, 1, 8), MakeWav(400, 44100, 2, 16), MakeWav(400, 22050, 1, 16)}) {
    audio.PlayWave(0, wav.data(), wav.size(), true);
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_TRUE(WaitForSilence(audio, 5000));
  }
}

TEST(SdlAudioNoDeviceTest, WithoutADeviceEverythingIsSilentAndHarmless) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudio audio;
  EXPECT_FALSE(audio.Open());
  EXPECT_FALSE(audio.IsOpen());
  std::vector<unsigned char> wav = MakeWav(100);
  audio.PlayWave(0, wav.data(), wav.size(), true);
  EXPECT_FALSE(audio.IsPlaying());
  audio.StopAll();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
